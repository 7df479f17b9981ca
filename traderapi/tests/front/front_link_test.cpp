// The connection thread against the trade simulator's fronts: the handshake, the frames it takes
// and refuses, moving between fronts, and the login asked for before the link.
#include <chrono>

#include "bridge_fixture.h"

namespace traderapitest {
namespace {

using Clock = std::chrono::steady_clock;

TEST_F(BridgeTest, AHandshakeGivesOnFrontConnectedOnce)
{
    MakeApi({ Tcp(FrontPort(1)) }).Init();
    ASSERT_TRUE(spi.WaitForCalls(1));
    // A request shows the link is up and keyed both ways: the front answers it.
    ASSERT_EQ(api->SendRequest(6038, "R||7|6038|", 10), 0);
    ASSERT_TRUE(sink.WaitForCalls(1));
    EXPECT_EQ(sink.Calls()[0].text.rfind("A|6038|7|", 0), 0u) << sink.Calls()[0].text;
    EXPECT_EQ(SpiNames(), std::vector<std::string>({ "OnFrontConnected" }));
    EXPECT_NE(spi.Calls()[0].thread, std::this_thread::get_id());
}

TEST_F(BridgeTest, FramesUpToTheLimitAreTakenAndFaultyOnesEndTheLinkWith8195)
{
    struct Case {
        const char* line;
        bool taken;
    };
    const Case cases[] = {
        { "front big-frame 4088", true },
        { "front big-frame", false },
        { "front e-frame", false },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.line);
        // The last case's object ends first: none of its calls may count for this one.
        api.reset();
        spi.Clear();
        sink.Clear();
        MakeApi({ Tcp(FrontPort(1)) }).Init();
        ASSERT_TRUE(spi.WaitForCalls(1));
        ASSERT_EQ(Control(test.line), "");
        if (test.taken) {
            ASSERT_TRUE(sink.WaitForCalls(1));
            EXPECT_TRUE(sink.Calls()[0].push);
            EXPECT_EQ(sink.Calls()[0].text.size(), 4088u);
            EXPECT_EQ(SpiNames(), std::vector<std::string>({ "OnFrontConnected" }));
        } else {
            ASSERT_TRUE(spi.WaitForCalls(2));
            EXPECT_EQ(SpiNames()[1], "OnFrontDisconnected 8195");
            EXPECT_TRUE(sink.Calls().empty());
        }
    }
}

TEST_F(BridgeTest, AnAnswerSentInFiveByteSegmentsIsDispatchedOnce)
{
    MakeApi({ Tcp(FrontPort(1)) }).Init();
    ASSERT_TRUE(spi.WaitForCalls(1));
    ASSERT_EQ(Control("front split 5"), "");
    ASSERT_EQ(api->SendRequest(6038, "R||7|6038|", 10), 0);
    ASSERT_EQ(api->SendRequest(6038, "R||8|6038|", 10), 0);
    ASSERT_TRUE(sink.WaitForCalls(2));
    const auto calls = sink.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text.rfind("A|6038|7|", 0), 0u);
    EXPECT_EQ(calls[1].text.rfind("A|6038|8|", 0), 0u);
}

