// A broker account online against the trade simulator on 127.0.0.1, through the staged
// trade-API stand-in and the real manager: Open and Connect with their messages in order, the
// login answer's trading date on the simulator's clock, one login for two Connects, refused
// logins, a dropped link and the login after it; and the stand-in's scripted mode for a login
// answer that is none.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../../../sdk/tests/files/TempFolder.h"
#include "../support/TradeSimAddress.h"
#include "common/AccountMessages.h"
#include "online_account_support.h"
#include "sdk/util/JsonConvert.h"

namespace accounttrade_test {

using namespace std::chrono_literals;
using accounttest::DeliverScripted;
using accounttest::OnlineAccount;
using accounttest::OnlineStage;
using accounttest::TradeApiAccount;
using namespace Veko::Account;
using Veko::Utility::Handle;

Json::Value Json(const wchar_t* text) { return ParseJsonText(text); }

// 2027-01-05 10:00 in exchange milliseconds.
constexpr const char* TuesdayMorning = "time 1799143200000\n";

class AccountTradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Started());
        std::string ready;
        m_address = accounttest::ReadTradeAddress(sim, ready);
        ASSERT_FALSE(m_address.empty()) << ready;
        Control(TuesdayMorning);
        account->GetTradeApi().SetLibrary(TradeApiAccount::StandIn, L"");
        stage.manager->AddEntityAccount(account, created);
    }
    void Control(const std::string& line)
    {
        sim.Write(line);
        EXPECT_EQ(sim.ReadLine(10s), "DONE " + line.substr(0, line.size() - 1));
    }
    static Json::Value LoginOf(const wchar_t* password)
    {
        Json::Value login = Json(LR"([{}, {"67": "8", "53": "b1", "249": "ana"}])");
        login[1u][L"58"] = password;
        return login;
    }
    // The 58007127 payloads so far once `count` came.
    std::vector<Json::Value> StatusChanges(std::size_t count)
    {
        return stage.centre->WaitFor(EAccountStatusChangedMsg, count);
    }
    // The simulator's logged requests of one function once `count` came (or what came in time).
    std::size_t LoggedRequests(int function, std::size_t count)
    {
        const std::string key = "\"type\":" + std::to_string(function) + ",";
        const auto until = std::chrono::steady_clock::now() + 10s;
        std::size_t found = 0;
        while (std::chrono::steady_clock::now() < until) {
            found = 0;
            std::ifstream in(folder.Native("requests.json"));
            for (std::string line; std::getline(in, line);)
                if (line.find(key) != std::string::npos) ++found;
            if (found >= count) break;
            std::this_thread::yield();
        }
        return found;
    }

    OnlineStage stage;
    TempFolder folder;
    simtest::SpawnedVksim sim { { "trade", "--clock", "manual", "--account", "ana:pw-a", "--log-json",
                                  folder.Native("requests.json") } };
    std::wstring m_address;
    Handle<OnlineAccount> account { new OnlineAccount };
    const Json::Value created { NewEAccountID() };
};

TEST_F(AccountTradeTest, OpenAndConnectRenameSayConnectingAndLogInWithTheTradingDate)
{
    ASSERT_TRUE(account->Open());
    EXPECT_NE(account->GetUserHandle(), 0);
    ASSERT_TRUE(account->Connect(LoginOf(L"pw-a"), Json::Value(m_address)).asBool());
    ASSERT_EQ(StatusChanges(1).size(), 1u);

    const Json::Value keyed = account->GetAccountID();
    EXPECT_EQ(keyed[L"Generator"], Json::Value(L"KeyElements"));
    EXPECT_TRUE(keyed.isMember(L"879") && keyed[L"879"].isNull());
    std::vector<std::uint32_t> order;
    std::vector<Json::Value> payloads;
    for (const auto& post : stage.centre->Sequence()) {
        if (post.msgId == EAccountRawAnswerMsg) continue;
        order.push_back(post.msgId);
        payloads.push_back(post.payload);
    }
    ASSERT_EQ(order, (std::vector<std::uint32_t> { EAccountRenamedMsg, EAccountStatusMsg, EAccountStatusMsg,
                                                   EAccountStatusChangedMsg }));
    EXPECT_EQ(payloads[0][L"AccountID"], created);
    EXPECT_EQ(payloads[0][L"NewAccountID"], keyed);
    EXPECT_EQ(payloads[1], keyed);
    Json::Value ok = Json(LR"({"NewStatus": "OK"})");
    ok[L"AccountID"] = keyed;
    EXPECT_EQ(payloads[3], ok);

    const Json::Value status = account->GetStatus();
    EXPECT_EQ(status[L"ConnectStatus"], Json::Value(L"OK"));
    EXPECT_EQ(status[L"75"], Json::Value(L"2027-01-05"));
    EXPECT_EQ(status[L"TradeDate"], Json::Value(20270105));
    EXPECT_EQ(status[L"TradeServerPort"].asInt(), std::stoi(std::wstring(m_address.substr(10))));

    // A second Connect while logged in sends nothing: the fund query after it is the next request.
    ASSERT_TRUE(account->Connect(LoginOf(L"pw-a"), Json::Value(m_address)).asBool());
    account->GetTradeApi().SendRequest(Json::Value(), 6012);
    ASSERT_EQ(LoggedRequests(6012, 1), 1u);
    EXPECT_EQ(LoggedRequests(6011, 1), 1u);
    std::ifstream in(folder.Native("requests.json"));
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(log.find("pw-a"), std::string::npos);

    EXPECT_TRUE(account->Logout(Json::Value()).asBool());
    EXPECT_EQ(account->GetUserHandle(), 0);
    EXPECT_EQ(stage.time->GetTimers(), Json(L"[]"));
}

