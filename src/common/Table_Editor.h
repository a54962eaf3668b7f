#pragma once

#include "Grid_Declaration.h"
#include "Window_Registry.h"

#include <QDialog>
#include <QSize>

class Grid_Model;
class Grid_View;
class Messenger;
class Program_State;
class QAction;
class QHBoxLayout;
class QPushButton;
class QSplitter;
class QVBoxLayout;
class QTabWidget;
class QToolButton;
class Title_Band;

// The texts of the parts every table editor shares.
struct Table_Editor_Texts
{
    int caption, description;
    int ok, cancel, delete_row, insert_row, copy_row, paste_row;
    int ok_hint, cancel_hint, delete_row_hint, insert_row_hint, copy_row_hint, paste_row_hint;
    int delete_question; // followed by the row number
};

struct Table_Editor_Declaration
{
    QString object_name;
    Table_Editor_Texts texts;
    QSize client_size;
    bool insert_marks_row = true; // an inserted row gets "Y" in column 1
    // Asked before OK replaces a file that could not be read (a file whose rows did
    // not all fit is asked about with text 1109).
    int replace_question = 1109;
    QList<const Grid_Declaration *> tables; // one page each
    // False for tables of fixed rows: OK and Cancel only, and the texts of the row
    // buttons and the delete question are not read. Every row then counts for CSV
    // files: all are exported, and an import resets those it does not reach to their
    // columns' missing values.
    bool row_buttons = true;
};

// A modal window of tables: title band, one page per table, and the band of
// OK, Cancel and the four row buttons acting on the table of the visible page.
class Table_Editor : public QDialog, public Language_Window
{
    Q_OBJECT
public:
    Table_Editor(const Table_Editor_Declaration &declaration, Program_State &state,
                 Messenger &messages, QWidget *parent);
    ~Table_Editor() override;

    void Set_Lang() override;

    int Table_Count() const { return int(models_.size()); }
    Grid_Model *Table(int table) const { return models_.at(table); }
    Grid_View *View(int table) const { return views_.at(table); }
    int Visible_Table() const;
    bool Copied(int table) const { return copied_.at(table); }

    // A button after the row buttons of the band.
    void Add_Band_Button(QPushButton *button);
    // `area` above the pages, `area_height` high at first, with a splitter between
    // them, and `title` just above the pages.
    void Place_Above_Tables(QWidget *area, QWidget *title, int area_height);

    // Saving keeps the rows up to the first blank key; a blank key above filled rows
    // (Insert Row makes one) would drop them. Shows the first such row and says so.
    bool Check_Rows_In_Use();

    // The visible table's rows in use to a CSV file, and rows from one into it.
    void Export_CSV();
    void Import_CSV();

    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();
    virtual void Btn_OKClick() = 0;
    // Loads the window's data; runs each time the window opens.
    virtual void FormShow() = 0;

    QTabWidget *PC_Tables;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;
    QPushButton *Btn_DelRow;
    QPushButton *Btn_InsRow;
    QPushButton *Btn_CopyRow;
    QPushButton *Btn_PasteRow;
    QToolButton *Btn_CSV;

protected:
    void showEvent(QShowEvent *event) override;
    void Clear_Copied_Flags();

    // Every table from `path`, a row-element file holding the tables in declaration
    // order; a missing file leaves them as they are. A file that cannot be read, or
    // holds more rows than a table has now, is reported as Load_Failed or
    // Rows_Left_Out do.
    void Load_Row_File(const QString &path);
    // The window's file could not be read: shows why. OK then asks before replacing it.
    void Load_Failed(const QString &path, const QString &reason);
    // `count` rows of the window's file did not fit in its tables: says so. OK then
    // asks before replacing the file, which would lose them.
    void Rows_Left_Out(const QString &path, int count);
    // For FormShow: the file about to be loaded has no problem yet.
    void Reset_Load_Problem() { load_problem_ = Load_Problem::None; }
    // For OK: true when the rows passed the window's checks and the file was read in
    // full or the user agrees to replace it. The question comes after the checks, so a
    // failed check does not ask it every time.
    bool May_Save(bool checks_passed) { return checks_passed && May_Replace_File(); }
    // OK's last step: the rows in use of every table into `path`, a row-element file,
    // then the window closes with OK; when the file cannot be written the window says
    // why and stays open.
    void Save_Rows_And_Close(const QString &path, const QString &root, const QString &version);

    Program_State &state_;
    Messenger &messages_;

private:
    // True when the file was read in full or the user agrees to replace it.
    bool May_Replace_File();
    QStringList Data_Headers(int table) const;
    bool Fixed_Rows() const { return !declaration_.row_buttons; }
    // The row that fills a table below the rows a CSV file gave.
    QStringList Empty_Row(int table) const;
    // Whether an import would overwrite something the user may want to keep.
    bool Holds_Data(int table) const;

    Table_Editor_Declaration declaration_;
    enum class Load_Problem
    {
        None,
        Unreadable,
        Rows_Left_Out
    };
    Load_Problem load_problem_ = Load_Problem::None;
    QAction *export_csv_;
    QAction *import_csv_;
    Title_Band *title_;
    QSplitter *body_;
    QVBoxLayout *tables_area_;
    QHBoxLayout *band_;
    QList<Grid_Model *> models_;
    QList<Grid_View *> views_;
    QList<bool> copied_;
};
