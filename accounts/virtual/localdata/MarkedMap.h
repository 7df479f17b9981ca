// A map that remembers which of its keys may have changed since its owner last asked, so that
// a save writes only those records again. Reads go through the const members only; every way to
// change a record (operator[], Edit, erase, Whole) marks it first, so no change can be left
// unmarked. Marks are over-cautious: a record reached for change and left as it was is marked too.
// Marks of more than a quarter of the map collapse into "all changed", which bounds them where
// no save takes them.
//
// Not thread-safe: its owner's lock guards it, the marks included.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <utility>

namespace Veko::Account {

template <class Key, class Value>
class MarkedMap {
public:
    using Map = std::map<Key, Value>;
    using const_iterator = typename Map::const_iterator;
    using key_type = Key;
    using mapped_type = Value;
    using value_type = typename Map::value_type;

    // What changed since the last TakeMarks: everything, or the keys (present or erased).
    struct Marks {
        bool all { false };
        std::set<Key> keys;
    };

    MarkedMap() = default;
    MarkedMap(const MarkedMap&) = delete;
    MarkedMap& operator=(const MarkedMap&) = delete;
    // Replaces everything (marked so).
    MarkedMap& operator=(Map map)
    {
        m_map = std::move(map);
        MarkAll();
        return *this;
    }

    // Reads.
    const_iterator begin() const { return m_map.begin(); }
    const_iterator end() const { return m_map.end(); }
    const_iterator find(const Key& key) const { return m_map.find(key); }
    std::size_t count(const Key& key) const { return m_map.count(key); }
    std::size_t size() const { return m_map.size(); }
    bool empty() const { return m_map.empty(); }
    const Value& at(const Key& key) const { return m_map.at(key); }
    const Map& Read() const { return m_map; }
    operator const Map&() const { return m_map; }
    friend bool operator==(const MarkedMap& a, const Map& b) { return a.m_map == b; }

    // Changes.
    Value& operator[](const Key& key)
    {
        Mark(key);
        return m_map[key];
    }
    // The stored record for change, or null (nothing marked) when there is none.
    Value* Edit(const Key& key)
    {
        const auto found = m_map.find(key);
        if (found == m_map.end()) return nullptr;
        Mark(key);
        return &found->second;
    }
    std::size_t erase(const Key& key)
    {
        Mark(key);
        return m_map.erase(key);
    }
    const_iterator erase(const_iterator at)
    {
        Mark(at->first);
        return m_map.erase(at);
    }
    void clear()
    {
        MarkAll();
        m_map.clear();
    }
    // The whole map for bulk changes (loading): everything counts as changed.
    Map& Whole()
    {
        MarkAll();
        return m_map;
    }

    void MarkAll()
    {
        m_all = true;
        m_marks.clear();
    }
    Marks TakeMarks()
    {
        Marks marks { m_all, std::move(m_marks) };
        m_all = false;
        m_marks.clear();
        return marks;
    }

private:
    void Mark(const Key& key)
    {
        if (m_all) return;
        m_marks.insert(key);
        if (m_marks.size() > m_map.size() / 4 + 64) MarkAll();
    }

    Map m_map;
    std::set<Key> m_marks;
    bool m_all { true };  // nothing was saved yet
};

}  // namespace Veko::Account
