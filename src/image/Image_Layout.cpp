/*
 * Packs the device's two memory banks byte by byte: little-endian numbers, fixed-width texts, the
 * SNMP access tables and the OPC UA section. Each character is stored as one byte, the low 8 bits
 * of its code, and a UTF-16 surrogate pair counts as one character. The OPC UA section comes from
 * three calls that must agree. Size counts its bytes, Assign_Addresses gives each entry and text
 * its device address, and Pack writes the bytes in that same order, so a change to one order must
 * be made in all three. Bank 1 is closed by a byte sum at Check_Sum, which Seal writes after every
 * other byte.
 */
#include "Image_Layout.h"

namespace Image_Layout {

namespace {

// Calls `take` with the code of each character of `text`. A character beyond U+FFFF is
// one character, although QString holds it in two units; a lone surrogate unit stands
// for itself.
template <typename Take> void For_Each_Character(QStringView text, Take take)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text[i].unicode();
        // A high surrogate followed by a low one is joined, and i skips the second unit. For "A"
        // and then an emoji, QString holds three units, but take is called twice. A high surrogate
        // without its partner is passed on as its own code.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        take(code);
    }
}

qint64 Stored_Length(const QString &text)
{
    // For example, "pool" takes 5 bytes. An empty text takes 0 bytes, because it points to the
    // shared zero byte at the start of the string area.
    return text.isEmpty() ? 0 : Text_Length(text) + 1; // a stored text ends with a zero byte
}

bool Stores_Identifier(const TOPC_UA_Var &variable)
{
    // Only string (3) and byte string (5) identifiers have text in the string area. Numeric and
    // GUID identifiers fit wholly in the variable entry.
    return variable.identifierType == 3 || variable.identifierType == 5;
}

const QString &Identifier_Text(const TOPC_UA_Var &variable)
{
    return variable.identifierType == 3 ? variable.Astring : variable.byteString;
}

uint32_t &Identifier_Add(TOPC_UA_Var &variable)
{
    // Returns a reference, so Assign_Addresses can store the address in whichever field matches
    // the identifier type.
    return variable.identifierType == 3 ? variable.Astring_add : variable.byteString_add;
}

void Append_Text(QByteArray &buffer, const QString &text)
{
    // Only the low byte is kept, so a character above 0xFF is stored as its code modulo 256:
    // U+0141 becomes 0x41.
    For_Each_Character(text, [&buffer](char32_t code) { buffer.append(char(code & 0xFF)); });
}

} // namespace

qint64 Text_Length(QStringView text)
{
    qint64 length = 0;
    For_Each_Character(text, [&length](char32_t) { ++length; });
    return length;
}

namespace Bank1 {

QByteArray Reset()
{
    // Bytes that are not set here stay zero until the caller fills them in and seals the bank.
    QByteArray bank(Size, '\0');
    Put_U32(bank, 0x000, 250000);
    Put_U32(bank, 0x004, 250000);
    Put_U32(bank, 0x008, 0);
    Put_U32(bank, 0x00C, 9600);
    Put_U16(bank, 0x034, 10000);
    Put_U16(bank, 0x036, 10001);
    Put_U16(bank, 0x038, 10001);
    // Sets the eight bytes from 0x1B4 to 0x1BB inclusive, each to 8.
    for (int offset = 0x1B4; offset <= 0x1BB; ++offset)
        Put_U8(bank, offset, 8);
    return bank;
}

uint32_t Check_Sum_Of(const QByteArray &bank1)
{
    uint32_t sum = 0;
    // Stops before Check_Sum, so the stored sum is never part of its own sum. The size test keeps
    // a shorter buffer from being read past its end. At most 2044 × 255 = 521,220, well within 32
    // bits.
    for (int offset = 0; offset < Check_Sum && offset < bank1.size(); ++offset)
        sum += uint8_t(bank1.at(offset));
    return sum;
}

void Seal(QByteArray &bank1)
{
    // The sum covers only the bytes before Check_Sum, so writing it does not change it. Any later
    // change to another byte makes Has_Valid_Check_Sum fail until Seal runs again.
    Put_U32(bank1, Check_Sum, Check_Sum_Of(bank1));
}

bool Has_Valid_Check_Sum(const QByteArray &bank1)
{
    // The size test comes first, so Get_U32 reads bytes 0x7FC to 0x7FF only when they exist.
    return bank1.size() == Size && Get_U32(bank1, Check_Sum) == Check_Sum_Of(bank1);
}

} // namespace Bank1

