/*
 * Tests the EDE export, a semicolon-separated file with seven header lines and one line per BACnet
 * object. Create_EDE_File reads ParGen.xml and BACnet_Slave_SetAccess.xml of one configuration.
 * Save_EDE_File drives it from the main window through a Messenger for dialogs and messages. The
 * command-line program does the same, stamped from SOURCE_DATE_EPOCH or the local clock. Inputs
 * come from small XML builders, and the EDE_File fixture keeps the paths, a fixed write time and
 * the problem each run returns. Every failing run must leave an existing output file byte for byte
 * as it was.
 */
#include "common/Program_State.h"
#include "models/UBACnet_EDE_File.h"
#include "support/Files.h"
#include "support/Recording_Messenger.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace BACnet_EDE;

// These are the header lines after PROJECT_NAME; the timestamp line matches the fixture's
// `written` value, so expected files can be compared whole.
const QByteArray Header_Tail =
    "VERSION_OF_REFERENCEFILE;1.0;;;;;;\r\n"
    "TIMESTAMP_OF_LAST_CHANGE;07:08:09 05/03/2024;;;;;;\r\n"
    "AUTHOR_OF_LAST_CHANGE;Korvex;;;;;;\r\n"
    "VERSION_OF_LAYOUT;2;;;;;;\r\n"
    "# mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;optional;optional;"
    "optional;optional;optional;optional;optional;optional;optional;\r\n"
    "# keyname;device obj.-instance;object-name;object-type;object-instance;description;"
    "present-value-default;min-present-value;max-present-value;settable;supports COV;hi-limit;"
    "low-limit;state-text-reference;unit-code;vendor-specific-address;\r\n";

QByteArray Header(const QString &configuration)
{
    // The value begins with a blank after the semicolon and joins Hardware_Code and the
    // configuration name with '-'. With Header_Tail it makes the seven lines that Object_Lines
    // skips.
    return "PROJECT_NAME; Korvex-" + Hardware_Code.toLatin1() + "-" + configuration.toLatin1() +
           ";;;;;;\r\n" + Header_Tail;
}

QByteArray Serial_Device_1234(const QByteArray &more = {})
{
    // BACnet_Type 1 makes the device instance 1234 from BACnet_Ser_DEV_IDE rather than 99 from
    // BACnet_DEV_IDE, as the expected lines show.
    return "<Par_Gen><BACnet_Type>1</BACnet_Type><BACnet_Ser_DEV_IDE>1234</BACnet_Ser_DEV_IDE>"
           "<BACnet_DEV_IDE>99</BACnet_DEV_IDE>" +
           more + "</Par_Gen>";
}

QByteArray Row(const QByteArray &type, const QByteArray &unit, const QByteArray &mnemonic)
{
    // Position, bit, length and swap are fixed; only the type, unit and mnemonic vary, and these
    // are the fields the object lines carry.
    return "<row Data_Type=\"" + type + "\" Eng_Unit=\"" + unit +
           "\" Position=\"0\" Bit=\"\" "
           "Length=\"4\" Swap=\"N\" Mnemonic=\"" +
           mnemonic + "\"/>";
}

QByteArray Objects(const QByteArray &read, const QByteArray &write)
{
    // Read and write objects are separate lists, but instance numbers run on across both, read
    // list first.
    return "<BACnet_to_Modbus><BACnet_in_Read>" + read + "</BACnet_in_Read><BACnet_in_Write>" +
           write + "</BACnet_in_Write></BACnet_to_Modbus>";
}

class EDE_File : public ::testing::Test
{
protected:
    // Runs once over the files written so far; the file written, or why none was.
    QByteArray Create()
    {
        // The file is read even when the run fails, so a test sees whether an old file was kept.
        problem = Create_EDE_File(sources, out, written);
        return Read_File(out);
    }
    QList<QByteArray> Object_Lines()
    {
        // Drops the seven header lines and the empty piece that follows the final '\n', then chops
        // the '\r' left at the end of each line.
        QList<QByteArray> lines = Create().split('\n');
        lines = lines.mid(7);
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        for (QByteArray &line : lines)
            line.chop(1); // CR
        return lines;
    }

