#include "Typing_Rules.h"

#include <QLineEdit>

#include <algorithm>
#include <limits>

Typing_Rules::Typing_Rules(int max_length, bool lower_case, QLineEdit *edit)
    : QValidator(edit), max_length_(max_length), lower_case_(lower_case), before_(edit->text())
{}

void Typing_Rules::Apply(QLineEdit *edit, int max_length, bool lower_case)
{
    Lift_Qt_Limit(edit);
    edit->setValidator(new Typing_Rules(max_length, lower_case, edit));
}

void Typing_Rules::Lift_Qt_Limit(QLineEdit *edit)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
}

void Typing_Rules::Show_Stored(QLineEdit *edit, const QString &text)
{
    const auto *rules = qobject_cast<const Typing_Rules *>(edit->validator());
    if (rules)
        rules->showing_stored_ = true;
    edit->setText(text);
    if (rules) {
        rules->showing_stored_ = false;
        rules->before_ = edit->text();
    }
}

QValidator::State Typing_Rules::validate(QString &input, int &cursor) const
{
    if (showing_stored_) {
        before_ = input;
        return Acceptable;
    }
    // What was typed (or pasted) stands between the part of the text that kept its
    // start and the part that kept its end; typing leaves the cursor after it.
    const qsizetype size = input.size();
    qsizetype tail = 0;
    const qsizetype max_tail = std::min<qsizetype>(before_.size(), size - cursor);
    while (tail < max_tail && input.at(size - 1 - tail) == before_.at(before_.size() - 1 - tail))
        ++tail;
    qsizetype head = 0;
    const qsizetype max_head = std::min(before_.size(), size) - tail;
    while (head < max_head && input.at(head) == before_.at(head))
        ++head;
    const QString typed = input.mid(head, size - head - tail);
    QString allowed = lower_case_ ? typed.toLower() : typed;
    if (max_length_ > 0) {
        // A longer stored text may be shortened, and typed over, but it never grows.
        const qsizetype kept = size - typed.size();
        const qsizetype limit = std::max<qsizetype>(max_length_, before_.size());
        allowed.truncate(std::max<qsizetype>(0, limit - kept));
    }
    if (allowed != typed) {
        input = input.left(head) + allowed + input.right(tail);
        cursor = int(head + allowed.size());
    }
    before_ = input;
    return Acceptable;
}
