/*
 * The editor for the CAN frames the device sends, built on Frame_Editor with one transmit table
 * that has a marks row. Its check is delegated to CAN_Frames::Check_Transmit, with
 * This_Configuration passed along.
 */
#include "UTransmitCAN.h"

#include "CAN_Frames.h"

namespace {

Frame_Editor_Declaration Declaration()
{
    Frame_Editor_Declaration d;
    d.editor.object_name = QStringLiteral("FTransmitCAN");
    d.editor.texts = Frame_Editor_Texts(2000, 2025, 2061);
    d.editor.client_size = QSize(1100, 337);
    d.editor.insert_marks_row = true;
    d.editor.tables = {&CAN_Frames::Transmit_Table()};
    d.file = &Program_State::File_CAN_Send_Frames;
    d.root = CAN_Frames::Transmit_Root;
    // Rows are reset with the Checked text, as in the CAN receive editor.
    d.reset_texts = {Checked};
    d.row_text = CAN_Frames::Transmit_Row_Text;
    return d;
}

} // namespace

TFTransmitCAN::TFTransmitCAN(Program_State &state, Messenger &messages, QWidget *parent)
    : Frame_Editor(Declaration(), state, messages, parent)
{
    Set_Lang();
}

std::optional<Frame_Check::Failure> TFTransmitCAN::Check(const Row_Table &rows) const
{
    // Unlike the receive check, this one also takes CAN_Frames::This_Configuration.
    return CAN_Frames::Check_Transmit(rows, CAN_Frames::This_Configuration);
}
