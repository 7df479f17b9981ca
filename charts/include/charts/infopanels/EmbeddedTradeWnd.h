// CEmbeddedTradeWnd: the embedded order area of the item information panel's "委" sheet, a child
// window (control id 3041) of the panel's host window. It hosts the trade side's order view
// ("CWDlgTradeEmbedded", made through the content-window service) while a trade account is
// logged in and shows its login dialog (CEmbeddedTradeLoginWnd) otherwise; it follows the login
// notices 58007056 and 58007001. The panel hands it the instrument (40009 after SetActiveStock
// on the view) and, by a same-thread send of 10001 with the address of a JSON value, the order
// price clicked on a level, which the view gets as {"Function": "SyncPrice", "ActivityParam"}.
// Without the content-window service, or when no view is made, only the login dialog follows
// the login state.
//
// Threads: the UI thread, except OnVekoNotify (a normal centre's worker), which only puts the
// notice into the receiver's item mailbox and posts 40001 while the window exists; the window's
// handle for that test is kept in an atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "charts/infopanels/EmbeddedTradeLoginWnd.h"
#include "platform/afx/afxwin.h"
#include "sdk/core/Handle.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/window/MsgReceiver.h"

namespace Veko::Interface {
class ContentWindowI;
}

class CEmbeddedTradeWnd : public CWnd, public Veko::Kernel::MsgReceiver {
public:
    static constexpr UINT ControlId = 3041;
    static constexpr UINT NoticeMsg = 40001;
    static constexpr UINT StockHandedMsg = 40009;
    static constexpr UINT SyncPriceMsg = 10001;
    // Trade login state changes.
    static constexpr std::uint32_t TradeLoginChanged = 58007056;
    static constexpr std::uint32_t TradeLoginState = 58007001;
    static constexpr const wchar_t* ViewType = L"CWDlgTradeEmbedded";

    CEmbeddedTradeWnd();
    ~CEmbeddedTradeWnd() override;

    // The window as the panel makes it: class default, "Embedded Order Window", a hidden child
    // with an empty rectangle.
    BOOL CreateArea(CWnd* parent);
    // True when a trade engine answers at least one logged-in account.
    static bool AnyAccountLoggedIn();

    using ViewHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;
    const ViewHandle& View() const { return m_view; }
    CEmbeddedTradeLoginWnd& Login() { return m_login; }

    // Normal centre.
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

protected:
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg LRESULT OnNotice(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStockHanded(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSyncPrice(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The client rectangle to the view and the login dialog.
    void PlaceChildren();
    // The view shown while an account is logged in, the login dialog otherwise.
    void FollowLoginState(BOOL show);

    std::map<std::wstring, std::wstring> m_params;
    Veko::STKPTR m_stock { -1, L"", -1, -1 };
    ViewHandle m_view;
    CEmbeddedTradeLoginWnd m_login;
    // The window while it exists, for the centres' threads.
    std::atomic<std::uint32_t> m_window { 0 };
};
