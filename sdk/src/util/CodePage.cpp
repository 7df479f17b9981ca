#include "sdk/util/CodePage.h"

#include <cstring>
#include <cwchar>
#include <string_view>

#include "platform/codec.h"

std::string WideToAnsi(const wchar_t* text, int length)
{
    if (!text) return {};
    const size_t count = length < 0 ? std::wcslen(text) : static_cast<size_t>(length);
    return platform::WideToAnsi(std::wstring_view(text, count));
}

std::string WideToUtf8(const std::wstring& text) { return platform::WideToUtf8(text); }

std::wstring AnsiToWide(const char* text, int length)
{
    if (!text) return {};
    const size_t count = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    return platform::AnsiToWide(std::string_view(text, count));
}

std::wstring AnsiToWide(const std::string& text) { return platform::AnsiToWide(text); }

std::wstring GbkToWide(const char* text)
{
    if (!text) return {};
    return platform::GbkToWide(text);
}
