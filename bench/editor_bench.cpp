// Opening a full table editor: fill every row and show the window, painted.
#include "common/Grid_Model.h"
#include "common/Messenger.h"
#include "common/Program_State.h"
#include "common/Table_Editor.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class Silent_Messenger : public Messenger
{
public:
    void Error(const QString &) override {}
    void Warning(const QString &) override {}
    Answer Question(const QString &) override { return Answer::No; }
    Answer Question_With_Cancel(const QString &) override { return Answer::Cancel; }
    QString Save_File_Name(const QString &, const QString &) override { return {}; }
};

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
        : Table_Editor({QStringLiteral("FBench"),
                        {2900, 2901, 2902, 2903, 2904, 2905, 2906, 2907, 2910, 2911, 2912, 2913,
                         2914, 2915, 2975},
                        QSize(1256, 600),
                        true,
                        1109,
                        {&table}},
                       state, messages, nullptr)
    {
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
        Table(0)->Reset_Rows({QStringLiteral("Y")});
        Table(0)->Load_Rows(rows_);
    }
    void Btn_OKClick() override {}

private:
    Row_Table rows_;
};

void Open_Editor(benchmark::State &bench, int rows, int columns)
{
    QTemporaryDir dir;
    Program_State state(dir.path());
    state.Texts.Build_English();
    Silent_Messenger messages;
    const Grid_Declaration table = Table_Of(rows, columns);
    Bench_Editor editor(table, state, messages);
    for (auto _ : bench) {
        editor.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(editor.grab());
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
