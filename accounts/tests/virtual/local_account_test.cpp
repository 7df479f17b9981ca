// The local account's containers: details and their two plan indexes, the log line of a
// record without a plan, orders by plan and detail, trade plans, retirement of old orders and
// the change messages with their bodies.
#include "local_data_fixture.h"

#include <mutex>
#include <regex>
#include <set>
#include <thread>
#include <vector>

namespace localaccount_test {

using namespace localdatatest;
using namespace Veko::Account;

// Drives one LocalAccount through its calls and compares what it then returns with the messages
// and log lines the stage has recorded. Details are looked up both ways, from plan to ids
// (PlanDetailIndex) and from id to plan (DetailPlanIndex), so adding, moving and deleting are
// checked on both sides. Orders pass from AddPreOrder through AcceptOrder, which files them under
// broker account and order id together. Tests that count messages call ClearPosted just before the
// step they measure, since setup calls post messages too.
TEST_F(LocalDataTest, AddPositionDetailBuildsTheRecordIndexesItAndRefusesABadPlan)
{
    // Changing the identity while keeping the checksum gives a plan id whose two parts no longer
    // belong together. The refusal has to be complete: a null id, no record and no message.
    Json::Value forged = plan;
    forged[L"Identity"] = L"forged";
    EXPECT_TRUE(account.AddPositionDetail(forged, ea, 5, OrderData(L"0", 5), {}).isNull());
    EXPECT_TRUE(account.PositionDetails.empty());
    EXPECT_TRUE(stage.centre->calls.empty());

    const Json::Value id = account.AddPositionDetail(plan, ea, 5, OrderData(L"0", 5, 0, L"1"), L"mine");
    ASSERT_TRUE(id.isString());
    // 32 hex digits and four hyphens make 36 characters.
    EXPECT_EQ(id.asString().size(), 36u);
    const Json::Value record = account.GetPositionDetail(id);
    EXPECT_EQ(record[L"PositionDetailID"], id);
    EXPECT_EQ(record[L"TradePlanID"], plan);
    // The whole key is compared, so a member beyond contract and direction would fail here.
    // OrderData supplies no "742", and the key must leave it out rather than hold a null.
    EXPECT_EQ(record[L"PositionKey"], Record({ { L"48", L"IF2601" }, { L"112", L"1" } })) << "without \"742\"";
    EXPECT_EQ(record[L"VolumeOriginal"], Json::Value(5));
    // The order's 5 lots go into VolumeOriginal alone. The held and frozen volumes start at 0,
    // because opening a detail is not yet a fill.
    for (const wchar_t* zero : { L"VolumeFrozen", L"VolumeFrozenByOrder", L"VolumeCalculated", L"Volume" })
        EXPECT_EQ(record[zero], Json::Value(0)) << zero;
    EXPECT_TRUE(record[L"OpenCost"].isDouble());
    EXPECT_EQ(record[L"UserData"], Json::Value(L"mine"));
    EXPECT_EQ(account.GetDetailTradePlanID(id), plan);
    EXPECT_EQ(account.GetPlanDetailIDs(plan), LocalAccount::IdSet { id });

    const auto added = stage.Posted(VAccountPositionDetailAddedMsg);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0], Record({ { L"AccountID", owner->id }, { L"TradePlanID", plan }, { L"EntityAccountID", ea },
                                 { L"PositionDetailID", id } }));
    // One add gives one data change message, whose body names the account and nothing else; the
    // detail itself is named in the added message.
    EXPECT_EQ(stage.Count(VAccountDataChangedMsg), 1u);
    EXPECT_EQ(stage.Posted(VAccountDataChangedMsg)[0], Record({ { L"AccountID", owner->id } }));

    // A broker account the manager does not know gives no position key.
    const Json::Value unknown = account.AddPositionDetail(plan, LocalDataStageID(), 1, OrderData(L"0", 1), {});
    // The detail is still stored and its id returned; only the key is null.
    EXPECT_TRUE(account.GetPositionDetail(unknown)[L"PositionKey"].isNull());
}

