#include "common/Program_Dirs.h"

#include <QDir>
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
    bool installed; // the installation's shared directory lies beside bin
    bool writable;
    Program_Dirs::Layout layout;
    Whose data;
    Whose shipped_languages;
    Whose library;
};

TEST(Program_Dirs, TheLayoutFollowsTheInstallationAndTheRightToWrite)
{
    using Layout = Program_Dirs::Layout;
    const Layout_Case cases[] = {
        {"a portable copy", false, true, Layout::Portable, Whose::Program, Whose::None,
         Whose::Program},
        {"a copy the user may not write", false, false, Layout::Per_User, Whose::User,
         Whose::Program, Whose::Program},
        {"an installed copy", true, false, Layout::Per_User, Whose::User, Whose::Installed,
         Whose::Installed},
        // Root may write /usr/bin; what it wrote there no package manager would remove.
        {"an installed copy run by root", true, true, Layout::Per_User, Whose::User,
         Whose::Installed, Whose::Installed},
    };
    for (const Layout_Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString program = dir.filePath("usr/bin");
        const QString user = dir.filePath("home/.local/share/swt4410");
        QDir().mkpath(program);
        if (c.installed)
            QDir().mkpath(Program_Dirs::Installed_Data_Dir(program) + "/LANGUAGE");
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

        const Program_Dirs dirs = Program_Dirs::Decide(program + "/", user, c.writable);
        EXPECT_EQ(dirs.layout, c.layout);
        EXPECT_EQ(dirs.program_dir, program);
        EXPECT_EQ(dirs.data_dir, dir_of(c.data, {}));
        const QString languages =
            dir_of(c.shipped_languages, Program_Dirs::Installed_Data_Dir(program));
        EXPECT_EQ(dirs.shipped_language_dir,
                  languages.isEmpty() ? QString() : languages + "/LANGUAGE");
        const QString library = dir_of(c.library, Program_Dirs::Installed_Library_Dir(program));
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
