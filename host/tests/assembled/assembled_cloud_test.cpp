// The cloud end to end in the staged host: the quote simulator with the trade and cloud
// simulators beside it (`--trade-port --cloud-port --cloud-msg-port`, a cloud user with a fixed
// refresh token), the shipped tree, whose trade login sees the seat configuration the cloud
// simulator wrote, the cloud component ZRCloud with the quote transport's push session, and a
// user the terminal remembers from an earlier run, whose trade account the server has bound and
// whose price alarm the server fires.
#include <algorithm>
#include <map>
#include <sstream>

#include "../../../simulators/tests/cloud/cloud_client.h"
#include "AssembledHost.h"
#include "sdk/codec/scramble.h"
#include "sdk/util/JsonConvert.h"

namespace {

using namespace assembledhost;
namespace simcloud = sim::cloud;

constexpr const char* kPhone = "13800000001";
constexpr const char* kRefresh = "Refresh7";

class AssembledCloud : public AssembledTerminal {
protected:
    AssembledCloud()
    {
        m_accountKind = ":8";
        m_quoteExtra = { "--trade-port", "0", "--cloud-port", "0", "--cloud-port-file", (m_base / "cloud.port").string(),
                         "--cloud-msg-port", "0", "--user", std::string(kPhone) + ":secret-1:" + kRefresh, "--log-json",
                         Requests().string() };
    }

    fs::path Requests() const { return m_base / "requests.json"; }
    fs::path UserData() const { return m_base / "userdata"; }

    // The cloud's requests as the simulator logged them: "METHOD path?query", in order.
    std::vector<std::string> CloudRequests() const
    {
        std::vector<std::string> seen;
        std::istringstream lines(ReadFile(Requests()));
        for (std::string line; std::getline(lines, line);) {
            const Json::Value entry = ParseJsonText(platform::Utf8ToWide(line));
            if (entry[L"server"].asString() != L"cloud" || !entry[L"method"].isString()) continue;
            std::string text = platform::WideToUtf8(entry[L"method"].asString() + L" " + entry[L"path"].asString());
            std::string query;
            for (const Json::Value& pair : entry[L"query"])
                query += (query.empty() ? "?" : "&") + platform::WideToUtf8(pair[0u].asString() + L"=" + pair[1u].asString());
            seen.push_back(text + query);
        }
        return seen;
    }
    // A control line, once its DONE came.
    void SayDone(const std::string& line)
    {
        m_quote->Say(line);
        EXPECT_TRUE(Eventually([&] { return m_quote->Output().find("DONE " + line + "\n") != std::string::npos; }, 60s))
            << m_quote->Output();
    }
    // The notes the cloud simulator logged.
    std::vector<std::string> CloudNotes() const
    {
        std::vector<std::string> notes;
        std::istringstream lines(ReadFile(Requests()));
        for (std::string line; std::getline(lines, line);) {
            const Json::Value entry = ParseJsonText(platform::Utf8ToWide(line));
            if (entry[L"server"].asString() == L"cloud" && entry[L"note"].isString())
                notes.push_back(platform::WideToUtf8(entry[L"note"].asString()));
        }
        return notes;
    }
    // The bodies of the subscriptions of `type` (1 public, 2 private) that the cloud's message
    // port took, in order.
    std::vector<Json::Value> Subscriptions(int type) const
    {
        std::vector<Json::Value> bodies;
        std::istringstream lines(ReadFile(Requests()));
        for (std::string line; std::getline(lines, line);) {
            const Json::Value entry = ParseJsonText(platform::Utf8ToWide(line));
            if (entry[L"server"].asString() != L"push" || !entry[L"type"].isInt() || entry[L"type"].asInt() != type) continue;
            bodies.push_back(ParseJsonText(entry[L"text"].asString()));
        }
        return bodies;
    }
    // A message the cloud pushes: on the user's private channel, or the public one.
    void Push(bool personal, const std::string& id, const std::string& title, bool mustRead, const std::string& expiry = "")
    {
        std::string message = "{\"msg_type\":\"1\",\"msg_id\":\"" + id + "\",\"msg_title\":\"" + title +
                              "\",\"must_read\":\"" + (mustRead ? "1" : "0") + "\"";
        if (!expiry.empty()) message += ",\"expire_time\":\"" + expiry + "\"";
        SayDone("cloud inject {\"orgcode\":\"VKCLOUD\"," + std::string(personal ? "\"user_id\":\"100001\"," : "") +
                "\"message\":" + message + "}}");
    }
    // What a control line printed before its DONE.
    std::string Printed(const std::string& line)
    {
        const std::string done = "DONE " + line + "\n";
        m_quote->Say(line);
        std::string output;
        EXPECT_TRUE(Eventually([&] { return (output = m_quote->Output()).find(done) != std::string::npos; }, 60s));
        const std::size_t end = output.rfind(done);
        const std::size_t begin = output.rfind('\n', end - 2);
        return output.substr(begin == std::string::npos ? 0 : begin + 1, end - 1 - (begin == std::string::npos ? 0 : begin + 1));
    }
    // The trade account bound on the server, as the account manager would bind it; its id.
    std::int64_t BindOnServer(const simcloud::testing::CloudClient& client)
    {
        const auto login = client.LogIn(kPhone, "secret-1");
        const std::string key =
            client.Trade("POST", "//registration//detail", login, std::string("{\"mobile\":\"") + kPhone + "\"}")
                .Text(L"publicKey");
        const auto bound = client.Trade("POST", "//binding//detail", login,
                                        simcloud::testing::BindBody(simcloud::testing::EncryptedPassword(key, Password),
                                                                    User, "VKSIM01"));
        return bound.Json()[L"bindID"].asInt64();
    }
    // The store of a run that ended logged in, with the refresh token in clear as an earlier
    // version kept it.
    void RememberUser()
    {
        WriteFile(Root() / "Cfg" / "userpath.ini", "[PATH]\r\nuserdatapath=" + UserData().string() + "\r\n");
        WriteFile(UserData() / "ZRCloud" / "CloudAccountInfo.json",
                  std::string(R"({"Users":[{"CloudBrokerID":"VKCLOUD","Accounts":[{"loginName":")") + kPhone +
                      R"(","userId":"100001","token":"","rtoken":")" + kRefresh +
                      R"("}]}],"LastLogin":{"CloudBrokerID":"VKCLOUD","loginName":")" + kPhone + R"("},"AutoLogin":true})");
    }
};

