#pragma once

#include <QLabel>

// The size a label would want if it showed its text as plain text, with everything
// else about it the same. A label drawing its text as markup wants another size.
inline QSize Literal_Size_Hint(const QLabel &label)
{
    QLabel literal;
    literal.setFont(label.font());
    literal.setWordWrap(label.wordWrap());
    literal.setMaximumSize(label.maximumSize());
    literal.setContentsMargins(label.contentsMargins());
    literal.setMargin(label.margin());
    literal.setIndent(label.indent());
    literal.setAlignment(label.alignment());
    literal.setTextInteractionFlags(label.textInteractionFlags());
    literal.setTextFormat(Qt::PlainText);
    literal.setText(label.text());
    return literal.sizeHint();
}
