// A scripted agent environment, a high-performance centre that delivers and recycles, and a
// container that holds it.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "../../../sdk/tests/component/ComponentFakes.h"
#include "agents/AgentEnv.h"
#include "agents/DataAgentMgr.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/quote/SeriesRecords.h"

namespace agenttest {

using Veko::DataKey;
using Veko::DynItemData;
using Veko::STKPTR;

inline DataKey Key(const std::wstring& type, const std::wstring& code = L"600000", int market = 1)
{
    DataKey key;
    key.Stock = STKPTR(market, code);
    key.DataType = type;
    return key;
}

class ScriptedEnv : public Veko::AgentEnv {
public:
    bool hasQuote { true };
    DynItemData quote;
    bool hasMarketTime { false };
    Veko::Utility::VirDate marketTime;
    bool crossesMidnight { false };
    int fridayExtension { -1 };
    int switchMinutes { 0 };
    std::map<DataKey, std::vector<std::uint8_t>> series;
    std::map<DataKey, Json::Value> infos;
    std::vector<std::pair<DataKey, Json::Value>> requests;
    std::vector<std::wstring> logs;

    bool CopyQuote(const STKPTR&, DynItemData& out) override
    {
        if (hasQuote) out = quote;
        return hasQuote;
    }
    bool MarketDateTime(std::int32_t, Veko::Utility::VirDate& out) override
    {
        out = marketTime;
        return hasMarketTime;
    }
    void RequestData(const DataKey& key, const Json::Value& options) override
    {
        std::lock_guard guard(m_lock);
        requests.emplace_back(key, options);
    }
    std::vector<std::uint8_t> GetSeries(const DataKey& key) override
    {
        const auto found = series.find(key);
        return found == series.end() ? std::vector<std::uint8_t>() : found->second;
    }
    Json::Value GetSeriesInfo(const DataKey& key) override
    {
        const auto found = infos.find(key);
        return found == infos.end() ? Json::Value() : found->second;
    }
    void Log(const std::wstring&, const std::wstring& text) override { logs.push_back(text); }
    bool QuietLog(const STKPTR&) override { return false; }
    bool TradingClock(const STKPTR&, bool& crosses, int& friday, int& switchAt) override
    {
        crosses = crossesMidnight;
        friday = fridayExtension;
        switchAt = switchMinutes;
        return true;
    }

    // Trend: minute i of the day is 09:30 + i; the market time's minutes past 09:30 elapsed.
    bool hasMarket { true };
    int status { 0 };
    int total { 5 };
    int groupFlag { 0 };
    double contractMultiple { 1 };
    int refPrice { 900 };
    int historyRequests { 0 };

    bool MarketStatus(std::int32_t, int& out) override
    {
        out = status;
        return hasMarket;
    }
    bool MarketTime(const STKPTR&, Veko::Utility::VirDate& out) override
    {
        out = marketTime;
        return true;
    }
    int TradingMinutes(const STKPTR&) override { return total; }
    bool IsBeforeOpen(const STKPTR&, const Veko::Utility::VirDate& t) override { return t.Hour * 60 + t.Minute < 570; }
    int ElapsedMinutes(const STKPTR&, const Veko::Utility::VirDate& t) override { return t.Hour * 60 + t.Minute - 570; }
    Veko::Utility::VirDate MinuteTime(const STKPTR&, int index) override
    {
        return Veko::Utility::VirDate(2026, 12, 17, 9 + (30 + index) / 60, (30 + index) % 60, 0);
    }
    void ItemInfo(const STKPTR&, int& priceRate, double& multiple, int& flag) override
    {
        priceRate = 100;
        multiple = contractMultiple;
        flag = groupFlag;
    }
    bool IsLeadingIndex(const STKPTR&) override { return false; }
    bool IsSettlementPriced(const STKPTR&) override { return false; }
    int RefPriceInt(const STKPTR&) override { return refPrice; }
    void RequestHistory(const DataKey&) override { ++historyRequests; }

    std::vector<std::int32_t> sessionBegins { 570, 780 };
    std::vector<std::int32_t> sessionEnds { 690, 900 };
    bool GroupSessions(const STKPTR&, std::vector<std::int32_t>& begins, std::vector<std::int32_t>& ends) override
    {
        begins = sessionBegins;
        ends = sessionEnds;
        return true;
    }

