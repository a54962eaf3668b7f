// SNMP_Trap.xml on arbitrary bytes: the editor's reader with the checks of OK, the
// MIB writer's, and the image compiler's (the other project files missing).
#include "Fuzz_Files.h"
#include "image/USaveBincc.h"
#include "snmp/Mib_Writer.h"
#include "snmp/SNMP_Trap_File.h"
#include "snmp/SNMP_Validation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = Fuzz_Files::Path(QStringLiteral("SNMP_Trap.xml"));
    Fuzz_Files::Write(path, Fuzz_Files::Bytes(data, size));
    SNMP_Trap_File::Tables tables;
    QString error;
    if (SNMP_Trap_File::Read(path, tables, &error))
        SNMP_Validation::Controllo_dati(tables.read, tables.write);
    Mib_Writer::Entries entries;
    if (Mib_Writer::Collect_MIB_Entries(path, entries, &error))
        Mib_Writer::MIB_Text(entries);
    USaveBincc::Compile_Image(USaveBincc::Project_Files{
        .par_gen = Fuzz_Files::Path(QStringLiteral("none/ParGen.xml")),
        .opc_ua_client = Fuzz_Files::Path(QStringLiteral("none/OPC_UA_Client.xml")),
        .snmp_trap = path});
    return 0;
}
