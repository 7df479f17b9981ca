#include "json_text.h"

#include <charconv>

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

// Byte order of a unit in little-endian storage: low byte first.
inline unsigned byteKey(unsigned unit) { return ((unit & 0xFF) << 8) | (unit >> 8); }

}  // namespace

void appendInteger(std::wstring& out, LargestInt value) { appendChars(out, value); }

void appendUnsigned(std::wstring& out, LargestUInt value) { appendChars(out, value); }

void appendReal(std::wstring& out, double value)
{
    // to_chars with precision 17 is "%.17g" without a locale, so no comma can appear.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 17);
    widen(out, buffer, result.ptr);
}

int compareUtf16Bytes(const wchar_t* a, std::size_t aLength, const wchar_t* b, std::size_t bLength)
{
    const std::size_t common = aLength < bLength ? aLength : bLength;
    std::size_t i = 0;
    while (i < common && a[i] == b[i]) ++i;
    if (i == common) return aLength < bLength ? -1 : (aLength > bLength ? 1 : 0);
    const auto ca = static_cast<std::uint32_t>(a[i]);
    const auto cb = static_cast<std::uint32_t>(b[i]);
    if (ca < 0x10000 && cb < 0x10000) return byteKey(ca) < byteKey(cb) ? -1 : 1;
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
