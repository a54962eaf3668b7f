#pragma once

#include <QString>
#include <QStringList>

namespace Configurations {

enum class Create_Result
{
    Created,
    Empty_Name,     // text 107
    Already_Exists, // text 106
    Not_Created,    // text 105
};

// True when `name` names a directory directly under the projects directory: not
// empty, no separator, not "." or "..", and nothing a path would take as absolute
// or drive-relative (as "C:x" on Windows).
bool Is_Plain_Name(const QString &name);

// Creates the directory `name` under `projects_dir` with its empty "bin".
// An empty name is Empty_Name; any other name that is not plain is refused as
// Not_Created, like any name the file system refuses.
Create_Result Create(const QString &projects_dir, const QString &name);

// Names of the configuration directories under `projects_dir`, sorted ignoring case;
// files and the "." and ".." entries are left out.
QStringList List(const QString &projects_dir);

// Position of the first name equal to `name` when both are compared in upper
// case, or -1.
int Search_Open_Conf(const QStringList &names, const QString &name);

// The configuration name inside `active_conf_dir`, empty when none is active.
QString Name_Of(const QString &projects_dir, const QString &active_conf_dir);

} // namespace Configurations
