#include "charts/common/TrimBlanks.h"

#include <cstring>

int TrimBlanks(char* text)
{
    if (!text) return -1;
    std::size_t lead = 0;
    while (text[lead] == ' ') ++lead;
    // The rest moves to the front, terminator included.
    if (lead > 0) std::memmove(text, text + lead, std::strlen(text + lead) + 1);
    int last = static_cast<int>(std::strlen(text)) - 1;
    while (last >= 0 && text[last] == ' ') text[last--] = '\0';
    return last;
}
