#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/clock.h"
#include "push/json_text.h"
#include "push/push_server.h"
#include "wire_client.h"

namespace {

using namespace std::chrono_literals;
using sim::PushChannel;
using sim::PushServer;
using simtest::WireClient;

const PushChannel kPublic { "8888", "" };
const PushChannel kPrivate { "8888", "u1" };

// The public subscription exactly as the terminal's push session writes it.
std::string PublicSubscription(const std::string& method, const std::string& last)
{
    return "{\"client_code\":\"VEKO\",\"client_ver\":\"Veko 1.0\",\"device_token \":\"\",\"device_type\":\"3\","
           "\"last_msg_id\":\"" + last + "\",\"method\":\"" + method + "\",\"orgcode\":\"8888\",\"uuid\":\"abc\"}\n";
}

std::string PrivateSubscription(const std::string& token, const std::string& method = "0",
                                const std::string& last = "")
{
    return "{\"auth_token\":\"" + token + "\",\"last_msg_id\":\"" + last + "\",\"method\":\"" + method +
           "\",\"orgcode\":\"8888\",\"user_id\":\"u1\"}\n";
}

Json::Value Message(const std::string& json)
{
    Json::Value v;
    EXPECT_TRUE(sim::ParseUtf8Json(json, v));
    return v;
}

Json::Value Body(const sim::Frame& frame)
{
    std::string text = frame.body;
    if (frame.flags == 1) {
        EXPECT_TRUE(sim::ZlibUncompress(frame.body, 1 << 20, text));
    }
    return Message(text);
}

bool WaitUntil(const std::function<bool()>& condition)
{
    for (int i = 0; i < 400; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

class PushServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.AddUser({ "8888", "u1", "right-token" });
        ASSERT_TRUE(server.Start());
    }

    // A connection subscribed to the public channel (and, with a token, to the private one).
    std::unique_ptr<WireClient> Subscribe(const std::string& method = "0", const std::string& last = "",
                                          const std::string& token = "")
    {
        auto c = std::make_unique<WireClient>(server.Port(), sim::Wire::Push);
        EXPECT_TRUE(c->Connected());
        const std::size_t before = server.Subscriptions().size();
        c->Send(sim::PushFrame(1, 1, PublicSubscription(method, last), false));
        std::size_t expected = before + 1;
        if (!token.empty()) {
            c->Send(sim::PushFrame(2, 2, PrivateSubscription(token), false));
            expected += token == "right-token" ? 1 : 0;
        }
        EXPECT_TRUE(WaitUntil([&] { return server.Subscriptions().size() >= expected; }));
        return c;
    }

    // The heartbeat answer comes next: nothing else was sent before it.
    void ExpectNothingBeforeHeartbeat(WireClient& c, std::uint32_t id = 77)
    {
        c.Send(sim::PushFrame(id, 0, "", false));
        const auto f = c.ReadFrame();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->type, 0);
        EXPECT_EQ(f->requestId, id);
    }

    PushServer server;
};

TEST_F(PushServerTest, HeartbeatIsEchoedAsAnEmptyHeader)
{
    WireClient c(server.Port(), sim::Wire::Push);
    c.Send(sim::PushFrame(9, 0, "", false));
    EXPECT_EQ(c.ReadBytes(10), std::string("\x00\x00\x00\x09\x00\x00\x00\x00\x00\x00", 10));
    ExpectNothingBeforeHeartbeat(c);
}

TEST_F(PushServerTest, ClientSubscriptionParsesAndSubscriptionsGetNoAnswer)
{
    auto c = Subscribe("0", "", "right-token");
    const auto subs = server.Subscriptions();
    ASSERT_EQ(subs.size(), 2u);
    const auto& pub = subs[0].channel.IsPrivate() ? subs[1] : subs[0];
    EXPECT_EQ(pub.channel, kPublic);
    EXPECT_TRUE(pub.request.isMember(L"device_token "));
    EXPECT_FALSE(pub.request.isMember(L"device_token"));
    EXPECT_EQ(server.SubscriberCount(kPrivate), 1u);
    // Types 1, 2 and 5 are never answered.
    c->Send(sim::PushFrame(3, 5, "", false));
    ASSERT_TRUE(WaitUntil([&] { return server.SubscriberCount(kPrivate) == 0; }));
    ExpectNothingBeforeHeartbeat(*c);
    // The tokens never reach the log.
    for (const auto& e : server.Log().Snapshot())
        EXPECT_EQ(e.text.find("right-token"), std::string::npos) << e.text;
}

