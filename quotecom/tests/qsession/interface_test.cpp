// The quote session as the session interface shows it: the reserved slot, log-out without a
// connection, the connect timer's outcome and the helpers for the login code.
#include <gtest/gtest.h>

#include "qsession_support.h"

using namespace qsessiontest;
using namespace Veko::QuoteCom;

namespace {

using QuoteSessionInterface = QuoteSessionFixture;

TEST_F(QuoteSessionInterface, TheReservedSlotIsEmptyInEveryState)
{
    for (int state = 0; state <= 7; ++state) {
        session->SetStatus(state);
        EXPECT_TRUE(session->Reserved21().isNull()) << state;
    }
    ASSERT_TRUE(LoginActive());
    EXPECT_TRUE(session->Reserved21().isNull());
}

TEST_F(QuoteSessionInterface, LogoutWithoutConnectionsStopsTheTimersAndEndsInZero)
{
    // Its heartbeat timer goes with the connection manager; the tick timer runs from construction.
    ConnectMgr::Instance().Stop();
    EXPECT_EQ(stage.time->LiveTimers(), 1);
    session->Logout(Json::Value());
    EXPECT_EQ(session->GetStatus(), 0);
    EXPECT_EQ(stage.time->LiveTimers(), 0);

    // Connecting, never connected: the connect timer goes as well.
    Json::Value settings = Settings();
    settings[L"Port"] = 0;
    settings[L"PushPort"] = 0;
    session->Login(settings);
    EXPECT_EQ(session->GetStatus(), 1);
    EXPECT_EQ(stage.time->LiveTimers(), 1);
    session->Logout(Json::Value());
    EXPECT_EQ(session->GetStatus(), 0);
    EXPECT_EQ(stage.time->LiveTimers(), 0);
}

// The connect timer closes with reason 5; the closed connections then lead to the retry
// decision: a reconnection with relogin on, the end without.
TEST_F(QuoteSessionInterface, TheConnectTimerLeadsToTheRetryDecision)
{
    for (const bool relogin : { true, false }) {
        Json::Value settings = Settings();
        settings[L"EnableRelogin"] = relogin;
        ASSERT_TRUE(session->Login(settings));
        ASSERT_TRUE(WaitUntil([&] { return session->GetStatus() == 5; }));
        session->OnConnectTimer();
        EXPECT_EQ(ErrCode(), 5);
        EXPECT_EQ(ErrMsg(), L"网络请求超时");
        // The socket threads close the halves one by one, so the reason may move on to 2 here.
        const int expected = relogin ? 6 : 0;
        EXPECT_TRUE(WaitUntil([&] { return session->GetStatus() == expected; })) << relogin << " " << session->GetStatus();
        session->Logout(Json::Value());
    }
}

TEST_F(QuoteSessionInterface, TheRecyclerFreesOnlyStatusRecords)
{
    int notOurs = 0;
    session->Recycle(30001, &notOurs);
    session->Recycle(10000886, &notOurs);
    session->Recycle(Veko::Interface::MsgSessionStatus, new Veko::Interface::SessionStatusRecord { Json::Value(L"id"), L"QuoteSession", 0, 1 });
    EXPECT_EQ(notOurs, 0);
}

TEST_F(QuoteSessionInterface, LoginStepsArePostedAndTreeValuesStored)
{
    Json::Value step(Json::objectValue);
    step[L"Step"] = 3;
    QuoteSession::PostLoginStep(step);
    const auto posted = stage.normal->Payloads(10000886);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], step);
    {
        std::lock_guard<std::mutex> guard(stage.normal->lock);
        EXPECT_EQ(stage.normal->calls.back().operation, "Post(copy)");
    }

    QuoteSession::SetJPathValue(L"jpath://KRLT/Veko/Test/Text", Json::Value(L"v"));
    QuoteSession::SetJPathValue(L"jpath://KRLT/Veko/Test/Number", 42);
    EXPECT_EQ(stage.container->GetJPathValue(L"jpath://KRLT/Veko/Test/Text", Json::Value()), Json::Value(L"v"));
    EXPECT_EQ(stage.container->GetJPathValue(L"jpath://KRLT/Veko/Test/Number", Json::Value()), Json::Value(42));

    // Without a container neither helper has anywhere to go.
    componenttest::ContainerGlobalScope none(nullptr);
    QuoteSession::PostLoginStep(step);
    QuoteSession::SetJPathValue(L"jpath://KRLT/Veko/Test/Gone", 1);
    EXPECT_EQ(stage.normal->Payloads(10000886).size(), 1u);
    EXPECT_FALSE(stage.container->Has(L"jpath://KRLT/Veko/Test/Gone"));
}

}  // namespace
