/*
 * Checks how ParGen_File reads and writes the parameters file of 45 keys, the ParGen_Keys table of
 * elements, dialog defaults and compiler fallbacks, and ParGen_Check's rules for the first failing
 * check and the shown SNMP Agent rows. The fixture writes raw bytes into a temporary ParGen.xml
 * and reads them back with Read_For_Dialog. This shows how the reader handles flags, option texts,
 * element order, duplicates and broken input. Write is checked for table order, a round trip and
 * the trailer it adds, and Read_Model_Keys for extra keys kept beside the 45.
 */
#include "common/Xml_Document.h"
#include "pargen/ParGen_Check.h"
#include "pargen/ParGen_File.h"
#include "pargen/ParGen_Keys.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace ParGen_Keys;

// dir is declared before path, so the temporary directory exists when path is built from it; both
// are removed when the test ends.
class ParGen_File_Test : public ::testing::Test
{
protected:
    // Writes contents to path and returns the dialog values; with a null error, the reader's
    // message goes to a local and is dropped.
    ParGen_File::Values Read(const QByteArray &contents, QString *error = nullptr)
    {
        Write_File(path, contents);
        QString ignored;
        return ParGen_File::Read_For_Dialog(path, error ? error : &ignored);
    }

    QTemporaryDir dir;
    QString path = dir.filePath("ParGen.xml");
};

TEST_F(ParGen_File_Test, AbsentFileAndEmptyRootGiveTheDialogDefaults)
{
    QString error;
    const ParGen_File::Values absent = ParGen_File::Read_For_Dialog(path, &error);
    EXPECT_TRUE(error.isEmpty());
    // One value for each of the 45 keys in the table below, all set to dialog defaults; an empty
    // root gives the same values.
    ASSERT_EQ(absent.size(), 45);
    EXPECT_EQ(absent.at(OPC_UA_Client_IP4), "5");
    EXPECT_EQ(absent.at(OPC_UA_Client_SM4), "0");
    EXPECT_EQ(absent.at(NTP_Server_URL), "pool.ntp.org");
    EXPECT_EQ(absent.at(NTP_Poll_Time), "1000");
    EXPECT_EQ(absent.at(SNMP_Agent_Name_of_Station), "devicename1");
    EXPECT_EQ(absent.at(OPC_UA_Client_EN_GAT), "0");
    EXPECT_EQ(absent.at(SNMP_Agent_VER3_SECURITY_LEVEL), "NoAuthority NoPrivacy");
    EXPECT_EQ(absent.at(SNMP_Agent_VER3_PRIVACY_MODE), "DES");
    EXPECT_EQ(Read("<Par_Gen/>", &error), absent);
    EXPECT_TRUE(error.isEmpty());
}

TEST_F(ParGen_File_Test, OnlyExactlyOneSetsAFlag)
{
    // Only the exact text 1 sets a flag: true, and 1 with a leading space, both read as 0.
    const ParGen_File::Values values =
        Read("<Par_Gen><OPC_UA_Client_EN_GAT>true</OPC_UA_Client_EN_GAT>"
             "<OPC_UA_Client_EN_DNS> 1</OPC_UA_Client_EN_DNS>"
             "<SNMP_Agent_VERSION3>1</SNMP_Agent_VERSION3></Par_Gen>");
    EXPECT_EQ(values.at(OPC_UA_Client_EN_GAT), "0");
    EXPECT_EQ(values.at(OPC_UA_Client_EN_DNS), "0");
    EXPECT_EQ(values.at(SNMP_Agent_VERSION3), "1");
}

TEST_F(ParGen_File_Test, OptionTextsGoThroughTheirConversions)
{
    // Option texts in another letter case become their stored spelling, such as sha becoming SHA,
    // while AE and the partial Auth fall back to the dialog default.
    const ParGen_File::Values values =
        Read("<Par_Gen><SNMP_Agent_VER3_SECURITY_LEVEL>authority privacy"
             "</SNMP_Agent_VER3_SECURITY_LEVEL><SNMP_Agent_VER3_AUTHORITY_MODE>sha"
             "</SNMP_Agent_VER3_AUTHORITY_MODE><SNMP_Agent_VER3_PRIVACY_MODE>AE</"
             "SNMP_Agent_VER3_PRIVACY_MODE>"
             "</Par_Gen>");
    EXPECT_EQ(values.at(SNMP_Agent_VER3_SECURITY_LEVEL), "Authority Privacy");
    EXPECT_EQ(values.at(SNMP_Agent_VER3_AUTHORITY_MODE), "SHA");
    EXPECT_EQ(values.at(SNMP_Agent_VER3_PRIVACY_MODE), "DES");
    EXPECT_EQ(Read("<Par_Gen><SNMP_Agent_VER3_SECURITY_LEVEL>Auth</SNMP_Agent_VER3_SECURITY_LEVEL>"
                   "</Par_Gen>")
                  .at(SNMP_Agent_VER3_SECURITY_LEVEL),
              "NoAuthority NoPrivacy");
}

