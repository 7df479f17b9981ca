// The futures trader interface that TraderApiBridge (bin/libTraderApiBridge.so) implements for
// a trading host outside the terminal: the API object a host creates with
// CThostFtdcTraderApi::CreateFtdcTraderApi, the callback object it registers, and the records
// of ThostFtdcRecords.h.
//
// Threads: the host calls the API object from any of its threads. Callbacks arrive on the
// object's two threads, the connection thread and the local task thread, concurrently: the
// callback object must accept calls from both.
//
// The declarations are this project's own and follow the order of the virtual slots the
// bridge keeps; see traderapi/README.md on compatibility.
#pragma once

#include "ThostFtdcRecords.h"

#define THOST_TRADER_API_EXPORT __attribute__((visibility("default")))

enum THOST_TE_RESUME_TYPE {
    THOST_TERT_RESTART = 0,
    THOST_TERT_RESUME,
    THOST_TERT_QUICK,
    THOST_TERT_NONE,
};

// The host's callback object. Every callback does nothing unless the host overrides it.
class THOST_TRADER_API_EXPORT CThostFtdcTraderSpi {
public:
    virtual void OnFrontConnected() {}
    virtual void OnFrontDisconnected(int /*nReason*/) {}
    virtual void OnRspAuthenticate(CThostFtdcRspAuthenticateField * /*pRspAuthenticate*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspUserLogin(CThostFtdcRspUserLoginField * /*pRspUserLogin*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspUserLogout(CThostFtdcUserLogoutField * /*pUserLogout*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspUserPasswordUpdate(CThostFtdcUserPasswordUpdateField * /*pUserPasswordUpdate*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspTradingAccountPasswordUpdate(CThostFtdcTradingAccountPasswordUpdateField * /*pTradingAccountPasswordUpdate*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspOrderInsert(CThostFtdcInputOrderField * /*pInputOrder*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspParkedOrderInsert(CThostFtdcParkedOrderField * /*pParkedOrder*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspParkedOrderAction(CThostFtdcParkedOrderActionField * /*pParkedOrderAction*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspOrderAction(CThostFtdcInputOrderActionField * /*pInputOrderAction*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryMaxOrderVolume(CThostFtdcQryMaxOrderVolumeField * /*pQryMaxOrderVolume*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField * /*pSettlementInfoConfirm*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspRemoveParkedOrder(CThostFtdcRemoveParkedOrderField * /*pRemoveParkedOrder*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspRemoveParkedOrderAction(CThostFtdcRemoveParkedOrderActionField * /*pRemoveParkedOrderAction*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspExecOrderInsert(CThostFtdcInputExecOrderField * /*pInputExecOrder*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspExecOrderAction(CThostFtdcInputExecOrderActionField * /*pInputExecOrderAction*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspForQuoteInsert(CThostFtdcInputForQuoteField * /*pInputForQuote*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQuoteInsert(CThostFtdcInputQuoteField * /*pInputQuote*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQuoteAction(CThostFtdcInputQuoteActionField * /*pInputQuoteAction*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspBatchOrderAction(CThostFtdcInputBatchOrderActionField * /*pInputBatchOrderAction*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspOptionSelfCloseInsert(CThostFtdcInputOptionSelfCloseField * /*pInputOptionSelfClose*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspOptionSelfCloseAction(CThostFtdcInputOptionSelfCloseActionField * /*pInputOptionSelfCloseAction*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspCombActionInsert(CThostFtdcInputCombActionField * /*pInputCombAction*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryOrder(CThostFtdcOrderField * /*pOrder*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryTrade(CThostFtdcTradeField * /*pTrade*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryInvestorPosition(CThostFtdcInvestorPositionField * /*pInvestorPosition*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryTradingAccount(CThostFtdcTradingAccountField * /*pTradingAccount*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryInvestor(CThostFtdcInvestorField * /*pInvestor*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryTradingCode(CThostFtdcTradingCodeField * /*pTradingCode*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryInstrumentMarginRate(CThostFtdcInstrumentMarginRateField * /*pInstrumentMarginRate*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryInstrumentCommissionRate(CThostFtdcInstrumentCommissionRateField * /*pInstrumentCommissionRate*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryExchange(CThostFtdcExchangeField * /*pExchange*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryProduct(CThostFtdcProductField * /*pProduct*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryInstrument(CThostFtdcInstrumentField * /*pInstrument*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryDepthMarketData(CThostFtdcDepthMarketDataField * /*pDepthMarketData*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQrySettlementInfo(CThostFtdcSettlementInfoField * /*pSettlementInfo*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryTransferBank(CThostFtdcTransferBankField * /*pTransferBank*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryInvestorPositionDetail(CThostFtdcInvestorPositionDetailField * /*pInvestorPositionDetail*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryNotice(CThostFtdcNoticeField * /*pNotice*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQrySettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField * /*pSettlementInfoConfirm*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryInvestorPositionCombineDetail(CThostFtdcInvestorPositionCombineDetailField * /*pInvestorPositionCombineDetail*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryCFMMCTradingAccountKey(CThostFtdcCFMMCTradingAccountKeyField * /*pCFMMCTradingAccountKey*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryEWarrantOffset(CThostFtdcEWarrantOffsetField * /*pEWarrantOffset*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryInvestorProductGroupMargin(CThostFtdcInvestorProductGroupMarginField * /*pInvestorProductGroupMargin*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryExchangeMarginRate(CThostFtdcExchangeMarginRateField * /*pExchangeMarginRate*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryExchangeMarginRateAdjust(CThostFtdcExchangeMarginRateAdjustField * /*pExchangeMarginRateAdjust*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryExchangeRate(CThostFtdcExchangeRateField * /*pExchangeRate*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQrySecAgentACIDMap(CThostFtdcSecAgentACIDMapField * /*pSecAgentACIDMap*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryProductExchRate(CThostFtdcProductExchRateField * /*pProductExchRate*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryProductGroup(CThostFtdcProductGroupField * /*pProductGroup*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryMMInstrumentCommissionRate(CThostFtdcMMInstrumentCommissionRateField * /*pMMInstrumentCommissionRate*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryMMOptionInstrCommRate(CThostFtdcMMOptionInstrCommRateField * /*pMMOptionInstrCommRate*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryInstrumentOrderCommRate(CThostFtdcInstrumentOrderCommRateField * /*pInstrumentOrderCommRate*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQrySecAgentTradingAccount(CThostFtdcTradingAccountField * /*pTradingAccount*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQrySecAgentCheckMode(CThostFtdcSecAgentCheckModeField * /*pSecAgentCheckMode*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQrySecAgentTradeInfo(CThostFtdcSecAgentTradeInfoField * /*pSecAgentTradeInfo*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryOptionInstrTradeCost(CThostFtdcOptionInstrTradeCostField * /*pOptionInstrTradeCost*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryOptionInstrCommRate(CThostFtdcOptionInstrCommRateField * /*pOptionInstrCommRate*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryExecOrder(CThostFtdcExecOrderField * /*pExecOrder*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryForQuote(CThostFtdcForQuoteField * /*pForQuote*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryQuote(CThostFtdcQuoteField * /*pQuote*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryOptionSelfClose(CThostFtdcOptionSelfCloseField * /*pOptionSelfClose*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryInvestUnit(CThostFtdcInvestUnitField * /*pInvestUnit*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryCombInstrumentGuard(CThostFtdcCombInstrumentGuardField * /*pCombInstrumentGuard*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryCombAction(CThostFtdcCombActionField * /*pCombAction*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryTransferSerial(CThostFtdcTransferSerialField * /*pTransferSerial*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryAccountregister(CThostFtdcAccountregisterField * /*pAccountregister*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryContractBank(CThostFtdcContractBankField * /*pContractBank*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryParkedOrder(CThostFtdcParkedOrderField * /*pParkedOrder*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryParkedOrderAction(CThostFtdcParkedOrderActionField * /*pParkedOrderAction*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryTradingNotice(CThostFtdcTradingNoticeField * /*pTradingNotice*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryBrokerTradingParams(CThostFtdcBrokerTradingParamsField * /*pBrokerTradingParams*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryBrokerTradingAlgos(CThostFtdcBrokerTradingAlgosField * /*pBrokerTradingAlgos*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQueryCFMMCTradingAccountToken(CThostFtdcQueryCFMMCTradingAccountTokenField * /*pQueryCFMMCTradingAccountToken*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspFromBankToFutureByFuture(CThostFtdcReqTransferField * /*pReqTransfer*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspFromFutureToBankByFuture(CThostFtdcReqTransferField * /*pReqTransfer*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField * /*pReqQueryAccount*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryClassifiedInstrument(CThostFtdcInstrumentField * /*pInstrument*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryCombPromotionParam(CThostFtdcCombPromotionParamField * /*pCombPromotionParam*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryRiskSettleInvstPosition(CThostFtdcRiskSettleInvstPositionField * /*pRiskSettleInvstPosition*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRspQryRiskSettleProductStatus(CThostFtdcRiskSettleProductStatusField * /*pRiskSettleProductStatus*/, CThostFtdcRspInfoField * /*pRspInfo*/, int /*nRequestID*/, bool /*bIsLast*/) {}
    virtual void OnRtnOrder(CThostFtdcOrderField * /*pOrder*/) {}
    virtual void OnRtnTrade(CThostFtdcTradeField * /*pTrade*/) {}
    virtual void OnRtnInstrumentStatus(CThostFtdcInstrumentStatusField * /*pInstrumentStatus*/) {}
    virtual void OnRtnTradingNotice(CThostFtdcTradingNoticeInfoField * /*pTradingNoticeInfo*/) {}
    virtual void OnRtnFromBankToFutureByFuture(CThostFtdcRspTransferField * /*pRspTransfer*/) {}
    virtual void OnRtnFromFutureToBankByFuture(CThostFtdcRspTransferField * /*pRspTransfer*/) {}

