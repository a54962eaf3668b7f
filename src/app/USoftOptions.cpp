/*
 * The options dialog has three tabs: a language chosen from paged flags, internet and update
 * options with a version check on demand, and two table options. Each showing copies the language
 * and the options from the program state into the dialog, lists the language files and aborts any
 * running check. The ticks and the chosen language go back into the state only in Btn_OKClick.
 * Picking a language loads its texts into the state at once and calls change_language_.
 * Update_CheckBox runs again after every tick change and every change in the check's state, so the
 * update controls stay consistent.
 */
#include "USoftOptions.h"

#include "Version_Check.h"
#include "Web_Addresses.h"
#include "common/Click_Label.h"
#include "common/Look.h"
#include "common/Messenger.h"
#include "common/Program_State.h"
#include "common/Title_Band.h"
#include "language/Language_File.h"
#include "language/Language_List.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QHideEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

constexpr int Client_Width = 509;
constexpr int Client_Height = 373;
constexpr int Flag_Size = 48;
// These tables hold two columns and three rows, so Language_List::Per_Page must not exceed 6.
constexpr int Slot_Left[2] = {24, 264};
constexpr int Slot_Top[3] = {34, 88, 142};
constexpr int Paging_Top = 196;
constexpr int Paging_Button_Width = 90;
constexpr int Paging_Height = 25;

// A flag picture as the platform draws a transparent bitmap: unscaled from its top
// left corner, the colour of its bottom left pixel see-through. Null when the file
// is no picture.
QPixmap Flag_Picture(const QString &path)
{
    QImage image(path);
    if (image.isNull())
        return {};
    // The picture is converted first, so pixel() and the raw scan lines below give 32-bit ARGB
    // values that compare with qRgba.
    image.convertTo(QImage::Format_ARGB32);
    // The key colour is read before the crop below, so it comes from the bottom left pixel of the
    // whole picture, not of its 48 by 48 corner.
    const QRgb see_through = image.pixel(0, image.height() - 1);
    // What a smaller picture does not cover stays see-through.
    image = image.copy(0, 0, Flag_Size, Flag_Size);
    for (int y = 0; y < image.height(); ++y) {
        // After the crop, each line holds Flag_Size QRgb pixels. Only pixels exactly equal to the
        // key colour, alpha included, become fully transparent.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == see_through)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return QPixmap::fromImage(image);
}

QCheckBox *Make_Check_Box(const char *name, int left, int top, QWidget *parent)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->move(left, top);
    return box;
}

QPushButton *Make_Button(const char *name, const QRect &place, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    return button;
}

} // namespace

