#include "common/Program_Dirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Whose directory a field of the layout names.
enum class Whose
{
    None,
    Program,   // the executable's directory
    User,      // the user's data directory
    Installed, // the installation's shared files or private libraries
};

struct Layout_Case
{
    const char *what;
    const char *program; // the executable's directory, in the scratch directory
    const char *user;    // the user's data directory, in the scratch directory
    bool shipped;        // the installation's shared directory lies beside bin
    bool library;        // and its private library directory
    bool writable;       // the program directory may be written
    Program_Dirs::Layout layout;
    Whose data;
    Whose shipped_languages;
    Whose library_dir;
};

TEST(Program_Dirs, TheLayoutFollowsTheInstallationAndTheRightToWrite)
{
    using Layout = Program_Dirs::Layout;
    const char *usr_bin = "usr/bin";
    const char *local_bin = "home/.local/bin";
    const char *user_dir = "home/.local/share/swt4410";
    const Layout_Case cases[] = {
        {"a portable copy", usr_bin, user_dir, false, false, true, Layout::Portable, Whose::Program,
         Whose::None, Whose::Program},
        {"a copy the user may not write", usr_bin, user_dir, false, false, false, Layout::Per_User,
         Whose::User, Whose::Program, Whose::Program},
        {"an installed copy", usr_bin, user_dir, true, true, false, Layout::Per_User, Whose::User,
         Whose::Installed, Whose::Installed},
        // Root may write /usr/bin; what it wrote there no package manager would remove.
        {"an installed copy run by root", usr_bin, user_dir, true, true, true, Layout::Per_User,
         Whose::User, Whose::Installed, Whose::Installed},
        // Shared files left behind, without the libraries, make no installation.
        {"a copy beside stray shared files", usr_bin, user_dir, true, false, true, Layout::Portable,
         Whose::Program, Whose::None, Whose::Program},
        // ~/.local/share/swt4410 is the user's data directory of any earlier start.
        {"a portable copy in ~/.local/bin", local_bin, user_dir, true, false, true,
         Layout::Portable, Whose::Program, Whose::None, Whose::Program},
        {"a copy in ~/.local/bin the user may not write", local_bin, user_dir, true, false, false,
         Layout::Per_User, Whose::User, Whose::Program, Whose::Program},
        // Installed under ~/.local, the shipped LANGUAGE is the user's own.
        {"a copy installed under ~/.local", local_bin, user_dir, true, true, true, Layout::Per_User,
         Whose::User, Whose::None, Whose::Installed},
        {"a copy installed under ~/.local, its data directory named through a link", local_bin,
         "home/share-link/swt4410", true, true, true, Layout::Per_User, Whose::User, Whose::None,
         Whose::Installed},
    };
    for (const Layout_Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString program = dir.filePath(c.program);
        const QString user = dir.filePath(c.user);
        QDir().mkpath(program);
        QDir().mkpath(dir.filePath(user_dir));
        const bool linked =
            QFile::link(dir.filePath("home/.local/share"), dir.filePath("home/share-link"));
        if (!linked && user.contains("share-link"))
            continue; // a system without links
        if (c.shipped)
            QDir().mkpath(Program_Dirs::Installed_Data_Dir(program) + "/LANGUAGE");
        if (c.library)
            QDir().mkpath(Program_Dirs::Installed_Library_Dir(program));
        const auto dir_of = [&](Whose whose, const QString &installed) {
            switch (whose) {
            case Whose::Program:
                return program;
            case Whose::User:
                return user;
            case Whose::Installed:
                return installed;
            case Whose::None:
                break;
            }
            return QString();
        };

        // A writable scratch directory is tried for real, as the program tries its own.
        const Program_Dirs dirs = c.writable ? Program_Dirs::Decide(program + "/", user)
                                             : Program_Dirs::Decide(program + "/", user, false);
        EXPECT_EQ(dirs.layout, c.layout);
        EXPECT_EQ(dirs.program_dir, program);
        EXPECT_EQ(dirs.data_dir, dir_of(c.data, {}));
        const QString languages =
            dir_of(c.shipped_languages, Program_Dirs::Installed_Data_Dir(program));
        EXPECT_EQ(dirs.shipped_language_dir,
                  languages.isEmpty() ? QString() : languages + "/LANGUAGE");
        const QString library = dir_of(c.library_dir, Program_Dirs::Installed_Library_Dir(program));
        EXPECT_EQ(dirs.library_dir, library);
        EXPECT_EQ(dirs.Discovery_Library(), library + "/OPC_UA_Search");
    }
}

