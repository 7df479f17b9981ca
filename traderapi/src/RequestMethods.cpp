// The request methods of the API object: those the trade front serves, those the local task
// thread answers, and those that do nothing.
#include <cmath>
#include <cstring>

#include "RequestRecords.h"
#include "TerminalInfo.h"
#include "TraderApiObject.h"

namespace Veko::TraderApi {

namespace {

constexpr int kNotConnected = -1;

// A null request record reads as a zero-filled one.
template <class Record>
Record RecordOrZero(const Record* record)
{
    return record ? *record : Record {};
}

}  // namespace

// Sent to the trade front as text records; without a link they answer -1.

int TraderApiObject::SendRecord(int command, const RequestText& text)
{
    return text.ok() ? SendRequest(command, text.data(), text.size()) : kNotConnected;
}

FieldText TraderApiObject::LoggedInUser() const
{
    const LoginTexts texts = CurrentLoginTexts();
    return FieldText(texts.UserID);
}

int TraderApiObject::ReqUserLogin(CThostFtdcReqUserLoginField* pReqUserLogin, int nRequestID)
{
    CThostFtdcReqUserLoginField zero {};
    CThostFtdcReqUserLoginField& login = pReqUserLogin ? *pReqUserLogin : zero;
    CutAtSeparator(login.UserID);
    CutAtSeparator(login.Password);
    CutAtSeparator(login.UserProductInfo);
    SetLoginField(login, nRequestID);

    char processor[64] {};
    DescribeProcessor(processor);
    char product[64] {};
    ReadProductName(product);
    const int relayLength = m_relaySystemInfoLength;
    const bool relayed = relayLength >= 1 && relayLength <= kRelayInfoLimit;
    char block[kTerminalBlockBuffer] {};
    const int blockLength = relayed ? 0 : CollectTerminalBlock(block);

    RequestText text;
    text.Append("R|%s|%i|6011|7||%s|%s|%s|%i|%i|%s|%i|", m_macText, nRequestID, FieldText(login.UserID).c_str(),
                FieldText(login.Password).c_str(), FieldText(login.UserProductInfo).c_str(),
                m_privateResume == THOST_TERT_RESTART ? 1 : 0, m_publicResume == THOST_TERT_RESTART ? 1 : 0,
                FieldText(m_appID).c_str(), blockLength);
    text.AppendBytes(block, static_cast<std::size_t>(blockLength));
    if (relayed) {
        text.Append("%s|%i|", FieldText(m_relayPublicIP).c_str(), relayLength);
        text.AppendBytes(m_relaySystemInfo, static_cast<std::size_t>(relayLength));
    } else {
        text.Append("||");
    }
    text.Append("|%s|%s|", FieldText(processor).c_str(), FieldText(product).c_str());
    return SendRecord(6011, text);
}

int TraderApiObject::ReqUserLogout(CThostFtdcUserLogoutField* pUserLogout, int nRequestID)
{
    const auto r = RecordOrZero(pUserLogout);
    RequestText text;
    text.Append("R|%s|%i|6061|||%s||", m_macText, nRequestID, FieldText(r.UserID).c_str());
    return SendRecord(6061, text);
}

int TraderApiObject::ReqUserPasswordUpdate(CThostFtdcUserPasswordUpdateField* pUserPasswordUpdate, int nRequestID)
{
    CThostFtdcUserPasswordUpdateField zero {};
    CThostFtdcUserPasswordUpdateField& r = pUserPasswordUpdate ? *pUserPasswordUpdate : zero;
    CutAtSeparator(r.OldPassword);
    CutAtSeparator(r.NewPassword);
    RequestText text;
    text.Append("R|%s|%i|6023|||%s|%s|%s|", m_macText, nRequestID, FieldText(r.UserID).c_str(),
                FieldText(r.OldPassword).c_str(), FieldText(r.NewPassword).c_str());
    return SendRecord(6023, text);
}

int TraderApiObject::ReqTradingAccountPasswordUpdate(CThostFtdcTradingAccountPasswordUpdateField* pTradingAccountPasswordUpdate, int nRequestID)
{
    const auto r = RecordOrZero(pTradingAccountPasswordUpdate);
    RequestText text;
    text.Append("R|%s|%i|6024|||%s|%s|%s|", m_macText, nRequestID, FieldText(r.AccountID).c_str(),
                FieldText(r.OldPassword).c_str(), FieldText(r.NewPassword).c_str());
    return SendRecord(6024, text);
}

int TraderApiObject::ReqOrderInsert(CThostFtdcInputOrderField* pInputOrder, int nRequestID)
{
    const auto r = RecordOrZero(pInputOrder);
    if (!std::isfinite(r.LimitPrice) || !std::isfinite(r.StopPrice)) return kNotConnected;
    const bool sameUser = std::strncmp(r.UserID, r.InvestorID, sizeof(r.UserID)) == 0;
    RequestText text;
    text.Append("R|%s|%i|6021|||%s||%s|%s|%s|%s|%c|%c|%c|%i|%c|%.5f|%i|%c||||%c|%s|%c|%i|%c|%.5f|%i|", m_macText,
                nRequestID, FieldText(r.InvestorID).c_str(), sameUser ? "" : FieldText(r.UserID).c_str(),
                FieldText(r.OrderRef).c_str(), FieldText(r.ExchangeID).c_str(), FieldText(r.InstrumentID).c_str(),
                SideCode(r.Direction), OffsetCode(r.CombOffsetFlag[0]), HedgeCode(r.CombHedgeFlag[0]),
                r.VolumeTotalOriginal, CodeOr(r.OrderPriceType, '2'), r.LimitPrice, r.RequestID,
                CodeOr(r.ForceCloseReason, '0'), CodeOr(r.TimeCondition, '3'), FieldText(r.GTDDate).c_str(),
                CodeOr(r.VolumeCondition, '1'), r.MinVolume, CodeOr(r.ContingentCondition, '1'), r.StopPrice,
                r.IsSwapOrder);
    return SendRecord(6021, text);
}

int TraderApiObject::ReqOrderAction(CThostFtdcInputOrderActionField* pInputOrderAction, int nRequestID)
{
    const auto r = RecordOrZero(pInputOrderAction);
    if (!std::isfinite(r.LimitPrice)) return kNotConnected;
    const bool sameUser = std::strncmp(r.UserID, r.InvestorID, sizeof(r.UserID)) == 0;
    RequestText text;
    text.Append("R|%s|%i|6022|||%s||%s|%c||%i|%i|%s|%s|%s|%i|%.5f|%s|%i|%i|||", m_macText, nRequestID,
                FieldText(r.InvestorID).c_str(), sameUser ? "" : FieldText(r.UserID).c_str(), r.ActionFlag,
                r.FrontID, r.SessionID, FieldText(r.OrderRef).c_str(), FieldText(r.ExchangeID).c_str(),
                FieldText(r.OrderSysID).c_str(), r.VolumeChange, r.LimitPrice, FieldText(r.InstrumentID).c_str(),
                r.RequestID, r.OrderActionRef);
    return SendRecord(6022, text);
}

int TraderApiObject::ReqQryMaxOrderVolume(CThostFtdcQryMaxOrderVolumeField* pQryMaxOrderVolume, int nRequestID)
{
    const auto r = RecordOrZero(pQryMaxOrderVolume);
    RequestText text;
    text.Append("R|%s|%i|6044|||%s||%s|%s|%c|0|%c|%c|%c|", m_macText, nRequestID, FieldText(r.InvestorID).c_str(),
                FieldText(r.ExchangeID).c_str(), FieldText(r.InstrumentID).c_str(), '1', SideCode(r.Direction),
                OffsetCode(r.OffsetFlag), HedgeCode(r.HedgeFlag));
    return SendRecord(6044, text);
}

int TraderApiObject::ReqQryOrder(CThostFtdcQryOrderField* pQryOrder, int nRequestID)
{
    const auto r = RecordOrZero(pQryOrder);
    RequestText text;
    text.Append("R|%s|%i|6019|||%s|%s|%s|%s|%s|%s|%s|", m_macText, nRequestID, FieldText(r.InvestorID).c_str(), "",
                FieldText(r.ExchangeID).c_str(), FieldText(r.InstrumentID).c_str(), FieldText(r.OrderSysID).c_str(),
                FieldText(r.InsertTimeStart).c_str(), FieldText(r.InsertTimeEnd).c_str());
    return SendRecord(6019, text);
}

int TraderApiObject::ReqQryTrade(CThostFtdcQryTradeField* pQryTrade, int nRequestID)
{
    const auto r = RecordOrZero(pQryTrade);
    RequestText text;
    text.Append("R|%s|%i|6013|||%s|%s|%s|%s|%s|%s|%s|", m_macText, nRequestID, FieldText(r.InvestorID).c_str(), "",
                FieldText(r.ExchangeID).c_str(), FieldText(r.InstrumentID).c_str(), FieldText(r.TradeID).c_str(),
                FieldText(r.TradeTimeStart).c_str(), FieldText(r.TradeTimeEnd).c_str());
    return SendRecord(6013, text);
}

// The queries of one investor, exchange and instrument share one shape.
int TraderApiObject::SendInvestorQuery(int command, int requestId, const char* investor, const char* exchange,
                                       const char* instrument)
{
    RequestText text;
    text.Append("R|%s|%i|%i|||%s|%s|%s|%s|", m_macText, requestId, command, investor, "", exchange, instrument);
    return SendRecord(command, text);
}

int TraderApiObject::ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField* pQryInvestorPosition, int nRequestID)
{
    const auto r = RecordOrZero(pQryInvestorPosition);
    return SendInvestorQuery(6014, nRequestID, FieldText(r.InvestorID).c_str(), FieldText(r.ExchangeID).c_str(),
                             FieldText(r.InstrumentID).c_str());
}

