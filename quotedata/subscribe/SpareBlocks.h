// An allocator that keeps a few freed blocks of one type for the next allocations.
//
// A quote push with its 960-byte copy is a block larger than the heap's per-thread cache
// takes, so each push would otherwise pay the heap's slow path twice. Like that cache, each
// thread first keeps one block of its own, taken and given back without an atomic operation.
// Beyond it the blocks go to a few shared slots, each taken and given back with one atomic
// exchange: the pushing thread and the thread that recycles the push after delivery share them
// without a lock. The shared slots have no destructor, so a block given back while the process
// ends is still kept safely; a thread's own block is freed when the thread ends.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <new>
#include <utility>

namespace Veko {

template <class T>
class SpareBlocks {
public:
    static constexpr std::size_t Slots = 4;

    // A kept block, or null when there is none.
    static void* Take() noexcept
    {
        if (void* own = std::exchange(t_own.block, nullptr)) return own;
        for (std::atomic<void*>& slot : s_slots) {
            if (slot.load(std::memory_order_relaxed) == nullptr) continue;
            if (void* block = slot.exchange(nullptr, std::memory_order_acquire)) return block;
        }
        return nullptr;
    }

    // False when every slot is full: the caller frees the block.
    static bool Keep(void* block) noexcept
    {
        if (t_own.block == nullptr && !t_own.ended) {
            t_own.block = block;
            return true;
        }
        for (std::atomic<void*>& slot : s_slots) {
            void* empty = nullptr;
            if (slot.load(std::memory_order_relaxed) == nullptr &&
                slot.compare_exchange_strong(empty, block, std::memory_order_release, std::memory_order_relaxed))
                return true;
        }
        return false;
    }

    // The blocks in the shared slots and this thread's own one.
    static std::size_t KeptCount() noexcept
    {
        std::size_t count = t_own.block != nullptr;
        for (const std::atomic<void*>& slot : s_slots) count += slot.load(std::memory_order_relaxed) != nullptr;
        return count;
    }

private:
    struct Own {
        ~Own()
        {
            ::operator delete(std::exchange(block, nullptr), sizeof(T));
            ended = true;
        }
        void* block { nullptr };
        // Set once the thread's objects are being destroyed: later blocks go to the shared slots.
        bool ended { false };
    };

    static constinit inline std::array<std::atomic<void*>, Slots> s_slots {};
    static inline thread_local Own t_own;
};

// For std::allocate_shared: single objects come from and go back to SpareBlocks<T>.
template <class T>
struct SpareAllocator {
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    SpareAllocator() noexcept = default;
    template <class U>
    SpareAllocator(const SpareAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count == 1) {
            if (void* kept = SpareBlocks<T>::Take()) return static_cast<T*>(kept);
        }
        return static_cast<T*>(::operator new(count * sizeof(T)));
    }

    void deallocate(T* block, std::size_t count) noexcept
    {
        if (count == 1 && SpareBlocks<T>::Keep(block)) return;
        ::operator delete(block, count * sizeof(T));
    }

    template <class U>
    bool operator==(const SpareAllocator<U>&) const noexcept
    {
        return true;
    }
};

}  // namespace Veko
