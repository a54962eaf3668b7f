#include "Cli.h"

#include "models/EDS_File.h"
#include "snmp/Mib_Writer.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QTextStream>

#include <optional>

namespace Cli {

namespace {

const char *const Usage =
    "usage: swt4410-cli COMMAND ARGUMENTS\n"
    "\n"
    "commands:\n"
    "  eds CONFIG_DIR OUT_FILE   write the CANopen EDS of the configuration in\n"
    "                            CONFIG_DIR (its PDO_CANopen.xml and\n"
    "                            SDO_Server_CANopen.xml) to OUT_FILE, replacing\n"
    "                            OUT_FILE without asking; the file is stamped\n"
    "                            with SOURCE_DATE_EPOCH (seconds since 1970,\n"
    "                            read as UTC) when that variable is set, else\n"
    "                            with the local date and time\n"
    "  mib CONFIG_DIR OUT_FILE   write the SNMP MIB of the configuration in\n"
    "                            CONFIG_DIR (its SNMP_Trap.xml) to OUT_FILE,\n"
    "                            replacing OUT_FILE without asking\n"
    "  --help                    show this text\n";

// The latest moment whose year still has four digits.
constexpr qint64 Last_Epoch_Second = 253402300799; // 9999-12-31 23:59:59 UTC

// SOURCE_DATE_EPOCH, the reproducible-builds convention, else the local clock; nothing
// when the variable holds no number of seconds.
std::optional<QDateTime> Stamp(QTextStream &err)
{
    const char *const name = "SOURCE_DATE_EPOCH";
    if (!qEnvironmentVariableIsSet(name))
        return QDateTime::currentDateTime();
    const QString text = qEnvironmentVariable(name);
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,12}$"));
    bool ok = false;
    const qint64 seconds = digits.match(text).hasMatch() ? text.toLongLong(&ok) : 0;
    if (!ok || seconds > Last_Epoch_Second) {
        err << "swt4410-cli: SOURCE_DATE_EPOCH is not a number of seconds since 1970: '" << text
            << "'\n";
        return std::nullopt;
    }
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

int Write_Eds(const QString &config_dir, const QString &out_file, QTextStream &err)
{
    const std::optional<QDateTime> now = Stamp(err);
    if (!now)
        return 2;
    const QDir dir(config_dir);
    const std::optional<EDS_File::Failure> failure =
        EDS_File::Build(dir.filePath(QStringLiteral("PDO_CANopen.xml")),
                        dir.filePath(QStringLiteral("SDO_Server_CANopen.xml")), out_file, *now);
    if (!failure)
        return 0;
    using Kind = EDS_File::Failure::Kind;
    switch (failure->kind) {
    case Kind::Cannot_Read:
        err << "swt4410-cli: cannot read " << QDir::toNativeSeparators(failure->path) << ": "
            << failure->reason << "\n";
        break;
    case Kind::Cannot_Write:
        err << "swt4410-cli: cannot write " << QDir::toNativeSeparators(failure->path) << ": "
            << failure->reason << "\n";
        break;
    case Kind::Section_Twice:
        err << "swt4410-cli: " << QDir::toNativeSeparators(out_file)
            << " not written: it would hold the section " << failure->reason << " twice\n";
        break;
    }
    return 1;
}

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

} // namespace

int Run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const QString command = arguments.value(0);
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << Usage;
        return 0;
    }
    if (command == QLatin1String("eds") && arguments.size() == 3)
        return Write_Eds(arguments.at(1), arguments.at(2), err);
    if (command == QLatin1String("mib") && arguments.size() == 3)
        return Write_Mib(arguments.at(1), arguments.at(2), err);
    err << (command.isEmpty() ? QStringLiteral("swt4410-cli: no command given\n")
                              : QStringLiteral("swt4410-cli: wrong use of '%1'\n").arg(command))
        << Usage;
    return 2;
}

} // namespace Cli