int TraderApiObject::ReqQryTradingAccount(CThostFtdcQryTradingAccountField* pQryTradingAccount, int nRequestID)
{
    const auto r = RecordOrZero(pQryTradingAccount);
    RequestText text;
    text.Append("R|%s|%i|6012|||%s|%s|", m_macText, nRequestID, FieldText(r.InvestorID).c_str(), "");
    return SendRecord(6012, text);
}

int TraderApiObject::ReqQryInstrumentMarginRate(CThostFtdcQryInstrumentMarginRateField* pQryInstrumentMarginRate, int nRequestID)
{
    const auto r = RecordOrZero(pQryInstrumentMarginRate);
    RequestText text;
    text.Append("R|%s|%i|6130|||%s|%s|%s|%s|%c|", m_macText, nRequestID, FieldText(r.InvestorID).c_str(), "",
                FieldText(r.ExchangeID).c_str(), FieldText(r.InstrumentID).c_str(), CodeOr(r.HedgeFlag, 'x'));
    return SendRecord(6130, text);
}

int TraderApiObject::ReqQryInstrumentCommissionRate(CThostFtdcQryInstrumentCommissionRateField* pQryInstrumentCommissionRate, int nRequestID)
{
    const auto r = RecordOrZero(pQryInstrumentCommissionRate);
    return SendInvestorQuery(6129, nRequestID, FieldText(r.InvestorID).c_str(), FieldText(r.ExchangeID).c_str(),
                             FieldText(r.InstrumentID).c_str());
}

