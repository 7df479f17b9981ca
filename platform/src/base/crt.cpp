/*
 * Converts wide text to numbers, compares text ignoring ASCII case and makes random numbers. The
 * integer converters share ReadInteger, which turns sign and digits into a 64-bit magnitude; the
 * signed ones then clamp it through ClampSigned, while the unsigned ones check their limit
 * themselves. Out-of-range integers set errno to ERANGE, and the integer converters do not clear
 * it, so a caller who tests errno must reset it first. The random state is one number per thread,
 * shared by SeedThreadRandom, srand and rand.
 */
#include "platform/crt.h"

#include <locale.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

bool IsSpace(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

// 99 lies above the largest base, 36, so the single test "value < base" also stops the scan at the
// closing NUL.
int DigitValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'z') return c - L'a' + 10;
    if (c >= L'A' && c <= L'Z') return c - L'A' + 10;
    return 99;
}

template <class C>
C FoldAscii(C c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<C>(c + ('a' - 'A')) : c;
}

// Reads sign and magnitude; `overflow` is set when the magnitude passed 2^64-1.
const wchar_t* ReadInteger(const wchar_t* text, int base, bool& negative, std::uint64_t& magnitude, bool& overflow)
{
    negative = false;
    magnitude = 0;
    overflow = false;
    // A null text or bad base yields magnitude 0 with the end at the start; errno stays as it was.
    if (!text || base < 0 || base == 1 || base > 36) return text;
    const wchar_t* p = text;
    while (IsSpace(*p)) ++p;
    if (*p == L'-' || *p == L'+') negative = *p++ == L'-';
    // The prefix counts only when a hex digit follows: "0x1F" gives 31, but "0xg" reads just the
    // "0" and stops at the 'x'.
    if ((base == 0 || base == 16) && p[0] == L'0' && (p[1] == L'x' || p[1] == L'X') && DigitValue(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        base = p[0] == L'0' ? 8 : 10;
    }
    const wchar_t* digits = p;
    for (; DigitValue(*p) < base; ++p) {
        const unsigned d = static_cast<unsigned>(DigitValue(*p));
        // This is magnitude * base + d > UINT64_MAX, rearranged so that it cannot wrap. The scan
        // goes on after an overflow, so the end still lands behind the whole number.
        if (magnitude > (UINT64_MAX - d) / static_cast<unsigned>(base)) overflow = true;
        else magnitude = magnitude * static_cast<unsigned>(base) + d;
    }
    // Without digits the end is the original text, not the place after blanks and sign.
    return p == digits ? text : p;
}

std::int64_t ClampSigned(bool negative, std::uint64_t magnitude, bool overflow, std::int64_t lo, std::int64_t hi)
{
    if (negative) {
        // Gets the size of lo without negating lo itself, which would overflow for INT64_MIN. For
        // INT32_MIN it gives 2147483648.
        const std::uint64_t limit = static_cast<std::uint64_t>(-(lo + 1)) + 1;
        if (overflow || magnitude > limit) {
            errno = ERANGE;
            return lo;
        }
        // A magnitude of 2^63 does not fit a signed 64-bit number, so that case returns lo
        // directly.
        return magnitude == limit ? lo : -static_cast<std::int64_t>(magnitude);
    }
    if (overflow || magnitude > static_cast<std::uint64_t>(hi)) {
        errno = ERANGE;
        return hi;
    }
    return static_cast<std::int64_t>(magnitude);
}

locale_t CLocale()
{
    // Created once on first use and kept for the life of the process.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

// Windows' generator: state * 214013 + 2531011, bits 16..30 of the state.
thread_local unsigned t_randState = 1;

}  // namespace

std::int64_t WcsToInt64(const wchar_t* text, const wchar_t** end, int base)
{
    bool negative, overflow;
    std::uint64_t magnitude;
    const wchar_t* stop = ReadInteger(text, base, negative, magnitude, overflow);
    if (end) *end = stop;
    return ClampSigned(negative, magnitude, overflow, INT64_MIN, INT64_MAX);
}

std::uint64_t WcsToUInt64(const wchar_t* text, const wchar_t** end, int base)
{
    bool negative, overflow;
    std::uint64_t magnitude;
    const wchar_t* stop = ReadInteger(text, base, negative, magnitude, overflow);
    if (end) *end = stop;
    if (overflow) {
        errno = ERANGE;
        return UINT64_MAX;
    }
    // A minus sign wraps, as in the C library: "-1" gives UINT64_MAX and no error.
    return negative ? 0 - magnitude : magnitude;
}

LONG WcsToLong(const wchar_t* text, const wchar_t** end, int base)
{
    bool negative, overflow;
    std::uint64_t magnitude;
    const wchar_t* stop = ReadInteger(text, base, negative, magnitude, overflow);
    if (end) *end = stop;
    return static_cast<LONG>(ClampSigned(negative, magnitude, overflow, INT32_MIN, INT32_MAX));
}

ULONG WcsToULong(const wchar_t* text, const wchar_t** end, int base)
{
    bool negative, overflow;
    std::uint64_t magnitude;
    const wchar_t* stop = ReadInteger(text, base, negative, magnitude, overflow);
    if (end) *end = stop;
    // The limit applies to the magnitude before the sign, so "-1" passes and becomes 4294967295.
    if (overflow || magnitude > UINT32_MAX) {
        errno = ERANGE;
        return UINT32_MAX;
    }
    return static_cast<ULONG>(negative ? 0 - magnitude : magnitude);
}

double WcsToDouble(const wchar_t* text, const wchar_t** end)
{
    if (end) *end = text;
    if (!text) return 0.0;
    const wchar_t* p = text;
    while (IsSpace(*p)) ++p;
    // Only ASCII can be part of a number; the C library reads the ASCII run in the C locale.
    std::string ascii;
    // Each wide character becomes exactly one byte, which lets the end pointer below be computed
    // from a byte offset. A run longer than 4096 characters is cut.
    for (const wchar_t* q = p; *q > 0 && *q < 0x80 && ascii.size() < 4096; ++q) ascii += static_cast<char>(*q);
    char* stop = nullptr;
    const double v = strtod_l(ascii.c_str(), &stop, CLocale());
    if (stop == ascii.c_str()) return 0.0;
    if (end) *end = p + (stop - ascii.c_str());
    return v;
}

void SeedThreadRandom(unsigned seed) { t_randState = seed; }

}  // namespace platform

