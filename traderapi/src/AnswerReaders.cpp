// The readers of decoded payloads, which the connection thread calls: answers ("A"/"P" records,
// one reader per command) and pushes (one per letter). Commands and letters without a reader
// are skipped.
#include <charconv>
#include <cstdio>
#include <cstring>

#include <openssl/crypto.h>

#include "AnswerFields.h"
#include "GbkTexts.h"
#include "RecordText.h"
#include "TraderApiObject.h"

namespace Veko::TraderApi {

namespace {

// Only the text is set; ErrorID stays 0 from the zero initialization. The login, logout and
// maximum-volume answers hand this record to the callback, while the other successful answers pass
// a null pointer in its place.
CThostFtdcRspInfoField Success()
{
    CThostFtdcRspInfoField info {};
    CopyText(info.ErrorMsg, Gbk::kCorrect);
    return info;
}

// The search compares bytes, so the front's text and the constant looked for must be in the same
// encoding.
bool Contains(const char* text, const char* part) { return std::strstr(text, part) != nullptr; }

// An exchange clock HHMMSS as "HH:MM:SS".
template <std::size_t N>
void WriteClock(char (&out)[N], int clock)
{
    // 93005 splits into 9, 30 and 5 and gives "09:30:05". An empty field was read as 0 and shows
    // as "00:00:00". snprintf keeps the text and its terminator within the member's size.
    std::snprintf(out, N, "%02i:%02i:%02i", clock / 10000 % 100, clock / 100 % 100, clock % 100);
}

// A number as "%12i" writes it (right-aligned in 12 places), without the formatter's cost.
template <std::size_t N>
void WriteRightAligned(char (&out)[N], int number)
{
    constexpr std::size_t kPlaces = 12;
    // An int takes at most 11 characters, as -2147483648 does, so the padded text is 12 characters
    // long and needs 13 bytes with its terminator.
    static_assert(N > 16, "room for any int right-aligned");
    char digits[16];
    // to_chars returns the end of the digits and writes no terminator, so the length comes from
    // the pointer difference and the closing zero is set by hand below.
    const std::size_t length = std::size_t(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
    // 1234 has length 4 and gets 8 blanks in front.
    const std::size_t pad = length < kPlaces ? kPlaces - length : 0;
    std::memset(out, ' ', pad);
    std::memcpy(out + pad, digits, length);
    out[pad + length] = '\0';
}

// What an order record and a trade record share, once their fields are read.
template <class Record>
void FinishIds(Record& record, int orderNumber)
{
    // InvestorID and InstrumentID are inputs here, so both must be filled before this runs. The
    // order number ends up in two members: as a number in BrokerOrderSeq and as padded text in
    // OrderLocalID.
    WriteClientId(record.ClientID, TextOf(record.InvestorID));
    record.BrokerOrderSeq = orderNumber;
    WriteRightAligned(record.OrderLocalID, orderNumber);
    CopyText(record.ExchangeInstID, TextOf(record.InstrumentID));
}

// Completes an order after its columns are read, for the query answer and the push alike. It
// derives values from VolumeTotalOriginal, VolumeTraded, UserID and InvestorID, so calling it
// before those reads would work on zeros and empty texts.
void FinishOrder(CThostFtdcOrderField& order, int orderNumber, char state, bool pushed)
{
    FinishIds(order, orderNumber);
    // The pushed flag matters for a refused order alone, where it decides between the submit
    // statuses '4' and '3'.
    OrderStateOf(state, pushed, order.OrderStatus, order.OrderSubmitStatus);
    // VolumeTotal is what is still open: 10 ordered and 4 traded leave 6.
    order.VolumeTotal = order.VolumeTotalOriginal - order.VolumeTraded;
    if (order.UserID[0] == '\0') CopyText(order.UserID, TextOf(order.InvestorID));
    order.OrderSource = '0';
    order.OrderType = '0';
}

// Neither trade reader fills UserID from a column, so the investor id stands in for it without a
// test, unlike in FinishOrder. InvestorID has to be set first.
void FinishTrade(CThostFtdcTradeField& trade, int orderNumber)
{
    FinishIds(trade, orderNumber);
    CopyText(trade.UserID, TextOf(trade.InvestorID));
    trade.TradingRole = ' ';
    trade.PriceSource = '0';
    trade.TradeSource = '0';
}

// The trailing conditions an order and an order request share.
template <class Record>
void ReadConditions(AnswerFields& fields, Record& record)
{
    // Five consecutive columns. They come last in the order answer, the order push and the refused
    // insert, but the columns before them differ, so the caller must have brought the cursor to
    // the volume condition.
    record.VolumeCondition = fields.Char();
    record.MinVolume = fields.Int();
    record.ContingentCondition = fields.Char();
    record.StopPrice = fields.Double();
    record.IsSwapOrder = fields.Int();
}

// Side, offset and hedge, translated, into an order's or an order request's members.
template <class Record>
void ReadOrderCodes(AnswerFields& fields, Record& record)
{
    // Only the first character of the two combination flags is written; the rest stays zero
    // because the callers zero-initialize the record, and that keeps the flags terminated. Empty
    // columns translate too: the side becomes '1', the offset '0' and the hedge flag '1'.
    record.Direction = SideOf(fields.Char());
    record.CombOffsetFlag[0] = OffsetOf(fields.Char());
    record.CombHedgeFlag[0] = HedgeOf(fields.Char());
}

// A failed query: a null record with the error. True when the answer was a failure.
template <class Record>
bool ReportedFailure(CThostFtdcTraderSpi& spi,
                     void (CThostFtdcTraderSpi::*callback)(Record*, CThostFtdcRspInfoField*, int, bool),
                     const AnswerHead& head)
{
    // Callers write "!spi || ReportedFailure(*spi, ...)", so the null test runs before the
    // reference is formed and one return covers both cases. After true the callback has already
    // been made, and the caller must not report again.
    if (head.success) return false;
    // The callback takes a pointer to a mutable record while the head is const, hence the copy.
    CThostFtdcRspInfoField error = head.error;
    (spi.*callback)(nullptr, &error, head.requestId, head.last);
    return true;
}

// Fields 1 to 5 of an order or trade push: the investor, the order's number (answered), its
// system id, the exchange and the instrument.
template <class Record>
int ReadPushHead(AnswerFields& fields, Record& record)
{
    // Field 0 is the push letter on which ProcessNotify has already chosen the reader.
    fields.Skip();
    fields.Text(record.InvestorID);
    // The number is returned instead of stored, because FinishIds writes it in two forms once the
    // remaining columns are read.
    const int number = fields.Int();
    fields.Raw(record.OrderSysID);
    fields.Text(record.ExchangeID);
    fields.Text(record.InstrumentID);
    return number;
}

// A rate answer's three groups, for the hedge flags "1", "2" and "3", read in order: one callback
// for each group asked for ("x": every group), the last of them last when the record is. A
// record without an instrument is one null record.
template <class Record, class ReadGroup>
void ReportHedgeGroups(CThostFtdcTraderSpi& spi,
                       void (CThostFtdcTraderSpi::*callback)(Record*, CThostFtdcRspInfoField*, int, bool),
                       const AnswerHead& head, AnswerFields& fields, const Record& common, char asked,
                       ReadGroup readGroup)
{
    // The test relies on the caller having read the instrument into the common part. No group is
    // read in this case, and the request still gets its closing callback when the record is the
    // last.
    if (common.InstrumentID[0] == '\0') {
        (spi.*callback)(nullptr, nullptr, head.requestId, head.last);
        return;
    }
    // The groups have no marker of their own; their position decides the flag. With '2' asked for,
    // group 1 must still be read so that the cursor reaches group 2.
    for (char flag = '1'; flag <= '3'; ++flag) {
        // A fresh copy for each group keeps the values of one group out of the next, while the ids
        // read before the groups are shared.
        Record record = common;
        record.HedgeFlag = flag;
        readGroup(fields, record);
        const bool wanted = asked == 'x' || asked == flag;
        // The request must see its last mark once. With 'x' on a last record the callbacks for '1'
        // and '2' carry false and the one for '3' carries true. With '2' asked for, the single
        // callback for '2' carries true.
        const bool lastWanted = asked == 'x' ? flag == '3' : true;
        if (wanted) (spi.*callback)(&record, nullptr, head.requestId, head.last && lastWanted);
    }
}

// An instrument answer's fields after the flag (6018 and 6259 carry the same ones).
CThostFtdcInstrumentField ReadInstrument(AnswerFields& fields)
{
    // Reads the columns strictly by position, so a new member must be read where its column stands
    // and not where the struct declares it. For an empty result the record comes back with an
    // empty ExchangeID, which both callers test.
    CThostFtdcInstrumentField instrument {};
    fields.Text(instrument.ExchangeID);
    fields.Text(instrument.InstrumentID);
    CopyText(instrument.ExchangeInstID, TextOf(instrument.InstrumentID));
    fields.Text(instrument.ProductID);
    instrument.VolumeMultiple = fields.Int();
    instrument.PriceTick = fields.Double();
    fields.Text(instrument.InstrumentName);
    instrument.MaxLimitOrderVolume = fields.Int();
    instrument.MaxMarketOrderVolume = fields.Int();
    instrument.IsTrading = fields.Int();
    instrument.ProductClass = fields.Char();
    const int deliveryMonth = fields.Int();
    // Year and month share one number: 2509 gives year 25 and month 9, and 202509 gives 2025 and
    // 9. The year keeps as many digits as the front sends.
    instrument.DeliveryYear = deliveryMonth / 100;
    instrument.DeliveryMonth = deliveryMonth % 100;
    instrument.MinMarketOrderVolume = fields.Int();
    instrument.MinLimitOrderVolume = fields.Int();
    fields.Text(instrument.CreateDate);
    fields.Text(instrument.OpenDate);
    fields.Text(instrument.ExpireDate);
    fields.Text(instrument.StartDelivDate);
    fields.Text(instrument.EndDelivDate);
    instrument.InstLifePhase = fields.Char();
    // An empty column reads as 0 and therefore gives '2', the same as an explicit 0.
    instrument.PositionDateType = fields.Int() == 0 ? '2' : '1';
    fields.Text(instrument.UnderlyingInstrID);
    instrument.StrikePrice = fields.Double();
    instrument.OptionsType = fields.Char();
    instrument.LongMarginRatio = fields.Double();
    // Skipped columns have no member here, but dropping a skip would shift every later value by
    // one column.
    fields.Skip();
    instrument.ShortMarginRatio = fields.Double();
    fields.Skip(9);
    instrument.MaxMarginSideAlgorithm = fields.Char();
    instrument.PositionType = fields.Char();
    instrument.UnderlyingMultiple = fields.Double();
    return instrument;
}

// The six commission ratios an instrument's and an option's commission answers share.
template <class Record>
void ReadCommissionRatios(AnswerFields& fields, Record& record)
{
    // Three pairs, by money and then by volume, for opening, closing and closing today. The option
    // answer goes on with its strike ratios right behind them, so this must consume exactly six
    // columns.
    record.OpenRatioByMoney = fields.Double();
    record.OpenRatioByVolume = fields.Double();
    record.CloseRatioByMoney = fields.Double();
    record.CloseRatioByVolume = fields.Double();
    record.CloseTodayRatioByMoney = fields.Double();
    record.CloseTodayRatioByVolume = fields.Double();
}

// A position detail's profits as of the settlement price, when it has one: by trade from the
// opening price, by date from the last settlement for a lot opened on an earlier day.
void RecomputeProfits(CThostFtdcInvestorPositionDetailField& detail, double multiple)
{
    // Without a volume or a settlement price the profits read from the record stay as they are.
    if (detail.Volume == 0 || detail.SettlementPrice == 0) return;
    // Direction already holds the translated code. A falling price is a gain for the other side,
    // so its difference is multiplied by -1.
    const double sign = detail.Direction == '0' ? 1.0 : -1.0;
    const double scale = detail.Volume * multiple * sign;
    // Two bought lots with multiple 10 give a scale of 20. Opened at 3500 and settled at 3520,
    // they show 20 * 20 = 400 by trade.
    detail.PositionProfitByTrade = (detail.SettlementPrice - detail.OpenPrice) * scale;
    const bool openedToday = std::strcmp(detail.OpenDate, detail.TradingDay) == 0;
    // With a last settlement of 3510 the same lot, opened on an earlier day, shows (3520 - 3510) *
    // 20 = 200 by date. Opened today, it shows 400 both ways. The dates are compared as text, so
    // both must be written in the same form.
    const double dateBase = openedToday ? detail.OpenPrice : detail.LastSettlementPrice;
    detail.PositionProfitByDate = (detail.SettlementPrice - dateBase) * scale;
}

// Serves as the group reader of ReportHedgeGroups for two record types. It takes four columns per
// group, so a record with all three groups carries twelve of them.
template <class Record>
void ReadMarginRatios(AnswerFields& fields, Record& record)
{
    record.LongMarginRatioByMoney = fields.Double();
    record.LongMarginRatioByVolume = fields.Double();
    record.ShortMarginRatioByMoney = fields.Double();
    record.ShortMarginRatioByVolume = fields.Double();
}

}  // namespace

// Walks the records of one payload in order and hands each to the reader of its command. "ab",
// zero, "cd", zero, zero holds two records, and the empty one behind them ends the loop. A null
// payload has no records and gives 1. The result is 0 in one case: a failed login that
// OnLoginResult left unreported because another front remains.
int TraderApiObject::ProcessData(const char* payload, bool lastFront)
{
    // Records end with a zero; the payload ends with an empty one.
    for (const char* record = payload; record && *record != '\0'; record += std::strlen(record) + 1) {
        // The cursor points into the payload itself, so the payload must stay unchanged while the
        // record is read and its callback runs.
        AnswerFields fields(record);
        const AnswerHead head = ReadAnswerHead(fields);
        switch (head.command) {
        case 6011:
            // Returning at once leaves the records behind a failed login unread.
            if (OnLoginResult(head, fields, lastFront) == 0) return 0;
            break;
        case 6019: OnQueryOrderResult(head, fields); break;
        case 6013: OnQueryTradeResult(head, fields); break;
        case 6012: OnQueryAccountResult(head, fields); break;
        case 6014: OnQueryPositionResult(head, fields); break;
        case 6021: OnOrderInsertResult(head, fields); break;
        case 6038: OnQueryExchangeResult(head, fields); break;
        case 6130: OnQueryMarginRateResult(head, fields); break;
        case 6140: OnQueryExchangeMarginRateResult(head, fields); break;
        case 6261: OnQueryOptionsMarginRateResult(head, fields); break;
        case 6022: OnOrderActionResult(head, fields); break;
        case 6061: OnLogoutResult(head, fields); break;
        case 6023: OnModifyTradePasswordResult(head, fields); break;
        case 6024: OnModifyFundPasswordResult(head, fields); break;
        case 6072: OnQuerySettlementResult(head, fields); break;
        case 6018: OnQueryContractResult(head, fields); break;
        case 6259: OnQueryFilteredContractResult(head, fields); break;
        case 6129: OnQueryCommissionRateResult(head, fields); break;
        case 6260: OnQueryOptionsCommissionRateResult(head, fields); break;
        case 6017: OnQueryQuoteResult(head, fields); break;
        case 6035: OnQueryPositionDetailResult(head, fields); break;
        case 6036: OnQueryCombinePositionDetailResult(head, fields); break;
        case 6044: OnQueryMaxResult(head, fields); break;
        case 6026: OnQueryTradeParamsResult(head, fields); break;
        case 6104: OnQueryComboPromotion(head, fields); break;
        case 6262: OnReqAuthenticate(head, fields); break;
        default: break;
        }
    }
    return 1;
}

// Takes a single record, not a payload of several. An empty record has the terminator as its
// letter and falls to the default. The readers get the whole record and step over the letter
// themselves.
void TraderApiObject::ProcessNotify(const char* record)
{
    if (!record) return;
    switch (record[0]) {
    case 'O': OnOrderPush(record); break;
    case 'T': OnTradePush(record); break;
    case 'S': OnStatusPush(record); break;
    case 'M': OnNoticePush(record); break;
    case 'F': OnActionFailurePush(record); break;
    case 'B': OnTransferPush(record); break;
    default: break;
    }
}

// Ends a login attempt or passes it on. It returns 0 without a callback when the failure may be
// cured by another front, and 1 once the outcome is final. Unlike the other readers it does not
// leave early on a null callback object, because the stored login data and the remembered error
// must be updated either way.
int TraderApiObject::OnLoginResult(const AnswerHead& head, AnswerFields& fields, bool lastFront)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!head.success) {
        const char* text = head.error.ErrorMsg;
        const bool worthAnotherFront =
            Contains(text, Gbk::kWrongPassword) || Contains(text, Gbk::kLoginForbidden) || Contains(text, Gbk::kRelayFailed);
        // On the last front this is skipped, so the application hears of the failure even when its
        // text is one of the three.
        if (!lastFront && worthAnotherFront) {
            // The first failure is kept, and a later one replaces it unless it is a relay failure.
            // After "wrong password" from one front, a relay failure from the next leaves the
            // password text in place, which tells the user more.
            if (m_loginErrorText[0] == '\0' || !Contains(text, Gbk::kRelayFailed)) CopyText(m_loginErrorText, text);
            return 0;
        }
        // This runs on the final outcomes and not on the return of 0 above, so the login field is
        // left alone while another front is still to be tried. It comes before the callback.
        ZeroLoginField();
        CThostFtdcRspInfoField error = head.error;
        // If the last front reports a relay failure, the remembered text is shown in its place.
        // The ErrorID remains the one from the last answer, because only the text is remembered.
        if (Contains(text, Gbk::kRelayFailed) && m_loginErrorText[0] != '\0')
            CopyText(error.ErrorMsg, TextOf(m_loginErrorText));
        // Told once: a later round of the fronts starts with nothing remembered.
        m_loginErrorText[0] = '\0';
        if (spi) spi->OnRspUserLogin(nullptr, &error, head.requestId, head.last);
        return 1;
    }
    CThostFtdcRspUserLoginField login {};
    CopyText(login.UserID, TextOf(head.account));
    LoginTexts texts {};
    // The name has no member in the login record. It is read here because its column comes first,
    // and it travels on in the login texts.
    char name[81];
    fields.Text(name);
    fields.Text(login.TradingDay);
    fields.Skip();
    login.FrontID = fields.Int();
    login.SessionID = fields.Int();
    // The four clocks are separate statements because each Int() moves the cursor; as arguments of
    // a single call their order of evaluation would not be fixed.
    WriteClock(login.SHFETime, fields.Int());
    WriteClock(login.DCETime, fields.Int());
    WriteClock(login.CZCETime, fields.Int());
    WriteClock(login.FFEXTime, fields.Int());
    char investor[81];
    fields.Text(investor);
    // This clock stands behind the investor column, apart from the other four.
    WriteClock(login.INETime, fields.Int());
    // The login time is no column of its own: the SHFE clock is used, and it must already be
    // written.
    CopyText(login.LoginTime, TextOf(login.SHFETime));
    CopyText(login.MaxOrderRef, "1");
    CopyText(login.SystemName, "TradingHosting");