    QTemporaryDir dir;
    // The third field, the configuration name, is what appears in PROJECT_NAME.
    EDE_Sources sources{dir.filePath("Plant1/ParGen.xml"),
                        dir.filePath("Plant1/BACnet_Slave_SetAccess.xml"), "Plant1"};
    QString out = dir.filePath("objects.csv");
    // A fixed write time keeps the timestamp line, and with it every expected file, the same on
    // each run.
    QDateTime written{QDate(2024, 3, 5), QTime(7, 8, 9)};
    std::optional<EDE_Problem> problem;
};

TEST_F(EDE_File, OneObjectInTheColumnsOfLayoutTwo)
{
    Write_File(sources.pargen, Serial_Device_1234());
    Write_File(sources.bacnet_slave_setaccess,
               Objects(Row("Analog Input", "62", "boiler_temperature_supply"), ""));
    // Without a description limit, object name and description are cut to 16 characters:
    // "boiler_temperature_supply" becomes "boiler_temperatu". The keyname keeps the whole
    // mnemonic, joining device instance, mnemonic and instance with '_'. The unit 62 lands in
    // column 15 of 16.
    EXPECT_EQ(Create(), Header("Plant1") + "1234_boiler_temperature_supply_0;1234;boiler_temperatu;"
                                           "0;0;boiler_temperatu;;;;;;;;;62;;\r\n");
    EXPECT_FALSE(problem);

    Write_File(sources.pargen, Serial_Device_1234("<BACnet_Desc_Chars_Limit>1"
                                                  "</BACnet_Desc_Chars_Limit>"));
    EXPECT_EQ(Object_Lines(), QList<QByteArray>{"1234_boiler_temperature_supply_0;1234;"
                                                "boiler_temperature_supply;0;0;"
                                                "boiler_temperature_supply;;;;;;;;;62;;"});
}

TEST_F(EDE_File, InstancesCountPerTypeAcrossBothTables)
{
    // BACnet_Type "x" is not serial, so the device instance is 7 from BACnet_DEV_IDE.
    Write_File(sources.pargen, "<Par_Gen><BACnet_Type>x</BACnet_Type>"
                               "<BACnet_DEV_IDE>7</BACnet_DEV_IDE><BACnet_Desc_Chars_Limit> 1"
                               "</BACnet_Desc_Chars_Limit></Par_Gen>");
    Write_File(sources.bacnet_slave_setaccess,
               Objects(Row("Analog Value", "1", "a") + Row("Binary Input", "2", "b") +
                           Row("Analog Value", "3", "c") + Row(" multi state value ", "4", "d") +
                           Row("Thermostat", "5", "e") + Row("Analog Input", "6", "f"),
                       Row("Analog Value", "7", "g") + Row("Binary Out", "8", "h")));
    // Each type has its own counter across both lists. Analog Value counts a=0, c=1 and g=2 from
    // the write list. "Thermostat" is no known type and becomes 0, so it shares Analog Input's
    // counter: e=0 and then f=1. " multi state value " becomes 19, so blanks at the ends and case
    // do not matter.
    EXPECT_EQ(Object_Lines(), (QList<QByteArray>{
                                  "7_a_0;7;a;2;0;a;;;;;;;;;1;;",
                                  "7_b_0;7;b;3;0;b;;;;;;;;;2;;",
                                  "7_c_1;7;c;2;1;c;;;;;;;;;3;;",
                                  "7_d_0;7;d;19;0;d;;;;;;;;;4;;",
                                  "7_e_0;7;e;0;0;e;;;;;;;;;5;;",
                                  "7_f_1;7;f;0;1;f;;;;;;;;;6;;",
                                  "7_g_2;7;g;2;2;g;;;;;;;;;7;;",
                                  "7_h_0;7;h;4;0;h;;;;;;;;;8;;",
                              }))
        << "a type that is not serial takes BACnet_DEV_IDE; only exactly 1 gives long names";
}

