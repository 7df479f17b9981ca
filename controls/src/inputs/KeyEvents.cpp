#include "inputs/KeyEvents.h"

#include <array>

namespace zrctrls {
namespace {

constexpr int kSleepKey = 0x5F;

std::uint8_t ModifierFlags()
{
    std::uint8_t flags = 0;
    if (GetAsyncKeyState(VK_CONTROL)) flags |= KBDEVENT_CTRL;
    if (GetAsyncKeyState(VK_SHIFT) & 0x8000) flags |= KBDEVENT_SHIFT;
    if (GetAsyncKeyState(kSleepKey)) flags |= KBDEVENT_SLEEP;
    if (GetKeyState(VK_NUMLOCK) & 1) flags |= KBDEVENT_NUMLOCK;
    if (GetKeyState(VK_CAPITAL) & 1) flags |= KBDEVENT_CAPSLOCK;
    if (GetKeyState(VK_SCROLL) & 1) flags |= KBDEVENT_SCROLLLOCK;
    return flags;
}

constexpr std::uint8_t kModifierBits = 0xFC;

// The keypad with Num Lock off: VK_NUMPAD0 to VK_NUMPAD9, then VK_DECIMAL.
constexpr std::array<UINT, 10> kKeypadNavigation { VK_INSERT, VK_END,   VK_DOWN, VK_NEXT, VK_LEFT,
                                                   0,         VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR };

UINT TranslateKeypad(UINT vk, bool numLock)
{
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return numLock ? '0' + (vk - VK_NUMPAD0) : kKeypadNavigation[vk - VK_NUMPAD0];
    if (vk == VK_DECIMAL && !numLock) return VK_DELETE;
    return vk;
}

bool IsPassThrough(UINT vk)
{
    switch (vk) {
    case VK_NUMLOCK: case VK_CAPITAL: case VK_SCROLL: case VK_ESCAPE: case VK_RETURN: case VK_TAB:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: case VK_END:
    case VK_HOME: return true;
    default: return vk >= VK_F1 && vk <= VK_F12;
    }
}

struct Punctuation {
    UINT vk;
    wchar_t plain;
    wchar_t shifted;
};
constexpr std::array<Punctuation, 11> kPunctuation { {
    { VK_OEM_3, L'`', L'~' }, { VK_OEM_MINUS, L'-', L'_' }, { VK_OEM_PLUS, L'=', L'+' },
    { VK_OEM_4, L'[', L'{' }, { VK_OEM_6, L']', L'}' },     { VK_OEM_5, L'\\', L'|' },
    { VK_OEM_1, L';', L':' }, { VK_OEM_7, L'\'', L'"' },    { VK_OEM_COMMA, L',', L'<' },
    { VK_OEM_PERIOD, L'.', L'>' }, { VK_OEM_2, L'/', L'?' },
} };

constexpr wchar_t kShiftedDigits[] = L")!@#$%^&*(";

// The character of a key that types one; 0 for a key that gives none. `dropped` is set for
// keys the character class or the space setting drop without a beep.
wchar_t CharacterOf(UINT vk, std::uint8_t flags, int charClass, bool spaceTypes, bool& dropped)
{
    const bool shift = flags & KBDEVENT_SHIFT;
    if (vk == VK_SPACE) {
        dropped = !spaceTypes;
        return spaceTypes ? L' ' : 0;
    }
    if (vk == VK_DECIMAL || (vk >= VK_MULTIPLY && vk <= VK_DIVIDE && vk != VK_SEPARATOR))
        return static_cast<wchar_t>(vk - 0x40);
    if (vk >= 'A' && vk <= 'Z') {
        if (charClass == 1) return (dropped = true), 0;
        const bool capital = ((flags & KBDEVENT_CAPSLOCK) != 0) != shift;
        return static_cast<wchar_t>(capital ? vk : vk + ('a' - 'A'));
    }
    if (vk >= '0' && vk <= '9') {
        if (charClass == 2) return (dropped = true), 0;
        return shift ? kShiftedDigits[vk - '0'] : static_cast<wchar_t>(vk);
    }
    for (const auto& p : kPunctuation)
        if (p.vk == vk) return shift ? p.shifted : p.plain;
    return 0;
}

}  // namespace

void KeyboardParamToEvent(UINT vkCode, LPARAM keystroke, tagKBDEVENT* event)
{
    const auto bits = static_cast<std::uint32_t>(keystroke);
    event->vkCode = vkCode;
    event->repeatCount = static_cast<std::uint16_t>(bits & 0xFFFF);
    event->scanCode = static_cast<std::uint8_t>((bits >> 16) & 0xFF);
    event->flags = ModifierFlags();
    if (bits & (1u << 24)) event->flags |= KBDEVENT_EXTENDED;
    if (bits & (1u << 29)) event->flags |= KBDEVENT_ALT;
    event->state &= KBDSTATE_FROMHOOK;
    if (bits & (1u << 30)) event->state |= KBDSTATE_PREVIOUS;
    if (bits & (1u << 31)) event->state |= KBDSTATE_RELEASED;
}

void LowLevelParamToEvent(WPARAM message, const KBDLLHOOKSTRUCT* hook, tagKBDEVENT* event)
{
    event->vkCode = hook->vkCode;
    event->repeatCount = 1;
    event->scanCode = static_cast<std::uint8_t>(hook->scanCode & 0xFF);
    event->flags = ModifierFlags();
    if (hook->flags & LLKHF_EXTENDED) event->flags |= KBDEVENT_EXTENDED;
    if (hook->flags & LLKHF_ALTDOWN) event->flags |= KBDEVENT_ALT;
    event->state &= KBDSTATE_FROMHOOK;
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) event->state |= KBDSTATE_PREVIOUS;
    if (hook->flags & LLKHF_UP) event->state |= KBDSTATE_RELEASED;
}

