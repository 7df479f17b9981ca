#include "sdk/ui/ShortcutText.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/crt.h"
#include "platform/winuser.h"
#include "sdk/component/ShortcutSvcI.h"
#include "sdk/util/TextSplit.h"

namespace {

const std::wstring NumPadPlus = L"小键盘 +";
constexpr int NumPadAdd = 0x6B;

int ModifierFlag(const std::wstring& part)
{
    if (_wcsicmp(part.c_str(), L"ctrl") == 0) return ShortcutCtrl;
    if (_wcsicmp(part.c_str(), L"ALT") == 0) return ShortcutAlt;
    if (_wcsicmp(part.c_str(), L"SHIFT") == 0) return ShortcutShift;
    return 0;
}

bool IsDecimalDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Named keys after the letters and function keys, in the order they are tried; 0 when the
// name is none of them.
int NamedKeyCode(const std::wstring& name)
{
    static const std::array<std::pair<const wchar_t*, int>, 15> words { {
        { L"ENTER", 0x0D },
        { L"TAB", 0x09 },
        { L"BACKSPACE", 0x08 },
        { L"INSERT", 0x2D },
        { L"DELETE", 0x2E },
        { L"HOME", 0x24 },
        { L"END", 0x23 },
        { L"PAGEUP", 0x21 },
        { L"PAGEDOWN", 0x22 },
        { L"UP", 0x26 },
        { L"DOWN", 0x28 },
        { L"LEFT", 0x25 },
        { L"RIGHT", 0x27 },
        { L"SPACE", 0x20 },
        { L"ADD", NumPadAdd },
    } };
    static const std::array<std::pair<const wchar_t*, int>, 5> numPadSigns { {
        { L"小键盘 /", 0x6F },
        { L"小键盘 *", 0x6A },
        { L"小键盘 -", 0x6D },
        { L"小键盘 +", NumPadAdd },
        { L"小键盘 .", 0x6E },
    } };
    static const std::wstring punctuation = L".`=\\/[];',*+";

    for (const auto& [word, code] : words) {
        if (name == word) return code;
    }
    if (name.size() == 1 && IsDecimalDigit(name[0])) return name[0];
    if (name == L"ESC") return 0x1B;
    const std::wstring numPad = L"小键盘 ";
    if (name.size() == numPad.size() + 1 && name.starts_with(numPad) && IsDecimalDigit(name.back()))
        return 0x60 + (name.back() - L'0');
    for (const auto& [sign, code] : numPadSigns) {
        if (name == sign) return code;
    }
    // The whole answer of the keyboard layout, shift state in the high byte.
    if (name.size() == 1 && punctuation.find(name[0]) != std::wstring::npos)
        return static_cast<std::uint16_t>(VkKeyScanW(name[0]));
    return 0;
}

// 0 when the text names no key.
int KeyCode(const std::wstring& name)
{
    if (name.size() == 1 && name[0] >= L'A' && name[0] <= L'Z') return name[0];
    if ((name.size() == 2 || name.size() == 3) && name[0] == L'F') {
        for (std::size_t i = 1; i < name.size(); ++i)
            if (!IsDecimalDigit(name[i])) return 0;
        const int number = _wtoi(name.c_str() + 1);
        return number >= 1 && number <= 24 ? 111 + number : 0;
    }
    return NamedKeyCode(name);
}

enum class KeyParts {
    Unread,
    PlusAlone,  // "+" by itself: the keypad's plus
    Key,
};

// Splits the text at "+" (quotes group unless `plain`) into modifier names and the last part,
// the key name. `code` gathers the modifier flags as they are read.
KeyParts SplitKeyText(const std::wstring& text, bool plain, int& code, std::wstring& key)
{
    code = 0;
    std::vector<std::wstring> parts;
    if (text == NumPadPlus) parts.push_back(text);
    else SplitText(text, L"+", parts, plain);

    if (parts.empty()) return text == L"+" ? KeyParts::PlusAlone : KeyParts::Unread;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const int flag = ModifierFlag(parts[i]);
        if (!flag) return KeyParts::Unread;
        code |= flag;
    }
    key = parts.back();
    return KeyParts::Key;
}

