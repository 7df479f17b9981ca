// Order insertion, the pending-cancel registry and order modification of the order-operation
// controller over the staged account component and the quote simulator's trade simulator (manual
// clock): every case is held against the simulator's request log and its record of the account.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "../../../simulators/tests/push/spawned_vksim.h"
#include "../support/HoldsWithin.h"
#include "../support/KindBooks.h"
#include "../support/TradeSimAddress.h"
#include "ControllerAnswerTap.h"
#include "StagedInstallation.h"
#include "StagedTradeAccounts.h"
#include "StagedTradeLogin.h"
#include "TradeConfig.h"
#include "TradeContracts.h"
#include "TradeSession.h"
#include "TradeStandIn.h"
#include "controls/OrderUniformControl.h"
#include "controls/ZRCtrlsApp.h"
#include "market/live.h"
#include "market/model.h"
#include "market/universe.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"

// The controller's insertion, registry and modification, opened for the test.
class COrderUniformControlSimProbe : public COrderUniformControl {
public:
    using COrderUniformControl::COrderUniformControl;
    using COrderUniformControl::InsertOrderWithConformProcess;
    using COrderUniformControl::IsTradeConnected;
    using COrderUniformControl::AddCancelItems;
    using COrderUniformControl::m_jsonAccount;
    using COrderUniformControl::ModifyOrderWithConformProcess;
    using COrderUniformControl::OnStepDataReturn;
    using COrderUniformControl::StepFuncIdFilter;
    using COrderUniformControl::m_mapCancelItems;
};

