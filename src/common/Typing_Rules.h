#pragma once

#include <QValidator>

class QLineEdit;

// The length limit and the forced lower case of a text field. They hold for what the
// user types only: a text shown from a file keeps its length and its letters, so
// that OK without an edit saves it unchanged. Qt's own maximum length would cut such
// a text the moment it is shown, which is why the fields keep theirs unlimited.
class Typing_Rules : public QValidator
{
    Q_OBJECT
public:
    // max_length 0: no limit.
    static void Apply(QLineEdit *edit, int max_length, bool lower_case);
    // Takes away Qt's own limit of 32767 characters, which cuts a longer stored text
    // the moment it is shown.
    static void Lift_Qt_Limit(QLineEdit *edit);
    // Shows `text` as it is stored, whatever rules the field has.
    static void Show_Stored(QLineEdit *edit, const QString &text);

    State validate(QString &input, int &cursor) const override;

private:
    Typing_Rules(int max_length, bool lower_case, QLineEdit *edit);

    int max_length_;
    bool lower_case_;
    // The field's text before the change under validation. Every change of the
    // text passes validate(), so this follows the field.
    mutable QString before_;
    mutable bool showing_stored_ = false;
};