TEST_F(AssembledCloud, ARememberedUserLogsInByTokenAndRebindsTheLoggedInTradeAccount)
{
    MakeTree(true);
    RememberUser();
    ASSERT_NO_FATAL_FAILURE(StartQuote(sim::market::TimeOf(m_day, 10 * 60)));
    ASSERT_TRUE(Eventually([&] { return fs::exists(m_base / "cloud.port") && fs::file_size(m_base / "cloud.port") > 0; }, 60s));
    const simcloud::testing::CloudClient client(std::uint16_t(std::atoi(ReadFile(m_base / "cloud.port").c_str())),
                                                ReadFile(Root() / "Cfg" / "CloudCA.pem"));
    const std::int64_t bindId = BindOnServer(client);
    ASSERT_GT(bindId, 0);
    const std::size_t before = CloudRequests().size();

    ASSERT_NO_FATAL_FAILURE(StartHost());
    EXPECT_TRUE(Is(Ask("login"), "server", "0"));
    StateWhen([&](Facts& f) { return Is(f, "status", "5"); });
    ASSERT_TRUE(Is(Ask("trade show"), "login", "1"));
    const Facts traded = Ask("trade login " + std::string(User) + " " + Password, 60s);
    ASSERT_TRUE(Is(traded, "trade", "1")) << Describe(traded);
    Ask("cloud start");

    // Token login, registration, the user's bindings, the trade account's, the re-sent binding.
    const std::string put = "PUT /trade//PC//VKCLOUD//binding//detail//" + std::to_string(bindId);
    ASSERT_TRUE(Eventually([&] {
        const auto seen = CloudRequests();
        return std::find(seen.begin(), seen.end(), put) != seen.end();
    }, 120s)) << ::testing::PrintToString(CloudRequests()) << m_host->Output();
    std::vector<std::string> chain;
    const std::vector<std::string> all = CloudRequests();
    for (std::size_t i = before; i < all.size(); ++i)
        if (all[i].find("//condition//") == std::string::npos) chain.push_back(all[i]);
    EXPECT_EQ(chain, (std::vector<std::string> {
                         "POST /cert//login",
                         "POST /trade//PC//VKCLOUD//registration//detail",
                         "GET /trade//PC//VKCLOUD//binding//list",
                         "GET /trade//PC//VKCLOUD//binding//list?account=tester&accountType=VKSIM&loginType=8&seatNum=VKSIM01",
                         put,
                     }));

    // The terminal holds the server's bindings; the re-sent password is the trade password.
    Facts state;
    ASSERT_TRUE(Eventually([&] { return Is(state = Ask("cloud state"), "bound", "1"); }, 60s)) << Describe(state);
    EXPECT_EQ(state["loggedin"], "1");
    EXPECT_EQ(state["bindings"], "1");
    EXPECT_EQ(state["bind" + std::to_string(bindId)], std::string(User) + ":VKSIM01");
    EXPECT_EQ(state["updated"], "1");
    Json::Value dump;
    ASSERT_TRUE(sim::ParseUtf8Json(Printed("cloud dump"), dump));
    ASSERT_EQ(dump[L"bindings"].size(), 1u);
    EXPECT_EQ(dump[L"bindings"][0u][L"bindID"].asInt64(), bindId);
    EXPECT_EQ(dump[L"bindings"][0u][L"account"].asString(), platform::Utf8ToWide(User));
    EXPECT_EQ(dump[L"bindings"][0u][L"seatGroup"].asString(), L"VKSIM01");
    EXPECT_EQ(dump[L"bindings"][0u][L"pwdCheck"].asString(), L"match");
    EXPECT_EQ(dump[L"bindings"][0u][L"modified"].asInt(), 1);
    // The bound account asks for its condition orders and gets its list: the server notes no 404.
    EXPECT_TRUE(Eventually([&] {
        const auto seen = CloudRequests();
        return std::any_of(seen.begin(), seen.end(), [](const std::string& r) {
            return r.rfind("GET /trade//PC//VKCLOUD//condition//list", 0) == 0;
        });
    }, 60s)) << ::testing::PrintToString(CloudRequests());
    for (const std::string& note : CloudNotes()) EXPECT_EQ(note.find("404"), std::string::npos) << note;

    // The push session logged in with the user's token: a private message reaches the terminal.
    const std::string inject = std::string("cloud inject {\"orgcode\":\"VKCLOUD\",\"user_id\":\"100001\",")
                             + "\"message\":{\"msg_type\":\"1\",\"content\":\"云消息\"}}";
    EXPECT_TRUE(Eventually([&] {
        m_quote->Say(inject);
        return Number(Ask("cloud state"), "pushed") > 0;
    }, 120s)) << m_host->Output();

    const std::string token = Ask("cloud state")["token"];
    ASSERT_EQ(token.size(), 32u);

    // A price alarm of the user fires on the line that reaches it; the push session gets its push.
    const auto values = m_model.Day("rb2705", m_day);
    ASSERT_TRUE(values);
    const int at = values->lowerLimit + (values->upperLimit - values->lowerLimit) / 2;
    SayDone("price rb2705 " + std::to_string(at + 10));
    const simcloud::testing::CloudClient::Login user { "0", "", "100001", token, "" };
    const auto added = client.Trade(
        "POST", "//condition//detail", user,
        simcloud::testing::AlarmAddBody(simcloud::testing::AlarmValue(
            simcloud::testing::AlarmLimit("PriceDownLimit", std::to_string(at)))));
    ASSERT_EQ(added.Text(L"code"), "0") << added.body;
    const std::string id = added.Text(L"conditionID");
    SayDone("price rb2705 " + std::to_string(at));
    Facts pushed;
    EXPECT_TRUE(Eventually([&] { return Is(pushed = Ask("cloud state"), "par", "24," + id); }, 60s)) << Describe(pushed);
    EXPECT_GE(Number(pushed, "tradepushed"), 1);
    QuitHost();
    const std::wstring scrambled = Veko::Utility::ScrambleText(
        platform::Utf8ToWide(Password).c_str(), int(std::strlen(Password)), platform::Utf8ToWide(User).c_str(),
        int(std::strlen(User)));
    const std::string secrets[] = { token, kRefresh, platform::WideToUtf8(scrambled) };
    for (const auto& entry : fs::recursive_directory_iterator(Root() / "log")) {
        if (!entry.is_regular_file()) continue;
        const std::string texts = LogTexts(entry.path());
        for (const std::string& secret : secrets) {
            EXPECT_EQ(texts.find(secret), std::string::npos) << entry.path() << " " << secret;
            EXPECT_EQ(texts.find(Utf16(secret)), std::string::npos) << entry.path() << " " << secret;
        }
    }
    // The store is written back with its tokens sealed.
    const std::string store = ReadFile(UserData() / "ZRCloud" / "CloudAccountInfo.json");
    EXPECT_NE(store.find("VKCLOUD"), std::string::npos);
    for (const std::string& secret : secrets) EXPECT_EQ(store.find(secret), std::string::npos) << secret;
}

