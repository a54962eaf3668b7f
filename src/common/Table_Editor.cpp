/*
 * Builds a dialog with one tab page per declared table, and keeps a model, a view and a copied
 * flag per table in three lists in the same order as the pages, so one page index serves all of
 * them. Each time the window shows, the views take the program's options and the subclass's
 * FormShow loads the data, typically through Load_Row_File, which records any load problem. OK in
 * the subclass then goes through May_Save, which asks before replacing a file that was read only
 * in part or not at all, and then through Save_Rows_And_Close. CSV export and import and the four
 * row buttons all act on the visible page.
 */
#include "Table_Editor.h"

#include "Atomic_File.h"
#include "Csv.h"
#include "File_Message.h"
#include "Grid_Model.h"
#include "Grid_Rows.h"
#include "Grid_View.h"
#include "Look.h"
#include "Messenger.h"
#include "Row_File.h"
#include "Table_Csv.h"
#include "Title_Band.h"
#include "common/Program_State.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Followed by the row number.
constexpr int Blank_Key_Row_Text = 1108;
constexpr int Rows_Left_Out_Text = 1110;
constexpr int Replace_Partly_Read_Text = 1109;
constexpr int Export_CSV_Text = 1111;
constexpr int Import_CSV_Text = 1112;
constexpr int CSV_Hint_Text = 1113;
constexpr int Lines_Not_Taken_Text = 1114;
constexpr int Replace_Rows_Text = 1115;
constexpr int File_Too_Large_Text = 1119;
constexpr int Unclosed_Quote_Text = 1120;
constexpr int No_Row_Taken_Text = 1121;
constexpr int More_Lines_Text = 1122;
// The first lines not taken say enough; a long list would not fit on the screen.
constexpr int Most_Lines_Listed = 20;
const QString CSV_Filter = QStringLiteral("CSV (*.csv)");

} // namespace

Table_Editor::Table_Editor(const Table_Editor_Declaration &declaration, Program_State &state,
                           Messenger &messages, QWidget *parent)
    : QDialog(parent), state_(state), messages_(messages), declaration_(declaration)
{
    setObjectName(declaration.object_name);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    Look::Apply_Window_Style(this);
    resize(declaration.client_size);

    title_ = new Title_Band(state_.SW_Code, this);
    body_ = new QSplitter(Qt::Vertical, this);
    body_->setChildrenCollapsible(false);
    auto *tables = new QWidget(body_);
    tables_area_ = new QVBoxLayout(tables);
    tables_area_->setContentsMargins(0, 0, 0, 0);
    PC_Tables = new QTabWidget(tables);
    PC_Tables->setObjectName(QStringLiteral("PC_Tables"));
    PC_Tables->setTabBarAutoHide(true); // a window of one table shows no page tab
    tables_area_->addWidget(PC_Tables);
    body_->addWidget(tables);
    // Appending in declaration order keeps models_, views_, copied_ and the tab indices aligned.
    // Set_Lang and Load_Row_File rely on table i of declaration.tables being page i.
    for (const Grid_Declaration *table : declaration.tables) {
        auto *model = new Grid_Model(*table, this);
        auto *view = new Grid_View(model, PC_Tables);
        models_.append(model);
        views_.append(view);
        copied_.append(false);
        // The tab text is left empty here and filled in by Set_Lang.
        PC_Tables->addTab(view, QString());
    }

    Btn_OK = Look::Band_Button("Btn_OK", this);
    Btn_Cancel = Look::Band_Button("Btn_Cancel", this);
    Btn_DelRow = Look::Band_Button("Btn_DelRow", this);
    Btn_InsRow = Look::Band_Button("Btn_InsRow", this);
    Btn_CopyRow = Look::Band_Button("Btn_CopyRow", this);
    Btn_PasteRow = Look::Band_Button("Btn_PasteRow", this);
    // The CSV menu button sits in the title band, not in the bottom band, and opens its two
    // actions as soon as it is pressed.
    Btn_CSV = new QToolButton(title_);
    Btn_CSV->setObjectName(QStringLiteral("Btn_CSV"));
    Btn_CSV->setPopupMode(QToolButton::InstantPopup);
    Btn_CSV->setText(QStringLiteral("CSV"));
    export_csv_ = new QAction(this);
    import_csv_ = new QAction(this);
    Btn_CSV->addAction(export_csv_);
    Btn_CSV->addAction(import_csv_);
    title_->Add_Right(Btn_CSV);
    connect(export_csv_, &QAction::triggered, this, &Table_Editor::Export_CSV);
    connect(import_csv_, &QAction::triggered, this, &Table_Editor::Import_CSV);

    band_ = new QHBoxLayout;
    band_->setContentsMargins(16, 6, 16, 6);
    band_->setSpacing(8);
    for (QPushButton *button :
         {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow})
        band_->addWidget(button);
    // Add_Band_Button inserts before this last item, so added buttons follow the row buttons and
    // the stretch keeps every button at the left.
    band_->addStretch();
    // With row_buttons false the four row buttons are still made and connected but stay hidden,
    // and Set_Lang leaves their texts unset.
    for (QPushButton *button : {Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow})
        button->setVisible(declaration.row_buttons);
    Look::Stack_Window(this, title_, body_, band_);

    connect(Btn_OK, &QPushButton::clicked, this, &Table_Editor::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_DelRow, &QPushButton::clicked, this, &Table_Editor::Btn_DelRowClick);
    connect(Btn_InsRow, &QPushButton::clicked, this, &Table_Editor::Btn_InsRowClick);
    connect(Btn_CopyRow, &QPushButton::clicked, this, &Table_Editor::Btn_CopyRowClick);
    connect(Btn_PasteRow, &QPushButton::clicked, this, &Table_Editor::Btn_PasteRowClick);
}

