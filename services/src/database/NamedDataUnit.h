// NamedDataUnit: a database's unit. It remembers its name and a copy of its database's options
// (never the database itself), so that a unit removed from its database still announces its
// changes under the names it was made with.
//
// Both SetData and the first family's Unlock announce 10000002 after the unit's lock is
// released; GetData and the constant lock family announce nothing. Any thread may call.
#pragma once

#include <string>

#include "sdk/data/JsonDataUnit.h"

namespace Veko::Platform {

class NamedDataUnit : public Utility::JsonDataUnit {
public:
    // `ownerOptions` is the database's {"DBType", "DBName"}; null announces nothing.
    NamedDataUnit(std::wstring name, const Json::Value& value, Json::Value ownerOptions);

    // True for a null value (an empty object or array is not empty).
    virtual bool IsEmpty();

    void SetData(Json::Value&& data) override;
    void SetData(const Json::Value& data) override;
    void Unlock() override;
    using Utility::JsonDataUnit::Unlock;

    const std::wstring& Name() const { return m_name; }

private:
    void AnnounceChange();

    const std::wstring m_name;
    const Json::Value m_ownerOptions;
};

}  // namespace Veko::Platform
