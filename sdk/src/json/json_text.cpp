#include "json_text.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace Json::detail {
namespace {

void widen(std::wstring& out, const char* begin, const char* end)
{
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(end - begin));
    wchar_t* p = out.data() + at;
    while (begin != end) *p++ = static_cast<wchar_t>(*begin++);
}

// Yields the UTF-16 units of a wide text one by one; characters above U+FFFF as their pairs.
class Utf16Units {
public:
    Utf16Units(const wchar_t* p, const wchar_t* end) : m_p(p), m_end(end) {}

    bool next(unsigned& unit)
    {
        if (m_low != 0) {
            unit = m_low;
            m_low = 0;
            return true;
        }
        if (m_p == m_end) return false;
        auto c = static_cast<std::uint32_t>(*m_p++);
        if (c > 0x10FFFF) c = 0xFFFD;
        if (c < 0x10000) {
            unit = c;
            return true;
        }
        c -= 0x10000;
        unit = 0xD800 + (c >> 10);
        m_low = 0xDC00 + (c & 0x3FF);
        return true;
    }

private:
    const wchar_t* m_p;
    const wchar_t* m_end;
    unsigned m_low { 0 };
};

constexpr std::uint64_t kTenTo8 = 100000000ull;
constexpr std::uint64_t kTenTo16 = 10000000000000000ull;
constexpr std::uint64_t kTenTo17 = 100000000000000000ull;
constexpr std::uint64_t kZeroDigits = 0x3030303030303030ull;

void store(char* at, std::uint64_t bytes) { std::memcpy(at, &bytes, sizeof(bytes)); }

// The eight decimal digits of a number below 10^8 as the values 0 to 9 in eight bytes, the
// first digit in the lowest byte: four digits in each half, two in each quarter, then one in
// each byte, each step a multiplication instead of a division.
std::uint64_t digitBytes(std::uint32_t value)
{
    const std::uint64_t fours = (value / 10000) | (std::uint64_t(value % 10000) << 32);
    const std::uint64_t hundreds = ((fours * 10486) >> 20) & ((std::uint64_t(0x7F) << 32) | 0x7F);
    const std::uint64_t twos = ((fours - hundreds * 100) << 16) + hundreds;
    const std::uint64_t tens = ((twos * 103) >> 10) & 0x000F000F000F000Full;
    return tens + ((twos - tens * 10) << 8);
}

// A number below 10^8 without leading zeros; writes eight bytes.
char* putUpTo8(char* out, std::uint32_t value)
{
    const std::uint64_t digits = digitBytes(value);
    const int leading = digits != 0 ? std::countr_zero(digits) / 8 : 7;
    store(out, (digits + kZeroDigits) >> (8 * leading));
    return out + 8 - leading;
}

char* put8(char* out, std::uint32_t value)
{
    store(out, digitBytes(value) + kZeroDigits);
    return out + 8;
}

char* putUnsigned(char* out, std::uint64_t value)
{
    if (value < kTenTo8) return putUpTo8(out, static_cast<std::uint32_t>(value));
    if (value < kTenTo16) {
        out = putUpTo8(out, static_cast<std::uint32_t>(value / kTenTo8));
        return put8(out, static_cast<std::uint32_t>(value % kTenTo8));
    }
    const std::uint64_t rest = value % kTenTo16;
    out = putUpTo8(out, static_cast<std::uint32_t>(value / kTenTo16));
    out = put8(out, static_cast<std::uint32_t>(rest / kTenTo8));
    return put8(out, static_cast<std::uint32_t>(rest % kTenTo8));
}

