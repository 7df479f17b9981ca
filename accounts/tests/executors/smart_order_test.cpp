// The smart order executor over the full virtual account and a broker double that keeps its own
// book and answers as the real accounts do (58007020, held by the centre until the test
// delivers): one order, time-outs, cancels and chases on the virtual clock, every exit, the
// mended chase volume, and the money invariants against the double's book after each case.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../support/ExecutorKinds.h"
#include "../support/LocalDataStage.h"
#include "common/AccountMessages.h"
#include "common/TradePlanID.h"
#include "executors/ActionThreads.h"
#include "executors/SmartOrderExecutor.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "sdk/util/JsonGetters.h"
#include "virtual/account/FullVirtualAccount.h"
#include "virtual/localdata/StepFields.h"

namespace smartordertest {
namespace {

using executortest::WaitingCentre;
using Veko::Account::SmartOrderExecutor;
using Veko::Account::TradeActionCancelDoneMsg;
using Veko::Account::TradeActionExitMsg;
using Veko::Account::TradeActionStatusMsg;
using Veko::Utility::Handle;

// Builds a JSON object from name and value pairs. A name given twice keeps its last value, and an
// empty list gives an empty object, not null, which matters where a test tells a missing member
// from an empty one.
Json::Value Object(std::initializer_list<std::pair<const wchar_t*, Json::Value>> members)
{
    Json::Value object(Json::objectValue);
    for (const auto& [name, value] : members) object[name] = value;
    return object;
}

Json::Value VAccount() { return Object({ { L"Type", L"VAccountID" }, { L"Generator", L"UUID" }, { L"Identity", L"V1" } }); }
Json::Value BrokerID() { return accounttest::LocalDataStage::EntityID(L"EA1"); }

// A normal centre that records every post from any thread and hands the posts to the
// registered handlers only when the test delivers them, oldest first.
class HoldingCentre : public WaitingCentre {
public:
    // Keeps handlers in order of registration. The same handler registered twice is held twice, so
    // it would be called twice for one message until both entries are taken out.
    void Register(std::uint32_t msgId, Handle<Veko::Interface::MsgHandlerI> handler) override
    {
        std::lock_guard guard(m_holdLock);
        m_handlers[msgId].push_back(handler);
    }
    // Takes out one entry by pointer identity. The loop must stop right after the erase, because
    // the iterator is invalid from then on. A handler that is not in the list leaves it unchanged.
    void Unregister(std::uint32_t msgId, Handle<Veko::Interface::MsgHandlerI> handler) override
    {
        std::lock_guard guard(m_holdLock);
        auto& list = m_handlers[msgId];
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == handler.get()) {
                list.erase(it);
                break;
            }
    }
    // Queues a copy through the other overload and then empties the caller's value, so a caller
    // sees the same state as after a real move.
    void Post(std::uint32_t msgId, Json::Value&& payload, Veko::Interface::MsgHandlerI* sender) override
    {
        Post(msgId, static_cast<const Json::Value&>(payload), sender);
        payload = Json::Value();
    }
    void Post(std::uint32_t msgId, const Json::Value& payload, Veko::Interface::MsgHandlerI* sender) override
    {
        {
            // The lock covers the queueing only. It is released before the base class's Post, so
            // code run from there on this thread can post, register or count again without
            // blocking on the lock.
            std::lock_guard guard(m_holdLock);
            m_held.push_back({ msgId, payload, sender });
        }
        WaitingCentre::Post(msgId, payload, sender);
    }
    // Reads zero for an id that nobody registered, since the map makes an empty list on first
    // access. The tests use it to see that an executor left no handler behind.
    std::size_t Registrations(std::uint32_t msgId)
    {
        std::lock_guard guard(m_holdLock);
        return m_handlers[msgId].size();
    }
    // Delivers what is held, including what is posted while delivering.
    void Deliver()
    {
        // Takes one message a round until the queue is empty. The lock is dropped before the
        // handlers run, because a handler may post, register or unregister, and each of those
        // takes the same lock. Two threads may deliver at once: a message still goes out in one
        // round only.
        for (;;) {
            Held next;
            std::vector<Handle<Veko::Interface::MsgHandlerI>> handlers;
            {
                std::lock_guard guard(m_holdLock);
                if (m_held.empty()) return;
                next = std::move(m_held.front());
                m_held.pop_front();
                // The list is copied, so a handler that unregisters itself during the call does
                // not disturb the loop. It may still get the message that is being delivered, but
                // not the ones after it.
                handlers = m_handlers[next.msgId];
            }
            // The poster does not get its own message back. Other handlers get it in the order
            // they registered.
            for (const auto& handler : handlers)
                if (handler.get() != next.sender) handler->OnVekoNotify(next.msgId, next.body, Json::Value());
        }
    }

private:
    struct Held {
        std::uint32_t msgId { 0 };
        Json::Value body;
        // Only compared with the handlers' addresses, never followed, so it does no harm if the
        // sender is gone by the time of delivery.
        Veko::Interface::MsgHandlerI* sender { nullptr };
    };
    // Guards both the queue and the handler lists, as the test, the executor's thread and helper
    // threads use them together.
    std::mutex m_holdLock;
    std::deque<Held> m_held;
    std::map<std::uint32_t, std::vector<Handle<Veko::Interface::MsgHandlerI>>> m_handlers;
};

// A broker account that keeps its own book of orders, fills and cancels, and answers and pushes
// through 58007020 as the real accounts do. Order ids are "O1", "O2", ... in the order placed.
class BookBroker : public accounttest::LocalDataAccount {
public:
    // AcceptFilled: the acceptance and a full fill come in one delivery.
    enum class Insert { Accept, AcceptFilled, RefuseLater, FailAtOnce, Hold };
    // Confirm ends the order within the call; Hold takes the request and says nothing, so the
    // order goes on working until the test fills or ends it; RefuseLater returns success and then
    // answers with "-1"; FailAtOnce returns "-1" without a request number.
    enum class Cancel { Confirm, Hold, RefuseLater, FailAtOnce };
    // One order of the double. "2" is working, "3" filled, "5" cancelled and "E" refused. The
    // `traded` count is kept after a cancel, since those fills still belong to the action.
    struct BookOrder {
        std::wstring id;
        Json::Value request;
        int volume { 0 };
        int traded { 0 };
        std::wstring status { L"2" };
        bool Working() const { return status == L"2"; }
    };

    BookBroker() : LocalDataAccount(BrokerID()) {}

