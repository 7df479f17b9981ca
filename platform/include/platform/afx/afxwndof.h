// Wrappers of a given window class for a handle. FromHandle's temporary is a plain CWnd, and
// casting it down to a control class is undefined; these give an object of the class asked for.
#pragma once

#include "platform/afx/afxwnd.h"

namespace platform::afx {

// The handle's permanent object when `isOf` it, else a temporary that is (made by `make` on
// first use and deleted with the other temporaries); null for a null handle.
CWnd* FromHandleOf(HWND hwnd, bool (*isOf)(CWnd*), CWnd* (*make)());

template <class Wnd>
Wnd* FromHandleOf(HWND hwnd)
{
    return static_cast<Wnd*>(FromHandleOf(
        hwnd, [](CWnd* wnd) { return dynamic_cast<Wnd*>(wnd) != nullptr; }, []() -> CWnd* { return new Wnd; }));
}

}  // namespace platform::afx
