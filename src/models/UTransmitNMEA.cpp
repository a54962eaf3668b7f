/*
 * Sets up the NMEA transmit frame editor. A declaration built on each construction gives the
 * generic Frame_Editor its texts, client size, single table, file, root and row formatter. The
 * check of the edited rows is handed to NMEA_Frames.
 */
#include "UTransmitNMEA.h"

#include "NMEA_Frames.h"

namespace {

Frame_Editor_Declaration Declaration()
{
    Frame_Editor_Declaration d;
    d.editor.object_name = QStringLiteral("FTransmitNMEA");
    d.editor.texts = Frame_Editor_Texts(2800, 2808, 2842);
    d.editor.client_size = QSize(810, 337);
    d.editor.insert_marks_row = false;
    d.editor.tables = {&NMEA_Frames::Transmit_Table()};
    d.file = &Program_State::File_NMEA_Send_Frames;
    d.root = NMEA_Frames::Root;
    d.reset_texts = {};
    d.row_text = NMEA_Frames::Transmit_Row_Text;
    return d;
}

} // namespace

TFTransmitNMEA::TFTransmitNMEA(Program_State &state, Messenger &messages, QWidget *parent)
    : Frame_Editor(Declaration(), state, messages, parent)
{
    Set_Lang();
}

std::optional<Frame_Check::Failure> TFTransmitNMEA::Check(const Row_Table &rows) const
{
    return NMEA_Frames::Check_Transmit(rows);
}
