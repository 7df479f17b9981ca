// What the two alarm windows (预警设置 and 预警列表) share: the holder through which the
// application object keeps each one, and the placing of a control in display-scaled pixels.
//
// Threads: the user-interface thread.
#pragma once

#include <cmath>

#include "platform/afx/afxwin.h"

namespace zrtools {

// Makes `Dialog` from its own template as the `Slot` window asks; deleting the holder destroys
// a window still there.
template <class Dialog, class Slot>
class AlarmWindowHolder : public Slot {
public:
    bool Create(HWND parent) override
    {
        return m_dialog.CreateIndirect(&Dialog::Template(), ::IsWindow(parent) ? CWnd::FromHandle(parent) : nullptr) != FALSE;
    }
    CWnd* Window() override { return m_dialog.GetSafeHwnd() ? &m_dialog : nullptr; }
    ~AlarmWindowHolder() override
    {
        if (m_dialog.GetSafeHwnd()) m_dialog.DestroyWindow();
    }

protected:
    Dialog m_dialog;
};

// Moves a control (none: nothing) to a place computed in fractional pixels, rounded, without
// repainting; the layouts repaint once at their end.
inline void PlaceRounded(CWnd* window, double left, double top, double width, double height)
{
    if (!window) return;
    window->MoveWindow(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                       static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)), FALSE);
}

}  // namespace zrtools
