#include "Cli.h"

#include "common/Program_Dirs.h"
#include "image/Data_Array_Map.h"
#include "image/USaveBincc.h"
#include "snmp/Mib_Writer.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace Cli {

namespace {

const char *const Usage =
    "usage: swt4410-cli COMMAND ARGUMENTS\n"
    "\n"
    "commands:\n"
    "  compile CONFIG_DIR        compile the configuration in CONFIG_DIR (its\n"
    "                            ParGen.xml, OPC_UA_Client.xml and SNMP_Trap.xml)\n"
    "                            into CONFIG_DIR/bin/bank1.bin and bank2.bin\n"
    "  map CONFIG_DIR            print which OPC UA variables and SNMP objects of the\n"
    "                            configuration in CONFIG_DIR take which bytes of the\n"
    "                            device's internal data array, and what does not fit\n"
    "                            together (overlaps, values read but never filled,\n"
    "                            writes fed by nothing)\n"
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

int Print_Map(const QString &config_dir, QTextStream &out, QTextStream &err)
{
    QString error;
    const std::optional<Data_Array_Map::Map> map = Data_Array_Map::Read(config_dir, &error);
    if (!map) {
        err << "swt4410-cli: cannot read " << error << "\n";
        return 1;
    }
    out << Data_Array_Map::Text(*map);
    return 0;
}

int Compile(const QString &config_dir, QTextStream &err)
{
    if (!QFileInfo(config_dir).isDir()) {
        err << "swt4410-cli: " << QDir::toNativeSeparators(config_dir)
            << ": no such configuration directory\n";
        return 1;
    }
    const USaveBincc::Compile_Result result =
        USaveBincc::Compile_Image(USaveBincc::Project_Files::In(config_dir));
    if (!result.image) {
        err << "swt4410-cli: " << QDir::toNativeSeparators(result.failure.file) << ": "
            << result.failure.reason << "\n";
        return 1;
    }
    if (!QDir(config_dir).mkpath(QStringLiteral("bin"))) {
        err << "swt4410-cli: cannot create the directory "
            << QDir::toNativeSeparators(QDir(config_dir).filePath(QStringLiteral("bin"))) << "\n";
        return 1;
    }
    USaveBincc::Write_Failure failure;
    if (!USaveBincc::Write_Image_Files(config_dir, *result.image, &failure)) {
        err << "swt4410-cli: cannot write " << QDir::toNativeSeparators(failure.file) << ": "
            << failure.reason << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int Run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const QString command = arguments.value(0);
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << Usage << "\n" << Program_Dirs::Of_This_Program().Text();
        return 0;
    }
    if (command == QLatin1String("compile") && arguments.size() == 2)
        return Compile(arguments.at(1), err);
    if (command == QLatin1String("map") && arguments.size() == 2)
        return Print_Map(arguments.at(1), out, err);
    if (command == QLatin1String("mib") && arguments.size() == 3)
        return Write_Mib(arguments.at(1), arguments.at(2), err);
    err << (command.isEmpty() ? QStringLiteral("swt4410-cli: no command given\n")
                              : QStringLiteral("swt4410-cli: wrong use of '%1'\n").arg(command))
        << Usage;
    return 2;
}

} // namespace Cli
