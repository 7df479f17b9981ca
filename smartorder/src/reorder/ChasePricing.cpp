/*
 * Turns a stored order, and for later attempts its chase settings, into the numbered-field request
 * that is sent to the account. BuildOrderRequest copies the order's fields and settles the price
 * type; a limit order then takes the order's own price or asks GetLimitPrice for a quoted price
 * moved by some ticks. The result is rounded to the tick, written as text and checked once more by
 * SoundRequest. ChasePriceTooFar is a separate step on the finished request, comparing its price
 * with the one recorded for the first attempt.
 */
#include "smartorder/reorder/ChasePricing.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/crt.h"
#include "platform/format.h"
#include "smartorder/JsonRead.h"
#include "smartorder/StgyQuoteProxy.h"
#include "smartorder/reorder/ReorderNotices.h"

namespace Veko::AutoOrder {

namespace {

constexpr const wchar_t* LimitOrderType = L"2";
constexpr int DefaultDecimals = 6;
// A price this close to a tick counts as on it (the quote's integer prices divided by their
// divisor are not exact in binary).
constexpr double TickSlack = 1e-6;

int KindOf(const std::wstring& limitPriceType, const std::wstring& direction)
{
    if (limitPriceType == L"对手价") return OppositeSideKind;
    if (limitPriceType == L"挂单价") return OwnSideKind;
    if (limitPriceType == L"最新价") return LastPrice;
    // This name depends on the side: direction "0" gets the rise limit, any other direction the
    // fall limit.
    if (limitPriceType == L"停板价") return direction == L"0" ? RiseLimitPrice : FallLimitPrice;
    if (limitPriceType == L"涨停价") return RiseLimitPrice;
    if (limitPriceType == L"跌停价") return FallLimitPrice;
    return 0;
}

std::wstring Number(double value)
{
    std::wostringstream out;
    out << value;
    return out.str();
}

double Ticks(double price, double tick) { return price / tick; }

bool OnTick(double price, double tick)
{
    const double ticks = Ticks(price, tick);
    return std::fabs(ticks - std::round(ticks)) <= TickSlack * std::max(1.0, std::fabs(ticks));
}

// The request's price and volume as they would go out: a finite price above 0 on the tick, and
// at least one lot.
bool SoundRequest(const Json::Value& request, double tick, bool priced)
{
    // The volume is checked for unpriced orders too. Text that holds no number reads as 0 and is
    // refused here.
    if (_wtoi(ReadText(At(request, { L"130" })).c_str()) < 1) return false;
    if (!priced) return true;
    const double price = _wtof(ReadText(At(request, { L"129" })).c_str());
    // The tick is tested before OnTick, which divides by it.
    return std::isfinite(price) && price > 0 && tick > 0 && std::isfinite(tick) && OnTick(price, tick);
}

}  // namespace

// Deci is handed back unchecked, so a caller has to cope with a negative count, as
// BuildOrderRequest does.
int GetPriceDecimals(const STKPTR& stock, StgyQuoteProxy* quotes)
{
    std::shared_ptr<BaseItemData> item;
    if (!quotes || !GetQuoteItemData(stock, item) || !item) return DefaultDecimals;
    return item->Deci;
}

int GetLimitPrice(const STKPTR& stock, bool firstOrder, int kind, int buyOrSell, int offset, double& price,
                  double tick, StgyQuoteProxy* quotes)
{
    if (!quotes) return -1;
    int field = kind;
    // The opposite side of a buy (1) is the ask and of a sell (2) the bid; the own side is the
    // reverse. Any other side leaves field 0.
    if (kind == OppositeSideKind) field = buyOrSell == 1 ? AskPrice : buyOrSell == 2 ? BidPrice : 0;
    if (kind == OwnSideKind) field = buyOrSell == 1 ? BidPrice : buyOrSell == 2 ? AskPrice : 0;
    double base = 0;
    if (!GetQuotePrice(stock, field, base)) {
        LogText(1, L"取不到价格 PriceType: " + std::to_wstring(kind) + L" stk:" + stock.ToText());
        return NoQuotedPrice;
    }
    // A positive offset makes the order more eager on both sides. From a base of 10.00 with tick
    // 0.01 and offset 2, a buy goes to 10.02 and a sell to 9.98.
    price = base + (buyOrSell == 1 ? offset : -offset) * tick;
    // A chase goes no further than the day's limits, when both are known.
    double rise = 0, fall = 0;
    // std::clamp is undefined when the lower bound exceeds the upper, hence the test of fall
    // against rise. With limits 9.00 and 11.00 a chase worked out at 11.03 goes out at 11.00; a
    // first order keeps its price.
    if (!firstOrder && GetQuotePrice(stock, RiseLimitPrice, rise) && GetQuotePrice(stock, FallLimitPrice, fall) &&
        rise > 0 && fall > 0 && fall <= rise)
        price = std::clamp(price, fall, rise);
    LogText(1, L"GetLimitPrice ,stk: " + stock.ToText() + L" 价格:" + Number(price) + L" bFirstOrder:" +
                   (firstOrder ? L"1" : L"0") + L" nPriceType:" + std::to_wstring(kind) + L" nBuyOrSell" +
                   std::to_wstring(buyOrSell) + L" dMiniPriceTick:" + Number(tick) + L" nLimitPriceOffset:" +
                   std::to_wstring(offset));
    return 0;
}

// A null chase marks the first attempt, so a chase without usable settings must come in as an
// empty object. Returns 0 for a request fit to send, -2 for an unsound volume or price, -1 without
// a market or quote proxy, and NoQuotedPrice when the quote has no price yet.
int BuildOrderRequest(const STKPTR& stock, Json::Value& request, const Json::Value& order, const Json::Value& chase,
                      int remainingVolume, StgyQuoteProxy* quotes)
{
    if (stock.MarketID < 0) return -1;
    const bool first = chase.isNull();
    const Json::Value& extra = At(order, { L"ExtRawData" });
    // ExtRawData goes in first so that the fields written below win over the same numbers in it.
    request = extra.isObject() ? extra : Json::Value(Json::objectValue);
    request[L"54"] = ReadText(At(order, { L"Contract", L"ExchangeCode" }));
    request[L"63"] = ReadText(At(order, { L"Contract", L"ContractCode" }));
    const std::wstring direction = ReadText(At(order, { L"Direction" }), L"0");
    request[L"112"] = direction;
    request[L"117"] = ReadText(At(order, { L"OffsetFlag" }), L"0");
    const std::wstring limitPrice = ReadText(At(order, { L"LimitPrice" }), L"0");
    request[L"129"] = limitPrice;
    const double tick = ReadNumber(At(order, { L"MiniPriceTick" }), 1.0);

    std::wstring priceType;
    const Json::Value& settings = first ? order : chase;
    if (first) {
        request[L"130"] = std::to_wstring(ReadInt(At(order, { L"Volume" })));
        priceType = ReadText(At(order, { L"PriceType" }), L"0");
        request[L"40"] = priceType;
    } else {
        request[L"130"] = std::to_wstring(remainingVolume);
        const Json::Value& type = At(chase, { L"PriceType" });
        // The number 2 becomes the text "2" and an absent type counts as "0". A type of another
        // shape leaves priceType empty: field 40 keeps what ExtRawData gave it, and the request
        // leaves by the unpriced way below.
        if (type.isNull() || type.isIntegral()) {
            priceType = std::to_wstring(type.isNull() ? 0 : type.asInt());
            request[L"40"] = priceType;
        } else if (type.isString()) {
            priceType = type.asString();
            request[L"40"] = priceType;
        }
    }
    if (priceType != LimitOrderType) return SoundRequest(request, tick, false) ? 0 : -2;

    const std::wstring limitPriceType = ReadText(At(settings, { L"LimitPriceType" }));
    // A custom price is the order's own LimitPrice, on a chase as well: no quote, offset or day's
    // limit touches it. One that is off the tick is refused with -2 rather than rounded.
    if (limitPriceType == L"CustomPrice") {
        request[L"129"] = limitPrice;
        return SoundRequest(request, tick, true) ? 0 : -2;
    }
    const int kind = KindOf(limitPriceType, direction);
    if (!quotes) return -1;
    quotes->Subscribe(stock);
    // Direction "0" becomes 1 and "1" becomes 2, the side numbers GetLimitPrice works with.
    const int buyOrSell = _wtoi(direction.c_str()) + 1;
    double price = 0;
    const int got = GetLimitPrice(stock, first, kind, buyOrSell, ReadInt(At(settings, { L"LimitPriceOffset" })), price,
                                  tick, quotes);
    if (got < 0) {
        LogText(1, L"取不到限价价格 ,stk: " + stock.ToText());
        return got;
    }
    // On the tick: the exchange takes no other price.
    if (tick > 0 && std::isfinite(tick) && std::isfinite(price)) price = std::round(Ticks(price, tick)) * tick;
    // SoundRequest reads the written text back, so decimals too few for the tick are caught: 10.75
    // on tick 0.25 written with one decimal is 10.8, or 43.2 ticks, and gives -2.
    const int decimals = GetPriceDecimals(stock, quotes);
    request[L"129"] = decimals < 0 ? platform::FormatW(L"%g", price) : platform::FormatW(L"%.*f", decimals, price);
    return SoundRequest(request, tick, true) ? 0 : -2;
}

bool ChasePriceTooFar(const std::wstring& reorderId, const Json::Value& record, const Json::Value& request)
{
    const Json::Value& chase = At(record, { L"Reorder" });
    // Without a MaxaPriceOffset in the settings the chase has no bound.
    if (!chase.isObject() || !chase.isMember(L"MaxaPriceOffset")) return false;
    const double first = ReadNumber(At(record, { L"Status", L"FirstPrice" }));
    const double price = _wtof(ReadText(At(request, { L"129" }), L"0.0").c_str());
    const int most = ReadInt(At(chase, { L"MaxaPriceOffset" }), 1);
    // Distance counts in both directions. With a first price of 10.00, tick 0.01 and a maximum of
    // 2, a chase at 10.02 is 2 ticks away and passes, while 10.03 is 3 ticks away and ends the
    // chase.
    const double tick = ReadNumber(At(record, { L"Order", L"MiniPriceTick" }), 1.0);
    // In whole ticks: the decimal texts of the prices are not exact in binary.
    const bool tooFar = tick > 0 ? std::round(std::fabs(price - first) / tick) > std::abs(most)
                                 : std::fabs(price - first) > std::fabs(most * tick);
    if (!tooFar) return false;
    LogText(1, L"超过追价与首次下单价之差的最大价位，中止追单, 首次下单价:" + Number(first) + L" 追价:" + Number(price) +
                   L" 追价最大价差:" + std::to_wstring(most) + L" 最小变动价位:" + Number(tick) + L" ID:" + reorderId);
    return true;
}

}  // namespace Veko::AutoOrder
