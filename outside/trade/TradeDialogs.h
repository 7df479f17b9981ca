// The stand-in's trade windows over one TradeSession: "交易登录" (account, password, the
// account kind, "登录", an error line) and, once logged in, "模拟交易" (fund, positions, the
// virtual account's orders, the order line and "撤单"). Closing "模拟交易" logs the account out.
// A refusal shows on the window's error line: the order line's own at once, the broker's when
// its answer comes. A login asked for by an order goes on to that order once it succeeds, in
// place of "模拟交易"; a login given up drops it.
//
// Threads: the UI thread only. The message handler posts its repaint to the window.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FundFigures.h"
#include "TradeSession.h"
#include "platform/winuser.h"
#include "sdk/component/MsgHandler.h"

class CVkPassEdit;

namespace Veko::TradeStandIn {

// The repaint the account messages ask of "模拟交易".
inline constexpr UINT TradeRefreshMsg = WM_USER + 0x222;
inline constexpr UINT_PTR TradeRefreshTimer = 0x222;

class TradeWindows {
public:
    explicit TradeWindows(std::unique_ptr<TradeSession> session);
    ~TradeWindows();

    // "模拟交易" when logged in, else "交易登录"; the window shown. `kind` ("67") is the kind
    // "交易登录" offers first; empty: the one it offered last, at first the login file's.
    HWND ShowTrade(const std::wstring& kind = {});
    HWND ShowLogin(const std::wstring& kind = {});
    // "交易登录", whose login then runs `then` instead of showing "模拟交易" (a later request
    // replaces it).
    HWND ShowLoginThen(std::function<void()> then);
    HWND LoginWindow() const { return m_login; }
    HWND TradeWindow() const { return m_trade; }
    TradeSession& Session() { return *m_session; }
    // Fills "模拟交易" from the accounts again.
    void Refresh();
    // Leaves trading: both windows close and the account is logged out (which sends and cancels
    // nothing). False when no account was logged in.
    bool ExitTrade();

private:
    static INT_PTR LoginProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR TradeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void OnLogIn();
    void SelectKind(const std::wstring& kind);
    void OnOrder(bool buy);
    void OnCancel();
    void OnTradeClosed();
    void ShowTradeError(const std::wstring& text);
    // 权益 (the dynamic equity), 可用 and 保证金.
    void RefreshFund();
    void RefreshPositions();
    // The orders in the time the broker took them, each with its fill price once filled.
    void RefreshOrders();
    bool StockKind() const;
    // The broker's refusal of an order or cancellation sent from the window, once its answer came.
    void Await(const std::wstring& request);
    void ShowRefusals();

    class Refresher;
    class DialogKeys;

    std::unique_ptr<TradeSession> m_session;
    std::unique_ptr<CVkPassEdit> m_password;
    std::unique_ptr<DialogKeys> m_loginKeys, m_tradeKeys;
    Utility::Handle<Refresher> m_refresher;
    HWND m_login {};
    HWND m_trade {};
    // The order numbers of the orders list's lines, in order.
    std::vector<std::wstring> m_orderNumbers;
    // Request numbers of what the window sent, until their answers came.
    std::vector<std::wstring> m_awaited;
    // What the login goes on to, until the login window goes.
    std::function<void()> m_afterLogin;
    // Where the pointer was when the login was asked for.
    POINT m_loginClick {};
    bool m_loginAsked { false };
    // The fund figures, which follow the positions' quotes, while "模拟交易" is open.
    std::unique_ptr<FundFigures> m_figures;
};

}  // namespace Veko::TradeStandIn
