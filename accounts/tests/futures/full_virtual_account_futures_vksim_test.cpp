// A full virtual account over a futures account logged in to the trade simulator on 127.0.0.1:
// opening and closing orders of one plan sent through Invoke("InsertOrder"), cancels through
// the broker account, refusals, repeated, stale and late pushes, and a dropped link. The broker's
// answers and pushes reach the virtual account as the normal centre hands them on, which keeps no
// order: as they came, each batch backwards, or through three workers that take them as they are
// posted, also while an order is being sent. After every sequence the account's orders and
// details are held against the simulator's own record.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <cstdlib>
#include <random>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "../../../quotecom/tests/support/base_data_service.h"
#include "../entity/online_account_support.h"
#include "../support/FullVABinding.h"
#include "../support/HoldsWithin.h"
#include "../support/TradeSimAddress.h"
#include "common/AccountMessages.h"
#include "common/TradePlanID.h"
#include "entity/kinds/FuturesEntityAccount.h"
#include "platform/codec.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"
#include "virtual/account/FullVirtualAccount.h"

namespace fullvafutures_test {
namespace {

using namespace std::chrono_literals;
using namespace Veko::Account;
using Veko::Utility::Handle;

int SimInt(const Json::Value& value) { return value.isString() ? WStringToInt(value.asString()) : 0; }

class ReachableAccount : public FullVirtualAccount {
public:
    using BaseVirtualAccount::DataLock;
    using BaseVirtualAccount::Store;
};

class FuturesVAStage : public accounttest::OnlineStage {
public:
    FuturesVAStage() { Add(quotes); }

    Handle<quotetest::NullBaseQuoteDataSvc> quotes { new quotetest::NullBaseQuoteDataSvc };
};

enum class Delivery { InOrder, Backwards, Workers };

// Three threads that hand each posted answer to the account as soon as it is posted.
class DeliveryWorkers {
public:
    using Handler = std::function<void(const Json::Value&)>;

