// The futures account against the trade simulator on 127.0.0.1, through the staged trade-API
// stand-in and the real manager: the futures road checked against the simulator's own record
// after every step, exercise orders and their freeze, the locally answered exercisable volume,
// a spread's fill and a trade placed from another terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "../../../quotecom/tests/support/base_data_service.h"
#include "../../../sdk/tests/files/TempFolder.h"
#include "../entity/online_account_support.h"
#include "../support/HoldsWithin.h"
#include "../support/TradeSimAddress.h"
#include "common/AccountMessages.h"
#include "futures_probe.h"
#include "manager/RefreshThread.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/TextFormat.h"

namespace futuresroad_test {

using namespace std::chrono_literals;
using futurestest::FuturesProbe;
using namespace Veko::Account;
using Veko::Utility::Handle;
using Cache = FuturesProbe::Cache;

Json::Value Json(const wchar_t* text) { return ParseJsonText(text); }
int Int(const Json::Value& value) { return value.isString() ? WStringToInt(value.asString()) : 0; }

// The online stage with a quote data service that knows no instrument: position answers are
// read with their default decimals.
class RoadStage : public accounttest::OnlineStage {
public:
    RoadStage() { Add(quotes); }

    Handle<quotetest::NullBaseQuoteDataSvc> quotes { new quotetest::NullBaseQuoteDataSvc };
};

class FuturesRoadTest : public ::testing::Test {
protected:
    static constexpr long long Morning = 1799143200000;  // 2027-01-05 10:00 in exchange milliseconds

    void SetUp() override
    {
        ASSERT_TRUE(sim.Started());
        std::string ready;
        address = accounttest::ReadTradeAddress(sim, ready);
        ASSERT_FALSE(address.empty()) << ready;
        Control("time " + std::to_string(now));
        account->GetTradeApi().SetLibrary(accounttest::TradeApiAccount::StandIn, L"");
        stage.manager->AddEntityAccount(account, NewEAccountID());
        ASSERT_TRUE(account->Open());
        Json::Value login = Json(LR"([{}, {"67": "8", "53": "b1", "249": "ana", "58": "pw-a"}])");
        account->Connect(login, Json::Value(address));
        const auto status = stage.centre->WaitFor(EAccountStatusChangedMsg, 1);
        ASSERT_EQ(status.size(), 1u);
        ASSERT_EQ(status[0][L"NewStatus"], Json::Value(L"OK"));
        account->SendBlocking(6018);
    }
    void TearDown() override { account->Logout(Json::Value()); }

