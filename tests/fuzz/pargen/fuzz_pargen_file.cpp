// ParGen.xml on arbitrary bytes, through every reader: the dialog's, those of the
// other device models, and the image compiler's (the other project files missing).
#include "Fuzz_Files.h"
#include "image/USaveBincc.h"
#include "models/DMX_Default_Values.h"
#include "pargen/ParGen_File.h"
#include "pargen/ParGen_Keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = Fuzz_Files::Path(QStringLiteral("ParGen.xml"));
    Fuzz_Files::Write(path, Fuzz_Files::Bytes(data, size));
    QString error;
    ParGen_File::Read_For_Dialog(path, &error);
    DMX_Default_Values::Channel_Count(path);
    QHash<QString, QString> texts;
    ParGen_File::Read_Model_Keys(path,
                                 {ParGen_Keys::BACnet_Desc_Chars_Limit, ParGen_Keys::BACnet_DEV_IDE,
                                  ParGen_Keys::BACnet_Ser_DEV_IDE, ParGen_Keys::BACnet_Type},
                                 texts, &error);
    USaveBincc::Compile_Image(USaveBincc::Project_Files{
        .par_gen = path,
        .opc_ua_client = Fuzz_Files::Path(QStringLiteral("none/OPC_UA_Client.xml")),
        .snmp_trap = Fuzz_Files::Path(QStringLiteral("none/SNMP_Trap.xml"))});
    return 0;
}