TEST_F(EDE_File, ObjectTypesOfTheStandard)
{
    const QList<QPair<QString, int>> types{{"ANALOG INPUT", 0},
                                           {"Analog Out", 1},
                                           {"analog value", 2},
                                           {"Binary Input", 3},
                                           {"Binary Out", 4},
                                           {"Binary Value", 5},
                                           {"Multi State Input", 13},
                                           {"Multi State Output", 14},
                                           {"Multi State Value", 19},
                                           {"Life Safety Point", 21},
                                           {"Life Safety Zone", 22},
                                           {"Accumulator", 23},
                                           {"Access Door", 30},
                                           {"CharacterString Value", 40},
                                           {"DateTime Value", 44},
                                           {"Integer Value", 45},
                                           {"Large Analog Value", 46},
                                           {"Octet String", 47},
                                           {"Positive Integer Value", 48},
                                           {"Multi  State Value", 0},
                                           {"", 0}};
    // Matching ignores case, but two blanks inside a name do not match. An unknown name or an
    // empty one gives 0, the same number as Analog Input.
    for (const auto &[text, type] : types)
        EXPECT_EQ(BACnet_Object_Type(text), type) << text.toStdString();
}

TEST_F(EDE_File, MissingFilesGiveTheHeaderAlone)
{
    // With neither input file the result is the header alone, and that counts as success.
    EXPECT_EQ(Create(), Header("Plant1"));
    EXPECT_FALSE(problem);

    // A later run starts afresh: no device instance and short names without ParGen.xml.
    Write_File(sources.pargen, Serial_Device_1234("<BACnet_Desc_Chars_Limit>1"
                                                  "</BACnet_Desc_Chars_Limit>"));
    Write_File(sources.bacnet_slave_setaccess,
               Objects(Row("Analog Input", "62", "boiler_temperature_supply"), ""));
    // The first run, with ParGen.xml, uses device 1234 and long names. The second run, after the
    // file is removed, leaves the device field empty, so the keyname starts with '_', and it cuts
    // names to 16 characters again; nothing is kept from one run to the next.
    Create();
    QFile::remove(sources.pargen);
    EXPECT_EQ(Object_Lines(),
              QList<QByteArray>{"_boiler_temperature_supply_0;;boiler_temperatu;0;0;"
                                "boiler_temperatu;;;;;;;;;62;;"});
}

// Importers read the file by position: no text of a field may add a column or a line.
TEST_F(EDE_File, FieldsCannotShiftTheColumns)
{
    // A semicolon, an XML newline and carriage return, and a non-ASCII character are put into the
    // configuration name, the device instance, the unit and the mnemonic.
    sources.configuration_name = "Plant;2";
    Write_File(sources.pargen, "<Par_Gen><BACnet_DEV_IDE>1;2</BACnet_DEV_IDE></Par_Gen>");
    Write_File(sources.bacnet_slave_setaccess, Objects(Row("Analog Input", "6;2",
                                                           "temp;&#10;in&#13;\xc2\xb0"
                                                           "C"),
                                                       ""));
    const QByteArray file = Create();
    EXPECT_TRUE(
        file.startsWith("PROJECT_NAME; Korvex-" + Hardware_Code.toLatin1() + "-Plant 2;;;;;;\r\n"));
    // Each semicolon or line-break character becomes one blank rather than disappearing:
    // "temp;&#10;in&#13;°C" gives "temp  in °C", with two blanks after "temp". The UTF-8 degree
    // sign is written as its one byte in the ANSI code page.
    EXPECT_TRUE(file.endsWith(Header_Tail + "1 2_temp  in \xb0"
                                            "C_0;1 2;temp  in \xb0"
                                            "C;0;0;"
                                            "temp  in \xb0"
                                            "C;;;;;;;;;6 2;;\r\n"))
        << "the degree sign in the ANSI code page";
}

