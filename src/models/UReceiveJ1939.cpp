/*
 * The editor for the J1939 parameter groups the device receives, built on Frame_Editor with one
 * receive table. Its check is delegated to J1939_Frames::Check_Receive.
 */
#include "UReceiveJ1939.h"

#include "J1939_Frames.h"

namespace {

Frame_Editor_Declaration Declaration()
{
    Frame_Editor_Declaration d;
    d.editor.object_name = QStringLiteral("FReceiveJ1939");
    d.editor.texts = Frame_Editor_Texts(2500, 2508, 2547);
    d.editor.client_size = QSize(876, 337);
    // Unlike the CAN receive editor, this one has no marks row and resets rows with no texts.
    d.editor.insert_marks_row = false;
    d.editor.tables = {&J1939_Frames::Receive_Table()};
    // A pointer to a member, so the path comes from the Program_State passed to the constructor.
    d.file = &Program_State::File_J1939_Rec_Frames;
    d.root = J1939_Frames::Receive_Root;
    d.reset_texts = {};
    d.row_text = J1939_Frames::Receive_Row_Text;
    return d;
}

} // namespace

TFReceiveJ1939::TFReceiveJ1939(Program_State &state, Messenger &messages, QWidget *parent)
    : Frame_Editor(Declaration(), state, messages, parent)
{
    Set_Lang();
}

std::optional<Frame_Check::Failure> TFReceiveJ1939::Check(const Row_Table &rows) const
{
    return J1939_Frames::Check_Receive(rows);
}
