// Answers and pushes read back into published records, against the trade simulator's fronts:
// the login across fronts with its refusals, and the road of an order (insert, fill, cancel,
// queries) checked against the simulator's own book.
#include <cmath>
#include <cstring>

#include "bridge_fixture.h"
#include "front_client.h"

namespace traderapitest {
namespace {

using sim::trade::testing::Gbk;

class AnswersTest : public BridgeTest {
protected:
    // The object on both fronts, its answers read by its own readers, connected.
    void Connect()
    {
        MakeApi({ Tcp(FrontPort(1)), Tcp(FrontPort(2)) });
        api->SetPayloadSink(nullptr);
        api->interceptLogin = false;
        api->Init();
        ASSERT_TRUE(spi.WaitForCalls(1));
    }
    int Login(int requestId = 5)
    {
        CThostFtdcReqUserLoginField login {};
        std::strcpy(login.UserID, "demo");
        std::strcpy(login.Password, "demo");
        return api->ReqUserLogin(&login, requestId);
    }
    // The calls named `name` so far.
    std::vector<SpiCall> Named(const std::string& name) const
    {
        std::vector<SpiCall> calls;
        for (const SpiCall& call : spi.Calls())
            if (call.name == name) calls.push_back(call);
        return calls;
    }
    bool WaitForNamed(const std::string& name, std::size_t count)
    {
        return WaitUntil([&] { return Named(name).size() >= count; });
    }
};

TEST_F(AnswersTest, ALoginRefusedOnAFrontThatIsNotTheLastMovesOnAndTheLastOneTells)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int errorId;            // 0: logged in
        std::string errorText;  // UTF-8
    };
    const Case cases[] = {
        { "refused on the first front", { "front refuse-login -3 密码错误 1" }, 0, "" },
        { "refused on both", { "front refuse-login -3 密码错误 2" }, -3, "密码错误" },
        { "relay failures report the first text",
          { "front refuse-login -5 转发命令失败甲 1 1", "front refuse-login -5 转发命令失败乙 1 2" }, -5, "转发命令失败甲" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        spi.Clear();
        for (const std::string& line : test.lines) ASSERT_EQ(Control(line), "");
        Connect();
        ASSERT_EQ(Login(), 0);
        ASSERT_TRUE(WaitForNamed("OnRspUserLogin", 1));
        const auto calls = spi.Calls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].name, "OnFrontConnected");
        const SpiCall& answer = calls[1];
        EXPECT_EQ(answer.requestId, 5);
        EXPECT_TRUE(answer.isLast);
        ASSERT_TRUE(answer.info);
        EXPECT_EQ(answer.info->ErrorID, test.errorId);
        if (test.errorId == 0) {
            ASSERT_TRUE(answer.record);
            const auto login = answer.As<CThostFtdcRspUserLoginField>();
            EXPECT_STREQ(login.UserID, "demo");
            EXPECT_STREQ(login.TradingDay, "20261110");
            EXPECT_STREQ(api->GetTradingDay(), "20261110");
            EXPECT_STREQ(login.SystemName, "TradingHosting");
            EXPECT_EQ(std::string(login.SHFETime).size(), 8u);
        } else {
            EXPECT_FALSE(answer.record);
            EXPECT_EQ(std::string(answer.info->ErrorMsg), Gbk(test.errorText));
            EXPECT_STREQ(api->GetTradingDay(), "");
        }
        api.reset();
    }
}