    void Start(Handler handler)
    {
        m_handler = std::move(handler);
        for (int i = 0; i < 3; ++i) m_threads.emplace_back([this] { Run(); });
    }
    void Stop()
    {
        {
            std::lock_guard guard(m_lock);
            m_stop = true;
        }
        m_changed.notify_all();
        for (auto& thread : m_threads) thread.join();
        m_threads.clear();
    }
    void Add(const Json::Value& payload)
    {
        {
            std::lock_guard guard(m_lock);
            m_queue.push_back(payload);
        }
        m_changed.notify_all();
    }
    // Whether everything posted so far was handed on within the deadline.
    bool Idle()
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, 10s, [&] { return m_queue.empty() && m_busy == 0; });
    }

private:
    void Run()
    {
        std::unique_lock guard(m_lock);
        for (;;) {
            m_changed.wait(guard, [&] { return m_stop || !m_queue.empty(); });
            if (m_stop) return;
            const Json::Value payload = std::move(m_queue.front());
            m_queue.pop_front();
            ++m_busy;
            guard.unlock();
            m_handler(payload);
            guard.lock();
            --m_busy;
            m_changed.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Json::Value> m_queue;
    std::size_t m_busy { 0 };
    bool m_stop { false };
    Handler m_handler;
    std::vector<std::thread> m_threads;
};

class FullVAFuturesVksimTest : public ::testing::TestWithParam<Delivery> {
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
        ASSERT_NO_FATAL_FAILURE(LogIn());
        account->SendBlocking(6018);
        ea = accounttest::BindToFullVirtualAccount(*stage.manager, account, *vaccount);
        ASSERT_FALSE(ea.isNull());
        if (GetParam() != Delivery::Workers) return;
        delivered = stage.centre->Posts(EAccountRawAnswerMsg).size();
        workers.Start([this](const Json::Value& post) {
            vaccount->OnVekoNotify(EAccountRawAnswerMsg, post, Json::Value());
        });
        stage.centre->SetObserver([this](std::uint32_t msgId, const Json::Value& payload) {
            if (msgId == EAccountRawAnswerMsg) workers.Add(payload);
        });
    }
    void TearDown() override
    {
        stage.centre->SetObserver(nullptr);
        workers.Stop();
        account->Logout(Json::Value());
    }

    void LogIn()
    {
        ++logins;
        Json::Value login = ParseJsonText(LR"([{}, {"67": "8", "53": "b1", "249": "ana", "58": "pw-a"}])");
        account->Connect(login, Json::Value(address));
        const auto status = stage.centre->WaitFor(EAccountStatusChangedMsg, logins);
        ASSERT_EQ(status.size(), logins);
        ASSERT_EQ(status.back()[L"NewStatus"], Json::Value(L"OK"));
    }
    void Control(const std::string& line) { accounttest::ControlTradeSim(sim, line); }
    Json::Value SimBook() { return accounttest::TradeSimBook(sim, "ana"); }
    void Tick()
    {
        now += 1000;
        Control("time " + std::to_string(now));
    }

    // Hands the broker answers posted since the last call to the virtual account.
    void Deliver()
    {
        if (GetParam() == Delivery::Workers) {
            EXPECT_TRUE(workers.Idle());
            return;
        }
        const auto posts = stage.centre->Posts(EAccountRawAnswerMsg);
        std::vector<Json::Value> batch(posts.begin() + std::ptrdiff_t(delivered), posts.end());
        delivered = posts.size();
        if (GetParam() == Delivery::Backwards) std::reverse(batch.begin(), batch.end());
        for (const Json::Value& post : batch) vaccount->OnVekoNotify(EAccountRawAnswerMsg, post, Json::Value());
    }

    // Sends an order of the plan; "0" opens, "2" closes today's position. The simulator's order
    // number, or empty when it refused.
    std::wstring Insert(const wchar_t* offset, int volume) { return InsertIn(plan, offset, volume); }
    // As Insert, in `orderPlan` (null: none, as "模拟交易" sends; an opening order then makes a
    // plan of its own).
    std::wstring InsertIn(const Json::Value& orderPlan, const wchar_t* offset, int volume)
    {
        const std::size_t answered = AnswersOf(6021).size();
        Send(orderPlan, offset, volume);
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (AnswersOf(6021).size() == answered && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        const auto answers = AnswersOf(6021);
        if (answers.size() == answered) {
            ADD_FAILURE() << "no answer to the insertion";
            return {};
        }
        return answers.back().size() > 1 ? answers.back()[1u][L"65"].asString() : std::wstring();
    }
    std::vector<Json::Value> AnswersOf(int function)
    {
        std::vector<Json::Value> answers;
        for (const Json::Value& message : stage.centre->Posts(EAccountRawAnswerMsg))
            if (message[L"RawContent"][0u][L"3"] == Json::Value(std::to_wstring(function)))
                answers.push_back(message[L"RawContent"]);
        return answers;
    }
    // Waits until the simulator holds the order with a status `wanted` accepts.
    template <class Wanted>
    bool SimOrderBecomes(const std::wstring& number, Wanted wanted, bool tick)
    {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until) {
            for (const Json::Value& order : SimBook()[L"orders"])
                if (order[L"65"] == Json::Value(number) && wanted(order)) return true;
            if (tick) Tick();
        }
        return false;
    }
    // Waits until the virtual account has booked the traded lots the simulator shows for an order.
    bool OrderBooked(const std::wstring& number)
    {
        const auto until = std::chrono::steady_clock::now() + 20s;
        for (;;) {
            Deliver();
            int traded = -1;
            for (const Json::Value& order : SimBook()[L"orders"])
                if (order[L"65"] == Json::Value(number)) traded = SimInt(order[L"113"]);
            const Json::Value mine = vaccount->GetOrder(ea, Json::Value(number), Json::Value());
            if (traded >= 0 && JsonGetInt(mine, L"VolumeTraded", -1) == traded) return true;
            if (std::chrono::steady_clock::now() >= until) {
                ADD_FAILURE() << "order " << platform::WideToUtf8(number) << ": booked "
                              << JsonGetInt(mine, L"VolumeTraded", -1) << " of " << traded << " traded";
                return false;
            }
            std::this_thread::yield();
        }
    }
    void Cancel(const std::wstring& number)
    {
        Json::Value cancel = ParseJsonText(LR"([{}, {}])");
        cancel[1u][L"65"] = number;
        account->CancelOrder(cancel, Json::Value());
    }

    static bool IsFinalStatus(const std::wstring& status)
    {
        return status == L"3" || status == L"4" || status == L"5" || status == L"E";
    }
    // Moves the clock a second a round, delivering, until every order of the simulator is final
    // and the virtual account has booked what the simulator did.
    void Settle()
    {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until) {
            Deliver();
            if (Matches(false)) return;
            Tick();
        }
        Deliver();
        Matches(true);
    }

