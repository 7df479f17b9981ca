// A two-level key-value store: outer key -> inner key -> value, both levels in ascending key
// order. Like MarkedMap it remembers what may have changed since its owner last asked (a record,
// a whole outer entry, or everything), and only its marking members give write access.
// Not thread-safe: its owner's lock guards it, the marks included.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <utility>

#include "sdk/core/Handle.h"
#include "sdk/core/Shared.h"

namespace Veko::Account {

template <class Key, class Value>
class CommonKVMgr {
public:
    using InnerMap = std::map<Key, Value>;
    using Data_t = std::map<Key, InnerMap>;

    // What changed since the last TakeMarks: everything, whole outer entries (made, cleared,
    // edited in bulk), or single records (present or erased).
    struct Marks {
        bool all { false };
        std::set<Key> outers;
        std::set<std::pair<Key, Key>> records;
    };

    CommonKVMgr() = default;
    CommonKVMgr(const CommonKVMgr&) = delete;
    // Replaces everything (marked so).
    CommonKVMgr& operator=(const CommonKVMgr& other)
    {
        m_data = other.m_data;
        MarkAll();
        return *this;
    }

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
        OuterForChange(outer)[inner] = value;
        MarkRecord(outer, inner);
        return true;
    }
    bool Set(const Key& outer, const Key& inner, Value&& value)
    {
        OuterForChange(outer)[inner] = std::move(value);
        MarkRecord(outer, inner);
        return true;
    }
    // Creates the outer entry when missing; the value is erased.
    Value Take(const Key& outer, const Key& inner)
    {
        InnerMap& map = OuterForChange(outer);
        const auto entry = map.find(inner);
        if (entry == map.end()) return Value();
        MarkRecord(outer, inner);
        Value value = std::move(entry->second);
        map.erase(entry);
        return value;
    }
    // Whether there was a record to erase; the outer entry stays.
    bool Erase(const Key& outer, const Key& inner)
    {
        const auto found = m_data.find(outer);
        if (found == m_data.end() || found->second.erase(inner) == 0) return false;
        MarkRecord(outer, inner);
        return true;
    }
    void Touch(const Key& outer) { OuterForChange(outer); }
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
                if (op->Operate(entry->first, entry->second) == -1) {
                    MarkRecord(outer, entry->first);
                    entry = map.erase(entry);
                } else {
                    ++entry;
                }
            }
        }
    }

    // The stored value itself, or null when either key is missing; valid until the next change.
    // The non-const one is for change and marks the record.
    const Value* Find(const Key& outer, const Key& inner) const
    {
        const auto found = m_data.find(outer);
        if (found == m_data.end()) return nullptr;
        const auto entry = found->second.find(inner);
        return entry == found->second.end() ? nullptr : &entry->second;
    }
    Value* Find(const Key& outer, const Key& inner)
    {
        const Value* found = static_cast<const CommonKVMgr&>(*this).Find(outer, inner);
        if (!found) return nullptr;
        MarkRecord(outer, inner);
        return const_cast<Value*>(found);
    }

    // The inner map of one outer key, empty when missing.
    const InnerMap& Inner(const Key& outer) const
    {
        static const InnerMap none;
        const auto found = m_data.find(outer);
        return found == m_data.end() ? none : found->second;
    }
    // The same for bulk edits, created when missing: the whole entry counts as changed.
    InnerMap& EditInner(const Key& outer)
    {
        InnerMap& map = OuterForChange(outer);
        MarkOuter(outer);
        return map;
    }
    const Data_t& Data() const { return m_data; }
    // Everything for bulk changes (loading): everything counts as changed.
    Data_t& Whole()
    {
        MarkAll();
        return m_data;
    }

    void MarkAll()
    {
        m_all = true;
        m_outers.clear();
        m_records.clear();
    }
    Marks TakeMarks()
    {
        Marks marks { m_all, std::move(m_outers), std::move(m_records) };
        m_all = false;
        m_outers.clear();
        m_records.clear();
        return marks;
    }

private:
    // The outer entry, made (and marked, since the stored form shows it) when missing.
    InnerMap& OuterForChange(const Key& outer)
    {
        const auto [entry, made] = m_data.try_emplace(outer);
        if (made) MarkOuter(outer);
        return entry->second;
    }
    void MarkOuter(const Key& outer)
    {
        if (m_all) return;
        m_outers.insert(outer);
        Bound();
    }
    void MarkRecord(const Key& outer, const Key& inner)
    {
        if (m_all || m_outers.count(outer) != 0) return;
        m_records.emplace(outer, inner);
        Bound();
    }
    // Marks of more than a quarter of the store collapse into "all changed", which bounds them
    // where no save takes them.
    void Bound()
    {
        if (m_outers.size() + m_records.size() <= m_data.size() + 64) return;
        std::size_t records = 0;
        for (const auto& [outer, map] : m_data) records += map.size();
        if (m_outers.size() + m_records.size() > m_data.size() + records / 4 + 64) MarkAll();
    }

    Data_t m_data;
    std::set<Key> m_outers;
    std::set<std::pair<Key, Key>> m_records;
    bool m_all { true };  // nothing was saved yet
};

}  // namespace Veko::Account