// Fronts: where the thread goes after a failure, starting at front 1 of two.
TEST_F(BridgeTest, FailuresMoveToTheNextFrontAndADropReconnectsToTheSame)
{
    // A closed first port: the second front at once, with no second's pause.
    {
        SCOPED_TRACE("closed port");
        const auto started = Clock::now();
        MakeApi({ Tcp(ClosedPort()), Tcp(FrontPort(2)) }).Init();
        ASSERT_TRUE(spi.WaitForCalls(1));
        EXPECT_LT(Clock::now() - started, 1000ms);
        EXPECT_EQ(SpiNames(), std::vector<std::string>({ "OnFrontConnected" }));
    }
    // A hello answered with another payload on the first: the second.
    {
        SCOPED_TRACE("bad hello");
        api.reset();
        spi.Clear();
        ASSERT_EQ(Control("front bad-hello 1"), "");
        MakeApi({ Tcp(FrontPort(1)), Tcp(FrontPort(2)) }).Init();
        ASSERT_TRUE(spi.WaitForCalls(1));
        ASSERT_EQ(api->SendRequest(6038, "R||9|6038|", 10), 0);
        ASSERT_TRUE(log->WaitFor([](const sim::LoggedRequest& r) { return r.requestId == 9; }, 10s));
        for (const auto& entry : log->Snapshot()) {
            if (entry.requestId == 9) {
                EXPECT_EQ(entry.server, "front2");
            }
        }
    }
    // A dropped link: 4097, then the same front again.
    {
        SCOPED_TRACE("drop");
        api.reset();
        spi.Clear();
        MakeApi({ Tcp(FrontPort(1)), Tcp(FrontPort(2)) }).Init();
        ASSERT_TRUE(spi.WaitForCalls(1));
        ASSERT_EQ(Control("front drop"), "");
        ASSERT_TRUE(spi.WaitForCalls(3));
        EXPECT_EQ(SpiNames(), std::vector<std::string>({ "OnFrontConnected", "OnFrontDisconnected 4097", "OnFrontConnected" }));
        ASSERT_EQ(api->SendRequest(6038, "R||10|6038|", 11), 0);
        ASSERT_TRUE(log->WaitFor([](const sim::LoggedRequest& r) { return r.requestId == 10; }, 10s));
        for (const auto& entry : log->Snapshot()) {
            if (entry.requestId == 10) {
                EXPECT_EQ(entry.server, "front1");
            }
        }
    }
}

TEST_F(BridgeTest, ALoginAskedBeforeTheLinkIsSentOnceAfterTheHandshakeInsteadOfOnFrontConnected)
{
    BridgeApi& bridge = MakeApi({ Tcp(FrontPort(1)) });
    CThostFtdcReqUserLoginField login {};
    std::strcpy(login.UserID, "demo");
    bridge.SetLoginField(login, 42);
    bridge.Init();
    ASSERT_TRUE(WaitUntil([&] { return !bridge.Logins().empty(); }));
    const auto logins = bridge.Logins();
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].user, "demo");
    EXPECT_EQ(logins[0].requestId, 42);
    // The link is up, yet the host hears of it through the login's answer alone.
    ASSERT_EQ(api->SendRequest(6038, "R||11|6038|", 11), 0);
    ASSERT_TRUE(sink.WaitForCalls(1));
    EXPECT_TRUE(spi.Calls().empty());
    EXPECT_EQ(bridge.Logins().size(), 1u);
}

TEST_F(BridgeTest, AnAnswerThatGivesUpTheFrontMovesOnKeepingThePendingLogin)
{
    BridgeApi& bridge = MakeApi({ Tcp(FrontPort(1)), Tcp(FrontPort(2)) });
    sink.answerResult = 0;
    bridge.Init();
    ASSERT_TRUE(spi.WaitForCalls(1));
    CThostFtdcReqUserLoginField login {};
    std::strcpy(login.UserID, "demo");
    bridge.SetLoginField(login, 5);
    ASSERT_EQ(api->SendRequest(6038, "R||12|6038|", 11), 0);
    ASSERT_TRUE(WaitUntil([&] { return !bridge.Logins().empty(); }));
    ASSERT_TRUE(sink.WaitForCalls(1));
    EXPECT_FALSE(sink.Calls()[0].lastFront);
    EXPECT_EQ(bridge.Logins()[0].requestId, 5);
    // No callback for the front given up; the login went again on the second.
    EXPECT_EQ(SpiNames(), std::vector<std::string>({ "OnFrontConnected" }));
    CThostFtdcReqUserLoginField kept {};
    bridge.GetLoginField(&kept);
    EXPECT_STREQ(kept.UserID, "demo");
}

TEST_F(BridgeTest, WithNoFrontTheThreadWaitsForRelease)
{
    MakeApi({}).Init();
    EXPECT_EQ(api->SendRequest(6038, "R||7|6038|", 10), -1);
    const auto started = Clock::now();
    api.reset();
    EXPECT_LT(Clock::now() - started, 5s);
    EXPECT_TRUE(spi.Calls().empty());
}

}  // namespace
}  // namespace traderapitest
