/*
 * Draws one side of a Data_Array_Map::Map as a grid of byte cells. Show works out each byte's
 * state and hint text from the map and schedules a repaint. paintEvent colours the cells by state
 * through Colour_Of. event looks up the byte under the pointer and shows its hint. Cell_Size,
 * Cell_Rect and Byte_At all derive the layout from the current widget size, so drawing and
 * hit-testing stay in step after a resize.
 */
#include "Data_Array_View.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

// Until Show is called every byte is Empty with an empty hint. The label column is as wide as a
// four-digit number plus a margin.
Data_Array_View::Data_Array_View(QWidget *parent)
    : QWidget(parent), states_(Data_Array_Map::Bytes, State::Empty), hints_(Data_Array_Map::Bytes),
      label_width_(fontMetrics().horizontalAdvance(QStringLiteral("1450")) + 6)
{
    // Keeps cells at least 8 pixels square.
    setMinimumSize(label_width_ + Columns * 8, Rows * 8);
    setMouseTracking(true);
}

QColor Data_Array_View::Colour_Of(State state)
{
    switch (state) {
    case State::Filled_And_Taken:
        return QColor(120, 190, 120);
    case State::Filled_Only:
        return QColor(140, 180, 225);
    case State::Taken_Not_Filled:
        return QColor(240, 160, 70);
    case State::Filled_Twice:
        return QColor(215, 60, 60);
    case State::Empty:
        break;
    }
    // Empty, and any value the switch does not list, gets this background colour.
    return QColor(236, 236, 232);
}

void Data_Array_View::Show(const Data_Array_Map::Map &map, Data_Array_Map::Side side,
                           const Text_Table &texts)
{
    const Data_Array_Map::Side_Map &side_map = map.Of(side);
    for (int byte = 0; byte < Data_Array_Map::Bytes; ++byte) {
        bool filled = false;
        bool taken = false;
        QStringList names;
        for (int index : side_map.on_byte[byte]) {
            const Data_Array_Map::Occupant &occupant = side_map.occupants.at(index);
            (occupant.fills ? filled : taken) = true;
            names.append(Data_Array_Map::Name(occupant, texts));
        }
        // Each byte's state comes only from whether some occupant fills it and some occupant takes
        // from it.
        states_[byte] = filled && taken ? State::Filled_And_Taken
                        : filled        ? State::Filled_Only
                        : taken         ? State::Taken_Not_Filled
                                        : State::Empty;
        hints_[byte] = QStringLiteral("%1\n%2").arg(byte).arg(names.join(u'\n'));
    }
    // Overlap findings of this side are applied after the per-byte states and override them. A
    // byte two occupants fill then shows as Filled_Twice whatever else is on it.
    for (const Data_Array_Map::Finding &finding : map.findings) {
        if (finding.side != side || finding.problem != Data_Array_Map::Problem::Overlap)
            continue;
        for (int byte = finding.first_byte; byte <= finding.last_byte; ++byte)
            states_[byte] = State::Filled_Twice;
    }
    update();
}

int Data_Array_View::Cell_Size() const
{
    // Cells are square, sized to fit both the width left after the labels and the height, never
    // below 1. Example: 600 by 300 with a 40-pixel label column gives min(560/50, 300/30) = 10.
    return std::max(1, std::min((width() - label_width_) / Columns, height() / Rows));
}

QRect Data_Array_View::Cell_Rect(int byte) const
{
    const int size = Cell_Size();
    // One pixel less than the cell size leaves a 1-pixel gap between cells.
    return QRect(label_width_ + (byte % Columns) * size, (byte / Columns) * size, size - 1,
                 size - 1);
}

int Data_Array_View::Byte_At(const QPoint &point) const
{
    const int size = Cell_Size();
    const int column = (point.x() - label_width_) / size;
    const int row = point.y() / size;
    // The x test against the label column is needed because integer division rounds toward zero. A
    // point a few pixels left of the grid would otherwise land in column 0.
    if (point.x() < label_width_ || column >= Columns || row < 0 || row >= Rows)
        return -1;
    return row * Columns + column;
}

void Data_Array_View::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int size = Cell_Size();
    painter.setPen(palette().color(QPalette::WindowText));
    // Every other row says where it starts, so a byte can be found by eye.
    for (int row = 0; row < Rows; row += 2) {
        // Labels sit on rows 0, 2, 4, and so on, each showing the number of the first byte in that
        // row.
        painter.drawText(QRect(0, row * size, label_width_ - 4, size),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(row * Columns));
    }
    painter.setPen(Qt::NoPen);
    for (int byte = 0; byte < Data_Array_Map::Bytes; ++byte) {
        painter.setBrush(Colour_Of(states_.at(byte)));
        painter.drawRect(Cell_Rect(byte));
    }
}

bool Data_Array_View::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int byte = Byte_At(help->pos());
        // Passing the cell's rectangle lets Qt hide the hint once the pointer leaves that cell.
        // Points off the grid hide any hint shown.
        if (byte >= 0)
            QToolTip::showText(help->globalPos(), hints_.at(byte), this, Cell_Rect(byte));
        else
            QToolTip::hideText();
        // The tooltip event is accepted in both cases, so the base class shows no tooltip of its
        // own.
        return true;
    }
    return QWidget::event(event);
}
