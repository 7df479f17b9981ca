// Answer and push records read into published records, fed to the readers directly: state and
// code translations, empty results, records that end early, numbers that are none, long error
// texts, and the login's rule for trying another front.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GbkTexts.h"
#include "TraderApiObject.h"
#include "support/RecordingSpi.h"

namespace {

using namespace Veko::TraderApi;
using traderapitest::RecordingSpi;
using traderapitest::SpiCall;

class Decoding : public ::testing::Test {
protected:
    Decoding() { api->RegisterSpi(&spi); }
    ~Decoding() override { api->Release(); }

    // The readers take a payload of zero-ended records that ends with an empty one.
    int Answer(const std::string& records, bool lastFront = true)
    {
        const std::string payload = records + std::string(2, '\0');
        return api->ProcessData(payload.c_str(), lastFront);
    }
    void Push(const std::string& record) { api->ProcessNotify(record.c_str()); }

    TraderApiObject* api { new TraderApiObject() };
    RecordingSpi spi;
};

TEST_F(Decoding, OrderStatesTranslateAsPushedOrQueried)
{
    struct Case {
        char state;
        char pushedStatus, pushedSubmit, queriedStatus, queriedSubmit;
    };
    const Case cases[] = {
        { '0', 'a', '0', 'a', '0' }, { '1', '3', '3', '3', '3' }, { '2', '1', '3', '1', '3' },
        { '3', '0', '3', '0', '3' }, { '5', '5', '3', '5', '3' }, { 'e', '5', '4', '5', '3' },
        { 'p', 'b', '0', 'b', '0' }, { 'z', 'a', '0', 'a', '0' },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.state);
        spi.Clear();
        // Push: state in field 10; query: state in field 8.
        Push("O|8001|17|  99|SHFE|rb2705|0|2|1|2|" + std::string(1, test.state) + "|");
        Answer("A|6019|4|8001|Y|SHFE|rb2705|17|" + std::string(1, test.state) + "|");
        const auto calls = spi.Calls();
        ASSERT_EQ(calls.size(), 2u);
        const auto pushed = calls[0].As<CThostFtdcOrderField>();
        EXPECT_EQ(pushed.OrderStatus, test.pushedStatus);
        EXPECT_EQ(pushed.OrderSubmitStatus, test.pushedSubmit);
        const auto queried = calls[1].As<CThostFtdcOrderField>();
        EXPECT_EQ(queried.OrderStatus, test.queriedStatus);
        EXPECT_EQ(queried.OrderSubmitStatus, test.queriedSubmit);
    }
    // The push's other fields, with the close-today offset and the raw system id.
    const auto pushed = spi.Calls()[0].As<CThostFtdcOrderField>();
    EXPECT_STREQ(pushed.OrderSysID, "  99");
    EXPECT_EQ(pushed.CombOffsetFlag[0], '3');
    EXPECT_STREQ(pushed.ClientID, "8001");
    EXPECT_STREQ(pushed.UserID, "8001");
    EXPECT_STREQ(pushed.OrderLocalID, "          17");
    EXPECT_EQ(pushed.VolumeTotal, 2);
}

TEST_F(Decoding, RecordsThatEndEarlyOrCarryNoNumbersReadEmptyAndZero)
{
    // An order push of two fields is still one, almost empty, order.
    Push("O|8001");
    ASSERT_EQ(spi.Calls().size(), 1u);
    const auto order = spi.Calls()[0].As<CThostFtdcOrderField>();
    EXPECT_STREQ(order.InvestorID, "8001");
    EXPECT_STREQ(order.InstrumentID, "");
    EXPECT_EQ(order.VolumeTotalOriginal, 0);
    // Prices that are no finite number read 0; the volume of the first is no number at all.
    for (const char* price : { "abc", "nan", "inf", "1e999", "-inf" }) {
        SCOPED_TRACE(price);
        spi.Clear();
        Push(std::string("T|8001|17||SHFE|rb2705|0|0|1|||") + price + "|1|");
        ASSERT_EQ(spi.Calls().size(), 1u);
        EXPECT_EQ(spi.Calls()[0].As<CThostFtdcTradeField>().Price, 0.0);
    }
    // A fill of no volume, unknown letters and unknown commands: nothing.
    spi.Clear();
    Push("T|8001|17||SHFE|rb2705|0|0|1|||3500|0|");
    Push("Z|8001|");
    EXPECT_EQ(Answer("A|9999|4|8001|Y|"), 1);
    EXPECT_TRUE(spi.Calls().empty());
}

