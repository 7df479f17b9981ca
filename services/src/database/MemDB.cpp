#include "database/MemDB.h"

#include "sdk/core/Lock.h"

namespace Veko::Platform {

using MemDBLock = Utility::LockT<Utility::Mutex>;
using Utility::Handle;

MemDB::MemDB(const std::wstring& name) : UnitDatabase(L"MemDB", name) {}

Handle<Utility::JsonDataUnit> MemDB::OpenUnit(const std::wstring& name, const Json::Value& options)
{
    const bool create = UnitOption(options, L"CreateAlways");
    MemDBLock guard(m_unitLock);
    if (auto unit = FindUnit(name)) return unit;
    return create ? EnterUnit(name, Json::Value()) : Handle<NamedDataUnit>();
}

void MemDB::RemoveUnit(const std::wstring& name, const Json::Value&)
{
    Handle<NamedDataUnit> removed;
    MemDBLock guard(m_unitLock);
    removed = EraseUnit(name);
}

void MemDB::Clear(const Json::Value&)
{
    UnitTable removed;
    MemDBLock guard(m_unitLock);
    removed.swap(m_units);
}

}  // namespace Veko::Platform
