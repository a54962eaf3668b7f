// The language-file reader on arbitrary bytes: any encoding guess, any line.
#include "Fuzz_Files.h"
#include "language/Language_File.h"
#include "language/Text_Table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = Fuzz_Files::Path(QStringLiteral("Fuzz.lng"));
    Fuzz_Files::Write(path, Fuzz_Files::Bytes(data, size));
    Text_Table table;
    table.Build_English();
    Language_File::Read(path, table);
    // Translated texts with "%d" of their own go through the same filling as the
    // built-in ones.
    for (int number = 0; number < table.Count(); number += 97)
        Fill_Numbers(table.Get(number), {1, 2});
    return 0;
}
