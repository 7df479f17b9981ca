// The records of the futures trader interface that TraderApiBridge speaks to its host: each
// holds only the members the bridge fills or reads. Texts are zero-terminated single-byte or
// GBK texts in fixed-width fields; codes of one character are plain `char`s.
//
// The layouts are this project's own (see traderapi/README.md): a host must be built against
// this header, not against another of the same names.
#pragma once

// Every text member not given a width of its own: 80 bytes and the terminator.
#define THOST_FTDC_TEXT_SIZE 81
// Error texts of the answers: 80 bytes and the terminator.
#define THOST_FTDC_ERROR_TEXT_SIZE 81
// Settlement contents and trading-notice contents: 500 bytes and the terminator.
#define THOST_FTDC_CONTENT_SIZE 501
// A relayed terminal-information block: raw bytes, not a text.
#define THOST_FTDC_SYSTEM_INFO_SIZE 273

typedef char TThostFtdcText[THOST_FTDC_TEXT_SIZE];

struct CThostFtdcRspInfoField {
    int ErrorID;
    char ErrorMsg[THOST_FTDC_ERROR_TEXT_SIZE];
};

// Registration, authentication and login.

struct CThostFtdcFensUserInfoField {
};

struct CThostFtdcUserSystemInfoField {
    int ClientSystemInfoLen;
    char ClientSystemInfo[THOST_FTDC_SYSTEM_INFO_SIZE];
    TThostFtdcText ClientPublicIP;
    TThostFtdcText ClientAppID;
};

struct CThostFtdcReqAuthenticateField {
    TThostFtdcText BrokerID;
    TThostFtdcText UserID;
    TThostFtdcText UserProductInfo;
    TThostFtdcText AppID;
};

struct CThostFtdcRspAuthenticateField {
    TThostFtdcText BrokerID;
    TThostFtdcText UserID;
    TThostFtdcText UserProductInfo;
    TThostFtdcText AppID;
};

struct CThostFtdcReqUserLoginField {
    TThostFtdcText BrokerID;
    TThostFtdcText UserID;
    TThostFtdcText Password;
    TThostFtdcText UserProductInfo;
};

struct CThostFtdcRspUserLoginField {
    TThostFtdcText TradingDay;
    TThostFtdcText LoginTime;
    TThostFtdcText BrokerID;
    TThostFtdcText UserID;
    TThostFtdcText SystemName;
    int FrontID;
    int SessionID;
    TThostFtdcText MaxOrderRef;
    TThostFtdcText SHFETime;
    TThostFtdcText DCETime;
    TThostFtdcText CZCETime;
    TThostFtdcText FFEXTime;
    TThostFtdcText INETime;
};

struct CThostFtdcUserLogoutField {
    TThostFtdcText UserID;
};

struct CThostFtdcUserPasswordUpdateField {
    TThostFtdcText UserID;
    TThostFtdcText OldPassword;
    TThostFtdcText NewPassword;
};

struct CThostFtdcTradingAccountPasswordUpdateField {
    TThostFtdcText AccountID;
    TThostFtdcText OldPassword;
    TThostFtdcText NewPassword;
};

struct CThostFtdcReqUserAuthMethodField {
};

struct CThostFtdcReqGenUserCaptchaField {
};

struct CThostFtdcReqGenUserTextField {
};

struct CThostFtdcReqUserLoginWithCaptchaField {
};

struct CThostFtdcReqUserLoginWithTextField {
};

struct CThostFtdcReqUserLoginWithOTPField {
};

struct CThostFtdcReqUserLoginSMField {
};

// Orders and trades.

struct CThostFtdcInputOrderField {
    TThostFtdcText InvestorID;
    TThostFtdcText UserID;
    TThostFtdcText OrderRef;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    char Direction;
    TThostFtdcText CombOffsetFlag;
    TThostFtdcText CombHedgeFlag;
    int VolumeTotalOriginal;
    char OrderPriceType;
    double LimitPrice;
    int RequestID;
    char ForceCloseReason;
    char TimeCondition;
    TThostFtdcText GTDDate;
    char VolumeCondition;
    int MinVolume;
    char ContingentCondition;
    double StopPrice;
    int IsSwapOrder;
};

struct CThostFtdcInputOrderActionField {
    TThostFtdcText InvestorID;
    TThostFtdcText UserID;
    char ActionFlag;
    int FrontID;
    int SessionID;
    TThostFtdcText OrderRef;
    TThostFtdcText ExchangeID;
    TThostFtdcText OrderSysID;
    int VolumeChange;
    double LimitPrice;
    TThostFtdcText InstrumentID;
    int RequestID;
    int OrderActionRef;
};

