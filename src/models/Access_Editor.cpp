/*
 * Runs one access editor over a declaration of tables. FormShow empties every table, shows page 1,
 * loads the row file that the declaration's member pointer selects in Program_State, and focuses
 * the first grid. OK runs Controllo_Dati and, if saving may go ahead, writes the rows back to the
 * same file and closes.
 */
#include "Access_Editor.h"

#include "common/Grid_Model.h"
#include "common/Grid_View.h"
#include "common/Messenger.h"

#include <QTabWidget>

namespace {

// The version written into the saved file.
const QString Version = QStringLiteral("1.000");

} // namespace

Access_Editor::Access_Editor(const Access_Editor_Declaration &declaration, Program_State &state,
                             Messenger &messages, QWidget *parent)
    : Table_Editor(declaration.editor, state, messages, parent), access_(declaration)
{}

void Access_Editor::FormShow()
{
    for (int table = 0; table < Table_Count(); ++table)
        Table(table)->Reset_Rows({});
    PC_Tables->setCurrentIndex(0);
    Reset_Load_Problem();
    // The declaration's member pointer picks which path of the program state is loaded here and
    // saved to on OK.
    Load_Row_File(state_.*access_.file);
    Clear_Copied_Flags();
    View(0)->setFocus();
}

QList<Row_Table> Access_Editor::Rows_In_Use() const
{
    QList<Row_Table> tables;
    for (int table = 0; table < Table_Count(); ++table)
        tables.append(Table(table)->Rows_In_Use());
    return tables;
}

bool Access_Editor::Controllo_Dati()
{
    if (!Check_Rows_In_Use())
        return false;
    // The declaration's own check runs only after the shared row checks have passed. It gets one
    // row list per table, in page order.
    const std::optional<Frame_Check::Failure> failure = access_.check(Rows_In_Use());
    if (!failure)
        return true;
    messages_.Error(Frame_Check::Message(*failure, access_.row_text, state_.Texts));
    return false;
}

void Access_Editor::Btn_OKClick()
{
    if (!May_Save(Controllo_Dati()))
        return;
    Save_Rows_And_Close(state_.*access_.file, access_.root, Version);
}