// A detail's id is a fresh GUID's text whichever thread makes it (each keeps blocks of random
// bytes of its own), and the value that text makes, as a caller or a save hands it back.
TEST_F(LocalDataTest, DetailIdsAreFreshGuidTextsOnEveryThread)
{
    constexpr std::size_t Threads = 4, PerThread = 150;  // several random blocks' worth each
    // The workers cannot use the fixture's ownerLock: this thread holds it for the whole test, so
    // they would wait for it while this thread waits for them in join.
    std::mutex serial;  // the owner's lock, as the account's callers hold it
    // Sized before any thread starts, so the vectors stay where they are while each thread appends
    // to its own.
    std::vector<std::vector<Json::Value>> made(Threads);
    std::vector<std::thread> threads;
    for (auto& ids : made)
        threads.emplace_back([&] {
            for (std::size_t i = 0; i < PerThread; ++i) {
                std::lock_guard guard(serial);
                ids.push_back(account.AddPositionDetail(plan, ea, 1, OrderData(L"0", 1), {}));
            }
        });
    for (auto& thread : threads) thread.join();

    // The third group must start with 4 and the fourth with 8, 9, a or b, the marks of a random
    // (version 4) GUID. Capital letters would not match, so the text form is fixed too.
    const std::wregex form(L"[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::wstring> seen;
    for (const auto& ids : made) {
        for (const Json::Value& id : ids) {
            ASSERT_TRUE(id.isString());
            const std::wstring text = id.asString();
            EXPECT_TRUE(std::regex_match(text, form)) << id.toFastString();
            seen.insert(text);
            // A value built afresh from the text must equal the id and find the same record, since
            // a caller may hold only the text.
            const Json::Value again(text);
            EXPECT_EQ(again, id);
            EXPECT_EQ(account.GetPositionDetail(again)[L"PositionDetailID"], id);
            EXPECT_EQ(account.GetDetailTradePlanID(again), plan);
        }
    }
    // 4 threads with 150 ids each must give 600 different texts; a block of random bytes shared or
    // repeated between threads would show up as a smaller set.
    EXPECT_EQ(seen.size(), Threads * PerThread);
    EXPECT_EQ(account.GetPlanDetailIDs(plan).size(), Threads * PerThread);
}

TEST_F(LocalDataTest, SetPositionWithoutAPlanLogsOnceAndChangesNothing)
{
    const Json::Value id = account.AddPositionDetail(plan, ea, 5, OrderData(L"0", 5), {});
    const Json::Value before = account.GetPositionDetail(id);
    stage.ClearPosted();
    // One id of each JSON kind: null, integer, real, boolean, string, array and object. None of
    // them has a record yet, so these calls take the path of a new id.
    const Json::Value ids[] = { Json::Value(), Json::Value(7), Json::Value(-1.5), Json::Value(true), Json::Value(L"d"),
                                Json::Value(Json::arrayValue), Record({ { L"k", 1 } }) };
    for (const Json::Value& other : ids) {
        EXPECT_FALSE(account.SetPosition(other, Record({ { L"Volume", 1 } })));
        EXPECT_FALSE(account.SetPosition(other, Json::Value(L"not a record")));
    }
    // An existing detail gets no leniency: a record without a plan is refused even though the
    // stored one has a plan, and the stored record stays whole instead of taking over the new
    // Volume.
    EXPECT_FALSE(account.SetPosition(id, Record({ { L"Volume", 99 } })));
    EXPECT_EQ(account.GetPositionDetail(id), before);
    EXPECT_EQ(account.PositionDetails.size(), 1u);
    EXPECT_TRUE(stage.centre->calls.empty());
    // Seven ids refused twice each, plus the refusal for the existing detail, make 15 lines: one
    // per call, with no message posted beside them.
    ASSERT_EQ(stage.log->lines.size(), 2 * std::size(ids) + 1);
    const auto& line = stage.log->lines.back();
    EXPECT_EQ(line.logger, 1000);
    EXPECT_EQ(line.level, 20);
    EXPECT_EQ(line.tag, 1000);
    EXPECT_EQ(line.module, L"VAccountMgr");
    EXPECT_EQ(line.text, L"虚拟账号[" + owner->id.toFastString() + L"] SetPosition[" + id.toFastString() + L"] NoTradePlan");

    // Ids of any JSON kind are keys like any other once the record has a plan.
    for (const Json::Value& other : ids) EXPECT_TRUE(account.SetPosition(other, Record({ { L"TradePlanID", plan } })));
    EXPECT_EQ(account.PositionDetails.size(), 1 + std::size(ids));
}

TEST_F(LocalDataTest, SetPositionAndMoveKeepTheIndexesInStep)
{
    const Json::Value id = account.AddPositionDetail(plan, ea, 5, OrderData(L"0", 5), {});
    const Json::Value other = NewTradePlanID();

    // A new id is stored under the given key, whatever its record says, and is not indexed.
    EXPECT_TRUE(account.SetPosition(L"loose", Record({ { L"TradePlanID", plan }, { L"PositionDetailID", L"else" } })));
    EXPECT_EQ(account.GetPlanDetailIDs(plan), LocalAccount::IdSet { id });
    EXPECT_TRUE(account.GetDetailTradePlanID(L"loose").isNull());
    stage.ClearPosted();
    // Deleting does not depend on the indexes: a detail that is in neither of them is still
    // removed and announced.
    EXPECT_TRUE(account.DeletePositionDetail(L"loose"));
    EXPECT_EQ(stage.Count(VAccountPositionDetailDeletedMsg), 1u);

    Json::Value moved = account.GetPositionDetail(id);
    moved[L"TradePlanID"] = other;
    stage.ClearPosted();
    // For a detail that is already indexed, a changed TradePlanID in the record moves it in both
    // indexes, just as MovePositionDetail does. The message then names the new plan, not the one
    // it left.
    EXPECT_TRUE(account.SetPosition(id, moved));
    EXPECT_TRUE(account.GetPlanDetailIDs(plan).empty());
    EXPECT_EQ(account.PlanDetailIndex.count(plan), 1u) << "the old plan's set stays, empty";
    EXPECT_EQ(account.GetPlanDetailIDs(other), LocalAccount::IdSet { id });
    EXPECT_EQ(account.GetDetailTradePlanID(id), other);
    EXPECT_EQ(stage.Posted(VAccountPositionDetailChangedMsg),
              std::vector<Json::Value> { Record({ { L"AccountID", owner->id }, { L"TradePlanID", other },
                                                  { L"EntityAccountID", ea }, { L"PositionDetailID", id } }) });

    EXPECT_FALSE(account.MovePositionDetail(L"missing", plan));
    EXPECT_TRUE(account.MovePositionDetail(id, plan));
    EXPECT_EQ(account.GetPlanDetailIDs(plan), LocalAccount::IdSet { id });
    EXPECT_TRUE(account.GetPlanDetailIDs(other).empty());
    EXPECT_EQ(account.GetPositionDetail(id)[L"TradePlanID"], plan);

    EXPECT_TRUE(account.DeletePositionDetail(id));
    EXPECT_FALSE(account.DeletePositionDetail(id));
    // Unlike a move, which leaves the old plan with an empty set, deleting the last detail removes
    // the plan's entry. DeleteTradePlanDetails answers differently for the two states.
    EXPECT_EQ(account.PlanDetailIndex.count(plan), 0u) << "an emptied set goes with its last detail";
    EXPECT_TRUE(account.DetailPlanIndex.empty());
}

// Details are filed under their plan exactly as the plan ids compare as JSON, whatever their
// shape: a plan id built anew with its members in another order is the same plan; ids sharing
// an identity but not a checksum or a member, identities that are no text, and plan ids that are
// no object are each their own plan.
TEST_F(LocalDataTest, DetailsAreFiledUnderPlansThatAreEqualAsJsonAndNoOthers)
{
    const Json::Value reordered = Record({ { L"CheckSum", plan[L"CheckSum"] }, { L"Identity", plan[L"Identity"] },
                                           { L"Type", L"PlanID" } });
    Json::Value otherSum = plan;
    otherSum[L"CheckSum"] = L"0";
    Json::Value extra = plan;
    extra[L"Extra"] = 1;
    // The integer 7, the real 7.0 and the text "7" look alike when printed but are different JSON
    // values, so each needs its own set. An empty object and null are plans here as well.
    const std::vector<Json::Value> plans = {
        plan,
        otherSum,
        extra,
        Record({ { L"Identity", 7 } }),
        Record({ { L"Identity", 7.0 } }),
        Record({ { L"Identity", L"7" } }),
        Json::Value(Json::objectValue),
        Json::Value(L"plan"),
        Json::Value(7),
        Json::Value(),
    };
    std::vector<Json::Value> ids;
    // AddPositionDetail refuses a plan whose parts do not match, so these ids go in through
    // SetPosition and MovePositionDetail, which take the plan as given.
    for (std::size_t i = 0; i < plans.size(); ++i) {
        ids.push_back(Json::Value(L"D" + std::to_wstring(i)));
        // Stored apart from any plan, then moved to its own, which files it.
        ASSERT_TRUE(account.SetPosition(ids.back(), Record({ { L"TradePlanID", L"unfiled" } })));
        ASSERT_TRUE(account.MovePositionDetail(ids.back(), plans[i]));
    }
    // Many plans of a day between them.
    std::vector<Json::Value> day;
    // These go in by the normal route and fill the index, so that the ten odd plans have to be
    // told apart from many ordinary ones.
    for (int i = 0; i < 200; ++i) {
        day.push_back(NewTradePlanID());
        account.AddPositionDetail(day.back(), ea, 1, OrderData(L"0", 1), {});
    }
    for (std::size_t i = 0; i < plans.size(); ++i) {
        SCOPED_TRACE(plans[i].toFastString());
        // The set must hold exactly its own id: a missing id means the plan was not found again,
        // an extra one that two plans were taken as equal.
        EXPECT_EQ(account.GetPlanDetailIDs(plans[i]), LocalAccount::IdSet { ids[i] });
        EXPECT_EQ(account.GetDetailTradePlanID(ids[i]), plans[i]);
    }
    for (const Json::Value& dayPlan : day) EXPECT_EQ(account.GetPlanDetailIDs(dayPlan).size(), 1u);
    EXPECT_EQ(account.GetPlanDetailIDs(reordered), LocalAccount::IdSet { ids[0] });
    EXPECT_TRUE(account.GetPlanDetailIDs(Record({ { L"Identity", 8 } })).empty());

    // Deleting by the rebuilt id must reach the details filed under the original and touch none of
    // the lookalikes, not even the one that differs only in its checksum.
    EXPECT_TRUE(account.DeleteTradePlanDetails(reordered));
    EXPECT_TRUE(account.GetPositionDetail(ids[0]).isNull());
    for (std::size_t i = 1; i < plans.size(); ++i) EXPECT_FALSE(account.GetPositionDetail(ids[i]).isNull()) << i;
    // 10 plans less the deleted one, plus 200 of the day, give 209 entries. The "unfiled" plan
    // must not appear among them, not even with an empty set.
    EXPECT_EQ(account.PlanDetailIndex.size(), plans.size() - 1 + day.size());
}

TEST_F(LocalDataTest, DeleteTradePlanDetailsPostsOncePerDetailAndNotesTheChangeOnce)
{
    const Json::Value a = account.AddPositionDetail(plan, ea, 1, OrderData(L"0", 1), {});
    const Json::Value b = account.AddPositionDetail(plan, ea, 2, OrderData(L"0", 2), {});
    const Json::Value other = NewTradePlanID();
    const Json::Value kept = account.AddPositionDetail(other, ea, 3, OrderData(L"0", 3), {});
    stage.ClearPosted();

    // A plan with no entry in the index gives false, and then not even the data change message is
    // posted.
    EXPECT_FALSE(account.DeleteTradePlanDetails(NewTradePlanID()));
    EXPECT_TRUE(stage.centre->calls.empty());
    EXPECT_TRUE(account.DeleteTradePlanDetails(plan));
    const auto deleted = stage.Posted(VAccountPositionDetailDeletedMsg);
    ASSERT_EQ(deleted.size(), 2u);
    // Details are deleted in the order of their ids, not of their creation. The ids are random, so
    // min and max decide which one is expected first.
    EXPECT_EQ(deleted[0][L"PositionDetailID"], std::min(a, b));
    EXPECT_EQ(deleted[1][L"PositionDetailID"], std::max(a, b));
    EXPECT_EQ(stage.Count(VAccountDataChangedMsg), 1u);
    EXPECT_EQ(account.PositionDetails.size(), 1u);
    EXPECT_EQ(account.DetailPlanIndex.count(kept), 1u);
    // The first call took the plan's entry away with its details, so a repeat finds nothing.
    EXPECT_FALSE(account.DeleteTradePlanDetails(plan));

    // A plan whose set is there but empty.
    account.MovePositionDetail(kept, plan);
    stage.ClearPosted();
    // The move left this plan an empty set. The result says whether the plan had an entry, not
    // whether a detail was deleted, so this gives true and one data change message with no deleted
    // message.
    EXPECT_TRUE(account.DeleteTradePlanDetails(other));
    EXPECT_EQ(stage.Count(VAccountPositionDetailDeletedMsg), 0u);
    EXPECT_EQ(stage.Count(VAccountDataChangedMsg), 1u);
}

TEST_F(LocalDataTest, FindDetailByKeyAndCompareDirection)
{
    const Json::Value a = account.AddPositionDetail(plan, ea, 1, OrderData(L"0", 1), {});
    const Json::Value b = account.AddPositionDetail(plan, ea, 1, OrderData(L"0", 1), {});
    const Json::Value sell = account.AddPositionDetail(plan, ea, 1, OrderData(L"0", 1, 0, L"1"), {});
    const Json::Value key = account.GetPositionDetail(a)[L"PositionKey"];
    // Both details have the same key, and the lowest id wins, so the answer does not hang on which
    // was added first.
    EXPECT_EQ(account.FindDetailByKey(plan, key), std::min(a, b));
    EXPECT_EQ(account.FindDetailByKey(plan, account.GetPositionDetail(sell)[L"PositionKey"]), sell);
    EXPECT_TRUE(account.FindDetailByKey(NewTradePlanID(), key).isNull());
    // 1 means the same direction, -1 the opposite one and 0 that the detail does not exist.
    EXPECT_EQ(account.CompareDirection(a, L"0"), 1);
    EXPECT_EQ(account.CompareDirection(a, L"1"), -1);
    EXPECT_EQ(account.CompareDirection(L"missing", L"1"), 0);
    EXPECT_EQ(account.GetPlanDetails(plan).size(), 3u);
}

TEST_F(LocalDataTest, OrdersOfTwoBrokerAccountsWithOneOrderIdAreBothKept)
{
    const auto second = stage.AddAccount(L"EA2");
    const Json::Value detail = account.AddPositionDetail(plan, ea, 1, OrderData(L"0", 1), {});
    const Json::Value otherPlan = NewTradePlanID();
    // Both accounts use request 1 and later order id "O1", so a container keyed by either number
    // alone would lose one of the two orders.
    account.AddPreOrder(ea, 1, OrderData(L"0", 1), plan, detail, L"fk");
    account.AddPreOrder(second->id, 1, OrderData(L"0", 1), otherPlan, {}, {});
    ASSERT_TRUE(account.AcceptOrder(ea, 1, Json::Value(L"O1")));
    ASSERT_TRUE(account.AcceptOrder(second->id, 1, Json::Value(L"O1")));
    EXPECT_EQ(account.GetAllOrders().size(), 2u);
    EXPECT_EQ(account.GetOrder(ea, L"O1")[L"EntityAccountID"], ea);
    EXPECT_EQ(account.GetOrder(second->id, L"O1")[L"EntityAccountID"], second->id);
    EXPECT_TRUE(account.GetOrder(ea, L"O2").isNull());

    const auto byPlan = account.GetOrdersByTradePlan(plan);
    ASSERT_EQ(byPlan.size(), 1u);
    EXPECT_EQ(byPlan.begin()->get(L"EntityAccountID", {}), ea);
    // The second order was sent without a detail, and a null id finds exactly such orders instead
    // of finding none.
    EXPECT_EQ(account.GetOrdersByPositionDetail(Json::Value()).size(), 1u) << "no detail is a null one";
    EXPECT_EQ(account.GetOrdersByPositionDetail(detail).size(), 1u);

    // "O1" exists under both accounts with different plans, so the answer must come from the pair.
    EXPECT_EQ(account.GetTradePlanIDOf(Record({ { L"EntityAccountID", second->id }, { L"OrderID", L"O1" } })),
              otherPlan);
    EXPECT_TRUE(account.GetTradePlanIDOf(Record({ { L"EntityAccountID", ea }, { L"OrderID", L"O9" },
                                                  { L"PositionDetailID", detail } }))
                    .isNull())
        << "an order query does not fall back on the detail";
    // With no order named in the query, the plan is taken from the detail.
    EXPECT_EQ(account.GetTradePlanIDOf(Record({ { L"PositionDetailID", detail } })), plan);
    EXPECT_TRUE(account.GetTradePlanIDOf(Json::Value(L"x")).isNull());
}

TEST_F(LocalDataTest, RetireOrdersWaitsForTheAccountsDateAndThenDropsOlderOrders)
{
    const auto unknownToManager = LocalDataStageID();
    // The trade date is changed between the calls because an order carries the date on which its
    // pre-order was added. Request 1 is therefore undated.
    stage.account->tradeDate = 0;
    account.AddPreOrder(ea, 1, OrderData(L"0", 1), plan, {}, {});
    stage.account->tradeDate = 20261231;
    account.AddPreOrder(ea, 2, OrderData(L"0", 1), plan, {}, {});
    account.AddPreOrder(ea, 3, OrderData(L"0", 1), plan, {}, {});
    // Accepted on 20261231 but added at date 0: the order keeps the 0, which is why it is retired
    // below while "today" stays.
    account.AcceptOrder(ea, 1, Json::Value(L"undated"));
    account.AcceptOrder(ea, 2, Json::Value(L"today"));
    // Written straight into the container, so that there is an order whose account the manager
    // cannot find and whose date cannot be asked for.
    account.Orders.Set(unknownToManager, L"lost", Record({ { L"EntityAccountID", unknownToManager } }));

    // While the account reports no date, nothing can be called old, so all three orders stay, the
    // undated one too.
    stage.account->tradeDate = 0;
    account.RetireOrders();
    EXPECT_EQ(account.GetAllOrders().size(), 3u);

    stage.account->tradeDate = 20261231;
    stage.ClearPosted();
    account.RetireOrders();
    EXPECT_TRUE(account.GetOrder(ea, L"undated").isNull());
    EXPECT_FALSE(account.GetOrder(ea, L"today").isNull());
    EXPECT_FALSE(account.Orders.Get(unknownToManager, L"lost").isNull()) << "an unknown account keeps its orders";
    EXPECT_TRUE(account.PreOrders.Has(ea, 3)) << "pre-orders are not retired";
    // One message for the whole pass, posted because an order was dropped.
    EXPECT_EQ(stage.Count(VAccountDataChangedMsg), 1u);

    // 20270104 is greater than 20261231, so yesterday's order goes even across the turn of the
    // year.
    stage.account->tradeDate = 20270104;
    account.RetireOrders();
    EXPECT_TRUE(account.GetOrder(ea, L"today").isNull());
}

TEST_F(LocalDataTest, SetTradePlanStampsTheIdAndTouchPostsTheDetailsPlan)
{
    // The key decides: the stale TradePlanID inside the record is overwritten with the id it is
    // stored under.
    account.SetTradePlan(plan, Record({ { L"Name", L"p" }, { L"TradePlanID", L"stale" } }));
    EXPECT_EQ(account.GetTradePlan(plan), Record({ { L"Name", L"p" }, { L"TradePlanID", plan } }));
    // This record names no plan and still replaces the first under the same key, leaving one plan,
    // not two.
    account.SetTradePlan(plan, Record({ { L"Name", L"q" } }));
    EXPECT_EQ(account.GetTradePlans().size(), 1u);
    EXPECT_EQ(account.GetTradePlan(plan)[L"Name"], Json::Value(L"q"));
    EXPECT_TRUE(account.GetTradePlan(NewTradePlanID()).isNull());
    EXPECT_EQ(stage.Posted(VAccountTradePlanChangedMsg).back(),
              Record({ { L"AccountID", owner->id }, { L"TradePlanID", plan } }));

    stage.ClearPosted();
    // Touching a detail that does not exist still posts the message, with the id as given and null
    // for the plan and broker account that cannot be looked up.
    account.TouchPositionDetail(L"missing");
    EXPECT_EQ(stage.Posted(VAccountPositionDetailChangedMsg),
              std::vector<Json::Value> { Record({ { L"AccountID", owner->id }, { L"TradePlanID", {} },
                                                  { L"EntityAccountID", {} }, { L"PositionDetailID", L"missing" } }) });
}

}  // namespace localaccount_test
