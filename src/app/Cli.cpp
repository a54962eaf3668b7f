/*
 * Runs the command-line tool. Run picks a command by its first argument and its exact argument
 * count and hands it to one helper. That helper checks the configuration directory, calls the
 * library that does the work and turns a failure into one line on err. Exit codes are 0 on
 * success, 1 when a file cannot be read, built or written, and 2 for wrong use or a bad
 * SOURCE_DATE_EPOCH, which ede and eds check before touching any file. Only help and map print to
 * out.
 */
#include "Cli.h"

#include "common/File_Message.h"
#include "common/Program_Dirs.h"
#include "image/Data_Array_Map.h"
#include "image/USaveBincc.h"
#include "language/Text_Table.h"
#include "models/EDS_File.h"
#include "models/UBACnet_EDE_File.h"
#include "snmp/Mib_Writer.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <optional>

namespace Cli {

namespace {

// Printed after every wrong use and, together with the program's directories, for help.
const char *const Usage =
    "usage: swt4410-cli COMMAND ARGUMENTS\n"
    "\n"
    "commands:\n"
    "  compile CONFIG_DIR        compile the configuration in CONFIG_DIR (its\n"
    "                            ParGen.xml, OPC_UA_Client.xml and SNMP_Trap.xml)\n"
    "                            into CONFIG_DIR/bin/bank1.bin and bank2.bin\n"
    "  ede CONFIG_DIR OUT_FILE   write the BACnet EDE file of the configuration in\n"
    "                            CONFIG_DIR (its ParGen.xml and\n"
    "                            BACnet_Slave_SetAccess.xml) to OUT_FILE, replacing\n"
    "                            OUT_FILE without asking; the time it is stamped\n"
    "                            with is SOURCE_DATE_EPOCH (seconds since 1970,\n"
    "                            read as UTC) when that variable is set, else the\n"
    "                            local date and time\n"
    "  eds CONFIG_DIR OUT_FILE   write the CANopen EDS of the configuration in\n"
    "                            CONFIG_DIR (its PDO_CANopen.xml and\n"
    "                            SDO_Server_CANopen.xml) to OUT_FILE, replacing\n"
    "                            OUT_FILE without asking; the file is stamped\n"
    "                            with SOURCE_DATE_EPOCH (seconds since 1970,\n"
    "                            read as UTC) when that variable is set, else\n"
    "                            with the local date and time\n"
    "  map CONFIG_DIR            print which OPC UA variables and SNMP objects of the\n"
    "                            configuration in CONFIG_DIR take which bytes of the\n"
    "                            device's internal data array, and what does not fit\n"
    "                            together (overlaps, values read but never filled,\n"
    "                            writes fed by nothing)\n"
    "  mib CONFIG_DIR OUT_FILE   write the SNMP MIB of the configuration in\n"
    "                            CONFIG_DIR (its SNMP_Trap.xml) to OUT_FILE,\n"
    "                            replacing OUT_FILE without asking\n"
    "  --help                    show this text\n"
    "\n"
    "ede and eds write nothing and exit with 2 when SOURCE_DATE_EPOCH is set but\n"
    "empty, is not a whole number of seconds, or lies past the year 9999.\n";

// The latest moment whose year still has four digits.
constexpr qint64 Last_Epoch_Second = 253402300799; // 9999-12-31 23:59:59 UTC

// The reproducible-builds convention: a file generated with SOURCE_DATE_EPOCH set carries
// that time, so that the same input gives the same bytes; without it, the local clock.
// Nothing when the variable is set to anything but a count of seconds whose year has four
// digits, the widest that the stamps of our files can show: a set but empty variable is a
// mistake in the build that sets it, and a file stamped with the local clock instead would
// hide that mistake.
std::optional<QDateTime> Source_Date()
{
    const char *const name = "SOURCE_DATE_EPOCH";
    if (!qEnvironmentVariableIsSet(name))
        return QDateTime::currentDateTime();
    // One to twelve digits excludes a sign, spaces and empty text, and is few enough digits that
    // toLongLong cannot overflow; 253402300799 itself has twelve.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,12}$"));
    const QString text = qEnvironmentVariable(name);
    bool ok = false;
    // When the pattern fails, ok stays false and the 0 is never used. "0042" passes as 42, while
    // "253402300800" passes the pattern but is refused by the limit.
    const qint64 seconds = digits.match(text).hasMatch() ? text.toLongLong(&ok) : 0;
    if (!ok || seconds > Last_Epoch_Second)
        return std::nullopt;
    // Read as UTC, so the stamp does not depend on the local time zone.
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// Exit code 2, as for a command used wrongly: nothing was read or written.
int Bad_Source_Date(QTextStream &err)
{
    err << "swt4410-cli: SOURCE_DATE_EPOCH is not a number of seconds since 1970 up to the "
           "year 9999: '"
        << qEnvironmentVariable("SOURCE_DATE_EPOCH") << "'\n";
    return 2;
}

// A path that names no directory is a typo, not an empty configuration.
bool Is_Configuration_Dir(const QString &config_dir, QTextStream &err)
{
    // Only an existing directory passes. A file or a missing path prints one line, and the caller
    // returns 1.
    if (QFileInfo(config_dir).isDir())
        return true;
    err << "swt4410-cli: " << QDir::toNativeSeparators(config_dir)
        << ": no such configuration directory\n";
    return false;
}

int Write_Eds(const QString &config_dir, const QString &out_file, QTextStream &err)
{
    // The date is checked before the directory, so a bad SOURCE_DATE_EPOCH gives 2 even when
    // CONFIG_DIR does not exist.
    const std::optional<QDateTime> now = Source_Date();
    if (!now)
        return Bad_Source_Date(err);
    if (!Is_Configuration_Dir(config_dir, err))
        return 1;
    const QDir dir(config_dir);
    const std::optional<EDS_File::Failure> failure =
        EDS_File::Build(dir.filePath(QStringLiteral("PDO_CANopen.xml")),
                        dir.filePath(QStringLiteral("SDO_Server_CANopen.xml")), out_file, *now);
    if (!failure)
        return 0;
    using Kind = EDS_File::Failure::Kind;
    // Every failure kind ends with exit code 1 and one line naming the file involved.
    switch (failure->kind) {
    case Kind::Cannot_Read:
        err << "swt4410-cli: cannot read " << QDir::toNativeSeparators(failure->path) << ": "
            << failure->reason << "\n";
        break;
    case Kind::Cannot_Write:
        err << "swt4410-cli: cannot write " << QDir::toNativeSeparators(failure->path) << ": "
            << failure->reason << "\n";
        break;
    // Here reason names the section, and the message names the output file rather than
    // failure->path.
    case Kind::Section_Twice:
        err << "swt4410-cli: " << QDir::toNativeSeparators(out_file)
            << " not written: it would hold the section " << failure->reason << " twice\n";
        break;
    }
    return 1;
}

int Write_Mib(const QString &config_dir, const QString &out_file, QTextStream &err)
{
    if (!Is_Configuration_Dir(config_dir, err))
        return 1;
    // The MIB is written only after the whole access file was read, so a read failure leaves
    // OUT_FILE untouched.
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
    // Missing project files count as empty, so a mistyped directory would print an
    // empty map as if all were well.
    if (!QFileInfo(config_dir).isDir()) {
        err << "swt4410-cli: " << QDir::toNativeSeparators(config_dir)
            << ": no such configuration directory\n";
        return 1;
    }
    QString error;
    const std::optional<Data_Array_Map::Map> map = Data_Array_Map::Read(config_dir, &error);
    if (!map) {
        // error comes from Data_Array_Map::Read and is printed as it stands after "cannot read".
        err << "swt4410-cli: cannot read " << error << "\n";
        return 1;
    }
    // Built here so that the map's text is in English.
    Text_Table texts;
    texts.Build_English();
    out << Data_Array_Map::Text(*map, texts);
    return 0;
}

int Compile(const QString &config_dir, QTextStream &err)
{
    if (!Is_Configuration_Dir(config_dir, err))
        return 1;
    // The image is built in memory first. bin/ is created only once it has compiled, and the bank
    // files are written last, so a configuration that fails to compile gets no bin/ from this
    // command.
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

int Write_EDE(const QString &config_dir, const QString &out_file, QTextStream &err)
{
    // Checked first, as in Write_Eds.
    const std::optional<QDateTime> written = Source_Date();
    if (!written)
        return Bad_Source_Date(err);
    if (!Is_Configuration_Dir(config_dir, err))
        return 1;
    const QDir dir(config_dir);
    // The third source is the directory's own name, taken from its cleaned absolute path, so
    // "configs/A/" gives "A".
    const BACnet_EDE::EDE_Sources sources{
        dir.filePath(QStringLiteral("ParGen.xml")),
        dir.filePath(QStringLiteral("BACnet_Slave_SetAccess.xml")),
        QFileInfo(QDir::cleanPath(dir.absolutePath())).fileName()};
    const std::optional<BACnet_EDE::EDE_Problem> problem =
        BACnet_EDE::Create_EDE_File(sources, out_file, *written);
    if (!problem)
        return 0;
    err << "swt4410-cli: ";
    // A problem that carries names is worded from the English text table. Otherwise its text only
    // decides between "cannot write" and "cannot read", followed by the reason.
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

bool Is_Help(const QString &command)
{
    // Accepts -h as well, though the usage lists only --help.
    return command == QLatin1String("--help") || command == QLatin1String("-h");
}

} // namespace

bool Needs_Application(const QStringList &arguments)
{
    // True only for --help and -h, the same test Run makes first. Every other argument list, an
    // empty one included, gives false.
    return Is_Help(arguments.value(0));
}

int Run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const QString command = arguments.value(0);
    if (Is_Help(command)) {
        // Help writes the usage, a blank line and the Program_Dirs text of this program, and
        // succeeds.
        out << Usage << "\n" << Program_Dirs::Of_This_Program().Text();
        return 0;
    }
    // Each command needs its exact count of arguments, the command included, so "compile A B"
    // falls through to wrong use and exit code 2.
    if (command == QLatin1String("compile") && arguments.size() == 2)
        return Compile(arguments.at(1), err);
    if (command == QLatin1String("map") && arguments.size() == 2)
        return Print_Map(arguments.at(1), out, err);
    if (command == QLatin1String("eds") && arguments.size() == 3)
        return Write_Eds(arguments.at(1), arguments.at(2), err);
    if (command == QLatin1String("ede") && arguments.size() == 3)
        return Write_EDE(arguments.at(1), arguments.at(2), err);
    if (command == QLatin1String("mib") && arguments.size() == 3)
        return Write_Mib(arguments.at(1), arguments.at(2), err);
    // An empty list reads as an empty command and gets "no command given"; anything else is named
    // in the message, and the usage follows either way.
    err << (command.isEmpty() ? QStringLiteral("swt4410-cli: no command given\n")
                              : QStringLiteral("swt4410-cli: wrong use of '%1'\n").arg(command))
        << Usage;
    return 2;
}

} // namespace Cli