TFSoftOptions::TFSoftOptions(Program_State &state, Messenger &messages,
                             const Version_Check::Server &server,
                             std::function<void()> change_language, QWidget *parent)
    : QDialog(parent), state_(state), messages_(messages), server_(server),
      change_language_(std::move(change_language)), check_(new Version_Query(this))
{
    setObjectName(QStringLiteral("FSoftOptions"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Look::Apply_Window_Style(this);
    setFixedSize(Client_Width, Client_Height);

    title_ = new Title_Band(state_.SW_Code, this);
    title_->setGeometry(0, 0, Client_Width, Title_Band::Height);
    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    PC_Options->setGeometry(8, Title_Band::Height + 8, Client_Width - 16, 250);
    Create_Language_Page();
    Create_Connection_Page();
    Create_Settings_Page();

    // OK and Cancel sit at the bottom right, 8 pixels apart: 509 - 216 = 293 and 509 - 108 = 401,
    // each 100 pixels wide.
    Btn_OK = Make_Button("Btn_OK", QRect(Client_Width - 216, Client_Height - 38, 100, 28), this);
    // Enter anywhere in the dialog presses OK.
    Btn_OK->setDefault(true);
    Btn_Cancel =
        Make_Button("Btn_Cancel", QRect(Client_Width - 108, Client_Height - 38, 100, 28), this);
    connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(check_, &Version_Query::Finished, this, &TFSoftOptions::Show_Check_Result);

    PC_Options->setCurrentWidget(TS_Con_Options);
    Set_Lang();
}

TFSoftOptions::~TFSoftOptions() = default;

void TFSoftOptions::Create_Language_Page()
{
    // The page is created without a parent; addTab gives it to the tab widget, which then owns it.
    TS_Language = new QWidget;
    TS_Language->setObjectName(QStringLiteral("TS_Language"));
    PC_Options->addTab(TS_Language, QString());

    L_Sel_Lang = Look::Plain_Label(TS_Language);
    L_Sel_Lang->setObjectName(QStringLiteral("L_Sel_Lang"));
    L_Sel_Lang->move(16, 10);
    // Slots 1 to 3 down the left column, 4 to 6 down the right one.
    for (int slot = 1; slot <= Language_List::Per_Page; ++slot) {
        // For example, slot 5 gives column (5 - 1) / 3 = 1 at left 264 and row (5 - 1) % 3 = 1 at
        // top 88.
        const int left = Slot_Left[(slot - 1) / 3];
        const int top = Slot_Top[(slot - 1) % 3];
        auto *picture = new Click_Label(TS_Language);
        picture->setObjectName(QStringLiteral("I_L%1").arg(slot));
        picture->setGeometry(left, top, Flag_Size, Flag_Size);
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto *name = new Click_Label(TS_Language);
        name->setObjectName(QStringLiteral("L_L%1").arg(slot));
        name->move(left + Flag_Size + 8, top + 16);
        name->setCursor(Qt::PointingHandCursor);
        picture->setCursor(Qt::PointingHandCursor);
        // slot is captured by value, so the flag and the name both report their own slot, counted
        // from 1.
        connect(picture, &Click_Label::Clicked, this, [this, slot] { LangClick(slot); });
        connect(name, &Click_Label::Clicked, this, [this, slot] { LangClick(slot); });
        I_L.append(picture);
        L_L.append(name);
    }

    Btn_Prev = Make_Button("Btn_Prev", QRect(16, Paging_Top, Paging_Button_Width, Paging_Height),
                           TS_Language);
    // Next is aligned to the right of the tab widget's width, and the page label fills the gap
    // between the two buttons.
    const int next_left = PC_Options->width() - 20 - Paging_Button_Width;
    Btn_Next = Make_Button(
        "Btn_Next", QRect(next_left, Paging_Top, Paging_Button_Width, Paging_Height), TS_Language);
    L_Page_Lang = Look::Plain_Label(TS_Language);
    L_Page_Lang->setObjectName(QStringLiteral("L_Page_Lang"));
    L_Page_Lang->setAlignment(Qt::AlignCenter);
    L_Page_Lang->setGeometry(16 + Paging_Button_Width, Paging_Top,
                             next_left - 16 - Paging_Button_Width, Paging_Height);
    // One handler serves both buttons and tells them apart by the captured pointer.
    for (QPushButton *button : {Btn_Prev, Btn_Next})
        connect(button, &QPushButton::clicked, this, [this, button] { Btn_NextClick(button); });
}

void TFSoftOptions::Create_Connection_Page()
{
    TS_Con_Options = new QWidget;
    TS_Con_Options->setObjectName(QStringLiteral("TS_Con_Options"));
    PC_Options->addTab(TS_Con_Options, QString());

    CB_En_Con = Make_Check_Box("CB_En_Con", 16, 16, TS_Con_Options);
    CB_Update = Make_Check_Box("CB_Update", 40, 42, TS_Con_Options);
    Btn_Check_Update = Make_Button("Btn_Check_Update", QRect(16, 82, 240, 28), TS_Con_Options);
    LL_Check_Update = new Click_Label(TS_Con_Options);
    LL_Check_Update->setObjectName(QStringLiteral("LL_Check_Update"));
    LL_Check_Update->move(16, 124);
    LL_Check_Update->hide();
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    connect(LL_Check_Update, &Click_Label::Clicked, this, &TFSoftOptions::LL_Check_UpdateLinkClick);
}

void TFSoftOptions::Create_Settings_Page()
{
    TS_Soft_Settings = new QWidget;
    TS_Soft_Settings->setObjectName(QStringLiteral("TS_Soft_Settings"));
    PC_Options->addTab(TS_Soft_Settings, QString());

    CB_Soft_Set_Jump_Table = Make_Check_Box("CB_Soft_Set_Jump_Table", 16, 16, TS_Soft_Settings);
    CB_DoubleClick_Auto_Size = Make_Check_Box("CB_DoubleClick_Auto_Size", 16, 42, TS_Soft_Settings);
    // Every tick reruns Update_CheckBox, including the two on the settings tab, though only the
    // first two boxes affect it.
    for (QCheckBox *box : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        connect(box, &QCheckBox::toggled, this, &TFSoftOptions::Update_CheckBox);
}

void TFSoftOptions::Set_Lang()
{
    setWindowTitle(state_.Text(300));
    Look::Set_Text(title_->L_SW_Desc, state_.Text(301));
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), state_.Text(302));
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), state_.Text(303));
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), state_.Text(319));
    Look::Set_Text(L_Sel_Lang, state_.Text(304));
    // Update_Lang_Page replaces this with the real page number and page count.
    L_Page_Lang->setText(state_.Text(305) + QStringLiteral("1") + state_.Text(306) +
                         QStringLiteral("1"));
    Btn_Prev->setText(state_.Text(307));
    Btn_Next->setText(state_.Text(308));
    CB_En_Con->setText(state_.Text(309));
    CB_Update->setText(state_.Text(310));
    for (QCheckBox *box : {CB_En_Con, CB_Update})
        box->adjustSize();
    Btn_Check_Update->setText(state_.Text(311));
    Btn_OK->setText(state_.Text(312));
    Btn_Cancel->setText(state_.Text(313));
    CB_Soft_Set_Jump_Table->setText(state_.Text(320));
    CB_DoubleClick_Auto_Size->setText(state_.Text(321));
    for (QCheckBox *box : {CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        box->adjustSize();
    // The result of a check shown in this language stays readable in the next one.
    if (!LL_Check_Update->isHidden())
        Look::Set_Text(LL_Check_Update, state_.Text(check_found_newer_ ? 314 : 315));
}

void TFSoftOptions::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

// A check still running belongs to this showing; its answer would come too late. A
// minimised window is still the same showing.
void TFSoftOptions::hideEvent(QHideEvent *event)
{
    // spontaneous() is true for hides by the window system, such as minimising. Only a hide by the
    // program, as after OK or Cancel, stops the check.
    if (!event->spontaneous()) {
        check_->Abort();
        // This runs again after Abort because the check button depends on check_->Running().
        Update_CheckBox();
    }
    QDialog::hideEvent(event);
}

void TFSoftOptions::FormShow()
{
    // The language in use starts from the settings; LangClick changes only this copy.
    Language_In_Use = state_.Language;
    Create_Lang_List();
    // A check from an earlier showing is aborted before the result label is hidden, so its answer
    // cannot appear in this showing.
    check_->Abort();
    Update_CheckBox();
    LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);
    CB_En_Con->setChecked(state_.Enable_Internet);
    CB_Update->setChecked(state_.Enable_Update);
    CB_Soft_Set_Jump_Table->setChecked(state_.Jump_Field_Tables);
    CB_DoubleClick_Auto_Size->setChecked(state_.Auto_Size_Columns);
    // This runs again after the ticks are set from the state, because setChecked emits toggled
    // only when a tick actually changes.
    Update_CheckBox();
}

