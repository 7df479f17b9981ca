// The trade simulator as a process: `vksim trade` with its control lines, its installation
// files and its request log, and `vksim quote --trade-port`, where fills are at the quotes the
// terminal is pushed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "../push/spawned_vksim.h"
#include "../quote/quote_client.h"
#include "common/install_files.h"
#include "platform/codec.h"
#include "platform/ini.h"
#include "push/json_text.h"
#include "sdk/codec/sha256.h"
#include "step_client.h"
#include "vksim_driver.h"
#include "market/calendar.h"

namespace sim::trade::testing {
namespace {

using namespace std::chrono_literals;

// Each test gets a directory of its own under /tmp for port files, logs and installation files, so
// runs side by side don't read each other's ports.
class TradeProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char dir[] = "/tmp/tsimprocXXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        root = dir;
    }
    // gtest runs this also after a fatal failure in SetUp. The root is then empty, and rm gets no
    // path at all.
    void TearDown() override { std::system(("rm -rf " + root).c_str()); }
    std::string root;
};

// The body of an opening order (offset "117" fixed to "0"). Order("rb2701", '0', 1, "market")
// sends "40" as "1" and no price, while a price such as "3080" sends "40" as "2" with "129" as
// "3080". The texts are pasted in without escaping, so they must hold no quotes or backslashes.
std::string Order(const std::string& code, char direction, int lots, const std::string& price)
{
    return "{\"54\":\"SHFE\",\"63\":\"" + code + "\",\"112\":\"" + direction + "\",\"117\":\"0\",\"130\":\"" +
           std::to_string(lots) + "\"," + (price == "market" ? "\"40\":\"1\"" : "\"40\":\"2\",\"129\":\"" + price + "\"") +
           "}";
}

// The steps build on each other: the lot filled after the hold is the one still held after the
// roll, and the day compared after the roll comes from the first login.
TEST_F(TradeProcess, ControlLinesActOnTheBookThatTheWireShows)
{
    const std::string log = root + "/requests.json";
    Vksim sim;
    ASSERT_TRUE(sim.Start({ "trade", "--clock", "manual", "--account", "demo:demo", "--account", "ana:秘密:6",
                            "--log-json", log, "--port-file", root + "/port" }));
    const std::uint16_t port = sim.Ready("trade");
    ASSERT_NE(port, 0);
    EXPECT_EQ(std::stoi(ReadFile(root + "/port")), port);
    StepClient c(port);
    // The JSON escapes nothing here: the password travels as UTF-8 and must match the one given on
    // the command line. An answer is an array with the header at 0 and the first record at 1.
    const Json::Value login = c.Ask(6011, { "{\"249\":\"ana\",\"58\":\"秘密\"}" });
    ASSERT_EQ(Field(login[0u], L"1"), "0");
    EXPECT_EQ(Field(login[1u], L"67"), "6");
    ASSERT_TRUE(c.Login());

    // With matching held, the market order stays at status "1" in the book. Without the hold it
    // could fill before the book is read.
    EXPECT_EQ(sim.Control("hold on"), "DONE hold on");
    const std::string number = Field(c.Ask(6021, { Order("rb2701", '0', 1, "market") })[1u], L"65");
    Json::Value book = sim.Book("demo");
    ASSERT_EQ(book[L"orders"].size(), 1u);
    EXPECT_EQ(Field(book[L"orders"][0u], L"156"), "1");
    EXPECT_EQ(Field(book[L"orders"][0u], L"65"), number);
    EXPECT_EQ(sim.Control("hold off"), "DONE hold off");
    std::vector<Json::Value> pushes;
    // The fund query is only there to read up to: its answer comes after the pushes queued
    // earlier, which land in `pushes`.
    c.Answer(c.Send(6012), &pushes);
    ASSERT_EQ(pushes.size(), 3u);  // "1" when placed, then "3" and the fill once released
    book = sim.Book("demo");
    EXPECT_EQ(Field(book[L"orders"][0u], L"156"), "3");
    ASSERT_EQ(book[L"trades"].size(), 1u);
    EXPECT_EQ(Field(book[L"trades"][0u], L"66"), Field(pushes[2][1u], L"66"));
    EXPECT_EQ(Field(book[L"positions"][0u], L"135"), "1");

    EXPECT_EQ(sim.Control("reject 1 资金不足"), "DONE reject 1 资金不足");
    const Json::Value refused = c.Ask(6021, { Order("rb2701", '0', 1, "market") });
    EXPECT_EQ(Field(refused[0u], L"2"), "资金不足");
    EXPECT_EQ(sim.Control("reject-cancel 1 -7 撤单被拒绝"), "DONE reject-cancel 1 -7 撤单被拒绝");
    // A count of 0 disarms the refusal set one line above, so no later cancel meets it.
    EXPECT_EQ(sim.Control("reject-cancel 0"), "DONE reject-cancel 0");
    EXPECT_EQ(sim.Control("refuse-login -5 已锁定 1"), "DONE refuse-login -5 已锁定 1");
    // The password is right, so the refusal can only come from the control line. It uses up the
    // single refusal that was armed, which is why the same login succeeds after the roll.
    EXPECT_EQ(Field(StepClient(port).Ask(6011, { "{\"249\":\"demo\",\"58\":\"demo\"}" })[0u], L"2"), "已锁定");

    const std::string day = Field(login[1u], L"75");
    EXPECT_EQ(sim.Control("roll"), "DONE roll");
    const Json::Value next = c.Ask(6011, { "{\"249\":\"demo\",\"58\":\"demo\"}" });
    EXPECT_GT(Field(next[1u], L"75"), day);
    EXPECT_EQ(c.Ask(6013).size(), 1u);  // the new day has no trades yet
    // A roll clears orders and trades but keeps positions: the lot bought before it is still
    // there.
    EXPECT_EQ(Field(sim.Book("demo")[L"positions"][0u], L"744"), "1");

    // Each bad line must come back whole behind "ERROR ". Among them are cancel refusals with the
    // codes 0 and 5, where -7 was taken above.
    for (const char* bad : { "book nobody", "hold maybe", "partial -1", "delay x", "answers", "answers later",
                             "time x", "fault other", "front drop", "reject", "reject-cancel", "reject-cancel 1 0",
                             "reject-cancel 2 5 撤单被拒绝", "nonsense" })
        EXPECT_EQ(sim.Control(bad), std::string("ERROR ") + bad);
    EXPECT_EQ(sim.Control("drop demo"), "DONE drop demo");
    EXPECT_TRUE(c.ClosedByPeer());

    // The request log holds the logins with their passwords' lengths alone.
    const std::string logged = ReadFile(log);
    EXPECT_NE(logged.find("6011"), std::string::npos);
    EXPECT_EQ(logged.find("秘密"), std::string::npos);
    EXPECT_EQ(logged.find("\\u00e7\\u00a7\\u0098"), std::string::npos);  // nor its bytes escaped
    // The user name is "demo" as well, so the search is for the password's key and value together.
    // A bare "demo" could be found in a proper log.
    EXPECT_EQ(logged.find("\"58\":\"demo\""), std::string::npos);
}

