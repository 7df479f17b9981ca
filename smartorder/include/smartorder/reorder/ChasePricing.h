// The orders of a chase re-order: the trade request built from the record's Order (the first
// order) or its Reorder settings (each chase), priced for a limit order from the contract's live
// quote by the price type, moved by whole ticks, held on the tick and, for a chase, inside the
// day's limits; and the rule that ends a chase whose price drifted too far from the first one.
//
// Stateless; any thread. The quote proxy is the owning strategy's (none: no quoted price).
#pragma once

#include <string>

#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"

namespace Veko::AutoOrder {

class StgyQuoteProxy;

// Price kinds passed on beside those of GetQuotePrice: the opposite side and the own side.
inline constexpr int OppositeSideKind = 101;
inline constexpr int OwnSideKind = 102;
// What a missing price gives.
inline constexpr int NoQuotedPrice = -100;

// 0 with a complete request (priced, or not a limit order); negative when it must not be sent:
// an unresolved contract or no quote proxy for a quoted price (-1), no price (GetLimitPrice's),
// a price or volume that cannot be sound (-2: off the tick, not finite, not above 0, a volume
// below 1). `chase` is null for the first order.
int BuildOrderRequest(const STKPTR& stock, Json::Value& request, const Json::Value& order, const Json::Value& chase,
                      int remainingVolume, StgyQuoteProxy* quotes);
// The base price of the kind for the side (1 buy, 2 sell) moved by `offset` ticks in the
// buyer's direction for a buy and the seller's for any other side: 0, -1 without the quote
// proxy, NoQuotedPrice without a usable quote.
int GetLimitPrice(const STKPTR& stock, bool firstOrder, int kind, int buyOrSell, int offset, double& price,
                  double tick, StgyQuoteProxy* quotes);
// The stock's price decimals; 6 without the quote proxy or the item.
int GetPriceDecimals(const STKPTR& stock, StgyQuoteProxy* quotes);
// Whether a chase request must not go out: the record's Reorder has MaxaPriceOffset and the
// request's price lies more whole ticks from the first order's price than it allows. The
// warning line is written then.
bool ChasePriceTooFar(const std::wstring& reorderId, const Json::Value& record, const Json::Value& request);

}  // namespace Veko::AutoOrder
