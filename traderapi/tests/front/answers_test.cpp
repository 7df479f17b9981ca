// Answers and pushes read back into published records, against the trade simulator's fronts:
// the login across fronts with its refusals, and the road of an order (insert, fill, cancel,
// queries) checked against the simulator's own book.
#include <cmath>
#include <cstring>
#include <set>
#include <string>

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
    // Until the answer named `name` has come whole.
    bool WaitForLast(const std::string& name)
    {
        return WaitUntil([&] {
            const auto calls = Named(name);
            return !calls.empty() && calls.back().isLast;
        });
    }
    // An order for one lot of rb2701 at `price`, sent as the host would.
    int Buy(const char* orderRef, double price, int requestId)
    {
        CThostFtdcInputOrderField order {};
        std::strcpy(order.InvestorID, "demo");
        std::strcpy(order.OrderRef, orderRef);
        std::strcpy(order.ExchangeID, "SHFE");
        std::strcpy(order.InstrumentID, "rb2701");
        order.Direction = '0';
        std::strcpy(order.CombOffsetFlag, "0");
        std::strcpy(order.CombHedgeFlag, "1");
        order.VolumeTotalOriginal = 1;
        order.OrderPriceType = '2';
        order.LimitPrice = price;
        return api->ReqOrderInsert(&order, requestId);
    }
    double Ask() { return std::stod(PriceOf("rb2701", BookNow("rb2701").ask[0])); }
    double LowerLimit() { return std::stod(PriceOf("rb2701", BookNow("rb2701").lowerLimit)); }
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

