// A broker account's requests against the trade simulator on 127.0.0.1, through the staged
// trade-API stand-in and the real manager: the order road (insert, fills in lots, cancel,
// refusals, a dropped link) checked against the simulator's own record of the account, the
// cancellation completed from the order book, rate queries sent once while in flight, the
// paced queries' timer, blocking sends on the virtual clock and the full refresh's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../../../sdk/tests/files/TempFolder.h"
#include "../support/TradeSimAddress.h"
#include "common/AccountMessages.h"
#include "entity/billing/BillingHandOff.h"
#include "online_account_support.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/crt.h"
#include "sdk/util/JsonConvert.h"

namespace accountrequestsvksim_test {

using namespace std::chrono_literals;
using accounttest::OnlineStage;
using accounttest::TableKindAccount;
using accounttest::TradeApiAccount;
using namespace Veko::Account;
using Veko::Utility::Handle;

Json::Value Json(const wchar_t* text) { return ParseJsonText(text); }

constexpr long long Morning = 1799143200000;  // 2027-01-05 10:00 in exchange milliseconds

// The base account's requests as they stand, with windows on what they file.
class RequestAccount : public TableKindAccount {
public:
    std::size_t PendingNumbers()
    {
        Veko::Matrix::CAutoLock guard(pendingLock);
        return pendingByNumber.size();
    }
    RequestWaitTable& Blocks() { return blockTable; }
    Json::Value DispatchTimer()
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        return dispatchTimerId;
    }
    bool DispatchTimerStarted()
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        return dispatchTimerStarted;
    }
    void SetTradeAccounts(const Json::Value& accounts)
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        tradeAccountCache = accounts;
    }
    bool RefreshThreadRunning()
    {
        Veko::Matrix::CAutoLock guard(refreshThreadLock);
        return refreshThread && refreshThread->IsRunning();
    }
    Handle<RefreshThread> Refresher()
    {
        Veko::Matrix::CAutoLock guard(refreshThreadLock);
        return refreshThread;
    }
};

// The billing module as the accounts see it: what they hand over, in order.
class RecordingBilling : public BillingSinkI {
public:
    void AddRecord(const Json::Value& record, Handle<Veko::Interface::EntityAccountI> account) override
    {
        std::lock_guard guard(m_lock);
        m_records.push_back(record);
        m_accounts.push_back(account);
    }
    std::vector<Json::Value> Records()
    {
        std::lock_guard guard(m_lock);
        return m_records;
    }
    std::vector<std::wstring> Functions()
    {
        std::vector<std::wstring> functions;
        for (const Json::Value& record : Records()) functions.push_back(record[0u][L"3"].asString());
        return functions;
    }
    void Clear()
    {
        std::lock_guard guard(m_lock);
        m_records.clear();
        m_accounts.clear();
    }

private:
    std::mutex m_lock;
    std::vector<Json::Value> m_records;
    std::vector<Handle<Veko::Interface::EntityAccountI>> m_accounts;
};

class AccountRequestsVksimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Started());
        std::string ready;
        m_address = accounttest::ReadTradeAddress(sim, ready);
        ASSERT_FALSE(m_address.empty()) << ready;
        Control("time " + std::to_string(Morning));
        account->GetTradeApi().SetLibrary(TradeApiAccount::StandIn, L"");
        stage.manager->AddEntityAccount(account, NewEAccountID());
        ASSERT_TRUE(account->Open());
        LogIn(1);
    }
    void TearDown() override { account->Logout(Json::Value()); }
    void LogIn(std::size_t nth)
    {
        account->Connect(Json(LR"([{}, {"67": "8", "53": "b1", "249": "ana", "58": "pw-a"}])"), Json::Value(m_address));
        const auto status = stage.centre->WaitFor(EAccountStatusChangedMsg, nth);
        ASSERT_EQ(status.size(), nth);
        ASSERT_EQ(status.back()[L"NewStatus"], Json::Value(L"OK"));
    }
    void Control(const std::string& line)
    {
        sim.Write(line + "\n");
        ASSERT_EQ(sim.ReadLine(10s), "DONE " + line);
    }
    Json::Value SimBook()
    {
        sim.Write("book ana\n");
        const std::string json = sim.ReadLine(10s);
        EXPECT_EQ(sim.ReadLine(10s), "DONE book ana");
        return ParseJsonText(std::wstring(json.begin(), json.end()).c_str());
    }
    // The broadcasts of one function's answers and pushes so far.
    std::vector<Json::Value> AnswersOf(int function)
    {
        std::vector<Json::Value> found;
        for (const Json::Value& message : stage.centre->Posts(EAccountRawAnswerMsg))
            if (message[L"RawContent"][0u][L"3"] == Json::Value(std::to_wstring(function))) found.push_back(message);
        return found;
    }
    // Waits until `count` broadcasts of the function came, the simulator's clock moving a second
    // each round so that the market goes on.
    std::vector<Json::Value> WaitAnswers(int function, std::size_t count, bool moveClock = true)
    {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until) {
            auto found = AnswersOf(function);
            if (found.size() >= count) return found;
            if (moveClock) {
                m_now += 1000;
                Control("time " + std::to_string(m_now));
            } else {
                std::this_thread::yield();
            }
        }
        return AnswersOf(function);
    }
    // The account's order of that number once `done` holds for it (null when the time ran out).
    template <class Done>
    Json::Value OrderWhen(const std::wstring& number, Done done)
    {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until) {
            for (const Json::Value& order : account->GetOrders(Json::Value(), Json(L"{}")))
                if (order[L"65"] == Json::Value(number) && done(order)) return order;
            m_now += 1000;
            Control("time " + std::to_string(m_now));
        }
        return {};
    }
    // The simulator's logged STEP requests of one function, each as the JSON it received.
    std::vector<Json::Value> Logged(int function, std::size_t atLeast = 0)
    {
        const std::string key = "\"type\":" + std::to_string(function) + ",";
        const auto until = std::chrono::steady_clock::now() + 10s;
        std::vector<Json::Value> found;
        do {
            found.clear();
            std::ifstream in(folder.Native("requests.json"));
            for (std::string line; std::getline(in, line);)
                if (line.find(key) != std::string::npos) found.push_back(ParseUtf8Line(line));
        } while (found.size() < atLeast && std::chrono::steady_clock::now() < until);
        return found;
    }
    static Json::Value ParseUtf8Line(const std::string& line)
    {
        return ParseJsonText(platform::Utf8ToWide(line));
    }
    static Json::Value Order(const wchar_t* volume, const wchar_t* priceType = L"1", const wchar_t* price = nullptr)
    {
        Json::Value request = Json(LR"([{}, {"54": "SHFE", "63": "rb2701", "112": "0", "117": "0"}])");
        request[1u][L"130"] = volume;
        request[1u][L"40"] = priceType;
        if (price) request[1u][L"44"] = price;
        return request;
    }
    static std::wstring NumberOf(const Json::Value& answer)
    {
        const Json::Value& raw = answer[L"RawContent"];
        return raw.size() > 1 ? raw[1u][L"65"].asString() : std::wstring();
    }

    // Moves the simulator's clock until no order of its record is working and the account has
    // heard of every trade (or the deadline passed).
    void Settle()
    {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until) {
            const Json::Value book = SimBook();
            bool working = false;
            for (const Json::Value& order : book[L"orders"]) {
                const std::wstring status = order[L"156"].asString();
                working = working || status == L"0" || status == L"1" || status == L"2" || status == L"6";
            }
            const Json::Value trades = account->GetTradeDetails(Json::Value(), Json::Value());
            const std::size_t heard = trades.isArray() && !trades.empty() ? trades.size() - 1 : 0;
            if (!working && heard >= book[L"trades"].size()) return;
            m_now += 1000;
            Control("time " + std::to_string(m_now));
        }
    }
    void ExpectTheSimulatorsRecord()
    {
        const Json::Value book = SimBook();
        const Json::Value orders = account->GetOrders(Json::Value(), Json(L"{}"));
        const Json::Value trades = account->GetTradeDetails(Json::Value(), Json::Value());
        std::map<std::wstring, Json::Value> byNumber;
        for (Json::ArrayIndex i = 1; orders.isArray() && i < orders.size(); ++i) {
            const std::wstring number = orders[i][L"65"].asString();
            EXPECT_FALSE(byNumber.contains(number)) << "order " << platform::WideToUtf8(number) << " twice";
            byNumber[number] = orders[i];
        }
        EXPECT_EQ(byNumber.size(), book[L"orders"].size());
        std::map<std::wstring, int> filled;
        std::set<std::wstring> tradeKeys;
        for (Json::ArrayIndex i = 1; trades.isArray() && i < trades.size(); ++i) {
            const std::wstring key = trades[i][L"66"].asString() + L"_" + trades[i][L"112"].asString();
            EXPECT_TRUE(tradeKeys.insert(key).second) << "trade " << platform::WideToUtf8(key) << " twice";
            filled[trades[i][L"65"].asString()] += _wtoi(trades[i][L"113"].asString().c_str());
        }
        EXPECT_EQ(tradeKeys.size(), book[L"trades"].size());
        int bookFilled = 0;
        for (const Json::Value& order : book[L"orders"]) {
            const std::wstring number = order[L"65"].asString();
            SCOPED_TRACE(platform::WideToUtf8(number));
            const auto found = byNumber.find(number);
            ASSERT_NE(found, byNumber.end());
            EXPECT_EQ(found->second[L"156"], order[L"156"]);
            EXPECT_EQ(filled[number], _wtoi(order[L"113"].asString().c_str()));
            bookFilled += _wtoi(order[L"113"].asString().c_str());
        }
        // The position grew by what was filled (every order buys to open), and the account's
        // trades say the same.
        int position = 0, accountFilled = 0;
        for (const Json::Value& held : book[L"positions"]) position += _wtoi(held[L"135"].asString().c_str());
        for (const auto& [number, volume] : filled) accountFilled += volume;
        EXPECT_EQ(position, bookFilled);
        EXPECT_EQ(accountFilled, bookFilled);
    }

    OnlineStage stage;
    TempFolder folder;
    simtest::SpawnedVksim sim { { "trade", "--clock", "manual", "--account", "ana:pw-a", "--log-json",
                                  folder.Native("requests.json") } };
    std::wstring m_address;
    long long m_now { Morning };
    Handle<RequestAccount> account { new RequestAccount };
};

