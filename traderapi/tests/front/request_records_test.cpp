// The request records as they reach a front: golden texts of the order, query, password and
// login records, the translations and zero defaults, the cuts at "|", and prices written in the
// C locale whatever the host chose.
#include <clocale>
#include <cmath>
#include <cstring>
#include <functional>

#include "TerminalInfo.h"
#include "decimal_comma_locale.h"
#include "bridge_fixture.h"

namespace traderapitest {
namespace {

CThostFtdcInputOrderField FixedOrder()
{
    CThostFtdcInputOrderField order {};
    std::strcpy(order.InvestorID, "8001");
    std::strcpy(order.UserID, "trader1");
    std::strcpy(order.OrderRef, " 12");
    std::strcpy(order.ExchangeID, "SHFE");
    std::strcpy(order.InstrumentID, "rb2705");
    order.Direction = '0';
    std::strcpy(order.CombOffsetFlag, "0");
    std::strcpy(order.CombHedgeFlag, "1");
    order.VolumeTotalOriginal = 3;
    order.OrderPriceType = '2';
    order.LimitPrice = 3500;
    order.RequestID = 77;
    order.ForceCloseReason = '0';
    order.TimeCondition = '3';
    order.VolumeCondition = '1';
    order.MinVolume = 1;
    order.ContingentCondition = '1';
    order.StopPrice = 0;
    order.IsSwapOrder = 0;
    return order;
}

class RecordsTest : public BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        if (IsSkipped()) return;
        front = std::make_unique<ScriptedFront>(BuildTreeKey());
        MakeApi({ Tcp(front->Port()) }).Init();
        ASSERT_TRUE(front->WaitForLink());
        ASSERT_TRUE(spi.WaitForCalls(1));
        mac = api->MacText();
    }
    void TearDown() override
    {
        api.reset();
        front.reset();
        BridgeTest::TearDown();
    }
    // The record a request sent: the next frame's payload.
    std::string Sent(const std::function<int(BridgeApi&)>& request)
    {
        const std::size_t before = front->Frames().size();
        EXPECT_EQ(request(*api), 0);
        if (!front->WaitForFrames(before + 1)) return "(nothing sent)";
        return front->Frames()[before].payload;
    }
    // "R|MAC|" and the rest.
    std::string Record(const std::string& rest) const { return "R|" + mac + "|" + rest; }

    std::unique_ptr<ScriptedFront> front;
    std::string mac;
};

