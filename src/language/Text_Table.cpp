/*
 * Keeps Table_Size numbered texts. Build_English fills them from the compiled English list,
 * language files replace single entries below the capacity, and windows read them by number.
 * Fill_Numbers then puts numbers into a text's "%d" places.
 */
#include "Text_Table.h"

#include "English_Texts.h"

void Text_Table::Build_English()
{
    texts_.clear();
    // Numbers with no English text hold a single blank rather than an empty text.
    texts_.fill(QStringLiteral(" "), Table_Size);
    for (const English_Text &entry : English_Texts())
        texts_[entry.number] = QString::fromUtf8(entry.text);
    capacity_ = Table_Size;
}

QString Text_Table::Get(int number) const
{
    if (number < 0 || number >= texts_.size())
        return {};
    return texts_.at(number);
}

void Text_Table::Replace(int number, const QString &text)
{
    // Until Build_English has run, the capacity is 0 and every Replace is ignored.
    if (number < 0 || number >= capacity_ || number >= texts_.size())
        return;
    texts_[number] = text;
}

// Surplus numbers are dropped, and placeholders left over stay as they are: "%d of %d" with {3}
// gives "3 of %d".
QString Fill_Numbers(const QString &text, const QList<int> &numbers)
{
    QString filled;
    qsizetype from = 0;
    for (int number : numbers) {
        const qsizetype at = text.indexOf(QLatin1String("%d"), from);
        if (at < 0)
            break;
        filled += QStringView(text).mid(from, at - from);
        filled += QString::number(number);
        from = at + 2;
    }
    filled += QStringView(text).mid(from);
    return filled;
}