TEST_F(TradeProcess, HeldAnswersWaitForTheReleaseAndKeepTheirOrder)
{
    Vksim sim;
    ASSERT_TRUE(sim.Start({ "trade", "--clock", "manual", "--account", "demo:demo" }));
    StepClient c(sim.Ready("trade"));
    ASSERT_TRUE(c.Login());
    EXPECT_EQ(sim.Control("answers hold"), "DONE answers hold");
    // Send returns the request's number, which the answer's header carries back in "5". That ties
    // each answer to its question below.
    const int fund = c.Send(6012);
    const int positions = c.Send(6014);
    EXPECT_TRUE(c.Read(300ms).isNull()) << "an answer went out while held";
    EXPECT_EQ(sim.Control("answers release"), "DONE answers release");
    // Plain reads take the answers as they arrive. Asking for a given request number would not
    // show which of the two came first.
    const Json::Value first = c.Read();
    const Json::Value second = c.Read();
    EXPECT_EQ(Field(first[0u], L"5"), std::to_string(fund));
    EXPECT_EQ(Field(second[0u], L"5"), std::to_string(positions));
    // Released, the next answer goes out at once.
    EXPECT_EQ(Field(c.Ask(6012)[0u], L"1"), "0");
}

TEST_F(TradeProcess, TheInstallationFilesPointAtTheServerAndHoldNoPassword)
{
    Vksim sim;
    ASSERT_TRUE(sim.Start({ "trade", "--clock", "manual", "--account", "ana:topsecret:9", "--install-root", root }));
    const std::uint16_t port = sim.Ready("trade");
    const std::string folder = root + "/Cfg/TradeMidware";
    wchar_t value[256] = {};
    // Reading through the INI function, and not by searching the text, also proves that the file's
    // encoding and section name can be found that way. A missing key leaves the value empty.
    GetPrivateProfileStringW(L"平台类别", L"PlatForm1", L"", value, 256,
                             platform::Utf8ToWide(folder + "/EntityAccount.ini").c_str());
    EXPECT_EQ(std::wstring(value), L"901,VKTradeAPI_Sim.dll");
    Json::Value login;
    ASSERT_TRUE(ParseUtf8Json(ReadFile(folder + "/TradeLogin.json"), login));
    // No port was asked for on the command line, so the address must hold the one the process
    // reported as ready.
    EXPECT_EQ(Field(login, L"SvrAddr"), "127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(Field(login, L"249"), "ana");
    EXPECT_EQ(Field(login, L"67"), "9");
    EXPECT_EQ(Field(login, L"795"), "901");
    EXPECT_FALSE(Field(login, L"53").empty());
    for (const char* file : { "/EntityAccount.ini", "/TradeLogin.json" })
        EXPECT_EQ(ReadFile(folder + file).find("topsecret"), std::string::npos) << file;
    StepClient c(port);
    // Logs in with the digest form, "E1:" and the SHA-256 of user and password run together, which
    // the broker takes in place of the plain password.
    EXPECT_TRUE(c.Login("ana", "E1:" + Veko::Utility::Sha256Hex("anatopsecret")));
    sim.Control("stop");

    // A second run over the same files refuses without --force, and keeps them with it.
    Vksim again;
    ASSERT_TRUE(again.Start({ "trade", "--clock", "manual", "--install-root", root }));
    // Start only tells that the process was spawned. The refusal shows as no READY line: the read
    // ends with an empty text.
    EXPECT_EQ(again.ReadLine(5s), "");
    Vksim forced;
    ASSERT_TRUE(forced.Start({ "trade", "--clock", "manual", "--install-root", root, "--force" }));
    forced.Ready("trade");
    // The forced run names no account, so "ana" can only stem from the first run's file, now kept
    // as the backup.
    EXPECT_NE(ReadFile(folder + "/TradeLogin.json.bak").find("ana"), std::string::npos);
}

// The ask of the first book level of a pushed quote record of `code`, or empty.
std::string PushedAsk(const sim::quote::testing::Packet& packet, const std::string& code)
{
    for (const auto& w : sim::quote::testing::WalkBatch(packet.body))
        if (w.fields.count(10) && w.fields.at(10) == code && !w.records.empty() && w.records[0].count(42))
            return w.records[0].at(42);
    // Nothing found gives an empty text, which the tests assert against before they turn the ask
    // into a number.
    return {};
}

TEST_F(TradeProcess, UnderTheQuoteSimulatorFillsAreAtTheQuotePushedAtThatTime)
{
    using namespace sim::quote::testing;
    Vksim sim;
    ASSERT_TRUE(sim.Start({ "quote", "--template", TemplatePath(), "--pump-ms", "0", "--clock", "manual",
                            "--trade-port", "0", "--trade-port-file", root + "/trade-port", "--account",
                            "demo:demo:8", "--install-root", root + "/install" }));
    // Each Ready call reads one line, so the calls must keep the order in which the process prints
    // them: quote, quotepush, trade. The initializers of one declaration run from left to right.
    const std::uint16_t port = sim.Ready("quote"), pushPort = sim.Ready("quotepush"), tradePort = sim.Ready("trade");
    EXPECT_EQ(std::stoi(ReadFile(root + "/trade-port")), tradePort);
    Json::Value installed;
    ASSERT_TRUE(ParseUtf8Json(ReadFile(root + "/install/Cfg/TradeMidware/TradeLogin.json"), installed));
    EXPECT_EQ(Field(installed, L"SvrAddr"), "127.0.0.1:" + std::to_string(tradePort));
    QuoteClient quotes(port);
    ASSERT_TRUE(quotes.Login());
    QuoteClient push(pushPort);
    // The push link is opened with the token of the quote login, so that login has to come first.
    ASSERT_EQ(push.Ask(180, "1=1|6=" + std::to_string(quotes.token) + "|10=1511|11 = 0").type, 180);
    push.Send(184, "1=1|2=2000|3=rb2705|7=1");
    const std::string ask = PushedAsk(push.Read(), "rb2705");
    ASSERT_FALSE(ask.empty());

    StepClient c(tradePort);
    ASSERT_TRUE(c.Login());
    std::vector<Json::Value> pushes;
    // The broker queues the answer to an order ahead of the order's pushes, so this call loses
    // none. The query after it collects all three.
    c.Answer(c.Send(6021, { Order("rb2705", '0', 1, "market") }));
    c.Answer(c.Send(6012), &pushes);
    ASSERT_EQ(pushes.size(), 3u);
    EXPECT_EQ(std::stod(Field(pushes[2][1u], L"114")), std::stod(ask));  // rb prices are whole yuan

    // A fixed price moves the pushed book and fills a resting order at the new ask.
    const int rest = std::stoi(ask) - 20;
    const std::string number = Field(c.Ask(6021, { Order("rb2705", '0', 1, std::to_string(rest)) })[1u], L"65");
    EXPECT_EQ(sim.Control("price rb2705 " + std::to_string(rest - 1)), "DONE price rb2705 " + std::to_string(rest - 1));
    EXPECT_EQ(PushedAsk(push.Read(), "rb2705"), std::to_string(rest));
    pushes.clear();
    c.Answer(c.Send(6012), &pushes);
    ASSERT_EQ(pushes.size(), 3u);  // "1", "3" and the fill
    EXPECT_EQ(Field(pushes[1][1u], L"156"), "3");
    EXPECT_EQ(Field(pushes[1][1u], L"65"), number);
    EXPECT_EQ(std::stoi(Field(pushes[2][1u], L"114")), rest);

    // The roll rolls both, and a drop without a user closes both links.
    const std::string day = Field(c.Ask(6011, { "{\"249\":\"demo\",\"58\":\"demo\"}" })[1u], L"75");
    EXPECT_EQ(sim.Control("roll"), "DONE roll");
    // The date is asked for again on the same link, which shows that a roll doesn't cut the
    // connection.
    EXPECT_GT(Field(c.Ask(6011, { "{\"249\":\"demo\",\"58\":\"demo\"}" })[1u], L"75"), day);
    EXPECT_EQ(sim.Book("demo")[L"trades"].size(), 0u);
    EXPECT_EQ(sim.Control("drop"), "DONE drop");
    EXPECT_TRUE(c.ClosedByPeer());
    EXPECT_EQ(quotes.Ask(1, "").type, -1);  // a live link would echo the heartbeat
}

TEST_F(TradeProcess, AnOptionOfTheChainFillsAtTheAskItsUnderlyingGivesIt)
{
    using namespace sim::quote::testing;
    Vksim sim;
    ASSERT_TRUE(sim.Start({ "quote", "--options", "--template", TemplatePath(), "--pump-ms", "0", "--clock", "manual",
                            "--trade-port", "0", "--account", "tester:PASSWORD:8" }));
    const std::uint16_t port = sim.Ready("quote"), pushPort = sim.Ready("quotepush"), tradePort = sim.Ready("trade");
    // A Tuesday morning well before the options expire.
    const std::string morning = "time " + std::to_string(sim::market::TimeOf(20261110, 600));
    ASSERT_EQ(sim.Control(morning), "DONE " + morning);
    QuoteClient quotes(port);
    ASSERT_TRUE(quotes.Login("tester", "PASSWORD"));
    QuoteClient push(pushPort);
    ASSERT_EQ(push.Ask(180, "1=1|6=" + std::to_string(quotes.token) + "|10=1511|11 = 0").type, 180);
    push.Send(184, "1=1|2=2000|3=au2704C600|7=1");
    const std::string ask = PushedAsk(push.Read(), "au2704C600");
    ASSERT_FALSE(ask.empty());
    char price[32];
    // The push gives the ask in hundredths and the order takes a decimal price: 1234 becomes
    // "12.34".
    std::snprintf(price, sizeof price, "%.2f", std::stoi(ask) / 100.0);

    StepClient c(tradePort);
    ASSERT_TRUE(c.Login("tester", "PASSWORD"));
    // The limit equals the ask exactly, which is enough for a buy to fill at once, so the book
    // already holds the trade when it is read next.
    const Json::Value answer = c.Ask(6021, { Order("au2704C600", '0', 1, price) });
    ASSERT_EQ(Field(answer[0u], L"1"), "0") << platform::WideToUtf8(answer.toStyledString());
    const Json::Value book = sim.Book("tester");
    ASSERT_EQ(book[L"trades"].size(), 1u);
    EXPECT_EQ(Field(book[L"trades"][0u], L"63"), "au2704C600");
    EXPECT_EQ(std::stod(Field(book[L"trades"][0u], L"114")), std::stod(price));
    EXPECT_EQ(book[L"orders"].size(), 1u);
}

}  // namespace
}  // namespace sim::trade::testing
