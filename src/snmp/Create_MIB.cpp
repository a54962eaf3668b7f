/*
 * Asks for a file name and confirms before replacing an existing file, then reads the enabled SNMP
 * entries, records their descriptions in the program state and writes the MIB. Any failure is
 * reported through the Messenger and ends the step.
 */
#include "Create_MIB.h"

#include "Mib_Writer.h"
#include "common/File_Message.h"
#include "common/Messenger.h"
#include "common/Program_State.h"

#include <QFileInfo>

void Create_MIB(Program_State &state, Messenger &messages)
{
    const QString chosen = messages.Save_File_Name(
        state.Active_Conf_Dir, QStringLiteral("Management Information Base (*.mib)"));
    if (chosen.isEmpty())
        return;
    // The existence check runs on the name with its suffix, so choosing "plant" checks and writes
    // "plant.mib".
    const QString path = Mib_Writer::With_Default_Suffix(chosen);
    if (QFileInfo::exists(path) && messages.Question(state.Text(1105)) != Messenger::Answer::Yes)
        return;

    Mib_Writer::Entries entries;
    QString error;
    if (!Mib_Writer::Collect_MIB_Entries(state.File_SNMP_Trap, entries, &error)) {
        messages.Error(File_Message(state.Texts, Cannot_Read_Text, state.File_SNMP_Trap, error));
        return;
    }
    // The descriptions are stored before the write, so they are updated even when writing fails.
    state.MIB_Read_Descriptions.clear();
    state.MIB_Write_Descriptions.clear();
    for (const Mib_Writer::Entry &entry : entries.read)
        state.MIB_Read_Descriptions.append(entry.description);
    for (const Mib_Writer::Entry &entry : entries.write)
        state.MIB_Write_Descriptions.append(entry.description);

    if (!Mib_Writer::Write_MIB(path, entries, &error))
        messages.Error(File_Message(state.Texts, Cannot_Write_Text, path, error));
}