TEST_F(Decoding, AnEmptyQueryResultIsANullRecordAndSeveralRecordsKeepTheirOrder)
{
    Answer(std::string("P|6013|4|8001|Y|SHFE|rb2705|17|0|0|1|2|3500|  T1|") + '\0' + "A|6013|4|8001|Y|||");
    const auto calls = spi.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].isLast);
    const auto trade = calls[0].As<CThostFtdcTradeField>();
    EXPECT_EQ(trade.Volume, 2);
    EXPECT_EQ(trade.Price, 3500.0);
    EXPECT_STREQ(trade.TradeID, "  T1");
    EXPECT_EQ(trade.TradingRole, ' ');
    EXPECT_TRUE(calls[1].isLast);
    EXPECT_FALSE(calls[1].record);
    EXPECT_EQ(calls[1].requestId, 4);
}

TEST_F(Decoding, ErrorTextsAreCutAtEightyBytesWithoutSplittingACharacter)
{
    std::string even, odd = "x";
    for (int i = 0; i < 45; ++i) even += "\xB4\xED";  // "错"
    odd += even;
    for (const std::string& text : { even, odd }) {
        spi.Clear();
        Answer("A|6021|4|8001|N|-7|" + text + "|SHFE|rb2705|");
        ASSERT_EQ(spi.Calls().size(), 1u);
        const SpiCall call = spi.Calls()[0];
        ASSERT_TRUE(call.info);
        EXPECT_EQ(call.info->ErrorID, -7);
        // 80 bytes, or 79 where a character would straddle the cut.
        EXPECT_EQ(std::strlen(call.info->ErrorMsg), text.size() % 2 == 0 ? 80u : 79u);
        EXPECT_STREQ(call.As<CThostFtdcInputOrderField>().InstrumentID, "rb2705");
    }
}

TEST_F(Decoding, ALoginRefusalWorthAnotherFrontIsHeldBackUntilTheLastFront)
{
    const std::string refused = std::string("A|6011|5|demo|N|-3|") + Gbk::kWrongPassword + "|";
    EXPECT_EQ(Answer(refused, false), 0);
    EXPECT_TRUE(spi.Calls().empty());
    EXPECT_EQ(Answer(refused, true), 1);
    ASSERT_EQ(spi.Calls().size(), 1u);
    EXPECT_FALSE(spi.Calls()[0].record);
    EXPECT_EQ(spi.Calls()[0].info->ErrorID, -3);
    // Another refusal is told on any front.
    spi.Clear();
    EXPECT_EQ(Answer("A|6011|6|demo|N|-9|other|", false), 1);
    EXPECT_EQ(spi.Calls().size(), 1u);
}

