#pragma once

#include "Frame_Check.h"
#include "common/Program_State.h"
#include "common/Table_Editor.h"

// What a frame editor declares beside its table: its project file and how its rows
// start and end up.
struct Frame_Editor_Declaration
{
    Table_Editor_Declaration editor; // one table
    QString Program_State::*file;
    QString root;
    QStringList reset_texts; // every data row when the window opens, column 1 first
    int row_text;            // starts the message of a row's check
};

// The texts of a frame editor's block: title and description at `block` and
// `block` + 1, the six captions after them, the six button hints from `first_hint`.
Table_Editor_Texts Frame_Editor_Texts(int block, int first_hint, int delete_question);

// A modal editor of one table of frames kept in a row-element file of the active
// configuration: opens on the file, and OK saves the rows up to the first blank key
// after the editor's checks.
class Frame_Editor : public Table_Editor
{
    Q_OBJECT
public:
    Frame_Editor(const Frame_Editor_Declaration &declaration, Program_State &state,
                 Messenger &messages, QWidget *parent);

    Grid_Model &Frames() const { return *Table(0); }

    void FormShow() override;
    void Btn_OKClick() override;
    // The validation of OK; shows the first failure and returns false.
    bool Controllo_Dati();

protected:
    // The editor's checks over the rows in use.
    virtual std::optional<Frame_Check::Failure> Check(const Row_Table &rows) const = 0;

private:
    Frame_Editor_Declaration frames_;
};
