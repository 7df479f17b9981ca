/*
 * Carries changes from the account's marked containers into the storage units in two steps. Take
 * copies either the marked records of a section or, where edits will not do, all of its records;
 * WriteUnits then moves those copies into the units as edits or as whole values. The two share
 * m_replaced, a tally per section of edits since its last whole write: WriteUnits raises or resets
 * it, and Take reads it to choose the form of the next copy. WholeText joins the units' present
 * values into one JSON text.
 */
#include "virtual/storage/SavedSections.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <utility>

#include "sdk/json/writer.h"
#include "virtual/storage/LocalAccountStorage.h"

namespace Veko::Account {

namespace {

// Whether a key's text gives the key back: one without numbers, whose kinds a text loses.
bool TextGivesKey(const Json::Value& key)
{
    // A composite key is only as good as its parts: ["a", 5] fails through the 5, while ["a", "b"]
    // and an empty array pass.
    if (key.isArray() || key.isObject()) {
        for (const Json::Value& member : key)
            if (!TextGivesKey(member)) return false;
        return true;
    }
    const Json::ValueType type = key.type();
    return type != Json::intValue && type != Json::uintValue && type != Json::realValue;
}

// Copies that live on in the units until the records change again: apart from this thread's
// short-lived values, so that none of those holds a chunk of them.
bool CopyRecord(const Json::Value& record, Json::Value& out)
{
    const Json::KeptBlocks kept;
    out = record;
    return true;
}

// A detail's watches as stored; an empty set is not stored at all.
bool CopyWatches(const std::set<LocalAccount::OrderWatch>& pairs, Json::Value& out)
{
    // False makes TakeRecords mark the record absent, so an edit removes its member and a whole
    // copy leaves it out.
    if (pairs.empty()) return false;
    const Json::KeptBlocks kept;
    out = Json::Value(Json::arrayValue);
    for (const auto& [account, orderKey] : pairs) {
        Json::Value entry(Json::objectValue);
        entry[L"EAccount"] = account;
        entry[L"OrderKey"] = orderKey;
        out.append(std::move(entry));
    }
    return true;
}

SavedSections::Record NewRecord(const Json::Value& key)
{
    SavedSections::Record record;
    record.name = LocalAccountStorage::KeyName(key);
    return record;
}

SavedSections::Outer NewOuter(const Json::Value& key, bool present, bool whole)
{
    SavedSections::Outer outer;
    outer.name = LocalAccountStorage::KeyName(key);
    outer.present = present;
    outer.whole = whole;
    return outer;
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

// Counts inner records, not outer entries: two outers with 3 and 2 records count 5, and a dropped
// outer, which carries no records, counts 0.
std::size_t EditCount(const SavedSections::Change& change)
{
    std::size_t count = change.records.size();
    for (const auto& outer : change.outers) count += outer.records.size();
    return count;
}

}  // namespace

bool SavedSections::DueWhole(std::size_t index, std::size_t records) const
{
    // With 1000 records a tally of 251 tips it (1000 / 4 = 250); with 100 records the floor of 64
    // applies instead of 25, so a small section is not rewritten after a few edits.
    return m_replaced[index] > std::max<std::size_t>(records / 4, 64);
}

template <class Map, class Convert>
void SavedSections::TakeRecords(Map& map, std::size_t index, bool whole, Change& change, Convert convert)
{
    const auto marks = map.TakeMarks();
    whole = whole || marks.all || DueWhole(index, map.size());
    if (!whole) {
        for (const auto& key : marks.keys) {
            // The member name comes from the key's text, where a signed 1 and an unsigned 1 look
            // alike, so an edit by name could hit another key's member. One such key switches the
            // section to a whole copy.
            if (!TextGivesKey(key)) {
                whole = true;
                break;
            }
            Record record = NewRecord(key);
            // A marked key no longer in the map stays in the list as absent, which is how a
            // deletion reaches the unit.
            const auto found = map.find(key);
            record.present = found != map.end() && convert(found->second, record.value);
            change.records.push_back(std::move(record));
        }
        if (!whole) return;
        // Edits gathered before the unsuitable key turned up are dropped, because the loop below
        // copies the map from the start and they would otherwise stand twice.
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

void SavedSections::TakeOuters(LocalAccount::KVMgr& store, std::size_t index, bool whole, Change& change)
{
    const auto marks = store.TakeMarks();
    std::size_t records = 0;
    for (const auto& [key, inner] : store.Data()) records += inner.size();
    whole = whole || marks.all || DueWhole(index, records);
    // Copies one outer entry with all its inner records; a null inner gives an absent entry, so a
    // dropped outer becomes a removal.
    const auto wholeOuter = [](const Json::Value& key, const LocalAccount::KVMgr::InnerMap* inner) {
        Outer outer = NewOuter(key, inner != nullptr, true);
        if (!inner) return outer;
        outer.records.reserve(inner->size());
        for (const auto& [innerKey, value] : *inner) {
            outer.records.push_back(NewRecord(innerKey));
            outer.records.back().present = CopyRecord(value, outer.records.back().value);
        }
        return outer;
    };
    if (!whole) {
        for (const auto& key : marks.outers) {
            if (!TextGivesKey(key)) {
                whole = true;
                break;
            }
            const auto found = store.Data().find(key);
            change.outers.push_back(wholeOuter(key, found == store.Data().end() ? nullptr : &found->second));
        }
        // The records of outer entries that stood as they were, outer by outer.
        std::map<Json::Value, std::vector<Json::Value>> byOuter;
        // Records under an outer marked whole are left out, since wholeOuter copies them with the
        // entry. Marks (A, x), (A, y) and (B, x) with B marked whole leave one group: A with x and
        // y.
        for (const auto& [outerKey, innerKey] : marks.records)
            if (marks.outers.count(outerKey) == 0) byOuter[outerKey].push_back(innerKey);
        // A number found in a key, here or in the loop above, sets whole; the next pass stops on
        // it and the outers gathered so far are cleared below.
        for (const auto& [outerKey, innerKeys] : byOuter) {
            const auto found = store.Data().find(outerKey);
            // An entry made or dropped since the last save is marked whole: one that is not here
            // was not known to the last save either.
            if (whole || found == store.Data().end() || !TextGivesKey(outerKey)) {
                whole = true;
                break;
            }
            Outer outer = NewOuter(outerKey, true, false);
            for (const auto& innerKey : innerKeys) {
                if (!TextGivesKey(innerKey)) {
                    whole = true;
                    break;
                }
                Record record = NewRecord(innerKey);
                const auto entry = found->second.find(innerKey);
                record.present = entry != found->second.end() && CopyRecord(entry->second, record.value);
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

// The containers are read one after another and no lock is taken here, so the caller has to keep
// them from changing meanwhile for the seven changes to belong together.
SavedSections::Changes SavedSections::Take(LocalAccount& store, const Json::Value& userData,
                                           const std::array<bool, Count>& whole)
{
    Changes changes;
    TakeOuters(store.PreOrders, PreOrders, whole[PreOrders], changes[PreOrders]);
    TakeOuters(store.Orders, Orders, whole[Orders], changes[Orders]);
    TakeRecords(store.PositionDetails, Details, whole[Details], changes[Details], CopyRecord);
    TakeRecords(store.TradePlans, Plans, whole[Plans], changes[Plans], CopyRecord);
    TakeRecords(store.DetailPlanIndex, Index, whole[Index], changes[Index], CopyRecord);
    TakeRecords(store.OrderWatchs, Watches, whole[Watches], changes[Watches], CopyWatches);
    // The options record is small and reached through a handed-out pointer: copied every time,
    // written where it differs.
    changes[User].whole = whole[User];
    changes[User].records.emplace_back();
    changes[User].records.back().present = CopyRecord(userData, changes[User].records.back().value);
    return changes;
}

// Records are moved out of changes, so the same changes cannot be written a second time.
void SavedSections::WriteUnits(Changes& changes, const Units& units)
{
    const Json::KeptBlocks keptBlocks;
    for (std::size_t index = 0; index < Count; ++index) {
        Change& change = changes[index];
        const auto& unit = units[index];
        if (!unit) continue;
        if (index == User) {
            Json::Value& value = change.records.front().value;
            // An equal options record leaves the unit as it is unless a whole write was asked for.
            // The lock for the comparison is released before SetData is called on the same unit.
            const Json::Value* held = static_cast<const Utility::JsonDataUnit&>(*unit).Lock();
            const bool same = *held == value;
            static_cast<const Utility::JsonDataUnit&>(*unit).Unlock();
            if (change.whole || !same) unit->SetData(std::move(value));
            continue;
        }
        const bool twoLevel = index == PreOrders || index == Orders;
        // A tally of 60 and a change of 5 edits give 65, past the floor of 64, so the next Take
        // copies a section of 200 records whole, and writing that sets the tally back to 0.
        m_replaced[index] = change.whole ? 0 : m_replaced[index] + EditCount(change);
        if (change.whole) {
            Json::Value object;
            if (twoLevel) {
                // An outer without records is stored as a null member, not left out; the edit path
                // below ends the same way for an inner object it empties.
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
                // A missing name gets a null member here, which EditObject turns into an object
                // with the first present record.
                Json::Value& inner = (*value)[outer.name];
                if (outer.whole)
                    inner = ObjectOf(outer.records);
                else
                    EditObject(inner, outer.records);
            }
            // Removing the last outer leaves an empty object; null is what a whole write of an
            // empty container stores, so both paths agree.
            if (value->isObject() && value->empty()) *value = Json::Value();
        } else {
            EditObject(*value, change.records);
        }
        unit->Unlock();
    }
}

std::string SavedSections::WholeText(const std::array<const wchar_t*, Count>& names, const Units& units)
{
    // Members in the order the object holds them: by name.
    std::array<std::size_t, Count> order;
    std::iota(order.begin(), order.end(), 0);
    // Indexes are sorted, not names, so each name stays paired with its unit: names C, A, B give
    // the order 1, 2, 0.
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return std::wstring(names[a]) < std::wstring(names[b]); });
    Json::FastWriter writer;
    std::string out = "{";
    for (std::size_t at = 0; at < Count; ++at) {
        if (at != 0) out += ',';
        out += '"';
        const std::wstring name = names[order[at]];
        out.append(name.begin(), name.end());  // ASCII
        out += "\":";
        const auto& unit = units[order[at]];
        if (!unit) {
            out += "null";
            continue;
        }
        const Json::Value* value = static_cast<const Utility::JsonDataUnit&>(*unit).Lock();
        std::string text = writer.writeUtf8(*value);
        static_cast<const Utility::JsonDataUnit&>(*unit).Unlock();
        // A newline the writer puts at the end is cut so that the members join up on one line: a
        // unit A holding 1 and no unit for B give {"A":1,"B":null}.
        if (!text.empty() && text.back() == '\n') text.pop_back();
        out += text;
    }
    out += "}\n";
    return out;
}

}  // namespace Veko::Account
