#pragma once

#include "TOPC_UA_Server.h"
#include "common/Table_Editor.h"

class QLabel;
class TFOPC_UA_Add_Server;
class TFOPC_UA_Scan_Server;

// The OPC UA servers of the active configuration and, for the selected server, the
// variables the device reads from it and writes to it.
class TFOPC_UA_Client_Access : public Table_Editor
{
    Q_OBJECT
public:
    enum Table_Index
    {
        Read = 0,
        Write = 1
    };

    TFOPC_UA_Client_Access(Program_State &state, Messenger &messages,
                           TFOPC_UA_Add_Server &add_server, TFOPC_UA_Scan_Server &scan_server,
                           QWidget *parent);
    ~TFOPC_UA_Client_Access() override;

    void Set_Lang() override;
    void FormShow() override;
    void Btn_OKClick() override;

    void Show_OPC_UA_Server_List();
    void Show_OPC_UA_Var_List();
    void Erase_OPC_UA_Var_R_List();
    void Erase_OPC_UA_Var_W_List();
    // Writes the variables tables back into the lists of the server they show.
    void Save_Variable_in_Read();
    void Save_Variable_in_Write();
    bool Controllo_Dati();
    void Delete_Server_Var_OPC_UA();

    void Add_Server();
    void Modify_Server();
    void Btn_Delete_ServerClick();
    void Scan_Server();
    void Btn_AutoPositionClick();

    // Index of the server on the selected row of the server table, or -1.
    int Selected_Server() const;
    void Select_Server_Row(int row);

    QList<TOPC_UA_Server> OPC_UA_Server_List;
    // The server whose lists the variables tables show; -1 when they show none.
    int Ind_Server = -1;

    Grid_Model *Server_Table;
    Grid_View *ACG_OPC_UA_Server;
    QLabel *L_Server_List_Title;
    QLabel *L_Variables_List_Title;
    QPushButton *Btn_Add_Server;
    QPushButton *Btn_Modify_Server;
    QPushButton *Btn_Delete_Server;
    QPushButton *Btn_Scan_Server;
    QPushButton *Btn_AutoPosition;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Every command commits first, so that no edit in a table is ever lost.
    void Commit_Tables();
    void Commit_Table(int table);
    void Server_Row_Changed();
    void Focus_Changed(QWidget *old, QWidget *now);
    void Load_File();
    void Server_To_Fields(const TOPC_UA_Server &server);
    void Fields_To_Server(TOPC_UA_Server &server) const;

    // Adds the scanned variables marked in `column` to one list of the selected server
    // (whose table also shows `held`), after asking `question` when the list holds
    // variables already.
    void Add_Scanned_Variables(QList<TOPC_UA_Variable> &list, Row_Table &held, int column,
                               int question, int too_many);

    TFOPC_UA_Add_Server &add_server_;
    TFOPC_UA_Scan_Server &scan_server_;
    bool rebuilding_server_table_ = false;
};