    void SetTicks(const DataKey& key, const std::vector<Veko::TickRecord>& ticks)
    {
        series[key] = Veko::EncodeRecords(ticks);
    }

private:
    std::mutex m_lock;
};

struct Delivered {
    std::uint32_t msgId;
    DataKey key;
};

// Delivers at once, then lets the recycler free the payload, as the real centre does.
class DeliveringHPCentre : public componenttest::RecordingCentreBase<Veko::Interface::HPMsgCenterI> {
public:
    std::vector<Delivered> delivered;
    int recycled { 0 };

    void PostAsync(std::uint32_t msgId, void* data, Veko::Utility::Handle<Veko::Interface::MsgRecycleI> recycler,
                   Veko::Interface::MsgHandlerI*) override
    {
        Deliver(msgId, data, recycler);
    }
    void Send(std::uint32_t msgId, void* data, Veko::Utility::Handle<Veko::Interface::MsgRecycleI> recycler,
              Veko::Interface::MsgHandlerI*) override
    {
        Deliver(msgId, data, recycler);
    }
    int Count(std::uint32_t msgId, const std::wstring& type) const
    {
        int count = 0;
        for (const Delivered& d : delivered) count += d.msgId == msgId && d.key.DataType == type;
        return count;
    }

private:
    void Deliver(std::uint32_t msgId, void* data, const Veko::Utility::Handle<Veko::Interface::MsgRecycleI>& recycler)
    {
        std::lock_guard guard(m_lock);
        delivered.push_back({ msgId, *static_cast<DataKey*>(data) });
        if (recycler) {
            recycler->Recycle(msgId, data);
            ++recycled;
        }
    }
    std::mutex m_lock;
};

// Keeps the system-log lines and the order-trace nodes.
class RecordingLog : public Veko::Interface::LogServiceI {
public:
    struct Line {
        int id;
        std::wstring text;
        std::wstring extra;
        std::wstring module;
    };
    std::vector<Line> lines;
    int traceNodes { 0 };

    int CreateLogger(const Json::Value&) override { return 0; }
    void WriteLog(int, unsigned char, int, const std::wstring&, const std::wstring&, const std::wstring&) override {}
    void CloseLogger(int) override {}
    unsigned char GetLogLevel(int) override { return 0; }
    void StartOrderTrace() override {}
    void StopOrderTrace() override {}
    void SaveOrderTrace(const wchar_t*) override {}
    void AddOrderTraceNode(int, int, int) override { ++traceNodes; }
    void AddOrderTraceRecord(int, const Veko::Interface::OrderTraceInfo&) override {}
    void Reserved9(std::int32_t, const Json::Value&, const std::wstring&, const std::wstring&, const std::wstring&) override {}
    void WriteToSystemLog(int id, const std::wstring& text, const std::wstring& extra,
                          const std::wstring& module) override
    {
        std::lock_guard guard(m_lock);
        lines.push_back({ id, text, extra, module });
    }
    std::wstring GetName() override { return L"Veko.Platform.Service.Log"; }
    std::wstring GetFullName() override { return L"Veko.Platform.Service.Log.1"; }
    std::int32_t GetVersion() override { return 1; }
    std::map<std::wstring, std::wstring> GetProperties() override { return {}; }
    void OnStart() override {}
    void OnStop() override {}

private:
    std::mutex m_lock;
};

// A container holding the centre, the scripted environment in place, a fresh manager instance.
class AgentStage {
public:
    AgentStage() : m_scope(container.get())
    {
        container->RegisterService(HPMsgCenterName, Veko::Utility::Handle<Veko::Utility::Shared>(centre.get()));
        container->RegisterService(L"Veko.Platform.Service.APIMgr", Veko::Utility::Handle<Veko::Utility::Shared>(registry.get()));
        registry->RegisterAPI(log);
        Veko::AgentEnv::Set(&env);
        Veko::DataAgentMgr::Destroy();
    }
    ~AgentStage()
    {
        Veko::DataAgentMgr::Destroy();
        Veko::AgentEnv::Set(nullptr);
        registry->UnregisterAPI(log);
        container->UnregisterService(L"Veko.Platform.Service.APIMgr");
        container->UnregisterService(HPMsgCenterName);
    }

    Veko::Utility::Handle<componenttest::FakeContainer> container { new componenttest::FakeContainer() };
    Veko::Utility::Handle<DeliveringHPCentre> centre { new DeliveringHPCentre() };
    Veko::Utility::Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    Veko::Utility::Handle<RecordingLog> log { new RecordingLog() };
    ScriptedEnv env;

private:
    componenttest::ContainerGlobalScope m_scope;
};

}  // namespace agenttest
