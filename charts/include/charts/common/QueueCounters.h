// QueueCounters: the data-queue control's per-kind counts and busy flags of one quote
// subscriber. Quote workers count every notification of a kind and hold it back while the
// element is busy with that kind; the element reads and resets the counts on its own thread.
//
// Threads: any thread, at once. The kinds the subscribers use (0 to 7) are plain atomics, so a
// worker's count takes no lock; other kinds go to maps under a lock. A kind never counted or
// set reads as 0 and idle.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

class QueueCounters {
public:
    void Add(std::int32_t kind);
    std::int32_t Get(std::int32_t kind);
    void Reset(std::int32_t kind);
    void Clear();
    bool IsBusy(std::int32_t kind);
    void SetBusy(std::int32_t kind, bool busy);
    // Counts the kind and answers whether it may be posted now. Inline: every notification of
    // a busy kind comes through here.
    bool CountAndPass(std::int32_t kind)
    {
        if (!IsFast(kind)) {
            Add(kind);
            return !IsBusy(kind);
        }
        const auto index = static_cast<std::size_t>(kind);
        m_counts[index].fetch_add(1, std::memory_order_relaxed);
        return !m_busy[index].load();
    }

private:
    static constexpr std::int32_t FastKinds = 8;
    static bool IsFast(std::int32_t kind) { return kind >= 0 && kind < FastKinds; }

    std::array<std::atomic<std::int32_t>, FastKinds> m_counts {};
    std::array<std::atomic<bool>, FastKinds> m_busy {};
    std::map<std::int32_t, std::int32_t> m_otherCounts;
    std::map<std::int32_t, bool> m_otherBusy;
    std::mutex m_otherLock;
};
