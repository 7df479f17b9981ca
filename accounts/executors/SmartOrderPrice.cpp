#include "executors/SmartOrderPrice.h"

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/EntityAccountI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/value_text.h"
#include "sdk/util/ItemData.h"
#include "sdk/window/QuoteSubscriber.h"
#include "virtual/localdata/LocalDataServices.h"
#include "virtual/localdata/StepFields.h"

namespace Veko::Account {

namespace {

constexpr double PriceRuleEpsilon = std::numeric_limits<double>::epsilon();
static_assert(sizeof(DynItemData) == 960);

// The minimum price tick of a contract record; a tick that is not a finite positive number
// moves nothing.
double TickOf(const Json::Value& record)
{
    const double tick = StepReal(record, L"245");
    return std::isfinite(tick) && tick > 0 ? tick : 0.0;
}

// "PriceOffset" as a whole number of ticks, clamped to int; anything else counts as 0.
double OffsetOf(const Json::Value& data)
{
    const Json::Value offset = MemberOf(data, L"PriceOffset");
    double value = 0;
    if (offset.isInt64()) value = static_cast<double>(offset.asInt64());
    else if (offset.isIntegral()) value = static_cast<double>(INT_MAX);  // above Int64
    else if (offset.isDouble() && std::isfinite(offset.asDouble())) value = std::trunc(offset.asDouble());
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return value;
}

void WantStock(Kernel::QuoteSubscriber* subscriber, const STKPTR& key)
{
    if (!subscriber) return;
    if (!Kernel::GetNamedService<Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">()) return;
    if (!subscriber->IsStockWanted(key, false)) subscriber->AddStock(key);
}

struct QuotePrices {
    double upper { 0 };
    double lower { 0 };
    double last { 0 };
    double bid { 0 };
    double ask { 0 };
};

QuotePrices ReadQuote(Interface::BaseQuoteDataSvcI& quotes, Interface::AdvanceDataSvcI& advance, const STKPTR& key)
{
    DynItemData quote;
    quotes.CopyQuote(key, &quote, sizeof(quote));
    QuotePrices prices;
    prices.upper = advance.PickValidPrice(quote.RiseLimit, key, 0);
    prices.lower = advance.PickValidPrice(quote.FallLimit, key, 0);
    prices.last = advance.PickValidPrice(quote.Now, key, advance.GetRefPriceInt(key));
    prices.bid = advance.PickValidPrice(quote.Levels[0].BidPrice, key, 0);
    prices.ask = advance.PickValidPrice(quote.Levels[0].AskPrice, key, 0);
    return prices;
}

double PriceByType(const std::wstring& type, bool buy, double base, double delta, const QuotePrices& q)
{
    if (type == L"对手价") return buy ? q.ask + delta : q.bid - delta;
    if (type == L"挂单价") return buy ? q.bid - delta : q.ask + delta;
    if (type == L"最新价") return buy ? q.last + delta : q.last - delta;
    if (type == L"涨停价") return q.upper - delta;
    if (type == L"跌停价") return q.lower + delta;
    return buy ? base + delta : base - delta;
}

// The texts the rule compares with and writes, made once.
struct PriceTexts {
    const Json::Value limit { L"LimitPrice" };
    const Json::Value market { L"市价" };
    const Json::Value custom { L"CustomPrice" };
    const Json::Value zero { L"0" };
    const Json::Value one { L"1" };
    const Json::Value two { L"2" };
};

const PriceTexts& Texts()
{
    static const PriceTexts* const texts = new PriceTexts();  // never destroyed: read on any thread until exit
    return *texts;
}

// A text of at least one character; absent members and other kinds are none.
bool FilledText(const Json::Value& value)
{
    Json::HeldText text;
    return Json::ViewString(value, text) && text.length != 0;
}

double Bounded(double price, const QuotePrices& q)
{
    if (price - q.upper > PriceRuleEpsilon) return q.upper;
    if (price - q.lower < PriceRuleEpsilon) return q.lower;
    return price;
}

}  // namespace

int ChoosePrice(const Json::Value& data, Json::Value& request, Kernel::QuoteSubscriber* subscriber)
{
    // The types are compared where the data holds them: the first order's price is on the road
    // to the broker, and a wide copy of each text would be made only to be compared.
    const PriceTexts& texts = Texts();
    const Json::Value& priceType = MemberIn(data, L"PriceType");
    if (!FilledText(priceType)) return PriceNoPriceType;
    if (priceType != texts.limit) {
        if (priceType == texts.market) {
            request[L"127"] = MemberOf(data, L"AnyPriceType");
            request[L"40"] = texts.one;
        }
        return PriceChosen;
    }

    const Json::Value& limitPrice = MemberIn(data, L"LimitPrice");
    const bool hasLimitPrice = limitPrice.isDouble() || limitPrice.isIntegral();
    const Json::Value& limitType = MemberIn(data, L"LimitPriceType");
    if (!hasLimitPrice && !FilledText(limitType)) return PriceNoLimitPrice;
    // A limit price given as text or any other kind is no price: an order is not priced from
    // it, nor from the zero it would read as.
    if (!hasLimitPrice && !limitPrice.isNull()) return PriceNoLimitPrice;
    request[L"127"] = texts.zero;
    request[L"40"] = texts.two;
    const double base = hasLimitPrice ? limitPrice.asDouble() : 0.0;
    if (limitType == texts.custom) {
        if (!std::isfinite(base)) return PriceZero;
        request[L"129"] = hasLimitPrice ? limitPrice : Json::Value();
        return PriceChosen;
    }

    const Json::Value contract = MemberOf(data, L"Contract");
    const double delta = OffsetOf(data) * TickOf(FindContractRecord(data, contract));
    const STKPTR key = MakeStockKey(contract);
    if (key.MarketID < 0) return PriceNoInstrument;
    WantStock(subscriber, key);

    double price = base;
    const auto quotes = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto advance = Kernel::GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    if (quotes && advance) {
        const std::wstring direction = StepText(data, L"Direction");
        if (direction.empty()) return PriceNoDirection;
        const QuotePrices prices = ReadQuote(*quotes, *advance, key);
        price = PriceByType(StepText(data, L"LimitPriceType"), direction == L"0", base, delta, prices);
        // NaN fails every comparison and would pass the bounds and the zero test alike.
        if (!std::isfinite(price)) return PriceZero;
        price = Bounded(price, prices);
    }
    if (!std::isfinite(price) || std::fabs(price) < PriceRuleEpsilon) return PriceZero;
    request[L"129"] = price;
    return PriceChosen;
}

Json::Value FindContractRecord(const Json::Value& data, const Json::Value& contract)
{
    const Json::Value exchangeCode = MemberOf(contract, L"ExchangeCode");
    const Json::Value contractCode = MemberOf(contract, L"ContractCode");
    // Codes that are not texts name no contract; read as empty they would match any record
    // that lacks its codes.
    if (!(exchangeCode.isString() || exchangeCode.isNull()) || !(contractCode.isString() || contractCode.isNull()))
        return {};
    const auto account = FindEntityAccountOf(MemberOf(data, L"EntityAccountID"));
    if (!account) return {};
    const Json::Value contracts = account->GetContracts(Json::Value(), Json::Value());
    if (!contracts.isArray() && !contracts.isObject()) return {};
    const std::wstring exchange = StepText(contract, L"ExchangeCode");
    const std::wstring code = StepText(contract, L"ContractCode");
    for (const Json::Value& record : contracts)
        if (StepText(record, L"54") == exchange && StepText(record, L"63") == code) return record;
    return {};
}

STKPTR MakeStockKey(const Json::Value& contract)
{
    const STKPTR none(-1, L"", -1, -1);
    if (!contract.isObject()) return none;
    const auto advance = Kernel::GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    if (!advance) return none;
    return advance->TradeCodeToStock(contract);
}

}  // namespace Veko::Account
