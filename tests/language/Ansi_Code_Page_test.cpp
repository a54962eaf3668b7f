/*
 * Tests Ansi_Code_Page, which converts between bytes and QString. It checks the decoding of
 * typographic and accented characters, a lossless round trip over all 256 byte values, and
 * agreement with Qt's windows-1252 decoder when the build has one. It also checks that characters
 * the code page cannot hold are written as '?'.
 */
#include "language/Ansi_Code_Page.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

namespace {

// The bytes 0 to 255 in order, so position b of the decoded string belongs to byte b; the
// comparison loop below relies on each byte decoding to exactly one QChar.
QByteArray Every_Byte()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

TEST(Ansi_Code_Page, DecodesTheTypographicCharactersOfTheDesktops)
{
    // The literal is split after \x93 because a hex escape would otherwise swallow the following
    // "C", which is also a hex digit.
    EXPECT_EQ(Ansi_Code_Page::Decode("\x93"
                                     "Ciao\x94 \x80 \x85 \x96 \x97 \x91x\x92 \x8A\x9F"),
              QString::fromUtf8("“Ciao” € … – — ‘x’ ŠŸ"));
    EXPECT_EQ(Ansi_Code_Page::Decode("Citt\xE0 \xB6"), QString::fromUtf8("Città ¶"));
}

TEST(Ansi_Code_Page, EveryByteSurvivesARoundTrip)
{
    const QByteArray bytes = Every_Byte();
    // The round trip covers every byte, including those the desktop table leaves undefined, so
    // Decode must give each byte a character that Encode maps back.
    EXPECT_EQ(Ansi_Code_Page::Encode(Ansi_Code_Page::Decode(bytes)), bytes);
}

TEST(Ansi_Code_Page, AgreesWithTheSystemsTableWhereQtHasOne)
{
    QStringDecoder system("windows-1252");
    // Whether windows-1252 is available depends on how Qt was built, so a missing decoder skips
    // the test rather than failing it.
    if (!system.isValid())
        GTEST_SKIP() << "this Qt build has no Windows-1252 decoder";
    const QByteArray bytes = Every_Byte();
    const QString expected = system.decode(bytes);
    const QString decoded = Ansi_Code_Page::Decode(bytes);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(decoded.at(b).unicode(), expected.at(b).unicode()) << "byte " << b;
}

TEST(Ansi_Code_Page, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // The emoji is a surrogate pair of two QChars, yet it becomes a single '?', as does Ω; € and é
    // have places in the code page and keep them.
    EXPECT_EQ(Ansi_Code_Page::Encode(QString::fromUtf8("€ Ω 😀 é")), "\x80 ? ? \xE9");
}

} // namespace
