// CWDesktop ("ZRDesktop"): the content window of the page desktops. It shows the current page
// desktop, which the frame's page instructions replace with another page's; it owns none of
// them (the window registry keeps the desktops of open pages). The parent handle and the
// rectangle it was given last outlive every replacement, so a desktop made current is placed
// without a new layout pass. Without a desktop window it answers null and ignores what would
// need the window.
#pragma once

#include "frame/panels/FrameContentWindow.h"
#include "sdk/component/MsgHandler.h"

class CDlgDesktop;

// Posted to the desktop's parent after a move: wParam the new height.
inline constexpr UINT DesktopHeightMsg = 2010;
// Posted on the normal centre with a null body once a desktop was made.
inline constexpr std::uint32_t MsgDesktopCreated = 10000569;

struct CWDesktopPolicy;
using CWDesktop = FrameContentWindow<CWDesktopPolicy>;

struct CWDesktopState {
    HWND parent;
    RECT rect {};  // left, top, right, bottom as last given to Move
};

struct CWDesktopPolicy {
    using Dialog = CDlgDesktop;
    using Base = Veko::Kernel::MsgHandler;
    using State = CWDesktopState;
    using TextMap = std::map<std::wstring, std::wstring>;

    static Dialog* Make(CWDesktop& w, const TextMap& params);
    static void Release(CWDesktop& w);
    static bool HasWindow(const CWDesktop& w);
    static void SetParent(CWDesktop& w, HWND parent);
    static void Show(CWDesktop& w, bool show);
    static void Move(CWDesktop& w, int x, int y, int width, int height);
    static BOOL PreTranslate(CWDesktop& w, MSG* msg);
    static void PreDestroy(CWDesktop& w);
    static std::shared_ptr<std::wstring> Command(CWDesktop& w, const std::wstring& command, const TextMap& params);
};

// The page instructions' operations on a "ZRDesktop" wrapper.
// A new desktop with its window under the main window, its back reference set; it is the
// caller's, as every page desktop is. Its window is missing when it could not be made.
CDlgDesktop* MakePageDesktop(CWDesktop& wrapper);
// The desktop's window under the wrapper's stored parent, or at its stored rectangle.
void ReparentPageDesktop(CWDesktop& wrapper, CDlgDesktop& desktop);
void MovePageDesktop(CWDesktop& wrapper, CDlgDesktop& desktop);
void SetCurrentPageDesktop(CWDesktop& wrapper, CDlgDesktop* desktop);
