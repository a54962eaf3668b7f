/*
 * Tests that Settings_File::Read fills a Program_State from the settings file and that Save writes
 * it back. Each test gets a fresh temporary directory, a Program_State rooted there and a settings
 * path inside it. The fixture's Read writes raw bytes to that path and then reads them into the
 * state. The cases cover a missing file, a round trip, what counts as an option turned on, missing
 * or repeated groups, a document that breaks part way, input that is not XML, a save into a
 * missing directory, hostile files and a very large document.
 */
#include "app/Settings_File.h"
#include "common/Program_State.h"
#include "support/Files.h"
#include "support/Hostile_Files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Settings : public ::testing::Test
{
protected:
    // dir is declared before state and path so that it is constructed first. Both of their
    // initialisers call dir.path() or dir.filePath(), so reordering these members would use a
    // directory that does not exist yet.
    QTemporaryDir dir;
    Program_State state{dir.path()};
    QString path = dir.filePath("Velmora.xml");

    // Overwrites the settings file with exactly these bytes and reads it into the fixture's state,
    // so each test states only the document.
    void Read(const QByteArray &contents)
    {
        Write_File(path, contents);
        Settings_File::Read(path, state);
    }
};

// These are the values every read that finds nothing usable must leave. The tests share this
// helper so the default set is written once.
void Expect_Defaults(const Program_State &state)
{
    EXPECT_EQ(state.Active_Conf_Name, "");
    EXPECT_EQ(state.Device_IP, "192.168.2.205");
    EXPECT_EQ(state.Language, "English");
    EXPECT_FALSE(state.Enable_Internet);
    EXPECT_FALSE(state.Enable_Update);
    EXPECT_FALSE(state.Jump_Field_Tables);
    EXPECT_FALSE(state.Auto_Size_Columns);
}

TEST_F(Settings, NoFileGivesDefaultsAndSavingWritesEveryElement)
{
    // Language is changed before the read so the test shows that Read puts the default back even
    // when there is no file, rather than leaving the earlier value.
    state.Language = "Italian";
    Settings_File::Read(path, state);
    Expect_Defaults(state);
    ASSERT_TRUE(Settings_File::Save(path, state));
    const QString written = QString::fromUtf8(Read_File(path));
    EXPECT_TRUE(written.contains("<projectname></projectname>"));
    // All four options are false here, yet each must still be written as 0 under its own element,
    // so a later read finds every key.
    for (const char *option :
         {"enable_internet", "enable_update", "enable_jump_field_tables", "Double_Click_Auto_Size"})
        EXPECT_TRUE(written.contains(QString("<%1>0</%1>").arg(option))) << option;
}

TEST_F(Settings, SaveAndReadRoundTrip)
{
    // The name mixes a carriage return, an ampersand and angle brackets. The round trip expects
    // them back unchanged, so Save must escape them and Read must undo the escaping.
    state.Active_Conf_Name = "Plant\r1 & <2>"; // a carriage return survives the file too
    state.Device_IP = "10.0.0.7";
    state.Language = "Italian";
    state.Enable_Internet = true;
    state.Auto_Size_Columns = true;
    ASSERT_TRUE(Settings_File::Save(path, state));

    // A separate state reads the file, so the values checked can only have come from the file.
    Program_State read(dir.path());
    Settings_File::Read(path, read);
    EXPECT_EQ(read.Active_Conf_Name, "Plant\r1 & <2>");
    EXPECT_EQ(read.Device_IP, "10.0.0.7");
    EXPECT_EQ(read.Language, "Italian");
    EXPECT_TRUE(read.Enable_Internet);
    EXPECT_FALSE(read.Enable_Update);
    EXPECT_FALSE(read.Jump_Field_Tables);
    EXPECT_TRUE(read.Auto_Size_Columns);

    // Each option on its own, so that every key is written and read under its name.
    bool Program_State::*const options[] = {
        &Program_State::Enable_Internet, &Program_State::Enable_Update,
        &Program_State::Jump_Field_Tables, &Program_State::Auto_Size_Columns};
    // Each pass saves a state with only one flag set and reads it into a new state. The inner loop
    // expects exactly that flag to be true. For example, with on = &Enable_Update,
    // restarted.Enable_Update must be true and the other three false. A key written or read under
    // another option's name would turn the wrong flag on.
    for (bool Program_State::*on : options) {
        Program_State saved(dir.path());
        saved.*on = true;
        ASSERT_TRUE(Settings_File::Save(path, saved));
        Program_State restarted(dir.path());
        Settings_File::Read(path, restarted);
        for (bool Program_State::*option : options)
            EXPECT_EQ(restarted.*option, option == on);
    }
}

