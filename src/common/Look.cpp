/*
 * Builds the shared pieces of the windows: their font and background, labels that show plain text,
 * the grey labels, the vertical window layout, the band buttons and hint texts. Each helper either
 * works on the widget it is given or creates a widget under the given parent, which then owns it.
 */
#include "Look.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace Look {

namespace {

void Make_Grey(QLabel *label)
{
    QPalette palette = label->palette();
    // WindowText is the colour a QLabel draws its text in.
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
    // Without autofill, the palette's Window colour is not painted behind the widget.
    window->setAutoFillBackground(true);
}

QLabel *Plain_Label(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel *Code_Label(const QString &sw_code, QWidget *parent)
{
    QLabel *label = Plain_Label(parent);
    label->setText(sw_code);
    label->setObjectName(QStringLiteral("L_SW_Code"));
    QFont font = label->font();
    font.setPixelSize(32);
    label->setFont(font);
    Make_Grey(label);
    // Sizes the label to fit its 32-pixel text.
    label->adjustSize();
    return label;
}

QLabel *Grey_Bold_Label(QWidget *parent)
{
    QLabel *label = Plain_Label(parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    Make_Grey(label);
    return label;
}

void Stack_Window(QWidget *window, QWidget *title, QWidget *body, QLayout *buttons)
{
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    // With stretch 1, the body takes all the height the title and the buttons leave.
    layout->addWidget(body, 1);
    layout->addLayout(buttons);
}

QPushButton *Band_Button(const char *name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(110, 28);
    button->setAutoDefault(false);
    return button;
}

void Set_Hint(QWidget *widget, const QString &hint)
{
    widget->setToolTip(Hint_Text(hint));
}

QString Hint_Text(const QString &hint)
{
    // A blank hint gives an empty tooltip, and Qt shows no tooltip for that.
    if (hint.trimmed().isEmpty())
        return {};
    // A hint that looks like markup would be drawn as markup; it is shown as written.
    return Qt::mightBeRichText(hint) ? Qt::convertFromPlainText(hint, Qt::WhiteSpaceNormal) : hint;
}

void Set_Text(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

} // namespace Look
