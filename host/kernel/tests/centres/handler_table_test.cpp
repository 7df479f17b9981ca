#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "centre_fixtures.h"
#include "kernel/HandlerTable.h"
#include "sdk/core/Mutex.h"
#include "sdk/core/RecMutex.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace handler_table_test {

using namespace centres;
using Veko::Interface::MsgHandlerI;
using Veko::Kernel::HandlerList;
using Veko::Kernel::HandlerTable;

namespace {

// The handler objects alive right now. A call on an object that has gone fails the test
// instead of reading freed memory unnoticed.
class Alive {
public:
    void Born(const void* who)
    {
        std::lock_guard lock(m_lock);
        m_alive.insert(who);
    }
    void Gone(const void* who)
    {
        std::lock_guard lock(m_lock);
        m_alive.erase(who);
    }
    bool Is(const void* who)
    {
        std::lock_guard lock(m_lock);
        return m_alive.count(who) != 0;
    }
    std::size_t Count()
    {
        std::lock_guard lock(m_lock);
        return m_alive.size();
    }

private:
    std::mutex m_lock;
    std::set<const void*> m_alive;
};

class Tracked : public MsgHandlerI {
public:
    explicit Tracked(Alive& alive) : m_alive(alive) { m_alive.Born(this); }
    ~Tracked() override { m_alive.Gone(this); }
    void OnHPMsg(std::uint32_t, void*, const Json::Value&) override
    {
        EXPECT_TRUE(m_alive.Is(this)) << "called after it was deleted";
        ++calls;
    }
    void OnVekoNotify(std::uint32_t, const Json::Value&, const Json::Value&) override {}
    std::atomic<int> calls { 0 };

private:
    Alive& m_alive;
};

std::vector<const void*> Names(const HandlerList* list)
{
    std::vector<const void*> names;
    if (list)
        for (MsgHandlerI* handler : *list) names.push_back(handler);
    return names;
}

}  // namespace

// A handler the table lets go stays alive while a list made before names it, however many
// changes follow, and goes with the last such list; the lists of other numbers keep none of it.
TEST(HandlerTable, AHandlerLetGoLivesExactlyAsLongAsTheListsMadeBeforeThatName)
{
    Alive alive;
    auto table = std::make_unique<HandlerTable<Veko::Utility::Mutex>>();
    Handle<MsgHandlerI> a(new Tracked(alive)), b(new Tracked(alive)), c(new Tracked(alive)), d(new Tracked(alive));
    Handle<MsgHandlerI> elsewhere(new Tracked(alive)), alone(new Tracked(alive));
    const MsgHandlerI* const objects[] = { a.get(), b.get(), c.get(), d.get() };
    table->Register(2, elsewhere);  // a list of another number, made before every removal below
    for (const auto* handler : { &a, &b, &c }) table->Register(1, *handler);
    auto first = table->Handlers(1);
    ASSERT_EQ(first->size(), 3u);

    table->Unregister(1, b);
    b = Handle<MsgHandlerI>();
    table->Register(1, d);
    table->Unregister(1, c);
    c = Handle<MsgHandlerI>();
    auto second = table->Handlers(1);
    EXPECT_EQ(Names(second.get()), Names(table->Handlers(1).get()));
    table->Unregister(1, a);
    a = Handle<MsgHandlerI>();
    for (const MsgHandlerI* object : objects) EXPECT_TRUE(alive.Is(object));
    for (MsgHandlerI* handler : *first) handler->OnHPMsg(1, nullptr, Json::Value::null);

    first.reset();
    EXPECT_FALSE(alive.Is(objects[1])) << "b: only the first list named it";
    EXPECT_FALSE(alive.Is(objects[2])) << "c: only the first list named it";
    EXPECT_TRUE(alive.Is(objects[0])) << "a: the second list names it";
    second.reset();
    EXPECT_FALSE(alive.Is(objects[0]));
    EXPECT_TRUE(alive.Is(objects[3])) << "d is still registered";

    table->Register(1, alone);
    const MsgHandlerI* const aloneObject = alone.get();
    table->Unregister(1, alone);
    alone = Handle<MsgHandlerI>();
    EXPECT_FALSE(alive.Is(aloneObject)) << "no list left names it, whatever other numbers hold";

    d = Handle<MsgHandlerI>();
    elsewhere = Handle<MsgHandlerI>();
    EXPECT_EQ(alive.Count(), 2u) << "the table holds what is registered";
    auto last = table->Handlers(2);
    table->Clear();
    EXPECT_EQ(alive.Count(), 1u) << "only the list taken before the clear names one";
    last.reset();
    EXPECT_EQ(alive.Count(), 0u);
    table.reset();
}

