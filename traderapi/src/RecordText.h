// Texts of the published records: fixed-width fields that a host may fill to the last byte, so
// they are read up to their width, and written cut without splitting a GBK character.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace Veko::TraderApi {

template <std::size_t N>
std::string_view TextOf(const char (&field)[N])
{
    return { field, ::strnlen(field, N) };
}

// Copies at most `width` - 1 bytes of `text` into `out`, whole GBK characters only, terminated.
void CopyGbkText(char* out, std::size_t width, std::string_view text);

template <std::size_t N>
void CopyText(char (&out)[N], std::string_view text)
{
    CopyGbkText(out, N, text);
}

// A client id from an investor id: the id read as a decimal number, its sign dropped.
void WriteClientId(char* out, std::size_t width, std::string_view investorId);

template <std::size_t N>
void WriteClientId(char (&out)[N], std::string_view investorId)
{
    WriteClientId(out, N, investorId);
}

// ASCII letters compared without regard to case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace Veko::TraderApi