TEST_F(AccountRequestsVksimTest, AnInsertedOrderIsAnsweredPushedFilledAndBookedOnce)
{
    const Json::Value sent = account->InsertOrder(Order(L"2"), Json::Value());
    ASSERT_TRUE(sent.isMember(L"5"));
    const auto answers = WaitAnswers(6021, 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0][L"RawContent"][0u][L"5"], sent[L"5"]);
    const std::wstring number = NumberOf(answers[0]);
    ASSERT_FALSE(number.empty());
    ASSERT_FALSE(OrderWhen(number, [](const Json::Value& o) { return o[L"156"] == Json::Value(L"3"); }).isNull());
    WaitAnswers(56006, 1);

    std::vector<std::wstring> statuses;
    for (const Json::Value& push : AnswersOf(56005)) statuses.push_back(push[L"RawContent"][1u][L"156"].asString());
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(statuses.front(), L"1");
    EXPECT_EQ(statuses.back(), L"3");

    const Json::Value book = SimBook();
    ASSERT_EQ(book[L"orders"].size(), 1u);
    ASSERT_EQ(book[L"trades"].size(), 1u);
    const Json::Value orders = account->GetOrders(Json::Value(), Json(L"{}"));
    const Json::Value trades = account->GetTradeDetails(Json::Value(), Json::Value());
    ASSERT_EQ(orders.size(), 2u);
    ASSERT_EQ(trades.size(), 2u);
    EXPECT_EQ(orders[1u][L"113"], Json::Value(L"2")) << orders.toFastString();
    EXPECT_EQ(trades[1u][L"66"], book[L"trades"][0u][L"66"]);
    EXPECT_NEAR(WStringToDouble(orders[1u][L"114"].asString()),
                WStringToDouble(book[L"trades"][0u][L"114"].asString()), 1e-6);
    // The answer closed its request.
    EXPECT_EQ(account->PendingNumbers(), 0u);
}

