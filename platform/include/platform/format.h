// The wide formatter: printf-style formats read the Windows way.
//
// In a wide format `%s` and `%c` take wide text, `%S` and `%C` narrow text (`%hs`/`%ls`/`%ws`
// force either), `%I64d` and `%lld` take 64-bit integers, `%I` alone a pointer-sized one, and
// `%ld` a 32-bit one (Windows' long). Also `%d %i %u %o %x %X %f %F %e %E %g %G %a %A %c %p %%`
// with the flags `- + space # 0`, widths, precisions and `*`. Numbers never depend on the
// locale. Narrow text arguments are in the ANSI code page, as on Windows.
//
// Never hand these formats to glibc's swprintf, which reads `%s` as narrow text.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

#include "platform/wintypes.h"

namespace platform {

std::wstring FormatW(const wchar_t* format, ...);
std::wstring VFormatW(const wchar_t* format, va_list args);

}  // namespace platform

// Windows' answers when the text does not fit: _snwprintf returns -1 without a terminator
// (or `count` when the text is exactly `count` long, also unterminated); swprintf_s empties
// the buffer and returns -1; wsprintfW writes at most 1024 characters including the end.
int _snwprintf(wchar_t* buffer, size_t count, const wchar_t* format, ...);
int _vsnwprintf(wchar_t* buffer, size_t count, const wchar_t* format, va_list args);
int swprintf_s(wchar_t* buffer, size_t count, const wchar_t* format, ...);
int vswprintf_s(wchar_t* buffer, size_t count, const wchar_t* format, va_list args);
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...);
int wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list args);
