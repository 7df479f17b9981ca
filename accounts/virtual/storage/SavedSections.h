// SavedSections: what a local store's save copies of its seven sections. Where a container
// marked only some records as changed, only those are copied (under the data lock) and written
// into the section's unit in place; the whole save's text is then written from the units, which
// hold every section as it stands, so nothing of the store is copied whole.
//
// A section is taken whole when its container says everything changed (a new or loaded store),
// when its unit is not the one last written, when a changed key is one whose text does not give
// it back (a number: two keys of one text write one member name, and the full save's rule,
// the last key in order wins, then decides), and once as many of its records were replaced in
// place as a quarter of it holds, so that the replaced copies do not leave the chunks of the
// kept values mostly empty (the copying stays proportional to the changes).
//
// Threads: none of its own; its owner calls it under its save lock, Take under the data lock too.
#pragma once

#include <array>
#include <cstddef>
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
        std::wstring name;
        bool present { false };
        Json::Value value;
    };
    // An outer entry of a two-level section: whole (all its records) or the changed ones.
    struct Outer {
        std::wstring name;
        bool present { false };
        bool whole { false };
        std::vector<Record> records;
    };
    struct Change {
        bool whole { false };
        std::vector<Record> records;  // one-level sections; the user section's value is records[0]
        std::vector<Outer> outers;    // two-level sections
    };
    using Changes = std::array<Change, Count>;
    using Units = std::array<Utility::Handle<Utility::JsonDataUnit>, Count>;

    // Under the data lock: copies of what changed since the last Take (of everything where
    // `whole` says so), the marks taken.
    Changes Take(LocalAccount& store, const Json::Value& userData, const std::array<bool, Count>& whole);
    // Each changed section into its unit: a whole one set, the others edited in place. The
    // values are moved out.
    void WriteUnits(Changes& changes, const Units& units);
    // The compact text of {"<section>": value, ...} of the units' values, as the full writer
    // writes it, line feed included.
    static std::string WholeText(const std::array<const wchar_t*, Count>& names, const Units& units);

private:
    template <class Map, class Convert>
    void TakeRecords(Map& map, std::size_t index, bool whole, Change& change, Convert convert);
    void TakeOuters(LocalAccount::KVMgr& store, std::size_t index, bool whole, Change& change);
    bool DueWhole(std::size_t index, std::size_t records) const;

    // Records written into each unit in place since it was last written whole.
    std::array<std::size_t, Count> m_replaced {};
};

}  // namespace Veko::Account
