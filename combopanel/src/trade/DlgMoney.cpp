#include "combopanel/trade/DlgMoney.h"

#include "combopanel/trade/TradeTemplates.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace vktframe::trade {

BEGIN_MESSAGE_MAP(CDlgMoney, CDialogEx)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgMoney::CDlgMoney() : CDialogEx(MoneyTemplateId, nullptr) { m_lpDialogTemplate = TradeDialogTemplate(MoneyTemplateId); }

CDlgMoney::~CDlgMoney() = default;

BOOL CDlgMoney::Create(CWnd* parent) { return CreateIndirect(TradeDialogTemplate(MoneyTemplateId), parent); }

BOOL CDlgMoney::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    const auto windows =
        Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    if (!windows) return TRUE;
    Veko::Interface::ContentWindowParams params;
    m_window = windows->CreateContentWindow(L"MoneyBar_Simple", params);
    if (m_window) {
        m_window->SetParent(m_hWnd);
        m_window->Show(true);
    }
    return TRUE;
}

void CDlgMoney::OnSize(UINT type, int cx, int cy)
{
    Default();
    (void)type, (void)cx, (void)cy;
    if (!m_window) return;
    RECT client {};
    GetClientRect(&client);
    m_window->Move(client.left, client.top, client.right - client.left, client.bottom - client.top);
    m_window->Show(true);
}

void CDlgMoney::OnDestroy()
{
    if (m_window) {
        m_window->PreDestroy({});
        m_window = {};
    }
    Default();
}

BOOL CDlgMoney::OnEraseBkgnd(CDC*) { return TRUE; }

}  // namespace vktframe::trade
