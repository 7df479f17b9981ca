// The option strategy module's read-outs of one instrument by its compact key: its item record,
// quote block and option record, its underlying and prices, its greeks; and the small drawing
// aids and the day count the strategy views share.
//
// Each read-out looks its service up on every call and answers its empty result (a cleared
// record, zeros, false, null) when the service is missing. The user-interface thread.
#pragma once

#include <cstdint>
#include <memory>

#include "../../../../quotedata/options/OptionInfo.h"
#include "options/strategy/engine/StrategyRecords.h"
#include "platform/wingdi.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/quote/VirDate.h"
#include "sdk/util/ItemData.h"

namespace zrfunc::stgy {

Veko::BaseItemData GetItemInfo(const ContractKey& key);
// The 960-byte block, zero-filled first.
void GetQuote(const ContractKey& key, Veko::DynItemData& out);
// The option's record with the volatility the options data gives as its base one; a cleared
// record (no series text) for an instrument that is no option.
Veko::OptionInfo ReadOptionInfo(const ContractKey& key);
// A record counts when its series text is not empty.
bool IsValidOptionInfo(const Veko::OptionInfo& info);
bool IsOptionKey(const ContractKey& key);
bool IsKnownKey(const ContractKey& key);
std::shared_ptr<Veko::STKPTR> GetUnderlyingKey(const ContractKey& key);
// The previous settlement, else the previous close.
std::int32_t ReferencePriceOf(const Veko::DynItemData& quote);
// The underlying's last price, its reference price while the last is not above 0, as a price.
double GetUnderlyingPrice(const ContractKey& key);
// The last price as a price; 0 without a price rate.
double GetPrice(const ContractKey& key);
// Delta, gamma, rho, theta and vega; zeros without a valid option record.
void GetGreeks(const ContractKey& key, double out[5]);

// The theme's rise, fall or flat colour of `price` against the quote's reference price.
COLORREF PriceColour(std::int32_t price, const Veko::DynItemData& quote);
// The width of "/" in the DC's font.
int SlashWidth(HDC dc);
// A one-pixel frame around the child on its parent, in "分隔线颜色" (0xB2B2B2 without it).
void FrameChildWindow(HWND child);

// Days from `from` to `to` by their dates alone, Gregorian.
int DayCount(const Veko::Utility::VirDate& from, const Veko::Utility::VirDate& to);

}  // namespace zrfunc::stgy
