/*
 * Hosts the embedded order view and the login dialog on top of each other and shows the one that
 * fits the login state. OnCreate makes both children, PlaceChildren keeps them at the full client
 * size, and FollowLoginState switches between them when the window is shown or a login notice
 * arrives. Notices are posted from the centre's threads to the window's own, while the stock and
 * price messages are passed on to the view.
 */
#include "EmbeddedNotices.h"
#include "charts/infopanels/EmbeddedTradeWnd.h"

#include "charts/component/ChartHelpers.h"
#include "platform/afx/afxmsg.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/StockCommunicatorI.h"
#include "sdk/window/ContentWindowI.h"

BEGIN_MESSAGE_MAP(CEmbeddedTradeWnd, CWnd)
ON_WM_MOVE()
ON_WM_SIZE()
ON_WM_CREATE()
ON_WM_SHOWWINDOW()
ON_WM_ERASEBKGND()
ON_MESSAGE(CEmbeddedTradeWnd::NoticeMsg, OnNotice)
ON_MESSAGE(CEmbeddedTradeWnd::StockHandedMsg, OnStockHanded)
ON_MESSAGE(CEmbeddedTradeWnd::SyncPriceMsg, OnSyncPrice)
END_MESSAGE_MAP()

CEmbeddedTradeWnd::CEmbeddedTradeWnd() = default;

CEmbeddedTradeWnd::~CEmbeddedTradeWnd()
{
    // No notice reaches a window on its way out.
    DetachHandler();
    m_window = 0;
    // The children go before the window that is their parent, while their handles are still valid.
    if (m_login.GetSafeHwnd()) m_login.DestroyWindow();
    m_view = {};
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CEmbeddedTradeWnd::CreateArea(CWnd* parent)
{
    // Created hidden and with an empty rectangle; the children get their real size from OnSize
    // once the parent places this window.
    return Create(nullptr, L"Embedded Order Window", WS_CHILD, RECT {}, parent, ControlId);
}

bool CEmbeddedTradeWnd::AnyAccountLoggedIn() { return zrgraph::EnsureTradeLogin(HWND(), false); }

int CEmbeddedTradeWnd::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1) return -1;
    // Set before the registrations below, so that the first notice already finds a window to go
    // to.
    m_window = m_hWnd.value;
    if (m_msgHandler) {
        m_msgHandler->AddMsg(TradeLoginChanged);
        m_msgHandler->AddMsg(TradeLoginState);
    }
    if (!m_view) {
        if (const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">()) {
            m_view = windows->CreateContentWindow(ViewType, m_params);
            if (m_view) {
                m_view->SetParent(m_hWnd);
                m_view->Show(true);
            }
        }
    }
    // The login dialog's template lacks WS_VISIBLE, so it stays hidden until FollowLoginState
    // shows it.
    if (!m_login.GetSafeHwnd()) m_login.CreateLogin(this);
    return 0;
}

void CEmbeddedTradeWnd::PostNcDestroy()
{
    m_window = 0;
    CWnd::PostNcDestroy();
}

void CEmbeddedTradeWnd::PlaceChildren()
{
    RECT client {};
    GetClientRect(&client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (m_view) m_view->Move(client.left, client.top, width, height);
    if (m_login.GetSafeHwnd()) m_login.MoveWindow(client.left, client.top, width, height, TRUE);
}

void CEmbeddedTradeWnd::OnMove(int, int)
{
    Default();
    PlaceChildren();
}

void CEmbeddedTradeWnd::OnSize(UINT, int, int)
{
    Default();
    PlaceChildren();
}

void CEmbeddedTradeWnd::FollowLoginState(BOOL show)
{
    // Hiding leaves both children as they are; the login state is asked afresh at the next show.
    if (!show) return;
    const bool loggedIn = AnyAccountLoggedIn();
    if (m_view) m_view->Show(loggedIn);
    if (m_login.GetSafeHwnd()) m_login.ShowWindow(loggedIn ? SW_HIDE : SW_SHOW);
    UpdateWindow();
}

void CEmbeddedTradeWnd::OnShowWindow(BOOL show, UINT)
{
    Default();
    FollowLoginState(show);
}

BOOL CEmbeddedTradeWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CEmbeddedTradeWnd::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra)
{
    if (msgId != TradeLoginChanged && msgId != TradeLoginState) return;
    PostEmbeddedNotice(m_window, NoticeMsg, m_itemPool, msgId, payload, extra);
}

LRESULT CEmbeddedTradeWnd::OnNotice(WPARAM wParam, LPARAM lParam)
{
    // Only the mailbox's own numbers are read.
    msg_item_s item;
    if (!TakeEmbeddedNotice(m_itemPool, wParam, lParam, item)) return 0;
    // As WM_SHOWWINDOW with the window's visibility, status 3.
    FollowLoginState(IsWindowVisible());
    return 0;
}

LRESULT CEmbeddedTradeWnd::OnStockHanded(WPARAM, LPARAM)
{
    if (!m_view) return 1;
    Veko::STKPTR stock;
    std::wstring text;
    Json::Value extra;
    // The view is asked for its own active stock and then told of it as a change, provided that it
    // implements the communicator interface.
    m_view->GetActiveStock(stock, text, extra);
    if (auto* communicator = dynamic_cast<Veko::Interface::StockCommunicatorI*>(m_view.get()))
        communicator->OnStockChange(stock, text, extra);
    return 1;
}

LRESULT CEmbeddedTradeWnd::OnSyncPrice(WPARAM wParam, LPARAM)
{
    // The sender's value is read through a raw pointer and not freed here, so it must stay alive
    // until this handler returns: the message is to be sent, not posted.
    const auto* params = reinterpret_cast<const Json::Value*>(wParam);
    if (!params || !m_view) return 1;
    auto* receiver = dynamic_cast<Veko::Interface::Do2I*>(m_view.get());
    if (!receiver) return 1;
    Json::Value activity(Json::objectValue);
    activity[L"Function"] = L"SyncPrice";
    activity[L"ActivityParam"] = *params;
    receiver->Do(activity);
    return 1;
}
