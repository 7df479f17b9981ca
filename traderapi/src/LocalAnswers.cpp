// The answers of the local task thread to the requests the trade front does not serve: a fixed
// success, a refusal, or a record made from the request and the login answer.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "GbkTexts.h"
#include "RecordText.h"
#include "TraderApiObject.h"

namespace Veko::TraderApi {

namespace {

enum class InfoKind { None, Success, Refusal, NotSupported, Plain };

struct Reply {
    InfoKind kind;
    int refusal { 0 };
};

constexpr Reply kNoInfo { InfoKind::None };
constexpr Reply kSuccess { InfoKind::Success };
constexpr Reply kNotSupported { InfoKind::NotSupported };
constexpr Reply kPlain { InfoKind::Plain };
constexpr Reply Refusal(int number) { return { InfoKind::Refusal, number }; }

constexpr int kLocalRefusalId = 27;

CThostFtdcRspInfoField InfoOf(Reply reply)
{
    CThostFtdcRspInfoField info {};
    switch (reply.kind) {
    case InfoKind::Success:
        CopyText(info.ErrorMsg, Gbk::kCorrect);
        break;
    case InfoKind::Refusal:
        info.ErrorID = kLocalRefusalId;
        std::snprintf(info.ErrorMsg, sizeof(info.ErrorMsg), "%s (%i)", Gbk::kNotYetSupported, reply.refusal);
        break;
    case InfoKind::NotSupported:
        info.ErrorID = kLocalRefusalId;
        CopyText(info.ErrorMsg, Gbk::kUnsupported);
        break;
    case InfoKind::None:
    case InfoKind::Plain:
        break;
    }
    return info;
}

template <class Record>
using Callback = void (CThostFtdcTraderSpi::*)(Record*, CThostFtdcRspInfoField*, int, bool);

template <class Record>
Record PayloadAs(const LocalTask& task)
{
    static_assert(sizeof(Record) <= kLocalPayloadRoom);
    Record record;
    std::memcpy(static_cast<void*>(&record), task.Payload, sizeof(Record));
    return record;
}

template <class Record>
void Call(CThostFtdcTraderSpi& spi, Callback<Record> callback, Record* record, Reply reply, int requestId, bool isLast = true)
{
    CThostFtdcRspInfoField info = InfoOf(reply);
    (spi.*callback)(record, reply.kind == InfoKind::None ? nullptr : &info, requestId, isLast);
}

// The request itself goes back.
template <class Record>
void Echo(CThostFtdcTraderSpi& spi, const LocalTask& task, Callback<Record> callback, Reply reply)
{
    Record record = PayloadAs<Record>(task);
    Call(spi, callback, &record, reply, task.RequestID);
}

// No record goes back.
template <class Record>
void Empty(CThostFtdcTraderSpi& spi, const LocalTask& task, Callback<Record> callback, Reply reply)
{
    Call<Record>(spi, callback, nullptr, reply, task.RequestID);
}

void AnswerAuthenticate(CThostFtdcTraderSpi& spi, const LocalTask& task)
{
    const auto request = PayloadAs<CThostFtdcReqAuthenticateField>(task);
    CThostFtdcRspAuthenticateField answer {};
    CopyText(answer.BrokerID, TextOf(request.BrokerID));
    CopyText(answer.UserID, TextOf(request.UserID));
    CopyText(answer.UserProductInfo, TextOf(request.UserProductInfo));
    Call(spi, &CThostFtdcTraderSpi::OnRspAuthenticate, &answer, kSuccess, task.RequestID);
}

void AnswerTradingCodes(CThostFtdcTraderSpi& spi, const LocalTask& task)
{
    static constexpr const char* kExchanges[] = { "SHFE", "DCE", "CZCE", "CFFEX", "INE" };
    const auto request = PayloadAs<CThostFtdcQryTradingCodeField>(task);
    auto answer = [&](const char* exchange, bool isLast) {
        CThostFtdcTradingCodeField code {};
        CopyText(code.InvestorID, TextOf(request.InvestorID));
        CopyText(code.BrokerID, TextOf(request.BrokerID));
        CopyText(code.ExchangeID, exchange);
        WriteClientId(code.ClientID, TextOf(request.InvestorID));
        code.IsActive = 1;
        code.ClientIDType = '1';
        Call(spi, &CThostFtdcTraderSpi::OnRspQryTradingCode, &code, kSuccess, task.RequestID, isLast);
    };
    const std::string_view asked = TextOf(request.ExchangeID);
    if (asked.empty()) {
        for (const char* exchange : kExchanges) answer(exchange, exchange == kExchanges[4]);
        return;
    }
    for (const char* exchange : kExchanges) {
        if (!EqualsIgnoringCase(asked, exchange)) continue;
        answer(exchange, true);
        return;
    }
    Call<CThostFtdcTradingCodeField>(spi, &CThostFtdcTraderSpi::OnRspQryTradingCode, nullptr, kSuccess, task.RequestID);
}

void AnswerSettlementConfirm(CThostFtdcTraderSpi& spi, const LocalTask& task)
{
    const auto request = PayloadAs<CThostFtdcQrySettlementInfoConfirmField>(task);
    CThostFtdcSettlementInfoConfirmField answer {};
    CopyText(answer.BrokerID, TextOf(request.BrokerID));
    CopyText(answer.InvestorID, TextOf(request.InvestorID));
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    std::snprintf(answer.ConfirmDate, sizeof(answer.ConfirmDate), "%u%02u%02u", static_cast<unsigned>(local.tm_year + 1900),
                  static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday));
    std::snprintf(answer.ConfirmTime, sizeof(answer.ConfirmTime), "%02u:%02u:%02u", static_cast<unsigned>(local.tm_hour),
                  static_cast<unsigned>(local.tm_min), static_cast<unsigned>(local.tm_sec));
    Call(spi, &CThostFtdcTraderSpi::OnRspQrySettlementInfoConfirm, &answer, kSuccess, task.RequestID);
}

void AnswerTradingAlgorithms(CThostFtdcTraderSpi& spi, const LocalTask& task)
{
    const auto request = PayloadAs<CThostFtdcQryBrokerTradingAlgosField>(task);
    CThostFtdcBrokerTradingAlgosField answer {};
    CopyText(answer.BrokerID, TextOf(request.BrokerID));
    CopyText(answer.ExchangeID, TextOf(request.ExchangeID));
    CopyText(answer.InstrumentID, TextOf(request.InstrumentID));
    answer.HandlePositionAlgoID = '1';
    answer.FindMarginRateAlgoID = '1';
    answer.HandleTradingAccountAlgoID = '1';
    Call(spi, &CThostFtdcTraderSpi::OnRspQryBrokerTradingAlgos, &answer, kNoInfo, task.RequestID);
}

void AnswerInvestor(CThostFtdcTraderSpi& spi, const LocalTask& task, const LoginTexts& login)
{
    const auto request = PayloadAs<CThostFtdcQryInvestorField>(task);
    CThostFtdcInvestorField answer {};
    CopyText(answer.InvestorID, TextOf(request.InvestorID));
    CopyText(answer.InvestorName, TextOf(login.InvestorName));
    Call(spi, &CThostFtdcTraderSpi::OnRspQryInvestor, &answer, kPlain, task.RequestID);
}

}  // namespace

