// OrderTrace: the process's order-latency trace. Components report timed nodes per trace kind
// as a quote update or an order passes through their layers; SaveOrderTrace writes one CSV per
// kind, a row per round, so the time spent between layers can be read off.
//
// Threads: nodes come from any thread (network, UI, strategy). Every operation takes m_lock,
// and node times are taken inside it, so a kind's list is in time order.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/component/LogServiceI.h"

namespace Veko::Log {

struct OrderTraceNode {
    int round {};
    int node {};
    int marker { -1 };  // 0 or more: the node carries `contract`
    std::wstring contract;
    int valueA { -1 };
    int valueB { -1 };
    std::int64_t time {};  // microseconds of the monotonic clock
};

class OrderTrace {
public:
    using Clock = std::function<std::int64_t()>;

    // The process's trace, made on first use and never destroyed.
    static OrderTrace& Instance();

    // Tests pass a clock of their own; the process uses the monotonic clock.
    explicit OrderTrace(Clock clock = {});

    void Start();
    void Stop();
    void AddNode(int kind, int newRound, int node);
    void AddRecord(int kind, const Interface::OrderTraceInfo& info);
    // One "Data_<kind>.csv" per kind in `folder` (made when missing), in GBK; a file that cannot
    // be written is skipped.
    void Save(const wchar_t* folder);

private:
    const Clock m_clock;
    mutable std::mutex m_lock;
    bool m_enabled { false };
    std::map<int, int> m_rounds;
    std::map<int, std::vector<OrderTraceNode>> m_nodes;
};

}  // namespace Veko::Log