TEST_F(AccountRequestsVksimTest, ACancellationCarriesExactlyTheBookFieldsAndEndsTheOrder)
{
    Control("hold on");
    account->InsertOrder(Order(L"1"), Json::Value());
    const auto answers = WaitAnswers(6021, 1);
    ASSERT_EQ(answers.size(), 1u);
    const std::wstring number = NumberOf(answers[0]);
    ASSERT_FALSE(OrderWhen(number, [](const Json::Value& o) { return o.isMember(L"156"); }).isNull());

    Json::Value cancel = Json(LR"([{}, {"999": "from the caller", "130": "7"}])");
    cancel[1u][L"65"] = number;
    account->CancelOrder(cancel, Json::Value());
    const auto logged = Logged(6022, 1);
    ASSERT_EQ(logged.size(), 1u) ;
    const Json::Value sentBody = ParseJsonText(logged[0][L"text"].asString().c_str());
    std::set<std::wstring> names;
    if (sentBody.isArray() && sentBody.size() > 1)
        for (auto member = sentBody[1u].begin(); member != sentBody[1u].end(); ++member) names.insert(member.name());
    EXPECT_EQ(names, (std::set<std::wstring> { L"52", L"161", L"44", L"54", L"63", L"65", L"160", L"162", L"818",
                                               L"7007", L"7008" }))
        << logged[0].toStyledString();
    EXPECT_FALSE(OrderWhen(number, [](const Json::Value& o) { return o[L"156"] == Json::Value(L"5"); }).isNull());
    EXPECT_EQ(SimBook()[L"orders"][0u][L"156"], Json::Value(L"5"));
    // Nothing stays frozen: the fund and position answers say so.
    account->SendBlocking(6012);
    account->SendBlocking(6014);
    const auto fund = WaitAnswers(6012, 1, false);
    ASSERT_EQ(fund.size(), 1u);
    const Json::Value& funds = fund[0][L"RawContent"];
    ASSERT_GT(funds.size(), 1u);
    EXPECT_EQ(_wtof(funds[1u][L"94"].asString().c_str()), 0.0) << funds.toFastString();
    EXPECT_EQ(_wtof(funds[1u][L"100"].asString().c_str()), 0.0);
    const auto positions = WaitAnswers(6014, 1, false);
    ASSERT_EQ(positions.size(), 1u);
    const Json::Value& held = positions[0][L"RawContent"];
    for (Json::ArrayIndex i = 1; i < held.size(); ++i) EXPECT_EQ(_wtoi(held[i][L"145"].asString().c_str()), 0);
}

// After every sequence of the table, and a blocking full refresh, the account agrees with the
// simulator's record: each order once with its status, its trades' volumes summing to its
// traded volume, no trade twice, no order for a refused insertion, none lost over a drop.
TEST_F(AccountRequestsVksimTest, SequencesOfTheOrderRoadLeaveTheAccountAsTheSimulatorRecordsIt)
{
    struct Sequence {
        const char* name;
        std::vector<std::string> steps;
    };
    const Sequence sequences[] = {
        { "fills a lot at a time", { "partial 1", "insert 3", "insert 2", "partial off" } },
        { "cancel a resting order", { "hold on", "insert 2", "cancel", "hold off" } },
        { "part filled, then cancelled", { "partial 1", "hold on", "insert 20", "hold off", "tick", "hold on", "cancel",
                                           "hold off", "partial off" } },
        { "refused for funds", { "reject 1 资金不足", "insert 1", "insert 1" } },
        { "a drop between the insertion and its fills", { "hold on", "insert 2", "drop", "hold off" } },
    };
    std::size_t insertions = 0, logins = 1;
    std::wstring last;
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        for (const std::string& step : sequence.steps) {
            if (step.rfind("insert ", 0) == 0) {
                const std::wstring volume(step.begin() + 7, step.end());
                account->InsertOrder(Order(volume.c_str()), Json::Value());
                const auto answers = WaitAnswers(6021, ++insertions, false);
                ASSERT_EQ(answers.size(), insertions);
                last = NumberOf(answers.back());
            } else if (step == "cancel") {
                ASSERT_FALSE(OrderWhen(last, [](const Json::Value& o) { return o.isMember(L"156"); }).isNull());
                Json::Value cancel = Json(LR"([{}, {}])");
                cancel[1u][L"65"] = last;
                account->CancelOrder(cancel, Json::Value());
                // "5" cancelled whole, "4" the rest of a part-filled order.
                ASSERT_FALSE(OrderWhen(last, [](const Json::Value& o) {
                                 return o[L"156"] == Json::Value(L"5") || o[L"156"] == Json::Value(L"4");
                             }).isNull());
            } else if (step == "drop") {
                Control("drop");
                ASSERT_EQ(stage.centre->WaitFor(EAccountConnectErrorMsg, logins).size(), logins);
                LogIn(++logins);
            } else if (step == "tick") {
                ASSERT_FALSE(OrderWhen(last, [](const Json::Value& o) { return _wtoi(o[L"113"].asString().c_str()) >= 1; }).isNull());
            } else {
                Control(step);
            }
        }
        ASSERT_NO_FATAL_FAILURE(Settle());
        ASSERT_TRUE(account->RefreshAllData(Json(LR"({"BlockMode": true})")));
        ExpectTheSimulatorsRecord();
    }
}

