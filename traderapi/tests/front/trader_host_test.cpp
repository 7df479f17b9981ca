// vktraderhost as a user runs it: the staged program over the staged bridge, against the trade
// simulator's fronts in this process, its lines checked against the broker's own book.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
#include "host_process.h"
#include "trade/front/trade_front.h"

namespace traderapitest {
namespace {

using namespace std::chrono_literals;

constexpr const char* kHostPassword = "Xq7-Secret-Pw";

class TraderHostProcess : public sim::trade::testing::BrokerTest {
protected:
    void SetUp() override
    {
#if !VEKO_FRONT_TEST_KEY_MADE
        GTEST_SKIP() << "an operator's key is embedded: the build tree has no test pair";
#endif
        Start(sim::trade::testing::DefaultUniverse(), { { "trader", kHostPassword, 8 } });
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
        host = std::make_unique<HostProcess>(args);
        ASSERT_TRUE(host->Started());
    }

    std::string root;
    std::shared_ptr<const sim::trade::front::FrontPrivateKey> key;
    std::shared_ptr<sim::RequestLog> log;
    std::unique_ptr<sim::trade::front::TradeFront> fronts;
    std::unique_ptr<HostProcess> host;
};

TEST_F(TraderHostProcess, TheHostTradesCancelsAndListsWhatTheBrokersBookHoldsAndNeverShowsThePassword)
{
    ::unsetenv("VEKO_DEMO_PASSWORD");
    ASSERT_NO_FATAL_FAILURE(Run({ "--front", Front(), "--user", "trader" }));
    host->Write(kHostPassword);
    const std::string login = host->UntilStarting("OnRspUserLogin");
    ASSERT_EQ(Fields(login)["error"], "0") << login;
    EXPECT_EQ(Fields(login)["user"], "trader");

    // One lot at the ask fills; the exchange is given.
    const std::string ask = PriceOf("rb2701", BookNow("rb2701").ask[0]);
    const std::string filledRef = host->SendOrder("buy SHFE.rb2701 " + ask + " 1");
    ASSERT_FALSE(filledRef.empty());
    const std::string trade = host->UntilStarting("OnRtnTrade");
    ASSERT_FALSE(trade.empty()) << host->Transcript();
    EXPECT_EQ(Fields(trade)["ref"], filledRef);
    EXPECT_EQ(Fields(trade)["volume"], "1");
    EXPECT_DOUBLE_EQ(std::stod(Fields(trade)["price"]), std::stod(ask));

    // One at the lower limit rests until cancelled; the exchange is looked up.
    const std::string low = PriceOf("rb2701", BookNow("rb2701").lowerLimit);
    const std::string restingRef = host->SendOrder("buy rb2701 " + low + " 1");
    ASSERT_FALSE(restingRef.empty());
    const auto instrument = std::find_if(host->lines.begin(), host->lines.end(),
                                         [](const std::string& line) { return Starts(line, "OnRspQryInstrument "); });
    ASSERT_NE(instrument, host->lines.end());
    EXPECT_EQ(Fields(*instrument)["exchange"], "SHFE") << *instrument;
    ASSERT_FALSE(host->UntilOrderStatus(restingRef, "3").empty());
    host->Write("cancel " + restingRef);
    ASSERT_FALSE(host->UntilOrderStatus(restingRef, "5").empty());

    // The lists hold what the broker's book holds, each once.
    const Json::Value book = Book("trader");
    const auto orders = host->Query("orders", "OnRspQryOrder");
    const auto trades = host->Query("trades", "OnRspQryTrade");
    const auto positions = host->Query("positions", "OnRspQryInvestorPosition");
    const auto fund = host->Query("fund", "OnRspQryTradingAccount");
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

    host->Write("quit");
    EXPECT_FALSE(host->UntilStarting("OnRspUserLogout").empty());
    EXPECT_EQ(host->Wait(15s), 0);

    for (const std::string& line : host->lines) EXPECT_EQ(line.find(kHostPassword), std::string::npos) << line;
    for (const auto& entry : log->Snapshot()) {
        EXPECT_EQ(entry.text.find(kHostPassword), std::string::npos) << entry.text;
        for (const auto& [id, value] : entry.fields) EXPECT_EQ(value.find(kHostPassword), std::string::npos) << id;
    }
    std::ifstream file(root + "/requests.json");
    const std::string logged((std::istreambuf_iterator<char>(file)), {});
    EXPECT_FALSE(logged.empty());
    EXPECT_EQ(logged.find(kHostPassword), std::string::npos);
}

TEST_F(TraderHostProcess, BadLinesAreToldAndSkippedAndARefusedLoginEndsTheHost)
{
    ::setenv("VEKO_DEMO_PASSWORD", kHostPassword, 1);
    ASSERT_NO_FATAL_FAILURE(Run({ "--front", Front(), "--user", "trader" }));
    ASSERT_EQ(Fields(host->UntilStarting("OnRspUserLogin"))["error"], "0");
    for (const char* line : { "buy rb2701 nan 1", "sell rb2701 3500 0", "buy", "cancel 999", "jump", "orders now",
                              "buy nosuch 1 1" }) {
        SCOPED_TRACE(line);
        host->Write(line);
        EXPECT_FALSE(host->UntilStarting("error ").empty());
    }
    EXPECT_TRUE(Book("trader")[L"orders"].empty());
    host->CloseInput();
    EXPECT_FALSE(host->UntilStarting("OnRspUserLogout").empty());
    EXPECT_EQ(host->Wait(15s), 0);

    // A wrong password: the refusal's line, then the exit.
    ::setenv("VEKO_DEMO_PASSWORD", "wrong", 1);
    ASSERT_NO_FATAL_FAILURE(Run({ "--front", Front(), "--user", "trader" }));
    const std::string refused = host->UntilStarting("OnRspUserLogin");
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
