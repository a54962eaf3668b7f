#pragma once

#include <QString>
#include <QStringList>

// The numbered texts every window and message reads at the moment it shows them.
class Text_Table
{
public:
    static constexpr int Table_Size = 3300;

    // Back to the built-in English texts: every entry, capacity Table_Size.
    void Build_English();

    // Text n, or an empty text for a number the table does not hold.
    QString Get(int number) const;
    // Language files may only replace entries below the capacity; others are ignored.
    void Replace(int number, const QString &text);

    int Count() const { return int(texts_.size()); }
    int Capacity() const { return capacity_; }

private:
    QStringList texts_;
    int capacity_ = 0;
};

// `text` with each "%d" replaced by the next of `numbers`, in order.
QString Fill_Numbers(const QString &text, const QList<int> &numbers);