TEST_F(AccountRequestsVksimTest, ABilledAccountHandsItsInsertionsAnswersAndTradesToTheBillingModule)
{
    // No module: nothing happens, the order goes its way.
    account->billingEnabled = true;
    EXPECT_FALSE(GetBillingModule());
    account->InsertOrder(Order(L"1"), Json::Value());
    ASSERT_EQ(WaitAnswers(56006, 1).size(), 1u);

    Handle<RecordingBilling> billing(new RecordingBilling);
    SetBillingModule(billing);
    // One lot: one trade.
    const Json::Value sent = account->InsertOrder(Order(L"1"), Json::Value());
    ASSERT_EQ(WaitAnswers(56006, 2).size(), 2u);
    WaitAnswers(6021, 2, false);
    const auto records = billing->Records();
    ASSERT_GE(records.size(), 3u);
    // The request first, with its function and number in the header and the caller's record.
    EXPECT_EQ(records[0][0u][L"3"], Json::Value(L"6021"));
    EXPECT_EQ(records[0][0u][L"5"], sent[L"5"]);
    EXPECT_EQ(records[0][1u][L"130"], Json::Value(L"1"));
    EXPECT_EQ(billing->Functions(), (std::vector<std::wstring> { L"6021", L"6021", L"56006" }));
    EXPECT_EQ(records[1][0u][L"5"], sent[L"5"]);

    // The flag clear: nothing more, whatever comes.
    billing->Clear();
    account->billingEnabled = false;
    account->InsertOrder(Order(L"1"), Json::Value());
    ASSERT_EQ(WaitAnswers(56006, 3).size(), 3u);
    account->Request(Json::Value(6013), Json::Value(), Json::Value());
    WaitAnswers(6013, 1, false);
    EXPECT_TRUE(billing->Records().empty());
    SetBillingModule({});
}

TEST_F(AccountRequestsVksimTest, ALogoutBeforeTheAnswerForgetsTheRequestInFlight)
{
    Control("answers hold");
    account->Request(Json::Value(6019), Json::Value(), Json::Value());
    account->Request(Json::Value(6079), Json(LR"([{}, {"63": "rb2701"}])"), Json::Value());
    EXPECT_EQ(account->PendingNumbers(), 2u);
    account->Logout(Json::Value());
    EXPECT_EQ(account->PendingNumbers(), 0u);
}

TEST_F(AccountRequestsVksimTest, AnswersOfNoPendingRequestAndSecondAnswersChangeNothing)
{
    const Json::Value query = Json(LR"([{}, {"63": "rb2701"}])");
    Control("answers hold");
    const Json::Value sent = account->Request(Json::Value(6079), query, Json::Value());
    ASSERT_EQ(account->PendingNumbers(), 1u);
    const std::string number = platform::WideToUtf8(sent[L"5"].asString());
    // An answer for a number nobody waits on, then one for ours ahead of the real one.
    Control(R"(inject [{"1":"0","3":"6079","5":"999999"}])");
    ASSERT_EQ(WaitAnswers(6079, 1, false).size(), 1u);
    EXPECT_EQ(account->PendingNumbers(), 1u);
    Control(R"(inject [{"1":"0","3":"6079","5":")" + number + R"("}])");
    ASSERT_EQ(WaitAnswers(6079, 2, false).size(), 2u);
    EXPECT_EQ(account->PendingNumbers(), 0u);
    // The real answer comes late, for a number no longer pending: nothing changes, and the query
    // goes out again.
    Control("answers release");
    ASSERT_EQ(WaitAnswers(6079, 3, false).size(), 3u);
    EXPECT_EQ(account->PendingNumbers(), 0u);
    Control("answers hold");
    const Json::Value again = account->Request(Json::Value(6079), query, Json::Value());
    EXPECT_NE(again[L"5"], sent[L"5"]);
    EXPECT_EQ(account->PendingNumbers(), 1u);
    EXPECT_EQ(Logged(6079, 2).size(), 2u);
}

