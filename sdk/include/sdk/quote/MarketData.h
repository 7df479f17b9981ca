// The market and group records that the base quote data service exchanges with its callers.
// Plain values: copy and assignment copy every field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/quote/VirDate.h"

namespace Veko {

struct BaseMarketData {
    std::int32_t MarketID { -1 };
    std::wstring Name;
    std::wstring Code;
    std::int32_t TimeZone { -1 };
    std::int32_t StartTime { -1 };
    std::int32_t EndTime { -1 };
    // The market file's reader sets -1: such a market ignores the session's status answers.
    std::int32_t Status { 0 };
    // 2 once the name table is loaded, 3 when the market must be re-initialised.
    std::int32_t InitState { 0 };
    // The market's current time as SetMarketTime stored it, and the tick count (GetTickCount)
    // of that store; the clock runs on from them while Status is 2.
    Utility::VirDate MarketTime;
    std::uint32_t MarketTimeTick { 0 };
    Utility::VirDate TradeDate;
    std::int32_t Identifier1 { -1 };
    std::int32_t Identifier2 { -1 };
    std::int32_t Identifier3 { -1 };
    // The market's position in the table, kept by the table.
    std::int32_t Market { -1 };
};

// One instrument group of a market; its identifier is the key it is stored under.
struct MarketGroup {
    std::wstring Code;
    std::wstring Name;
    std::int32_t Flag { 0 };
    // Order-book depth of the group's instruments.
    std::int32_t AskBidCount { 1 };
    // Pair i is one trading session.
    std::vector<std::int32_t> TradeBegins;
    std::vector<std::int32_t> TradeEnds;
};

}  // namespace Veko