    CopyText(texts.TradingDay, TextOf(login.TradingDay));
    CopyText(texts.UserID, TextOf(login.UserID));
    CopyText(texts.InvestorName, TextOf(name));
    CopyText(texts.InvestorID, TextOf(investor));
    // The texts are stored before the callback, so code that runs inside it finds the new login in
    // place. OnNoticePush compares a notice's addressee with the investor id kept there.
    SetLoginTexts(texts);
    // A success also forgets the failures of fronts tried before, so they cannot appear in a later
    // login error.
    m_loginErrorText[0] = '\0';
    ZeroLoginField();
    CThostFtdcRspInfoField info = Success();
    if (spi) spi->OnRspUserLogin(&login, &info, head.requestId, head.last);
    return 1;
}

// Reports one order of a query. The investor comes from the answer head, as the record has no
// column for it behind the head. The columns stand in another order than in OnOrderPush, so a
// change to one reader does not carry over to the other.
void TraderApiObject::OnQueryOrderResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspQryOrder, head)) return;
    CThostFtdcOrderField order {};
    CopyText(order.InvestorID, TextOf(head.account));
    fields.Text(order.ExchangeID);
    fields.Text(order.InstrumentID);
    const int number = fields.Int();
    // Number and state wait in locals until FinishOrder, which needs the volumes and the user id
    // that are read further down.
    const char state = fields.Char();
    fields.Text(order.StatusMsg);
    ReadOrderCodes(fields, order);
    order.VolumeTotalOriginal = fields.Int();
    order.OrderPriceType = PriceTypeOf(fields.Char());
    order.LimitPrice = fields.Double();
    order.VolumeTraded = fields.Int();
    fields.Raw(order.OrderSysID);
    fields.Text(order.InsertTime);
    fields.Text(order.CancelTime);
    fields.Raw(order.OrderRef);
    order.RequestID = fields.Int();
    fields.Text(order.InsertDate);
    fields.Text(order.TradingDay);
    order.FrontID = fields.Int();
    order.SessionID = fields.Int();
    fields.Text(order.UserID);
    order.ForceCloseReason = fields.Char();
    fields.Skip();
    fields.Text(order.UserProductInfo);
    order.TimeCondition = fields.Char();
    fields.Skip();
    ReadConditions(fields, order);
    // False stands for a queried order: a refused one then gets the submit status '3'.
    FinishOrder(order, number, state, false);
    // An empty result is one record without an instrument.
    spi->OnRspQryOrder(order.InstrumentID[0] ? &order : nullptr, nullptr, head.requestId, head.last);
}

