#include "agents/PartTickDataAgent.h"

#include <mutex>

#include "agents/AgentEnv.h"
#include "agents/TickDataAgent.h"
#include "sdk/component/QuoteSubscribeSvcI.h"

namespace Veko {

void PartTickDataAgent::GetData(std::vector<std::uint8_t>& out)
{
    std::lock_guard guard(ticksLock);
    out.resize(ticks.size() * TickRecord::Size);
    for (std::size_t i = 0; i < ticks.size(); ++i) ticks[i].Encode(out.data() + i * TickRecord::Size);
}

std::size_t PartTickDataAgent::CopyNewest(void* buf, std::size_t len, std::size_t, std::size_t& total)
{
    std::lock_guard guard(ticksLock);
    total = ticks.size();
    return EncodeNewestRecords(ticks, buf, len);
}

int PartTickDataAgent::GetCount()
{
    std::lock_guard guard(ticksLock);
    return static_cast<int>(ticks.size());
}

void PartTickDataAgent::Init()
{
    {
        std::lock_guard historyGuard(historyLock);
        fixPending = false;
        history.clear();
        std::lock_guard ticksGuard(ticksLock);
        ticks.clear();
    }
    LoadHistory();
    RequestData();
}

void PartTickDataAgent::RequestData()
{
    Json::Value options(Json::objectValue);
    options[L"FirstRequest"] = true;
    options[L"Count"] = static_cast<int>(WindowSize);
    AgentEnv::Current().RequestData(key, options);
}

bool PartTickDataAgent::LoadHistory()
{
    DataKey stored = key;
    stored.DataType = L"Tick";
    stored.Param.clear();
    const std::vector<TickRecord> loaded = DecodeRecords<TickRecord>(AgentEnv::Current().GetSeries(stored));
    if (loaded.empty()) return false;
    std::lock_guard historyGuard(historyLock);
    const std::size_t skip = loaded.size() > WindowSize ? loaded.size() - WindowSize : 0;
    history.assign(loaded.begin() + static_cast<std::ptrdiff_t>(skip), loaded.end());
    serial = history.back().Serial;
    std::lock_guard ticksGuard(ticksLock);
    ticks = history;
    return true;
}

void PartTickDataAgent::OnQuote(const void* payload)
{
    const auto* push = static_cast<const QuotePush*>(payload);
    if (!push || !push->Quote) return;
    const DynItemData quote = *push->Quote;
    std::lock_guard guard(ticksLock);
    TickRecord tick;
    if (!MakeTickFromQuote(quote, ticks.empty() ? nullptr : &ticks.back(), serial + 1, tick)) return;
    serial = tick.Serial;
    while (ticks.size() >= WindowSize) ticks.pop_front();
    ticks.push_back(tick);
}

bool PartTickDataAgent::OnRequestData(const DataKey&)
{
    LoadHistory();
    DynItemData quote;
    if (!AgentEnv::Current().CopyQuote(key.Stock, quote)) return true;
    std::lock_guard guard(historyLock);
    if (TakeGapFix(fixPending, history.empty() ? nullptr : &history.back(), quote)) RequestData();
    return true;
}

}  // namespace Veko
