// The history series as the base quote data service hands them out: the data agents serve the
// live kinds, the history-data cache the past days' trend, and every copy is of whole records.
//
//   DataType           record  served by
//   "KLine_..."        96      data agent
//   "Trend"            112     data agent
//   "HisTrend"         112     history cache
//   "Tick", "PartTick", "FullTick"   64   data agent
//   "PriceVolumeDistribution"        40   data agent
//
// Other kinds have no series. Records are kept oldest first.
//
// Threads: any thread. The agents and the cache take their own locks; nothing here holds one
// across a call out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "sdk/quote/DataKey.h"

namespace Veko::BaseQuote {

// 0 for kinds without a series.
std::size_t SeriesRecordSize(const DataKey& key);
bool IsAgentSeries(const DataKey& key);

// The series' size in bytes, with `*count` its records. With a buffer, the newest whole
// records that fit in `len` bytes are copied and `*count` tells how many when not all fit. A
// "HisTrend" series not in the cache is asked for once from the quote subscription service.
std::int32_t GetSeriesData(const DataKey& key, void* buf, std::int32_t len, std::int32_t* count);
// The cached series of any kind, copied from the oldest end.
std::int32_t GetCachedSeriesData(const DataKey& key, void* buf, std::uint32_t len, std::int32_t* count);
// False, changing nothing, unless `bytes` is exactly `count` records of the key's kind.
bool MergeSeriesData(const DataKey& key, const void* data, std::int32_t bytes, std::int32_t count, std::int32_t mode);
// Drops the cached series and its file, then lets the key's agent start over and tell its
// subscribers.
void DropSeries(const DataKey& key);

// The info is JSON text; empty text clears it, text that is not JSON is refused.
bool SetSeriesInfo(const DataKey& key, const std::wstring& info);
// Empty when none is stored.
std::wstring GetSeriesInfo(const DataKey& key);

}  // namespace Veko::BaseQuote
