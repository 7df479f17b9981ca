// The information requests of the quote subscription service: chosen quote fields of a set of
// stocks, of a market or of the stocks of a block, and the weight data of one stock. Each hands
// one dynamic-data request to the quote session and answers the session's task id, which the
// finished task posts back as the text of message 30004; an empty text when nothing went out.
//
// Threads: any thread; the block's stocks are copied under the block's own lock.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"
#include "subscribe/requests/RequestEnv.h"

namespace Veko::QuoteRequests {

using FieldNames = std::vector<std::wstring>;

std::wstring GetQuoteFields(RequestEnv& env, const StockSet& stocks, const FieldNames& fields);
std::wstring QueryMarketInfo(RequestEnv& env, std::int32_t marketId, const FieldNames& fields);
// Blocks of source "Market" ask for their markets, of source "Group" for their groups; other
// blocks for their stocks.
std::wstring QueryStocksInfo(RequestEnv& env, const std::wstring& blockId, const FieldNames& fields);
// Whether the session of the market took the request.
bool RequestWeightData(RequestEnv& env, std::int32_t marketId, const std::wstring& code);

}  // namespace Veko::QuoteRequests
