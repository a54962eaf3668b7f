/*
 * Lays out a band of fixed height with the code and description labels at fixed positions.
 * Add_Right makes a horizontal layout on first use, led by a stretch, so widgets added later line
 * up at the right end in the order they were added.
 */
#include "Title_Band.h"

#include "Look.h"

#include <QHBoxLayout>
#include <QLabel>

Title_Band::Title_Band(const QString &sw_code, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("P_Title"));
    setFixedHeight(Height);
    L_SW_Code = Look::Code_Label(sw_code, this);
    L_SW_Code->move(16, 8);
    L_SW_Desc = Look::Grey_Bold_Label(this);
    L_SW_Desc->setObjectName(QStringLiteral("L_SW_Desc"));
    L_SW_Desc->move(16, 42);
}

void Title_Band::Add_Right(QWidget *widget)
{
    auto *row = qobject_cast<QHBoxLayout *>(layout());
    if (!row) {
        row = new QHBoxLayout(this);
        row->setContentsMargins(16, 8, 16, 8);
        row->addStretch();
    }
    row->addWidget(widget, 0, Qt::AlignTop);
}