Table_Editor::~Table_Editor() = default;

void Table_Editor::Set_Lang()
{
    const Table_Editor_Texts &t = declaration_.texts;
    setWindowTitle(state_.Text(t.caption));
    Look::Set_Text(title_->L_SW_Desc, state_.Text(t.description));
    QList<QPair<QPushButton *, QPair<int, int>>> buttons{{Btn_OK, {t.ok, t.ok_hint}},
                                                         {Btn_Cancel, {t.cancel, t.cancel_hint}}};
    if (declaration_.row_buttons) {
        buttons += {{Btn_DelRow, {t.delete_row, t.delete_row_hint}},
                    {Btn_InsRow, {t.insert_row, t.insert_row_hint}},
                    {Btn_CopyRow, {t.copy_row, t.copy_row_hint}},
                    {Btn_PasteRow, {t.paste_row, t.paste_row_hint}}};
    }
    for (const auto &[button, texts] : buttons) {
        button->setText(state_.Text(texts.first));
        Look::Set_Hint(button, state_.Text(texts.second));
    }
    export_csv_->setText(state_.Text(Export_CSV_Text));
    import_csv_->setText(state_.Text(Import_CSV_Text));
    Look::Set_Hint(Btn_CSV, state_.Text(CSV_Hint_Text));
    for (int table = 0; table < Table_Count(); ++table) {
        const Grid_Declaration &declaration = Table(table)->Declaration();
        // A negative text number means the declaration carries a fixed text instead, and the same
        // holds for the column headers below.
        PC_Tables->setTabText(table, declaration.page_text >= 0 ? state_.Text(declaration.page_text)
                                                                : declaration.page_caption);
        for (int column = 0; column < declaration.Column_Count(); ++column) {
            const Grid_Column &descriptor = declaration.Column(column);
            const QString header = descriptor.header_text >= 0 ? state_.Text(descriptor.header_text)
                                                               : descriptor.fixed_header;
            // Column 0 never gets a hint, and Data_Headers skips it as well, so only columns from
            // 1 count as data columns.
            const QString hint = column > 0 && descriptor.hint_text >= 0
                                     ? state_.Text(descriptor.hint_text)
                                     : QString();
            Table(table)->Set_Header(column, header, hint);
        }
    }
}