void TFSoftOptions::Create_Lang_List()
{
    SL_Languages = Language_List::Files(state_.Language_Dirs());
    // Every showing starts on page 1.
    Show_Page = 1;
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::Update_Lang_Page(int page)
{
    const int files = int(SL_Languages.size());
    const int pages = Language_List::Page_Count(files);
    Look::Set_Text(L_Sel_Lang, state_.Text(304) + Language_In_Use);
    L_Page_Lang->setText(state_.Text(305) + QString::number(page) + state_.Text(306) +
                         QString::number(pages));
    // Prev is hidden on page 1 and Next on the last page, so a single page hides both.
    Btn_Prev->setVisible(page != 1);
    Btn_Next->setVisible(page != pages);
    // Shown_On_Page gives how many slots this page fills; the slots past that number are hidden.
    const int shown = Language_List::Shown_On_Page(files, page);
    for (int slot = 1; slot <= Language_List::Per_Page; ++slot) {
        Click_Label *picture = I_L.at(slot - 1);
        Click_Label *name = L_L.at(slot - 1);
        // An empty list shows no slot: there is nothing a click could pick.
        const bool used = slot <= shown;
        picture->setVisible(used);
        name->setVisible(used);
        if (!used)
            continue;
        // Entry maps the page and a slot counted from 1 to an index in SL_Languages.
        const QString language =
            Language_List::Name_Of(SL_Languages.at(Language_List::Entry(page, slot)));
        Look::Set_Text(name, language);
        // Show_Flag can hide the picture again when no flag loads, even though it was made visible
        // just above.
        Show_Flag(picture, language);
    }
}

void TFSoftOptions::Show_Flag(Click_Label *picture, const QString &language)
{
    // A flag that is missing or no picture falls back to the default flag, then to none.
    for (const QString &file :
         {language + QStringLiteral(".bmp"), QStringLiteral("DefaultFlag.bmp")}) {
        const QString path = Language_File::Find(state_.Language_Dirs(), file);
        if (path.isEmpty())
            continue;
        const QPixmap flag = Flag_Picture(path);
        if (flag.isNull())
            continue;
        picture->setPixmap(flag);
        return;
    }
    // The picture is cleared so that a flag from an earlier page does not stay on this slot.
    picture->clear();
    picture->hide();
}

void TFSoftOptions::Btn_NextClick(QObject *sender)
{
    const int pages = Language_List::Page_Count(int(SL_Languages.size()));
    // The page moves by at most one and never past the first or the last page; it is redrawn even
    // when it did not move.
    if (sender == Btn_Next && pages >= Show_Page + 1)
        ++Show_Page;
    else if (sender == Btn_Prev && Show_Page - 1 > 0)
        --Show_Page;
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::LangClick(int slot)
{
    const int entry = Language_List::Entry(Show_Page, slot);
    // A click on a slot past the end of the list, or on any slot of an empty list, does nothing.
    if (entry < 0 || entry >= SL_Languages.size())
        return;
    const QString language = Language_List::Name_Of(SL_Languages.at(entry));
    // The question is built from texts 316 to 318 around the language in use and the language
    // picked.
    const QString question =
        state_.Text(316) + Language_In_Use + state_.Text(317) + language + state_.Text(318);
    if (messages_.Question(question) != Messenger::Answer::Yes)
        return;
    Language_In_Use = language;
    // The settings keep their language until OK: the loader works on a copy of the name.
    QString loading = language;
    // The texts in state_.Texts change here, at once, even if the dialog is later cancelled.
    Language_File::Load_Language(state_.Language_Dirs(), loading, state_.Texts);
    // The callback runs after the new texts are loaded, so anything it relabels reads them.
    change_language_();
    // The page is redrawn so that its line for the language in use shows the new choice.
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::Update_CheckBox()
{
    const bool internet = CB_En_Con->isChecked();
    CB_Update->setEnabled(internet);
    // For example, with internet ticked and updates unticked, the update box can be used but the
    // check button stays disabled.
    Btn_Check_Update->setEnabled(internet && CB_Update->isChecked() && !check_->Running());
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    // The old result stays hidden until Show_Check_Result shows the new one.
    LL_Check_Update->hide();
    check_->Start(server_, state_.SW_Code);
    // This runs again after Start because the button depends on whether a check is running.
    Update_CheckBox();
}

void TFSoftOptions::Show_Check_Result(bool newer)
{
    // The result is kept so that Set_Lang can show it in the next language.
    check_found_newer_ = newer;
    // Only a newer version turns the label into a link, which LL_Check_UpdateLinkClick then opens
    // as the download page.
    LL_Check_Update->Show_As_Link(newer);
    Look::Set_Text(LL_Check_Update, state_.Text(newer ? 314 : 315));
    LL_Check_Update->show();
    Update_CheckBox();
}

void TFSoftOptions::LL_Check_UpdateLinkClick()
{
    if (LL_Check_Update->Is_Link())
        QDesktopServices::openUrl(Web_Addresses::Download_Page());
}

void TFSoftOptions::Btn_OKClick()
{
    // Only here does the language chosen in this dialog reach state_.Language.
    state_.Language = Language_In_Use;
    // A box that could not be used keeps its tick, and the tick is what counts.
    state_.Enable_Internet = CB_En_Con->isChecked();
    state_.Enable_Update = CB_Update->isChecked();
    state_.Jump_Field_Tables = CB_Soft_Set_Jump_Table->isChecked();
    state_.Auto_Size_Columns = CB_DoubleClick_Auto_Size->isChecked();
    accept();
}