TEST_F(PushServerTest, ListPushWithZlibCarriesTheCompressedLength)
{
    auto c = Subscribe();
    const std::string text = "{\"msg_list\":[{\"msg_type\":\"1\"},{\"msg_type\":\"5\"}]}";
    EXPECT_EQ(server.PushText(kPublic, 2, text, true), 1u);
    const auto f = c->ReadFrame();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->type, 2);
    EXPECT_EQ(f->flags, 1);
    std::string packed;
    ASSERT_TRUE(sim::ZlibCompress(text, packed));
    EXPECT_EQ(f->body.size(), packed.size());
    std::string inflated;
    ASSERT_TRUE(sim::ZlibUncompress(f->body, 1 << 16, inflated));
    EXPECT_EQ(inflated, text);
}

TEST_F(PushServerTest, InjectedMessagesGetIdsDefaultsAndTheirChannel)
{
    server.SetWallClock([] { return std::time_t(1700000000); });
    auto pub = Subscribe();
    auto priv = Subscribe("0", "", "right-token");
    const auto a = server.Inject(kPublic, { Message("{\"msg_type\":\"1\",\"par\":{\"k\":1},\"title\":\"t\"}") });
    const auto b = server.Inject(kPrivate, { Message("{\"msg_type\":\"4\",\"content\":\"trade\"}") },
                                 { 3, false, true });
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0], "0000000001");
    EXPECT_EQ(b[0], "0000000002");  // one sequence for all channels

    const auto f = pub->ReadFrame();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->type, 1);
    const Json::Value m = Body(*f);
    EXPECT_EQ(m[L"msg_id"].asString(), L"0000000001");
    EXPECT_EQ(m[L"private"].asString(), L"0");
    EXPECT_EQ(m[L"msg_type"].asString(), L"1");
    EXPECT_EQ(m[L"par"][L"k"].asInt(), 1);
    EXPECT_FALSE(m[L"content"].asString().empty());
    EXPECT_EQ(sim::ToUtf8(m[L"expire_time"].asString()), sim::LocalTimeText(1700000000 + 86400));

    // The private message reaches only the connection with the private subscription.
    const auto first = priv->ReadFrame();
    ASSERT_TRUE(first);
    EXPECT_EQ(Body(*first)[L"msg_id"].asString(), L"0000000001");
    const auto p = priv->ReadFrame();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->type, 3);
    EXPECT_EQ(p->flags, 1);
    EXPECT_EQ(Body(*p)[L"private"].asString(), L"1");
    EXPECT_EQ(Body(*p)[L"content"].asString(), L"trade");
    ExpectNothingBeforeHeartbeat(*pub);
}

TEST_F(PushServerTest, ExpiryComesFromTheWallClockNotTheVirtualOne)
{
    platform::UseVirtualClock(true, 0);
    platform::AdvanceVirtualClock(40LL * 86400 * 1000);
    const std::time_t before = std::time(nullptr);
    server.Inject(kPublic, { Message("{\"msg_type\":\"1\"}") });
    const std::time_t after = std::time(nullptr);
    platform::UseVirtualClock(false);
    auto c = Subscribe("1", "");
    const auto f = c->ReadFrame();
    ASSERT_TRUE(f);
    const std::string expire = sim::ToUtf8(Body(*f)[L"msg_list"][0][L"expire_time"].asString());
    EXPECT_GE(expire, sim::LocalTimeText(before + 86400));
    EXPECT_LE(expire, sim::LocalTimeText(after + 86400));
}

