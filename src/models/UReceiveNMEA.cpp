/*
 * The editor for the NMEA 2000 parameter groups the device receives, built on Frame_Editor with
 * one receive table. Its check is delegated to NMEA_Frames::Check_Receive.
 */
#include "UReceiveNMEA.h"

#include "NMEA_Frames.h"

namespace {

Frame_Editor_Declaration Declaration()
{
    Frame_Editor_Declaration d;
    d.editor.object_name = QStringLiteral("FReceiveNMEA");
    d.editor.texts = Frame_Editor_Texts(2700, 2708, 2743);
    d.editor.client_size = QSize(810, 337);
    d.editor.insert_marks_row = false;
    d.editor.tables = {&NMEA_Frames::Receive_Table()};
    d.file = &Program_State::File_NMEA_Rec_Frames;
    // Uses NMEA_Frames::Root, not a receive-specific root as the CAN and J1939 editors do.
    d.root = NMEA_Frames::Root;
    // No marks row and no reset texts.
    d.reset_texts = {};
    d.row_text = NMEA_Frames::Receive_Row_Text;
    return d;
}

} // namespace

TFReceiveNMEA::TFReceiveNMEA(Program_State &state, Messenger &messages, QWidget *parent)
    : Frame_Editor(Declaration(), state, messages, parent)
{
    Set_Lang();
}

std::optional<Frame_Check::Failure> TFReceiveNMEA::Check(const Row_Table &rows) const
{
    return NMEA_Frames::Check_Receive(rows);
}
