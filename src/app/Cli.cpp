#include "Cli.h"

#include "snmp/Mib_Writer.h"

#include <QDir>
#include <QTextStream>

namespace Cli {

namespace {

const char *const Usage =
    "usage: swt4410-cli COMMAND ARGUMENTS\n"
    "\n"
    "commands:\n"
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

} // namespace

int Run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const QString command = arguments.value(0);
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << Usage;
        return 0;
    }
    if (command == QLatin1String("mib") && arguments.size() == 3)
        return Write_Mib(arguments.at(1), arguments.at(2), err);
    err << (command.isEmpty() ? QStringLiteral("swt4410-cli: no command given\n")
                              : QStringLiteral("swt4410-cli: wrong use of '%1'\n").arg(command))
        << Usage;
    return 2;
}

} // namespace Cli