    // Whether the virtual account agrees with the simulator's book; `report` adds the failures.
    bool Matches(bool report)
    {
        const Json::Value book = SimBook();
        bool same = true;
        auto check = [&](bool holds, const std::string& what) {
            if (!holds && report) ADD_FAILURE() << what;
            same = same && holds;
        };
        bool closing = false;
        for (const Json::Value& order : book[L"orders"]) {
            const std::wstring status = order[L"156"].asString();
            const bool final = IsFinalStatus(status);
            check(final, "order still working: " + platform::WideToUtf8(order.toFastString()));
            closing = closing || (!final && order[L"117"] != Json::Value(L"0"));
            const Json::Value mine = vaccount->GetOrder(ea, order[L"65"], Json::Value());
            check(mine.isObject(), "order " + platform::WideToUtf8(order[L"65"].asString()) + " missing");
            check(JsonGetInt(mine, L"VolumeTraded", -1) == SimInt(order[L"113"]),
                  "order " + platform::WideToUtf8(order[L"65"].asString()) + " traded " + std::to_string(JsonGetInt(mine, L"VolumeTraded", -1)) + " against " +
                      platform::WideToUtf8(order[L"113"].asString()));
        }
        check(vaccount->GetOrders(Json::Value()).size() == book[L"orders"].size(), "order count differs");

        std::map<std::wstring, int> simHeld, detailHeld;
        for (const Json::Value& p : book[L"positions"])
            if (SimInt(p[L"135"]) != 0) simHeld[p[L"63"].asString() + L"/" + p[L"112"].asString()] += SimInt(p[L"135"]);
        for (const Json::Value& detail : vaccount->GetPositionDetails(Json::Value())) {
            const Json::Value& key = detail[L"PositionKey"];
            const int volume = JsonGetInt(detail, L"Volume", 0);
            if (volume != 0) detailHeld[key[L"63"].asString() + L"/" + key[L"112"].asString()] += volume;
            if (!closing)
                check(JsonGetInt(detail, L"VolumeFrozenByOrder", 0) == 0,
                      "frozen " + std::to_string(JsonGetInt(detail, L"VolumeFrozenByOrder", 0)));
        }
        check(detailHeld == simHeld, "details hold " + testing::PrintToString(detailHeld) + ", the simulator " +
                                         testing::PrintToString(simHeld));
        std::lock_guard guard(vaccount->DataLock());
        for (const auto& [outer, inner] : vaccount->Store().PreOrders.Data())
            for (const auto& [requestNo, record] : inner)
                check(false, "pre-order left: request " + platform::WideToUtf8(requestNo.toFastString()) + " " +
                                 platform::WideToUtf8(record.toFastString()));
        return same;
    }

