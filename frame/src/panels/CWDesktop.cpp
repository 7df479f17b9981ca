// The page desktops' content window and the page instructions' operations on it.
#include "frame/panels/CWDesktop.h"

#include "frame/main/WindowRegistry.h"
#include "frame/pages/DlgDesktop.h"
#include "frame/panels/FrameContentWindowImpl.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"

// Builds the template's members for this policy in this one translation unit.
template class FrameContentWindow<CWDesktopPolicy>;

// Returns a desktop object in every case, even when no main window was found or the creation
// failed. Callers therefore have to test the window handle, not the pointer.
CDlgDesktop* MakePageDesktop(CWDesktop& wrapper)
{
    auto* desktop = new CDlgDesktop;
    if (::IsWindow(desktop->GetSafeHwnd())) return desktop;
    // Set before the window is made, so that code run during creation can already reach the
    // wrapper.
    desktop->wrapperWindow = Veko::Utility::Handle<Veko::Kernel::ContentWindow>(&wrapper);
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    const HWND main = frame ? frame->GetMainWnd() : HWND();
    if (::IsWindow(main) && desktop->CreateAsChild(CWnd::FromHandle(main))) desktop->SetWindowText(L"ZRDesktop");
    return desktop;
}

// Brings a desktop under the parent last given to SetParent, which stores it even while there is
// no window to move. MovePageDesktop does the same with the stored rectangle.
void ReparentPageDesktop(CWDesktop& wrapper, CDlgDesktop& desktop)
{
    if (::IsWindow(desktop.GetSafeHwnd())) ::SetParent(desktop.GetSafeHwnd(), wrapper.State().parent);
}

void MovePageDesktop(CWDesktop& wrapper, CDlgDesktop& desktop)
{
    const RECT& r = wrapper.State().rect;
    if (::IsWindow(desktop.GetSafeHwnd())) desktop.MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// Only changes which desktop the wrapper works on; placing it takes ReparentPageDesktop and
// MovePageDesktop.
void SetCurrentPageDesktop(CWDesktop& wrapper, CDlgDesktop* desktop) { wrapper.SetDialog(desktop); }

CDlgDesktop* CWDesktopPolicy::Make(CWDesktop& w, const TextMap& params)
{
    ApplyPanelDataIds(w, params);
    CDlgDesktop* desktop = MakePageDesktop(w);
    // A desktop whose window failed still names itself: the names are cleared.
    WindowRegistry& registry = GetWindowRegistry();
    registry.RegisterNamedWindow(L"CD", desktop->GetSafeHwnd());
    registry.RegisterNamedWindow(L"CMD", desktop->GetSafeHwnd());
    PostJsonMsg(MsgDesktopCreated, Json::Value());
    return desktop;
}

// The registry keeps the page desktops; the wrapper owns none.
void CWDesktopPolicy::Release(CWDesktop&) {}

bool CWDesktopPolicy::HasWindow(const CWDesktop& w) { return w.GetDialog() && ::IsWindow(w.GetDialog()->GetSafeHwnd()); }

void CWDesktopPolicy::SetParent(CWDesktop& w, HWND parent)
{
    // Stored before the window test, so a desktop that becomes current later can still be given
    // this parent.
    w.State().parent = parent;
    if (HasWindow(w)) ::SetParent(w.GetDialog()->GetSafeHwnd(), parent);
}

void CWDesktopPolicy::Show(CWDesktop& w, bool show) { PanelPolicyDefaults::ShowAndInvalidate(w, show); }

void CWDesktopPolicy::Move(CWDesktop& w, int x, int y, int width, int height)
{
    // Kept as edges, not sizes: x 10 and width 300 store a right edge of 310, which
    // MovePageDesktop turns back into 300.
    w.State().rect = RECT { x, y, x + width, y + height };
    if (!HasWindow(w)) return;
    CDlgDesktop& desktop = *w.GetDialog();
    desktop.MoveWindow(x, y, width, height, TRUE);
    // The height goes to the parent the window really has at this moment, and is posted so that
    // the move does not wait for it.
    if (const HWND parent = ::GetParent(desktop.GetSafeHwnd()))
        ::PostMessageW(parent, DesktopHeightMsg, static_cast<WPARAM>(height), 0);
}

BOOL CWDesktopPolicy::PreTranslate(CWDesktop& w, MSG* msg) { return HasWindow(w) ? w.GetDialog()->PreTranslateMessage(msg) : FALSE; }

void CWDesktopPolicy::PreDestroy(CWDesktop& w)
{
    w.RemoveAllMsgs();
    // The desktop outlives the wrapper, so its handle back to the wrapper is cleared here.
    if (CDlgDesktop* desktop = w.GetDialog()) desktop->wrapperWindow = {};
}

std::shared_ptr<std::wstring> CWDesktopPolicy::Command(CWDesktop& w, const std::wstring& command, const TextMap&)
{
    return PanelPolicyDefaults::ParamCommand(w, command);
}
