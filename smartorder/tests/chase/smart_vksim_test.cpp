// Smart orders against the trade simulator (VksimEngines.h), handed over as the account side does
// it: the second-generation smart-order executor of the virtual account posts the item, the
// smart-order engine cuts it into children, the chase engine places each through the virtual
// account. After every round of the market clock the simulator's record of the account ("book
// demo") is held against the children, the smart order's figures, the position and its detail.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "MessageLog.h"
#include "VksimEngines.h"
#include "common/TradePlanID.h"
#include "executors/SmartOrder2Executor.h"
#include "smartorder/smartorder/SmartOrderItemList.h"

namespace chasevksimtest {

namespace {

using accounttest::HoldsWithin;
using managetest::MessageLog;

class SmartVksimTest : public VksimEnginesStage, public testing::WithParamInterface<bool> {
protected:
    SmartVksimTest() { plugIn = GetParam(); }
    void TearDown() override
    {
        messages->RemoveAllMsgs();
        VksimEnginesStage::TearDown();
    }

    // A buy of `volume` lots of rb2705 at the day's upper limit, cut in children of `split` lots
    // `timeSpan` ms apart (one after the other with `parallelism` 1), no chase.
    Json::Value Item(const std::wstring& id, int volume, int split, int timeSpan, int parallelism = 2)
    {
        Json::Value item(Json::objectValue);
        item[L"Id"] = id;
        item[L"Order"] = UpperLimitBuy(volume);
        item[L"Reorder"][L"PriceType"] = L"2";
        item[L"Reorder"][L"LimitPriceType"] = L"CustomPrice";
        item[L"Reorder"][L"TimeOut"] = 60000;
        item[L"SplitOrderEnable"] = true;
        item[L"SplitOrder"][L"Mode"] = 1;
        item[L"SplitOrder"][L"FixSplit"][L"Volume"] = split;
        item[L"SplitOrder"][L"TimeSpan"] = timeSpan;
        item[L"SplitOrder"][L"Parallelism"] = parallelism;
        return item;
    }
    // The account side's executor of "InsertSmartOrder2", started on the item.
    Handle<Veko::Account::SmartOrder2Executor> HandOver(const Json::Value& item)
    {
        Json::Value record(Json::objectValue);
        record[L"TradePlanID"] = plan;
        record[L"ActionStatus"] = L"Init";
        record[L"ActionID"][L"Identity"] = L"smart-" + ReadText(item[L"Id"]);
        record[L"ActionData"][L"SmartOrderItem"] = item;
        Handle<Veko::Account::SmartOrder2Executor> executor(new Veko::Account::SmartOrder2Executor(vAccountId, record));
        EXPECT_TRUE(executor->CanStart());
        executor->Start();
        return executor;
    }

    std::vector<Json::Value> Caught(std::uint32_t id, const std::wstring& key, const std::wstring& value)
    {
        std::vector<Json::Value> found;
        for (const auto& message : messages->Settled())
            if (message.id == id && message.payload[key] == Json::Value(value)) found.push_back(message.payload);
        return found;
    }
    std::vector<Json::Value> Children(const std::wstring& id) { return Caught(ReorderRequestMsg, L"SmartOrderId", id); }
    std::vector<Json::Value> States(const std::wstring& id) { return Caught(SmartOrderStateMsg, L"Id", id); }
    int StateOf(const std::wstring& id) { return SmartOrders().GetSmartOrderState(id); }
    // The state message of a finished order is its one with state 5, wherever it came: the centre
    // hands posts on in no fixed order, so the last to come may be an earlier state's. An order
    // not finished: the last to come.
    Json::Value LatestState(const std::wstring& id)
    {
        const auto states = States(id);
        for (const Json::Value& state : states)
            if (state[L"State"] == Json::Value(5)) return state;
        return states.empty() ? Json::Value() : states.back();
    }
    bool Finished(const std::wstring& id) { return LatestState(id)[L"State"] == Json::Value(5); }

