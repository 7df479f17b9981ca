#include "frame/menus/FrameMenuKeyboard.h"

#include "charts/menu/MenuKeyboard.h"
#include "frame/keys/HotkeyText.h"
#include "frame/menus/MenuKeyFilter.h"
#include "frame/panels/ScreenCaptureKey.h"

namespace {

constexpr DWORD KeyMask = 0xFFFF;

bool IsDown(SHORT state) { return (state & 0x8000) != 0; }

// The modifiers of the key code, read from GetKeyState or GetAsyncKeyState.
DWORD Modifiers(SHORT (*state)(int))
{
    DWORD modifiers = 0;
    if (IsDown(state(VK_MENU))) modifiers |= HotkeyAlt;
    if (IsDown(state(VK_CONTROL))) modifiers |= HotkeyCtrl;
    if (IsDown(state(VK_SHIFT))) modifiers |= HotkeyShift;
    return modifiers;
}

DWORD CaptureKey() { return static_cast<DWORD>(GetScreenCaptureKey()); }

bool IsModifierOf(DWORD key, DWORD vk)
{
    if (vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU) return key & HotkeyAlt;
    if (vk == VK_CONTROL || vk == VK_LCONTROL || vk == VK_RCONTROL) return key & HotkeyCtrl;
    if (vk == VK_SHIFT || vk == VK_LSHIFT || vk == VK_RSHIFT) return key & HotkeyShift;
    return false;
}

bool PassesKey(HWND menuWindow, UINT message, const KBDLLHOOKSTRUCT& key)
{
    if (const DWORD capture = CaptureKey()) {
        // Its modifiers pass too: held back, they would never count as pressed.
        if (IsModifierOf(capture, key.vkCode)) return true;
        if ((capture & KeyMask) == key.vkCode && Modifiers(&::GetAsyncKeyState) == (capture & ~KeyMask)) return true;
    }
    return !MenuKeyFilterSwallows(menuWindow, HC_ACTION, message, ::GetFocus());
}

void KeyReleased(HWND, UINT virtualKey)
{
    const DWORD capture = CaptureKey();
    if (!capture || (capture & KeyMask) != virtualKey || Modifiers(&::GetKeyState) != (capture & ~KeyMask)) return;
    if (const ScreenCaptureCallback callback = GetScreenCaptureCallback()) callback();
}

}  // namespace

void InstallFrameMenuKeyboard()
{
    MenuKeyboardPolicy policy;
    policy.passes = &PassesKey;
    policy.released = &KeyReleased;
    SetMenuKeyboardPolicy(policy);
}