    Json::Value InsertOrder(const Json::Value& parameters, const Json::Value&) override
    {
        // Called before the book lock is taken, so the hook may start a thread that waits for the
        // book. With the lock held here such a thread could not make progress.
        if (during) during();
        std::lock_guard guard(m_bookLock);
        const Json::Value request = parameters.isArray() && parameters.size() > 1 ? parameters[1u] : Json::Value();
        // Recorded before any outcome is chosen, so `requests` also counts the insertions that
        // were refused or failed, while `book` holds only orders that came to exist.
        requests.push_back(request);
        if (insert == Insert::FailAtOnce) return Object({ { L"1", L"-1" } });
        const int number = ++m_numbers;
        const int volume = Veko::Account::StepInt(request, L"130");
        // A volume below 1 is refused here even in the accepting modes, and it never reaches the
        // book. That covers 0, -3 and the text "ten", which the cases below expect to end as
        // "Rejected" with no order.
        if (insert == Insert::RefuseLater || volume < 1) {
            Answer(L"6021", L"-1", number, Json::Value());
        } else {
            // Counted before the new order is added, so it does not count itself. One working
            // order on the book adds 1; cancelled, filled and refused ones add nothing.
            for (const BookOrder& order : book) overlaps += order.Working();
            // The id follows from the book's size, so clearing the book between cases starts again
            // at "O1".
            BookOrder order { L"O" + std::to_wstring(book.size() + 1), request, volume };
            book.push_back(order);
            m_booked.notify_all();
            if (insert == Insert::Hold) {
                // The number is kept under the order's index, because the later acceptance must
                // carry the number this call returned or the caller could not match the two.
                m_heldNumbers[book.size() - 1] = number;
            } else {
                // The acceptance is posted before this call returns. The caller may therefore find
                // the answer already queued before it has read the request number. The fill, if
                // there is one, follows the acceptance, never the other way round.
                Accept(book.size() - 1, number);
                if (insert == Insert::AcceptFilled) FillLocked(book.size() - 1, volume, false);
            }
        }
        return Object({ { L"1", L"0" }, { L"5", NumberText(number) } });
    }
    // Cancels an order by the id in "65". A success here only says that the request was taken: the
    // end of the order comes as a push, and a refusal as an answer.
    Json::Value CancelOrder(const Json::Value& parameters, const Json::Value&) override
    {
        std::lock_guard guard(m_bookLock);
        const Json::Value record = parameters.isArray() && parameters.size() > 1 ? parameters[1u] : Json::Value();
        // Stored before the outcome is known, so CancelCount also tells a test that a held or
        // failed cancel has reached the broker.
        cancels.push_back(record);
        if (cancel == Cancel::FailAtOnce) return Object({ { L"1", L"-1" } });
        const int number = ++m_numbers;
        const std::size_t index = IndexOf(Veko::Account::StepText(record, L"65"));
        // The index test must stand before the access to the book, as an unknown id gives
        // book.size(). An order that is already filled or cancelled is refused too. With Hold
        // neither branch applies and nothing is posted.
        if (cancel == Cancel::RefuseLater || index >= book.size() || !book[index].Working())
            Answer(L"6022", L"-1", number, Json::Value());
        else if (cancel == Cancel::Confirm)
            EndLocked(index, L"5");
        return Object({ { L"1", L"0" }, { L"5", std::to_wstring(number) } });
    }
    // Looks only at "65" in the filter. An id that is not on the book gives an empty array, not
    // null.
    Json::Value GetOrders(const Json::Value& filter, const Json::Value&) override
    {
        std::lock_guard guard(m_bookLock);
        Json::Value orders(Json::arrayValue);
        for (const BookOrder& order : book)
            if (Veko::Account::MemberOf(filter, L"65") == Json::Value(order.id)) orders.append(Record(order));
        return orders;
    }

    // Answers a held insertion now.
    void AcceptHeld(std::size_t index)
    {
        std::lock_guard guard(m_bookLock);
        // The index must be that of an order placed under Hold; for another one the map would
        // supply the number 0.
        Accept(index, m_heldNumbers[index]);
    }
    // Fills `volume` more of the order; `twice` repeats both pushes as a broker may.
    void Fill(std::size_t index, int volume, bool twice = false)
    {
        std::lock_guard guard(m_bookLock);
        FillLocked(index, volume, twice);
    }
    // The caller must hold m_bookLock, which cannot be taken twice by one thread. That is why
    // InsertOrder calls this directly while tests go through Fill.
    void FillLocked(std::size_t index, int volume, bool twice)
    {
        BookOrder& order = book.at(index);
        order.traded += volume;
        // An order becomes "3" only when the fills add up to exactly its volume: of 10, a fill of
        // 4 leaves it at "2" and a further 6 ends it. Tests must not fill more than the rest.
        if (order.traded == order.volume) order.status = L"3";
        // In the trade "113" is the volume of this fill alone, while in the order record it is the
        // sum so far. After fills of 4 and 6 the trade says 6 and the order 10.
        const Json::Value trade = Object({ { L"65", order.id }, { L"66", L"T" + std::to_wstring(++m_trades) },
                                           { L"113", std::to_wstring(volume) }, { L"114", L"3500" },
                                           { L"112", Veko::Account::MemberOf(order.request, L"112") },
                                           { L"117", Veko::Account::MemberOf(order.request, L"117") } });
        // The trade is built once before the loop, so a repeated push carries the same trade id in
        // "66". That is what lets a receiver tell a repeat from a second fill of the same size.
        for (int i = 0; i < (twice ? 2 : 1); ++i) {
            Push(L"56005", Record(order));
            Push(L"56006", trade);
        }
    }
    // Ends a working order with a status of its own: "5" cancelled by someone else, "E" refused.
    void End(std::size_t index, const wchar_t* status)
    {
        std::lock_guard guard(m_bookLock);
        EndLocked(index, status);
    }
    // Waits, at most 20 s of real time, until the book holds `count` orders.
    bool WaitForBook(std::size_t count)
    {
        std::unique_lock guard(m_bookLock);
        // The wait lets go of the lock so that InsertOrder can add the order. The predicate is
        // checked first, so an order booked earlier is not missed, and false means that the time
        // ran out.
        return m_booked.wait_for(guard, std::chrono::seconds(20), [&] { return book.size() >= count; });
    }
    std::size_t RequestCount()
    {
        std::lock_guard guard(m_bookLock);
        return requests.size();
    }
    std::size_t CancelCount()
    {
        std::lock_guard guard(m_bookLock);
        return cancels.size();
    }
    // Sums over every order on the book, the cancelled ones included. After 4 on a cancelled order
    // and 6 on its successor it gives 10, the figure the action must report.
    int Traded()
    {
        std::lock_guard guard(m_bookLock);
        int traded = 0;
        for (const BookOrder& order : book) traded += order.traded;
        return traded;
    }
    int Working()
    {
        std::lock_guard guard(m_bookLock);
        int working = 0;
        for (const BookOrder& order : book) working += order.Working();
        return working;
    }

    // Guards the book, the recorded requests and cancels, and the counters. While an action runs,
    // tests use RequestCount, CancelCount and WaitForBook; they read the vectors directly at
    // points where the action has come to rest.
    std::mutex m_bookLock;
    // Runs on the caller's thread at the start of every insertion.
    std::function<void()> during;
    // Atomic because a script may change it while the action runs on another thread, as the
    // refused chase does between the first order and the second.
    std::atomic<Insert> insert { Insert::Accept };
    std::atomic<Cancel> cancel { Cancel::Confirm };
    std::vector<Json::Value> requests;
    std::vector<Json::Value> cancels;
    std::vector<BookOrder> book;
    // Request numbers answered as a text that is no number.
    std::atomic<bool> garbledNumbers { false };
    // Orders placed while another of them still worked.
    int overlaps { 0 };

private:
    // Takes the order as it stands at the call, so a new status or volume must be set before it.
    // The contract code goes out under "48" although the request had it under "63".
    Json::Value Record(const BookOrder& order)
    {
        return Object({ { L"65", order.id }, { L"130", std::to_wstring(order.volume) },
                        { L"113", std::to_wstring(order.traded) }, { L"156", order.status },
                        { L"112", Veko::Account::MemberOf(order.request, L"112") },
                        { L"117", Veko::Account::MemberOf(order.request, L"117") },
                        { L"48", Veko::Account::MemberOf(order.request, L"63") } });
    }
    // Returns the book's size when the id is unknown; callers must check for that before they use
    // the index.
    std::size_t IndexOf(const std::wstring& id)
    {
        for (std::size_t i = 0; i < book.size(); ++i)
            if (book[i].id == id) return i;
        return book.size();
    }
    std::wstring NumberText(int number) const { return garbledNumbers ? L"no number" : std::to_wstring(number); }
    // The answer comes first because it ties the request number to the order id; the push that
    // follows names the order by its id alone. The caller holds the book lock.
    void Accept(std::size_t index, int number)
    {
        Answer(L"6021", L"0", number, Object({ { L"65", book[index].id } }));
        Push(L"56005", Record(book[index]));
    }
    // Sets the status before the record is built, so the push carries the new one. It does not
    // look at the old status, and an index out of range throws.
    void EndLocked(std::size_t index, const wchar_t* status)
    {
        book.at(index).status = status;
        Push(L"56005", Record(book[index]));
    }
    // The header comes first, with function, code and request number; the record follows only when
    // there is one. A refusal is thus an array of one element and an acceptance an array of two.
    void Answer(const wchar_t* function, const wchar_t* code, int number, const Json::Value& record)
    {
        Json::Value content(Json::arrayValue);
        content.append(Object({ { L"3", function }, { L"1", code }, { L"5", NumberText(number) } }));
        if (!record.isNull()) content.append(record);
        Send(content);
    }
    // A push belongs to no request, so its header has neither a code nor a number, only the
    // function.
    void Push(const wchar_t* function, const Json::Value& record)
    {
        Json::Value content(Json::arrayValue);
        content.append(Object({ { L"3", function } }));
        content.append(record);
        Send(content);
    }
    void Send(const Json::Value& content)
    {
        // Runs with the caller's book lock held. The receivers do not run under that lock on this
        // path, since the centre keeps the message until Deliver is called.
        PostJsonMsg(Veko::Account::EAccountRawAnswerMsg, Object({ { L"AccountID", id }, { L"RawContent", content } }));
    }

