// The multi-stock window's normal-centre notifications, handed from the centre's worker to the
// user-interface thread, the frame's type change, and the small interface answers.
#include "charts/buttonbar/DlgButtonBar.h"
#include "charts/combo/MulComboUI.h"
#include "charts/combo/WMultiStockCombo.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "platform/afx/afxwin.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonGetters.h"

namespace zrgraph {

// Copies the notification into a heap record and posts it. Acting on it is left to OnQueuedMsg,
// because window state belongs to the user-interface thread.
void CWMultiStockCombo::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    // A worker thread: only the record is made here, the customer runs it on the UI thread.
    CMulComboUI* customer = m_pUI;
    if (!customer) return;
    auto* record = new MultiStockNotifyRecord { static_cast<int>(msgId), new Json::Value(payload) };
    // Converted to the base class before the integer cast: a base pointer may differ in address
    // from the derived one, and the cast to WPARAM would lose that adjustment.
    const CMsgCustomer* receiver = customer;
    // After a successful post this method no longer touches the record. If the post fails nobody
    // else holds it, so the copied value and the record are both freed here.
    if (!::PostMessageW(GetWndMsgAgent()->GetCustomerWnd(), MulComboQueuedMsg, reinterpret_cast<WPARAM>(receiver),
                        reinterpret_cast<LPARAM>(record))) {
        delete record->value;
        delete record;
    }
}

void CWMultiStockCombo::ApplyInfoSide()
{
    const bool infoLeft = GetUIPropertyMgr()->settings.infoWindowLeft;
    // The constructor stored the first value, so a settings read that leaves the side alone costs
    // no layout or repaint.
    if (infoLeft == m_infoLeft) return;
    m_infoLeft = infoLeft;
    RecalcLayout();
    Redraw();
}

void CWMultiStockCombo::OnQueuedMsg(int number, const Json::Value& value)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    switch (number) {
    case 10000704: {
        if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">()) {
            const Json::Value tree = options->GetOptions();
            const Json::Value quote = tree.isObject() ? JsonGetValue(tree, L"行情配置", Json::Value()) : Json::Value();
            // A missing or malformed setting gives mode 1, whereas a missing service leaves the
            // mode as it was.
            m_wheelMode = quote.isObject() ? JsonGetInt(quote, L"内容窗口.公共参数.鼠标滚动的操作", 1) : 1;
        }
        return;
    }
    case 10000804:
        if (m_pButtonBar) m_pButtonBar->SetBlockMenuStale();
        return;
    case 10000858:
        if (m_pUI && m_pUI->m_shown && value.isString()) SetActiveBlock(value.asString());
        return;
    case 10000008: {
        const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
        if (!windows) return;
        const auto active = windows->GetActiveWindow();
        if (!active) return;
        if (active.get() == static_cast<Veko::Interface::ContentWindowI*>(this)) {
            // The cell was lost when another window became active, so it is found again from
            // m_activeStock. With m_firstIndex 8 and that stock at list index 10, found becomes 2.
            // A stock not on the page gives cell 0, and for a stock listed twice the later cell
            // wins. The sum is made in long long so that it cannot overflow int.
            if (m_activeCell < 0) {
                int found = 0;
                for (int i = 0; i < m_cellCount; ++i) {
                    const long long at = static_cast<long long>(m_firstIndex) + i;
                    if (at >= 0 && at < static_cast<long long>(m_stocks.size()) && m_stocks[static_cast<size_t>(at)] == m_activeStock)
                        found = i;
                }
                m_activeCell = found;
            }
            SelectCell(m_activeCell);
        } else {
            // -1 means no active cell. ForwardToActiveCell and ActivateCurrentCell test for it,
            // and the branch above restores a cell on the next activation.
            m_activeCell = -1;
            SelectCell(-1);
        }
        return;
    }
    default:
        return;
    }
}

bool CWMultiStockCombo::ChangeWindow(std::wstring type, TextMap* params)
{
    return ChangeViewType(type, params ? *params : TextParams());
}

bool CWMultiStockCombo::ChangeViewType(const std::wstring& type, const TextParams& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    std::wstring wanted = type;
    // With a Source parameter the single-stock names stand for their multi-stock types. Without it
    // VekoTrend stays as it is and IsType rejects it.
    if (params.count(L"Source")) {
        if (wanted == L"VekoTrend") wanted = L"MultiVekoTrend";
        else if (wanted == L"VekoKLine") wanted = L"MultiVekoKLine";
    }
    if (!IsType(wanted)) return false;
    if (wanted == m_viewType) return true;
    // Copied before the switch, since BuildLayout overwrites m_viewType. The undo entry is pushed
    // only once the switch has succeeded.
    const std::wstring old = m_viewType;
    if (!SwitchViewType(params, wanted)) return false;
    PushUndoView(old);
    return true;
}

bool CWMultiStockCombo::IsType(const std::wstring& type)
{
    // A multi-cycle window keeps to its own type, so the frame keeps it for that type.
    if (m_viewType == L"MultiCycle") return type == L"MultiCycle";
    return type == L"MultiVekoKLine" || type == L"MultiVekoTrend";
}

RECT CWMultiStockCombo::GetRect()
{
    if (!m_pUI) return RECT {};
    return RECT { m_pUI->m_left, m_pUI->m_top, m_pUI->m_right, m_pUI->m_bottom };
}

bool CWMultiStockCombo::GetParam(Json::Value& param)
{
    param[L"WindowType"] = L"Graph";
    return true;
}

}  // namespace zrgraph