TEST_F(EDE_File, NamesMustBeThoseOfOneObjectEach)
{
    Write_File(out, "old");
    // Without ParGen.xml names are cut to 16 characters, so "boiler_temperature_supply" and
    // "boiler_temperature_set" both become "boiler_temperatu" and clash.
    Write_File(sources.bacnet_slave_setaccess,
               Objects(Row("Analog Input", "62", "boiler_temperature_supply"),
                       Row("Analog Out", "62", "boiler_temperature_set")));
    // The clash is a problem, so the existing "old" file is left untouched.
    EXPECT_EQ(Create(), "old");
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->names, (Frame_Check::Failure{1, 1669, 1, 1670}));
    Text_Table texts;
    texts.Build_English();
    // Message renders the problem with texts from the table, naming the row and the list where the
    // clash was found.
    EXPECT_TRUE(Message(*problem, texts).startsWith("Error row 1!! [BACnet in Write] "));

    Write_File(sources.pargen, "<Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit>"
                               "</Par_Gen>");
    EXPECT_EQ(Object_Lines().size(), 2) << "32 characters tell them apart";
    // This run succeeds, and its output is what the failing run below must leave untouched.
    const QByteArray written_before = Read_File(out);

    // A mnemonic of one blank is refused with a different failure record.
    Write_File(sources.bacnet_slave_setaccess, Objects(Row("Analog Input", "62", " "), ""));
    EXPECT_EQ(Create(), written_before);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->names, (Frame_Check::Failure{1, 1666}));
}

TEST_F(EDE_File, UnreadableInputWritesNothing)
{
    struct Case
    {
        const char *name;
        QByteArray pargen;
        QByteArray objects;
        QString reason;
    };
    // Each case is broken XML in one file, a missing write list, or a row without the unit
    // attribute. Every one gives problem text 1106 and the path of the file at fault; when
    // ParGen.xml is absent that is the objects file. The reason is compared only where a case
    // gives one, and it names the line and column.
    const QList<Case> cases{
        {"ParGenNotXml", "<Par_Gen><BACnet_Type>", Objects("", ""), ""},
        {"NoWriteList", "", "<BACnet_to_Modbus><BACnet_in_Read/></BACnet_to_Modbus>",
         "the element BACnet_in_Write is missing"},
        {"RowWithoutUnit", "", Objects("<row Data_Type=\"Analog Input\" Mnemonic=\"m\"/>", ""),
         "the element row at line 1, column 35 lacks the attribute Eng_Unit"},
        {"ObjectsNotXml", "", "<BACnet_to_Modbus><BACnet_in_Read>", ""},
    };
    Write_File(out, "old");
    for (const Case &c : cases) {
        // The ParGen.xml of the previous case is removed, so an empty pargen field means there is
        // no file at all.
        QFile::remove(sources.pargen);
        if (!c.pargen.isEmpty())
            Write_File(sources.pargen, c.pargen);
        Write_File(sources.bacnet_slave_setaccess, c.objects);
        EXPECT_EQ(Create(), "old") << c.name;
        ASSERT_TRUE(problem) << c.name;
        EXPECT_EQ(problem->text, 1106) << c.name;
        EXPECT_EQ(problem->path,
                  c.pargen.isEmpty() ? sources.bacnet_slave_setaccess : sources.pargen)
            << c.name;
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(problem->reason.toStdString(), c.reason.toStdString()) << c.name;
        }
    }
}