void Put_U8(QByteArray &buffer, int offset, uint32_t value)
{
    buffer[offset] = char(value & 0xFF);
}

void Put_U16(QByteArray &buffer, int offset, uint32_t value)
{
    Put_U8(buffer, offset, value);
    // Lowest byte first: 0x1234 at offset 0 gives 0x34, then 0x12.
    Put_U8(buffer, offset + 1, value >> 8);
}

void Put_U32(QByteArray &buffer, int offset, uint32_t value)
{
    Put_U16(buffer, offset, value);
    Put_U16(buffer, offset + 2, value >> 16);
}

void Put_Text(QByteArray &buffer, int offset, int width, const QString &text)
{
    int filled = 0;
    For_Each_Character(text, [&](char32_t code) {
        // Characters past width are dropped. With width 4, "ABCDEF" is stored as ABCD with no zero
        // byte, and "AB" as A, B, 0, 0.
        if (filled < width)
            Put_U8(buffer, offset + filled++, code);
    });
    for (; filled < width; ++filled)
        Put_U8(buffer, offset + filled, 0);
}

void Put_Address(QByteArray &buffer, int offset, const std::array<uint8_t, 4> &address)
{
    // Bytes are stored in array order. Put_U32 of the same address as a number, as ip_address
    // holds it, writes d first instead.
    for (int i = 0; i < 4; ++i)
        Put_U8(buffer, offset + i, address[i]);
}

uint32_t Get_U32(const QByteArray &buffer, int offset)
{
    uint32_t value = 0;
    // Reads byte 3 first and shifts it upward, so the bytes 78 56 34 12 give 0x12345678.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | uint8_t(buffer.at(offset + i));
    return value;
}

void Access_Record::Pack(QByteArray &buffer, int offset) const
{
    // The fields sit at 0, 2, 4, 6, 7 and 8, the two 16-byte texts at 12 and 28, and the address
    // at 44. Together they fill all 48 bytes of Access_Record_Size.
    Put_U16(buffer, offset + 0, position);
    Put_U16(buffer, offset + 2, start_bit);
    Put_U16(buffer, offset + 4, length_bits);
    Put_U8(buffer, offset + 6, conversion);
    Put_U8(buffer, offset + 7, flags);
    Put_U32(buffer, offset + 8, time);
    Put_Text(buffer, offset + 12, 16, community_name);
    Put_Text(buffer, offset + 28, 16, description);
    Put_U32(buffer, offset + 44, ip_address);
}

void Pack_Table(QByteArray &buffer, int offset, const QList<Access_Record> &records)
{
    // Exactly Table_Records slots are written whatever the list holds, so the table size never
    // changes. Records past that count are left out, and empty slots become zero bytes.
    for (int i = 0; i < Table_Records; ++i) {
        const int at = offset + i * Access_Record_Size;
        if (i < records.size())
            records.at(i).Pack(buffer, at);
        else
            std::fill_n(buffer.begin() + at, Access_Record_Size, '\0');
    }
}

qint64 TOPC_UA_Main::Size() const
{
    qint64 size = Header_Size + qint64(Server_Entry_Size) * opcua_server.size();
    // The 1 is the zero byte at the start of the string area that every empty text shares.
    qint64 strings = 1 + Stored_Length(ntp_address);
    for (const TOPC_UA_Server_Entry &server : opcua_server) {
        size += qint64(Variable_Entry_Size) * server.requests.size();
        for (const QString &text : server.texts)
            strings += Stored_Length(text);
        for (const TOPC_UA_Var &variable : server.requests) {
            if (Stores_Identifier(variable))
                strings += Text_Length(Identifier_Text(variable));
        }
    }
    return size + strings;
}

void TOPC_UA_Main::Assign_Addresses(uint32_t base)
{
    opcua_server_add = base + Header_Size;
    // Example: base B with two servers of 3 and 1 variables. The server entries start at B+16. The
    // variables start at B+96 and B+192. The empty text is at B+224, and the first stored text at
    // B+225.
    uint32_t cursor = opcua_server_add + Server_Entry_Size * server_number();
    for (TOPC_UA_Server_Entry &server : opcua_server) {
        server.requests_add = cursor;
        cursor += Variable_Entry_Size * server.num_requests();
    }
    // The string area starts with the empty text, which every empty text points to.
    const uint32_t empty = cursor;
    uint32_t next = empty + 1;
    auto place = [&](const QString &text, uint32_t &address, qint64 stored_length) {
        // Each empty text gets the shared address and moves next by 0.
        address = text.isEmpty() ? empty : next;
        next += uint32_t(stored_length);
    };
    place(ntp_address, ntp_address_add, Stored_Length(ntp_address));
    for (TOPC_UA_Server_Entry &server : opcua_server) {
        for (int i = 0; i < Server_Text_Count; ++i)
            place(server.texts[i], server.text_adds[i], Stored_Length(server.texts[i]));
    }
    // Identifiers carry their length in the entry, so no zero byte ends them.
    for (TOPC_UA_Server_Entry &server : opcua_server) {
        for (TOPC_UA_Var &variable : server.requests) {
            if (Stores_Identifier(variable)) {
                const QString &text = Identifier_Text(variable);
                place(text, Identifier_Add(variable), Text_Length(text));
            }
        }
    }
}

