/*
 * Tests Language_File. Apply_Line parses a single "STRn = text" line into a Text_Table. Read
 * decodes a whole file, working out its encoding, and applies each of its lines. Load_Language
 * picks a file by language name and falls back to English. Every table starts from Build_English,
 * so an unchanged entry shows that a line or file was ignored.
 */
#include "language/Language_File.h"
#include "language/Text_Table.h"
#include "support/Files.h"
#include "support/Hostile_Files.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The pilcrow marks where a text begins and ends when its blanks at the ends must be kept.
const QString Pilcrow(QChar(0x00B6));

struct Line_Case
{
    const char *name;
    QString line;
    int number;
    QString expected;
};

// gtest prints this in failure messages and test names instead of the raw bytes of the struct.
void PrintTo(const Line_Case &c, std::ostream *os)
{
    *os << c.name;
}

class Language_Line : public ::testing::TestWithParam<Line_Case>
{};

TEST_P(Language_Line, SetsOrKeepsTheText)
{
    Text_Table table;
    table.Build_English();
    const Line_Case &c = GetParam();
    const QString before = table.Get(c.number);
    Language_File::Apply_Line(c.line, table);
    // A null expected means "left as English", while an empty but non-null "" means the text was
    // set to empty; only OnlyCommentMakesItEmpty uses the second.
    EXPECT_EQ(table.Get(c.number), c.expected.isNull() ? before : c.expected);
}

// The table holds numbers 0 to 3299, so STR3300 changes nothing and STR3299 is the last accepted
// number. A blank between STR and the number is allowed, as "STR 13" shows. Text after "/#/" is
// cut off. Between pilcrows the text is taken as it stands and ends at the second pilcrow; a
// single pilcrow inside the text ends it there.
INSTANTIATE_TEST_SUITE_P(
    Lines, Language_Line,
    ::testing::Values(Line_Case{"Plain", "STR18 = Errore! Progetto non valido", 18,
                                "Errore! Progetto non valido"},
                      Line_Case{"NoBlankBeforeEquals", "STR12= Informazioni", 12, "Informazioni"},
                      Line_Case{"SurroundingWhiteSpace", "  \tSTR 13 =   Opzioni  ", 13, "Opzioni"},
                      Line_Case{"LowerCaseKeyIgnored", "str14 = Chiudi", 14, QString()},
                      Line_Case{"NoEqualsIgnored", "STR14 Chiudi", 14, QString()},
                      Line_Case{"NumberTooLargeIgnored", "STR3300 = x", 3299, QString()},
                      Line_Case{"LastNumberAccepted", "STR3299 = ultimo", 3299, "ultimo"},
                      Line_Case{"NegativeIgnored", "STR-1 = x", 0, QString()},
                      Line_Case{"NotANumberIgnored", "STR1a = x", 1, QString()},
                      Line_Case{"EmptyTextKeepsEnglish", "STR15 =   ", 15, QString()},
                      Line_Case{"OnlyCommentMakesItEmpty", "STR16 = /#/ to be translated", 16, ""},
                      Line_Case{"CommentCut", "STR17 = Aggiorna /#/ remark", 17, "Aggiorna"},
                      Line_Case{"EqualsInsideText", "STR20 = a = b", 20, "a = b"},
                      Line_Case{"PilcrowsKeepBlanks", "STR305 = " + Pilcrow + "Pagina " + Pilcrow,
                                305, "Pagina "},
                      Line_Case{"TextEndsAtSecondPilcrow",
                                "STR306 = " + Pilcrow + " / " + Pilcrow + "rest", 306, " / "},
                      Line_Case{"PilcrowInsideText", "STR0 = Ini" + Pilcrow + "zio", 0, "Ini"},
                      // A no-break space (0xA0 in Windows-1252) is part of the text.
                      Line_Case{"OnlyBlanksAndTabsTrimmed",
                                QString::fromUtf8("\tSTR12 =\t\u00A0Info…\u00A0 \t"), 12,
                                QString::fromUtf8("\u00A0Info…\u00A0")}),
    [](const ::testing::TestParamInfo<Line_Case> &info) { return info.param.name; });

