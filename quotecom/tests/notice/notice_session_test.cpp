// The notice session against the notice simulator and bare peers on 127.0.0.1, with a
// hand-moved clock for the 3, 15 and 30 second rules.
#include <gtest/gtest.h>

#include <dirent.h>

#include <filesystem>
#include <fstream>

#include "../support/service_stage.h"
#include "notice/notice_server.h"
#include "notice_support.h"
#include "platform/ini.h"
#include "quotecom/component/component_parts.h"
#include "quotecom/notice/notice_frames.h"
#include "quotecom/notice/notice_session.h"

namespace {

using namespace Veko::QuoteCom;
using namespace noticetest;
using quotetest::FolderUsers;
using quotetest::ScratchFolder;
using quotetest::ServiceStage;
using Veko::Utility::Handle;

// LoginObject() as text: members in key order, no spaces and a newline at the end. The frame's
// closing NUL is not part of it; BuildNoticeFrame adds that.
const std::string kLoginText = "{\"BrokerID\":7,\"Platform\":\"WINDOWS\",\"Token\":\"\",\"UserID\":\"u1@7\"}\n";

// Splits everything received from the start on each call. A frame that has arrived in part is not
// counted yet, so this can be polled while bytes are still coming in.
int CountFrames(const std::string& bytes, int type)
{
    int n = 0;
    SplitNoticeFrames(bytes, [&](const NoticeFrame& f) {
        n += f.type == type ? 1 : 0;
        return true;
    });
    return n;
}

// Linux lists each thread of the process as a folder whose `comm` file holds its name. The kernel
// keeps at most 15 characters of a name, so a longer one would not compare equal here.
std::vector<std::string> ThreadNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    return names;
}

// Each test gets its own folder, stage, clock and post recorder. The hooks given to a session
// point into `around`, so a session must not outlive the fixture; the tests hold theirs in local
// variables, which go first.
class NoticeSession : public ::testing::Test {
protected:
    NoticeSession() { stage.Add(Handle<FolderUsers>(new FolderUsers(folder.Path()))); }

    Handle<NoticeSessionInterface> Make()
    {
        return Handle<NoticeSessionInterface>(new NoticeSessionInterface(around.Hooks()));
    }
    // As the frame does: one server, the window, stay connected, the login.
    void Begin(NoticeSessionInterface& session, const Json::Value& servers)
    {
        session.SetNotifyTarget(HWND(42u));
        session.Configure(servers);
        // Entry 0 is the current server and command 2 asks for a connection. Without a command,
        // Start leaves the peer alone, as StartAfterStopRunsANewWorkerAndNoCommandDoesNothing
        // checks.
        session.SetCommand(Command(0, 2));
        session.Start(LoginObject());
    }
    // Waits in real time, not on the hand-moved clock. The whole text is compared, including the
    // closing NUL, so callers append '\0' themselves.
    bool SimSaw(sim::NoticeServer& server, int type, const std::string& text)
    {
        return server.Log().WaitFor([&](const sim::LoggedRequest& r) { return r.type == type && r.text == text; },
                                    std::chrono::seconds(10));
    }
    std::wstring StoredId()
    {
        wchar_t text[256] {};
        const auto file = std::filesystem::path(folder.Path()) / "Notice" / "notice.ini";
        // The default "?" tells a missing file or key from an id that was stored empty.
        GetPrivateProfileStringW(L"Notice", L"LastMsgID", L"?", text, 256, file.wstring().c_str());
        return text;
    }

    // Declared first and so destroyed last: the stage's FolderUsers was given this folder's path.
    ScratchFolder folder;
    ServiceStage stage;
    Surroundings around;
};

