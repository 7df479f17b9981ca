// The trade-shortcut switch text ("Ctrl+X", "ctrl+shift+F5", "Alt+小键盘 0", ...) as key
// codes: a virtual key in the low bits, with 0x10000 Alt, 0x20000 Ctrl and 0x40000 Shift.
// Modifier names compare ignoring case, key names exactly.
#pragma once

#include <string>

#include "platform/wintypes.h"

inline constexpr DWORD HotkeyAlt = 0x10000;
inline constexpr DWORD HotkeyCtrl = 0x20000;
inline constexpr DWORD HotkeyShift = 0x40000;

// 1 for a key, 2 for a digit of the main keyboard (which the keypad has too), 0 for a text
// that names no key; `code` is 0 then. These read the frame option's text.
int ParseHotkeyText(DWORD& code);
// For a key that exists twice (a digit, "-", "+", "/", "."): the main-keyboard and keypad
// codes (keypad first for the signs) and 2; "+" alone gives the keypad plus and 1; 0 and both
// codes 0 for any other text.
int ParseHotkeyVariants(DWORD& first, DWORD& second);

int ParseHotkeyText(const std::wstring& text, DWORD& code);
int ParseHotkeyVariants(const std::wstring& text, DWORD& first, DWORD& second);