TEST_F(EDE_File, MainWindowCommandAsksForTheFile)
{
    QDir().mkpath(dir.filePath("PROJECTS/Plant1"));
    Program_State state(dir.path());
    state.Texts.Build_English();
    Recording_Messenger messages;

    // Without a configuration: the refusal alone, no dialog, no file.
    messages.save_names = {dir.filePath("PROJECTS/Plant1/objects")};
    Save_EDE_File(state, messages, written);
    EXPECT_EQ(messages.shown,
              (QList<Recording_Messenger::Shown>{{"error", "Error! Project not Valid"}}));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("PROJECTS/Plant1/objects.csv")));

    state.Activate_Configuration("Plant1");
    messages.shown.clear();
    Save_EDE_File(state, messages, written);
    // The first recorded message is the save dialog, with the configuration directory and the
    // filter joined by '|'. The name "objects" was saved with .csv added.
    EXPECT_EQ(messages.shown.value(0).text, state.Active_Conf_Dir + "|CSV (MS-DOS) (*.csv)");
    EXPECT_EQ(Read_File(dir.filePath("PROJECTS/Plant1/objects.csv")), Header("Plant1"));

    Write_File(state.File_BACnet_Slave_SetAccess, Objects(Row("Analog Input", "62", "t"), ""));
    const QString existing = dir.filePath("PROJECTS/Plant1/objects.csv");
    // Both No and Cancel to the overwrite question leave the existing file as it was.
    for (const Messenger::Answer answer : {Messenger::Answer::No, Messenger::Answer::Cancel}) {
        messages.save_names = {existing};
        messages.answers = {answer};
        Save_EDE_File(state, messages, written);
        EXPECT_EQ(messages.shown.last().text, "File already exists. Do you want to overwrite?");
        EXPECT_EQ(Read_File(existing), Header("Plant1"));
    }
    messages.save_names = {existing};
    messages.answers = {Messenger::Answer::Yes};
    Save_EDE_File(state, messages, written);
    EXPECT_TRUE(Read_File(existing).endsWith(";62;;\r\n"));
    EXPECT_TRUE(messages.Errors().isEmpty());

    // Broken XML gives a single "cannot be read" error, and no file is created under the new name.
    Write_File(state.File_BACnet_Slave_SetAccess, "<broken");
    messages.save_names = {dir.filePath("PROJECTS/Plant1/new.csv")};
    Save_EDE_File(state, messages, written);
    ASSERT_EQ(messages.Errors().size(), 1);
    EXPECT_TRUE(messages.Errors().at(0).startsWith("Error! The file cannot be read: "));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("PROJECTS/Plant1/new.csv")));

    const int shown = int(messages.shown.size());
    // No name is queued, so the dialog reads as cancelled. Only the dialog itself is recorded, and
    // no error follows.
    Save_EDE_File(state, messages, written); // the dialog cancelled
    EXPECT_EQ(messages.shown.size(), shown + 1);
}

TEST(EDE_File_Name, CsvAddedUnlessItEndsSo)
{
    // The check ignores case. Any other extension, such as .txt, is kept and .csv is added after
    // it. A bare name "csv" has no dot and also gets the suffix.
    EXPECT_EQ(With_CSV_Suffix("/p/objects"), "/p/objects.csv");
    EXPECT_EQ(With_CSV_Suffix("/p/objects.CSV"), "/p/objects.CSV");
    EXPECT_EQ(With_CSV_Suffix("/p/objects.Csv"), "/p/objects.Csv");
    EXPECT_EQ(With_CSV_Suffix("/p/objects.txt"), "/p/objects.txt.csv");
    EXPECT_EQ(With_CSV_Suffix("/p/csv"), "/p/csv.csv");
}

struct Cli_Run
{
    int exit_code;
    QString err;
};

// An inherited SOURCE_DATE_EPOCH is removed so each test decides it. A null string leaves the
// variable unset, while an empty string sets it empty, as the refusal test needs. Waits up to 30 s
// for the program.
Cli_Run Run_Cli(const QStringList &arguments, const QString &source_date_epoch)
{
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("SOURCE_DATE_EPOCH");
    if (!source_date_epoch.isNull())
        environment.insert("SOURCE_DATE_EPOCH", source_date_epoch);
    cli.setProcessEnvironment(environment);
    cli.start(QStringLiteral(SWT4410_CLI_PATH), arguments);
    EXPECT_TRUE(cli.waitForFinished(30000));
    return {cli.exitCode(), QString::fromLocal8Bit(cli.readAllStandardError())};
}

