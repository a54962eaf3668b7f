#pragma once

#include "Data_Array_Map.h"

#include <QWidget>

class Text_Table;

// One side of the internal data array as a grid of its bytes, each coloured by who
// fills it and who takes from it; a byte's hint names them.
class Data_Array_View : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Columns = 50;
    static constexpr int Rows = Data_Array_Map::Bytes / Columns;

    enum class State
    {
        Empty,
        Filled_And_Taken,
        Filled_Only,
        Taken_Not_Filled,
        Filled_Twice,
    };

    Data_Array_View(QWidget *parent);

    void Show(const Data_Array_Map::Map &map, Data_Array_Map::Side side, const Text_Table &texts);
    State State_Of(int byte) const { return states_.at(byte); }
    // The byte under a point of the widget, or -1.
    int Byte_At(const QPoint &point) const;
    int Cell_Size() const;

    static QColor Colour_Of(State state);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QRect Cell_Rect(int byte) const;

    QList<State> states_;
    QStringList hints_;
    int label_width_;
};
