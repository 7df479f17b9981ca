#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TraderApiObject.h"
#include "support/GbkText.h"
#include "support/RecordingSpi.h"

namespace {

using namespace Veko::TraderApi;
using traderapitest::Gbk;
using traderapitest::RecordingSpi;
using traderapitest::SpiCall;

// An API object with a recording callback object, released at the end of the test.
class LocalAnswers : public testing::Test {
protected:
    LocalAnswers() { m_api->RegisterSpi(&m_spi); }
    ~LocalAnswers() override { m_api->Release(); }

    std::vector<SpiCall> WaitForCalls(std::size_t count)
    {
        EXPECT_TRUE(m_spi.WaitForCalls(count)) << "only " << m_spi.Calls().size() << " calls";
        return m_spi.Calls();
    }

    RecordingSpi m_spi;
    TraderApiObject* m_api { new TraderApiObject() };
};

struct Info {
    bool present { false };
    int errorId { 0 };
    std::string text;
};

Info NoInfo() { return {}; }
Info Success() { return { true, 0, Gbk("正确") }; }
Info Plain() { return { true, 0, "" }; }
Info NotSupported() { return { true, 27, Gbk("不支持的功能") }; }
Info Refusal(int number) { return { true, 27, Gbk("暂不支持此功能 (" + std::to_string(number) + ")") }; }

void ExpectInfo(const SpiCall& call, const Info& expected)
{
    ASSERT_EQ(call.info.has_value(), expected.present) << call.name;
    if (!expected.present) return;
    EXPECT_EQ(call.info->ErrorID, expected.errorId) << call.name;
    EXPECT_EQ(std::string(call.info->ErrorMsg), expected.text) << call.name;
}

enum class Data { None, Request, Made };

struct LocalCase {
    const char* method;
    std::function<int(CThostFtdcTraderApi&, int)> request;
    const char* callback;
    Data data;
    Info info;
    std::size_t answers;
};

#define LOCAL_ROW(Method, Record, Callback, DataKind, InfoKind, Answers)                                       \
    LocalCase {                                                                                                \
        #Method, [](CThostFtdcTraderApi& api, int id) {                                                        \
            Record record {};                                                                                  \
            return api.Method(&record, id);                                                                    \
        },                                                                                                     \
        Callback, DataKind, InfoKind, Answers                                                                  \
    }

class EveryLocalRequest : public LocalAnswers, public testing::WithParamInterface<LocalCase> {};