int _wtoi(const wchar_t* text) { return platform::WcsToLong(text, nullptr, 10); }
LONG _wtol(const wchar_t* text) { return platform::WcsToLong(text, nullptr, 10); }
long long _wtoi64(const wchar_t* text) { return platform::WcsToInt64(text, nullptr, 10); }
double _wtof(const wchar_t* text) { return platform::WcsToDouble(text, nullptr); }

int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t count)
{
    // Two nulls are equal, and a null sorts before any text.
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    for (size_t i = 0; i < count; ++i) {
        const wchar_t ca = platform::FoldAscii(a[i]);
        const wchar_t cb = platform::FoldAscii(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
        // Both characters are equal here, so a NUL ends both texts. _wcsicmp passes SIZE_MAX and
        // depends on this.
        if (ca == 0) break;
    }
    return 0;
}

int _wcsicmp(const wchar_t* a, const wchar_t* b) { return _wcsnicmp(a, b, SIZE_MAX); }

int _strnicmp(const char* a, const char* b, size_t count)
{
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    for (size_t i = 0; i < count; ++i) {
        // Compared as unsigned, so bytes from 0x80 up sort after ASCII.
        const auto ca = platform::FoldAscii(static_cast<unsigned char>(a[i]));
        const auto cb = platform::FoldAscii(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) break;
    }
    return 0;
}

int _stricmp(const char* a, const char* b) { return _strnicmp(a, b, SIZE_MAX); }

// Replace the C library's generator for the whole process (interposed through libplatform).
extern "C" int rand() noexcept
{
    // Unsigned arithmetic wraps by design. From state 1 the next state is 2745024, and the result
    // is 41.
    platform::t_randState = platform::t_randState * 214013u + 2531011u;
    return static_cast<int>((platform::t_randState >> 16) & 0x7FFF);
}

extern "C" void srand(unsigned seed) noexcept { platform::t_randState = seed; }