    // Insertions and cancels share this count. It goes on across cases, so a late answer to an
    // earlier case cannot carry the number of a new request. A call that fails at once uses none.
    int m_numbers { 0 };
    int m_trades { 0 };
    std::map<std::size_t, int> m_heldNumbers;
    std::condition_variable m_booked;
};

// Makes the account's list of actions reachable, which Run needs to get from an action id to the
// executor object behind it.
class ReachableAccount : public Veko::Account::FullVirtualAccount {
public:
    using BaseVirtualAccount::TradeActions;
};


// {"StrategyType": "OrderStrategy", ...} with the members given.
Json::Value Strategy(std::initializer_list<std::pair<const wchar_t*, Json::Value>> members)
{
    // The type is set last and so wins over one given in the list. The case with another strategy
    // type therefore builds its object directly.
    Json::Value strategy = Object(members);
    strategy[L"StrategyType"] = L"OrderStrategy";
    return strategy;
}

// The time-out of 1000 equals one step of the clock in Until, so a single step is enough once the
// executor waits. The limit counts time-outs: with 2 the first one chases and the second only
// cancels.
Json::Value Chase(int counterLimit, int minTraded = -1, bool autoCancel = true)
{
    return Strategy({ { L"EnableReorder", true }, { L"CounterLimit", counterLimit }, { L"MinTradedVolume", minTraded },
                      { L"AutoCancelBeforeExit", autoCancel }, { L"Timeout", 1000 } });
}

// An opening buy of `volume` on SHFE cu2501 at the custom price 3500.
Json::Value Action(const Json::Value& volume, const Json::Value& strategy = Json::Value())
{
    Json::Value data = Object({ { L"EntityAccountID", BrokerID() },
                                { L"Contract", Object({ { L"ExchangeCode", L"SHFE" }, { L"ContractCode", L"cu2501" } }) },
                                { L"Direction", L"0" }, { L"OffsetFlag", L"0" }, { L"Volume", volume },
                                { L"PriceType", L"LimitPrice" }, { L"LimitPriceType", L"CustomPrice" },
                                { L"LimitPrice", 3500.0 } });
    // Without a strategy the member is left out altogether instead of being stored as null.
    if (!strategy.isNull()) data[L"OrderStrategy"] = strategy;
    return data;
}

class SmartOrderTest : public ::testing::Test {
public:
    SmartOrderTest()
    {
        // The centre is put in place before the account is opened, so the handlers registered from
        // here on land in the holding centre and get nothing until a test delivers.
        stage.container->RegisterService(NormalMsgCenterName, centre);
        stage.manager->accounts.clear();
        stage.manager->accounts.push_back(broker);
        account->SetAccountID(VAccount());
        // Saving is off by default; the one test about saving switches it on for itself.
        account->SetOptions(Object({ { L"EnablePersistent", false } }));
        account->AttachEntityAccount(BrokerID());
        account->Open(false);
        accounts->account = account;
        stage.Add(accounts);
        platform::UseVirtualClock(true, 1000);
        centre->onPost = [this](std::uint32_t, const Json::Value&) { Sample(); };
    }
    ~SmartOrderTest() override
    {
        // The hook goes first. It uses this fixture, whose sample lock and counters are destroyed
        // before the centre is, and cancelling and closing below may still post.
        centre->onPost = nullptr;
        // Ends an action that may still be waiting on the virtual clock before the account is
        // closed and the real clock comes back.
        if (executor) executor->Cancel(Json::Value());
        account->Close();
        platform::UseVirtualClock(false);
    }

    // Starts the action through the account and its factory row.
    void Run(const Json::Value& data)
    {
        const Json::Value id = account->ExecuteTradeAction(plan, Json::Value(L"InsertSmartOrder"), data, Json::Value());
        // A fatal assertion leaves only this function, not the test that called it. The test then
        // goes on with whatever executor it had.
        ASSERT_TRUE(id.isObject());
        const auto made = account->TradeActions().FindTradeAction(id);
        // The action is already running here and its posts call Sample on other threads, so the
        // handle is set under the lock that Sample takes. Posts made before this point find no
        // executor and are not sampled.
        std::lock_guard guard(m_sampleLock);
        // The cast gives null if the action's name led to another kind of executor, and the check
        // below then fails.
        executor = Handle<SmartOrderExecutor>(dynamic_cast<SmartOrderExecutor*>(made.get()));
        ASSERT_TRUE(executor);
    }

    // Ends the last case's action and forgets what it posted and what the broker booked.
    void NextCase()
    {
        // Cancelled before anything is cleared, so no running action still adds to the book. The
        // highest traded volume seen by Sample is not reset, so CheckBooks suits a fixture in
        // which one action trades, or in which repeated cases trade nothing.
        if (executor) executor->Cancel(Json::Value());
        executor = {};
        centre->Clear();
        broker->book.clear();
        broker->requests.clear();
    }

    std::vector<std::wstring> Statuses() { return executortest::Statuses(*centre); }
    std::size_t StatusCount(const std::wstring& status)
    {
        std::size_t count = 0;
        for (const std::wstring& seen : Statuses()) count += seen == status;
        return count;
    }
    // Delivers (and with `expire` moves the clock by a time-out) until `ready`, within a bounded
    // real time. A step of the clock taken before the executor waits is not seen by it, so
    // steps repeat.
    bool Until(std::function<bool()> ready, bool expire = false)
    {
        // Each round delivers, then tests, and only then moves the clock. A condition already met
        // therefore never costs a time-out. With `expire` the clock may take many steps before the
        // condition holds. False means that 20 seconds of real time went by.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            centre->Deliver();
            if (ready()) return true;
            if (expire) platform::AdvanceVirtualClock(1000);
            centre->WaitFor(0xFFFFFFFFu, 1, std::chrono::milliseconds(5));
        }
        return false;
    }
    bool Reach(const wchar_t* status, std::size_t occurrence = 1, bool expire = false)
    {
        // Counts over all statuses since the last Clear, so the order of the first chase is the
        // second "OrderInserted". At least is enough, as the action may have gone on in the
        // meantime.
        return Until([&] { return StatusCount(status) >= occurrence; }, expire);
    }
    // The exit message, once it came.
    Json::Value Exited(bool expire = false)
    {
        // The final status follows the exit message.
        const auto ended = [&] {
            const auto exits = centre->Bodies(TradeActionExitMsg);
            const auto statuses = Statuses();
            // Both must be there and agree. A test that looked at the statuses right after the
            // exit message could still miss the last one.
            return !exits.empty() && !statuses.empty() && Json::Value(statuses.back()) == exits[0][L"Status"];
        };
        // Null on running out of time: reading "Status" from it gives null, so the caller's
        // comparison fails with a message instead of the test hanging.
        if (!Until(ended, expire)) return {};
        return centre->Bodies(TradeActionExitMsg)[0];
    }
    Json::Value Data() { return executor->GetActionRecordData(); }
    int Traded() { return Veko::Account::StepInt(Data(), L"VolumeTraded"); }

