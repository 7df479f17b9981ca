// The STEP wire over a real socket: framing, logins, the order of answers and pushes, bad
// requests and the wire's fault switches.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "broker_fixture.h"
#include "sdk/codec/sha256.h"
#include "step_client.h"
#include "platform/clock.h"
#include "trade/step_server.h"

namespace sim::trade::testing {
namespace {

using namespace std::chrono_literals;

// Runs a StepServer on the fixture's broker and talks to it over real sockets with StepClient
// links. A request goes out as a frame, its answer comes back under the same number in "5", and
// what the order does in the broker follows as pushes to the links of that user. The tests compare
// those frames with the broker's own book and with the request log that the server shares with the
// fixture. A fault switch acts on a coming push, answer or frame, so it is set before the request
// it is meant to hit.
class StepServerTest : public BrokerTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the server takes `broker` when it is built.
        BrokerTest::SetUp();
        log = std::make_shared<RequestLog>();
        server = std::make_unique<StepServer>(broker, log);
        std::string error;
        // Port 0 asks for a free port, so clients must take the number from Port() after this
        // call.
        ASSERT_TRUE(server->Start(0, &error)) << error;
    }
    void TearDown() override
    {
        // The server goes before the base fixture is torn down, since it was built on that
        // fixture's broker.
        server.reset();
        BrokerTest::TearDown();
    }
    std::string OrderText(const std::string& code, char direction, char offset, int lots, int units)
    {
        // The result is used unchecked, so `code` must be in the universe. Its market supplies
        // "54": "rb2701" gives "SHFE".
        const auto c = model->GetUniverse().FindContract(code);
        // "40" is "2" here and the price goes in "129"; the market orders of the sibling tests
        // send "40" as "1" and no price.
        return "{\"54\":\"" + model->GetUniverse().FindMarket(c->market)->code + "\",\"63\":\"" + code +
               "\",\"112\":\"" + direction + "\",\"117\":\"" + offset + "\",\"130\":\"" + std::to_string(lots) +
               "\",\"40\":\"2\",\"129\":\"" + PriceOf(code, units) + "\"}";
    }
    std::shared_ptr<RequestLog> log;
    std::unique_ptr<StepServer> server;
};

TEST_F(StepServerTest, ABuyAtTheAskIsAnsweredThenPushedWorkingTradedAndFilled)
{
    StepClient c(server->Port());
    ASSERT_TRUE(c.Login());
    const BookQuote book = BookNow("rb2701");
    // A buy priced at the best ask can trade at once, so the test needs no clock step to get its
    // fill.
    const int number = c.Send(6021, { OrderText("rb2701", '0', '0', 2, book.ask[0]) });
    const Json::Value answer = c.Read();
    ASSERT_TRUE(answer.isArray());
    EXPECT_EQ(Field(answer[0u], L"3"), "6021");
    EXPECT_EQ(Field(answer[0u], L"5"), std::to_string(number));
    EXPECT_GE(std::stoi(Field(answer[0u], L"1")), 0);
    EXPECT_EQ(Field(answer[0u], L"6"), "1");
    const std::string order = Field(answer[1u], L"65");
    ASSERT_FALSE(order.empty());
    // The initialisers of one declaration run from left to right, so these names take the three
    // pushes in the order they arrive.
    const Json::Value working = c.Read(), traded = c.Read(), fill = c.Read();
    EXPECT_EQ(Field(working[0u], L"3"), "56005");
    // A push has no "5". That is how a client tells it from the answer to a request on the same
    // link.
    EXPECT_FALSE(working[0u].isMember(L"5"));
    EXPECT_EQ(Field(working[1u], L"156"), "1");
    EXPECT_EQ(Field(working[1u], L"65"), order);
    EXPECT_EQ(Field(traded[1u], L"156"), "3");
    EXPECT_EQ(Field(fill[0u], L"3"), "56006");
    EXPECT_EQ(Field(fill[1u], L"113"), "2");
    EXPECT_EQ(Field(fill[1u], L"114"), PriceOf("rb2701", book.ask[0]));
    EXPECT_TRUE(c.Read(100ms).isNull());  // one fill, nothing more

    const Json::Value positions = c.Ask(6014);
    // Two elements are the header and one record: both lots sit in a single position.
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(Field(positions[1u], L"135"), "2");
    const Json::Value fund = c.Ask(6012);
    const Json::Value booked = Book("demo");
    // The whole fund record is compared with the book's, so a difference in a single field fails
    // here.
    EXPECT_EQ(fund[1u], booked[L"fund"]);
    const Json::Value trades = c.Ask(6013);
    ASSERT_EQ(trades.size(), 2u);
    EXPECT_EQ(Field(trades[1u], L"7013"), "0");
    EXPECT_FALSE(Field(trades[1u], L"7011").empty());
    EXPECT_EQ(Field(trades[1u], L"66"), Field(booked[L"trades"][0u], L"66"));
}

