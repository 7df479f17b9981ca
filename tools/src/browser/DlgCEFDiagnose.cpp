#include "tools/browser/DlgCEFDiagnose.h"

#include <algorithm>

#include "platform/winuser.h"
#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/ZRCloudI.h"
#include "sdk/quote/STKPTR.h"
#include "tools/browser/BrowserTexts.h"
#include "tools/shell/ZRToolsApp.h"

namespace zrtools {

const platform::DialogTemplate& DiagnoseTemplate()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(CDlgCEFDiagnose::TemplateId, 209, 398,
                                   WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                                       WS_CLIPCHILDREN | DS_SETFONT);
        t.Caption(L"品种诊断");
        t.Font(L"宋体", 9);
        return t;
    }();
    return dialog;
}

BEGIN_MESSAGE_MAP(CDlgCEFDiagnose, CDialogEx)
    ON_WM_SIZE()
    ON_MESSAGE(WebNotifyMsg, OnWebNotify)
END_MESSAGE_MAP()

CDlgCEFDiagnose::CDlgCEFDiagnose() = default;

CDlgCEFDiagnose::~CDlgCEFDiagnose()
{
    // No delivery may reach the members below once they start to go.
    DetachHandler();
    if (GetSafeHwnd()) DestroyWindow();
}

bool CDlgCEFDiagnose::Create(HWND parent)
{
    return CreateIndirect(&DiagnoseTemplate(), ::IsWindow(parent) ? CWnd::FromHandle(parent) : nullptr) != FALSE &&
           GetSafeHwnd();
}

BOOL CDlgCEFDiagnose::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    AttachHandler();
    if (m_msgHandler) {
        m_msgHandler->AddMsg(Veko::Interface::MsgCloudSignInState);
        m_msgHandler->AddMsg(Veko::Interface::MsgLinkageStockActivity);
    }
    return TRUE;
}

void CDlgCEFDiagnose::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra)
{
    if (msgId != Veko::Interface::MsgCloudSignInState && msgId != Veko::Interface::MsgLinkageStockActivity) return;
    Json::Value array(Json::arrayValue);
    array.append(payload);
    if (!extra.isNull()) array.append(extra);
    PostToWindow(GetSafeHwnd(), WebNotifyMsg, m_itemPool, msg_item_s { msgId, std::move(array) });
}

LRESULT CDlgCEFDiagnose::OnWebNotify(WPARAM wParam, LPARAM lParam)
{
    msg_item_s item;
    if (wParam != reinterpret_cast<WPARAM>(&m_itemPool) || !m_itemPool.Take(static_cast<std::int32_t>(lParam), item))
        return 0;
    const Json::Value& first = item.value.isArray() && item.value.size() > 0 ? item.value[0u] : Json::Value::null;
    if (item.msgId == Veko::Interface::MsgCloudSignInState) OnSignInState(first);
    if (item.msgId == Veko::Interface::MsgLinkageStockActivity) OnStockActivity(first);
    return 0;
}

void CDlgCEFDiagnose::OnSignInState(const Json::Value& state)
{
    const Json::Value& word = state.isObject() ? state[L"State"] : Json::Value::null;
    if (word.isString() && word.asString() == L"Close") {
        if (!m_loggedOutUrl.empty()) m_browser.OpenUrl(m_loggedOutUrl);
        return;
    }
    Json::Value info;
    if (const auto cloud = Veko::Kernel::GetNamedService<Veko::Interface::ZRCloudI, L"ZRCloud">()) info = cloud->GetBizInfo();
    if (!info.isNull() && CurrentOrgCode() == BizInfoOrgCode) m_browser.OpenUrl(m_loggedInUrl);
}

void CDlgCEFDiagnose::OnStockActivity(const Json::Value& activity)
{
    if (!IsWindowVisible()) return;
    const Json::Value& param = activity.isObject() ? activity[L"ActivityParam"] : Json::Value::null;
    const Json::Value& stock = param.isObject() ? param[L"Stock"] : Json::Value::null;
    // Only a text names a stock; anything else is the default key, which keeps the template.
    const Veko::STKPTR key = Veko::STKPTR::FromText(stock.isString() ? stock.asString().c_str() : L"");
    CZRToolsApp* app = CZRToolsApp::Instance();
    m_browser.OpenUrl(app ? app->ReplaceVarietyInUrl(key, m_template) : m_template);
}

void CDlgCEFDiagnose::OnSize(UINT, int, int)
{
    Default();
    m_browser.FitBrowser();
}

BEGIN_MESSAGE_MAP(CDlgCEFPopup, CDialogEx)
    ON_WM_SIZE()
    ON_MESSAGE(WebNotifyMsg, OnWebNotify)
END_MESSAGE_MAP()

CDlgCEFPopup::CDlgCEFPopup(CWnd* parent) { InitModalIndirect(&DiagnoseTemplate(), parent); }

bool CDlgCEFPopup::CreatePopup(CWnd* parent) { return CreateIndirect(&DiagnoseTemplate(), parent) != FALSE && GetSafeHwnd(); }

BOOL CDlgCEFPopup::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (!m_url.empty()) m_browser.OpenUrl(m_url);
    if (m_width > 0 && m_height > 0) {
        // A size beyond the screen would put the window's caption out of reach.
        const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN), screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
        const int width = std::min(m_width, screenWidth), height = std::min(m_height, screenHeight);
        MoveWindow((screenWidth - width) / 2, (screenHeight - height) / 2, width, height, TRUE);
    }
    return TRUE;
}

void CDlgCEFPopup::OnSize(UINT, int, int)
{
    Default();
    m_browser.FitBrowser();
}

// The pop-up registers for nothing; a message that comes anyway carries nothing of its own.
LRESULT CDlgCEFPopup::OnWebNotify(WPARAM, LPARAM) { return 0; }

void RunBrowserPopup(const std::wstring& url, int width, int height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDlgCEFPopup popup(DialogParentWindow());
    popup.SetUrl(url);
    if (width > 0 && height > 0) popup.SetSize(width, height);
    popup.DoModal();
}

DiagnoseWindow* MakeDiagnoseWindow() { return new CDlgCEFDiagnose; }

}  // namespace zrtools