TEST_F(AccountTradeTest, RefusedLoginsFailWithTheirReasonOrAreUnknown)
{
    ASSERT_TRUE(account->Open());
    Control("refuse-login -5 refused\n");
    account->Connect(LoginOf(L"pw-a"), Json::Value(m_address));
    auto changes = StatusChanges(1);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0][L"NewStatus"], Json::Value(L"Failed"));
    EXPECT_EQ(changes[0][L"Reason"], Json::Value(-5));
    EXPECT_EQ(account->GetStatus()[L"ConnectStatus"], Json::Value(L"Failed"));

    Control("refuse-login -4 later\n");
    account->Connect(LoginOf(L"pw-a"), Json::Value(m_address));
    changes = StatusChanges(2);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1][L"NewStatus"], Json::Value(L"Unknown"));
    EXPECT_FALSE(changes[1].isMember(L"Reason"));

    // A wrong password is the simulator's own refusal.
    account->Connect(LoginOf(L"wrong"), Json::Value(m_address));
    changes = StatusChanges(3);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[2][L"Reason"], Json::Value(-3));
    EXPECT_TRUE(stage.time->GetTimers().empty());

    account->Connect(LoginOf(L"pw-a"), Json::Value(m_address));
    changes = StatusChanges(4);
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[3][L"NewStatus"], Json::Value(L"OK"));
}

TEST_F(AccountTradeTest, ADroppedLinkFailsTheAccountAndTheNextConnectLogsInAgain)
{
    ASSERT_TRUE(account->Open());
    account->Connect(LoginOf(L"pw-a"), Json::Value(m_address));
    ASSERT_EQ(StatusChanges(1).size(), 1u);
    const std::size_t statusBefore = stage.centre->Posts(EAccountStatusMsg).size();

    Control("drop\n");
    const auto errors = stage.centre->WaitFor(EAccountConnectErrorMsg, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0][L"ErrorCode"].isString());
    EXPECT_TRUE(errors[0][L"ErrorMsg"].isString());
    EXPECT_EQ(errors[0][L"AccountID"], account->GetAccountID());
    // 58007129 came before 58007125.
    std::vector<std::uint32_t> order;
    for (const auto& post : stage.centre->Sequence())
        if (post.msgId == EAccountStatusMsg || post.msgId == EAccountConnectErrorMsg) order.push_back(post.msgId);
    ASSERT_EQ(order.size(), statusBefore + 2);
    EXPECT_EQ(order[statusBefore], EAccountStatusMsg);
    EXPECT_EQ(order[statusBefore + 1], EAccountConnectErrorMsg);
    EXPECT_EQ(account->GetStatus()[L"Connect"], Json::Value(false));
    EXPECT_EQ(account->GetStatus()[L"ConnectStatus"], Json::Value(L"Failed"));

    account->Connect(LoginOf(L"pw-a"), Json::Value(m_address));
    const auto changes = StatusChanges(2);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1][L"NewStatus"], Json::Value(L"OK"));
    EXPECT_EQ(LoggedRequests(6011, 2), 2u);
    EXPECT_EQ(account->GetStatus()[L"Connect"], Json::Value(true));
}

// A loaded machine can run the library's thread first: the login's answer is handled before
// Connect has returned. The account stays linked: a login that waits for its status ends.
TEST_F(AccountTradeTest, ALoginAnswerThatOvertakesConnectLeavesTheAccountLinked)
{
    ASSERT_TRUE(account->Open());
    ASSERT_EQ(accounttest::AnswerNextSend(account->GetUserHandle(),
                                          R"([{"3": "6011", "1": "0"}, {"358": "0", "75": "2027-01-06"}])"),
              0);
    account->Connect(LoginOf(L"pw-a"), Json::Value(L"script:"));
    ASSERT_EQ(stage.centre->Posts(EAccountStatusChangedMsg).size(), 1u) << "the answer came after the send";
    EXPECT_EQ(account->GetStatus()[L"ConnectStatus"], Json::Value(L"OK"));
    EXPECT_EQ(account->GetStatus()[L"Connect"], Json::Value(true));
}

TEST_F(AccountTradeTest, AScriptedLoginAnswerThatIsNoneChangesNothing)
{
    ASSERT_TRUE(account->Open());
    account->Connect(LoginOf(L"pw-a"), Json::Value(L"script:"));
    ASSERT_EQ(DeliverScripted(account->GetUserHandle(), R"([{"3": "6011", "1": "0"}, {"358": "1", "75": "2027-01-06"}])"), 0);
    ASSERT_EQ(DeliverScripted(account->GetUserHandle(), R"([{"3": "6040"}])"), 0);
    // Answers come in order: once the 6040 is broadcast the 6011 before it was handled.
    const auto answers = stage.centre->WaitFor(EAccountRawAnswerMsg, 2);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(account->GetStatus()[L"ConnectStatus"], Json::Value(L"Connecting"));
    EXPECT_FALSE(account->GetStatus().isMember(L"75"));
    EXPECT_TRUE(stage.centre->Posts(EAccountStatusChangedMsg).empty());

    ASSERT_EQ(DeliverScripted(account->GetUserHandle(), R"([{"3": "6011", "1": "0"}, {"358": "0", "75": "2027-01-06"}])"), 0);
    ASSERT_EQ(StatusChanges(1).size(), 1u);
    EXPECT_EQ(account->GetStatus()[L"TradeDate"], Json::Value(20270106));
    EXPECT_EQ(account->GetStatus()[L"TradeServerAddr"], Json::Value(L"script"));
}

}  // namespace accounttrade_test
