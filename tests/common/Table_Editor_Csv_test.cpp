/*
 * Tests the CSV export and import of every table editor on an Active_Configuration fixture whose
 * messenger records what is shown and hands out file names and answers. The fixture builds one
 * instance of each editor, along with the helper dialogs some of them take. Each test shows an
 * editor with FormShow, fills a Grid_Model with rows that every column accepts, and then drives
 * Export_CSV and Import_CSV through the recorded names and answers. The tests check the round
 * trip, that the report comes before the question, that rows stay as they were when the user
 * declines, and tables whose row count is fixed.
 */
#include "common/Csv.h"
#include "common/Grid_Model.h"
#include "common/Table_Editor.h"
#include "models/UBACnetSlaveSetAccess.h"
#include "models/UBACnet_Eng_Unit.h"
#include "models/UDMXDefVal.h"
#include "models/UKNXAccess.h"
#include "models/UMQTT_Set_Topic.h"
#include "models/UReceiveCAN.h"
#include "models/UReceiveJ1939.h"
#include "models/UReceiveNMEA.h"
#include "models/USet_PDO_Access.h"
#include "models/USet_SDO_Client_Access.h"
#include "models/USet_SDO_Server_Access.h"
#include "models/UTopicTemplate.h"
#include "models/UTransmitCAN.h"
#include "models/UTransmitJ1939.h"
#include "models/UTransmitNMEA.h"
#include "opcua/UOPC_UA_Add_Server.h"
#include "opcua/UOPC_UA_Client_Access.h"
#include "opcua/UOPC_UA_Scan_Server.h"
#include "snmp/USNMP_Trap_Access.h"
#include "support/Active_Configuration.h"
#include "support/Files.h"

#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A value every cell of the column can hold, different per row.
QString Value_For(const Grid_Column &column, int row)
{
    // Check boxes take Y on odd rows and N on even ones. Fixed lists cycle through their items, so
    // row 4 of a three-item list takes item 1. Other columns take text holding a semicolon and
    // quotes, which every export has to quote and escape.
    switch (column.editor) {
    case Cell_Editor::Check_Box:
        return row % 2 ? QStringLiteral("Y") : QStringLiteral("N");
    case Cell_Editor::Fixed_List:
        return column.items.value(row % column.items.size());
    default:
        return QStringLiteral("r%1;\"x\"").arg(row);
    }
}

// `count` rows every cell of the table can hold.
Row_Table Valid_Rows(const Grid_Model &model, int count)
{
    Row_Table rows;
    // Rows are numbered from 1, the model's first data row, so the first row gets the odd-row
    // values.
    for (int row = 1; row <= count; ++row) {
        QStringList texts;
        for (const Grid_Column &column : model.Declaration().columns)
            texts.append(Value_For(column, row));
        rows.append(texts);
    }
    return rows;
}

class Table_Editor_Csv : public Active_Configuration
{
protected:
    Table_Editor_Csv()
    {
        // Each editor is made without a parent, and the vector owns it.
        editors.emplace_back(new TFSNMP_Trap_Access(state, messages, nullptr));
        editors.emplace_back(
            new TFOPC_UA_Client_Access(state, messages, add_server, scan, nullptr));
        editors.emplace_back(new TFReceiveCAN(state, messages, nullptr));
        editors.emplace_back(new TFTransmitCAN(state, messages, nullptr));
        editors.emplace_back(new TFReceiveJ1939(state, messages, nullptr));
        editors.emplace_back(new TFTransmitJ1939(state, messages, nullptr));
        editors.emplace_back(new TFReceiveNMEA(state, messages, nullptr));
        editors.emplace_back(new TFTransmitNMEA(state, messages, nullptr));
        editors.emplace_back(new TFSet_PDO_Access(state, messages, nullptr));
        editors.emplace_back(new TFSet_SDO_Client_Access(state, messages, nullptr));
        editors.emplace_back(new TFSet_SDO_Server_Access(state, messages, nullptr));
        editors.emplace_back(new TFDMXDefVal(state, messages, nullptr));
        editors.emplace_back(new TFMQTT_Set_Topic(state, messages, topic_template, nullptr));
        editors.emplace_back(new TFKNXAccess(state, messages, nullptr));
        editors.emplace_back(new TFBACnetSlaveSetAccess(state, messages, units, nullptr));
    }

    // These helper dialogs are declared before editors, so they are destroyed after the editors
    // that hold references to them.
    TFOPC_UA_Add_Server add_server{state, messages, nullptr};
    TFOPC_UA_Scan_Server scan{state, QString(), nullptr};
    TFTopicTemplate topic_template{state, nullptr};
    TFBACnet_Eng_Unit units{state, nullptr};
    std::vector<std::unique_ptr<Table_Editor>> editors;

