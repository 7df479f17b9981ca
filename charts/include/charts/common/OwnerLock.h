// OwnerLock: the recursive lock that a quote subscriber holds across each callback and that
// its element takes to detach itself. Uncontended, taking and leaving it is one atomic
// exchange each, inline, with the thread known by its thread pointer; a thread that finds it
// taken sleeps on the lock word until the holder leaves (the three-state futex lock: 0 free,
// 1 taken, 2 taken with sleepers).
//
// Threads: any. The depth belongs to the holder; the holder's identity is written only by the
// thread that holds the lock, so a thread sees its own identity there only while it holds it.
#pragma once

#include <atomic>
#include <cstdint>

#include "sdk/core/Noncopyable.h"

class OwnerLock : Veko::noncopyable {
public:
    void lock()
    {
        const std::uintptr_t self = Self();
        if (m_holder.load(std::memory_order_relaxed) == self) {
            ++m_depth;
            return;
        }
        std::uint32_t expected = 0;
        if (!m_word.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
            Wait();
        m_holder.store(self, std::memory_order_relaxed);
        m_depth = 1;
    }

    void unlock()
    {
        if (--m_depth != 0) return;
        m_holder.store(0, std::memory_order_relaxed);
        if (m_word.exchange(0, std::memory_order_release) == 2) m_word.notify_one();
    }

private:
    static std::uintptr_t Self() { return reinterpret_cast<std::uintptr_t>(__builtin_thread_pointer()); }

    // Marks the lock as having sleepers, and sleeps until it could be taken so marked.
    void Wait()
    {
        while (m_word.exchange(2, std::memory_order_acquire) != 0) m_word.wait(2, std::memory_order_relaxed);
    }

    std::atomic<std::uint32_t> m_word { 0 };
    std::atomic<std::uintptr_t> m_holder { 0 };
    int m_depth { 0 };
};
