#pragma once

#include <QByteArray>
#include <QString>

// Replaces `path` with `contents` in one step: on any failure the old file stays
// as it was. On failure `error` (when given) receives the system's reason.
bool Save_File_Atomically(const QString &path, const QByteArray &contents,
                          QString *error = nullptr);
