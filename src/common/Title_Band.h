#pragma once

#include <QFrame>

class QLabel;

// The band at the top of every dialog: the software code in large grey type and a
// description below it.
class Title_Band : public QFrame
{
    Q_OBJECT
public:
    static constexpr int Height = 69;

    Title_Band(const QString &sw_code, QWidget *parent);

    // Places `widget` at the right end of the band.
    void Add_Right(QWidget *widget);

    QLabel *L_SW_Code;
    QLabel *L_SW_Desc;
};