TEST(Program_Dirs, InstalledFilesLieBesideTheDirectoryOfTheExecutables)
{
    // What the build compiled in must lead out of bin into the installed tree.
    const QString shared = Program_Dirs::Installed_Data_Dir("/usr/bin");
    const QString library = Program_Dirs::Installed_Library_Dir("/usr/bin");
    EXPECT_EQ(shared, "/usr/share/swt4410");
    EXPECT_TRUE(library.startsWith("/usr/lib")) << library.toStdString();
    EXPECT_TRUE(library.endsWith("/swt4410")) << library.toStdString();
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// A relative XDG_DATA_HOME would put the user's files wherever the program was started.
TEST(Program_Dirs, TheUsersDataDirectoryIsNeverRelative)
{
    const QByteArray saved_variable = qgetenv("XDG_DATA_HOME");
    const bool had_variable = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QString saved_name = QCoreApplication::applicationName();
    const QString fallback = QDir::homePath() + "/.local/share/swt4410";
    const struct
    {
        const char *xdg_data_home;
        QString expected;
    } cases[] = {
        {"data", fallback},
        {"./data", fallback},
        {"", fallback},
        {"/srv/users/u/data/", "/srv/users/u/data/swt4410"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.xdg_data_home);
        qputenv("XDG_DATA_HOME", c.xdg_data_home);
        EXPECT_EQ(Program_Dirs::User_Data_Dir(), c.expected);
    }
    if (had_variable)
        qputenv("XDG_DATA_HOME", saved_variable);
    else
        qunsetenv("XDG_DATA_HOME");
    QCoreApplication::setApplicationName(saved_name);
}
#endif

TEST(Program_Dirs, WritingIsTriedAndLeavesNothing)
{
    QTemporaryDir dir;
    EXPECT_TRUE(Program_Dirs::Is_Writable(dir.path()));
    EXPECT_TRUE(QDir(dir.path())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    EXPECT_FALSE(Program_Dirs::Is_Writable(dir.filePath("missing")));
#ifdef Q_OS_LINUX
    EXPECT_FALSE(Program_Dirs::Is_Writable("/proc")); // not even root may create files there
#endif
}

TEST(Program_Dirs, EveryDirectoryInUseIsNamed)
{
    const Program_Dirs portable = Program_Dirs::Portable("/opt/swt");
    QStringList named;
    for (const Program_Dirs::Entry &entry : portable.In_Use())
        named << entry.what + "=" + entry.path;
    EXPECT_EQ(named, (QStringList{"Program=/opt/swt", "Data=/opt/swt",
                                  "Languages=/opt/swt/LANGUAGE", "Discovery library=/opt/swt"}));
    EXPECT_TRUE(portable.Text().startsWith("directories in use (a portable copy"));

    const Program_Dirs per_user{Program_Dirs::Layout::Per_User, "/usr/bin", "/home/u/swt",
                                "/usr/share/swt4410/LANGUAGE", "/usr/lib/swt4410"};
    const QString text = per_user.Text();
    EXPECT_TRUE(text.startsWith("directories in use (the user's files in the user's data "
                                "directory):\n"));
    for (const char *line :
         {"  Program:           /usr/bin\n", "  Data:              /home/u/swt\n",
          "  Languages:         /home/u/swt/LANGUAGE\n",
          "  Shipped languages: /usr/share/swt4410/LANGUAGE\n",
          "  Discovery library: /usr/lib/swt4410\n"})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();
}

} // namespace
