/*
 * Tests Start_Up::Prepare, which readies a Program_State before the program runs. It creates the
 * MASTER, PROJECTS and LANGUAGE directories under the data directory and reads the settings file.
 * It opens the remembered configuration only when that configuration is a plain name whose
 * directory exists under PROJECTS. It then loads the remembered language over the English texts. A
 * name that is refused is still kept, so saving the settings writes it back unchanged. In the
 * per-user layout, files go under the user's data directory, and languages the user lacks are read
 * from the shipped directory.
 */
#include "app/Settings_File.h"
#include "app/Start_Up.h"
#include "common/Program_State.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Settings_Naming(const QString &configuration, const QString &language = "English")
{
    // arg with two strings fills %1 and %2 in one pass, so a configuration name containing %2 is
    // not filled again.
    return QString("<Conf_Settings><lastproj><projectname>%1</projectname></lastproj>"
                   "<lastlang><language>%2</language></lastlang></Conf_Settings>")
        .arg(configuration, language)
        .toUtf8();
}

TEST(Start_Up, FirstStartCreatesTheProgramDirectories)
{
    QTemporaryDir dir;
    Program_State state(dir.path());
    Start_Up::Prepare(state);
    for (const char *name : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(QFileInfo(dir.filePath(name)).isDir()) << name;
    // A first start has no configuration and English texts; Update_Read_Back starts on.
    EXPECT_FALSE(state.Has_Active_Configuration());
    EXPECT_EQ(state.Language, "English");
    EXPECT_TRUE(state.Update_Read_Back);
    EXPECT_EQ(state.Text(18), "Error! Project not Valid");
}

TEST(Start_Up, RememberedConfigurationIsOpenedWhenItsDirectoryExists)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("PROJECTS/Plant1");
    Write_File(dir.filePath("Velmora.xml"), Settings_Naming("Plant1"));
    Program_State state(dir.path());
    Start_Up::Prepare(state);
    // Opening sets the configuration's directory and the paths of its files inside it.
    EXPECT_EQ(state.Active_Conf_Dir, dir.filePath("PROJECTS/Plant1"));
    EXPECT_EQ(state.File_SNMP_Trap, dir.filePath("PROJECTS/Plant1/SNMP_Trap.xml"));
}

TEST(Start_Up, RememberedConfigurationWithoutDirectoryIsKeptButNotOpened)
{
    QTemporaryDir dir;
    Write_File(dir.filePath("Velmora.xml"), Settings_Naming("Gone"));
    Program_State state(dir.path());
    Start_Up::Prepare(state);
    // The name is kept but no configuration file path is set.
    EXPECT_FALSE(state.Has_Active_Configuration());
    EXPECT_EQ(state.Active_Conf_Name, "Gone");
    EXPECT_TRUE(state.File_ParGen.isEmpty());
    ASSERT_TRUE(Settings_File::Save(state.Settings_File(), state));
    EXPECT_TRUE(Read_File(state.Settings_File()).contains("<projectname>Gone</projectname>"));
}

// A remembered name is a plain name under PROJECTS: anything that would lead
// elsewhere opens nothing, even when the directory it names exists.
TEST(Start_Up, RememberedNameThatLeavesTheProjectsDirectoryIsNotOpened)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("PROJECTS/Plant1/bin");
    QDir(dir.path()).mkpath("srv/plant");
    // The names tried are an absolute path to an existing directory, a path that goes up, "." and
    // "..", and a name with a sub-directory that exists. Each is kept as Active_Conf_Name yet
    // opens nothing.
    for (const QString &name : {dir.filePath("srv/plant"), QString("../srv"), QString("."),
                                QString(".."), QString("Plant1/bin")}) {
        Write_File(dir.filePath("Velmora.xml"), Settings_Naming(name));
        Program_State state(dir.path());
        Start_Up::Prepare(state);
        EXPECT_FALSE(state.Has_Active_Configuration()) << name.toStdString();
        EXPECT_TRUE(state.File_ParGen.isEmpty()) << name.toStdString();
        EXPECT_EQ(state.Active_Conf_Name, name) << "written back unchanged";
    }
}

TEST(Start_Up, TextsComeFromTheRememberedLanguage)
{
    QTemporaryDir dir;
    Write_File(dir.filePath("Velmora.xml"), Settings_Naming("", "Italian"));
    Write_File(dir.filePath("LANGUAGE/Italian.lng"), "STR18 = Errore! Progetto non valido\n");
    Program_State state(dir.path());
    Start_Up::Prepare(state);
    EXPECT_EQ(state.Language, "Italian");
    // Text 18 comes from the Italian file. Text 0, which that file lacks, stays English, so a
    // language file replaces only the texts it contains.
    EXPECT_EQ(state.Text(18), "Errore! Progetto non valido");
    EXPECT_EQ(state.Text(0), "Begin");
}

// An installed program: the user's files go into the user's data directory, whose
// parents a fresh account may lack; the user's own language file stands in for a
// shipped one of the same name, whole; shipped languages the user has not are read
// where they were installed.
TEST(Start_Up, AnInstalledProgramStartsInTheUsersDataDirectory)
{
    QTemporaryDir dir;
    const QString program = dir.filePath("usr/bin");
    const QString shipped = dir.filePath("usr/share/swt4410/LANGUAGE");
    const QString data = dir.filePath("home/.local/share/swt4410");
    // The program directory must still be empty afterwards, so Prepare writes nothing beside the
    // program in this layout.
    QDir().mkpath(program);
    Write_File(shipped + "/Italian.lng", "STR0 = Inizio\nSTR18 = Progetto non valido\n");
    Write_File(shipped + "/German.lng", "STR18 = Projekt ungueltig\n");
    Write_File(data + "/LANGUAGE/Italian.lng", "STR18 = Il mio progetto non valido\n");
    Write_File(data + "/Velmora.xml", Settings_Naming("", "Italian"));
    const Program_Dirs dirs{Program_Dirs::Layout::Per_User, program, data, shipped, program};

    Program_State state(dirs);
    Start_Up::Prepare(state);
    for (const char *name : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(QFileInfo(data + "/" + name).isDir()) << name;
    EXPECT_TRUE(QDir(program).isEmpty());
    // The user's Italian file replaces the shipped one whole: the shipped text 0 is not used, and
    // text 0 stays English.
    EXPECT_EQ(state.Text(18), "Il mio progetto non valido");
    EXPECT_EQ(state.Text(0), "Begin");
    ASSERT_TRUE(Settings_File::Save(state.Settings_File(), state));
    EXPECT_TRUE(Read_File(data + "/Velmora.xml").contains("<language>Italian</language>"));

    Write_File(data + "/Velmora.xml", Settings_Naming("", "German"));
    Program_State german(dirs);
    // German exists only where it was shipped, so it is read from there.
    Start_Up::Prepare(german);
    EXPECT_EQ(german.Language, "German");
    EXPECT_EQ(german.Text(18), "Projekt ungueltig");

    // A user's data directory that cannot be made is met later, as a missing one is.
    Write_File(dir.filePath("home/file"), "not a directory");
    // A file stands where a parent of the data directory should be, so the data directory cannot
    // be made. Prepare still returns with English and writes nothing beside the program.
    Program_State blocked(Program_Dirs{Program_Dirs::Layout::Per_User, program,
                                       dir.filePath("home/file/swt4410"), shipped, program});
    Start_Up::Prepare(blocked);
    EXPECT_EQ(blocked.Language, "English");
    EXPECT_TRUE(QDir(program).isEmpty());
}

} // namespace
