// C run-time items with Windows' rules, independent of the user's locale.
//
// Number readers skip leading white space, take an optional sign and read as far as the text
// is a number; a text that does not begin with a number reads as 0. Overflow clamps to the
// type's limits. Case-insensitive comparisons fold ASCII letters only, as the C locale does.
//
// rand/srand: the Windows generator (range 0..32767) with per-thread state; every thread
// starts at seed 1. libplatform exports them, so every library's rand/srand resolve here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/wintypes.h"

// Windows' RAND_MAX, matching what rand() returns here.
#undef RAND_MAX
#define RAND_MAX 0x7fff

int _wtoi(const wchar_t* text);
LONG _wtol(const wchar_t* text);
long long _wtoi64(const wchar_t* text);
double _wtof(const wchar_t* text);

int _wcsicmp(const wchar_t* a, const wchar_t* b);
int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t count);
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t count);

namespace platform {

// wcstol-style readers: `end` (when given) receives where reading stopped, or `text` when
// nothing was read. Base 0 reads "0x" as hex and a leading 0 as octal; base 16 allows "0x".
std::int64_t WcsToInt64(const wchar_t* text, const wchar_t** end, int base);
std::uint64_t WcsToUInt64(const wchar_t* text, const wchar_t** end, int base);
LONG WcsToLong(const wchar_t* text, const wchar_t** end, int base);
ULONG WcsToULong(const wchar_t* text, const wchar_t** end, int base);
double WcsToDouble(const wchar_t* text, const wchar_t** end);

// Seeds this thread's rand() generator; thread start-up calls it with its own seed.
void SeedThreadRandom(unsigned seed);

}  // namespace platform
