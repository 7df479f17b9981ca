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

namespace {

// Fields 5 to 28 of a position detail answer, from a few figures that matter.
std::string DetailRecord(char side, int volume, const char* open, const char* lastSettlement, const char* settlement,
                         const char* openDate, const char* positionType = "")
{
    return "A|6035|3|8001|Y|SHFE|rb2705|" + std::string(1, side) + "|1|" + std::to_string(volume) + "|" + open +
           "|700|10|11|12|" + lastSettlement + "|" + settlement + "|20261110|0.1|0|| 77|" + openDate + "|0|0|0|0|0|" +
           positionType;
}

}  // namespace

TEST_F(Decoding, PositionDetailProfitsAreRecomputedFromTheSettlementPrice)
{
    struct Case {
        const char* name;
        std::string record;
        double byTrade, byDate;
    };
    const Case cases[] = {
        // (3520 - 3500) x 2 lots x 10.
        { "long, opened today", DetailRecord('0', 2, "3500", "3450", "3520", "20261110"), 400, 400 },
        // Short: sign -1; by date from the last settlement, the lot being older than the day.
        { "short, opened earlier", DetailRecord('1', 3, "3500", "3450", "3520", "20261109"), -600, -2100 },
        { "no settlement price keeps the front's figures", DetailRecord('0', 2, "3500", "3450", "0", "20261109"), 11, 12 },
        { "no volume keeps the front's figures", DetailRecord('1', 0, "3500", "3450", "3520", "20261109"), 11, 12 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        spi.Clear();
        Answer(test.record);
        const auto calls = spi.Calls();
        ASSERT_EQ(calls.size(), 1u);
        const SpiCall& call = calls[0];
        EXPECT_EQ(call.name, "OnRspQryInvestorPositionDetail");
        const auto detail = call.As<CThostFtdcInvestorPositionDetailField>();
        EXPECT_DOUBLE_EQ(detail.PositionProfitByTrade, test.byTrade);
        EXPECT_DOUBLE_EQ(detail.PositionProfitByDate, test.byDate);
        EXPECT_DOUBLE_EQ(detail.Margin, 700);
        EXPECT_DOUBLE_EQ(detail.ExchMargin, 700);
        EXPECT_STREQ(detail.TradeID, " 77");
        EXPECT_EQ(detail.SpecPosiType, '#');
    }
    spi.Clear();
    Answer(DetailRecord('0', 1, "3500", "3450", "3520", "20261110", "3"));
    EXPECT_EQ(spi.Calls()[0].As<CThostFtdcInvestorPositionDetailField>().SpecPosiType, '3');
}

TEST_F(Decoding, EachAnswerFillsItsRecordAndAnEmptyOneIsNull)
{
    // Instruments: the delivery month splits, the position-date kind reads 0 as "2".
    Answer("P|6018|1||Y|SHFE|rb2705|rb|10|1|螺纹|500|30|1|1|202705|1|1|20250101|20250102|20270515|20270516|20270520|"
           "1|0|und|3600.5|1|0.07||0.08||||||||||2|3|1.5|");
    Answer("A|6259|2||Y|DCE|m2709|m|10|1|||||||||||||||1|");
    Answer("A|6018|3||Y||");
    auto calls = spi.Calls();
    ASSERT_EQ(calls.size(), 3u);
    const auto first = calls[0].As<CThostFtdcInstrumentField>();
    EXPECT_EQ(calls[0].name, "OnRspQryInstrument");
    EXPECT_FALSE(calls[0].isLast);
    EXPECT_STREQ(first.ExchangeInstID, "rb2705");
    EXPECT_EQ(first.VolumeMultiple, 10);
    EXPECT_EQ(first.DeliveryYear, 2027);
    EXPECT_EQ(first.DeliveryMonth, 5);
    EXPECT_EQ(first.PositionDateType, '2');
    EXPECT_STREQ(first.EndDelivDate, "20270520");
    EXPECT_DOUBLE_EQ(first.StrikePrice, 3600.5);
    EXPECT_DOUBLE_EQ(first.LongMarginRatio, 0.07);
    EXPECT_DOUBLE_EQ(first.ShortMarginRatio, 0.08);
    EXPECT_EQ(first.MaxMarginSideAlgorithm, '2');
    EXPECT_EQ(first.PositionType, '3');
    EXPECT_DOUBLE_EQ(first.UnderlyingMultiple, 1.5);
    EXPECT_EQ(calls[1].name, "OnRspQryClassifiedInstrument");
    EXPECT_EQ(calls[1].As<CThostFtdcInstrumentField>().PositionDateType, '1');
    EXPECT_FALSE(calls[2].record);
    EXPECT_TRUE(calls[2].isLast);

    // Depth: the fifth level sits in fields 43 to 46; no instrument is an empty result.
    std::string depth = "A|6017|4||Y|20261110|SHFE|rb2705|3501|3490|3489|100|3480|3510|3470|77|1.5e6|200|0|0|3800|3200|0|0|"
                        "3495.5|09:31:02|500|";
    for (int level = 1; level <= 5; ++level)
        depth += std::to_string(3500 - level) + "|" + std::to_string(level) + "|" + std::to_string(3500 + level) + "|" +
                 std::to_string(10 + level) + "|";
    spi.Clear();
    Answer(depth);
    Answer("A|6017|5||Y|20261110|SHFE||");
    calls = spi.Calls();
    ASSERT_EQ(calls.size(), 2u);
    const auto quote = calls[0].As<CThostFtdcDepthMarketDataField>();
    EXPECT_STREQ(quote.ExchangeInstID, "rb2705");
    EXPECT_EQ(quote.Volume, 77);
    EXPECT_DOUBLE_EQ(quote.AveragePrice, 3495.5);
    EXPECT_STREQ(quote.UpdateTime, "09:31:02");
    EXPECT_EQ(quote.UpdateMillisec, 500);
    EXPECT_DOUBLE_EQ(quote.BidPrice1, 3499);
    EXPECT_EQ(quote.AskVolume1, 11);
    EXPECT_DOUBLE_EQ(quote.BidPrice5, 3495);
    EXPECT_EQ(quote.BidVolume5, 5);
    EXPECT_DOUBLE_EQ(quote.AskPrice5, 3505);
    EXPECT_EQ(quote.AskVolume5, 15);
    EXPECT_FALSE(calls[1].record);

    // Commission rates, broker parameters, combination promotions and the authentication.
    spi.Clear();
    Answer("A|6129|6|8001|Y|SHFE|rb2705|0.1|0.2|0.3|0.4|0.5|0.6|");
    Answer("A|6260|7|8001|Y|SHFE|rb2705C3600|1|2|3|4|5|6|7|8|");
    Answer("A|6026|8|8001|Y|1|2|0|3|CNY|");
    Answer("A|6104|9||Y|DCE|m2709|3|0.5|");
    Answer("A|6104|10||Y||");
    Answer("A|6262|11|demo|Y|app01|9999|");
    calls = spi.Calls();
    ASSERT_EQ(calls.size(), 6u);
    const auto rate = calls[0].As<CThostFtdcInstrumentCommissionRateField>();
    EXPECT_STREQ(rate.InvestorID, "8001");
    EXPECT_DOUBLE_EQ(rate.OpenRatioByMoney, 0.1);
    EXPECT_DOUBLE_EQ(rate.CloseTodayRatioByVolume, 0.6);
    const auto option = calls[1].As<CThostFtdcOptionInstrCommRateField>();
    EXPECT_DOUBLE_EQ(option.CloseTodayRatioByVolume, 6);
    EXPECT_DOUBLE_EQ(option.StrikeRatioByMoney, 7);
    EXPECT_DOUBLE_EQ(option.StrikeRatioByVolume, 8);
    const auto params = calls[2].As<CThostFtdcBrokerTradingParamsField>();
    EXPECT_EQ(params.MarginPriceType, '1');
    EXPECT_EQ(params.Algorithm, '2');
    EXPECT_EQ(params.AvailIncludeCloseProfit, '0');
    EXPECT_EQ(params.OptionRoyaltyPriceType, '3');
    EXPECT_STREQ(params.CurrencyID, "CNY");
    const auto promotion = calls[3].As<CThostFtdcCombPromotionParamField>();
    EXPECT_STREQ(promotion.CombHedgeFlag, "3");
    EXPECT_DOUBLE_EQ(promotion.Xparameter, 0.5);
    EXPECT_FALSE(calls[4].record);
    const auto authenticate = calls[5].As<CThostFtdcRspAuthenticateField>();
    EXPECT_STREQ(authenticate.UserID, "demo");
    EXPECT_STREQ(authenticate.AppID, "app01");
    EXPECT_STREQ(authenticate.BrokerID, "9999");
    for (const SpiCall& call : calls) EXPECT_FALSE(call.info) << call.name;
}

TEST_F(Decoding, AnswersThatAlwaysCarryTheirRecordDoSoOnAFailureToo)
{
    struct Case {
        const char* name;
        std::string record;
        const char* callback;
        bool record_;
        int errorId;  // 1: no error info at all
    };
    const std::string refused = std::string("|N|-7|") + Gbk::kWrongPassword + "|";
    const Case cases[] = {
        { "logout", "A|6061|1|demo|Y|", "OnRspUserLogout", true, 0 },
        { "logout refused", "A|6061|1|demo" + refused, "OnRspUserLogout", false, -7 },
        { "password", "A|6023|2|demo|Y|old|new|", "OnRspUserPasswordUpdate", true, 1 },
        { "password refused", "A|6023|2|demo" + refused, "OnRspUserPasswordUpdate", true, -7 },
        { "fund password", "A|6024|3|8001|Y|8001|old|new|", "OnRspTradingAccountPasswordUpdate", true, 1 },
        { "fund password refused", "A|6024|3|8001" + refused, "OnRspTradingAccountPasswordUpdate", true, -7 },
        { "maximum volume", "A|6044|4|8001|Y|25||SHFE|rb2705|1|2|3|", "OnRspQryMaxOrderVolume", true, 0 },
        { "maximum volume refused", "A|6044|4|8001" + refused + "SHFE|rb2705|1|2|3|", "OnRspQryMaxOrderVolume", true, -7 },
        { "authentication refused", "A|6262|5|demo" + refused, "OnRspAuthenticate", false, -7 },
        { "settlement refused", "A|6072|6|8001" + refused, "OnRspQrySettlementInfo", false, -7 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        spi.Clear();
        Answer(test.record);
        const auto calls = spi.Calls();
        ASSERT_EQ(calls.size(), 1u);
        const SpiCall& call = calls[0];
        EXPECT_EQ(call.name, test.callback);
        EXPECT_EQ(bool(call.record), test.record_);
        if (test.errorId == 1) {
            EXPECT_FALSE(call.info);
        } else {
            ASSERT_TRUE(call.info);
            EXPECT_EQ(call.info->ErrorID, test.errorId);
            EXPECT_STREQ(call.info->ErrorMsg, test.errorId == 0 ? Gbk::kCorrect : Gbk::kWrongPassword);
        }
    }
    // What the records hold: the passwords only on success, the volume only on success.
    spi.Clear();
    Answer("A|6024|3|8001|Y|8001|old|new|");
    Answer("A|6023|2|demo" + refused);
    Answer("A|6044|4|8001|Y|25||SHFE|rb2705|1|2|3|");
    Answer("A|6044|4|8001" + refused + "SHFE|rb2705|1|2|3|");
    const auto calls = spi.Calls();
    ASSERT_EQ(calls.size(), 4u);
    const auto fund = calls[0].As<CThostFtdcTradingAccountPasswordUpdateField>();
    EXPECT_STREQ(fund.AccountID, "8001");
    EXPECT_STREQ(fund.OldPassword, "old");
    EXPECT_STREQ(fund.NewPassword, "new");
    const auto refusedUpdate = calls[1].As<CThostFtdcUserPasswordUpdateField>();
    EXPECT_STREQ(refusedUpdate.UserID, "demo");
    EXPECT_STREQ(refusedUpdate.OldPassword, "");
    for (int i : { 2, 3 }) {
        const auto volume = calls[std::size_t(i)].As<CThostFtdcQryMaxOrderVolumeField>();
        EXPECT_EQ(volume.MaxVolume, i == 2 ? 25 : 0);
        EXPECT_STREQ(volume.InstrumentID, "rb2705");
        EXPECT_EQ(volume.Direction, '1');
        EXPECT_EQ(volume.OffsetFlag, '3');
        EXPECT_EQ(volume.HedgeFlag, '3');
    }
}

TEST_F(Decoding, TheSettlementContentIsTheRestOfTheRecordBarsIncludedCutAtFiveHundredBytes)
{
    Answer("P|6072|1|8001|Y|交易日 20261110|上日结存 1000|\r\n");
    // 499 bytes then a GBK character: the character does not fit and is left out whole.
    Answer("A|6072|1|8001|Y|" + std::string(499, 'x') + "\xD5\xFD" + "tail");
    const auto calls = spi.Calls();
    ASSERT_EQ(calls.size(), 2u);
    const auto first = calls[0].As<CThostFtdcSettlementInfoField>();
    EXPECT_STREQ(first.InvestorID, "8001");
    EXPECT_STREQ(first.Content, "交易日 20261110|上日结存 1000|\r\n");
    EXPECT_FALSE(calls[0].isLast);
    const auto second = calls[1].As<CThostFtdcSettlementInfoField>();
    EXPECT_EQ(std::string(second.Content), std::string(499, 'x'));
    EXPECT_TRUE(calls[1].isLast);
}

TEST_F(Decoding, ACombinedPositionDetailReadsItsLegs)
{
    Answer("A|6036|1|8001|Y|DCE|m2709|1|2|4||900||||||20261110|0.1|0|| 88|20261109||||||SP m2709&m2801|C1|2|1|");
    Answer("A|6036|1|8001|Y|DCE||");
    const auto calls = spi.Calls();
    ASSERT_EQ(calls.size(), 2u);
    const auto detail = calls[0].As<CThostFtdcInvestorPositionCombineDetailField>();
    EXPECT_EQ(detail.Direction, '1');
    EXPECT_EQ(detail.HedgeFlag, '2');
    EXPECT_EQ(detail.TotalAmt, 4);
    EXPECT_DOUBLE_EQ(detail.Margin, 900);
    EXPECT_DOUBLE_EQ(detail.ExchMargin, 900);
    EXPECT_STREQ(detail.TradingDay, "20261110");
    EXPECT_STREQ(detail.TradeID, " 88");
    EXPECT_STREQ(detail.OpenDate, "20261109");
    EXPECT_STREQ(detail.CombInstrumentID, "SP m2709&m2801");
    EXPECT_STREQ(detail.ComTradeID, "C1");
    EXPECT_EQ(detail.LegID, 2);
    EXPECT_EQ(detail.LegMultiple, 1);
    EXPECT_FALSE(calls[1].record);
}
