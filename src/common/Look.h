#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// The shared look of the windows: background, type and the grey labels.
namespace Look {

inline const QColor Background(248, 247, 237);

// Verdana 8 point on the window's background.
void Apply_Window_Style(QWidget *window);

// The software code label: grey, 32-pixel type.
QLabel *Code_Label(const QString &sw_code, QWidget *parent);
QLabel *Grey_Bold_Label(QWidget *parent);

// Sets a label placed by position and sizes it to its new text.
void Set_Text(QLabel *label, const QString &text);

} // namespace Look
