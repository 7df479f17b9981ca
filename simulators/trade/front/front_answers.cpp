// The front's commands, each answered from the broker.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "common/process.h"
#include "trade/broker_state.h"
#include "trade/front/trade_front.h"
#include "trade/step_fields.h"

namespace sim::trade::front {

namespace {

// A price in the contract's price units, in currency with its decimals.
std::string UnitsText(const market::Contract& contract, int units)
{
    return PriceText(contract, double(units));
}

std::optional<double> FiniteNumber(const std::string& text)
{
    double value = 0;
    return ParseFinite(text, value) ? std::optional<double>(value) : std::nullopt;
}

std::optional<long long> WholeNumber(const std::string& text)
{
    long long value = 0;
    return ParseInteger(text, value) ? std::optional<long long>(value) : std::nullopt;
}

// Whether a filter field, when given, names the value (without regard to case).
bool Wanted(const std::string& filterGbk, const std::string& value)
{
    return filterGbk.empty() || UpperAscii(filterGbk) == UpperAscii(value);
}

char ProductClassOf(const market::Contract& c)
{
    switch (c.variety->group.flag) {
    case market::kFlagFutures:
    case market::kFlagForeign: return '1';
    case market::kFlagOption: return '2';
    case market::kFlagSpread: return '3';
    default: return '4';
    }
}

std::string DayDigits(const std::string& dayText)
{
    std::string digits;
    for (char c : dayText)
        if (c != '-')
            digits.push_back(c);
    return digits;
}

}  // namespace

Result TradeFront::BrokerQuery(const Ask& ask, int function, const Json::Value& record)
{
    Result result;
    m_broker->Query(ask.user, function, record, [&](const Result& r) { result = r; });
    return result;
}

void TradeFront::ReplyList(const Ask& ask, std::vector<std::string> records)
{
    if (records.empty())
        records.push_back(AnswerHead(true, ask.command, ask.id, ask.accountGbk).Raw("Y").Empty(2).Done());
    records.back()[0] = 'A';
    Reply(ask, records);
}

void TradeFront::Dispatch(Ask ask)
{
    switch (ask.command) {
    case kLogout: return Logout(ask);
    case kPassword: return ChangePassword(ask, false);
    case kFundPassword: return ChangePassword(ask, true);
    case kInsertOrder: return Insert(ask);
    case kCancelOrder: return Cancel(ask);
    case kOrders: return QueryDay(ask, false);
    case kTrades: return QueryDay(ask, true);
    case kPositions: return QueryPositions(ask, false);
    case kPositionDetail: return QueryPositions(ask, true);
    case kFund: return QueryFund(ask);
    case kMaxOpen: return QueryMaxVolume(ask);
    case kMarginRate:
    case kExchangeMarginRate:
    case kCommissionRate:
    case kOptionCommission:
    case kOptionTradeCost: return QueryRates(ask);
    case kExchanges: return QueryExchanges(ask);
    case kContracts:
    case kClassifiedInstruments: return QueryInstruments(ask);
    case kDepth: return QueryDepth(ask);
    case kSettlement: return QuerySettlement(ask);
    default: return QueryFixed(ask);
    }
}

// ---- logins ------------------------------------------------------------------------------------

void TradeFront::LoginUser(Ask ask, const std::string& why)
{
    const RequestRecord& r = ask.record;
    if (!why.empty()) {
        m_servers[std::size_t(ask.link.first) - 1]->Note(ask.link.second, "login refused: " + why);
        return Fail(ask, kFrontRefusal, "登录请求格式错误");
    }
    const std::string userGbk = r.Field(kFirstField);
    if (userGbk.empty())
        return Fail(ask, kFrontRefusal, "用户代码为空");
    std::optional<Refusal> refusal;
    {
        std::lock_guard guard(m_lock);
        for (int slot : { ask.link.first, 0 })
            if (!refusal && m_refusals[std::size_t(slot)].count > 0) {
                --m_refusals[std::size_t(slot)].count;
                refusal = m_refusals[std::size_t(slot)];
            }
    }
    if (refusal)
        return Fail(ask, refusal->code, refusal->text);
    const std::string user = Utf8Of(userGbk);
    const std::string productInfo = r.Field(kFirstField + 2);
    m_broker->Login(user, Utf8Of(r.Field(kFirstField + 1)), [this, ask, user, userGbk, productInfo](const Result& result) {
        if (result.code < 0) {
            {
                std::lock_guard guard(m_lock);
                m_logins.erase(ask.link);
            }
            return Fail(ask, result.code, result.text);
        }
        int session = 0;
        {
            std::lock_guard guard(m_lock);
            session = ++m_nextSession;
            m_logins[ask.link] = { user, userGbk, session, productInfo };
        }
        const std::string day =
            DayDigits(result.records.empty() ? std::string() : TextOf(result.records[0], step::kTradingDay));
        const int clock = ClockNumber();
        RecordWriter w = AnswerHead(true, kLogin, ask.id, userGbk);
        w.Raw("Y").Raw(userGbk).Raw(day).Empty().Number(ask.link.first).Number(session);
        for (int i = 0; i < 4; ++i)
            w.Number(clock);
        w.Raw(userGbk).Number(clock);
        Reply(ask, { w.Done() });
    });
}

void TradeFront::Logout(const Ask& ask)
{
    m_broker->Logout(ask.user, [this, ask](const Result& result) {
        if (result.code < 0)
            return Fail(ask, result.code, result.text);
        {
            std::lock_guard guard(m_lock);
            m_logins.erase(ask.link);
        }
        Reply(ask, { AnswerHead(true, kLogout, ask.id, ask.accountGbk).Raw("Y").Done() });
    });
}

void TradeFront::ChangePassword(const Ask& ask, bool fund)
{
    const RequestRecord& r = ask.record;
    m_broker->ChangePassword(ask.user, fund, Utf8Of(r.Field(kFirstField + 1)), Utf8Of(r.Field(kFirstField + 2)),
                             [this, ask, fund](const Result& result) {
                                 if (result.code < 0)
                                     return Fail(ask, result.code, result.text);
                                 // The passwords are not sent back: the client knows them.
                                 RecordWriter w = AnswerHead(true, ask.command, ask.id, ask.accountGbk);
                                 w.Raw("Y");
                                 if (fund)
                                     w.Raw(ask.accountGbk);
                                 Reply(ask, { w.Empty(2).Done() });
                             });
}

// ---- orders ------------------------------------------------------------------------------------

void TradeFront::Insert(const Ask& ask)
{
    const RequestRecord& r = ask.record;
    const auto volume = WholeNumber(r.Field(15));
    const auto price = FiniteNumber(r.Field(17));
    const std::string side = r.Field(12), offset = r.Field(13);
    auto echo = [&r](RecordWriter& w) {
        for (std::size_t i : { 10, 11, 12, 13, 14, 15, 17, 16, 18, 9, 8, 19, 23, 24, 25, 26, 27, 28, 29 })
            w.Raw(r.Field(i));
    };
    auto refuse = [&](int code, const std::string& text) {
        RecordWriter w = AnswerHead(true, kInsertOrder, ask.id, ask.accountGbk);
        w.Raw("N").Number(code).Text(text);
        echo(w);
        Send(ask.link, *PackRecords({ w.Done() }), true);
    };
    if (!volume || *volume < 1)
        return refuse(kFrontRefusal, "委托数量错误");
    if (!price)
        return refuse(kFrontRefusal, "委托价格错误");
    if (side != "0" && side != "1")
        return refuse(kFrontRefusal, "买卖方向错误");
    if (offset != "0" && offset != "1" && offset != "2")
        return refuse(kFrontRefusal, "开平标志错误");

    OrderTag tag = RequestTag(ask);
    Json::Value order(Json::objectValue);
    SetText(order, step::kExchange, Utf8Of(r.Field(10)));
    SetText(order, step::kContract, Utf8Of(r.Field(11)));
    SetText(order, step::kDirection, side);
    SetText(order, step::kOffset, offset);
    SetText(order, step::kHedge, r.Field(14).empty() ? "1" : Utf8Of(r.Field(14)));
    SetText(order, step::kVolume, std::to_string(*volume));
    SetText(order, step::kPriceType, r.Field(16) == "1" ? "1" : "2");
    SetText(order, step::kLimitPrice, r.Field(17));
    m_broker->Insert(ask.user, order, [this, ask, tag, echo, refuse](const Result& result) mutable {
        if (result.code < 0) {
            refuse(result.code, result.text);
            Push(ask.user, RefusedOrderPush(ask, result.text));
            return;
        }
        const std::string number = result.records.empty() ? std::string() : TextOf(result.records[0], step::kOrderNo);
        tag.tradingDay = m_broker->TradingDay();
        {
            std::lock_guard guard(m_lock);
            if (const auto n = WholeNumber(number))
                m_tags[*n] = tag;
        }
        RecordWriter w = AnswerHead(true, kInsertOrder, ask.id, ask.accountGbk);
        w.Raw("Y").Empty();
        echo(w);
        Reply(ask, { w.Done() });
    });
}

void TradeFront::Cancel(const Ask& ask)
{
    const RequestRecord& r = ask.record;
    std::string number = r.Field(15);
    while (!number.empty() && number.front() == ' ')
        number.erase(0, 1);
    std::optional<OrderTag> tag;
    {
        std::lock_guard guard(m_lock);
        if (number.empty()) {
            const auto front = WholeNumber(r.Field(11)), session = WholeNumber(r.Field(12));
            for (const auto& [n, t] : m_tags)
                if (front && session && t.front == *front && t.session == *session && t.ref == r.Field(13)) {
                    number = std::to_string(n);
                    tag = t;
                }
        } else if (const auto n = WholeNumber(number); n && m_tags.count(*n)) {
            tag = m_tags.at(*n);
        }
    }
    auto answer = [this, ask, number, tag](bool ok, int code, const std::string& text) {
        const RequestRecord& r = ask.record;
        auto field = [&](std::size_t i, const std::string OrderTag::*member) {
            return r.Field(i).empty() && tag ? (*tag).*member : r.Field(i);
        };
        RecordWriter w = AnswerHead(true, kCancelOrder, ask.id, ask.accountGbk);
        if (ok)
            w.Raw("Y");
        else
            w.Raw("N").Number(code).Text(text);
        w.Raw(field(14, &OrderTag::exchange)).Raw(field(18, &OrderTag::instrument)).Raw(r.Field(16)).Raw(r.Field(17));
        w.Raw(r.Field(19)).Raw(field(13, &OrderTag::ref)).Raw(r.Field(8)).Raw(r.Field(20));
        w.Raw(r.Field(11).empty() && tag ? std::to_string(tag->front) : r.Field(11));
        w.Raw(r.Field(12).empty() && tag ? std::to_string(tag->session) : r.Field(12));
        w.Raw(number).Raw(r.Field(9));
        Reply(ask, { w.Done() });
    };
    if (r.Field(9) != "0")
        return answer(false, kFrontRefusal, "只支持撤单");
    if (number.empty() || !WholeNumber(number))
        return answer(false, kFrontRefusal, "委托不存在");
    Json::Value record(Json::objectValue);
    SetText(record, step::kOrderNo, number);
    m_broker->Cancel(ask.user, record, [answer](const Result& result) { answer(result.code >= 0, result.code, result.text); });
}

TradeFront::OrderTag TradeFront::TagOf(std::int64_t number, const std::string& investor)
{
    {
        std::lock_guard guard(m_lock);
        if (const auto found = m_tags.find(number); found != m_tags.end())
            return found->second;
    }
    // An order of the other wire: the day it was first seen on this one.
    OrderTag tag;
    tag.investor = investor;
    tag.tradingDay = m_broker->TradingDay();
    std::lock_guard guard(m_lock);
    return m_tags.emplace(number, tag).first->second;
}

TradeFront::OrderTag TradeFront::RequestTag(const Ask& ask) const
{
    // The insertion's fields that the broker does not keep, by their place in its record.
    static const std::pair<std::string OrderTag::*, std::size_t> kFields[] = {
        { &OrderTag::ref, 9 },           { &OrderTag::exchange, 10 },      { &OrderTag::instrument, 11 },
        { &OrderTag::priceType, 16 },    { &OrderTag::limitPrice, 17 },    { &OrderTag::requestId, 18 },
        { &OrderTag::forceClose, 19 },   { &OrderTag::timeCondition, 23 }, { &OrderTag::gtdDate, 24 },
        { &OrderTag::volumeCondition, 25 }, { &OrderTag::minVolume, 26 },  { &OrderTag::contingent, 27 },
        { &OrderTag::stopPrice, 28 },    { &OrderTag::swap, 29 },
    };
    const RequestRecord& r = ask.record;
    OrderTag tag;
    tag.investor = ask.user;
    tag.front = ask.link.first;
    for (const auto& [member, field] : kFields)
        tag.*member = r.Field(field);
    tag.userId = r.Field(8).empty() ? ask.accountGbk : r.Field(8);
    tag.tradingDay = m_broker->TradingDay();
    std::lock_guard guard(m_lock);
    if (const auto found = m_logins.find(ask.link); found != m_logins.end()) {
        tag.session = found->second.sessionId;
        tag.productInfo = found->second.productInfo;
    }
    return tag;
}

void TradeFront::QueryDay(const Ask& ask, bool trades)
{
    const RequestRecord& r = ask.record;
    Json::Value filter(Json::objectValue);
    if (std::string number = r.Field(10); !number.empty()) {
        number.erase(0, number.find_first_not_of(' '));
        SetText(filter, trades ? step::kTradeNo : step::kOrderNo, number);
    }
    const Result result = BrokerQuery(ask, trades ? step::kTrades : step::kOrders, filter);
    if (result.code < 0)
        return Fail(ask, result.code, result.text);
    std::vector<const Json::Value*> picked;
    for (const Json::Value& record : result.records) {
        const std::string time = RecordTime(record);
        if (Wanted(r.Field(8), TextOf(record, step::kExchange)) && Wanted(r.Field(9), TextOf(record, step::kContract)) &&
            (r.Field(11).empty() || time >= r.Field(11)) && (r.Field(12).empty() || time <= r.Field(12)))
            picked.push_back(&record);
    }
    std::vector<std::string> records;
    for (std::size_t i = 0; i < picked.size(); ++i) {
        const OrderTag tag = TagOf(WholeNumber(TextOf(*picked[i], step::kOrderNo)).value_or(0), ask.user);
        const bool last = i + 1 == picked.size();
        records.push_back(trades ? TradeAnswer(ask, last, *picked[i], tag) : OrderAnswer(ask, last, *picked[i], tag));
    }
    ReplyList(ask, std::move(records));
}

// ---- money -------------------------------------------------------------------------------------

void TradeFront::QueryPositions(const Ask& ask, bool detail)
{
    const RequestRecord& r = ask.record;
    Json::Value filter(Json::objectValue);
    SetText(filter, step::kExchange, Utf8Of(r.Field(8)));
    SetText(filter, step::kContract, Utf8Of(r.Field(9)));
    const Result result = BrokerQuery(ask, step::kPositions, filter);
    if (result.code < 0)
        return Fail(ask, result.code, result.text);
    const std::string day = std::to_string(m_broker->TradingDay());
    std::vector<std::string> records;
    for (std::size_t i = 0; i < result.records.size(); ++i) {
        const Json::Value& p = result.records[i];
        const auto view = m_broker->ContractOf(TextOf(p, step::kContract), true);
        if (!view)
            continue;
        const market::Contract& c = view->contract;
        const int prevSettle = view->book ? view->book->prevSettlement : 0;
        const int mark = view->book && view->book->hasTick && view->book->last > 0 ? view->book->last : prevSettle;
        const std::string margin = TextOf(p, step::kMargin), profit = TextOf(p, step::kPositionProfit);
        const bool earlierHeld = TextOf(p, step::kEarlierVolume) != "0";
        RecordWriter w = AnswerHead(i + 1 == result.records.size(), ask.command, ask.id, ask.accountGbk);
        w.Raw("Y").Text(TextOf(p, step::kExchange)).Text(TextOf(p, step::kContract)).Raw(TextOf(p, step::kDirection));
        w.Text(TextOf(p, step::kHedge)).Raw(TextOf(p, step::kPositionVolume)).Raw(TextOf(p, step::kOpenPrice));
        if (detail) {
            w.Raw(margin).Number(c.variety->multiplier).Raw(profit).Raw(profit).Raw(UnitsText(c, prevSettle));
            w.Raw(UnitsText(c, mark)).Raw(day).Raw(PlainNumber(kMarginRate, 8)).Raw("0").Empty();
            w.Empty().Raw(earlierHeld ? std::string() : day).Raw("0").Raw("0").Raw("0").Raw("0").Raw("0").Raw("#");
        } else {
            w.Raw(TextOf(p, step::kPositionPrice)).Raw(margin).Number(c.variety->multiplier);
            w.Raw(TextOf(p, step::kFrozenVolume)).Raw(profit).Raw(UnitsText(c, prevSettle)).Raw(UnitsText(c, mark));
            w.Raw(day).Raw(TextOf(p, step::kTodayVolume)).Raw(PlainNumber(kMarginRate, 8)).Raw("0").Empty(3).Raw("0").Raw("0");
        }
        records.push_back(w.Done());
    }
    ReplyList(ask, std::move(records));
}

void TradeFront::QueryFund(const Ask& ask)
{
    const Result result = BrokerQuery(ask, step::kFund, Json::Value(Json::objectValue));
    if (result.code < 0 || result.records.empty())
        return Fail(ask, result.code < 0 ? result.code : kFrontRefusal, result.text.empty() ? "无资金记录" : result.text);
    const Json::Value& f = result.records[0];
    RecordWriter w = AnswerHead(true, kFund, ask.id, ask.accountGbk);
    w.Raw("Y").Number(m_broker->TradingDay()).Raw(TextOf(f, step::kBalance)).Raw(TextOf(f, step::kPreBalance));
    w.Raw(TextOf(f, step::kFundAvailable)).Raw(TextOf(f, step::kFundMargin)).Raw(TextOf(f, step::kFundFrozenMargin));
    w.Raw(TextOf(f, step::kFundFrozenCommission)).Empty(2).Raw(TextOf(f, step::kCommission));
    w.Raw(TextOf(f, step::kPositionProfit)).Raw(TextOf(f, step::kCloseProfit)).Raw("0").Raw("0").Raw("CNY").Raw("0");
    w.Empty(5).Raw("0").Raw("0").Empty();
    Reply(ask, { w.Done() });
}

void TradeFront::QueryMaxVolume(const Ask& ask)
{
    const RequestRecord& r = ask.record;
    const std::string side = r.Field(12) == "0" ? "0" : "1";
    std::string most;
    if (r.Field(13) == "0") {
        Json::Value record(Json::objectValue);
        SetText(record, step::kContract, Utf8Of(r.Field(9)));
        SetText(record, step::kDirection, side);
        SetText(record, step::kOffset, "0");
        SetText(record, step::kHedge, Utf8Of(r.Field(14)));
        const Result result = BrokerQuery(ask, step::kMaxOpen, record);
        if (result.code < 0 || result.records.empty())
            return Fail(ask, result.code < 0 ? result.code : kFrontRefusal, result.text);
        most = TextOf(result.records[0], step::kMaxVolume);
    } else {
        // A close takes what is held on the other side and not yet held by working closes.
        const Result result = BrokerQuery(ask, step::kPositions, Json::Value(Json::objectValue));
        if (result.code < 0)
            return Fail(ask, result.code, result.text);
        long long lots = 0;
        for (const Json::Value& p : result.records)
            if (UpperAscii(TextOf(p, step::kContract)) == UpperAscii(Utf8Of(r.Field(9))) &&
                TextOf(p, step::kDirection) != side)
                lots += WholeNumber(TextOf(p, step::kAvailable)).value_or(0);
        most = std::to_string(lots);
    }
    RecordWriter w = AnswerHead(true, kMaxOpen, ask.id, ask.accountGbk);
    w.Raw("Y").Raw(most).Empty().Raw(r.Field(8)).Raw(r.Field(9)).Raw(side).Raw(r.Field(13)).Raw(r.Field(14));
    Reply(ask, { w.Done() });
}

void TradeFront::QueryRates(const Ask& ask)
{
    const RequestRecord& r = ask.record;
    const bool options = ask.command == kOptionCommission || ask.command == kOptionTradeCost;
    const std::string price = ask.command == kOptionTradeCost ? r.Field(11) : std::string();
    std::vector<std::string> records;
    for (const ContractView& view : m_broker->Contracts(false)) {
        const market::Contract& c = view.contract;
        if ((ProductClassOf(c) == '2') != options || !Wanted(r.Field(8), view.exchange) || !Wanted(r.Field(9), c.code))
            continue;
        RecordWriter w = AnswerHead(false, ask.command, ask.id, ask.accountGbk);
        w.Raw("Y").Text(view.exchange).Text(c.code);
        const std::string margin = PlainNumber(kMarginRate, 8), byMoney = PlainNumber(kCommissionByMoney, 8),
                          byLot = PlainNumber(kCommissionPerLot, 8);
        if (ask.command == kCommissionRate || ask.command == kOptionCommission) {
            const int pairs = ask.command == kOptionCommission ? 4 : 3;
            for (int i = 0; i < pairs; ++i)
                w.Raw(byMoney).Raw(byLot);
        } else if (ask.command == kOptionTradeCost) {
            const double premium = FiniteNumber(price).value_or(0) * c.variety->multiplier;
            w.Raw(r.Field(10)).Raw(PlainNumber(premium, 2));
            for (int hedge = 0; hedge < 3; ++hedge)
                w.Raw(PlainNumber(premium * kMarginRate, 2)).Raw(PlainNumber(premium * kMarginRate, 2));
        } else {
            w.Raw(r.Field(10));
            for (int hedge = 0; hedge < 3; ++hedge)
                w.Raw(margin).Raw("0").Raw(margin).Raw("0");
        }
        records.push_back(w.Done());
    }
    ReplyList(ask, std::move(records));
}

// ---- the market --------------------------------------------------------------------------------

void TradeFront::QueryExchanges(const Ask& ask)
{
    std::vector<std::string> records;
    std::set<std::string> seen;
    for (const ContractView& view : m_broker->Contracts(false))
        if (Wanted(ask.record.Field(8), view.exchange) && seen.insert(view.exchange).second)
            records.push_back(AnswerHead(false, kExchanges, ask.id, ask.accountGbk)
                                  .Raw("Y")
                                  .Text(view.exchange)
                                  .Text(view.exchangeName)
                                  .Done());
    ReplyList(ask, std::move(records));
}

void TradeFront::QueryInstruments(const Ask& ask)
{
    const RequestRecord& r = ask.record;
    const bool classified = ask.command == kClassifiedInstruments;
    const std::string tradingType = classified ? r.Field(11) : "0", classType = classified ? r.Field(12) : "0";
    std::vector<std::string> records;
    for (const ContractView& view : m_broker->Contracts(false)) {
        const market::Contract& c = view.contract;
        const char productClass = ProductClassOf(c);
        if (!Wanted(r.Field(8), view.exchange) || !Wanted(r.Field(9), c.code) || !Wanted(r.Field(10), c.variety->code))
            continue;
        // Everything trades here: "2" (not trading) picks nothing; the classes are futures,
        // options and combinations.
        if (tradingType == "2" || (classType != "0" && classType != "" && classType[0] != productClass))
            continue;
        const int month = c.contractMonth > 0 ? 200000 + c.contractMonth : 0;
        RecordWriter w = AnswerHead(false, ask.command, ask.id, ask.accountGbk);
        w.Raw("Y").Text(view.exchange).Text(c.code).Text(c.variety->code).Number(c.variety->multiplier);
        w.Raw(PlainNumber(c.variety->tick, c.variety->deci)).Text(market::ContractName(*c.variety, c.code));
        w.Number(kMaxOrderVolume).Number(kMaxOrderVolume).Raw("1").Raw(std::string(1, productClass)).Number(month);
        w.Raw("1").Raw("1").Empty(5).Raw("1").Raw(KeepsTodayApart(view.exchange) ? "0" : "1").Empty().Raw("0");
        w.Empty().Raw(PlainNumber(kMarginRate, 8)).Empty().Raw(PlainNumber(kMarginRate, 8)).Empty(9).Raw("0").Raw("2").Raw("1");
        records.push_back(w.Done());
    }
    ReplyList(ask, std::move(records));
}

void TradeFront::QueryDepth(const Ask& ask)
{
    const RequestRecord& r = ask.record;
    std::vector<ContractView> views;
    if (!r.Field(9).empty()) {
        if (auto view = m_broker->ContractOf(Utf8Of(r.Field(9)), true))
            views.push_back(std::move(*view));
    } else {
        views = m_broker->Contracts(true);
    }
    std::vector<std::string> records;
    for (const ContractView& view : views) {
        if (!view.book || !Wanted(r.Field(8), view.exchange))
            continue;
        const market::Contract& c = view.contract;
        const BookQuote& b = *view.book;
        auto price = [&](int units) { return b.hasTick ? UnitsText(c, units) : std::string("0"); };
        const std::int64_t inDay = ((b.tickMs % market::kDayMs) + market::kDayMs) % market::kDayMs;
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", int(inDay / 3600000), int(inDay / 60000 % 60),
                      int(inDay / 1000 % 60));
        RecordWriter w = AnswerHead(false, kDepth, ask.id, ask.accountGbk);
        w.Raw("Y").Number(b.tradingDay).Text(view.exchange).Text(c.code).Raw(price(b.last));
        w.Raw(UnitsText(c, b.prevSettlement)).Raw(UnitsText(c, b.prevSettlement)).Raw("0");
        w.Raw("0").Raw("0").Raw("0").Raw("0").Raw("0").Raw("0").Raw("0").Raw("0");
        w.Raw(UnitsText(c, b.upperLimit)).Raw(UnitsText(c, b.lowerLimit)).Raw("0").Raw("0").Raw("0");
        w.Raw(b.hasTick ? time : "").Number(b.hasTick ? int(inDay % 1000) : 0);
        for (int level = 0; level < 5; ++level) {
            w.Raw(price(b.bid[std::size_t(level)])).Number(b.hasTick ? b.bidVolume[std::size_t(level)] : 0);
            w.Raw(price(b.ask[std::size_t(level)])).Number(b.hasTick ? b.askVolume[std::size_t(level)] : 0);
        }
        records.push_back(w.Done());
    }
    ReplyList(ask, std::move(records));
}

