// The refresh thread with an account of the scripted stand-in: one full refresh per run, one
// 58007119 after its last query, none without an account, and no hold on the account after.
#include <gtest/gtest.h>

#include <atomic>

#include "../support/ManagerStage.h"
#include "common/AccountMessages.h"
#include "manager/RefreshThread.h"
#include "sdk/util/JsonConvert.h"

namespace refreshthread_test {

using accounttest::ManagerStage;
using accounttest::TradeApiAccount;
using Veko::Account::EAccountRefreshedMsg;
using Veko::Account::RefreshThread;
using Veko::Utility::Handle;

class RefreshThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        account->api.SetAddress(L"TRADEIP", L"script:");
        stage.centre->SetObserver([this](std::uint32_t msgId, const Json::Value&) {
            if (msgId == EAccountRefreshedMsg) queriesAtPost = int(account->Queries().size());
        });
    }
    void TearDown() override { stage.centre->SetObserver(nullptr); }
    void Run(const Handle<RefreshThread>& thread) { thread->Start().Join(); }

    ManagerStage stage;
    const Json::Value id = ParseJsonText(LR"({"Type": "EAccountID", "Generator": "UUID", "Identity": "r1"})");
    Handle<TradeApiAccount> account { new TradeApiAccount(id) };
    std::atomic<int> queriesAtPost { -1 };
};

TEST_F(RefreshThreadTest, ARunRefreshesOncePostsOnceAfterTheLastQueryAndLetsTheAccountGo)
{
    Handle<RefreshThread> thread(new RefreshThread);
    thread->SetAccount(account);
    EXPECT_EQ(thread->GetAccount(), account);
    Run(thread);

    EXPECT_EQ(account->Queries(), (std::vector<int> { 6019, 6013, 6014, 6012 }));
    const auto posts = stage.centre->Posts(EAccountRefreshedMsg);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0], ParseJsonText(LR"({"AccountID": {"Type": "EAccountID", "Generator": "UUID", "Identity": "r1"}})"));
    EXPECT_EQ(queriesAtPost, 4);

    EXPECT_FALSE(thread->GetAccount());
    const auto gone = account->gone;
    account = {};
    EXPECT_TRUE(*gone);
}

TEST_F(RefreshThreadTest, WithoutAnAccountARunPostsNothing)
{
    Handle<RefreshThread> thread(new RefreshThread);
    thread->SetAccount(account);
    thread->SetAccount({});
    Run(thread);
    EXPECT_TRUE(stage.centre->Posts(EAccountRefreshedMsg).empty());
    EXPECT_TRUE(account->Queries().empty());
}

TEST_F(RefreshThreadTest, AStopRequestEndsTheRefreshBeforeItsNextQueryAndTheRunStillPosts)
{
    Handle<RefreshThread> thread(new RefreshThread);
    thread->SetAccount(account);
    thread->RequestStop();
    Run(thread);
    EXPECT_TRUE(account->Queries().empty());
    EXPECT_EQ(stage.centre->Posts(EAccountRefreshedMsg).size(), 1u);
    EXPECT_FALSE(thread->GetAccount());
}

}  // namespace refreshthread_test
