// The files of the sister device models on arbitrary bytes. The first byte picks
// the file; the rest is its contents, read as its editor reads it and put through
// the checks of OK, and through the generators that read it (EDS, EDE).
#include "Fuzz_Files.h"
#include "common/Row_File.h"
#include "models/BACnet_Tables.h"
#include "models/CAN_Frames.h"
#include "models/CANopen_Tables.h"
#include "models/DMX_Default_Values.h"
#include "models/EDS_File.h"
#include "models/J1939_Frames.h"
#include "models/KNX_Access.h"
#include "models/MQTT_Topics.h"
#include "models/NMEA_Frames.h"
#include "models/UBACnet_EDE_File.h"

#include <QDateTime>

#include <array>

namespace {

using Tables = QList<Row_File::Table>;

// Pairs the grids a file is read into with the checks run on them. An empty declaration list means
// Row_File is skipped, and the check reads the path itself.
struct Model
{
    QList<const Grid_Declaration *> declarations;
    // The path is passed too, for checks that read the file again (EDS, EDE, DMX). The tables hold
    // one entry per declaration, in declaration order.
    void (*check)(const QString &path, const Tables &tables);
};

// The index follows the model's declaration order. So 0 is its first grid (receive, read or
// publish) and 1 its second.
const Row_Table &Rows(const Tables &tables, int table)
{
    return tables.at(table).rows;
}

// There are thirteen entries, and the first input byte picks one modulo this count, so a byte of
// 13 selects the first entry again.
const std::array<Model, 13> &Models()
{
    static const std::array<Model, 13> models{{
        {{&CAN_Frames::Receive_Table()},
         [](const QString &, const Tables &t) { CAN_Frames::Check_Receive(Rows(t, 0)); }},
        {{&CAN_Frames::Transmit_Table()},
         [](const QString &, const Tables &t) {
             CAN_Frames::Check_Transmit(Rows(t, 0), CAN_Frames::This_Configuration);
         }},
        {{&J1939_Frames::Receive_Table()},
         [](const QString &, const Tables &t) { J1939_Frames::Check_Receive(Rows(t, 0)); }},
        {{&J1939_Frames::Transmit_Table()},
         [](const QString &, const Tables &t) { J1939_Frames::Check_Transmit(Rows(t, 0)); }},
        {{&NMEA_Frames::Receive_Table()},
         [](const QString &, const Tables &t) { NMEA_Frames::Check_Receive(Rows(t, 0)); }},
        {{&NMEA_Frames::Transmit_Table()},
         [](const QString &, const Tables &t) { NMEA_Frames::Check_Transmit(Rows(t, 0)); }},
        {{&CANopen_Tables::PDO::Receive_Table(), &CANopen_Tables::PDO::Transmit_Table()},
         [](const QString &path, const Tables &t) {
             CANopen_Tables::PDO::Check(Rows(t, 0), Rows(t, 1));
             EDS_File::Objects objects;
             if (!EDS_File::Read_PDOs(path, objects)) {
                 QStringList lines;
                 // EDS_Lines runs only when Read_PDOs returns false. A fixed time of the Unix
                 // epoch keeps the output independent of the clock.
                 EDS_File::EDS_Lines(objects, QDateTime::fromSecsSinceEpoch(0), lines);
             }
         }},
        {{&CANopen_Tables::SDO_Client::Read_Table(), &CANopen_Tables::SDO_Client::Write_Table()},
         [](const QString &, const Tables &t) {
             CANopen_Tables::SDO_Client::Check(Rows(t, 0), Rows(t, 1));
         }},
        {{&CANopen_Tables::SDO_Server::Read_Table(), &CANopen_Tables::SDO_Server::Write_Table()},
         [](const QString &path, const Tables &t) {
             CANopen_Tables::SDO_Server::Check(Rows(t, 0), Rows(t, 1));
             EDS_File::Objects objects;
             if (!EDS_File::Read_SDO_Indexes(path, objects)) {
                 QStringList lines;
                 EDS_File::EDS_Lines(objects, QDateTime::fromSecsSinceEpoch(0), lines);
                 // Takes the lines one step further than the PDO model, to the file's bytes.
                 EDS_File::EDS_Bytes(lines);
             }
         }},
        {{},
         [](const QString &path, const Tables &) {
             DMX_Default_Values::Loaded loaded;
             QString error;
             // The DMX file goes through its own reader rather than Row_File, with 512 passed to
             // it. Check runs only when Read returns true.
             if (DMX_Default_Values::Read(path, 512, loaded, &error))
                 DMX_Default_Values::Check(loaded.rows);
         }},
        {{&MQTT_Topics::Publish_Table(), &MQTT_Topics::Subscribe_Table()},
         [](const QString &, const Tables &t) {
             MQTT_Topics::Check_Publish(Rows(t, 0), MQTT_Topics::Publish_Table(),
                                        MQTT_Topics::Data_Bytes);
             MQTT_Topics::Check_Subscribe(Rows(t, 1), MQTT_Topics::Subscribe_Table(),
                                          MQTT_Topics::Data_Bytes);
         }},
        {{&KNX_Access::Write_Table()},
         [](const QString &, const Tables &t) { KNX_Access::Check(Rows(t, 0)); }},
        {{&BACnet_Tables::Read_Table(), &BACnet_Tables::Write_Table()},
         [](const QString &path, const Tables &t) {
             BACnet_Tables::Check(Rows(t, 0), Rows(t, 1), false);
             // The same rows are checked with both values of the last argument, so each branch the
             // flag selects is reached by one input.
             BACnet_Tables::Check(Rows(t, 0), Rows(t, 1), true);
             BACnet_EDE::EDE_Run run;
             QList<BACnet_EDE::TBACnet_EDE_Obj> objects;
             if (!BACnet_EDE::Collect_EDE_Objects(path, run, objects))
                 BACnet_EDE::EDE_Text(QStringLiteral("fuzz"), QDateTime::fromSecsSinceEpoch(0),
                                      objects);
         }},
    }};
    return models;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // With no byte there is nothing to pick a model with. A one-byte input still runs, writing an
    // empty file.
    if (size == 0)
        return 0;
    static const QString path = Fuzz_Files::Path(QStringLiteral("Model.xml"));
    // For example, a first byte of 27 gives 27 % 13 = 1, the CAN transmit model.
    const Model &model = Models().at(data[0] % Models().size());
    Fuzz_Files::Write(path, Fuzz_Files::Bytes(data + 1, size - 1));
    Tables tables;
    for (const Grid_Declaration *declaration : model.declarations)
        tables.append(Row_File::Table{.declaration = declaration});
    QString error;
    // A model without declarations goes straight to its check. Otherwise the check runs only when
    // Read returns true, so it never sees tables from a failed read.
    if (tables.isEmpty() || Row_File::Read(path, tables, &error))
        model.check(path, tables);
    return 0;
}