struct CThostFtdcOrderField {
    TThostFtdcText InvestorID;
    TThostFtdcText UserID;
    TThostFtdcText ClientID;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    TThostFtdcText ExchangeInstID;
    TThostFtdcText OrderRef;
    TThostFtdcText OrderSysID;
    TThostFtdcText OrderLocalID;
    int BrokerOrderSeq;
    char OrderStatus;
    char OrderSubmitStatus;
    TThostFtdcText StatusMsg;
    char Direction;
    TThostFtdcText CombOffsetFlag;
    TThostFtdcText CombHedgeFlag;
    char OrderPriceType;
    double LimitPrice;
    int VolumeTotalOriginal;
    int VolumeTraded;
    int VolumeTotal;
    TThostFtdcText InsertDate;
    TThostFtdcText InsertTime;
    TThostFtdcText CancelTime;
    TThostFtdcText TradingDay;
    int RequestID;
    int FrontID;
    int SessionID;
    char ForceCloseReason;
    TThostFtdcText UserProductInfo;
    char TimeCondition;
    char VolumeCondition;
    int MinVolume;
    char ContingentCondition;
    double StopPrice;
    int IsSwapOrder;
    char OrderSource;
    char OrderType;
};

struct CThostFtdcTradeField {
    TThostFtdcText InvestorID;
    TThostFtdcText UserID;
    TThostFtdcText ClientID;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    TThostFtdcText ExchangeInstID;
    TThostFtdcText OrderRef;
    TThostFtdcText OrderSysID;
    TThostFtdcText OrderLocalID;
    int BrokerOrderSeq;
    TThostFtdcText TradeID;
    char Direction;
    char OffsetFlag;
    char HedgeFlag;
    double Price;
    int Volume;
    TThostFtdcText TradeDate;
    TThostFtdcText TradeTime;
    TThostFtdcText TradingDay;
    char TradeType;
    char TradingRole;
    char PriceSource;
    char TradeSource;
};

struct CThostFtdcQryMaxOrderVolumeField {
    TThostFtdcText InvestorID;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    char Direction;
    char OffsetFlag;
    char HedgeFlag;
    int MaxVolume;
};

struct CThostFtdcParkedOrderField {
};

struct CThostFtdcParkedOrderActionField {
};

struct CThostFtdcRemoveParkedOrderField {
};

struct CThostFtdcRemoveParkedOrderActionField {
};

struct CThostFtdcInputExecOrderField {
};

struct CThostFtdcInputExecOrderActionField {
};

struct CThostFtdcInputForQuoteField {
};

struct CThostFtdcInputQuoteField {
};

struct CThostFtdcInputQuoteActionField {
};

struct CThostFtdcInputBatchOrderActionField {
};

struct CThostFtdcInputOptionSelfCloseField {
};

struct CThostFtdcInputOptionSelfCloseActionField {
};

struct CThostFtdcInputCombActionField {
};

// Queries and their answers.

struct CThostFtdcQryOrderField {
    TThostFtdcText InvestorID;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    TThostFtdcText OrderSysID;
    TThostFtdcText InsertTimeStart;
    TThostFtdcText InsertTimeEnd;
};

struct CThostFtdcQryTradeField {
    TThostFtdcText InvestorID;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    TThostFtdcText TradeID;
    TThostFtdcText TradeTimeStart;
    TThostFtdcText TradeTimeEnd;
};

struct CThostFtdcQryInvestorPositionField {
    TThostFtdcText InvestorID;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
};

struct CThostFtdcInvestorPositionField {
    TThostFtdcText InvestorID;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    char PosiDirection;
    char HedgeFlag;
    char PositionDate;
    int Position;
    int TodayPosition;
    int LongFrozen;
    int ShortFrozen;
    double OpenCost;
    double PositionCost;
    double UseMargin;
    double ExchangeMargin;
    double PositionProfit;
    double PreSettlementPrice;
    double SettlementPrice;
    TThostFtdcText TradingDay;
    double MarginRateByMoney;
    double MarginRateByVolume;
    int TasPosition;
    double TasPositionCost;
};

struct CThostFtdcQryTradingAccountField {
    TThostFtdcText InvestorID;
};

struct CThostFtdcTradingAccountField {
    TThostFtdcText AccountID;
    TThostFtdcText TradingDay;
    TThostFtdcText CurrencyID;
    double PreBalance;
    double Balance;
    double Available;
    double CurrMargin;
    double FrozenMargin;
    double FrozenCommission;
    double FrozenCash;
    double Commission;
    double PositionProfit;
    double CloseProfit;
    double Deposit;
    double Withdraw;
    double Credit;
    double CashIn;
};

