// LockedMap: an ordered map behind one plain mutex, held only inside each operation, so that
// timers, result texts and rules can be shared between the strategy's worker threads.
#pragma once

#include <map>
#include <mutex>
#include <utility>

namespace Veko::AutoOrder {

template <class Value, class Key>
class LockedMap {
public:
    virtual ~LockedMap()
    {
        std::lock_guard lock(m_mutex);
        m_map.clear();
    }

    // Inserts or replaces.
    void Set(const Key& key, Value value)
    {
        std::lock_guard lock(m_mutex);
        m_map.insert_or_assign(key, std::move(value));
    }
    // A copy; an empty value when the key is absent.
    Value Get(const Key& key) const
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_map.find(key);
        return found == m_map.end() ? Value() : found->second;
    }
    void Erase(const Key& key)
    {
        std::lock_guard lock(m_mutex);
        m_map.erase(key);
    }
    std::size_t Size() const
    {
        std::lock_guard lock(m_mutex);
        return m_map.size();
    }

private:
    mutable std::mutex m_mutex;
    std::map<Key, Value> m_map;
};

}  // namespace Veko::AutoOrder