TEST_F(ParGen_File_Test, ReadsAnyOrderAndWritesTheTableOrderOnly)
{
    // The declaration, the comment, an arbitrary root name and the unknown CAN_Baud are all
    // accepted; of the two SNMP_Agent_IP4 elements the first wins, and entities are decoded.
    ParGen_File::Values values =
        Read("<?xml version=\"1.0\"?><!-- by hand --><Root><CAN_Baud>250</CAN_Baud>"
             "<SNMP_Agent_IP4>7</SNMP_Agent_IP4><OPC_UA_Client_IP1>007</OPC_UA_Client_IP1>"
             "<SNMP_Agent_IP4>8</SNMP_Agent_IP4><SNMP_Agent_Contact>a &lt;b&gt; &amp; c"
             "</SNMP_Agent_Contact></Root>");
    EXPECT_EQ(values.at(SNMP_Agent_IP4), "7");
    EXPECT_EQ(values.at(OPC_UA_Client_IP1), "007");
    EXPECT_EQ(values.at(SNMP_Agent_Contact), "a <b> & c");
    // The leading zeros of 007 pass every check.
    EXPECT_EQ(ParGen_Check::First_Failure(values), std::nullopt);

    QString error;
    ASSERT_TRUE(ParGen_File::Write(path, values, &error));
    const QByteArray written = Read_File(path);
    // The output starts straight with the root and the table's first element, with no declaration,
    // and the root is followed by CRLF and a version comment.
    EXPECT_TRUE(written.startsWith("<Par_Gen><OPC_UA_Client_IP1>007</OPC_UA_Client_IP1>"));
    EXPECT_TRUE(written.contains("</Par_Gen>\r\n<!--SW_VERSION = 1.001-->"));
    const Xml_Document document = Xml_Document::Read_Bytes(written);
    ASSERT_TRUE(document.Is_Read()) << document.Error().toStdString();
    QStringList elements;
    // Exactly the table's elements are written, in table order, so CAN_Baud is dropped.
    for (const Xml_Element &element : document.Root()->children)
        elements.append(element.name);
    QStringList expected;
    for (int index = 0; index < Count; ++index)
        expected.append(Element(index));
    EXPECT_EQ(elements, expected);
    // Reading the written file gives back the same values, leading zeros and decoded entities
    // included.
    EXPECT_EQ(ParGen_File::Read_For_Dialog(path, &error), values);
}

TEST_F(ParGen_File_Test, BrokenFileKeepsWhatCameBeforeTheFault)
{
    QString error;
    // Elements read before the fault are kept, while the element cut off by it falls back to its
    // default, and error is set.
    const ParGen_File::Values values = Read(
        "<Par_Gen><OPC_UA_Client_IP1>10</OPC_UA_Client_IP1><NTP_Poll_Time>5</NTP_Poll", &error);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(values.at(OPC_UA_Client_IP1), "10");
    EXPECT_EQ(values.at(NTP_Poll_Time), "1000");
}

TEST_F(ParGen_File_Test, FailedWriteSaysWhy)
{
    QString error;
    // The folder gone does not exist, so the write fails and says why.
    EXPECT_FALSE(ParGen_File::Write(dir.filePath("gone/ParGen.xml"), ParGen_File::Dialog_Defaults(),
                                    &error));
    EXPECT_FALSE(error.isEmpty());
}

