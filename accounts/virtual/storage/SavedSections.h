// SavedSections: what the last save wrote of a local store's seven sections, so that the next
// save copies and writes only the records that changed. It keeps each record's compact text
// (by member name, in the order the section's object holds them) and builds the whole save's
// text from those texts; the section units are edited in place where only records changed.
//
// A save asks the store's containers for their marks under the data lock (Take), then brings the
// texts up to date and writes outside it (Apply, WholeText, WriteUnits). A section is taken
// whole when its container says everything changed (a new or loaded store), when its unit is
// not the one last written, and while two of its keys write one member name (the full save's
// rule, the last key in order wins, then decides).
//
// Threads: none of its own; its owner calls it under its save lock, Take under the data lock too.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "sdk/core/Handle.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/value.h"
#include "virtual/localdata/LocalAccount.h"

namespace Veko::Account {

class SavedSections {
public:
    static constexpr std::size_t Count = 7;
    // In the order of LocalAccountStorage::SectionNames.
    enum Section : std::size_t { PreOrders, Orders, Details, Plans, Index, Watches, User };

    // A record as a save copied it: absent when it was erased (or, for a watch, left empty).
    struct Record {
        Json::Value key;
        std::wstring name;
        bool present { false };
        Json::Value value;
    };
    // An outer entry of a two-level section: whole (all its records) or the changed ones.
    struct Outer {
        Json::Value key;
        std::wstring name;
        bool present { false };
        bool whole { false };
        std::vector<Record> records;
    };
    struct Change {
        bool whole { false };
        std::vector<Record> records;  // one-level sections; the user section's value is records[0]
        std::vector<Outer> outers;    // two-level sections
        bool written { true };        // false: the user section is as last written
    };
    using Changes = std::array<Change, Count>;
    using Units = std::array<Utility::Handle<Utility::JsonDataUnit>, Count>;

    // Under the data lock: copies of what changed since the last Take (of everything where
    // `whole` says so), the marks taken.
    Changes Take(LocalAccount& store, const Json::Value& userData, const std::array<bool, Count>& whole);
    // The kept texts brought up to date with the changes; the values stay in them.
    void Apply(Changes& changes);
    // The compact text of {"<section>": value, ...} as the full writer writes it, line feed included.
    std::string WholeText(const std::array<const wchar_t*, Count>& names) const;
    // Each changed section into its unit: a whole one set, the others edited in place. The
    // values are moved out.
    static void WriteUnits(Changes& changes, const Units& units);

private:
    struct KeptRecord {
        Json::Value key;
        std::string text;
    };
    using KeptRecords = std::map<std::string, KeptRecord>;
    struct KeptOuter {
        Json::Value key;
        KeptRecords records;
    };
    struct KeptSection {
        KeptRecords records;
        std::map<std::string, KeptOuter> outers;
        std::string text;  // the user section's
        bool shadowed { false };
    };

    template <class Map, class Convert>
    void TakeRecords(Map& map, KeptSection& kept, bool whole, Change& change, Convert convert);
    void TakeOuters(LocalAccount::KVMgr& store, KeptSection& kept, bool whole, Change& change);
    void ApplyRecords(const std::vector<Record>& records, bool whole, KeptRecords& kept, bool& shadowed);
    static void AppendRecords(const KeptRecords& records, std::string& out);
    void AppendSection(std::size_t index, std::string& out) const;

    std::array<KeptSection, Count> m_kept;
};

}  // namespace Veko::Account
