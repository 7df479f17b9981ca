#include "database/MemDB.h"

#include "sdk/component/DatabaseServiceI.h"
#include "sdk/core/Lock.h"

namespace Veko::Platform {

using Lock = Utility::LockT<Utility::Mutex>;
using Utility::Handle;

MemDB::MemDB(const std::wstring& name) : m_name(name), m_options(MakeDatabaseOptions(L"MemDB", name)) {}

Handle<Utility::JsonDataUnit> MemDB::OpenUnit(const std::wstring& name, const Json::Value& options)
{
    const bool create = UnitOption(options, L"CreateAlways");
    Lock guard(m_lock);
    if (const auto found = m_units.find(name); found != m_units.end()) return found->second;
    if (!create) return {};
    Handle<NamedDataUnit> unit(new NamedDataUnit(name, Json::Value(), m_options));
    m_units.emplace(name, unit);
    return unit;
}

void MemDB::RemoveUnit(const std::wstring& name, const Json::Value&)
{
    Handle<NamedDataUnit> removed;
    Lock guard(m_lock);
    if (const auto found = m_units.find(name); found != m_units.end()) {
        removed = std::move(found->second);
        m_units.erase(found);
    }
}

Json::Value MemDB::GetUnits(const Json::Value& options) { return ListUnits(m_units, m_lock, options); }

void MemDB::Clear(const Json::Value&)
{
    UnitTable removed;
    Lock guard(m_lock);
    removed.swap(m_units);
}

Json::Value MemDB::GetOptions() { return m_options; }

std::vector<std::uint32_t> MemDB::GetFilteredMsgIds() { return { Interface::MsgDataUnitChanged }; }

std::int32_t MemDB::FilterMsg(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    return FilterUnitChange(msgId, payload, m_name);
}

}  // namespace Veko::Platform