    // "VolumeTraded" never goes down and never passes "Volume"; read at every post.
    void Sample()
    {
        std::lock_guard guard(m_sampleLock);
        if (!executor) return;
        const Json::Value data = executor->GetActionRecordData();
        const int traded = Veko::Account::StepInt(data, L"VolumeTraded");
        // Compared with the volume at the previous post, not with the book: 4, 4, 10 is fine,
        // while 6, 4 counts once.
        if (traded < m_lastTraded) ++m_decreases;
        const Json::Value volume = Veko::Account::MemberOf(data, L"Volume");
        // A volume given as text has no number to compare with and is left out. The test for a
        // positive volume is needed for odd requests: at a volume of -3 and nothing traded, 0 > -3
        // would count as too much.
        if (volume.isInt() && traded > 0 && traded > volume.asInt()) ++m_beyond;
        m_lastTraded = traded;
    }

    // The money invariants against the double's book.
    void CheckBooks(const char* name)
    {
        // What the broker pushed last may still be queued. It is delivered first, or the action
        // and the account would lag behind the book.
        centre->Deliver();
        SCOPED_TRACE(name);
        EXPECT_EQ(broker->overlaps, 0) << "an order was placed while another still worked";
        EXPECT_EQ(Traded(), broker->Traded()) << "the action's traded volume is the book's fills";
        EXPECT_EQ(m_decreases, 0);
        EXPECT_EQ(m_beyond, 0);
        // Null when the action ended before it made a detail; there is nothing to compare then.
        const Json::Value detail = Veko::Account::MemberOf(Data(), L"PositionDetailID");
        if (!detail.isNull()) {
            EXPECT_EQ(JsonGetInt(account->GetPositionDetail(detail, {}), L"Volume", -1), broker->Traded())
                << "the position detail holds the fills";
        }
        // Every order on the book is the account's, with the book's fills.
        for (const auto& order : broker->book) {
            // Asked by the double's id, so an order that the account never registered gives -1 and
            // fails, even when nothing of it was filled.
            const Json::Value local = account->GetOrder(BrokerID(), Json::Value(order.id), {});
            EXPECT_EQ(JsonGetInt(local, L"VolumeTraded", -1), order.traded) << order.id.size();
        }
    }

    accounttest::LocalDataStage stage;
    Handle<HoldingCentre> centre { new HoldingCentre };
    Handle<BookBroker> broker { new BookBroker };
    Handle<ReachableAccount> account { new ReachableAccount };
    Handle<executortest::OneVAccountMgr> accounts { new executortest::OneVAccountMgr(VAccount()) };
    Json::Value plan { Veko::Account::NewTradePlanID() };
    Handle<SmartOrderExecutor> executor;

private:
    // Guards the three counters below and the executor handle between Run and Sample, because
    // posts come from several threads.
    std::mutex m_sampleLock;
    int m_lastTraded { 0 };
    int m_decreases { 0 };
    int m_beyond { 0 };
};

TEST_F(SmartOrderTest, OneOrderWithoutATimeoutStopsWithTheOrderStillWorking)
{
    struct Case {
        const char* name;
        Json::Value strategy;
        Json::Value additional;
        Json::Value sent;
    };
    // Four ways to have no time-out to follow. In each the action stops at the acceptance and
    // leaves the order working, even with EnableReorder set.
    const Case cases[] = {
        { "another strategy type", Object({ { L"StrategyType", L"X" }, { L"Timeout", 1000 } }), {}, Json::Value(L"10") },
        { "no time-out", Strategy({ { L"Timeout", 0 }, { L"EnableReorder", true } }), {}, Json::Value(L"10") },
        { "no strategy", Json::Value(), {}, Json::Value(L"10") },
        { "an additional volume", Json::Value(), Object({ { L"130", L"5" } }), Json::Value(L"5") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        Json::Value data = Action(10, c.strategy);
        // Shows which source wins: "99" is in no other source and is kept, "130" gives way to the
        // action's own volume of 10, and the additional members come last, so there 5 is sent
        // instead of 10.
        data[L"ExtRawData"] = Object({ { L"99", L"kept" }, { L"130", L"overwritten" } });
        if (!c.additional.isNull()) data[L"additional"] = c.additional;
        Run(data);
        const Json::Value exit = Exited();
        EXPECT_EQ(exit[L"Status"], Json::Value(L"Stop"));
        EXPECT_EQ(exit[L"ExitCode"], Json::Value(0));
        EXPECT_EQ(Statuses(), (std::vector<std::wstring> { L"Starting", L"Init", L"OrderInserting", L"OrderInserted", L"Stop" }));
        ASSERT_EQ(broker->requests.size(), 1u);
        const Json::Value& request = broker->requests[0];
        EXPECT_EQ(request[L"54"], Json::Value(L"SHFE"));
        EXPECT_EQ(request[L"63"], Json::Value(L"cu2501"));
        EXPECT_EQ(request[L"112"], Json::Value(L"0"));
        EXPECT_EQ(request[L"117"], Json::Value(L"0"));
        EXPECT_EQ(request[L"40"], Json::Value(L"2"));
        // The broker's wire carries texts: the price and volume go as theirs.
        EXPECT_EQ(request[L"129"], Json::Value(L"3500"));
        EXPECT_EQ(request[L"99"], Json::Value(L"kept"));
        EXPECT_EQ(request[L"130"], c.sent);
        // The third status is "OrderInserting". Its request still has the price as the number
        // 3500.0, while the broker got the text "3500".
        const Json::Value inserting = centre->Bodies(TradeActionStatusMsg)[2];
        EXPECT_EQ(inserting[L"TradeInfo"][L"129"], Json::Value(3500.0));
        EXPECT_EQ(broker->Working(), 1);
        // The accepted order, announced once with the data it was stored in.
        const auto accepted = centre->Bodies(Veko::Account::SmartOrderAcceptedMsg);
        ASSERT_EQ(accepted.size(), 1u);
        EXPECT_EQ(accepted[0][L"OrderID"], Json::Value(broker->book.back().id));
        EXPECT_EQ(accepted[0][L"OrderStatus"], Json::Value(L"Accepted"));
        EXPECT_EQ(Data()[L"OrderID"], Json::Value(broker->book.back().id));
        // The opening order made its position detail before it was sent.
        const Json::Value detail = Data()[L"PositionDetailID"];
        ASSERT_FALSE(detail.isNull());
        EXPECT_EQ(account->GetOrder(BrokerID(), Data()[L"OrderID"], {})[L"PositionDetailID"], detail);
        // The detail takes the action's volume, so this stays 10 even where the additional member
        // made the order go out with 5.
        EXPECT_EQ(account->GetPositionDetail(detail, {})[L"VolumeOriginal"], Json::Value(10));
        // The detail and then the order are filed under the action's plan and broker account.
        EXPECT_EQ(account->GetPositionDetail(detail, {})[L"TradePlanID"], plan);
        EXPECT_EQ(account->GetPositionDetail(detail, {})[L"EntityAccountID"], BrokerID());
        EXPECT_EQ(account->GetOrder(BrokerID(), Data()[L"OrderID"], {})[L"TradePlanID"], plan);
        // Every registration went at the exit.
        for (std::uint32_t msgId : { 58007130u, 58007133u, 58007134u, 58007135u, 58007136u })
            EXPECT_EQ(centre->Registrations(msgId), 0u) << msgId;
        CheckBooks(c.name);
    }
}

// Numbers of every kind go to the broker as their decimal texts, in the copy the broker takes
// only: the status and the panels' notice carry the request as the executor holds it. The panels
// hear of the order before it goes and of its end, under the action's identity.
TEST_F(SmartOrderTest, TheBrokerGetsNumbersAsTextsAndTheStatusAndNoticeTheRequestAsHeld)
{
    struct Member {
        const wchar_t* name;
        Json::Value held;
        Json::Value sent;
    };
    // Numbers at the edges: beyond 32 bits, the largest unsigned 64-bit value, a fraction that
    // must stay "0.1" without trailing digits, and a small one with an exponent. True, texts,
    // objects and null are no numbers and pass unchanged.
    const Member members[] = {
        { L"901", Json::Value(7), Json::Value(L"7") },
        { L"902", Json::Value(Json::Int64(-9000000000)), Json::Value(L"-9000000000") },
        { L"903", Json::Value(Json::UInt64(18446744073709551615u)), Json::Value(L"18446744073709551615") },
        { L"904", Json::Value(0.1), Json::Value(L"0.1") },
        { L"905", Json::Value(-2.5e-7), Json::Value(L"-2.5e-07") },
        { L"906", Json::Value(true), Json::Value(true) },
        { L"907", Json::Value(L"文本"), Json::Value(L"文本") },
        { L"908", Object({ { L"a", 1 } }), Object({ { L"a", 1 } }) },
        { L"909", Json::Value(), Json::Value() },
    };
    struct Case {
        const char* name;
        BookBroker::Insert insert;
        const wchar_t* exit;
        int endState;
        Json::Value endError;
    };
    const Case cases[] = {
        { "accepted", BookBroker::Insert::Accept, L"Stop", 3, Json::Value() },
        { "refused", BookBroker::Insert::RefuseLater, L"Rejected", 4, Json::Value(L"委托被拒绝") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        broker->insert = c.insert;
        Json::Value data = Action(10);
        // The members travel as additional ones. The first access turns the missing member into an
        // object.
        for (const Member& m : members) data[L"additional"][m.name] = m.held;
        Run(data);
        EXPECT_EQ(Exited()[L"Status"], Json::Value(c.exit));
        ASSERT_EQ(broker->requests.size(), 1u);
        const Json::Value& sent = broker->requests[0];
        const Json::Value held = centre->Bodies(TradeActionStatusMsg).at(2)[L"TradeInfo"];
        for (const Member& m : members) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(m.name)));
            EXPECT_EQ(sent[m.name], m.sent);
            EXPECT_EQ(held[m.name], m.held);
        }
        EXPECT_EQ(sent[L"130"], Json::Value(L"10"));
        EXPECT_EQ(sent[L"129"], Json::Value(L"3500"));
        EXPECT_EQ(held[L"130"], Json::Value(10));
        EXPECT_EQ(held[L"129"], Json::Value(3500.0));
        // Same number of members on both sides: turning numbers into texts neither drops nor adds
        // one, not even the null.
        EXPECT_EQ(sent.size(), held.size());

        const Json::Value identity = executor->GetActionID()[L"Identity"];
        ASSERT_TRUE(identity.isString());
        const auto notices = centre->Bodies(Veko::Account::SmartOrderNoticeMsg);
        // One notice before the send and one at the end, no more. The first has State 1 and the
        // request as held; the last has State 4, with SubState 3 after a stop and 4 after a
        // refusal.
        ASSERT_EQ(notices.size(), 2u);
        EXPECT_EQ(notices[0], Object({ { L"SmartOrderId", identity }, { L"ReorderId", identity }, { L"State", 1 },
                                       { L"SubState", 2 }, { L"Order", held } }));
        Json::Value end = Object({ { L"SmartOrderId", identity }, { L"ReorderId", identity }, { L"State", 4 },
                                   { L"SubState", c.endState } });
        // The error text is a member only after a refusal. It must be left out otherwise, since
        // the objects are compared whole.
        if (!c.endError.isNull()) end[L"ErrorMsg"] = c.endError;
        EXPECT_EQ(notices[1], end);
    }
    broker->insert = BookBroker::Insert::Accept;
}

