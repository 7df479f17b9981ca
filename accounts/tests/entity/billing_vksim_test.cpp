// Billing of a broker account online against the trade simulator on 127.0.0.1, through the
// staged trade-API stand-in, the real manager, the account's real requests and answer dispatch,
// the component's billing module and the real database service: the lines read back from the
// log fake, the trades checked against the simulator's own record of the account ("book").
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "../../../sdk/tests/files/TempFolder.h"
#include "../support/AccountTimeSvc.h"
#include "../support/BillingStage.h"
#include "../support/ManagerStage.h"
#include "../support/TableKindAccount.h"
#include "../support/TradeSimAddress.h"
#include "common/AccountMessages.h"
#include "platform/crt.h"
#include "database/DatabaseService.h"
#include "entity/billing/BillingComponent.h"
#include "entity/billing/BillingHandOff.h"
#include "sdk/util/JsonConvert.h"

namespace billingvksim_test {

using namespace std::chrono_literals;
using accounttest::AccountTimeSvc;
using accounttest::BillingLog;
using accounttest::ManagerStage;
using accounttest::TableKindAccount;
using accounttest::TradeApiAccount;
using namespace Veko::Account;
using Veko::Utility::Handle;

Json::Value Json(const wchar_t* text) { return ParseJsonText(text); }

constexpr long long Morning = 1799143200000;  // 2027-01-05 10:00 in exchange milliseconds
const std::wstring Who = L"67=8|53=b1|249=ana";

class BillingVksimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Started());
        std::string ready;
        m_address = accounttest::ReadTradeAddress(sim, ready);
        ASSERT_FALSE(m_address.empty()) << ready;
        Control("time " + std::to_string(Morning));
        stage.Add(log);
        stage.Add(time);
        const std::string root = folder.Native("");
        database = Handle<Veko::Platform::DatabaseService>(
            new Veko::Platform::DatabaseService([root] { return std::wstring(root.begin(), root.end()); }));
        database->OnStart();
        stage.Add(database);
        InitBillingModule();
        StartBillingModule();

        account->GetTradeApi().SetLibrary(TradeApiAccount::StandIn, L"");
        stage.manager->AddEntityAccount(account, NewEAccountID());
        ASSERT_TRUE(account->Open());
        account->billingEnabled = true;
        LogIn(1);
    }
    void TearDown() override
    {
        account->Logout(Json::Value());
        StopBillingModule();
        database->OnStop();
    }
    void LogIn(std::size_t nth)
    {
        account->Connect(Json(LR"([{}, {"67": "8", "53": "b1", "249": "ana", "58": "pw-a"}])"), Json::Value(m_address));
        const auto status = stage.centre->WaitFor(EAccountStatusChangedMsg, nth);
        ASSERT_EQ(status.size(), nth);
        ASSERT_EQ(status.back()[L"NewStatus"], Json::Value(L"OK"));
        // The answer is broadcast after it was handed to billing.
        const auto answers = stage.centre->WaitFor(EAccountRawAnswerMsg, nth, [](const Json::Value& message) {
            return message[L"RawContent"][0u][L"3"] == Json::Value(L"6011");
        });
        ASSERT_EQ(answers.size(), nth);
    }
    void Control(const std::string& line) { accounttest::ControlTradeSim(sim, line); }
    Json::Value SimBook() { return accounttest::TradeSimBook(sim, "ana"); }
    // Moves the simulator's clock a second at a time until `done` holds for the book, or 20 s.
    template <class Done>
    Json::Value BookWhen(Done done)
    {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until) {
            const Json::Value book = SimBook();
            if (done(book)) return book;
            m_now += 1000;
            Control("time " + std::to_string(m_now));
        }
        return {};
    }
    // The billing lines of every record handed over so far, once a record of another account
    // handed after them is billed (one worker, in order). Each line's tag and text.
    std::vector<std::pair<int, std::wstring>> Billed()
    {
        static int day = 10;
        const std::wstring date = L"2027-03-" + std::to_wstring(++day);
        HandToBilling(Json((LR"([{"3": "6011"}, {"75": ")" + date + LR"("}])").c_str()), *barrier);
        const auto until = std::chrono::steady_clock::now() + 10s;
        for (std::size_t seen = 0; std::chrono::steady_clock::now() < until; seen = log->Written().size()) {
            std::vector<std::pair<int, std::wstring>> lines;
            for (const auto& line : log->Written()) {
                if (line.text.find(L"75=" + date) != std::wstring::npos) {
                    log->ClearWritten();
                    return lines;
                }
                lines.emplace_back(line.tag, line.text);
            }
            log->WaitForWritten(seen + 1, 100ms);
        }
        ADD_FAILURE() << "the barrier was never billed";
        return {};
    }
    // Trade number -> how often a 56006 or 6013 line billed it.
    static std::map<std::wstring, int> BilledTrades(const std::vector<std::pair<int, std::wstring>>& lines)
    {
        std::map<std::wstring, int> trades;
        for (const auto& [tag, text] : lines) {
            if (tag != 56006 && tag != 6013) continue;
            const std::size_t at = text.find(L"|66=");
            if (at == std::wstring::npos) continue;
            const std::size_t end = text.find(L'|', at + 1);
            ++trades[text.substr(at + 4, end == std::wstring::npos ? std::wstring::npos : end - at - 4)];
        }
        return trades;
    }
    // The trade pushes the account broadcast so far.
    std::size_t Pushes()
    {
        std::size_t count = 0;
        for (const Json::Value& message : stage.centre->Posts(EAccountRawAnswerMsg))
            if (message[L"RawContent"][0u][L"3"] == Json::Value(L"56006")) ++count;
        return count;
    }
    static bool Is6021(const Json::Value& message)
    {
        return message[L"RawContent"][0u][L"3"] == Json::Value(L"6021");
    }
    std::vector<Json::Value> Answers6021() { return stage.centre->WaitFor(EAccountRawAnswerMsg, 0, Is6021, 0ms); }
    Json::Value Buy(int lots)
    {
        Json::Value order = Json(LR"([{}, {"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "119": "1", "40": "1"}])");
        order[1u][L"130"] = std::to_wstring(lots);
        return account->InsertOrder(order, Json::Value());
    }

    ManagerStage stage;
    TempFolder folder;
    // The module's secret is made in the test's own configuration folder.
    accounttest::ScratchConfigHome configHome { folder.Native("") };
    Handle<BillingLog> log { new BillingLog };
    Handle<AccountTimeSvc> time { new AccountTimeSvc };
    Handle<Veko::Platform::DatabaseService> database;
    simtest::SpawnedVksim sim { { "trade", "--clock", "manual", "--account", "ana:pw-a" } };
    std::wstring m_address;
    long long m_now { Morning };
    Handle<TableKindAccount> account { new TableKindAccount };
    Handle<TableKindAccount> barrier { [] {
        Handle<TableKindAccount> other(new TableKindAccount);
        other->SetLoginRecord(Json(LR"({"Name": "Barrier"})"));
        return other;
    }() };
};