// Reports one order change. ReadPushHead takes the investor from the record, since a push has no
// answer head, and there is neither an error record nor a last mark to pass on.
void TraderApiObject::OnOrderPush(const char* record)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi) return;
    AnswerFields fields(record);
    CThostFtdcOrderField order {};
    const int number = ReadPushHead(fields, order);
    ReadOrderCodes(fields, order);
    order.VolumeTotalOriginal = fields.Int();
    const char state = fields.Char();
    // From here on the skips stand for columns that are not passed on; their counts keep the
    // price, texts and ids on their places.
    fields.Skip(2);
    order.VolumeTraded = fields.Int();
    fields.Skip();
    order.LimitPrice = fields.Double();
    order.OrderPriceType = PriceTypeOf(fields.Char());
    fields.Text(order.StatusMsg);
    fields.Text(order.InsertTime);
    fields.Skip();
    fields.Text(order.InsertDate);
    fields.Text(order.TradingDay);
    fields.Raw(order.OrderRef);
    fields.Text(order.CancelTime);
    order.RequestID = fields.Int();
    order.FrontID = fields.Int();
    order.SessionID = fields.Int();
    fields.Text(order.UserID);
    order.ForceCloseReason = fields.Char();
    fields.Skip();
    fields.Text(order.UserProductInfo);
    fields.Skip();
    order.TimeCondition = fields.Char();
    fields.Skip();
    ReadConditions(fields, order);
    // True marks the order as pushed, which gives a refused one the submit status '4'.
    FinishOrder(order, number, state, true);
    spi->OnRtnOrder(&order);
}