// The second action's body runs on the thread the first one's left: each order goes once, with
// its own request number, order and position detail.
TEST_F(SmartOrderTest, TwoOrdersInARowOnAKeptThreadEachGoOnce)
{
    auto& threads = Veko::Account::ActionThreads::Instance();
    broker->insert = BookBroker::Insert::AcceptFilled;
    std::vector<Handle<SmartOrderExecutor>> done;
    for (int volume : { 10, 4 }) {
        SCOPED_TRACE(volume);
        if (!done.empty()) {
            // The first body returned: its thread is idle again and no new one is made.
            ASSERT_TRUE(Until([&] { return threads.IdleCount() >= 1; }));
        }
        // Read after the first action's thread went idle and before the second starts, so an
        // unchanged count afterwards shows that the thread was used again.
        const std::size_t before = threads.ThreadCount();
        centre->Clear();
        Run(Action(volume));
        const Json::Value exit = Exited();
        EXPECT_EQ(exit[L"Status"], Json::Value(L"Stop"));
        EXPECT_EQ(Statuses(), (std::vector<std::wstring> { L"Starting", L"Init", L"OrderInserting", L"OrderInserted", L"Stop" }));
        if (!done.empty()) {
            EXPECT_EQ(threads.ThreadCount(), before);
        }
        executor->Cancel(Json::Value());
        // The handle is kept so that both records can be compared at the end, after Run has
        // replaced `executor`.
        done.push_back(executor);
    }
    ASSERT_EQ(broker->requests.size(), 2u) << "each order once";
    ASSERT_EQ(broker->book.size(), 2u);
    EXPECT_EQ(broker->requests[0][L"130"], Json::Value(L"10"));
    EXPECT_EQ(broker->requests[1][L"130"], Json::Value(L"4"));
    EXPECT_EQ(broker->overlaps, 0);
    const Json::Value first = done[0]->GetActionRecordData(), second = done[1]->GetActionRecordData();
    EXPECT_EQ(first[L"OrderID"], Json::Value(broker->book[0].id));
    EXPECT_EQ(second[L"OrderID"], Json::Value(broker->book[1].id));
    EXPECT_NE(first[L"PositionDetailID"], second[L"PositionDetailID"]);
    EXPECT_EQ(JsonGetInt(account->GetPositionDetail(first[L"PositionDetailID"], {}), L"Volume", -1), 10);
    EXPECT_EQ(JsonGetInt(account->GetPositionDetail(second[L"PositionDetailID"], {}), L"Volume", -1), 4);
}

TEST_F(SmartOrderTest, TwoChasesThenTheThirdTimeoutOnlyCancels)
{
    Run(Action(10, Chase(3)));
    for (std::size_t pass = 1; pass <= 3; ++pass) {
        // The clock is moved only until the cancel starts. The wait for the next order below
        // leaves it alone, so the new order cannot run into its own time-out before the test has
        // seen it.
        ASSERT_TRUE(Reach(L"OrderCanceling", pass, true));
        if (pass < 3) { ASSERT_TRUE(Reach(L"OrderInserted", pass + 1)); }
    }
    const Json::Value exit = Exited();
    EXPECT_EQ(exit[L"Status"], Json::Value(L"Stop"));
    EXPECT_EQ(exit[L"ExitCode"], Json::Value(0));
    const std::vector<std::wstring> chase { L"OrderCanceling", L"OrderCanceled", L"ReOrdering", L"OrderInserting", L"OrderInserted" };
    std::vector<std::wstring> expected { L"Starting", L"Init", L"OrderInserting", L"OrderInserted" };
    // Two full chases of five statuses each, then a cancel without a new order: 4 + 5 + 5 + 3 = 17
    // statuses.
    expected.insert(expected.end(), chase.begin(), chase.end());
    expected.insert(expected.end(), chase.begin(), chase.end());
    expected.insert(expected.end(), { L"OrderCanceling", L"OrderCanceled", L"Stop" });
    EXPECT_EQ(Statuses(), expected);

    const auto reordered = centre->Bodies(Veko::Account::SmartOrderReorderedMsg);
    // Posted for the orders of a chase only. The first order "O1" has none, so three orders give
    // two messages.
    ASSERT_EQ(reordered.size(), 2u);
    EXPECT_EQ(reordered[0], Object({ { L"AccountID", VAccount() }, { L"TradePlanID", plan },
                                     { L"TradeActionID", executor->GetActionID() }, { L"NewOrderID", L"O2" } }));
    EXPECT_EQ(reordered[1][L"NewOrderID"], Json::Value(L"O3"));
    ASSERT_EQ(broker->book.size(), 3u);
    ASSERT_EQ(broker->cancels.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(broker->book[i].status, L"5");
        EXPECT_EQ(broker->cancels[i][L"65"], Json::Value(broker->book[i].id));
    }
    // Every chase kept the detail of the first order, and sent the whole rest again.
    const Json::Value detail = Data()[L"PositionDetailID"];
    for (const auto& order : broker->book) {
        EXPECT_EQ(account->GetOrder(BrokerID(), Json::Value(order.id), {})[L"PositionDetailID"], detail);
        EXPECT_EQ(order.volume, 10);
    }
    // It counts the time-outs, not the orders placed again: the third one reaches the limit of 3,
    // so the order is cancelled and no fourth is sent.
    EXPECT_EQ(executor->GetChaseCounter(), 3);
    EXPECT_EQ(Data()[L"OrderStatus"], Json::Value(L"Canceled"));
    EXPECT_EQ(account->GetPositionDetails({}).size(), 1u);
    CheckBooks("chase");
}

