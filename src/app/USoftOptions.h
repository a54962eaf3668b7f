#pragma once

#include "common/Window_Registry.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class Click_Label;
class Messenger;
class Program_State;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
class Title_Band;
class Version_Query;
namespace Version_Check {
struct Server;
}

// The software options: the user-interface language, the use of the internet with the
// update check, and the two table options. A language picked here changes every
// window's texts at once; the choices become settings only with OK.
class TFSoftOptions : public QDialog, public Language_Window
{
    Q_OBJECT
public:
    // `change_language` gives every window the texts of the table (the main window's
    // Change_Language); `server` is where the update check asks.
    TFSoftOptions(Program_State &state, Messenger &messages, const Version_Check::Server &server,
                  std::function<void()> change_language, QWidget *parent);
    ~TFSoftOptions() override;

    void Set_Lang() override;
    // Prepares the dialog from the program state; runs each time it is shown.
    void FormShow();
    void Create_Lang_List();
    void Update_Lang_Page(int page);
    // Paging, for Btn_Next and Btn_Prev.
    void Btn_NextClick(QObject *sender);
    // Picks the language of `slot` (1 to 6) of the page in view, after asking.
    void LangClick(int slot);
    void Update_CheckBox();
    // Asks the server now; the answer shows in LL_Check_Update when it comes.
    void Btn_Check_UpdateClick();
    void LL_Check_UpdateLinkClick();
    void Btn_OKClick();

    QString Language_In_Use;
    QStringList SL_Languages;
    int Show_Page = 1;

    QTabWidget *PC_Options;
    QWidget *TS_Language;
    QWidget *TS_Con_Options;
    QWidget *TS_Soft_Settings;
    QLabel *L_Sel_Lang;
    QList<Click_Label *> I_L; // I_L1 ... I_L6
    QList<Click_Label *> L_L; // L_L1 ... L_L6
    QPushButton *Btn_Prev;
    QLabel *L_Page_Lang;
    QPushButton *Btn_Next;
    QCheckBox *CB_En_Con;
    QCheckBox *CB_Update;
    QPushButton *Btn_Check_Update;
    Click_Label *LL_Check_Update;
    QCheckBox *CB_Soft_Set_Jump_Table;
    QCheckBox *CB_DoubleClick_Auto_Size;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Create_Language_Page();
    void Create_Connection_Page();
    void Create_Settings_Page();
    void Show_Flag(Click_Label *picture, const QString &language);
    void Show_Check_Result(bool newer);

    Program_State &state_;
    Messenger &messages_;
    const Version_Check::Server &server_;
    std::function<void()> change_language_;
    Title_Band *title_;
    Version_Query *check_;
    bool check_found_newer_ = false;
};
