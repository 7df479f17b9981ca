// The readers of decoded payloads, which the connection thread calls: answers ("A"/"P" records,
// one reader per command) and pushes (one per letter). Commands and letters without a reader
// are skipped.
#include <cstdio>
#include <cstring>

#include "AnswerFields.h"
#include "GbkTexts.h"
#include "RecordText.h"
#include "TraderApiObject.h"

namespace Veko::TraderApi {

namespace {

CThostFtdcRspInfoField Success()
{
    CThostFtdcRspInfoField info {};
    CopyText(info.ErrorMsg, Gbk::kCorrect);
    return info;
}

bool Contains(const char* text, const char* part) { return std::strstr(text, part) != nullptr; }

// An exchange clock HHMMSS as "HH:MM:SS".
template <std::size_t N>
void WriteClock(char (&out)[N], int clock)
{
    std::snprintf(out, N, "%02i:%02i:%02i", clock / 10000 % 100, clock / 100 % 100, clock % 100);
}

// What an order record and a trade record share, once their fields are read.
template <class Record>
void FinishIds(Record& record, int orderNumber)
{
    WriteClientId(record.ClientID, TextOf(record.InvestorID));
    record.BrokerOrderSeq = orderNumber;
    std::snprintf(record.OrderLocalID, sizeof(record.OrderLocalID), "%12i", orderNumber);
    CopyText(record.ExchangeInstID, TextOf(record.InstrumentID));
}

void FinishOrder(CThostFtdcOrderField& order, int orderNumber, char state, bool pushed)
{
    FinishIds(order, orderNumber);
    OrderStateOf(state, pushed, order.OrderStatus, order.OrderSubmitStatus);
    order.VolumeTotal = order.VolumeTotalOriginal - order.VolumeTraded;
    if (order.UserID[0] == '\0') CopyText(order.UserID, TextOf(order.InvestorID));
    order.OrderSource = '0';
    order.OrderType = '0';
}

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
    if (head.success) return false;
    CThostFtdcRspInfoField error = head.error;
    (spi.*callback)(nullptr, &error, head.requestId, head.last);
    return true;
}

// Fields 1 to 5 of an order or trade push: the investor, the order's number (answered), its
// system id, the exchange and the instrument.
template <class Record>
int ReadPushHead(AnswerFields& fields, Record& record)
{
    fields.Skip();
    fields.Text(record.InvestorID);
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
    if (common.InstrumentID[0] == '\0') {
        (spi.*callback)(nullptr, nullptr, head.requestId, head.last);
        return;
    }
    for (char flag = '1'; flag <= '3'; ++flag) {
        Record record = common;
        record.HedgeFlag = flag;
        readGroup(fields, record);
        const bool wanted = asked == 'x' || asked == flag;
        const bool lastWanted = asked == 'x' ? flag == '3' : true;
        if (wanted) (spi.*callback)(&record, nullptr, head.requestId, head.last && lastWanted);
    }
}

template <class Record>
void ReadMarginRatios(AnswerFields& fields, Record& record)
{
    record.LongMarginRatioByMoney = fields.Double();
    record.LongMarginRatioByVolume = fields.Double();
    record.ShortMarginRatioByMoney = fields.Double();
    record.ShortMarginRatioByVolume = fields.Double();
}

}  // namespace

int TraderApiObject::ProcessData(const char* payload, bool lastFront)
{
    // Records end with a zero; the payload ends with an empty one.
    for (const char* record = payload; record && *record != '\0'; record += std::strlen(record) + 1) {
        AnswerFields fields(record);
        const AnswerHead head = ReadAnswerHead(fields);
        switch (head.command) {
        case 6011:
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
        default: break;
        }
    }
    return 1;
}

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

int TraderApiObject::OnLoginResult(const AnswerHead& head, AnswerFields& fields, bool lastFront)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!head.success) {
        const char* text = head.error.ErrorMsg;
        const bool worthAnotherFront =
            Contains(text, Gbk::kWrongPassword) || Contains(text, Gbk::kLoginForbidden) || Contains(text, Gbk::kRelayFailed);
        if (!lastFront && worthAnotherFront) {
            if (m_loginErrorText[0] == '\0' || !Contains(text, Gbk::kRelayFailed)) CopyText(m_loginErrorText, text);
            return 0;
        }
        ZeroLoginField();
        CThostFtdcRspInfoField error = head.error;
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
    char name[81];
    fields.Text(name);
    fields.Text(login.TradingDay);
    fields.Skip();
    login.FrontID = fields.Int();
    login.SessionID = fields.Int();
    WriteClock(login.SHFETime, fields.Int());
    WriteClock(login.DCETime, fields.Int());
    WriteClock(login.CZCETime, fields.Int());
    WriteClock(login.FFEXTime, fields.Int());
    char investor[81];
    fields.Text(investor);
    WriteClock(login.INETime, fields.Int());
    CopyText(login.LoginTime, TextOf(login.SHFETime));
    CopyText(login.MaxOrderRef, "1");
    CopyText(login.SystemName, "TradingHosting");

    CopyText(texts.TradingDay, TextOf(login.TradingDay));
    CopyText(texts.UserID, TextOf(login.UserID));
    CopyText(texts.InvestorName, TextOf(name));
    CopyText(texts.InvestorID, TextOf(investor));
    SetLoginTexts(texts);
    m_loginErrorText[0] = '\0';
    ZeroLoginField();
    CThostFtdcRspInfoField info = Success();
    if (spi) spi->OnRspUserLogin(&login, &info, head.requestId, head.last);
    return 1;
}

