// The stand-in's component "VKTrade": Start registers the trade engine, the trade
// configuration (read from "TradeStandIn.json" beside the library), the seat configuration
// (the installation's "Cfg/SeatCfg.json", SeatConfig.h), the trade contracts, the
// demonstration function service, the instructions "VKTIShowLogin", "ShowTrade" and "ExitTrade"
// (ExitTrade.h), the login tool, the trade
// login service, the two order add-ins (TradeAddins.h), the public add-in's combination
// orders (ComboOrderAddin.h), the query add-in's window (QueryAddin.h), the order panels' content windows and
// the chart lines' order instructions (TradeContentWindows.h) and the virtual-contract manager
// (VStockManager.h); Stop takes them down again.
// Container's thread.
#pragma once

#include <memory>

#include "ComboOrderAddin.h"
#include "DrawLinePanel.h"
#include "ExitTrade.h"
#include "QueryAddin.h"
#include "SeatConfig.h"
#include "TradeAddins.h"
#include "TradeContentWindows.h"
#include "TradeDialogs.h"
#include "TradeStandIn.h"
#include "VStockManager.h"
#include "sdk/component/Component.h"

namespace Veko::TradeStandIn {

class TradeComponent : public Kernel::Component {
public:
    explicit TradeComponent(Utility::Handle<Interface::ContainerI> container);

    bool Start() override;
    bool Stop() override;

private:
    Utility::Handle<TradeEngine> m_engine;
    Utility::Handle<TradeConfig> m_config;
    Utility::Handle<SeatConfig> m_seats;
    Utility::Handle<TradeContracts> m_contracts;
    Utility::Handle<DemoFunction> m_function;
    Utility::Handle<ShowLoginProvider> m_provider;
    Utility::Handle<ExitTradeProvider> m_exitProvider;
    Utility::Handle<TradeLoginTool> m_loginTool;
    Utility::Handle<TradeLoginService> m_loginService;
    Utility::Handle<TradeAddin> m_futureAddin;
    Utility::Handle<TradeAddin> m_foreignAddin;
    Utility::Handle<ComboOrderAddin> m_publicAddin;
    Utility::Handle<QueryAddin> m_queryAddin;
    Utility::Handle<VStockManager> m_vstocks;
    Utility::Handle<TradeWindowProvider> m_windowProvider;
    Utility::Handle<TradeOrderInstructions> m_orderInstructions;
    std::unique_ptr<TradeWindows> m_windows;
    DrawLinePanelRegistration m_drawLinePanel;

    // The trade windows, made at the first call; null without the account managers.
    TradeWindows* Windows();
    void Open(const std::wstring& instruct, const std::wstring& loginType);
    // Leaves trading: every account logged out, no active account, 58007057, and the frame's
    // trade panel and money bar hidden (by the session's logout when an account was logged in).
    void ExitTrade();
};

}  // namespace Veko::TradeStandIn
