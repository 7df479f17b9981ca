#include "quotecom/session/session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "../connect/connect_support.h"
#include "../support/service_stage.h"
#include "../support/subscribe_service.h"
#include "sdk/component/MsgCenterAccess.h"

using namespace quotetest;
using namespace Veko::QuoteCom;
using Veko::Interface::SessionStatusRecord;

namespace {

class TestSession : public Session {
public:
    TestSession() : Session(Info()) { }
    static Json::Value Info()
    {
        Json::Value info(Json::objectValue);
        info[L"SessionType"] = L"QuoteSession";
        return info;
    }

    bool down { true };
    int connects { 0 };
    int ticks { 0 };
    int interval { 5000 };
    std::vector<int> closes;

    void Connect() override { ++connects; }
    void CloseConnections(int reason) override
    {
        Session::CloseConnections(reason);
        closes.push_back(reason);
    }
    bool AreConnectionsDown() override { return down; }
    void OnTickTimer() override { ++ticks; }
    void SetRecords(const Json::Value& user, const Json::Value& server)
    {
        m_userData = user;
        m_server = server;
    }

protected:
    int ReconnectInterval() override { return interval; }
};

class SessionTest : public ::testing::Test {
protected:
    SessionTest()
    {
        stage.Add(time);
        stage.Add(log);
        stage.container->RegisterService(NormalMsgCenterName, normal);
        stage.container->RegisterService(HPMsgCenterName, hp);
        session = new TestSession;
    }
    ~SessionTest() override
    {
        session->Dispose();
        for (const auto& call : hp->calls)
            if (call.operation == "PostAsync" && call.recycler) call.recycler->Recycle(call.msgId, call.data);
    }
    int ErrCode() { return session->GetSessionInfo().get(L"ErrCode", Json::Value(0)).asInt(); }
    std::wstring ErrMsg() { return session->GetSessionInfo().get(L"ErrMsg", Json::Value(L"")).asString(); }
    std::vector<const componenttest::CentreCall*> Posts(std::uint32_t msgId)
    {
        std::vector<const componenttest::CentreCall*> found;
        for (const auto& c : hp->calls)
            if (c.msgId == msgId && c.operation == "PostAsync") found.push_back(&c);
        for (const auto& c : normal->calls)
            if (c.msgId == msgId && c.operation.rfind("Post", 0) == 0) found.push_back(&c);
        return found;
    }
    // The reconnect timers the session made, in order.
    std::vector<Json::Value> OneShotTimers()
    {
        std::vector<Json::Value> found;
        for (const auto& [id, timer] : time->timers)
            if (!timer.options.isMember(L"Period")) found.push_back(timer.options);
        return found;
    }
    int LiveOneShotTimers()
    {
        int n = 0;
        for (const auto& [id, timer] : time->timers) n += !timer.options.isMember(L"Period") && !timer.deleted ? 1 : 0;
        return n;
    }
    Json::Value TimerMessage(const Json::Value& id)
    {
        Json::Value payload(Json::objectValue);
        payload[L"TimerID"] = id;
        return payload;
    }

    ServiceStage stage;
    Handle<RecordingTimeService> time { new RecordingTimeService };
    Handle<RecordingLog> log { new RecordingLog };
    Handle<componenttest::RecordingMsgCenter> normal { new componenttest::RecordingMsgCenter };
    Handle<componenttest::RecordingHPMsgCenter> hp { new componenttest::RecordingHPMsgCenter };
    Handle<TestSession> session;
};

}  // namespace

