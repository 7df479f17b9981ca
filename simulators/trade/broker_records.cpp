// The broker's records: what its queries answer, what it pushes and what `book` prints.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/codec.h"
#include "sdk/json/writer.h"
#include "trade/broker.h"
#include "trade/broker_state.h"
#include "trade/step_fields.h"

namespace sim::trade {

using namespace sim::market;

namespace {

// A cursor text ("7011"): empty is 0; nullopt for anything but digits.
std::optional<std::int64_t> CursorOf(const std::string& text)
{
    if (text.empty())
        return 0;
    // Eighteen digits fit in 64 bits whatever they are, so stoll below can't overflow. Signs and
    // spaces count as non-digits and are refused. Leading zeros are fine: "0000001001" gives 1001.
    if (text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(text);
}

// A batch size ("7014"): missing is the most; nullopt for no positive number.
std::optional<int> BatchOf(const std::string& text)
{
    if (text.empty())
        return kMaxBatch;
    if (text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // Leading zeros go first, so that the length test measures the size of the number. "007"
    // becomes "7". For "000" nothing but zeros is found, min turns npos into the length, and the
    // empty rest is refused as zero.
    const std::string digits = text.substr(std::min(text.find_first_not_of('0'), text.size()));
    if (digits.empty())
        return std::nullopt;
    // More than six digits gives the largest batch without a conversion, which keeps stoi within
    // the range of int for any length of input.
    return digits.size() > 6 ? kMaxBatch : std::min(kMaxBatch, std::stoi(digits));
}

// Whether every filter field that the request names with a text matches the record's.
bool Matches(const Json::Value& record, const Json::Value& filter, std::initializer_list<const wchar_t*> fields)
{
    for (const wchar_t* f : fields) {
        const std::string wanted = TextOf(filter, f);
        // An empty or missing filter text matches anything. Case is ignored for ASCII letters, so
        // a client may send a contract code in either case.
        if (!wanted.empty() && UpperAscii(wanted) != UpperAscii(TextOf(record, f)))
            return false;
    }
    return true;
}

std::string Char(char c)
{
    return std::string(1, c);
}

}  // namespace

// ---- helpers -----------------------------------------------------------------------------------

bool KeepsTodayApart(const std::string& exchange)
{
    // On these two exchanges, closing a position opened today and closing one carried over are
    // separate offsets, so the two volumes can't be treated as one. The comparison is exact, so
    // the code must be in upper case.
    return exchange == "SHFE" || exchange == "INE";
}

std::string Utf8(const std::wstring& text)
{
    return platform::WideToUtf8(text);
}

std::wstring Wide(const std::string& utf8)
{
    return platform::Utf8ToWide(utf8);
}

std::string TextOf(const Json::Value& record, const wchar_t* field)
{
    if (!record.isObject())
        return {};
    // Through the const reference a missing field yields null and isn't added to the record.
    // Numbers aren't converted: a field sent as 5 instead of "5" reads as empty.
    const Json::Value& v = record[field];
    return v.isString() ? Utf8(v.asString()) : std::string();
}

void SetText(Json::Value& record, const wchar_t* field, const std::string& utf8)
{
    record[field] = Json::Value(Wide(utf8));
}

// Prints with a fixed number of decimals and then trims: 12.500 gives "12.5" and 3.000 gives "3".
std::string PlainNumber(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    // Zeros are cut just when there is a decimal point. Without this test, 100 printed with no
    // decimals would shrink to "1".
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    // A small negative value can round to nothing: -0.001 with two decimals prints as "-0.00" and
    // is trimmed to "-0".
    return s == "-0" ? "0" : s;
}

std::string CentsText(std::int64_t cents)
{
    // The sign is taken from cents and printed apart, because the whole part loses it for amounts
    // under one unit: -5 has a whole part of 0 and must print as "-0.05".
    const std::int64_t whole = std::llabs(cents) / 100, part = std::llabs(cents) % 100;
    char text[40];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "", static_cast<long long>(whole),
                  static_cast<long long>(part));
    return text;
}

std::string PriceText(const Contract& contract, double units)
{
    char text[64];
    // Prices are kept as units, the price times priceRate. With a priceRate of 10 and one decimal,
    // 35125 units print as "3512.5". Trailing zeros stay, unlike in PlainNumber.
    std::snprintf(text, sizeof text, "%.*f", contract.variety->deci, units / contract.priceRate);
    return text;
}

std::string DayText(int ymd)
{
    char text[16];
    // The day is packed as year times 10000 plus month times 100 plus day. Dividing by 100 leaves
    // year and month, and the remainder by 100 then isolates the month.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", ymd / 10000, ymd / 100 % 100, ymd % 100);
    return text;
}

std::string CursorText(std::int64_t number)
{
    char text[24];
    // Padded to ten digits, so that cursors compared as text sort like their numbers: 999 gives
    // "0000000999", which sorts before "0000001001". CursorOf reads the padded form back.
    std::snprintf(text, sizeof text, "%010lld", static_cast<long long>(number));
    return text;
}

std::string UpperAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

// The common base for margin, commission and profit. 35125 units at a priceRate of 10, a
// multiplier of 10, 2 lots and a rate of 0.1 give 3512.5 * 10 * 2 * 0.1 * 100 = 702500 cents.
// Rounding happens once, on the total, so the value of several lots can differ by a few cents from
// the sum of single lots.
std::int64_t ValueCents(const Contract& contract, double units, int lots, double rate)
{
    return std::llround(units / contract.priceRate * contract.variety->multiplier * lots * rate * 100);
}

double MarginRateOf(const Contract& contract)
{
    // Stocks are paid in full, so their margin is the whole value. Other contracts share one fixed
    // rate.
    return IsStockContract(contract) ? 1.0 : kMarginRate;
}

double PerLotCommissionOf(const Contract& contract)
{
    // A stock's volume counts single shares, while the fee is meant for a block of volumeUnit.
    // With a volumeUnit of 100, each share carries a hundredth of the fee and 100 shares pay it
    // once.
    return IsStockContract(contract) ? kCommissionPerLot / contract.variety->volumeUnit : kCommissionPerLot;
}

std::int64_t MarginCents(const Contract& contract, double units, int lots)
{
    return ValueCents(contract, units, lots, MarginRateOf(contract));
}

std::int64_t CommissionCents(const Contract& contract, double units, int lots)
{
    // The part by value and the part by volume are rounded apart and then added. Code that must
    // agree with booked amounts has to call this method instead of applying the rates itself.
    return ValueCents(contract, units, lots, kCommissionByMoney) + std::llround(lots * PerLotCommissionOf(contract) * 100);
}

// ---- records -----------------------------------------------------------------------------------

Broker::Funds Broker::FundsOf(const User& user) const
{
    Funds f;
    for (const auto& [key, p] : user.positions)
        f.margin += p.margin;
    for (std::int64_t number : user.orders) {
        // at() throws for a number that isn't in the map, so a user's list and m_orders have to
        // change together. The loop doesn't look at the status: an order counts with whatever
        // frozen sums it still carries, so these must be cleared when it ends.
        const Order& o = *m_orders.at(number);
        f.frozenMargin += o.frozenMargin;
        f.frozenCommission += o.frozenCommission;
    }
    f.frozen = f.frozenMargin + f.frozenCommission;
    // With a balance of 100000, a margin of 20000 and 5010 frozen, 74990 is left. Profit on open
    // positions isn't part of this sum.
    f.available = user.Balance() - f.margin - f.frozen;
    return f;
}

std::string Broker::ExchangeOf(const Contract& contract) const
{
    const Market* market = m_source->GetUniverse().FindMarket(contract.market);
    // A market that the universe doesn't know gives an empty exchange instead of an error.
    return market ? market->code : std::string();
}

Json::Value Broker::ContractRecord(const Contract& contract) const
{
    Json::Value r(Json::objectValue);
    SetText(r, step::kExchange, ExchangeOf(contract));
    SetText(r, step::kContract, contract.code);
    return r;
}

Json::Value Broker::OrderRecord(const Order& o) const
{
    Json::Value r(Json::objectValue);
    SetText(r, step::kExchange, o.exchange);
    SetText(r, step::kContract, o.contract.code);
    SetText(r, step::kOrderNo, std::to_string(o.number));
    SetText(r, step::kDirection, Char(o.direction));
    SetText(r, step::kOffset, Char(o.offset));
    SetText(r, step::kHedge, o.hedge);
    SetText(r, step::kPriceType, o.market ? "1" : "2");
    SetText(r, step::kLimitPrice, PriceText(o.contract, o.limit));
    SetText(r, step::kVolume, std::to_string(o.volume));
    SetText(r, step::kTraded, std::to_string(o.traded));
    SetText(r, step::kCancelled, std::to_string(o.cancelled));
    SetText(r, step::kStatus, Char(o.status));
    // The average fill price. tradedUnits adds up price units times lots, so 2 lots at 100 and 1
    // at 103 make 303, and 303 / 3 is 101 units. An average can fall between two ticks, hence four
    // more decimals than a quoted price has. Without fills the division is avoided and "0" goes
    // out.
    SetText(r, step::kPrice,
            o.traded > 0 ? PlainNumber(o.tradedUnits / o.traded / o.contract.priceRate, o.contract.variety->deci + 4)
                         : "0");
    SetText(r, step::kTimeKey, o.timeKey);
    SetText(r, step::kCursor, CursorText(o.number));
    return r;
}

Json::Value Broker::TradeRecord(const Trade& t) const
{
    Json::Value r(Json::objectValue);
    SetText(r, step::kExchange, t.exchange);
    SetText(r, step::kContract, t.contract.code);
    SetText(r, step::kOrderNo, std::to_string(t.order));
    SetText(r, step::kTradeNo, std::to_string(t.number));
    SetText(r, step::kDirection, Char(t.direction));
    SetText(r, step::kOffset, Char(t.offset));
    SetText(r, step::kHedge, t.hedge);
    SetText(r, step::kTraded, std::to_string(t.volume));
    SetText(r, step::kPrice, PriceText(t.contract, t.price));
    SetText(r, step::kTimeKey, t.timeKey);
    // The trade's own number is the cursor, not its order's, because the kNewTrades query pages
    // through a user's trades by that number.
    SetText(r, step::kCursor, CursorText(t.number));
    SetText(r, step::kRecordKind, "0");
    return r;
}

// Values the position against the current market. Without a book for the contract at this time, or
// with no volume, the profit counts as 0.
std::int64_t Broker::PositionProfitCents(const Position& p, std::int64_t nowMs)
{
    const auto book = BookAt(p.contract, nowMs);
    if (!book || p.Volume() == 0)
        return 0;
    // Until the first tick of the day, or when the last price isn't positive, the previous
    // settlement stands in as the mark.
    const int mark = book->hasTick && book->last > 0 ? book->last : book->prevSettlement;
    // openUnits already covers the whole volume, so the lots argument is 1. For 3 lots with
    // openUnits of 303 and a mark of 105, the difference is 315 - 303 = 12 units. A direction
    // other than '0' is short and turns the sign.
    return ValueCents(p.contract, (double(mark) * p.Volume() - p.openUnits) * (p.direction == '0' ? 1 : -1), 1, 1.0);
}

// Leaves out the floating profit, which depends on the time and the market. The positions query
// adds it afterwards.
Json::Value Broker::PositionRecord(const Position& p) const
{
    const int volume = p.Volume();
    // A position closed to nothing can still be in the map, so the division is guarded.
    const double average = volume > 0 ? p.openUnits / volume : 0;
    const double cost = p.openUnits / p.contract.priceRate * p.contract.variety->multiplier;
    const int decimals = p.contract.variety->deci + 4;
    Json::Value r(Json::objectValue);
    SetText(r, step::kExchange, p.exchange);
    SetText(r, step::kContract, p.contract.code);
    SetText(r, step::kDirection, Char(p.direction));
    SetText(r, step::kHedge, p.hedge);
    SetText(r, step::kPositionPart, "0");
    SetText(r, step::kPositionVolume, std::to_string(volume));
    SetText(r, step::kTodayVolume, std::to_string(p.today));
    SetText(r, step::kEarlierVolume, std::to_string(p.earlier));
    SetText(r, step::kFrozenVolume, std::to_string(p.Frozen()));
    // What can still be closed: the volume less what open closing orders have reserved.
    SetText(r, step::kAvailable, std::to_string(volume - p.Frozen()));
    SetText(r, step::kOpenPrice, PlainNumber(average / p.contract.priceRate, decimals));
    SetText(r, step::kPositionPrice, PlainNumber(average / p.contract.priceRate, decimals));
    SetText(r, step::kOpenCost, PlainNumber(cost, 2));
    SetText(r, step::kPositionCost, PlainNumber(cost, 2));
    SetText(r, step::kMargin, CentsText(p.margin));
    return r;
}

Json::Value Broker::FundRecord(const User& user, std::int64_t nowMs)
{
    std::int64_t profit = 0;
    // Sums the profit in whole cents, rounded per position, so the total equals the sum of the
    // figures the positions query shows.
    for (const auto& [key, p] : user.positions)
        profit += PositionProfitCents(p, nowMs);
    const Funds funds = FundsOf(user);
    Json::Value r(Json::objectValue);
    SetText(r, step::kPreBalance, CentsText(user.preBalance));
    SetText(r, step::kBalance, CentsText(user.Balance()));
    SetText(r, step::kFundAvailable, CentsText(funds.available));
    SetText(r, step::kFundMargin, CentsText(funds.margin));
    SetText(r, step::kFundFrozen, CentsText(funds.frozen));
    SetText(r, step::kFundFrozenMargin, CentsText(funds.frozenMargin));
    SetText(r, step::kFundFrozenCommission, CentsText(funds.frozenCommission));
    SetText(r, step::kCommission, CentsText(user.commission));
    SetText(r, step::kCloseProfit, CentsText(user.closeProfit));
    SetText(r, step::kPositionProfit, CentsText(profit));
    return r;
}

// ---- queries -----------------------------------------------------------------------------------

Result Broker::QueryLocked(User& user, int function, const Json::Value& record, std::int64_t nowMs)
{
    Result result;
    switch (function) {
    case step::kFund:
        result.records.push_back(FundRecord(user, nowMs));
        break;
    case step::kTrades:
        for (std::int64_t number : user.trades)
            if (Json::Value r = TradeRecord(*m_trades.at(number));
                Matches(r, record, { step::kExchange, step::kOrderNo, step::kTradeNo }))
                result.records.push_back(std::move(r));
        break;
    case step::kPositions:
        for (const auto& [key, p] : user.positions)
            if (Json::Value r = PositionRecord(p); p.Volume() > 0 && Matches(r, record, { step::kExchange, step::kContract })) {
                // Added after the filter, so the market is consulted just for positions that go
                // into the answer.
                SetText(r, step::kPositionProfit, CentsText(PositionProfitCents(p, nowMs)));
                result.records.push_back(std::move(r));
            }
        break;
    case step::kNewTrades:
    case step::kChangedOrders: {
        // Paging: the client sends the cursor of the last record it has and gets those after it.
        // With numbers 1001 to 1005, cursor 1002 and a batch of 2, the answer holds 1003 and 1004,
        // and cursor 1004 then brings 1005.
        const auto cursor = CursorOf(TextOf(record, step::kCursor));
        const auto batch = BatchOf(TextOf(record, step::kBatch));
        if (!cursor)
            return { -1, "查询位置错误", {} };
        if (!batch)
            return { -1, "查询数量错误", {} };
        const auto& numbers = function == step::kNewTrades ? user.trades : user.orders;
        for (std::int64_t number : numbers) {
            if (number <= *cursor)
                continue;
            // Stopping at a full batch relies on the user's numbers being in ascending order. Were
            // a lower number to stand further back, the client's next cursor would already lie
            // beyond it and the record would be skipped for good.
            if (int(result.records.size()) >= *batch)
                break;
            result.records.push_back(function == step::kNewTrades ? TradeRecord(*m_trades.at(number))
                                                                  : OrderRecord(*m_orders.at(number)));
        }
        break;
    }
    case step::kContracts:
        for (const auto& [code, c] : m_contracts) {
            Json::Value r = ContractRecord(c);
            SetText(r, step::kName, ContractName(*c.variety, c.code));
            SetText(r, step::kMultiplier, std::to_string(c.variety->multiplier));
            SetText(r, step::kTick, PlainNumber(c.variety->tick, c.variety->deci));
            // The step in which volume may be ordered: a stock's block size, and 1 for other
            // contracts.
            SetText(r, step::kVolumeUnit, std::to_string(IsStockContract(c) ? c.variety->volumeUnit : 1));
            const int flag = c.variety->group.flag;
            SetText(r, step::kContractKind, flag == kFlagSpread ? "3" : flag == kFlagOption ? "2" : "1");
            result.records.push_back(std::move(r));
        }
        break;
    case step::kOrders:
        for (std::int64_t number : user.orders)
            if (Json::Value r = OrderRecord(*m_orders.at(number)); Matches(r, record, { step::kOrderNo }))
                result.records.push_back(std::move(r));
        break;
    case step::kTradeAccounts:
        // One record per market in the universe, with the user's name serving as both trade
        // account and client id.
        for (const Market& m : m_source->GetUniverse().markets) {
            Json::Value r(Json::objectValue);
            SetText(r, step::kTradeAccount, user.account.user);
            SetText(r, step::kExchange, m.code);
            SetText(r, step::kClientId, user.account.user);
            SetText(r, step::kAccountClass, "0");
            result.records.push_back(std::move(r));
        }
        break;
    case step::kMaxOpen:
        return MaxOpen(user, record, nowMs);
    case step::kCommissionRates:
    case step::kMarginRates:
        for (const auto& [code, c] : m_contracts) {
            Json::Value r = ContractRecord(c);
            if (!Matches(r, record, { step::kExchange, step::kContract }))
                continue;
            // Both rate queries walk the same contracts with the same filter and differ just in
            // the fields they add. The rates come from the helpers that also price orders, so what
            // a client computes from them follows the same terms.
            if (function == step::kMarginRates) {
                SetText(r, step::kHedge, "1");
                SetText(r, step::kMarginRate, PlainNumber(MarginRateOf(c), 8));
            } else {
                for (const wchar_t* f : { step::kOpenByMoney, step::kCloseByMoney, step::kCloseTodayByMoney })
                    SetText(r, f, PlainNumber(kCommissionByMoney, 8));
                for (const wchar_t* f : { step::kOpenByVolume, step::kCloseByVolume, step::kCloseTodayByVolume })
                    SetText(r, f, PlainNumber(PerLotCommissionOf(c), 8));
            }
            result.records.push_back(std::move(r));
        }
        break;
    case step::kExecOrders:
        result.records = user.execOrders;
        break;
    case step::kPlatformInfo:
        // Succeeds with no records, unlike an unknown function number, which is an error.
        break;
    default:
        return { -1, "不支持的功能号 " + std::to_string(function), {} };
    }
    return result;
}

// Finds the largest volume the user's available money covers for one contract. It picks a price,
// works out what one lot would freeze, divides, and then corrects the result for rounding. Nothing
// is booked or frozen.
Result Broker::MaxOpen(User& user, const Json::Value& record, std::int64_t nowMs)
{
    const auto found = m_contracts.find(UpperAscii(TextOf(record, step::kContract)));
    if (found == m_contracts.end())
        return { -1, "合约不存在", {} };
    const Contract& c = found->second;
    const auto book = BookAt(c, nowMs);
    if (!book)
        return { -1, "合约今日不可交易", {} };
    const bool buy = TextOf(record, step::kDirection) == "0";
    const std::string priceText = TextOf(record, step::kLimitPrice);
    char* end = nullptr;
    const double price = std::strtod(priceText.c_str(), &end);
    double units = 0;
    // The client's price counts when it isn't a market order and the text is a finite positive
    // number to its last character. "3512.5x" stops strtod early and falls through to the day's
    // limit, as do an empty text, "nan" and "inf".
    if (TextOf(record, step::kPriceType) != "1" && !priceText.empty() && *end == '\0' && std::isfinite(price) && price > 0)
        units = price * c.priceRate;
    else
        units = buy ? book->upperLimit : book->lowerLimit;
    // What `lots` cost: the contract's margin and commission, or a spread's legs' at their upper
    // limits, as an order freezes them.
    Order legs;
    // A scratch order, used so that SetLegs splits the contract just as it would for a real one.
    // It stays local and doesn't enter m_orders.
    legs.contract = c;
    legs.direction = buy ? '0' : '1';
    if (!SetLegs(legs))
        return { -1, "组合合约的单腿合约不存在", {} };
    std::vector<double> prices;
    for (const Order::Leg& leg : legs.legs) {
        // A plain contract uses the book already fetched and the price chosen above. For a spread
        // that price isn't a leg's price, so each leg needs a book of its own, and one leg without
        // a book fails the query.
        const auto legBook = legs.Spread() ? BookAt(leg.contract, nowMs) : book;
        if (!legBook)
            return { -1, "合约今日不可交易", {} };
        prices.push_back(legs.Spread() ? double(legBook->upperLimit) : units);
    }
    auto cost = [&](int lots) {
        std::int64_t cents = 0;
        for (std::size_t i = 0; i < legs.legs.size(); ++i)
            cents += MarginCents(legs.legs[i].contract, prices[i], lots) +
                     CommissionCents(legs.legs[i].contract, prices[i], lots);
        return cents;
    };
    const std::int64_t available = FundsOf(user).available;
    const std::int64_t perLot = cost(1);
    // Guards the division against a zero cost and gives 0 when nothing is available, which
    // includes a negative amount.
    long long lots = perLot > 0 && available > 0 ? available / perLot : 0;
    // Capped before the loop, so the conversion to int holds and the search stays short.
    lots = std::min<long long>(lots, kMaxOrderVolume);
    // A rounded cost per lot can make the division too generous. If a lot costs 33333.4 cents, it
    // rounds to 33333, and 99999 available seem to cover 3. But 3 lots together round to 100000,
    // so the loop steps down to 2.
    while (lots > 0 && cost(int(lots)) > available)
        --lots;
    // Stocks are cut down to whole blocks: 250 shares with a volumeUnit of 100 leave 200. This
    // comes after the cost check, as fewer lots can't cost more.
    if (IsStockContract(c))
        lots -= lots % c.variety->volumeUnit;
    Json::Value r = ContractRecord(c);
    for (const wchar_t* f : { step::kDirection, step::kOffset, step::kHedge })
        SetText(r, f, TextOf(record, f));
    // The price used for the sum goes back to the client, so it can see when a day's limit
    // replaced its own.
    SetText(r, step::kLimitPrice, PriceText(c, units));
    SetText(r, step::kMaxVolume, std::to_string(lots));
    return { 0, {}, { r } };
}

// ---- the book line -----------------------------------------------------------------------------

std::string Broker::Book(const std::string& name)
{
    std::lock_guard guard(m_lock);
    User* user = FindUser(name);
    if (!user)
        return {};
    const std::int64_t now = m_source->NowMs();
    // Copies the named fields out of a full record, so the line shows a chosen subset with the
    // same texts as the queries. A field added to a record doesn't appear in the line until it is
    // named here.
    auto pick = [](const Json::Value& record, std::initializer_list<const wchar_t*> fields) {
        Json::Value r(Json::objectValue);
        for (const wchar_t* f : fields)
            r[f] = record[f];
        return r;
    };
    Json::Value book(Json::objectValue);
    book[L"user"] = Json::Value(Wide(name));
    book[L"tradingDay"] = Json::Value(Wide(DayText(m_tradingDay)));
    // The reference stays valid while further members are added to book, since a JSON object keeps
    // its members in a map whose nodes don't move.
    Json::Value& orders = book[L"orders"] = Json::Value(Json::arrayValue);
    for (std::int64_t number : user->orders)
        orders.append(pick(OrderRecord(*m_orders.at(number)),
                           { step::kOrderNo, step::kExchange, step::kContract, step::kLimitPrice, step::kStatus,
                             step::kVolume, step::kTraded, step::kDirection, step::kOffset, step::kCancelled }));
    Json::Value& trades = book[L"trades"] = Json::Value(Json::arrayValue);
    for (std::int64_t number : user->trades) {
        const Trade& t = *m_trades.at(number);
        Json::Value r = pick(TradeRecord(t), { step::kTradeNo, step::kOrderNo, step::kContract, step::kDirection,
                                               step::kOffset, step::kTraded, step::kPrice });
        // A spread's trade with what each leg booked.
        if (!t.legs.empty()) {
            Json::Value& legs = r[L"legs"] = Json::Value(Json::arrayValue);
            for (const Trade::LegFill& leg : t.legs) {
                Json::Value l(Json::objectValue);
                SetText(l, step::kContract, leg.contract.code);
                SetText(l, step::kDirection, Char(leg.direction));
                SetText(l, step::kPrice, PriceText(leg.contract, leg.price));
                legs.append(std::move(l));
            }
        }
        trades.append(std::move(r));
    }
    Json::Value& exec = book[L"execOrders"] = Json::Value(Json::arrayValue);
    for (const Json::Value& r : user->execOrders)
        exec.append(r);
    Json::Value& positions = book[L"positions"] = Json::Value(Json::arrayValue);
    for (const auto& [key, p] : user->positions)
        if (p.Volume() > 0)
            positions.append(pick(PositionRecord(p),
                                  { step::kExchange, step::kContract, step::kDirection, step::kHedge,
                                    step::kPositionVolume, step::kTodayVolume, step::kEarlierVolume,
                                    step::kFrozenVolume, step::kMargin }));
    book[L"fund"] = FundRecord(*user, now);
    std::string line = Json::FastWriter().writeUtf8(book);
    // The writer ends its text with a line break. It is cut so that the caller gets exactly one
    // line and decides itself how to end it.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

}  // namespace sim::trade