// The cloud's conditions of type "3" in the dump, by number: status and the enabled price limit.
std::map<int, std::pair<std::string, double>> DumpedAlarms(const Json::Value& dump)
{
    std::map<int, std::pair<std::string, double>> alarms;
    for (const Json::Value& order : dump[L"conditions"]) {
        if (order[L"type"].asString() != L"3") continue;
        const Json::Value value = ParseJsonText(order[L"conditionValue"].asString());
        const Json::Value& limit = value[L"ConditionList"][0u][L"PriceUpLimit"];
        alarms[order[L"id"].asInt()] = { platform::WideToUtf8(order[L"status"].asString()), limit[L"Value"].asDouble() };
    }
    return alarms;
}

// The probe's "orders=ID:STATUS:VALUE,...": by number, and whether a number came twice.
std::map<int, std::pair<std::string, double>> HeldAlarms(const std::string& text, bool& twice)
{
    std::map<int, std::pair<std::string, double>> alarms;
    twice = false;
    std::istringstream entries(text);
    for (std::string entry; std::getline(entries, entry, ',');) {
        const std::size_t first = entry.find(':'), second = entry.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        const int id = std::atoi(entry.substr(0, first).c_str());
        twice |= alarms.count(id) != 0;
        alarms[id] = { entry.substr(first + 1, second - first - 1), std::atof(entry.substr(second + 1).c_str()) };
    }
    return alarms;
}