TEST_F(SessionTest, StatusChangesArePostedOnceWithTheirRecord)
{
    EXPECT_EQ(session->GetStatus(), 0);
    EXPECT_TRUE(Posts(Veko::Interface::MsgSessionStatus).empty());
    EXPECT_EQ(session->GetSessionID().asString().size(), 36u);

    session->SetStatus(3);
    session->SetStatus(3);
    const auto posts = Posts(Veko::Interface::MsgSessionStatus);
    ASSERT_EQ(posts.size(), 1u);
    const auto* record = static_cast<SessionStatusRecord*>(posts[0]->data);
    EXPECT_EQ(record->sessionId, session->GetSessionID());
    EXPECT_EQ(record->sessionType, L"QuoteSession");
    EXPECT_EQ(record->oldState, 0);
    EXPECT_EQ(record->newState, 3);
    int lines = 0;
    for (const auto& l : log->Lines(L"QuoteSession")) lines += l == L"会话状态变更为[认证中]" ? 1 : 0;
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(session->GetSessionInfo()[L"StatusDesc"].asString(), L"认证中");

    for (const int bad : { 8, -1 }) session->SetStatus(bad);
    EXPECT_EQ(session->GetStatus(), 3);
    EXPECT_EQ(session->GetSessionInfo()[L"StatusCode"].asInt(), 3);

    session->SetInfoValue(L"LoginBusinessOK", Json::Value(true));
    session->SetStatus(5);
    EXPECT_TRUE(session->GetSessionInfo().isMember(L"LoginBusinessOK"));
    session->SetStatus(4);
    EXPECT_FALSE(session->GetSessionInfo().isMember(L"LoginBusinessOK"));
    // Only the session's own message is recycled.
    int untouched = 5;
    session->Recycle(12345, &untouched);
    EXPECT_EQ(Posts(Veko::Interface::MsgSessionStatus).size(), 3u);
}

TEST_F(SessionTest, OnlyTheActiveStateAsksTheSubscriptionServiceToSendAgain)
{
    session->SetStatus(5);  // no subscription service: nothing to call
    Handle<RecordingSubscribeSvc> subscribe { new RecordingSubscribeSvc };
    stage.Add(subscribe);
    for (const int state : { 3, 4, 6, 7, 1 }) session->SetStatus(state);
    EXPECT_TRUE(subscribe->statuses.empty());
    session->SetStatus(5);
    ASSERT_EQ(subscribe->statuses.size(), 1u);
    EXPECT_EQ(subscribe->statuses[0].first, session->GetSessionID());
    EXPECT_EQ(subscribe->statuses[0].second[L"OldStatus"].asInt(), 1);
    EXPECT_EQ(subscribe->statuses[0].second[L"NewStatus"].asInt(), 5);
}

TEST_F(SessionTest, ConnectionEventsBecomeErrorsAndHooks)
{
    Handle<HeaderConnect> connection(new HeaderConnect);
    const std::vector<std::pair<int, std::wstring>> proxy { { 6, L"无法连接代理服务器" },
                                                            { 7, L"代理服务器认证失败" },
                                                            { 8, L"代理服务器需要身份验证" },
                                                            { 9, L"通过代理连接服务器失败" } };
    for (const auto& [event, text] : proxy) {
        session->OnConnectionEvent(connection, event, Json::Value());
        EXPECT_EQ(ErrCode(), event + 7);
        EXPECT_EQ(ErrMsg(), text);
    }
    session->SetLastError(0, L"");
    for (const int ignored : { 4, 10, 0, -3 }) session->OnConnectionEvent(connection, ignored, Json::Value());
    session->OnConnectionEvent(Handle<VekoConnect>(), 6, Json::Value());
    EXPECT_EQ(ErrCode(), 0);
    EXPECT_EQ(session->GetStatus(), 0);

    connection->SetSocketError(111);
    session->SetFlag(false);
    session->OnConnectionEvent(connection, EventConnectFailed, Json::Value());
    EXPECT_EQ(ErrCode(), 3);
    EXPECT_EQ(ErrMsg(), L"网络连接失败(111)");
    Json::Value given(Json::objectValue);
    given[L"ErrMsg"] = L"own text";
    session->SetLastError(0, L"");
    session->OnConnectFailed(&given);
    session->OnConnectFailed(nullptr);
    EXPECT_EQ(ErrCode(), 0);
}

TEST_F(SessionTest, ErrorClosesTheConnectionsAndIsPosted)
{
    Json::Value error(Json::objectValue);
    error[L"ErrorCode"] = 7;
    error[L"ErrorDescription"] = L"x";
    session->OnError(error);
    EXPECT_EQ(ErrCode(), 4);
    EXPECT_EQ(ErrMsg(), L"x(7)");
    EXPECT_EQ(session->closes, std::vector<int> { 4 });
    const auto posts = Posts(Veko::Interface::MsgSessionError);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0]->payload, error);

    session->PostNotice(L"维护通知");
    ASSERT_EQ(Posts(Veko::Interface::MsgSessionNotice).size(), 1u);
    EXPECT_EQ(Posts(Veko::Interface::MsgSessionNotice)[0]->payload.asString(), L"维护通知");
}