    void Control(const std::string& line) { accounttest::ControlTradeSim(sim, line); }
    Json::Value SimBook() { return accounttest::TradeSimBook(sim, "ana"); }
    std::vector<Json::Value> Answers(int function)
    {
        std::vector<Json::Value> answers;
        for (const Json::Value& message : stage.centre->Posts(EAccountRawAnswerMsg))
            if (message[L"RawContent"][0u][L"3"] == Json::Value(std::to_wstring(function)))
                answers.push_back(message[L"RawContent"]);
        return answers;
    }
    std::size_t Booked()
    {
        const Json::Value trades = account->GetTradeDetails(Json::Value(), Json::Value());
        return trades.isArray() && trades.size() > 0 ? trades.size() - 1 : 0;
    }
    // Sends the order and moves the simulator's clock a second a round until the simulator holds
    // it finished (or, with `rests`, resting) and the account has booked every trade it made.
    // The order's number.
    std::wstring Order(const wchar_t* code, const wchar_t* direction, const wchar_t* openClose, int volume,
                       bool rests = false)
    {
        const std::size_t answered = Answers(6021).size();
        Json::Value request = Json(LR"([{}, {"54": "SHFE", "40": "1"}])");
        request[1u][L"63"] = code;
        request[1u][L"112"] = direction;
        request[1u][L"117"] = openClose;
        request[1u][L"130"] = std::to_wstring(volume);
        account->InsertOrder(request, Json::Value());
        const auto until = std::chrono::steady_clock::now() + 20s;
        std::wstring number;
        while (std::chrono::steady_clock::now() < until) {
            const auto answers = Answers(6021);
            if (answers.size() == answered) {
                std::this_thread::yield();
                continue;
            }
            number = answers.back()[1u][L"65"].asString();
            const Json::Value book = SimBook();
            std::wstring status;
            for (const Json::Value& o : book[L"orders"])
                if (o[L"65"] == Json::Value(number)) status = o[L"156"].asString();
            const bool finished = rests ? !status.empty() : (status == L"3" || status == L"5" || status == L"E");
            if (finished && Booked() == book[L"trades"].size()) return number;
            now += 1000;
            Control("time " + std::to_string(now));
        }
        ADD_FAILURE() << "order " << testing::PrintToString(number) << " never finished";
        return number;
    }
    // Waits until the account's cached order of that number satisfies `done`.
    template <class Done>
    bool OrderBecomes(const std::wstring& number, Done done)
    {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until) {
            for (const Json::Value& order : account->GetOrders(Json::Value(), Json(L"{}")))
                if (order[L"65"] == Json::Value(number) && done(order)) return true;
            std::this_thread::yield();
        }
        return false;
    }
    // Positions by contract and today flag: the volume held.
    static std::map<std::wstring, int> Held(const Json::Value& positions, bool byPart)
    {
        std::map<std::wstring, int> held;
        for (const Json::Value& p : positions) {
            if (!p.isObject() || !p.isMember(L"63")) continue;
            std::wstring key = p[L"63"].asString() + L"/" + p[L"112"].asString();
            if (byPart) key += L"/" + p.get(L"742", Json::Value(L"")).asString();
            if (Int(p[L"135"]) != 0) held[key] += Int(p[L"135"]);
        }
        return held;
    }
    // A new trading day: the day's trades are gone from both records, and what is held is the
    // base the next fills add to.
    void Roll()
    {
        Control("roll");
        now += 24 * 3600 * 1000LL;
        Control("time " + std::to_string(now));
        ASSERT_TRUE(account->RefreshAllData(Json(LR"({"BlockMode": true})")));
        heldAtRoll = Held(SimBook()[L"positions"], false);
    }
    // The invariants against the simulator's record: every trade booked once, the day's fills
    // are the change of the positions on both sides, and the fund's available money is the
    // simulator's.
    void ExpectAgreesWithSimulator(const char* step)
    {
        SCOPED_TRACE(step);
        const Json::Value book = SimBook();
        const Json::Value trades = account->GetTradeDetails(Json::Value(), Json::Value());
        std::multiset<std::wstring> booked;
        for (Json::ArrayIndex i = 1; i < trades.size(); ++i)
            booked.insert(trades[i][L"66"].asString() + L"/" + trades[i][L"112"].asString());
        std::multiset<std::wstring> simulated;
        std::map<std::wstring, int> filled = heldAtRoll;
        for (const Json::Value& t : book[L"trades"]) {
            simulated.insert(t[L"66"].asString() + L"/" + t[L"112"].asString());
            const bool opens = t[L"117"] == Json::Value(L"0");
            const std::wstring side = opens ? t[L"112"].asString() : (t[L"112"] == Json::Value(L"0") ? L"1" : L"0");
            const std::wstring other = side == L"0" ? L"1" : L"0";
            const int change = (opens ? 1 : -1) * Int(t[L"113"]);
            const std::wstring code = t[L"63"].asString();
            // A spread "SPa&b" holds its first leg its own way and the second the other.
            if (const auto amp = code.find(L'&'); code.rfind(L"SP", 0) == 0 && amp != std::wstring::npos) {
                filled[code.substr(2, amp - 2) + L"/" + side] += change;
                filled[code.substr(amp + 1) + L"/" + other] += change;
            } else {
                filled[code + L"/" + side] += change;
            }
        }
        EXPECT_EQ(booked, simulated);
        std::erase_if(filled, [](const auto& entry) { return entry.second == 0; });
        EXPECT_EQ(Held(book[L"positions"], false), filled);
        EXPECT_EQ(Held(account->GetPositions(Json(LR"({"OnlyPosData": true})")), false), filled);
        account->SendBlocking(6012);
        const Json::Value fund = account->GetFund(Json::Value(), Json::Value());
        ASSERT_TRUE(fund.isArray() && fund.size() > 1) << fund.toFastString();
        EXPECT_NEAR(WStringToDouble(fund[1u][L"93"].asString()), WStringToDouble(book[L"fund"][L"93"].asString()), 1e-6)
            << fund.toFastString() << "\n" << book[L"fund"].toFastString();
    }
    // What the caches say of orders, trades and positions, in a form two states compare by.
    Json::Value Books()
    {
        Json::Value books(Json::objectValue);
        for (const Json::Value& order : account->GetOrders(Json::Value(), Json(L"{}")))
            books[L"orders"][order[L"65"].asString()] = order[L"156"].asString() + L"/" + order[L"113"].asString();
        const Json::Value trades = account->GetTradeDetails(Json::Value(), Json::Value());
        for (Json::ArrayIndex i = 1; i < trades.size(); ++i)
            books[L"trades"][trades[i][L"66"].asString()] = trades[i][L"113"];
        for (const auto& [key, volume] : Held(account->GetPositions(Json(LR"({"OnlyPosData": true})")), true))
            books[L"positions"][key] = volume;
        return books;
    }
    std::vector<Json::Value> ValidChanges()
    {
        std::vector<Json::Value> valid;
        for (const Json::Value& post : stage.centre->Posts(EAccountPositionChangedMsg))
            if (post.get(L"VolumeChanged", Json::Value()) == Json::Value(L"Valid")) valid.push_back(post);
        return valid;
    }
    // The functions the simulator logged from one connection, in their order.
    std::vector<int> LoggedFunctionsOf(int connection)
    {
        std::vector<int> functions;
        std::ifstream in(folder.Native("requests.json"));
        for (std::string line; std::getline(in, line);) {
            const Json::Value entry = ParseJsonText(std::wstring(line.begin(), line.end()).c_str());
            if (entry[L"connection"] == Json::Value(connection)) functions.push_back(entry[L"type"].asInt());
        }
        return functions;
    }
    std::size_t LoggedRequests(int function)
    {
        const std::string key = "\"type\":" + std::to_string(function) + ",";
        std::size_t found = 0;
        std::ifstream in(folder.Native("requests.json"));
        for (std::string line; std::getline(in, line);)
            if (line.find(key) != std::string::npos) ++found;
        return found;
    }

