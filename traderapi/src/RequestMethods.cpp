// The request methods of the API object: those the trade front serves, those the local task
// thread answers, and those that do nothing.
#include "TraderApiObject.h"

namespace Veko::TraderApi {

namespace {

constexpr int kNotConnected = -1;

}  // namespace

// Sent to the trade front as text records; without a connection they answer -1.
int TraderApiObject::ReqUserLogin(CThostFtdcReqUserLoginField*, int) { return kNotConnected; }
int TraderApiObject::ReqUserLogout(CThostFtdcUserLogoutField*, int) { return kNotConnected; }
int TraderApiObject::ReqUserPasswordUpdate(CThostFtdcUserPasswordUpdateField*, int) { return kNotConnected; }
int TraderApiObject::ReqTradingAccountPasswordUpdate(CThostFtdcTradingAccountPasswordUpdateField*, int) { return kNotConnected; }
int TraderApiObject::ReqOrderInsert(CThostFtdcInputOrderField*, int) { return kNotConnected; }
int TraderApiObject::ReqOrderAction(CThostFtdcInputOrderActionField*, int) { return kNotConnected; }
int TraderApiObject::ReqQryMaxOrderVolume(CThostFtdcQryMaxOrderVolumeField*, int) { return kNotConnected; }
int TraderApiObject::ReqQryOrder(CThostFtdcQryOrderField*, int) { return kNotConnected; }
int TraderApiObject::ReqQryTrade(CThostFtdcQryTradeField*, int) { return kNotConnected; }
int TraderApiObject::ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField*, int) { return kNotConnected; }
int TraderApiObject::ReqQryTradingAccount(CThostFtdcQryTradingAccountField*, int) { return kNotConnected; }
int TraderApiObject::ReqQryInstrumentMarginRate(CThostFtdcQryInstrumentMarginRateField*, int) { return kNotConnected; }
int TraderApiObject::ReqQryInstrumentCommissionRate(CThostFtdcQryInstrumentCommissionRateField*, int) { return kNotConnected; }
int TraderApiObject::ReqQryExchange(CThostFtdcQryExchangeField*, int) { return kNotConnected; }
int TraderApiObject::ReqQryInstrument(CThostFtdcQryInstrumentField*, int) { return kNotConnected; }
int TraderApiObject::ReqQryDepthMarketData(CThostFtdcQryDepthMarketDataField*, int) { return kNotConnected; }
int TraderApiObject::ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField*, int) { return kNotConnected; }
int TraderApiObject::ReqQryInvestorPositionDetail(CThostFtdcQryInvestorPositionDetailField*, int) { return kNotConnected; }
int TraderApiObject::ReqQryInvestorPositionCombineDetail(CThostFtdcQryInvestorPositionCombineDetailField*, int) { return kNotConnected; }
int TraderApiObject::ReqQryBrokerTradingParams(CThostFtdcQryBrokerTradingParamsField*, int) { return kNotConnected; }
int TraderApiObject::ReqQryExchangeMarginRate(CThostFtdcQryExchangeMarginRateField*, int) { return kNotConnected; }
int TraderApiObject::ReqQryOptionInstrCommRate(CThostFtdcQryOptionInstrCommRateField*, int) { return kNotConnected; }
int TraderApiObject::ReqQryOptionInstrTradeCost(CThostFtdcQryOptionInstrTradeCostField*, int) { return kNotConnected; }
int TraderApiObject::ReqQryClassifiedInstrument(CThostFtdcQryClassifiedInstrumentField*, int) { return kNotConnected; }
int TraderApiObject::ReqQryCombPromotionParam(CThostFtdcQryCombPromotionParamField*, int) { return kNotConnected; }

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
