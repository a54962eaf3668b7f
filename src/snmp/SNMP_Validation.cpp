/*
 * Checks the enabled rows of the SNMP read and write tables. Controllo_dati runs Check_Table on
 * the read rows and then on the write rows, stopping at the first row that fails. Both tables feed
 * one description list, which is finally checked for duplicates. A Failure holds a 1-based row and
 * a text number, with row 0 meaning a check over both tables, and Message turns it into the text
 * shown.
 */
#include "SNMP_Validation.h"

#include "SNMP_Tables.h"
#include "common/Conversions.h"
#include "language/Text_Table.h"

#include <QRegularExpression>
#include <QSet>

namespace SNMP_Validation {

namespace {

using namespace SNMP_Tables;

bool Is_Ascii_Letter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool Is_Ascii_Digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool Blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

bool Outside(const QString &text, int low, int high)
{
    // Str_To_Int gets -1 as its default, which lies below every low bound used here, so text that
    // yields it fails the range test.
    const int32_t value = Conversions::Str_To_Int(text, -1);
    return value < low || value > high;
}

// The texts of one table's checks, read or write.
struct Check_Texts
{
    int community, type, time, position, bit, string_bit, int_bits, string_bytes, description,
        reserved, ip_address, conversion;
};

constexpr Check_Texts Read_Texts{2976, 2961, 2962, 2963, 2964, 2965,
                                 2966, 2967, 2977, 2987, 2968, 2985};
// The two 0 entries are never read: Write_Fields has 0 for on_timer and ip_address, so the time
// and address checks are skipped for the write table.
constexpr Check_Texts Write_Texts{2978, 2969, 0, 2970, 2971, 2972, 2973, 2974, 2979, 2988, 0, 2986};

// Where a table keeps the fields the checks look at; 0 for a field it has not.
struct Field_Columns
{
    int enable, community, type, on_timer, time, position, bit, num_bits, description, ip_address,
        conversion;
};

constexpr Field_Columns Read_Fields{R_Enable,      R_Community_Name, R_Type,      R_On_Timer,
                                    R_Time,        R_Position,       R_Bit,       R_NumBits,
                                    R_Description, R_IP_Address,     R_Conversion};
constexpr Field_Columns Write_Fields{
    W_Enable, W_Community_Name, W_Type,        0, 0,           W_Position,
    W_Bit,    W_NumBits,        W_Description, 0, W_Conversion};

std::optional<int> Check_Row(const QStringList &row, const Field_Columns &at,
                             const Check_Texts &texts, QStringList &descriptions)
{
    // Rows hold data columns only, so column c sits at index c − 1. A field of 0, or an index past
    // the row's end, reads as an empty string.
    auto field = [&row](int column) { return column > 0 ? row.value(column - 1) : QString(); };
    // An empty community name passes, since the check rejects only characters that are present.
    if (Check_Error_CommName_Desc(field(at.community), 0))
        return texts.community;
    if (Blank(field(at.type)))
        return texts.type;
    const bool is_int = Is_Int(field(at.type));
    if (at.on_timer > 0 && Is_Enabled(field(at.on_timer)) && Outside(field(at.time), 1, 1000000000))
        return texts.time;
    if (Blank(field(at.position)))
        return texts.position;
    if (Blank(field(at.bit)))
        return texts.bit;
    // A String entry must use bit 0; with Type "String" and Bit "3", the row fails with
    // string_bit.
    if (!is_int && field(at.bit).trimmed() != QLatin1String("0"))
        return texts.string_bit;
    if (is_int && Outside(field(at.num_bits), 1, 64))
        return texts.int_bits;
    if (!is_int && Outside(field(at.num_bits), 1, 16))
        return texts.string_bytes;
    // The description must start with a lowercase ASCII letter and continue with letters and
    // digits, because MIB_Text uses it as an object name.
    const QString description = field(at.description);
    if (Check_Error_CommName_Desc(description, 1))
        return texts.description;
    if (Is_Reserved_In_MIB(description))
        return texts.reserved;
    descriptions.append(description);
    QStringList parts;
    if (at.ip_address > 0 && !Conversions::Split_IP_Address(field(at.ip_address), parts))
        return texts.ip_address;
    if (Blank(field(at.conversion)))
        return texts.conversion;
    return std::nullopt;
}

std::optional<Failure> Check_Table(const Row_Table &rows, const Field_Columns &at,
                                   const Check_Texts &texts, QStringList &descriptions)
{
    for (int i = 0; i < rows.size(); ++i) {
        if (!Is_Enabled(rows.at(i).value(at.enable - 1)))
            continue;
        // Rows are numbered from 1, and disabled rows keep their place: a failure in the third row
        // reports row 3 even when the first two rows are disabled.
        if (const std::optional<int> text = Check_Row(rows.at(i), at, texts, descriptions))
            return Failure{i + 1, *text};
    }
    return std::nullopt;
}

bool Has_Duplicates(const QStringList &texts)
{
    // Duplicates are found by size: three descriptions that form a set of two mean one repeats,
    // possibly across the two tables.
    return QSet<QString>(texts.begin(), texts.end()).size() != texts.size();
}

} // namespace

bool Check_Error_CommName_Desc(const QString &text, int check_type)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // With check_type 1, the first character must be a lowercase ASCII letter. Every other
        // character must be an ASCII letter or digit, so "temp1" passes while "1temp" and "temp_1"
        // fail.
        const bool allowed = check_type == 1 && i == 0 ? c >= u'a' && c <= u'z'
                                                       : Is_Ascii_Letter(c) || Is_Ascii_Digit(c);
        if (!allowed)
            return true;
    }
    return false;
}

