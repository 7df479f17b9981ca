// The in-memory records and the one-shot timers over the staged database and time services: a
// unit read before it was written, a timer set's timers in the time service until the set goes.
#include "PlugInStage.h"
#include "sdk/component/DatabaseServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/util/ModuleInfo.h"
#include "smartorder/DbProxy.h"
#include "smartorder/StgyOrderProxy.h"
#include "smartorder/StgyQuoteProxy.h"
#include "smartorder/StrategyMsgProxy.h"
#include "smartorder/TimerSet.h"

namespace smartordertest {

namespace {

using namespace Veko::AutoOrder;

// Get on an unknown id returns null and still leaves a unit behind. The proof goes around DbProxy:
// the same list is opened through the database service, and the unit is looked up there by its id.
TEST(DbProxy, AUnitReadBeforeItWasWrittenIsNullAndThenExists)
{
    PlugInStage stage("smartorder_db_proxy");
    DbProxy db;
    EXPECT_TRUE(db.Open(L"SmartOrderTestList"));
    const std::wstring unit = CreateGuidString();
    EXPECT_TRUE(db.Get(unit).isNull());
    const auto databases = Veko::Kernel::GetNamedService<Veko::Interface::DatabaseServiceI, L"Database">();
    ASSERT_TRUE(databases);
    Json::Value existing(Json::objectValue);
    // With CreateAlways false the open finds only a unit that is already there. Without it, the
    // open could make the unit itself and the check would prove nothing.
    existing[L"CreateAlways"] = false;
    EXPECT_TRUE(databases->OpenMemDB(L"SmartOrderTestList")->OpenUnit(unit, existing)) << "the read made the unit";

    // Lock hands out a reference, so the member is set in the held record itself. The reference is
    // not used after Unlock, which comes before the next Get.
    Json::Value& held = db.Lock(unit);
    held[L"A"] = 1;
    db.Unlock(unit);
    EXPECT_EQ(db.Get(unit)[L"A"], Json::Value(1));
    // Put replaces the whole record: the object with A = 1 is gone and a plain string stands in
    // its place.
    db.Put(unit, Json::Value(L"whole"));
    EXPECT_EQ(db.Get(unit), Json::Value(L"whole"));
    const Json::Value ids = db.GetIds(Json::Value());
    ASSERT_TRUE(ids.isArray());
    bool listed = false;
    // The list is searched for the id, as no position in it is assumed.
    for (Json::ArrayIndex i = 0; i < ids.size(); ++i) listed = listed || ids[i] == Json::Value(unit);
    EXPECT_TRUE(listed);
}

TEST(DbProxy, WithoutTheServiceEveryReadIsNullAndWritesAreLost)
{
    DbProxy db;
    // Open returns true even with no service behind it, so only IsOpen tells the two cases apart.
    EXPECT_TRUE(db.Open(L"SmartOrderTestList"));
    EXPECT_FALSE(db.IsOpen());
    db.Put(L"u", Json::Value(1));
    EXPECT_TRUE(db.Get(L"u").isNull());
    // Lock must return something to write to even here, so that callers need no check of their
    // own. The 5 written to it is not kept.
    Json::Value& scratch = db.Lock(L"u");
    scratch = 5;
    db.Unlock(L"u");
    EXPECT_TRUE(db.Lock(L"u").isNull()) << "the scratch value is reset on each lock";
    db.Unlock(L"u");
    EXPECT_TRUE(db.GetIds(Json::Value()).isNull());
}

TEST(TimerSet, ItsTimersLiveInTheTimeServiceUntilTheSetGoes)
{
    PlugInStage stage("smartorder_timer_set");
    Json::Value user(Json::objectValue);
    user[L"StrategyID"] = L"T";
    StrategyMsgProxy proxy(user);
    ASSERT_TRUE(proxy.Init());
    std::wstring first, second;
    {
        TimerSet timers(&proxy);
        Json::Value params(Json::objectValue);
        // Due far later than the test runs, so a timer can leave the time service only by removal,
        // not by firing.
        params[L"DueTime"] = 600000;
        params[L"Period"] = 0;
        first = timers.AddTimer(params);
        second = timers.AddTimer(params);
        ASSERT_FALSE(first.empty());
        EXPECT_NE(first, second);
        EXPECT_TRUE(TimeServiceHolds(first));
        EXPECT_TRUE(TimeServiceHolds(second));
        timers.RemoveTimer(L"no such timer");
        EXPECT_EQ(timers.Count(), 2u) << "an unknown id changes nothing";
        timers.RemoveTimer(first);
        EXPECT_EQ(timers.Count(), 1u);
        EXPECT_FALSE(TimeServiceHolds(first)) << "removed from the set, the timer goes";
    }
    // The second timer was never removed by hand, so its absence here comes from the set's
    // destructor at the end of the inner block.
    EXPECT_FALSE(TimeServiceHolds(second)) << "the set's last timer went with it";
}

TEST(TimerSet, WithoutTheTimeServiceATimerIsKeptUnderTheEmptyId)
{
    TimerSet timers(nullptr);
    EXPECT_EQ(timers.AddTimer(Json::Value(Json::objectValue)), L"");
    EXPECT_EQ(timers.Count(), 1u);
    // The id AddTimer returned is still the key of the kept entry, so removing by it brings the
    // count from 1 back to 0.
    timers.RemoveTimer(L"");
    EXPECT_EQ(timers.Count(), 0u);
}

TEST(MissingServices, AreAbsorbedByTheProxies)
{
    // No container at all: no message-proxy manager.
    StrategyMsgProxy alone(Json::Value(Json::objectValue));
    EXPECT_FALSE(alone.Init());
    EXPECT_FALSE(alone.GetMsgProxy());
    StgyQuoteProxy quotes(&alone);
    EXPECT_FALSE(quotes.Init());
    EXPECT_FALSE(quotes.Subscribe(Veko::STKPTR(2000, L"rb2705")));

    // The staged platform services hold no quote subscriptions (the data component does).
    PlugInStage stage("smartorder_missing_services");
    // Init fails, yet QuoteProxy() still gives an object that can be called; its Subscribe just
    // returns false.
    StgyOrderProxy orders;
    EXPECT_FALSE(orders.Init());
    EXPECT_FALSE(orders.QuoteProxy()->Subscribe(Veko::STKPTR(2000, L"rb2705")));
    const Veko::STKPTR none = GetStockKey(Json::Value(L"no such account"), Json::Value(Json::objectValue));
    EXPECT_EQ(none.MarketID, -1);
    EXPECT_EQ(none.VKCode, L"");
    EXPECT_FALSE(GetVirtualAccount(Json::Value(L"no such account")));
}

}  // namespace

}  // namespace smartordertest
