#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class Text_Table;

// The CANopen product the electronic data sheet describes. The build may name its
// product number and order code (CMake cache variables SWT4410_EDS_PRODUCT_NUMBER and
// SWT4410_EDS_ORDER_CODE); these are placeholders until the real ones are known.
#ifndef SWT4410_EDS_PRODUCT_NUMBER
#define SWT4410_EDS_PRODUCT_NUMBER 4410u
#endif
#ifndef SWT4410_EDS_ORDER_CODE
#define SWT4410_EDS_ORDER_CODE "SWT4410-CO"
#endif

// The electronic data sheet (EDS, format 4.0) of a CANopen variant of the device:
// its object dictionary as CANopen masters read it, built from the PDO lists of
// PDO_CANopen.xml and the entries of SDO_Server_CANopen.xml.
namespace EDS_File {

inline const QString File_Name = QStringLiteral("OPC_UA_Client_CANopen.eds");
inline const QString Description = QStringLiteral("Converter OPC UA Client / CANopen");
// A number: CANopen readers take it as an unsigned 32-bit value and refuse a text.
inline constexpr std::uint32_t Product_Number{SWT4410_EDS_PRODUCT_NUMBER};
inline const QString Order_Code = QStringLiteral(SWT4410_EDS_ORDER_CODE);

struct PDO
{
    std::uint32_t cob_id = 0;
    int dimension = 8; // data bytes, 0 to 8
    bool operator==(const PDO &) const = default;
};

struct SDO_Sub_Type
{
    int Sub = 0;      // sub-index, 0 to 255
    int Quantity = 0; // bytes
    bool Readonly = false;
    QString Mnemonic{}; // left empty
    bool operator==(const SDO_Sub_Type &) const = default;
};

// One index of the manufacturer's objects with its sub-entries, sorted by sub-index
// (entries of the same sub-index in the order read).
struct SDO_Index
{
    int Index = 0; // 0 to 0xFFFF
    QList<SDO_Sub_Type> Sub_Indexs;
    bool operator==(const SDO_Index &) const = default;
};

struct Objects
{
    QList<PDO> receive;
    QList<PDO> transmit;
    QList<SDO_Index> sdo_indexes; // in the order of first appearance
};

struct Failure
{
    enum class Kind
    {
        Cannot_Read,   // `path` and why
        Section_Twice, // `reason` is the section, e.g. "[2000sub1]"
        Cannot_Write,  // `path` and why
    };
    Kind kind;
    QString path{};
    QString reason{};
    bool operator==(const Failure &) const = default;
};

// The PDO lists of PDO_CANopen.xml (none when the file is missing): COB-ID read as an
// integer with fallback 0, Dimension with fallback 8. Refuses a file that cannot be
// read, more PDOs in a list than the editor's 30 (the data objects have 30 names
// each) and a Dimension beyond the 8 bytes of a PDO.
std::optional<Failure> Read_PDOs(const QString &path, Objects &objects);

// The index records of SDO_Server_CANopen.xml (none when the file is missing), from
// the rows of SDO_Read (read-only entries), then of SDO_Write. Refuses a file that
// cannot be read or holds more rows than the editor, and an Index, SubIndex or N
// Byte that is no integer or, for the first two, lies outside 16 or 8 bits.
std::optional<Failure> Read_SDO_Indexes(const QString &path, Objects &objects);

// "06:45PM": a 12-hour clock, 00:00 to 11:59 before noon.
QString Time_Text(const QTime &time);
// "03-07-2024": month, day, year.
QString Date_Text(const QDate &date);

// The lines of the file, stamped with `now` (as it reads, whatever its time zone).
// Refused, with nothing in `lines`, when some section would be written twice:
// EDS readers refuse such a file whole.
std::optional<Failure> EDS_Lines(const Objects &objects, const QDateTime &now, QStringList &lines);

// Lines ended by CR LF, in the ANSI code page.
QByteArray EDS_Bytes(const QStringList &lines);

// Reads both files and writes the EDS to `eds_path` in one step; on failure nothing
// is written and an earlier file stays as it was.
std::optional<Failure> Build(const QString &pdo_path, const QString &sdo_server_path,
                             const QString &eds_path, const QDateTime &now);

// The name the save dialog gave, with ".eds" added when it has no extension.
QString With_Default_Suffix(const QString &path);

// What the user is shown: texts 1106 and 1107 with the file and why, text 56 with
// the section.
QString Message(const Failure &failure, const Text_Table &texts);

} // namespace EDS_File