TEST_F(AccountRequestsVksimTest, RefusedOrdersReachTheCallerAsAnswersAndBookNothing)
{
    struct Case {
        const char* name;
        Json::Value request;
        const char* control;
    };
    const Case cases[] = {
        { "volume 0", Order(L"0"), nullptr },
        { "volume -1", Order(L"-1"), nullptr },
        { "volume abc", Order(L"abc"), nullptr },
        { "price off the tick", Order(L"1", L"0", L"3000.3"), nullptr },
        { "price nan", Order(L"1", L"0", L"nan"), nullptr },
        { "funds refused", Order(L"1"), "reject 1 资金不足" },
    };
    std::size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.control) Control(c.control);
        account->InsertOrder(c.request, Json::Value());
        const auto answers = WaitAnswers(6021, ++count, false);
        ASSERT_EQ(answers.size(), count);
        EXPECT_LT(_wtoi(answers.back()[L"RawContent"][0u][L"1"].asString().c_str()), 0);
    }
    // An unknown order's cancellation goes out with a null record; the refusal is an answer.
    account->CancelOrder(Json(LR"([{}, {"65": "no such order"}])"), Json::Value());
    const auto refused = WaitAnswers(6022, 1, false);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_LT(_wtoi(refused[0][L"RawContent"][0u][L"1"].asString().c_str()), 0);

    EXPECT_EQ(SimBook()[L"orders"].size(), 0u);
    EXPECT_TRUE(account->GetOrders(Json::Value(), Json(L"{}")).isNull());
    EXPECT_EQ(account->PendingNumbers(), 0u);
}

TEST_F(AccountRequestsVksimTest, AnIdenticalRateQueryIsSentOnceWhileInFlightAndOrderQueriesEveryTime)
{
    const Json::Value query = Json(LR"([{}, {"63": "rb2701"}])");
    Control("answers hold");
    const Json::Value first = account->Request(Json::Value(6078), query, Json::Value());
    const Json::Value second = account->Request(Json::Value(6078), query, Json::Value());
    EXPECT_EQ(second, first);
    Control("answers release");
    ASSERT_EQ(WaitAnswers(6078, 1, false).size(), 1u);
    EXPECT_EQ(Logged(6078).size(), 1u);
    // Answered: the next one goes out again.
    const Json::Value third = account->Request(Json::Value(6078), query, Json::Value());
    EXPECT_NE(third[L"5"], first[L"5"]);
    EXPECT_EQ(Logged(6078, 2).size(), 2u);

    account->Request(Json::Value(6019), Json::Value(), Json::Value());
    account->Request(Json::Value(6019), Json::Value(), Json::Value());
    EXPECT_EQ(Logged(6019, 2).size(), 2u);

    // A trade-detail query always asks with "7012" "1".
    account->Request(Json::Value(6013), Json(LR"([{}, {"7012": "0", "54": "SHFE"}])"), Json::Value());
    account->Request(Json::Value(6013), Json::Value(), Json::Value());
    const auto details = Logged(6013, 2);
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(ParseJsonText(details[0][L"text"].asString())[1u], Json(LR"({"7012": "1", "54": "SHFE"})"));
    EXPECT_EQ(ParseJsonText(details[1][L"text"].asString())[1u], Json(LR"({"7012": "1"})"));
}

TEST_F(AccountRequestsVksimTest, BadFunctionsAndRequestsAreRefusedBeforeAnythingIsSent)
{
    for (const Json::Value& function : { Json(L"\"6021\""), Json(L"-1"), Json(L"0"), Json(L"1e12"), Json(L"6021.5"),
                                         Json(L"{}") }) {
        SCOPED_TRACE(function.toFastString());
        EXPECT_EQ(account->Request(function, Order(L"1"), Json::Value())[L"1"], Json::Value(L"-2"));
    }
    for (const Json::Value& request : { Json(L"{}"), Json(L"\"text\""), Json(L"7") })
        EXPECT_EQ(account->Request(Json::Value(6019), request, Json::Value())[L"1"], Json::Value(L"-2"));
    for (const Json::Value& type : { Json(L"\"Orders\""), Json(L"-5"), Json(L"0"), Json(L"1e12"), Json(L"{}") })
        EXPECT_EQ(account->RefreshData(type, Json::Value(), Json::Value())[L"Result"], Json::Value(-2));
    // A CacheResult that is not a boolean counts as false.
    account->RefreshData(Json::Value(7011), Json::Value(), Json(LR"({"CacheResult": "yes"})"));
    EXPECT_TRUE(account->GetData(Json::Value(7011), Json::Value()).isNull());
    EXPECT_EQ(Logged(6021).size(), 0u);
}

