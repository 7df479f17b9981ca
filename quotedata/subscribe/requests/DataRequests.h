// The history request of one data key: what the cache already holds decides what the quote
// session of the stock's market is asked for. The answer comes back later as message 30002.
//
// Options: "ForceFlush", "Count", "FirstRequest", "EndDate", "EndTime", "RequestAllData",
// "MaxNumPerRequest", "FixNewData", "StartPos" (any JSON value, passed on unchanged), "Offset".
// Dates go out as yyyymmdd integers, times as hhmmss integers.
//
// Threads: any thread; no lock of the service is taken.
#pragma once

#include "sdk/json/value.h"
#include "sdk/quote/DataKey.h"
#include "subscribe/requests/RequestEnv.h"

namespace Veko::QuoteRequests {

// 0 when a request went out, when the kind needs none here, or when the base quote data
// service or the market's session is missing; -1 when the cache already covers the request or
// nothing older is left.
int RequestData(RequestEnv& env, const DataKey& key, const Json::Value& options);

// The cache a forced flush drops for a key: K-lines their base key's, "PartTick" and
// "FullTick" the stock's "Tick"; "HisTrend" none (false); any other kind its own.
bool FlushTarget(const DataKey& key, DataKey& target);

}  // namespace Veko::QuoteRequests
