/*
 * Formats printf-style wide text by Windows' rules. VFormatW copies plain runs, and at each '%'
 * ReadField gathers flags, width, precision and size before the conversion letter picks a
 * formatter. Arguments come from one va_list passed by reference, so each conversion must take
 * exactly its own or the later ones go out of step. Emit does the padding, except for floating
 * point, which is left to snprintf. The exported functions at the end format into a string first
 * and differ in how they fit it into the caller's buffer and what they return when it is too long.
 */
#include "platform/format.h"

#include <locale.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "platform/codec.h"

namespace platform {
namespace {

// Chooses the type fetched for a number, and for text and characters whether the argument is wide
// or narrow.
enum class Size { None, Char, Short, Long32, Long64, Pointer, LongDouble };

struct Field {
    bool left { false };
    bool plus { false };
    bool space { false };
    bool alt { false };
    bool zero { false };
    int width { 0 };
    // -1 means no precision was given, which differs from 0: it selects the default and lets the
    // zero flag work on integers.
    int precision { -1 };
    Size size { Size::None };
};

// Reads the flags, width, precision and size of one conversion; `p` ends on the conversion letter.
Field ReadField(const wchar_t*& p, va_list& args)
{
    Field s;
    // Flags may come in any order and may repeat. A leading '0' is always taken here, so a width
    // starts with another digit.
    for (;; ++p) {
        if (*p == L'-') s.left = true;
        else if (*p == L'+') s.plus = true;
        else if (*p == L' ') s.space = true;
        else if (*p == L'#') s.alt = true;
        else if (*p == L'0') s.zero = true;
        else break;
    }
    if (*p == L'*') {
        s.width = va_arg(args, int);
        // A negative width from an argument means left-justified: -8 acts as '-' with width 8.
        if (s.width < 0) {
            s.left = true;
            s.width = -s.width;
        }
        ++p;
    } else {
        while (*p >= L'0' && *p <= L'9') s.width = s.width * 10 + (*p++ - L'0');
    }
    if (*p == L'.') {
        ++p;
        // A '.' with no digits after it means precision 0.
        s.precision = 0;
        if (*p == L'*') {
            s.precision = va_arg(args, int);
            // A negative precision from an argument counts as not given.
            if (s.precision < 0) s.precision = -1;
            ++p;
        } else {
            while (*p >= L'0' && *p <= L'9') s.precision = s.precision * 10 + (*p++ - L'0');
        }
    }
    switch (*p) {
    case L'h':
        ++p;
        s.size = Size::Short;
        if (*p == L'h') {
            ++p;
            s.size = Size::Char;
        }
        break;
    case L'l':
        ++p;
        s.size = Size::Long32;  // Windows' long is 32 bits
        if (*p == L'l') {
            ++p;
            s.size = Size::Long64;
        }
        break;
    // For text this selects a wide argument; for integers it reads the same 32 bits as without a
    // size.
    case L'w': ++p; s.size = Size::Long32; break;
    case L'L': ++p; s.size = Size::LongDouble; break;
    case L'j': ++p; s.size = Size::Long64; break;
    case L'z':
    case L't': ++p; s.size = Size::Pointer; break;
    case L'I':
        // Each character is looked at only when the one before it matched, so this does not read
        // past the end of the format.
        if (p[1] == L'6' && p[2] == L'4') {
            p += 3;
            s.size = Size::Long64;
        } else if (p[1] == L'3' && p[2] == L'2') {
            p += 3;
            s.size = Size::Long32;
        } else {
            // A bare 'I' is the pointer-sized integer, as used for size_t on Windows.
            ++p;
            s.size = Size::Pointer;
        }
        break;
    default: break;
    }
    return s;
}

void Pad(std::wstring& out, int count, wchar_t c)
{
    // The count is zero or negative when the text already fills the field; nothing is cut then.
    if (count > 0) out.append(static_cast<size_t>(count), c);
}

// Writes `body` (already with its prefix split off) justified to the field width.
void Emit(std::wstring& out, const Field& s, std::wstring_view prefix, std::wstring_view body, bool zeroPad)
{
    const int len = static_cast<int>(prefix.size() + body.size());
    const int fill = s.width - len;
    // Left-justified text is filled with blanks even if the zero flag is set, since zeros on the
    // right would change a number.
    if (s.left) {
        out.append(prefix);
        out.append(body);
        Pad(out, fill, L' ');
    } else if (zeroPad) {
        // Zeros go between sign and digits: -42 in width 6 becomes -00042.
        out.append(prefix);
        Pad(out, fill, L'0');
        out.append(body);
    } else {
        Pad(out, fill, L' ');
        out.append(prefix);
        out.append(body);
    }
}

// Reduces the argument to a sign and an unsigned magnitude, builds the digits, applies the
// precision, and keeps sign and hex prefix apart so that Emit can put zeros after them.
void FormatInteger(std::wstring& out, const Field& s, wchar_t conv, va_list& args)
{
    const bool isSigned = conv == L'd' || conv == L'i';
    std::uint64_t magnitude = 0;
    bool negative = false;
    if (isSigned) {
        std::int64_t v = 0;
        switch (s.size) {
        // Small types arrive promoted to int, so the cast restores their width: 300 under %hhd
        // prints 44.
        case Size::Char: v = static_cast<signed char>(va_arg(args, int)); break;
        case Size::Short: v = static_cast<short>(va_arg(args, int)); break;
        case Size::Long64: v = va_arg(args, long long); break;
        case Size::Pointer: v = va_arg(args, std::intptr_t); break;
        // Covers the 'l' size too, so %ld expects a 32-bit value, not the 64-bit long of this
        // platform.
        default: v = va_arg(args, int); break;
        }
        negative = v < 0;
        // Negating as unsigned also works for the lowest 64-bit value, whose magnitude 2^63 has no
        // signed form.
        magnitude = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    } else {
        switch (s.size) {
        case Size::Char: magnitude = static_cast<unsigned char>(va_arg(args, unsigned)); break;
        case Size::Short: magnitude = static_cast<unsigned short>(va_arg(args, unsigned)); break;
        case Size::Long64: magnitude = va_arg(args, unsigned long long); break;
        case Size::Pointer: magnitude = va_arg(args, std::uintptr_t); break;
        default: magnitude = va_arg(args, unsigned); break;
        }
    }

    const unsigned base = (conv == L'x' || conv == L'X') ? 16 : (conv == L'o' ? 8 : 10);
    const wchar_t* digitSet = conv == L'X' ? L"0123456789ABCDEF" : L"0123456789abcdef";
    // Enough for the longest case, 22 octal digits of a 64-bit number.
    wchar_t digits[32];
    int n = 0;
    // Digits come out lowest first and are reversed below. A value of 0 produces none.
    for (std::uint64_t v = magnitude; v != 0; v /= base) digits[n++] = digitSet[v % base];
    std::wstring body;
    // The default of one digit makes 0 print as "0", while "%.0d" prints nothing for it. "%.5d"
    // turns 42 into 00042.
    const int minDigits = s.precision < 0 ? 1 : s.precision;
    if (n < minDigits) body.append(static_cast<size_t>(minDigits - n), L'0');
    while (n > 0) body += digits[--n];

    std::wstring prefix;
    if (negative) prefix = L"-";
    else if (isSigned && s.plus) prefix = L"+";
    else if (isSigned && s.space) prefix = L" ";
    if (s.alt && magnitude != 0) {
        // The hex mark joins the prefix so that zero fill follows it: "%#06x" of 255 gives 0x00ff.
        // The octal mark is a digit of the body, added only when the precision has not already put
        // a zero in front.
        if (base == 16) prefix += conv == L'X' ? L"0X" : L"0x";
        else if (base == 8 && (body.empty() || body[0] != L'0')) body.insert(body.begin(), L'0');
    }
    // A given precision switches the zero flag off, as in C.
    Emit(out, s, prefix, body, s.zero && !s.left && s.precision < 0);
}

void FormatPointer(std::wstring& out, const Field& s, va_list& args)
{
    // Windows prints a pointer as all its hex digits, upper case, without "0x".
    auto v = reinterpret_cast<std::uintptr_t>(va_arg(args, void*));
    // Two hex digits per byte, so 16 for a 64-bit pointer.
    wchar_t body[2 * sizeof(std::uintptr_t)];
    // Filled from the right, four bits at a time, so leading zeros stay.
    for (int i = static_cast<int>(std::size(body)) - 1; i >= 0; --i, v >>= 4) body[i] = L"0123456789ABCDEF"[v & 0xF];
    Emit(out, s, {}, std::wstring_view(body, std::size(body)), false);
}

locale_t FormatCLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

void FormatFloat(std::wstring& out, const Field& s, wchar_t conv, va_list& args)
{
    // The longest pattern, with all five flags and 'L', takes 12 characters including the NUL.
    char pattern[32];
    char* q = pattern;
    *q++ = '%';
    if (s.left) *q++ = '-';
    if (s.plus) *q++ = '+';
    if (s.space) *q++ = ' ';
    if (s.alt) *q++ = '#';
    if (s.zero) *q++ = '0';
    *q++ = '*';
    *q++ = '.';
    *q++ = '*';
    if (s.size == Size::LongDouble) *q++ = 'L';
    *q++ = static_cast<char>(conv);
    *q = 0;

    char small[128];
    std::string big;
    // The pattern always contains ".*", so the default of 6 is spelled out. For 'a' and 'A' the -1
    // tells snprintf that no precision was given, and it prints as many digits as the value needs.
    const int precision = s.precision < 0 ? (conv == L'a' || conv == L'A' ? -1 : 6) : s.precision;
    // Numbers never follow the user's locale: the C locale is in force for this thread only.
    const locale_t old = uselocale(FormatCLocale());
    int len = 0;
    if (s.size == Size::LongDouble) {
        const long double v = va_arg(args, long double);
        len = std::snprintf(small, sizeof(small), pattern, s.width, precision, v);
        // The length leaves out the NUL, so 128 already does not fit. The value sits in a variable
        // because the second pass cannot take it from the argument list again.
        if (len >= static_cast<int>(sizeof(small))) {
            big.resize(static_cast<size_t>(len) + 1);
            std::snprintf(big.data(), big.size(), pattern, s.width, precision, v);
        }
    } else {
        const double v = va_arg(args, double);
        len = std::snprintf(small, sizeof(small), pattern, s.width, precision, v);
        if (len >= static_cast<int>(sizeof(small))) {
            big.resize(static_cast<size_t>(len) + 1);
            std::snprintf(big.data(), big.size(), pattern, s.width, precision, v);
        }
    }
    // Restored before the early return, or the thread would keep the C locale.
    uselocale(old);
    if (len <= 0) return;
    // The long buffer is filled only when the short one was too small.
    const char* text = big.empty() ? small : big.data();
    out.append(text, text + len);
}

// The precision limits the characters taken: "%.3s" of "abcdef" gives "abc". It also cuts the
// "(null)" shown for a null pointer.
void FormatWideText(std::wstring& out, const Field& s, const wchar_t* text)
{
    if (!text) text = L"(null)";
    size_t len = 0;
    while (text[len] && (s.precision < 0 || len < static_cast<size_t>(s.precision))) ++len;
    Emit(out, s, {}, std::wstring_view(text, len), s.zero && !s.left);
}

void FormatNarrowText(std::wstring& out, const Field& s, const char* text)
{
    if (!text) text = "(null)";
    // The precision counts bytes of the narrow text, as on Windows.
    const size_t len = s.precision < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(s.precision));
    // The bytes are cut first and converted after, so the width counts wide characters while the
    // precision counts bytes.
    const std::wstring wide = AnsiToWide(std::string_view(text, len));
    Emit(out, s, {}, wide, s.zero && !s.left);
}

void FormatChar(std::wstring& out, const Field& s, bool wide, va_list& args)
{
    // Both kinds of character are fetched as int, the type that small arguments are promoted to.
    const int c = va_arg(args, int);
    if (wide) {
        const wchar_t w = static_cast<wchar_t>(c);
        // The length is fixed at 1, so character 0 is written too and counts in the result's size.
        Emit(out, s, {}, std::wstring_view(&w, 1), s.zero && !s.left);
        return;
    }
    const char b = static_cast<char>(c);
    std::wstring w = AnsiToWide(std::string_view(&b, 1));
    // A byte that converts to nothing still takes up one place.
    if (w.empty()) w = L"?";
    Emit(out, s, {}, w, s.zero && !s.left);
}

// In Windows' wide formatting %s is wide and %S narrow. An 'h' forces narrow and 'l', 'w' or 'll'
// force wide, whatever the letter's case: %hs is narrow, %lS wide.
bool WideTextSize(const Field& s, bool upperCaseLetter)
{
    if (s.size == Size::Short) return false;
    if (s.size == Size::Long32 || s.size == Size::Long64) return true;
    return !upperCaseLetter;
}

}  // namespace

