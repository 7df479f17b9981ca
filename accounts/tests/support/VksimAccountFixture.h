// A broker account logged in to a trade simulator on 127.0.0.1 through the staged trade-API
// stand-in and the real manager, user "ana", the simulator's clock moved by the test; the
// simulator's control lines and its own record of the account ("book ana").
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "../entity/online_account_support.h"
#include "TradeSimAddress.h"
#include "common/AccountMessages.h"
#include "sdk/util/JsonConvert.h"

namespace accounttest {

// Account: the kind logged in, OnlineAccount (requests recorded, not sent) unless a test needs
// the real request road.
template <class Account>
class VksimAccountFixtureOf : public ::testing::Test {
protected:
    static constexpr long long Morning = 1799143200000;  // 2027-01-05 10:00 in exchange milliseconds

    void SetUp() override
    {
        ASSERT_TRUE(sim.Started());
        std::string ready;
        const std::wstring address = ReadTradeAddress(sim, ready);
        ASSERT_FALSE(address.empty()) << ready;
        Control("time " + std::to_string(Morning));
        account->GetTradeApi().SetLibrary(TradeApiAccount::StandIn, L"");
        stage.manager->AddEntityAccount(account, Veko::Account::NewEAccountID());
        ASSERT_TRUE(account->Open());
        Json::Value login = ParseJsonText(LR"([{}, {"67": "8", "53": "b1", "249": "ana", "58": "pw-a"}])");
        account->Connect(login, Json::Value(address));
        const auto status = stage.centre->WaitFor(Veko::Account::EAccountStatusChangedMsg, 1);
        ASSERT_EQ(status.size(), 1u);
        ASSERT_EQ(status[0][L"NewStatus"], Json::Value(L"OK"));
    }
    // The log-out joins the account's refresh thread and drops its timers while this test's
    // time service is the registered one: left running, the thread held the account into a later
    // test, whose timers of the same names ("T1", ...) its end then deleted.
    void TearDown() override { account->Logout(Json::Value()); }
    void Control(const std::string& line) { ControlTradeSim(sim, line); }
    Json::Value SimBook() { return TradeSimBook(sim, "ana"); }
    // The answers of `function` the account has broadcast so far.
    std::size_t AnswersOf(int function)
    {
        std::size_t count = 0;
        for (const Json::Value& message : stage.centre->Posts(Veko::Account::EAccountRawAnswerMsg))
            if (message[L"RawContent"][0u][L"3"] == Json::Value(std::to_wstring(function))) ++count;
        return count;
    }

    // Every push the simulator sent so far has been handled: an answer on the account's own link
    // comes behind them.
    bool Flush()
    {
        const std::size_t answered = AnswersOf(6040);
        account->GetTradeApi().SendRequest(Json::Value(), 6040);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (AnswersOf(6040) == answered) {
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::yield();
        }
        return true;
    }

    // Sends the order and moves the simulator's clock a second a round until the simulator
    // holds it finished (filled or refused) and the account has booked every trade it made.
    void Order(const wchar_t* direction, const wchar_t* openClose, int volume, bool refused = false)
    {
        const std::size_t answered = AnswersOf(6021);
        Json::Value request = ParseJsonText(LR"([{}, {"54": "SHFE", "63": "rb2701", "40": "1"}])");
        request[1u][L"112"] = direction;
        request[1u][L"117"] = openClose;
        request[1u][L"130"] = std::to_wstring(volume);
        account->GetTradeApi().SendRequest(request, 6021);
        // A refused order never enters the simulator's book.
        if (!refused) ++sent;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            if (AnswersOf(6021) == answered) {
                std::this_thread::yield();
                continue;
            }
            const Json::Value book = SimBook();
            const bool finished = book[L"orders"].size() == sent && sent > 0 &&
                                  [&] {
                                      const std::wstring s = book[L"orders"][sent - 1][L"156"].asString();
                                      return s == L"3" || s == L"5" || s == L"E";
                                  }();
            const Json::Value trades = account->GetTradeDetails(Json::Value(), Json::Value());
            const std::size_t booked = trades.isArray() ? trades.size() - 1 : 0;
            if (finished && booked == book[L"trades"].size()) return;
            now += 1000;
            Control("time " + std::to_string(now));
        }
        ADD_FAILURE() << "order " << sent << " never finished";
    }

    OnlineStage stage;
    long long now { Morning };
    Json::ArrayIndex sent { 0 };
    simtest::SpawnedVksim sim { { "trade", "--clock", "manual", "--account", "ana:pw-a" } };
    Veko::Utility::Handle<Account> account { new Account };
};

using VksimAccountFixture = VksimAccountFixtureOf<OnlineAccount>;

}  // namespace accounttest
