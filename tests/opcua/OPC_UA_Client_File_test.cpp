/*
 * Checks that OPC_UA_Client_File saves a list of TOPC_UA_Server records to XML and loads them
 * back, using a file in a temporary directory that each test gets fresh. Variable and Two_Servers
 * build inputs full of text that must be escaped or must come back byte for byte. The round-trip
 * test matches the written text against exact fragments, then compares the loaded fields with a
 * freshly built copy of the input. Other tests cover values Save refuses, hand-written indented
 * files with odd values, and Load errors, where Load_Error also checks that a failed Load leaves
 * the caller's list as it was.
 */
#include "opcua/OPC_UA_Client_File.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds an enabled variable in namespace 2 with all three flags N. Its mnemonic holds &, < and >,
// which the round-trip test expects written as &amp;, &lt; and &gt;.
TOPC_UA_Variable Variable(const QString &name, const QString &node_type, const QString &node_id,
                          const QString &var_type)
{
    TOPC_UA_Variable variable;
    variable.Enable = true;
    variable.DispalyName = name;
    variable.Set_NodeType(node_type);
    variable.Set_NodeID(node_id);
    variable.Set_VarType(var_type);
    variable.Set_NameSpaceIndex("2");
    // Flags held as N are written as 0 in the file, as the expected OnChange="0" text shows.
    variable.OnChange = variable.OnCMD = variable.OnTimer = "N";
    variable.Time = "100";
    variable.Position = "0";
    variable.Mnemonic = "m & <n>";
    return variable;
}

// The first server's certificate has CR LF and both kinds of quote, and its private key mixes LF,
// CR LF and a tab, so any rewriting of line ends or quoting shows up on load. The second server
// has no variables, to check that empty lists are still written and read.
QList<TOPC_UA_Server> Two_Servers()
{
    TOPC_UA_Server first;
    first.Enable = true;
    first.ServerAddress = "opc.tcp://127.0.0.1:4840";
    first.Authorization = "Certificate";
    first.Certificate = "-----BEGIN CERTIFICATE-----\r\nMIIB\"x'\r\n-----END CERTIFICATE-----\n";
    first.PrivateKey = "line1\nline2\r\n\tline3";
    first.SecurityType = "Sign";
    first.SecurityPolicy = "Basic 256";
    // 4294967295 is the largest 32-bit unsigned value. The GUID is given in lower case, and the
    // saved and loaded text is upper case.
    first.Var_List_R = {Variable("level", "Numeric", "4294967295", "Float"),
                        Variable("id", "Guid", "12345678-9abc-def0-1234-56789abcdef0", "Guid")};
    // A String node ID containing ';' and '=', together with OnTimer set to Y, checks that a write
    // variable keeps both through the file.
    TOPC_UA_Variable write = Variable("set", "String", "ns=2;s=x", "Int16");
    write.OnTimer = "Y";
    first.Var_List_W = {write};
    TOPC_UA_Server second; // no variables
    second.ServerAddress = "opc.tcp://other";
    second.Authorization = "Anonymous";
    second.SecurityType = second.SecurityPolicy = "None";
    return {first, second};
}

class OPC_UA_Client_File_Test : public ::testing::Test
{
protected:
    // Starts from one default server so a failed Load can be seen neither to clear nor to append
    // to the list. Returns the error text for the caller to match.
    QString Load_Error(const QByteArray &contents)
    {
        Write_File(path, contents);
        QList<TOPC_UA_Server> servers{TOPC_UA_Server()};
        QString error;
        EXPECT_FALSE(OPC_UA_Client_File::Load(path, servers, &error));
        EXPECT_EQ(servers.size(), 1) << "a failed load leaves the list as it was";
        return error;
    }

    QTemporaryDir dir;
    // dir must be declared before path, because path's initializer calls dir.filePath and members
    // are built in declaration order.
    const QString path = dir.filePath("OPC_UA_Client.xml");
};

