#pragma once

#include "Frame_Check.h"
#include "common/Program_State.h"
#include "common/Table_Editor.h"

#include <functional>

// What an access editor declares beside its tables: its project file and its checks.
struct Access_Editor_Declaration
{
    Table_Editor_Declaration editor; // one page per table
    QString Program_State::*file;
    QString root;
    int row_text; // starts the message of a row's check
    // The checks of OK over the rows in use of each table, in page order.
    std::function<std::optional<Frame_Check::Failure>(const QList<Row_Table> &tables)> check;
};

// A modal editor of the pages of tables kept in one row-element file of the active
// configuration: opens on the file with every row empty and page 1 shown, and OK
// saves each table's rows up to its first blank key after the editor's checks.
class Access_Editor : public Table_Editor
{
    Q_OBJECT
public:
    Access_Editor(const Access_Editor_Declaration &declaration, Program_State &state,
                  Messenger &messages, QWidget *parent);

    void FormShow() override;
    void Btn_OKClick() override;
    // The validation of OK; shows the first failure and returns false.
    bool Controllo_Dati();

private:
    QList<Row_Table> Rows_In_Use() const;

    Access_Editor_Declaration access_;
};
