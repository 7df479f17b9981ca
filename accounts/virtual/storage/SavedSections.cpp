#include "virtual/storage/SavedSections.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <utility>

#include "sdk/json/writer.h"
#include "virtual/storage/LocalAccountStorage.h"

namespace Veko::Account {

namespace {

// Member names are Base64 texts: ASCII, nothing to escape.
std::string Narrow(const std::wstring& name) { return std::string(name.begin(), name.end()); }

// Keys as the containers order them: two values of one text but of other kinds are other keys.
bool SameKey(const Json::Value& a, const Json::Value& b) { return !(a < b) && !(b < a); }

std::string TextOf(Json::FastWriter& writer, const Json::Value& value)
{
    std::string text = writer.writeUtf8(value);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

bool CopyRecord(const Json::Value& record, Json::Value& out)
{
    out = record;
    return true;
}

// A detail's watches as stored; an empty set is not stored at all.
bool CopyWatches(const std::set<LocalAccount::OrderWatch>& pairs, Json::Value& out)
{
    if (pairs.empty()) return false;
    out = Json::Value(Json::arrayValue);
    for (const auto& [account, orderKey] : pairs) {
        Json::Value entry(Json::objectValue);
        entry[L"EAccount"] = account;
        entry[L"OrderKey"] = orderKey;
        out.append(std::move(entry));
    }
    return true;
}

// The object of the records, null when none is present (as an empty container is stored).
Json::Value ObjectOf(std::vector<SavedSections::Record>& records)
{
    Json::Value object;
    for (auto& record : records)
        if (record.present) object[record.name] = std::move(record.value);
    return object;
}

// One-level edits into a unit's value: set, or removed; an emptied object becomes null.
void EditObject(Json::Value& object, std::vector<SavedSections::Record>& records)
{
    for (auto& record : records) {
        if (record.present) {
            if (!object.isObject()) object = Json::Value(Json::objectValue);
            object[record.name] = std::move(record.value);
        } else if (object.isObject()) {
            object.removeMember(record.name);
        }
    }
    if (object.isObject() && object.empty()) object = Json::Value();
}

SavedSections::Record NewRecord(const Json::Value& key)
{
    SavedSections::Record record;
    record.key = key;
    record.name = LocalAccountStorage::KeyName(key);
    return record;
}

SavedSections::Outer NewOuter(const Json::Value& key, bool present, bool whole)
{
    SavedSections::Outer outer;
    outer.key = key;
    outer.name = LocalAccountStorage::KeyName(key);
    outer.present = present;
    outer.whole = whole;
    return outer;
}

}  // namespace

template <class Map, class Convert>
void SavedSections::TakeRecords(Map& map, KeptSection& kept, bool whole, Change& change, Convert convert)
{
    const auto marks = map.TakeMarks();
    whole = whole || marks.all || kept.shadowed;
    if (!whole) {
        std::set<std::wstring> names;
        for (const auto& key : marks.keys) {
            Record record = NewRecord(key);
            const auto keptAt = kept.records.find(Narrow(record.name));
            if ((keptAt != kept.records.end() && !SameKey(keptAt->second.key, key)) || !names.insert(record.name).second) {
                // Another key writes this name: which one stands is the whole section's matter.
                whole = true;
                break;
            }
            const auto found = map.find(key);
            record.present = found != map.end() && convert(found->second, record.value);
            change.records.push_back(std::move(record));
        }
        if (!whole) return;
        change.records.clear();
    }
    change.whole = true;
    change.records.reserve(map.size());
    for (const auto& [key, value] : map) {
        Record record = NewRecord(key);
        record.present = convert(value, record.value);
        if (record.present) change.records.push_back(std::move(record));
    }
}

void SavedSections::TakeOuters(LocalAccount::KVMgr& store, KeptSection& kept, bool whole, Change& change)
{
    const auto marks = store.TakeMarks();
    whole = whole || marks.all || kept.shadowed;
    const auto wholeOuter = [](const Json::Value& key, const LocalAccount::KVMgr::InnerMap* inner) {
        Outer outer = NewOuter(key, inner != nullptr, true);
        if (!inner) return outer;
        outer.records.reserve(inner->size());
        for (const auto& [innerKey, value] : *inner) {
            outer.records.push_back(NewRecord(innerKey));
            outer.records.back().present = true;
            outer.records.back().value = value;
        }
        return outer;
    };
    if (!whole) {
        std::set<std::wstring> names;
        for (const auto& key : marks.outers) {
            const auto found = store.Data().find(key);
            Outer outer = wholeOuter(key, found == store.Data().end() ? nullptr : &found->second);
            const auto keptAt = kept.outers.find(Narrow(outer.name));
            if ((keptAt != kept.outers.end() && !SameKey(keptAt->second.key, key)) || !names.insert(outer.name).second) {
                whole = true;
                break;
            }
            change.outers.push_back(std::move(outer));
        }
        // The records of outer entries that stood as they were, outer by outer.
        std::map<Json::Value, std::vector<Json::Value>> byOuter;
        for (const auto& [outerKey, innerKey] : marks.records)
            if (marks.outers.count(outerKey) == 0) byOuter[outerKey].push_back(innerKey);
        for (const auto& [outerKey, innerKeys] : byOuter) {
            if (whole) break;
            const auto found = store.Data().find(outerKey);
            Outer outer = NewOuter(outerKey, found != store.Data().end(), false);
            const auto keptAt = kept.outers.find(Narrow(outer.name));
            // An entry made or dropped since the last save is marked whole; anything else here
            // means the kept texts do not know it.
            if (!outer.present || keptAt == kept.outers.end() || !SameKey(keptAt->second.key, outerKey) ||
                !names.insert(outer.name).second) {
                whole = true;
                break;
            }
            std::set<std::wstring> names;
            for (const auto& innerKey : innerKeys) {
                Record record = NewRecord(innerKey);
                const auto keptRecord = keptAt->second.records.find(Narrow(record.name));
                if ((keptRecord != keptAt->second.records.end() && !SameKey(keptRecord->second.key, innerKey)) ||
                    !names.insert(record.name).second) {
                    whole = true;
                    break;
                }
                const auto entry = found->second.find(innerKey);
                record.present = entry != found->second.end();
                if (record.present) record.value = entry->second;
                outer.records.push_back(std::move(record));
            }
            change.outers.push_back(std::move(outer));
        }
        if (!whole) return;
        change.outers.clear();
    }
    change.whole = true;
    change.outers.reserve(store.Data().size());
    for (const auto& [key, inner] : store.Data()) change.outers.push_back(wholeOuter(key, &inner));
}

SavedSections::Changes SavedSections::Take(LocalAccount& store, const Json::Value& userData,
                                           const std::array<bool, Count>& whole)
{
    // The copies live in the units until the records change again: apart from this thread's
    // short-lived values, so that none of those holds a chunk of them.
    const Json::KeptBlocks keptBlocks;
    Changes changes;
    TakeOuters(store.PreOrders, m_kept[PreOrders], whole[PreOrders], changes[PreOrders]);
    TakeOuters(store.Orders, m_kept[Orders], whole[Orders], changes[Orders]);
    TakeRecords(store.PositionDetails, m_kept[Details], whole[Details], changes[Details], CopyRecord);
    TakeRecords(store.TradePlans, m_kept[Plans], whole[Plans], changes[Plans], CopyRecord);
    TakeRecords(store.DetailPlanIndex, m_kept[Index], whole[Index], changes[Index], CopyRecord);
    TakeRecords(store.OrderWatchs, m_kept[Watches], whole[Watches], changes[Watches], CopyWatches);
    // The options record is small and reached through a handed-out pointer: copied every time.
    changes[User].whole = whole[User];
    changes[User].records.emplace_back();
    changes[User].records.back().present = true;
    changes[User].records.back().value = userData;
    return changes;
}

void SavedSections::ApplyRecords(const std::vector<Record>& records, bool whole, KeptRecords& kept, bool& shadowed)
{
    Json::FastWriter writer;
    if (whole) {
        kept.clear();
        shadowed = false;
    }
    for (const Record& record : records) {
        if (!record.present) {
            kept.erase(Narrow(record.name));
            continue;
        }
        // In key order, so that of two keys of one name the last stands, as in the full save.
        const auto [at, added] = kept.insert_or_assign(Narrow(record.name), KeptRecord { record.key, TextOf(writer, record.value) });
        if (whole && !added) shadowed = true;
    }
}

void SavedSections::Apply(Changes& changes)
{
    for (const std::size_t index : { Details, Plans, Index, Watches })
        ApplyRecords(changes[index].records, changes[index].whole, m_kept[index].records, m_kept[index].shadowed);
    for (const std::size_t index : { PreOrders, Orders }) {
        Change& change = changes[index];
        KeptSection& kept = m_kept[index];
        if (change.whole) {
            kept.outers.clear();
            kept.shadowed = false;
        }
        for (const Outer& outer : change.outers) {
            const std::string name = Narrow(outer.name);
            if (!outer.present) {
                kept.outers.erase(name);
                continue;
            }
            auto [at, added] = kept.outers.try_emplace(name);
            if (change.whole && !added) kept.shadowed = true;
            at->second.key = outer.key;
            bool shadowed = false;
            ApplyRecords(outer.records, outer.whole, at->second.records, shadowed);
            kept.shadowed = kept.shadowed || shadowed;
        }
    }
    Json::FastWriter writer;
    Change& user = changes[User];
    std::string text = TextOf(writer, user.records.front().value);
    user.written = user.whole || text != m_kept[User].text;
    m_kept[User].text = std::move(text);
}

void SavedSections::AppendRecords(const KeptRecords& records, std::string& out)
{
    if (records.empty()) {
        out += "null";
        return;
    }
    out += '{';
    bool first = true;
    for (const auto& [name, record] : records) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += name;
        out += "\":";
        out += record.text;
    }
    out += '}';
}

void SavedSections::AppendSection(std::size_t index, std::string& out) const
{
    const KeptSection& kept = m_kept[index];
    if (index == User) {
        out += kept.text;
    } else if (index == PreOrders || index == Orders) {
        if (kept.outers.empty()) {
            out += "null";
            return;
        }
        out += '{';
        bool first = true;
        for (const auto& [name, outer] : kept.outers) {
            if (!first) out += ',';
            first = false;
            out += '"';
            out += name;
            out += "\":";
            AppendRecords(outer.records, out);
        }
        out += '}';
    } else {
        AppendRecords(kept.records, out);
    }
}

std::string SavedSections::WholeText(const std::array<const wchar_t*, Count>& names) const
{
    // Members in the order the object holds them: by name.
    std::array<std::size_t, Count> order;
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return std::wstring(names[a]) < std::wstring(names[b]); });
    std::size_t size = 16;
    for (const KeptSection& kept : m_kept) {
        size += kept.text.size() + 32;
        for (const auto& [name, record] : kept.records) size += name.size() + record.text.size() + 4;
        for (const auto& [name, outer] : kept.outers) {
            size += name.size() + 8;
            for (const auto& [innerName, record] : outer.records) size += innerName.size() + record.text.size() + 4;
        }
    }
    std::string out;
    out.reserve(size);
    out += '{';
    for (std::size_t at = 0; at < Count; ++at) {
        if (at != 0) out += ',';
        out += '"';
        out += Narrow(names[order[at]]);
        out += "\":";
        AppendSection(order[at], out);
    }
    out += "}\n";
    return out;
}

