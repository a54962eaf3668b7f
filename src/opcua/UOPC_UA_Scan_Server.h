#pragma once

#include "OPC_UA_Search_Library.h"
#include "common/Grid_Declaration.h"
#include "common/Window_Registry.h"

#include <QDialog>

class Grid_Model;
class Grid_View;
class Messenger;
class Program_State;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QThread;
class QTimer;
class Title_Band;

// The variables the discovery library finds on one server, to be marked for the
// server's read and write lists. The scan runs on a worker thread: the window keeps
// repainting and can be closed while the library browses.
class TFOPC_UA_Scan_Server : public QDialog, public Language_Window
{
    Q_OBJECT
public:
    // `library_path`: the discovery library, without the platform's prefix and suffix.
    TFOPC_UA_Scan_Server(Program_State &state, const QString &library_path, QWidget *parent);
    ~TFOPC_UA_Scan_Server() override;

    void Set_Lang() override;
    void FormShow();
    void Timer_ScanTimer();
    void Show_Variables_List();
    void Erase_Table();
    // Marks (or clears) `column` in the rows the filter lets through.
    void Btn_SelectAllReadClick(int column, bool mark);
    // Hides the rows the filter does not let through.
    void Apply_Filter();
    // The rows of the table as OK hands them over: a row the filter hides counts as
    // marked for nothing, since the user cannot see what it would add.
    Row_Table Chosen_Rows() const;
    // A scan is about to start or still running.
    bool Scan_Pending() const;
    OPC_UA_Search_Library &Library() { return library_; }

    // The server to scan, set by the editor before each showing.
    Server_To_Discover Server;
    // The variables of the last scan, in the order the library returned them.
    QList<Discovered_Variable> List_Var;

    Grid_Model *Scan_Table;
    Grid_View *ACG_OPC_UA_Scan_Var;
    QLabel *LWaiting;
    QLabel *L_Scan_Problem;
    QLabel *L_Filter;
    QLineEdit *E_Filter;
    QComboBox *CB_Filter_Type;
    QComboBox *CB_Filter_Access;
    QTimer *Timer_Scan;
    QPushButton *Btn_OK, *Btn_Cancel, *Btn_SelectAllRead, *Btn_ClearAllRead, *Btn_SelectAllWrite,
        *Btn_ClearAllWrite;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Scan_Finished(const Scan_Result &result);
    void Enable_Buttons(bool enabled);

    Program_State &state_;
    // Owned here so that it outlives the scan that may still run when the window goes.
    OPC_UA_Search_Library library_;
    Title_Band *title_;
    QThread *scan_thread_ = nullptr;
    int showing_ = 0; // counts the showings, so a late result finds its own
};