    // An order of the plan (or of none) sent without waiting for its answer; on a link that is
    // down it is refused at once and filed nowhere.
    void Send(const Json::Value& orderPlan, const wchar_t* offset, int volume)
    {
        Json::Value order = ParseJsonText(LR"({"54": "SHFE", "63": "rb2701", "40": "1"})");
        order[L"112"] = offset == std::wstring(L"0") ? L"0" : L"1";
        order[L"117"] = offset;
        order[L"130"] = std::to_wstring(volume);
        Json::Value parameters(Json::objectValue);
        parameters[L"EntityAccountID"] = ea;
        parameters[L"RawOrder"] = order;
        parameters[L"TradePlanID"] = orderPlan;
        const Json::Value sent = vaccount->Invoke(L"InsertOrder", parameters, Json::Value());
        EXPECT_TRUE(sent.isObject() && sent.isMember(L"5")) << sent.toFastString();
    }
    // The entity account against the simulator: every order once with its traded volume, the
    // simulator's fills as its position change per contract and direction, and its fund.
    void EntityAgreesWithTheBook()
    {
        const Json::Value book = SimBook();
        std::map<std::wstring, int> filled, held, simHeld;
        for (const Json::Value& trade : book[L"trades"]) {
            const bool opens = trade[L"117"] == Json::Value(L"0");
            const std::wstring side = trade[L"112"].asString();
            const std::wstring direction = opens ? side : (side == L"0" ? L"1" : L"0");
            filled[trade[L"63"].asString() + L"/" + direction] += (opens ? 1 : -1) * SimInt(trade[L"113"]);
        }
        for (const Json::Value& p : book[L"positions"])
            simHeld[p[L"63"].asString() + L"/" + p[L"112"].asString()] += SimInt(p[L"135"]);
        for (const Json::Value& p : account->GetPositions(Json::Value()))
            if (p.isMember(L"63")) held[p[L"63"].asString() + L"/" + p[L"112"].asString()] += SimInt(p[L"135"]);
        for (auto* lots : { &filled, &held, &simHeld }) std::erase_if(*lots, [](const auto& e) { return e.second == 0; });
        EXPECT_EQ(filled, simHeld) << "the simulator's own fills";
        EXPECT_EQ(held, simHeld) << platform::WideToUtf8(JsonToFastText(account->GetPositions(Json::Value())));

        const Json::Value orders = account->GetOrders(Json::Value(), Json::Value());
        std::size_t records = 0;
        for (const Json::Value& mine : orders) records += mine.isMember(L"65") ? 1 : 0;
        EXPECT_EQ(records, book[L"orders"].size());
        for (const Json::Value& order : book[L"orders"]) {
            int seen = 0;
            for (const Json::Value& mine : orders)
                if (mine[L"65"] == order[L"65"]) {
                    ++seen;
                    EXPECT_EQ(SimInt(mine[L"113"]), SimInt(order[L"113"])) << platform::WideToUtf8(JsonToFastText(mine));
                }
            EXPECT_EQ(seen, 1) << platform::WideToUtf8(JsonToFastText(order));
        }

        const Json::Value fund = account->GetFund(Json::Value(), Json::Value());
        const Json::Value mine = fund.isArray() && fund.size() > 1 ? fund[1u] : Json::Value();
        for (const wchar_t* figure : { L"57", L"93", L"95", L"97" })
            EXPECT_NEAR(WStringToDouble(mine[figure].asString()), WStringToDouble(book[L"fund"][figure].asString()), 0.005)
                << platform::WideToUtf8(figure) << " " << platform::WideToUtf8(JsonToFastText(fund)) << " " << platform::WideToUtf8(JsonToFastText(book[L"fund"]));
    }

    FuturesVAStage stage;
    simtest::SpawnedVksim sim { { "trade", "--clock", "manual", "--account", "ana:pw-a:8" } };
    Handle<FuturesEntityAccount> account { new FuturesEntityAccount };
    Handle<ReachableAccount> vaccount { new ReachableAccount };
    std::wstring address;
    Json::Value ea;
    Json::Value plan { NewTradePlanID() };
    long long now { Morning };
    std::size_t delivered { 0 };
    std::size_t logins { 0 };
    DeliveryWorkers workers;
};

