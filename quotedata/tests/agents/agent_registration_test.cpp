// Registrations from several threads: one agent per key, built and initialised while other
// threads can still read the table.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "AgentFakes.h"

using namespace agenttest;
using Veko::DataAgentMgr;

namespace {

std::atomic<int> g_built { 0 };

// Its Init asks the manager's table from another thread and waits for the answer.
class ProbingAgent : public Veko::DataAgent {
public:
    explicit ProbingAgent(const DataKey& key) : DataAgent(key) { ++g_built; }
    ~ProbingAgent() override
    {
        if (m_reader.joinable()) m_reader.join();
    }

    void GetData(std::vector<std::uint8_t>&) override {}
    int GetCount() override { return 0; }
    void Init() override
    {
        m_reader = std::thread([this] {
            DataAgentMgr::Instance()->GetAgent(agenttest::Key(L"Tick", L"OTHER"));
            std::lock_guard guard(m_lock);
            m_answered = true;
            m_done.notify_all();
        });
        std::unique_lock guard(m_lock);
        tableFree = m_done.wait_for(guard, std::chrono::seconds(10), [this] { return m_answered; });
        // Slow enough that registrations of other threads queue behind this one.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    bool LoadHistory() override { return false; }
    void OnQuote(const void*) override {}
    bool OnRequestData(const DataKey&) override { return false; }
    void Reinit() override { ReinitAndPost(); }

    bool tableFree { false };

private:
    std::thread m_reader;
    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_answered { false };
};

TEST(AgentRegistration, ThreadsRegisteringOneKeyShareOneAgentInitialisedOutsideTheTable)
{
    AgentStage stage;
    DataAgentMgr* mgr = DataAgentMgr::Instance();
    g_built = 0;
    mgr->SetAgentFactory([](const DataKey& key) { return DataAgentMgr::AgentHandle(new ProbingAgent(key)); });

    constexpr int Threads = 4;
    constexpr int PerThread = 25;
    std::vector<std::thread> threads;
    std::vector<const Veko::DataAgent*> seen(Threads * PerThread);
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i) seen[t * PerThread + i] = mgr->Register(Key(L"Trend")).get();
        });
    }
    for (std::thread& thread : threads) thread.join();

    EXPECT_EQ(g_built, 1);
    EXPECT_EQ(mgr->RefCount(Key(L"Trend")), Threads * PerThread);
    const auto agent = mgr->GetAgent(Key(L"Trend"));
    ASSERT_TRUE(agent);
    for (const Veko::DataAgent* each : seen) EXPECT_EQ(each, agent.get());
    EXPECT_TRUE(dynamic_cast<ProbingAgent&>(*agent).tableFree);

    for (int i = 0; i < Threads * PerThread; ++i) mgr->Unregister(Key(L"Trend"));
    EXPECT_FALSE(mgr->GetAgent(Key(L"Trend")));
}

}  // namespace