TEST_F(AccountRequestsVksimTest, ThePacedQueriesTimerRunsOnlyWhileQueriesWait)
{
    platform::UseVirtualClock(true, 100000);
    account->ApplyCreationOptions(Json(LR"({"MinQueryInterval": 1000})"));
    const auto tick = [&](const Json::Value& timer) {
        account->OnVekoNotify(Veko::Interface::MsgTimerFired, stage.time->Tick(timer.asString()), Json::Value());
    };
    // Sent at once: no timer.
    EXPECT_EQ(account->RefreshData(Json(L"\"Order\""), Json::Value(), Json::Value())[L"Result"], Json::Value(0));
    EXPECT_TRUE(account->DispatchTimer().isNull());
    const std::size_t timersBefore = stage.time->GetTimers().size();
    // Two that must wait: one timer, created and started once.
    EXPECT_EQ(account->RefreshData(Json(L"\"Fund\""), Json::Value(), Json::Value())[L"Result"], Json::Value(1));
    EXPECT_EQ(account->RefreshData(Json(L"\"Position\""), Json::Value(), Json::Value())[L"Result"], Json::Value(2));
    const Json::Value timer = account->DispatchTimer();
    ASSERT_TRUE(timer.isString());
    EXPECT_EQ(stage.time->GetTimers().size(), timersBefore + 1);
    EXPECT_EQ(stage.time->OptionsOf(timer.asString()), Json(LR"({"DueTime": 1000, "Period": 1000})"));
    EXPECT_TRUE(account->DispatchTimerStarted());
    EXPECT_TRUE(stage.time->Armed(timer.asString()));

    // Before the interval a tick sends nothing; then one query a tick, and the empty queue stops it.
    tick(timer);
    platform::AdvanceVirtualClock(1000);
    tick(timer);
    EXPECT_EQ(Logged(6012, 1).size(), 1u);
    EXPECT_EQ(Logged(6014).size(), 0u);
    platform::AdvanceVirtualClock(1000);
    tick(timer);
    EXPECT_EQ(Logged(6014, 1).size(), 1u);
    EXPECT_TRUE(account->DispatchTimerStarted());
    platform::AdvanceVirtualClock(1000);
    tick(timer);
    EXPECT_FALSE(account->DispatchTimerStarted());
    EXPECT_FALSE(stage.time->Armed(timer.asString()));

    // The next query that must wait starts the same timer again.
    account->RefreshData(Json(L"\"Order\""), Json::Value(), Json::Value());
    EXPECT_EQ(account->RefreshData(Json(L"\"Fund\""), Json::Value(), Json::Value())[L"Result"], Json::Value(1));
    EXPECT_EQ(account->DispatchTimer(), timer);
    EXPECT_TRUE(stage.time->Armed(timer.asString()));
    EXPECT_EQ(stage.time->GetTimers().size(), timersBefore + 1);
    platform::UseVirtualClock(false);
}

TEST_F(AccountRequestsVksimTest, ABlockedSenderWaitsFiveSecondsOfTheClockAndEachWakesOnItsOwnAnswer)
{
    // Two senders, each answered: each wakes on its own answer, and only those broadcasts say so.
    std::vector<Json::Value> results(2);
    {
        std::thread a([&] { results[0] = account->SendBlocking(6012); });
        std::thread b([&] { results[1] = account->SendBlocking(6014); });
        a.join();
        b.join();
    }
    ASSERT_NE(results[0][L"5"], results[1][L"5"]);
    for (int function : { 6012, 6014 }) {
        const auto answers = WaitAnswers(function, 1, false);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0][L"BlockRequest"], Json::Value(true));
    }
    account->Request(Json::Value(6012), Json::Value(), Json::Value());
    const auto plain = WaitAnswers(6012, 2, false);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_FALSE(plain[1].isMember(L"BlockRequest"));

    // A late answer: the sender returns after 5000 ms of the virtual clock; the answer, held by
    // the simulator until then, finds no entry.
    platform::UseVirtualClock(true, 1000);
    Control("answers hold");
    Json::Value late;
    std::atomic<bool> returned { false };
    std::thread sender([&] {
        late = account->SendBlocking(6013);
        returned = true;
    });
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (account->Blocks().Size() == 0 && !returned && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    const auto filed = std::chrono::steady_clock::now();
    // The wait counts from the filing just seen. Short of five seconds the sender goes on
    // waiting; each step gives it a moment, in which an early wake would show.
    std::uint64_t waited = 0;
    while (!returned && waited < 4900) {
        platform::AdvanceVirtualClock(100);
        waited += 100;
        for (int i = 0; i < 1000 && !returned; ++i) std::this_thread::yield();
    }
    EXPECT_FALSE(returned) << "woke after " << waited << " ms of the clock";
    // More than five seconds of real time pass with the clock short of five: a wait on the real
    // clock would end meanwhile.
    while (!returned && std::chrono::steady_clock::now() < filed + 5500ms) std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(returned) << "woke on the real clock";
    // The five seconds are up: it returns with the clock standing still.
    platform::AdvanceVirtualClock(5000 - waited);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!returned && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_TRUE(returned) << "still waiting after five seconds of the clock";
    // A wait still going ends on the real clock.
    platform::UseVirtualClock(false);
    sender.join();
    ASSERT_TRUE(late.isMember(L"5"));
    EXPECT_EQ(account->Blocks().Size(), 0u);
    EXPECT_TRUE(AnswersOf(6013).empty());
    Control("answers release");
    const auto lateAnswer = WaitAnswers(6013, 1, false);
    ASSERT_EQ(lateAnswer.size(), 1u);
    EXPECT_FALSE(lateAnswer[0].isMember(L"BlockRequest"));
}

