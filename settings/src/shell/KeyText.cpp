#include "settings/shell/KeyText.h"

#include "platform/winuser.h"

namespace zrconfig {

namespace {

struct NamedKey {
    UINT code;
    const wchar_t* name;
};

constexpr NamedKey NamedKeys[] = {
    { 9, L"Tab" },        { 13, L"Enter" },     { 27, L"Esc" },       { 32, L"Space" },      { 33, L"PageUp" },
    { 34, L"PageDown" },  { 35, L"End" },       { 36, L"Home" },      { 37, L"Left" },       { 38, L"Up" },
    { 39, L"Right" },     { 40, L"Down" },      { 45, L"Insert" },    { 46, L"Del" },        { 106, L"小键盘 *" },
    { 107, L"小键盘 +" }, { 109, L"小键盘 -" }, { 110, L"小键盘 ." }, { 111, L"小键盘 /" }, { 144, L"Num Lock" },
    { 186, L";" },        { 187, L"=" },        { 188, L"," },        { 189, L"-" },         { 190, L"." },
    { 191, L"/" },        { 219, L"[" },        { 220, L"\\" },       { 221, L"]" },         { 222, L"'" },
};

bool Held(int virtualKey) { return (static_cast<unsigned short>(::GetKeyState(virtualKey)) & 0x8000u) != 0; }

}  // namespace

std::wstring KeyName(UINT code)
{
    if (code >= 112 && code <= 123) return L"F" + std::to_wstring(code - 111);
    if (code >= 65 && code <= 90) return std::wstring(1, static_cast<wchar_t>(code));
    if (code >= 48 && code <= 57) return std::to_wstring(code - 48);
    if (code >= 96 && code <= 105) return L"小键盘 " + std::to_wstring(code - 96);
    for (const NamedKey& key : NamedKeys)
        if (key.code == code) return key.name;
    return {};
}

bool IsModifierKey(UINT virtualKey)
{
    return (virtualKey >= VK_SHIFT && virtualKey <= VK_MENU) || (virtualKey >= VK_LSHIFT && virtualKey <= VK_RMENU);
}

std::wstring KeyToText(WPARAM wParam, int& modifiers, UINT& keyCode)
{
    modifiers = 0;
    if (Held(VK_MENU)) modifiers |= AltBit;
    if (Held(VK_CONTROL)) modifiers |= CtrlBit;
    if (Held(VK_SHIFT)) modifiers |= ShiftBit;
    keyCode = static_cast<UINT>(wParam);
    const std::wstring name = KeyName(static_cast<UINT>(wParam & 0xFF));
    if (name.empty()) return {};
    std::wstring text;
    if (modifiers & AltBit) text += L"Alt+";
    if (modifiers & CtrlBit) text += L"Ctrl+";
    if (modifiers & ShiftBit) text += L"Shift+";
    return text + name;
}

}  // namespace zrconfig
