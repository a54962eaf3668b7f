// The image compiler over a configuration directory of fuzzed project files. The
// input holds ParGen.xml, OPC_UA_Client.xml and SNMP_Trap.xml in that order,
// separated by the byte 0x1D; a file the input does not reach is missing.
#include "Fuzz_Files.h"
#include "image/Data_Array_Map.h"
#include "image/USaveBincc.h"
#include "language/Text_Table.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString dir = Fuzz_Files::Path(QStringLiteral("configuration"));
    static const bool made = QDir().mkpath(dir + QStringLiteral("/bin"));
    (void)made;
    const USaveBincc::Project_Files files = USaveBincc::Project_Files::In(dir);
    const QList<QByteArray> parts = Fuzz_Files::Bytes(data, size).split('\x1d');
    const QString paths[] = {files.par_gen, files.opc_ua_client, files.snmp_trap};
    for (int i = 0; i < 3; ++i) {
        if (i < parts.size())
            Fuzz_Files::Write(paths[i], parts.at(i));
        else
            QFile::remove(paths[i]);
    }
    const USaveBincc::Compile_Result result = USaveBincc::Compile_Image(files);
    if (result.image) {
        USaveBincc::Write_Failure failure;
        USaveBincc::Write_Image_Files(dir, *result.image, &failure);
    }
    QString error;
    static const Text_Table texts = [] {
        Text_Table english;
        english.Build_English();
        return english;
    }();
    if (const std::optional<Data_Array_Map::Map> map = Data_Array_Map::Read(dir, &error))
        Data_Array_Map::Text(*map, texts);
    return 0;
}
