#include "json_text.h"

#include <bit>
#include <charconv>
#include <cstdint>

namespace Json::detail {
namespace {

void widen(std::wstring& out, const char* begin, const char* end)
{
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(end - begin));
    wchar_t* p = out.data() + at;
    while (begin != end) *p++ = static_cast<wchar_t>(*begin++);
}

template <typename Number>
void appendChars(std::wstring& out, Number value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    widen(out, buffer, result.ptr);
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

}  // namespace

void appendInteger(std::wstring& out, LargestInt value) { appendChars(out, value); }

void appendUnsigned(std::wstring& out, LargestUInt value) { appendChars(out, value); }

namespace {

constexpr std::uint64_t kTenTo16 = 10000000000000000ull;
constexpr std::uint64_t kTenTo17 = 100000000000000000ull;

// "%.17g" for reals written without an exponent, from 1e-4 up to below 1e16: 17 digits
// rounded from the exact binary value, ties to even as printf rounds. The value times a
// power of ten is exact in 128 bits there, so the digits come from integer arithmetic.
// Null for values outside that range.
char* formatPlainReal(char* out, double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0 || biased == 0x7FF) return nullptr;  // subnormal, zero, not finite
    const std::uint64_t mantissa = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int binaryExponent = biased - 1075;  // |value| = mantissa * 2^binaryExponent
    const double magnitude = value < 0 ? -value : value;
    if (!(magnitude >= 1e-4 && magnitude < 1e16)) return nullptr;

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
    int exponent = ((binaryExponent + 52) * 78913) >> 18;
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
        std::uint64_t digits = 0;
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
            if (exponent == -4) return nullptr;
            --exponent;
            continue;
        }
        if (scaled >= kTenTo17) {
            ++exponent;
            continue;
        }
        digits = static_cast<std::uint64_t>(scaled) + (roundUp ? 1 : 0);
        if (digits == kTenTo17) {
            digits = kTenTo16;
            ++exponent;
        }
        // 17 digits, the first of them at 10^exponent.
        char text[20];
        std::to_chars(text, text + sizeof(text), digits);
        int last = 16;
        while (last > 0 && text[last] == '0') --last;
        if (value < 0) *out++ = '-';
        if (exponent >= 0) {
            for (int i = 0; i <= exponent; ++i) *out++ = text[i];
            if (last > exponent) {
                *out++ = '.';
                for (int i = exponent + 1; i <= last; ++i) *out++ = text[i];
            }
        } else {
            *out++ = '0';
            *out++ = '.';
            for (int i = -1; i > exponent; --i) *out++ = '0';
            for (int i = 0; i <= last; ++i) *out++ = text[i];
        }
        return out;
    }
}

}  // namespace

char* formatReal(char* buffer, double value)
{
    if (char* end = formatPlainReal(buffer, value)) return end;
    // to_chars with precision 17 is "%.17g" without a locale, so no comma can appear.
    return std::to_chars(buffer, buffer + 32, value, std::chars_format::general, 17).ptr;
}

void appendReal(std::wstring& out, double value)
{
    char buffer[32];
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
