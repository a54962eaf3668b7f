#pragma once

#include <functional>
#include <optional>

// Where the Enter key moves the current cell of a table when the user asked for it:
// to the next data column, then to column 1 of the next row, and from the last
// row back to row 1. Row 0 and column 0 keep the cursor where it is.
struct Grid_Cell
{
    int row = 0;
    int column = 0;
    bool operator==(const Grid_Cell &) const = default;
};

inline std::optional<Grid_Cell> Next_Cell_On_Enter(Grid_Cell current, int last_row, int last_column,
                                                   const std::function<bool(int)> &hidden = {})
{
    if (current.row < 1 || current.column < 1)
        return std::nullopt;
    auto shown = [&hidden](int column) { return !hidden || !hidden(column); };
    for (int column = current.column + 1; column <= last_column; ++column) {
        if (shown(column))
            return Grid_Cell{current.row, column};
    }
    const int next_row = current.row < last_row ? current.row + 1 : 1;
    for (int column = 1; column <= last_column; ++column) {
        if (shown(column))
            return Grid_Cell{next_row, column};
    }
    return std::nullopt;
}
