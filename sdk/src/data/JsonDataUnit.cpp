#include "sdk/data/JsonDataUnit.h"

#include <utility>

#include "platform/sysinfo.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Lock.h"
#include "sdk/kernel/ContainerAccess.h"

namespace Veko::Utility {

JsonDataUnit::JsonDataUnit(const Json::Value& data) : m_data(data) {}

Json::Value JsonDataUnit::GetData()
{
    LockT<RecMutex> lock(m_lock);
    return m_data;
}

// The old value is destroyed with the temporary, after the lock is released.
void JsonDataUnit::SetData(Json::Value&& data)
{
    Json::Value incoming(std::move(data));
    data = Json::Value();
    LockT<RecMutex> lock(m_lock);
    incoming.swap(m_data);
}

void JsonDataUnit::SetData(const Json::Value& data)
{
    Json::Value incoming(data);
    LockT<RecMutex> lock(m_lock);
    incoming.swap(m_data);
}

Json::Value* JsonDataUnit::Lock()
{
    m_lock.lock();
    return &m_data;
}

bool JsonDataUnit::TryLock() { return !m_lock.tryLock(); }

void JsonDataUnit::Unlock() { m_lock.unlock(); }

const Json::Value* JsonDataUnit::Lock() const
{
    m_lock.lock();
    return &m_data;
}

bool JsonDataUnit::TryLock() const { return !m_lock.tryLock(); }

void JsonDataUnit::Unlock() const { m_lock.unlock(); }

}  // namespace Veko::Utility

std::wstring SaveJsonDataUnit(const Json::Value& value)
{
    const auto container = GetContainer();
    if (!container) return {};
    std::wstring key = platform::UuidText(platform::NewUuid());
    container->RegisterService(key, Veko::Utility::Handle<Veko::Utility::Shared>(new Veko::Utility::JsonDataUnit(value)));
    return key;
}
