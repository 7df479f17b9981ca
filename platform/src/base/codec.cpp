#include "platform/codec.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::atomic<unsigned> g_ansiCodePage { CP_GBK };

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t c)
{
    if (c > 0x10FFFF || IsSurrogate(c)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One character at `i`; a malformed sequence yields U+FFFD and consumes its maximal
// valid prefix (at least one byte), as MultiByteToWideChar does.
char32_t DecodeUtf8(std::string_view s, size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t c = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        c = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        c = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        ++i;
        return kReplacement;
    }
    size_t j = i + 1;
    for (int k = 1; k < len; ++k, ++j) {
        if (j >= s.size()) {
            i = j;
            return kReplacement;
        }
        const auto b = static_cast<unsigned char>(s[j]);
        const unsigned char l = (k == 1) ? lo : 0x80;
        const unsigned char h = (k == 1) ? hi : 0xBF;
        if (b < l || b > h) {
            i = j;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i = j;
    return c;
}

bool IconvConvert(const char* to, const char* from, std::string_view in, std::string& out,
                  std::string_view fallback, size_t unit)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out.clear();
    out.reserve(in.size() * 2);
    char buf[4096];
    auto* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    while (inLeft > 0) {
        char* outPtr = buf;
        size_t outLeft = sizeof(buf);
        const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buf, static_cast<size_t>(outPtr - buf));
        if (r != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // Invalid or incomplete input: replace one unit and go on.
        out.append(fallback);
        const size_t skip = inLeft < unit ? inLeft : unit;
        inPtr += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return true;
}

std::string ToUtf32Bytes(std::wstring_view text)
{
    std::string bytes;
    bytes.reserve(text.size() * 4);
    for (wchar_t wc : text) {
        char32_t c = static_cast<char32_t>(wc);
        if (c > 0x10FFFF || IsSurrogate(c)) c = kReplacement;
        const char b[4] = { static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                            static_cast<char>((c >> 16) & 0xFF), static_cast<char>((c >> 24) & 0xFF) };
        bytes.append(b, 4);
    }
    return bytes;
}

std::wstring FromUtf32Bytes(const std::string& bytes)
{
    std::wstring out;
    out.reserve(bytes.size() / 4);
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + i);
        out += static_cast<wchar_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<char32_t>(p[3]) << 24));
    }
    return out;
}

const char* IconvName(unsigned codePage)
{
    switch (codePage) {
    case CP_GBK: return "GBK";
    case 54936: return "GB18030";
    case 950: return "BIG5";
    case 932: return "SHIFT_JIS";
    case 1252: return "CP1252";
    case 20127: return "ASCII";
    default: return nullptr;
    }
}

}  // namespace

std::string WideToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) AppendUtf8(out, static_cast<char32_t>(wc));
    return out;
}

std::wstring Utf8ToWide(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) out += static_cast<wchar_t>(DecodeUtf8(bytes, i));
    return out;
}

std::u16string WideToUtf16(std::wstring_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        char32_t c = static_cast<char32_t>(wc);
        if (c > 0x10FFFF) c = kReplacement;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);  // a lone surrogate keeps its unit
        }
    }
    return out;
}

std::wstring Utf16ToWide(std::u16string_view units)
{
    std::wstring out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            out += static_cast<wchar_t>(u);
        }
    }
    return out;
}

std::string WideToUtf16LE(std::wstring_view text)
{
    const std::u16string units = WideToUtf16(text);
    std::string out;
    out.resize(units.size() * 2);
    for (size_t i = 0; i < units.size(); ++i) {
        out[2 * i] = static_cast<char>(units[i] & 0xFF);
        out[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
    return out;
}

std::wstring Utf16LEToWide(std::string_view bytes)
{
    std::u16string units;
    units.resize(bytes.size() / 2);
    for (size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    return Utf16ToWide(units);
}

unsigned GetAnsiCodePage() { return g_ansiCodePage.load(std::memory_order_relaxed); }

void SetAnsiCodePage(unsigned codePage)
{
    if (codePage != CP_ACP) g_ansiCodePage.store(codePage, std::memory_order_relaxed);
}

bool WideToCodePage(unsigned codePage, std::wstring_view text, std::string& out)
{
    out.clear();
    if (codePage == CP_ACP) codePage = GetAnsiCodePage();
    if (codePage == CP_UTF8) {
        out = WideToUtf8(text);
        return true;
    }
    const char* name = IconvName(codePage);
    if (!name) return false;
    return IconvConvert(name, "UTF-32LE", ToUtf32Bytes(text), out, "?", 4);
}

bool CodePageToWide(unsigned codePage, std::string_view bytes, std::wstring& out)
{
    out.clear();
    if (codePage == CP_ACP) codePage = GetAnsiCodePage();
    if (codePage == CP_UTF8) {
        out = Utf8ToWide(bytes);
        return true;
    }
    const char* name = IconvName(codePage);
    if (!name) return false;
    std::string utf32;
    const char replacement[4] = { '\xFD', '\xFF', 0, 0 };
    if (!IconvConvert("UTF-32LE", name, bytes, utf32, std::string_view(replacement, 4), 1)) return false;
    out = FromUtf32Bytes(utf32);
    return true;
}

std::string WideToAnsi(std::wstring_view text)
{
    std::string out;
    WideToCodePage(CP_ACP, text, out);
    return out;
}

std::wstring AnsiToWide(std::string_view bytes)
{
    std::wstring out;
    CodePageToWide(CP_ACP, bytes, out);
    return out;
}

std::string WideToGbk(std::wstring_view text)
{
    std::string out;
    WideToCodePage(CP_GBK, text, out);
    return out;
}

std::wstring GbkToWide(std::string_view bytes)
{
    std::wstring out;
    CodePageToWide(CP_GBK, bytes, out);
    return out;
}

}  // namespace platform
