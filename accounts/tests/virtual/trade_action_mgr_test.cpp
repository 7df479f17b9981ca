// The registry of a virtual account's trade actions: filing, finding, listing, the empty
// factory, and the release of every executor with the account.
#include "vaccount_fixture.h"

namespace vaccounttest {
namespace {

using Veko::Account::TradeActionMgr;

TEST(TradeActionRegistry, FiledExecutorsAreFoundByIdAndListedUntilTheEnd)
{
    TradeActionMgr registry;
    Handle<RecordingExecutor> a(new RecordingExecutor(Json::Value(L"P"), L"a"));
    Handle<RecordingExecutor> b(new RecordingExecutor(Json::Value(L"P"), L"b"));
    registry.Register(a);
    registry.Register(b);
    registry.Register({});

    EXPECT_EQ(registry.FindTradeAction(ActionID(L"a")).get(), a.get());
    EXPECT_EQ(registry.FindTradeAction(ActionID(L"b")).get(), b.get());
    EXPECT_FALSE(registry.FindTradeAction(ActionID(L"c")));
    EXPECT_FALSE(registry.FindTradeAction(Json::Value(L"a")));
    EXPECT_EQ(registry.ListTradeActions(), std::set<TradeActionMgr::ExecutorHandle>({ a, b }));

    // Another executor under an equal id replaces the first.
    Handle<RecordingExecutor> again(new RecordingExecutor(Json::Value(L"Q"), L"a"));
    registry.Register(again);
    EXPECT_EQ(registry.FindTradeAction(ActionID(L"a")).get(), again.get());
    EXPECT_EQ(registry.ListTradeActions().size(), 2u);
}

TEST(TradeActionRegistry, NoTypeMakesAnExecutorYet)
{
    TradeActionMgr registry;
    for (const wchar_t* type : { L"InsertSmartOrder", L"InsertComboOrder", L"InsertSmartOrder2", L"InsertComboOrder2", L"x" })
        EXPECT_FALSE(registry.CreateTradeAction(Json::Value(type), Record({ { L"ActionStatus", L"Init" } })));
    EXPECT_TRUE(registry.ListTradeActions().empty());
}

TEST_F(VAccountTest, TheAccountReleasesItsExecutorsWhenItEnds)
{
    Handle<RecordingExecutor> executor(new RecordingExecutor(Json::Value(L"P"), L"a"));
    Veko::Utility::Shared* const counted = executor.get();
    account->TradeActions().Register(executor);
    const int held = counted->GetRef();
    account = {};
    EXPECT_EQ(counted->GetRef(), held - 1);
}

}  // namespace
}  // namespace vaccounttest