TEST_P(FullVAFuturesVksimTest, OpeningClosingAndCancelledOrdersBookWhatTheSimulatorDid)
{
    struct Sequence {
        const char* name;
        std::vector<std::string> steps;
        int held;  // the plan's lots afterwards
    };
    // "open N" and "close N" send; "rest" waits for the last order to rest; "frozen N" checks
    // what the plan's details hold frozen for working closes; "cancel" cancels the last order
    // and waits until it ended; "lot" waits for its first fill; other steps are control lines.
    const Sequence sequences[] = {
        { "open in lots", { "partial 1", "open 3", "partial off" }, 3 },
        { "open, then close part", { "open 2", "close 1" }, 4 },
        { "a refused close", { "reject 1 资金不足", "close 1" }, 4 },
        { "a resting close cancelled", { "hold on", "close 2", "rest", "frozen 2", "cancel", "hold off" }, 4 },
        { "an open part filled, then cancelled",
          { "partial 1", "open 4", "lot", "hold on", "cancel", "hold off", "partial off" }, 5 },
        { "a close part filled, then cancelled",
          { "partial 1", "close 3", "lot", "hold on", "frozen 2", "cancel", "hold off", "partial off" }, 4 },
        { "a repeated push", { "repeat-push", "close 1" }, 3 },
        { "a stale push", { "stale-push", "open 1" }, 4 },
        { "late answers", { "delay 3000", "close 1", "open 1", "delay 0" }, 4 },
        { "close all that is held", { "close 4" }, 0 },
    };
    std::wstring last;
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        for (const std::string& step : sequence.steps) {
            if (step.rfind("open ", 0) == 0 || step.rfind("close ", 0) == 0) {
                const bool opens = step[0] == 'o';
                last = Insert(opens ? L"0" : L"2", std::stoi(step.substr(opens ? 5 : 6)));
            } else if (step == "rest") {
                ASSERT_TRUE(SimOrderBecomes(last, [](const Json::Value& o) { return o[L"156"] == Json::Value(L"1"); },
                                            false));
            } else if (step.rfind("frozen ", 0) == 0) {
                // The simulator's fills reach us as pushes: the plan has booked what the book
                // shows of the last order before its frozen lots are counted.
                ASSERT_TRUE(OrderBooked(last));
                int frozen = 0;
                for (const Json::Value& detail : vaccount->GetPositionDetails(Json::Value()))
                    frozen += JsonGetInt(detail, L"VolumeFrozenByOrder", 0);
                EXPECT_EQ(frozen, std::stoi(step.substr(7)));
            } else if (step == "lot") {
                ASSERT_TRUE(SimOrderBecomes(last, [](const Json::Value& o) { return SimInt(o[L"113"]) >= 1; }, true));
            } else if (step == "cancel") {
                Cancel(last);
                ASSERT_TRUE(SimOrderBecomes(
                    last, [](const Json::Value& o) { return o[L"156"] == Json::Value(L"5") || o[L"156"] == Json::Value(L"4"); },
                    false));
            } else {
                Control(step);
            }
        }
        ASSERT_NO_FATAL_FAILURE(Settle());
        int held = 0;
        for (const Json::Value& detail : vaccount->GetPositionDetails(Json::Value()))
            held += JsonGetInt(detail, L"Volume", 0);
        EXPECT_EQ(held, sequence.held);
    }
}

// Closes of lots spread over details of several plans, sent without a plan or detail as the
// order line sends them: the details give up the lots the broker closed, also when the close is
// typed before its opening fill came (the broker's answers late) and whatever order the pushes
// take through the centre.
TEST_P(FullVAFuturesVksimTest, ClosesOverSeveralDetailsTakeTheirLotsOffThem)
{
    const Json::Value none;
    InsertIn(none, L"0", 1);
    InsertIn(none, L"0", 2);
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(vaccount->GetPositionDetails(Json::Value()).size(), 2u);
    InsertIn(none, L"2", 3);
    ASSERT_NO_FATAL_FAILURE(Settle());

    Control("delay 800");
    const std::size_t answered = AnswersOf(6021).size();
    Send(none, L"0", 3);
    Send(none, L"2", 3);
    ASSERT_TRUE(accounttest::HoldsWithin([&] {
        Tick();
        return AnswersOf(6021).size() >= answered + 2;
    }));
    Control("delay 0");
    ASSERT_NO_FATAL_FAILURE(Settle());
    for (const Json::Value& detail : vaccount->GetPositionDetails(Json::Value()))
        EXPECT_EQ(JsonGetInt(detail, L"Volume", -1), 0) << detail.toFastString();
}

