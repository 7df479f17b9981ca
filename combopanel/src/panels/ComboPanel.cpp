#include "combopanel/panels/ComboPanel.h"

#include "combopanel/dock/DockMessages.h"
#include "combopanel/panels/ComboPanelDlg.h"
#include "combopanel/panels/PanelParams.h"
#include "platform/afx/afxwin.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/JsonGetters.h"

namespace vktframe {

CWComboPanel::CWComboPanel(const TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const HWND main = TakePanelParams(*this, params);
    if (!main) return;
    const LayoutListState state =
        ParamText(params, L"Hide") == L"TRUE" ? LayoutListState::AtFirstShow : LayoutListState::AtInitialisation;
    auto dialog = std::make_unique<CComboPanelDlg>(state);
    dialog->SetOwner(Veko::Utility::Handle<Veko::Interface::ContentWindowI>(this));
    if (!dialog->Create(CWnd::FromHandle(main))) return;
    dialog->ShowWindow(SW_SHOW);
    m_dialog = std::move(dialog);
}

CWComboPanel::~CWComboPanel()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_dialog && m_dialog->GetSafeHwnd()) m_dialog->DestroyWindow();
    m_dialog.reset();
}

void CWComboPanel::SetParent(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_dialog && m_dialog->GetSafeHwnd()) ::SetParent(m_dialog->GetSafeHwnd(), parent);
}

HWND CWComboPanel::GetParent(std::int32_t)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_dialog && m_dialog->GetSafeHwnd() ? ::GetParent(m_dialog->GetSafeHwnd()) : HWND();
}

void CWComboPanel::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_dialog && m_dialog->GetSafeHwnd()) m_dialog->Invalidate(TRUE);
}

void CWComboPanel::Show(bool show)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ContentWindow::Show(show);
    if (!m_dialog || !m_dialog->GetSafeHwnd()) return;
    if (!show) {
        m_dialog->ShowWindow(SW_HIDE);
        return;
    }
    m_dialog->LoadLayoutChoices();
    m_dialog->ShowWindow(SW_SHOW);
    m_dialog->Invalidate(TRUE);
}

void CWComboPanel::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_dialog && m_dialog->GetSafeHwnd()) m_dialog->MoveWindow(x, y, width, height, TRUE);
}

BOOL CWComboPanel::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_dialog && m_dialog->GetSafeHwnd() ? m_dialog->PreTranslateMessage(msg) : FALSE;
}

HWND CWComboPanel::GetHandle() const { return m_dialog ? m_dialog->GetSafeHwnd() : HWND(); }

void CWComboPanel::PreDestroy(const TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    RemoveAllMsgs();
    if (m_dialog) m_dialog->ReleaseOwner();
}

int CWComboPanel::OnMsg(UINT, WPARAM, LPARAM) { return 1; }

int CWComboPanel::OnMenuCommand(TextMap, std::int32_t) { return 0; }

Json::Value CWComboPanel::Do(const Json::Value& input)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (JsonGetWString(input, L"Function", L"") != L"ChangeStock") return Json::Value(L"");
    Veko::STKPTR stock;
    stock.FromJson(JsonGetValue(input, L"ActiveStock", Json::Value()));
    OnStockChange(stock, JsonGetWString(input, L"ActiveBlock", L""), input);
    return input;
}

void CWComboPanel::OnStockChange(const Veko::STKPTR& stock, const std::wstring& block, const Json::Value& extra)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_dialog || !m_dialog->GetSafeHwnd()) return;
    SetActiveStock(stock, block, extra);
    m_dialog->PostMessage(ComboActiveStockMsg, 0, 0);
}

}  // namespace vktframe
