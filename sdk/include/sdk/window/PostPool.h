// CPostPool<T>: the mailbox through which a message centre's worker thread hands an item to a
// window. The worker stores the item under a fresh number and posts a window message carrying
// the number; the window's thread takes the item back by that number.
//
// Numbers run from 1 to 2^31 - 1 and then start again at 1, discarding whatever still waits;
// -1 is never a number. Because a number is made and its window message posted under the post
// lock (Post ... EndPost, or one Posting), window messages carry increasing numbers in posting
// order, so a Take drops only items whose window message can no longer come (it was lost with
// its window, or the window took a later one first).
//
// Threads: Post/EndPost on posting threads, Take on the window's thread, all at once. The post
// lock serialises posters from Post to EndPost (EndPost on the thread that posted); the item
// lock guards the items and the counter.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/winuser.h"
#include "sdk/json/value.h"
#include "sdk/quote/DataKey.h"

// One normal-centre message kept for a window: what the value holds is the receiver's choice
// (the payload, or an array of payload and extra).
struct msg_item_s {
    std::uint32_t msgId { 0 };
    Json::Value value;
};

template <class T>
class CPostPool {
public:
    static constexpr std::int32_t LastNumber = std::numeric_limits<std::int32_t>::max();
    static constexpr std::int32_t NoNumber = -1;

    // Post and EndPost in one scope: EndPost runs even when posting the window message throws.
    class Posting {
    public:
        Posting(CPostPool& pool, T item) : m_pool(pool), m_number(pool.Post(std::move(item))) {}
        ~Posting() { m_pool.EndPost(); }
        Posting(const Posting&) = delete;
        Posting& operator=(const Posting&) = delete;

        std::int32_t Number() const { return m_number; }

    private:
        CPostPool& m_pool;
        const std::int32_t m_number;
    };

    CPostPool() = default;
    CPostPool(const CPostPool&) = delete;
    CPostPool& operator=(const CPostPool&) = delete;
    virtual ~CPostPool()
    {
        std::lock_guard lock(m_itemLock);
        m_items.clear();
    }

    // Stores the item under a new number and returns it, keeping the post lock until EndPost.
    std::int32_t Post(T item)
    {
        m_postLock.lock();
        try {
            std::lock_guard lock(m_itemLock);
            if (m_counter == LastNumber) {
                m_items.clear();
                m_counter = 0;
            }
            m_items.emplace_back(m_counter + 1, std::move(item));
            return ++m_counter;
        } catch (...) {
            // No number was handed out, so no EndPost will come.
            m_postLock.unlock();
            throw;
        }
    }

    void EndPost() { m_postLock.unlock(); }

    // Moves the item with this number out. Items numbered below it are dropped unread: their
    // window messages came earlier and are gone. A number above the counter comes from before
    // a wrap and drops nothing, so a stale message never costs a newer item its data.
    bool Take(std::int32_t number, T& item)
    {
        if (number == NoNumber) return false;
        std::lock_guard lock(m_itemLock);
        if (number > m_counter) return false;
        while (!m_items.empty() && m_items.front().first < number) m_items.pop_front();
        if (m_items.empty() || m_items.front().first != number) return false;
        item = std::move(m_items.front().second);
        m_items.pop_front();
        return true;
    }

protected:
    // Lets tests reach the wrap without posting 2^31 items.
    void SetCounter(std::int32_t counter)
    {
        std::lock_guard lock(m_itemLock);
        m_counter = counter;
    }

private:
    std::mutex m_postLock;
    std::mutex m_itemLock;
    // In rising numbers, as they were posted: a queue, without a node per item.
    std::deque<std::pair<std::int32_t, T>> m_items;
    std::int32_t m_counter { 0 };
};

extern template class CPostPool<msg_item_s>;
extern template class CPostPool<std::wstring>;
extern template class CPostPool<Json::Value>;
extern template class CPostPool<Veko::DataKey>;

// The worker's half of the hand-off: when the window still exists, posts the item and the
// window message (wParam = the pool, lParam = the number). False when the window is gone or
// the message could not be posted; an item whose message was not posted is dropped by the
// window's next successful Take.
template <class T>
bool PostToWindow(HWND window, UINT message, CPostPool<T>& pool, T item)
{
    if (!IsWindow(window)) return false;
    typename CPostPool<T>::Posting posting(pool, std::move(item));
    return PostMessageW(window, message, reinterpret_cast<WPARAM>(&pool), static_cast<LPARAM>(posting.Number())) != FALSE;
}