    RoadStage stage;
    TempFolder folder;
    simtest::SpawnedVksim sim { { "trade", "--clock", "manual", "--panels", "--account", "ana:pw-a:8", "--log-json",
                                  folder.Native("requests.json") } };
    Handle<FuturesProbe> account { new FuturesProbe };
    std::wstring address;
    long long now { Morning };
    std::map<std::wstring, int> heldAtRoll;
};

TEST_F(FuturesRoadTest, EveryStepOfTheFuturesRoadAgreesWithTheSimulator)
{
    Control("repeat-push");
    Order(L"rb2701", L"0", L"0", 2);
    ExpectAgreesWithSimulator("buy 2");
    EXPECT_EQ(Held(account->GetPositions(Json(LR"({"OnlyPosData": true})")), true),
              (std::map<std::wstring, int> { { L"rb2701/0/2", 2 } }));

    // A new trading day: the position is an older one after the next position answer.
    Roll();
    EXPECT_EQ(Held(account->GetPositions(Json(LR"({"OnlyPosData": true})")), true),
              (std::map<std::wstring, int> { { L"rb2701/0/1", 2 } }));

    Control("repeat-push");
    Order(L"rb2701", L"1", L"1", 1);
    ExpectAgreesWithSimulator("close 1 of the older position");
    EXPECT_EQ(Held(account->GetPositions(Json(LR"({"OnlyPosData": true})")), true),
              (std::map<std::wstring, int> { { L"rb2701/0/1", 1 } }));

    Order(L"rb2701", L"0", L"0", 1);
    ExpectAgreesWithSimulator("buy 1 today");
    Order(L"rb2701", L"1", L"2", 1);
    ExpectAgreesWithSimulator("close today's 1");
    EXPECT_EQ(Held(account->GetPositions(Json(LR"({"OnlyPosData": true})")), true),
              (std::map<std::wstring, int> { { L"rb2701/0/1", 1 } }));

    Control("hold on");
    const std::wstring resting = Order(L"rb2701", L"0", L"0", 3, true);
    ASSERT_TRUE(OrderBecomes(resting, [](const Json::Value& o) { return o[L"156"] == Json::Value(L"1"); }));
    Json::Value cancel = Json(LR"([{}, {}])");
    cancel[1u][L"65"] = resting;
    account->CancelOrder(cancel, Json::Value());
    EXPECT_TRUE(OrderBecomes(resting, [](const Json::Value& o) { return o[L"156"] == Json::Value(L"5"); }));
    Control("hold off");
    ExpectAgreesWithSimulator("cancel a resting order");

    // A full refresh finds what the pushes had built.
    const Json::Value built = Books();
    ASSERT_TRUE(account->RefreshAllData(Json(LR"({"BlockMode": true})")));
    EXPECT_EQ(Books(), built);
    ExpectAgreesWithSimulator("after the full refresh");
}

