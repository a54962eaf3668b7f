/*
 * An editor for the KNX telegrams a device writes, built on Table_Editor with one table that has a
 * marks row. Each opening resets the rows and the byte limit and then loads the KNX set-access
 * file. OK checks the rows in use and then saves them to the same file and closes.
 */
#include "UKNXAccess.h"

#include "KNX_Access.h"
#include "common/Grid_Model.h"
#include "common/Grid_View.h"
#include "common/Messenger.h"
#include "common/Program_State.h"

namespace {

Table_Editor_Declaration Declaration()
{
    Table_Editor_Declaration d;
    d.object_name = QStringLiteral("FKNXAccess");
    // Fifteen text numbers in the field order of the texts structure, as named in the DMX editor's
    // declaration: caption first, delete question (3060) last.
    d.texts = {3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007,
               3008, 3009, 3010, 3011, 3012, 3013, 3060};
    d.client_size = QSize(1141, 337);
    d.insert_marks_row = true;
    d.tables = {&KNX_Access::Write_Table()};
    return d;
}

} // namespace

TFKNXAccess::TFKNXAccess(Program_State &state, Messenger &messages, QWidget *parent)
    : Table_Editor(Declaration(), state, messages, parent)
{
    Set_Lang();
}

void TFKNXAccess::FormShow()
{
    // The table is reset before the file is loaded.
    Telegrams().Reset_Rows({Checked});
    // Check reads this limit, and the limit returns to the KNX_Access value on each opening.
    Max_Num_Byte = KNX_Access::Max_Num_Byte;
    Reset_Load_Problem();
    Load_Row_File(state_.File_KNX_SetAccess);
    Clear_Copied_Flags();
}

bool TFKNXAccess::Controllo_dati()
{
    // The general rows-in-use check runs first, and the KNX check runs only if it passes.
    if (!Check_Rows_In_Use())
        return false;
    const std::optional<Frame_Check::Failure> failure =
        KNX_Access::Check(Telegrams().Rows_In_Use(), Max_Num_Byte);
    if (!failure)
        return true;
    // On a failure, the Source_Address cell of the failing row is selected.
    View(0)->Select_Cell(failure->row, KNX_Access::Source_Address);
    messages_.Error(Frame_Check::Message(*failure, KNX_Access::Row_Text, state_.Texts));
    return false;
}

void TFKNXAccess::Btn_OKClick()
{
    if (!May_Save(Controllo_dati()))
        return;
    Save_Rows_And_Close(state_.File_KNX_SetAccess, KNX_Access::Root, KNX_Access::Version);
}
