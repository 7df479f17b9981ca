#include "agents/AgentEnv.h"

#include <atomic>

#include "sdk/component/LogServiceI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "series/HisDataCache.h"

namespace Veko {

namespace {

constexpr int AgentLoggerId = 15;

class ServiceEnv final : public AgentEnv {
public:
    bool CopyQuote(const STKPTR&, DynItemData&) override { return false; }
    bool MarketDateTime(std::int32_t, Utility::VirDate&) override { return false; }

    void RequestData(const DataKey& key, const Json::Value& options) override
    {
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

    bool QuietLog(const STKPTR& stock) override
    {
        const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">();
        const auto time = Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
        return !log || !time || time->IsInSession(stock, Utility::VirDate(), false);
    }

    bool TradingClock(const STKPTR& stock, bool& crossesMidnight, int& fridayExtension, int& switchMinutes) override
    {
        const auto time = Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
        if (!time) return false;
        crossesMidnight = time->CrossesMidnight(stock);
        fridayExtension = time->GetFridayExtension(stock);
        switchMinutes = time->GetMarketEndMinutes(stock);
        return true;
    }
};

ServiceEnv g_serviceEnv;
std::atomic<AgentEnv*> g_env { nullptr };

}  // namespace

AgentEnv& AgentEnv::Current()
{
    AgentEnv* env = g_env.load();
    return env ? *env : g_serviceEnv;
}

void AgentEnv::Set(AgentEnv* env) { g_env = env; }

}  // namespace Veko