void Table_Editor::Add_Band_Button(QPushButton *button)
{
    // Takes OK's current size so that the added button matches the rest of the band.
    button->setFixedSize(Btn_OK->size());
    // Without this, an added button that has focus could become the dialog's default and take the
    // Enter key from OK.
    button->setAutoDefault(false);
    // count() - 1 is the stretch that the constructor added last.
    band_->insertWidget(band_->count() - 1, button);
}

void Table_Editor::Place_Above_Tables(QWidget *area, QWidget *title, int area_height)
{
    // Splitter index 0 is now the area and index 1 the tables, and the stretch factors below refer
    // to these indices.
    body_->insertWidget(0, area);
    tables_area_->insertWidget(0, title);
    tables_area_->setContentsMargins(8, 0, 8, 0);
    // The tables are where the work is: they take what the window gains.
    body_->setStretchFactor(0, 0);
    body_->setStretchFactor(1, 1);
    // The tables get what is left of the window height, but never less than the area: in a window
    // 600 high, an area of 200 gives {200, 400}, and in one 300 high it gives {200, 200}.
    body_->setSizes({area_height, std::max(height() - area_height, area_height)});
}

int Table_Editor::Visible_Table() const
{
    return PC_Tables->currentIndex();
}

void Table_Editor::showEvent(QShowEvent *event)
{
    // The options are read on every show, so a change made while the window was hidden takes
    // effect the next time it opens; FormShow runs afterwards, with the views already set.
    for (Grid_View *view : views_)
        view->Set_Options(state_.Jump_Field_Tables, state_.Auto_Size_Columns);
    FormShow();
    QDialog::showEvent(event);
}

void Table_Editor::Clear_Copied_Flags()
{
    copied_.fill(false);
}

bool Table_Editor::Check_Rows_In_Use()
{
    for (int table = 0; table < Table_Count(); ++table) {
        // Row 0 stands for no such row, since rows are numbered from 1.
        const int row = Table(table)->Blank_Key_Row_Before_Filled_Rows();
        if (row == 0)
            continue;
        // Switches to that page and puts the cursor on the blank key, so the user sees which row
        // needs filling.
        PC_Tables->setCurrentIndex(table);
        View(table)->Select_Cell(row, Table(table)->Declaration().key_column);
        messages_.Error(state_.Text(Blank_Key_Row_Text) + QString::number(row));
        return false;
    }
    return true;
}

void Table_Editor::Load_Row_File(const QString &path)
{
    // A missing file is not a problem: the tables keep their rows and load_problem_ stays as it
    // was.
    if (!QFileInfo::exists(path))
        return;
    QList<Row_File::Table> tables;
    for (int table = 0; table < Table_Count(); ++table)
        tables.append(Row_File::Table{.declaration = declaration_.tables.at(table),
                                      .row_limit = Table(table)->Last_Row()});
    QString error;
    if (!Row_File::Read(path, tables, &error)) {
        // When the read fails, no table is changed.
        Load_Failed(path, error);
        return;
    }
    int left_out = 0;
    for (int table = 0; table < Table_Count(); ++table) {
        Table(table)->Load_Rows(tables.at(table).rows);
        // Left-out rows are summed over all tables into one warning, so 3 from one table and 2
        // from another are reported as 5.
        left_out += tables.at(table).rows_left_out;
    }
    if (left_out > 0)
        Rows_Left_Out(path, left_out);
}

void Table_Editor::Load_Failed(const QString &path, const QString &reason)
{
    // Remembered for May_Replace_File, which asks before OK overwrites the file.
    load_problem_ = Load_Problem::Unreadable;
    messages_.Error(File_Message(state_.Texts, Cannot_Read_Text, path, reason));
}

void Table_Editor::Rows_Left_Out(const QString &path, int count)
{
    // Remembered for May_Replace_File, so OK asks before overwriting the file and losing those
    // rows.
    load_problem_ = Load_Problem::Rows_Left_Out;
    messages_.Warning(Fill_Numbers(state_.Text(Rows_Left_Out_Text), {count}) +
                      QDir::toNativeSeparators(path));
}