// ---- the day's settlement and the fixed answers ------------------------------------------------

void TradeFront::QuerySettlement(const Ask& ask)
{
    const std::string day = std::to_string(m_broker->TradingDay());
    const std::string asked = ask.record.Field(9);
    if (!asked.empty() && asked != day)
        return Reply(ask, { AnswerHead(true, kSettlement, ask.id, ask.accountGbk).Raw("Y").Done() });
    const Result fund = BrokerQuery(ask, step::kFund, Json::Value(Json::objectValue));
    const Result positions = BrokerQuery(ask, step::kPositions, Json::Value(Json::objectValue));
    if (fund.code < 0 || fund.records.empty())
        return Fail(ask, fund.code < 0 ? fund.code : kFrontRefusal, fund.text);
    const Json::Value& f = fund.records[0];
    std::vector<std::string> lines = {
        "交易日 " + day + " 投资者 " + ask.user + "\r\n",
        "上日结存 " + TextOf(f, step::kPreBalance) + " 平仓盈亏 " + TextOf(f, step::kCloseProfit) + " 手续费 " +
            TextOf(f, step::kCommission) + "\r\n",
        "当日结存 " + TextOf(f, step::kBalance) + " 保证金占用 " + TextOf(f, step::kFundMargin) + " 可用资金 " +
            TextOf(f, step::kFundAvailable) + "\r\n",
    };
    for (const Json::Value& p : positions.records)
        lines.push_back("持仓 " + TextOf(p, step::kContract) + (TextOf(p, step::kDirection) == "0" ? " 买 " : " 卖 ") +
                        TextOf(p, step::kPositionVolume) + " 均价 " + TextOf(p, step::kOpenPrice) + " 保证金 " +
                        TextOf(p, step::kMargin) + "\r\n");
    // The client keeps 500 bytes of a record's content: lines go into records that hold less.
    std::vector<std::string> contents(1);
    for (const std::string& line : lines) {
        const std::string gbk = platform::WideToGbk(platform::Utf8ToWide(line));
        if (!contents.back().empty() && contents.back().size() + gbk.size() > 500)
            contents.emplace_back();
        contents.back() += gbk;
    }
    std::vector<std::string> records;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        std::string content = contents[i];
        std::erase(content, '\0');
        records.push_back(AnswerHead(i + 1 == contents.size(), kSettlement, ask.id, ask.accountGbk).Raw("Y").Done() +
                          content);
    }
    Reply(ask, records);
}

void TradeFront::QueryFixed(const Ask& ask)
{
    if (ask.command == kTradingParams)
        return Reply(ask, { AnswerHead(true, ask.command, ask.id, ask.accountGbk)
                                .Raw("Y")
                                .Raw("1")
                                .Raw("1")
                                .Raw("0")
                                .Raw("1")
                                .Raw(ask.record.Field(8).empty() ? "CNY" : ask.record.Field(8))
                                .Done() });
    // Combined positions and combination promotions: the simulator has none.
    ReplyList(ask, {});
}

}  // namespace sim::trade::front
