#include "sdk/util/DelimitedFields.h"

void GetDelimitedField(const wchar_t* text, wchar_t* buffer, int capacity, int field, wchar_t separator)
{
    if (!buffer || capacity <= 0) return;
    buffer[0] = L'\0';
    if (!text || field < 1) return;

    const wchar_t* start = text;
    for (int n = 1; n < field; ++n) {
        while (*start && *start != separator) ++start;
        if (!*start) return;
        ++start;
    }
    int written = 0;
    while (written < capacity - 1 && start[written] && start[written] != separator) {
        buffer[written] = start[written];
        ++written;
    }
    buffer[written] = L'\0';
}

int CountDelimitedFields(const wchar_t* text, wchar_t separator)
{
    if (!text || !*text) return 0;
    int separators = 0;
    const wchar_t* p = text;
    for (; *p; ++p) {
        if (*p == separator && p != text) ++separators;
    }
    const bool endsWithSeparator = p[-1] == separator;
    return separators + (endsWithSeparator ? 0 : 1);
}
