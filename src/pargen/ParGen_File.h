#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// ParGen.xml as the communication parameters dialog reads and writes it. Values
// are the 45 texts in key order: flags as "1" or "0", options as the display
// text of the item they select, everything else as it stands.
namespace ParGen_File {

using Values = QStringList;

Values Dialog_Defaults();

// The values of the file, each missing or unreadable key at its dialog default. A
// missing file is no error; a broken one sets `error` and still gives what could
// be read before the fault.
Values Read_For_Dialog(const QString &path, QString *error);

bool Write(const QString &path, const Values &values, QString *error);

// The text of a key of another device model (ParGen_Keys::DMX_Num_Channels ...),
// read as the dialog reads its own; nothing when the file or the key is missing or
// the file breaks before the key's end.
std::optional<QString> Read_Other_Key(const QString &path, const char *element);
// The texts of keys of other device models (children of the root, found by name),
// each left out when its element is missing. A missing file gives none; a file
// that is not well-formed fails with a reason and gives none.
bool Read_Model_Keys(const QString &path, const QStringList &elements,
                     QHash<QString, QString> &texts, QString *error);

} // namespace ParGen_File