// Three calls give four entries: two from the array, two from the object and none from the string.
// A member of the wrong type counts as absent, so the number as IP gives "", the text as PORT
// gives 0 and the 1 as VALID gives false.
TEST_F(NoticeSession, ConfigureAppendsEntriesReadingOnlyWhatItKnows)
{
    const auto session = Make();
    Json::Value list(Json::arrayValue);
    Json::Value a(Json::objectValue);
    a[L"IP"] = L"127.0.0.1";
    // 65616 does not fit a port: the low 16 bits remain, which is 80.
    a[L"PORT"] = 65536 + 80;
    a[L"ConnectTimeOut"] = 300;
    a[L"VALID"] = true;
    list.append(a);
    Json::Value b(Json::objectValue);
    b[L"IP"] = 5;
    b[L"PORT"] = L"81";
    b[L"VALID"] = 1;
    list.append(b);
    session->Configure(list);
    Json::Value object(Json::objectValue);
    // Added as z, then m, but read as m, then z: `b` with port 0 becomes entry 2 and `a` with port
    // 80 becomes entry 3.
    object[L"z"] = a;
    object[L"m"] = b;
    session->Configure(object);
    session->Configure(Json::Value(L"not a list"));
    const auto servers = session->Client().Servers();
    ASSERT_EQ(servers.size(), 4u);
    EXPECT_EQ(servers[0].host, "127.0.0.1");
    EXPECT_EQ(servers[0].port, 80);
    EXPECT_EQ(servers[0].connectTimeout, 300);
    EXPECT_TRUE(servers[0].valid);
    EXPECT_EQ(servers[1].host, "");
    EXPECT_EQ(servers[1].port, 0);
    EXPECT_EQ(servers[1].connectTimeout, 0);
    EXPECT_FALSE(servers[1].valid);
    // An object's members come in key order.
    EXPECT_EQ(servers[2].port, 0);
    EXPECT_EQ(servers[3].port, 80);
    EXPECT_EQ(session->GetName(), L"Veko.Platform.Service.NoticeSession");
    EXPECT_EQ(session->GetFullName(), L"Veko.Platform.Service.NoticeSession.1");
}

TEST_F(NoticeSession, LogsInAsksPostsNoticesAndResumesAfterARestart)
{
    sim::NoticeServer server;
    ASSERT_TRUE(server.Start());
    {
        const auto session = Make();
        Begin(*session, ServerList({ { server.Port(), true } }));
        // With no id stored yet the query is Method 2. The second session below finds n5 in the
        // file and asks with Method 3.
        ASSERT_TRUE(SimSaw(server, 11, std::string("{\"Method\":2}") + '\0'));
        // The answer has come: notices added now are pushed one by one.
        ASSERT_TRUE(WaitUntil([&] { return session->Client().Answered(); }));
        // The worker runs under the name the system's tools show.
        const auto names = ThreadNames();
        EXPECT_NE(std::find(names.begin(), names.end(), kNoticeThreadName), names.end());

        server.Add({ [] {
            Json::Value n(Json::objectValue);
            n[L"id"] = L"n5";
            return n;
        }() });
        ASSERT_TRUE(WaitUntil([&] { return around.PostCount() == 1; }));
        const Posted posted = around.Posts()[0];
        EXPECT_EQ(posted.window, 42u);
        EXPECT_EQ(posted.message, Veko::Interface::NoticeArrivedMsg);
        EXPECT_EQ(posted.value[L"id"], Json::Value(L"n5"));
        EXPECT_TRUE(session->Stop());
        EXPECT_EQ(StoredId(), L"n5");
    }
    // The first session is out of scope by now, so the id can reach this one only through the
    // file. The simulator is the same and its log still holds the first query, but the two texts
    // differ, so the old entry cannot satisfy the check.
    const auto again = Make();
    Begin(*again, ServerList({ { server.Port(), true } }));
    // The space after the comma belongs to the expected text.
    EXPECT_TRUE(SimSaw(server, 11, std::string("{\"Method\":3, \"LastMsgId\":\"n5\"}") + '\0'));
}

TEST_F(NoticeSession, TheLoginFrameIsTheFastTextOfTheLoginWithItsNul)
{
    BarePeer peer;
    const auto session = Make();
    Begin(*session, ServerList({ { peer.Port(), true } }));
    const std::string expected = BuildNoticeFrame(NoticeLogin, kLoginText);
    // TCP may deliver the frame in pieces, so wait for the full size first. The comparison that
    // follows also fails on extra bytes; the peer answers nothing, so no query should come after
    // the login.
    ASSERT_TRUE(WaitUntil([&] { return peer.Received(0).size() >= expected.size(); }));
    EXPECT_EQ(peer.Received(0), expected);
}

