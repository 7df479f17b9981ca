// Shortcut keys as texts ("ctrl+SHIFT+F5", "小键盘 +") and as key codes: the virtual-key code in
// the low word, with 0x10000 for Alt, 0x20000 for Ctrl and 0x40000 for Shift above it.
#pragma once

#include <cstdint>
#include <string>

namespace Veko::Interface {
struct ShortcutItem;
}

inline constexpr int ShortcutAlt = 0x10000;
inline constexpr int ShortcutCtrl = 0x20000;
inline constexpr int ShortcutShift = 0x40000;

// Non-zero when the whole text names a key. `keyCode` is set to 0 first and then gathers the
// modifiers and the key as they are recognised, so a failed parse leaves the modifiers read
// before the failing part. Modifier names ignore letter case, key names do not.
int ParseShortcutText(const std::wstring& text, int& keyCode);

// What the shortcut file's key texts read as.
enum ShortcutKeyReading {
    ShortcutKeyUnread = 0,
    ShortcutKeyRead = 1,
    // A single digit: the same text names a keypad key too (ParseShortcutKeyTextAlt).
    ShortcutKeyDigit = 2,
};

// The shortcut file's reading: as ParseShortcutText, but the key name is upper-cased in its
// ASCII letters first ("f5", "Esc"), the text is split at every "+" (no quoting), and a single
// digit answers ShortcutKeyDigit. It also reads every text the settings pages write for a key
// stroke: "Del", "Num Lock", the main keyboard's "-" and modifiers before "小键盘 +". Sets the
// item's KeyCode; a failed parse leaves the modifiers read before the failing part.
int ParseShortcutKeyText(const std::wstring& text, Veko::Interface::ShortcutItem& item);
// The second reading of a text whose first answered ShortcutKeyDigit, for keys found on both the
// main keyboard and the keypad; both codes carry the modifiers. A digit sets the item's code to
// the main key and `alternative` to the keypad's (0x60-0x69); "-", "+", "/" and "." set it to the
// keypad's (0x6D, 0x6B, 0x6F, 0x6E) and `alternative` to the main key (0xBD, 0xBB, 0xBF, 0xBE);
// each answers ShortcutKeyDigit. "+" alone is the keypad's plus, ShortcutKeyRead; anything else
// ShortcutKeyUnread.
int ParseShortcutKeyTextAlt(const std::wstring& text, Veko::Interface::ShortcutItem& item, std::int32_t& alternative);
