#include "options/PrivateOptionSvc.h"

#include "options/OptionValues.h"
#include "platform/paths.h"
#include "sdk/core/Lock.h"
#include "sdk/files/JsonFile.h"
#include "sdk/kernel/ContainerAccess.h"

namespace Veko::Platform {

namespace {

using Lock = Utility::LockT<Utility::RecMutex>;

}  // namespace

PrivateOptionSvc::PrivateOptionSvc() : ServiceInterface(L"Veko.Platform.Service.PrivateOptionSvc", 1) {}

void PrivateOptionSvc::OnStart()
{
    const Json::Value document = Utility::ReadJsonFile(platform::JoinPath(GetCfgFolder(), L"PrivateCfg.json"), {});
    if (document.isObject() && document.isMember(L"PrivateCfg")) m_options = document[L"PrivateCfg"];
}

const Json::Value& PrivateOptionSvc::Member(const std::wstring& key)
{
    const Json::Value* member = InsertingMember(m_options, key);
    return member ? *member : Json::Value::null;
}

Json::Value PrivateOptionSvc::GetOptions(const Json::Value&)
{
    Lock lock(m_lock);
    return m_options;
}

int PrivateOptionSvc::GetIntOption(const std::wstring& key, int defaultValue, const Json::Value&)
{
    Lock lock(m_lock);
    return OptionInt(Member(key), defaultValue);
}

bool PrivateOptionSvc::GetBoolOption(const std::wstring& key, bool defaultValue, const Json::Value&)
{
    Lock lock(m_lock);
    return OptionBool(Member(key), defaultValue);
}

std::vector<std::wstring> PrivateOptionSvc::GetStringListOption(const std::wstring& key,
                                                                const std::vector<std::wstring>& defaultValue,
                                                                const Json::Value&)
{
    Lock lock(m_lock);
    return OptionStringList(Member(key), defaultValue);
}

std::wstring PrivateOptionSvc::GetStringOption(const std::wstring& key, const std::wstring& defaultValue,
                                               const Json::Value&)
{
    Lock lock(m_lock);
    return OptionString(Member(key), defaultValue);
}

}  // namespace Veko::Platform
