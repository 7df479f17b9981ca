// MemDB: a memory database of the database service. Its units live as long as the database or
// the handles that callers keep.
//
// Any thread may call. m_unitLock guards m_units; it is never held while a unit's lock is
// taken, except by GetUnits without "ExtThreadSafe".
#pragma once

#include <string>

#include "database/UnitDatabase.h"

namespace Veko::Platform {

class MemDB : public UnitDatabase {
public:
    explicit MemDB(const std::wstring& name);

    Utility::Handle<Utility::JsonDataUnit> OpenUnit(const std::wstring& name, const Json::Value& options) override;
    // Posts nothing.
    void RemoveUnit(const std::wstring& name, const Json::Value& unused) override;
    // Posts nothing.
    void Clear(const Json::Value& unused) override;
};

}  // namespace Veko::Platform
