/*
 * Drives a NoticeServer over real connections, with a fresh server for each test. A WireClient
 * sends frames built by NoticeFrame; login and query answers are parsed as GBK JSON, the notices
 * themselves as UTF-8. A session runs in order: log in with type 10, query with type 11, then read
 * the answer and the notices that follow it. Because answers keep the order of the requests, a
 * heartbeat echo marks how far the server has got with a connection, and that is how the tests
 * show that something was not sent.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../push/wire_client.h"
#include "notice/notice_server.h"
#include "push/json_text.h"

namespace {

using namespace std::chrono_literals;
using sim::NoticeServer;
using simtest::WireClient;

// The login text as the frame builds it: the fast writer's text, a line feed, a NUL.
const std::string kLogin =
    std::string("{\"BrokerID\":8888,\"Platform\":\"WINDOWS\",\"Token\":\"sesame\",\"UserID\":\"u1@8888\"}\n") + '\0';
const std::string kMethod2 = std::string("{\"Method\":2}") + '\0';

std::string Method3(const std::string& last)
{
    return "{\"Method\":3, \"LastMsgId\":\"" + last + "\"}" + '\0';
}

// Drops one trailing NUL, which is part of the wire text but not of the JSON. A text that does not
// parse is recorded as a failure, and the caller still gets a value back.
Json::Value Parse(std::string_view text, bool gbk = false)
{
    if (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    Json::Value v;
    EXPECT_TRUE(gbk ? sim::ParseGbkJson(text, v) : sim::ParseUtf8Json(text, v)) << text;
    return v;
}

// Flags 1 means a zlib body; other bodies come back as they are. The output is capped at 1 << 16 =
// 65536 bytes.
std::string Inflated(const sim::Frame& f)
{
    if (f.flags != 1)
        return f.body;
    std::string out;
    EXPECT_TRUE(sim::ZlibUncompress(f.body, 1 << 16, out));
    return out;
}

// Reads the first four bytes, lowest first, so the loop starts at the highest. The bytes 02 00 00
// 00 give 2. The cast keeps a byte of 0x80 or more from being sign-extended into the higher bits.
// The body must hold at least four bytes.
std::uint32_t Count(const std::string& body)
{
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i)
        n = n << 8 | std::uint8_t(body[std::size_t(i)]);
    return n;
}

Json::Value Notice(const std::string& json)
{
    return Parse(json);
}

class NoticeServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    // A logged-in connection whose query (method 2) was answered.
    std::unique_ptr<WireClient> LoggedIn()
    {
        auto c = std::make_unique<WireClient>(server.Port(), sim::Wire::Notice);
        c->Send(sim::NoticeFrame(10, kLogin, false));
        const auto login = c->ReadFrame();
        EXPECT_TRUE(login && login->type == 10);
        return c;
    }

    // Shows that nothing is pending without waiting for a time-out: a frame sent earlier would be
    // read in place of the heartbeat's echo.
    void ExpectNothingBeforeHeartbeat(WireClient& c)
    {
        c.Send(sim::NoticeFrame(0, "", false));
        const auto f = c.ReadFrame();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->type, 0);
        EXPECT_TRUE(f->body.empty());
    }

    NoticeServer server;
};

TEST_F(NoticeServerTest, LoginIsReadWithItsNulAndAnsweredInGbk)
{
    WireClient c(server.Port(), sim::Wire::Notice);
    c.Send(sim::NoticeFrame(10, kLogin, false));
    const auto f = c.ReadFrame();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->type, 10);
    EXPECT_TRUE(Parse(f->body, true)[L"Success"].asBool());
    EXPECT_EQ(server.LoggedInCount(), 1u);
    bool seen = false;
    for (const auto& e : server.Log().Snapshot()) {
        // The token from the login text must not reach the log.
        EXPECT_EQ(e.text.find("sesame"), std::string::npos);
        EXPECT_TRUE(e.note.empty()) << e.note;  // the NUL is expected, not a fault
        seen = seen || e.type == 10;
    }
    EXPECT_TRUE(seen);
}

TEST_F(NoticeServerTest, ARefusedLoginAnswersFalseAndQueriesAreIgnored)
{
    server.SetLoginSuccess(false);
    WireClient c(server.Port(), sim::Wire::Notice);
    c.Send(sim::NoticeFrame(10, kLogin, false));
    const auto f = c.ReadFrame();
    ASSERT_TRUE(f);
    EXPECT_FALSE(Parse(f->body, true)[L"Success"].asBool());
    c.Send(sim::NoticeFrame(11, kMethod2, false));
    ExpectNothingBeforeHeartbeat(c);
    EXPECT_EQ(server.LoggedInCount(), 0u);
}

TEST_F(NoticeServerTest, MethodTwoGetsTheLatestIdThenOneListFrame)
{
    {
        auto c = LoggedIn();
        const std::string query = sim::NoticeFrame(11, kMethod2, false);
        // The first byte is the low byte of the body length: {"Method":2} has 12 characters, and
        // the NUL makes 13.
        EXPECT_EQ(query[0], 13);
        c->Send(query);
        const auto answer = c->ReadFrame();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->type, 11);
        EXPECT_EQ(Parse(answer->body, true)[L"LatestMsgId"].asString(), L"");
        ExpectNothingBeforeHeartbeat(*c);  // nothing kept, no list
    }
    // Both notices are added while no client is being read, so the next connection gets them
    // through its query. They take the ids 1 and 2, written with ten digits.
    server.Add({ Notice("{\"title\":\"a\",\"content\":\"first\"}"), Notice("{}") });
    auto c = LoggedIn();
    c->Send(sim::NoticeFrame(11, kMethod2, false));
    const auto answer = c->ReadFrame();
    ASSERT_TRUE(answer);
    EXPECT_EQ(Parse(answer->body, true)[L"LatestMsgId"].asString(), L"0000000002");
    const auto list = c->ReadFrame();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->type, 14);
    ASSERT_GT(list->body.size(), sim::kNoticeListHead);
    EXPECT_EQ(Count(list->body), 2u);
    EXPECT_EQ(list->body.back(), '\0');
    // The JSON array starts after the fixed head, whose first four bytes hold the count.
    const Json::Value notices = Parse(std::string_view(list->body).substr(sim::kNoticeListHead));
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0][L"id"].asString(), L"0000000001");
    EXPECT_EQ(notices[0][L"content"].asString(), L"first");
    // Defaults: every notice has a title and a content without a web address.
    const std::wstring content = notices[1][L"content"].asString();
    EXPECT_FALSE(notices[1][L"title"].asString().empty());
    EXPECT_FALSE(content.empty());
    EXPECT_EQ(content.find(L"http"), std::wstring::npos);
    EXPECT_EQ(content.find(L"www"), std::wstring::npos);
}

TEST_F(NoticeServerTest, MethodThreeGetsOnlyTheLaterNoticesAsObjects)
{
    for (int i = 0; i < 7; ++i)
        server.Add({ Notice("{}") });
    auto c = LoggedIn();
    c->Send(sim::NoticeFrame(11, Method3("0000000005"), false));
    const auto answer = c->ReadFrame();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->type, 11);
    EXPECT_EQ(Parse(answer->body, true)[L"LatestMsgId"].asString(), L"0000000007");
    // After id 5 only 6 and 7 remain, oldest first, each in a frame of its own and not in a list.
    for (const wchar_t* id : { L"0000000006", L"0000000007" }) {
        const auto f = c->ReadFrame();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->type, 12);
        EXPECT_EQ(f->body.back(), '\0');
        EXPECT_EQ(Parse(f->body)[L"id"].asString(), id);
    }
    ExpectNothingBeforeHeartbeat(*c);
}

TEST_F(NoticeServerTest, HeartbeatsAreEchoedWithinASecond)
{
    WireClient c(server.Port(), sim::Wire::Notice);
    // Six zero bytes are a complete frame of type 0 with an empty body.
    c.Send(std::string(6, '\0'));
    EXPECT_EQ(c.ReadBytes(6, 1s), std::string(6, '\0'));
}

TEST_F(NoticeServerTest, AddedNoticesGoToLoggedInConnectionsInTheirFrame)
{
    auto c = LoggedIn();
    WireClient stranger(server.Port(), sim::Wire::Notice);
    struct Case {
        int type;
        bool zlib;
    };
    for (const Case k : { Case { 12, false }, Case { 12, true }, Case { 31, true }, Case { 14, false } }) {
        SCOPED_TRACE(k.type);
        const auto ids = server.Add({ Notice("{\"title\":\"\xe5\x85\xac\xe5\x91\x8a\"}"), Notice("{}") },
                                    { k.type, k.zlib });
        // Type 12 carries one notice a frame, so the two notices make two frames. The other types
        // put both into one list frame.
        const int frames = k.type == 12 ? 2 : 1;
        for (int i = 0; i < frames; ++i) {
            const auto f = c->ReadFrame();
            ASSERT_TRUE(f);
            EXPECT_EQ(f->type, k.type);
            EXPECT_EQ(f->flags, k.zlib ? 1 : 0);
            const std::string body = Inflated(*f);
            EXPECT_EQ(body.back(), '\0');
            if (k.type == 12) {
                EXPECT_EQ(sim::ToUtf8(Parse(body)[L"id"].asString()), ids[std::size_t(i)]);
            } else {
                EXPECT_EQ(Count(body), 2u);
                // The title went in as UTF-8 bytes and must come out as the same two characters,
                // whether or not the body was compressed.
                EXPECT_EQ(Parse(std::string_view(body).substr(16))[0][L"title"].asString(), L"\u516c\u544a");
            }
        }
    }
    // A connection that never logged in gets nothing.
    ExpectNothingBeforeHeartbeat(stranger);
}

TEST_F(NoticeServerTest, BadFramesAreLoggedAndTheConnectionGoesOn)
{
    auto c = LoggedIn();
    const std::pair<int, std::string> bad[] = {
        { 11, std::string("nonsense") + '\0' },
        { 11, std::string("[2]") + '\0' },
        { 11, std::string("{\"Method\":\"2\"}") + '\0' },
        { 11, std::string("{\"Method\":3, \"LastMsgId\":5}") + '\0' },
        { 11, std::string("{\"Method\":2, \"x\":\"\x81\x20\"}") + '\0' },  // bad GBK
        { 10, std::string("{\"UserID\":7}") },                            // missing NUL, wrong type
        { 13, "" },
    };
    for (const auto& [type, body] : bad)
        c->Send(sim::NoticeFrame(type, body, false));
    // The login without its NUL was still answered.
    const auto f = c->ReadFrame();
    ASSERT_TRUE(f);
    // The login is the sixth frame sent. Reading its answer first shows that the five faulty
    // queries before it got none.
    EXPECT_EQ(f->type, 10);
    // The echo also shows that the last bad frame has been handled, so the log is complete when it
    // is read below.
    ExpectNothingBeforeHeartbeat(*c);
    std::size_t notes = 0;
    for (const auto& e : server.Log().Snapshot())
        notes += e.note.empty() ? 0 : 1;
    // Seven frames give 7 + 1 = 8 notes, because the login both lacks its NUL and has a number as
    // its user id.
    EXPECT_EQ(notes, std::size(bad) + 1);  // the bad login has two faults
}

TEST_F(NoticeServerTest, AFrameAboveItsCapClosesTheConnection)
{
    WireClient c(server.Port(), sim::Wire::Notice);
    std::string header = sim::NoticeFrame(10, "", false);
    // The length is stored low byte first, so FA FF reads as 0xFFFA = 65530. No body follows, so
    // the server has to decide on the header alone.
    header[0] = char(0xFA);
    header[1] = char(0xFF);  // 65530 bytes: over the frame cap with its header
    c.Send(header);
    EXPECT_TRUE(c.ClosedByPeer());
}

TEST_F(NoticeServerTest, ScenarioControlLinesAndFaults)
{
    EXPECT_TRUE(server.LoadScenario(R"({"login":false,"notices":[{"type":31,"notices":[{"title":"x"}]}]})"));
    EXPECT_EQ(server.LatestId(), "0000000001");
    std::string error;
    // Type 13 is not a type that notices can be sent in, and a login setting must be a boolean,
    // not a text.
    EXPECT_FALSE(server.LoadScenario(R"({"notices":[{"type":13,"notice":{}}]})", &error));
    EXPECT_FALSE(server.LoadScenario(R"({"login":"yes"})", &error));
    // The scenario above turned logins off. They must be on again before LoggedIn() below, or the
    // connection would not count as logged in and the faults would not reach it.
    EXPECT_EQ(server.Control("login true"), "login answers true");
    EXPECT_EQ(server.Control("notice {\"notice\":{\"title\":\"y\"}}"), "notice added");
    EXPECT_NE(server.Control("notice {").find("not JSON"), std::string::npos);

    // Connecting after the notices were added means they are not pushed here, so the first frame
    // after the login answer is the fault's.
    auto c = LoggedIn();
    EXPECT_EQ(server.Control("fault path-id"), "notice \"../x\" sent");
    const auto path = c->ReadFrame();
    ASSERT_TRUE(path);
    EXPECT_EQ(Parse(path->body)[L"id"].asString(), L"../x");
    EXPECT_EQ(server.Control("fault short-list"), "fault sent to 1 connections");
    const auto shortList = c->ReadFrame();
    ASSERT_TRUE(shortList);
    EXPECT_EQ(shortList->type, 14);
    EXPECT_LT(shortList->body.size(), sim::kNoticeListHead);

    const std::string huge = sim::NoticeHugeLengthFrame();
    // Low byte first, this length is 0xFFFFFFF0 = 4294967280, far more than a frame may hold.
    EXPECT_EQ(huge.substr(0, 4), "\xf0\xff\xff\xff");
    sim::Frame frame;
    // The compressed frame is within the body limit and reads normally. It is the 65536-byte limit
    // on the inflated size that must refuse it.
    ASSERT_EQ(sim::ReadNoticeFrame(sim::NoticeInflateBombFrame(), sim::kNoticeBodyMax, frame).status,
              sim::ReadStatus::Ok);
    std::string inflated;
    EXPECT_FALSE(sim::ZlibUncompress(frame.body, 65536, inflated));
}

}  // namespace