int TraderApiObject::ReqQryExchange(CThostFtdcQryExchangeField* pQryExchange, int nRequestID)
{
    const auto r = RecordOrZero(pQryExchange);
    RequestText text;
    text.Append("R|%s|%i|6038|||%s|%s|%s|", m_macText, nRequestID, LoggedInUser().c_str(), "",
                FieldText(r.ExchangeID).c_str());
    return SendRecord(6038, text);
}

int TraderApiObject::ReqQryInstrument(CThostFtdcQryInstrumentField* pQryInstrument, int nRequestID)
{
    const auto r = RecordOrZero(pQryInstrument);
    RequestText text;
    text.Append("R|%s|%i|6018|||%s||%s|%s|%s|", m_macText, nRequestID, LoggedInUser().c_str(),
                FieldText(r.ExchangeID).c_str(), FieldText(r.InstrumentID).c_str(), FieldText(r.ProductID).c_str());
    return SendRecord(6018, text);
}

int TraderApiObject::ReqQryDepthMarketData(CThostFtdcQryDepthMarketDataField* pQryDepthMarketData, int nRequestID)
{
    const auto r = RecordOrZero(pQryDepthMarketData);
    return SendInvestorQuery(6017, nRequestID, LoggedInUser().c_str(), FieldText(r.ExchangeID).c_str(),
                             FieldText(r.InstrumentID).c_str());
}

