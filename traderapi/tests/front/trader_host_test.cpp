// vktraderhost as a user runs it: the staged program over the staged bridge, against the trade
// simulator's fronts in this process, its lines checked against the broker's own book.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "broker_fixture.h"
#include "common/request_log.h"
#include "push/spawned_vksim.h"
#include "trade/front/trade_front.h"

namespace traderapitest {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPassword = "Xq7-Secret-Pw";

// The key=value words of a line after its first word.
std::map<std::string, std::string> Fields(const std::string& line)
{
    std::map<std::string, std::string> fields;
    std::istringstream in(line);
    std::string word;
    in >> word;
    while (in >> word)
        if (const auto equals = word.find('='); equals != std::string::npos)
            fields[word.substr(0, equals)] = word.substr(equals + 1);
    return fields;
}

class TraderHostProcess : public sim::trade::testing::BrokerTest {
protected:
    void SetUp() override
    {
#if !VEKO_FRONT_TEST_KEY_MADE
        GTEST_SKIP() << "an operator's key is embedded: the build tree has no test pair";
#endif
        Start(sim::trade::testing::DefaultUniverse(), { { "trader", kPassword, 8 } });
        char folder[] = "/tmp/vktraderhostXXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        root = folder;
        log = std::make_shared<sim::RequestLog>();
        ASSERT_TRUE(log->SetJsonLines(root + "/requests.json"));
        key = sim::trade::front::FrontPrivateKey::Load(FRONT_TEST_KEY_PEM, nullptr);
        ASSERT_TRUE(key);
        sim::trade::front::FrontSettings settings;
        settings.segmentPauseMs = 5;
        fronts = std::make_unique<sim::trade::front::TradeFront>(broker, clock, key, log, settings);
        ASSERT_TRUE(fronts->Start({ 0 }));
    }
    void TearDown() override
    {
        host.reset();
        fronts.reset();
        BrokerTest::TearDown();
        if (!root.empty()) std::filesystem::remove_all(root);
    }

    std::string Front() const { return "tcp://127.0.0.1:" + std::to_string(fronts->Ports().at(0)); }

    void Run(const std::vector<std::string>& args)
    {
        host = std::make_unique<simtest::SpawnedProgram>(simtest::StagedProgram("vktraderhost"), args);
        ASSERT_TRUE(host->Started());
    }
    // Lines until one satisfies `wanted`, which is returned; empty at the deadline.
    std::string Until(const std::function<bool(const std::string&)>& wanted, std::chrono::milliseconds deadline = 15s)
    {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < end) {
            const std::string line = host->ReadLine(200ms);
            if (line.empty()) continue;
            lines.push_back(line);
            if (wanted(line)) return line;
        }
        return {};
    }
    std::string UntilStarting(const std::string& prefix, std::chrono::milliseconds deadline = 15s)
    {
        return Until([&](const std::string& line) { return line.rfind(prefix, 0) == 0; }, deadline);
    }
    // A command, and its lines until the last answer of `answer`.
    std::vector<std::string> Query(const std::string& command, const std::string& answer)
    {
        const std::size_t first = lines.size();
        host->Write(command + "\n");
        EXPECT_FALSE(Until([&](const std::string& line) {
                         return line.rfind(answer, 0) == 0 && line.find(" last=1") != std::string::npos;
                     }).empty())
            << command;
        std::vector<std::string> answers;
        for (std::size_t i = first; i < lines.size(); ++i)
            if (lines[i].rfind(answer + " ", 0) == 0) answers.push_back(lines[i]);
        return answers;
    }

    std::string root;
    std::shared_ptr<const sim::trade::front::FrontPrivateKey> key;
    std::shared_ptr<sim::RequestLog> log;
    std::unique_ptr<sim::trade::front::TradeFront> fronts;
    std::unique_ptr<simtest::SpawnedProgram> host;
    std::vector<std::string> lines;
};