TEST_P(EveryLocalRequest, IsAnsweredOnTheLocalTaskThread)
{
    const LocalCase& c = GetParam();
    m_api->Init();
    EXPECT_EQ(c.request(*m_api, 77), 0);
    const auto calls = WaitForCalls(c.answers);
    ASSERT_EQ(calls.size(), c.answers);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const SpiCall& call = calls[i];
        EXPECT_EQ(call.name, c.callback);
        EXPECT_EQ(call.requestId, 77);
        EXPECT_EQ(call.isLast, i + 1 == calls.size());
        EXPECT_NE(call.thread, std::this_thread::get_id());
        EXPECT_EQ(call.record.has_value(), c.data != Data::None) << call.name;
        ExpectInfo(call, c.info);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EveryLocalRequest, testing::Values(
    LOCAL_ROW(ReqParkedOrderInsert, CThostFtdcParkedOrderField, "OnRspParkedOrderInsert", Data::Request, Refusal(1), 1),
    LOCAL_ROW(ReqParkedOrderAction, CThostFtdcParkedOrderActionField, "OnRspParkedOrderAction", Data::Request, Refusal(2), 1),
    LOCAL_ROW(ReqSettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField, "OnRspSettlementInfoConfirm", Data::Request, Success(), 1),
    LOCAL_ROW(ReqRemoveParkedOrder, CThostFtdcRemoveParkedOrderField, "OnRspRemoveParkedOrder", Data::Request, Refusal(3), 1),
    LOCAL_ROW(ReqRemoveParkedOrderAction, CThostFtdcRemoveParkedOrderActionField, "OnRspRemoveParkedOrderAction", Data::Request, Refusal(4), 1),
    LOCAL_ROW(ReqQryTransferBank, CThostFtdcQryTransferBankField, "OnRspQryTransferBank", Data::None, NoInfo(), 1),
    LOCAL_ROW(ReqQryNotice, CThostFtdcQryNoticeField, "OnRspQryNotice", Data::None, NoInfo(), 1),
    LOCAL_ROW(ReqQrySettlementInfoConfirm, CThostFtdcQrySettlementInfoConfirmField, "OnRspQrySettlementInfoConfirm", Data::Made, Success(), 1),
    LOCAL_ROW(ReqQryCFMMCTradingAccountKey, CThostFtdcQryCFMMCTradingAccountKeyField, "OnRspQryCFMMCTradingAccountKey", Data::None, NoInfo(), 1),
    LOCAL_ROW(ReqQryEWarrantOffset, CThostFtdcQryEWarrantOffsetField, "OnRspQryEWarrantOffset", Data::None, NoInfo(), 1),
    LOCAL_ROW(ReqQryTransferSerial, CThostFtdcQryTransferSerialField, "OnRspQryTransferSerial", Data::None, NoInfo(), 1),
    LOCAL_ROW(ReqQryAccountregister, CThostFtdcQryAccountregisterField, "OnRspQryAccountregister", Data::None, NoInfo(), 1),
    LOCAL_ROW(ReqQryContractBank, CThostFtdcQryContractBankField, "OnRspQryContractBank", Data::None, NoInfo(), 1),
    LOCAL_ROW(ReqQryParkedOrder, CThostFtdcQryParkedOrderField, "OnRspQryParkedOrder", Data::None, NoInfo(), 1),
    LOCAL_ROW(ReqQryParkedOrderAction, CThostFtdcQryParkedOrderActionField, "OnRspQryParkedOrderAction", Data::None, NoInfo(), 1),
    LOCAL_ROW(ReqQryTradingNotice, CThostFtdcQryTradingNoticeField, "OnRspQryTradingNotice", Data::None, NoInfo(), 1),
    LOCAL_ROW(ReqQryBrokerTradingAlgos, CThostFtdcQryBrokerTradingAlgosField, "OnRspQryBrokerTradingAlgos", Data::Made, NoInfo(), 1),
    LOCAL_ROW(ReqFromBankToFutureByFuture, CThostFtdcReqTransferField, "OnRspFromBankToFutureByFuture", Data::Request, Refusal(5), 1),
    LOCAL_ROW(ReqFromFutureToBankByFuture, CThostFtdcReqTransferField, "OnRspFromFutureToBankByFuture", Data::Request, Refusal(6), 1),
    LOCAL_ROW(ReqQueryBankAccountMoneyByFuture, CThostFtdcReqQueryAccountField, "OnRspQueryBankAccountMoneyByFuture", Data::Request, Refusal(7), 1),
    LOCAL_ROW(ReqQryInvestor, CThostFtdcQryInvestorField, "OnRspQryInvestor", Data::Made, Plain(), 1),
    LOCAL_ROW(ReqQryExchangeMarginRateAdjust, CThostFtdcQryExchangeMarginRateAdjustField, "OnRspQryExchangeMarginRateAdjust", Data::None, Success(), 1),
    LOCAL_ROW(ReqQryInvestorProductGroupMargin, CThostFtdcQryInvestorProductGroupMarginField, "OnRspQryInvestorProductGroupMargin", Data::None, Success(), 1),
    LOCAL_ROW(ReqQueryCFMMCTradingAccountToken, CThostFtdcQueryCFMMCTradingAccountTokenField, "OnRspQueryCFMMCTradingAccountToken", Data::Request, NotSupported(), 1),
    LOCAL_ROW(ReqQryQuote, CThostFtdcQryQuoteField, "OnRspQryQuote", Data::None, Success(), 1),
    LOCAL_ROW(ReqQryForQuote, CThostFtdcQryForQuoteField, "OnRspQryForQuote", Data::None, Success(), 1),
    LOCAL_ROW(ReqQryExecOrder, CThostFtdcQryExecOrderField, "OnRspQryExecOrder", Data::None, Success(), 1),
    LOCAL_ROW(ReqQrySecAgentACIDMap, CThostFtdcQrySecAgentACIDMapField, "OnRspQrySecAgentACIDMap", Data::None, Success(), 1),
    LOCAL_ROW(ReqQryExchangeRate, CThostFtdcQryExchangeRateField, "OnRspQryExchangeRate", Data::None, Success(), 1),
    LOCAL_ROW(ReqQryProduct, CThostFtdcQryProductField, "OnRspQryProduct", Data::None, Success(), 1),
    LOCAL_ROW(ReqQuoteAction, CThostFtdcInputQuoteActionField, "OnRspQuoteAction", Data::Request, Refusal(8), 1),
    LOCAL_ROW(ReqQuoteInsert, CThostFtdcInputQuoteField, "OnRspQuoteInsert", Data::Request, Refusal(9), 1),
    LOCAL_ROW(ReqForQuoteInsert, CThostFtdcInputForQuoteField, "OnRspForQuoteInsert", Data::Request, Refusal(10), 1),
    LOCAL_ROW(ReqExecOrderAction, CThostFtdcInputExecOrderActionField, "OnRspExecOrderAction", Data::Request, Refusal(11), 1),
    LOCAL_ROW(ReqExecOrderInsert, CThostFtdcInputExecOrderField, "OnRspExecOrderInsert", Data::Request, Refusal(12), 1),
    LOCAL_ROW(ReqBatchOrderAction, CThostFtdcInputBatchOrderActionField, "OnRspBatchOrderAction", Data::Request, Refusal(13), 1),
    LOCAL_ROW(ReqCombActionInsert, CThostFtdcInputCombActionField, "OnRspCombActionInsert", Data::Request, Refusal(14), 1),
    LOCAL_ROW(ReqQryProductExchRate, CThostFtdcQryProductExchRateField, "OnRspQryProductExchRate", Data::None, Refusal(15), 1),
    LOCAL_ROW(ReqQryProductGroup, CThostFtdcQryProductGroupField, "OnRspQryProductGroup", Data::None, NoInfo(), 1),
    LOCAL_ROW(ReqQryCombInstrumentGuard, CThostFtdcQryCombInstrumentGuardField, "OnRspQryCombInstrumentGuard", Data::None, Refusal(16), 1),
    LOCAL_ROW(ReqQryCombAction, CThostFtdcQryCombActionField, "OnRspQryCombAction", Data::None, Refusal(17), 1),
    LOCAL_ROW(ReqQryMMInstrumentCommissionRate, CThostFtdcQryMMInstrumentCommissionRateField, "OnRspQryMMInstrumentCommissionRate", Data::None, Refusal(18), 1),
    LOCAL_ROW(ReqQryMMOptionInstrCommRate, CThostFtdcQryMMOptionInstrCommRateField, "OnRspQryMMOptionInstrCommRate", Data::None, Refusal(19), 1),
    LOCAL_ROW(ReqQryInstrumentOrderCommRate, CThostFtdcQryInstrumentOrderCommRateField, "OnRspQryInstrumentOrderCommRate", Data::None, Refusal(20), 1),
    LOCAL_ROW(ReqQryOptionSelfClose, CThostFtdcQryOptionSelfCloseField, "OnRspQryOptionSelfClose", Data::None, Success(), 1),
    LOCAL_ROW(ReqQryInvestUnit, CThostFtdcQryInvestUnitField, "OnRspQryInvestUnit", Data::None, Refusal(22), 1),
    LOCAL_ROW(ReqQrySecAgentCheckMode, CThostFtdcQrySecAgentCheckModeField, "OnRspQrySecAgentCheckMode", Data::None, Refusal(23), 1),
    LOCAL_ROW(ReqQrySecAgentTradingAccount, CThostFtdcQryTradingAccountField, "OnRspQrySecAgentTradingAccount", Data::None, Refusal(24), 1),
    LOCAL_ROW(ReqOptionSelfCloseAction, CThostFtdcInputOptionSelfCloseActionField, "OnRspOptionSelfCloseAction", Data::None, Refusal(25), 1),
    LOCAL_ROW(ReqOptionSelfCloseInsert, CThostFtdcInputOptionSelfCloseField, "OnRspOptionSelfCloseInsert", Data::None, Refusal(26), 1),
    LOCAL_ROW(ReqQrySecAgentTradeInfo, CThostFtdcQrySecAgentTradeInfoField, "OnRspQrySecAgentTradeInfo", Data::None, Refusal(27), 1),
    LOCAL_ROW(ReqQryRiskSettleInvstPosition, CThostFtdcQryRiskSettleInvstPositionField, "OnRspQryRiskSettleInvstPosition", Data::None, Success(), 1),
    LOCAL_ROW(ReqQryRiskSettleProductStatus, CThostFtdcQryRiskSettleProductStatusField, "OnRspQryRiskSettleProductStatus", Data::None, Refusal(29), 1),
    LOCAL_ROW(ReqAuthenticate, CThostFtdcReqAuthenticateField, "OnRspAuthenticate", Data::Made, Success(), 1),
    LOCAL_ROW(ReqQryTradingCode, CThostFtdcQryTradingCodeField, "OnRspQryTradingCode", Data::Made, Success(), 5)
    ), [](const testing::TestParamInfo<LocalCase>& info) { return std::string(info.param.method); });