// Reports one trade of a query. An answer without an instrument means an empty result and becomes
// a null record, so that the request still gets its last mark.
void TraderApiObject::OnQueryTradeResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspQryTrade, head)) return;
    CThostFtdcTradeField trade {};
    CopyText(trade.InvestorID, TextOf(head.account));
    fields.Text(trade.ExchangeID);
    fields.Text(trade.InstrumentID);
    const int number = fields.Int();
    // A trade has single-character flags instead of the combination flags of an order, so
    // ReadOrderCodes does not fit and the translations are called one by one.
    trade.Direction = SideOf(fields.Char());
    trade.OffsetFlag = OffsetOf(fields.Char());
    trade.HedgeFlag = HedgeOf(fields.Char());
    trade.Volume = fields.Int();
    trade.Price = fields.Double();
    fields.Raw(trade.TradeID);
    fields.Text(trade.TradeTime);
    fields.Raw(trade.OrderSysID);
    fields.Text(trade.TradeDate);
    fields.Text(trade.TradingDay);
    fields.Raw(trade.OrderRef);
    trade.TradeType = fields.Char();
    FinishTrade(trade, number);
    spi->OnRspQryTrade(trade.InstrumentID[0] ? &trade : nullptr, nullptr, head.requestId, head.last);
}

// Reports one fill. Here the price comes before the volume, the reverse of the query answer, and
// the trade id stands behind both.
void TraderApiObject::OnTradePush(const char* record)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi) return;
    AnswerFields fields(record);
    CThostFtdcTradeField trade {};
    const int number = ReadPushHead(fields, trade);
    trade.Direction = SideOf(fields.Char());
    trade.OffsetFlag = OffsetOf(fields.Char());
    trade.HedgeFlag = HedgeOf(fields.Char());
    fields.Skip(2);
    trade.Price = fields.Double();
    trade.Volume = fields.Int();
    fields.Skip();
    fields.Raw(trade.TradeID);
    fields.Skip(4);
    fields.Text(trade.TradeTime);
    fields.Text(trade.TradeDate);
    fields.Text(trade.TradingDay);
    fields.Raw(trade.OrderRef);
    fields.Skip(8);
    trade.TradeType = fields.Char();
    // A fill of nothing is no trade.
    if (trade.Volume < 1) return;
    // Reached for a volume of 1 or more. InvestorID and InstrumentID were set by ReadPushHead,
    // which FinishIds depends on.
    FinishTrade(trade, number);
    spi->OnRtnTrade(&trade);
}