TEST_F(StepServerTest, PushesReachEveryLinkOfTheUserAndNoOtherUser)
{
    StepClient first(server->Port()), second(server->Port()), other(server->Port());
    ASSERT_TRUE(first.Login());
    ASSERT_TRUE(second.Login());
    ASSERT_TRUE(other.Login("other", "pw"));
    EXPECT_EQ(server->ConnectionsOf("demo"), 2u);
    first.Ask(6021, { OrderText("rb2701", '0', '0', 1, BookNow("rb2701").ask[0]) });
    // The answer went to `first` alone and Ask has taken it, so both links now hold the same three
    // frames: working, traded and the fill.
    for (StepClient* c : { &first, &second }) {
        std::vector<std::string> functions;
        for (int i = 0; i < 3; ++i)
            functions.push_back(Field(c->Read()[0u], L"3"));
        EXPECT_EQ(functions, (std::vector<std::string> { "56005", "56005", "56006" }));
    }
    EXPECT_TRUE(other.Read(200ms).isNull());
    EXPECT_EQ(other.Ask(6019).size(), 1u);  // the header alone: no order of its own
}

TEST_F(StepServerTest, RequestsBeforeALoginUnknownFunctionsAndRecordsThatAreNoObjectsFail)
{
    StepClient c(server->Port());
    Json::Value a = c.Ask(6012);
    EXPECT_EQ(Field(a[0u], L"1"), "-1");
    EXPECT_FALSE(Field(a[0u], L"2").empty());
    EXPECT_EQ(Field(a[0u], L"3"), "6012");
    // A wrong password has its own code, -3, and a text in "2"; a request without a login gets -1.
    EXPECT_EQ(Field(c.Ask(6011, { "{\"249\":\"demo\",\"58\":\"wrong\"}" })[0u], L"1"), "-3");
    EXPECT_EQ(Field(c.Ask(6011, { "{\"249\":\"demo\",\"58\":\"wrong\"}" })[0u], L"2"), "密码错误");
    EXPECT_EQ(Field(c.Ask(6014)[0u], L"1"), "-1");  // a failed login logs nobody in
    // The same link logs in after several refusals: a refused request leaves the connection open,
    // unlike a broken frame.
    ASSERT_TRUE(c.Login());
    EXPECT_EQ(Field(c.Ask(6999)[0u], L"1"), "-1");
    a = c.Ask(6021, { "[1,2]" });
    EXPECT_EQ(Field(a[0u], L"1"), "-1");
    a = c.Ask(6012, { "\"text\"" });
    EXPECT_EQ(Field(a[0u], L"1"), "-1");
    // Refusals of bad order fields.
    for (const char* bad : { "{\"63\":\"rb2701\",\"54\":\"SHFE\",\"112\":\"0\",\"117\":\"0\",\"130\":\"abc\",\"129\":\"3000\"}",
                             "{\"63\":\"rb2701\",\"54\":\"SHFE\",\"112\":\"0\",\"117\":\"0\",\"130\":\"1\",\"129\":\"nan\"}",
                             "{\"63\":\"rb2701\",\"54\":\"SHFE\",\"112\":\"0\",\"117\":\"0\",\"130\":\"1\",\"129\":\"1e999\"}" }) {
        // "nan" and "1e999" are texts a floating-point parser may accept, as not-a-number and as a
        // value past the range of a double. They must be refused like the plain "abc", with a
        // header and no order record.
        a = c.Ask(6021, { bad });
        EXPECT_LT(std::stoi(Field(a[0u], L"1")), 0) << bad;
        EXPECT_EQ(a.size(), 1u) << bad;
    }
    EXPECT_TRUE(c.Read(100ms).isNull());  // refusals push nothing
    // The order list holds its header alone, so the refused orders were not kept either.
    EXPECT_EQ(c.Ask(6019).size(), 1u);
}

