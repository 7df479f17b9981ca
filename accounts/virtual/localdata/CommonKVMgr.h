// A two-level key-value store: outer key -> inner key -> value, both levels in ascending key
// order. Not thread-safe: its owner's lock guards it.
#pragma once

#include <map>
#include <set>

#include "sdk/core/Handle.h"
#include "sdk/core/Shared.h"

namespace Veko::Account {

template <class Key, class Value>
class CommonKVMgr {
public:
    using InnerMap = std::map<Key, Value>;

    // The visitor of ForEach. Operate answers -1 to have the entry erased at once.
    class BaseDataOperator : public virtual Utility::Shared {
    public:
        virtual int Operate(const Key& key, const Value& value) = 0;
    };

    bool Has(const Key& outer, const Key& inner) const
    {
        const auto found = m_data.find(outer);
        return found != m_data.end() && found->second.count(inner) != 0;
    }
    Value Get(const Key& outer, const Key& inner) const
    {
        const auto found = m_data.find(outer);
        if (found == m_data.end()) return Value();
        const auto entry = found->second.find(inner);
        return entry == found->second.end() ? Value() : entry->second;
    }
    bool Set(const Key& outer, const Key& inner, const Value& value)
    {
        m_data[outer][inner] = value;
        return true;
    }
    // Creates the outer entry when missing; the value is erased.
    Value Take(const Key& outer, const Key& inner)
    {
        InnerMap& map = m_data[outer];
        const auto entry = map.find(inner);
        if (entry == map.end()) return Value();
        Value value = std::move(entry->second);
        map.erase(entry);
        return value;
    }
    void Touch(const Key& outer) { m_data[outer]; }
    // The values of every inner map; equal values are held once.
    std::set<Value> GetAll() const
    {
        std::set<Value> all;
        for (const auto& [outer, map] : m_data)
            for (const auto& [inner, value] : map) all.insert(value);
        return all;
    }
    void ForEach(const Utility::Handle<BaseDataOperator>& op)
    {
        if (!op) return;
        for (auto& [outer, map] : m_data) {
            for (auto entry = map.begin(); entry != map.end();) {
                if (op->Operate(entry->first, entry->second) == -1)
                    entry = map.erase(entry);
                else
                    ++entry;
            }
        }
    }

    // The stored value itself, or null when either key is missing; valid until the next change.
    Value* Find(const Key& outer, const Key& inner)
    {
        const auto found = m_data.find(outer);
        if (found == m_data.end()) return nullptr;
        const auto entry = found->second.find(inner);
        return entry == found->second.end() ? nullptr : &entry->second;
    }

    // The inner map of one outer key, created when missing (for storage and bulk edits).
    InnerMap& Inner(const Key& outer) { return m_data[outer]; }
    const std::map<Key, InnerMap>& Data() const { return m_data; }
    std::map<Key, InnerMap>& Data() { return m_data; }

private:
    std::map<Key, InnerMap> m_data;
};

}  // namespace Veko::Account
