#pragma once

#include <QWidget>

class QToolButton;

// A panel with a header that folds its content away; the content places its
// controls by position.
class Collapsible_Panel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Header_Height = 26;

    Collapsible_Panel(const QString &caption, QWidget *parent);

    QWidget *Content() const { return content_; }
    // The height of the whole panel, header included, while it is expanded.
    void Set_Panel_Height(int height);
    bool Is_Expanded() const;

private:
    void Fold(bool expanded);

    QToolButton *header_;
    QWidget *content_;
};