// Names the settings' key texts give keys the other reading has no name for.
int KeyTextOnlyCode(const std::wstring& upperName)
{
    if (upperName == L"DEL") return 0x2E;
    if (upperName == L"NUM LOCK") return 0x90;
    if (upperName == L"-") return 0xBD;
    return 0;
}

std::wstring UpperAscii(std::wstring text)
{
    for (wchar_t& c : text)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return text;
}

}  // namespace

int ParseShortcutText(const std::wstring& text, int& keyCode)
{
    std::wstring name;
    switch (SplitKeyText(text, false, keyCode, name)) {
    case KeyParts::Unread:
        return 0;
    case KeyParts::PlusAlone:
        keyCode = NumPadAdd;
        return 1;
    case KeyParts::Key:
        break;
    }
    const int key = KeyCode(name);
    if (!key) return 0;
    keyCode |= key;
    return 1;
}

int ParseShortcutKeyText(const std::wstring& text, Veko::Interface::ShortcutItem& item)
{
    int code = 0;
    std::wstring name;
    // Modifiers before the keypad's plus ("Ctrl+小键盘 +"): the split at every "+" would take
    // its sign apart.
    if (text.size() > NumPadPlus.size() && text.ends_with(L"+" + NumPadPlus)) {
        const KeyParts modifiers = SplitKeyText(text.substr(0, text.size() - NumPadPlus.size()) + L"X", true, code, name);
        item.KeyCode = code;
        if (modifiers == KeyParts::Unread || name != L"X") return ShortcutKeyUnread;
        item.KeyCode = code | NumPadAdd;
        return ShortcutKeyRead;
    }
    const KeyParts parts = SplitKeyText(text, true, code, name);
    item.KeyCode = code;
    if (parts == KeyParts::Unread) return ShortcutKeyUnread;
    if (parts == KeyParts::PlusAlone) {
        item.KeyCode = NumPadAdd;
        return ShortcutKeyRead;
    }
    name = UpperAscii(std::move(name));
    int key = KeyCode(name);
    if (!key) key = KeyTextOnlyCode(name);
    if (!key) return ShortcutKeyUnread;
    item.KeyCode = code | key;
    return name.size() == 1 && IsDecimalDigit(name[0]) ? ShortcutKeyDigit : ShortcutKeyRead;
}

int ParseShortcutKeyTextAlt(const std::wstring& text, Veko::Interface::ShortcutItem& item, std::int32_t& alternative)
{
    int code = 0;
    std::wstring name;
    const KeyParts parts = SplitKeyText(text, true, code, name);
    item.KeyCode = code;
    alternative = code;
    if (parts == KeyParts::Unread) return ShortcutKeyUnread;
    if (parts == KeyParts::PlusAlone) {
        item.KeyCode = NumPadAdd;
        return ShortcutKeyRead;
    }
    if (name.size() != 1) return ShortcutKeyUnread;
    if (IsDecimalDigit(name[0])) {
        item.KeyCode = code | name[0];
        alternative = code | (0x60 + (name[0] - L'0'));
        return ShortcutKeyDigit;
    }
    // The keypad's sign, then the main keyboard's.
    static const std::array<std::pair<wchar_t, std::pair<int, int>>, 4> signs { {
        { L'-', { 0x6D, 0xBD } },
        { L'+', { NumPadAdd, 0xBB } },
        { L'/', { 0x6F, 0xBF } },
        { L'.', { 0x6E, 0xBE } },
    } };
    for (const auto& [sign, keys] : signs) {
        if (name[0] != sign) continue;
        item.KeyCode = code | keys.first;
        alternative = code | keys.second;
        return ShortcutKeyDigit;
    }
    return ShortcutKeyUnread;
}
