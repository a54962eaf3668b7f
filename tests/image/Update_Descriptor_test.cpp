/*
 * Tests the update descriptor Ethernet_Update.xml: Contents turns a Choice into XML bytes, Write
 * stores them at Path of a directory, and Updater_Parameter gives the updater's command-line
 * parameter. The tests parse the bytes with Xml_Document and compare element names and texts in
 * document order. The option decides which files the Operations list holds and in which order, and
 * the read-back flag decides Ope_Read_Back in each of them.
 */
#include "common/Xml_Document.h"
#include "image/Update_Descriptor.h"
#include "support/Files.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Update_Descriptor;

Choice A_Choice(int option, bool read_back)
{
    // Device address and directories are the same in every test, so only the option and the
    // read-back flag vary between them.
    return {"192.168.2.205", option, read_back, "/opt/swt/MASTER", "/opt/swt/PROJECTS/Plant1"};
}

QString Native(const char *path)
{
    // The descriptor is expected to hold file names with the platform's separators.
    return QDir::toNativeSeparators(QString::fromLatin1(path));
}

// The child texts of one operation, in order.
QStringList Texts(const Xml_Element &operation)
{
    // Texts are taken untrimmed, so stray whitespace in an operation's fields makes the comparison
    // fail.
    QStringList texts;
    for (const Xml_Element &child : operation.children)
        texts.append(child.name + u'=' + child.text);
    return texts;
}

TEST(Update_Descriptor, HeadIsTheSameForEveryOption)
{
    const Xml_Document document = Xml_Document::Read_Bytes(Contents(A_Choice(0, true)));
    ASSERT_TRUE(document.Is_Read()) << document.Error().toStdString();
    const Xml_Element &root = *document.Root();
    EXPECT_EQ(root.name, "Ethernet_Update");
    QStringList head;
    // Trimming makes container elements such as Protections and Operations compare as empty,
    // whatever whitespace surrounds their children.
    for (const Xml_Element &child : root.children)
        head.append(child.name + u'=' + child.text.trimmed());
    EXPECT_EQ(head, (QStringList{"Version=1000", "Title=Korvex - SWT4410 Ethernet Update",
                                 "IP_Address_Dev=192.168.2.205", "Application_Port=10000",
                                 "Boot_Port=2008", "Boot_Port_Sec=2007",
                                 "Address_Protection=0x07800", "Protections=", "Operations="}));
    EXPECT_EQ(document.Leaf_Text({u"Protections", u"Protection"}), "0x2A2");
    // Every value is held in element text; no element of the head has attributes.
    for (const Xml_Element &element : root.children)
        EXPECT_TRUE(element.attributes.isEmpty());
}

TEST(Update_Descriptor, OperationsFollowTheUpdateOption)
{
    const QString firmware = Native("/opt/swt/MASTER/SimT4410.sim");
    const QString bank1 = Native("/opt/swt/PROJECTS/Plant1/bin/bank1.bin");
    const QString bank2 = Native("/opt/swt/PROJECTS/Plant1/bin/bank2.bin");
    struct Case
    {
        int option;
        bool read_back;
        QStringList files;
        QStringList go_to_app_after;
    };
    // The firmware comes before the banks and bank 1 before bank 2; only the last operation has
    // GoToApp_After set to 1.
    const Case cases[] = {
        {Firmware_And_Configuration, true, {firmware, bank1, bank2}, {"0", "0", "1"}},
        {Firmware_Only, false, {firmware}, {"1"}},
        {Configuration_Only, true, {bank1, bank2}, {"0", "1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.option);
        const Xml_Document document =
            Xml_Document::Read_Bytes(Contents(A_Choice(c.option, c.read_back)));
        const Xml_Element *operations = document.Root()->Child(u"Operations");
        ASSERT_TRUE(operations);
        ASSERT_EQ(int(operations->children.size()), c.files.size());
        for (int i = 0; i < c.files.size(); ++i) {
            const Xml_Element &operation = operations->children.at(size_t(i));
            const QString file = c.files.at(i);
            const bool is_firmware = file == firmware;
            EXPECT_EQ(Texts(operation),
                      (QStringList{"Ope_Protection_Enabled=",
                                   "Ope_GoToBoot_Before=0",
                                   "Ope_GoToApp_Before=0",
                                   "Ope_IP_Address=",
                                   "Ope_Port=2008",
                                   "Ope_Port_Sec=2007",
                                   "Ope_Erase_Memory=0",
                                   "Ope_FileName=" + file,
                                   QString("Ope_Start_Address=") + (is_firmware     ? "0x8000"
                                                                    : file == bank1 ? "0x07000"
                                                                                    : "0xA0000"),
                                   "Ope_Memory_Type=0",
                                   QString("Ope_Bank_Type=") + (is_firmware ? "1" : "2"),
                                   QString("Ope_Read_Back=") + (c.read_back ? "1" : "0"),
                                   QString("Ope_Write_CSS=") + (is_firmware ? "1" : "0"),
                                   "Ope_Address_CSS=0x07A00",
                                   "Ope_Command_CSS=0x02",
                                   "Ope_Write_Internal_Data=0",
                                   "Ope_WID_Address=0x07810",
                                   "Ope_WID_Command=0x02",
                                   "Ope_WID_Data=0x00, 0x00, 0x00, 0x01",
                                   "Ope_GoToApp_After=" + c.go_to_app_after.at(i)}));
        }
    }
}

TEST(Update_Descriptor, WriteReplacesTheFileInTheProgramDirectory)
{
    QTemporaryDir dir;
    Write_File(dir.filePath("Ethernet_Update.xml"), "old");
    QString error;
    // An existing descriptor is replaced, and the file then holds exactly what Contents gives for
    // the same choice.
    ASSERT_TRUE(Write(dir.path(), A_Choice(1, true), &error)) << error.toStdString();
    EXPECT_EQ(Read_File(Path(dir.path())), Contents(A_Choice(1, true)));
    // A directory that does not exist makes Write fail and fill the error text.
    EXPECT_FALSE(Write(dir.filePath("missing"), A_Choice(1, true), &error));
    EXPECT_FALSE(error.isEmpty());
}

// The maker's updater, started without a parameter, finds its descriptor beside
// itself; elsewhere the descriptor's path is the one parameter, whatever it holds.
TEST(Update_Descriptor, TheUpdaterIsToldWhereADescriptorElsewhereLies)
{
    // The trailing slash does not matter: the two directories count as the same, so the parameter
    // is empty.
    EXPECT_EQ(Update_Descriptor::Updater_Parameter("/opt/swt", "/opt/swt/"), "");
    for (const QString &data :
         {QString("/home/u/.local/share/swt4410"), QString("/home/u v/data \"quoted\" dir")}) {
        const QString parameter = Update_Descriptor::Updater_Parameter(data, "/usr/bin");
        // splitCommand must give back one argument, the native path of the descriptor, even with
        // spaces and quotes in the directory.
        EXPECT_EQ(QProcess::splitCommand(parameter),
                  QStringList{QDir::toNativeSeparators(data + "/Ethernet_Update.xml")})
            << parameter.toStdString();
    }
}

} // namespace
