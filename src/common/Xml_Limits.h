#pragma once

#include <QtGlobal>

// What a project file may hold at most. No project file comes near these; a file
// beyond them is refused whole, so a crafted file cannot stall the program or fill
// its memory.
struct Xml_Limits
{
    int max_depth = 32;
    qint64 max_bytes = qint64(64) * 1024 * 1024;
    // Elements and attributes together: a few hundred bytes of memory each once read.
    qint64 max_nodes = 1000000;
};
