#include "Cli.h"

#include "common/File_Message.h"
#include "language/Text_Table.h"
#include "models/UBACnet_EDE_File.h"
#include "snmp/Mib_Writer.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace Cli {

namespace {

const char *const Usage =
    "usage: swt4410-cli COMMAND ARGUMENTS\n"
    "\n"
    "commands:\n"
    "  ede CONFIG_DIR OUT_FILE   write the BACnet EDE file of the configuration in\n"
    "                            CONFIG_DIR (its ParGen.xml and\n"
    "                            BACnet_Slave_SetAccess.xml) to OUT_FILE, replacing\n"
    "                            OUT_FILE without asking; the time it is stamped\n"
    "                            with is SOURCE_DATE_EPOCH (seconds since 1970,\n"
    "                            read as UTC) when that variable is set, else the\n"
    "                            local date and time\n"
    "  mib CONFIG_DIR OUT_FILE   write the SNMP MIB of the configuration in\n"
    "                            CONFIG_DIR (its SNMP_Trap.xml) to OUT_FILE,\n"
    "                            replacing OUT_FILE without asking\n"
    "  --help                    show this text\n";

int Write_Mib(const QString &config_dir, const QString &out_file, QTextStream &err)
{
    const QString access_file = QDir(config_dir).filePath(QStringLiteral("SNMP_Trap.xml"));
    Mib_Writer::Entries entries;
    QString error;
    if (!Mib_Writer::Collect_MIB_Entries(access_file, entries, &error)) {
        err << "swt4410-cli: cannot read " << QDir::toNativeSeparators(access_file) << ": " << error
            << "\n";
        return 1;
    }
    if (!Mib_Writer::Write_MIB(out_file, entries, &error)) {
        err << "swt4410-cli: cannot write " << QDir::toNativeSeparators(out_file) << ": " << error
            << "\n";
        return 1;
    }
    return 0;
}

// The reproducible-builds convention: a file generated with SOURCE_DATE_EPOCH set
// carries that time, so that the same input gives the same bytes. Nothing when the
// variable holds anything but a count of seconds.
std::optional<QDateTime> EDE_Stamp_Time()
{
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    if (epoch.isEmpty())
        return QDateTime::currentDateTime();
    const bool digits = epoch.size() <= 15 && std::all_of(epoch.begin(), epoch.end(), [](char c) {
                            return c >= '0' && c <= '9';
                        });
    if (!digits)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(epoch.toLongLong(), Qt::UTC);
}

int Write_EDE(const QString &config_dir, const QString &out_file, QTextStream &err)
{
    const std::optional<QDateTime> written = EDE_Stamp_Time();
    if (!written) {
        err << "swt4410-cli: SOURCE_DATE_EPOCH is not a number of seconds: "
            << qgetenv("SOURCE_DATE_EPOCH") << "\n";
        return 2;
    }
    const QDir dir(config_dir);
    if (!QFileInfo(config_dir).isDir()) {
        err << "swt4410-cli: no configuration directory " << QDir::toNativeSeparators(config_dir)
            << "\n";
        return 1;
    }
    const BACnet_EDE::EDE_Sources sources{
        dir.filePath(QStringLiteral("ParGen.xml")),
        dir.filePath(QStringLiteral("BACnet_Slave_SetAccess.xml")),
        QFileInfo(QDir::cleanPath(dir.absolutePath())).fileName()};
    const std::optional<BACnet_EDE::EDE_Problem> problem =
        BACnet_EDE::Create_EDE_File(sources, out_file, *written);
    if (!problem)
        return 0;
    err << "swt4410-cli: ";
    if (problem->names) {
        Text_Table texts;
        texts.Build_English();
        err << QDir::toNativeSeparators(problem->path) << ": "
            << BACnet_EDE::Message(*problem, texts);
    } else {
        err << (problem->text == Cannot_Write_Text ? "cannot write " : "cannot read ")
            << QDir::toNativeSeparators(problem->path) << ": " << problem->reason;
    }
    err << "\n";
    return 1;
}

} // namespace

int Run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const QString command = arguments.value(0);
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << Usage;
        return 0;
    }
    if (command == QLatin1String("ede") && arguments.size() == 3)
        return Write_EDE(arguments.at(1), arguments.at(2), err);
    if (command == QLatin1String("mib") && arguments.size() == 3)
        return Write_Mib(arguments.at(1), arguments.at(2), err);
    err << (command.isEmpty() ? QStringLiteral("swt4410-cli: no command given\n")
                              : QStringLiteral("swt4410-cli: wrong use of '%1'\n").arg(command))
        << Usage;
    return 2;
}

} // namespace Cli
