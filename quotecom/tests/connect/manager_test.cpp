#include <gtest/gtest.h>

#include <atomic>

#include "../support/service_stage.h"
#include "connect_support.h"
#include "platform/clock.h"

using namespace quotetest;
using namespace Veko::QuoteCom;

namespace {

// A fake clock the manager reads: the real tick count plus an offset the test moves.
struct ShiftedClock {
    std::atomic<std::uint32_t> offset { 0 };
    ShiftedClock()
    {
        ConnectMgr::Instance().SetClock([this] { return static_cast<std::uint32_t>(GetTickCount() + offset.load()); });
    }
    ~ShiftedClock() { ConnectMgr::Instance().SetClock({}); }
};

}  // namespace

TEST(ConnectMgr, StartCreatesTheHeartbeatTimerAndStopDeletesIt)
{
    ServiceStage stage;
    Handle<RecordingTimeService> time(new RecordingTimeService);
    stage.Add(time);
    {
        RunningManager manager;
        ASSERT_EQ(time->timers.size(), 1u);
        const auto& timer = time->timers.begin()->second;
        EXPECT_EQ(timer.options[L"DueTime"].asInt(), 15000);
        EXPECT_EQ(timer.options[L"Period"].asInt(), 15000);
        EXPECT_TRUE(timer.started);
    }
    EXPECT_EQ(time->LiveTimers(), 0);
}

TEST(ConnectMgr, HeartbeatAfterThirtySecondsIdleAndOnlyForItsOwnTimer)
{
    ServiceStage stage;
    Handle<RecordingTimeService> time(new RecordingTimeService);
    stage.Add(time);
    ShiftedClock clock;
    RunningManager manager;
    const Json::Value id = Json::Value(time->timers.begin()->first);

    Handle<HeaderConnect> c(new HeaderConnect);
    Handle<RecordingObserver> observer(new RecordingObserver);
    c->SetOwner(observer);
    c->SetState(StateReady);
    ConnectMgr::Instance().AddConnect(c);
    ConnectMgr::Instance().OnConnected(c);
    ConnectMgr::Instance().OnConnected(c);
    ASSERT_TRUE(observer->WaitFor(EventConnected));
    EXPECT_EQ(observer->Count(EventConnected), 1);

    c->SetLastSendTick(GetTickCount());
    clock.offset = 29000;
    ConnectMgr::Instance().OnHeartbeatTimer(id);
    EXPECT_EQ(c->SendBuf().Size(), 0u);

    clock.offset = 31000;
    for (const Json::Value& other : { Json::Value(L"T99"), Json::Value(), Json::Value(7) })
        ConnectMgr::Instance().OnHeartbeatTimer(other);
    EXPECT_EQ(c->SendBuf().Size(), 0u);
    ConnectMgr::Instance().OnHeartbeatTimer(id);
    ASSERT_EQ(c->SendBuf().Size(), 12u);
    EXPECT_EQ(c->SendBuf().Peek(12)[2], 1);  // packet type 1, empty body
    ConnectMgr::Instance().RemoveConnect(c);
}

TEST(ConnectMgr, SilentConnectionIsShutDownAndReportedOnce)
{
    ServiceStage stage;
    Handle<RecordingTimeService> time(new RecordingTimeService);
    stage.Add(time);
    ShiftedClock clock;
    RunningManager manager;
    const Json::Value id = Json::Value(time->timers.begin()->first);

    Listener listener;
    Handle<HeaderConnect> c(new HeaderConnect);
    Handle<RecordingObserver> observer(new RecordingObserver);
    c->SetOwner(observer);
    c->SetConfig(DirectConfig(listener.Port()));
    ConnectMgr::Instance().AddConnect(c);
    ASSERT_TRUE(observer->WaitFor(EventConnected));
    const int peer = listener.Accept();

    clock.offset = 299000;
    ConnectMgr::Instance().OnHeartbeatTimer(id);
    EXPECT_FALSE(observer->WaitFor(EventDisconnected, 50));

    clock.offset = 301000;
    ConnectMgr::Instance().OnHeartbeatTimer(id);
    ASSERT_TRUE(observer->WaitFor(EventDisconnected));
    EXPECT_EQ(c->State(), StateClosed);
    EXPECT_EQ(c->RequestId(), 0);
    ConnectMgr::Instance().OnHeartbeatTimer(id);
    ConnectMgr::Instance().OnDisconnected(c);
    EXPECT_EQ(observer->Count(EventDisconnected), 1);
    ::close(peer);
}

TEST(ConnectMgr, RemoveOfAnUnknownConnectionRaisesNothing)
{
    Handle<HeaderConnect> c(new HeaderConnect);
    Handle<RecordingObserver> observer(new RecordingObserver);
    c->SetOwner(observer);
    ConnectMgr::Instance().RemoveConnect(c);
    ConnectMgr::Instance().OnConnectFailed(c);
    ConnectMgr::Instance().OnDisconnected(c);
    ConnectMgr::Instance().AddConnect(Handle<VekoConnect>());
    EXPECT_EQ(observer->Count(EventConnectFailed) + observer->Count(EventDisconnected), 0);
    EXPECT_TRUE(ConnectMgr::Instance().GetConnecting().empty());
}

TEST(ConnectMgr, StopDuringAConnectReturnsWithinThreeSeconds)
{
    ServiceStage stage;
    Handle<RecordingLog> log(new RecordingLog);
    stage.Add(log);
    // A backlog that is full makes the kernel drop further handshakes: the connect hangs.
    Listener listener(0);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(listener.Port());
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fillers.push_back(fd);
    }

    ConnectMgr::Instance().Start();
    Handle<HeaderConnect> c(new HeaderConnect);
    c->SetConfig(DirectConfig(listener.Port()));
    ConnectMgr::Instance().AddConnect(c);
    ASSERT_TRUE(Eventually([&] { return log->Has(L"arIPV4Sockets:1; arIPV6Sockets:0"); }));

    const auto begin = std::chrono::steady_clock::now();
    ConnectMgr::Instance().Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(3));
    EXPECT_TRUE(c->ExitRequested());
    EXPECT_TRUE(log->Has(L"ExitImmedia = true"));
    EXPECT_TRUE(log->Has(L"ExitImmedia 1") || log->Has(L"ExitImmedia 2"));
    for (const int fd : fillers) ::close(fd);
}

TEST(ConnectThread, SeventyConnectingSocketsAreServedSixtyFourAtATime)
{
    Listener listener(200);
    NetSettings settings;
    settings.connectSelectInterval = 1;
    Handle<ConnectThread> thread(new ConnectThread(settings));
    std::vector<Handle<HeaderConnect>> all;
    Connections::Set set;
    for (int i = 0; i < 70; ++i) {
        Handle<HeaderConnect> c(new HeaderConnect);
        c->SetConfig(DirectConfig(listener.Port()));
        ASSERT_TRUE(c->Connect());
        ASSERT_EQ(c->State(), StateTcpConnected);
        all.push_back(c);
        set.insert(c);
    }
    thread->Set().Assign(set);
    const auto ready = [&] {
        int n = 0;
        for (const auto& c : all) n += c->State() == StateReady ? 1 : 0;
        return n;
    };
    thread->RunPass();
    EXPECT_EQ(ready(), 64);
    thread->RunPass();
    EXPECT_EQ(ready(), 70);
}
