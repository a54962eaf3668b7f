/*
 * Helpers for configuration directories: they check a typed name, create a configuration directory
 * with an empty bin, list the directories under the projects directory and find a name in that
 * list ignoring case. None of them keeps state. Each call reads the file system afresh, so a list
 * taken earlier can differ from what a later Create finds.
 */
#include "Configurations.h"

#include <QDir>
#include <QFileInfo>

namespace Configurations {

bool Is_Plain_Name(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
           name != QLatin1String(".") && name != QLatin1String("..") && QDir::isRelativePath(name);
}

Create_Result Create(const QString &projects_dir, const QString &name)
{
    if (name.isEmpty())
        return Create_Result::Empty_Name;
    if (!Is_Plain_Name(name))
        return Create_Result::Not_Created;
    const QDir projects(projects_dir);
    // A plain file with this name is no directory, so it passes this test; mkdir then fails on it
    // and the result is Not_Created.
    if (QFileInfo(projects.filePath(name)).isDir())
        return Create_Result::Already_Exists;
    if (!projects.mkdir(name))
        return Create_Result::Not_Created;
    // The result of making bin is not checked: Created is returned once the configuration
    // directory itself was made.
    QDir(projects.filePath(name)).mkpath(QStringLiteral("bin"));
    return Create_Result::Created;
}

QStringList List(const QString &projects_dir)
{
    return QDir(projects_dir)
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

int Search_Open_Conf(const QStringList &names, const QString &name)
{
    const QString wanted = name.toUpper();
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).toUpper() == wanted)
            return i;
    }
    return -1;
}

QString Name_Of(const QString &projects_dir, const QString &active_conf_dir)
{
    if (active_conf_dir.isEmpty())
        return {};
    return QDir(projects_dir).relativeFilePath(active_conf_dir);
}

} // namespace Configurations