// The link drops while an order rests and while another's answer is on its way; the account
// logs in again: nothing the virtual account had is lost or doubled, and the pushes that come
// after still book.
TEST_P(FullVAFuturesVksimTest, ADroppedLinkLosesAndDoublesNothing)
{
    Control("hold on");
    const std::wstring resting = Insert(L"0", 2);
    ASSERT_TRUE(SimOrderBecomes(resting, [](const Json::Value& o) { return o[L"156"] == Json::Value(L"1"); }, false));
    Deliver();
    const Json::Value before = vaccount->GetOrder(ea, Json::Value(resting), Json::Value());
    ASSERT_TRUE(before.isObject());

    Control("drop");
    ASSERT_EQ(stage.centre->WaitFor(EAccountConnectErrorMsg, 1).size(), 1u);
    ASSERT_NO_FATAL_FAILURE(LogIn());
    Deliver();
    EXPECT_EQ(vaccount->GetOrders(Json::Value()).size(), 1u);
    EXPECT_EQ(vaccount->GetOrder(ea, Json::Value(resting), Json::Value())[L"VolumeTraded"], Json::Value(0));

    Control("hold off");
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(vaccount->GetOrder(ea, Json::Value(resting), Json::Value())[L"VolumeTraded"], Json::Value(2));

    // A close and an open after the new login book as before.
    Insert(L"2", 1);
    Insert(L"0", 1);
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(vaccount->GetOrders(Json::Value()).size(), 3u);
}

// Nothing is pushed for an order that fills while the link is down: the broker account's order
// and trade books, read again after the login, bring the fill to the virtual account.
TEST_P(FullVAFuturesVksimTest, AFillWhileTheLinkIsDownIsBookedFromTheBooksReadAfterTheLogin)
{
    Control("hold on");
    const std::wstring resting = Insert(L"0", 2);
    ASSERT_TRUE(SimOrderBecomes(resting, [](const Json::Value& o) { return o[L"156"] == Json::Value(L"1"); }, false));
    Deliver();
    Control("drop");
    ASSERT_EQ(stage.centre->WaitFor(EAccountConnectErrorMsg, 1).size(), 1u);
    Control("hold off");
    ASSERT_TRUE(SimOrderBecomes(resting, [](const Json::Value& o) { return o[L"156"] == Json::Value(L"3"); }, true));
    ASSERT_NO_FATAL_FAILURE(LogIn());
    // The fill reaches the broker account only with its next full refresh.
    ASSERT_TRUE(account->RefreshAllData(ParseJsonText(LR"({"BlockMode": true})")));
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(vaccount->GetOrder(ea, Json::Value(resting), Json::Value())[L"OrderStatus"], Json::Value(L"AllTraded"));
    // The books read again book nothing twice.
    ASSERT_TRUE(account->RefreshAllData(ParseJsonText(LR"({"BlockMode": true})")));
    ASSERT_NO_FATAL_FAILURE(Settle());
}

