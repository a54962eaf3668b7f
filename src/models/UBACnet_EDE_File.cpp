/*
 * Writes a BACnet EDE file, a semicolon-separated CSV listing the slave's objects. Save_EDE_File
 * asks for the path and confirms replacing an existing file, then Create_EDE_File runs three steps
 * in order. Read_EDE_Parameters fills an EDE_Run with the device instance and the name length from
 * the ParGen file. Collect_EDE_Objects reads both object lists of the set-access file, checks
 * their names, and turns each row into a TBACnet_EDE_Obj, numbered by the run's per-type counters.
 * EDE_Text renders the header and object lines in the ANSI code page, and the result is saved with
 * Save_File_Atomically. A failure at any step is returned as an EDE_Problem, which Message turns
 * into text.
 */
#include "UBACnet_EDE_File.h"

#include "BACnet_Tables.h"
#include "common/Atomic_File.h"
#include "common/Conversions.h"
#include "common/File_Message.h"
#include "common/Messenger.h"
#include "common/Program_State.h"
#include "common/Row_File.h"
#include "language/Ansi_Code_Page.h"
#include "pargen/ParGen_File.h"
#include "pargen/ParGen_Keys.h"

#include <QFileInfo>
#include <QHash>

#include <limits>

namespace BACnet_EDE {

namespace {

constexpr int Replace_Question_Text = 1105;
// Used when BACnet_Type has this value: the serial device-instance key is read instead of
// BACnet_DEV_IDE.
constexpr int Serial_BACnet = 1;

// What the file needs of a row; no row is left out, however many there are.
Grid_Declaration Object_List(const char *list_element)
{
    Grid_Declaration d;
    d.list_element = QLatin1String(list_element);
    // The largest int as the row count, so reading never cuts the list short.
    d.data_rows = std::numeric_limits<int>::max();
    d.columns = {{.attribute = "Data_Type", .required = true},
                 {.attribute = "Eng_Unit", .required = true},
                 {.attribute = "Mnemonic", .required = true}};
    return d;
}

// Positions of the values in each row that is read, in the order of the columns Object_List
// declares.
enum Object_Column
{
    Data_Type,
    Eng_Unit,
    Mnemonic
};

constexpr const char *Layout_Columns[] = {"keyname",
                                          "device obj.-instance",
                                          "object-name",
                                          "object-type",
                                          "object-instance",
                                          "description",
                                          "present-value-default",
                                          "min-present-value",
                                          "max-present-value",
                                          "settable",
                                          "supports COV",
                                          "hi-limit",
                                          "low-limit",
                                          "state-text-reference",
                                          "unit-code",
                                          "vendor-specific-address"};
// The first five layout columns are marked "mandatory" in the header, and the other eleven
// "optional".
constexpr int Mandatory_Columns = 5;
// With the index counted from 0, "unit-code" is the fifteenth of the 16 entries in Layout_Columns.
constexpr int Unit_Code_Column = 14; // from 0

void Add_Line(QString &text, const QString &line)
{
    text += line;
    // Every line, the last one included, ends with CR LF.
    text += QLatin1String("\r\n");
}

// hh:mm:ss dd/mm/yyyy, whatever the locale.
QString Time_Stamp(const QDateTime &written)
{
    const QDate date = written.date();
    const QTime time = written.time();
    // Fields are zero-padded to two digits, so 9 h 5 min 3 s gives "09:05:03". The year is printed
    // without padding.
    return QString::asprintf("%02d:%02d:%02d %02d/%02d/%d", time.hour(), time.minute(),
                             time.second(), date.day(), date.month(), date.year());
}

// The line of an object: its fields in the columns the layout gives them, each
// followed by ";". Importers read by position, so the unit code must stand in the
// layout's unit-code column.
QString Object_Line(const TBACnet_EDE_Obj &object)
{
    // Starts with 16 empty fields. Only fields 0–5 and the unit code are filled, so each line ends
    // with 16 ";", with the empty columns between them.
    QStringList fields(std::size(Layout_Columns));
    const QString first[] = {object.Keyname,    object.DevObjInstance, object.ObjectName,
                             object.ObjectType, object.ObjectInstance, object.Description};
    for (int i = 0; i < int(std::size(first)); ++i)
        fields[i] = first[i];
    fields[Unit_Code_Column] = object.UnitCode;
    QString line;
    for (const QString &field : fields)
        line += BACnet_Tables::Field_Text(field) + u';';
    return line;
}

} // namespace

// Matching ignores case and surrounding spaces, so " binary value " gives 5. Unknown or empty text
// gives 0, the same as ANALOG INPUT.
int BACnet_Object_Type(const QString &text)
{
    static const QHash<QString, int> types{{"ANALOG INPUT", 0},
                                           {"ANALOG OUT", 1},
                                           {"ANALOG VALUE", 2},
                                           {"BINARY INPUT", 3},
                                           {"BINARY OUT", 4},
                                           {"BINARY VALUE", 5},
                                           {"MULTI STATE INPUT", 13},
                                           {"MULTI STATE OUTPUT", 14},
                                           {"MULTI STATE VALUE", 19},
                                           {"LIFE SAFETY POINT", 21},
                                           {"LIFE SAFETY ZONE", 22},
                                           {"ACCUMULATOR", 23},
                                           {"ACCESS DOOR", 30},
                                           {"CHARACTERSTRING VALUE", 40},
                                           {"DATETIME VALUE", 44},
                                           {"INTEGER VALUE", 45},
                                           {"LARGE ANALOG VALUE", 46},
                                           {"OCTET STRING", 47},
                                           {"POSITIVE INTEGER VALUE", 48}};
    return types.value(text.trimmed().toUpper(), 0);
}

int EDE_Run::Next_Object_Instance(int type)
{
    // Returns the type's counter before incrementing it. Objects of one type get consecutive
    // instances, and each type counts on its own.
    return counters_[type]++;
}

QString Message(const EDE_Problem &problem, const Text_Table &texts)
{
    // Name failures are reported as row errors in the table's wording. Any other problem is
    // reported as a failure to read or write the file.
    if (problem.names)
        return Frame_Check::Message(*problem.names, BACnet_Tables::Row_Text, texts);
    return File_Message(texts, problem.text, problem.path, problem.reason);
}

std::optional<EDE_Problem> Read_EDE_Parameters(const QString &pargen, EDE_Run &run)
{
    using namespace ParGen_Keys;
    QHash<QString, QString> keys;
    QString error;
    if (!ParGen_File::Read_Model_Keys(
            pargen, {BACnet_Type, BACnet_Ser_DEV_IDE, BACnet_DEV_IDE, BACnet_Desc_Chars_Limit},
            keys, &error))
        return EDE_Problem{Cannot_Read_Text, pargen, error};
    // A key that is absent or not a number gives 0, so the non-serial device-instance key is used.
    const int type = Conversions::Str_To_Int(keys.value(BACnet_Type), 0);
    const char *instance = type == Serial_BACnet ? BACnet_Ser_DEV_IDE : BACnet_DEV_IDE;
    run.device_instance = keys.value(instance);
    // Only the exact text "1" turns on 32-character names.
    run.long_names = keys.value(BACnet_Desc_Chars_Limit) == QLatin1String("1");
    return std::nullopt;
}

std::optional<EDE_Problem> Collect_EDE_Objects(const QString &bacnet_slave_setaccess, EDE_Run &run,
                                               QList<TBACnet_EDE_Obj> &objects)
{
    // A missing set-access file is not an error: the result then holds the header lines and no
    // objects.
    if (!QFileInfo::exists(bacnet_slave_setaccess))
        return std::nullopt;
    static const Grid_Declaration read = Object_List("BACnet_in_Read");
    static const Grid_Declaration write = Object_List("BACnet_in_Write");
    QList<Row_File::Table> tables{{&read, {}}, {&write, {}}};
    QString error;
    if (!Row_File::Read(bacnet_slave_setaccess, tables, &error))
        return EDE_Problem{Cannot_Read_Text, bacnet_slave_setaccess, error};

    // All names from both tables are checked before any object is built, so a bad name stops the
    // run with nothing appended to objects.
    QStringList mnemonics[2];
    for (int table = 0; table < 2; ++table) {
        for (const QStringList &row : tables.at(table).rows)
            mnemonics[table].append(row.at(Mnemonic));
    }
    if (auto failure = BACnet_Tables::Check_Names(mnemonics[0], mnemonics[1], run.long_names))
        return EDE_Problem{.path = bacnet_slave_setaccess, .names = failure};

    // The read list is numbered first, then the write list. Both use the same counters, so a write
    // object of a type continues that type's numbering from the read list.
    for (const Row_File::Table &table : tables) {
        for (const QStringList &row : table.rows) {
            const int type = BACnet_Object_Type(row.at(Data_Type));
            const QString &mnemonic = row.at(Mnemonic);
            TBACnet_EDE_Obj object;
            object.DevObjInstance = run.device_instance;
            // Cut to 16 or 32 characters to match the name length.
            object.ObjectName = mnemonic.left(run.long_names ? 32 : 16);
            object.ObjectType = QString::number(type);
            object.ObjectInstance = QString::number(run.Next_Object_Instance(type));
            // The key uses the full mnemonic, not the shortened name. For example, device "100",
            // mnemonic "Temp" and instance 3 give "100_Temp_3".
            object.Keyname = run.device_instance + u'_' + mnemonic + u'_' + object.ObjectInstance;
            object.Description = object.ObjectName;
            object.UnitCode = row.at(Eng_Unit);
            objects.append(object);
        }
    }
    return std::nullopt;
}

QByteArray EDE_Text(const QString &configuration_name, const QDateTime &written,
                    const QList<TBACnet_EDE_Obj> &objects)
{
    QString text;
    Add_Line(text, QStringLiteral("PROJECT_NAME; Korvex-") + Hardware_Code + u'-' +
                       BACnet_Tables::Field_Text(configuration_name) + QLatin1String(";;;;;;"));
    Add_Line(text, QStringLiteral("VERSION_OF_REFERENCEFILE;1.0;;;;;;"));
    Add_Line(text, QStringLiteral("TIMESTAMP_OF_LAST_CHANGE;") + Time_Stamp(written) +
                       QLatin1String(";;;;;;"));
    Add_Line(text, QStringLiteral("AUTHOR_OF_LAST_CHANGE;Korvex;;;;;;"));
    Add_Line(text, QStringLiteral("VERSION_OF_LAYOUT;2;;;;;;"));
    // Two comment lines begin with "# ": the first gives whether each column is mandatory or
    // optional, the second gives the column's name.
    QString kinds = QStringLiteral("# ");
    QString names = QStringLiteral("# ");
    for (int column = 0; column < int(std::size(Layout_Columns)); ++column) {
        kinds +=
            column < Mandatory_Columns ? QLatin1String("mandatory;") : QLatin1String("optional;");
        names += QLatin1String(Layout_Columns[column]) + u';';
    }
    Add_Line(text, kinds);
    Add_Line(text, names);
    for (const TBACnet_EDE_Obj &object : objects)
        Add_Line(text, Object_Line(object));
    return Ansi_Code_Page::Encode(text);
}

std::optional<EDE_Problem> Create_EDE_File(const EDE_Sources &sources, const QString &file,
                                           const QDateTime &written)
{
    EDE_Run run;
    // Each step returns the first problem it meets. The file is written only after the parameters
    // have been read and all objects built.
    if (auto problem = Read_EDE_Parameters(sources.pargen, run))
        return problem;
    QList<TBACnet_EDE_Obj> objects;
    if (auto problem = Collect_EDE_Objects(sources.bacnet_slave_setaccess, run, objects))
        return problem;
    QString error;
    if (!Save_File_Atomically(file, EDE_Text(sources.configuration_name, written, objects), &error))
        return EDE_Problem{Cannot_Write_Text, file, error};
    return std::nullopt;
}

QString With_CSV_Suffix(const QString &path)
{
    // The last four characters are compared in upper case, so "a.CSV" is kept as it is and "a.txt"
    // becomes "a.txt.csv".
    return Conversions::Upper_Is(QStringView(path).right(4), QLatin1StringView(".CSV"))
               ? path
               : path + QStringLiteral(".csv");
}

void Save_EDE_File(Program_State &state, Messenger &messages, const QDateTime &now)
{
    // Without a configuration there are no objects to list, and the save dialog would
    // start nowhere.
    if (!state.Has_Active_Configuration()) {
        messages.Error(state.Text(18));
        return;
    }
    const QString chosen =
        messages.Save_File_Name(state.Active_Conf_Dir, QStringLiteral("CSV (MS-DOS) (*.csv)"));
    // An empty name means the dialog was cancelled, so nothing is written and no message is shown.
    if (chosen.isEmpty())
        return;
    const QString file = With_CSV_Suffix(chosen);
    // Any answer other than Yes, whether No or Cancel, leaves the existing file untouched.
    if (QFileInfo::exists(file) &&
        messages.Question_With_Cancel(state.Text(Replace_Question_Text)) != Messenger::Answer::Yes)
        return;
    const EDE_Sources sources{state.File_ParGen, state.File_BACnet_Slave_SetAccess,
                              state.Active_Conf_Name};
    // Only a failure shows a message; a successful save is silent.
    if (auto problem = Create_EDE_File(sources, file, now))
        messages.Error(Message(*problem, state.Texts));
}

} // namespace BACnet_EDE