TEST_F(AnswersTest, TheFrontsOtherAnswersReachTheHostWithTheFiguresTheBookHolds)
{
    Connect();
    ASSERT_EQ(Login(), 0);
    ASSERT_TRUE(WaitForNamed("OnRspUserLogin", 1));
    const double ask = Ask();
    ASSERT_EQ(Buy("31", ask, 6), 0);
    ASSERT_TRUE(WaitForNamed("OnRtnTrade", 1));

    CThostFtdcQryInstrumentField instruments {};
    std::strcpy(instruments.InstrumentID, "rb2701");
    ASSERT_EQ(api->ReqQryInstrument(&instruments, 20), 0);
    CThostFtdcQryDepthMarketDataField depth {};
    std::strcpy(depth.InstrumentID, "rb2701");
    ASSERT_EQ(api->ReqQryDepthMarketData(&depth, 21), 0);
    CThostFtdcQryInvestorPositionDetailField details {};
    std::strcpy(details.InvestorID, "demo");
    ASSERT_EQ(api->ReqQryInvestorPositionDetail(&details, 22), 0);
    CThostFtdcQrySettlementInfoField settlement {};
    std::strcpy(settlement.InvestorID, "demo");
    ASSERT_EQ(api->ReqQrySettlementInfo(&settlement, 23), 0);
    CThostFtdcQryMaxOrderVolumeField most {};
    std::strcpy(most.InvestorID, "demo");
    std::strcpy(most.ExchangeID, "SHFE");
    std::strcpy(most.InstrumentID, "rb2701");
    most.Direction = '1';
    most.OffsetFlag = '1';
    most.HedgeFlag = '1';
    ASSERT_EQ(api->ReqQryMaxOrderVolume(&most, 24), 0);
    CThostFtdcQryInstrumentCommissionRateField commission {};
    std::strcpy(commission.InvestorID, "demo");
    std::strcpy(commission.InstrumentID, "rb2701");
    ASSERT_EQ(api->ReqQryInstrumentCommissionRate(&commission, 25), 0);
    CThostFtdcQryBrokerTradingParamsField params {};
    std::strcpy(params.InvestorID, "demo");
    ASSERT_EQ(api->ReqQryBrokerTradingParams(&params, 26), 0);
    for (const char* name : { "OnRspQryInstrument", "OnRspQryDepthMarketData", "OnRspQryInvestorPositionDetail",
                              "OnRspQrySettlementInfo", "OnRspQryMaxOrderVolume", "OnRspQryInstrumentCommissionRate",
                              "OnRspQryBrokerTradingParams" })
        ASSERT_TRUE(WaitForLast(name)) << name;

    const auto listed = Named("OnRspQryInstrument");
    ASSERT_EQ(listed.size(), 1u);
    const auto instrument = listed[0].As<CThostFtdcInstrumentField>();
    EXPECT_STREQ(instrument.InstrumentID, "rb2701");
    EXPECT_STREQ(instrument.ExchangeID, "SHFE");
    ASSERT_GT(instrument.VolumeMultiple, 0);
    EXPECT_GT(instrument.PriceTick, 0);

    const auto quote = Named("OnRspQryDepthMarketData")[0].As<CThostFtdcDepthMarketDataField>();
    EXPECT_STREQ(quote.InstrumentID, "rb2701");
    EXPECT_GT(quote.UpperLimitPrice, quote.LowerLimitPrice);
    EXPECT_GT(quote.LowerLimitPrice, 0);

    // The one lot bought, valued at the settlement price the answer carries.
    const auto held = Named("OnRspQryInvestorPositionDetail");
    ASSERT_EQ(held.size(), 1u);
    const auto detail = held[0].As<CThostFtdcInvestorPositionDetailField>();
    EXPECT_EQ(detail.Volume, 1);
    EXPECT_EQ(detail.Direction, '0');
    EXPECT_NEAR(detail.OpenPrice, ask, 1e-9);
    ASSERT_GT(detail.SettlementPrice, 0);
    const double profit = (detail.SettlementPrice - detail.OpenPrice) * instrument.VolumeMultiple;
    EXPECT_NEAR(detail.PositionProfitByTrade, profit, 1e-6);
    EXPECT_NEAR(detail.PositionProfitByDate, profit, 1e-6);
    const Json::Value book = Book("demo");
    ASSERT_EQ(book[L"positions"].size(), 1u);

    std::string statement;
    for (const SpiCall& call : Named("OnRspQrySettlementInfo")) {
        ASSERT_TRUE(call.record);
        statement += call.As<CThostFtdcSettlementInfoField>().Content;
    }
    EXPECT_NE(statement.find(Gbk("持仓 rb2701 买 1")), std::string::npos);

    // Closing the long lot: one lot may be sold.
    const SpiCall maxCall = Named("OnRspQryMaxOrderVolume")[0];
    ASSERT_TRUE(maxCall.info);
    EXPECT_EQ(maxCall.info->ErrorID, 0);
    const auto volume = maxCall.As<CThostFtdcQryMaxOrderVolumeField>();
    EXPECT_EQ(volume.MaxVolume, 1);
    EXPECT_STREQ(volume.InstrumentID, "rb2701");

    const auto rate = Named("OnRspQryInstrumentCommissionRate")[0];
    ASSERT_TRUE(rate.record);
    EXPECT_STREQ(rate.As<CThostFtdcInstrumentCommissionRateField>().InstrumentID, "rb2701");
    EXPECT_TRUE(Named("OnRspQryBrokerTradingParams")[0].record);

    // A password changed, then a change from a wrong one refused; the logout ends the session.
    CThostFtdcUserPasswordUpdateField change {};
    std::strcpy(change.UserID, "demo");
    std::strcpy(change.OldPassword, "demo");
    std::strcpy(change.NewPassword, "demo2");
    ASSERT_EQ(api->ReqUserPasswordUpdate(&change, 27), 0);
    ASSERT_TRUE(WaitForNamed("OnRspUserPasswordUpdate", 1));
    ASSERT_EQ(api->ReqUserPasswordUpdate(&change, 28), 0);
    ASSERT_TRUE(WaitForNamed("OnRspUserPasswordUpdate", 2));
    const auto changes = Named("OnRspUserPasswordUpdate");
    EXPECT_FALSE(changes[0].info);
    ASSERT_TRUE(changes[0].record);
    EXPECT_STREQ(changes[0].As<CThostFtdcUserPasswordUpdateField>().UserID, "demo");
    ASSERT_TRUE(changes[1].info);
    EXPECT_NE(changes[1].info->ErrorID, 0);
    EXPECT_TRUE(changes[1].record);
    CThostFtdcUserLogoutField logout {};
    std::strcpy(logout.UserID, "demo");
    ASSERT_EQ(api->ReqUserLogout(&logout, 29), 0);
    ASSERT_TRUE(WaitForNamed("OnRspUserLogout", 1));
    const auto out = Named("OnRspUserLogout")[0];
    ASSERT_TRUE(out.info);
    EXPECT_EQ(out.info->ErrorID, 0);
    EXPECT_STREQ(out.As<CThostFtdcUserLogoutField>().UserID, "demo");
}

