// Shared pieces of the standard controls: per-window state, parent notifications, colours
// and fonts. Controls are touched on their window's thread only, so each thread keeps its own
// table of control states.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/commctrl.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"
#include "window_scroll_hooks.h"

namespace platform::controls {

// The state of every window of one control class, created at WM_NCCREATE and dropped at
// WM_NCDESTROY.
template <class T>
class StateTable {
public:
    T* Find(HWND hwnd)
    {
        auto it = Table().find(hwnd.value);
        return it == Table().end() ? nullptr : it->second.get();
    }
    T* Create(HWND hwnd)
    {
        auto& slot = Table()[hwnd.value];
        slot = std::make_unique<T>();
        return slot.get();
    }
    void Erase(HWND hwnd) { Table().erase(hwnd.value); }

private:
    static std::unordered_map<std::uint32_t, std::unique_ptr<T>>& Table()
    {
        thread_local std::unordered_map<std::uint32_t, std::unique_ptr<T>> table;
        return table;
    }
};

inline LPARAM ToLParam(HWND hwnd) { return static_cast<LPARAM>(hwnd.value); }
inline HWND HwndFrom(std::uintptr_t value) { return HWND(static_cast<std::uint32_t>(value)); }

// WM_COMMAND with the control's id and `code` to its parent.
void NotifyParent(HWND control, WORD code);
// The brush the parent answers to WM_CTLCOLOR*, or the system colour's brush when it answers none.
HBRUSH ControlBrush(HWND control, HDC hdc, UINT ctlColorMessage, int defaultColor);
HBRUSH SysBrush(int colorIndex);
enum class ArrowDirection { Up, Down, Left, Right };
// A filled arrow head centred in `r` (a button's face inside its edge), sized to it, in the
// button-text colour, or embossed grey when disabled, as the classic look draws arrow buttons.
void DrawArrowGlyph(HDC dc, const RECT& r, ArrowDirection direction, bool enabled);
// The font a control draws with: its WM_SETFONT font, else the dialog font.
HFONT DefaultControlFont();
int FontLineHeight(HFONT font);
DWORD StyleOf(HWND hwnd);
std::wstring WindowText(HWND hwnd);

// Class procedures, registered as built-in classes.
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
// Changes with every change of an EDIT's text, so a layer over it needs no copy to notice one.
unsigned EditTextRevision(HWND hwnd);
// A layer over an EDIT that lays out lines of its own keeps the scroll bars itself.
void LeaveEditScrollBar(HWND hwnd);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboLBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ScrollBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT SizeGripProc(HWND, UINT, WPARAM, LPARAM);  // scroll bars with SBS_SIZEBOX or SBS_SIZEGRIP
LRESULT UpDownProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ProgressProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TrackBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TabControlProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ToolTipProc(HWND, UINT, WPARAM, LPARAM);
LRESULT RichEditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT WebViewProc(HWND, UINT, WPARAM, LPARAM);  // platform/web.h

}  // namespace platform::controls
