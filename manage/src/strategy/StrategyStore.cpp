#include "manage/strategy/StrategyStore.h"

#include "sdk/component/DatabaseServiceI.h"
#include "sdk/component/ServiceGetter.h"

namespace Veko::Strategy {

bool StrategyStore::Open(const std::wstring& name, bool persistent)
{
    const auto service = Kernel::GetNamedService<Interface::DatabaseServiceI, L"Database">();
    if (!service) return true;
    auto database = persistent ? service->OpenStorage(name, Json::Value()) : service->OpenMemDB(name, Json::Value());
    std::lock_guard lock(m_lock);
    m_database = std::move(database);
    return true;
}

Utility::Handle<Interface::DatabaseI> StrategyStore::Database()
{
    std::lock_guard lock(m_lock);
    return m_database;
}

Json::Value StrategyStore::Read(const std::wstring& unit)
{
    const auto database = Database();
    if (!database) return Json::Value();
    const auto data = database->OpenUnit(unit, Json::Value());
    return data ? data->GetData() : Json::Value();
}

void StrategyStore::Write(const std::wstring& unit, const Json::Value& value)
{
    const auto database = Database();
    if (!database) return;
    if (const auto data = database->OpenUnit(unit, Json::Value())) data->SetData(value);
}

void StrategyStore::Remove(const std::wstring& unit)
{
    if (const auto database = Database()) database->RemoveUnit(unit, Json::Value());
}

Json::Value StrategyStore::GetKeys()
{
    const auto database = Database();
    return database ? database->GetUnits(Json::Value()) : Json::Value();
}

}  // namespace Veko::Strategy