// `bytes` goes to the socket as it stands, length prefix included. `why` is a part of the log
// note, not its full text.
struct BadFrame {
    const char* name;
    std::string bytes;
    const char* why;
};

TEST_F(StepServerTest, FramesOfLengthZeroOverOneMegabyteOrNotJsonCloseTheLinkAndTheLogSaysWhy)
{
    // The explicit sizes matter because the length bytes contain zeros, which would end a plain C
    // string. Read low byte first, the second case announces 1 + 16 * 65536 = 1048577 bytes, one
    // more than 1 MiB. The last case is well-formed JSON apart from two bytes that cannot occur in
    // UTF-8.
    const BadFrame cases[] = {
        { "length 0", std::string(4, '\0'), "length 0" },
        { "over 1 MiB", std::string("\x01\x00\x10\x00", 4), "over the limit" },
        { "not JSON", StepFrame("{{{ no json"), "not JSON" },
        { "not UTF-8", StepFrame("[{\"3\":\"\xff\xfe\"}]"), "not UTF-8" },
    };
    for (const auto& bad : cases) {
        // Each case gets a link of its own, since the server is expected to close it.
        StepClient c(server->Port());
        ASSERT_TRUE(c.Login());
        c.SendRaw(bad.bytes);
        EXPECT_TRUE(c.ClosedByPeer()) << bad.name;
        bool said = false;
        // The log gathers the notes of all cases, so the reasons differ in wording. Both parts
        // must be found in the same note.
        for (const auto& e : log->Snapshot())
            said = said || (e.note.find("closing") != std::string::npos && e.note.find(bad.why) != std::string::npos);
        EXPECT_TRUE(said) << bad.name;
    }
}

TEST_F(StepServerTest, TheLogKeepsThePasswordsLengthOnly)
{
    // The process number keeps test runs side by side from sharing a file, and the removal stops
    // an old file from meeting the checks below.
    const std::string path = ::testing::TempDir() + "/step_log_" + std::to_string(::getpid()) + ".json";
    std::remove(path.c_str());
    ASSERT_TRUE(log->SetJsonLines(path));
    StepClient c(server->Port());
    // This login fails, yet it must be logged with its password hidden: "s3cret!" becomes "<7
    // bytes>", and the four letters of the good one "<4 bytes>".
    c.Ask(6011, { "{\"249\":\"demo\",\"58\":\"s3cret!\"}" });
    ASSERT_TRUE(c.Login());
    std::vector<std::string> logins;
    for (const auto& e : log->Snapshot())
        if (e.type == 6011)
            logins.push_back(e.text);
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_NE(logins[0].find("\"58\":\"<7 bytes>\""), std::string::npos) << logins[0];
    EXPECT_NE(logins[1].find("\"58\":\"<4 bytes>\""), std::string::npos) << logins[1];
    EXPECT_NE(logins[1].find("\"249\":\"demo\""), std::string::npos);  // the user stays
    for (const auto& text : logins)
        EXPECT_EQ(text.find("s3cret"), std::string::npos);
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    // Finding "6011" proves that the file was written; without it the missing password in the next
    // check would prove nothing.
    EXPECT_NE(all.str().find("6011"), std::string::npos);
    EXPECT_EQ(all.str().find("s3cret"), std::string::npos);
    std::remove(path.c_str());
}

