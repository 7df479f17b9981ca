// The status bar's content window and its template.
#include "frame/bars/CWStatusBar.h"

#include "frame/bars/DlgStatusBar.h"
#include "frame/panels/FrameContentWindowImpl.h"
#include "platform/windlg.h"

template class FrameContentWindow<CWStatusBarPolicy>;

platform::DialogTemplate StatusBarDialogTemplate()
{
    platform::DialogTemplate t(StatusBarTemplateId, 379, 16, WS_CHILD | DS_SETFONT);
    t.Font(L"宋体", 11);
    return t;
}

CDlgStatusBar* CWStatusBarPolicy::Make(CWStatusBar& w, const TextMap& params)
{
    ApplyPanelDataIds(w, params);
    auto* bar = new CDlgStatusBar;
    bar->Create(nullptr);
    return bar;
}

void CWStatusBarPolicy::Release(CWStatusBar& w) { PanelPolicyDefaults::Release(w); }
bool CWStatusBarPolicy::HasWindow(const CWStatusBar& w) { return PanelPolicyDefaults::HasWindow(w); }
void CWStatusBarPolicy::SetParent(CWStatusBar& w, HWND parent) { PanelPolicyDefaults::SetParent(w, parent); }
void CWStatusBarPolicy::Show(CWStatusBar& w, bool show) { PanelPolicyDefaults::Show(w, show); }
void CWStatusBarPolicy::Move(CWStatusBar& w, int x, int y, int width, int height)
{
    PanelPolicyDefaults::Move(w, x, y, width, height);
}
BOOL CWStatusBarPolicy::PreTranslate(CWStatusBar& w, MSG* msg) { return PanelPolicyDefaults::PreTranslate(w, msg); }
void CWStatusBarPolicy::PreDestroy(CWStatusBar&) {}
std::shared_ptr<std::wstring> CWStatusBarPolicy::Command(CWStatusBar& w, const std::wstring& command, const TextMap&)
{
    return PanelPolicyDefaults::ParamCommand(w, command);
}
