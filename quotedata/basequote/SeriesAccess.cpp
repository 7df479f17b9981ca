/*
 * Reads, merges and drops series records, choosing by the key's kind between a data agent and the
 * history cache. The fixed record size of the kind turns byte lengths into record counts and back,
 * and a size of 0 turns a kind away. The reading functions return the size of the whole series
 * even when the buffer took less, so a caller can ask without a buffer first and then allocate.
 * Merging writes to the cache alone, while dropping resets both cache and agent.
 */
#include "basequote/SeriesAccess.h"

#include <algorithm>
#include <cstring>

#include "agents/DataAgentMgr.h"
#include "basequote/JsonText.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "series/HisDataCache.h"

namespace Veko::BaseQuote {
namespace {

constexpr std::wstring_view PriceVolumeKind = L"PriceVolumeDistribution";

void SetCount(std::int32_t* count, std::size_t value)
{
    if (count) *count = static_cast<std::int32_t>(value);
}

// Sizes beyond the signed 32-bit range are reported as INT32_MAX instead of turning negative.
std::int32_t ByteCount(std::size_t bytes) { return static_cast<std::int32_t>(std::min<std::size_t>(bytes, INT32_MAX)); }

void RequestSeries(const DataKey& key)
{
    if (const auto service = Kernel::GetNamedService<Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">())
        service->RequestData(key, Json::Value());
}

bool IsAgentSeries(const DataKey& key) { return SeriesRecordSize(key) > 0 && !key.IsHisTrend(); }

// The past days' trend lives only in the cache.
std::int32_t GetHistoryTrend(const DataKey& key, void* buf, std::int32_t len, std::int32_t* count)
{
    Bytes series;
    HisDataCache::Instance().GetSeries(key, series);
    if (series.empty()) {
        // The caller gets 0 bytes and a count of 0 now and has to read again once the data has
        // reached the cache.
        RequestSeries(key);
        return 0;
    }
    const std::size_t size = SeriesRecordSize(key);
    SetCount(count, series.size() / size);
    // With 10 records of 112 bytes and a `len` of 300, two records are copied and the count
    // becomes 2, while the return value stays 1120.
    if (buf && len > 0) SetCount(count, CopyNewestBytes(series, size, buf, static_cast<std::size_t>(len)));
    return ByteCount(series.size());
}

}  // namespace

std::size_t SeriesRecordSize(const DataKey& key)
{
    if (key.IsKLine()) return KLineRecordSize;
    if (key.IsTrend() || key.IsHisTrend()) return TrendRecordSize;
    if (key.IsTick() || key.IsPartTick() || key.IsFullTick()) return TickRecordSize;
    if (key.DataType == PriceVolumeKind) return PVRecordSize;
    return 0;
}

std::int32_t GetSeriesData(const DataKey& key, void* buf, std::int32_t len, std::int32_t* count)
{
    SetCount(count, 0);
    if (key.IsHisTrend()) return GetHistoryTrend(key, buf, len, count);
    if (!IsAgentSeries(key)) return 0;

    const auto agent = DataAgentMgr::Instance()->GetAgent(key);
    if (!agent) return 0;
    const std::size_t size = SeriesRecordSize(key);
    if (!buf) {
        // A negative agent count is treated as an empty series. 50 K-line records give a count of
        // 50 and 4800 bytes.
        const int total = std::max(agent->GetCount(), 0);
        SetCount(count, static_cast<std::size_t>(total));
        return ByteCount(static_cast<std::size_t>(total) * size);
    }
    std::size_t total = 0;
    // `total` is filled by the copying call itself, so the returned size does not depend on a
    // second query that could see newer records.
    const std::size_t copied = agent->CopyNewest(buf, len > 0 ? static_cast<std::size_t>(len) : 0, size, total);
    if (total == 0) return 0;
    SetCount(count, len > 0 ? copied : total);
    return ByteCount(total * size);
}

std::int32_t GetCachedSeriesData(const DataKey& key, void* buf, std::uint32_t len, std::int32_t* count)
{
    SetCount(count, 0);
    const std::size_t bytes = HisDataCache::Instance().CopySeries(key, buf, buf ? len : 0);
    if (bytes == 0) return 0;
    const std::size_t size = SeriesRecordSize(key);
    SetCount(count, size ? bytes / size : 0);
    // With five tick records (320 bytes) and a `len` of 200, the count is 200 / 64 = 3 and the
    // return value is still 320.
    if (buf && len < bytes) SetCount(count, size ? len / size : 0);
    return ByteCount(bytes);
}

bool MergeSeriesData(const DataKey& key, const void* data, std::int32_t bytes, std::int32_t count, std::int32_t mode)
{
    if (!data || bytes <= 0 || count <= 0) return false;
    // A partial record would shift every record merged after it.
    if (static_cast<std::int64_t>(count) * static_cast<std::int64_t>(SeriesRecordSize(key)) != bytes) return false;
    const auto* first = static_cast<const std::uint8_t*>(data);
    // A kind without a record size never gets here: its product is 0, which cannot equal the
    // positive `bytes`.
    HisDataCache::Instance().MergeSeries(key, Bytes(first, first + bytes), mode);
    return true;
}

void DropSeries(const DataKey& key)
{
    HisDataCache::Instance().DropSeries(key, false);
    const auto agent = DataAgentMgr::Instance()->GetAgent(key);
    if (!agent) return;
    // The cache is emptied before the agent restarts, and subscribers are told last, so a read
    // prompted by the update comes after both resets.
    agent->Init();
    agent->PostSeriesUpdate();
}

bool SetSeriesInfo(const DataKey& key, const std::wstring& info)
{
    // Stays null for empty text, and GetSeriesInfo turns a stored null back into empty text.
    Json::Value value;
    if (!info.empty() && !ParseJsonText(info, value)) return false;
    return HisDataCache::Instance().SetSeriesInfo(key, value);
}

std::wstring GetSeriesInfo(const DataKey& key)
{
    const Json::Value info = HisDataCache::Instance().GetSeriesInfo(key);
    return info.isNull() ? std::wstring() : CompactJsonText(info);
}

}  // namespace Veko::BaseQuote