TEST_F(SessionTest, RetriesUpToTheLimitThenGivesUp)
{
    session->SetFlag(true);
    session->SetRetrySettings(3, false);
    const Json::Value error(Json::objectValue);
    for (int failure = 1; failure <= 3; ++failure) {
        session->OnConnectFailed(&error);
        EXPECT_EQ(session->GetStatus(), 6);
        EXPECT_EQ(session->RetryCount(), failure);
        EXPECT_EQ(LiveOneShotTimers(), 1);
    }
    ASSERT_EQ(OneShotTimers().size(), 3u);
    EXPECT_EQ(OneShotTimers()[0][L"DueTime"].asInt(), 5000);
    session->OnConnectFailed(&error);
    EXPECT_EQ(session->GetStatus(), 0);
    EXPECT_EQ(session->RetryCount(), 0);
    EXPECT_EQ(LiveOneShotTimers(), 0);
}

TEST_F(SessionTest, NoLimitAlwaysRetriesAndReloginOffNever)
{
    const Json::Value error(Json::objectValue);
    session->OnConnectFailed(&error);
    EXPECT_EQ(session->GetStatus(), 0);
    EXPECT_TRUE(OneShotTimers().empty());

    session->SetFlag(true);
    session->SetRetrySettings(0, true);
    for (int failure = 0; failure < 8; ++failure) {
        session->OnConnectFailed(&error);
        EXPECT_EQ(session->GetStatus(), 6);
    }
    EXPECT_EQ(LiveOneShotTimers(), 1);
}

TEST_F(SessionTest, FailureWithTheOtherConnectionUpClosesTheRemainingHalf)
{
    session->SetFlag(true);
    session->down = false;
    const Json::Value error(Json::objectValue);
    session->OnConnectFailed(&error);
    EXPECT_EQ(session->GetStatus(), 2);
    EXPECT_EQ(session->closes, std::vector<int> { 2 });
    session->OnConnectFailed(&error);
    EXPECT_EQ(session->closes, std::vector<int> { 2 });
    EXPECT_EQ(session->RetryCount(), 0);
}