namespace orderinsertionstaged_test {

using accounttest::HoldsWithin;
using Veko::Utility::Handle;
namespace Interface = Veko::Interface;
namespace Stand = Veko::TradeStandIn;

// Places, closes, cancels and modifies orders through a controller and checks the result in the
// trade simulator's request log and book. Answers reach the controllers only when the test's
// thread dispatches them from the tap: Settles and Quiet move the manual clock and dispatch, while
// HoldsWithin merely polls. Which of them a test waits with therefore decides whether the
// controllers know of an answer yet. The fixtures differ in the account's options, which decide
// whether a modification asks first.
constexpr long long InsertionDayMs = stagedtrade::StagedDayMs;

std::string Text(const Json::Value& v) { return platform::WideToUtf8(JsonToFastText(v)); }

// The texts of the message boxes shown since the last clear.
std::string Boxes()
{
    // Each text is followed by "; ", so comparing the whole string also checks how many boxes were
    // shown.
    std::string texts;
    for (const auto& box : platform::ShownMessageBoxes()) texts += platform::WideToUtf8(box.text) + "; ";
    return texts;
}

class StagedInsertionTest : public stagedtrade::StagedTradeLogin<COrderUniformControlSimProbe> {
protected:
    StagedInsertionTest() : StagedTradeLogin("accounts_order_insertion_staged") {}
    void SetUp() override
    {
        // LogIn fills `account`, which gives Configure its key and both controllers their account,
        // so it comes first; after a failed login neither is reached.
        ASSERT_NO_FATAL_FAILURE(LogIn({ L"rb2705" }));
        // SetUp runs on the finished object, so the virtual AccountOptions gives a derived
        // fixture's options here.
        Configure(AccountOptions());
        control = std::make_unique<COrderUniformControlSimProbe>(account);
        second = std::make_unique<COrderUniformControlSimProbe>(account);
        // The tap holds plain pointers to both controllers, so it has to be detached before either
        // is released, as the base's TearDown does.
        tap = Handle<Tap>(new Tap({ control.get(), second.get() }));
    }
    void ReleaseControllers() override { second.reset(); }
    // The futures account's options in the stand-in's configuration, which the control library
    // keeps once it found it.
    virtual const wchar_t* AccountOptions() const { return L"{}"; }
    // Hides the base's Configure, which takes the finished document; hence the qualified call at
    // the end.
    void Configure(const wchar_t* accountOptions)
    {
        Json::Value document(Json::objectValue);
        document[L"OrderDefaults"] = Json::Value(Json::objectValue);
        document[L"AccountOptions"] = Json::Value(Json::objectValue);
        const Json::Value options = ParseJsonText(accountOptions);
        // The configuration keys an account by its entity account's identity.
        const Json::Value& id = static_cast<const Json::Value&>(account)[L"EAccountID"];
        // Without an Identity text, the id's own JSON text serves as the key.
        std::wstring identity = JsonGetWString(id, L"Identity", std::wstring());
        if (identity.empty()) identity = id.toFastString();
        // Options of {} add no entry, which leaves the account without any of its own.
        if (options.isObject() && options.size() > 0) document[L"AccountOptions"][identity] = options;
        StagedTradeLogin::Configure(document);
    }
    long long SimLots() { return accounttest::NetLots(Book()[L"positions"], 0, L"rb2705"); }
    // Read from the account itself, which learns of a fill later than the simulator's book does,
    // so waits after a fill look at both.
    long long AccountLots()
    {
        return accounttest::NetLots(session->Entity()->GetPositions(Json::Value()), 0, L"rb2705");
    }
    // The day's limits of rb2705: a buy at the upper and a sell at the lower one trade at once.
    std::pair<long long, long long> Limits()
    {
        // The limits are worked out for the trading day that `now` falls in, so they must be asked
        // for again once the clock has moved to another day.
        sim::market::MarketModel model(sim::market::DefaultUniverse(), 7);
        const auto contract = model.GetUniverse().FindContract("rb2705");
        const auto day = model.Day("rb2705", sim::market::MarketTradingDay(model, contract->market, now));
        return { day->upperLimit, day->lowerLimit };
    }
    // 112 is the side (0 buys, 1 sells), 117 the offset (0 opens, 1 closes yesterday's lots, 2
    // closes today's, z closes both), 130 the volume and 129 the price. All are written as text.
    Json::Value Order(const wchar_t* side, const wchar_t* offset, int volume, long long price)
    {
        Json::Value order = ParseJsonText(LR"({"54": "SHFE", "63": "rb2705", "40": "2"})");
        order[L"112"] = side;
        order[L"117"] = offset;
        order[L"130"] = std::to_wstring(volume);
        order[L"129"] = std::to_wstring(price);
        return order;
    }
    // Opens `volume` lots long at the market and waits until both sides hold `held` lots.
    void BuyFilled(int volume, long long held)
    {
        ASSERT_TRUE(control->InsertOrderWithConformProcess(Order(L"0", L"0", volume, Limits().first), HWND(), 1, false,
                                                           true, false))
            << Boxes();
        // `held` is the total after the buy, not the lots added: BuyFilled(2, 5) adds 2 to the 3
        // already there.
        ASSERT_TRUE(Settles([&] { return SimLots() == held && AccountLots() == held; }))
            << "simulator " << SimLots() << " account " << AccountLots();
    }
    // The account's working orders of rb2705, and the available long lots.
    int WorkingOrders()
    {
        // This is the account's view, not the book's: with pushes off, an order that has traded
        // still counts as working here.
        Json::Value orders;
        engine->QueryOrders(orders, account, ParseJsonText(LR"({"54": "SHFE", "63": "rb2705"})"),
                            ParseJsonText(LR"({"CanBeCancelled": true})"));
        return static_cast<int>(orders.size());
    }
    // Lots tied up by resting closes are not available: 3 held with two closes of 1 lot working
    // leave 1.
    int Available()
    {
        Json::Value positions;
        engine->GetContractPositions(positions, account, ParseJsonText(LR"({"54": "SHFE", "63": "rb2705", "112": "0"})"));
        int lots = 0;
        for (const Json::Value& position : positions) lots += WStringToInt(JsonGetWString(position, L"137", L"0"));
        return lots;
    }
    // Every order request of the log (since the day's first, `requestsBefore`) is one order of the
    // simulator's book, and the day's trades add up per side to the position's change from
    // `lotsBefore`.
    void ExpectEveryOrderBookedOnce(int requestsBefore = 0, long long lotsBefore = 0)
    {
        // The log runs across days but the book covers the current one, so earlier requests are
        // taken off. In the two-day test, 4 logged less 1 of the day before leaves 3 orders: a buy
        // and two closes.
        const Json::Value book = Book();
        EXPECT_EQ(static_cast<int>(book[L"orders"].size()), LoggedCount(6021) - requestsBefore) << Text(book);
        // Starts from the lots carried into the day, as their trades are not in its book: 3
        // carried, 2 bought, then 3 and 2 sold give 0.
        long long traded = lotsBefore;
        for (const Json::Value& trade : book[L"trades"])
            traded += (trade[L"112"] == Json::Value(L"0") ? 1 : -1) * WStringToInt(trade[L"113"].asString());
        EXPECT_EQ(traded, accounttest::NetLots(book[L"positions"], 0, L"rb2705")) << Text(book);
    }
    // The account's one working order of rb2705 as a modification's filter.
    Json::Value WorkingFilter()
    {
        // Takes the first working order and leaves the filter's record empty when there is none,
        // so callers make sure beforehand that exactly one is working.
        Json::Value orders;
        engine->QueryOrders(orders, account, ParseJsonText(LR"({"54": "SHFE", "63": "rb2705"})"),
                            ParseJsonText(LR"({"CanBeCancelled": true})"));
        Json::Value filter(Json::arrayValue);
        filter.append(Json::Value(Json::objectValue));
        if (orders.size() > 0) filter[0u][L"65"] = orders[0u][L"65"];
        return filter;
    }
    static Json::Value ListOf(const Json::Value& record)
    {
        Json::Value list(Json::arrayValue);
        list.append(record);
        return list;
    }
    // The book's orders after the first `from`.
    std::vector<Json::Value> BookOrders(std::size_t from)
    {
        // Given the number of orders booked earlier, this starts at the first new one; with
        // nothing new the result is empty.
        const Json::Value orders = Book()[L"orders"];
        std::vector<Json::Value> out;
        for (Json::ArrayIndex i = static_cast<Json::ArrayIndex>(from); i < orders.size(); ++i) out.push_back(orders[i]);
        return out;
    }