// One row of the table below. The script runs on the test's thread after the action has started
// and may be empty. `orders` is the size of the book, so refused insertions do not count.
struct TimingCase {
    const char* name;
    Json::Value data;
    std::function<void(SmartOrderTest&, BookBroker&)> script;
    // Whether the clock moves on until the exit (only where no fill must come in time).
    bool expire;
    const wchar_t* status;
    int code;
    std::size_t orders;
    // How the broker answers from the start.
    BookBroker::Insert insert { BookBroker::Insert::Accept };
    BookBroker::Cancel cancel { BookBroker::Cancel::Confirm };
    bool garbledNumbers { false };
};

// Found by GoogleTest through its argument type; without it a failing case would be shown as raw
// bytes and not by name.
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

// Each row gets a fixture of its own, so changes to the broker's modes do not reach the next row.
class SmartOrderTimingTest : public SmartOrderTest, public ::testing::WithParamInterface<TimingCase> {};

// The clock moves only towards a time-out; everything else comes with the deliveries, so that
// a fill is never overtaken by a time-out the test did not mean.
void Inserted(SmartOrderTest& t, std::size_t occurrence = 1) { ASSERT_TRUE(t.Reach(L"OrderInserted", occurrence)); }
// "OrderCanceling" is the first status after a time-out and serves as its sign.
void TimedOut(SmartOrderTest& t, std::size_t occurrence = 1) { ASSERT_TRUE(t.Reach(L"OrderCanceling", occurrence, true)); }

Json::Value TextVolume(const wchar_t* volume, const Json::Value& strategy = Json::Value())
{
    return Action(Json::Value(volume), strategy);
}

const TimingCase TimingCases[] = {
    { "PartialFillBeforeTheTimeoutChasesTheRest", Action(10, Chase(2)),
      [](SmartOrderTest& t, BookBroker& b) {
          Inserted(t);
          b.Fill(0, 4);
          TimedOut(t);
          Inserted(t, 2);
          // 10 wanted less 4 filled leaves 6 for the second order.
          EXPECT_EQ(b.requests.at(1)[L"130"], Json::Value(L"6"));
          EXPECT_EQ(t.Traded(), 4);
          b.Fill(1, 6);
      },
      false, L"OK", -5, 2 },
    { "FillsBeforeTheCancelIsConfirmedAreNotPlacedAgain", Action(10, Chase(2)),
      [](SmartOrderTest& t, BookBroker& b) {
          Inserted(t);
          b.Fill(0, 4);
          // Waits for the request at the broker itself. The cancel is held there, so the order
          // still works and can be filled further.
          ASSERT_TRUE(t.Until([&] { return b.CancelCount() == 1; }, true));
          // This fill comes after the cancel was asked for. 4 + 2 = 6 are then traded and the
          // chase must send 4. Had the rest been worked out when the time-out came, 6 would go out
          // and the action could trade 12 of 10.
          b.Fill(0, 2);
          b.End(0, L"5");
          b.cancel = BookBroker::Cancel::Confirm;
          Inserted(t, 2);
          EXPECT_EQ(b.requests.at(1)[L"130"], Json::Value(L"4"));
          b.Fill(1, 4);
      },
      false, L"OK", -5, 2, BookBroker::Insert::Accept, BookBroker::Cancel::Hold },
    { "FillBeforeTheTimeout", Action(10, Chase(2)),
      [](SmartOrderTest& t, BookBroker& b) {
          Inserted(t);
          b.Fill(0, 3);
          // Both pushes of the last fill are repeated: 3 + 7 must stay 10 and not become 17.
          b.Fill(0, 7, true);
      },
      false, L"OK", -5, 1 },
    { "FillThatCameWithTheAcceptance", Action(10, Chase(2)), {}, false, L"OK", -5, 1, BookBroker::Insert::AcceptFilled },
    { "RequestNumberThatIsNoNumberReadsZero", Action(10, Chase(2)),
      [](SmartOrderTest& t, BookBroker& b) {
          Inserted(t);
          // Both the returned number and the one in the answer are the same unreadable text and
          // read as 0, yet the order is accepted and followed to its full fill.
          EXPECT_EQ(t.executor->GetRequestNo(), 0);
          b.Fill(0, 10);
      },
      false, L"OK", -5, 1, BookBroker::Insert::Accept, BookBroker::Cancel::Confirm, true },
    { "FillWhileTheCancelIsOnItsWay", Action(10, Chase(2)),
      [](SmartOrderTest& t, BookBroker& b) {
          Inserted(t);
          ASSERT_TRUE(t.Until([&] { return b.CancelCount() == 1; }, true));
          // The fill wins over the outstanding cancel: the action ends as "OK" and nothing is
          // placed again.
          b.Fill(0, 10);
      },
      false, L"OK", -5, 1, BookBroker::Insert::Accept, BookBroker::Cancel::Hold },
    { "CancelBySomeoneElse", Action(10, Chase(2)),
      [](SmartOrderTest& t, BookBroker& b) {
          Inserted(t);
          b.Fill(0, 1, true);
          // The order ends without a cancel from the executor. That is final and not chased,
          // although 9 of 10 are still open and the strategy would allow a chase.
          b.End(0, L"5");
      },
      false, L"Cancel", -5, 1 },
    { "RefusedOrder", Action(10, Chase(2)),
      [](SmartOrderTest& t, BookBroker& b) {
          Inserted(t);
          // An accepted order that the broker refuses afterwards gives "Refused" and -5. A refusal
          // in the answer to the insertion gives "Rejected" and -4.
          b.End(0, L"E");
      },
      false, L"Refused", -5, 1 },
    { "RefusedCancel", Action(10, Chase(2)),
      [](SmartOrderTest& t, BookBroker&) { Inserted(t); },
      true, L"Unknown", -5, 1, BookBroker::Insert::Accept, BookBroker::Cancel::RefuseLater },
    { "CancelFailingAtOnce", Action(10, Chase(2)),
      [](SmartOrderTest& t, BookBroker&) { Inserted(t); },
      true, L"Error", -4, 1, BookBroker::Insert::Accept, BookBroker::Cancel::FailAtOnce },
    { "InsertionRefusedInItsAnswer", Action(10, Chase(2)), {}, false, L"Rejected", -4, 0, BookBroker::Insert::RefuseLater },
    { "InsertionFailingAtOnce", Action(10, Chase(2)), {}, false, L"Error", -4, 0, BookBroker::Insert::FailAtOnce },
    { "RefusedChaseOrder", Action(10, Chase(2)),
      [](SmartOrderTest& t, BookBroker& b) {
          Inserted(t);
          b.Fill(0, 4);
          // Set while the clock stands still, so the first order is already in and only the chase
          // order meets the refusal. The action ends as "Rejected", but the 4 traded before must
          // stay on record.
          b.insert = BookBroker::Insert::RefuseLater;
      },
      true, L"Rejected", -4, 1 },
    { "VolumeZeroIsSentAndRefused", Action(0), {}, false, L"Rejected", -4, 0 },
    { "NegativeVolumeIsSentAndRefused", Action(-3), {}, false, L"Rejected", -4, 0 },
    { "VolumeAsTextIsSentAndRefused", TextVolume(L"ten"), {}, false, L"Rejected", -4, 0 },
    { "ChaseOfAVolumeThatIsNoIntegerEndsThePass", TextVolume(L"10", Chase(2)),
      [](SmartOrderTest& t, BookBroker& b) {
          Inserted(t);
          // The double reads the text "10" as a volume and accepts the order. The executor takes
          // no rest from a volume that is not an integer, so the time-out brings no second order
          // and the action stops.
          b.Fill(0, 4);
      },
      true, L"Stop", 0, 1 },
    { "MinimumTradedVolumeChasesPastTheCounterLimit", Action(10, Chase(1, 0, false)),
      [](SmartOrderTest& t, BookBroker& b) {
          // A limit of 1 alone would allow no chase at all. The minimum of 0 must be passed, so
          // the action chases while nothing is traded: twice here, and after the fill of 1 no
          // more, which makes three orders.
          TimedOut(t);
          Inserted(t, 2);
          TimedOut(t, 2);
          Inserted(t, 3);
          b.Fill(2, 1);
      },
      true, L"Stop", 0, 3 },
};

