/*
 * Strips leading and trailing spaces in place, for narrow and wide text through one template.
 */
#include "charts/common/TrimBlanks.h"

#include <cstring>
#include <cwchar>

namespace {

std::size_t Length(const char* text) { return std::strlen(text); }
std::size_t Length(const wchar_t* text) { return std::wcslen(text); }

// Returns the index of the last kept character: "  ab " becomes "ab" and gives 1; null, empty or
// all-space text gives -1.
template <class Char>
int TrimBlanksOf(Char* text)
{
    if (!text) return -1;
    std::size_t lead = 0;
    while (text[lead] == Char(' ')) ++lead;
    // The rest moves to the front, terminator included.
    if (lead > 0) std::memmove(text, text + lead, (Length(text + lead) + 1) * sizeof(Char));
    int last = static_cast<int>(Length(text)) - 1;
    while (last >= 0 && text[last] == Char(' ')) text[last--] = Char(0);
    return last;
}

}  // namespace

int TrimBlanks(char* text) { return TrimBlanksOf(text); }

int TrimBlanks(wchar_t* text) { return TrimBlanksOf(text); }