// Reports the account figures as the front sends them, with nothing computed here. There is no
// test for an empty result: a successful answer gives a record with the account id from the head,
// and empty columns show as 0.
void TraderApiObject::OnQueryAccountResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspQryTradingAccount, head)) return;
    CThostFtdcTradingAccountField account {};
    CopyText(account.AccountID, TextOf(head.account));
    fields.Text(account.TradingDay);
    account.Balance = fields.Double();
    account.PreBalance = fields.Double();
    account.Available = fields.Double();
    account.CurrMargin = fields.Double();
    account.FrozenMargin = fields.Double();
    account.FrozenCommission = fields.Double();
    fields.Skip(2);
    account.Commission = fields.Double();
    account.PositionProfit = fields.Double();
    account.CloseProfit = fields.Double();
    account.Deposit = fields.Double();
    account.Withdraw = fields.Double();
    fields.Text(account.CurrencyID);
    account.Credit = fields.Double();
    fields.Skip(5);
    account.FrozenCash = fields.Double();
    account.CashIn = fields.Double();
    spi->OnRspQryTradingAccount(&account, nullptr, head.requestId, head.last);
}

// Reports one position line. The costs and the position date are derived at the end, because the
// multiple, the exchange's date flags and the TAS columns are spread over the record.
void TraderApiObject::OnQueryPositionResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspQryInvestorPosition, head)) return;
    CThostFtdcInvestorPositionField position {};
    CopyText(position.InvestorID, TextOf(head.account));
    fields.Text(position.ExchangeID);
    fields.Text(position.InstrumentID);
    const bool isLong = fields.Char() == '0';
    // The position direction has its own codes, '2' for long and '3' for short, so SideOf is not
    // used. Any code but '0' counts as short.
    position.PosiDirection = isLong ? '2' : '3';
    position.HedgeFlag = HedgeOf(fields.Char());
    position.Position = fields.Int();
    const double openPrice = fields.Double();
    const double positionPrice = fields.Double();
    // One margin column fills both members.
    position.UseMargin = position.ExchangeMargin = fields.Double();
    const double multiple = fields.Double();
    // The volume frozen by closing orders goes to the opposite side: a long position is closed by
    // selling, so its frozen volume is reported as ShortFrozen.
    const int frozen = fields.Int();
    (isLong ? position.ShortFrozen : position.LongFrozen) = frozen;
    position.PositionProfit = fields.Double();
    position.PreSettlementPrice = fields.Double();
    position.SettlementPrice = fields.Double();
    fields.Text(position.TradingDay);
    position.TodayPosition = fields.Int();
    position.MarginRateByMoney = fields.Double();
    position.MarginRateByVolume = fields.Double();
    char dateFlag[8];
    fields.Text(dateFlag);
    char date[8];
    fields.Text(date);
    fields.Skip();
    position.TasPosition = fields.Int();
    const double tasPrice = fields.Double();
    const bool yesterdayFirst = std::strcmp(dateFlag, "2") == 0;
    const bool splitsDays = std::strcmp(position.ExchangeID, "SHFE") == 0 || std::strcmp(position.ExchangeID, "INE") == 0;
    // A date column that is filled wins with its first character. Otherwise SHFE and INE positions
    // get '2' unless the flag column is "2", and all others get '1'. An SHFE line with flag "1"
    // and no date gives '2'; the same line from DCE gives '1'.
    position.PositionDate = date[0] != '\0' ? date[0] : (!yesterdayFirst && splitsDays ? '2' : '1');
    // Price times lots times multiple: 2 lots opened at 3500 with multiple 10 cost 70000. The
    // prices could not be used when read, since the multiple comes later in the record.
    position.OpenCost = openPrice * position.Position * multiple;
    position.PositionCost = positionPrice * position.Position * multiple;
    position.TasPositionCost = tasPrice * position.TasPosition * multiple;
    spi->OnRspQryInvestorPosition(position.InstrumentID[0] ? &position : nullptr, nullptr, head.requestId, head.last);
}

// Answers a refused insert by handing the order's own columns back together with the error. A
// failure with error id 0 is dropped as well.
void TraderApiObject::OnOrderInsertResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    // An accepted order is told through its pushes.
    if (!spi || head.success || head.error.ErrorID == 0) return;
    CThostFtdcInputOrderField order {};
    CopyText(order.InvestorID, TextOf(head.account));
    fields.Text(order.ExchangeID);
    fields.Text(order.InstrumentID);
    ReadOrderCodes(fields, order);
    order.VolumeTotalOriginal = fields.Int();
    // Here the price stands before the price type, whereas the order query has them the other way
    // round.
    order.LimitPrice = fields.Double();
    order.OrderPriceType = PriceTypeOf(fields.Char());
    order.RequestID = fields.Int();
    fields.Raw(order.OrderRef);
    fields.Text(order.UserID);
    order.ForceCloseReason = fields.Char();
    order.TimeCondition = fields.Char();
    fields.Text(order.GTDDate);
    ReadConditions(fields, order);
    CThostFtdcRspInfoField error = head.error;
    spi->OnRspOrderInsert(&order, &error, head.requestId, head.last);
}

// Reports a refused action on an order. A success and an error id of 0 end without a callback.
// Refusals that come as a push take the path through OnActionFailurePush and arrive at the same
// callback.
void TraderApiObject::OnOrderActionResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || head.success || head.error.ErrorID == 0) return;
    CThostFtdcInputOrderActionField action {};
    CopyText(action.InvestorID, TextOf(head.account));
    fields.Text(action.ExchangeID);
    fields.Text(action.InstrumentID);
    action.VolumeChange = fields.Int();
    action.LimitPrice = fields.Double();
    action.RequestID = fields.Int();
    fields.Raw(action.OrderRef);
    fields.Text(action.UserID);
    action.OrderActionRef = fields.Int();
    action.FrontID = fields.Int();
    action.SessionID = fields.Int();
    fields.Raw(action.OrderSysID);
    action.ActionFlag = fields.Char();
    // The investor id stands in for a missing user id, as FinishOrder does for orders.
    if (action.UserID[0] == '\0') CopyText(action.UserID, TextOf(action.InvestorID));
    CThostFtdcRspInfoField error = head.error;
    spi->OnRspOrderAction(&action, &error, head.requestId, head.last);
}

void TraderApiObject::OnQueryExchangeResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspQryExchange, head)) return;
    CThostFtdcExchangeField exchange {};
    fields.Text(exchange.ExchangeID);
    fields.Text(exchange.ExchangeName);
    // The record has no column for this member, so it is a constant.
    exchange.ExchangeProperty = '0';
    spi->OnRspQryExchange(&exchange, nullptr, head.requestId, head.last);
}

void TraderApiObject::OnQueryMarginRateResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspQryInstrumentMarginRate, head)) return;
    CThostFtdcInstrumentMarginRateField common {};
    CopyText(common.InvestorID, TextOf(head.account));
    fields.Text(common.ExchangeID);
    fields.Text(common.InstrumentID);
    // The flag that was asked for stands before the groups and must be read first, so that the
    // cursor is at the first ratio when ReportHedgeGroups starts.
    const char asked = fields.Char();
    ReportHedgeGroups(*spi, &CThostFtdcTraderSpi::OnRspQryInstrumentMarginRate, head, fields, common, asked,
                      ReadMarginRatios<CThostFtdcInstrumentMarginRateField>);
}