TEST(EDE_Cli, StampedWithSourceDateEpochOrTheLocalClock)
{
    QTemporaryDir dir;
    const QString config = dir.filePath("Plant 7");
    Write_File(config + "/ParGen.xml", Serial_Device_1234());
    Write_File(config + "/BACnet_Slave_SetAccess.xml",
               Objects(Row("Analog Input", "62", "boiler_temperature_supply"), ""));
    const QString out = dir.filePath("out.csv");

    // The fixed epoch makes the timestamp line exact. The second run gives the same config with a
    // trailing '/', and it must still name the project "Plant 7" and produce identical bytes.
    Cli_Run run = Run_Cli({"ede", config, out}, "1700000000");
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    const QByteArray file = Read_File(out);
    EXPECT_TRUE(file.startsWith("PROJECT_NAME; Korvex-" + Hardware_Code.toLatin1() +
                                "-Plant 7;;;;;;\r\nVERSION_OF_REFERENCEFILE;1.0;;;;;;\r\n"
                                "TIMESTAMP_OF_LAST_CHANGE;22:13:20 14/11/2023;;;;;;\r\n"))
        << file.toStdString();
    EXPECT_TRUE(file.endsWith("\r\n1234_boiler_temperature_supply_0;1234;boiler_temperatu;0;0;"
                              "boiler_temperatu;;;;;;;;;62;;\r\n"));
    EXPECT_EQ(Run_Cli({"ede", config + "/", out}, "1700000000").exit_code, 0);
    EXPECT_EQ(Read_File(out), file) << "the same input, the same bytes";

    // Without the variable the local clock is used. The stamp has whole seconds only, so `before`
    // is cut down to its whole second before the comparison.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_EQ(Run_Cli({"ede", config, out}, QString()).exit_code, 0);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    // Line index 2 is the timestamp line. "TIMESTAMP_OF_LAST_CHANGE;" is 25 characters, and the 19
    // after it are "hh:mm:ss dd/MM/yyyy".
    const QByteArray stamp = Read_File(out).split('\n').value(2).mid(25, 19);
    const QDateTime stamped =
        QDateTime::fromString(QString::fromLatin1(stamp), "hh:mm:ss dd/MM/yyyy");
    EXPECT_TRUE(stamped >= before.addMSecs(-before.time().msec()) && stamped <= after)
        << stamp.toStdString();
}

TEST(EDE_Cli, RefusesWhatItCannotStampOrRead)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("out.csv");
    Write_File(out, "old");
    // Each malformed or out-of-range value is refused with exit code 2 and an error naming the
    // variable. Exit code 1 is kept for inputs that cannot be read or are refused.
    for (const char *epoch : {"", "-1", "17e8", "1700000000 ", "soon", "253402300800"}) {
        const Cli_Run run = Run_Cli({"ede", dir.path(), out}, epoch);
        EXPECT_EQ(run.exit_code, 2) << epoch;
        EXPECT_TRUE(run.err.contains("SOURCE_DATE_EPOCH")) << epoch;
    }
    // A configuration directory that does not exist fails with exit code 1.
    EXPECT_EQ(Run_Cli({"ede", dir.filePath("missing"), out}, "0").exit_code, 1);

    Write_File(dir.filePath("conf/BACnet_Slave_SetAccess.xml"),
               Objects(Row("Analog Input", "62", "same"), Row("Analog Out", "62", "same")));
    Cli_Run run = Run_Cli({"ede", dir.filePath("conf"), out}, "0");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.err.contains("BACnet_Slave_SetAccess.xml: Error row 1!! [BACnet in Write]"))
        << run.err.toStdString();
    Write_File(dir.filePath("conf/ParGen.xml"), "<Par_Gen>");
    run = Run_Cli({"ede", dir.filePath("conf"), out}, "0");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.err.contains("cannot read")) << run.err.toStdString();
    // After all these failures the output file is still "old".
    EXPECT_EQ(Read_File(out), "old");

    QProcess help;
    help.start(QStringLiteral(SWT4410_CLI_PATH), {"--help"});
    ASSERT_TRUE(help.waitForFinished(30000));
    const QString usage = QString::fromLocal8Bit(help.readAllStandardOutput());
    // The usage text goes to standard output and names both the arguments and the environment
    // variable.
    EXPECT_TRUE(usage.contains("ede CONFIG_DIR OUT_FILE"));
    EXPECT_TRUE(usage.contains("SOURCE_DATE_EPOCH"));
}

} // namespace
