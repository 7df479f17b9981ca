#include "tools/tradelog/LogContentWindows.h"

#include "platform/afx/afxwin.h"
#include "platform/winuser.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "tools/shell/ZRToolsApp.h"
#include "tools/tradelog/DlgLogUI.h"
#include "tools/tradelog/DlgLogUI6.h"

namespace zrtools {

namespace {

HWND HostedWindow(const CWnd* dialog) { return dialog ? dialog->GetSafeHwnd() : HWND(); }

HWND HostedParent(const CWnd* dialog)
{
    const HWND window = HostedWindow(dialog);
    return window ? ::GetParent(window) : HWND();
}

void ReparentHosted(CWnd* dialog, HWND parent)
{
    if (HostedWindow(dialog)) ::SetParent(dialog->GetSafeHwnd(), parent);
}

void ShowHosted(CWnd* dialog, bool show)
{
    if (HostedWindow(dialog)) dialog->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void MoveHosted(CWnd* dialog, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    if (HostedWindow(dialog)) dialog->MoveWindow(x, y, width, height, TRUE);
}

void RedrawHosted(CWnd* dialog)
{
    if (HostedWindow(dialog)) dialog->InvalidateRect(nullptr, TRUE);
}

void ActivateHosted(CWnd* dialog)
{
    if (HostedWindow(dialog)) dialog->SetActiveWindow();
}

void FocusHosted(CWnd* dialog)
{
    if (HostedWindow(dialog)) dialog->SetFocus();
}

BOOL HostedPreTranslate(CWnd* dialog, MSG* msg)
{
    return HostedWindow(dialog) ? dialog->PreTranslateMessage(msg) : FALSE;
}

bool IsKeyDownOf(const MSG* msg, std::initializer_list<WPARAM> keys)
{
    if (!msg || msg->message != WM_KEYDOWN) return false;
    for (const WPARAM key : keys)
        if (msg->wParam == key) return true;
    return false;
}

}  // namespace

// ---- "LogUI" ----

CWLogUI::CWLogUI(const Veko::Interface::ContentWindowParams& params) : VKTContentWindow(params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // A child dialog needs a parent to be made: the main window (else the desktop) holds it
    // until the page gives it its own.
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    const HWND main = frame ? frame->GetMainWnd() : HWND();
    auto dialog = std::make_unique<CDlgLogUI>();
    if (!dialog->CreateIn(CWnd::FromHandle(::IsWindow(main) ? main : ::GetDesktopWindow()))) return;
    m_dialog = std::move(dialog);
    if (CZRToolsApp* app = CZRToolsApp::Instance()) app->RegisterLogDialog(m_dialog.get());
    SetTradeFuncWnd(m_dialog->GetSafeHwnd());
}

CWLogUI::~CWLogUI()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_dialog) return;
    if (CZRToolsApp* app = CZRToolsApp::Instance()) app->UnregisterLogDialog(m_dialog.get());
    SetTradeFuncWnd(HWND());
    if (m_dialog->GetSafeHwnd()) m_dialog->DestroyWindow();
    m_dialog.reset();
}

void CWLogUI::ActivateDialog()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ActivateHosted(m_dialog.get());
}

void CWLogUI::FocusDialog()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    FocusHosted(m_dialog.get());
}

Veko::Utility::Handle<Veko::Utility::Shared> CWLogUI::GetEmptyHandle() { return {}; }

void CWLogUI::SetParent(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    VKTContentWindow::SetParent(parent);
    ReparentHosted(m_dialog.get(), parent);
}

HWND CWLogUI::GetParent(std::int32_t) { return HostedParent(m_dialog.get()); }

void CWLogUI::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    VKTContentWindow::Redraw();
    RedrawHosted(m_dialog.get());
}

void CWLogUI::Show(bool show)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The trade base shows by the lock alone; the page asks IsShown for the page's own flag.
    Veko::Kernel::ContentWindow::Show(show);
    VKTContentWindow::Show(show);
    ShowHosted(m_dialog.get(), show);
}

void CWLogUI::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    VKTContentWindow::Move(x, y, width, height);
    MoveHosted(m_dialog.get(), x, y, width, height);
}

// Escape and F12 belong to the page (back, and the frame's key), not to the log's tabs.
BOOL CWLogUI::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (IsKeyDownOf(msg, { VK_ESCAPE, VK_F12 })) return FALSE;
    return HostedPreTranslate(m_dialog.get(), msg);
}

HWND CWLogUI::GetHandle() const { return HostedWindow(m_dialog.get()); }

void CWLogUI::PreDestroy(const TextMap& params)
{
    VKTContentWindow::PreDestroy(params);
    RemoveAllMsgs();
}

int CWLogUI::OnMenuCommand(TextMap, std::int32_t) { return 0; }

// ---- "LogUI6" ----

CWLogUI6::CWLogUI6(const Veko::Interface::ContentWindowParams& params) : VKTContentWindow2(params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    if (!frame) return;
    auto dialog = std::make_unique<CDlgLogUI6>();
    if (!dialog->CreateOn(frame->GetMainWnd())) return;
    m_dialog = std::move(dialog);
    AttachHwnd(m_dialog->GetSafeHwnd());
}

CWLogUI6::~CWLogUI6()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The base's lock window may still switch the dialog from a notice until it is detached.
    DetachHandler();
    if (m_dialog && m_dialog->GetSafeHwnd()) m_dialog->DestroyWindow();
    m_dialog.reset();
}

void CWLogUI6::FocusDialog()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    FocusHosted(m_dialog.get());
}

void CWLogUI6::ActivateDialog()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ActivateHosted(m_dialog.get());
}

void CWLogUI6::SetParent(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    VKTContentWindow2::SetParent(parent);
    ReparentHosted(m_dialog.get(), parent);
}

HWND CWLogUI6::GetParent(std::int32_t) { return HostedParent(m_dialog.get()); }

void CWLogUI6::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    VKTContentWindow2::Redraw();
    RedrawHosted(m_dialog.get());
}

void CWLogUI6::Show(bool show)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    VKTContentWindow2::Show(show);
    ShowHosted(m_dialog.get(), show);
}

void CWLogUI6::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    VKTContentWindow2::Move(x, y, width, height);
    MoveHosted(m_dialog.get(), x, y, width, height);
}

// The list has no keys of its own; the page keeps them all.
BOOL CWLogUI6::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP)) return FALSE;
    return HostedPreTranslate(m_dialog.get(), msg);
}

HWND CWLogUI6::GetHandle() const { return HostedWindow(m_dialog.get()); }

int CWLogUI6::OnMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    return Veko::Kernel::ContentWindow::OnMsg(message, wParam, lParam);
}

int CWLogUI6::OnMenuCommand(TextMap, std::int32_t) { return 0; }

// ---- Slots ----

Veko::Kernel::ContentWindow* MakeLogUIWindow(const Veko::Interface::ContentWindowParams& params)
{
    return new CWLogUI(params);
}

Veko::Kernel::ContentWindow* MakeLogUI6Window(const Veko::Interface::ContentWindowParams& params)
{
    return new CWLogUI6(params);
}

}  // namespace zrtools