TEST_F(RecordsTest, RequestRecordsCarryTheirMembersTranslationsAndDefaults)
{
    struct Case {
        const char* name;
        std::function<int(BridgeApi&)> request;
        std::string expected;
    };
    auto order = [](auto change) {
        return [change](BridgeApi& a) {
            CThostFtdcInputOrderField o = FixedOrder();
            change(o);
            return a.ReqOrderInsert(&o, 9);
        };
    };
    const std::string tail = "|0|3||1|1|1|0.00000|0|";
    const Case cases[] = {
        { "a fixed order", order([](auto&) {}),
          Record("9|6021|||8001||trader1| 12|SHFE|rb2705|0|0|1|3|2|3500.00000|77|0||||3||1|1|1|0.00000|0|") },
        { "zero codes take their defaults", order([](auto& o) {
              o.OrderPriceType = o.TimeCondition = o.VolumeCondition = o.ContingentCondition = o.ForceCloseReason = 0;
          }),
          Record("9|6021|||8001||trader1| 12|SHFE|rb2705|0|0|1|3|2|3500.00000|77|0||||3||1|1|1|0.00000|0|") },
        { "close today sends 2, a sell 1", order([](auto& o) {
              std::strcpy(o.CombOffsetFlag, "3");
              o.Direction = '1';
          }),
          Record("9|6021|||8001||trader1| 12|SHFE|rb2705|1|2|1|3|2|3500.00000|77|0||||3||1|1|1|0.00000|0|") },
        { "force close sends 0, hedge 3 stays", order([](auto& o) {
              std::strcpy(o.CombOffsetFlag, "2");
              std::strcpy(o.CombHedgeFlag, "3");
          }),
          Record("9|6021|||8001||trader1| 12|SHFE|rb2705|0|0|3|3|2|3500.00000|77|0||||3||1|1|1|0.00000|0|") },
        { "the investor's own user is left out", order([](auto& o) { std::strcpy(o.UserID, "8001"); }),
          Record("9|6021|||8001||| 12|SHFE|rb2705|0|0|1|3|2|3500.00000|77|0||||3||1|1|1|0.00000|0|") },
        { "a bar inside a text is cut there", order([](auto& o) { std::strcpy(o.InstrumentID, "rb2705|9999"); }),
          Record("9|6021|||8001||trader1| 12|SHFE|rb2705|0|0|1|3|2|3500.00000|77|0||||3||1|1|1|0.00000|0|") },
        { "a margin rate without hedge sends x", [](BridgeApi& a) {
              CThostFtdcQryInstrumentMarginRateField q {};
              std::strcpy(q.InvestorID, "8001");
              std::strcpy(q.InstrumentID, "rb2705");
              return a.ReqQryInstrumentMarginRate(&q, 10);
          },
          Record("10|6130|||8001|||rb2705|x|") },
        { "exchanges before a login send no user", [](BridgeApi& a) {
              CThostFtdcQryExchangeField q {};
              std::strcpy(q.ExchangeID, "SHFE");
              return a.ReqQryExchange(&q, 11);
          },
          Record("11|6038|||||SHFE|") },
        { "a null record is a zero one", [](BridgeApi& a) { return a.ReqQryTradingAccount(nullptr, 12); },
          Record("12|6012|||||") },
        { "an order action", [](BridgeApi& a) {
              CThostFtdcInputOrderActionField r {};
              std::strcpy(r.InvestorID, "8001");
              std::strcpy(r.UserID, "8001");
              r.ActionFlag = '0';
              r.FrontID = 1;
              r.SessionID = -5;
              std::strcpy(r.OrderRef, "7");
              std::strcpy(r.ExchangeID, "SHFE");
              std::strcpy(r.OrderSysID, "  42");
              r.LimitPrice = 3499.5;
              std::strcpy(r.InstrumentID, "rb2705");
              r.RequestID = 13;
              r.OrderActionRef = 4;
              return a.ReqOrderAction(&r, 13);
          },
          Record("13|6022|||8001|||0||1|-5|7|SHFE|  42|0|3499.50000|rb2705|13|4|||") },
        { "classified instruments outside the ranges ask for 0", [](BridgeApi& a) {
              CThostFtdcQryClassifiedInstrumentField q {};
              q.TradingType = '7';
              q.ClassType = '3';
              return a.ReqQryClassifiedInstrument(&q, 14);
          },
          Record("14|6259||||||||0|3|") },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Sent(test.request), test.expected);
    }
}

TEST_F(RecordsTest, PricesAreWrittenInTheCLocaleWhateverTheHostSet)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!vekotest::UseDecimalCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma here, and none could be compiled";
    const std::string sent = Sent([](BridgeApi& a) {
        CThostFtdcInputOrderField o = FixedOrder();
        return a.ReqOrderInsert(&o, 9);
    });
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_NE(sent.find("|3500.00000|"), std::string::npos) << sent;
}

TEST_F(RecordsTest, NonFinitePricesAreRefusedAndNothingIsSent)
{
    for (double price : { NAN, INFINITY, -INFINITY }) {
        CThostFtdcInputOrderField order = FixedOrder();
        order.LimitPrice = price;
        EXPECT_EQ(api->ReqOrderInsert(&order, 1), -1);
        order = FixedOrder();
        order.StopPrice = price;
        EXPECT_EQ(api->ReqOrderInsert(&order, 1), -1);
        CThostFtdcInputOrderActionField action {};
        action.LimitPrice = price;
        EXPECT_EQ(api->ReqOrderAction(&action, 1), -1);
        CThostFtdcQryOptionInstrTradeCostField cost {};
        cost.InputPrice = price;
        EXPECT_EQ(api->ReqQryOptionInstrTradeCost(&cost, 1), -1);
    }
    // Only what follows reaches the front.
    EXPECT_EQ(Sent([](BridgeApi& a) { return a.ReqQryTradingAccount(nullptr, 2); }), Record("2|6012|||||"));
    EXPECT_EQ(front->Frames().size(), 1u);
}

