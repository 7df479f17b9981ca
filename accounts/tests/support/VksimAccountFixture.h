// A broker account logged in to a trade simulator on 127.0.0.1 through the staged trade-API
// stand-in and the real manager, user "ana", the simulator's clock moved by the test; the
// simulator's control lines and its own record of the account ("book ana").
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "../entity/online_account_support.h"
#include "TradeSimAddress.h"
#include "common/AccountMessages.h"
#include "sdk/util/JsonConvert.h"

namespace accounttest {

class VksimAccountFixture : public ::testing::Test {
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

    OnlineStage stage;
    simtest::SpawnedVksim sim { { "trade", "--clock", "manual", "--account", "ana:pw-a" } };
    Veko::Utility::Handle<OnlineAccount> account { new OnlineAccount };
};

}  // namespace accounttest
