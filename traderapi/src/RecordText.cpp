#include "RecordText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Veko::TraderApi {

void CopyGbkText(char* out, std::size_t width, std::string_view text)
{
    if (width == 0) return;
    std::size_t length = 0;
    while (length < text.size()) {
        const auto lead = static_cast<unsigned char>(text[length]);
        const auto trail = length + 1 < text.size() ? static_cast<unsigned char>(text[length + 1]) : 0;
        const std::size_t step = lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE ? 2 : 1;
        if (length + step > width - 1) break;
        length += step;
    }
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

void WriteClientId(char* out, std::size_t width, std::string_view investorId)
{
    const std::string text(investorId);
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    // The id is read as a 32-bit number; its magnitude is written without a sign.
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    if (width == 0) return;
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value < 0 ? -value : value);
    const std::size_t length = std::min(std::size_t(written.ptr - digits), width - 1);
    std::memcpy(out, digits, length);
    out[length] = '\0';
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace Veko::TraderApi