bool Is_Reserved_In_MIB(const QString &description)
{
    static const QSet<QString> reserved{
        // Words of the MIB notation.
        "current", "deprecated", "obsolete", "mandatory", "optional", "enterprises", "BEGIN", "END",
        "DEFINITIONS", "IMPORTS", "FROM", "SYNTAX", "STATUS", "DESCRIPTION", "INTEGER", "OCTET",
        "STRING", "OBJECT", "IDENTIFIER", "SEQUENCE", "OF", "MODULE", "MODULE-IDENTITY",
        "OBJECT-TYPE", "NOTIFICATION-TYPE", "MAX-ACCESS", "REVISION", "ORGANIZATION",
        "CONTACT-INFO", "LAST-UPDATED", "DisplayString", "TimeStamp",
        // Names the MIB defines itself.
        "identity", "korvex", "gateway", "application", "data", "hellostring", "countin",
        "countout", "bufferin", "bufferout", "bufferinval", "bufferoutval", "traps", "trapsval"};
    // Catches the numbered names that MIB_Text generates, such as bufferinblk8 or trapval12; both
    // the set and the pattern match case-sensitively.
    static const QRegularExpression numbered(
        QStringLiteral("^(bufferinblk|bufferoutblk|bufferinval|bufferoutval|trapval)[0-9]+$"));
    return reserved.contains(description) || numbered.match(description).hasMatch();
}

std::optional<Failure> Controllo_dati(const Row_Table &read_rows, const Row_Table &write_rows)
{
    QStringList descriptions;
    if (auto failure = Check_Table(read_rows, Read_Fields, Read_Texts, descriptions))
        return failure;
    if (auto failure = Check_Table(write_rows, Write_Fields, Write_Texts, descriptions))
        return failure;
    if (Has_Duplicates(descriptions))
        return Failure{0, 2980};
    return std::nullopt;
}

QString Message(const Failure &failure, const Text_Table &texts)
{
    // Row 0 is the duplicate case, which has no single row to name.
    if (failure.row == 0)
        return texts.Get(failure.text);
    return texts.Get(2960) + QString::number(failure.row) + texts.Get(failure.text);
}

} // namespace SNMP_Validation