// Price alarms added through the tools' instruction, 45 of them, come back page by page after
// a restart's token login, equal to what the server holds; a price line across one fires it
// through the push session; switching alarms off stops every running one on the server.
TEST_F(AssembledCloud, AlarmsAddedInTheTerminalComeBackAfterARestartFireAndStop)
{
    MakeTree(true);
    RememberUser();
    ASSERT_NO_FATAL_FAILURE(StartQuote(sim::market::TimeOf(m_day, 10 * 60)));
    const auto values = m_model.Day("rb2705", m_day);
    ASSERT_TRUE(values);
    const int base = values->lowerLimit + (values->upperLimit - values->lowerLimit) / 2;
    SayDone("price rb2705 " + std::to_string(base));
    const auto start = [&] {
        ASSERT_NO_FATAL_FAILURE(StartHost());
        EXPECT_TRUE(Is(Ask("login"), "server", "0"));
        StateWhen([&](Facts& f) { return Is(f, "status", "5"); });
        Ask("tables");
        Ask("cloud start");
        Facts state;
        ASSERT_TRUE(Eventually([&] { return Is(state = Ask("cloud state"), "loggedin", "1"); }, 120s)) << Describe(state);
    };
    ASSERT_NO_FATAL_FAILURE(start());

    // Alarm i above the price by i + 1 ticks: a line one tick over the first reaches it alone.
    for (int i = 0; i < 45; ++i) Ask("alarm add 2000 rb2705 1 " + std::to_string(base + 10 * (i + 1)));
    Json::Value dump;
    ASSERT_TRUE(Eventually([&] {
        dump = Json::Value();
        return sim::ParseUtf8Json(Printed("cloud dump"), dump) && DumpedAlarms(dump).size() == 45;
    }, 120s)) << Printed("cloud dump");
    Facts held;
    EXPECT_TRUE(Eventually([&] { return Number(held = Ask("alarm list"), "count") == 45; }, 120s)) << Describe(held);

    // A restart: the token login asks for the list from page 0 and rebuilds it whole.
    QuitHost();
    const std::size_t before = CloudRequests().size();
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(Eventually([&] { return Number(held = Ask("alarm list"), "count") == 45; }, 120s)) << Describe(held);
    std::vector<std::string> pages;
    const auto all = CloudRequests();
    for (std::size_t i = before; i < all.size(); ++i)
        if (all[i].find("//condition//list") != std::string::npos) pages.push_back(all[i].substr(all[i].find('?')));
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.front(), "?start=0&size=20&type=3&bindid=-1");
    ASSERT_TRUE(sim::ParseUtf8Json(Printed("cloud dump"), dump));
    bool twice = true;
    EXPECT_EQ(HeldAlarms(held["orders"], twice), DumpedAlarms(dump));
    EXPECT_FALSE(twice) << held["orders"];

    // The push session is in once a private message reaches the terminal; the server keeps no
    // push for a user it does not see.
    const std::string inject = std::string("cloud inject {\"orgcode\":\"VKCLOUD\",\"user_id\":\"100001\",")
                             + "\"message\":{\"msg_type\":\"1\",\"content\":\"云消息\"}}";
    ASSERT_TRUE(Eventually([&] {
        m_quote->Say(inject);
        return Number(Ask("cloud state"), "pushed") > 0;
    }, 120s)) << m_host->Output();

    // The price one tick over the first alarm: it alone fires, with its reason.
    const auto dumped = DumpedAlarms(dump);
    const int first = dumped.begin()->first;
    SayDone("price rb2705 " + std::to_string(base + 11));
    Facts fired;
    ASSERT_TRUE(Eventually([&] { return Number(fired = Ask("alarm list"), "fired") >= 1; }, 120s))
        << Describe(fired) << "\n" << Describe(Ask("cloud state")) << "\n" << Printed("cloud dump");
    EXPECT_EQ(fired["firedid"], std::to_string(first));
    EXPECT_EQ(fired["firedstatus"], "24");
    EXPECT_NE(fired["firednote"].find("价格上限"), std::string::npos) << fired["firednote"];

    // Off: every running alarm stops on the server; the fired one stays fired.
    Ask("alarm switch off");
    ASSERT_TRUE(Eventually([&] {
        if (!sim::ParseUtf8Json(Printed("cloud dump"), dump)) return false;
        for (const auto& [id, alarm] : DumpedAlarms(dump))
            if (alarm.first == "22") return false;
        return true;
    }, 120s)) << Printed("cloud dump");
    for (const auto& [id, alarm] : DumpedAlarms(dump)) EXPECT_EQ(alarm.first, id == first ? "24" : "23") << id;
    QuitHost();
}

