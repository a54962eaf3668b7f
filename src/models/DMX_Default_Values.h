#pragma once

#include "Frame_Check.h"

// The default value and description of each DMX channel.
namespace DMX_Default_Values {

// The channels a DMX universe holds.
inline constexpr int Most_Channels = 512;

enum Column
{
    Default_Value = 1,
    Mnemonic,
};

// The channel count of the configuration: the key DMX_Num_Channels of ParGen.xml read
// as an integer (512 when the file or the key is missing or no integer), held to 1
// to 512 so that the table never runs past a universe nor ends up without a row.
int Channel_Count(const QString &pargen_path);

// One row per channel; its model is sized to the channel count when the window opens.
const Grid_Declaration &Table();

inline const QString Root = QStringLiteral("DMX_Default_Values");
inline constexpr int Row_Text = 2411; // "Error row "

// Every channel at "0" without a description.
Row_Table Default_Rows(int channels);

struct Loaded
{
    Row_Table rows;        // one per channel
    int rows_left_out = 0; // rows of the file past the last channel
};

// The rows of `path` over the defaults of `channels` channels; a missing file leaves
// the defaults. False, with the reason and the defaults, when the file cannot be read.
bool Read(const QString &path, int channels, Loaded &loaded, QString *error);

// Every channel's default value within 0 to 255.
std::optional<Frame_Check::Failure> Check(const Row_Table &rows);

// One row element per channel.
bool Write(const QString &path, const Row_Table &rows, QString *error);

} // namespace DMX_Default_Values
