// The order road as a user drives it: vktraderhost over the staged bridge against `vksim quote`
// with a trade front, both as programs. Every figure the host prints is checked against the
// simulator's own book, across a dropped front and the login that follows.
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "broker_fixture.h"
#include "front_client.h"
#include "host_process.h"
#include "trade/step_fields.h"
#include "trade/vksim_driver.h"

namespace traderapitest {
namespace {

using sim::trade::testing::Cents;
using sim::trade::testing::FrontClient;
using sim::trade::testing::Text;
namespace step = sim::trade::step;

constexpr const char* kRoadPassword = "Rd5-Hidden-Pw";

class TraderHostOverVksim : public ::testing::Test {
protected:
    void SetUp() override
    {
#if !VEKO_FRONT_TEST_KEY_MADE
        GTEST_SKIP() << "an operator's key is embedded: the build tree has no test pair";
#endif
        char folder[] = "/tmp/vktraderhostsimXXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        root = folder;
        ASSERT_TRUE(sim.Start({ "quote", "--template", std::string(VEKO_SOURCE_DIR) + "/quotecom/cfg/vktransclnt.xml",
                                "--pump-ms", "0", "--clock", "manual", "--front-port", "0", "--front-port-file",
                                root + "/fronts", "--front-key", FRONT_TEST_KEY_PEM, "--log-json", root + "/log.json",
                                "--account", std::string("trader:") + kRoadPassword + ":8" }));
        sim.Ready("quote");
        sim.Ready("quotepush");
        frontPort = sim.Ready("front");
        ASSERT_NE(frontPort, 0);
    }
    void TearDown() override
    {
        host.reset();
        if (!root.empty()) std::filesystem::remove_all(root);
    }

    // The day's book of rb2705 as the front tells any logged-in client: ask and lower limit.
    std::pair<std::string, std::string> AskAndLowerLimit()
    {
        EVP_PKEY* key = sim::trade::testing::PublicKeyOfDer(sim::trade::testing::ReadBytesOf(FRONT_TEST_KEY_DER));
        EXPECT_NE(key, nullptr);
        FrontClient client(frontPort);
        EXPECT_EQ(client.Hello(key).value_or(""), "VKTS");
        EVP_PKEY_free(key);
        EXPECT_FALSE(client.Login("trader", kRoadPassword).empty());
        const auto depth = client.Ask(6017, { "trader", "", "SHFE", "rb2705" });
        EXPECT_EQ(depth.size(), 1u);
        if (depth.empty()) return {};
        return { depth[0][29], depth[0][21] };
    }

