#pragma once

#include <QColor>
#include <QLabel>

// A label that reports a click, shown plain or as a link (underlined, link colour,
// pointing hand). Its text is plain text, so a language text shows as it is.
class Click_Label : public QLabel
{
    Q_OBJECT
public:
    explicit Click_Label(QWidget *parent);

    void Show_As_Link(bool link);
    bool Is_Link() const { return link_; }

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor plain_colour_;
    bool link_ = false;
    bool pressed_ = false;
};