// The key table as the device documentation gives it: element, dialog default,
// compiler fallback (option keys fall back to code 0).
TEST(ParGen_Keys, DefaultsAndFallbacksFollowTheKeyTable)
{
    struct Expected
    {
        const char *element, *dialog_default, *compiler_fallback;
    };
    // Dialog default and compiler fallback differ only for the fourth client IP and mask bytes,
    // the NTP URL and the three option keys.
    const Expected expected[] = {
        {"OPC_UA_Client_IP1", "192", "192"},
        {"OPC_UA_Client_IP2", "168", "168"},
        {"OPC_UA_Client_IP3", "0", "0"},
        {"OPC_UA_Client_IP4", "5", "10"},
        {"OPC_UA_Client_SM1", "255", "255"},
        {"OPC_UA_Client_SM2", "255", "255"},
        {"OPC_UA_Client_SM3", "255", "255"},
        {"OPC_UA_Client_SM4", "0", "255"},
        {"OPC_UA_Client_GAT1", "192", "192"},
        {"OPC_UA_Client_GAT2", "168", "168"},
        {"OPC_UA_Client_GAT3", "0", "0"},
        {"OPC_UA_Client_GAT4", "1", "1"},
        {"OPC_UA_Client_EN_GAT", "0", "0"},
        {"OPC_UA_Client_DNS1", "8", "8"},
        {"OPC_UA_Client_DNS2", "8", "8"},
        {"OPC_UA_Client_DNS3", "8", "8"},
        {"OPC_UA_Client_DNS4", "8", "8"},
        {"OPC_UA_Client_EN_DNS", "0", "0"},
        {"NTP_Server_URL", "pool.ntp.org", ""},
        {"NTP_Poll_Time", "1000", "1000"},
        {"SNMP_Agent_IP1", "192", "192"},
        {"SNMP_Agent_IP2", "168", "168"},
        {"SNMP_Agent_IP3", "0", "0"},
        {"SNMP_Agent_IP4", "5", "5"},
        {"SNMP_Agent_SM1", "255", "255"},
        {"SNMP_Agent_SM2", "255", "255"},
        {"SNMP_Agent_SM3", "255", "255"},
        {"SNMP_Agent_SM4", "0", "0"},
        {"SNMP_Agent_GAT1", "192", "192"},
        {"SNMP_Agent_GAT2", "168", "168"},
        {"SNMP_Agent_GAT3", "0", "0"},
        {"SNMP_Agent_GAT4", "1", "1"},
        {"SNMP_Agent_EN_GAT", "0", "0"},
        {"SNMP_Agent_Name_of_Station", "devicename1", "devicename1"},
        {"SNMP_Agent_Contact", "", ""},
        {"SNMP_Agent_Location", "", ""},
        {"SNMP_Agent_VERSION1", "0", "0"},
        {"SNMP_Agent_VERSION2", "0", "0"},
        {"SNMP_Agent_VERSION3", "0", "0"},
        {"SNMP_Agent_VER3_USER", "", ""},
        {"SNMP_Agent_VER3_SECURITY_LEVEL", "NoAuthority NoPrivacy", "0"},
        {"SNMP_Agent_VER3_AUTHORITY", "", ""},
        {"SNMP_Agent_VER3_AUTHORITY_MODE", "MD5", "0"},
        {"SNMP_Agent_VER3_PRIVACY", "", ""},
        {"SNMP_Agent_VER3_PRIVACY_MODE", "DES", "0"},
    };
    // Sizes are compared first so the loop stays inside Keys().
    ASSERT_EQ(Keys().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_STREQ(Keys()[i].element, expected[i].element) << i;
        EXPECT_STREQ(Keys()[i].dialog_default, expected[i].dialog_default) << expected[i].element;
        EXPECT_STREQ(Keys()[i].compiler_fallback, expected[i].compiler_fallback)
            << expected[i].element;
    }
}

