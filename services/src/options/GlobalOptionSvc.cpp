#include "options/GlobalOptionSvc.h"

#include <utility>

#include "options/OptionMerge.h"
#include "options/OptionValues.h"
#include "platform/paths.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/core/Lock.h"
#include "sdk/files/JsonFile.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/Folders.h"

namespace Veko::Platform {

namespace {

constexpr const wchar_t* OptionFile = L"UICfg/GlobalOptions.json";
constexpr const wchar_t* QuoteConfig = L"行情配置";

using Lock = Utility::LockT<Utility::RecMutex>;

// Holds the service's lock from construction to destruction.
class CGlobalOptionDataRefImp : public CGlobalOptionDataRef {
public:
    CGlobalOptionDataRefImp(Json::Value& tree, Utility::RecMutex& lock) : m_tree(tree), m_lock(lock)
    {
        m_lock.lock();
    }
    ~CGlobalOptionDataRefImp() override { m_lock.unlock(); }

    Json::Value* GetValue() override { return &m_tree; }

private:
    Json::Value& m_tree;
    Utility::RecMutex& m_lock;
};

const Json::Value& QuoteSetting(const Json::Value& document, const std::wstring& key)
{
    return ExistingMember(ExistingMember(document, QuoteConfig), key);
}

}  // namespace

GlobalOptionSvc::GlobalOptionSvc(UserFolderSource userFolder)
    : ServiceInterface(L"Veko.Platform.Service.GlobalOptionSvc", 1), m_userFolder(std::move(userFolder))
{
}

void GlobalOptionSvc::OnStart()
{
    const std::wstring cfg = GetCfgFolder();
    m_private = Utility::ReadJsonFile(platform::JoinPath(cfg, L"PrivateCfg.json"), {});

    Json::Value user;
    const std::wstring userFolder = m_userFolder ? m_userFolder() : std::wstring();
    if (!userFolder.empty()) user = Utility::ReadJsonFile(platform::JoinPath(userFolder, OptionFile), {});

    Lock lock(m_lock);
    m_defaults = Utility::ReadJsonFile(platform::JoinPath(cfg, OptionFile), {});
    if (user.isNull()) {
        m_working = m_defaults;
        return;
    }
    LayShippedReplace(user, m_defaults);
    m_working = std::move(user);
}

Json::Value GlobalOptionSvc::GetOptions(const Json::Value& useDefaults)
{
    const bool defaults = useDefaults.asBool();
    Lock lock(m_lock);
    return defaults ? m_defaults : m_working;
}

Utility::Handle<CGlobalOptionDataRef> GlobalOptionSvc::GetOptionDataRef(const Json::Value& useDefaults)
{
    Json::Value& tree = useDefaults.asBool() ? m_defaults : m_working;
    return Utility::Handle<CGlobalOptionDataRef>(new CGlobalOptionDataRefImp(tree, m_lock));
}

void GlobalOptionSvc::SetOptions(const Json::Value& options, const Json::Value&)
{
    Lock lock(m_lock);
    m_working = options;
    Save();
}

Json::Value* GlobalOptionSvc::GetOptionTree() { return &m_private; }

const Json::Value& GlobalOptionSvc::GetQuoteConfig() { return ExistingMember(m_defaults, QuoteConfig); }

Json::Value GlobalOptionSvc::GetQuoteOption(const std::wstring& key)
{
    const Json::Value& own = QuoteSetting(m_private, key);
    if (!own.isNull()) return own;
    Lock lock(m_lock);
    return QuoteSetting(m_defaults, key);
}

const Json::Value& GlobalOptionSvc::ReadMember(const std::wstring& key, bool useDefaults)
{
    if (useDefaults) return ExistingMember(m_defaults, key);
    const Json::Value* member = InsertingMember(m_working, key);
    return member ? *member : Json::Value::null;
}

bool GlobalOptionSvc::GetBoolOption(const std::wstring& key, bool defaultValue, const Json::Value& useDefaults)
{
    const bool defaults = useDefaults.asBool();
    Lock lock(m_lock);
    return OptionBool(ReadMember(key, defaults), defaultValue);
}

int GlobalOptionSvc::GetIntOption(const std::wstring& key, int defaultValue, const Json::Value& useDefaults)
{
    const bool defaults = useDefaults.asBool();
    Lock lock(m_lock);
    return OptionInt(ReadMember(key, defaults), defaultValue);
}

std::wstring GlobalOptionSvc::GetStringOption(const std::wstring& key, const std::wstring& defaultValue,
                                              const Json::Value& useDefaults)
{
    const bool defaults = useDefaults.asBool();
    Lock lock(m_lock);
    return OptionString(ReadMember(key, defaults), defaultValue);
}

std::vector<std::wstring> GlobalOptionSvc::GetStringListOption(const std::wstring& key,
                                                               const std::vector<std::wstring>& defaultValue,
                                                               const Json::Value& useDefaults)
{
    const bool defaults = useDefaults.asBool();
    Lock lock(m_lock);
    return OptionStringList(ReadMember(key, defaults), defaultValue);
}

template <class Fits>
bool GlobalOptionSvc::WriteMember(const std::wstring& key, Json::Value value, Fits fits)
{
    Json::Value* member = InsertingMember(m_working, key);
    if (!member) return false;
    if (!member->isNull() && !fits(*member)) return false;
    *member = std::move(value);
    return true;
}

bool GlobalOptionSvc::SetBoolOption(const std::wstring& key, bool value, const Json::Value&)
{
    Lock lock(m_lock);
    if (!WriteMember(key, value, [](const Json::Value& v) { return v.isBool(); })) return false;
    PostJsonMsg(Interface::MsgGlobalOptionChanged, Json::Value());
    return true;
}

bool GlobalOptionSvc::SetIntOption(const std::wstring& key, int value, const Json::Value&)
{
    Lock lock(m_lock);
    if (!WriteMember(key, value, [](const Json::Value& v) { return v.isInt(); })) return false;
    PostJsonMsg(Interface::MsgGlobalOptionChanged, Json::Value());
    return true;
}

bool GlobalOptionSvc::SetStringOption(const std::wstring& key, const std::wstring& value, const Json::Value&)
{
    Lock lock(m_lock);
    if (!WriteMember(key, value, [](const Json::Value& v) { return v.isString(); })) return false;
    PostJsonMsg(Interface::MsgGlobalOptionChanged, Json::Value());
    return true;
}

bool GlobalOptionSvc::SetStringListOption(const std::wstring& key, const std::vector<std::wstring>& value,
                                          const Json::Value&)
{
    Lock lock(m_lock);
    return WriteMember(key, StringListValue(value), [](const Json::Value& v) { return v.isArray(); });
}

bool GlobalOptionSvc::Reserved14(const Json::Value&) { return false; }

void GlobalOptionSvc::Save()
{
    const std::wstring userFolder = m_userFolder ? m_userFolder() : std::wstring();
    if (userFolder.empty() || !CreateDirectoryPath(userFolder)) return;
    CreateDirectoryPath(platform::JoinPath(userFolder, L"UICfg"));
    Utility::WriteJsonFile(platform::JoinPath(userFolder, OptionFile), m_working, {});
}

}  // namespace Veko::Platform
