/*
 * The editor for the CANopen PDOs, built on Access_Editor with a receive table and a transmit
 * table that are saved to one file. A single check validates both tables together.
 */
#include "USet_PDO_Access.h"

#include "CANopen_Tables.h"
#include "Frame_Editor.h"

namespace {

Access_Editor_Declaration Declaration()
{
    using namespace CANopen_Tables::PDO;
    Access_Editor_Declaration d;
    d.editor.object_name = QStringLiteral("FSet_PDO_Access");
    d.editor.texts = Frame_Editor_Texts(2100, 2108, 2191);
    d.editor.client_size = QSize(798, 337);
    d.editor.insert_marks_row = false;
    d.editor.tables = {&Receive_Table(), &Transmit_Table()};
    d.file = &Program_State::File_PDO_CANopen;
    d.root = Root;
    d.row_text = Row_Text;
    // The lambda receives the tables in the order of d.editor.tables, so at(0) is the receive
    // table and at(1) the transmit table.
    d.check = [](const QList<Row_Table> &tables) { return Check(tables.at(0), tables.at(1)); };
    return d;
}

} // namespace

TFSet_PDO_Access::TFSet_PDO_Access(Program_State &state, Messenger &messages, QWidget *parent)
    : Access_Editor(Declaration(), state, messages, parent)
{
    Set_Lang();
}
