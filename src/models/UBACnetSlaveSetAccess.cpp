/*
 * Edits the read and write object tables of a BACnet slave with Table_Editor, using the two
 * BACnet_Tables grids. FormShow must run before OK: it reads the description-length key from the
 * ParGen file into Desc_Lenght, and that value sets the row count of both tables and is used again
 * by the checks in Controllo_dati. Double-clicking an Eng. Unit cell opens the unit dialog, and
 * choosing a data type in the write table fills in the row's default Length. bitbtn1Click saves
 * only after validation.
 */
#include "UBACnetSlaveSetAccess.h"

#include "BACnet_Tables.h"
#include "UBACnet_Eng_Unit.h"
#include "common/Grid_Model.h"
#include "common/Grid_View.h"
#include "common/Messenger.h"
#include "common/Program_State.h"
#include "pargen/ParGen_File.h"
#include "pargen/ParGen_Keys.h"

#include <QLineEdit>
#include <QTabWidget>

namespace {

using BACnet_Tables::Read;
using BACnet_Tables::Write;

Table_Editor_Declaration Declaration()
{
    Table_Editor_Declaration d;
    d.object_name = QStringLiteral("FBACnetSlaveSetAccess");
    d.texts = {1600, 1601, 1602, 1603, 1604, 1605, 1606, 1607,
               1610, 1611, 1612, 1613, 1614, 1615, 1660};
    d.client_size = QSize(764, 337);
    d.insert_marks_row = false;
    d.tables = {&BACnet_Tables::Read_Table(), &BACnet_Tables::Write_Table()};
    return d;
}

} // namespace

TFBACnetSlaveSetAccess::TFBACnetSlaveSetAccess(Program_State &state, Messenger &messages,
                                               TFBACnet_Eng_Unit &units, QWidget *parent)
    : Table_Editor(Declaration(), state, messages, parent), units_(units)
{
    // Each lambda captures its own table index by value, so a double-click edits the table it came
    // from. The view row is passed on plus one, while Cell_Edited rows are passed on unchanged.
    for (int table : {Read, Write}) {
        connect(View(table), &QAbstractItemView::doubleClicked, this,
                [this, table](const QModelIndex &index) {
                    if (index.column() == BACnet_Tables::Eng_Unit)
                        Show_Eng_Unit(table, index.row() + 1);
                });
    }
    connect(Table(Write), &Grid_Model::Cell_Edited, this, [this](int row, int column) {
        if (column == BACnet_Tables::Data_Type)
            ACG_BACnet_in_WriteComboChange(row);
    });
    Set_Lang();
}

void TFBACnetSlaveSetAccess::FormShow()
{
    PC_Tables->setCurrentIndex(Read);
    NByte_IN = BACnet_Tables::Data_Bytes;
    NByte_OUT = BACnet_Tables::Data_Bytes;
    Reset_Load_Problem();
    // Reset first, so a failed read keeps the 16-character names and the row count that comes with
    // them.
    Desc_Lenght = false;
    QHash<QString, QString> keys;
    QString error;
    const bool parameters_read = ParGen_File::Read_Model_Keys(
        state_.File_ParGen, {ParGen_Keys::BACnet_Desc_Chars_Limit}, keys, &error);
    if (parameters_read)
        Desc_Lenght = keys.value(ParGen_Keys::BACnet_Desc_Chars_Limit) == QLatin1String("1");
    // The number of rows depends on the name length, so both tables are resized before any file is
    // loaded into them.
    const int rows = BACnet_Tables::Max_Objects(Desc_Lenght);
    for (int table : {Read, Write})
        Table(table)->Set_Data_Rows(rows);
    if (parameters_read) {
        Load_Row_File(state_.File_BACnet_Slave_SetAccess);
    } else {
        // Without the length of the names the objects are not shown; OK then asks
        // before it replaces them with the empty tables.
        Load_Failed(state_.File_ParGen, error);
    }
    Clear_Copied_Flags();
}

bool TFBACnetSlaveSetAccess::Controllo_dati()
{
    // Rows_In_Use is taken only after this general check passes. Read and write are then checked
    // together, because the names are checked across both tables.
    if (!Check_Rows_In_Use())
        return false;
    const Row_Table read = Table(Read)->Rows_In_Use();
    const Row_Table write = Table(Write)->Rows_In_Use();
    const std::optional<Frame_Check::Failure> failure =
        BACnet_Tables::Check(read, write, Desc_Lenght);
    if (!failure)
        return true;
    messages_.Error(Frame_Check::Message(*failure, BACnet_Tables::Row_Text, state_.Texts));
    return false;
}

void TFBACnetSlaveSetAccess::bitbtn1Click()
{
    // Saving goes ahead only when May_Save accepts the result of the check.
    if (!May_Save(Controllo_dati()))
        return;
    Save_Rows_And_Close(state_.File_BACnet_Slave_SetAccess, BACnet_Tables::Root,
                        BACnet_Tables::Version);
}

void TFBACnetSlaveSetAccess::ACG_BACnet_in_WriteComboChange(int row)
{
    Grid_Model &write = *Table(Write);
    // Default_Length gives nothing for a type with no usual length. In that case the typed Length
    // is left unchanged.
    if (const std::optional<QString> length =
            BACnet_Tables::Default_Length(write.Cell(row, BACnet_Tables::Data_Type)))
        write.Set_Cell(row, BACnet_Tables::Length, *length);
}

void TFBACnetSlaveSetAccess::Show_Eng_Unit(int table, int row)
{
    Grid_Model &model = *Table(table);
    // The dialog opens showing the cell's current code. Closing it any way other than Accepted
    // leaves the cell unchanged.
    units_.Show_Code(model.Cell(row, BACnet_Tables::Eng_Unit));
    if (units_.exec() == QDialog::Accepted)
        model.Set_Cell(row, BACnet_Tables::Eng_Unit, units_.E_Selected_EU->text());
}