std::wstring VFormatW(const wchar_t* format, va_list args)
{
    std::wstring out;
    if (!format) return out;
    va_list ap;
    // The copy leaves the caller's list untouched. It is also needed for passing by reference:
    // where va_list is an array type, a parameter of that type is only a pointer.
    va_copy(ap, args);
    for (const wchar_t* p = format; *p; ++p) {
        if (*p != L'%') {
            const wchar_t* run = p;
            while (p[1] && p[1] != L'%') ++p;
            // p rests on the last character of the run, hence the + 1; the loop's own step then
            // moves past it.
            out.append(run, static_cast<size_t>(p - run + 1));
            continue;
        }
        ++p;
        if (*p == L'%') {
            out += L'%';
            continue;
        }
        // Takes any '*' arguments now, before the conversion's own, which is their order in the
        // call. It leaves p on the conversion letter.
        const Field s = ReadField(p, ap);
        const wchar_t conv = *p;
        switch (conv) {
        case L'd': case L'i': case L'u': case L'o': case L'x': case L'X':
            FormatInteger(out, s, conv, ap);
            break;
        case L'f': case L'F': case L'e': case L'E': case L'g': case L'G': case L'a': case L'A':
            FormatFloat(out, s, conv, ap);
            break;
        case L'p': FormatPointer(out, s, ap); break;
        case L's':
        case L'S':
            if (WideTextSize(s, conv == L'S')) FormatWideText(out, s, va_arg(ap, const wchar_t*));
            else FormatNarrowText(out, s, va_arg(ap, const char*));
            break;
        case L'c':
        case L'C': FormatChar(out, s, WideTextSize(s, conv == L'C'), ap); break;
        // The pointer is still fetched so that later arguments stay in step.
        case L'n': (void)va_arg(ap, void*); break;  // %n writes nothing, as Windows' default
        // Stepping back lets the loop's own increment land on the NUL again instead of running
        // past it.
        case 0: --p; break;                          // a lone '%' at the end
        // An unknown letter is written by itself and takes no argument of its own.
        default: out += conv; break;
        }
    }
    va_end(ap);
    return out;
}