CThostFtdcQryTradingCodeField TradingCodeQuery(const char* exchange)
{
    CThostFtdcQryTradingCodeField query {};
    std::strcpy(query.BrokerID, "9999");
    std::strcpy(query.InvestorID, "-0012345");
    std::strcpy(query.ExchangeID, exchange);
    return query;
}

TEST_F(LocalAnswers, TradingCodesForEveryExchangeWhenNoneIsNamed)
{
    m_api->Init();
    auto query = TradingCodeQuery("");
    ASSERT_EQ(m_api->ReqQryTradingCode(&query, 3), 0);
    const auto calls = WaitForCalls(5);
    ASSERT_EQ(calls.size(), 5u);
    const char* exchanges[] = { "SHFE", "DCE", "CZCE", "CFFEX", "INE" };
    for (int i = 0; i < 5; ++i) {
        const auto code = calls[i].As<CThostFtdcTradingCodeField>();
        EXPECT_STREQ(code.ExchangeID, exchanges[i]);
        EXPECT_STREQ(code.BrokerID, "9999");
        EXPECT_STREQ(code.InvestorID, "-0012345");
        EXPECT_STREQ(code.ClientID, "12345");
        EXPECT_EQ(code.IsActive, 1);
        EXPECT_EQ(code.ClientIDType, '1');
        EXPECT_EQ(calls[i].isLast, i == 4);
    }
}

