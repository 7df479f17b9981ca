#include "virtual/ordersets/DbProxy.h"

#include "sdk/component/DatabaseServiceI.h"
#include "sdk/component/ServiceGetter.h"

namespace Veko::Account {

DbProxy::~DbProxy()
{
    m_persistent = false;
    m_name.clear();
    m_database = {};
}

bool DbProxy::Open(const std::wstring& name)
{
    m_name = name;
    const auto service = Kernel::GetNamedService<Interface::DatabaseServiceI, L"Database">();
    if (service) m_database = m_persistent ? service->OpenStorage(name, Json::Value()) : service->OpenMemDB(name, Json::Value());
    return true;
}

Json::Value DbProxy::Get(const std::wstring& unit)
{
    if (!m_database) return {};
    const auto opened = m_database->OpenUnit(unit, Json::Value());
    return opened ? opened->GetData() : Json::Value();
}

void DbProxy::Set(const std::wstring& unit, const Json::Value& value)
{
    if (!m_database) return;
    if (const auto opened = m_database->OpenUnit(unit, Json::Value())) opened->SetData(value);
}

void DbProxy::Remove(const std::wstring& unit)
{
    if (m_database) m_database->RemoveUnit(unit, Json::Value());
}

Json::Value DbProxy::GetUnitNames(const Json::Value& options)
{
    return m_database ? m_database->GetUnits(options) : Json::Value();
}

}  // namespace Veko::Account
