// Win32-shaped scalar types, handles and structures.
//
// Handles are 32-bit table ids (index + generation) rather than pointers, so that records
// that keep a window handle in 4 bytes stay as they are. Each handle kind is its own type;
// 0/NULL/nullptr is the empty handle.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <type_traits>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using BOOL = std::int32_t;
using BOOLEAN = std::uint8_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR
using ATOM = std::uint16_t;
using WCHAR = wchar_t;
using LPCWSTR = const wchar_t*;
using LPWSTR = wchar_t*;
using LPCSTR = const char*;
using LPSTR = char*;
using LPVOID = void*;
using LPCVOID = const void*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

namespace platform {

// A 32-bit table handle of one kind. The value packs a slot index and a generation,
// so a stale handle (its slot since reused) is detected by the table that issued it.
template <class Tag>
struct TableHandle {
    // Zero is the empty handle, so a default-constructed handle tests false and equals nullptr.
    std::uint32_t value { 0 };

    constexpr TableHandle() = default;
    // Not explicit, so nullptr can be passed or returned wherever a handle is expected; the value
    // stays 0 from its initialiser.
    constexpr TableHandle(std::nullptr_t) {}
    constexpr explicit TableHandle(std::uint32_t v) : value(v) {}
    // Takes the integral types other than uint32_t, which has the constructor above. The value is
    // cut to its low 32 bits, so a 64-bit -1 becomes 0xFFFFFFFF.
    template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, std::uint32_t>, int> = 0>
    constexpr explicit TableHandle(I v) : value(static_cast<std::uint32_t>(v)) {}

    // Explicit, so a handle enters an integer such as an LPARAM only by a cast. For bool the
    // non-template operator below is the better match.
    template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
    constexpr explicit operator I() const { return static_cast<I>(value); }
    // Tells an empty handle from a filled one and no more: a stale handle still tests true until
    // its table is asked.
    constexpr explicit operator bool() const { return value != 0; }
    constexpr bool operator!() const { return value == 0; }

    // Compares handles of one tag only, so testing an HWND against an HMENU does not compile.
    // C++20 derives != from it.
    friend constexpr bool operator==(TableHandle a, TableHandle b) { return a.value == b.value; }
    friend constexpr bool operator==(TableHandle a, std::nullptr_t) { return a.value == 0; }
    friend constexpr auto operator<=>(TableHandle a, TableHandle b) { return a.value <=> b.value; }
};

}  // namespace platform

// The tag struct is never defined; it only makes each handle name a distinct type. The use
// supplies the closing semicolon.
#define PLATFORM_DECLARE_HANDLE(name) \
    struct name##_tag;                \
    using name = ::platform::TableHandle<name##_tag>

PLATFORM_DECLARE_HANDLE(HANDLE);
PLATFORM_DECLARE_HANDLE(HWND);
PLATFORM_DECLARE_HANDLE(HMENU);
// Unrelated to HPEN, HBRUSH, HFONT and HBITMAP as far as the compiler knows: turning one into the
// other takes an explicit trip through the integer value.
PLATFORM_DECLARE_HANDLE(HGDIOBJ);
PLATFORM_DECLARE_HANDLE(HDC);
PLATFORM_DECLARE_HANDLE(HICON);
PLATFORM_DECLARE_HANDLE(HMODULE);
PLATFORM_DECLARE_HANDLE(HKEY);
PLATFORM_DECLARE_HANDLE(HMONITOR);
PLATFORM_DECLARE_HANDLE(HHOOK);
PLATFORM_DECLARE_HANDLE(HIMAGELIST);
PLATFORM_DECLARE_HANDLE(HRGN);
PLATFORM_DECLARE_HANDLE(HPEN);
PLATFORM_DECLARE_HANDLE(HBRUSH);
PLATFORM_DECLARE_HANDLE(HFONT);
PLATFORM_DECLARE_HANDLE(HBITMAP);
PLATFORM_DECLARE_HANDLE(HPALETTE);
using HCURSOR = HICON;
using HINSTANCE = HMODULE;

// Differs from the empty handle and tests true, so code that gets it as a failure result has to
// compare against it by name.
#define INVALID_HANDLE_VALUE (HANDLE(0xFFFFFFFFu))

struct POINT {
    LONG x { 0 };
    LONG y { 0 };
    friend constexpr bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    LONG cx { 0 };
    LONG cy { 0 };
    friend constexpr bool operator==(const SIZE&, const SIZE&) = default;
};

// By Win32 convention right and bottom lie just outside the rectangle: { 10, 20, 110, 70 } is 100
// wide and 50 high.
struct RECT {
    LONG left { 0 };
    LONG top { 0 };
    LONG right { 0 };
    LONG bottom { 0 };
    friend constexpr bool operator==(const RECT&, const RECT&) = default;
};

struct POINTS {
    SHORT x { 0 };
    SHORT y { 0 };
};

// One 64-bit count split in halves. The struct is only 4-byte aligned, so join them with a shift
// rather than by casting the pointer to a 64-bit type.
struct FILETIME {
    DWORD dwLowDateTime { 0 };
    DWORD dwHighDateTime { 0 };
};

struct SYSTEMTIME {
    WORD wYear { 0 };
    WORD wMonth { 0 };
    WORD wDayOfWeek { 0 };
    WORD wDay { 0 };
    WORD wHour { 0 };
    WORD wMinute { 0 };
    WORD wSecond { 0 };
    WORD wMilliseconds { 0 };
};

struct GUID {
    DWORD Data1 { 0 };
    WORD Data2 { 0 };
    WORD Data3 { 0 };
    BYTE Data4[8] {};
};

using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;
using LPSIZE = SIZE*;

// Each byte is widened before its shift, and red ends up lowest: RGB(0x11, 0x22, 0x33) is
// 0x00332211.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(std::uintptr_t v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(std::uintptr_t v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
// The high word is widened to unsigned first, since a WORD promotes to signed int and 0xABCD
// shifted by 16 would not fit there. MAKELONG(0x1234, 0xABCD) is 0xABCD1234.
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) { return static_cast<WORD>(lo | (hi << 8)); }
// Passes through a DWORD, so with 64-bit pointers the upper half is zero: two words of 0xFFFF give
// 0xFFFFFFFF, not -1.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return static_cast<WPARAM>(MAKELONG(lo, hi)); }
// The cast to SHORT brings the sign back, which plain LOWORD loses: 0xFFF6 becomes -10 rather than
// 65526, as needed for points left of or above the origin.
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lp))); }

// Windows error codes the layer reports through GetLastError.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
constexpr DWORD ERROR_BUSY = 170;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_MORE_DATA = 234;
constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;
constexpr DWORD ERROR_DLL_INIT_FAILED = 1114;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_PRINT_CANCELLED = 63;

// Per-thread last error, as GetLastError/SetLastError.
DWORD GetLastError();
void SetLastError(DWORD code);