// Works like the investor's margin rates with the same group reader, but the exchange's record
// gets no investor id.
void TraderApiObject::OnQueryExchangeMarginRateResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspQryExchangeMarginRate, head)) return;
    CThostFtdcExchangeMarginRateField common {};
    fields.Text(common.ExchangeID);
    fields.Text(common.InstrumentID);
    const char asked = fields.Char();
    ReportHedgeGroups(*spi, &CThostFtdcTraderSpi::OnRspQryExchangeMarginRate, head, fields, common, asked,
                      ReadMarginRatios<CThostFtdcExchangeMarginRateField>);
}

void TraderApiObject::OnQueryOptionsMarginRateResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspQryOptionInstrTradeCost, head)) return;
    CThostFtdcOptionInstrTradeCostField common {};
    CopyText(common.InvestorID, TextOf(head.account));
    fields.Text(common.ExchangeID);
    fields.Text(common.InstrumentID);
    const char asked = fields.Char();
    // The royalty stands once in the record, ahead of the groups. Read into the common part, it is
    // repeated in the callback of each group.
    common.Royalty = fields.Double();
    ReportHedgeGroups(*spi, &CThostFtdcTraderSpi::OnRspQryOptionInstrTradeCost, head, fields, common, asked,
                      [](AnswerFields& group, CThostFtdcOptionInstrTradeCostField& record) {
                          // Two columns per group here, against four for the futures margin rates,
                          // so this answer brings a group reader of its own.
                          record.FixedMargin = group.Double();
                          record.ExchFixedMargin = group.Double();
                      });
}

// Nothing behind the head is needed: the account becomes the user id, and a success is told with
// an explicit info record.
void TraderApiObject::OnLogoutResult(const AnswerHead& head, AnswerFields&)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspUserLogout, head)) return;
    CThostFtdcUserLogoutField logout {};
    CopyText(logout.UserID, TextOf(head.account));
    CThostFtdcRspInfoField info = Success();
    spi->OnRspUserLogout(&logout, &info, head.requestId, head.last);
}

void TraderApiObject::OnModifyTradePasswordResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi) return;
    // The record goes with the answer either way; only a success carries the passwords.
    CThostFtdcUserPasswordUpdateField update {};
    // The user id comes from the head, so the application can match a failed change to its user
    // too.
    CopyText(update.UserID, TextOf(head.account));
    CThostFtdcRspInfoField error = head.error;
    if (head.success) {
        fields.Text(update.OldPassword);
        fields.Text(update.NewPassword);
    }
    spi->OnRspUserPasswordUpdate(&update, head.success ? nullptr : &error, head.requestId, head.last);
    // The local copy of both passwords is wiped after the callback. OPENSSL_cleanse is used
    // because a compiler may drop a plain memset on a variable that is not read again. An
    // application that needs the record later has to copy it during the callback.
    OPENSSL_cleanse(&update, sizeof update);
}

void TraderApiObject::OnModifyFundPasswordResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi) return;
    CThostFtdcTradingAccountPasswordUpdateField update {};
    CopyText(update.AccountID, TextOf(head.account));
    CThostFtdcRspInfoField error = head.error;
    if (head.success) {
        // On success the record names the account itself, and that column replaces the id from the
        // head. It must be read even if the ids are equal, because the passwords follow it.
        fields.Text(update.AccountID);
        fields.Text(update.OldPassword);
        fields.Text(update.NewPassword);
    }
    spi->OnRspTradingAccountPasswordUpdate(&update, head.success ? nullptr : &error, head.requestId, head.last);
    // Must stay behind the callback, which still reads the passwords from this variable.
    OPENSSL_cleanse(&update, sizeof update);
}

void TraderApiObject::OnQuerySettlementResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspQrySettlementInfo, head)) return;
    // The statement is the rest of the record as it stands, its bars included.
    CThostFtdcSettlementInfoField settlement {};
    CopyText(settlement.InvestorID, TextOf(head.account));
    // Rest() starts at the cursor, so no field may be read between the head and this line; one
    // more read would cut the statement's beginning up to the next bar.
    CopyText(settlement.Content, fields.Rest());
    spi->OnRspQrySettlementInfo(&settlement, nullptr, head.requestId, head.last);
}

void TraderApiObject::OnQueryContractResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspQryInstrument, head)) return;
    CThostFtdcInstrumentField instrument = ReadInstrument(fields);
    // The exchange id decides whether there is an instrument at all, while most other readers test
    // the instrument id.
    spi->OnRspQryInstrument(instrument.ExchangeID[0] ? &instrument : nullptr, nullptr, head.requestId, head.last);
}

// Shares its columns with the plain instrument query and differs in the callback alone, so a
// change to ReadInstrument affects both answers.
void TraderApiObject::OnQueryFilteredContractResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspQryClassifiedInstrument, head)) return;
    CThostFtdcInstrumentField instrument = ReadInstrument(fields);
    spi->OnRspQryClassifiedInstrument(instrument.ExchangeID[0] ? &instrument : nullptr, nullptr, head.requestId,
                                      head.last);
}

void TraderApiObject::OnQueryCommissionRateResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspQryInstrumentCommissionRate, head)) return;
    CThostFtdcInstrumentCommissionRateField rate {};
    CopyText(rate.InvestorID, TextOf(head.account));
    fields.Text(rate.ExchangeID);
    fields.Text(rate.InstrumentID);
    ReadCommissionRatios(fields, rate);
    // Passed on without a test for an empty instrument, so an answer without one arrives as a
    // record of zero rates.
    spi->OnRspQryInstrumentCommissionRate(&rate, nullptr, head.requestId, head.last);
}

void TraderApiObject::OnQueryOptionsCommissionRateResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspQryOptionInstrCommRate, head)) return;
    CThostFtdcOptionInstrCommRateField rate {};
    CopyText(rate.InvestorID, TextOf(head.account));
    fields.Text(rate.ExchangeID);
    fields.Text(rate.InstrumentID);
    ReadCommissionRatios(fields, rate);
    // The strike ratios directly follow the six shared ones, so they must be read after
    // ReadCommissionRatios.
    rate.StrikeRatioByMoney = fields.Double();
    rate.StrikeRatioByVolume = fields.Double();
    spi->OnRspQryOptionInstrCommRate(&rate, nullptr, head.requestId, head.last);
}

