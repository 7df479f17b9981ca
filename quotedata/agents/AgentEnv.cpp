/*
 * Connects agents to the running services through the AgentEnv interface. Apart from GetSeries and
 * GetSeriesInfo, which go straight to HisDataCache, each operation looks its services up by name
 * when called and keeps no handle afterwards. A missing service thus gives a fallback value or a
 * dropped request, and a later call can succeed once the service exists. AgentEnv::Current hands
 * out this implementation unless Set has installed another.
 */
#include "agents/AgentEnv.h"

#include <atomic>

#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "series/HisDataCache.h"

namespace Veko {

namespace {

constexpr int AgentLoggerId = 15;

// Holds no data of its own, so one instance can serve all callers. In the operations that return
// bool and fill a single market or time value, the output is left untouched on false, so callers
// must test the result first.
class ServiceEnv final : public AgentEnv {
    static Utility::Handle<Interface::TimeServiceI> Time()
    {
        return Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
    }

    static Utility::Handle<Interface::BaseQuoteDataSvcI> Base()
    {
        return Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    }
    // Null when the base service is missing or when it returns null for the market; callers cannot
    // tell the two apart. The shared pointer keeps the data alive after the service handle is
    // released.
    static std::shared_ptr<BaseMarketData> Market(std::int32_t marketId)
    {
        const auto base = Base();
        return base ? base->GetMarketData(marketId) : nullptr;
    }

public:
    bool CopyQuote(const STKPTR& stock, DynItemData& out) override
    {
        const auto base = Base();
        // Succeeds only if the copied length covers the whole quote block. The cast keeps the
        // comparison signed, so a negative result also counts as failure.
        return base && base->CopyQuote(stock, &out, sizeof(out)) >= static_cast<std::int32_t>(QuoteBlockSize);
    }
    bool MarketDateTime(std::int32_t marketId, Utility::VirDate& out) override
    {
        const auto market = Market(marketId);
        if (market) out = market->MarketTime;
        return static_cast<bool>(market);
    }