TEST_F(PushServerTest, ResumeSendsTheKeptUnexpiredMessagesAfterTheLastId)
{
    for (int i = 0; i < 3; ++i)
        server.Inject(kPublic, { Message("{\"msg_type\":\"1\"}") });
    server.Inject(kPublic, { Message("{\"msg_type\":\"1\",\"expire_time\":\"20000101000000\"}") });
    server.Inject(kPrivate, { Message("{\"msg_type\":\"2\"}") });

    struct Case {
        std::string method, last;
        std::vector<std::wstring> ids;
    };
    const Case cases[] = {
        { "1", "0000000002", { L"0000000003" } },  // the expired fourth is left out
        { "1", "", { L"0000000001", L"0000000002", L"0000000003" } },
        { "0", "0000000002", {} },
        { "1", "0000000009", {} },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.method + " " + k.last);
        auto c = Subscribe(k.method, k.last);
        if (!k.ids.empty()) {
            const auto f = c->ReadFrame();
            ASSERT_TRUE(f);
            EXPECT_EQ(f->type, 1);
            const Json::Value list = Body(*f)[L"msg_list"];
            ASSERT_EQ(list.size(), k.ids.size());
            for (Json::ArrayIndex i = 0; i < list.size(); ++i)
                EXPECT_EQ(list[i][L"msg_id"].asString(), k.ids[i]);
        }
        ExpectNothingBeforeHeartbeat(*c);
    }

    // A wrong auth_token opens nothing: no resumed and no new private message.
    WireClient w(server.Port(), sim::Wire::Push);
    w.Send(sim::PushFrame(1, 2, PrivateSubscription("wrong", "1", ""), false));
    EXPECT_TRUE(server.Log().WaitFor([](const sim::LoggedRequest& e) { return e.note.find("refused") != std::string::npos; }, 2s));
    server.Inject(kPrivate, { Message("{\"msg_type\":\"2\"}") });
    ExpectNothingBeforeHeartbeat(w);
    // The right one resumes the private message.
    WireClient r(server.Port(), sim::Wire::Push);
    r.Send(sim::PushFrame(1, 2, PrivateSubscription("right-token", "1", ""), false));
    const auto f = r.ReadFrame();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->type, 2);
    EXPECT_EQ(Body(*f)[L"msg_list"].size(), 2u);
}

TEST_F(PushServerTest, CutMessagesKeepTheirFullTextForTheQuery)
{
    auto c = Subscribe();
    const auto ids = server.Inject(kPublic, { Message("{\"msg_type\":\"1\",\"cut\":\"1\",\"content\":\"0123456789\"}") });
    const auto pushed = c->ReadFrame();
    ASSERT_TRUE(pushed);
    EXPECT_EQ(Body(*pushed)[L"cut"].asString(), L"1");
    EXPECT_EQ(Body(*pushed)[L"content"].asString(), L"01234");

    struct Case {
        std::string body;
        int error;
        bool result;
    };
    const Case cases[] = {
        { "{\"msg_id\":\"" + ids[0] + "\"}\n", 0, true },
        { "{\"msg_id\":\"0000000099\"}\n", 1, false },
        { "{\"msg_id\":5}\n", 1, false },
        { "{\"msg_id\":\"" + ids[0] + "\",\"state\":\"1\"}\n", 0, false },  // ReportMsgState
        { "{}\n", 0, false },
    };
    std::uint32_t id = 40;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.body);
        c->Send(sim::PushFrame(++id, 8, k.body, false));
        const auto f = c->ReadFrame();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->type, 8);
        EXPECT_EQ(f->requestId, id);
        const Json::Value answer = Body(*f);
        EXPECT_EQ(answer[L"error"].asInt(), k.error);
        EXPECT_EQ(answer.isMember(L"result"), k.result);
        if (k.result) {
            EXPECT_EQ(answer[L"result"][L"cut"].asString(), L"0");
            EXPECT_EQ(answer[L"result"][L"content"].asString(), L"0123456789");
        }
    }
}