TEST_F(FuturesRoadTest, AnExerciseOrderFreezesTheOlderLongPositionByPushAndByQuery)
{
    Order(L"au2704C580", L"0", L"0", 10);
    Roll();
    const Json::Value before = account->GetPositions(Json(LR"({"OnlyPosData": true})"));
    ASSERT_EQ(before.size(), 1u) << before.toFastString();
    EXPECT_EQ(before[0u][L"742"], Json::Value(L"1"));
    EXPECT_EQ(before[0u][L"137"], Json::Value(L"10"));
    const std::size_t validBefore = ValidChanges().size();

    Control(R"(exec-order ana {"65": "X1", "54": "SHFE", "63": "au2704C580", "156": "1", "261": "1", "130": "3"})");
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (ValidChanges().size() == validBefore && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    ASSERT_EQ(ValidChanges().size(), validBefore + 1);
    EXPECT_EQ(ValidChanges().back()[L"PositionKey"],
              Json(LR"({"54": "SHFE", "63": "au2704C580", "112": "0", "742": "1", "119": "1"})"));
    Json::Value frozen = account->GetPositions(Json(LR"({"OnlyPosData": true})"))[0u];
    EXPECT_EQ(frozen[L"137"], Json::Value(L"7"));
    EXPECT_EQ(frozen[L"145"], Json::Value(L"3"));

    // The query answers the same list and freezes the same again, once.
    account->RefreshData(Json::Value(L"ExecOrder"), Json::Value(), Json::Value());
    const auto queried = std::chrono::steady_clock::now() + 10s;
    while (ValidChanges().size() == validBefore + 1 && std::chrono::steady_clock::now() < queried)
        std::this_thread::yield();
    ASSERT_EQ(ValidChanges().size(), validBefore + 2);
    EXPECT_FALSE(ValidChanges().back().isMember(L"PositionKey"));
    frozen = account->GetPositions(Json(LR"({"OnlyPosData": true})"))[0u];
    EXPECT_EQ(frozen[L"137"], Json::Value(L"7"));
    EXPECT_EQ(frozen[L"145"], Json::Value(L"3"));
    const Json::Value list = account->GetData(Json::Value(L"ExecOrder"), Json(LR"({"65": "X1"})"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0u][L"130"], Json::Value(L"3"));

    // The exercisable volume is what is left, answered here and never sent.
    const std::size_t answered = Answers(6102).size();
    const Json::Value header = account->Request(Json::Value(6102), Json(LR"([{}, {"54": "SHFE", "63": "au2704C580"}])"),
                                                Json::Value());
    ASSERT_TRUE(header.isObject());
    // The account's handler receives its own raw answer from the normal centre.
    const auto raw = stage.centre->Posts(EAccountRawPushMsg2);
    ASSERT_EQ(raw.size(), 1u);
    account->OnVekoNotify(EAccountRawPushMsg2, raw[0], Json::Value());
    const auto asked = std::chrono::steady_clock::now() + 10s;
    while (Answers(6102).size() == answered && std::chrono::steady_clock::now() < asked) std::this_thread::yield();
    ASSERT_EQ(Answers(6102).size(), answered + 1);
    EXPECT_EQ(Answers(6102).back()[0u][L"5"], header[L"5"]);
    EXPECT_EQ(Answers(6102).back()[1u][L"262"], Json::Value(L"7"));
    EXPECT_EQ(LoggedRequests(6102), 0u);
    EXPECT_GE(LoggedRequests(6103), 2u);
}

// A stock-options account that asks the refresh thread it is given to stop once the exercise
// orders are answered: the answer is handed over before the blocking query lets go.
class StoppingStockOptions : public futurestest::StockOptionsProbe {
public:
    bool PreDispatchAnswer(int function, const Json::Value& answer) override
    {
        if (function == 6103 && stopAfterExecOrders) stopAfterExecOrders->RequestStop();
        return futurestest::StockOptionsProbe::PreDispatchAnswer(function, answer);
    }
    Handle<RefreshThread> stopAfterExecOrders;
};

TEST_F(FuturesRoadTest, AStockOptionsAccountSendsTheExercisableVolumeQueryAndItsRefreshStopsWhenAsked)
{
    // Only the stock-options account's requests reach the simulator from here on.
    account->Logout(Json::Value());
    Handle<StoppingStockOptions> options { new StoppingStockOptions };
    options->GetTradeApi().SetLibrary(accounttest::TradeApiAccount::StandIn, L"");
    stage.manager->AddEntityAccount(options, NewEAccountID());
    ASSERT_TRUE(options->Open());
    options->Connect(Json(LR"([{}, {"67": "6", "53": "b1", "249": "ana", "58": "pw-a"}])"), Json::Value(address));
    ASSERT_TRUE(accounttest::HoldsWithin(
        [&] { return options->GetStatus()[L"ConnectStatus"] == Json::Value(L"OK"); }, 20s));

    // Not answered here: the query goes to the broker, and its answer comes back through the
    // dispatch with the request's number.
    const std::size_t answered = Answers(6102).size();
    const Json::Value sent =
        options->Request(Json::Value(6102), Json(LR"([{}, {"54": "SHFE", "63": "au2704C580"}])"), Json::Value());
    ASSERT_TRUE(accounttest::HoldsWithin([&] { return Answers(6102).size() == answered + 1; }, 20s));
    EXPECT_EQ(LoggedRequests(6102), 1u);
    int connection = -1;
    {
        std::ifstream in(folder.Native("requests.json"));
        for (std::string line; std::getline(in, line);)
            if (line.find("\"type\":6102,") != std::string::npos)
                connection = ParseJsonText(std::wstring(line.begin(), line.end()).c_str())[L"connection"].asInt();
    }
    ASSERT_GE(connection, 0);
    ASSERT_TRUE(sent.isObject() && sent.isMember(L"5")) << sent.toFastString();
    EXPECT_EQ(Answers(6102).back()[0u][L"5"], sent[L"5"]);

    const auto refreshedWith = [&](Handle<RefreshThread> thread) {
        const std::size_t before = LoggedFunctionsOf(connection).size();
        options->RefreshAll(thread);
        const std::vector<int> all = LoggedFunctionsOf(connection);
        return std::vector<int>(all.begin() + std::ptrdiff_t(before), all.end());
    };
    EXPECT_EQ(refreshedWith({}), (std::vector<int> { 6019, 6103, 6013, 6014, 6012 }));
    Handle<RefreshThread> stopped(new RefreshThread);
    stopped->RequestStop();
    EXPECT_EQ(refreshedWith(stopped), std::vector<int> {});
    Handle<RefreshThread> stopping(new RefreshThread);
    options->stopAfterExecOrders = stopping;
    EXPECT_EQ(refreshedWith(stopping), (std::vector<int> { 6019, 6103 }));
    options->stopAfterExecOrders = {};
    options->Logout(Json::Value());
}

TEST_F(FuturesRoadTest, ASpreadFillAndATradeFromAnotherTerminalAreRefreshedToTheSimulatorsRecord)
{
    account->ClearDue();
    Order(L"SPrb2705&rb2710", L"0", L"0", 1);
    EXPECT_TRUE(account->Due(&BaseEntityAccount::BackgroundRefreshTask));
    ASSERT_TRUE(account->RefreshAllData(Json(LR"({"BlockMode": true})")));
    const Json::Value book = SimBook();
    EXPECT_EQ(Held(account->GetPositions(Json(LR"({"OnlyPosData": true})")), false), Held(book[L"positions"], false));
    EXPECT_EQ(Held(book[L"positions"], false).size(), 2u) << book[L"positions"].toFastString();

    // An order from another terminal whose only push is its trade.
    account->RefreshAfterUnknownTrade = true;
    const Json::Value orders = account->Cached(Cache::Order);
    const std::size_t booked = Booked();
    account->ClearDue();
    Control(R"(place ana {"54": "SHFE", "63": "rb2701", "112": "0", "117": "0", "40": "1", "130": "2"} no-order-push)");
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (Booked() == booked && std::chrono::steady_clock::now() < until) {
        now += 1000;
        Control("time " + std::to_string(now));
    }
    ASSERT_GT(Booked(), booked);
    const Json::Value trades = account->GetTradeDetails(Json::Value(), Json::Value());
    const Json::Value& trade = trades[trades.size() - 1];
    EXPECT_EQ(trade[L"63"], Json::Value(L"rb2701"));
    EXPECT_FALSE(trade.isMember(L"130")) << trade.toFastString();
    EXPECT_TRUE(account->Due(&BaseEntityAccount::BackgroundRefreshTask));
    EXPECT_EQ(account->Cached(Cache::Order), orders);
    ASSERT_TRUE(account->RefreshAllData(Json(LR"({"BlockMode": true})")));
    // The cache's header, then every order of the simulator.
    EXPECT_EQ(account->GetOrders(Json::Value(), Json(L"{}")).size(), SimBook()[L"orders"].size() + 1);
    ExpectAgreesWithSimulator("after the refresh");
}

}  // namespace futuresroad_test