bool Table_Editor::May_Replace_File()
{
    if (load_problem_ == Load_Problem::None)
        return true;
    // A file that could not be read is asked about with the window's own question, and one whose
    // rows did not all fit with the shared partly-read text.
    const int question = load_problem_ == Load_Problem::Unreadable ? declaration_.replace_question
                                                                   : Replace_Partly_Read_Text;
    // Any answer other than Yes keeps the file and blocks the save.
    return messages_.Question(state_.Text(question)) == Messenger::Answer::Yes;
}

QStringList Table_Editor::Data_Headers(int table) const
{
    QStringList headers;
    // Starts at column 1, so the list has Column_Count() - 1 headers, one per data column, which
    // matches the fields of Empty_Row.
    for (int column = 1; column < Table(table)->Column_Count(); ++column)
        headers.append(Table(table)->Header(column));
    return headers;
}

QStringList Table_Editor::Empty_Row(int table) const
{
    // A table of fixed rows has no empty row: each row stands for one item of the
    // device, and one the file lacks holds what its attributes give when missing.
    if (Fixed_Rows())
        return Table(table)->Declaration().Missing_Row();
    // One empty field per data column.
    QStringList row(Table(table)->Column_Count() - 1);
    // When inserted rows are marked, the first data field gets the same mark that Insert Row
    // gives. The isEmpty check covers a table with no data column.
    if (declaration_.insert_marks_row && !row.isEmpty())
        row[0] = Checked;
    return row;
}

bool Table_Editor::Holds_Data(int table) const
{
    const Grid_Model &model = *Table(table);
    const QStringList empty = Empty_Row(table);
    for (int row = 1; row <= model.Last_Row(); ++row) {
        // In a table of fixed rows every row exists, so only a row that differs from its missing
        // values counts as data; otherwise the model decides whether a row is used.
        if (Fixed_Rows() ? model.Row_Texts(row) != empty : model.Row_Is_Used(row))
            return true;
    }
    return false;
}

void Table_Editor::Export_CSV()
{
    const int table = Visible_Table();
    QString path = messages_.Save_File_Name(state_.Active_Conf_Dir, CSV_Filter);
    if (path.isEmpty())
        return;
    // Only a name without any suffix gets .csv added: "rows" becomes "rows.csv", while "rows.txt"
    // is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    const QByteArray csv = Csv::Write(
        Table_Csv::Export(Data_Headers(table),
                          Fixed_Rows() ? Table(table)->All_Rows() : Table(table)->Rows_In_Use()));
    QString error;
    // A failed write is only reported, and the table is not touched either way.
    if (!Save_File_Atomically(path, csv, &error))
        messages_.Error(File_Message(state_.Texts, Cannot_Write_Text, path, error));
}

