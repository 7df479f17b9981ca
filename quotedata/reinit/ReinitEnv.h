// What a market re-initialisation reaches outside its own steps: the platform and quote
// services (looked up once, at the start of a run), the component's stores and data centres,
// and the calculators and futures varieties that are wired in through ReinitHooks.
//
// Threads: one environment serves one run, on the re-initialisation thread only. The hooks are
// set once at component start, before any run.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "reinit/SessionCalls.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/json/value.h"

namespace Veko {

// Parts of the data service that a run needs and that other code provides. An unset hook means
// the part is missing: no calculator, no varieties built.
struct ReinitHooks {
    // The calculator registry's answer for a kind (1 options, 3 bonds).
    std::function<bool(int kind)> hasCalculator;
    // The base quote data service's futures varieties.
    std::function<void()> buildFuturesVarieties;
};

class ReinitEnv {
public:
    virtual ~ReinitEnv() = default;

    // Takes the services for this run.
    virtual void LookUpServices() = 0;

    // Base quote data service.
    virtual bool HasBaseQuoteData() = 0;
    virtual SessionHandle MarketSession(int marketId) = 0;
    // Blocks reloaded, futures varieties and the main-contracts block built, in that order.
    virtual void RebuildAllBlocks() = 0;

    virtual bool HasSubscriptions() = 0;
    virtual void ReinitSubscriptions(int marketId) = 0;

    // Log service: order-trace key 8 and the system log, module "MarketReinitThread".
    virtual bool HasLog() = 0;
    virtual void TraceNode(int newRound, int value) = 0;
    virtual void SystemLog(int level, const std::wstring& text) = 0;

    // False without the global option service.
    virtual bool ReadGlobalOptions(Json::Value& out) = 0;

    virtual bool HasCalculator(int kind) = 0;
    virtual bool HasOptionUnderlyingIn(int marketId) = 0;
    virtual void RecreateDataCenter(int type) = 0;

    // The component's stores.
    virtual void ClearQuotes(int marketId) = 0;
    virtual void ClearCachedSeries(int marketId) = 0;
    virtual void ReinitAgents(int marketId) = 0;
    virtual void RefreshUserMarket(const std::set<int>& marketIds) = 0;
    // From the market's group flags.
    virtual bool IsBondMarket(int marketId) = 0;
    virtual bool IsOptionMarket(int marketId) = 0;

    // One line on the standard output.
    virtual void Print(const std::wstring& line) = 0;
};

// The real services and stores.
class ServiceReinitEnv : public ReinitEnv {
public:
    static void SetHooks(ReinitHooks hooks);
    static const ReinitHooks& Hooks();

    void LookUpServices() override;
    bool HasBaseQuoteData() override { return static_cast<bool>(m_base); }
    SessionHandle MarketSession(int marketId) override;
    void RebuildAllBlocks() override;
    bool HasSubscriptions() override { return static_cast<bool>(m_subscriptions); }
    void ReinitSubscriptions(int marketId) override;
    bool HasLog() override { return static_cast<bool>(m_log); }
    void TraceNode(int newRound, int value) override;
    void SystemLog(int level, const std::wstring& text) override;
    bool ReadGlobalOptions(Json::Value& out) override;
    bool HasCalculator(int kind) override;
    bool HasOptionUnderlyingIn(int marketId) override;
    void RecreateDataCenter(int type) override;
    void ClearQuotes(int marketId) override;
    void ClearCachedSeries(int marketId) override;
    void ReinitAgents(int marketId) override;
    void RefreshUserMarket(const std::set<int>& marketIds) override;
    bool IsBondMarket(int marketId) override;
    bool IsOptionMarket(int marketId) override;
    void Print(const std::wstring& line) override;

private:
    Utility::Handle<Interface::BaseQuoteDataSvcI> m_base;
    Utility::Handle<Interface::QuoteSubscribeSvcI> m_subscriptions;
    Utility::Handle<Interface::LogServiceI> m_log;
};

}  // namespace Veko