// The 17 significant digits of "%.17g" for reals written without an exponent, from 1e-4 up
// to below 1e16, rounded from the exact binary value, ties to even as printf rounds; sets the
// decimal exponent of the first digit. The value times a power of ten is exact in 128 bits
// there, so the digits come from integer arithmetic. 0 for values outside that range.
std::uint64_t plainDigits(double value, int& exponent)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0 || biased == 0x7FF) return 0;  // subnormal, zero, not finite
    const std::uint64_t mantissa = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int binaryExponent = biased - 1075;  // |value| = mantissa * 2^binaryExponent
    const double magnitude = value < 0 ? -value : value;
    if (!(magnitude >= 1e-4 && magnitude < 1e16)) return 0;

    static constexpr std::uint64_t kPowers[] = { 1ull,
                                                 10ull,
                                                 100ull,
                                                 1000ull,
                                                 10000ull,
                                                 100000ull,
                                                 1000000ull,
                                                 10000000ull,
                                                 100000000ull,
                                                 1000000000ull,
                                                 10000000000ull,
                                                 100000000000ull,
                                                 1000000000000ull,
                                                 10000000000000ull,
                                                 100000000000000ull,
                                                 1000000000000000ull,
                                                 10000000000000000ull,
                                                 100000000000000000ull,
                                                 1000000000000000000ull,
                                                 10000000000000000000ull };
    using Wide = unsigned __int128;
    // The decimal exponent: a guess from the binary one (floor of its times log10 2), one
    // more when the value reaches the next power, then corrected on the exact digits.
    exponent = ((binaryExponent + 52) * 78913) >> 18;
    if (exponent + 1 >= 0 ? magnitude >= static_cast<double>(kPowers[exponent + 1])
                          : magnitude * static_cast<double>(kPowers[-(exponent + 1)]) >= 1.0)
        ++exponent;
    exponent = exponent < -4 ? -4 : (exponent > 15 ? 15 : exponent);
    for (;;) {
        const int scale = 16 - exponent;  // 1 .. 20
        // The scaled value is mantissa * 10^scale * 2^binaryExponent.
        Wide scaled = Wide(mantissa);
        if (scale > 19)
            scaled *= Wide(kPowers[19]) * 10;
        else
            scaled *= kPowers[scale];
        bool roundUp = false;
        if (binaryExponent >= 0) {
            scaled <<= binaryExponent;
        } else {
            const int shift = -binaryExponent;
            const Wide rest = scaled & ((Wide(1) << shift) - 1);
            const Wide half = Wide(1) << (shift - 1);
            scaled >>= shift;
            roundUp = rest > half || (rest == half && (scaled & 1) != 0);
        }
        if (scaled < kTenTo16) {
            if (exponent == -4) return 0;
            --exponent;
            continue;
        }
        if (scaled >= kTenTo17) {
            ++exponent;
            continue;
        }
        std::uint64_t digits = static_cast<std::uint64_t>(scaled) + (roundUp ? 1 : 0);
        if (digits == kTenTo17) {
            digits = kTenTo16;
            ++exponent;
        }
        return digits;
    }
}

// 17 digits, the first of them at 10^exponent (-4 to 16), as "%.17g" writes them without an
// exponent: trailing zeros and a trailing decimal point dropped.
char* putPlainReal(char* out, std::uint64_t digits, int exponent)
{
    const auto first = static_cast<unsigned>(digits / kTenTo16);
    const std::uint64_t rest = digits - first * kTenTo16;
    const std::uint64_t high = digitBytes(static_cast<std::uint32_t>(rest / kTenTo8));
    const std::uint64_t low = digitBytes(static_cast<std::uint32_t>(rest % kTenTo8));
    // The digits, then room that the copies below may read.
    char text[40] = {};
    text[0] = static_cast<char>('0' + first);
    store(text + 1, high + kZeroDigits);
    store(text + 9, low + kZeroDigits);
    const int last = low != 0 ? 16 - std::countl_zero(low) / 8 : (high != 0 ? 8 - std::countl_zero(high) / 8 : 0);
    if (exponent >= 0) {
        std::memcpy(out, text, 17);
        if (last <= exponent) return out + exponent + 1;
        std::memcpy(out + exponent + 2, text + exponent + 1, 16);
        out[exponent + 1] = '.';
        return out + last + 2;
    }
    std::memcpy(out, "0.000", 5);
    std::memcpy(out + 1 - exponent, text, 17);
    return out + 2 - exponent + last;
}

}  // namespace

char* formatInteger(char* buffer, LargestInt value)
{
    if (value >= 0) return putUnsigned(buffer, static_cast<std::uint64_t>(value));
    *buffer = '-';
    return putUnsigned(buffer + 1, 0 - static_cast<std::uint64_t>(value));
}

char* formatUnsigned(char* buffer, LargestUInt value) { return putUnsigned(buffer, value); }

char* formatReal(char* buffer, double value)
{
    int exponent = 0;
    if (const std::uint64_t digits = plainDigits(value, exponent)) {
        if (value < 0) *buffer++ = '-';
        return putPlainReal(buffer, digits, exponent);
    }
    // to_chars with precision 17 is "%.17g" without a locale, so no comma can appear.
    return std::to_chars(buffer, buffer + kNumberRoom, value, std::chars_format::general, 17).ptr;
}

void appendInteger(std::wstring& out, LargestInt value)
{
    char buffer[kNumberRoom];
    widen(out, buffer, formatInteger(buffer, value));
}

void appendUnsigned(std::wstring& out, LargestUInt value)
{
    char buffer[kNumberRoom];
    widen(out, buffer, formatUnsigned(buffer, value));
}

void appendReal(std::wstring& out, double value)
{
    char buffer[kNumberRoom];
    widen(out, buffer, formatReal(buffer, value));
}

int compareUtf16BytesFrom(const wchar_t* a, std::size_t aLength, const wchar_t* b, std::size_t bLength, std::size_t i)
{
    // A character above U+FFFF sorts by its surrogate bytes; a lone surrogate stored
    // beside it may even match them, so walk unit by unit from here.
    Utf16Units ua(a + i, a + aLength);
    Utf16Units ub(b + i, b + bLength);
    for (;;) {
        unsigned x = 0, y = 0;
        const bool hasA = ua.next(x);
        const bool hasB = ub.next(y);
        if (!hasA || !hasB) return hasA ? 1 : (hasB ? -1 : 0);
        if (x != y) return byteKey(x) < byteKey(y) ? -1 : 1;
    }
}

}  // namespace Json::detail
