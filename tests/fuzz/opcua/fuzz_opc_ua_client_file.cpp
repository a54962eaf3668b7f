// OPC_UA_Client.xml on arbitrary bytes: the editor's reader and the image compiler's
// (the other project files missing).
#include "Fuzz_Files.h"
#include "image/USaveBincc.h"
#include "opcua/OPC_UA_Client_File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = Fuzz_Files::Path(QStringLiteral("OPC_UA_Client.xml"));
    Fuzz_Files::Write(path, Fuzz_Files::Bytes(data, size));
    QList<TOPC_UA_Server> servers;
    QString error;
    OPC_UA_Client_File::Load(path, servers, &error);
    USaveBincc::Compile_Image(USaveBincc::Project_Files{
        .par_gen = Fuzz_Files::Path(QStringLiteral("none/ParGen.xml")),
        .opc_ua_client = path,
        .snmp_trap = Fuzz_Files::Path(QStringLiteral("none/SNMP_Trap.xml"))});
    return 0;
}
