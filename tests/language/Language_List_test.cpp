#include "language/Language_List.h"
#include "support/Files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Language_List, LanguageFilesSortedIgnoringCase)
{
    QTemporaryDir dir;
    for (const char *name : {"italian.lng", "English.lng", "Deutsch.lng", "english.lng",
                             "Français.lng", "notes.txt", "Italian.lng.bak", "Locked.lng"})
        Write_File(dir.filePath(name), "STR0 = x\n");
    QDir(dir.path()).mkdir("Folder.lng");
    // Read-only files do not count, as where the language files come from.
    QFile(dir.filePath("Locked.lng")).setPermissions(QFile::ReadOwner | QFile::ReadGroup);
    EXPECT_EQ(
        Language_List::Files(dir.path()),
        (QStringList{"Deutsch.lng", "English.lng", "english.lng", "Français.lng", "italian.lng"}));
    EXPECT_TRUE(Language_List::Files(dir.filePath("missing")).isEmpty());
}

// The loader finds a language by its name with ".lng"; a file it cannot find that way
// is no choice.
TEST(Language_List, OnlyFilesTheLoaderFinds)
{
    QTemporaryDir dir;
    Write_File(dir.filePath("Shouting.LNG"), "STR0 = X\n");
    const bool case_blind = QFileInfo::exists(dir.filePath("Shouting.lng"));
    EXPECT_EQ(Language_List::Files(dir.path()).size(), case_blind ? 1 : 0);
}

// The user's language directory laid over the shipped one: each language once, in one
// sorted list, decided by the user's file where the user has one.
TEST(Language_List, UsersLanguagesOverShippedOnes)
{
    QTemporaryDir user;
    QTemporaryDir shipped;
    for (const char *name : {"Italian.lng", "Klingon.lng", "Zulu.lng"})
        Write_File(user.filePath(name), "STR0 = x\n");
    for (const char *name : {"English.lng", "Italian.lng", "Zulu.lng"})
        Write_File(shipped.filePath(name), "STR0 = y\n");
    // A read-only file of the user's hides the shipped file it stands in for.
    QFile(user.filePath("Zulu.lng")).setPermissions(QFile::ReadOwner);
    // Shipped files count read-only too: an installation leaves them so, and the
    // loader reads them all the same.
    for (const char *name : {"English.lng", "Italian.lng"})
        QFile(shipped.filePath(name)).setPermissions(QFile::ReadOwner | QFile::ReadOther);
    EXPECT_EQ(Language_List::Files(QStringList{user.path(), shipped.path()}),
              (QStringList{"English.lng", "Italian.lng", "Klingon.lng"}));
    EXPECT_EQ(Language_List::Files(QStringList{user.filePath("missing"), shipped.path()}),
              (QStringList{"English.lng", "Italian.lng", "Zulu.lng"}));
}

TEST(Language_List, NamesAndPages)
{
    EXPECT_EQ(Language_List::Name_Of("Italian.lng"), "Italian");
    EXPECT_EQ(Language_List::Name_Of(".lng"), "");

    const struct
    {
        int files, pages;
    } counts[] = {{0, 1}, {1, 1}, {6, 1}, {7, 2}, {12, 2}, {13, 3}};
    for (const auto &c : counts)
        EXPECT_EQ(Language_List::Page_Count(c.files), c.pages) << c.files;

    const struct
    {
        int files, page, shown;
    } shown[] = {{7, 1, 6}, {7, 2, 1}, {6, 1, 6}, {12, 2, 6}, {13, 3, 1}, {0, 1, 0}, {3, 2, 0}};
    for (const auto &c : shown)
        EXPECT_EQ(Language_List::Shown_On_Page(c.files, c.page), c.shown)
            << c.files << " files, page " << c.page;

    EXPECT_EQ(Language_List::Entry(1, 1), 0);
    EXPECT_EQ(Language_List::Entry(1, 6), 5);
    EXPECT_EQ(Language_List::Entry(2, 1), 6);
}

} // namespace