TEST_F(NoticeSession, HeartbeatsFollowTheQueryAnswerEveryFifteenSeconds)
{
    BarePeer peer;
    const auto session = Make();
    Begin(*session, ServerList({ { peer.Port(), true } }));
    // BarePeer::Send does nothing for a connection that is not there yet, so wait for the login
    // before answering it.
    ASSERT_TRUE(WaitUntil([&] { return CountFrames(peer.Received(0), NoticeLogin) == 1; }));
    peer.Send(0, BuildNoticeFrame(NoticeLogin, "{\"Success\":true}"));
    ASSERT_TRUE(WaitUntil([&] { return CountFrames(peer.Received(0), NoticeQuery) == 1; }));
    // Real time for the worker to send a heartbeat too early, if it were going to; the session's
    // clock stands still meanwhile.
    std::this_thread::sleep_for(200ms);
    // No heartbeat before the query's answer.
    EXPECT_EQ(CountFrames(peer.Received(0), NoticeHeartbeat), 0);
    peer.Send(0, BuildNoticeFrame(NoticeQuery, "{\"LatestMsgId\":\"7\"}"));
    ASSERT_TRUE(WaitUntil([&] { return CountFrames(peer.Received(0), NoticeHeartbeat) == 1; }));
    EXPECT_NE(peer.Received(0).find(std::string(6, '\0')), std::string::npos);
    // 14 seconds are one short of the interval; the single second added below completes the 15.
    around.now += 14;
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(CountFrames(peer.Received(0), NoticeHeartbeat), 1);
    around.now += 1;
    EXPECT_TRUE(WaitUntil([&] { return CountFrames(peer.Received(0), NoticeHeartbeat) == 2; }));
    EXPECT_EQ(peer.Accepted(), 1u);
}

TEST_F(NoticeSession, ThirtySecondsOfSilenceResetAndReconnect)
{
    BarePeer peer;
    const auto session = Make();
    Begin(*session, ServerList({ { peer.Port(), true } }));
    ASSERT_TRUE(WaitUntil([&] { return CountFrames(peer.Received(0), NoticeLogin) == 1; }));
    // The login is answered (an unanswered one has its own deadline); the query is not.
    peer.Send(0, BuildNoticeFrame(NoticeLogin, "{\"Success\":true}"));
    ASSERT_TRUE(WaitUntil([&] { return CountFrames(peer.Received(0), NoticeQuery) == 1; }));
    around.now += 20;
    // A server heartbeat counts as a sign of life.
    peer.Send(0, BuildNoticeHeartbeat());
    // The worker needs real time to read the heartbeat while the clock still shows 20. Without
    // this pause the jump below could come first and the silence would be measured wrongly.
    std::this_thread::sleep_for(200ms);
    // The clock is now 49 seconds past the login but only 29 past the heartbeat, so the connection
    // has to stand. One more second makes 30.
    around.now += 29;
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(peer.Closed(0));
    EXPECT_EQ(peer.Accepted(), 1u);
    around.now += 1;
    EXPECT_TRUE(WaitUntil([&] { return peer.Closed(0); }));
    // No further clock step is needed: the last connect round was 50 seconds ago, well past the
    // three-second gap.
    EXPECT_TRUE(WaitUntil([&] { return peer.Accepted() == 2; }));
    EXPECT_TRUE(WaitUntil([&] { return CountFrames(peer.Received(1), NoticeLogin) == 1; }));
}

