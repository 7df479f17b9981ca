// The title bar's content window.
#include "frame/bars/CWTitleBar.h"

#include "frame/bars/DlgTitleBar.h"
#include "frame/panels/FrameContentWindowImpl.h"
#include "frame/panels/ScreenCaptureKey.h"

template class FrameContentWindow<CWTitleBarPolicy>;

CDlgTitleBar* CWTitleBarPolicy::Make(CWTitleBar&, const TextMap& params)
{
    auto* bar = new CDlgTitleBar(params);
    bar->Create(nullptr);
    if (bar->GetSafeHwnd()) bar->ShowWindow(SW_SHOW);
    SetUpScreenCaptureKey();
    return bar;
}

void CWTitleBarPolicy::Release(CWTitleBar& w) { PanelPolicyDefaults::Release(w); }
bool CWTitleBarPolicy::HasWindow(const CWTitleBar& w) { return PanelPolicyDefaults::HasWindow(w); }
void CWTitleBarPolicy::SetParent(CWTitleBar& w, HWND parent) { PanelPolicyDefaults::SetParent(w, parent); }
void CWTitleBarPolicy::Show(CWTitleBar& w, bool show) { PanelPolicyDefaults::Show(w, show); }
void CWTitleBarPolicy::Move(CWTitleBar& w, int x, int y, int width, int height)
{
    PanelPolicyDefaults::Move(w, x, y, width, height);
}
BOOL CWTitleBarPolicy::PreTranslate(CWTitleBar& w, MSG* msg) { return PanelPolicyDefaults::PreTranslate(w, msg); }
void CWTitleBarPolicy::PreDestroy(CWTitleBar&) {}

std::shared_ptr<std::wstring> CWTitleBarPolicy::Command(CWTitleBar& w, const std::wstring& command, const TextMap&)
{
    return w.GetDialog() ? w.GetDialog()->OnGetWidth(command) : nullptr;
}
