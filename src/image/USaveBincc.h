#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class Program_State;
class Text_Table;

// The image compiler: the three project files of a configuration turned into the
// two bank images of the device, and the writer of their files. It never changes a
// project file.
namespace USaveBincc {

struct Image
{
    QByteArray bank1; // the parameter bank, 2048 bytes
    QByteArray bank2; // the table bank: both SNMP tables, then the OPC UA section
};

struct Project_Files
{
    QString par_gen;
    QString opc_ua_client;
    QString snmp_trap;

    static Project_Files Of(const Program_State &state);
    static Project_Files In(const QString &configuration_dir);
};

struct Compile_Failure
{
    QString file;             // the project file that stopped the compile
    QString reason;           // what is wrong with it, in English
    qint64 section_bytes = 0; // set when the OPC UA section does not fit in bank 2
};

// An image, or why there is none.
struct Compile_Result
{
    std::optional<Image> image;
    Compile_Failure failure;
};

// Reads the files as they stand on disk. A missing file leaves its part at the reset
// values; a file that is not well-formed or lacks what the compiler reads from it,
// and an OPC UA section too large for bank 2, give no image.
Compile_Result Compile_Image(const Project_Files &files);
Compile_Result Compile_Image(const Program_State &state);

inline constexpr int Section_Too_Large_Text = 1038;
// The text a message box shows for a failed compile.
QString Compile_Message(const Text_Table &texts, const Compile_Failure &failure);

// "bin/bank1.bin" or "bin/bank2.bin" of the configuration.
QString Bank_File(const QString &configuration_dir, int bank);

struct Write_Failure
{
    QString file;
    QString reason;
};

// Replaces both bank files, or neither. The bin directory must exist.
bool Write_Image_Files(const QString &configuration_dir, const Image &image,
                       Write_Failure *failure);
bool Write_Image_Files(const Program_State &state, const Image &image, Write_Failure *failure);

} // namespace USaveBincc
