// The template pieces the custom-block dialogs share.
#pragma once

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

}  // namespace zrtools
