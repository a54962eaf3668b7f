/*
 * The editor for the J1939 parameter groups the device sends, built on Frame_Editor with one
 * transmit table. Its check is delegated to J1939_Frames::Check_Transmit.
 */
#include "UTransmitJ1939.h"

#include "J1939_Frames.h"

namespace {

Frame_Editor_Declaration Declaration()
{
    Frame_Editor_Declaration d;
    d.editor.object_name = QStringLiteral("FTransmitJ1939");
    d.editor.texts = Frame_Editor_Texts(2600, 2608, 2643);
    d.editor.client_size = QSize(800, 337);
    // There is no marks row, and rows are reset with no texts, as in the J1939 receive editor.
    d.editor.insert_marks_row = false;
    d.editor.tables = {&J1939_Frames::Transmit_Table()};
    // A pointer to a member, so the send-frames path is read from the Program_State given to the
    // editor.
    d.file = &Program_State::File_J1939_Send_Frames;
    d.root = J1939_Frames::Transmit_Root;
    d.reset_texts = {};
    d.row_text = J1939_Frames::Transmit_Row_Text;
    return d;
}

} // namespace

TFTransmitJ1939::TFTransmitJ1939(Program_State &state, Messenger &messages, QWidget *parent)
    : Frame_Editor(Declaration(), state, messages, parent)
{
    Set_Lang();
}

std::optional<Frame_Check::Failure> TFTransmitJ1939::Check(const Row_Table &rows) const
{
    return J1939_Frames::Check_Transmit(rows);
}