TEST_F(Settings, OnlyExactlyOneTurnsAnOptionOn)
{
    // Only the exact text 1 turns an option on: "true" and " 1" with a leading space both read as
    // off.
    Read("<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
         "<enable_update>true</enable_update><enable_jump_field_tables> 1"
         "</enable_jump_field_tables></lastinternet></Conf_Settings>");
    EXPECT_TRUE(state.Enable_Internet);
    EXPECT_FALSE(state.Enable_Update);
    EXPECT_FALSE(state.Jump_Field_Tables);
    EXPECT_FALSE(state.Auto_Size_Columns);
    // Because the option given as "true" was read as off, saving writes it back as 0.
    ASSERT_TRUE(Settings_File::Save(path, state));
    EXPECT_TRUE(Read_File(path).contains("<enable_update>0</enable_update>"));
}

TEST_F(Settings, MissingGroupTakesItsDefaultOnly)
{
    // The root element here is not Conf_Settings, yet the groups inside it are still read. The
    // ipaddress group is absent, so only Device_IP keeps its default.
    Read("<?xml version=\"1.0\"?><Other><lastproj><projectname>A</projectname></lastproj>"
         "<lastlang><language>Italian</language></lastlang></Other>");
    EXPECT_EQ(state.Active_Conf_Name, "A");
    EXPECT_EQ(state.Device_IP, "192.168.2.205");
    EXPECT_EQ(state.Language, "Italian");
}

TEST_F(Settings, FirstGroupOfANameIsTheOneRead)
{
    // The first lastproj group has no projectname, and the name stays empty even though the second
    // group has one. Within lastipadd the first ipaddress wins, and its surrounding spaces are
    // kept.
    Read("<Conf_Settings><lastproj><other/></lastproj>"
         "<lastproj><projectname>B</projectname></lastproj>"
         "<lastipadd><ipaddress> 1.2.3.4 </ipaddress><ipaddress>5.6.7.8</ipaddress></lastipadd>"
         "</Conf_Settings>");
    EXPECT_EQ(state.Active_Conf_Name, "");
    EXPECT_EQ(state.Device_IP, " 1.2.3.4 ");
}

TEST_F(Settings, BrokenDocumentKeepsWhatWasReadBeforeTheFault)
{
    // The ipaddress element is closed under a different name, which breaks the document there. The
    // project name read before that point stays; the address and the language that follow keep
    // their defaults.
    Read("<Conf_Settings><lastproj><projectname>A</projectname></lastproj>"
         "<lastipadd><ipaddress>1.2.3.4</ipaddr></lastipadd>"
         "<lastlang><language>Italian</language></lastlang>");
    EXPECT_EQ(state.Active_Conf_Name, "A");
    EXPECT_EQ(state.Device_IP, "192.168.2.205");
    EXPECT_EQ(state.Language, "English");
}

TEST_F(Settings, NotXmlAtAllGivesDefaults)
{
    // The explicit length of 14 keeps the leading zero byte. The const char * constructor alone
    // would stop at that byte.
    Read(QByteArray("\x00\xFF garbage <<<", 14));
    Expect_Defaults(state);
}

TEST_F(Settings, SaveIntoAMissingDirectoryFailsCleanly)
{
    // Save must report failure when the parent directory is missing, and must not create that
    // directory.
    EXPECT_FALSE(Settings_File::Save(dir.filePath("gone/Velmora.xml"), state));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("gone")));
}

// The settings file is the program's own and gives no message: whatever cannot be
// read leaves the defaults, at once.
TEST_F(Settings, HostileFileLeavesTheDefaults)
{
    // Each hostile file is made fresh. Whatever stood at the path before is removed, whether it
    // was a file or a directory. Language is set before every read so that Expect_Defaults proves
    // Read reset it.
    for (const Hostile_File &hostile : Hostile_Files()) {
        SCOPED_TRACE(hostile.name);
        QFile::remove(path);
        QDir(path).removeRecursively();
        hostile.make(path, "Conf_Settings");
        state.Language = "Italian";
        Without_Permission_Override unprivileged;
        Settings_File::Read(path, state);
        Expect_Defaults(state);
    }
}

TEST_F(Settings, TenMegabytesAreRead)
{
    // Each repeated group is 53 bytes long, so 200000 copies come to 10,600,000 bytes. The
    // language group at the very end must still be found, so Read must not stop below that size.
    Read("<Conf_Settings>" +
         QByteArray("<lastproj><projectname>Plant</projectname></lastproj>").repeated(200000) +
         "<lastlang><language>Italian</language></lastlang></Conf_Settings>");
    EXPECT_EQ(state.Language, "Italian");
}

} // namespace
