#include "common/Grid_Model.h"
#include "common/Table_Editor.h"
#include "models/UReceiveCAN.h"
#include "models/UReceiveJ1939.h"
#include "models/UReceiveNMEA.h"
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
#include <gtest/gtest.h>

#include <memory>

namespace {

// A value every cell of the column can hold, different per row.
QString Value_For(const Grid_Column &column, int row)
{
    switch (column.editor) {
    case Cell_Editor::Check_Box:
        return row % 2 ? QStringLiteral("Y") : QStringLiteral("N");
    case Cell_Editor::Fixed_List:
        return column.items.value(row % column.items.size());
    default:
        return QStringLiteral("r%1;\"x\"").arg(row);
    }
}

class Table_Editor_Csv : public Active_Configuration
{
protected:
    Table_Editor_Csv()
    {
        editors.emplace_back(new TFSNMP_Trap_Access(state, messages, nullptr));
        editors.emplace_back(
            new TFOPC_UA_Client_Access(state, messages, add_server, scan, nullptr));
        editors.emplace_back(new TFReceiveCAN(state, messages, nullptr));
        editors.emplace_back(new TFTransmitCAN(state, messages, nullptr));
        editors.emplace_back(new TFReceiveJ1939(state, messages, nullptr));
        editors.emplace_back(new TFTransmitJ1939(state, messages, nullptr));
        editors.emplace_back(new TFReceiveNMEA(state, messages, nullptr));
        editors.emplace_back(new TFTransmitNMEA(state, messages, nullptr));
    }

    TFOPC_UA_Add_Server add_server{state, messages, nullptr};
    TFOPC_UA_Scan_Server scan{state, QString(), nullptr};
    std::vector<std::unique_ptr<Table_Editor>> editors;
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
            Row_Table rows;
            for (int row = 1; row <= 3; ++row) {
                QStringList texts;
                for (const Grid_Column &column : model.Declaration().columns)
                    texts.append(Value_For(column, row));
                rows.append(texts);
            }
            model.Set_Rows(1, rows);
            messages.save_names = {path};
            editor->Export_CSV();
            ASSERT_TRUE(QFileInfo::exists(path)) << messages.Errors().join('\n').toStdString();

            editor->FormShow(); // back to the empty tables the editor opens with
            messages.open_names = {path};
            messages.shown.clear();
            editor->Import_CSV();
            EXPECT_EQ(model.Rows_In_Use(), rows);
            EXPECT_TRUE(messages.Errors().isEmpty());
            for (const Recording_Messenger::Shown &shown : messages.shown)
                EXPECT_NE(shown.kind, "warning") << shown.text.toStdString();

            // Rows in use are replaced only when the user says so.
            messages.open_names = {path};
            messages.answers = {Messenger::Answer::No};
            model.Set_Cell(1, model.Declaration().key_column, "kept");
            editor->Import_CSV();
            EXPECT_EQ(model.Cell(1, model.Declaration().key_column), "kept");
            QFile::remove(path);
        }
    }
}

} // namespace
