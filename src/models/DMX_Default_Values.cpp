/*
 * Keeps the default value and description of each DMX channel in a row-element file, one row per
 * channel. Channel_Count sizes the table from the ParGen file. Read lays the file's rows over a
 * full set of defaults, Check holds each value to 0 to 255, and Write saves the rows under the
 * Root element.
 */
#include "DMX_Default_Values.h"

#include "common/Conversions.h"
#include "common/Row_File.h"
#include "pargen/ParGen_File.h"
#include "pargen/ParGen_Keys.h"

#include <QFileInfo>

#include <algorithm>

namespace DMX_Default_Values {

int Channel_Count(const QString &pargen_path)
{
    const std::optional<QString> text =
        ParGen_File::Read_Other_Key(pargen_path, ParGen_Keys::DMX_Num_Channels);
    // A missing key and a text that is no integer both give Most_Channels; the clamp then turns
    // "0" or a negative count into 1 and "600" into 512.
    const int count = text ? Conversions::Str_To_Int(*text, Most_Channels) : Most_Channels;
    return std::clamp(count, 1, Most_Channels);
}

const Grid_Declaration &Table()
{
    // Built once, on the first call, and shared by every later caller, so reading, writing and the
    // defaults all use the same declaration.
    static const Grid_Declaration table = [] {
        Grid_Declaration d;
        d.object_name = QStringLiteral("ACG_DMX_Def_Val");
        d.data_rows = Most_Channels;
        d.index_column = {.header_text = 2406, .editor = Cell_Editor::Fixed, .width = 100};
        d.row_element = QStringLiteral("Row");
        d.columns = {
            {.header_text = 2407,
             .hint_text = 2409,
             .width = 100,
             .attribute = "Default_Value",
             .missing_value = "0"},
            {.header_text = 2408, .hint_text = 2410, .width = 250, .attribute = "Mnemonic"},
        };
        return d;
    }();
    return table;
}

Row_Table Default_Rows(int channels)
{
    // Every row is the declaration's missing row.
    return Row_Table(channels, Table().Missing_Row());
}

bool Read(const QString &path, int channels, Loaded &loaded, QString *error)
{
    // Set before anything can fail, so a false return still leaves a full set of default rows in
    // `loaded`.
    loaded = Loaded{Default_Rows(channels), 0};
    if (!QFileInfo::exists(path))
        return true;
    QList<Row_File::Table> tables{{&Table(), {}}};
    if (!Row_File::Read(path, tables, error))
        return false;
    const Row_Table &read = tables.at(0).rows;
    const int filled = std::min(channels, int(read.size()));
    for (int k = 0; k < filled; ++k)
        loaded.rows[k] = read.at(k);
    // Adds the rows the reader dropped itself to those past the channel count; 600 rows read for
    // 512 channels add 88.
    loaded.rows_left_out = tables.at(0).rows_left_out + int(read.size()) - filled;
    return true;
}

std::optional<Frame_Check::Failure> Check(const Row_Table &rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        // Rows are reported from 1, so the row at position 0 is row 1.
        if (Frame_Check::Outside(Frame_Check::Field(rows.at(i), Default_Value), 0, 255))
            return Frame_Check::Failure{i + 1, 2412};
    }
    return std::nullopt;
}

bool Write(const QString &path, const Row_Table &rows, QString *error)
{
    // Writes a single table under Root, with the version text "1.000".
    return Row_File::Write(path, Root, QStringLiteral("1.000"), {{&Table(), rows}}, error);
}

} // namespace DMX_Default_Values