TEST_F(StepServerTest, WithPushesOffNewTradesComeFromTheirCursorAndOrdersFromTheFirst)
{
    StepClient c(server->Port());
    ASSERT_TRUE(c.Login());
    server->SetPushes(false, "demo");
    const int ask = BookNow("rb2701").ask[0];
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Field(c.Ask(6021, { OrderText("rb2701", '0', '0', 1, ask) })[0u], L"1"), "0");
    EXPECT_TRUE(c.Read(100ms).isNull());
    // Up to ten are asked for and four exist, so the answer has five elements with its header.
    const Json::Value all = c.Ask(6016, { "{\"7014\":\"10\"}" });
    ASSERT_EQ(all.size(), 5u);
    // The cursor is the second trade's. Asking from it with a count of 1 gives the third, all[3]:
    // the trade at the cursor itself is not sent again.
    const std::string cursor = Field(all[2u], L"7011");
    const Json::Value later = c.Ask(6016, { "{\"7011\":\"" + cursor + "\",\"7014\":\"1\"}" });
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[1u], all[3u]);
    const Json::Value orders = c.Ask(6020, { "{\"7014\":\"2\"}" });
    ASSERT_EQ(orders.size(), 3u);
    // 6020 was sent no cursor, so its two records start at the first order that 6019 lists.
    EXPECT_EQ(Field(orders[1u], L"65"), Field(c.Ask(6019)[1u], L"65"));
    server->SetPushes(true, "demo");
    c.Ask(6021, { OrderText("rb2701", '0', '0', 1, ask) });
    EXPECT_EQ(Field(c.Read()[0u], L"3"), "56005");
}

TEST_F(StepServerTest, RepeatAndStalePushesAndDelayedAnswers)
{
    StepClient c(server->Port());
    ASSERT_TRUE(c.Login());
    const int ask = BookNow("rb2701").ask[0];
    server->RepeatNextPush();
    int number = c.Send(6021, { OrderText("rb2701", '0', '0', 1, ask) });
    c.Answer(number);
    std::vector<std::string> seen;
    // The loop ends after 300 ms of silence. The key joins function, state and trade number, so a
    // repeated push gives an equal text.
    for (Json::Value v = c.Read(300ms); !v.isNull(); v = c.Read(300ms))
        seen.push_back(Field(v[0u], L"3") + ":" + Field(v[1u], L"156") + Field(v[1u], L"66"));
    EXPECT_EQ(seen.size(), 4u);  // the first push twice, then the second and the fill once
    // at() throws if too few frames came, where an index would read past the end.
    EXPECT_EQ(seen.at(0), seen.at(1));

    server->StaleNextPush();
    number = c.Send(6021, { OrderText("rb2701", '0', '0', 1, ask) });
    c.Answer(number);
    seen.clear();
    for (Json::Value v = c.Read(300ms); !v.isNull(); v = c.Read(300ms))
        seen.push_back(Field(v[0u], L"3") + ":" + Field(v[1u], L"156"));
    // The new order has no prior state: the traded push is the stale one, then "1" again.
    EXPECT_EQ(seen, (std::vector<std::string> { "56005:1", "56005:3", "56005:1", "56006:" }));

    // The delay holds back the answer but not the pushes, so a client can see its order work and
    // fill before the answer tells it the order's number.
    server->SetDelay(300);
    number = c.Send(6021, { OrderText("rb2701", '0', '0', 1, ask) });
    std::vector<Json::Value> pushes;
    const Json::Value late = c.Answer(number, &pushes);
    EXPECT_EQ(Field(late[0u], L"3"), "6021");
    EXPECT_EQ(pushes.size(), 3u);  // every push came first
}

