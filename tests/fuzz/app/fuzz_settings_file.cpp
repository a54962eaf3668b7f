// The settings file on arbitrary bytes.
#include "Fuzz_Files.h"
#include "app/Settings_File.h"
#include "common/Program_State.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = Fuzz_Files::Path(QStringLiteral("Velmora.xml"));
    // One state, rooted in the scratch directory, is built once and passed to every call of Read.
    static Program_State state(Fuzz_Files::Scratch().path());
    // Each input truncates the file, so nothing of an earlier input is left.
    Fuzz_Files::Write(path, Fuzz_Files::Bytes(data, size));
    Settings_File::Read(path, state);
    return 0;
}
