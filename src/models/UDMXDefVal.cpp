/*
 * An editor for the default value of each DMX channel, built on Table_Editor with one table and no
 * row buttons. On each opening it reads the file, using the channel count taken from the ParGen
 * file, and shows the rows it got. It then reports either a read failure or rows that were left
 * out. OK validates all rows, writes the file, and closes only when both steps succeed.
 */
#include "UDMXDefVal.h"

#include "DMX_Default_Values.h"
#include "common/File_Message.h"
#include "common/Grid_Model.h"
#include "common/Grid_View.h"
#include "common/Messenger.h"
#include "common/Program_State.h"

namespace {

Table_Editor_Declaration Declaration()
{
    Table_Editor_Declaration d;
    d.object_name = QStringLiteral("FDMXDefVal");
    // -1 marks a text this editor does not use: there are no delete, insert, copy or paste row
    // buttons, their hints, or a delete question.
    d.texts = {.caption = 2400,
               .description = 2401,
               .ok = 2402,
               .cancel = 2403,
               .delete_row = -1,
               .insert_row = -1,
               .copy_row = -1,
               .paste_row = -1,
               .ok_hint = 2404,
               .cancel_hint = 2405,
               .delete_row_hint = -1,
               .insert_row_hint = -1,
               .copy_row_hint = -1,
               .paste_row_hint = -1,
               .delete_question = -1};
    d.client_size = QSize(475, 337);
    d.row_buttons = false;
    d.tables = {&DMX_Default_Values::Table()};
    return d;
}

} // namespace

TFDMXDefVal::TFDMXDefVal(Program_State &state, Messenger &messages, QWidget *parent)
    : Table_Editor(Declaration(), state, messages, parent)
{
    Set_Lang();
}

void TFDMXDefVal::FormShow()
{
    // Read is given the channel count from the ParGen file.
    const int channels = DMX_Default_Values::Channel_Count(state_.File_ParGen);
    DMX_Default_Values::Loaded loaded;
    QString error;
    const bool read =
        DMX_Default_Values::Read(state_.File_DMX_Default_Values, channels, loaded, &error);
    // The rows in loaded are shown even when Read failed.
    Table(0)->Show_Rows(loaded.rows, 0);
    // Clears the load problem state before this load is reported.
    Reset_Load_Problem();
    // A failed read is reported in place of the rows-left-out message, so the two never appear
    // together.
    if (!read)
        Load_Failed(state_.File_DMX_Default_Values, error);
    else if (loaded.rows_left_out > 0)
        Rows_Left_Out(state_.File_DMX_Default_Values, loaded.rows_left_out);
    View(0)->setFocus();
}

bool TFDMXDefVal::Controllo_Dati()
{
    const std::optional<Frame_Check::Failure> failure =
        DMX_Default_Values::Check(Table(0)->All_Rows());
    if (!failure)
        return true;
    // Selects the Default_Value cell of the failing row before the error is shown.
    View(0)->Select_Cell(failure->row, DMX_Default_Values::Default_Value);
    messages_.Error(Frame_Check::Message(*failure, DMX_Default_Values::Row_Text, state_.Texts));
    return false;
}

void TFDMXDefVal::Btn_OKClick()
{
    // May_Save receives the result of the check, and a false from May_Save stops the save.
    if (!May_Save(Controllo_Dati()))
        return;
    const QString &path = state_.File_DMX_Default_Values;
    QString error;
    // A failed write shows the Cannot_Write_Text message with the path and the reason, and keeps
    // the dialog open with its edits.
    if (!DMX_Default_Values::Write(path, Table(0)->All_Rows(), &error)) {
        messages_.Error(File_Message(state_.Texts, Cannot_Write_Text, path, error));
        return;
    }
    accept();
}