void EventToKeyParam(const tagKBDEVENT* event, WPARAM* wParam, LPARAM* lParam)
{
    std::uint32_t bits = event->repeatCount | (std::uint32_t(event->scanCode) << 16);
    if (event->flags & KBDEVENT_EXTENDED) bits |= 1u << 24;
    if (event->flags & KBDEVENT_ALT) bits |= 1u << 29;
    if (event->state & KBDSTATE_PREVIOUS) bits |= 1u << 30;
    if (event->state & KBDSTATE_RELEASED) bits |= 1u << 31;
    if (wParam) *wParam = event->vkCode;
    if (lParam) *lParam = static_cast<LPARAM>(bits);
}

void RefreshModifierFlags(tagKBDEVENT* event)
{
    event->flags = static_cast<std::uint8_t>((event->flags & ~kModifierBits) | ModifierFlags());
}

bool IsModifierOrLockKey(UINT vk)
{
    switch (vk) {
    case VK_MENU: case VK_LMENU: case VK_RMENU: case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT:
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: case VK_NUMLOCK: case VK_CAPITAL: case VK_SCROLL:
        return true;
    default: return false;
    }
}

KeyDecision DecideKey(const tagKBDEVENT& event, int charClass, bool spaceTypes)
{
    const bool pressed = !IsReleased(event);
    const UINT vk = TranslateKeypad(event.vkCode, (event.flags & KBDEVENT_NUMLOCK) != 0);
    if (vk == 0 || (event.flags & KBDEVENT_SLEEP)) return {};
    if ((event.flags & KBDEVENT_CTRL) && (vk == 'A' || vk == 'V'))
        return { pressed ? (vk == 'A' ? KeyAction::SelectAll : KeyAction::Paste) : KeyAction::Nothing };
    if (IsPassThrough(vk)) return { KeyAction::PassThrough };
    if (vk == VK_INSERT) return {};
    if (vk == VK_DELETE) return { pressed ? KeyAction::Delete : KeyAction::Nothing };
    if (vk == VK_BACK) return { pressed ? KeyAction::Back : KeyAction::Nothing };
    bool dropped = false;
    const wchar_t ch = CharacterOf(vk, event.flags, charClass, spaceTypes, dropped);
    if (dropped) return {};
    return { KeyAction::Type, ch };
}

}  // namespace zrctrls

namespace zrctrls {

bool CharAllowed(wchar_t ch, int charClass, bool numberStyle)
{
    const bool digit = ch >= L'0' && ch <= L'9';
    const bool letter = (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z');
    if (numberStyle && !digit) return false;
    if (!digit && !letter) return charClass == 0;
    if (letter && charClass == 1) return false;
    if (digit && charClass == 2) return false;
    return true;
}

}  // namespace zrctrls
