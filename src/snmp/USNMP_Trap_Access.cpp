/*
 * Edits the SNMP read and write tables of the active configuration on top of the shared
 * Table_Editor. Declaration fixes the window's texts, size and the two tables, and the constructor
 * ties a click in column 1 of either table to a rebuild of that table's column-zero indexes.
 * FormShow resets both tables, loads the trap file, rebuilds both index columns and clears the
 * copied flags. OK runs the generic row check and then the SNMP checks over the rows in use. Only
 * after May_Save accepts that result does it write the file and accept the dialog.
 */
#include "USNMP_Trap_Access.h"

#include "SNMP_Tables.h"
#include "SNMP_Trap_File.h"
#include "SNMP_Validation.h"
#include "common/File_Message.h"
#include "common/Grid_Model.h"
#include "common/Messenger.h"
#include "common/Program_State.h"

namespace {

// The tables are listed read first and write second, matching the Read = 0 and Write = 1 indexes
// that Table() is called with.
Table_Editor_Declaration Declaration()
{
    Table_Editor_Declaration d;
    d.object_name = QStringLiteral("FSNMP_Trap_Access");
    d.texts = {2900, 2901, 2902, 2903, 2904, 2905, 2906, 2907,
               2910, 2911, 2912, 2913, 2914, 2915, 2975};
    d.client_size = QSize(1256, 337);
    d.insert_marks_row = true;
    d.replace_question = 2989;
    d.tables = {&SNMP_Tables::Read_Table(), &SNMP_Tables::Write_Table()};
    return d;
}

// Row 0 is skipped, so item i of the list holds table row i + 1.
QStringList Column_Texts(const Grid_Model &table, int column)
{
    QStringList texts;
    for (int row = 1; row <= table.Last_Row(); ++row)
        texts.append(table.Cell(row, column));
    return texts;
}

} // namespace

TFSNMP_Trap_Access::TFSNMP_Trap_Access(Program_State &state, Messenger &messages, QWidget *parent)
    : Table_Editor(Declaration(), state, messages, parent)
{
    for (int table : {Read, Write}) {
        // The table index is captured by value, so each connection rebuilds its own table, and
        // clicks in any column other than 1 change nothing.
        connect(Table(table), &Grid_Model::Check_Box_Clicked, this, [this, table](int, int column) {
            if (column == 1)
                Index_Row_Build(table);
        });
    }
    Set_Lang();
}

void TFSNMP_Trap_Access::Index_Row_Build(int table)
{
    // The column-zero values are computed from the texts of the whole of column 1, not adjusted
    // for the clicked row alone.
    Table(table)->Set_Column_Zero(SNMP_Tables::Row_Indexes(Column_Texts(*Table(table), 1)));
}

void TFSNMP_Trap_Access::FormShow()
{
    // Both tables are reset before the file is read; the indexes can only be built once the rows
    // are in.
    for (int table : {Read, Write})
        Table(table)->Reset_Rows({QStringLiteral("Y")});
    Reset_Load_Problem();
    Load_Row_File(state_.File_SNMP_Trap);
    Index_Row_Build(Read);
    Index_Row_Build(Write);
    // The copied flags are cleared last, after the load and the index rebuilds.
    Clear_Copied_Flags();
}

bool TFSNMP_Trap_Access::Controllo_dati()
{
    // When the generic row check fails, the SNMP checks are not run; otherwise only the first SNMP
    // failure is shown.
    if (!Check_Rows_In_Use())
        return false;
    const std::optional<SNMP_Validation::Failure> failure =
        SNMP_Validation::Controllo_dati(Table(Read)->Rows_In_Use(), Table(Write)->Rows_In_Use());
    if (!failure)
        return true;
    messages_.Error(SNMP_Validation::Message(*failure, state_.Texts));
    return false;
}

void TFSNMP_Trap_Access::Btn_OKClick()
{
    // Nothing is written unless May_Save returns true for the validation result.
    if (!May_Save(Controllo_dati()))
        return;
    QString error;
    // Only the rows in use of each table go to the file, read table first.
    const SNMP_Trap_File::Tables tables{Table(Read)->Rows_In_Use(), Table(Write)->Rows_In_Use()};
    // On a failed write, the message names the file and the reason, and the dialog stays open
    // because accept() is skipped.
    if (!SNMP_Trap_File::Write(state_.File_SNMP_Trap, tables, &error)) {
        messages_.Error(
            File_Message(state_.Texts, Cannot_Write_Text, state_.File_SNMP_Trap, error));
        return;
    }
    accept();
}
