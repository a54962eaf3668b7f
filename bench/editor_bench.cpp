// Opening a full table editor: fill every row and show the window, painted.
#include "Paint_Watch.h"
#include "Silent_Messenger.h"
#include "common/Grid_Model.h"
#include "common/Grid_View.h"
#include "common/Program_State.h"
#include "common/Table_Editor.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Column 1 is a check box 50 wide, and columns 2 to `columns` are text cells, so 8 columns give
// one check box and seven text columns.
Grid_Declaration Table_Of(int rows, int columns)
{
    Grid_Declaration table;
    table.object_name = QStringLiteral("ACG_Bench");
    table.data_rows = rows;
    table.columns.append(Grid_Column{.editor = Cell_Editor::Check_Box, .width = 50});
    for (int column = 2; column <= columns; ++column)
        table.columns.append(Grid_Column{.header_text = 2917, .editor = Cell_Editor::Text});
    return table;
}

// An editor whose window opens on a table filled from memory, as the real editors
// fill theirs from their files.
class Bench_Editor : public Table_Editor
{
public:
    Bench_Editor(const Grid_Declaration &table, Program_State &state, Messenger &messages)
        : Table_Editor({.object_name = QStringLiteral("FBench"),
                        .texts = {2900, 2901, 2902, 2903, 2904, 2905, 2906, 2907, 2910, 2911, 2912,
                                  2913, 2914, 2915, 2975},
                        .client_size = QSize(1256, 600),
                        .tables = {&table}},
                       state, messages, nullptr)
    {
        // The rows are built once, before any timing. Row 5, column 3 holds "r5c3", and each row
        // starts with "Y" for the check box.
        for (int row = 0; row < table.data_rows; ++row) {
            QStringList texts{"Y"};
            for (int column = 2; column <= table.columns.size(); ++column)
                texts.append(QStringLiteral("r%1c%2").arg(row).arg(column));
            rows_.append(texts);
        }
        Set_Lang();
    }
    void FormShow() override
    {
        // Each call of FormShow resets table 0 and then loads all of rows_ into it.
        Table(0)->Reset_Rows({QStringLiteral("Y")});
        Table(0)->Load_Rows(rows_);
    }
    void Btn_OKClick() override {}

private:
    Row_Table rows_;
};

// The editor and its state are built once. Each iteration shows the window, waits until the table
// view has painted and hides it again, so the next show paints anew. A missing paint stops the
// benchmark with an error.
void Open_Editor(benchmark::State &bench, int rows, int columns)
{
    QTemporaryDir dir;
    Program_State state(dir.path());
    state.Texts.Build_English();
    Silent_Messenger messages;
    const Grid_Declaration table = Table_Of(rows, columns);
    Bench_Editor editor(table, state, messages);
    // The watch is on the table view, which is the part each show fills.
    Paint_Watch watch(*editor.View(0));
    for (auto _ : bench) {
        editor.show();
        if (!watch.Wait_For_Paint()) {
            bench.SkipWithError("the editor did not paint");
            break;
        }
        editor.hide();
    }
}

void BM_Open_Editor_2000x8(benchmark::State &bench)
{
    Open_Editor(bench, 2000, 8);
}

void BM_Open_Editor_1024x17(benchmark::State &bench)
{
    Open_Editor(bench, 1024, 17);
}

} // namespace

BENCHMARK(BM_Open_Editor_2000x8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_Editor_1024x17)->Unit(benchmark::kMillisecond);
