// The server manager's second process-wide store: the pseudo-random generator behind the
// choice of a server and the speed-test schedule's chances, and the tick of the speed test's
// last check that let a test through.
//
// Made and dropped with the registry (CreateInstance, DestroyInstance). Threads: any thread;
// the generator's state is guarded by m_lock, the tick is atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "servermgr/ServerRegistry.h"

namespace Veko::Platform {

class ServerChoice {
public:
    static std::shared_ptr<ServerChoice> Instance();
    static void CreateInstance();
    static void DestroyInstance();

    void Seed(std::uint32_t seed);
    // 0 to 32767, the sequence of the C library's generator on Windows.
    int NextRandom();

    // The cheapest quote server other than `from`, at random among equals; null when none.
    CloudSvr* PickServer(const ServerLists& lists, const CloudSvr* from, const TravelCostWeights& weights);

    std::atomic<std::uint32_t> LastSpeedTestCheck { 0 };

private:
    std::mutex m_lock;
    std::uint32_t m_state { 1 };
};

}  // namespace Veko::Platform