int TraderApiObject::ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField* pQrySettlementInfo, int nRequestID)
{
    const auto r = RecordOrZero(pQrySettlementInfo);
    RequestText text;
    text.Append("R|%s|%i|6072|||%s|%s|%i|%s|", m_macText, nRequestID, FieldText(r.InvestorID).c_str(), "", 0,
                FieldText(r.TradingDay).c_str());
    return SendRecord(6072, text);
}

int TraderApiObject::ReqQryInvestorPositionDetail(CThostFtdcQryInvestorPositionDetailField* pQryInvestorPositionDetail, int nRequestID)
{
    const auto r = RecordOrZero(pQryInvestorPositionDetail);
    return SendInvestorQuery(6035, nRequestID, FieldText(r.InvestorID).c_str(), FieldText(r.ExchangeID).c_str(),
                             FieldText(r.InstrumentID).c_str());
}

int TraderApiObject::ReqQryInvestorPositionCombineDetail(CThostFtdcQryInvestorPositionCombineDetailField* pQryInvestorPositionCombineDetail, int nRequestID)
{
    const auto r = RecordOrZero(pQryInvestorPositionCombineDetail);
    return SendInvestorQuery(6036, nRequestID, FieldText(r.InvestorID).c_str(), FieldText(r.ExchangeID).c_str(),
                             FieldText(r.CombInstrumentID).c_str());
}

int TraderApiObject::ReqQryBrokerTradingParams(CThostFtdcQryBrokerTradingParamsField* pQryBrokerTradingParams, int nRequestID)
{
    const auto r = RecordOrZero(pQryBrokerTradingParams);
    RequestText text;
    text.Append("R|%s|%i|6026|||%s|%s|%s|", m_macText, nRequestID, FieldText(r.InvestorID).c_str(), "",
                FieldText(r.CurrencyID).c_str());
    return SendRecord(6026, text);
}

int TraderApiObject::ReqQryExchangeMarginRate(CThostFtdcQryExchangeMarginRateField* pQryExchangeMarginRate, int nRequestID)
{
    const auto r = RecordOrZero(pQryExchangeMarginRate);
    RequestText text;
    text.Append("R|%s|%i|6140|||%s|%s|%s|%s|%c|", m_macText, nRequestID, LoggedInUser().c_str(), "",
                FieldText(r.ExchangeID).c_str(), FieldText(r.InstrumentID).c_str(), CodeOr(r.HedgeFlag, 'x'));
    return SendRecord(6140, text);
}

int TraderApiObject::ReqQryOptionInstrCommRate(CThostFtdcQryOptionInstrCommRateField* pQryOptionInstrCommRate, int nRequestID)
{
    const auto r = RecordOrZero(pQryOptionInstrCommRate);
    return SendInvestorQuery(6260, nRequestID, FieldText(r.InvestorID).c_str(), FieldText(r.ExchangeID).c_str(),
                             FieldText(r.InstrumentID).c_str());
}