// Against a plain model: after every change each number's list is its handlers in address
// order, and every handler holds one count for each number it is registered for, none more.
// The numbers lie close together and far apart, enough of them that the table grows while
// lists are in use.
TEST(HandlerTable, RandomChangesLeaveEachListOrderedAndEveryCountRight)
{
    Alive alive;
    constexpr int kHandlers = 48;
    std::vector<std::uint32_t> spread = { 0, 1, 2, 16, 32, 30001, 30002, 30003, 30004, 30005, 10000104, 0xFFFFFFFFu };
    for (std::uint32_t i = 1; spread.size() < 40; ++i) spread.push_back(i << 12);
    const std::uint32_t kNumbers = static_cast<std::uint32_t>(spread.size());
    std::vector<Handle<MsgHandlerI>> handlers;
    for (int i = 0; i < kHandlers; ++i) handlers.emplace_back(new Tracked(alive));
    std::map<std::uint32_t, std::set<const void*>> model;
    std::mt19937 random(272);
    {
        HandlerTable<Veko::Utility::RecMutex> table;
        for (int step = 0; step < 6000; ++step) {
            const Handle<MsgHandlerI>& handler = handlers[random() % kHandlers];
            // A batch, sometimes naming one number twice; most changes among a few numbers, so
            // that their lists grow long.
            const auto pick = [&] { return spread[random() % 4 ? random() % 3 : random() % kNumbers]; };
            const std::uint32_t numbers[] = { pick(), pick() };
            const std::size_t count = 1 + random() % 2;
            if (random() % 2) {
                table.RegisterEach(numbers, count, handler);
                for (std::size_t i = 0; i < count; ++i) model[numbers[i]].insert(handler.get());
            } else {
                table.UnregisterEach(numbers, count, handler);
                for (std::size_t i = 0; i < count; ++i) model[numbers[i]].erase(handler.get());
            }
            for (const std::uint32_t number : spread) {
                const std::set<const void*>& wanted = model[number];
                ASSERT_EQ(Names(table.Handlers(number).get()), std::vector<const void*>(wanted.begin(), wanted.end()))
                    << "step " << step << ", number " << number;
            }
        }
        for (const Handle<MsgHandlerI>& handler : handlers) {
            int registered = 0;
            for (const auto& [number, wanted] : model) registered += static_cast<int>(wanted.count(handler.get()));
            EXPECT_EQ(handler->GetRef(), 1 + registered);
        }
    }
    for (const Handle<MsgHandlerI>& handler : handlers) EXPECT_EQ(handler->GetRef(), 1) << "the table's counts went with it";
}

// Threads walk the lists they take while handlers are registered, let go and deleted: every
// call reaches a live object, and once the walkers stop every handler let go is gone.
TEST(HandlerTable, ListsWalkedOnOtherThreadsWhileHandlersComeAndGoCallOnlyLiveHandlers)
{
    Alive alive;
    HandlerTable<Veko::Utility::RecMutex> table;
    Handle<MsgHandlerI> staying(new Tracked(alive));
    table.Register(7, staying);
    std::atomic<bool> stop { false };
    std::atomic<int> walks { 0 };
    std::vector<std::thread> walkers;
    for (int i = 0; i < 2; ++i) {
        walkers.emplace_back([&] {
            while (!stop.load()) {
                const auto list = table.Handlers(7);
                for (MsgHandlerI* handler : *list) handler->OnHPMsg(7, nullptr, Json::Value::null);
                ++walks;
            }
        });
    }
    std::vector<Handle<MsgHandlerI>> coming;
    for (int round = 0; round < 400; ++round) {
        Handle<MsgHandlerI> added(new Tracked(alive));
        table.Register(7, added);
        coming.push_back(added);
        if (coming.size() > 20) {
            // Let go of one from the middle and of its last outside count.
            const std::size_t at = static_cast<std::size_t>(round) % coming.size();
            table.Unregister(7, coming[at]);
            coming.erase(coming.begin() + static_cast<std::ptrdiff_t>(at));
        }
        const int before = walks.load();
        for (int waited = 0; walks.load() < before + 2 && waited < 100000; ++waited) std::this_thread::yield();
    }
    stop = true;
    for (std::thread& walker : walkers) walker.join();
    EXPECT_EQ(alive.Count(), coming.size() + 1) << "every handler let go is gone";
    EXPECT_GT(static_cast<Tracked*>(staying.get())->calls.load(), 400);
    table.Clear();
}

}  // namespace handler_table_test