std::wstring FormatW(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring out = VFormatW(format, args);
    va_end(args);
    return out;
}

}  // namespace platform

int _vsnwprintf(wchar_t* buffer, size_t count, const wchar_t* format, va_list args)
{
    if (!format) {
        errno = EINVAL;
        return -1;
    }
    const std::wstring text = platform::VFormatW(format, args);
    // A null buffer with count 0 measures: it returns the length without the NUL.
    if (!buffer) return count == 0 ? static_cast<int>(text.size()) : -1;
    if (text.size() < count) {
        std::wmemcpy(buffer, text.data(), text.size());
        buffer[text.size()] = 0;
        return static_cast<int>(text.size());
    }
    // No NUL is written here, as with Windows' function. With count 4, "abc" is closed and returns
    // 3, "abcd" fills the buffer unclosed and returns 4, and "abcde" leaves "abcd" unclosed and
    // returns -1.
    std::wmemcpy(buffer, text.data(), count);
    return text.size() == count ? static_cast<int>(count) : -1;
}

int _snwprintf(wchar_t* buffer, size_t count, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int r = _vsnwprintf(buffer, count, format, args);
    va_end(args);
    return r;
}

int vswprintf_s(wchar_t* buffer, size_t count, const wchar_t* format, va_list args)
{
    if (!buffer || count == 0 || !format) {
        errno = EINVAL;
        return -1;
    }
    const std::wstring text = platform::VFormatW(format, args);
    // The NUL needs a place too, so a text of exactly count characters is too long. The buffer is
    // then emptied, not filled with a cut text.
    if (text.size() >= count) {
        buffer[0] = 0;
        errno = ERANGE;
        return -1;
    }
    std::wmemcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    return static_cast<int>(text.size());
}

int swprintf_s(wchar_t* buffer, size_t count, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int r = vswprintf_s(buffer, count, format, args);
    va_end(args);
    return r;
}

int wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list args)
{
    constexpr size_t kLimit = 1024;  // wsprintf's buffer is at most 1024 characters
    if (!buffer || !format) return 0;
    const std::wstring text = platform::VFormatW(format, args);
    // The function is given no buffer size, so the caller must provide room for up to 1024
    // characters. Longer text is cut to 1023 plus the NUL.
    const size_t n = text.size() < kLimit ? text.size() : kLimit - 1;
    std::wmemcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

int wsprintfW(LPWSTR buffer, LPCWSTR format, ...)
{
    va_list args;
    va_start(args, format);
    const int r = wvsprintfW(buffer, format, args);
    va_end(args);
    return r;
}