TEST_F(Decoding, RateAnswersFanOutOverTheHedgeFlagsAsked)
{
    const std::string ratios = "0.1|0|0.11|0|0.2|0|0.21|0|0.3|0|0.31|0|";
    struct Case {
        const char* name;
        std::string record;
        std::vector<std::pair<char, bool>> calls;  // hedge flag, last
    };
    const Case cases[] = {
        { "all flags in a final record", "A|6130|4|8001|Y|SHFE|rb2705|x|" + ratios, { { '1', false }, { '2', false }, { '3', true } } },
        { "all flags in a record with more to come", "P|6130|4|8001|Y|SHFE|rb2705|x|" + ratios, { { '1', false }, { '2', false }, { '3', false } } },
        { "one flag", "A|6140|4||Y|SHFE|rb2705|2|" + ratios, { { '2', true } } },
        { "a flag no group has", "A|6130|4|8001|Y|SHFE|rb2705|4|" + ratios, {} },
        { "option trade costs", "A|6261|4|8001|Y|SHFE|rb2705|3|12.5|1|2|3|4|5|6|", { { '3', true } } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        spi.Clear();
        Answer(test.record);
        const auto calls = spi.Calls();
        ASSERT_EQ(calls.size(), test.calls.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].isLast, test.calls[i].second) << i;
            if (calls[i].name == "OnRspQryInstrumentMarginRate") {
                const auto rate = calls[i].As<CThostFtdcInstrumentMarginRateField>();
                EXPECT_EQ(rate.HedgeFlag, test.calls[i].first);
                EXPECT_DOUBLE_EQ(rate.ShortMarginRatioByMoney, 0.11 + 0.1 * (rate.HedgeFlag - '1'));
            } else if (calls[i].name == "OnRspQryExchangeMarginRate") {
                const auto rate = calls[i].As<CThostFtdcExchangeMarginRateField>();
                EXPECT_EQ(rate.HedgeFlag, '2');
                EXPECT_DOUBLE_EQ(rate.LongMarginRatioByMoney, 0.2);
            } else {
                const auto cost = calls[i].As<CThostFtdcOptionInstrTradeCostField>();
                EXPECT_EQ(cost.HedgeFlag, '3');
                EXPECT_DOUBLE_EQ(cost.Royalty, 12.5);
                EXPECT_DOUBLE_EQ(cost.FixedMargin, 5);
                EXPECT_DOUBLE_EQ(cost.ExchFixedMargin, 6);
            }
        }
    }
    // No instrument: one null record.
    spi.Clear();
    Answer("A|6130|4|8001|Y|||x|");
    ASSERT_EQ(spi.Calls().size(), 1u);
    EXPECT_FALSE(spi.Calls()[0].record);
    EXPECT_TRUE(spi.Calls()[0].isLast);
}

TEST_F(Decoding, PushesForSomeoneElseOrWithoutTheirKeyAreDropped)
{
    LoginTexts texts {};
    std::strcpy(texts.InvestorID, "8001");
    api->SetLoginTexts(texts);
    struct Case {
        const char* record;
        const char* callback;  // empty: dropped
    };
    const Case cases[] = {
        { "M|3|8001|9999|10:00:00||notice|", "" },
        { "M|3|8001|8001|10:00:00||notice|", "OnRtnTradingNotice" },
        { "M|4|||10:00:00||to everyone|", "OnRtnTradingNotice" },
        { "B|0|||202001|20261110|10:00:00|20261110|CNY|100|", "" },
        { "B|8001|||202001|20261110|10:00:00|20261110|CNY|100|", "OnRtnFromBankToFutureByFuture" },
        { "B|8001|||202002|20261110|10:00:00|20261110|CNY|100|", "OnRtnFromFutureToBankByFuture" },
        { "B|8001|||202003|20261110|10:00:00|20261110|CNY|100|", "" },
        { "S||2|10:00:00|rb2705|1|rb2705|1||", "" },
        { "S|SHFE|2|10:00:00|rb2705|1|rb2705|1||", "OnRtnInstrumentStatus" },
        { "F|8001||  42|SHFE|rb2705|0|0| 7|31|1|-5||0|4|0|0||", "" },
        { "F|8001||  42|SHFE|rb2705|0|0| 7|31|1|-5||0|4|0|-8|refused|", "OnRspOrderAction" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.record);
        spi.Clear();
        Push(test.record);
        const auto calls = spi.Calls();
        if (test.callback[0] == '\0') {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].name, test.callback);
    }
    // The fields of the last two kinds that carry a choice of their own.
    Push("S|SHFE|2|10:00:00|rb2705|1|rb2705|1||");
    EXPECT_EQ(spi.Calls().back().As<CThostFtdcInstrumentStatusField>().InstrumentStatus, '2');
    EXPECT_EQ(spi.Calls().back().As<CThostFtdcInstrumentStatusField>().EnterReason, '1');
    Push("F|8001||  42|SHFE|rb2705|0|0| 7|31|1|-5||0|4|0|-8|refused|");
    const SpiCall failed = spi.Calls().back();
    EXPECT_EQ(failed.requestId, 31);
    EXPECT_TRUE(failed.isLast);
    EXPECT_EQ(failed.info->ErrorID, -8);
    const auto action = failed.As<CThostFtdcInputOrderActionField>();
    EXPECT_STREQ(action.OrderSysID, "  42");
    EXPECT_STREQ(action.OrderRef, " 7");
    EXPECT_STREQ(action.UserID, "8001");
}

}  // namespace