void Table_Editor::Import_CSV()
{
    const int table = Visible_Table();
    const QString path = messages_.Open_File_Name(state_.Active_Conf_Dir, CSV_Filter);
    if (path.isEmpty())
        return;
    QFile file(path);
    // A CSV of a table is small; a file much larger is not one.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024 * 1024) {
        // isOpen tells the two failures apart: a file that opened was refused for its size, and
        // one that did not open gets the system's reason.
        messages_.Error(
            File_Message(state_.Texts, Cannot_Read_Text, path,
                         file.isOpen() ? state_.Text(File_Too_Large_Text) : file.errorString()));
        return;
    }
    const Csv::Read_Result csv = Csv::Read(file.readAll());
    // An unclosed quote rejects the whole file before any line is matched to the table, and the
    // message names the line that Csv::Read reports.
    if (csv.unclosed_quote_line > 0) {
        messages_.Error(File_Message(
            state_.Texts, Cannot_Read_Text, path,
            Fill_Numbers(state_.Text(Unclosed_Quote_Text), {csv.unclosed_quote_line})));
        return;
    }
    Grid_Model &model = *Table(table);
    // At most Last_Row rows are taken, which is the table's current row count, so an import never
    // adds rows to the table.
    const Table_Csv::Imported imported = Table_Csv::Import(
        model.Declaration(), Data_Headers(table), csv.lines, csv.line_numbers, model.Last_Row());
    QStringList refused;
    // Only the first Most_Lines_Listed refusals are put into words: with 25 refusals, 20 are
    // listed and the More_Lines text gets 5.
    for (const Table_Csv::Refusal &refusal : imported.refused.mid(0, Most_Lines_Listed))
        refused.append(Table_Csv::Refusal_Text(refusal, state_.Texts));
    if (imported.refused.size() > Most_Lines_Listed)
        refused.append(Fill_Numbers(state_.Text(More_Lines_Text),
                                    {int(imported.refused.size()) - Most_Lines_Listed}));
    // The user learns what the file lacks before deciding to replace rows with it.
    if (imported.rows.isEmpty()) {
        // Nothing is replaced, and the refusals, if any, explain why no line was taken.
        messages_.Warning(state_.Text(No_Row_Taken_Text) +
                          (refused.isEmpty() ? QString() : u'\n' + refused.join(u'\n')));
        return;
    }
    if (!refused.isEmpty())
        messages_.Warning(state_.Text(Lines_Not_Taken_Text) + u'\n' + refused.join(u'\n'));
    // An empty table is replaced without asking, because && stops at Holds_Data and the question
    // only comes when it is true.
    if (Holds_Data(table) &&
        messages_.Question(state_.Text(Replace_Rows_Text)) != Messenger::Answer::Yes)
        return;
    Row_Table rows = imported.rows;
    // Pads the rows to the full row count so that Set_Rows overwrites every row from 1: 3 imported
    // rows in a table of 10 get 7 empty rows, which clears what was below them.
    while (rows.size() < model.Last_Row())
        rows.append(Empty_Row(table));
    model.Set_Rows(1, rows);
}

void Table_Editor::Save_Rows_And_Close(const QString &path, const QString &root,
                                       const QString &version)
{
    QList<Row_File::Table> tables;
    // Each table saves only its rows in use, including tables of fixed rows.
    for (int table = 0; table < Table_Count(); ++table)
        tables.append({&Table(table)->Declaration(), Table(table)->Rows_In_Use()});
    QString error;
    if (!Row_File::Write(path, root, version, tables, &error)) {
        messages_.Error(File_Message(state_.Texts, Cannot_Write_Text, path, error));
        return;
    }
    // The window closes only after the write succeeded; on failure it stays open with the edits
    // intact.
    accept();
}

void Table_Editor::Btn_DelRowClick()
{
    const int table = Visible_Table();
    const int row = View(table)->Selected_Row();
    // A Selected_Row below 1 means no row is selected, and each row button checks for this.
    if (row < 1)
        return;
    // The row number follows the question text.
    const QString question = state_.Text(declaration_.texts.delete_question) + QString::number(row);
    if (messages_.Question(question) == Messenger::Answer::Yes)
        Grid_Delete_Row(*Table(table), row);
}

void Table_Editor::Btn_InsRowClick()
{
    const int table = Visible_Table();
    const int row = View(table)->Selected_Row();
    if (row >= 1)
        Grid_Insert_Row(*Table(table), row, declaration_.insert_marks_row);
}

void Table_Editor::Btn_CopyRowClick()
{
    const int table = Visible_Table();
    const int row = View(table)->Selected_Row();
    if (row < 1)
        return;
    Grid_Copy_Row(*Table(table), row, state_.Row_Copy_Buffer);
    // The copy buffer lives in the program state and is shared by all tables, so only the table
    // copied from last keeps its flag.
    Clear_Copied_Flags();
    copied_[table] = true;
}

void Table_Editor::Btn_PasteRowClick()
{
    const int table = Visible_Table();
    const int row = View(table)->Selected_Row();
    if (row >= 1)
        Grid_Paste_Row(*Table(table), row, copied_.at(table), state_.Row_Copy_Buffer, messages_,
                       state_.Texts);
}