// The two halves fail on two socket threads at once. The half that fails first finds the other
// still up; while it decides, the other goes down and reports too. The session ends waiting to
// reconnect, never showing one connection up after both are gone.
TEST_F(SessionTest, HalvesFailingTogetherEndWaitingToReconnect)
{
    class RacingSession : public TestSession {
    public:
        std::function<void()> duringFirstCheck;
        std::atomic<int> down { 1 };
        bool AreConnectionsDown() override
        {
            const bool both = down.load() == 2;
            if (auto during = std::exchange(duringFirstCheck, {})) during();
            return both;
        }
    };
    Handle<RacingSession> racing(new RacingSession);
    racing->SetFlag(true);
    racing->SetRetrySettings(0, true);
    Handle<HeaderConnect> first(new HeaderConnect);
    Handle<HeaderConnect> second(new HeaderConnect);
    std::thread other;
    std::atomic<bool> otherDone { false };
    racing->duringFirstCheck = [&] {
        racing->down = 2;
        other = std::thread([&] {
            racing->OnDisconnected(second);
            otherDone = true;
        });
        // The other thread's decision, when nothing holds it back, lands inside this one.
        for (int i = 0; i < 100 && !otherDone; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    racing->CloseConnections(CloseByConnectTimer);
    racing->OnDisconnected(first);
    other.join();
    EXPECT_EQ(racing->GetStatus(), 6);
    EXPECT_FALSE(OneShotTimers().empty()) << "the reconnection is armed";
    racing->Dispose();
    // Its status records go back to it while it lives.
    for (auto& call : hp->calls)
        if (call.operation == "PostAsync" && call.recycler == racing.get()) {
            call.recycler->Recycle(call.msgId, call.data);
            call.recycler = nullptr;
        }
}

TEST_F(SessionTest, DropAfterAnErrorEndsWhileAFailedConnectStillRetries)
{
    Handle<HeaderConnect> connection(new HeaderConnect);
    session->SetFlag(true);
    session->SetRetrySettings(3, false);
    session->CloseConnections(CloseAfterError);
    session->OnDisconnected(connection);
    EXPECT_EQ(session->GetStatus(), 0);
    EXPECT_TRUE(OneShotTimers().empty());
    EXPECT_TRUE(log->Has(L"连接已断开，原因：4", L"QuoteSession"));

    const Json::Value error(Json::objectValue);
    session->OnConnectFailed(&error);
    EXPECT_EQ(session->GetStatus(), 6);

    session->interval = 0;
    session->OnConnectFailed(&error);
    ASSERT_EQ(OneShotTimers().size(), 2u);
    EXPECT_EQ(OneShotTimers()[1][L"DueTime"].asInt(), 1);
    bool started = false;
    for (const auto& [id, timer] : time->timers) started |= !timer.options.isMember(L"Period") && timer.started;
    EXPECT_TRUE(started);

    session->CloseConnections(CloseByLogout);
    session->OnDisconnected(connection);
    EXPECT_EQ(session->GetStatus(), 0);
}

TEST_F(SessionTest, TimerMessagesAreMatchedByIdOnly)
{
    session->SetFlag(true);
    session->SetRetrySettings(3, false);
    const Json::Value error(Json::objectValue);
    session->OnConnectFailed(&error);
    Json::Value reconnectId;
    Json::Value tickId;
    for (const auto& [id, timer] : time->timers) {
        if (!timer.options.isMember(L"Period")) reconnectId = Json::Value(id);
        if (timer.options.get(L"Period", Json::Value(0)).asInt() == 1000) tickId = Json::Value(id);
    }
    ASSERT_FALSE(reconnectId.isNull());
    ASSERT_FALSE(tickId.isNull());

    for (const Json::Value& payload : { Json::Value(Json::objectValue), TimerMessage(Json::Value()), TimerMessage(Json::Value(7)),
                                        TimerMessage(Json::Value(L"T999")), Json::Value(L"text") })
        session->OnVekoNotify(Veko::Interface::MsgTimerFired, payload, Json::Value());
    session->OnVekoNotify(12, TimerMessage(reconnectId), Json::Value());
    EXPECT_EQ(session->connects, 0);
    EXPECT_EQ(session->ticks, 0);

    session->OnVekoNotify(Veko::Interface::MsgTimerFired, TimerMessage(tickId), Json::Value());
    EXPECT_EQ(session->ticks, 1);
    session->OnVekoNotify(Veko::Interface::MsgTimerFired, TimerMessage(reconnectId), Json::Value());
    EXPECT_EQ(session->connects, 1);
    EXPECT_EQ(session->GetStatus(), 7);
    EXPECT_EQ(LiveOneShotTimers(), 0);
    EXPECT_TRUE(log->Has(L"触发断线重连定时任务", L"QuoteSession"));
}

TEST_F(SessionTest, ReconnectTakesNewRetrySettings)
{
    Json::Value options(Json::objectValue);
    options[L"EnableRelogin"] = true;
    options[L"RetryConnectTimes"] = 1;
    session->Reconnect(options);
    EXPECT_EQ(session->connects, 1);
    const Json::Value error(Json::objectValue);
    session->OnConnectFailed(&error);
    EXPECT_EQ(session->GetStatus(), 6);
    session->OnConnectFailed(&error);
    EXPECT_EQ(session->GetStatus(), 0);

    // Members of another kind read as their defaults: relogin off again.
    Json::Value odd(Json::objectValue);
    odd[L"EnableRelogin"] = L"yes";
    odd[L"RetryConnectTimes"] = L"many";
    session->Reconnect(odd);
    session->OnConnectFailed(&error);
    EXPECT_EQ(session->GetStatus(), 0);
    session->Reconnect(Json::Value(5));
    EXPECT_EQ(session->connects, 3);
}

TEST_F(SessionTest, InfoValuesNeverCarryPasswords)
{
    Json::Value user(Json::objectValue);
    user[L"Username"] = L"me";
    user[L"Password"] = L"secret";
    Json::Value server(Json::objectValue);
    server[L"Address"] = L"127.0.0.1";
    server[L"ProxyServer"] = user;
    session->SetRecords(user, server);
    EXPECT_EQ(session->GetInfoValue(L"UserData")[L"Username"].asString(), L"me");
    EXPECT_FALSE(session->GetInfoValue(L"UserData").isMember(L"Password"));
    EXPECT_FALSE(session->GetInfoValue(L"Server")[L"ProxyServer"].isMember(L"Password"));
    EXPECT_EQ(session->GetInfoValue(L"SessionInfo")[L"SessionType"].asString(), L"QuoteSession");
    EXPECT_TRUE(session->GetInfoValue(L"server").isNull());
    EXPECT_TRUE(session->Reserved21().isNull());
}

TEST_F(SessionTest, SendRequestChecksTheConnectionAndTheBody)
{
    Handle<HeaderConnect> connection(new HeaderConnect);
    Json::Value sync(Json::objectValue);
    sync[L"Sync"] = true;
    sync[L"Timeout"] = 0;

    connection->SetState(StateConnecting);
    EXPECT_FALSE(session->SendRequest(1, 5, 0, { 1 }, Json::Value(), nullptr, connection));
    EXPECT_FALSE(session->SendRequest(1, 5, 0, { 1 }, Json::Value(), nullptr, Handle<VekoConnect>()));
    EXPECT_EQ(connection->Requests().GetPacketType(1), -1);

    connection->SetState(StateReady);
    EXPECT_TRUE(session->SendRequest(1, 5, 0, {}, sync, nullptr, connection));
    EXPECT_EQ(connection->Requests().GetPacketType(1), -1);
    EXPECT_EQ(connection->SendBuf().Size(), 0u);

    EXPECT_TRUE(session->SendRequest(2, 5, 0, { 1 }, Json::Value(), nullptr, connection));
    EXPECT_EQ(connection->SendBuf().Size(), 13u);

    EXPECT_FALSE(session->SendRequest(3, 5, 0, { 1 }, sync, nullptr, connection));
    EXPECT_EQ(ErrCode(), 5);
    EXPECT_EQ(ErrMsg(), L"网络请求超时");
}

TEST_F(SessionTest, LateAnswerAfterATimeoutReachesNothingTheWaiterFreed)
{
    Handle<HeaderConnect> connection(new HeaderConnect);
    connection->SetState(StateReady);
    RequestTable& table = connection->Requests();
    Json::Value sync(Json::objectValue);
    sync[L"Sync"] = true;
    sync[L"Timeout"] = 5;
    {
        auto holder = std::make_unique<AnswerHolder>();
        EXPECT_FALSE(session->SendRequest(1, 5, 0, { 1 }, sync, holder.get(), connection));
    }
    ASSERT_TRUE(session->SendRequest(2, 5, 0, { 2 }, Json::Value(), nullptr, connection));
    EXPECT_EQ(table.QueueSize(), 1u);

    // The answer dispatcher's steps for the late answer.
    table.Complete(1, true, 0);
    if (AnswerHolder* late = table.GetAnswerHolder(1)) late->answer = Json::Value(L"late");
    table.Signal(1);
    table.Remove(1);
    EXPECT_EQ(table.GetAnswerHolder(1), nullptr);
    EXPECT_EQ(table.QueueSize(), 0u);
    EXPECT_EQ(table.WindowSize(), 1u);

    // An answer signalled in time lets the waiter go.
    Json::Value patient(Json::objectValue);
    patient[L"Sync"] = true;
    patient[L"Timeout"] = 5000;
    AnswerHolder holder;
    std::thread answer([&] {
        Eventually([&] { return table.GetAnswerHolder(3) != nullptr; });
        table.Complete(2, true, 0);
        table.Complete(3, true, 0);
        table.GetAnswerHolder(3)->answer = Json::Value(L"on time");
        table.Signal(3);
    });
    EXPECT_TRUE(session->SendRequest(3, 5, 0, { 3 }, patient, &holder, connection));
    answer.join();
    EXPECT_EQ(holder.answer.asString(), L"on time");
}

TEST(Session, TickTimerRunsFromConstructionToDestruction)
{
    ServiceStage stage;
    Handle<RecordingTimeService> time(new RecordingTimeService);
    stage.Add(time);
    {
        Handle<TestSession> session(new TestSession);
        ASSERT_EQ(time->timers.size(), 1u);
        EXPECT_EQ(time->timers.begin()->second.options[L"Period"].asInt(), 1000);
        EXPECT_TRUE(time->timers.begin()->second.started);
        session->StartConnectTimer();
        EXPECT_EQ(time->LiveTimers(), 2);
        session->StopConnectTimer();
        session->StopConnectTimer();
        EXPECT_EQ(time->LiveTimers(), 1);
    }
    EXPECT_EQ(time->LiveTimers(), 0);
}
