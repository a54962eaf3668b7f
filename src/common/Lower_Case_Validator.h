#pragma once

#include <QValidator>

// Turns letters to lower case as they are typed.
class Lower_Case_Validator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        input = input.toLower();
        return Acceptable;
    }
};
