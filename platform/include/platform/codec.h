// Text codecs: wide (UTF-32 code points) <-> UTF-8, UTF-16, and the ANSI code page.
//
// Invalid input follows Windows' conversions: a bad UTF-8 sequence becomes U+FFFD, a lone
// surrogate becomes U+FFFD in UTF-8 and stays as its unit in UTF-16, and a character the
// code page cannot hold becomes '?'. No conversion is ever cut short.
#pragma once

#include <string>
#include <string_view>

namespace platform {

constexpr unsigned CP_ACP = 0;
constexpr unsigned CP_GBK = 936;
constexpr unsigned CP_UTF8 = 65001;

std::string WideToUtf8(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view bytes);

std::u16string WideToUtf16(std::wstring_view text);
std::wstring Utf16ToWide(std::u16string_view units);

// UTF-16LE as bytes, for file bodies, ciphers, digests and wire texts.
std::string WideToUtf16LE(std::wstring_view text);
std::wstring Utf16LEToWide(std::string_view bytes);

// The ANSI code page is one process-wide setting, CP936 (GBK) by default.
unsigned GetAnsiCodePage();
void SetAnsiCodePage(unsigned codePage);

// Code page 0 is the ANSI setting. Unknown code pages give an empty result and false.
bool WideToCodePage(unsigned codePage, std::wstring_view text, std::string& out);
bool CodePageToWide(unsigned codePage, std::string_view bytes, std::wstring& out);

std::string WideToAnsi(std::wstring_view text);

// Appends texts in the ANSI code page, each as WideToAnsi converts it, for many texts in a
// row: the setting is read and any converter is set up once, when the appender is made.
// One thread at a time.
class AnsiAppender {
public:
    AnsiAppender();
    ~AnsiAppender();
    AnsiAppender(const AnsiAppender&) = delete;
    AnsiAppender& operator=(const AnsiAppender&) = delete;

    void Append(std::wstring_view text, std::string& out);

private:
    unsigned m_codePage;
    void* m_converter { nullptr };  // the iconv descriptor of the code pages without tables
};
std::wstring AnsiToWide(std::string_view bytes);
std::string WideToGbk(std::wstring_view text);
std::wstring GbkToWide(std::string_view bytes);

}  // namespace platform
