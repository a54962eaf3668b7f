#include "Look.h"

#include <QLabel>
#include <QPalette>

namespace Look {

namespace {

void Make_Grey(QLabel *label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
    label->setPalette(palette);
}

} // namespace

void Apply_Window_Style(QWidget *window)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(8);
    window->setFont(font);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Background);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

QLabel *Code_Label(const QString &sw_code, QWidget *parent)
{
    auto *label = new QLabel(sw_code, parent);
    label->setObjectName(QStringLiteral("L_SW_Code"));
    QFont font = label->font();
    font.setPixelSize(32);
    label->setFont(font);
    Make_Grey(label);
    label->adjustSize();
    return label;
}

QLabel *Grey_Bold_Label(QWidget *parent)
{
    auto *label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    Make_Grey(label);
    return label;
}

void Set_Text(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

} // namespace Look
