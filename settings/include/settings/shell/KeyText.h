// The text of a key stroke, as the shortcut-key and the start-up pages show and store it:
// "Alt+", "Ctrl+" and "Shift+" for the modifiers held at the call, then the key's name
// ("F5", "A", "7", "小键盘 7", "PageUp", ";"...). A key without a name gives the empty text,
// its modifiers dropped too.
#pragma once

#include <string>

#include "platform/wintypes.h"

namespace zrconfig {

inline constexpr int AltBit = 1;
inline constexpr int CtrlBit = 2;
inline constexpr int ShiftBit = 4;

// `modifiers` gets the or-ed bits of the modifiers held (GetKeyState), `keyCode` the whole
// wParam of the key message; the key's name comes from its low byte.
std::wstring KeyToText(WPARAM wParam, int& modifiers, UINT& keyCode);
// The name of a virtual-key code alone, empty when it has none.
std::wstring KeyName(UINT virtualKey);
// Shift, Ctrl or Alt, either side.
bool IsModifierKey(UINT virtualKey);

}  // namespace zrconfig