TEST_F(LocalAnswers, TradingCodeOfANamedExchange)
{
    m_api->Init();
    auto shfe = TradingCodeQuery("shfe");
    auto unknown = TradingCodeQuery("XYZ");
    m_api->ReqQryTradingCode(&shfe, 1);
    m_api->ReqQryTradingCode(&unknown, 2);
    const auto calls = WaitForCalls(2);
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_TRUE(calls[0].record);
    EXPECT_STREQ(calls[0].As<CThostFtdcTradingCodeField>().ExchangeID, "SHFE");
    EXPECT_TRUE(calls[0].isLast);
    EXPECT_FALSE(calls[1].record);
    EXPECT_TRUE(calls[1].isLast);
    ExpectInfo(calls[1], Success());
}

TEST_F(LocalAnswers, QuoteInsertRefusedWithTheRequestBack)
{
    m_api->Init();
    CThostFtdcInputQuoteField quote {};
    m_api->ReqQuoteInsert(&quote, 9);
    const auto calls = WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "OnRspQuoteInsert");
    EXPECT_TRUE(calls[0].record);
    ASSERT_TRUE(calls[0].info);
    EXPECT_EQ(calls[0].info->ErrorID, 27);
    EXPECT_EQ(std::string(calls[0].info->ErrorMsg), "\xD4\xDD\xB2\xBB\xD6\xA7\xB3\xD6\xB4\xCB\xB9\xA6\xC4\xDC (9)");
}