struct CThostFtdcQryInvestorField {
    TThostFtdcText InvestorID;
};

struct CThostFtdcInvestorField {
    TThostFtdcText InvestorID;
    TThostFtdcText InvestorName;
};

struct CThostFtdcQryTradingCodeField {
    TThostFtdcText BrokerID;
    TThostFtdcText InvestorID;
    TThostFtdcText ExchangeID;
};

struct CThostFtdcTradingCodeField {
    TThostFtdcText BrokerID;
    TThostFtdcText InvestorID;
    TThostFtdcText ExchangeID;
    TThostFtdcText ClientID;
    int IsActive;
    char ClientIDType;
};

struct CThostFtdcQryInstrumentMarginRateField {
    TThostFtdcText InvestorID;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    char HedgeFlag;
};

struct CThostFtdcInstrumentMarginRateField {
    TThostFtdcText InvestorID;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    char HedgeFlag;
    double LongMarginRatioByMoney;
    double LongMarginRatioByVolume;
    double ShortMarginRatioByMoney;
    double ShortMarginRatioByVolume;
};

struct CThostFtdcQryInstrumentCommissionRateField {
    TThostFtdcText InvestorID;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
};

struct CThostFtdcInstrumentCommissionRateField {
    TThostFtdcText InvestorID;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    double OpenRatioByMoney;
    double OpenRatioByVolume;
    double CloseRatioByMoney;
    double CloseRatioByVolume;
    double CloseTodayRatioByMoney;
    double CloseTodayRatioByVolume;
};

struct CThostFtdcQryExchangeField {
    TThostFtdcText ExchangeID;
};

struct CThostFtdcExchangeField {
    TThostFtdcText ExchangeID;
    TThostFtdcText ExchangeName;
    char ExchangeProperty;
};

struct CThostFtdcQryProductField {
};

struct CThostFtdcProductField {
};

struct CThostFtdcQryInstrumentField {
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    TThostFtdcText ProductID;
};

struct CThostFtdcInstrumentField {
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    TThostFtdcText ExchangeInstID;
    TThostFtdcText ProductID;
    TThostFtdcText InstrumentName;
    char ProductClass;
    int DeliveryYear;
    int DeliveryMonth;
    int MaxMarketOrderVolume;
    int MinMarketOrderVolume;
    int MaxLimitOrderVolume;
    int MinLimitOrderVolume;
    int VolumeMultiple;
    double PriceTick;
    TThostFtdcText CreateDate;
    TThostFtdcText OpenDate;
    TThostFtdcText ExpireDate;
    TThostFtdcText StartDelivDate;
    TThostFtdcText EndDelivDate;
    char InstLifePhase;
    int IsTrading;
    char PositionType;
    char PositionDateType;
    double LongMarginRatio;
    double ShortMarginRatio;
    char MaxMarginSideAlgorithm;
    TThostFtdcText UnderlyingInstrID;
    double StrikePrice;
    char OptionsType;
    double UnderlyingMultiple;
};

struct CThostFtdcQryDepthMarketDataField {
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
};

struct CThostFtdcDepthMarketDataField {
    TThostFtdcText TradingDay;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    TThostFtdcText ExchangeInstID;
    double LastPrice;
    double PreSettlementPrice;
    double PreClosePrice;
    double PreOpenInterest;
    double OpenPrice;
    double HighestPrice;
    double LowestPrice;
    int Volume;
    double Turnover;
    double OpenInterest;
    double ClosePrice;
    double SettlementPrice;
    double UpperLimitPrice;
    double LowerLimitPrice;
    double PreDelta;
    double CurrDelta;
    TThostFtdcText UpdateTime;
    int UpdateMillisec;
    double BidPrice1;
    int BidVolume1;
    double AskPrice1;
    int AskVolume1;
    double BidPrice2;
    int BidVolume2;
    double AskPrice2;
    int AskVolume2;
    double BidPrice3;
    int BidVolume3;
    double AskPrice3;
    int AskVolume3;
    double BidPrice4;
    int BidVolume4;
    double AskPrice4;
    int AskVolume4;
    double BidPrice5;
    int BidVolume5;
    double AskPrice5;
    int AskVolume5;
    double AveragePrice;
};

struct CThostFtdcQrySettlementInfoField {
    TThostFtdcText InvestorID;
    TThostFtdcText TradingDay;
};

