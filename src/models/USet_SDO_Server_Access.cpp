/*
 * The editor for the SDO server entries, built on Access_Editor with a read table and a write
 * table that are saved to one file. A single check validates both tables together.
 */
#include "USet_SDO_Server_Access.h"

#include "CANopen_Tables.h"
#include "Frame_Editor.h"

namespace {

Access_Editor_Declaration Declaration()
{
    using namespace CANopen_Tables::SDO_Server;
    Access_Editor_Declaration d;
    d.editor.object_name = QStringLiteral("FSet_SDO_Server_Access");
    d.editor.texts = Frame_Editor_Texts(2300, 2308, 2365);
    d.editor.client_size = QSize(749, 337);
    d.editor.insert_marks_row = false;
    d.editor.tables = {&Read_Table(), &Write_Table()};
    d.file = &Program_State::File_SDO_Server_CANopen;
    d.root = Root;
    d.row_text = Row_Text;
    // The tables arrive in the order of d.editor.tables: at(0) is the read table and at(1) the
    // write table.
    d.check = [](const QList<Row_Table> &tables) { return Check(tables.at(0), tables.at(1)); };
    return d;
}

} // namespace

TFSet_SDO_Server_Access::TFSet_SDO_Server_Access(Program_State &state, Messenger &messages,
                                                 QWidget *parent)
    : Access_Editor(Declaration(), state, messages, parent)
{
    Set_Lang();
}