TEST_F(LocalAnswers, EchoedRequestKeepsItsMembers)
{
    m_api->Init();
    CThostFtdcSettlementInfoConfirmField confirm {};
    std::strcpy(confirm.BrokerID, "4040");
    std::strcpy(confirm.InvestorID, "880001");
    std::strcpy(confirm.ConfirmDate, "20240102");
    m_api->ReqSettlementInfoConfirm(&confirm, 4);
    const auto calls = WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    const auto answer = calls[0].As<CThostFtdcSettlementInfoConfirmField>();
    EXPECT_EQ(std::memcmp(&answer, &confirm, sizeof(confirm)), 0);
}

std::string LocalDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof(text), "%Y%m%d", &local);
    return text;
}

TEST_F(LocalAnswers, SettlementConfirmationIsDatedNow)
{
    m_api->Init();
    CThostFtdcQrySettlementInfoConfirmField query {};
    std::strcpy(query.BrokerID, "4040");
    std::strcpy(query.InvestorID, "880001");
    const std::string before = LocalDate();
    m_api->ReqQrySettlementInfoConfirm(&query, 5);
    const auto calls = WaitForCalls(1);
    const std::string after = LocalDate();
    ASSERT_EQ(calls.size(), 1u);
    const auto answer = calls[0].As<CThostFtdcSettlementInfoConfirmField>();
    EXPECT_STREQ(answer.BrokerID, "4040");
    EXPECT_STREQ(answer.InvestorID, "880001");
    EXPECT_TRUE(answer.ConfirmDate == before || answer.ConfirmDate == after) << answer.ConfirmDate;
    int hour = -1, minute = -1, second = -1;
    EXPECT_EQ(std::strlen(answer.ConfirmTime), 8u);
    EXPECT_EQ(std::sscanf(answer.ConfirmTime, "%2d:%2d:%2d", &hour, &minute, &second), 3) << answer.ConfirmTime;
    EXPECT_TRUE(hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 61);
}

TEST_F(LocalAnswers, TradingAlgorithmsFromTheRequest)
{
    m_api->Init();
    CThostFtdcQryBrokerTradingAlgosField query {};
    std::strcpy(query.BrokerID, "4040");
    std::strcpy(query.ExchangeID, "DCE");
    std::strcpy(query.InstrumentID, "m2409");
    m_api->ReqQryBrokerTradingAlgos(&query, 6);
    const auto calls = WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    const auto answer = calls[0].As<CThostFtdcBrokerTradingAlgosField>();
    EXPECT_STREQ(answer.BrokerID, "4040");
    EXPECT_STREQ(answer.ExchangeID, "DCE");
    EXPECT_STREQ(answer.InstrumentID, "m2409");
    EXPECT_EQ(answer.HandlePositionAlgoID, '1');
    EXPECT_EQ(answer.FindMarginRateAlgoID, '1');
    EXPECT_EQ(answer.HandleTradingAccountAlgoID, '1');
    EXPECT_FALSE(calls[0].info);
}

TEST_F(LocalAnswers, InvestorNamedAsInTheLoginAnswer)
{
    LoginTexts login;
    std::strcpy(login.InvestorName, "\xD5\xC5\xC8\xFD");
    m_api->SetLoginTexts(login);
    m_api->Init();
    CThostFtdcQryInvestorField query {};
    std::strcpy(query.InvestorID, "880001");
    m_api->ReqQryInvestor(&query, 7);
    const auto calls = WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    const auto answer = calls[0].As<CThostFtdcInvestorField>();
    EXPECT_STREQ(answer.InvestorID, "880001");
    EXPECT_STREQ(answer.InvestorName, "\xD5\xC5\xC8\xFD");
}