QByteArray TOPC_UA_Main::Pack() const
{
    QByteArray section(Header_Size, '\0');
    // reserve only saves reallocations; the appends below set the real size.
    section.reserve(Size());
    Put_U32(section, 0, server_number());
    Put_U32(section, 4, ntp_poll);
    Put_U32(section, 8, ntp_address_add);
    Put_U32(section, 12, opcua_server_add);

    for (const TOPC_UA_Server_Entry &server : opcua_server) {
        const int at = int(section.size());
        // resize leaves the new bytes unset. That is fine here, because all ten words of the
        // 40-byte entry are written. Variable entries are zeroed first, since each identifier type
        // fills only some of bytes 4 to 19.
        section.resize(at + Server_Entry_Size);
        Put_U32(section, at + 0, server.text_adds[0]);
        Put_U32(section, at + 4, server.user_pass_auth_flag);
        Put_U32(section, at + 8, server.text_adds[1]);
        Put_U32(section, at + 12, server.text_adds[2]);
        Put_U32(section, at + 16, server.text_adds[3]);
        Put_U32(section, at + 20, server.text_adds[4]);
        Put_U32(section, at + 24, server.security_type);
        Put_U32(section, at + 28, server.security_policy);
        Put_U32(section, at + 32, server.num_requests());
        Put_U32(section, at + 36, server.requests_add);
    }

    for (const TOPC_UA_Server_Entry &server : opcua_server) {
        for (const TOPC_UA_Var &variable : server.requests) {
            const int at = int(section.size());
            section.resize(at + Variable_Entry_Size);
            std::fill_n(section.begin() + at, Variable_Entry_Size, '\0');
            Put_U16(section, at + 0, variable.namespaceIndex);
            Put_U16(section, at + 2, variable.identifierType);
            switch (variable.identifierType) {
            case 0:
                Put_U32(section, at + 4, variable.numeric);
                break;
            case 3:
                // The length is the number of bytes Append_Text writes, not the number of QString
                // units.
                Put_U32(section, at + 4, uint32_t(Text_Length(variable.Astring)));
                Put_U32(section, at + 8, variable.Astring_add);
                break;
            case 4:
                Put_U32(section, at + 4, variable.Guid.data1);
                Put_U16(section, at + 8, variable.Guid.data2);
                Put_U16(section, at + 10, variable.Guid.data3);
                for (int i = 0; i < 8; ++i)
                    Put_U8(section, at + 12 + i, variable.Guid.data4[i]);
                break;
            case 5:
                Put_U32(section, at + 4, uint32_t(Text_Length(variable.byteString)));
                Put_U32(section, at + 8, variable.byteString_add);
                break;
            default:
                break;
            }
            Put_U32(section, at + 20, variable.position);
            Put_U32(section, at + 24, variable.time);
            Put_U8(section, at + 28, variable.Atype);
            Put_U8(section, at + 29, variable.is_read);
            Put_U8(section, at + 30, variable.options);
            Put_U8(section, at + 31, variable.spare);
        }
    }

    // This zero byte is the shared empty text. Assign_Addresses placed it right after the variable
    // entries, so it must come before any stored text.
    section.append('\0');
    auto store = [&section](const QString &text) {
        if (!text.isEmpty()) {
            Append_Text(section, text);
            section.append('\0');
        }
    };
    // Texts go in the order Assign_Addresses gave them addresses: the NTP address, each server's
    // five texts, then the identifiers.
    store(ntp_address);
    for (const TOPC_UA_Server_Entry &server : opcua_server) {
        for (const QString &text : server.texts)
            store(text);
    }
    for (const TOPC_UA_Server_Entry &server : opcua_server) {
        for (const TOPC_UA_Var &variable : server.requests) {
            if (Stores_Identifier(variable))
                Append_Text(section, Identifier_Text(variable));
        }
    }
    return section;
}

} // namespace Image_Layout
