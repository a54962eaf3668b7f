/*
 * Builds the text ids of a frame editor and runs its window. FormShow resets the one table to the
 * declared rows, then loads the state's file into it. OK saves only when Controllo_Dati's result
 * passes May_Save. Controllo_Dati runs the shared row checks first, then the subclass's Check over
 * the rows in use, and shows the first failure.
 */
#include "Frame_Editor.h"

#include "common/Grid_Model.h"
#include "common/Grid_View.h"
#include "common/Messenger.h"

namespace {

const QString Version = QStringLiteral("1.000");

} // namespace

Table_Editor_Texts Frame_Editor_Texts(int block, int first_hint, int delete_question)
{
    // Eight ids in a row from `block`, then six from `first_hint`; with block 2500 the last
    // caption is 2507.
    return {block,          block + 1,      block + 2,      block + 3,      block + 4,
            block + 5,      block + 6,      block + 7,      first_hint,     first_hint + 1,
            first_hint + 2, first_hint + 3, first_hint + 4, first_hint + 5, delete_question};
}

Frame_Editor::Frame_Editor(const Frame_Editor_Declaration &declaration, Program_State &state,
                           Messenger &messages, QWidget *parent)
    : Table_Editor(declaration.editor, state, messages, parent), frames_(declaration)
{}

void Frame_Editor::FormShow()
{
    // The reset comes before the load, so the file's rows replace the reset texts rather than the
    // reverse.
    Frames().Reset_Rows(frames_.reset_texts);
    Reset_Load_Problem();
    Load_Row_File(state_.*frames_.file);
    Clear_Copied_Flags();
    View(0)->setFocus();
}

bool Frame_Editor::Controllo_Dati()
{
    if (!Check_Rows_In_Use())
        return false;
    // Check sees only the rows in use, numbered from 1 in its failures.
    const std::optional<Frame_Check::Failure> failure = Check(Frames().Rows_In_Use());
    if (!failure)
        return true;
    messages_.Error(Frame_Check::Message(*failure, frames_.row_text, state_.Texts));
    return false;
}

void Frame_Editor::Btn_OKClick()
{
    // A false answer returns before anything is saved and leaves the window open.
    if (!May_Save(Controllo_Dati()))
        return;
    Save_Rows_And_Close(state_.*frames_.file, frames_.root, Version);
}