struct CThostFtdcSettlementInfoField {
    TThostFtdcText InvestorID;
    char Content[THOST_FTDC_CONTENT_SIZE];
};

struct CThostFtdcQryTransferBankField {
};

struct CThostFtdcTransferBankField {
};

struct CThostFtdcQryInvestorPositionDetailField {
    TThostFtdcText InvestorID;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
};

struct CThostFtdcInvestorPositionDetailField {
    TThostFtdcText InvestorID;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    char HedgeFlag;
    char Direction;
    TThostFtdcText OpenDate;
    TThostFtdcText TradeID;
    int Volume;
    double OpenPrice;
    TThostFtdcText TradingDay;
    char TradeType;
    double CloseProfitByDate;
    double CloseProfitByTrade;
    double PositionProfitByDate;
    double PositionProfitByTrade;
    double Margin;
    double ExchMargin;
    double MarginRateByMoney;
    double MarginRateByVolume;
    double LastSettlementPrice;
    double SettlementPrice;
    int CloseVolume;
    double CloseAmount;
    char SpecPosiType;
};

struct CThostFtdcQryNoticeField {
};

struct CThostFtdcNoticeField {
};

struct CThostFtdcSettlementInfoConfirmField {
    TThostFtdcText BrokerID;
    TThostFtdcText InvestorID;
    TThostFtdcText ConfirmDate;
    TThostFtdcText ConfirmTime;
};

struct CThostFtdcQrySettlementInfoConfirmField {
    TThostFtdcText BrokerID;
    TThostFtdcText InvestorID;
};

struct CThostFtdcQryInvestorPositionCombineDetailField {
    TThostFtdcText InvestorID;
    TThostFtdcText ExchangeID;
    TThostFtdcText CombInstrumentID;
};

struct CThostFtdcInvestorPositionCombineDetailField {
    TThostFtdcText InvestorID;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    TThostFtdcText TradingDay;
    TThostFtdcText OpenDate;
    TThostFtdcText ComTradeID;
    TThostFtdcText TradeID;
    char HedgeFlag;
    char Direction;
    int TotalAmt;
    double Margin;
    double ExchMargin;
    double MarginRateByMoney;
    double MarginRateByVolume;
    int LegID;
    int LegMultiple;
    TThostFtdcText CombInstrumentID;
};

struct CThostFtdcQryCFMMCTradingAccountKeyField {
};

struct CThostFtdcCFMMCTradingAccountKeyField {
};

struct CThostFtdcQryEWarrantOffsetField {
};

struct CThostFtdcEWarrantOffsetField {
};

struct CThostFtdcQryInvestorProductGroupMarginField {
};

struct CThostFtdcInvestorProductGroupMarginField {
};

struct CThostFtdcQryExchangeMarginRateField {
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    char HedgeFlag;
};

struct CThostFtdcExchangeMarginRateField {
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    char HedgeFlag;
    double LongMarginRatioByMoney;
    double LongMarginRatioByVolume;
    double ShortMarginRatioByMoney;
    double ShortMarginRatioByVolume;
};

struct CThostFtdcQryExchangeMarginRateAdjustField {
};

struct CThostFtdcExchangeMarginRateAdjustField {
};

struct CThostFtdcQryExchangeRateField {
};

struct CThostFtdcExchangeRateField {
};

struct CThostFtdcQrySecAgentACIDMapField {
};

struct CThostFtdcSecAgentACIDMapField {
};

struct CThostFtdcQryProductExchRateField {
};

struct CThostFtdcProductExchRateField {
};

struct CThostFtdcQryProductGroupField {
};

struct CThostFtdcProductGroupField {
};

struct CThostFtdcQryMMInstrumentCommissionRateField {
};

struct CThostFtdcMMInstrumentCommissionRateField {
};

struct CThostFtdcQryMMOptionInstrCommRateField {
};

struct CThostFtdcMMOptionInstrCommRateField {
};

struct CThostFtdcQryInstrumentOrderCommRateField {
};

struct CThostFtdcInstrumentOrderCommRateField {
};

struct CThostFtdcQrySecAgentCheckModeField {
};

struct CThostFtdcSecAgentCheckModeField {
};

struct CThostFtdcQrySecAgentTradeInfoField {
};

struct CThostFtdcSecAgentTradeInfoField {
};

struct CThostFtdcQryOptionInstrTradeCostField {
    TThostFtdcText InvestorID;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    char HedgeFlag;
    double InputPrice;
};

