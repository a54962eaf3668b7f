#pragma once

#include <map>

// A window whose texts come from the text table.
class Language_Window
{
public:
    virtual ~Language_Window() = default;
    virtual void Set_Lang() = 0;
};

// The windows in the order in which a change of language reaches them.
enum class Window_Id
{
    VelmoraFirmWare,
    New_Project,
    OpenConf,
    SoftOptions,
    Boot,
    ParGen,
    OPC_UA_Client_Access,
    OPC_UA_Add_Server,
    OPC_UA_Scan_Server,
    BACnetSlaveSetAccess,
    BACnet_Eng_Unit,
    ProfinetFileName,
    ReceiveCAN,
    TransmitCAN,
    Set_PDO_Access,
    Set_SDO_Client_Access,
    Set_SDO_Server_Access,
    DMXDefVal,
    ReceiveJ1939,
    TransmitJ1939,
    ReceiveNMEA,
    TransmitNMEA,
    SNMP_Trap_Access,
    KNXAccess,
    MQTT_Set_Topic,
    TopicTemplate,
    Data_Array_Map,
};

class Window_Registry
{
public:
    void Join(Window_Id id, Language_Window *window) { windows_[id] = window; }
    void Leave(Window_Id id) { windows_.erase(id); }

    void Set_Lang_All() const
    {
        for (const auto &[id, window] : windows_)
            window->Set_Lang();
    }

private:
    std::map<Window_Id, Language_Window *> windows_;
};