TEST_F(StepServerTest, InjectFaultsAndDrop)
{
    StepClient demo(server->Port()), other(server->Port());
    ASSERT_TRUE(demo.Login());
    ASSERT_TRUE(other.Login("other", "pw"));
    // Inject returns how many links it wrote to: one for "demo", and two below, where the empty
    // user reaches both.
    EXPECT_EQ(server->Inject("demo", "[{\"3\":\"56084\"},{\"156\":\"3\"}]"), 1u);
    EXPECT_EQ(Field(demo.Read()[0u], L"3"), "56084");
    EXPECT_TRUE(other.Read(100ms).isNull());
    EXPECT_EQ(server->Inject("", "not json at all"), 2u);
    // Injected text is sent even when it is no JSON, so the raw body is read here instead of a
    // parsed frame.
    EXPECT_EQ(*demo.ReadBody(), "not json at all");
    EXPECT_EQ(*other.ReadBody(), "not json at all");

    // The switch names no link; the one whose frame comes next gets the fault, hence the single
    // request after each call.
    server->FaultNextFrame(StepServer::Fault::HugeLength);
    demo.Send(6012);
    const auto length = demo.ReadLength();
    ASSERT_TRUE(length);
    EXPECT_GT(*length, kStepBodyMax);
    server->FaultNextFrame(StepServer::Fault::Garbage);
    other.Send(6012);
    // This frame has a true length and only its body is spoilt, so `other` can go on reading
    // frames after it.
    const auto garbage = other.ReadBody();
    ASSERT_TRUE(garbage);
    Json::Value parsed;
    EXPECT_FALSE(ParseUtf8Json(*garbage, parsed));
    EXPECT_EQ(Field(other.Ask(6012)[0u], L"1"), "0");  // one frame only

    StepClient again(server->Port());
    ASSERT_TRUE(again.Login("other", "pw"));
    // Drop closes both links of the user and returns their number, while the link of "demo" stays.
    EXPECT_EQ(server->Drop("other"), 2u);
    EXPECT_TRUE(other.ClosedByPeer());
    EXPECT_TRUE(again.ClosedByPeer());
    EXPECT_EQ(server->ConnectionsOf("other"), 0u);
    EXPECT_EQ(server->ConnectionsOf("demo"), 1u);
}

// "stall-next": the next answer stops in its middle for the stall's time; the connection's later
// frames come behind its rest, in their order, and other connections are not held up.
TEST_F(StepServerTest, AStalledAnswerHoldsItsConnectionsLaterFramesBehindItsRest)
{
    StepClient c(server->Port()), other(server->Port());
    ASSERT_TRUE(c.Login());
    ASSERT_TRUE(other.Login("other", "pw"));
    // On the virtual clock the 30 seconds pass at a call instead of in real time. It starts from
    // the present time, so the clock does not jump.
    platform::UseVirtualClock(true, platform::NowMs());
    server->StallNextAnswer(30000);
    const int first = c.Send(6012);
    // Reading the length shows that the answer has begun, so the second request is sent while the
    // first answer is stuck.
    const auto length = c.ReadLength();
    ASSERT_TRUE(length);
    const int second = c.Send(6040);
    EXPECT_EQ(Field(other.Ask(6012)[0u], L"1"), "0") << "another connection is answered at once";
    const std::string half = c.ReadBytes(*length, 200ms);
    EXPECT_LT(half.size(), *length) << "the frame stops in its middle";
    platform::AdvanceVirtualClock(30000);
    // Only what is still missing of the announced length is read, which leaves the next frame
    // whole for Read().
    const std::string rest = half + c.ReadBytes(*length - half.size());
    const Json::Value next = c.Read();
    // The real clock returns before the last ASSERT, which would leave the test early on a
    // failure.
    platform::UseVirtualClock(false);
    Json::Value stalled;
    ASSERT_TRUE(ParseUtf8Json(rest, stalled)) << rest;
    EXPECT_EQ(Field(stalled[0u], L"5"), std::to_string(first));
    EXPECT_EQ(Field(next[0u], L"5"), std::to_string(second));
}

TEST_F(StepServerTest, TheOneWayPasswordFormLogsIn)
{
    StepClient c(server->Port());
    // The digest is taken over "demodemo". User and password are both "demo" here, so this case
    // does not show which comes first; a digest of "demo" alone is refused.
    EXPECT_TRUE(c.Login("demo", "E1:" + Veko::Utility::Sha256Hex("demodemo")));
    EXPECT_FALSE(c.Login("demo", "E1:" + Veko::Utility::Sha256Hex("demo")));
}

}  // namespace
}  // namespace sim::trade::testing