    // Moves the market clock half a second a round, holding the book against the smart order at
    // every round, until the condition holds.
    bool Settles(const std::wstring& id, const std::function<bool()>& condition)
    {
        return HoldsWithin([&] {
            Tick();
            const Json::Value book = Book();
            int working = 0;
            for (const Json::Value& child : Children(id))
                for (const Json::Value& order : BookOrders(ReadText(child[L"ReorderId"]), book))
                    if (WorksAtTheBroker(order)) working += Lots(order, L"130") - Lots(order, L"113");
            mostWorking = std::max(mostWorking, working);
            return condition();
        }, std::chrono::seconds(60));
    }

    // The children, the book, the smart order's figures, the position and its one detail tell one
    // story: each child at least a lot and one order of the book, never two; the children's lots
    // within the order's; the book's fills of its orders are what the smart order reports traded,
    // the position and the detail.
    void HoldsAgainstTheBook(const std::wstring& id, int volume)
    {
        Json::Value book;
        int traded = 0;
        std::set<std::wstring> orderIds;
        const bool same = HoldsWithin([&] {
            book = Book();
            traded = 0;
            for (const Json::Value& order : book[L"orders"]) traded += Lots(order, L"113");
            long long detail = 0;
            for (const Json::Value& d : vaccount->GetPositionDetails(Json::Value())) detail += JsonGetInt(d, L"Volume", 0);
            return vaccount->GetOrders(Json::Value()).size() == book[L"orders"].size() && detail == traded &&
                   accounttest::NetLots(account->GetPositions(Json::Value()), 0, Code) == traded;
        });
        EXPECT_TRUE(same) << "the accounts differ from the book " << Text(book);
        EXPECT_LE(vaccount->GetPositionDetails(Json::Value()).size(), 1u) << "one detail for the whole order";
        int sent = 0, booked = 0;
        for (const Json::Value& child : Children(id)) {
            const int lots = ReadInt(At(child, { L"Order", L"Volume" }));
            EXPECT_GE(lots, 1) << Text(child);
            sent += lots;
            const std::wstring reorderId = ReadText(child[L"ReorderId"]);
            const auto orders = BookOrders(reorderId, book);
            EXPECT_LE(orders.size(), 1u) << "a child without chase is one order";
            for (const Json::Value& order : orders) {
                ASSERT_TRUE(order.isObject()) << "an accepted insert the book lacks " << Text(book);
                EXPECT_EQ(Lots(order, L"130"), lots);
                booked += Lots(order, L"113");
                orderIds.insert(ReadText(order[L"65"]));
            }
        }
        EXPECT_LE(sent, volume);
        EXPECT_EQ(orderIds.size(), book[L"orders"].size()) << "an order of the book no child placed " << Text(book);
        EXPECT_EQ(booked, traded);
        EXPECT_LE(mostWorking, volume);
        const int reported = SmartOrders().GetVolumeTraded(id);
        EXPECT_EQ(reported, traded);
        EXPECT_LE(reported, volume);
        if (!States(id).empty()) {
            EXPECT_EQ(LatestState(id)[L"VolumeTraded"], Json::Value(traded));
        }
        EXPECT_EQ(accounttest::NetLots(book[L"positions"], 0, Code), traded) << "the book's position moved by its fills";
    }
    // The executor's detail: the stored item with its children's figures.
    int DetailTraded(Veko::Account::SmartOrder2Executor& executor)
    {
        const Json::Value detail = executor.GetStrategyOrderDetail();
        int traded = 0;
        for (const Json::Value& child : At(detail, { L"Status", L"ReorderList" })) traded += ReadInt(child[L"ReorderVolumeTraded"]);
        return traded;
    }

