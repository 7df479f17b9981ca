// The second-generation smart order: the item completed before the hand-over (tick, scaled and
// close-today-first splits, refusals), the hand-over and cancel messages to the plug-in, and the
// detail read back from the records the plug-in keeps in the real database service.
#include <cmath>
#include <limits>
#include <mutex>

#include "storage_fixture.h"
#include "common/TradePlanID.h"
#include "executors/ComboOrderExecutors.h"
#include "executors/SmartOrder2Executor.h"
#include "executors/TradeActionMessages.h"
#include "virtual/ordersets/OrderSetRegistry.h"

namespace storagetest {
namespace {

using Veko::Account::SmartOrder2Executor;
using Veko::Account::SmartOrderCancelMsg;
using Veko::Account::SmartOrderItemMsg;

// A broker account that answers a contract's tick ("245") and the position volumes by day.
class TickAccount : public accounttest::LocalDataAccount {
public:
    explicit TickAccount(Json::Value id) : LocalDataAccount(std::move(id)) {}
    Json::Value FindContract(const Json::Value& code) override
    {
        std::lock_guard guard(m_lock);
        ++contractLookups;
        (void)code;
        return contract;
    }
    Json::Value Invoke(const Json::Value& name, const Json::Value& argument, const Json::Value&) override
    {
        std::lock_guard guard(m_lock);
        // Any other call answers null and leaves no trace, so the size of positionKeys counts
        // position queries alone.
        if (name != Json::Value(L"GroupPositionVolumeByToday")) return {};
        positionKeys.push_back(argument);
        return volumes;
    }

    // The tick comes as text, while the item stores it as the number 0.2, so the tests cover the
    // conversion too.
    Json::Value contract { Record({ { L"245", L"0.2" } }) };
    // Total includes Today, so yesterday's share is the difference: 5 - 3 gives the YesterdayPos
    // of 2 expected below.
    Json::Value volumes { Record({ { L"Today", 3 }, { L"Total", 5 } }) };
    // Lets a test prove that an item which already carries a MiniPriceTick causes no contract
    // lookup.
    int contractLookups { 0 };
    std::vector<Json::Value> positionKeys;

private:
    std::mutex m_lock;
};

// The plug-in's side of the normal centre: what reached it, in order.
class PluginEar : public Veko::Interface::MsgHandlerI {
public:
    // Nothing that arrives by this route is recorded; heard holds only what came through
    // OnVekoNotify.
    void OnHPMsg(std::uint32_t, void*, const Json::Value&) override {}
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&) override
    {
        std::lock_guard guard(m_lock);
        heard.push_back({ msgId, payload });
    }
    std::vector<std::pair<std::uint32_t, Json::Value>> heard;

private:
    std::mutex m_lock;
};

// The fixture's broker account and each order from Item share this id, which is how the executor
// finds the account for its tick and position queries.
Json::Value EAccount() { return accounttest::LocalDataStage::EntityID(L"EA7"); }

Json::Value Contract() { return Record({ { L"ExchangeCode", L"SHFE" }, { L"ContractCode", L"cu2601" } }); }

// A valid limit order that lacks only MiniPriceTick, so CanStart looks the tick up unless the test
// sets one. The 119 in ExtRawData reappears in the position query, and the Note shows whether the
// hand-over adds to VAccountInfo or replaces it.
Json::Value Item(const wchar_t* id)
{
    Json::Value order = Record({ { L"PriceType", L"0" }, { L"EAccountId", EAccount() }, { L"Contract", Contract() },
                                 { L"Direction", L"0" }, { L"Volume", 10 },
                                 { L"ExtRawData", Record({ { L"119", L"T119" } }) } });
    return Record({ { L"Id", id }, { L"Order", order }, { L"VAccountInfo", Record({ { L"Note", L"kept" } }) } });
}

class SmartOrder2Test : public ::testing::Test {
protected:
    // One ear is registered for all these messages, so their relative order can be checked, such
    // as the item message coming before the status message.
    SmartOrder2Test()
    {
        stage.manager->accounts.push_back(account);
        for (std::uint32_t id : { SmartOrderItemMsg, SmartOrderCancelMsg, Veko::Account::TradeActionCancelDoneMsg,
                                  Veko::Account::TradeActionStatusMsg })
            stage.centre->Register(id, ear);
        stage.centre->Register(Veko::Account::ComboOrderItemMsg, ear);
    }
    // The registry is reached through a static call and not through the stage, so the fixture must
    // tear it down itself; otherwise sets left by one test could reach the next.
    ~SmartOrder2Test() override { Veko::Account::OrderSetRegistry::Destroy(); }

