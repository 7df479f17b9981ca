// A book kept in key order inside a TListBuffer of fixed-size records: an insertion goes to its
// place, so a push never re-sorts the book, and the buffer moves 4-byte slots for it, not
// records. A buffer whose sorted flag is clear (records added by TListBuffer::Append) is sorted
// once, stably, by the next search.
//
// Threads: none of its own; the caller holds the owner's lock (even a search may sort).
#pragma once

#include <algorithm>
#include <new>
#include <numeric>
#include <vector>

#include "entity/TListBuffer.h"
#include "entity/books/BookRecords.h"

namespace Veko::Account {

template <class Entry, char16_t (Entry::*Key)[BookTextUnits]>
class SortedBook {
public:
    explicit SortedBook(TListBuffer& buffer) : m_buffer(buffer) {}

    // The position of the first record whose key equals `key`; -1 when none (or no record size).
    long Find(const char16_t* key)
    {
        if (m_buffer.RecordSize() != sizeof(Entry) || m_buffer.Count() == 0) return -1;
        if (!Sort()) return LinearFind(key);
        const std::size_t at = LowerBound(key);
        if (at < m_buffer.Count() && CompareBookText(EntryAt(at)->*Key, key) == 0) return long(at);
        return -1;
    }
    // After the records of equal key; the count after.
    std::size_t Insert(const Entry& entry)
    {
        if (m_buffer.RecordSize() != sizeof(Entry)) return m_buffer.Count();
        // Without memory to sort, the record goes last and searches walk the book.
        if (!Sort()) return m_buffer.Append(&entry);
        std::size_t at = LowerBound(entry.*Key);
        while (at < m_buffer.Count() && CompareBookText(EntryAt(at)->*Key, entry.*Key) == 0) ++at;
        m_buffer.Insert(at, &entry);
        return m_buffer.Count();
    }
    Entry* EntryAt(std::size_t index) { return static_cast<Entry*>(m_buffer.At(index)); }

private:
    std::size_t LowerBound(const char16_t* key)
    {
        std::size_t low = 0, high = m_buffer.Count();
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (CompareBookText(EntryAt(middle)->*Key, key) < 0)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }
    long LinearFind(const char16_t* key)
    {
        for (std::size_t i = 0; i < m_buffer.Count(); ++i)
            if (CompareBookText(EntryAt(i)->*Key, key) == 0) return long(i);
        return -1;
    }
    // False when the order could not be had (no memory for it).
    bool Sort()
    {
        if (m_buffer.sorted) return true;
        const std::size_t count = m_buffer.Count();
        std::vector<std::size_t> order;
        try {
            order.resize(count);
        } catch (const std::bad_alloc&) {
            return false;
        }
        std::iota(order.begin(), order.end(), std::size_t(0));
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return CompareBookText(EntryAt(a)->*Key, EntryAt(b)->*Key) < 0;
        });
        if (!m_buffer.Reorder(order)) return false;
        m_buffer.sorted = true;
        return true;
    }

    TListBuffer& m_buffer;
};

using OrderBook = SortedBook<OrderEntry, &OrderEntry::orderNo>;
using TradeBook = SortedBook<TradeEntry, &TradeEntry::tradeNo>;

}  // namespace Veko::Account