TEST_F(BillingVksimTest, ALoginAnOrderAndItsFillAreBilledOnceEach)
{
    auto lines = Billed();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::make_pair(6011, Who + L"|75=2027-01-05"));

    const Json::Value sent = Buy(2);
    ASSERT_TRUE(sent.isObject() && sent.isMember(L"5")) << WideToUtf8(sent.toFastString());
    const std::wstring requestNo = sent[L"5"].asString();
    const Json::Value book = BookWhen([](const Json::Value& b) { return b[L"trades"].size() >= 1; });
    ASSERT_FALSE(book.isNull());
    ASSERT_EQ(book[L"orders"].size(), 1u);
    const std::wstring orderNo = book[L"orders"][0u][L"65"].asString();
    // The trade details asked for afterwards bill nothing more.
    account->SendBlocking(6013);

    lines = Billed();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::make_pair(6021, Who + L"|5=" + requestNo + L"|54=SHFE|63=rb2705|112=0|119=1|117=0|130=2"));
    EXPECT_EQ(lines[1],
              std::make_pair(6021, Who + L"|5=" + requestNo + L"|65=" + orderNo + L"|54=SHFE|63=rb2705|112=0|119=1|117=0|130=2"));
    std::map<std::wstring, int> expected;
    for (const Json::Value& trade : book[L"trades"]) {
        expected[trade[L"66"].asString()] = 1;
        EXPECT_EQ(trade[L"65"].asString(), orderNo);
    }
    EXPECT_EQ(BilledTrades(lines), expected);
    for (std::size_t i = 2; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].first, 56006) << WideToUtf8(lines[i].second);
        EXPECT_NE(lines[i].second.find(L"|65=" + orderNo + L"|66="), std::wstring::npos);
        EXPECT_NE(lines[i].second.find(L"|112=0|113="), std::wstring::npos);
    }
}