// How many message viewers the unattended host reported, by the caption they showed.
std::size_t Viewers(const std::string& output, const std::string& title)
{
    std::size_t n = 0;
    for (std::size_t at = output.find("[" + title + "]"); at != std::string::npos; at = output.find("[" + title + "]", at + 1)) ++n;
    return n;
}

// A run that received a public and two private messages ends; the next start logs in by
// token, opens the viewer once on the newest message still unexpired, and the push session
// subscribes from the last public and private ids the first run kept.
TEST_F(AssembledCloud, ARestartShowsTheNewestUnexpiredMessageOnceAndSubscribesFromTheLastIds)
{
    MakeTree(true);
    RememberUser();
    ASSERT_NO_FATAL_FAILURE(StartQuote(sim::market::TimeOf(m_day, 10 * 60)));
    const auto start = [&] {
        ASSERT_NO_FATAL_FAILURE(StartHost());
        EXPECT_TRUE(Is(Ask("login"), "server", "0"));
        StateWhen([&](Facts& f) { return Is(f, "status", "5"); });
        Ask("cloud start");
        Facts state;
        ASSERT_TRUE(Eventually([&] { return Is(state = Ask("cloud state"), "loggedin", "1"); }, 120s)) << Describe(state);
    };
    const auto subscribed = [&](std::size_t times) {
        const auto user = [](const Json::Value& body) { return body[L"user_id"].asString() == L"100001"; };
        return Eventually([&] {
            const auto bodies = Subscriptions(2);
            return std::size_t(std::count_if(bodies.begin(), bodies.end(), user)) >= times;
        }, 120s);
    };
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(subscribed(1)) << ReadFile(Requests());

    // Each must-read message opens the viewer on the newest stored one; the last one is not
    // must-read and expires before the restart.
    Push(false, "m-0001", "停机公告", true);
    ASSERT_TRUE(Eventually([&] { return Viewers(m_host->Output(), "停机公告") == 1; }, 60s)) << m_host->Output();
    Push(true, "m-0002", "私人通知", true);
    ASSERT_TRUE(Eventually([&] { return Viewers(m_host->Output(), "私人通知") == 1; }, 60s)) << m_host->Output();
    const std::string expiry = sim::LocalTimeText(std::time(nullptr) + 30);
    Push(true, "m-0003", "即将过期", false, expiry);
    ASSERT_TRUE(Eventually([&] { return Number(Ask("cloud state"), "pushed") == 3; }, 60s));
    QuitHost();
    EXPECT_EQ(Viewers(m_host->Output(), "即将过期"), 0u) << m_host->Output();
    const std::string kept = ReadFile(UserData() / "ZRCloud" / "CloudMsgs.json");
    EXPECT_NE(kept.find("m-0003"), std::string::npos) << kept;

    ASSERT_TRUE(Eventually([&] { return sim::LocalTimeText(std::time(nullptr)) > expiry; }, 60s));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(subscribed(2)) << ReadFile(Requests());
    const Json::Value publicSub = Subscriptions(1).back();
    EXPECT_EQ(publicSub[L"method"].asString(), L"1");
    EXPECT_EQ(publicSub[L"last_msg_id"].asString(), L"m-0001");
    const Json::Value privateSub = Subscriptions(2).back();
    EXPECT_EQ(privateSub[L"method"].asString(), L"1");
    EXPECT_EQ(privateSub[L"last_msg_id"].asString(), L"m-0003");
    // A later push on the same channel comes after anything the subscription resumed.
    Push(true, "m-0004", "稍后消息", false);
    ASSERT_TRUE(Eventually([&] { return Number(Ask("cloud state"), "pushed") >= 1; }, 60s));
    EXPECT_TRUE(Eventually([&] { return Viewers(m_host->Output(), "私人通知") >= 1; }, 60s)) << m_host->Output();
    const std::string second = m_host->Output();
    EXPECT_EQ(Number(Ask("cloud state"), "pushed"), 1) << "the subscription resumed messages the first run had";
    EXPECT_EQ(Viewers(second, "私人通知"), 1u) << second;
    EXPECT_EQ(Viewers(second, "停机公告"), 0u) << second;
    EXPECT_EQ(Viewers(second, "即将过期"), 0u) << second;
    const std::string token = Ask("cloud state")["token"];
    ASSERT_EQ(token.size(), 32u);
    QuitHost();
    // The message port's log masks the token the subscriptions carry; the store seals it.
    for (const fs::path& file : { Requests(), UserData() / "ZRCloud" / "CloudAccountInfo.json" }) {
        const std::string text = ReadFile(file);
        EXPECT_EQ(text.find(token), std::string::npos) << file;
        EXPECT_EQ(text.find(kRefresh), std::string::npos) << file;
    }
}