int TraderApiObject::ReqQryOptionInstrTradeCost(CThostFtdcQryOptionInstrTradeCostField* pQryOptionInstrTradeCost, int nRequestID)
{
    const auto r = RecordOrZero(pQryOptionInstrTradeCost);
    if (!std::isfinite(r.InputPrice)) return kNotConnected;
    RequestText text;
    text.Append("R|%s|%i|6261|||%s|%s|%s|%s|%c|%.5f|", m_macText, nRequestID, FieldText(r.InvestorID).c_str(), "",
                FieldText(r.ExchangeID).c_str(), FieldText(r.InstrumentID).c_str(), CodeOr(r.HedgeFlag, 'x'),
                r.InputPrice);
    return SendRecord(6261, text);
}

int TraderApiObject::ReqQryClassifiedInstrument(CThostFtdcQryClassifiedInstrumentField* pQryClassifiedInstrument, int nRequestID)
{
    CThostFtdcQryClassifiedInstrumentField zero {};
    CThostFtdcQryClassifiedInstrumentField& r = pQryClassifiedInstrument ? *pQryClassifiedInstrument : zero;
    if (r.TradingType < '0' || r.TradingType > '2') r.TradingType = '0';
    if (r.ClassType < '0' || r.ClassType > '3') r.ClassType = '0';
    RequestText text;
    text.Append("R|%s|%i|6259|||%s||%s|%s|%s|%c|%c|", m_macText, nRequestID, LoggedInUser().c_str(),
                FieldText(r.ExchangeID).c_str(), FieldText(r.InstrumentID).c_str(), FieldText(r.ProductID).c_str(),
                r.TradingType, r.ClassType);
    return SendRecord(6259, text);
}

int TraderApiObject::ReqQryCombPromotionParam(CThostFtdcQryCombPromotionParamField* pQryCombPromotionParam, int nRequestID)
{
    const auto r = RecordOrZero(pQryCombPromotionParam);
    RequestText text;
    text.Append("R|%s|%i|6104|||%s||%s|%s|", m_macText, nRequestID, LoggedInUser().c_str(),
                FieldText(r.ExchangeID).c_str(), FieldText(r.InstrumentID).c_str());
    return SendRecord(6104, text);
}

