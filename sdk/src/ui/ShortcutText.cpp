#include "sdk/ui/ShortcutText.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/crt.h"
#include "platform/winuser.h"
#include "sdk/util/TextSplit.h"

namespace {

const std::wstring NumPadPlus = L"小键盘 +";

int ModifierFlag(const std::wstring& part)
{
    if (_wcsicmp(part.c_str(), L"ctrl") == 0) return ShortcutCtrl;
    if (_wcsicmp(part.c_str(), L"ALT") == 0) return ShortcutAlt;
    if (_wcsicmp(part.c_str(), L"SHIFT") == 0) return ShortcutShift;
    return 0;
}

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
        { L"ADD", 0x6B },
    } };
    static const std::array<std::pair<const wchar_t*, int>, 5> numPadSigns { {
        { L"小键盘 /", 0x6F },
        { L"小键盘 *", 0x6A },
        { L"小键盘 -", 0x6D },
        { L"小键盘 +", 0x6B },
        { L"小键盘 .", 0x6E },
    } };
    static const std::wstring punctuation = L".`=\\/[];',*+";

    for (const auto& [word, code] : words) {
        if (name == word) return code;
    }
    if (name.size() == 1 && name[0] >= L'0' && name[0] <= L'9') return name[0];
    if (name == L"ESC") return 0x1B;
    const std::wstring numPad = L"小键盘 ";
    if (name.size() == numPad.size() + 1 && name.starts_with(numPad) && name.back() >= L'0' && name.back() <= L'9')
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
        const int number = _wtoi(name.c_str() + 1);
        return number >= 1 && number <= 24 ? 111 + number : 0;
    }
    return NamedKeyCode(name);
}

}  // namespace

int ParseShortcutText(const std::wstring& text, int& keyCode)
{
    keyCode = 0;
    std::vector<std::wstring> parts;
    if (text == NumPadPlus) parts.push_back(text);
    else SplitQuoted(text, L"+", parts);

    if (parts.empty()) {
        if (text != L"+") return 0;
        keyCode = 0x6B;
        return 1;
    }
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const int flag = ModifierFlag(parts[i]);
        if (!flag) return 0;
        keyCode |= flag;
    }
    const int key = KeyCode(parts.back());
    if (!key) return 0;
    keyCode |= key;
    return 1;
}