void TraderApiObject::OnQueryQuoteResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspQryDepthMarketData, head)) return;
    CThostFtdcDepthMarketDataField depth {};
    fields.Text(depth.TradingDay);
    fields.Text(depth.ExchangeID);
    fields.Text(depth.InstrumentID);
    CopyText(depth.ExchangeInstID, TextOf(depth.InstrumentID));
    depth.LastPrice = fields.Double();
    depth.PreSettlementPrice = fields.Double();
    depth.PreClosePrice = fields.Double();
    depth.PreOpenInterest = fields.Double();
    depth.OpenPrice = fields.Double();
    depth.HighestPrice = fields.Double();
    depth.LowestPrice = fields.Double();
    depth.Volume = fields.Int();
    depth.Turnover = fields.Double();
    depth.OpenInterest = fields.Double();
    depth.ClosePrice = fields.Double();
    depth.SettlementPrice = fields.Double();
    depth.UpperLimitPrice = fields.Double();
    depth.LowerLimitPrice = fields.Double();
    depth.PreDelta = fields.Double();
    depth.CurrDelta = fields.Double();
    depth.AveragePrice = fields.Double();
    fields.Text(depth.UpdateTime);
    depth.UpdateMillisec = fields.Int();
    // Holds pointers into the local depth record, so the loop below can fill members whose names
    // differ only by their number.
    struct Level {
        double* bid;
        int* bidVolume;
        double* ask;
        int* askVolume;
    };
    const Level levels[] = {
        { &depth.BidPrice1, &depth.BidVolume1, &depth.AskPrice1, &depth.AskVolume1 },
        { &depth.BidPrice2, &depth.BidVolume2, &depth.AskPrice2, &depth.AskVolume2 },
        { &depth.BidPrice3, &depth.BidVolume3, &depth.AskPrice3, &depth.AskVolume3 },
        { &depth.BidPrice4, &depth.BidVolume4, &depth.AskPrice4, &depth.AskVolume4 },
        { &depth.BidPrice5, &depth.BidVolume5, &depth.AskPrice5, &depth.AskVolume5 },
    };
    // Each level takes four columns, 20 in all: bid price, bid volume, ask price, ask volume. The
    // order of the four reads is that of the record, and the levels run from 1 to 5.
    for (const Level& level : levels) {
        *level.bid = fields.Double();
        *level.bidVolume = fields.Int();
        *level.ask = fields.Double();
        *level.askVolume = fields.Int();
    }
    spi->OnRspQryDepthMarketData(depth.InstrumentID[0] ? &depth : nullptr, nullptr, head.requestId, head.last);
}

void TraderApiObject::OnQueryPositionDetailResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspQryInvestorPositionDetail, head)) return;
    CThostFtdcInvestorPositionDetailField detail {};
    CopyText(detail.InvestorID, TextOf(head.account));
    fields.Text(detail.ExchangeID);
    fields.Text(detail.InstrumentID);
    detail.Direction = SideOf(fields.Char());
    detail.HedgeFlag = HedgeOf(fields.Char());
    detail.Volume = fields.Int();
    detail.OpenPrice = fields.Double();
    detail.Margin = detail.ExchMargin = fields.Double();
    // The multiple has no member in this record and is kept for RecomputeProfits.
    const double multiple = fields.Double();
    // These two values reach the application only if RecomputeProfits leaves them alone, that is,
    // without a volume or a settlement price.
    detail.PositionProfitByTrade = fields.Double();
    detail.PositionProfitByDate = fields.Double();
    detail.LastSettlementPrice = fields.Double();
    detail.SettlementPrice = fields.Double();
    fields.Text(detail.TradingDay);
    detail.MarginRateByMoney = fields.Double();
    detail.MarginRateByVolume = fields.Double();
    fields.Skip();
    fields.Raw(detail.TradeID);
    fields.Text(detail.OpenDate);
    detail.CloseVolume = fields.Int();
    detail.CloseProfitByTrade = fields.Double();
    detail.CloseProfitByDate = fields.Double();
    detail.CloseAmount = fields.Double();
    detail.TradeType = fields.Char();
    detail.SpecPosiType = CodeOr(fields.Char(), '#');
    // Has to follow the reads, because it uses the direction, volume, prices and both dates. With
    // a settlement price present it replaces the two profits read above.
    RecomputeProfits(detail, multiple);
    spi->OnRspQryInvestorPositionDetail(detail.InstrumentID[0] ? &detail : nullptr, nullptr, head.requestId,
                                        head.last);
}

// Up to the opening date the columns run parallel to those of OnQueryPositionDetailResult, and the
// skips step over what is read there. The combination's own columns, from its instrument to the
// leg, come at the end.
void TraderApiObject::OnQueryCombinePositionDetailResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspQryInvestorPositionCombineDetail, head)) return;
    CThostFtdcInvestorPositionCombineDetailField detail {};
    CopyText(detail.InvestorID, TextOf(head.account));
    fields.Text(detail.ExchangeID);
    fields.Text(detail.InstrumentID);
    detail.Direction = SideOf(fields.Char());
    detail.HedgeFlag = HedgeOf(fields.Char());
    detail.TotalAmt = fields.Int();
    fields.Skip();
    detail.Margin = detail.ExchMargin = fields.Double();
    // The detail reader has the multiple, two profits and two settlement prices at these five
    // places.
    fields.Skip(5);
    fields.Text(detail.TradingDay);
    detail.MarginRateByMoney = fields.Double();
    detail.MarginRateByVolume = fields.Double();
    fields.Skip();
    fields.Raw(detail.TradeID);
    fields.Text(detail.OpenDate);
    fields.Skip(5);
    fields.Text(detail.CombInstrumentID);
    fields.Text(detail.ComTradeID);
    detail.LegID = fields.Int();
    detail.LegMultiple = fields.Int();
    spi->OnRspQryInvestorPositionCombineDetail(detail.InstrumentID[0] ? &detail : nullptr, nullptr, head.requestId,
                                               head.last);
}

// Reports in both cases with a filled record, so ReportedFailure with its null record is not used.
// The question's own columns are read after a failure as well.
void TraderApiObject::OnQueryMaxResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi) return;
    CThostFtdcQryMaxOrderVolumeField volume {};
    CopyText(volume.InvestorID, TextOf(head.account));
    // On a failure field 5 holds the error id, which is no volume: the record says 0.
    if (head.success) {
        volume.MaxVolume = fields.Int();
        // This brings both cases to field 7: a success read fields 5 and 6 here, while a failure
        // had them consumed by ReadAnswerHead as error id and text.
        fields.Skip();
    }
    fields.Text(volume.ExchangeID);
    fields.Text(volume.InstrumentID);
    volume.Direction = SideOf(fields.Char());
    volume.OffsetFlag = OffsetOf(fields.Char());
    volume.HedgeFlag = HedgeOf(fields.Char());
    // Either choice is a copy, so the callback gets a record of its own and the const head is not
    // touched.
    CThostFtdcRspInfoField info = head.success ? Success() : head.error;
    spi->OnRspQryMaxOrderVolume(&volume, &info, head.requestId, head.last);
}

