// The template pieces the custom-block dialogs share.
#pragma once

#include <initializer_list>

#include "platform/windlg.h"
#include "platform/winuser.h"

namespace zrtools {

inline constexpr DWORD BlockListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY;
inline constexpr DWORD BlockButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

inline platform::DialogTemplate BlockDialogTemplate(int id, const wchar_t* caption, short width, short height)
{
    platform::DialogTemplate t(id, width, height, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    t.Caption(caption).Font(L"宋体", 9);
    return t;
}

struct BlockButton {
    int id;
    const wchar_t* text;
    short y;
};

// A column of push buttons 14 units high at `x`.
inline void AddButtonColumn(platform::DialogTemplate& t, std::initializer_list<BlockButton> buttons, short x, short width)
{
    for (const BlockButton& b : buttons) t.Control(b.id, L"Button", b.text, BlockButtonStyle, x, b.y, width, 14);
}

}  // namespace zrtools