// Seeded random sequences of the broker's every fault over one account, as "模拟交易" and the
// order panels send (no plan, or a plan of their own): opens and closes that fill at once, in
// lots or rest, refusals, cancels, repeated and stale pushes, pushes off and on, late answers
// and drops with a login again. After every sequence the simulator's fills are each account's
// position change, every simulator order stands once in the entity account and once in the
// virtual account with its traded volume, and the entity account's fund is the simulator's.
TEST_P(FullVAFuturesVksimTest, RandomSequencesOfOrdersAndFaultsKeepBothAccountsOnTheBook)
{
    constexpr int Sequences = 25;
    constexpr int Steps = 20;
    // VEKO_SEED runs other sequences of the same kind.
    const char* seed = std::getenv("VEKO_SEED");
    std::mt19937 random((seed ? unsigned(std::strtoul(seed, nullptr, 10)) : 20270105u) + static_cast<unsigned>(GetParam()));
    const auto roll = [&](int below) { return int(random() % unsigned(below)); };
    const auto held = [&] {
        long long lots = 0;
        for (const Json::Value& p : SimBook()[L"positions"])
            if (p[L"112"] == Json::Value(L"0")) lots += SimInt(p[L"135"]);
        return int(lots);
    };
    int operations = 0;
    for (int sequence = 0; sequence < Sequences; ++sequence) {
        SCOPED_TRACE("sequence " + std::to_string(sequence));
        bool pushesOff = false, holding = false, linkDown = false;
        std::string steps;
        const auto note = [&](const std::string& step) { steps += step + "; "; };
        const auto control = [&](const std::string& line) {
            note(line);
            Control(line);
        };
        for (int step = 0; step < Steps; ++step, ++operations) {
            const int what = roll(20);
            if (what < 6) {
                const Json::Value none;
                const int lots = 1 + roll(3);
                note("open " + std::to_string(lots));
                Send(roll(2) ? none : plan, L"0", lots);
            } else if (what < 10) {
                // A close of today's lots, never more than the broker holds (a broker refusal of
                // an over-close is a reject, which another step makes).
                const int lots = held();
                if (lots > 0) {
                    const int closed = 1 + roll(lots);
                    note("close " + std::to_string(closed));
                    Send(Json::Value(), L"2", closed);
                }
            } else if (what == 10) {
                control("reject 1 资金不足");
            } else if (what == 11) {
                control(roll(2) ? "partial 1" : "partial off");
            } else if (what == 12) {
                control(roll(2) ? "repeat-push" : "stale-push");
            } else if (what == 13) {
                pushesOff = !pushesOff;
                control(pushesOff ? "pushes off" : "pushes on");
            } else if (what == 14) {
                control("delay " + std::to_string(roll(4) * 400));
            } else if (what == 15) {
                holding = !holding;
                control(holding ? "hold on" : "hold off");
            } else if (what == 16 && !linkDown) {
                const Json::Value orders = SimBook()[L"orders"];
                for (Json::ArrayIndex i = orders.size(); i-- > 0;)
                    if (orders[i][L"156"] == Json::Value(L"1") || orders[i][L"156"] == Json::Value(L"2")) {
                        note("cancel " + platform::WideToUtf8(orders[i][L"65"].asString()));
                        Cancel(orders[i][L"65"].asString());
                        break;
                    }
            } else if (what == 17 && !linkDown) {
                control("drop ana");
                linkDown = true;
                ASSERT_TRUE(accounttest::HoldsWithin([&] {
                    return account->GetStatus()[L"ConnectStatus"] == Json::Value(L"Failed");
                }));
            } else if (what == 18 && linkDown) {
                note("login");
                ASSERT_NO_FATAL_FAILURE(LogIn());
                linkDown = false;
            } else {
                note("tick");
                Tick();
            }
            Deliver();
        }
        SCOPED_TRACE(steps);
        // The faults end; what went unpushed or unanswered comes with a full refresh.
        for (const char* line : { "hold off", "partial off", "delay 0", "pushes on" }) Control(line);
        if (linkDown) {
            ASSERT_NO_FATAL_FAILURE(LogIn());
        }
        ASSERT_TRUE(account->RefreshAllData(ParseJsonText(LR"({"BlockMode": true})")));
        // A limit the market has left behind would rest for good: what still works is cancelled,
        // so that the book comes to rest whatever the price did.
        for (const Json::Value& order : SimBook()[L"orders"])
            if (!IsFinalStatus(order[L"156"].asString())) Cancel(order[L"65"].asString());
        Deliver();
        ASSERT_NO_FATAL_FAILURE(Settle());
        // The fund as the broker has it once everything is final.
        account->SendBlocking(6012);
        ASSERT_NO_FATAL_FAILURE(EntityAgreesWithTheBook());
    }
    EXPECT_GE(operations, 500);
}

INSTANTIATE_TEST_SUITE_P(Delivery, FullVAFuturesVksimTest,
                         ::testing::Values(Delivery::InOrder, Delivery::Backwards, Delivery::Workers),
                         [](const testing::TestParamInfo<Delivery>& info) {
                             return info.param == Delivery::InOrder     ? "InOrder"
                                    : info.param == Delivery::Backwards ? "Backwards"
                                                                        : "Workers";
                         });

}  // namespace
}  // namespace fullvafutures_test
