#pragma once

#include "models/Frame_Check.h"

#include <gtest/gtest.h>

#include <ostream>

// A row of a frame table changed in a few columns, and the first failure its check
// should give (row 1 unless a case says otherwise).
struct Field
{
    int column;
    QString text;
};

struct Row_Case
{
    const char *name;
    QList<Field> changes;
    std::optional<Frame_Check::Failure> expected;
};

inline void PrintTo(const Row_Case &c, std::ostream *os)
{
    *os << c.name;
}

inline QStringList With(QStringList row, const QList<Field> &changes)
{
    for (const Field &field : changes)
        row[field.column - 1] = field.text;
    return row;
}

inline std::string Case_Name(const ::testing::TestParamInfo<Row_Case> &info)
{
    return info.param.name;
}

// `count` copies of `row`.
inline Row_Table Repeated(const QStringList &row, int count)
{
    return Row_Table(count, row);
}