    // Builds an executor from a record still in Init. The default plan is plain text, which is
    // enough for tests that do not look at the plan id in the hand-over.
    Handle<SmartOrder2Executor> Make(const Json::Value& item, const Json::Value& plan = Json::Value(L"P"))
    {
        Json::Value record = Record({ { L"TradePlanID", plan }, { L"ActionStatus", L"Init" },
                                      { L"ActionID", Record({ { L"Identity", L"a1" } }) } });
        record[L"ActionData"][L"SmartOrderItem"] = item;
        return Handle<SmartOrder2Executor>(new SmartOrder2Executor(VAccountID(L"V1"), record));
    }
    // CanStart works on the executor's own record and not on the caller's item, so its changes
    // have to be read back from here.
    static Json::Value Stored(const Handle<SmartOrder2Executor>& executor)
    {
        return executor->GetActionRecordData()[L"SmartOrderItem"];
    }
    // Checks the logger, level, tag and module of each line on the way, so callers need to compare
    // only the texts and their order.
    std::vector<std::wstring> Texts()
    {
        std::vector<std::wstring> texts;
        for (const auto& line : stage.Lines()) {
            EXPECT_EQ(line.logger, 1000);
            EXPECT_EQ(line.level, 30);
            EXPECT_EQ(line.tag, 1000);
            EXPECT_EQ(line.module, L"VAccountMgr");
            texts.push_back(line.text);
        }
        return texts;
    }
    void Store(const wchar_t* database, const std::wstring& id, const Json::Value& record)
    {
        stage.database->OpenMemDB(database, Json::Value())->OpenUnit(id, Json::Value())->SetData(record);
    }

    // Reads the row straight from the database service, past the executor, so a test can see
    // whether building a detail has written anything back.
    Json::Value Read(const std::wstring& id)
    {
        return stage.database->OpenMemDB(L"SmartOrderList", Json::Value())->OpenUnit(id, Json::Value())->GetData();
    }

