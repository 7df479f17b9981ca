#include "database/NamedDataUnit.h"

#include <utility>

#include "sdk/component/DatabaseServiceI.h"
#include "sdk/component/MsgCenterAccess.h"

namespace Veko::Platform {

NamedDataUnit::NamedDataUnit(std::wstring name, const Json::Value& value, Json::Value ownerOptions)
    : JsonDataUnit(value), m_name(std::move(name)), m_ownerOptions(std::move(ownerOptions))
{
}

bool NamedDataUnit::IsEmpty()
{
    const Json::Value* value = static_cast<const JsonDataUnit&>(*this).Lock();
    const bool empty = value->isNull();
    static_cast<const JsonDataUnit&>(*this).Unlock();
    return empty;
}

void NamedDataUnit::SetData(Json::Value&& data)
{
    JsonDataUnit::SetData(std::move(data));
    AnnounceChange();
}

void NamedDataUnit::SetData(const Json::Value& data)
{
    JsonDataUnit::SetData(data);
    AnnounceChange();
}

void NamedDataUnit::Unlock()
{
    JsonDataUnit::Unlock();
    AnnounceChange();
}

void NamedDataUnit::AnnounceChange()
{
    if (m_ownerOptions.isNull()) return;
    Json::Value body(m_ownerOptions);
    body[L"UnitName"] = m_name;
    PostJsonMsgMove(Interface::MsgDataUnitChanged, std::move(body));
}

}  // namespace Veko::Platform
