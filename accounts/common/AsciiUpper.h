// Exchange and contract codes are ASCII: only a to z are turned to capitals, and every other
// character (wider letters included) stays as written.
#pragma once

#include <string>

namespace Veko::Account {

inline void AsciiUpperInPlace(std::wstring& text)
{
    for (wchar_t& c : text)
        if (c >= L'a' && c <= L'z') c = wchar_t(c - L'a' + L'A');
}

inline std::wstring AsciiUpper(std::wstring text)
{
    AsciiUpperInPlace(text);
    return text;
}

}  // namespace Veko::Account