    // Declared before the stage because the stage takes its path from it. Members are destroyed in
    // reverse order, so the stage is gone before the folder is.
    shellkit::InstallFolder folder { "smart2_" };
    accounttest::StorageStage stage { folder.Root() / "user" };
    Handle<TickAccount> account { new TickAccount(EAccount()) };
    Handle<PluginEar> ear { new PluginEar };
};

// With splitting enabled, Mode 3 turns into Mode 1 and the fixed volume is rate times order
// volume, cut to a whole number and held between 1 and the 32-bit maximum. For example 0.25 * 10 =
// 2.5 gives 2, while 0.05 * 10 = 0.5 would give 0 and is raised to 1. The threshold moves over
// unchanged.
TEST_F(SmartOrder2Test, AScaledSplitBecomesAFixedOneInTheStoredItem)
{
    struct Case {
        const char* name;
        Json::Value rate;
        int volume;
        int expected;
    };
    const Case cases[] = {
        { "a quarter of 10 truncates", 0.25, 10, 2 },
        { "a small rate gives at least 1", 0.05, 10, 1 },
        { "no rate reads 0", Json::Value(), 10, 1 },
        { "a negative rate reads 0", -3.0, 10, 1 },
        { "a product past the 32-bit range is clamped", 1e12, 10, std::numeric_limits<std::int32_t>::max() },
        { "a rate given as text", L"0.5", 10, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value item = Item(L"S1");
        // With the tick given, nothing but the split can change in the stored item, and the lookup
        // count must stay 0.
        item[L"Order"][L"MiniPriceTick"] = 0.2;
        item[L"Order"][L"Volume"] = c.volume;
        item[L"SplitOrderEnable"] = true;
        item[L"SplitOrder"] = Record({ { L"Mode", 3 }, { L"ScaleSplit", Record({ { L"Threshold", 7 } }) } });
        // For the null case Rate is left out altogether, so this tests an absent member and not
        // one that is present and null.
        if (!c.rate.isNull()) item[L"SplitOrder"][L"ScaleSplit"][L"Rate"] = c.rate;
        const auto executor = Make(item);
        ASSERT_TRUE(executor->CanStart());
        const Json::Value split = Stored(executor)[L"SplitOrder"];
        EXPECT_EQ(split[L"Mode"], Json::Value(1));
        EXPECT_EQ(split[L"FixSplit"][L"Volume"], Json::Value(c.expected));
        EXPECT_EQ(split[L"FixSplit"][L"Threshold"], Json::Value(7));
        EXPECT_EQ(account->contractLookups, 0);
    }
    // A split mode other than 3, or splitting not asked for, passes unchanged.
    Json::Value item = Item(L"S1");
    item[L"Order"][L"MiniPriceTick"] = 0.2;
    // SplitOrderEnable is absent here, so even Mode 3 must stay as it is.
    item[L"SplitOrder"] = Record({ { L"Mode", 3 } });
    const auto executor = Make(item);
    EXPECT_TRUE(executor->CanStart());
    EXPECT_EQ(Stored(executor), item);

    // Converting a NaN or an infinity to an integer is undefined in C++, so these need an answer
    // before any cast. Positive infinity gives 1 too, unlike the finite 1e12 above, which is
    // clamped to the maximum.
    for (double rate : { std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() })
        EXPECT_EQ(Veko::Account::ScaledSplitVolume(10, rate), 1);
    EXPECT_EQ(Veko::Account::ScaledSplitVolume(-5, 2.0), 1);
    EXPECT_TRUE(Texts().empty());
}

// OffsetFlag "6" makes CanStart turn splitting on by itself, with Mode 0 and Parallelism 2 as
// defaults, and add the position volumes of today and of earlier days.
TEST_F(SmartOrder2Test, CloseTodayFirstSplitsByTheOppositeDirectionsPositions)
{
    Json::Value item = Item(L"S2");
    item[L"Order"][L"OffsetFlag"] = L"6";
    const auto executor = Make(item);
    ASSERT_TRUE(executor->CanStart());
    const Json::Value stored = Stored(executor);
    EXPECT_EQ(stored[L"SplitOrderEnable"], Json::Value(true));
    EXPECT_EQ(stored[L"Order"][L"MiniPriceTick"], Json::Value(0.2));
    const Json::Value split = stored[L"SplitOrder"];
    EXPECT_EQ(split, Record({ { L"Mode", 0 }, { L"Parallelism", 2 }, { L"TodayPos", 3 }, { L"YesterdayPos", 2 } }));
    ASSERT_EQ(account->positionKeys.size(), 1u);
    // Field 112 is the opposite of the order's direction: an order with Direction "0" closes
    // positions held under "1". Field 119 is copied from the order's ExtRawData.
    EXPECT_EQ(account->positionKeys[0],
              Record({ { L"54", L"SHFE" }, { L"63", L"cu2601" }, { L"112", L"1" }, { L"119", L"T119" } }));

    // A split already asked for keeps its mode and parallelism.
    item[L"SplitOrderEnable"] = true;
    item[L"SplitOrder"] = Record({ { L"Mode", 1 }, { L"Parallelism", 4 } });
    // The direction is turned round as well, so the query must now ask for "0"; a fixed value in
    // field 112 would fail here.
    item[L"Order"][L"Direction"] = L"1";
    const auto kept = Make(item);
    ASSERT_TRUE(kept->CanStart());
    EXPECT_EQ(Stored(kept)[L"SplitOrder"],
              Record({ { L"Mode", 1 }, { L"Parallelism", 4 }, { L"TodayPos", 3 }, { L"YesterdayPos", 2 } }));
    EXPECT_EQ(account->positionKeys.back()[L"112"], Json::Value(L"0"));

    account->volumes = Record({ { L"Today", 0 }, { L"Total", 0 } });
    item = Item(L"S3");
    item[L"Order"][L"OffsetFlag"] = L"6";
    const auto refused = Make(item);
    EXPECT_FALSE(refused->CanStart());
    // A refusal leaves the item as it came in: neither the tick nor any split field has been
    // stored.
    EXPECT_EQ(Stored(refused), item);
    EXPECT_EQ(Texts(), std::vector<std::wstring> { L" SplitOrder: 平今优先,没有仓位了。" });
}

// Only the pair of PriceType "1" and ReorderEnable true is refused. An absent price type does not
// count as a market order.
TEST_F(SmartOrder2Test, MarketOrdersWithChaseOrdersAreRefusedAndAGivenTickIsKept)
{
    struct Case {
        const char* name;
        const wchar_t* priceType;  // null: absent
        bool reorder;
        bool accepted;
    };
    const Case cases[] = {
        { "market with chase orders", L"1", true, false },
        { "market without chase orders", L"1", false, true },
        { "limit with chase orders", L"0", true, true },
        { "no price type with chase orders", nullptr, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Log lines pile up over the whole test, so each case must start from an empty list for
        // its exact comparison to hold.
        stage.log->lines.clear();
        Json::Value item = Item(L"S4");
        if (c.priceType) item[L"Order"][L"PriceType"] = c.priceType;
        else item[L"Order"].removeMember(L"PriceType");
        item[L"ReorderEnable"] = c.reorder;
        // A tick of 0 still counts as given: it is neither looked up nor replaced, which the
        // lookup count of 0 after the loop confirms.
        item[L"Order"][L"MiniPriceTick"] = 0;
        const auto executor = Make(item);
        EXPECT_EQ(executor->CanStart(), c.accepted);
        EXPECT_EQ(Stored(executor), item);
        EXPECT_EQ(Texts(), c.accepted ? std::vector<std::wstring> {} : std::vector<std::wstring> { L"市价单不能有追单!" });
    }
    EXPECT_EQ(account->contractLookups, 0);
    EXPECT_TRUE(ear->heard.empty());
}

// A missing or useless tick is logged but does not refuse the order: CanStart stays true and the
// item goes on without a MiniPriceTick. The text 1e999 belongs here because it lies beyond the
// range of a double.
TEST_F(SmartOrder2Test, ATickThatIsNoPositiveFiniteNumberIsNotFilledIn)
{
    struct Case {
        Json::Value tick;
        std::vector<std::wstring> lines;
    };
    const std::vector<std::wstring> noTick { L"找不到最小变动价位" };
    const Case cases[] = {
        { L"abc", noTick }, { L"0", noTick }, { L"-1", noTick }, { L"nan", noTick }, { L"1e999", noTick },
        { Json::Value(), { L"找不到最小变动价位:{}", L"找不到最小变动价位" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick.toFastString());
        stage.log->lines.clear();
        // The null case stands for a contract without field 245. It logs one line more than the
        // others, which shows the contract as it was received, here {}.
        account->contract = c.tick.isNull() ? Json::Value(Json::objectValue) : Record({ { L"245", c.tick } });
        const Json::Value item = Item(L"S5");
        const auto executor = Make(item);
        EXPECT_TRUE(executor->CanStart());
        EXPECT_EQ(Stored(executor), item);
        EXPECT_EQ(Texts(), c.lines);
    }

    // No broker account under the id, or no id: the item goes on unchanged.
    stage.log->lines.clear();
    Json::Value item = Item(L"S6");
    item[L"Order"].removeMember(L"EAccountId");
    // Close-today-first needs the account a second time for the positions. The account line
    // therefore appears twice, with the tick line between them, and the order is still accepted
    // without a split.
    item[L"Order"][L"OffsetFlag"] = L"6";
    const auto executor = Make(item);
    EXPECT_TRUE(executor->CanStart());
    EXPECT_EQ(Stored(executor), item);
    EXPECT_EQ(Texts(), (std::vector<std::wstring> { L"找不到实体账号:null", L"找不到最小变动价位", L"找不到实体账号:null" }));
}

TEST_F(SmartOrder2Test, StartHandsTheItemOverAndCancelAsksThePluginToCancel)
{
    const Json::Value plan = Veko::Account::NewTradePlanID();
    Json::Value item = Item(L"S7");
    item[L"Order"][L"MiniPriceTick"] = 0.2;
    const auto executor = Make(item, plan);
    // Before Start there is no strategy order id to look up, so the detail is null.
    EXPECT_TRUE(executor->GetStrategyOrderDetail().isNull());
    ASSERT_TRUE(executor->CanStart());
    executor->Start();

    ASSERT_EQ(ear->heard.size(), 2u);
    EXPECT_EQ(ear->heard[0].first, SmartOrderItemMsg);
    Json::Value sent = item;
    // The ids are added beside the Note already there, and only in the message.
    sent[L"VAccountInfo"] = Record({ { L"Note", L"kept" }, { L"TradePlanID", plan }, { L"VAccountID", VAccountID(L"V1") } });
    EXPECT_EQ(ear->heard[0].second, Record({ { L"Action", 2 }, { L"SmartOrderItem", sent } }));
    EXPECT_EQ(ear->heard[1].first, Veko::Account::TradeActionStatusMsg);
    EXPECT_EQ(ear->heard[1].second[L"ActionStatus"], Json::Value(L"Started"));
    EXPECT_EQ(executor->GetStrategyData(), Json::Value(L"S7"));
    EXPECT_EQ(executor->GetActionData()[L"StrategyOrderID"], Json::Value(L"S7"));
    EXPECT_EQ(Stored(executor), item) << "the stored item keeps its own VAccountInfo";

    // The second option is null, for which CancelOrder must read false; isObject() below yields
    // the expected value for both rounds.
    for (const Json::Value& option : { Record({ { L"CancelOrder", true } }), Json::Value() }) {
        ear->heard.clear();
        executor->Cancel(option);
        ASSERT_EQ(ear->heard.size(), 2u);
        EXPECT_EQ(ear->heard[0].first, SmartOrderCancelMsg);
        EXPECT_EQ(ear->heard[0].second,
                  Record({ { L"Type", 1 }, { L"Id", L"S7" }, { L"CancelOrder", option.isObject() } }));
        EXPECT_EQ(ear->heard[1].first, Veko::Account::TradeActionCancelDoneMsg);
        // Cancel only passes the request on. The action stays Started even after the cancel-done
        // message, so the same executor can be asked again in the second round.
        EXPECT_EQ(executor->GetActionData()[L"ActionStatus"], Json::Value(L"Started"));
    }

    // A plan id that fails the check is left out.
    ear->heard.clear();
    Json::Value bad = plan;
    // Spoils an otherwise valid id. The item must still be handed over, only without its
    // TradePlanID.
    bad[L"CheckSum"] = L"0";
    const auto other = Make(item, bad);
    other->Start();
    ASSERT_FALSE(ear->heard.empty());
    EXPECT_FALSE(ear->heard[0].second[L"SmartOrderItem"][L"VAccountInfo"].isMember(L"TradePlanID"));
}

// The four reorders cover one with a stored record (R1), one without (R2), one that has no
// ReorderId and one that is no object. Only the first two may have their Status replaced.
TEST_F(SmartOrder2Test, TheDetailReadsTheItemWithItsReordersAndNeverRewritesStoredRows)
{
    Json::Value reorders(Json::arrayValue);
    reorders.append(Record({ { L"ReorderId", L"R1" } }));
    reorders.append(Record({ { L"ReorderId", L"R2" }, { L"Status", L"old" } }));
    reorders.append(Record({ { L"Status", L"kept" } }));
    reorders.append(L"not an object");
    Json::Value stored = Item(L"S8");
    stored[L"ReorderList"] = reorders;
    Store(L"SmartOrderList", L"S8", stored);
    Store(L"SmartOrderList", L"S9", Json::Value(L"a string row"));
    Store(L"ReorderList", L"R1", Record({ { L"ReorderId", L"R1" }, { L"Volume", 3 } }));

    // The executor's own item has no ReorderList, so the list in the detail can only have come
    // from the stored row.
    const auto executor = Make(Item(L"S8"));
    executor->Start();
    Json::Value expected = stored;
    expected[L"ReorderList"][0][L"Status"] = Record({ { L"ReorderId", L"R1" }, { L"Volume", 3 } });
    // R2 has no row in ReorderList, so its old Status gives way to null and does not linger as if
    // it were current.
    expected[L"ReorderList"][1][L"Status"] = Json::Value();
    EXPECT_EQ(executor->GetStrategyOrderDetail(), expected);

    EXPECT_TRUE(executor->GetItemDetail(Json::Value(L"S9")).isNull());
    EXPECT_TRUE(executor->GetItemDetail(Json::Value(L"none")).isNull());
    // The Status values were filled in on a copy: the row still holds what the test stored.
    EXPECT_EQ(Read(L"S8"), stored);
    EXPECT_EQ(Read(L"S9"), Json::Value(L"a string row"));
}

// The legs lie beside the combination's item and not inside it. The member Other shows that fields
// the executor does not use still reach the plug-in.
Handle<Veko::Account::ComboOrder2Executor> MakeCombo(const Json::Value& legs, const Json::Value& plan)
{
    Json::Value record = Record({ { L"TradePlanID", plan }, { L"ActionStatus", L"Init" } });
    record[L"ActionData"][L"ComboOrderItem"] = Record({ { L"Id", L"C1" }, { L"Other", 5 } });
    record[L"ActionData"][L"SmartOrderList"] = legs;
    return Handle<Veko::Account::ComboOrder2Executor>(new Veko::Account::ComboOrder2Executor(VAccountID(L"V1"), record));
}

// Legs are prepared in order and each result is kept, so the first leg stays changed although the
// combination as a whole is refused. The third leg is never touched.
TEST_F(SmartOrder2Test, ACombinationPreparesEachLegAndStopsAtTheFirstRefusedOne)
{
    Json::Value first = Item(L"L1");
    first[L"SplitOrderEnable"] = true;
    first[L"SplitOrder"] = Record({ { L"Mode", 3 }, { L"ScaleSplit", Record({ { L"Rate", 0.5 } }) } });
    Json::Value second = Item(L"L2");
    second[L"Order"][L"PriceType"] = L"1";
    second[L"ReorderEnable"] = true;
    Json::Value legs(Json::arrayValue);
    legs.append(first);
    legs.append(second);
    legs.append(Item(L"L3"));
    const auto refused = MakeCombo(legs, Json::Value());
    EXPECT_FALSE(refused->CanStart());
    const Json::Value stored = refused->GetActionRecordData()[L"SmartOrderList"];
    EXPECT_EQ(stored[0][L"Order"][L"MiniPriceTick"], Json::Value(0.2));
    // 10 * 0.5 gives 5, and the Threshold missing from ScaleSplit reads 0.
    EXPECT_EQ(stored[0][L"SplitOrder"][L"FixSplit"], Record({ { L"Volume", 5 }, { L"Threshold", 0 } }));
    EXPECT_EQ(stored[1], second);
    EXPECT_EQ(stored[2], Item(L"L3"));
    // Only the first leg was looked up: the second has no tick either but was refused before that,
    // and the third was not reached.
    EXPECT_EQ(account->contractLookups, 1);

    // A leg with no position at all is accepted without a line; legs that are no objects are skipped.
    stage.log->lines.clear();
    // The same volumes make a single smart order refuse with a log line; as a leg it is accepted,
    // with both positions stored as 0.
    account->volumes = Record({ { L"Today", 0 }, { L"Total", 0 } });
    Json::Value leg = Item(L"L4");
    leg[L"Order"][L"OffsetFlag"] = L"6";
    leg[L"Order"][L"MiniPriceTick"] = 0.2;
    Json::Value flat(Json::arrayValue);
    flat.append(L"not a leg");
    flat.append(leg);
    const auto accepted = MakeCombo(flat, Json::Value());
    EXPECT_TRUE(accepted->CanStart());
    const Json::Value prepared = accepted->GetActionRecordData()[L"SmartOrderList"];
    EXPECT_EQ(prepared[0], Json::Value(L"not a leg"));
    EXPECT_EQ(prepared[1][L"SplitOrderEnable"], Json::Value(true));
    EXPECT_EQ(prepared[1][L"SplitOrder"],
              Record({ { L"Mode", 0 }, { L"Parallelism", 2 }, { L"TodayPos", 0 }, { L"YesterdayPos", 0 } }));
    EXPECT_TRUE(Texts().empty());

    // A leg list that is null, not an array or empty leaves nothing to refuse.
    for (const Json::Value& list : { Json::Value(), Json::Value(L"x"), Json::Value(Json::arrayValue) })
        EXPECT_TRUE(MakeCombo(list, Json::Value())->CanStart());
    EXPECT_TRUE(ear->heard.empty());
}

TEST_F(SmartOrder2Test, ACombinationIsHandedOverCancelledAndDetailedLegByLeg)
{
    const Json::Value plan = Veko::Account::NewTradePlanID();
    Json::Value legs(Json::arrayValue);
    legs.append(Item(L"L1"));
    const auto combo = MakeCombo(legs, plan);
    EXPECT_TRUE(combo->GetStrategyOrderDetail().isNull());
    combo->Start();
    ASSERT_EQ(ear->heard.size(), 2u);
    EXPECT_EQ(ear->heard[0].first, Veko::Account::ComboOrderItemMsg);
    // The combination's item had no VAccountInfo, so one is created with just the two ids. The
    // legs are sent as stored and do not get these ids.
    const Json::Value info = Record({ { L"TradePlanID", plan }, { L"VAccountID", VAccountID(L"V1") } });
    EXPECT_EQ(ear->heard[0].second,
              Record({ { L"Action", 2 }, { L"ComboOrderItem", Record({ { L"Id", L"C1" }, { L"Other", 5 }, { L"VAccountInfo", info } }) },
                       { L"SmartOrderList", legs } }));
    EXPECT_EQ(combo->GetActionData()[L"StrategyOrderID"], Json::Value(L"C1"));
    EXPECT_EQ(ear->heard[1].second[L"ActionStatus"], Json::Value(L"Started"));

    ear->heard.clear();
    combo->Cancel(Record({ { L"CancelOrder", true } }));
    ASSERT_EQ(ear->heard.size(), 2u);
    // Type 2 marks the id as a combination's; a single smart order sends Type 1 in the same
    // message.
    EXPECT_EQ(ear->heard[0].second, Record({ { L"Type", 2 }, { L"Id", L"C1" }, { L"CancelOrder", true } }));
    EXPECT_EQ(ear->heard[1].first, Veko::Account::TradeActionCancelDoneMsg);
    EXPECT_EQ(combo->GetActionData()[L"ActionStatus"], Json::Value(L"Started"));

    Json::Value list(Json::arrayValue);
    list.append(Record({ { L"Id", L"L1" } }));
    list.append(Record({ { L"Status", L"kept" } }));
    list.append(Record({ { L"Id", L"" }, { L"Status", L"kept too" } }));
    list.append(Record({ { L"Id", L"L9" } }));
    // The combination's detail is this row's Status member alone, not the whole row.
    Store(L"ComboOrderList", L"C1", Record({ { L"Id", L"C1" }, { L"Status", Record({ { L"SmartOrderStatusList", list } }) } }));
    Json::Value item = Item(L"L1");
    item[L"ReorderList"] = Json::Value(Json::arrayValue);
    item[L"ReorderList"].append(Record({ { L"ReorderId", L"R1" } }));
    Store(L"SmartOrderList", L"L1", item);
    Store(L"ReorderList", L"R1", Record({ { L"Traded", 2 } }));

    Json::Value expected = list;
    // The filling goes two levels deep: the leg's Status becomes its stored smart order, and the
    // reorder inside that gets its own record in turn. L9 has no stored row and so ends up with
    // null.
    expected[0][L"Status"] = item;
    expected[0][L"Status"][L"ReorderList"][0][L"Status"] = Record({ { L"Traded", 2 } });
    expected[3][L"Status"] = Json::Value();
    EXPECT_EQ(combo->GetStrategyOrderDetail(), Record({ { L"SmartOrderStatusList", expected } }));

    // Replaces the row under the same id; a row that is no object gives a null detail, as for a
    // single order.
    Store(L"ComboOrderList", L"C1", Json::Value(L"damaged"));
    EXPECT_TRUE(combo->GetStrategyOrderDetail().isNull());
}

}  // namespace
}  // namespace storagetest
