#include "manage/shortcut/ShortcutSvc.h"

#include "manage/shortcut/ShortcutFile.h"
#include "manage/shortcut/ShortcutStore.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/json_helpers.h"

namespace Veko::Service {

namespace {

using zrmanage::ShortcutListKind;

zrmanage::ShortcutStore& Store() { return zrmanage::ShortcutStore::Instance(); }

}  // namespace

ShortcutSvc::ShortcutSvc() : ServiceInterface(ShortcutServiceName, 1) { LoadScheme(ConfiguredScheme()); }

std::wstring ShortcutSvc::ConfiguredScheme()
{
    std::wstring scheme = zrmanage::SystemShortcutScheme;
    const auto options = Kernel::GetNamedService<Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return scheme;
    // The reference holds the options' lock while it lives: it goes at once.
    if (const auto reference = options->GetOptionDataRef(Json::Value())) {
        const Json::Value& named = JsonGetMember(JsonGetMember(*reference->GetValue(), L"行情配置"), L"快捷键方案");
        if (named.isString()) scheme = named.asString();
    }
    return scheme;
}

void ShortcutSvc::LoadScheme(std::wstring scheme)
{
    Store().LoadSchemeList(ShortcutListKind::Key, scheme);
    Store().LoadSchemeList(ShortcutListKind::Search, scheme);
}

void ShortcutSvc::AddShortcut(const wchar_t* instruct, std::int32_t keyCode,
                              const std::map<std::wstring, std::wstring>& params,
                              const std::map<std::wstring, std::wstring>& extra)
{
    Store().AddKeyShortcut(instruct, keyCode, params, extra);
}

void ShortcutSvc::UpdateShortcut(const Interface::ShortcutItem& item) { Store().PutKeyShortcut(item); }

void ShortcutSvc::UpdateSearchShortcut(const Interface::ShortcutItem& item) { Store().PutSearchShortcut(item); }

const Interface::ShortcutList& ShortcutSvc::GetSearchShortcuts() { return Store().SearchList(); }

void ShortcutSvc::SaveSearchShortcuts(const Interface::ShortcutList& items) { Store().SaveSearchList(items); }

const Interface::ShortcutList& ShortcutSvc::GetShortcuts() { return Store().KeyList(); }

void ShortcutSvc::SaveShortcuts(const Interface::ShortcutList& items) { Store().SaveKeyList(items); }

bool ShortcutSvc::HandleKey(std::uint32_t virtualKey, std::uint32_t modifiers)
{
    Interface::ShortcutItem item;
    if (!Store().FindByKey(virtualKey, modifiers, item)) return false;
    if (const auto instructions = Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(item.Instruct, item.InstructParam, {});
    return true;
}

std::wstring ShortcutSvc::GetShortcutHelpNotification() { return Store().GetShortcutHelpNotification(); }

std::wstring ShortcutSvc::FormatMenuText(std::wstring name, std::wstring defaultKeyText, std::wstring separator)
{
    return Store().FormatMenuText(name, defaultKeyText, separator);
}

std::wstring ShortcutSvc::GetShortcutText(std::wstring name) { return Store().GetKeyText(name); }

}  // namespace Veko::Service