// Answered by the local task thread.
int TraderApiObject::ReqParkedOrderInsert(CThostFtdcParkedOrderField* pParkedOrder, int nRequestID) { return QueueRequest(3002, nRequestID, pParkedOrder); }
int TraderApiObject::ReqParkedOrderAction(CThostFtdcParkedOrderActionField* pParkedOrderAction, int nRequestID) { return QueueRequest(3003, nRequestID, pParkedOrderAction); }
int TraderApiObject::ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pSettlementInfoConfirm, int nRequestID) { return QueueRequest(3004, nRequestID, pSettlementInfoConfirm); }
int TraderApiObject::ReqRemoveParkedOrder(CThostFtdcRemoveParkedOrderField* pRemoveParkedOrder, int nRequestID) { return QueueRequest(3005, nRequestID, pRemoveParkedOrder); }
int TraderApiObject::ReqRemoveParkedOrderAction(CThostFtdcRemoveParkedOrderActionField* pRemoveParkedOrderAction, int nRequestID) { return QueueRequest(3006, nRequestID, pRemoveParkedOrderAction); }
int TraderApiObject::ReqQryTradingCode(CThostFtdcQryTradingCodeField* pQryTradingCode, int nRequestID) { return QueueRequest(3007, nRequestID, pQryTradingCode); }
int TraderApiObject::ReqQryTransferBank(CThostFtdcQryTransferBankField* pQryTransferBank, int nRequestID) { return QueueRequest(3008, nRequestID, pQryTransferBank); }
int TraderApiObject::ReqQryNotice(CThostFtdcQryNoticeField* pQryNotice, int nRequestID) { return QueueRequest(3009, nRequestID, pQryNotice); }
int TraderApiObject::ReqQrySettlementInfoConfirm(CThostFtdcQrySettlementInfoConfirmField* pQrySettlementInfoConfirm, int nRequestID) { return QueueRequest(3010, nRequestID, pQrySettlementInfoConfirm); }
int TraderApiObject::ReqQryCFMMCTradingAccountKey(CThostFtdcQryCFMMCTradingAccountKeyField* pQryCFMMCTradingAccountKey, int nRequestID) { return QueueRequest(3012, nRequestID, pQryCFMMCTradingAccountKey); }
int TraderApiObject::ReqQryEWarrantOffset(CThostFtdcQryEWarrantOffsetField* pQryEWarrantOffset, int nRequestID) { return QueueRequest(3013, nRequestID, pQryEWarrantOffset); }
int TraderApiObject::ReqQryTransferSerial(CThostFtdcQryTransferSerialField* pQryTransferSerial, int nRequestID) { return QueueRequest(3014, nRequestID, pQryTransferSerial); }
int TraderApiObject::ReqQryAccountregister(CThostFtdcQryAccountregisterField* pQryAccountregister, int nRequestID) { return QueueRequest(3015, nRequestID, pQryAccountregister); }
int TraderApiObject::ReqQryContractBank(CThostFtdcQryContractBankField* pQryContractBank, int nRequestID) { return QueueRequest(3016, nRequestID, pQryContractBank); }
int TraderApiObject::ReqQryParkedOrder(CThostFtdcQryParkedOrderField* pQryParkedOrder, int nRequestID) { return QueueRequest(3017, nRequestID, pQryParkedOrder); }
int TraderApiObject::ReqQryParkedOrderAction(CThostFtdcQryParkedOrderActionField* pQryParkedOrderAction, int nRequestID) { return QueueRequest(3018, nRequestID, pQryParkedOrderAction); }
int TraderApiObject::ReqQryTradingNotice(CThostFtdcQryTradingNoticeField* pQryTradingNotice, int nRequestID) { return QueueRequest(3019, nRequestID, pQryTradingNotice); }
int TraderApiObject::ReqQryBrokerTradingAlgos(CThostFtdcQryBrokerTradingAlgosField* pQryBrokerTradingAlgos, int nRequestID) { return QueueRequest(3020, nRequestID, pQryBrokerTradingAlgos); }
int TraderApiObject::ReqFromBankToFutureByFuture(CThostFtdcReqTransferField* pReqTransfer, int nRequestID) { return QueueRequest(3021, nRequestID, pReqTransfer); }
int TraderApiObject::ReqFromFutureToBankByFuture(CThostFtdcReqTransferField* pReqTransfer, int nRequestID) { return QueueRequest(3022, nRequestID, pReqTransfer); }
int TraderApiObject::ReqQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField* pReqQueryAccount, int nRequestID) { return QueueRequest(3023, nRequestID, pReqQueryAccount); }
int TraderApiObject::ReqQryInvestor(CThostFtdcQryInvestorField* pQryInvestor, int nRequestID) { return QueueRequest(3024, nRequestID, pQryInvestor); }
int TraderApiObject::ReqQryExchangeMarginRateAdjust(CThostFtdcQryExchangeMarginRateAdjustField* pQryExchangeMarginRateAdjust, int nRequestID) { return QueueRequest(3025, nRequestID, pQryExchangeMarginRateAdjust); }
int TraderApiObject::ReqQryInvestorProductGroupMargin(CThostFtdcQryInvestorProductGroupMarginField* pQryInvestorProductGroupMargin, int nRequestID) { return QueueRequest(3026, nRequestID, pQryInvestorProductGroupMargin); }
int TraderApiObject::ReqQueryCFMMCTradingAccountToken(CThostFtdcQueryCFMMCTradingAccountTokenField* pQueryCFMMCTradingAccountToken, int nRequestID) { return QueueRequest(3027, nRequestID, pQueryCFMMCTradingAccountToken); }
int TraderApiObject::ReqQryQuote(CThostFtdcQryQuoteField* pQryQuote, int nRequestID) { return QueueRequest(3028, nRequestID, pQryQuote); }
int TraderApiObject::ReqQryForQuote(CThostFtdcQryForQuoteField* pQryForQuote, int nRequestID) { return QueueRequest(3029, nRequestID, pQryForQuote); }
int TraderApiObject::ReqQryExecOrder(CThostFtdcQryExecOrderField* pQryExecOrder, int nRequestID) { return QueueRequest(3030, nRequestID, pQryExecOrder); }
int TraderApiObject::ReqQrySecAgentACIDMap(CThostFtdcQrySecAgentACIDMapField* pQrySecAgentACIDMap, int nRequestID) { return QueueRequest(3033, nRequestID, pQrySecAgentACIDMap); }
int TraderApiObject::ReqQryExchangeRate(CThostFtdcQryExchangeRateField* pQryExchangeRate, int nRequestID) { return QueueRequest(3034, nRequestID, pQryExchangeRate); }
int TraderApiObject::ReqQryProduct(CThostFtdcQryProductField* pQryProduct, int nRequestID) { return QueueRequest(3035, nRequestID, pQryProduct); }
int TraderApiObject::ReqQuoteAction(CThostFtdcInputQuoteActionField* pInputQuoteAction, int nRequestID) { return QueueRequest(3036, nRequestID, pInputQuoteAction); }
int TraderApiObject::ReqQuoteInsert(CThostFtdcInputQuoteField* pInputQuote, int nRequestID) { return QueueRequest(3037, nRequestID, pInputQuote); }
int TraderApiObject::ReqForQuoteInsert(CThostFtdcInputForQuoteField* pInputForQuote, int nRequestID) { return QueueRequest(3038, nRequestID, pInputForQuote); }
int TraderApiObject::ReqExecOrderAction(CThostFtdcInputExecOrderActionField* pInputExecOrderAction, int nRequestID) { return QueueRequest(3039, nRequestID, pInputExecOrderAction); }
int TraderApiObject::ReqExecOrderInsert(CThostFtdcInputExecOrderField* pInputExecOrder, int nRequestID) { return QueueRequest(3040, nRequestID, pInputExecOrder); }
int TraderApiObject::ReqBatchOrderAction(CThostFtdcInputBatchOrderActionField* pInputBatchOrderAction, int nRequestID) { return QueueRequest(3041, nRequestID, pInputBatchOrderAction); }
int TraderApiObject::ReqCombActionInsert(CThostFtdcInputCombActionField* pInputCombAction, int nRequestID) { return QueueRequest(3042, nRequestID, pInputCombAction); }
int TraderApiObject::ReqQryProductExchRate(CThostFtdcQryProductExchRateField* pQryProductExchRate, int nRequestID) { return QueueRequest(3043, nRequestID, pQryProductExchRate); }
int TraderApiObject::ReqQryProductGroup(CThostFtdcQryProductGroupField* pQryProductGroup, int nRequestID) { return QueueRequest(3044, nRequestID, pQryProductGroup); }
int TraderApiObject::ReqQryCombInstrumentGuard(CThostFtdcQryCombInstrumentGuardField* pQryCombInstrumentGuard, int nRequestID) { return QueueRequest(3045, nRequestID, pQryCombInstrumentGuard); }
int TraderApiObject::ReqQryCombAction(CThostFtdcQryCombActionField* pQryCombAction, int nRequestID) { return QueueRequest(3046, nRequestID, pQryCombAction); }
int TraderApiObject::ReqQryMMInstrumentCommissionRate(CThostFtdcQryMMInstrumentCommissionRateField* pQryMMInstrumentCommissionRate, int nRequestID) { return QueueRequest(3047, nRequestID, pQryMMInstrumentCommissionRate); }
int TraderApiObject::ReqQryMMOptionInstrCommRate(CThostFtdcQryMMOptionInstrCommRateField* pQryMMOptionInstrCommRate, int nRequestID) { return QueueRequest(3048, nRequestID, pQryMMOptionInstrCommRate); }
int TraderApiObject::ReqQryInstrumentOrderCommRate(CThostFtdcQryInstrumentOrderCommRateField* pQryInstrumentOrderCommRate, int nRequestID) { return QueueRequest(3049, nRequestID, pQryInstrumentOrderCommRate); }
int TraderApiObject::ReqQryOptionSelfClose(CThostFtdcQryOptionSelfCloseField* pQryOptionSelfClose, int nRequestID) { return QueueRequest(3050, nRequestID, pQryOptionSelfClose); }
int TraderApiObject::ReqQryInvestUnit(CThostFtdcQryInvestUnitField* pQryInvestUnit, int nRequestID) { return QueueRequest(3051, nRequestID, pQryInvestUnit); }
int TraderApiObject::ReqQrySecAgentCheckMode(CThostFtdcQrySecAgentCheckModeField* pQrySecAgentCheckMode, int nRequestID) { return QueueRequest(3052, nRequestID, pQrySecAgentCheckMode); }
int TraderApiObject::ReqQrySecAgentTradingAccount(CThostFtdcQryTradingAccountField* pQryTradingAccount, int nRequestID) { return QueueRequest(3053, nRequestID, pQryTradingAccount); }
int TraderApiObject::ReqOptionSelfCloseAction(CThostFtdcInputOptionSelfCloseActionField* pInputOptionSelfCloseAction, int nRequestID) { return QueueRequest(3054, nRequestID, pInputOptionSelfCloseAction); }
int TraderApiObject::ReqOptionSelfCloseInsert(CThostFtdcInputOptionSelfCloseField* pInputOptionSelfClose, int nRequestID) { return QueueRequest(3055, nRequestID, pInputOptionSelfClose); }
int TraderApiObject::ReqQrySecAgentTradeInfo(CThostFtdcQrySecAgentTradeInfoField* pQrySecAgentTradeInfo, int nRequestID) { return QueueRequest(3056, nRequestID, pQrySecAgentTradeInfo); }
int TraderApiObject::ReqQryRiskSettleInvstPosition(CThostFtdcQryRiskSettleInvstPositionField* pQryRiskSettleInvstPosition, int nRequestID) { return QueueRequest(3057, nRequestID, pQryRiskSettleInvstPosition); }
int TraderApiObject::ReqQryRiskSettleProductStatus(CThostFtdcQryRiskSettleProductStatusField* pQryRiskSettleProductStatus, int nRequestID) { return QueueRequest(3058, nRequestID, pQryRiskSettleProductStatus); }

// Published, and nothing to do here.
int TraderApiObject::SubmitUserSystemInfo(CThostFtdcUserSystemInfoField*) { return 0; }
int TraderApiObject::ReqUserAuthMethod(CThostFtdcReqUserAuthMethodField*, int) { return 0; }
int TraderApiObject::ReqGenUserCaptcha(CThostFtdcReqGenUserCaptchaField*, int) { return 0; }
int TraderApiObject::ReqGenUserText(CThostFtdcReqGenUserTextField*, int) { return 0; }
int TraderApiObject::ReqUserLoginWithCaptcha(CThostFtdcReqUserLoginWithCaptchaField*, int) { return 0; }
int TraderApiObject::ReqUserLoginWithText(CThostFtdcReqUserLoginWithTextField*, int) { return 0; }
int TraderApiObject::ReqUserLoginWithOTP(CThostFtdcReqUserLoginWithOTPField*, int) { return 0; }
int TraderApiObject::ReqUserLoginSM(CThostFtdcReqUserLoginSMField*, int) { return 0; }

}  // namespace Veko::TraderApi