TEST_F(PushServerTest, BadBodiesAreLoggedAndTheConnectionGoesOn)
{
    WireClient c(server.Port(), sim::Wire::Push);
    const std::pair<int, std::string> bad[] = {
        { 1, "not json" },
        { 1, "[1,2]" },
        { 1, "{\"orgcode\":8888}" },
        { 2, "{\"orgcode\":\"8888\",\"user_id\":\"u1\"}" },
        { 2, "{\"orgcode\":\"8888\",\"user_id\":\"u1\",\"auth_token\":\"\xff\xfe\"}" },
        { 8, "{\"msg_id\":" },
        { 8, "\"text\"" },
        { 8, "{\"msg_id\":\"\xc0\xaf\"}" },
        { 42, "" },
    };
    std::uint32_t id = 1;
    for (const auto& [type, body] : bad)
        c.Send(sim::PushFrame(id++, type, body, false));
    ExpectNothingBeforeHeartbeat(c);
    std::size_t notes = 0;
    for (const auto& e : server.Log().Snapshot())
        notes += e.note.empty() ? 0 : 1;
    EXPECT_EQ(notes, std::size(bad));
    EXPECT_TRUE(server.Subscriptions().empty());
}

TEST_F(PushServerTest, AFrameAboveOneMebibyteClosesTheConnection)
{
    WireClient c(server.Port(), sim::Wire::Push);
    std::string header = sim::PushFrame(1, 8, "", false);
    const std::uint32_t length = sim::kPushBodyMax + 1;
    for (int i = 0; i < 4; ++i)
        header[std::size_t(4 + i)] = char(length >> (24 - 8 * i) & 0xFF);
    c.Send(header);
    EXPECT_TRUE(c.ClosedByPeer());
}

TEST_F(PushServerTest, ScenarioAndControlLinesInjectAndRefuse)
{
    EXPECT_TRUE(server.LoadScenario(R"({"users":[{"orgcode":"1","user_id":"u2","auth_token":"t2"}],
        "rules":[{"type":0,"reply":"never","times":1}],
        "injections":[{"orgcode":"1","messages":[{"msg_type":"3"},{"msg_type":"1"}]}]})"));
    EXPECT_EQ(server.KeptCount(), 2u);
    std::string error;
    EXPECT_FALSE(server.LoadScenario("{\"injections\":[{\"messages\":[{}]}]}", &error));
    EXPECT_NE(error.find("orgcode"), std::string::npos);
    EXPECT_FALSE(server.LoadScenario("{\"rules\":[{\"reply\":\"rude\"}]}", &error));
    EXPECT_FALSE(server.LoadScenario("[", &error));

    EXPECT_EQ(server.Control("inject {\"orgcode\":\"8888\",\"list\":true,\"message\":{\"msg_type\":\"2\"}}"), "injected");
    EXPECT_EQ(server.KeptCount(), 3u);
    EXPECT_NE(server.Control("inject {\"orgcode\":\"8888\",\"type\":7,\"message\":{}}").find("type"), std::string::npos);
    EXPECT_NE(server.Control("inject nonsense").find("not JSON"), std::string::npos);
    EXPECT_NE(server.Control("dance").find("unknown"), std::string::npos);
    EXPECT_EQ(server.Control("user {\"user_id\":\"u3\",\"auth_token\":\"t3\"}"), "user added");

    // The scenario's rule swallows the first heartbeat only.
    WireClient c(server.Port(), sim::Wire::Push);
    c.Send(sim::PushFrame(1, 0, "", false));
    EXPECT_FALSE(c.ReadFrame(200ms));
    ExpectNothingBeforeHeartbeat(c, 2);
}

TEST(PushFaults, FaultFramesAreWhatTheyClaim)
{
    const std::string huge = sim::PushHugeLengthFrame();
    EXPECT_EQ(huge.substr(4, 4), "\xff\xff\xff\xf0");
    sim::Frame frame;
    EXPECT_EQ(sim::ReadPushFrame(huge, sim::kPushBodyMax, frame).status, sim::ReadStatus::Bad);

    const std::string bomb = sim::PushInflateBombFrame();
    ASSERT_EQ(sim::ReadPushFrame(bomb, sim::kPushBodyMax, frame).status, sim::ReadStatus::Ok);
    EXPECT_EQ(frame.flags, 1);
    EXPECT_LT(frame.body.size(), 65536u);
    std::string inflated;
    EXPECT_FALSE(sim::ZlibUncompress(frame.body, 65536, inflated));  // more than the client's buffer

    const std::string cut = sim::PushTruncatedFrame();
    EXPECT_EQ(sim::ReadPushFrame(cut, sim::kPushBodyMax, frame).status, sim::ReadStatus::NeedMore);
}

}  // namespace