struct CThostFtdcOptionInstrTradeCostField {
    TThostFtdcText InvestorID;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    char HedgeFlag;
    double FixedMargin;
    double ExchFixedMargin;
    double Royalty;
};

struct CThostFtdcQryOptionInstrCommRateField {
    TThostFtdcText InvestorID;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
};

struct CThostFtdcOptionInstrCommRateField {
    TThostFtdcText InvestorID;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    double OpenRatioByMoney;
    double OpenRatioByVolume;
    double CloseRatioByMoney;
    double CloseRatioByVolume;
    double CloseTodayRatioByMoney;
    double CloseTodayRatioByVolume;
    double StrikeRatioByMoney;
    double StrikeRatioByVolume;
};

struct CThostFtdcQryExecOrderField {
};

struct CThostFtdcExecOrderField {
};

struct CThostFtdcQryForQuoteField {
};

struct CThostFtdcForQuoteField {
};

struct CThostFtdcQryQuoteField {
};

struct CThostFtdcQuoteField {
};

struct CThostFtdcQryOptionSelfCloseField {
};

struct CThostFtdcOptionSelfCloseField {
};

struct CThostFtdcQryInvestUnitField {
};

struct CThostFtdcInvestUnitField {
};

struct CThostFtdcQryCombInstrumentGuardField {
};

struct CThostFtdcCombInstrumentGuardField {
};

struct CThostFtdcQryCombActionField {
};

struct CThostFtdcCombActionField {
};

struct CThostFtdcQryTransferSerialField {
};

struct CThostFtdcTransferSerialField {
};

struct CThostFtdcQryAccountregisterField {
};

struct CThostFtdcAccountregisterField {
};

struct CThostFtdcQryContractBankField {
};

struct CThostFtdcContractBankField {
};

struct CThostFtdcQryParkedOrderField {
};

struct CThostFtdcQryParkedOrderActionField {
};

struct CThostFtdcQryTradingNoticeField {
};

struct CThostFtdcTradingNoticeField {
};

struct CThostFtdcQryBrokerTradingParamsField {
    TThostFtdcText InvestorID;
    TThostFtdcText CurrencyID;
};

struct CThostFtdcBrokerTradingParamsField {
    TThostFtdcText InvestorID;
    char MarginPriceType;
    char Algorithm;
    char AvailIncludeCloseProfit;
    TThostFtdcText CurrencyID;
    char OptionRoyaltyPriceType;
};

struct CThostFtdcQryBrokerTradingAlgosField {
    TThostFtdcText BrokerID;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
};

struct CThostFtdcBrokerTradingAlgosField {
    TThostFtdcText BrokerID;
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    char HandlePositionAlgoID;
    char FindMarginRateAlgoID;
    char HandleTradingAccountAlgoID;
};

struct CThostFtdcQueryCFMMCTradingAccountTokenField {
};

struct CThostFtdcReqTransferField {
};

struct CThostFtdcReqQueryAccountField {
};

struct CThostFtdcRspTransferField {
    TThostFtdcText TradeCode;
    TThostFtdcText TradeDate;
    TThostFtdcText TradeTime;
    TThostFtdcText TradingDay;
    TThostFtdcText AccountID;
    TThostFtdcText CurrencyID;
    double TradeAmount;
};

struct CThostFtdcQryClassifiedInstrumentField {
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    TThostFtdcText ProductID;
    char TradingType;
    char ClassType;
};

struct CThostFtdcQryCombPromotionParamField {
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
};

struct CThostFtdcCombPromotionParamField {
    TThostFtdcText ExchangeID;
    TThostFtdcText InstrumentID;
    TThostFtdcText CombHedgeFlag;
    double Xparameter;
};

struct CThostFtdcQryRiskSettleInvstPositionField {
};

struct CThostFtdcRiskSettleInvstPositionField {
};

struct CThostFtdcQryRiskSettleProductStatusField {
};

struct CThostFtdcRiskSettleProductStatusField {
};

// Pushes.

struct CThostFtdcInstrumentStatusField {
    TThostFtdcText ExchangeID;
    TThostFtdcText ExchangeInstID;
    TThostFtdcText SettlementGroupID;
    TThostFtdcText InstrumentID;
    char InstrumentStatus;
    int TradingSegmentSN;
    TThostFtdcText EnterTime;
    char EnterReason;
};

struct CThostFtdcTradingNoticeInfoField {
    TThostFtdcText InvestorID;
    TThostFtdcText SendTime;
    char FieldContent[THOST_FTDC_CONTENT_SIZE];
    int SequenceNo;
};
