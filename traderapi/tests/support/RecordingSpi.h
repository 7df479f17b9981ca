// A test host's callback object that records every callback: its name, a copy of its record
// (or none for a null one), its answer information, request id, bIsLast and the thread it came
// on. Tests wait for calls with a deadline.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ThostFtdcTraderApi.h"

namespace traderapitest {

struct SpiCall {
    std::string name;
    std::optional<std::vector<unsigned char>> record;  // none for a null record
    std::optional<CThostFtdcRspInfoField> info;        // none for a null information
    int requestId { 0 };
    bool isLast { false };
    int reason { 0 };  // OnFrontDisconnected
    std::thread::id thread;

    // The record as its type; the call must carry one of that size.
    template <class Record>
    Record As() const
    {
        Record value {};
        if (record && record->size() == sizeof(Record)) std::memcpy(static_cast<void*>(&value), record->data(), sizeof(Record));
        return value;
    }
};

class RecordingSpi : public CThostFtdcTraderSpi {
public:
    // Runs on the callback's thread after the call is recorded, outside the recorder's lock.
    std::function<void(const SpiCall&)> onCall;

    std::vector<SpiCall> Calls() const
    {
        std::lock_guard guard(m_lock);
        return m_calls;
    }

    void Clear()
    {
        std::lock_guard guard(m_lock);
        m_calls.clear();
    }

    // True when at least `count` calls arrived before the deadline.
    bool WaitForCalls(std::size_t count, std::chrono::milliseconds deadline = std::chrono::seconds(10)) const
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, deadline, [&] { return m_calls.size() >= count; });
    }

    void OnFrontConnected() override { Record(Named("OnFrontConnected")); }
    void OnFrontDisconnected(int nReason) override
    {
        SpiCall call = Named("OnFrontDisconnected");
        call.reason = nReason;
        Record(std::move(call));
    }

