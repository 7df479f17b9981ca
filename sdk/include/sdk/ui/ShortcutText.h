// Shortcut keys as texts ("ctrl+SHIFT+F5", "小键盘 +") and as key codes: the virtual-key code in
// the low word, with 0x10000 for Alt, 0x20000 for Ctrl and 0x40000 for Shift above it.
#pragma once

#include <string>

inline constexpr int ShortcutAlt = 0x10000;
inline constexpr int ShortcutCtrl = 0x20000;
inline constexpr int ShortcutShift = 0x40000;

// Non-zero when the whole text names a key. `keyCode` is set to 0 first and then gathers the
// modifiers and the key as they are recognised, so a failed parse leaves the modifiers read
// before the failing part. Modifier names ignore letter case, key names do not.
int ParseShortcutText(const std::wstring& text, int& keyCode);