// A filled smart order with a position stop: its re-order registers one stop-loss condition order
// of the bound trade account with the cloud, a closing sell of the bought lot, and no second one.
TEST_F(AssembledCloud, AFilledBuyWithAPositionStopRegistersOneClosingConditionOrder)
{
    MakeTree(true);
    RememberUser();
    std::int64_t now = sim::market::TimeOf(m_day, 10 * 60);
    ASSERT_NO_FATAL_FAILURE(StartQuote(now));
    ASSERT_TRUE(Eventually([&] { return fs::exists(m_base / "cloud.port") && fs::file_size(m_base / "cloud.port") > 0; }, 60s));
    const simcloud::testing::CloudClient client(std::uint16_t(std::atoi(ReadFile(m_base / "cloud.port").c_str())),
                                                ReadFile(Root() / "Cfg" / "CloudCA.pem"));
    const std::int64_t bindId = BindOnServer(client);
    ASSERT_GT(bindId, 0);
    ASSERT_NO_FATAL_FAILURE(StartHost());
    EXPECT_TRUE(Is(Ask("login"), "server", "0"));
    StateWhen([&](Facts& f) { return Is(f, "status", "5"); });
    EXPECT_GT(Number(Ask("tables", 180s), "markets"), 0);
    Ask("subscribe 2000 rb2705");
    ASSERT_TRUE(Eventually([&] {
        SetClock(now += 500);
        return Number(Ask("state 2000 rb2705"), "pushes") > 1;
    }, 60s));
    ASSERT_TRUE(Is(Ask("trade show"), "login", "1"));
    const Facts traded = Ask("trade login " + std::string(User) + " " + Password, 60s);
    ASSERT_TRUE(Is(traded, "trade", "1")) << Describe(traded);
    Ask("cloud start");
    Facts state;
    ASSERT_TRUE(Eventually([&] { return Is(state = Ask("cloud state"), "bound", "1"); }, 120s)) << Describe(state);
    ASSERT_TRUE(Eventually([&] { return Is(Ask("trade check 2000 rb2705"), "can", "1"); }, 60s));

    const Facts placed = Ask("trade smart2 rb2705 SHFE 1 0 0 stop");
    ASSERT_NE(placed.at("action").find("ActionID"), std::string::npos) << Describe(placed);
    const auto stops = [&] {
        std::vector<Json::Value> found;
        Json::Value dump;
        if (!sim::ParseUtf8Json(Printed("cloud dump"), dump)) return found;
        for (const Json::Value& order : dump[L"conditions"])
            if (order[L"type"].asString() == L"2") found.push_back(order);
        return found;
    };
    std::vector<Json::Value> found;
    ASSERT_TRUE(Eventually([&] {
        SetClock(now += 500);
        return !(found = stops()).empty();
    }, 120s)) << Printed("cloud dump");
    // The clock moves on and the accounts refresh: still the one.
    for (int round = 0; round < 6; ++round) SetClock(now += 500);
    Ask("trade refresh");
    found = stops();
    ASSERT_EQ(found.size(), 1u) << Printed("cloud dump");
    EXPECT_EQ(found[0][L"subType"].asString(), L"a");
    EXPECT_EQ(found[0][L"bindId"].asInt64(), bindId);
    const Json::Value value = ParseJsonText(found[0][L"conditionValue"].asString());
    const Json::Value& closing = value[L"OrderAction"][L"SmartOrder"][L"Order"];
    EXPECT_EQ(closing[L"Direction"].asString(), L"1") << found[0][L"conditionValue"].asString();
    EXPECT_EQ(closing[L"OffsetFlag"].asString(), L"6");
    EXPECT_EQ(closing[L"Volume"].asInt(), 1);
    EXPECT_EQ(value[L"Contracts"][0u][L"ContractCode"].asString(), L"rb2705");
    QuitHost();
}

}  // namespace
