#include "Start_Up.h"

#include "Configurations.h"
#include "Settings_File.h"
#include "common/Program_State.h"
#include "language/Language_File.h"

#include <QDir>
#include <QFileInfo>

namespace Start_Up {

void Prepare(Program_State &state)
{
    // A directory that cannot be created is met later by whoever reads or writes there.
    // The user's data directory of a fresh account may lack its parents too.
    QDir().mkpath(state.Dirs.data_dir);
    for (const QString &dir : {state.Master_Dir, state.Projects_Dir, state.Language_Dir})
        QDir().mkdir(dir);

    state.Active_Conf_Name.clear();
    state.Update_Read_Back = true;
    Settings_File::Read(state.Settings_File(), state);
    Language_File::Load_Language(state.Language_Dirs(), state.Language, state.Texts);

    // The remembered name stays even when its directory is gone, so that it is
    // written back unchanged. The settings file is the user's to edit: a name that
    // would lead out of PROJECTS must not make steps write their files there.
    const QString dir = state.Configuration_Dir(state.Active_Conf_Name);
    const bool exists =
        Configurations::Is_Plain_Name(state.Active_Conf_Name) && QFileInfo(dir).isDir();
    state.Active_Conf_Dir = exists ? dir : QString();
    state.Set_Files();

    state.Row_Copy_Buffer.clear();
    state.MIB_Read_Descriptions.clear();
    state.MIB_Write_Descriptions.clear();
}

} // namespace Start_Up