TEST_F(OPC_UA_Client_File_Test, SavesTheWholeTreeAndLoadsItBack)
{
    QString error;
    ASSERT_TRUE(OPC_UA_Client_File::Save(path, Two_Servers(), &error)) << error.toStdString();
    const QByteArray text = Read_File(path);
    // Attributes come in a fixed order, Enable true is written as 1, and an empty user name and
    // password still appear as empty attributes.
    EXPECT_TRUE(text.contains("<OPC_UA_Client><OPC_UA_Server_List><OPC_UA_Server Enable=\"1\" "
                              "ServerAddress=\"opc.tcp://127.0.0.1:4840\" "
                              "Authorization=\"Certificate\" UserName=\"\" Password=\"\""));
    EXPECT_TRUE(text.contains("<Variable Enable=\"1\" DisplayName=\"id\" NodeType=\"Guid\" "
                              "NodeID=\"12345678-9ABC-DEF0-1234-56789ABCDEF0\" VarType=\"Guid\" "
                              "NameSpaceIndex=\"2\" OnChange=\"0\" OnCMD=\"0\" OnTimer=\"0\" "
                              "Time=\"100\" Position=\"0\" Mnemonic=\"m &amp; &lt;n&gt;\"/>"));
    // Either form of an empty element is accepted, since both mean the same XML.
    EXPECT_TRUE(text.contains("<OPC_UA_Variables><OPC_UA_Read_Var></OPC_UA_Read_Var>"
                              "<OPC_UA_Write_Var></OPC_UA_Write_Var></OPC_UA_Variables>") ||
                text.contains("<OPC_UA_Variables><OPC_UA_Read_Var/><OPC_UA_Write_Var/>"))
        << "a server without variables has empty lists";
    EXPECT_FALSE(text.contains("\n<")) << "no white space between elements";

    QList<TOPC_UA_Server> loaded;
    ASSERT_TRUE(OPC_UA_Client_File::Load(path, loaded, &error)) << error.toStdString();
    const QList<TOPC_UA_Server> saved = Two_Servers();
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded.at(0).Certificate, saved.at(0).Certificate);
    EXPECT_EQ(loaded.at(0).PrivateKey, saved.at(0).PrivateKey);
    EXPECT_EQ(loaded.at(0).Var_List_R.at(0).NodeID(), "4294967295");
    EXPECT_EQ(loaded.at(0).Var_List_R.at(1).NodeID(), "12345678-9ABC-DEF0-1234-56789ABCDEF0");
    EXPECT_EQ(loaded.at(0).Var_List_R.at(0).VarType(), "Float");
    EXPECT_EQ(loaded.at(0).Var_List_W.at(0).OnTimer, "Y");
    EXPECT_EQ(loaded.at(0).Var_List_W.at(0).NodeID(), "ns=2;s=x");
    EXPECT_EQ(loaded.at(1).SecurityPolicy, "None");
    EXPECT_TRUE(loaded.at(1).Var_List_R.isEmpty());
}

TEST_F(OPC_UA_Client_File_Test, WhatWouldChangeOnTheWayIsNotSavedSilently)
{
    QList<TOPC_UA_Server> servers = Two_Servers();
    TOPC_UA_Variable &variable = servers[0].Var_List_R[0];
    variable.Enable = false;
    // On a disabled variable Save accepts the out-of-range index 70000, and the text comes back
    // exactly as typed.
    variable.Set_NameSpaceIndex("70000");
    QString error;
    ASSERT_TRUE(OPC_UA_Client_File::Save(path, servers, &error));
    QList<TOPC_UA_Server> loaded;
    ASSERT_TRUE(OPC_UA_Client_File::Load(path, loaded, &error));
    EXPECT_EQ(loaded.at(0).Var_List_R.at(0).NameSpaceIndex_Text(), "70000")
        << "an index out of range comes back as typed, still refused when enabled";
    EXPECT_TRUE(loaded.at(0).Var_List_R.at(0).Rejected_NameSpaceIndex());

    // Keeps the bytes of the good save so the failed save below can be shown to leave the file
    // untouched.
    const QByteArray before = Read_File(path);
    // Byte 0x01 is a control character that XML 1.0 cannot carry, so Save must fail and say so
    // rather than drop or change it.
    servers[0].Mnemonic = "x\x01y";
    EXPECT_FALSE(OPC_UA_Client_File::Save(path, servers, &error));
    EXPECT_TRUE(error.contains("control character")) << error.toStdString();
    EXPECT_EQ(Read_File(path), before) << "the file on disk is kept";
}

