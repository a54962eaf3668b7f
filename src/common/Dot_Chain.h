#pragma once

#include <QList>
#include <QObject>

class QLineEdit;

// Fields that each hold one number of an IPv4 address: a "." typed into one moves the
// focus to the next field of its chain, when that field can take it, and a "." is
// never entered. Typing then replaces what the next field held.
class Dot_Chain : public QObject
{
    Q_OBJECT
public:
    explicit Dot_Chain(QObject *parent) : QObject(parent) {}

    // One chain, in "." order; the last field keeps the focus.
    void Chain(const QList<QLineEdit *> &fields);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QList<QLineEdit *>> chains_;
};