TEST_F(AccountRequestsVksimTest, TheBackgroundRefreshRunsOneThreadThatLogoutJoins)
{
    // The thread's wait stands still on the virtual clock until its answer, which comes once
    // the logout asked it to stop. Back on the real clock at the end, a wait left over times out.
    struct RealClockAtTheEnd {
        ~RealClockAtTheEnd() { platform::UseVirtualClock(false); }
    } realClockAtTheEnd;
    platform::UseVirtualClock(true, 1000);
    Control("answers hold");
    EXPECT_TRUE(account->RefreshAllData(Json(LR"({"BlockMode": false})")));
    // The thread waits on its first query's answer when the second call comes.
    ASSERT_EQ(Logged(6019, 1).size(), 1u);
    EXPECT_TRUE(account->RefreshAllData(Json(LR"({"BlockMode": "true"})")));
    EXPECT_TRUE(account->RefreshThreadRunning());
    const Handle<RefreshThread> refresher = account->Refresher();
    ASSERT_TRUE(refresher);
    std::thread answer([&] {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!refresher->StopRequested() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        Control("answers release");
    });
    account->Logout(Json::Value());
    answer.join();
    EXPECT_FALSE(account->RefreshThreadRunning());
    // One thread, stopped before its next query.
    EXPECT_EQ(Logged(6019).size(), 1u);
    EXPECT_EQ(Logged(6013).size(), 0u);
    EXPECT_FALSE(account->RefreshAllData(Json(LR"({"BlockMode": true})")));
}

TEST_F(AccountRequestsVksimTest, StockRequestsTakeTheFirstMatchingTradeAccount)
{
    account->SetTradeAccounts(Json(LR"([{"52": "A1", "161": "S1", "54": "SSE", "119": "1"},
                                         {"52": "A2", "161": "S2", "54": "SSE"},
                                         {"52": "A3", "161": "S3", "54": "SZSE"}])"));
    // Only "119": the equal ones and those without it.
    EXPECT_EQ(account->GetTradeAccounts(Json(LR"({"119": "1"})")).size(), 3u);
    EXPECT_EQ(account->GetTradeAccounts(Json(LR"({"119": "2", "54": "SSE"})")).size(), 1u);
    EXPECT_TRUE(account->RequestStock65(Json(LR"({"54": "NONE"})")).isNull());

    account->RequestStock7026(Json(LR"({"7026": "x", "54": "SSE", "63": 600000})"));
    account->RequestStock65(Json(LR"({"65": "9", "54": "SZSE"})"));
    const auto stock7026 = Logged(6120, 1);
    const auto stock65 = Logged(6101, 1);
    ASSERT_EQ(stock7026.size(), 1u);
    ASSERT_EQ(stock65.size(), 1u);
    const Json::Value first = ParseJsonText(stock7026[0][L"text"].asString().c_str());
    const Json::Value second = ParseJsonText(stock65[0][L"text"].asString().c_str());
    EXPECT_EQ(first[1u], Json(LR"({"7026": "x", "54": "SSE", "162": "", "44": "", "63": "", "981": "", "52": "A1", "161": "S1"})"))
        << stock7026[0].toStyledString();
    EXPECT_EQ(second[1u], Json(LR"({"65": "9", "54": "SZSE", "162": "", "44": "", "52": "A3", "161": "S3"})"));
}

}  // namespace accountrequestsvksim_test