TEST_F(AnswersTest, AfterTheFrontDropsAndANewLoginOrdersAndTradesAreListedOnceEach)
{
    Connect();
    ASSERT_EQ(Login(), 0);
    ASSERT_TRUE(WaitForNamed("OnRspUserLogin", 1));
    ASSERT_EQ(Buy("41", Ask(), 6), 0);
    ASSERT_TRUE(WaitForNamed("OnRtnTrade", 1));
    ASSERT_EQ(Buy("42", LowerLimit(), 7), 0);
    ASSERT_TRUE(WaitUntil([&] {
        for (const SpiCall& call : Named("OnRtnOrder"))
            if (std::strcmp(call.As<CThostFtdcOrderField>().OrderRef, "42") == 0) return true;
        return false;
    }));

    ASSERT_EQ(Control("front drop"), "");
    ASSERT_TRUE(WaitForNamed("OnFrontDisconnected", 1));
    ASSERT_TRUE(WaitForNamed("OnFrontConnected", 2));
    ASSERT_EQ(Login(8), 0);
    ASSERT_TRUE(WaitForNamed("OnRspUserLogin", 2));
    ASSERT_EQ(Named("OnRspUserLogin")[1].info->ErrorID, 0);

    CThostFtdcQryOrderField orders {};
    std::strcpy(orders.InvestorID, "demo");
    ASSERT_EQ(api->ReqQryOrder(&orders, 9), 0);
    CThostFtdcQryTradeField trades {};
    std::strcpy(trades.InvestorID, "demo");
    ASSERT_EQ(api->ReqQryTrade(&trades, 10), 0);
    ASSERT_TRUE(WaitForLast("OnRspQryOrder"));
    ASSERT_TRUE(WaitForLast("OnRspQryTrade"));

    const Json::Value book = Book("demo");
    ASSERT_EQ(book[L"orders"].size(), 2u);
    ASSERT_EQ(book[L"trades"].size(), 1u);
    std::set<std::string> orderIds, tradeIds;
    int tradedLots = 0;
    for (const SpiCall& call : Named("OnRspQryOrder")) {
        ASSERT_TRUE(call.record);
        orderIds.insert(call.As<CThostFtdcOrderField>().OrderSysID);
    }
    for (const SpiCall& call : Named("OnRspQryTrade")) {
        ASSERT_TRUE(call.record);
        const auto trade = call.As<CThostFtdcTradeField>();
        tradeIds.insert(std::string(trade.TradeID) + "/" + trade.Direction);
        tradedLots += trade.Volume;
    }
    EXPECT_EQ(Named("OnRspQryOrder").size(), 2u);
    EXPECT_EQ(orderIds.size(), 2u);
    EXPECT_EQ(Named("OnRspQryTrade").size(), 1u);
    EXPECT_EQ(tradeIds.size(), 1u);
    EXPECT_EQ(tradedLots, 1);
    // Nothing pushed again by the new session: the fill was told once.
    EXPECT_EQ(Named("OnRtnTrade").size(), 1u);
}

}  // namespace
}  // namespace traderapitest