TEST_F(LocalAnswers, AuthenticationAnsweredFromTheRequest)
{
    m_api->Init();
    CThostFtdcReqAuthenticateField request {};
    std::strcpy(request.BrokerID, "4040");
    std::strcpy(request.UserID, "880001");
    std::strcpy(request.UserProductInfo, "host 1.0");
    std::strcpy(request.AppID, "  client_app_1 ");
    EXPECT_EQ(m_api->ReqAuthenticate(&request, 8), 0);
    EXPECT_STREQ(m_api->AppID(), "client_app_1");
    const auto calls = WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    const auto answer = calls[0].As<CThostFtdcRspAuthenticateField>();
    EXPECT_STREQ(answer.BrokerID, "4040");
    EXPECT_STREQ(answer.UserID, "880001");
    EXPECT_STREQ(answer.UserProductInfo, "host 1.0");
    EXPECT_STREQ(answer.AppID, "");
}

TEST_F(LocalAnswers, AnsweredInTheOrderMade)
{
    m_api->Init();
    for (int id = 1; id <= 20; ++id) {
        CThostFtdcQryInvestorField query {};
        m_api->ReqQryInvestor(&query, id);
        CThostFtdcQryProductField product {};
        m_api->ReqQryProduct(&product, 100 + id);
    }
    const auto calls = WaitForCalls(40);
    ASSERT_EQ(calls.size(), 40u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(calls[2 * i].requestId, i + 1);
        EXPECT_EQ(calls[2 * i + 1].requestId, 101 + i);
    }
}

TEST_F(LocalAnswers, TaskBehindTheStopInItsBatchIsStillAnswered)
{
    // Queued before the thread runs, the three tasks are taken as one batch.
    CThostFtdcQryInvestorField query {};
    m_api->ReqQryInvestor(&query, 1);
    EXPECT_EQ(m_api->AddLocalTask(kStopTaskCode, 0, nullptr, 0), 1);
    m_api->ReqQryInvestor(&query, 2);
    m_api->Init();
    const auto calls = WaitForCalls(2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].requestId, 1);
    EXPECT_EQ(calls[1].requestId, 2);

    // The thread has ended with that batch: a later task stays unanswered, and is freed with
    // the object.
    m_api->ReqQryInvestor(&query, 3);
    m_api->Release();
    m_api = new TraderApiObject();
    EXPECT_EQ(m_spi.Calls().size(), 2u);
}

TEST_F(LocalAnswers, NullRequestIsAnsweredAsAZeroRecord)
{
    m_api->Init();
    EXPECT_EQ(m_api->ReqQryTradingCode(nullptr, 1), 0);
    EXPECT_EQ(m_api->ReqQuoteInsert(nullptr, 2), 0);
    EXPECT_EQ(m_api->ReqAuthenticate(nullptr, 3), 0);
    const auto calls = WaitForCalls(7);
    ASSERT_EQ(calls.size(), 7u);
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(calls[i].As<CThostFtdcTradingCodeField>().ClientID, "0");
    EXPECT_EQ(calls[5].name, "OnRspQuoteInsert");
    EXPECT_TRUE(calls[5].record);
    EXPECT_EQ(calls[6].name, "OnRspAuthenticate");
    EXPECT_STREQ(calls[6].As<CThostFtdcRspAuthenticateField>().UserID, "");
}

TEST_F(LocalAnswers, NoCallbackObjectNoCallbacks)
{
    m_api->RegisterSpi(nullptr);
    m_api->Init();
    CThostFtdcQryInvestorField query {};
    EXPECT_EQ(m_api->ReqQryInvestor(&query, 1), 0);
    EXPECT_EQ(m_api->ReqQryTradingCode(nullptr, 2), 0);
    m_api->Release();
    m_api = new TraderApiObject();
    EXPECT_TRUE(m_spi.Calls().empty());
}

TEST_F(LocalAnswers, FullWidthTextsAreReadUpToTheirWidth)
{
    m_api->Init();
    CThostFtdcQryBrokerTradingAlgosField query;
    std::memset(&query, 'z', sizeof(query));
    m_api->ReqQryBrokerTradingAlgos(&query, 1);
    const auto calls = WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    const auto answer = calls[0].As<CThostFtdcBrokerTradingAlgosField>();
    EXPECT_EQ(std::string(answer.BrokerID), std::string(THOST_FTDC_TEXT_SIZE - 1, 'z'));
    EXPECT_EQ(std::string(answer.InstrumentID), std::string(THOST_FTDC_TEXT_SIZE - 1, 'z'));
}

}  // namespace
