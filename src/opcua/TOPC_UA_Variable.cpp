/*
 * Turns the text a table cell holds into a variable's decoded fields and back. A setter keeps any
 * text that does not read as a valid numeric identifier, GUID or namespace index. The matching
 * getter then shows that text instead of the stored number, so a bad entry survives until
 * validation refuses it.
 */
#include "TOPC_UA_Variable.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Indexed by the data type code that Conversions::Var_Type_Code gives; fifteen entries cover codes
// 0 to 14.
constexpr int Var_Type_Lengths[] = {1, 1, 1, 2, 2, 4, 4, 8, 8, 4, 8, 20, 8, 16, 20};

// One piece of a GUID text: its hexadecimal digits, 0 when empty or not hexadecimal.
uint32_t Guid_Piece(const QString &piece)
{
    // Str_To_Int falls back to 0 here, so an empty or non-hexadecimal piece becomes 0 instead of
    // failing.
    return uint32_t(Conversions::Str_To_Int(QStringLiteral("0x") + piece, 0));
}

// The next piece of `s` up to its first "-", which is dropped; all of `s` without one.
QString Take_Up_To_Dash(QString &s)
{
    // For "1234-ab" this returns "1234" and leaves "ab" in s.
    const qsizetype dash = s.indexOf(u'-');
    QString piece = dash < 0 ? s : s.left(dash);
    s = dash < 0 ? QString() : s.mid(dash + 1);
    return piece;
}

// The next two characters of `s` (all of it when it is shorter), then `drop` off `s`.
QString Take_Two(QString &s, int drop)
{
    if (s.size() <= 2) {
        QString piece = s;
        s.clear();
        return piece;
    }
    QString piece = s.left(2);
    // drop is 3 after the fourth group's first byte pair, so the dash that follows is dropped too.
    s = s.mid(drop);
    return piece;
}

} // namespace

QString TOPC_UA_Variable::NodeType() const
{
    return Conversions::Node_Type_To_Str(identifierType);
}

void TOPC_UA_Variable::Set_NodeType(const QString &text)
{
    identifierType = uint16_t(Conversions::Str_To_Node_Type(text));
}

QString TOPC_UA_Variable::NodeID() const
{
    if (rejected_node_id_)
        return *rejected_node_id_;
    switch (identifierType) {
    case 0:
        return QString::number(numeric);
    case 3:
        return stringname;
    case 4:
        return Conversions::Guid_To_Str({guide1, guide2, guide3, guide4});
    case 5:
        return byteString;
    default:
        return {};
    }
}

void TOPC_UA_Variable::Set_NodeID(const QString &text)
{
    // Cleared first, so a valid entry, or a type that keeps any text, drops an earlier rejection.
    rejected_node_id_.reset();
    switch (identifierType) {
    case 0: {
        const std::optional<uint32_t> value = Numeric_Identifier(text);
        numeric = value.value_or(0);
        if (!value)
            rejected_node_id_ = text;
        break;
    }
    case 3:
        stringname = text;
        break;
    case 4: {
        QString s = text.trimmed();
        // For 12345678-9abc-def0-1234-56789abcdef0 the dash splits give 12345678, 9abc and def0.
        // Take_Two then gives 12, and 34 with the dash dropped. The six remaining pairs are 56,
        // 78, 9a, bc, de and f0, and the last of them empties s.
        QStringList pieces{Take_Up_To_Dash(s), Take_Up_To_Dash(s), Take_Up_To_Dash(s)};
        pieces << Take_Two(s, 2) << Take_Two(s, 3);
        for (int i = 2; i < 8; ++i)
            pieces << Take_Two(s, 2);
        guide1 = Guid_Piece(pieces.at(0));
        guide2 = uint16_t(Guid_Piece(pieces.at(1)));
        guide3 = uint16_t(Guid_Piece(pieces.at(2)));
        for (int i = 0; i < 8; ++i)
            guide4[i] = uint8_t(Guid_Piece(pieces.at(3 + i)));
        // Only the standard form reads back as typed; anything else would become
        // another identifier without a word.
        static const QRegularExpression standard_form(QStringLiteral(
            "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
        if (!standard_form.match(text.trimmed()).hasMatch())
            rejected_node_id_ = text;
        break;
    }
    case 5:
        byteString = text;
        break;
    // Other identifier types keep no text.
    default:
        break;
    }
}

QString TOPC_UA_Variable::VarType() const
{
    // Codes outside 1 to 14 show as the text of code 0.
    return dataType >= 1 && dataType <= 14 ? Conversions::Var_Type_To_Str(dataType)
                                           : Conversions::Var_Type_To_Str(0);
}

void TOPC_UA_Variable::Set_VarType(const QString &text)
{
    dataType = Conversions::Var_Type_Code(text).value_or(0);
}

void TOPC_UA_Variable::Set_NameSpaceIndex(const QString &text)
{
    const std::optional<int32_t> value = Conversions::Integer_Text(text);
    // Example: 70000 stores 4464 and -1 stores 65535, and both texts are kept as rejected.
    nameSpaceIndex = uint16_t(value.value_or(0));
    if (value && *value >= 0 && *value <= 65535)
        rejected_name_space_.reset();
    else
        rejected_name_space_ = text;
}

QString TOPC_UA_Variable::NameSpaceIndex_Text() const
{
    return rejected_name_space_ ? *rejected_name_space_ : QString::number(nameSpaceIndex);
}

std::optional<uint32_t> Numeric_Identifier(const QString &text)
{
    // An integer text within the int32 range keeps its bit pattern, so -1 gives 4294967295.
    if (const std::optional<int32_t> value = Conversions::Integer_Text(text))
        return uint32_t(*value);
    bool ok = false;
    const qulonglong decimal = text.toULongLong(&ok, 10);
    // Only digit characters count on this path, so 3000000000 is taken but a text with a sign or a
    // space is not.
    const bool plain_digits =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (ok && plain_digits && decimal <= 0xFFFFFFFFull)
        return uint32_t(decimal);
    return std::nullopt;
}

int GetLenVarType(const QString &var_type)
{
    const std::optional<int> code = Conversions::Var_Type_Code(var_type);
    // Relies on Var_Type_Code giving only codes that index the table.
    return code ? Var_Type_Lengths[*code] : 0;
}
