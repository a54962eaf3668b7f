/*
 * The editor for the CAN frames the device receives. It is a Frame_Editor whose declaration
 * supplies the window name, texts, size, one receive table with a marks row, the receive file, the
 * root and the row text. Its check is delegated to CAN_Frames::Check_Receive.
 */
#include "UReceiveCAN.h"

#include "CAN_Frames.h"

namespace {

Frame_Editor_Declaration Declaration()
{
    Frame_Editor_Declaration d;
    d.editor.object_name = QStringLiteral("FReceiveCAN");
    d.editor.texts = Frame_Editor_Texts(1900, 1923, 1958);
    d.editor.client_size = QSize(1010, 337);
    d.editor.insert_marks_row = true;
    d.editor.tables = {&CAN_Frames::Receive_Table()};
    // A pointer to a member, so the path is read from whichever Program_State the editor receives.
    d.file = &Program_State::File_CAN_Rec_Frames;
    d.root = CAN_Frames::Receive_Root;
    // Rows are reset with the Checked text, as in the KNX editor.
    d.reset_texts = {Checked};
    d.row_text = CAN_Frames::Receive_Row_Text;
    return d;
}

} // namespace

TFReceiveCAN::TFReceiveCAN(Program_State &state, Messenger &messages, QWidget *parent)
    : Frame_Editor(Declaration(), state, messages, parent)
{
    Set_Lang();
}

std::optional<Frame_Check::Failure> TFReceiveCAN::Check(const Row_Table &rows) const
{
    return CAN_Frames::Check_Receive(rows);
}