    void RequestData(const DataKey& key, const Json::Value& options) override
    {
        // Without the service the request is dropped and the caller is not told.
        if (const auto service = Kernel::GetNamedService<Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">())
            service->RequestData(key, options);
    }

    std::vector<std::uint8_t> GetSeries(const DataKey& key) override
    {
        Bytes out;
        HisDataCache::Instance().GetSeries(key, out);
        return out;
    }

    Json::Value GetSeriesInfo(const DataKey& key) override { return HisDataCache::Instance().GetSeriesInfo(key); }

    void Log(const std::wstring& module, const std::wstring& text) override
    {
        if (const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">())
            log->WriteToSystemLog(AgentLoggerId, text, L"", module);
    }

    // Also true when the log or time service is missing. The null tests come first because the
    // session query dereferences time.
    bool QuietLog(const STKPTR& stock) override
    {
        const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">();
        const auto time = Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
        return !log || !time || time->IsInSession(stock, Utility::VirDate(), false);
    }

    bool MarketStatus(std::int32_t marketId, int& status) override
    {
        const auto market = Market(marketId);
        if (market) status = market->Status;
        return static_cast<bool>(market);
    }
    // Asks the time service by stock, whereas MarketDateTime reads the market's own record. True
    // means only that the service was there.
    bool MarketTime(const STKPTR& stock, Utility::VirDate& out) override
    {
        const auto time = Time();
        if (time) out = time->GetMarketTime(stock);
        return static_cast<bool>(time);
    }
    int TradingMinutes(const STKPTR& stock) override
    {
        const auto time = Time();
        return time ? time->GetTradingMinutes(stock) : 0;
    }
    bool IsBeforeOpen(const STKPTR& stock, const Utility::VirDate& tradingTime) override
    {
        const auto time = Time();
        return time && time->IsBeforeOpen(stock, tradingTime);
    }
    int ElapsedMinutes(const STKPTR& stock, const Utility::VirDate& tradingTime) override
    {
        const auto time = Time();
        // -1 marks a missing service, keeping it distinct from minute index 0.
        return time ? time->GetMinuteIndex(tradingTime, stock) : -1;
    }
    Utility::VirDate MinuteTime(const STKPTR& stock, int minuteIndex) override
    {
        const auto time = Time();
        return time ? time->GetTimeOfMinuteIndex(minuteIndex, stock) : Utility::VirDate();
    }
    void ItemInfo(const STKPTR& stock, int& priceRate, double& contractMultiple, int& groupFlag) override
    {
        // Defaults are written before any lookup, so the outputs are set even when the item is not
        // found. A rate and multiple of 1 leave a caller's products unchanged.
        priceRate = 1;
        contractMultiple = 1.0;
        groupFlag = 0;
        const auto base = Base();
        const auto item = base ? base->GetItemData(stock) : nullptr;
        if (!item) return;
        priceRate = item->PriceRate;
        contractMultiple = item->ContractMultiple;
        // base needs no test here, because item can be non-null only when base was found.
        groupFlag = base->GetGroup(item->MarketID, item->GroupID).Flag;
    }
    bool IsLeadingIndex(const STKPTR& stock) override
    {
        const auto base = Base();
        return base && base->IsLeadingIndexStock(stock);
    }
    bool IsSettlementPriced(const STKPTR& stock) override
    {
        const auto advance = Kernel::GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
        return advance && advance->IsSettlementPriced(stock);
    }
    int RefPriceInt(const STKPTR& stock) override
    {
        const auto advance = Kernel::GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
        return advance ? advance->GetRefPriceInt(stock) : 0;
    }
    void RequestHistory(const DataKey& key) override
    {
        const auto base = Base();
        if (!base) return;
        // The history request goes through the attachment of the stock's market; without one,
        // nothing is requested.
        if (const auto session = base->GetMarketAttachment(key.Stock.MarketID))
            session->RequestHistory(key, Json::Value());
    }

    bool GroupSessions(const STKPTR& stock, std::vector<std::int32_t>& begins,
                       std::vector<std::int32_t>& ends) override
    {
        const auto base = Base();
        const auto item = base ? base->GetItemData(stock) : nullptr;
        if (!item) return false;
        // Both vectors are taken from one fetched group, so begins and ends belong to the same
        // answer. On false they keep their earlier contents.
        const MarketGroup group = base->GetGroup(item->MarketID, item->GroupID);
        begins = group.TradeBegins;
        ends = group.TradeEnds;
        return true;
    }

    bool TradingClock(const STKPTR& stock, bool& crossesMidnight, int& fridayExtension, int& switchMinutes) override
    {
        const auto time = Time();
        if (!time) return false;
        crossesMidnight = time->CrossesMidnight(stock);
        fridayExtension = time->GetFridayExtension(stock);
        switchMinutes = time->GetMarketEndMinutes(stock);
        return true;
    }

    // Tells only whether the lookup succeeds at this moment. The handle is released at once, so a
    // later operation must still cope with a missing service.
    bool HasService(Service service) override
    {
        switch (service) {
        case Service::BaseQuoteData: return static_cast<bool>(Base());
        case Service::Time: return static_cast<bool>(Time());
        case Service::Log: return static_cast<bool>(Kernel::GetNamedService<Interface::LogServiceI, L"Log">());
        case Service::QuoteSubscribe:
            return static_cast<bool>(Kernel::GetNamedService<Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">());
        }
        return false;
    }
    bool TradeDateTime(std::int32_t marketId, Utility::VirDate& out) override
    {
        const auto market = Market(marketId);
        if (market) out = market->TradeDate;
        return static_cast<bool>(market);
    }
    // The return value says whether workday was filled in; the answer itself is in workday.
    bool IsWorkday(const STKPTR& stock, const Utility::VirDate& date, bool& workday) override
    {
        const auto time = Time();
        if (time) workday = time->IsWorkday(stock, date);
        return static_cast<bool>(time);
    }
    int SeriesCount(const DataKey& key) override
    {
        const auto base = Base();
        if (!base) return -1;
        std::int32_t count = 0;
        // Passing a null buffer of size 0 asks for the count alone. A count of 0 stays distinct
        // from the -1 returned without the base service.
        base->GetSeriesData(key, nullptr, 0, &count);
        return count;
    }
};

ServiceEnv g_serviceEnv;
// Null selects g_serviceEnv.
std::atomic<AgentEnv*> g_env { nullptr };

}  // namespace

AgentEnv& AgentEnv::Current()
{
    // Loaded once into a local, so a concurrent Set cannot change the pointer between the test and
    // its use.
    AgentEnv* env = g_env.load();
    return env ? *env : g_serviceEnv;
}

// Takes no ownership. The environment must outlive its installation and any reference already
// obtained from Current; passing null restores the built-in one.
void AgentEnv::Set(AgentEnv* env) { g_env = env; }

}  // namespace Veko
