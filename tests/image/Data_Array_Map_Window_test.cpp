/*
 * Tests the data array map window on project files written into the fixture's active
 * configuration. The first test saves an OPC UA client file and an SNMP trap file, then opens the
 * window. It checks the state of single bytes on the read and write sides and the findings list,
 * and that a finding is reworded after the texts change; it also saves a picture of the window.
 * The second test writes an SNMP file cut short and expects the window to refuse to show, with one
 * error naming the file.
 */
#include "image/Data_Array_View.h"
#include "image/UData_Array_Map.h"
#include "opcua/OPC_UA_Client_File.h"
#include "snmp/SNMP_Trap_File.h"
#include "support/Active_Configuration.h"
#include "support/Files.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

class Data_Array_Map_Window : public Active_Configuration
{
protected:
    // Built from the fixture's state and messages, so it reads the files that the state names.
    TFData_Array_Map window{state, messages, nullptr};
};

TEST_F(Data_Array_Map_Window, DrawsBothSidesLegiblyAndListsTheFindings)
{
    TOPC_UA_Server server;
    server.Enable = true;
    for (int i = 0; i < 40; ++i) {
        TOPC_UA_Variable variable;
        variable.Enable = true;
        variable.DispalyName = QStringLiteral("v%1").arg(i);
        variable.Set_VarType("Float");
        // Variable i sits at position i * 4, so the 40 variables span positions 0 to 156.
        variable.Position = QString::number(i * 4);
        server.Var_List_R.append(variable);
    }
    // The write list is the first three read variables, v0 to v2. The second, v1 at position 4, is
    // the one the second finding names as bytes 4-7.
    server.Var_List_W = server.Var_List_R.mid(0, 3);
    QString error;
    ASSERT_TRUE(OPC_UA_Client_File::Save(state.File_OPC_UA_Client, {server}, &error));
    SNMP_Trap_File::Tables snmp;
    snmp.read = {
        {"Y", "Public", "Int", "N", "N", "N", "", "0", "0", "32", "v0", "", "None", ""},
        {"Y", "Public", "Int", "N", "N", "N", "", "600", "0", "8", "lost", "", "None", ""}};
    snmp.write = {{"Y", "Private", "Int", "0", "0", "32", "w0", "None", ""}};
    ASSERT_TRUE(SNMP_Trap_File::Write(state.File_SNMP_Trap, snmp, &error));

    ASSERT_TRUE(window.FormShow());
    window.show();
    QApplication::processEvents();
    EXPECT_GE(window.Read_Side->Cell_Size(), 8) << "each byte is big enough to point at";
    EXPECT_EQ(window.Read_Side->State_Of(0), Data_Array_View::State::Filled_And_Taken);
    EXPECT_EQ(window.Read_Side->State_Of(100), Data_Array_View::State::Filled_Only);
    EXPECT_EQ(window.Read_Side->State_Of(600), Data_Array_View::State::Taken_Not_Filled);
    EXPECT_EQ(window.Write_Side->State_Of(4), Data_Array_View::State::Taken_Not_Filled);
    EXPECT_EQ(window.LB_Findings->count(), 3);
    EXPECT_EQ(window.LB_Findings->item(1)->text(),
              "Fed by no SNMP write object, bytes 4-7: OPC UA server 1 write variable 2 \"v1\" "
              "(Float)");
    // The findings are worded in the language of the moment.
    state.Texts.Replace(1181, "Nessun oggetto SNMP scrive qui, ");
    state.Texts.Replace(1173, "Server OPC UA %d variabile di scrittura %d");
    // Set_Lang must rebuild the list from the replaced texts. The byte range and the variable's
    // name stay, and only the worded parts change.
    window.Set_Lang();
    EXPECT_EQ(window.LB_Findings->item(1)->text(),
              "Nessun oggetto SNMP scrive qui, bytes 4-7: Server OPC UA 1 variabile di scrittura 2 "
              "\"v1\" (Float)");

    // A picture to look at, kept beside the test program.
    const QString artifacts = QDir(QCoreApplication::applicationDirPath()).filePath("artifacts");
    QDir().mkpath(artifacts);
    EXPECT_TRUE(window.grab().save(QDir(artifacts).filePath("data_array_map.png")));
    window.hide();
}

TEST_F(Data_Array_Map_Window, AnUnreadableFileIsReportedAndNothingShows)
{
    // An opening tag with no end leaves the SNMP file unreadable.
    Write_File(state.File_SNMP_Trap, "<SNMP_Trap>");
    EXPECT_FALSE(window.FormShow());
    ASSERT_EQ(messages.Errors().size(), 1);
    EXPECT_TRUE(messages.Errors().at(0).startsWith(state.Text(1106)));
    EXPECT_TRUE(messages.Errors().at(0).contains("SNMP_Trap.xml"));
}

} // namespace