// Gives the UTF-16 bytes without a byte order mark; each case below adds the mark itself.
QByteArray Encode(QStringConverter::Encoding encoding, const QString &text)
{
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

struct Encoding_Case
{
    const char *name;
    QByteArray bytes;
};

void PrintTo(const Encoding_Case &c, std::ostream *os)
{
    *os << c.name;
}

// Accented letters, the pilcrow and the typographic characters that Windows-1252
// keeps in 0x80 to 0x9F; "…" there is 0x85, which Latin-1 would read as a blank.
const QString Sample = "STR305 = " + Pilcrow + QString::fromUtf8("Pàgina ") + Pilcrow +
                       QString::fromUtf8("\r\nSTR18 = “Errore” €\rSTR12 = Info…\nSTR13 = Opzioni");

class Language_Encoding : public ::testing::TestWithParam<Encoding_Case>
{};

TEST_P(Language_Encoding, ReadsTextsAndPilcrows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Italian.lng");
    // The sample mixes CRLF, CR and LF line ends, so each kind must end a line, and it has no line
    // end after the last line.
    Write_File(path, GetParam().bytes);
    Text_Table table;
    table.Build_English();
    Language_File::Read(path, table);
    EXPECT_EQ(table.Get(305), QString::fromUtf8("Pàgina "));
    EXPECT_EQ(table.Get(18), QString::fromUtf8("“Errore” €"));
    EXPECT_EQ(table.Get(12), QString::fromUtf8("Info…"));
    EXPECT_EQ(table.Get(13), "Opzioni") << "the last line needs no line end";
}

// The Windows-1252 case holds the same texts as Sample, written byte by byte in that code page.
// The two cases without a byte order mark must be told apart by their content.
INSTANTIATE_TEST_SUITE_P(
    Encodings, Language_Encoding,
    ::testing::Values(
        Encoding_Case{"Utf8WithBom", "\xEF\xBB\xBF" + Sample.toUtf8()},
        Encoding_Case{"Utf16LeWithBom",
                      QByteArray("\xFF\xFE") + Encode(QStringConverter::Utf16LE, Sample)},
        Encoding_Case{"Utf16BeWithBom",
                      QByteArray("\xFE\xFF") + Encode(QStringConverter::Utf16BE, Sample)},
        Encoding_Case{"Utf8WithoutBom", Sample.toUtf8()},
        Encoding_Case{"Windows1252WithoutBom",
                      "STR305 = \xB6P\xE0gina \xB6\r\n"
                      "STR18 = \x93"
                      "Errore\x94 \x80\rSTR12 = Info\x85\nSTR13 = Opzioni"}),
    [](const ::testing::TestParamInfo<Encoding_Case> &info) { return info.param.name; });

TEST(Language_Loading, MissingLanguageFallsBackToEnglish)
{
    QTemporaryDir dir;
    // Both a file that does not exist and a directory named like a language file count as missing.
    QDir(dir.path()).mkdir("Italian.lng"); // a directory is no language file
    for (const char *missing : {"German", "Italian"}) {
        Text_Table table;
        QString language = missing;
        Language_File::Load_Language(dir.path(), language, table);
        // The name passed in is rewritten to English, and the table still holds all 3300 English
        // texts.
        EXPECT_EQ(language, "English") << missing;
        EXPECT_EQ(table.Get(18), "Error! Project not Valid");
        EXPECT_EQ(table.Count(), 3300);
    }
}

// An English.lng file, when present, is applied over the built-in English, also when it is reached
// by falling back from a missing language.
TEST(Language_Loading, EnglishFileMayChangeEnglishTexts)
{
    QTemporaryDir dir;
    Write_File(dir.filePath("English.lng"), "STR0 = Start\n");
    Text_Table table;
    QString language = "German";
    Language_File::Load_Language(dir.path(), language, table);
    EXPECT_EQ(language, "English");
    EXPECT_EQ(table.Get(0), "Start");
}

// Each load rebuilds the English table first, so text 1 from Italian does not linger after French
// is loaded: French only sets text 0.
TEST(Language_Loading, EverySwitchStartsFromEnglish)
{
    QTemporaryDir dir;
    Write_File(dir.filePath("Italian.lng"), "STR0 = Inizio\nSTR1 = Passo 1\n");
    Write_File(dir.filePath("French.lng"), "STR0 = Debut\n");
    Text_Table table;
    QString language = "Italian";
    Language_File::Load_Language(dir.path(), language, table);
    EXPECT_EQ(table.Get(1), "Passo 1");
    language = "French";
    Language_File::Load_Language(dir.path(), language, table);
    EXPECT_EQ(language, "French");
    EXPECT_EQ(table.Get(0), "Debut");
    EXPECT_EQ(table.Get(1), "Step 1");
}

struct Hostile_Language_File
{
    const char *name;
    QByteArray bytes;
    // This is the expected content of entry 12 after the file is read.
    QString text_12; // what text 12 reads afterwards
};

// Files no translator meant to write: each is read as far as it makes sense, at once.
TEST(Language_File, HostileFilesAreReadAsFarAsTheyMakeSense)
{
    // The English text 12 is taken once, for the case where nothing in the file applies.
    const QString english = [] {
        Text_Table table;
        table.Build_English();
        return table.Get(12);
    }();
    // Dropping the last byte leaves an odd number of UTF-16 bytes; the whole lines before the cut
    // must still be read.
    const QByteArray utf16 =
        "\xFF\xFE" + Encode(QStringConverter::Utf16LE, "STR12 = Uno\r\nSTR13 = Due");
    const Hostile_Language_File files[] = {
        // Broken UTF-8 anywhere makes the whole file Windows-1252.
        {"invalid UTF-8", "STR12 = Propriet\xC3\xA0\r\nSTR13 = \xC3\x28",
         QString::fromUtf8("ProprietÃ\u00A0")},
        {"UTF-16 cut in a character", utf16.left(utf16.size() - 1), "Uno"},
        {"UTF-16 with a lone surrogate",
         "\xFF\xFE" + Encode(QStringConverter::Utf16LE, "STR12 = A") + "\x00\xD8" +
             Encode(QStringConverter::Utf16LE, "\r\nSTR13 = B"),
         "A"},
        {"NUL bytes", QByteArray("STR12 = a\0b\r\n\0\0\0", 15), QString("a") + QChar(0) + "b"},
        {"ten megabytes", QByteArray("STR13 = x\r\n").repeated(1000000) + "STR12 = last", "last"},
        {"no line end", QByteArray(1000000, 'S'), english},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("Italian.lng");
    // One path is rewritten for each case, and each case starts from a fresh English table, so no
    // case sees what an earlier one set.
    for (const auto &file : files) {
        SCOPED_TRACE(file.name);
        Write_File(path, file.bytes);
        Text_Table table;
        table.Build_English();
        Language_File::Read(path, table);
        EXPECT_EQ(table.Get(12), file.text_12);
    }
}

// Three files that cannot be read: a directory with the language file's name, a file the owner
// cannot read, and a file of 65 MiB whose first line is valid. Each leaves text 12 in English.
TEST(Language_File, FilesThatCannotBeReadChangeNothing)
{
    QTemporaryDir dir;
    Text_Table english;
    english.Build_English();
    const QString path = dir.filePath("Italian.lng");
    QDir().mkpath(path);
    Text_Table table;
    table.Build_English();
    Language_File::Read(path, table);
    EXPECT_EQ(table.Get(12), english.Get(12));
    QDir(path).removeRecursively();

    Write_File(path, "STR12 = Uno");
    // With write permission alone, opening the file for reading fails, at least inside the
    // Without_Permission_Override scope below.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    {
        Without_Permission_Override unprivileged;
        Language_File::Read(path, table);
    }
    EXPECT_EQ(table.Get(12), english.Get(12));

    // Larger than any translation: not taken into memory.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile large(path);
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    large.write("STR12 = Uno\r\n");
    // The resize extends the file to 65 MiB after a valid first line, so only its size keeps the
    // line from being applied.
    ASSERT_TRUE(large.resize(qint64(65) * 1024 * 1024));
    large.close();
    Language_File::Read(path, table);
    EXPECT_EQ(table.Get(12), english.Get(12));
}

} // namespace