void SavedSections::WriteUnits(Changes& changes, const Units& units)
{
    const Json::KeptBlocks keptBlocks;
    for (std::size_t index = 0; index < Count; ++index) {
        Change& change = changes[index];
        const auto& unit = units[index];
        if (!unit) continue;
        if (index == User) {
            if (change.written) unit->SetData(std::move(change.records.front().value));
            continue;
        }
        const bool twoLevel = index == PreOrders || index == Orders;
        if (change.whole) {
            Json::Value object;
            if (twoLevel) {
                for (Outer& outer : change.outers) object[outer.name] = ObjectOf(outer.records);
            } else {
                object = ObjectOf(change.records);
            }
            unit->SetData(std::move(object));
            continue;
        }
        if (change.records.empty() && change.outers.empty()) continue;
        Json::Value* value = unit->Lock();
        if (twoLevel) {
            for (Outer& outer : change.outers) {
                if (!outer.present) {
                    if (value->isObject()) value->removeMember(outer.name);
                    continue;
                }
                if (!value->isObject()) *value = Json::Value(Json::objectValue);
                Json::Value& inner = (*value)[outer.name];
                if (outer.whole)
                    inner = ObjectOf(outer.records);
                else
                    EditObject(inner, outer.records);
            }
            if (value->isObject() && value->empty()) *value = Json::Value();
        } else {
            EditObject(*value, change.records);
        }
        unit->Unlock();
    }
}

}  // namespace Veko::Account