    // Places no order itself but is handed the same answers as `control`, so an answer acted on by
    // both would show as a request too many.
    std::unique_ptr<COrderUniformControlSimProbe> second;
};

TEST_F(StagedInsertionTest, ACloseOfYesterdayAndTodayGoesAsTwoOrdersThatEmptyThePosition)
{
    ASSERT_NO_FATAL_FAILURE(BuyFilled(3, 3));
    Control("roll");
    // Settles and Quiet count on from `now`, so the day is added to the member and not just sent
    // to the simulator.
    now += InsertionDayMs;
    Control("time " + std::to_string(now));
    // BuyFilled compares the account's lots with the simulator's, so the account's data is
    // refreshed for the new day before the next buy.
    ASSERT_TRUE(session->Entity()->RefreshAllData(ParseJsonText(LR"({"BlockMode": true})")));
    const int requestsOfTheDayBefore = LoggedCount(6021);
    ASSERT_NO_FATAL_FAILURE(BuyFilled(2, 5));

    const int before = LoggedCount(6021);
    const std::size_t booked = Book()[L"orders"].size();
    // An order carries one offset flag, so 5 lots from two days must go as two requests: 3 with
    // flag 1 and 2 with flag 2.
    ASSERT_TRUE(control->InsertOrderWithConformProcess(Order(L"1", L"z", 5, Limits().second), HWND(), 2, false, true,
                                                       false));
    ASSERT_TRUE(Settles([&] { return SimLots() == 0; })) << Text(Book());
    Quiet();
    EXPECT_EQ(LoggedCount(6021) - before, 2);
    // The executors send from threads of their own: the book may list the two either way.
    std::map<std::wstring, std::wstring> lotsByFlag;
    // The volumes are joined as text, not added: closes of 2 and 1 lots under one flag would give
    // "21" and fail against "3".
    for (const Json::Value& close : BookOrders(booked)) lotsByFlag[close[L"117"].asString()] += close[L"130"].asString();
    const std::map<std::wstring, std::wstring> expected { { L"1", L"3" }, { L"2", L"2" } };
    EXPECT_EQ(lotsByFlag, expected) << "yesterday's 3 lots and today's 2: " << Text(Book());
    EXPECT_TRUE(HoldsWithin([&] { return AccountLots() == 0; })) << AccountLots();
    ExpectEveryOrderBookedOnce(requestsOfTheDayBefore, 3);
}

TEST_F(StagedInsertionTest, AnOverCloseCancelsTheRestingClosesAndPlacesTheCloseOnceTheyAreThrough)
{
    ASSERT_NO_FATAL_FAILURE(BuyFilled(3, 3));
    // Sells at the lower limit would trade at once; while the hold is on they stay working and tie
    // up their lots.
    Control("hold on");
    const auto limits = Limits();
    const long long upper = limits.first, lower = limits.second;
    ASSERT_TRUE(control->InsertOrderWithConformProcess(Order(L"1", L"2", 1, lower), HWND(), 2, false, false, false));
    ASSERT_TRUE(control->InsertOrderWithConformProcess(Order(L"1", L"2", 1, lower), HWND(), 2, false, false, false));
    // A sell like the two before it, but one that opens, so the over-close must leave it working.
    ASSERT_TRUE(control->InsertOrderWithConformProcess(Order(L"1", L"0", 1, upper), HWND(), 1, false, false, false));
    // Three lots less two resting closes leave 1 available, so the close of 3 below asks for more
    // than that.
    ASSERT_TRUE(Settles([&] { return WorkingOrders() == 3 && Available() == 1; }))
        << "working " << WorkingOrders() << " available " << Available();
    const int inserts = LoggedCount(6021);
    const int cancels = LoggedCount(6022);

    // Unattended the question declines: nothing is cancelled or sent.
    EXPECT_FALSE(control->InsertOrderWithConformProcess(Order(L"1", L"z", 3, lower), HWND(), 2, false, true, false));
    EXPECT_EQ(Boxes(), "平仓数超过可用持仓数，将撤销所有同向平仓委托，是否继续？; ");
    Quiet();
    EXPECT_EQ(LoggedCount(6021), inserts);
    EXPECT_EQ(LoggedCount(6022), cancels);

    // One OK for the one question that follows; without it the question is declined as above.
    platform::ScriptDialogAnswers({ { IDOK } });
    Control("repeat-push");
    ASSERT_TRUE(control->InsertOrderWithConformProcess(Order(L"1", L"z", 3, lower), HWND(), 2, false, true, false));
    // HoldsWithin dispatches nothing, so the answers to the cancels are still in the tap and the
    // controller cannot know that they are through.
    ASSERT_TRUE(HoldsWithin([&] { return LoggedCount(6022) == cancels + 2; })) << LoggedCount(6022) - cancels;
    EXPECT_EQ(LoggedCount(6021), inserts) << "nothing is sent before the cancels are through";
    // The smart order's executor sends from its own thread.
    ASSERT_TRUE(Settles([&] { return control->m_mapCancelItems.empty() && LoggedCount(6021) == inserts + 1; }));
    // Runs the clock on until six rounds in a row bring no answer, or for 200 rounds at most, so a
    // second placement would have time to show.
    Quiet();
    EXPECT_EQ(LoggedCount(6021), inserts + 1) << "the waiting close is placed once";
    const Json::Value orders = Book()[L"orders"];
    ASSERT_EQ(orders.size(), 5u) << Text(orders);
    // By kind, as the executors' threads may have sent them in either order.
    std::multiset<std::wstring> kinds;
    // Starts at 1 to pass over the opening buy. The other four are the two cancelled closes, the
    // opening sell and the close of 3.
    for (Json::ArrayIndex i = 1; i < orders.size(); ++i)
        kinds.insert(orders[i][L"117"].asString() + L"/" + orders[i][L"130"].asString() + L"/" +
                     (orders[i][L"156"].asString() == L"5" ? L"cancelled" : L"not cancelled"));
    const std::multiset<std::wstring> expected { L"2/1/cancelled", L"2/1/cancelled", L"0/1/not cancelled",
                                                 L"2/3/not cancelled" };
    EXPECT_EQ(kinds, expected) << "the opening sell stays: " << Text(orders);

    Control("hold off");
    // The close takes 3 lots to 0, and the opening sell makes that -1 if it trades as well; either
    // may be seen first.
    ASSERT_TRUE(Settles([&] { return SimLots() == -1 || SimLots() == 0; })) << Text(Book());
    ExpectEveryOrderBookedOnce();
}

class StagedModificationTest : public StagedInsertionTest {
protected:
    // Turns off the question before a modification, so the tests on this fixture script no answer.
    const wchar_t* AccountOptions() const override { return LR"({"改单无需确认": true})"; }
};

TEST_F(StagedModificationTest, AModificationPlacesItsReplacementOnlyOnceTheOldOrdersCancelIsThrough)
{
    const long long lower = Limits().second;
    // A buy just above the lower limit rests without trading. The replacement is one step higher,
    // so the book tells the two apart by price.
    ASSERT_TRUE(control->InsertOrderWithConformProcess(Order(L"0", L"0", 3, lower + 1), HWND(), 1, false, true, false));
    ASSERT_TRUE(Settles([&] { return WorkingOrders() == 1; }));
    const int inserts = LoggedCount(6021);
    const int cancels = LoggedCount(6022);
    Json::Value replacement = Order(L"0", L"0", 3, lower + 2);
    ASSERT_TRUE(control->ModifyOrderWithConformProcess(L"改单？", WorkingFilter(), ListOf(replacement), HWND(), 1));
    EXPECT_TRUE(Boxes().empty()) << Boxes();
    // The cancel goes at once; the replacement waits for the answers the controller is handed.
    ASSERT_TRUE(HoldsWithin([&] { return LoggedCount(6022) == cancels + 1; }));
    // Moves the clock without dispatching, so the cancel's answer may arrive but stays in the tap;
    // `now` is advanced along with it for the later waits.
    for (int i = 0; i < 4; ++i) Control("time " + std::to_string(now += 500));
    EXPECT_EQ(LoggedCount(6021), inserts);
    // The first round that dispatches the cancel's answer lets the replacement go.
    ASSERT_TRUE(Settles([&] { return LoggedCount(6021) == inserts + 1; }));
    Quiet();
    EXPECT_EQ(LoggedCount(6021), inserts + 1);
    EXPECT_EQ(LoggedCount(6022), cancels + 1);
    const Json::Value orders = Book()[L"orders"];
    ASSERT_EQ(orders.size(), 2u) << Text(orders);
    EXPECT_EQ(orders[0u][L"156"].asString(), L"5");
    EXPECT_EQ(orders[1u][L"129"].asString(), std::to_wstring(lower + 2));
    EXPECT_EQ(orders[1u][L"130"].asString(), L"3") << "the working volume stays";
    EXPECT_EQ(orders[1u][L"156"].asString(), L"1") << Text(orders);
    ExpectEveryOrderBookedOnce();
}

TEST_F(StagedModificationTest, AReplacementOfAPartlyTradedOrderGoesWithWhatWasLeft)
{
    Control("partial 1");
    const auto limits = Limits();
    const long long upper = limits.first, lower = limits.second;
    ASSERT_TRUE(control->InsertOrderWithConformProcess(Order(L"0", L"0", 3, upper), HWND(), 1, false, true, false));
    // Waits until one lot has traded and the account still has the rest working, as the
    // modification needs an order it can cancel.
    ASSERT_TRUE(Settles([&] { return Book()[L"orders"][0u][L"113"] == Json::Value(L"1") && WorkingOrders() == 1; }))
        << Text(Book());
    const int inserts = LoggedCount(6021);
    // Asks for 3 again although 1 of the old 3 has traded. The new order must carry 3 - 1 = 2, or
    // the account could end with 4 lots.
    ASSERT_TRUE(control->ModifyOrderWithConformProcess(L"改单？", WorkingFilter(), ListOf(Order(L"0", L"0", 3, lower + 1)),
                                                       HWND(), 1));
    ASSERT_TRUE(Settles([&] { return LoggedCount(6021) == inserts + 1; })) << Text(Book());
    Quiet();
    const Json::Value orders = Book()[L"orders"];
    ASSERT_EQ(orders.size(), 2u) << Text(orders);
    // Status 4 marks the cancelled order that had partly traded; one cancelled untouched has 5.
    EXPECT_EQ(orders[0u][L"156"].asString(), L"4") << Text(orders);
    EXPECT_EQ(orders[0u][L"113"].asString(), L"1");
    EXPECT_EQ(orders[1u][L"130"].asString(), L"2") << "no more than the old order left";
    ExpectEveryOrderBookedOnce();
}

// Pushes off: the resting order trades unseen, so its cancel is refused. The refusal's text is
// shown once and the replacement never goes out.
TEST_F(StagedModificationTest, ARefusedCancelShowsItsTextAndItsReplacementIsNotPlaced)
{
    const long long lower = Limits().second;
    ASSERT_TRUE(control->InsertOrderWithConformProcess(Order(L"0", L"0", 1, lower), HWND(), 1, false, true, false));
    ASSERT_TRUE(Settles([&] { return WorkingOrders() == 1; }));
    Control("pushes off");
    Control("limit rb2705 down");
    // Status 3 in the book means that the order is filled, so the cancel sent below comes too
    // late.
    ASSERT_TRUE(HoldsWithin([&] { return Book()[L"orders"][0u][L"156"] == Json::Value(L"3"); })) << Text(Book());
    ASSERT_EQ(WorkingOrders(), 1) << "the account did not see the fill";
    const int inserts = LoggedCount(6021);
    ASSERT_TRUE(control->ModifyOrderWithConformProcess(L"改单？", WorkingFilter(), ListOf(Order(L"0", L"0", 1, lower)),
                                                       HWND(), 1));
    // A refusal also clears the entry from the registry, so an empty registry shows that the
    // controller has dealt with the answer before the counts are checked.
    ASSERT_TRUE(Settles([&] { return control->m_mapCancelItems.empty(); }));
    Quiet();
    EXPECT_EQ(Boxes(), "委托已完成，不能撤单; ");
    EXPECT_EQ(LoggedCount(6021), inserts);
    EXPECT_EQ(Book()[L"orders"].size(), 1u) << "no new order";
    Control("pushes on");
}

TEST_F(StagedInsertionTest, UnattendedAModificationThatAsksSendsAndCancelsNothing)
{
    const long long lower = Limits().second;
    ASSERT_TRUE(control->InsertOrderWithConformProcess(Order(L"0", L"0", 1, lower), HWND(), 1, false, true, false));
    ASSERT_TRUE(Settles([&] { return WorkingOrders() == 1; }));
    const int inserts = LoggedCount(6021);
    const int cancels = LoggedCount(6022);
    // This fixture keeps the question and no answer is scripted, so it is declined and the call
    // returns false.
    EXPECT_FALSE(control->ModifyOrderWithConformProcess(L"改单？", WorkingFilter(), ListOf(Order(L"0", L"0", 1, lower + 1)),
                                                        HWND(), 1));
    EXPECT_EQ(Boxes(), "改单？; ");
    // Gives a stray cancel or order time to reach the log before the counts are compared.
    Quiet();
    EXPECT_EQ(LoggedCount(6021), inserts);
    EXPECT_EQ(LoggedCount(6022), cancels);
    EXPECT_EQ(WorkingOrders(), 1);
}

}  // namespace orderinsertionstaged_test