void TraderApiObject::OnQueryOrderResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspQryOrder, head)) return;
    CThostFtdcOrderField order {};
    CopyText(order.InvestorID, TextOf(head.account));
    fields.Text(order.ExchangeID);
    fields.Text(order.InstrumentID);
    const int number = fields.Int();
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
    FinishOrder(order, number, state, false);
    // An empty result is one record without an instrument.
    spi->OnRspQryOrder(order.InstrumentID[0] ? &order : nullptr, nullptr, head.requestId, head.last);
}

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
    FinishOrder(order, number, state, true);
    spi->OnRtnOrder(&order);
}

void TraderApiObject::OnQueryTradeResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspQryTrade, head)) return;
    CThostFtdcTradeField trade {};
    CopyText(trade.InvestorID, TextOf(head.account));
    fields.Text(trade.ExchangeID);
    fields.Text(trade.InstrumentID);
    const int number = fields.Int();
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
    FinishTrade(trade, number);
    spi->OnRtnTrade(&trade);
}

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

void TraderApiObject::OnQueryPositionResult(const AnswerHead& head, AnswerFields& fields)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi || ReportedFailure(*spi, &CThostFtdcTraderSpi::OnRspQryInvestorPosition, head)) return;
    CThostFtdcInvestorPositionField position {};
    CopyText(position.InvestorID, TextOf(head.account));
    fields.Text(position.ExchangeID);
    fields.Text(position.InstrumentID);
    const bool isLong = fields.Char() == '0';
    position.PosiDirection = isLong ? '2' : '3';
    position.HedgeFlag = HedgeOf(fields.Char());
    position.Position = fields.Int();
    const double openPrice = fields.Double();
    const double positionPrice = fields.Double();
    position.UseMargin = position.ExchangeMargin = fields.Double();
    const double multiple = fields.Double();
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
    position.PositionDate = date[0] != '\0' ? date[0] : (!yesterdayFirst && splitsDays ? '2' : '1');
    position.OpenCost = openPrice * position.Position * multiple;
    position.PositionCost = positionPrice * position.Position * multiple;
    position.TasPositionCost = tasPrice * position.TasPosition * multiple;
    spi->OnRspQryInvestorPosition(position.InstrumentID[0] ? &position : nullptr, nullptr, head.requestId, head.last);
}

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
    const char asked = fields.Char();
    ReportHedgeGroups(*spi, &CThostFtdcTraderSpi::OnRspQryInstrumentMarginRate, head, fields, common, asked,
                      ReadMarginRatios<CThostFtdcInstrumentMarginRateField>);
}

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
    common.Royalty = fields.Double();
    ReportHedgeGroups(*spi, &CThostFtdcTraderSpi::OnRspQryOptionInstrTradeCost, head, fields, common, asked,
                      [](AnswerFields& group, CThostFtdcOptionInstrTradeCostField& record) {
                          record.FixedMargin = group.Double();
                          record.ExchFixedMargin = group.Double();
                      });
}

void TraderApiObject::OnStatusPush(const char* record)
{
    CThostFtdcTraderSpi* spi = Spi();
    if (!spi) return;
    AnswerFields fields(record);
    fields.Skip();
    CThostFtdcInstrumentStatusField status {};
    fields.Text(status.ExchangeID);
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
    char addressee[81];
    fields.Text(addressee);
    // A notice for another investor than the one logged in is not this host's.
    if (addressee[0] != '\0' && std::strcmp(addressee, CurrentLoginTexts().InvestorID) != 0) return;
    fields.Text(notice.SendTime);
    fields.Skip();
    fields.Text(notice.FieldContent);
    spi->OnRtnTradingNotice(&notice);
}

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
    if (std::strcmp(transfer.AccountID, "0") == 0) return;
    fields.Skip(2);
    fields.Text(transfer.TradeCode);
    fields.Text(transfer.TradeDate);
    fields.Text(transfer.TradeTime);
    fields.Text(transfer.TradingDay);
    fields.Text(transfer.CurrencyID);
    transfer.TradeAmount = fields.Double();
    if (std::strcmp(transfer.TradeCode, "202001") == 0)
        spi->OnRtnFromBankToFutureByFuture(&transfer);
    else if (std::strcmp(transfer.TradeCode, "202002") == 0)
        spi->OnRtnFromFutureToBankByFuture(&transfer);
}

}  // namespace Veko::TraderApi
