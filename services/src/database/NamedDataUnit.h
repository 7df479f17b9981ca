// NamedDataUnit: a database's unit. It remembers its name and a copy of its database's options
// (never the database itself), so that a unit removed from its database still announces its
// changes under the names it was made with.
//
// Both SetData and the first family's Unlock announce 10000002 after the unit's lock is
// released; GetData and the constant lock family announce nothing. Any thread may call.
//
// A storage holds its units for as long as it runs, and most of them are read only at its
// start: once a flush wrote a large value to its file, the unit keeps it packed (PackedValue.h)
// until the next Lock or TryLock hands it out again; GetData reads a copy out of the packed bytes.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/data/JsonDataUnit.h"

namespace Veko::Platform {

class NamedDataUnit : public Utility::JsonDataUnit {
public:
    // Values whose image is smaller stay as they are.
    static constexpr std::size_t PackFrom = 16 << 10;

    // `ownerOptions` is the database's {"DBType", "DBName"}; null announces nothing.
    NamedDataUnit(std::wstring name, const Json::Value& value, Json::Value ownerOptions);

    // True for a null value (an empty object or array is not empty).
    virtual bool IsEmpty();

    Json::Value GetData() override;
    void SetData(Json::Value&& data) override;
    void SetData(const Json::Value& data) override;
    Json::Value* Lock() override;
    bool TryLock() override;
    void Unlock() override;
    const Json::Value* Lock() const override;
    bool TryLock() const override;
    using Utility::JsonDataUnit::Unlock;

    // A copy of the value for a flush to write, and the number of the change that set it.
    Json::Value Snapshot(std::uint64_t& change);
    // Once `written`, the snapshot of `change`, is in the unit's file: the unit keeps it packed
    // when nothing changed it since and it is large. The packing is done without the lock.
    void Pack(std::uint64_t change, const Json::Value& written);

    const std::wstring& Name() const { return m_name; }

private:
    void AnnounceChange();
    // Under the unit's lock: the packed value back into the unit's value.
    void Unpack(Json::Value& value) const;
    void Replace(Json::Value& incoming);

    const std::wstring m_name;
    const Json::Value m_ownerOptions;
    // Both under the unit's lock; counted at every SetData and first-family Unlock.
    std::uint64_t m_change { 0 };
    mutable std::string m_packed;
};

}  // namespace Veko::Platform