TEST_F(RecordsTest, PasswordTextsAreCutAtABarOrQuoteInTheHostsRecordToo)
{
    CThostFtdcUserPasswordUpdateField update {};
    std::strcpy(update.UserID, "demo");
    std::strcpy(update.OldPassword, "ab|cd");
    std::strcpy(update.NewPassword, "new'pw");
    EXPECT_EQ(Sent([&](BridgeApi& a) { return a.ReqUserPasswordUpdate(&update, 3); }), Record("3|6023|||demo|ab|new|"));
    EXPECT_STREQ(update.OldPassword, "ab");
    EXPECT_STREQ(update.NewPassword, "new");
    // The fund password's texts keep the host's record; the record is cut all the same.
    CThostFtdcTradingAccountPasswordUpdateField fund {};
    std::strcpy(fund.AccountID, "8001");
    std::strcpy(fund.OldPassword, "ab|cd");
    std::strcpy(fund.NewPassword, "xy'z");
    EXPECT_EQ(Sent([&](BridgeApi& a) { return a.ReqTradingAccountPasswordUpdate(&fund, 4); }),
              Record("4|6024|||8001|ab|xy'z|"));
    EXPECT_STREQ(fund.OldPassword, "ab|cd");
}

// The login record: its head, the collector's block by its length, then the relayed information
// or nothing, the processor and the product.
TEST_F(RecordsTest, TheLoginRecordKeepsItsRequestAndEndsInEitherForm)
{
    api->interceptLogin = false;
    api->SubscribePrivateTopic(THOST_TERT_RESTART);
    api->SubscribePublicTopic(THOST_TERT_QUICK);
    char processor[64] {};
    Veko::TraderApi::DescribeProcessor(processor);
    char product[64] {};
    Veko::TraderApi::ReadProductName(product);
    const std::string machine = "|" + std::string(processor) + "|" + product + "|";

    const std::string relayed("\x01\x00\xFFrelayed", 10);
    struct Case {
        const char* name;
        bool relay;
        std::string tail;
    };
    const Case cases[] = {
        { "without relayed information", false, "||" + machine },
        { "with relayed information", true, "10.1.2.3|10|" + relayed + machine },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CThostFtdcUserSystemInfoField info {};
        if (test.relay) {
            info.ClientSystemInfoLen = int(relayed.size());
            std::memcpy(info.ClientSystemInfo, relayed.data(), relayed.size());
            std::strcpy(info.ClientPublicIP, " 10.1.2.3 ");
            std::strcpy(info.ClientAppID, "app1");
        }
        api->RegisterUserSystemInfo(&info);
        CThostFtdcReqUserLoginField login {};
        std::strcpy(login.UserID, "demo");
        std::strcpy(login.Password, "ab|cd");
        std::strcpy(login.UserProductInfo, "host'1");
        const std::string sent = Sent([&](BridgeApi& a) { return a.ReqUserLogin(&login, 21); });
        const std::string head =
            Record("21|6011|7||demo|ab|host|1|0|" + std::string(test.relay ? "app1" : "") + "|");
        ASSERT_EQ(sent.substr(0, head.size()), head);
        const std::size_t bar = sent.find('|', head.size());
        ASSERT_NE(bar, std::string::npos);
        const std::size_t blockLength = std::stoul(sent.substr(head.size(), bar - head.size()));
        EXPECT_EQ(blockLength == 0, test.relay);
        EXPECT_EQ(sent.substr(bar + 1 + blockLength), test.tail);
        // The host's record is cut, and the pending login holds it with its request id.
        EXPECT_STREQ(login.Password, "ab");
        CThostFtdcReqUserLoginField saved {};
        api->GetLoginField(&saved);
        EXPECT_STREQ(saved.Password, "ab");
        EXPECT_EQ(TraderApiObject::LoginFieldRequestId(saved), 21);
    }
}

}  // namespace
}  // namespace traderapitest