TEST_F(BillingVksimTest, RepeatedPushesOrdersFromElsewhereAndYesterdaysTradesAreNeverBilled)
{
    Billed();
    Control("repeat-push");
    Buy(1);
    Json::Value book = BookWhen([](const Json::Value& b) { return b[L"trades"].size() >= 1; });
    ASSERT_FALSE(book.isNull());
    const std::wstring ours = book[L"trades"][0u][L"66"].asString();
    // Its answer comes after the trade's pushes.
    account->SendBlocking(6013);
    auto lines = Billed();
    EXPECT_EQ(BilledTrades(lines), (std::map<std::wstring, int> { { ours, 1 } }));

    // An order placed from another terminal: its pushes and its listing bill nothing.
    Control(R"(place ana {"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "130": "1", "40": "1"})");
    book = BookWhen([](const Json::Value& b) { return b[L"trades"].size() >= 2; });
    ASSERT_FALSE(book.isNull());
    account->SendBlocking(6013);
    lines = Billed();
    EXPECT_TRUE(BilledTrades(lines).empty());
    // The account did see that trade.
    const std::wstring theirs = book[L"trades"][1u][L"66"].asString();
    bool seen = false;
    for (const Json::Value& trade : account->GetTradeDetails(Json::Value(), Json::Value()))
        seen = seen || trade[L"66"] == Json::Value(theirs);
    EXPECT_TRUE(seen) << WideToUtf8(theirs);

    // A new trading day and a new login empty the unit: yesterday's trade pushed again bills nothing.
    Control("roll");
    account->Logout(Json::Value());
    ASSERT_TRUE(account->Open());
    LogIn(2);
    lines = Billed();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, 6011);
    EXPECT_EQ(lines[0].second.find(L"75=2027-01-05"), std::wstring::npos);
    const std::string push = R"([{"1":"0","3":"56006"},{"65":")" + WideToUtf8(book[L"trades"][0u][L"65"].asString()) +
                             R"(","66":")" + WideToUtf8(ours) + R"(","63":"rb2705","112":"0","113":"1","114":"3500"}])";
    const std::size_t pushes = Pushes();
    Control("inject " + push);
    account->SendBlocking(6013);
    EXPECT_EQ(Pushes(), pushes + 1);
    EXPECT_TRUE(Billed().empty());
}

TEST_F(BillingVksimTest, EveryTradeOfThisTerminalsOrdersIsBilledExactlyOnceInARandomRun)
{
    Billed();
    std::mt19937 random(20270105);
    std::set<std::wstring> ourOrders;
    Control("partial 1");
    // An order from another terminal, before any insertion is set to be rejected.
    Control(R"(place ana {"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "130": "2", "40": "1"})");
    for (int round = 0; round < 16; ++round) {
        switch (random() % 6) {
        case 0: Control("repeat-push"); break;
        case 1: Control("reject 1"); break;
        case 2: account->SendBlocking(6013); break;
        case 3: {
            // An order that rests and is cancelled, part filled or not.
            const std::size_t answered = Answers6021().size();
            Control("hold on");
            Buy(3);
            const auto answers = stage.centre->WaitFor(EAccountRawAnswerMsg, answered + 1, Is6021);
            ASSERT_EQ(answers.size(), answered + 1);
            Json::Value cancel = Json(LR"([{}, {}])");
            cancel[1u][L"65"] = answers.back()[L"RawContent"][1u][L"65"];
            account->CancelOrder(cancel, Json::Value());
            Control("hold off");
            break;
        }
        default: Buy(1 + int(random() % 3)); break;
        }
        m_now += 1000;
        Control("time " + std::to_string(m_now));
    }
    // Let every order fill or rest, then list the trades once more.
    for (int i = 0; i < 10; ++i) {
        m_now += 1000;
        Control("time " + std::to_string(m_now));
    }
    account->SendBlocking(6013);
    const auto lines = Billed();

    std::set<std::wstring> accepted;
    for (const auto& [tag, text] : lines) {
        if (tag != 6021) continue;
        const std::size_t at = text.find(L"|65=");
        if (at == std::wstring::npos) continue;
        accepted.insert(text.substr(at + 4, text.find(L'|', at + 1) - at - 4));
    }
    const Json::Value book = SimBook();
    std::map<std::wstring, int> expected;
    for (const Json::Value& trade : book[L"trades"])
        if (accepted.count(trade[L"65"].asString())) expected[trade[L"66"].asString()] = 1;
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(BilledTrades(lines), expected);
    // Every order this terminal placed that the simulator took was accepted into billing.
    std::size_t placedElsewhere = 0;
    for (const Json::Value& order : book[L"orders"])
        if (!accepted.count(order[L"65"].asString())) ++placedElsewhere;
    EXPECT_EQ(placedElsewhere, 1u);
    // The run did cancel and did see a refusal.
    std::size_t cancelled = 0;
    for (const Json::Value& order : book[L"orders"])
        if (order[L"156"] == Json::Value(L"5") || order[L"156"] == Json::Value(L"4")) ++cancelled;
    EXPECT_GE(cancelled, 1u);
    bool refused = false;
    for (const Json::Value& answer : Answers6021())
        refused = refused || _wtoi(answer[L"RawContent"][0u][L"1"].asString().c_str()) < 0;
    EXPECT_TRUE(refused);
}

}  // namespace billingvksim_test
