#include "agents/PVDataAgent.h"

#include <algorithm>
#include <mutex>

#include "agents/AgentEnv.h"
#include "sdk/component/QuoteSubscribeSvcI.h"

namespace Veko {

namespace {

void SortByPrice(std::vector<PVEntry>& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PVEntry& a, const PVEntry& b) { return a.Price < b.Price; });
}

void AddTrade(PVEntry& entry, int direction, double volume)
{
    if (direction == 1) {
        entry.BuyVolume += volume;
    } else if (direction == 2) {
        entry.SellVolume += volume;
    } else {
        entry.BuyVolume += volume / 2;
        entry.SellVolume += volume / 2;
    }
}

}  // namespace

void PVDataAgent::GetData(std::vector<std::uint8_t>& out)
{
    std::lock_guard guard(lock);
    out.resize(entries.size() * PVEntry::Size);
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].Encode(out.data() + i * PVEntry::Size);
}

std::size_t PVDataAgent::CopyNewest(void* buf, std::size_t len, std::size_t, std::size_t& total)
{
    std::lock_guard guard(lock);
    total = entries.size();
    return EncodeNewestRecords(entries, buf, len);
}

int PVDataAgent::GetCount()
{
    std::lock_guard guard(lock);
    return static_cast<int>(entries.size());
}

std::vector<PVEntry> PVDataAgent::Entries()
{
    std::lock_guard guard(lock);
    return entries;
}

void PVDataAgent::Init()
{
    {
        std::lock_guard guard(lock);
        fixPending = false;
    }
    LoadHistory();
    RequestData(false);
}

void PVDataAgent::RequestData(bool)
{
    AgentEnv::Current().RequestData(key, Json::Value());
}

bool PVDataAgent::LoadHistory()
{
    std::vector<std::uint8_t> body = AgentEnv::Current().GetSeries(key);
    std::lock_guard guard(lock);
    entries.clear();
    if (body.empty()) return false;
    // A trailing partial record counts as a whole one, zero-filled.
    const std::size_t count = (body.size() + PVEntry::Size - 1) / PVEntry::Size;
    body.resize(count * PVEntry::Size, 0);
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) entries.push_back(PVEntry::DecodeCached(body.data() + i * PVEntry::Size));
    SortByPrice(entries);
    return true;
}

void PVDataAgent::OnQuote(const void* payload)
{
    // The push's own copy of the block counts: by the time a push is handled the service's block
    // may already hold a later one, whose trade would then count twice and this one never. Only a
    // push without a copy reads the current block.
    const auto* push = static_cast<const QuotePush*>(payload);
    DynItemData quote;
    if (push && push->Quote) quote = *push->Quote;
    else if (!AgentEnv::Current().CopyQuote(key.Stock, quote)) return;
    const double running = quote.Volume;
    const double current = quote.CurrentVolume;
    // A trade the entries already hold (the push of a snapshot that the loaded distribution
    // counted) leaves `total` as it is: raised, it would make every later trade look counted too.
    if (running != 0 && running - (total + current) < -1e-12) return;
    total += current;

    std::lock_guard guard(lock);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const PVEntry& entry) { return entry.Price == quote.Now; });
    if (found != entries.end()) {
        AddTrade(*found, quote.TradeDirect, current);
        return;
    }
    PVEntry entry;
    entry.Price = quote.Now;
    AddTrade(entry, quote.TradeDirect, current);
    entries.push_back(entry);
    SortByPrice(entries);
}

bool PVDataAgent::OnRequestData(const DataKey&)
{
    LoadHistory();
    std::lock_guard guard(lock);
    total = 0;
    for (const PVEntry& entry : entries) total += entry.BuyVolume + entry.SellVolume;
    DynItemData quote;
    if (!AgentEnv::Current().CopyQuote(key.Stock, quote) || entries.empty() || fixPending) return true;
    if (quote.Volume != 0 && quote.Volume - total > 1e-12) {
        RequestData(true);
        fixPending = true;
    }
    return true;
}

}  // namespace Veko
