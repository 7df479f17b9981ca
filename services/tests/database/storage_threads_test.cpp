/*
 * Has eight threads write numbers into two units of one storage at once, then checks that a
 * restarted service reads back from disk what the units held last. The fixture swaps in a centre
 * with four worker threads while the service is stopped, so the service starts with that centre
 * registered. The order at the end of the test matters: join the writers, drain the centre, read
 * the values, and restart after that.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "DatabaseTestKit.h"
#include "sdk/kernel/MsgCenterI.h"

using namespace databasetest;
using Veko::Interface::MsgHandlerI;

namespace {

// Delivers posts on four worker threads, as the real centre does, so that flushes of one
// database run on several threads at the same time.
class PooledMsgCenter : public Veko::Interface::MsgCenterI {
public:
    PooledMsgCenter()
    {
        for (int i = 0; i < 4; ++i) m_workers.emplace_back([this] { Work(); });
    }
    ~PooledMsgCenter() override
    {
        {
            std::lock_guard lock(m_lock);
            // Set under the lock, so a worker that has just tested its condition cannot fall
            // asleep and miss the notify.
            m_ending = true;
        }
        m_changed.notify_all();
        for (auto& worker : m_workers) worker.join();
    }

    void Start() override {}
    void Stop() override {}
    void Register(std::uint32_t msgId, Handle<MsgHandlerI> handler) override
    {
        std::lock_guard lock(m_lock);
        m_handlers[msgId].push_back(handler);
    }
    void Unregister(std::uint32_t msgId, Handle<MsgHandlerI> handler) override
    {
        std::lock_guard lock(m_lock);
        std::erase_if(m_handlers[msgId], [&](const Handle<MsgHandlerI>& h) { return h.get() == handler.get(); });
    }
    void Post(std::uint32_t msgId, Json::Value&& payload, MsgHandlerI* sender) override
    {
        Post(msgId, static_cast<const Json::Value&>(payload), sender);
        payload = Json::Value();
    }
    void Post(std::uint32_t msgId, const Json::Value& payload, MsgHandlerI*) override
    {
        {
            std::lock_guard lock(m_lock);
            // Each handler gets its own delivery with a copy of the payload, and the handle in it
            // lets the call go ahead even if the handler is unregistered meanwhile.
            for (const auto& handler : m_handlers[msgId]) m_queue.push_back({ msgId, payload, handler });
        }
        m_changed.notify_all();
    }
    void Send(std::uint32_t, const Json::Value&, MsgHandlerI*) override {}

    // Waits until every post so far has been handled.
    void Drain()
    {
        std::unique_lock lock(m_lock);
        // An empty queue is not enough: while the last delivery is still running, m_queue is empty
        // but m_busy is 1.
        m_changed.wait(lock, [this] { return m_queue.empty() && m_busy == 0; });
    }

private:
    struct Delivery {
        std::uint32_t msgId { 0 };
        Json::Value payload;
        Handle<MsgHandlerI> handler;
    };

    void Work()
    {
        std::unique_lock lock(m_lock);
        for (;;) {
            m_changed.wait(lock, [this] { return m_ending || !m_queue.empty(); });
            // On shutdown the queue is emptied first; a worker leaves when nothing is left to
            // take.
            if (m_queue.empty()) return;
            Delivery delivery = std::move(m_queue.front());
            m_queue.pop_front();
            ++m_busy;
            // Unlocked, handlers run side by side and may call Post, which takes the same lock.
            lock.unlock();
            delivery.handler->OnVekoNotify(delivery.msgId, delivery.payload, Json::Value());
            // Handler and payload are let go before m_busy falls, so Drain also waits for
            // destructors this may run.
            delivery = {};
            lock.lock();
            --m_busy;
            m_changed.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Delivery> m_queue;
    int m_busy { 0 };
    bool m_ending { false };
    std::map<std::uint32_t, std::vector<Handle<MsgHandlerI>>> m_handlers;
    std::vector<std::thread> m_workers;
};

class StorageThreadsTest : public DatabaseFixture {
protected:
    StorageThreadsTest()
    {
        // The getters keep the loopback centre while the container runs.
        Stop(m_service);
        m_kit.container->running = false;
        // Called for its effect, not its result: with running false the getter does not hold on to
        // the loopback centre.
        GetNormalMsgCenter();
        m_kit.container->RegisterService(NormalMsgCenterName, m_centre);
        m_kit.container->running = true;
        m_service = Start();
    }
    ~StorageThreadsTest() override
    {
        // Stops the service before m_centre, a member of this class, is released.
        Stop(m_service);
        m_service = {};
    }

    Handle<PooledMsgCenter> m_centre { new PooledMsgCenter };
};

}  // namespace

TEST_F(StorageThreadsTest, EightThreadsLeaveEachUnitsLastValueOnDisk)
{
    constexpr int Threads = 8;
    constexpr int Sets = 1000;
    auto database = m_service->OpenStorage(L"db", Parse(L"{\"LocalSecret\": \"k\"}"));
    const Handle<JsonDataUnit> units[] = { database->OpenUnit(L"a", Json::Value()), database->OpenUnit(L"b", Json::Value()) };
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            // Thread 3 at step 7 writes 3007; the 8000 values differ, so an older one cannot pass
            // for the last.
            for (int i = 0; i < Sets; ++i)
                for (const auto& unit : units) unit->SetData(Json::Value(t * Sets + i));
        });
    }
    for (auto& thread : threads) thread.join();
    m_centre->Drain();
    // Which thread writes last is open, so the expected values are read from the units, not
    // computed.
    const Json::Value last[] = { units[0]->GetData(), units[1]->GetData() };

    database = {};
    Restart();
    database = m_service->OpenStorage(L"db", Parse(L"{\"LocalSecret\": \"k\"}"));
    EXPECT_EQ(database->OpenUnit(L"a", Json::Value())->GetData(), last[0]);
    EXPECT_EQ(database->OpenUnit(L"b", Json::Value())->GetData(), last[1]);
}
