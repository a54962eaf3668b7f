#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <vector>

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

// The windows of the program, each made on its first request rather than at start:
// most of them are never opened in a session, and making them all would hold up the
// first window. A window made late takes its texts from the text table as it is made,
// so it shows the language of that moment; from then on it stays (its parent owns it)
// and a change of language reaches it in the fixed order of `Window_Id`.
class Window_Registry
{
public:
    template <typename T> using Maker = std::function<T *()>;

    // Announces the window of object name `name`, made by `make` when first asked for.
    // `order`: its place among the windows a language change reaches.
    template <typename T> void Offer(const QString &name, Window_Id order, Maker<T> make)
    {
        static_assert(std::is_base_of_v<QObject, T>);
        static_assert(std::is_base_of_v<Language_Window, T>,
                      "a window outside the language order is offered without one");
        Entry entry = Make_Entry<T>(name, std::move(make));
        entry.order = order;
        entry.language = [](QObject *window) -> Language_Window * {
            return static_cast<T *>(window);
        };
        entries_.push_back(std::move(entry));
    }
    // A window whose texts do not follow the language.
    template <typename T> void Offer(const QString &name, Maker<T> make)
    {
        static_assert(std::is_base_of_v<QObject, T>);
        entries_.push_back(Make_Entry<T>(name, std::move(make)));
    }

    // A window that exists already (the main window) joins the language order.
    void Join(Window_Id id, Language_Window *window) { languages_[id] = window; }

    // The window of type T, made now if it does not exist yet.
    template <typename T> T &Get() { return *static_cast<T *>(Made(Find(typeid(T)))); }
    // The window of that object name, made now if it does not exist yet; nullptr when
    // no window has the name.
    QObject *Get(const QString &name)
    {
        for (Entry &entry : entries_) {
            if (entry.name == name)
                return Made(entry);
        }
        return nullptr;
    }
    // The window of type T if it was made, else nullptr; makes nothing.
    template <typename T> T *Existing() const
    {
        for (const Entry &entry : entries_) {
            if (entry.type == typeid(T))
                return static_cast<T *>(entry.made);
        }
        return nullptr;
    }

    // The object names of every window offered, made or not, sorted.
    QStringList Names() const
    {
        QStringList names;
        for (const Entry &entry : entries_)
            names.append(entry.name);
        names.sort();
        return names;
    }

    // Reaches the windows that exist; one made later takes the texts of its moment.
    void Set_Lang_All() const
    {
        for (const auto &[id, window] : languages_)
            window->Set_Lang();
    }

private:
    struct Entry
    {
        QString name;
        std::type_index type;
        std::function<QObject *()> make;
        std::optional<Window_Id> order;
        std::function<Language_Window *(QObject *)> language;
        QObject *made = nullptr;
    };

    template <typename T> static Entry Make_Entry(const QString &name, Maker<T> make)
    {
        return Entry{
            name,         typeid(T), [make = std::move(make)]() -> QObject * { return make(); },
            std::nullopt, {},        nullptr};
    }

    Entry &Find(std::type_index type)
    {
        for (Entry &entry : entries_) {
            if (entry.type == type)
                return entry;
        }
        // Asking for a window nobody offered is a fault of the program, not of its input.
        qFatal("Window_Registry: no window of type %s was offered", type.name());
    }

    QObject *Made(Entry &entry)
    {
        if (!entry.made) {
            // A window may ask for the windows it opens while it is made; entries are
            // only added by Offer, so `entry` stays where it is meanwhile.
            QObject *window = entry.make();
            entry.made = window;
            if (entry.order)
                languages_[*entry.order] = entry.language(window);
        }
        return entry.made;
    }

    std::vector<Entry> entries_;
    std::map<Window_Id, Language_Window *> languages_;
};