    // Finds an editor by object name. An unknown name records a failure and returns the first
    // editor, so the test can go on.
    Table_Editor &Editor(const QString &name)
    {
        for (const auto &editor : editors) {
            if (editor->objectName() == name)
                return *editor;
        }
        ADD_FAILURE() << "no editor " << name.toStdString();
        return *editors.front();
    }
};

TEST_F(Table_Editor_Csv, EveryTableRoundTripsThroughCsv)
{
    const QString path = dir.filePath("table.csv");
    for (const auto &editor : editors) {
        editor->FormShow();
        for (int table = 0; table < editor->Table_Count(); ++table) {
            SCOPED_TRACE(editor->objectName().toStdString() + " table " + std::to_string(table));
            editor->PC_Tables->setCurrentIndex(table);
            Grid_Model &model = *editor->Table(table);
            const Row_Table rows = Valid_Rows(model, 3);
            model.Set_Rows(1, rows);
            // The recorder hands out this path as the save file name, so export needs no user
            // input.
            messages.save_names = {path};
            editor->Export_CSV();
            ASSERT_TRUE(QFileInfo::exists(path)) << messages.Errors().join('\n').toStdString();

            editor->FormShow(); // back to the tables the editor opens with, on its first page
            editor->PC_Tables->setCurrentIndex(table);
            // These are the rows the editor opens with; past the file's row count, they must
            // survive the import unchanged.
            const Row_Table opened = model.All_Rows();
            messages.open_names = {path};
            messages.shown.clear();
            editor->Import_CSV();
            // Below the file's rows, the rows the editor opens with.
            EXPECT_EQ(model.All_Rows(), rows + opened.mid(rows.size()));
            EXPECT_TRUE(messages.Errors().isEmpty());
            for (const Recording_Messenger::Shown &shown : messages.shown)
                EXPECT_NE(shown.kind, "warning") << shown.text.toStdString();

            // Rows in use are replaced only when the user says so.
            messages.open_names = {path};
            // The question about replacing rows in use is answered No, so the edited key must
            // survive.
            messages.answers = {Messenger::Answer::No};
            // Setting a key puts row 1 in use, so the next import has to ask.
            model.Set_Cell(1, model.Declaration().key_column, "kept");
            editor->Import_CSV();
            EXPECT_EQ(model.Cell(1, model.Declaration().key_column), "kept");
            QFile::remove(path);
        }
    }
}

TEST_F(Table_Editor_Csv, ImportReportsFirstAndAsksBeforeReplacingAnyUsedRow)
{
    Table_Editor &editor = *editors.front();
    editor.FormShow();
    Grid_Model &model = *editor.Table(0);
    const int key = model.Declaration().key_column;
    int text_column = 0; // a column that holds any text, for a field spanning lines
    // The search starts at column 1 and stops at the first text column that is not the key. If
    // none is found, text_column stays 0 and the assertion fails.
    for (int column = 1; column < model.Column_Count() && text_column == 0; ++column) {
        if (column != key && model.Declaration().Column(column).editor == Cell_Editor::Text)
            text_column = column;
    }
    ASSERT_GT(text_column, 0);
    const Row_Table valid = Valid_Rows(model, 2);
    QStringList spanning = valid.at(1);
    // Model columns start at 1 while row texts start at index 0, hence the minus one here and for
    // the key.
    spanning[text_column - 1] = "two\nlines";
    QStringList too_long = valid.at(0);
    too_long.append("extra");
    QStringList blank_key = valid.at(0); // used, yet not among the rows in use
    blank_key[key - 1].clear();

    using Answer = Messenger::Answer;
    // Each case writes a file, fills rows starting at row 1, and answers the questions in turn. It
    // lists the kinds of message expected, the texts the first message must contain, and whether
    // the rows in use become the file's lines.
    struct Case
    {
        const char *what;
        QByteArray file;
        Row_Table before; // from row 1
        QList<Answer> answers;
        QStringList shown;  // the kinds of message, in order
        QStringList report; // in the first message
        bool replaced;
    };
    // Message texts are fetched from state by number; the first message shown must contain them.
    const QString none = state.Text(1121);
    const QString refused = state.Text(1114);
    const QList<Case> cases{
        {"no line fits: said, and nothing asked or changed",
         Csv::Write({too_long, too_long}),
         {valid.at(0)},
         {Answer::Yes},
         {"warning"},
         {none, "line 1: more fields than the table has columns", "line 2: more fields"},
         false},
        {"an empty file changes nothing either",
         Csv::Write({}),
         {valid.at(0)},
         {},
         {"warning"},
         {none},
         false},
        {"the report comes before the question; its line is the file's line",
         Csv::Write({valid.at(0), spanning, too_long}),
         {valid.at(0)},
         {Answer::No},
         {"warning", "question"},
         {refused, "line 4: more fields than the table has columns"},
         false},
        {"a used row below a blank key is asked about",
         Csv::Write({valid.at(0)}),
         {{}, {}, blank_key},
         {Answer::No},
         {"question"},
         {state.Text(1115)},
         false},
        {"and replaced when the user agrees",
         Csv::Write({valid.at(0)}),
         {{}, {}, blank_key},
         {Answer::Yes},
         {"question"},
         {state.Text(1115)},
         true},
        {"an empty table is filled without a question",
         Csv::Write({valid.at(0), spanning}),
         {},
         {},
         {},
         {},
         true},
        {"a quoted field left open names its line",
         "a;b\r\n\"open;\r\nc\r\n",
         {valid.at(0)},
         {},
         {"error"},
         {state.Text(1106), "a quoted field is not closed; it starts on line 2"},
         false},
    };
    const QString path = dir.filePath("import.csv");
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        editor.FormShow();
        // Set_Rows starts at row 1; in the blank-key cases, rows 1 and 2 are empty and blank_key
        // fills row 3.
        model.Set_Rows(1, test.before);
        const Row_Table before = model.All_Rows();
        Write_File(path, test.file);
        messages.shown.clear();
        messages.open_names = {path};
        messages.answers = test.answers;
        editor.Import_CSV();
        // Messages of kind open are left out, so kinds holds only reports and questions.
        QStringList kinds;
        for (const Recording_Messenger::Shown &shown : messages.shown) {
            if (shown.kind != "open")
                kinds.append(shown.kind);
        }
        EXPECT_EQ(kinds, test.shown);
        // Index 1 is the first message after the open one. value gives empty text when nothing
        // followed, and the cases without a report expect exactly that.
        const QString first = messages.shown.value(1).text;
        for (const QString &part : test.report)
            EXPECT_TRUE(first.contains(part)) << first.toStdString();
        // On replacement, the rows in use must equal the file's lines as Csv::Read gives them, the
        // field spanning lines included.
        if (test.replaced)
            EXPECT_EQ(model.Rows_In_Use(), Csv::Read(test.file).lines);
        else
            EXPECT_EQ(model.All_Rows(), before);
    }
}

