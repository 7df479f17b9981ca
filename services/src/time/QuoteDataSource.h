// What the time service reads of the base quote data service: market records, instrument
// records and market groups. The service asks for a source on every call and keeps no copy;
// no source means the data service is not there.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/quote/STKPTR.h"
#include "sdk/quote/VirDate.h"
#include "sdk/util/ItemData.h"
#include "time/TradingSessions.h"

namespace Veko::Platform {

// The fields of a market record that the time service reads.
struct MarketClock {
    std::int32_t MarketID { -1 };
    // The market's calendar key.
    std::wstring Code;
    // HHMM of the end of the market's trading day; hours above 23 allowed.
    std::int32_t EndTime { 0 };
    // 2 while the market clock runs on from its last market time.
    std::int32_t Status { 0 };
    Utility::VirDate MarketTime;
    // GetTickCount when the market time was stored.
    std::uint32_t MarketTimeTicks { 0 };
    Utility::VirDate MarketDate;
};

class QuoteDataSource {
public:
    virtual ~QuoteDataSource() = default;

    // Null when the market has no record.
    virtual std::shared_ptr<MarketClock> GetMarketData(std::int32_t marketId) = 0;
    // Null when the instrument does not exist.
    virtual std::shared_ptr<BaseItemData> GetItemData(const STKPTR& stock) = 0;
    // Empty sessions when the group does not exist.
    virtual TradingSessions GetGroup(std::int32_t marketId, std::int32_t groupId) = 0;
    virtual std::vector<std::int32_t> GetGroupIDs(std::int32_t marketId) = 0;
};

using QuoteDataLookup = std::function<std::shared_ptr<QuoteDataSource>()>;

// The base quote data service "Veko.Platform.Service.BaseQuoteDataSvc" as a source.
std::shared_ptr<QuoteDataSource> FindBaseQuoteData();

}  // namespace Veko::Platform