namespace orderinsertionstaged_test {

// A price of seven significant digits, and one with the decimals of gold's tick, reach the
// simulator's request log as they were typed: the request once wrote six digits ("1.23457e+06").
TEST_F(StagedInsertionTest, OrderPricesReachTheBrokerWithEveryDigit)
{
    const struct {
        const wchar_t* code;
        const wchar_t* exchange;
        const wchar_t* price;
    } rows[] = { { L"rb2705", L"SHFE", L"1234567" }, { L"au2706", L"SHFE", L"600.04" } };
    for (const auto& row : rows) {
        SCOPED_TRACE(platform::WideToUtf8(row.price));
        const int before = LoggedCount(6021);
        // The price 0 only fills the field. The row's text replaces it below, since Order takes
        // whole numbers and could not carry 600.04.
        Json::Value order = Order(L"0", L"0", 1, 0);
        order[L"54"] = row.exchange;
        order[L"63"] = row.code;
        order[L"129"] = row.price;
        ASSERT_TRUE(control->InsertOrderWithConformProcess(order, HWND(), 1, false, true, false)) << Boxes();
        ASSERT_TRUE(Settles([&] { return LoggedCount(6021) == before + 1; }));
        std::ifstream in(log, std::ios::binary);
        std::string last;
        // Keeps the last matching line, which is the request just sent, since the log grows at its
        // end.
        for (std::string line; std::getline(in, line);)
            if (line.find("\"type\":6021,") != std::string::npos) last = line;
        // The request stands in the log as JSON text inside a JSON string, so its quotes are
        // escaped. The quote after the price is part of the search, so 600.04 with further digits
        // would not match.
        EXPECT_NE(last.find("\\\"129\\\":\\\"" + platform::WideToUtf8(row.price) + "\\\""), std::string::npos) << last;
    }
}

}  // namespace orderinsertionstaged_test