#define VEKO_RECORD_RSP(Name, Type)                                                                            \
    void Name(Type* record, CThostFtdcRspInfoField* info, int nRequestID, bool bIsLast) override              \
    {                                                                                                          \
        Record(Make(#Name, record, info, nRequestID, bIsLast));                                                \
    }
#define VEKO_RECORD_RTN(Name, Type)                                                                            \
    void Name(Type* record) override { Record(Make(#Name, record, nullptr, 0, true)); }

    VEKO_RECORD_RSP(OnRspAuthenticate, CThostFtdcRspAuthenticateField)
    VEKO_RECORD_RSP(OnRspUserLogin, CThostFtdcRspUserLoginField)
    VEKO_RECORD_RSP(OnRspUserLogout, CThostFtdcUserLogoutField)
    VEKO_RECORD_RSP(OnRspUserPasswordUpdate, CThostFtdcUserPasswordUpdateField)
    VEKO_RECORD_RSP(OnRspTradingAccountPasswordUpdate, CThostFtdcTradingAccountPasswordUpdateField)
    VEKO_RECORD_RSP(OnRspOrderInsert, CThostFtdcInputOrderField)
    VEKO_RECORD_RSP(OnRspParkedOrderInsert, CThostFtdcParkedOrderField)
    VEKO_RECORD_RSP(OnRspParkedOrderAction, CThostFtdcParkedOrderActionField)
    VEKO_RECORD_RSP(OnRspOrderAction, CThostFtdcInputOrderActionField)
    VEKO_RECORD_RSP(OnRspQryMaxOrderVolume, CThostFtdcQryMaxOrderVolumeField)
    VEKO_RECORD_RSP(OnRspSettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField)
    VEKO_RECORD_RSP(OnRspRemoveParkedOrder, CThostFtdcRemoveParkedOrderField)
    VEKO_RECORD_RSP(OnRspRemoveParkedOrderAction, CThostFtdcRemoveParkedOrderActionField)
    VEKO_RECORD_RSP(OnRspExecOrderInsert, CThostFtdcInputExecOrderField)
    VEKO_RECORD_RSP(OnRspExecOrderAction, CThostFtdcInputExecOrderActionField)
    VEKO_RECORD_RSP(OnRspForQuoteInsert, CThostFtdcInputForQuoteField)
    VEKO_RECORD_RSP(OnRspQuoteInsert, CThostFtdcInputQuoteField)
    VEKO_RECORD_RSP(OnRspQuoteAction, CThostFtdcInputQuoteActionField)
    VEKO_RECORD_RSP(OnRspBatchOrderAction, CThostFtdcInputBatchOrderActionField)
    VEKO_RECORD_RSP(OnRspOptionSelfCloseInsert, CThostFtdcInputOptionSelfCloseField)
    VEKO_RECORD_RSP(OnRspOptionSelfCloseAction, CThostFtdcInputOptionSelfCloseActionField)
    VEKO_RECORD_RSP(OnRspCombActionInsert, CThostFtdcInputCombActionField)
    VEKO_RECORD_RSP(OnRspQryOrder, CThostFtdcOrderField)
    VEKO_RECORD_RSP(OnRspQryTrade, CThostFtdcTradeField)
    VEKO_RECORD_RSP(OnRspQryInvestorPosition, CThostFtdcInvestorPositionField)
    VEKO_RECORD_RSP(OnRspQryTradingAccount, CThostFtdcTradingAccountField)
    VEKO_RECORD_RSP(OnRspQryInvestor, CThostFtdcInvestorField)
    VEKO_RECORD_RSP(OnRspQryTradingCode, CThostFtdcTradingCodeField)
    VEKO_RECORD_RSP(OnRspQryInstrumentMarginRate, CThostFtdcInstrumentMarginRateField)
    VEKO_RECORD_RSP(OnRspQryInstrumentCommissionRate, CThostFtdcInstrumentCommissionRateField)
    VEKO_RECORD_RSP(OnRspQryExchange, CThostFtdcExchangeField)
    VEKO_RECORD_RSP(OnRspQryProduct, CThostFtdcProductField)
    VEKO_RECORD_RSP(OnRspQryInstrument, CThostFtdcInstrumentField)
    VEKO_RECORD_RSP(OnRspQryDepthMarketData, CThostFtdcDepthMarketDataField)
    VEKO_RECORD_RSP(OnRspQrySettlementInfo, CThostFtdcSettlementInfoField)
    VEKO_RECORD_RSP(OnRspQryTransferBank, CThostFtdcTransferBankField)
    VEKO_RECORD_RSP(OnRspQryInvestorPositionDetail, CThostFtdcInvestorPositionDetailField)
    VEKO_RECORD_RSP(OnRspQryNotice, CThostFtdcNoticeField)
    VEKO_RECORD_RSP(OnRspQrySettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField)
    VEKO_RECORD_RSP(OnRspQryInvestorPositionCombineDetail, CThostFtdcInvestorPositionCombineDetailField)
    VEKO_RECORD_RSP(OnRspQryCFMMCTradingAccountKey, CThostFtdcCFMMCTradingAccountKeyField)
    VEKO_RECORD_RSP(OnRspQryEWarrantOffset, CThostFtdcEWarrantOffsetField)
    VEKO_RECORD_RSP(OnRspQryInvestorProductGroupMargin, CThostFtdcInvestorProductGroupMarginField)
    VEKO_RECORD_RSP(OnRspQryExchangeMarginRate, CThostFtdcExchangeMarginRateField)
    VEKO_RECORD_RSP(OnRspQryExchangeMarginRateAdjust, CThostFtdcExchangeMarginRateAdjustField)
    VEKO_RECORD_RSP(OnRspQryExchangeRate, CThostFtdcExchangeRateField)
    VEKO_RECORD_RSP(OnRspQrySecAgentACIDMap, CThostFtdcSecAgentACIDMapField)
    VEKO_RECORD_RSP(OnRspQryProductExchRate, CThostFtdcProductExchRateField)
    VEKO_RECORD_RSP(OnRspQryProductGroup, CThostFtdcProductGroupField)
    VEKO_RECORD_RSP(OnRspQryMMInstrumentCommissionRate, CThostFtdcMMInstrumentCommissionRateField)
    VEKO_RECORD_RSP(OnRspQryMMOptionInstrCommRate, CThostFtdcMMOptionInstrCommRateField)
    VEKO_RECORD_RSP(OnRspQryInstrumentOrderCommRate, CThostFtdcInstrumentOrderCommRateField)
    VEKO_RECORD_RSP(OnRspQrySecAgentTradingAccount, CThostFtdcTradingAccountField)
    VEKO_RECORD_RSP(OnRspQrySecAgentCheckMode, CThostFtdcSecAgentCheckModeField)
    VEKO_RECORD_RSP(OnRspQrySecAgentTradeInfo, CThostFtdcSecAgentTradeInfoField)
    VEKO_RECORD_RSP(OnRspQryOptionInstrTradeCost, CThostFtdcOptionInstrTradeCostField)
    VEKO_RECORD_RSP(OnRspQryOptionInstrCommRate, CThostFtdcOptionInstrCommRateField)
    VEKO_RECORD_RSP(OnRspQryExecOrder, CThostFtdcExecOrderField)
    VEKO_RECORD_RSP(OnRspQryForQuote, CThostFtdcForQuoteField)
    VEKO_RECORD_RSP(OnRspQryQuote, CThostFtdcQuoteField)
    VEKO_RECORD_RSP(OnRspQryOptionSelfClose, CThostFtdcOptionSelfCloseField)
    VEKO_RECORD_RSP(OnRspQryInvestUnit, CThostFtdcInvestUnitField)
    VEKO_RECORD_RSP(OnRspQryCombInstrumentGuard, CThostFtdcCombInstrumentGuardField)
    VEKO_RECORD_RSP(OnRspQryCombAction, CThostFtdcCombActionField)
    VEKO_RECORD_RSP(OnRspQryTransferSerial, CThostFtdcTransferSerialField)
    VEKO_RECORD_RSP(OnRspQryAccountregister, CThostFtdcAccountregisterField)
    VEKO_RECORD_RSP(OnRspQryContractBank, CThostFtdcContractBankField)
    VEKO_RECORD_RSP(OnRspQryParkedOrder, CThostFtdcParkedOrderField)
    VEKO_RECORD_RSP(OnRspQryParkedOrderAction, CThostFtdcParkedOrderActionField)
    VEKO_RECORD_RSP(OnRspQryTradingNotice, CThostFtdcTradingNoticeField)
    VEKO_RECORD_RSP(OnRspQryBrokerTradingParams, CThostFtdcBrokerTradingParamsField)
    VEKO_RECORD_RSP(OnRspQryBrokerTradingAlgos, CThostFtdcBrokerTradingAlgosField)
    VEKO_RECORD_RSP(OnRspQueryCFMMCTradingAccountToken, CThostFtdcQueryCFMMCTradingAccountTokenField)
    VEKO_RECORD_RSP(OnRspFromBankToFutureByFuture, CThostFtdcReqTransferField)
    VEKO_RECORD_RSP(OnRspFromFutureToBankByFuture, CThostFtdcReqTransferField)
    VEKO_RECORD_RSP(OnRspQueryBankAccountMoneyByFuture, CThostFtdcReqQueryAccountField)
    VEKO_RECORD_RSP(OnRspQryClassifiedInstrument, CThostFtdcInstrumentField)
    VEKO_RECORD_RSP(OnRspQryCombPromotionParam, CThostFtdcCombPromotionParamField)
    VEKO_RECORD_RSP(OnRspQryRiskSettleInvstPosition, CThostFtdcRiskSettleInvstPositionField)
    VEKO_RECORD_RSP(OnRspQryRiskSettleProductStatus, CThostFtdcRiskSettleProductStatusField)
    VEKO_RECORD_RTN(OnRtnOrder, CThostFtdcOrderField)
    VEKO_RECORD_RTN(OnRtnTrade, CThostFtdcTradeField)
    VEKO_RECORD_RTN(OnRtnInstrumentStatus, CThostFtdcInstrumentStatusField)
    VEKO_RECORD_RTN(OnRtnTradingNotice, CThostFtdcTradingNoticeInfoField)
    VEKO_RECORD_RTN(OnRtnFromBankToFutureByFuture, CThostFtdcRspTransferField)
    VEKO_RECORD_RTN(OnRtnFromFutureToBankByFuture, CThostFtdcRspTransferField)

#undef VEKO_RECORD_RSP
#undef VEKO_RECORD_RTN

private:
    static SpiCall Named(const char* name)
    {
        SpiCall call;
        call.name = name;
        return call;
    }

    template <class Type>
    static SpiCall Make(const char* name, const Type* record, const CThostFtdcRspInfoField* info, int requestId, bool isLast)
    {
        SpiCall call = Named(name);
        if (record) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(record);
            call.record.emplace(bytes, bytes + sizeof(Type));
        }
        if (info) call.info = *info;
        call.requestId = requestId;
        call.isLast = isLast;
        return call;
    }

    void Record(SpiCall call)
    {
        call.thread = std::this_thread::get_id();
        {
            std::lock_guard guard(m_lock);
            m_calls.push_back(call);
        }
        m_changed.notify_all();
        if (onCall) onCall(call);
    }

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<SpiCall> m_calls;
};

}  // namespace traderapitest