void TraderApiObject::OnQueryTradeParamsResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspQryBrokerTradingParams, head)) return;
    CThostFtdcBrokerTradingParamsField params {};
    CopyText(params.InvestorID, TextOf(head.account));
    // These four codes go through as sent, without a translation; an empty column gives a zero
    // character.
    params.MarginPriceType = fields.Char();
    params.Algorithm = fields.Char();
    params.AvailIncludeCloseProfit = fields.Char();
    params.OptionRoyaltyPriceType = fields.Char();
    fields.Text(params.CurrencyID);
    spi->OnRspQryBrokerTradingParams(&params, nullptr, head.requestId, head.last);
}

void TraderApiObject::OnQueryComboPromotion(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspQryCombPromotionParam, head)) return;
    CThostFtdcCombPromotionParamField promotion {};
    fields.Text(promotion.ExchangeID);
    fields.Text(promotion.InstrumentID);
    // The hedge flag is not passed through HedgeOf here, so the front's own code reaches the
    // application. Only the first character is set.
    promotion.CombHedgeFlag[0] = fields.Char();
    promotion.Xparameter = fields.Double();
    spi->OnRspQryCombPromotionParam(promotion.ExchangeID[0] ? &promotion : nullptr, nullptr, head.requestId,
                                    head.last);
}

void TraderApiObject::OnReqAuthenticate(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    // A refused authentication is told with a null record, like a failed query.
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspAuthenticate, head)) return;
    CThostFtdcRspAuthenticateField authenticate {};
    CopyText(authenticate.UserID, TextOf(head.account));
    fields.Text(authenticate.AppID);
    fields.Text(authenticate.BrokerID);
    spi->OnRspAuthenticate(&authenticate, nullptr, head.requestId, head.last);
}

void TraderApiObject::OnStatusPush(const char* record)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi) return;
    AnswerFields fields(record);
    fields.Skip();
    CThostFtdcInstrumentStatusField status {};
    fields.Text(status.ExchangeID);
    // The status codes differ from those of the callback record: '1' becomes '3', '2' stays '2',
    // '4' becomes '6', and any other code, an empty one included, becomes '1'.
    switch (fields.Char()) {
    case '1': status.InstrumentStatus = '3'; break;
    case '2': status.InstrumentStatus = '2'; break;
    case '4': status.InstrumentStatus = '6'; break;
    default: status.InstrumentStatus = '1'; break;
    }
    fields.Text(status.EnterTime);
    fields.Text(status.ExchangeInstID);
    fields.Text(status.SettlementGroupID);
    fields.Text(status.InstrumentID);
    status.TradingSegmentSN = fields.Int();
    status.EnterReason = CodeOr(fields.Char(), '1');
    // A status that names no exchange cannot be assigned to a market and is dropped.
    if (status.ExchangeID[0] == '\0') return;
    spi->OnRtnInstrumentStatus(&status);
}

void TraderApiObject::OnNoticePush(const char* record)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi) return;
    AnswerFields fields(record);
    fields.Skip();
    CThostFtdcTradingNoticeInfoField notice {};
    notice.SequenceNo = fields.Int();
    fields.Text(notice.InvestorID);
    // The addressee has no member in the notice; it is read for the comparison below. An empty one
    // lets the notice through for whoever is logged in.
    char addressee[81];
    fields.Text(addressee);
    // A notice for another investor than the one logged in is not this host's.
    if (addressee[0] != '\0' && std::strcmp(addressee, CurrentLoginTexts().InvestorID) != 0) return;
    fields.Text(notice.SendTime);
    fields.Skip();
    fields.Text(notice.FieldContent);
    spi->OnRtnTradingNotice(&notice);
}

// Reports a refused action that was pushed. The error stands at the end of the record and not in a
// head, so all columns are read before it is known whether there is anything to report.
void TraderApiObject::OnActionFailurePush(const char* record)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi) return;
    AnswerFields fields(record);
    fields.Skip();
    CThostFtdcInputOrderActionField action {};
    fields.Text(action.InvestorID);
    fields.Skip();
    fields.Raw(action.OrderSysID);
    fields.Text(action.ExchangeID);
    fields.Text(action.InstrumentID);
    action.VolumeChange = fields.Int();
    action.LimitPrice = fields.Double();
    fields.Raw(action.OrderRef);
    // This request id goes to the callback as its own argument, while the action's RequestID is a
    // separate column further on.
    const int requestId = fields.Int();
    action.FrontID = fields.Int();
    action.SessionID = fields.Int();
    fields.Text(action.UserID);
    if (action.UserID[0] == '\0') CopyText(action.UserID, TextOf(action.InvestorID));
    action.RequestID = fields.Int();
    action.OrderActionRef = fields.Int();
    action.ActionFlag = fields.Char();
    CThostFtdcRspInfoField error {};
    error.ErrorID = fields.Int();
    fields.Text(error.ErrorMsg);
    if (error.ErrorID == 0) return;
    // A push is complete in one record, so the last mark is fixed to true.
    spi->OnRspOrderAction(&action, &error, requestId, true);
}

void TraderApiObject::OnTransferPush(const char* record)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi) return;
    AnswerFields fields(record);
    fields.Skip();
    CThostFtdcRspTransferField transfer {};
    fields.Text(transfer.AccountID);
    // A push with the account "0" ends here without a callback.
    if (std::strcmp(transfer.AccountID, "0") == 0) return;
    fields.Skip(2);
    fields.Text(transfer.TradeCode);
    fields.Text(transfer.TradeDate);
    fields.Text(transfer.TradeTime);
    fields.Text(transfer.TradingDay);
    fields.Text(transfer.CurrencyID);
    transfer.TradeAmount = fields.Double();
    // The trade code chooses the direction of the transfer: "202001" is told as bank to futures,
    // "202002" as futures to bank. A push with another code has no callback.
    if (std::strcmp(transfer.TradeCode, "202001") == 0)
        spi->OnRtnFromBankToFutureByFuture(&transfer);
    else if (std::strcmp(transfer.TradeCode, "202002") == 0)
        spi->OnRtnFromFutureToBankByFuture(&transfer);
}

}  // namespace Veko::TraderApi
