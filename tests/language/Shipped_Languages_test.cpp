#include "language/Language_File.h"
#include "language/Text_Table.h"
#include "support/Files.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString Shipped_Dir = QStringLiteral(SWT4410_LANGUAGE_SOURCE_DIR);

Text_Table English()
{
    Text_Table table;
    table.Build_English();
    return table;
}

Text_Table Loaded(const QString &language)
{
    Text_Table table;
    QString name = language;
    Language_File::Load_Language(Shipped_Dir, name, table);
    EXPECT_EQ(name, language);
    return table;
}

bool Is_Covered(int number)
{
    // The windows the translation covers: the main window (the hidden step buttons
    // of other models included), the new and open dialogs and the options dialog.
    return (number >= 0 && number <= 55) || (number >= 100 && number <= 110) ||
           (number >= 200 && number <= 207) || (number >= 300 && number <= 321);
}

TEST(Shipped_Languages, ItalianTranslatesItsWindowsAndKeepsTheShapeOfEveryText)
{
    const Text_Table english = English();
    const Text_Table italian = Loaded(QStringLiteral("Italian"));
    // The same in both languages, so not in the file.
    const QList<int> same = {28, 52, 103, 203, 306, 312, 318};
    int changed = 0;
    for (int n = 0; n < Text_Table::Table_Size; ++n) {
        const QString from = english.Get(n);
        const QString to = italian.Get(n);
        if (from != to)
            ++changed;
        if (!Is_Covered(n)) {
            EXPECT_EQ(to, from) << "text " << n << " belongs to no window translated";
            continue;
        }
        EXPECT_TRUE(same.contains(n) || to != from) << "text " << n << " is still English";
        // Pieces that are joined to others keep their blanks at the ends.
        EXPECT_EQ(to.startsWith(u' '), from.startsWith(u' ')) << "text " << n;
        EXPECT_EQ(to.endsWith(u' '), from.endsWith(u' ')) << "text " << n;
        EXPECT_EQ(to.count(QStringLiteral("%d")), from.count(QStringLiteral("%d"))) << "text " << n;
        EXPECT_FALSE(to.trimmed().isEmpty()) << "text " << n;
    }

    // Every text line of the file took effect: none was dropped by a slip of format.
    const QString file =
        Language_File::Decode(Read_File(QDir(Shipped_Dir).filePath("Italian.lng")));
    int text_lines = 0;
    for (const QString &line : file.split(u'\n'))
        text_lines += line.trimmed().startsWith(QLatin1String("STR")) ? 1 : 0;
    EXPECT_EQ(changed, text_lines);
    EXPECT_EQ(italian.Get(316) + "English" + italian.Get(317) + "Italian" + italian.Get(318),
              QString::fromUtf8("Cambiare la lingua da English a Italian?"));
}

TEST(Shipped_Languages, EnglishFileOnlyMakesEnglishAChoice)
{
    const Text_Table english = English();
    const Text_Table loaded = Loaded(QStringLiteral("English"));
    for (int n = 0; n < Text_Table::Table_Size; ++n)
        ASSERT_EQ(loaded.Get(n), english.Get(n)) << "text " << n;
}

TEST(Shipped_Languages, TheBuildPutsThemBesideTheProgram)
{
    const QDir installed(QFileInfo(QStringLiteral(SWT4410_CLI_PATH)).dir().filePath("LANGUAGE"));
    for (const char *file :
         {"Italian.lng", "Italian.bmp", "English.lng", "English.bmp", "DefaultFlag.bmp"}) {
        const QByteArray shipped = Read_File(QDir(Shipped_Dir).filePath(file));
        EXPECT_FALSE(shipped.isEmpty()) << file;
        EXPECT_EQ(Read_File(installed.filePath(file)), shipped) << file;
    }
}

} // namespace