    std::string root;
    sim::trade::testing::Vksim sim;
    std::uint16_t frontPort { 0 };
    std::unique_ptr<HostProcess> host;
};

TEST_F(TraderHostOverVksim, FillsAndCancelsAddUpToTheBooksFiguresAndADroppedFrontListsEachOrderAndTradeOnce)
{
    const auto [ask, lowerLimit] = AskAndLowerLimit();
    ASSERT_FALSE(ask.empty());
    ASSERT_NE(ask, "0");
    ::setenv("VEKO_DEMO_PASSWORD", kRoadPassword, 1);
    host = std::make_unique<HostProcess>(
        std::vector<std::string> { "--front", "tcp://127.0.0.1:" + std::to_string(frontPort), "--user", "trader" });
    ::unsetenv("VEKO_DEMO_PASSWORD");
    ASSERT_TRUE(host->Started());
    // The login does an RSA hello and a key exchange first: slow on a loaded machine.
    ASSERT_EQ(Fields(host->UntilStarting("OnRspUserLogin", 60s))["error"], "0") << host->Transcript();
    const auto fundBefore = host->Query("fund", "OnRspQryTradingAccount");
    ASSERT_EQ(fundBefore.size(), 1u);

    // A buy at the ask: the order's pushes, then its trade at the ask.
    const std::string filled = host->SendOrder("buy SHFE.rb2705 " + ask + " 1");
    ASSERT_FALSE(filled.empty());
    const std::string trade = host->UntilStarting("OnRtnTrade ");
    ASSERT_FALSE(trade.empty()) << host->Transcript();
    EXPECT_EQ(Fields(trade)["ref"], filled);
    EXPECT_DOUBLE_EQ(std::stod(Fields(trade)["price"]), std::stod(ask));
    ASSERT_FALSE(host->UntilOrderStatus(filled, "0").empty());
    const auto held = host->Query("positions", "OnRspQryInvestorPosition");
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(Fields(held[0])["position"], "1");
    const auto fundAfter = host->Query("fund", "OnRspQryTradingAccount");
    ASSERT_EQ(fundAfter.size(), 1u);
    const double margin = std::stod(Fields(fundAfter[0])["margin"]);
    const double commission = std::stod(Fields(fundAfter[0])["commission"]);
    EXPECT_GT(margin, 0);
    EXPECT_GT(commission, 0);
    EXPECT_NEAR(std::stod(Fields(fundBefore[0])["available"]) - std::stod(Fields(fundAfter[0])["available"]),
                margin + commission, 0.005);

    // A buy at the lower limit rests until cancelled.
    const std::string resting = host->SendOrder("buy SHFE.rb2705 " + lowerLimit + " 1");
    ASSERT_FALSE(resting.empty());
    ASSERT_FALSE(host->UntilOrderStatus(resting, "3").empty());
    host->Write("cancel " + resting);
    ASSERT_FALSE(host->UntilOrderStatus(resting, "5").empty());

    // The front drops; the host logs in again by itself.
    const std::size_t beforeDrop = host->lines.size();
    ASSERT_EQ(sim.Control("front drop"), "DONE front drop");
    ASSERT_FALSE(host->UntilStarting("OnFrontDisconnected").empty());
    ASSERT_EQ(Fields(host->UntilStarting("OnRspUserLogin", 30s))["error"], "0");
    const auto orders = host->Query("orders", "OnRspQryOrder");
    const auto trades = host->Query("trades", "OnRspQryTrade");

    const Json::Value book = sim.Book("trader");
    ASSERT_EQ(book[L"orders"].size(), 2u);
    ASSERT_EQ(book[L"trades"].size(), 1u);
    ASSERT_EQ(orders.size(), 2u);
    std::set<std::string> refs;
    for (const std::string& line : orders) refs.insert(Fields(line)["ref"]);
    EXPECT_EQ(refs, (std::set<std::string> { filled, resting }));
    ASSERT_EQ(trades.size(), 1u);
    EXPECT_EQ(Fields(trades[0])["trade"], Fields(trade)["trade"]);
    EXPECT_EQ(Fields(trades[0])["trade"], Text(book[L"trades"][0u], step::kTradeNo));

    // Pushed trades add up to the position, none twice, none pushed again after the new login.
    int lots = 0;
    std::set<std::string> pushedTrades;
    for (std::size_t i = 0; i < host->lines.size(); ++i) {
        if (!Starts(host->lines[i], "OnRtnTrade ")) continue;
        EXPECT_LT(i, beforeDrop) << host->lines[i];
        EXPECT_TRUE(pushedTrades.insert(Fields(host->lines[i])["trade"]).second) << host->lines[i];
        lots += std::stoi(Fields(host->lines[i])["volume"]);
    }
    ASSERT_EQ(book[L"positions"].size(), 1u);
    EXPECT_EQ(std::to_string(lots), Text(book[L"positions"][0u], step::kPositionVolume));
    EXPECT_EQ(std::llround(std::stod(Fields(fundAfter[0])["available"]) * 100) > 0, true);
    EXPECT_EQ(Cents(book[L"fund"], step::kFundAvailable), std::llround(std::stod(Fields(fundAfter[0])["available"]) * 100));

    host->Write("quit");
    EXPECT_FALSE(host->UntilStarting("OnRspUserLogout").empty());
    EXPECT_EQ(host->Wait(), 0);
    for (const std::string& line : host->lines) EXPECT_EQ(line.find(kRoadPassword), std::string::npos) << line;
    std::ifstream log(root + "/log.json");
    const std::string logged((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(logged.find("6021"), std::string::npos) << "the order is not in the simulator's log";
    EXPECT_EQ(logged.find(kRoadPassword), std::string::npos);
}

}  // namespace
}  // namespace traderapitest
