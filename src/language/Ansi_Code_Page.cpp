/*
 * Converts between Windows-1252 bytes and QString. Bytes 0x80 to 0x9F go through the 32-entry
 * table, and every other byte stands for the code point of the same value. Decode fills a string
 * sized in advance, one character per byte. Encode hands its work to Append_Encoded, which turns
 * each UTF-16 unit into one byte through Byte_Of.
 */
#include "Ansi_Code_Page.h"

namespace Ansi_Code_Page {

namespace {

// Bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr char16_t High_Controls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

// ASCII and 0xA0 to 0xFF map to themselves. Any other character is searched for in the table, and
// its index gives the byte: U+20AC sits at index 0 and becomes 0x80. Because the five undefined
// bytes are stored as their own control characters, they are found too and come back unchanged.
// U+0080 to U+009F outside those five, and everything above U+00FF that is not in the table,
// become '?'.
char Byte_Of(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i) {
        if (High_Controls[i] == c)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

QString Decode(QByteArrayView bytes)
{
    // The string has exactly one character per byte, so it can be written through a raw pointer
    // with no bounds check.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto b = uchar(byte);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? High_Controls[b - 0x80] : char16_t(b));
    }
    return text;
}

QByteArray Encode(QStringView text)
{
    QByteArray bytes;
    Append_Encoded(text, bytes);
    return bytes;
}

void Append_Encoded(QStringView text, QByteArray &bytes)
{
    const qsizetype start = bytes.size();
    // Grows by one byte per UTF-16 unit, which is the most the text can need; a surrogate pair
    // writes one byte for two units.
    bytes.resize(start + text.size());
    char *out = bytes.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A character outside the first plane is one "?", not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        *out++ = Byte_Of(c.unicode());
    }
    // Cuts off the bytes reserved above but never written, one for each surrogate pair folded into
    // a single '?'.
    bytes.truncate(out - bytes.data());
}

} // namespace Ansi_Code_Page
