#include "inputs/KeyTyping.h"

#include "platform/winuser.h"

namespace zrctrls {

bool ApplyKey(SecretText& text, wchar_t key, std::size_t limit)
{
    if (key == BackspaceKey) {
        if (text.empty()) return false;
        text.pop_back();
        return true;
    }
    if (text.size() >= limit) return false;
    text.push_back(key);
    return true;
}

SecretText WindowText(HWND window)
{
    const int length = ::GetWindowTextLengthW(window);
    SecretText text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    const int read = ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(read > 0 ? read : 0));
    return text;
}

bool MayTypeInto(HWND target, HWND passwordEdit)
{
    const HWND window = target ? target : passwordEdit;
    return window && ::IsWindow(window) && ::IsWindowEnabled(window);
}

void TypeIntoWindow(HWND window, wchar_t key, std::size_t limit)
{
    SecretText text = WindowText(window);
    if (ApplyKey(text, key, limit)) ::SetWindowTextW(window, text.c_str());
}

}  // namespace zrctrls