TEST(ParGen_Check, FirstFailingStepOnly)
{
    // Each case changes some dialog defaults and expects the number First_Failure returns for the
    // first failing check, or none when all pass.
    struct Case
    {
        QList<QPair<int, QString>> changes;
        std::optional<int> expected;
    };
    // Gateway and DNS values are checked only when their enable flag is 1; the poll time passes up
    // to 10000000; 0xFF passes for SM4 while 0x100 fails; an empty station name and the user !!
    // both pass.
    const QList<Case> cases{
        {{}, std::nullopt},
        {{{OPC_UA_Client_IP1, ""}}, 806},
        {{{OPC_UA_Client_IP4, "256"}}, 809},
        {{{OPC_UA_Client_SM2, "-1"}, {SNMP_Agent_IP1, "x"}}, 811},
        {{{SNMP_Agent_IP1, "x"}}, 943},
        {{{OPC_UA_Client_GAT1, "abc"}}, std::nullopt},
        {{{OPC_UA_Client_GAT1, "abc"}, {OPC_UA_Client_EN_GAT, "1"}}, 814},
        {{{OPC_UA_Client_DNS3, "999"}}, std::nullopt},
        {{{OPC_UA_Client_DNS3, "999"}, {OPC_UA_Client_EN_DNS, "1"}}, 963},
        {{{NTP_Poll_Time, "10000000"}}, std::nullopt},
        {{{NTP_Poll_Time, "10000001"}}, 925},
        {{{NTP_Poll_Time, "-1"}}, 925},
        {{{SNMP_Agent_SM4, "0x100"}}, 950},
        {{{SNMP_Agent_SM4, "0xFF"}}, std::nullopt},
        {{{SNMP_Agent_GAT2, ""}}, std::nullopt},
        {{{SNMP_Agent_GAT2, ""}, {SNMP_Agent_EN_GAT, "1"}}, 952},
        {{{SNMP_Agent_Name_of_Station, ""}, {SNMP_Agent_VER3_USER, "!!"}}, std::nullopt},
    };
    for (const Case &c : cases) {
        ParGen_File::Values values = ParGen_File::Dialog_Defaults();
        for (const auto &[key, text] : c.changes)
            values[key] = text;
        // The first changed element is printed to tell failures apart; the case with no changes
        // prints key 0.
        EXPECT_EQ(ParGen_Check::First_Failure(values), c.expected)
            << Element(c.changes.value(0).first).toStdString();
    }
}

TEST(ParGen_Check, SnmpAgentRowsFollowVersionThree)
{
    using ParGen_Check::Shown_SNMP_Agent_Rows;
    using ParGen_Check::SNMP_Agent_Rows;
    // With version 3 off only the version rows show, whatever the level; with it on, the level
    // decides how many rows follow.
    EXPECT_EQ(Shown_SNMP_Agent_Rows(false, "Authority Privacy"), SNMP_Agent_Rows::Versions);
    EXPECT_EQ(Shown_SNMP_Agent_Rows(true, "NoAuthority NoPrivacy"),
              SNMP_Agent_Rows::Security_Level);
    EXPECT_EQ(Shown_SNMP_Agent_Rows(true, "Authority NoPrivacy"), SNMP_Agent_Rows::Authority);
    EXPECT_EQ(Shown_SNMP_Agent_Rows(true, "Authority Privacy"), SNMP_Agent_Rows::Privacy);
}

// Other device models keep their own keys in the file beside the 45.
TEST_F(ParGen_File_Test, ModelKeysAreReadByNameAndOnlyWhenPresent)
{
    // The stale entry shows that each call here replaces what keys held; a missing file returns
    // true with no keys.
    QHash<QString, QString> keys{{"stale", "x"}};
    QString error;
    EXPECT_TRUE(ParGen_File::Read_Model_Keys(path, {"BACnet_Type"}, keys, &error));
    EXPECT_TRUE(keys.isEmpty()) << "no file, no keys";

    Write_File(path, "<Par_Gen><BACnet_Type> 1</BACnet_Type><BACnet_DEV_IDE/>"
                     "<Other><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></Other>"
                     "</Par_Gen>");
    // Only direct children of the root count, so the nested BACnet_Desc_Chars_Limit is not found;
    // texts keep their spaces and an empty element gives an empty string.
    EXPECT_TRUE(ParGen_File::Read_Model_Keys(
        path, {"BACnet_Type", "BACnet_DEV_IDE", "BACnet_Desc_Chars_Limit"}, keys, &error));
    EXPECT_EQ(keys, (QHash<QString, QString>{{"BACnet_Type", " 1"}, {"BACnet_DEV_IDE", ""}}))
        << "children of the root only, texts as they stand";

    Write_File(path, "<Par_Gen><BACnet_Type>1</BACnet_Type>");
    // An unclosed root makes the read return false with an error and no keys.
    EXPECT_FALSE(ParGen_File::Read_Model_Keys(path, {"BACnet_Type"}, keys, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(keys.isEmpty()) << "a broken file gives nothing";
}

} // namespace