TEST_F(Table_Editor_Csv, TablesOfFixedRowsCountEveryRow)
{
    // Each DMX channel has a row, whatever it holds; one the file does not reach must
    // still pass OK, and a blank cell does not end the rows exported.
    Table_Editor &editor = Editor("FDMXDefVal");
    editor.FormShow();
    Grid_Model &model = *editor.Table(0);
    const Row_Table opened = model.All_Rows();
    const QString path = dir.filePath("channels.csv");
    // The two lines fill channels 1 and 2. Rows from 3 on keep the values the editor opened with.
    Write_File(path, "7;lamp\r\n9;fan\r\n");
    messages.open_names = {path};
    editor.Import_CSV();
    EXPECT_EQ(model.All_Rows(), Row_Table({{"7", "lamp"}, {"9", "fan"}}) + opened.mid(2));
    for (const Recording_Messenger::Shown &shown : messages.shown)
        EXPECT_NE(shown.kind, "question") << "channels at their defaults hold nothing to lose";

    // Row 3 gets a blank first cell and row 5 holds data after it, so the export must write every
    // row, not stop at the blank.
    model.Set_Row_Texts(3, {"", "spare"});
    model.Set_Row_Texts(5, {"12", "heater"});
    messages.save_names = {path};
    editor.Export_CSV();
    const QList<QStringList> exported = Csv::Read(Read_File(path)).lines;
    // The export has one line per row from 1 to Last_Row plus the header, so exported.at(5) is row
    // 5.
    ASSERT_EQ(exported.size(), model.Last_Row() + 1); // and the header line
    EXPECT_EQ(exported.at(5), (QStringList{"12", "heater"}));

    model.Set_Row_Texts(3, {"0", "spare"});
    messages.shown.clear();
    editor.Btn_OKClick();
    EXPECT_TRUE(messages.Errors().isEmpty()) << messages.Errors().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(state.File_DMX_Default_Values));
}

TEST_F(Table_Editor_Csv, OPC_UA_TablesTakeACsvOnlyForASelectedServer)
{
    // The tables show the selected server's variables; rows imported for no server
    // would be dropped at the next commit.
    auto &editor = static_cast<TFOPC_UA_Client_Access &>(*editors.at(1));
    editor.FormShow();
    // With no server listed, the CSV button stays disabled.
    EXPECT_FALSE(editor.Btn_CSV->isEnabled());
    // One default server is listed and selected as row 1; once its variable list is shown, the
    // button is enabled.
    editor.OPC_UA_Server_List = {TOPC_UA_Server{}};
    editor.Show_OPC_UA_Server_List();
    editor.Select_Server_Row(1);
    editor.Show_OPC_UA_Var_List();
    EXPECT_TRUE(editor.Btn_CSV->isEnabled());
}

} // namespace
