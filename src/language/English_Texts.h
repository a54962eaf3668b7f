#pragma once

#include <span>

struct English_Text
{
    int number;
    const char *text; // UTF-8
};

// The English texts that the build carries, in ascending number order.
std::span<const English_Text> English_Texts();
