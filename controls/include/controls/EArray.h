// EArray: the library's growable array, kept inside exported controls and lists.
//
// The block holds a guard word (0x24242424) right before the first slot and one right after
// the last, so a stray write past either end shows in a memory dump. The first block has room
// for EArrayFirstStep<T> elements; a full array grows by its step and then sets the step to the
// new capacity, so the room doubles from there. Elements are built, moved and destroyed with
// their own constructors: records holding strings move safely. An allocation that fails leaves
// the array as it was (an append answers -1). UI thread, as the controls that own it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <utility>

// Elements room is made for at first; a record type may ask for another.
template <class T>
inline constexpr int EArrayFirstStep = 32;

template <class T>
class EArray {
public:
    static constexpr std::uint32_t GuardWord = 0x24242424;

    EArray() : m_nStep(EArrayFirstStep<T>)
    {
        if (T* block = Allocate(m_nStep)) {
            m_pData = block;
            m_nCapacity = m_nStep;
        }
    }
    virtual ~EArray()
    {
        DestroyRange(0, m_nCount);
        Free(m_pData);
    }
    EArray(const EArray&) = delete;
    EArray& operator=(const EArray&) = delete;

    int GetSize() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }
    T& operator[](int index) { return m_pData[index]; }
    const T& operator[](int index) const { return m_pData[index]; }
    T* GetData() { return m_pData; }
    bool IsValidIndex(int index) const { return index >= 0 && index < m_nCount; }

    // The new element's index, or -1 when the array cannot grow.
    int Add(const T& item) { return Emplace(item); }
    int Add(T&& item) { return Emplace(std::move(item)); }

    // Grows the block to n + step elements when it holds fewer than n; new elements are
    // default-built, elements past n destroyed. False, nothing changed, when it cannot grow.
    bool SetSize(int n)
    {
        if (n < 0) return false;
        if (n > m_nCapacity && !Reallocate(static_cast<long long>(n) + m_nStep)) return false;
        for (int i = m_nCount; i < n; ++i) new (m_pData + i) T();
        DestroyRange(n, m_nCount);
        m_nCount = n;
        return true;
    }

    // Removes `count` elements from `index`, moving the tail down; out-of-range parts are
    // left alone.
    void RemoveAt(int index, int count = 1)
    {
        if (index < 0 || count <= 0 || index >= m_nCount) return;
        if (count > m_nCount - index) count = m_nCount - index;
        for (int i = index; i + count < m_nCount; ++i) m_pData[i] = std::move(m_pData[i + count]);
        DestroyRange(m_nCount - count, m_nCount);
        m_nCount -= count;
    }
    void RemoveAll() { RemoveAt(0, m_nCount); }

    // Puts the element first, moving the others up; -1 when the array cannot grow.
    int InsertAtFront(T item)
    {
        if (m_nCount == m_nCapacity && !Grow()) return -1;
        if (m_nCount == 0) {
            new (m_pData) T(std::move(item));
        } else {
            new (m_pData + m_nCount) T(std::move(m_pData[m_nCount - 1]));
            for (int i = m_nCount - 1; i > 0; --i) m_pData[i] = std::move(m_pData[i - 1]);
            m_pData[0] = std::move(item);
        }
        ++m_nCount;
        return 0;
    }

    // Both guard words in place (a null block has none to check).
    bool GuardsIntact() const
    {
        if (!m_pData) return true;
        return ReadGuard(BlockStart(m_pData) + HeaderBytes() - sizeof(GuardWord)) == GuardWord &&
               ReadGuard(reinterpret_cast<const unsigned char*>(m_pData + m_nCapacity)) == GuardWord;
    }

private:
    // Room before the first element for its guard word, keeping the elements aligned.
    static constexpr std::size_t HeaderBytes()
    {
        return alignof(T) > sizeof(GuardWord) ? alignof(T) : sizeof(GuardWord);
    }

    template <class U>
    int Emplace(U&& item)
    {
        if (m_nCount == m_nCapacity) {
            // An element of this array would move away while the block grows: copy it first.
            // (On the heap: a large record never lands on the stack.)
            if (Holds(&item)) {
                const std::unique_ptr<T> copy(new T(std::forward<U>(item)));
                return Emplace(std::move(*copy));
            }
            if (!Grow()) return -1;
        }
        new (m_pData + m_nCount) T(std::forward<U>(item));
        return m_nCount++;
    }
    bool Holds(const T* item) const
    {
        const std::less<const T*> before;
        return m_pData && !before(item, m_pData) && before(item, m_pData + m_nCount);
    }

    bool Grow()
    {
        const long long capacity = static_cast<long long>(m_nCapacity) + m_nStep;
        if (!Reallocate(capacity)) return false;
        m_nStep = m_nCapacity;
        return true;
    }

    bool Reallocate(long long capacity)
    {
        if (capacity <= 0 || capacity > std::numeric_limits<int>::max()) return false;
        T* block = Allocate(static_cast<int>(capacity));
        if (!block) return false;
        for (int i = 0; i < m_nCount; ++i) {
            new (block + i) T(std::move(m_pData[i]));
            m_pData[i].~T();
        }
        Free(m_pData);
        m_pData = block;
        m_nCapacity = static_cast<int>(capacity);
        return true;
    }

    // A zero-filled block with both guard words, or null.
    static T* Allocate(int capacity)
    {
        const std::size_t limit = (std::numeric_limits<std::size_t>::max() - HeaderBytes() - sizeof(GuardWord)) / sizeof(T);
        if (capacity <= 0 || static_cast<std::size_t>(capacity) > limit) return nullptr;
        const std::size_t bytes = HeaderBytes() + sizeof(T) * static_cast<std::size_t>(capacity) + sizeof(GuardWord);
        auto* start = static_cast<unsigned char*>(std::calloc(1, bytes));
        if (!start) return nullptr;
        std::memcpy(start + HeaderBytes() - sizeof(GuardWord), &GuardWord, sizeof(GuardWord));
        std::memcpy(start + bytes - sizeof(GuardWord), &GuardWord, sizeof(GuardWord));
        return reinterpret_cast<T*>(start + HeaderBytes());
    }
    static void Free(T* data)
    {
        if (data) std::free(BlockStart(data));
    }
    static unsigned char* BlockStart(T* data) { return reinterpret_cast<unsigned char*>(data) - HeaderBytes(); }
    static const unsigned char* BlockStart(const T* data)
    {
        return reinterpret_cast<const unsigned char*>(data) - HeaderBytes();
    }
    static std::uint32_t ReadGuard(const unsigned char* at)
    {
        std::uint32_t word = 0;
        std::memcpy(&word, at, sizeof(word));
        return word;
    }

    void DestroyRange(int from, int to)
    {
        for (int i = from; i < to; ++i) m_pData[i].~T();
    }

    T* m_pData { nullptr };
    int m_nCapacity { 0 };
    int m_nCount { 0 };
    int m_nStep;
};
