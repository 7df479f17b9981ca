#include "combos/CodeOrder.h"

#include <algorithm>

namespace zrctrls {

namespace {

// The UTF-16 code units of one code point: one, or a surrogate pair.
int Units(wchar_t c, unsigned (&out)[2])
{
    const auto cp = static_cast<unsigned>(c);
    if (cp < 0x10000u) {
        out[0] = cp;
        return 1;
    }
    const unsigned v = cp - 0x10000u;
    out[0] = 0xD800u + ((v >> 10) & 0x3FFu);
    out[1] = 0xDC00u + (v & 0x3FFu);
    return 2;
}

}  // namespace

bool Utf16Less::operator()(const std::wstring& a, const std::wstring& b) const
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        unsigned ua[2];
        unsigned ub[2];
        const int na = Units(a[i], ua);
        const int nb = Units(b[i], ub);
        if (ua[0] != ub[0]) return ua[0] < ub[0];
        // Same high surrogate: the low ones decide (both are pairs here).
        if (na == 2 && nb == 2) return ua[1] < ub[1];
        return na < nb;
    }
    return a.size() < b.size();
}

void SortUtf16(std::vector<std::wstring>& texts) { std::stable_sort(texts.begin(), texts.end(), Utf16Less()); }

std::wstring AsciiUpper(const std::wstring& text)
{
    std::wstring out(text);
    for (wchar_t& c : out) c = AsciiUpper(c);
    return out;
}

}  // namespace zrctrls