    Handle<MessageLog> messages { new MessageLog(
        { ReorderRequestMsg, ReorderStateMsg, SmartOrderStateMsg, Veko::Interface::MsgTimerFired }) };
    const Json::Value plan { Veko::Account::NewTradePlanID() };
    int mostWorking { 0 };
};

TEST_P(SmartVksimTest, TenLotsCutInThreesFillAsFourOrdersBookedInOnePositionDetail)
{
    const auto executor = HandOver(Item(L"S1", 10, 3, 0));
    ASSERT_TRUE(Settles(L"S1", [&] { return Finished(L"S1"); })) << Text(Book());
    const Json::Value state = LatestState(L"S1");
    EXPECT_EQ(state[L"VolumeTraded"], Json::Value(10));
    EXPECT_EQ(state[L"VolumeTotal"], Json::Value(10));
    EXPECT_EQ(state[L"VolumeRemain"], Json::Value(0));
    std::vector<int> lots;
    for (const Json::Value& order : Book()[L"orders"]) lots.push_back(Lots(order, L"113"));
    std::sort(lots.begin(), lots.end());
    EXPECT_EQ(lots, (std::vector<int> { 1, 3, 3, 3 }));
    HoldsAgainstTheBook(L"S1", 10);
    const auto details = vaccount->GetPositionDetails(Json::Value());
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(JsonGetInt(*details.begin(), L"Volume", 0), 10);
    EXPECT_EQ((*details.begin())[L"TradePlanID"], plan);

    const Json::Value detail = executor->GetStrategyOrderDetail();
    EXPECT_EQ(detail[L"Status"][L"SmartOrderState"], Json::Value(5));
    EXPECT_EQ(detail[L"Status"][L"VolumeTotal"], Json::Value(10));
    EXPECT_EQ(detail[L"Status"][L"ReorderList"].size(), 4u);
    EXPECT_EQ(DetailTraded(*executor), 10);
}

TEST_P(SmartVksimTest, PartialFillsAndRepeatedPushesAddUpToTheOrderOnce)
{
    Control("partial 1");
    Control("repeat-push");
    const auto executor = HandOver(Item(L"S2", 5, 2, 0));
    ASSERT_TRUE(Settles(L"S2", [&] { return Finished(L"S2"); })) << Text(Book());
    EXPECT_EQ(LatestState(L"S2")[L"VolumeTraded"], Json::Value(5));
    EXPECT_EQ(Children(L"S2").size(), 3u);
    HoldsAgainstTheBook(L"S2", 5);
    EXPECT_EQ(DetailTraded(*executor), 5);
}

TEST_P(SmartVksimTest, ARefusedChildAbortsAnOrderSentOneAtATimeAndNothingMoreGoesOut)
{
    Control("reject 1 资金不足");
    const auto executor = HandOver(Item(L"S3", 3, 1, 0, 1));
    ASSERT_TRUE(Settles(L"S3", [&] { return StateOf(L"S3") == 3; })) << Text(Book());
    ASSERT_FALSE(States(L"S3").empty());
    EXPECT_EQ(LatestState(L"S3")[L"ResultCode"], Json::Value(1100));
    EXPECT_EQ(Children(L"S3").size(), 1u);
    EXPECT_EQ(Book()[L"orders"].size(), 0u);
    HoldsAgainstTheBook(L"S3", 3);
    EXPECT_EQ(executor->GetStrategyOrderDetail()[L"Status"][L"SmartOrderState"], Json::Value(3));
}

TEST_P(SmartVksimTest, ACancelAfterTheFirstChildCancelsItsOrderAndNoLaterChildAppears)
{
    Control("hold on");
    const auto executor = HandOver(Item(L"S4", 10, 3, 1000));
    ASSERT_TRUE(Settles(L"S4", [&] {
        const auto children = Children(L"S4");
        return children.size() == 1 && !BookOrders(ReadText(children[0][L"ReorderId"]), Book()).empty();
    })) << Text(Book());
    Json::Value option(Json::objectValue);
    option[L"CancelOrder"] = true;
    executor->Cancel(option);
    const std::wstring timer = SmartOrders().GetSplitOrderTimerId(L"S4");
    ASSERT_FALSE(timer.empty());
    ASSERT_TRUE(Settles(L"S4", [&] {
        const Json::Value& orders = Book()[L"orders"];
        return orders.size() == 1 && orders[0u][L"156"] == Json::Value(L"5") &&
               !Caught(Veko::Interface::MsgTimerFired, L"TimerID", timer).empty();
    })) << Text(Book());
    // The timer's turn has come and gone once an order handed over behind it is answered (it
    // is refused: it has no lots).
    Json::Value barrier(Json::objectValue);
    barrier[L"Action"] = 1;
    barrier[L"SmartOrderItem"] = Item(L"S4-after", 0, 1, 0);
    PostJsonMsg(SmartOrderItemMsg, barrier);
    ASSERT_TRUE(Settles(L"S4", [&] { return Finished(L"S4-after"); }));
    ASSERT_TRUE(Settles(L"S4", [&] {
        const auto results = Caught(ReorderStateMsg, L"SmartOrderId", L"S4");
        return std::any_of(results.begin(), results.end(), [](const Json::Value& r) { return r[L"State"] == Json::Value(5); });
    }));
    EXPECT_EQ(Children(L"S4").size(), 1u) << "no child after the cancel";
    EXPECT_EQ(Book()[L"orders"].size(), 1u);
    EXPECT_EQ(StateOf(L"S4"), 3) << "seven lots were never sent";
    HoldsAgainstTheBook(L"S4", 10);
    const Json::Value detail = executor->GetStrategyOrderDetail();
    EXPECT_EQ(detail[L"Status"][L"SmartOrderState"], Json::Value(3));
    EXPECT_EQ(detail[L"Status"][L"VolumeRemain"], Json::Value(7));
    EXPECT_EQ(DetailTraded(*executor), 0);
}

// The plug-in's strategies only: what the platform's instances do to the hand-overs.
using PlugInInstances = SmartVksimTest;

TEST_P(PlugInInstances, AHandOverWhileTheSmartOrderStrategyIsStoppedIsDroppedAndPlacesNothing)
{
    const auto strategies = Veko::Strategy::StrategyManager::Instance();
    strategies->StopInstance(RunningId(L"SmartOrder"), Json::Value());
    ASSERT_TRUE(RunningId(L"SmartOrder").empty());
    const auto executor = HandOver(Item(L"P1", 2, 1, 0));
    // Handed over behind it, to the running chase strategy: a re-order of its own fills.
    Json::Value request(Json::objectValue);
    request[L"ReorderId"] = L"P1-direct";
    request[L"SmartOrderId"] = L"P1-direct";
    request[L"VAccountInfo"][L"VAccountID"] = vAccountId;
    request[L"Order"] = UpperLimitBuy(1);
    request[L"Reorder"][L"RepeatTotal"] = 0;
    PostJsonMsg(ReorderRequestMsg, request);
    ASSERT_TRUE(Settles(L"P1", [&] { return !Caught(ReorderStateMsg, L"ReorderId", L"P1-direct").empty(); })) << Text(Book());
    EXPECT_TRUE(Children(L"P1").empty());
    EXPECT_EQ(Book()[L"orders"].size(), 1u) << Text(Book());
    EXPECT_TRUE(At(executor->GetStrategyOrderDetail(), { L"Status" }).isNull()) << "the plug-in stored nothing";
}

TEST_P(PlugInInstances, ASecondChaseStrategyCannotStartAndEveryChildIsSentOnce)
{
    const auto strategies = Veko::Strategy::StrategyManager::Instance();
    const std::wstring first = RunningId(L"Reorder");
    ASSERT_FALSE(first.empty());
    const std::wstring second = strategies->CreateInstance(L"Reorder", Json::Value());
    ASSERT_FALSE(second.empty());
    strategies->StartInstance(second, Json::Value());
    EXPECT_EQ(RunningId(L"Reorder"), first) << "the first runs alone";
    const auto executor = HandOver(Item(L"P2", 4, 2, 0));
    ASSERT_TRUE(Settles(L"P2", [&] { return Finished(L"P2"); })) << Text(Book());
    EXPECT_EQ(Book()[L"orders"].size(), 2u) << Text(Book());
    HoldsAgainstTheBook(L"P2", 4);
}

INSTANTIATE_TEST_SUITE_P(Engines, PlugInInstances, testing::Values(true),
                         [](const testing::TestParamInfo<bool>&) { return "PlugIn"; });

// Both engines in one test strategy, and the plug-in's two strategies loaded from the library.
INSTANTIATE_TEST_SUITE_P(Engines, SmartVksimTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "PlugIn" : "TestStrategy"; });

}  // namespace

}  // namespace chasevksimtest