TEST_F(AnswersTest, AnOrderAtTheAskIsPushedFilledAndListedOnceAsTheBookHoldsIt)
{
    Connect();
    ASSERT_EQ(Login(), 0);
    ASSERT_TRUE(WaitForNamed("OnRspUserLogin", 1));
    ASSERT_EQ(Named("OnRspUserLogin")[0].info->ErrorID, 0);

    const double ask = std::stod(PriceOf("rb2701", BookNow("rb2701").ask[0]));
    CThostFtdcInputOrderField order {};
    std::strcpy(order.InvestorID, "demo");
    std::strcpy(order.UserID, "demo");
    std::strcpy(order.OrderRef, " 12");
    std::strcpy(order.ExchangeID, "SHFE");
    std::strcpy(order.InstrumentID, "rb2701");
    order.Direction = '0';
    std::strcpy(order.CombOffsetFlag, "0");
    std::strcpy(order.CombHedgeFlag, "1");
    order.VolumeTotalOriginal = 1;
    order.OrderPriceType = '2';
    order.LimitPrice = ask;
    ASSERT_EQ(api->ReqOrderInsert(&order, 6), 0);
    ASSERT_TRUE(WaitForNamed("OnRtnTrade", 1));
    ASSERT_TRUE(WaitUntil([&] {
        const auto orders = Named("OnRtnOrder");
        return !orders.empty() && orders.back().As<CThostFtdcOrderField>().OrderStatus == '0';
    }));
    const auto pushedOrders = Named("OnRtnOrder");
    const auto last = pushedOrders.back().As<CThostFtdcOrderField>();
    EXPECT_STREQ(last.OrderRef, " 12");
    EXPECT_STREQ(last.InstrumentID, "rb2701");
    EXPECT_EQ(last.VolumeTraded, 1);
    EXPECT_EQ(last.VolumeTotal, 0);
    const auto trade = Named("OnRtnTrade")[0].As<CThostFtdcTradeField>();
    EXPECT_EQ(trade.Volume, 1);
    EXPECT_NEAR(trade.Price, ask, 1e-9);
    EXPECT_EQ(trade.Direction, '0');
    EXPECT_STREQ(trade.OrderRef, " 12");
    EXPECT_TRUE(Named("OnRspOrderInsert").empty());

    // The queries list that order and that fill once, as the simulator's book holds them.
    CThostFtdcQryOrderField orders {};
    std::strcpy(orders.InvestorID, "demo");
    ASSERT_EQ(api->ReqQryOrder(&orders, 7), 0);
    CThostFtdcQryTradeField trades {};
    std::strcpy(trades.InvestorID, "demo");
    ASSERT_EQ(api->ReqQryTrade(&trades, 8), 0);
    ASSERT_TRUE(WaitUntil([&] {
        const auto o = Named("OnRspQryOrder"), t = Named("OnRspQryTrade");
        return !o.empty() && o.back().isLast && !t.empty() && t.back().isLast;
    }));
    const Json::Value book = Book("demo");
    ASSERT_EQ(Named("OnRspQryOrder").size(), book[L"orders"].size());
    ASSERT_EQ(Named("OnRspQryTrade").size(), book[L"trades"].size());
    ASSERT_EQ(book[L"trades"].size(), 1u);
    const auto listed = Named("OnRspQryTrade")[0].As<CThostFtdcTradeField>();
    EXPECT_EQ(listed.Volume, 1);
    EXPECT_STREQ(listed.TradeID, trade.TradeID);
    EXPECT_EQ(Named("OnRspQryOrder")[0].As<CThostFtdcOrderField>().OrderStatus, '0');

    // The position shows the lot, and the fund agrees with the book's.
    CThostFtdcQryInvestorPositionField positions {};
    std::strcpy(positions.InvestorID, "demo");
    ASSERT_EQ(api->ReqQryInvestorPosition(&positions, 11), 0);
    CThostFtdcQryTradingAccountField fund {};
    std::strcpy(fund.InvestorID, "demo");
    ASSERT_EQ(api->ReqQryTradingAccount(&fund, 12), 0);
    ASSERT_TRUE(WaitForNamed("OnRspQryTradingAccount", 1));
    ASSERT_TRUE(WaitUntil([&] {
        const auto p = Named("OnRspQryInvestorPosition");
        return !p.empty() && p.back().isLast;
    }));
    const auto held = Named("OnRspQryInvestorPosition");
    ASSERT_EQ(held.size(), 1u);
    const auto position = held[0].As<CThostFtdcInvestorPositionField>();
    EXPECT_STREQ(position.InstrumentID, "rb2701");
    EXPECT_EQ(position.Position, 1);
    EXPECT_EQ(position.PosiDirection, '2');
    // SHFE keeps today's and earlier positions apart; the answer names no date.
    EXPECT_EQ(position.PositionDate, '2');
    const Json::Value bookFund = Book("demo")[L"fund"];
    const auto account = Named("OnRspQryTradingAccount")[0].As<CThostFtdcTradingAccountField>();
    EXPECT_EQ(std::llround(account.Available * 100), sim::trade::testing::Cents(bookFund, sim::trade::step::kFundAvailable));
    EXPECT_EQ(std::llround(account.CurrMargin * 100), sim::trade::testing::Cents(bookFund, sim::trade::step::kFundMargin));
    EXPECT_GT(account.Commission, 0);
    EXPECT_NEAR(account.Balance - account.CurrMargin - account.FrozenMargin - account.FrozenCash, account.Available, 0.005);
}

TEST_F(AnswersTest, ARestingOrderCancelledEndsWithStatusFive)
{
    Connect();
    ASSERT_EQ(Login(), 0);
    ASSERT_TRUE(WaitForNamed("OnRspUserLogin", 1));
    CThostFtdcInputOrderField order {};
    std::strcpy(order.InvestorID, "demo");
    std::strcpy(order.OrderRef, "21");
    std::strcpy(order.ExchangeID, "SHFE");
    std::strcpy(order.InstrumentID, "rb2701");
    order.Direction = '0';
    std::strcpy(order.CombOffsetFlag, "0");
    order.VolumeTotalOriginal = 1;
    order.LimitPrice = std::stod(PriceOf("rb2701", BookNow("rb2701").lowerLimit));
    ASSERT_EQ(api->ReqOrderInsert(&order, 9), 0);
    ASSERT_TRUE(WaitForNamed("OnRtnOrder", 1));
    const auto resting = Named("OnRtnOrder").back().As<CThostFtdcOrderField>();
    EXPECT_EQ(resting.OrderStatus, '3');
    CThostFtdcInputOrderActionField action {};
    std::strcpy(action.InvestorID, "demo");
    action.ActionFlag = '0';
    std::strcpy(action.ExchangeID, "SHFE");
    std::strcpy(action.OrderSysID, resting.OrderSysID);
    std::strcpy(action.OrderRef, "21");
    action.FrontID = resting.FrontID;
    action.SessionID = resting.SessionID;
    std::strcpy(action.InstrumentID, "rb2701");
    ASSERT_EQ(api->ReqOrderAction(&action, 10), 0);
    ASSERT_TRUE(WaitUntil([&] { return Named("OnRtnOrder").back().As<CThostFtdcOrderField>().OrderStatus == '5'; }));
    EXPECT_TRUE(Named("OnRtnTrade").empty());
    EXPECT_TRUE(Named("OnRspOrderAction").empty());
}

}  // namespace
}  // namespace traderapitest
