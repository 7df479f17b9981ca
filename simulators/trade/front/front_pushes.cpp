// The order and trade records of the front (pushes and query answers) and the broker's events
// pushed on it.
#include <algorithm>
#include <cstdlib>

#include "trade/broker_state.h"
#include "trade/front/trade_front.h"
#include "trade/step_fields.h"

namespace sim::trade::front {

namespace {

std::string StatusMessage(const std::string& status)
{
    if (status == "1")
        return "未成交";
    if (status == "2")
        return "部分成交";
    if (status == "3")
        return "全部成交";
    if (status == "4")
        return "部分成交已撤单";
    if (status == "5")
        return "已撤单";
    return {};
}

std::int64_t NumberOf(const Json::Value& record, const wchar_t* field)
{
    return std::strtoll(TextOf(record, field).c_str(), nullptr, 10);
}

// An order record's texts as this wire writes them (GBK).
struct OrderTexts {
    std::string exchange, instrument, number, sysNumber, status, message, side, offset, hedge, volume, priceType, limit,
        traded, insertTime, insertDate, userId;

    // A broker order.
    OrderTexts(const Json::Value& o, const std::string& investorGbk, const std::string& tagPriceType,
               const std::string& tagUser)
        : exchange(WireText(TextOf(o, step::kExchange))), instrument(WireText(TextOf(o, step::kContract))),
          number(TextOf(o, step::kOrderNo)), sysNumber(number), status(TextOf(o, step::kStatus)),
          message(WireText(StatusMessage(status))), side(TextOf(o, step::kDirection)),
          offset(WireOffset(TextOf(o, step::kOffset))), hedge(WireText(TextOf(o, step::kHedge))),
          volume(TextOf(o, step::kVolume)),
          priceType(!tagPriceType.empty() ? tagPriceType : TextOf(o, step::kPriceType) == "1" ? "1" : "2"),
          limit(TextOf(o, step::kLimitPrice)), traded(TextOf(o, step::kTraded)), insertTime(RecordTime(o)),
          insertDate(RecordDate(o)), userId(tagUser.empty() ? investorGbk : tagUser)
    {
    }
    // An insertion the broker refused: it has no number, and its fields are the request's.
    OrderTexts(const RequestRecord& r, const std::string& why, const std::string& user, std::string time,
               std::string date)
        : exchange(r.Field(10)), instrument(r.Field(11)), number("0"), status("e"), message(WireText(why)),
          side(r.Field(12)), offset(r.Field(13)), hedge(r.Field(14)), volume(r.Field(15)), priceType(r.Field(16)),
          limit(r.Field(17)), traded("0"), insertTime(std::move(time)), insertDate(std::move(date)), userId(user)
    {
    }
};

// The "O" push of an order.
std::string OrderRecord(const std::string& investorGbk, const OrderTexts& o, const auto& tag)
{
    RecordWriter w("O");
    w.Raw(investorGbk).Raw(o.number).Raw(o.sysNumber).Raw(o.exchange).Raw(o.instrument).Raw(o.side).Raw(o.offset);
    w.Raw(o.hedge).Raw(o.volume).Raw(o.status).Empty(2).Raw(o.traded).Empty().Raw(o.limit).Raw(o.priceType);
    w.Raw(o.message).Raw(o.insertTime).Empty().Raw(o.insertDate).Number(tag.tradingDay).Raw(tag.ref).Raw(tag.cancelTime);
    w.Raw(tag.requestId).Number(tag.front).Number(tag.session).Raw(o.userId).Raw(tag.forceClose).Empty();
    w.Raw(tag.productInfo).Empty().Raw(tag.timeCondition).Empty().Raw(tag.volumeCondition).Raw(tag.minVolume);
    w.Raw(tag.contingent).Raw(tag.stopPrice).Raw(tag.swap);
    return w.Done();
}

}  // namespace

std::string RecordTime(const Json::Value& record)
{
    // "yyyymmdd HH:MM:SS.mmm n"
    const std::string key = TextOf(record, step::kTimeKey);
    return key.size() >= 17 ? key.substr(9, 8) : std::string();
}

std::string RecordDate(const Json::Value& record) { return TextOf(record, step::kTimeKey).substr(0, 8); }

std::string TradeFront::OrderPush(const Json::Value& order, const std::string& investor, const OrderTag& tag) const
{
    const std::string investorGbk = WireText(investor);
    return OrderRecord(investorGbk, OrderTexts(order, investorGbk, tag.priceType, tag.userId), tag);
}

std::string TradeFront::OrderAnswer(const Ask& ask, bool last, const Json::Value& order, const OrderTag& tag) const
{
    const OrderTexts o(order, ask.accountGbk, tag.priceType, tag.userId);
    RecordWriter w = AnswerHead(last, kOrders, ask.id, ask.accountGbk);
    w.Raw("Y").Raw(o.exchange).Raw(o.instrument).Raw(o.number).Raw(o.status).Raw(o.message).Raw(o.side).Raw(o.offset);
    w.Raw(o.hedge).Raw(o.volume).Raw(o.priceType).Raw(o.limit).Raw(o.traded).Raw(o.number).Raw(o.insertTime);
    w.Raw(tag.cancelTime).Raw(tag.ref).Raw(tag.requestId).Raw(o.insertDate).Number(tag.tradingDay).Number(tag.front);
    w.Number(tag.session).Raw(o.userId).Raw(tag.forceClose).Empty().Raw(tag.productInfo).Raw(tag.timeCondition).Empty();
    w.Raw(tag.volumeCondition).Raw(tag.minVolume).Raw(tag.contingent).Raw(tag.stopPrice).Raw(tag.swap);
    return w.Done();
}

std::string TradeFront::RefusedOrderPush(const Ask& ask, const std::string& text) const
{
    OrderTag tag = RequestTag(ask);
    char date[16];
    std::snprintf(date, sizeof date, "%08d", ClockDate());
    return OrderRecord(ask.accountGbk, OrderTexts(ask.record, text, tag.userId, ClockText(), date), tag);
}

std::string TradeFront::TradePush(const Json::Value& trade, const std::string& investor, const OrderTag& tag) const
{
    RecordWriter w("T");
    w.Text(investor).Raw(TextOf(trade, step::kOrderNo)).Raw(TextOf(trade, step::kOrderNo));
    w.Text(TextOf(trade, step::kExchange)).Text(TextOf(trade, step::kContract)).Raw(TextOf(trade, step::kDirection));
    w.Raw(WireOffset(TextOf(trade, step::kOffset))).Text(TextOf(trade, step::kHedge)).Empty(2);
    w.Raw(TextOf(trade, step::kPrice)).Raw(TextOf(trade, step::kTraded)).Empty().Raw(TextOf(trade, step::kTradeNo));
    w.Empty(4).Raw(RecordTime(trade)).Raw(RecordDate(trade)).Number(tag.tradingDay);
    w.Raw(tag.ref).Empty(8).Raw(TextOf(trade, step::kRecordKind));
    return w.Done();
}

std::string TradeFront::TradeAnswer(const Ask& ask, bool last, const Json::Value& trade, const OrderTag& tag) const
{
    RecordWriter w = AnswerHead(last, kTrades, ask.id, ask.accountGbk);
    w.Raw("Y").Text(TextOf(trade, step::kExchange)).Text(TextOf(trade, step::kContract));
    w.Raw(TextOf(trade, step::kOrderNo)).Raw(TextOf(trade, step::kDirection)).Raw(WireOffset(TextOf(trade, step::kOffset)));
    w.Text(TextOf(trade, step::kHedge)).Raw(TextOf(trade, step::kTraded)).Raw(TextOf(trade, step::kPrice));
    w.Raw(TextOf(trade, step::kTradeNo)).Raw(RecordTime(trade));
    w.Raw(TextOf(trade, step::kOrderNo)).Raw(RecordDate(trade)).Number(tag.tradingDay).Raw(tag.ref);
    w.Raw(TextOf(trade, step::kRecordKind));
    return w.Done();
}

// ---- the broker's events -----------------------------------------------------------------------

void TradeFront::OnOrder(const OrderEvent& event)
{
    // A refused order is pushed by the front that asked, with its own fields.
    if (event.refused)
        return;
    const std::int64_t number = NumberOf(event.order, step::kOrderNo);
    OrderTag tag = TagOf(number, event.user);
    const std::string status = TextOf(event.order, step::kStatus);
    if ((status == "4" || status == "5") && tag.cancelTime.empty()) {
        tag.cancelTime = ClockText();
        std::lock_guard guard(m_lock);
        m_tags[number].cancelTime = tag.cancelTime;
    }
    Push(event.user, OrderPush(event.order, event.user, tag));
}

void TradeFront::OnTrade(const TradeEvent& event)
{
    Push(event.user, TradePush(event.trade, event.user, TagOf(NumberOf(event.trade, step::kOrderNo), event.user)));
}

void TradeFront::OnSession(const SessionEvent& event)
{
    const std::int64_t inDay = ((event.timeMs % market::kDayMs) + market::kDayMs) % market::kDayMs / 1000;
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", int(inDay / 3600), int(inDay / 60 % 60), int(inDay % 60));
    RecordWriter w("S");
    w.Text(event.exchange).Number(event.state).Raw(time).Empty(3).Raw("0").Raw("1");
    Push({}, w.Done());
}

void TradeFront::OnRoll(const RollEvent&)
{
    // A new trading day: every exchange is not trading until its first session opens.
    std::vector<std::string> exchanges;
    for (const ContractView& view : m_broker->Contracts(false))
        if (std::find(exchanges.begin(), exchanges.end(), view.exchange) == exchanges.end())
            exchanges.push_back(view.exchange);
    for (const std::string& exchange : exchanges) {
        RecordWriter w("S");
        w.Text(exchange).Raw("0").Raw(ClockText()).Empty(3).Raw("0").Raw("1");
        Push({}, w.Done());
    }
}

}  // namespace sim::trade::front