    virtual ~CThostFtdcTraderSpi() {}
};

class THOST_TRADER_API_EXPORT CThostFtdcTraderApi {
public:
    // A new API object, or null when it cannot be made. The flow path is not used: the bridge
    // writes no flow files.
    static CThostFtdcTraderApi *CreateFtdcTraderApi(const char *pszFlowPath = "");
    static const char *GetApiVersion();

    CThostFtdcTraderApi(const CThostFtdcTraderApi &) = delete;
    CThostFtdcTraderApi &operator=(const CThostFtdcTraderApi &) = delete;

    virtual const char *GetSMCertAddr() = 0;
    // Stops both threads and frees the object; the pointer is not used afterwards.
    virtual void Release() = 0;
    virtual void Init() = 0;
    virtual int Join() = 0;
    virtual const char *GetTradingDay() = 0;
    // "tcp://host:port", or "socks4://", "socks5://" or "http://" followed by
    // "host:port/user:password@proxyhost:proxyport".
    virtual void RegisterFront(char *pszFrontAddress) = 0;
    virtual void RegisterNameServer(char *pszNsAddress) = 0;
    virtual void RegisterFensUserInfo(CThostFtdcFensUserInfoField *pFensUserInfo) = 0;
    virtual void RegisterSpi(CThostFtdcTraderSpi *pSpi) = 0;
    virtual void SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) = 0;
    virtual void SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) = 0;
    virtual int ReqAuthenticate(CThostFtdcReqAuthenticateField *pReqAuthenticate, int nRequestID) = 0;
    virtual int RegisterUserSystemInfo(CThostFtdcUserSystemInfoField *pUserSystemInfo) = 0;
    virtual int SubmitUserSystemInfo(CThostFtdcUserSystemInfoField *pUserSystemInfo) = 0;
    virtual int ReqUserLogin(CThostFtdcReqUserLoginField *pReqUserLogin, int nRequestID) = 0;
    virtual int ReqUserLogout(CThostFtdcUserLogoutField *pUserLogout, int nRequestID) = 0;
    virtual int ReqUserPasswordUpdate(CThostFtdcUserPasswordUpdateField *pUserPasswordUpdate, int nRequestID) = 0;
    virtual int ReqTradingAccountPasswordUpdate(CThostFtdcTradingAccountPasswordUpdateField *pTradingAccountPasswordUpdate, int nRequestID) = 0;
    virtual int ReqUserAuthMethod(CThostFtdcReqUserAuthMethodField *pReqUserAuthMethod, int nRequestID) = 0;
    virtual int ReqGenUserCaptcha(CThostFtdcReqGenUserCaptchaField *pReqGenUserCaptcha, int nRequestID) = 0;
    virtual int ReqGenUserText(CThostFtdcReqGenUserTextField *pReqGenUserText, int nRequestID) = 0;
    virtual int ReqUserLoginWithCaptcha(CThostFtdcReqUserLoginWithCaptchaField *pReqUserLoginWithCaptcha, int nRequestID) = 0;
    virtual int ReqUserLoginWithText(CThostFtdcReqUserLoginWithTextField *pReqUserLoginWithText, int nRequestID) = 0;
    virtual int ReqUserLoginWithOTP(CThostFtdcReqUserLoginWithOTPField *pReqUserLoginWithOTP, int nRequestID) = 0;
    virtual int ReqOrderInsert(CThostFtdcInputOrderField *pInputOrder, int nRequestID) = 0;
    virtual int ReqParkedOrderInsert(CThostFtdcParkedOrderField *pParkedOrder, int nRequestID) = 0;
    virtual int ReqParkedOrderAction(CThostFtdcParkedOrderActionField *pParkedOrderAction, int nRequestID) = 0;
    virtual int ReqOrderAction(CThostFtdcInputOrderActionField *pInputOrderAction, int nRequestID) = 0;
    virtual int ReqQryMaxOrderVolume(CThostFtdcQryMaxOrderVolumeField *pQryMaxOrderVolume, int nRequestID) = 0;
    virtual int ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField *pSettlementInfoConfirm, int nRequestID) = 0;
    virtual int ReqRemoveParkedOrder(CThostFtdcRemoveParkedOrderField *pRemoveParkedOrder, int nRequestID) = 0;
    virtual int ReqRemoveParkedOrderAction(CThostFtdcRemoveParkedOrderActionField *pRemoveParkedOrderAction, int nRequestID) = 0;
    virtual int ReqExecOrderInsert(CThostFtdcInputExecOrderField *pInputExecOrder, int nRequestID) = 0;
    virtual int ReqExecOrderAction(CThostFtdcInputExecOrderActionField *pInputExecOrderAction, int nRequestID) = 0;
    virtual int ReqForQuoteInsert(CThostFtdcInputForQuoteField *pInputForQuote, int nRequestID) = 0;
    virtual int ReqQuoteInsert(CThostFtdcInputQuoteField *pInputQuote, int nRequestID) = 0;
    virtual int ReqQuoteAction(CThostFtdcInputQuoteActionField *pInputQuoteAction, int nRequestID) = 0;
    virtual int ReqBatchOrderAction(CThostFtdcInputBatchOrderActionField *pInputBatchOrderAction, int nRequestID) = 0;
    virtual int ReqOptionSelfCloseInsert(CThostFtdcInputOptionSelfCloseField *pInputOptionSelfClose, int nRequestID) = 0;
    virtual int ReqOptionSelfCloseAction(CThostFtdcInputOptionSelfCloseActionField *pInputOptionSelfCloseAction, int nRequestID) = 0;
    virtual int ReqCombActionInsert(CThostFtdcInputCombActionField *pInputCombAction, int nRequestID) = 0;
    virtual int ReqQryOrder(CThostFtdcQryOrderField *pQryOrder, int nRequestID) = 0;
    virtual int ReqQryTrade(CThostFtdcQryTradeField *pQryTrade, int nRequestID) = 0;
    virtual int ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField *pQryInvestorPosition, int nRequestID) = 0;
    virtual int ReqQryTradingAccount(CThostFtdcQryTradingAccountField *pQryTradingAccount, int nRequestID) = 0;
    virtual int ReqQryInvestor(CThostFtdcQryInvestorField *pQryInvestor, int nRequestID) = 0;
    virtual int ReqQryTradingCode(CThostFtdcQryTradingCodeField *pQryTradingCode, int nRequestID) = 0;
    virtual int ReqQryInstrumentMarginRate(CThostFtdcQryInstrumentMarginRateField *pQryInstrumentMarginRate, int nRequestID) = 0;
    virtual int ReqQryInstrumentCommissionRate(CThostFtdcQryInstrumentCommissionRateField *pQryInstrumentCommissionRate, int nRequestID) = 0;
    virtual int ReqQryExchange(CThostFtdcQryExchangeField *pQryExchange, int nRequestID) = 0;
    virtual int ReqQryProduct(CThostFtdcQryProductField *pQryProduct, int nRequestID) = 0;
    virtual int ReqQryInstrument(CThostFtdcQryInstrumentField *pQryInstrument, int nRequestID) = 0;
    virtual int ReqQryDepthMarketData(CThostFtdcQryDepthMarketDataField *pQryDepthMarketData, int nRequestID) = 0;
    virtual int ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField *pQrySettlementInfo, int nRequestID) = 0;
    virtual int ReqQryTransferBank(CThostFtdcQryTransferBankField *pQryTransferBank, int nRequestID) = 0;
    virtual int ReqQryInvestorPositionDetail(CThostFtdcQryInvestorPositionDetailField *pQryInvestorPositionDetail, int nRequestID) = 0;
    virtual int ReqQryNotice(CThostFtdcQryNoticeField *pQryNotice, int nRequestID) = 0;
    virtual int ReqQrySettlementInfoConfirm(CThostFtdcQrySettlementInfoConfirmField *pQrySettlementInfoConfirm, int nRequestID) = 0;
    virtual int ReqQryInvestorPositionCombineDetail(CThostFtdcQryInvestorPositionCombineDetailField *pQryInvestorPositionCombineDetail, int nRequestID) = 0;
    virtual int ReqQryCFMMCTradingAccountKey(CThostFtdcQryCFMMCTradingAccountKeyField *pQryCFMMCTradingAccountKey, int nRequestID) = 0;
    virtual int ReqQryEWarrantOffset(CThostFtdcQryEWarrantOffsetField *pQryEWarrantOffset, int nRequestID) = 0;
    virtual int ReqQryInvestorProductGroupMargin(CThostFtdcQryInvestorProductGroupMarginField *pQryInvestorProductGroupMargin, int nRequestID) = 0;
    virtual int ReqQryExchangeMarginRate(CThostFtdcQryExchangeMarginRateField *pQryExchangeMarginRate, int nRequestID) = 0;
    virtual int ReqQryExchangeMarginRateAdjust(CThostFtdcQryExchangeMarginRateAdjustField *pQryExchangeMarginRateAdjust, int nRequestID) = 0;
    virtual int ReqQryExchangeRate(CThostFtdcQryExchangeRateField *pQryExchangeRate, int nRequestID) = 0;
    virtual int ReqQrySecAgentACIDMap(CThostFtdcQrySecAgentACIDMapField *pQrySecAgentACIDMap, int nRequestID) = 0;
    virtual int ReqQryProductExchRate(CThostFtdcQryProductExchRateField *pQryProductExchRate, int nRequestID) = 0;
    virtual int ReqQryProductGroup(CThostFtdcQryProductGroupField *pQryProductGroup, int nRequestID) = 0;
    virtual int ReqQryMMInstrumentCommissionRate(CThostFtdcQryMMInstrumentCommissionRateField *pQryMMInstrumentCommissionRate, int nRequestID) = 0;
    virtual int ReqQryMMOptionInstrCommRate(CThostFtdcQryMMOptionInstrCommRateField *pQryMMOptionInstrCommRate, int nRequestID) = 0;
    virtual int ReqQryInstrumentOrderCommRate(CThostFtdcQryInstrumentOrderCommRateField *pQryInstrumentOrderCommRate, int nRequestID) = 0;
    virtual int ReqQrySecAgentTradingAccount(CThostFtdcQryTradingAccountField *pQryTradingAccount, int nRequestID) = 0;
    virtual int ReqQrySecAgentCheckMode(CThostFtdcQrySecAgentCheckModeField *pQrySecAgentCheckMode, int nRequestID) = 0;
    virtual int ReqQrySecAgentTradeInfo(CThostFtdcQrySecAgentTradeInfoField *pQrySecAgentTradeInfo, int nRequestID) = 0;
    virtual int ReqQryOptionInstrTradeCost(CThostFtdcQryOptionInstrTradeCostField *pQryOptionInstrTradeCost, int nRequestID) = 0;
    virtual int ReqQryOptionInstrCommRate(CThostFtdcQryOptionInstrCommRateField *pQryOptionInstrCommRate, int nRequestID) = 0;
    virtual int ReqQryExecOrder(CThostFtdcQryExecOrderField *pQryExecOrder, int nRequestID) = 0;
    virtual int ReqQryForQuote(CThostFtdcQryForQuoteField *pQryForQuote, int nRequestID) = 0;
    virtual int ReqQryQuote(CThostFtdcQryQuoteField *pQryQuote, int nRequestID) = 0;
    virtual int ReqQryOptionSelfClose(CThostFtdcQryOptionSelfCloseField *pQryOptionSelfClose, int nRequestID) = 0;
    virtual int ReqQryInvestUnit(CThostFtdcQryInvestUnitField *pQryInvestUnit, int nRequestID) = 0;
    virtual int ReqQryCombInstrumentGuard(CThostFtdcQryCombInstrumentGuardField *pQryCombInstrumentGuard, int nRequestID) = 0;
    virtual int ReqQryCombAction(CThostFtdcQryCombActionField *pQryCombAction, int nRequestID) = 0;
    virtual int ReqQryTransferSerial(CThostFtdcQryTransferSerialField *pQryTransferSerial, int nRequestID) = 0;
    virtual int ReqQryAccountregister(CThostFtdcQryAccountregisterField *pQryAccountregister, int nRequestID) = 0;
    virtual int ReqQryContractBank(CThostFtdcQryContractBankField *pQryContractBank, int nRequestID) = 0;
    virtual int ReqQryParkedOrder(CThostFtdcQryParkedOrderField *pQryParkedOrder, int nRequestID) = 0;
    virtual int ReqQryParkedOrderAction(CThostFtdcQryParkedOrderActionField *pQryParkedOrderAction, int nRequestID) = 0;
    virtual int ReqQryTradingNotice(CThostFtdcQryTradingNoticeField *pQryTradingNotice, int nRequestID) = 0;
    virtual int ReqQryBrokerTradingParams(CThostFtdcQryBrokerTradingParamsField *pQryBrokerTradingParams, int nRequestID) = 0;
    virtual int ReqQryBrokerTradingAlgos(CThostFtdcQryBrokerTradingAlgosField *pQryBrokerTradingAlgos, int nRequestID) = 0;
    virtual int ReqQueryCFMMCTradingAccountToken(CThostFtdcQueryCFMMCTradingAccountTokenField *pQueryCFMMCTradingAccountToken, int nRequestID) = 0;
    virtual int ReqFromBankToFutureByFuture(CThostFtdcReqTransferField *pReqTransfer, int nRequestID) = 0;
    virtual int ReqFromFutureToBankByFuture(CThostFtdcReqTransferField *pReqTransfer, int nRequestID) = 0;
    virtual int ReqQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField *pReqQueryAccount, int nRequestID) = 0;
    virtual int ReqQryClassifiedInstrument(CThostFtdcQryClassifiedInstrumentField *pQryClassifiedInstrument, int nRequestID) = 0;
    virtual int ReqQryCombPromotionParam(CThostFtdcQryCombPromotionParamField *pQryCombPromotionParam, int nRequestID) = 0;
    virtual int ReqUserLoginSM(CThostFtdcReqUserLoginSMField *pReqUserLoginSM, int nRequestID) = 0;
    virtual int ReqQryRiskSettleInvstPosition(CThostFtdcQryRiskSettleInvstPositionField *pQryRiskSettleInvstPosition, int nRequestID) = 0;
    virtual int ReqQryRiskSettleProductStatus(CThostFtdcQryRiskSettleProductStatusField *pQryRiskSettleProductStatus, int nRequestID) = 0;

protected:
    CThostFtdcTraderApi() = default;
    // Defined here, so that a host that never links the library still has the class's type.
    virtual ~CThostFtdcTraderApi() {}
};
