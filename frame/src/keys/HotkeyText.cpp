#include "frame/keys/HotkeyText.h"

#include <optional>
#include <vector>

#include "frame/options/FrameOptions.h"
#include "platform/crt.h"
#include "platform/winuser.h"

namespace {

constexpr DWORD KeypadPlus = 0x6B;
constexpr const wchar_t* WholeKeypadPlus = L"小键盘 +";
constexpr const wchar_t* KeypadPrefix = L"小键盘 ";
constexpr const wchar_t* LayoutCharacters = L".`=\\/[];',*+";

struct NamedKey {
    const wchar_t* name;
    DWORD key;
};

constexpr NamedKey NamedKeys[] = {
    { L"ENTER", 0x0D },   { L"TAB", 0x09 },  { L"BACKSPACE", 0x08 }, { L"INSERT", 0x2D },
    { L"DELETE", 0x2E },  { L"HOME", 0x24 }, { L"END", 0x23 },       { L"PAGEUP", 0x21 },
    { L"PAGEDOWN", 0x22 }, { L"UP", 0x26 },  { L"DOWN", 0x28 },      { L"LEFT", 0x25 },
    { L"RIGHT", 0x27 },   { L"SPACE", 0x20 }, { L"ADD", 0x6B },      { L"ESC", 0x1B },
    { L"小键盘 /", 0x6F }, { L"小键盘 *", 0x6A }, { L"小键盘 -", 0x6D }, { L"小键盘 +", 0x6B },
    { L"小键盘 .", 0x6E },
};

// The variants of a key that exists twice: first and second code.
struct TwinKey {
    wchar_t name;
    DWORD first;
    DWORD second;
};

constexpr TwinKey TwinSigns[] = {
    { L'-', 0x6D, 0xBD }, { L'+', 0x6B, 0xBB }, { L'/', 0x6F, 0xBF }, { L'.', 0x6E, 0xBE },
};

// The text's parts between "+" signs, empty ones dropped; "小键盘 +" stays whole.
std::vector<std::wstring> SplitHotkeyText(const std::wstring& text)
{
    if (text == WholeKeypadPlus) return { text };
    std::vector<std::wstring> parts;
    std::wstring part;
    for (const wchar_t c : text) {
        if (c != L'+') {
            part += c;
            continue;
        }
        if (!part.empty()) parts.push_back(part);
        part.clear();
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// The modifier bits of every part but the last; none when one of them is no modifier.
std::optional<DWORD> ModifiersOf(const std::vector<std::wstring>& parts)
{
    DWORD modifiers = 0;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const wchar_t* part = parts[i].c_str();
        if (_wcsicmp(part, L"ctrl") == 0) {
            modifiers |= HotkeyCtrl;
        } else if (_wcsicmp(part, L"alt") == 0) {
            modifiers |= HotkeyAlt;
        } else if (_wcsicmp(part, L"shift") == 0) {
            modifiers |= HotkeyShift;
        } else {
            return std::nullopt;
        }
    }
    return modifiers;
}

// A text read up to its key: the modifier bits and the last part, or the text "+", which
// splits into nothing.
struct HotkeyParts {
    bool plusAlone { false };
    DWORD modifiers { 0 };
    std::wstring last;
};

// None when nothing but "+" is left or a part before the last is no modifier.
std::optional<HotkeyParts> ReadHotkeyParts(const std::wstring& text)
{
    const std::vector<std::wstring> parts = SplitHotkeyText(text);
    if (parts.empty()) {
        if (text != L"+") return std::nullopt;
        return HotkeyParts { true, 0, {} };
    }
    const auto modifiers = ModifiersOf(parts);
    if (!modifiers) return std::nullopt;
    return HotkeyParts { false, *modifiers, parts.back() };
}

bool IsDigit(const std::wstring& part) { return part.size() == 1 && part[0] >= L'0' && part[0] <= L'9'; }

// F1 to F24.
std::optional<DWORD> FunctionKey(const std::wstring& part)
{
    if (part.size() < 2 || part.size() > 3 || part[0] != L'F') return std::nullopt;
    int number = 0;
    for (std::size_t i = 1; i < part.size(); ++i) {
        if (part[i] < L'0' || part[i] > L'9') return std::nullopt;
        number = number * 10 + (part[i] - L'0');
    }
    if (number < 1 || number > 24) return std::nullopt;
    return DWORD(0x6F + number);
}

// The key the last part names, with the answer it gives (0 when none).
int KeyOf(const std::wstring& part, DWORD& key)
{
    if (part.size() == 1 && part[0] >= L'A' && part[0] <= L'Z') {
        key = part[0];
        return 1;
    }
    if (IsDigit(part)) {
        key = part[0];
        return 2;
    }
    if (const auto function = FunctionKey(part)) {
        key = *function;
        return 1;
    }
    for (const NamedKey& named : NamedKeys) {
        if (part != named.name) continue;
        key = named.key;
        return 1;
    }
    const std::wstring keypad(KeypadPrefix);
    if (part.size() == keypad.size() + 1 && part.compare(0, keypad.size(), keypad) == 0 && part.back() >= L'0' &&
        part.back() <= L'9') {
        key = 0x60 + (part.back() - L'0');
        return 1;
    }
    if (part.size() == 1 && std::wstring(LayoutCharacters).find(part[0]) != std::wstring::npos) {
        // The current keyboard layout's key and shift state for the character.
        const SHORT scan = ::VkKeyScanW(part[0]);
        if (scan == -1) return 0;
        key = static_cast<WORD>(scan);
        return 1;
    }
    return 0;
}

}  // namespace

int ParseHotkeyText(const std::wstring& text, DWORD& code)
{
    code = 0;
    const auto read = ReadHotkeyParts(text);
    if (!read) return 0;
    if (read->plusAlone) {
        code = KeypadPlus;
        return 1;
    }
    DWORD key = 0;
    const int answer = KeyOf(read->last, key);
    if (answer) code = read->modifiers | key;
    return answer;
}

int ParseHotkeyVariants(const std::wstring& text, DWORD& first, DWORD& second)
{
    first = second = 0;
    const auto read = ReadHotkeyParts(text);
    if (!read) return 0;
    if (read->plusAlone) {
        first = KeypadPlus;
        return 1;
    }
    const std::wstring& last = read->last;
    if (IsDigit(last)) {
        first = read->modifiers | last[0];
        second = read->modifiers | (0x60 + (last[0] - L'0'));
        return 2;
    }
    for (const TwinKey& twin : TwinSigns) {
        if (last.size() != 1 || last[0] != twin.name) continue;
        first = read->modifiers | twin.first;
        second = read->modifiers | twin.second;
        return 2;
    }
    return 0;
}

int ParseHotkeyText(DWORD& code) { return ParseHotkeyText(FrameOptions::TradeHotkeySwitch(), code); }

int ParseHotkeyVariants(DWORD& first, DWORD& second)
{
    return ParseHotkeyVariants(FrameOptions::TradeHotkeySwitch(), first, second);
}
