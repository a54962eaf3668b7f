#pragma once

#include "language/Text_Table.h"

#include <QDir>
#include <QString>

// Text 1106 (cannot be read) or 1107 (cannot be written), the file, and why.
inline QString File_Message(const Text_Table &texts, int text, const QString &path,
                            const QString &reason)
{
    return texts.Get(text) + QDir::toNativeSeparators(path) + QStringLiteral("\n") + reason;
}

inline constexpr int Cannot_Read_Text = 1106;
inline constexpr int Cannot_Write_Text = 1107;
