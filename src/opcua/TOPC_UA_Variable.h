#pragma once

#include "common/Conversions.h"

#include <QString>

#include <cstdint>
#include <optional>

// One variable that the device reads from or writes to an OPC UA server, with its
// node identifier kept decoded and its place in the device's internal data array.
class TOPC_UA_Variable
{
public:
    bool Enable = false;
    QString DispalyName;
    uint16_t nameSpaceIndex = 0;
    uint16_t identifierType = 0; // 0 Numeric, 3 String, 4 Guid, 5 ByteString
    uint32_t numeric = 0;
    QString stringname;
    uint32_t guide1 = 0;
    uint16_t guide2 = 0;
    uint16_t guide3 = 0;
    std::array<uint8_t, 8> guide4{};
    QString byteString;
    int32_t dataType = 0;
    QString OnChange;
    QString OnCMD;
    QString OnTimer;
    QString Time;
    QString Position;
    QString Mnemonic;

    QString NodeType() const;
    void Set_NodeType(const QString &text);

    // The identifier in the text form of the current node type. Set the node type
    // first: the text is read for that type.
    QString NodeID() const;
    void Set_NodeID(const QString &text);
    // A numeric identifier or GUID text that did not read as one is kept here, so
    // it is shown again and refused by the validation instead of becoming 0.
    const std::optional<QString> &Rejected_NodeID() const { return rejected_node_id_; }

    QString VarType() const;
    void Set_VarType(const QString &text);

    // The namespace index from a text: its low 16 bits, and the text is kept as
    // rejected when it is not an integer from 0 to 65535.
    void Set_NameSpaceIndex(const QString &text);
    QString NameSpaceIndex_Text() const;
    const std::optional<QString> &Rejected_NameSpaceIndex() const { return rejected_name_space_; }

private:
    std::optional<QString> rejected_node_id_;
    std::optional<QString> rejected_name_space_;
};

// A numeric identifier: an integer text as its 32-bit pattern, or a plain decimal
// up to 4294967295, which a scan can bring and which must come back unchanged.
std::optional<uint32_t> Numeric_Identifier(const QString &text);

// Bytes a variable of that data type takes in the internal data array; 0 for a
// text outside the data types. Letter case does not count.
int GetLenVarType(const QString &var_type);
