// The OPC UA client access editor at its largest: 8 servers of 1024 + 1024 variables.
#include "Bench_Fixtures.h"
#include "Paint_Watch.h"
#include "Silent_Messenger.h"
#include "common/Grid_View.h"
#include "common/Program_State.h"
#include "opcua/OPC_UA_Client_File.h"
#include "opcua/UOPC_UA_Add_Server.h"
#include "opcua/UOPC_UA_Client_Access.h"
#include "opcua/UOPC_UA_Scan_Server.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 8 servers, each with 1024 read and 1024 write variables, which makes 16384 variables in all.
constexpr int Servers = 8;
constexpr int Variables = 1024;

// A configuration holding the largest file, and the editor over it.
struct Full_Configuration
{
    // The body runs after every member below is built, so state already exists. It creates
    // PROJECTS/A inside the temporary directory, activates that configuration and then saves the
    // servers to state.File_OPC_UA_Client.
    Full_Configuration()
    {
        state.Texts.Build_English();
        QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/A"));
        state.Activate_Configuration(QStringLiteral("A"));
        QString error;
        OPC_UA_Client_File::Save(state.File_OPC_UA_Client,
                                 Bench_Fixtures::OPC_UA_Servers(Servers, Variables), &error);
    }

    // Members are built in this order: dir comes before state, which takes its path, and dialog
    // and scan come before the editor that holds them.
    QTemporaryDir dir;
    Program_State state{dir.path()};
    Silent_Messenger messages;
    TFOPC_UA_Add_Server dialog{state, messages, nullptr};
    TFOPC_UA_Scan_Server scan{state, QString(), nullptr};
    TFOPC_UA_Client_Access editor{state, messages, dialog, scan, nullptr};
};

void BM_Open_OPC_UA_Editor_8x1024x1024(benchmark::State &bench)
{
    Full_Configuration configuration;
    // The read variables' table is the last part of the window to be ready.
    Paint_Watch watch(*configuration.editor.View(0));
    for (auto _ : bench) {
        configuration.editor.show();
        if (!watch.Wait_For_Paint()) {
            bench.SkipWithError("the editor did not paint");
            break;
        }
        configuration.editor.hide();
    }
}

void BM_Switch_OPC_UA_Server(benchmark::State &bench)
{
    Full_Configuration configuration;
    configuration.editor.show();
    int row = 1;
    for (auto _ : bench) {
        // Rows 1 and 2 alternate, so every iteration switches to the other server.
        row = row == 1 ? 2 : 1;
        configuration.editor.Select_Server_Row(row); // commits both tables, shows the other lists
        QApplication::processEvents();
    }
    configuration.editor.hide();
}

void BM_Commit_Full_Variables_Table(benchmark::State &bench)
{
    Full_Configuration configuration;
    // FormShow is called directly, without showing the window, before the timed commits.
    configuration.editor.FormShow();
    for (auto _ : bench)
        configuration.editor.Save_Variable_in_Read();
}

void BM_Save_OPC_UA_File_8x1024x1024(benchmark::State &bench)
{
    QTemporaryDir dir;
    const QList<TOPC_UA_Server> servers = Bench_Fixtures::OPC_UA_Servers(Servers, Variables);
    QString error;
    // The same servers are saved over one file on every iteration, and the result is kept from
    // being optimised away.
    for (auto _ : bench)
        benchmark::DoNotOptimize(
            OPC_UA_Client_File::Save(dir.filePath("OPC_UA_Client.xml"), servers, &error));
}

void BM_Load_OPC_UA_File_8x1024x1024(benchmark::State &bench)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("OPC_UA_Client.xml");
    QString error;
    OPC_UA_Client_File::Save(path, Bench_Fixtures::OPC_UA_Servers(Servers, Variables), &error);
    for (auto _ : bench) {
        // Each load starts from a fresh, empty list.
        QList<TOPC_UA_Server> servers;
        benchmark::DoNotOptimize(OPC_UA_Client_File::Load(path, servers, &error));
    }
}

// A scan that finds 5000 variables: the library's records copied, then the
// dialog's table filled and painted.
void BM_Scan_5000_Variables_Into_Table(benchmark::State &bench)
{
    QTemporaryDir dir;
    QFile fixture(dir.filePath("vars.txt"));
    fixture.open(QIODevice::WriteOnly);
    for (int i = 0; i < 5000; ++i)
        fixture.write(QStringLiteral("2\tS\tns=2;s=Plant.Line.Variable_%1\t%2\t3\tVariable_%1\n")
                          .arg(i)
                          .arg(i % 15)
                          .toLatin1());
    fixture.close();
    Program_State state(dir.path());
    state.Texts.Build_English();
    TFOPC_UA_Scan_Server scan(state, QStringLiteral(SWT4410_SEARCH_LIBRARY), nullptr);
    QString error;
    // A library that fails to load ends the benchmark with its error text.
    if (!scan.Library().Load(&error)) {
        bench.SkipWithError(qPrintable(error));
        return;
    }
    Server_To_Discover server;
    // The server's address is the path of the fixture file.
    server.server_address = fixture.fileName();
    scan.show();
    Paint_Watch watch(*scan.ACG_OPC_UA_Scan_Var);
    for (auto _ : bench) {
        // Each iteration scans again, copies the found variables into List_Var, refills the table
        // and waits for it to paint.
        scan.List_Var = scan.Library().Scan(server).variables;
        scan.Show_Variables_List();
        if (!watch.Wait_For_Paint()) {
            bench.SkipWithError("the scan window did not paint");
            break;
        }
    }
    scan.hide();
}

} // namespace

BENCHMARK(BM_Scan_5000_Variables_Into_Table)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_OPC_UA_Editor_8x1024x1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Switch_OPC_UA_Server)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Commit_Full_Variables_Table)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_OPC_UA_File_8x1024x1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_OPC_UA_File_8x1024x1024)->Unit(benchmark::kMillisecond);