void TraderApiObject::AnswerLocalTask(CThostFtdcTraderSpi& spi, const LocalTask& task)
{
    using S = CThostFtdcTraderSpi;
    switch (task.Code) {
    case 3001: AnswerAuthenticate(spi, task); break;
    case 3002: Echo(spi, task, &S::OnRspParkedOrderInsert, Refusal(1)); break;
    case 3003: Echo(spi, task, &S::OnRspParkedOrderAction, Refusal(2)); break;
    case 3004: Echo(spi, task, &S::OnRspSettlementInfoConfirm, kSuccess); break;
    case 3005: Echo(spi, task, &S::OnRspRemoveParkedOrder, Refusal(3)); break;
    case 3006: Echo(spi, task, &S::OnRspRemoveParkedOrderAction, Refusal(4)); break;
    case 3007: AnswerTradingCodes(spi, task); break;
    case 3008: Empty(spi, task, &S::OnRspQryTransferBank, kNoInfo); break;
    case 3009: Empty(spi, task, &S::OnRspQryNotice, kNoInfo); break;
    case 3010: AnswerSettlementConfirm(spi, task); break;
    case 3012: Empty(spi, task, &S::OnRspQryCFMMCTradingAccountKey, kNoInfo); break;
    case 3013: Empty(spi, task, &S::OnRspQryEWarrantOffset, kNoInfo); break;
    case 3014: Empty(spi, task, &S::OnRspQryTransferSerial, kNoInfo); break;
    case 3015: Empty(spi, task, &S::OnRspQryAccountregister, kNoInfo); break;
    case 3016: Empty(spi, task, &S::OnRspQryContractBank, kNoInfo); break;
    case 3017: Empty(spi, task, &S::OnRspQryParkedOrder, kNoInfo); break;
    case 3018: Empty(spi, task, &S::OnRspQryParkedOrderAction, kNoInfo); break;
    case 3019: Empty(spi, task, &S::OnRspQryTradingNotice, kNoInfo); break;
    case 3020: AnswerTradingAlgorithms(spi, task); break;
    case 3021: Echo(spi, task, &S::OnRspFromBankToFutureByFuture, Refusal(5)); break;
    case 3022: Echo(spi, task, &S::OnRspFromFutureToBankByFuture, Refusal(6)); break;
    case 3023: Echo(spi, task, &S::OnRspQueryBankAccountMoneyByFuture, Refusal(7)); break;
    case 3024: AnswerInvestor(spi, task, CurrentLoginTexts()); break;
    case 3025: Empty(spi, task, &S::OnRspQryExchangeMarginRateAdjust, kSuccess); break;
    case 3026: Empty(spi, task, &S::OnRspQryInvestorProductGroupMargin, kSuccess); break;
    case 3027: Echo(spi, task, &S::OnRspQueryCFMMCTradingAccountToken, kNotSupported); break;
    case 3028: Empty(spi, task, &S::OnRspQryQuote, kSuccess); break;
    case 3029: Empty(spi, task, &S::OnRspQryForQuote, kSuccess); break;
    case 3030: Empty(spi, task, &S::OnRspQryExecOrder, kSuccess); break;
    case 3033: Empty(spi, task, &S::OnRspQrySecAgentACIDMap, kSuccess); break;
    case 3034: Empty(spi, task, &S::OnRspQryExchangeRate, kSuccess); break;
    case 3035: Empty(spi, task, &S::OnRspQryProduct, kSuccess); break;
    case 3036: Echo(spi, task, &S::OnRspQuoteAction, Refusal(8)); break;
    case 3037: Echo(spi, task, &S::OnRspQuoteInsert, Refusal(9)); break;
    case 3038: Echo(spi, task, &S::OnRspForQuoteInsert, Refusal(10)); break;
    case 3039: Echo(spi, task, &S::OnRspExecOrderAction, Refusal(11)); break;
    case 3040: Echo(spi, task, &S::OnRspExecOrderInsert, Refusal(12)); break;
    case 3041: Echo(spi, task, &S::OnRspBatchOrderAction, Refusal(13)); break;
    case 3042: Echo(spi, task, &S::OnRspCombActionInsert, Refusal(14)); break;
    case 3043: Empty(spi, task, &S::OnRspQryProductExchRate, Refusal(15)); break;
    case 3044: Empty(spi, task, &S::OnRspQryProductGroup, kNoInfo); break;
    case 3045: Empty(spi, task, &S::OnRspQryCombInstrumentGuard, Refusal(16)); break;
    case 3046: Empty(spi, task, &S::OnRspQryCombAction, Refusal(17)); break;
    case 3047: Empty(spi, task, &S::OnRspQryMMInstrumentCommissionRate, Refusal(18)); break;
    case 3048: Empty(spi, task, &S::OnRspQryMMOptionInstrCommRate, Refusal(19)); break;
    case 3049: Empty(spi, task, &S::OnRspQryInstrumentOrderCommRate, Refusal(20)); break;
    case 3050: Empty(spi, task, &S::OnRspQryOptionSelfClose, kSuccess); break;
    case 3051: Empty(spi, task, &S::OnRspQryInvestUnit, Refusal(22)); break;
    case 3052: Empty(spi, task, &S::OnRspQrySecAgentCheckMode, Refusal(23)); break;
    case 3053: Empty(spi, task, &S::OnRspQrySecAgentTradingAccount, Refusal(24)); break;
    case 3054: Empty(spi, task, &S::OnRspOptionSelfCloseAction, Refusal(25)); break;
    case 3055: Empty(spi, task, &S::OnRspOptionSelfCloseInsert, Refusal(26)); break;
    case 3056: Empty(spi, task, &S::OnRspQrySecAgentTradeInfo, Refusal(27)); break;
    case 3057: Empty(spi, task, &S::OnRspQryRiskSettleInvstPosition, kSuccess); break;
    case 3058: Empty(spi, task, &S::OnRspQryRiskSettleProductStatus, Refusal(29)); break;
    default: break;
    }
}

}  // namespace Veko::TraderApi