TEST_F(TraderHostProcess, TheHostTradesCancelsAndListsWhatTheBrokersBookHoldsAndNeverShowsThePassword)
{
    ::unsetenv("VEKO_DEMO_PASSWORD");
    ASSERT_NO_FATAL_FAILURE(Run({ "--front", Front(), "--user", "trader" }));
    host->Write(std::string(kPassword) + "\n");
    const std::string login = UntilStarting("OnRspUserLogin");
    ASSERT_EQ(Fields(login)["error"], "0") << login;
    EXPECT_EQ(Fields(login)["user"], "trader");

    // One lot at the ask fills; the exchange is given.
    const std::string ask = PriceOf("rb2701", BookNow("rb2701").ask[0]);
    host->Write("buy SHFE.rb2701 " + ask + " 1\n");
    const std::string sent = UntilStarting("sent ref=");
    ASSERT_FALSE(sent.empty());
    const std::string filledRef = Fields("x " + sent.substr(5))["ref"];
    const std::string trade = UntilStarting("OnRtnTrade");
    ASSERT_FALSE(trade.empty());
    EXPECT_EQ(Fields(trade)["ref"], filledRef);
    EXPECT_EQ(Fields(trade)["volume"], "1");
    EXPECT_DOUBLE_EQ(std::stod(Fields(trade)["price"]), std::stod(ask));

    // One at the lower limit rests until cancelled; the exchange is looked up.
    const std::string low = PriceOf("rb2701", BookNow("rb2701").lowerLimit);
    host->Write("buy rb2701 " + low + " 1\n");
    const std::string instrument = UntilStarting("OnRspQryInstrument");
    EXPECT_EQ(Fields(instrument)["exchange"], "SHFE") << instrument;
    const std::string restingSent = UntilStarting("sent ref=");
    const std::string restingRef = Fields("x " + restingSent.substr(5))["ref"];
    ASSERT_FALSE(restingRef.empty());
    ASSERT_FALSE(Until([&](const std::string& line) {
                     return line.rfind("OnRtnOrder", 0) == 0 && Fields(line)["ref"] == restingRef && Fields(line)["status"] == "3";
                 }).empty());
    host->Write("cancel " + restingRef + "\n");
    ASSERT_FALSE(Until([&](const std::string& line) {
                     return line.rfind("OnRtnOrder", 0) == 0 && Fields(line)["ref"] == restingRef && Fields(line)["status"] == "5";
                 }).empty());

    // The lists hold what the broker's book holds, each once.
    const Json::Value book = Book("trader");
    const auto orders = Query("orders", "OnRspQryOrder");
    const auto trades = Query("trades", "OnRspQryTrade");
    const auto positions = Query("positions", "OnRspQryInvestorPosition");
    const auto fund = Query("fund", "OnRspQryTradingAccount");
    ASSERT_EQ(orders.size(), book[L"orders"].size());
    ASSERT_EQ(orders.size(), 2u);
    std::map<std::string, std::string> statusByRef;
    for (const std::string& line : orders) statusByRef[Fields(line)["ref"]] = Fields(line)["status"];
    EXPECT_EQ(statusByRef[filledRef], "0");
    EXPECT_EQ(statusByRef[restingRef], "5");
    ASSERT_EQ(trades.size(), book[L"trades"].size());
    ASSERT_EQ(trades.size(), 1u);
    EXPECT_EQ(Fields(trades[0])["trade"], Fields(trade)["trade"]);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(Fields(positions[0])["position"], "1");
    EXPECT_EQ(Fields(positions[0])["direction"], "2");
    ASSERT_EQ(fund.size(), 1u);
    EXPECT_EQ(std::llround(std::stod(Fields(fund[0])["available"]) * 100),
              sim::trade::testing::Cents(book[L"fund"], sim::trade::step::kFundAvailable));

    host->Write("quit\n");
    EXPECT_FALSE(UntilStarting("OnRspUserLogout").empty());
    EXPECT_EQ(host->Wait(15s), 0);

    for (const std::string& line : lines) EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
    for (const auto& entry : log->Snapshot()) {
        EXPECT_EQ(entry.text.find(kPassword), std::string::npos) << entry.text;
        for (const auto& [id, value] : entry.fields) EXPECT_EQ(value.find(kPassword), std::string::npos) << id;
    }
    std::ifstream file(root + "/requests.json");
    const std::string logged((std::istreambuf_iterator<char>(file)), {});
    EXPECT_FALSE(logged.empty());
    EXPECT_EQ(logged.find(kPassword), std::string::npos);
}

TEST_F(TraderHostProcess, BadLinesAreToldAndSkippedAndARefusedLoginEndsTheHost)
{
    ::setenv("VEKO_DEMO_PASSWORD", kPassword, 1);
    ASSERT_NO_FATAL_FAILURE(Run({ "--front", Front(), "--user", "trader" }));
    ASSERT_EQ(Fields(UntilStarting("OnRspUserLogin"))["error"], "0");
    for (const char* line : { "buy rb2701 nan 1", "sell rb2701 3500 0", "buy", "cancel 999", "jump", "orders now",
                              "buy nosuch 1 1" }) {
        SCOPED_TRACE(line);
        host->Write(std::string(line) + "\n");
        EXPECT_FALSE(UntilStarting("error ").empty());
    }
    EXPECT_TRUE(Book("trader")[L"orders"].empty());
    host->CloseInput();
    EXPECT_FALSE(UntilStarting("OnRspUserLogout").empty());
    EXPECT_EQ(host->Wait(15s), 0);

    // A wrong password: the refusal's line, then the exit.
    ::setenv("VEKO_DEMO_PASSWORD", "wrong", 1);
    lines.clear();
    ASSERT_NO_FATAL_FAILURE(Run({ "--front", Front(), "--user", "trader" }));
    const std::string refused = UntilStarting("OnRspUserLogin");
    EXPECT_NE(Fields(refused)["error"], "0") << refused;
    EXPECT_EQ(host->Wait(15s), 1);
    ::unsetenv("VEKO_DEMO_PASSWORD");

    // Options without a front or a user are refused before anything starts.
    for (const auto& args : std::vector<std::vector<std::string>> { { "--user", "trader" }, { "--front", Front() },
                                                                     { "--front", Front(), "--user" },
                                                                     { "--password", "x" } }) {
        ASSERT_NO_FATAL_FAILURE(Run(args));
        EXPECT_EQ(host->Wait(10s), 2);
    }
}

}  // namespace
}  // namespace traderapitest