TEST_P(SmartOrderTimingTest, EndsAsTheBrokerDecides)
{
    const TimingCase& c = GetParam();
    // The modes must be set before the action starts, because its first insertion may come at any
    // moment after that.
    broker->insert = c.insert;
    broker->cancel = c.cancel;
    broker->garbledNumbers = c.garbledNumbers;
    Run(c.data);
    if (c.script) c.script(*this, *broker);
    // The clock is moved only after the script is through, and only for rows that need a time-out
    // to end.
    const Json::Value exit = Exited(c.expire);
    EXPECT_EQ(exit[L"Status"], Json::Value(c.status));
    EXPECT_EQ(exit[L"ExitCode"], Json::Value(c.code));
    EXPECT_EQ(broker->book.size(), c.orders);
    EXPECT_EQ(Statuses().back(), c.status);
    CheckBooks(c.name);
}

INSTANTIATE_TEST_SUITE_P(Cases, SmartOrderTimingTest, ::testing::ValuesIn(TimingCases),
                         [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

// Cancels the action in each of its three waits and then lets the broker go on. The order must
// remain with the account although its executor has ended.
TEST_F(SmartOrderTest, CancelInEachWaitAbortsAndLosesNoOrder)
{
    struct Case {
        const char* name;
        BookBroker::Insert insert;
        BookBroker::Cancel cancel;
        std::function<void()> reach;
    };
    const Case cases[] = {
        // Also a broker gone quiet: the thread waits until it is cancelled.
        { "waiting for the acceptance", BookBroker::Insert::Hold, BookBroker::Cancel::Confirm,
          [&] { ASSERT_TRUE(Until([&] { return broker->WaitForBook(1); })); } },
        { "waiting for the time-out", BookBroker::Insert::Accept, BookBroker::Cancel::Confirm,
          [&] { ASSERT_TRUE(Reach(L"OrderInserted")); } },
        { "waiting for the cancel", BookBroker::Insert::Accept, BookBroker::Cancel::Hold,
          [&] {
              ASSERT_TRUE(Reach(L"OrderInserted"));
              ASSERT_TRUE(Until([&] { return broker->CancelCount() == 1; }, true));
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        executor = {};
        centre->Clear();
        broker->book.clear();
        // Cleared as well, because the third case waits for a count of exactly 1.
        broker->cancels.clear();
        broker->insert = c.insert;
        broker->cancel = c.cancel;
        Run(Action(10, Chase(2)));
        c.reach();
        executor->Cancel(Json::Value());
        // Read straight after Cancel with no waiting in between: Cancel must return only when the
        // action has ended and posted all it had to.
        const auto posted = centre->All();
        ASSERT_GE(posted.size(), 3u);
        EXPECT_EQ(posted.back().msgId, TradeActionCancelDoneMsg);
        // The last post is the one that reports the cancel as done, and the "Abort" status comes
        // right before it.
        EXPECT_EQ(posted[posted.size() - 2].body[L"ActionStatus"], Json::Value(L"Abort"));
        const auto exits = centre->Bodies(TradeActionExitMsg);
        ASSERT_EQ(exits.size(), 1u);
        EXPECT_EQ(exits[0][L"Status"], Json::Value(L"Abort"));
        EXPECT_EQ(exits[0][L"ExitCode"], Json::Value(-3));
        EXPECT_EQ(executor->GetExitCode(), -3);
        // The order stays with the account, and what the broker says later is still booked.
        if (broker->insert == BookBroker::Insert::Hold) broker->AcceptHeld(0);
        // The executor no longer listens at this point, so a volume of 2 on the order shows that
        // the account books the fill by itself.
        broker->Fill(0, 2);
        centre->Deliver();
        EXPECT_EQ(JsonGetInt(account->GetOrder(BrokerID(), Json::Value(L"O1"), {}), L"VolumeTraded", -1), 2);
        EXPECT_EQ(broker->book.size(), 1u);
    }
}

TEST_F(SmartOrderTest, MessagesForOtherOrdersRequestsOrAccountsChangeNothing)
{
    Run(Action(10, Chase(2)));
    ASSERT_TRUE(Reach(L"OrderInserted"));
    broker->Fill(0, 3, true);
    centre->Deliver();
    ASSERT_EQ(Traded(), 3) << "a repeated push counts once";
    const Json::Value before = Data();
    const std::size_t posts = centre->All().size();
    const std::int32_t request = executor->GetRequestNo();
    const Json::Value ea = BrokerID();
    const Json::Value other = accounttest::LocalDataStage::EntityID(L"EA2");
    // The first entry repeats the action's own acceptance. The others each miss in some way:
    // another request number, a number as text, another order, another broker or virtual account,
    // a missing member, extension data of the wrong kind, or an unknown message id.
    const std::vector<std::pair<std::uint32_t, Json::Value>> messages {
        { 58007134, Object({ { L"RequestNo", request }, { L"OrderID", L"O1" }, { L"EntityAccountID", ea } }) },
        { 58007134, Object({ { L"RequestNo", request + 1 }, { L"OrderID", L"O9" } }) },
        { 58007134, Object({ { L"RequestNo", L"1" }, { L"OrderID", L"O9" } }) },
        { 58007134, Object({ { L"RequestNo", request }, { L"OrderID", L"O9" }, { L"EntityAccountID", other } }) },
        { 58007130, Object({ { L"OrderID", L"O9" }, { L"EntityAccountID", ea }, { L"CancelReason", L"" } }) },
        { 58007135, Object({ { L"OrderID", L"O9" }, { L"EntityAccountID", ea }, { L"CancelReason", L"e" } }) },
        { 58007135, Object({ { L"EntityAccountID", ea } }) },
        { 58007135, Object({ { L"OrderID", L"O1" }, { L"EntityAccountID", ea }, { L"AccountID", L"V2" } }) },
        { 58007136, Object({ { L"RequestNo", request + 5 }, { L"EntityAccountID", ea } }) },
        { 58007133, Object({ { L"OrderID", L"O9" }, { L"OrderExtendData", L"x" } }) },
        { 58007133, Object({ { L"OrderID", L"O1" } }) },
        { 58007999, Object({ { L"OrderID", L"O1" } }) },
    };
    // Called directly, past the centre, so only the executor's own checks stand between these
    // messages and its record.
    for (const auto& [msgId, body] : messages) executor->OnOrderMessage(msgId, body);
    EXPECT_EQ(Data(), before);
    EXPECT_EQ(centre->All().size(), posts) << "no second acceptance, no status";

    // The counterpart to the entries above: with the right order and an object as its value, the
    // same message is taken over.
    executor->OnOrderMessage(58007133, Object({ { L"OrderID", L"O1" }, { L"OrderExtendData", Object({ { L"k", 1 } }) } }));
    EXPECT_EQ(Data()[L"OrderExtendData"], Object({ { L"k", 1 } }));
    // 3 + 7 = 10 ends the action as "OK", which shows that none of the stray messages made it lose
    // its order.
    broker->Fill(0, 7);
    const Json::Value exit = Exited();
    EXPECT_EQ(exit[L"Status"], Json::Value(L"OK"));
    EXPECT_EQ(centre->Bodies(Veko::Account::SmartOrderAcceptedMsg).size(), 1u);
    CheckBooks("messages");
}

TEST_F(SmartOrderTest, ExitsBeforeAnythingIsSent)
{
    struct Case {
        const char* name;
        std::function<void(Json::Value& data)> setUp;
        std::vector<std::wstring> statuses;
        const wchar_t* status;
        int code;
    };
    const Case cases[] = {
        { "no broker-account manager", [&](Json::Value&) { stage.Remove(stage.manager); },
          { L"Starting", L"Error" }, L"Error", -1 },
        { "no such broker account",
          [](Json::Value& data) { data[L"EntityAccountID"] = accounttest::LocalDataStage::EntityID(L"EA9"); },
          { L"Starting", L"Error" }, L"Error", -2 },
        { "no virtual account", [&](Json::Value&) { accounts->account = {}; }, { L"Starting", L"Init", L"Error" },
          L"Error", -2 },
        { "no price type", [](Json::Value& data) { data.removeMember(L"PriceType"); },
          { L"Starting", L"Init", L"Error" }, L"Error", -7 },
        { "no contract for a quoted price",
          [](Json::Value& data) {
              // A custom price needs no market data, so the contract is missed only once the price
              // is to come from a quote.
              data.removeMember(L"Contract");
              data[L"LimitPriceType"] = L"对手价";
          },
          { L"Starting", L"Init", L"Error" }, L"Error", -7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        executor = {};
        centre->Clear();
        Json::Value data = Action(10, Chase(2));
        c.setUp(data);
        Json::Value record = Object({ { L"TradePlanID", plan }, { L"ActionData", data }, { L"ActionStatus", L"Init" },
                                      { L"ActionID", Veko::Account::TradeActionMgr::NewActionID() } });
        // Made by hand instead of through Run, so the action starts from exactly this record even
        // in the cases where its surroundings were taken away.
        executor = Handle<SmartOrderExecutor>(new SmartOrderExecutor(VAccount(), record));
        executor->Start();
        const Json::Value exit = Exited();
        EXPECT_EQ(exit[L"Status"], Json::Value(c.status));
        EXPECT_EQ(exit[L"ExitCode"], Json::Value(c.code));
        EXPECT_EQ(Statuses(), c.statuses);
        EXPECT_TRUE(broker->requests.empty());
        // The checks come before the opening order makes its detail; a failed start must not leave
        // an empty one in the account.
        EXPECT_TRUE(account->GetPositionDetails({}).empty());
        // The stage and the accounts are shared by all cases, so what a case took away is put back
        // before the next one.
        stage.Add(stage.manager);
        accounts->account = account;
    }
}

TEST_F(SmartOrderTest, AnAnswerDuringTheInsertionWaitsUntilTheOrderIsFollowed)
{
    // The broker's answer is delivered on another thread while the insertion is still under
    // way; it must not reach the account before the order was registered there.
    std::thread answering;
    std::atomic<bool> heldLock { false };
    broker->during = [&] {
        // Runs on the thread that makes the insertion, so it shows whether the account's data lock
        // is held around the broker call. That lock is what keeps the early answer waiting.
        heldLock = account->HoldsDataLock();
        // Assigned once only: the action sends a single order, and giving a new thread to one that
        // was not yet joined would end the program.
        answering = std::thread([this] {
            // The waiter gets the book lock only after InsertOrder has let go of it. By then the
            // acceptance is queued, so the delivery below is sure to find it.
            ASSERT_TRUE(broker->WaitForBook(1));
            centre->Deliver();
        });
    };
    Run(Action(10));
    const Json::Value exit = Exited();
    // Joined before the results are read, and before the thread object goes out of scope, which
    // would end the program if it were still joinable.
    answering.join();
    EXPECT_TRUE(heldLock);
    EXPECT_EQ(exit[L"Status"], Json::Value(L"Stop"));
    EXPECT_EQ(Data()[L"OrderID"], Json::Value(L"O1"));
    CheckBooks("early answer");
}

// The store's saver is woken once the order's step ends, not at the change: the detail made
// before the send is saved while the order still waits for its acceptance, and also when the
// send failed and the action ended.
TEST_F(SmartOrderTest, TheDetailMadeBeforeTheSendIsSavedOnceTheStepEnds)
{
    account->SetOptions(Object({ { L"EnablePersistent", true } }));
    const auto savedAll = [&] { return account->GetStorageStatus({})[L"SaveFlag"] == Json::Value(true); };
    struct Case {
        const char* name;
        BookBroker::Insert insert;
        const wchar_t* exitStatus;
    };
    const Case cases[] = {
        { "the order waits for its acceptance", BookBroker::Insert::Hold, L"Stop" },
        { "the send failed", BookBroker::Insert::FailAtOnce, L"Error" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        broker->insert = c.insert;
        // The account keeps the details of earlier cases, so the new one is counted from here.
        const std::size_t details = account->GetPositionDetails({}).size();
        Run(Action(10));
        ASSERT_TRUE(Until([&] { return broker->RequestCount() == 1; }));
        ASSERT_TRUE(Until(savedAll)) << "a change was left unsaved";
        EXPECT_EQ(account->GetPositionDetails({}).size(), details + 1);
        if (c.insert == BookBroker::Insert::Hold) {
            // With the acceptance held the action cannot have ended, so the save seen above was
            // not brought about by its exit.
            EXPECT_TRUE(centre->Bodies(TradeActionExitMsg).empty()) << "saved before the acceptance came";
            broker->AcceptHeld(0);
        }
        const Json::Value exit = Exited();
        EXPECT_EQ(exit[L"Status"], Json::Value(c.exitStatus));
        // The end of the action may change the store again; that must be saved as well.
        EXPECT_TRUE(Until(savedAll));
    }
}

TEST_F(SmartOrderTest, AClosingOrderFollowsTheDetailItNamesAndMakesNone)
{
    // Makes the position by hand, 3 bought, so that the closing order has a detail to refer to
    // without another action having run first.
    const Json::Value detail = account->Invoke(
        L"CreatePositionDetail",
        Object({ { L"EntityAccountID", BrokerID() }, { L"TradePlanID", plan },
                 { L"RawOrder", Object({ { L"63", L"cu2501" }, { L"112", L"0" }, { L"117", L"0" }, { L"130", L"3" } }) } }),
        {});
    ASSERT_FALSE(detail.isNull());
    Json::Value data = Action(2);
    // Offset "1" with direction "1" turns the helper's opening buy into a closing sell. The volume
    // of 2 stays within the 3 of the detail.
    data[L"OffsetFlag"] = L"1";
    data[L"Direction"] = L"1";
    data[L"PositionDetailID"] = detail;
    Run(data);
    const Json::Value exit = Exited();
    EXPECT_EQ(exit[L"Status"], Json::Value(L"Stop"));
    ASSERT_EQ(broker->requests.size(), 1u);
    EXPECT_EQ(broker->requests[0][L"117"], Json::Value(L"1"));
    EXPECT_EQ(account->GetPositionDetails({}).size(), 1u) << "a closing order makes no detail";
    EXPECT_EQ(Data()[L"PositionDetailID"], detail);
    EXPECT_EQ(account->GetOrder(BrokerID(), Data()[L"OrderID"], {})[L"PositionDetailID"], detail);
}

}  // namespace
}  // namespace smartordertest
