#pragma once

#include <QString>
#include <QStringList>

// The languages the user can choose from: the language files of the language
// directory, shown in pages of six.
namespace Language_List {

inline constexpr int Per_Page = 6;

// The names of the language files ("Italian.lng"), sorted ignoring case.
// Directories and read-only files do not count.
QStringList Files(const QString &language_dir);
// The same over language directories laid one over the other, the first (the user's
// own) on top: a file name is decided by the first directory that holds a file of
// that name. Read-only files are left out only in the first directory; those beneath
// are shipped and count whatever their write bits.
QStringList Files(const QStringList &language_dirs);

// The language a file is for: its name without the extension.
QString Name_Of(const QString &file_name);

// Pages needed for `files` languages; an empty list still has its one, empty page.
int Page_Count(int files);

// How many languages page `page` (from 1) shows.
int Shown_On_Page(int files, int page);

// The list entry shown at `slot` (from 1) of page `page`.
int Entry(int page, int slot);

} // namespace Language_List
