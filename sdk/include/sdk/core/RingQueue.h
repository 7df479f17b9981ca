// RingQueue: a first-in-first-out queue in one ring of slots that doubles when full and keeps
// its size when emptied, with the calls of std::queue that TaskQueue uses.
//
// A task queue's two sides swap rings as they empty: a deque would allocate a block on the
// pushing thread every few tasks and free it on the taking one, which costs both threads the
// allocator's lock and cache lines; the rings are allocated once and reused. Not thread-safe.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Veko::Utility {

template <class T>
class RingQueue {
public:
    RingQueue() noexcept = default;
    RingQueue(const RingQueue&) = delete;
    RingQueue& operator=(const RingQueue&) = delete;
    RingQueue(RingQueue&& other) noexcept { swap(other); }
    RingQueue& operator=(RingQueue&& other) noexcept
    {
        RingQueue(std::move(other)).swap(*this);
        return *this;
    }
    ~RingQueue()
    {
        while (m_size) pop();
        Release(m_slots, m_mask + 1);
    }

    bool empty() const noexcept { return m_size == 0; }
    std::size_t size() const noexcept { return m_size; }

    T& front() noexcept { return m_slots[m_head]; }

    void push(T&& value) { Emplace(std::move(value)); }
    void push(const T& value) { Emplace(value); }

    void pop() noexcept
    {
        m_slots[m_head].~T();
        m_head = (m_head + 1) & m_mask;
        --m_size;
    }

    void swap(RingQueue& other) noexcept
    {
        std::swap(m_slots, other.m_slots);
        std::swap(m_mask, other.m_mask);
        std::swap(m_head, other.m_head);
        std::swap(m_size, other.m_size);
    }
    friend void swap(RingQueue& a, RingQueue& b) noexcept { a.swap(b); }

private:
    static_assert(std::is_nothrow_move_constructible_v<T>, "a ring moves its tasks when it grows");
    static constexpr std::size_t FirstCapacity = 64;

    template <class V>
    void Emplace(V&& value)
    {
        if (m_size == Capacity()) Grow();
        ::new (static_cast<void*>(m_slots + ((m_head + m_size) & m_mask))) T(std::forward<V>(value));
        ++m_size;
    }

    std::size_t Capacity() const noexcept { return m_slots ? m_mask + 1 : 0; }

    void Grow()
    {
        const std::size_t capacity = m_slots ? 2 * (m_mask + 1) : FirstCapacity;
        T* slots = std::allocator<T>().allocate(capacity);
        for (std::size_t i = 0; i < m_size; ++i) {
            T& from = m_slots[(m_head + i) & m_mask];
            ::new (static_cast<void*>(slots + i)) T(std::move(from));
            from.~T();
        }
        Release(m_slots, m_mask + 1);
        m_slots = slots;
        m_mask = capacity - 1;
        m_head = 0;
    }

    static void Release(T* slots, std::size_t capacity) noexcept
    {
        if (slots) std::allocator<T>().deallocate(slots, capacity);
    }

    T* m_slots { nullptr };
    std::size_t m_mask { 0 };  // capacity - 1 once slots are allocated
    std::size_t m_head { 0 };
    std::size_t m_size { 0 };
};

}  // namespace Veko::Utility
