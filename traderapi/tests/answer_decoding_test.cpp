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

}  // namespace
