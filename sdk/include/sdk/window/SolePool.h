// CSolePool<T>: a locked first-in, first-out list that holds each item at most once. A quote
// worker adds the instruments whose quotes changed; the window's thread takes them out in the
// order they first came, so a burst of pushes for one instrument is handled once.
//
// Items are the same by T's operator== (for Veko::STKPTR: the market and the code, its letters'
// case ignored). Any thread may call; one lock guards the list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>

template <class T>
class CSolePool {
public:
    // False when the pool already holds an equal item (which keeps its place).
    bool Add(T item)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (std::find(m_items.begin(), m_items.end(), item) != m_items.end()) return false;
        m_items.push_back(std::move(item));
        return true;
    }
    // The oldest item; false when the pool is empty.
    bool Take(T& out)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_items.empty()) return false;
        out = std::move(m_items.front());
        m_items.pop_front();
        return true;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_items.clear();
    }
    std::size_t Size() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_items.size();
    }

private:
    mutable std::mutex m_lock;
    std::deque<T> m_items;
};
