#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QLayout;
class QPushButton;
class QWidget;

// The shared look of the windows: background, type and the grey labels.
namespace Look {

inline const QColor Background(248, 247, 237);

// Verdana 8 point on the window's background.
void Apply_Window_Style(QWidget *window);

// A label that shows its text as it is. Language texts and names the user chose may
// look like markup ("<b>", "&"); Qt would draw those as rich text.
QLabel *Plain_Label(QWidget *parent);

// The software code label: grey, 32-pixel type.
QLabel *Code_Label(const QString &sw_code, QWidget *parent);
QLabel *Grey_Bold_Label(QWidget *parent);

// The window's title band on top, the body filling the middle, the buttons below.
void Stack_Window(QWidget *window, QWidget *title, QWidget *body, QLayout *buttons);

// A button of the windows' button bands: 110 x 28 pixels, never the default button
// (Enter in a table or field must not press it).
QPushButton *Band_Button(const char *name, QWidget *parent);

// A hint; a text of blanks (a number without a text of its own) shows none, and a
// text that looks like markup shows as it is written.
void Set_Hint(QWidget *widget, const QString &hint);
QString Hint_Text(const QString &hint);

// Sets a label placed by position and sizes it to its new text.
void Set_Text(QLabel *label, const QString &text);

} // namespace Look
