// EArray: the option strategy module's growable array of plain elements.
//
// The block is one zero-filled allocation: a guard word (0x24242424), the elements, a second
// guard word; the guards only mark the block's ends for a memory inspector. The room starts at
// 32 elements; Add grows a full array by its step and makes the step the new room, so the room
// doubles; SetSize grows to the count asked plus the step. Elements are copied in by bytes and
// zero-filled when removed. A failed allocation changes nothing (Add answers -1, SetSize keeps
// the old room); nothing throws. Indexes are not checked. Owned by value, never copied; the
// thread of its owner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace zrfunc::stgy {

// The zero-filled allocation of every EArray block, and its release; tests put a failing one
// in place (null restores the heap's).
using EArrayAllocator = void* (*)(std::size_t bytes);
void* EArrayAllocate(std::size_t bytes);
void EArrayRelease(void* block);
void SetEArrayAllocatorForTesting(EArrayAllocator allocator);

template <class T>
class EArray {
    static_assert(std::is_trivially_copyable_v<T>, "EArray copies its elements by bytes");

public:
    static constexpr std::uint32_t GuardWord = 0x24242424;
    static constexpr int FirstStep = 32;

    EArray()
    {
        if (T* block = Allocate(m_nStep)) {
            m_pData = block;
            m_nCapacity = m_nStep;
        }
    }
    virtual ~EArray() { Release(m_pData); }
    EArray(const EArray&) = delete;
    EArray& operator=(const EArray&) = delete;

    int GetSize() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }
    int GetStep() const { return m_nStep; }
    T* GetData() { return m_pData; }
    const T* GetData() const { return m_pData; }
    T& operator[](int index) { return m_pData[index]; }
    const T& operator[](int index) const { return m_pData[index]; }

    // The new element's index, or -1 when the array was full and could not grow.
    int Add(const T& item)
    {
        if (m_nCount == m_nCapacity) {
            const long long room = static_cast<long long>(m_nCapacity) + m_nStep;
            T* block = room <= std::numeric_limits<int>::max() ? Allocate(static_cast<int>(room)) : nullptr;
            if (!block) return -1;
            if (m_nCount > 0) std::memcpy(static_cast<void*>(block), m_pData, sizeof(T) * static_cast<std::size_t>(m_nCount));
            // Copied before the old block goes: the item may lie in it.
            std::memcpy(static_cast<void*>(block + m_nCount), &item, sizeof(T));
            Release(m_pData);
            m_pData = block;
            m_nCapacity = m_nStep = static_cast<int>(room);
        } else {
            std::memcpy(static_cast<void*>(m_pData + m_nCount), &item, sizeof(T));
        }
        return m_nCount++;
    }

    // Makes the count n (0 for a negative n) and answers it; past the room the block grows to
    // n plus the step first, and when it cannot, the count becomes the old room. Elements
    // dropped by a smaller count are zero-filled, so a later growth shows zeros.
    int SetSize(int n)
    {
        if (n < 0) n = 0;
        if (n > m_nCapacity) {
            const long long room = static_cast<long long>(n) + m_nStep;
            T* block = room <= std::numeric_limits<int>::max() ? Allocate(static_cast<int>(room)) : nullptr;
            if (!block) {
                m_nCount = m_nCapacity;
                return m_nCount;
            }
            if (m_nCount > 0) std::memcpy(static_cast<void*>(block), m_pData, sizeof(T) * static_cast<std::size_t>(m_nCount));
            Release(m_pData);
            m_pData = block;
            m_nCapacity = static_cast<int>(room);
        } else if (n < m_nCount) {
            Zero(n, m_nCount);
        }
        m_nCount = n;
        return m_nCount;
    }

    // Zero-fills the elements in use and empties the array; the block and its room stay.
    void RemoveAll()
    {
        Zero(0, m_nCount);
        m_nCount = 0;
    }

private:
    // Room before the first element for the guard word, keeping the elements aligned.
    static constexpr std::size_t HeaderBytes() { return alignof(T) > sizeof(GuardWord) ? alignof(T) : sizeof(GuardWord); }

    static T* Allocate(int capacity)
    {
        const std::size_t limit = (std::numeric_limits<std::size_t>::max() - HeaderBytes() - sizeof(GuardWord)) / sizeof(T);
        if (capacity <= 0 || static_cast<std::size_t>(capacity) > limit) return nullptr;
        const std::size_t bytes = HeaderBytes() + sizeof(T) * static_cast<std::size_t>(capacity) + sizeof(GuardWord);
        auto* start = static_cast<unsigned char*>(EArrayAllocate(bytes));
        if (!start) return nullptr;
        std::memcpy(start + HeaderBytes() - sizeof(GuardWord), &GuardWord, sizeof(GuardWord));
        std::memcpy(start + bytes - sizeof(GuardWord), &GuardWord, sizeof(GuardWord));
        return reinterpret_cast<T*>(start + HeaderBytes());
    }
    static void Release(T* data)
    {
        if (data) EArrayRelease(reinterpret_cast<unsigned char*>(data) - HeaderBytes());
    }
    void Zero(int from, int to)
    {
        if (to > from) std::memset(static_cast<void*>(m_pData + from), 0, sizeof(T) * static_cast<std::size_t>(to - from));
    }

    T* m_pData { nullptr };
    int m_nCapacity { 0 };
    int m_nCount { 0 };
    int m_nStep { FirstStep };
};

}  // namespace zrfunc::stgy
