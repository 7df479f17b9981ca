// The stand-in's trade session: one account of a kind the login offers (TradeKinds.h) logged in
// from the installation's trade login file ("Cfg/TradeMidware/TradeLogin.json"), attached to
// the virtual account of its kind ("期货户" for futures), and the order line's orders and
// cancellations through them.
//
// The login creates the entity account through the manager, connects it and waits for its
// status; a refusal destroys it again. The virtual account and its data outlive a logout.
// The password is handed to the account once and kept nowhere else.
//
// Threads: the UI thread calls; the accounts do their own locking.
#pragma once

#include <chrono>
#include <string>

#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::TradeStandIn {

class TradeEngine;

inline constexpr const wchar_t* FuturesIdentity = L"期货户";
inline constexpr std::uint32_t TradeLoggedInMsg = 58007055;
inline constexpr std::uint32_t TradeLoggedOutMsg = 58007056;

// The login file's members; `error` says why there are none.
struct TradeLoginFile {
    std::wstring address;
    std::wstring user;
    std::wstring broker;
    std::wstring platform;
    // The kind ("67") the login offers first; empty: futures.
    std::wstring kind;
    // How long the account waits for an answer (ms); 0: the account's own default.
    int answerTimeout { 0 };
    std::wstring error;
};
TradeLoginFile ReadTradeLoginFile(const std::wstring& cfgFolder);

// The frame's cells of the trade panel: "ShowFrameCW" CWVKTFrame after a login, both the panel's
// and the money bar's hidden once trading is left (nothing without the instruction service).
void ShowTradePanelCell();
void HideTradeCells();

// What the order line holds, as typed.
struct OrderLine {
    std::wstring code;
    std::wstring price;
    std::wstring volume;
    bool open { true };
    bool buy { true };
};

class TradeSession {
public:
    TradeSession(Utility::Handle<Interface::EntityAccountMgrI> entities,
                 Utility::Handle<Interface::VirtualAccountMgrI> virtuals, Utility::Handle<TradeEngine> engine,
                 std::wstring cfgFolder);
    ~TradeSession();

    // Empty when the account is logged in; else the text to show. LogIn makes an account of the
    // login file's kind; LogInAs one of `kind` ("67"), or of the kind the broker's answer names
    // when that differs.
    std::wstring LogIn(const std::wstring& user, const std::wstring& password,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));
    std::wstring LogInAs(const std::wstring& kind, const std::wstring& user, const std::wstring& password,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Clears the active account and destroys the entity account, and hides the trade cells; the
    // virtual account stays.
    void LogOut();
    bool LoggedIn() const { return bool(m_entity); }
    // The logged-in account's kind ("67").
    const std::wstring& Kind() const { return m_kind; }
    const std::wstring& ConfigFolder() const { return m_cfgFolder; }

    // Empty when sent; else why not (nothing was sent then).
    std::wstring PlaceOrder(const OrderLine& line);
    // Empty when the cancellation was sent.
    std::wstring CancelOrder(const std::wstring& orderNo);
    // The request number of the last order or cancellation sent, whose answer may refuse it.
    const std::wstring& LastRequest() const { return m_lastRequest; }

    Json::Value Fund();
    Json::Value Positions();
    // The virtual account's orders, one record each.
    Json::Value Orders();
    Utility::Handle<Interface::EntityAccountI> Entity() const { return m_entity; }
    Utility::Handle<Interface::VirtualAccountI> Virtual() const { return m_virtual; }

private:
    // LogOut; the session's end leaves the frame's cells to the frame.
    void EndAccount(bool hideCells);
    // One login as `kind`; with `followAnswer`, a second one as the kind the broker named.
    std::wstring LogInOnce(const std::wstring& kind, const std::wstring& user, const std::wstring& password,
                           std::chrono::milliseconds timeout, bool followAnswer);
    Json::Value FindContractRecord(const std::wstring& code);
    // The virtual account's oldest detail of the closed position that has lots no close holds.
    Json::Value ClosedDetail(const std::wstring& code, bool buy);
    // Empty while the account is logged in and linked; else why nothing can be sent.
    std::wstring LinkRefusal() const;
    // The virtual account of that name, made when there is none.
    Utility::Handle<Interface::VirtualAccountI> VirtualAccountOf(const std::wstring& identity);

    Utility::Handle<Interface::EntityAccountMgrI> m_entities;
    Utility::Handle<Interface::VirtualAccountMgrI> m_virtuals;
    Utility::Handle<TradeEngine> m_engine;
    std::wstring m_cfgFolder;
    Utility::Handle<Interface::EntityAccountI> m_entity;
    Utility::Handle<Interface::VirtualAccountI> m_virtual;
    std::wstring m_kind;
    std::wstring m_lastRequest;
};

}  // namespace Veko::TradeStandIn