TEST_F(NoticeSession, ALoginUnansweredForThirtySecondsResetsThoughTheServerSendsHeartbeats)
{
    BarePeer peer;
    const auto session = Make();
    Begin(*session, ServerList({ { peer.Port(), true } }));
    ASSERT_TRUE(WaitUntil([&] { return CountFrames(peer.Received(0), NoticeLogin) == 1; }));
    // 10 + 10 + 9 makes 29 seconds since the login, with a heartbeat at every step. The longest
    // silence is 10 seconds, so the silence rule cannot be what closes the connection at 30.
    for (const int step : { 10, 10, 9 }) {
        around.now += step;
        peer.Send(0, BuildNoticeHeartbeat());
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_FALSE(peer.Closed(0));
    around.now += 1;
    peer.Send(0, BuildNoticeHeartbeat());
    EXPECT_TRUE(WaitUntil([&] { return peer.Closed(0); }));
    around.now += 3;
    EXPECT_TRUE(WaitUntil([&] { return peer.Accepted() == 2; }));
    EXPECT_TRUE(WaitUntil([&] { return CountFrames(peer.Received(1), NoticeLogin) == 1; }));
}

TEST_F(NoticeSession, ConnectRoundsComeAtMostEveryThreeSeconds)
{
    BarePeer peer;
    const auto session = Make();
    Begin(*session, ServerList({ { peer.Port(), true } }));
    ASSERT_TRUE(WaitUntil([&] { return peer.Accepted() == 1; }));
    // The server drops the client: the next round waits for the clock.
    peer.Close(0);
    // The clock has not moved since the first round, so no amount of real waiting may bring a
    // second connection.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(peer.Accepted(), 1u);
    // Two seconds after the first round is still too early; the step to three lets the next one
    // start.
    around.now += 2;
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(peer.Accepted(), 1u);
    around.now += 1;
    EXPECT_TRUE(WaitUntil([&] { return peer.Accepted() == 2; }));
}

TEST_F(NoticeSession, RefusedLoginResetsAndTriesAgainInTheNextRound)
{
    sim::NoticeServer server;
    ASSERT_TRUE(server.Start());
    server.SetLoginSuccess(false);
    const auto session = Make();
    Begin(*session, ServerList({ { server.Port(), true } }));
    // Counts login frames (type 10) in the simulator's log, refused ones included.
    auto logins = [&] {
        int n = 0;
        for (const auto& r : server.Log().Snapshot()) n += r.type == 10 ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(WaitUntil([&] { return logins() == 1; }));
    // A refusal must not lead to an immediate retry; with the clock standing still the count stays
    // at 1.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(logins(), 1);
    server.SetLoginSuccess(true);
    around.now += 3;
    ASSERT_TRUE(WaitUntil([&] { return logins() == 2; }));
    EXPECT_TRUE(SimSaw(server, 11, std::string("{\"Method\":2}") + '\0'));
}

TEST_F(NoticeSession, AServerMarkedNotValidIsTriedOnlyAfterTheOthersFailed)
{
    sim::NoticeServer server;
    ASSERT_TRUE(server.Start());
    int deadPort = 0;
    {
        // Takes a free port and gives it up again at the end of the block, so nothing listens
        // there and a connect is refused.
        BarePeer closed;
        deadPort = closed.Port();
    }
    const auto session = Make();
    // The current server (0) is the one marked not valid.
    Begin(*session, ServerList({ { server.Port(), false }, { deadPort, true } }));
    // First round: entry 0 is passed over and entry 1 is refused. The clock stands still, so a
    // second round cannot start while the test looks.
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(server.LoggedInCount(), 0u);
    EXPECT_TRUE(server.Log().Snapshot().empty());
    // The failed round made every entry valid again; the next one reaches the simulator.
    around.now += 3;
    EXPECT_TRUE(WaitUntil([&] { return server.LoggedInCount() == 1; }));
}

TEST_F(NoticeSession, AFailedCurrentServerGivesWayToAValidOneThatBecomesCurrent)
{
    BarePeer peer;
    int deadPort = 0;
    {
        BarePeer closed;
        deadPort = closed.Port();
    }
    const auto session = Make();
    // Entry 0 is current and refuses. The peer at entry 2 has to be reached within the same round,
    // as the clock is not moved before its first connection.
    Begin(*session, ServerList({ { deadPort, true }, { deadPort, true }, { peer.Port(), true } }));
    ASSERT_TRUE(WaitUntil([&] { return peer.Accepted() == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return CountFrames(peer.Received(0), NoticeLogin) == 1; }));
    // The round that follows a drop goes straight to the server that worked.
    peer.Close(0);
    // Three seconds allow a single round, so the second connection has to come out of that one.
    around.now += 3;
    ASSERT_TRUE(WaitUntil([&] { return peer.Accepted() == 2; }));
    const auto servers = session->Client().Servers();
    // Only the dead current server was marked, and the round that succeeded kept the mark.
    EXPECT_FALSE(servers[0].valid);
    EXPECT_TRUE(servers[2].valid);
}

TEST_F(NoticeSession, CommandOneDisconnectsAndStaysAway)
{
    BarePeer peer;
    const auto session = Make();
    Begin(*session, ServerList({ { peer.Port(), true } }));
    ASSERT_TRUE(WaitUntil([&] { return peer.Accepted() == 1; }));
    session->SetCommand(Command(0, 1));
    EXPECT_TRUE(WaitUntil([&] { return peer.Closed(0); }));
    // Ten seconds are well past the three-second gap, so it is the command that keeps the client
    // away and not the round limit. For the same reason command 2 below connects without another
    // clock step.
    around.now += 10;
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(peer.Accepted(), 1u);
    session->SetCommand(Command(0, 2));
    EXPECT_TRUE(WaitUntil([&] { return peer.Accepted() == 2; }));
}

TEST_F(NoticeSession, AFrameLongerThanTheBufferDropsTheConnection)
{
    BarePeer peer;
    const auto session = Make();
    Begin(*session, ServerList({ { peer.Port(), true } }));
    ASSERT_TRUE(WaitUntil([&] { return peer.Accepted() == 1; }));
    // Type 12 with a length of 0xFFFFFFF0. The body can never be completed, so the client can only
    // go on collecting bytes.
    std::string frame = std::string("\xF0\xFF\xFF\xFF\x0C\x00", 6);
    peer.Send(0, frame);
    const std::string filler(8192, 'x');
    // Up to 9 * 8192 = 73728 bytes, enough to overrun the client's buffer; the loop ends early
    // once the client has hung up.
    for (int i = 0; i < 9 && !peer.Closed(0); ++i) peer.Send(0, filler);
    EXPECT_TRUE(WaitUntil([&] { return peer.Closed(0); }));
    EXPECT_EQ(around.PostCount(), 0u);
}

TEST_F(NoticeSession, StopEndsAHangingConnectAtOnce)
{
    // A backlog that is full leaves further connects waiting for an answer that never comes.
    BarePeer peer(0, false);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, so the test does not itself hang in the connects that fill the queue. The
        // descriptors stay open until the end to keep it full.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(peer.Port()));
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    std::this_thread::sleep_for(100ms);
    const auto session = Make();
    // A connect timeout of 300 is far above the two seconds checked below, so Stop cannot pass
    // just because the connect gave up by itself.
    Begin(*session, ServerList({ { peer.Port(), true } }, 300));
    // Lets the worker get into the connect before Stop is called.
    std::this_thread::sleep_for(300ms);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(session->Stop());
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
    for (const int fd : fillers) ::close(fd);
}

TEST_F(NoticeSession, StartAfterStopRunsANewWorkerAndNoCommandDoesNothing)
{
    BarePeer peer;
    const auto session = Make();
    session->Configure(ServerList({ { peer.Port(), true } }));
    EXPECT_EQ(session->Start(LoginObject()), 0);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(peer.Accepted(), 0u);
    session->Stop();
    // Configure is not called again: the server list outlives Stop, and the new worker connects
    // with it.
    EXPECT_EQ(session->Start(LoginObject()), 0);
    // Stop cleared the command; a new one reaches the new worker.
    session->SetCommand(Command(0, 2));
    EXPECT_TRUE(WaitUntil([&] { return peer.Accepted() == 1; }));
    session->Stop();
}

TEST_F(NoticeSession, TheComponentMakesTheRealService)
{
    // The service is made but not started; the test looks at its interface, name and version
    // alone.
    const auto made = DefaultComponentParts().makeNoticeSession();
    ASSERT_TRUE(made);
    const auto notice = Handle<Veko::Interface::NoticeSessionI>::DynamicCast(made);
    ASSERT_TRUE(notice);
    EXPECT_EQ(made->GetName(), L"Veko.Platform.Service.NoticeSession");
    EXPECT_EQ(made->GetVersion(), 1);
}

}  // namespace
