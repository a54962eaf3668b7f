#pragma once

#include <QStringView>

#include <string>

// Equality without a call into Qt: the names and values of a large file are compared
// millions of times, and most differ in length or early on.
inline bool Same_Text(QStringView a, QStringView b)
{
    return a.size() == b.size() &&
           std::char_traits<char16_t>::compare(a.utf16(), b.utf16(), size_t(a.size())) == 0;
}