TEST_F(OPC_UA_Client_File_Test, IndentedFilesAndOddValuesLoad)
{
    // Differs from what Save writes: an XML declaration, indentation, elements named Server and
    // Any, Y instead of 1, no OnChange or OnCMD attribute, the VarType Real and the index 65537.
    Write_File(path,
               "<?xml version=\"1.0\"?>\n<OPC_UA_Client>\n  <OPC_UA_Server_List>\n"
               "    <Server Enable=\"Y\" ServerAddress=\"a\" Authorization=\"x\" UserName=\"\" "
               "Password=\"\" Certificate=\"\" PrivateKey=\"\" SecurityType=\"\" "
               "SecurityPolicy=\"\" Mnemonic=\"\">\n"
               "      <OPC_UA_Variables>\n        <OPC_UA_Read_Var>\n"
               "          <Any Enable=\"1\" DisplayName=\"v\" NodeType=\"Numeric\" NodeID=\"7\" "
               "VarType=\"Real\" NameSpaceIndex=\"65537\" OnTimer=\"Y\" Time=\"\" "
               "Position=\"x\" Mnemonic=\"\"/>\n"
               "        </OPC_UA_Read_Var>\n        <OPC_UA_Write_Var/>\n"
               "      </OPC_UA_Variables>\n    </Server>\n  </OPC_UA_Server_List>\n"
               "</OPC_UA_Client>\n");
    QList<TOPC_UA_Server> servers;
    QString error;
    ASSERT_TRUE(OPC_UA_Client_File::Load(path, servers, &error)) << error.toStdString();
    ASSERT_EQ(servers.size(), 1);
    EXPECT_FALSE(servers.at(0).Enable) << "only exactly 1 enables";
    EXPECT_EQ(servers.at(0).Authorization, "x");
    const TOPC_UA_Variable &variable = servers.at(0).Var_List_R.at(0);
    EXPECT_TRUE(variable.Enable);
    // The file's Y is not 1, so OnTimer reads as N, the same rule as for Enable.
    EXPECT_EQ(variable.OnTimer, "N");
    EXPECT_EQ(variable.OnChange, "N") << "a missing flag reads as N";
    // 65537 comes back as 1, which is 65537 minus 65536.
    EXPECT_EQ(variable.nameSpaceIndex, 1);
    // The unlisted VarType Real reads as Boolean.
    EXPECT_EQ(variable.VarType(), "Boolean");
    // Position keeps non-numeric text such as x when loaded.
    EXPECT_EQ(variable.Position, "x");
}

TEST_F(OPC_UA_Client_File_Test, LoadErrorsNameTheElement)
{
    const QByteArray server_attributes =
        "ServerAddress=\"a\" Authorization=\"\" UserName=\"\" Password=\"\" Certificate=\"\" "
        "PrivateKey=\"\" SecurityType=\"\" SecurityPolicy=\"\" Mnemonic=\"\"";
    const QByteArray variable =
        "DisplayName=\"v\" NodeType=\"Numeric\" NodeID=\"1\" VarType=\"Int8\" Time=\"\" "
        "Position=\"\" Mnemonic=\"\"";
    auto file = [&](const QByteArray &server, const QByteArray &variables) {
        return "<OPC_UA_Client><OPC_UA_Server_List>\n<OPC_UA_Server " + server + ">" + variables +
               "</OPC_UA_Server></OPC_UA_Server_List></OPC_UA_Client>";
    };
    // A complete pair of lists whose one read variable has the non-integer index abc.
    const QByteArray lists = "<OPC_UA_Variables><OPC_UA_Read_Var><Variable " + variable +
                             " NameSpaceIndex=\"abc\"/></OPC_UA_Read_Var><OPC_UA_Write_Var/>"
                             "</OPC_UA_Variables>";
    // Each pair is a file and a fragment its load error must contain. The cases are a wrong root,
    // a missing server list, a server with ServerAddress but no Authorization, a missing
    // OPC_UA_Variables, a missing OPC_UA_Write_Var, a bad index, a variable holding only
    // DisplayName, and a document cut off before its end tags.
    const QList<QPair<QByteArray, QString>> cases{
        {"<Other/>", "the element OPC_UA_Client is missing"},
        {"<OPC_UA_Client/>", "lacks the element OPC_UA_Server_List"},
        {file("ServerAddress=\"a\"", ""),
         "the element OPC_UA_Server at line 2, column 1 lacks the attribute Authorization"},
        {file(server_attributes, ""), "lacks the element OPC_UA_Variables"},
        {file(server_attributes, "<OPC_UA_Variables><OPC_UA_Read_Var/></OPC_UA_Variables>"),
         "lacks the element OPC_UA_Write_Var"},
        {file(server_attributes, lists), "the NameSpaceIndex 'abc' is not an integer"},
        {file(server_attributes,
              "<OPC_UA_Variables><OPC_UA_Read_Var/><OPC_UA_Write_Var><Variable DisplayName=\"v\"/>"
              "</OPC_UA_Write_Var></OPC_UA_Variables>"),
         "the element Variable at line 2, column"},
        {"<OPC_UA_Client><OPC_UA_Server_List>", "line 1, column"},
    };
    for (const auto &[contents, reason] : cases) {
        const QString error = Load_Error(contents);
        EXPECT_TRUE(error.contains(reason))
            << error.toStdString() << "\nwanted: " << reason.toStdString();
    }
}

} // namespace
