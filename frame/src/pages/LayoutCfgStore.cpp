#include "frame/pages/LayoutCfgStore.h"

#include <memory>

#include "frame/pages/PageFiles.h"
#include "platform/paths.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SysMgrServiceI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/reader.h"
#include "sdk/util/Folders.h"
#include "sdk/util/JsonGetters.h"

namespace {

constexpr const wchar_t* LayoutFileName = L"layoutcfg.json";

// A new page when the installation has no template: one empty cell.
constexpr const wchar_t* BuiltInPageTemplate = LR"({"LayoutCfg": {"Layout": {"WinInfo": {
    "ExData": null, "caption": "", "contentWins": null, "defaultHeight": 0, "defaultState": 0,
    "defaultWidth": 0, "fixHeight": 0, "fixWidth": 0, "minHeight": 0, "minWidth": 0, "mode": 1,
    "moduleName": "", "name": "", "percent": 1, "popupProperty": null, "state": 0,
    "with_caption": false}}}})";

Json::Value ReadFile(const std::wstring& folder, const wchar_t* name)
{
    if (folder.empty()) return {};
    return Veko::Utility::ReadJsonFile(platform::JoinPath(folder, name), {});
}

// The object member, or null for a missing member or a value that is no object.
const Json::Value& ObjectMember(const Json::Value& value, const wchar_t* name)
{
    if (!value.isObject()) return Json::Value::null;
    const Json::Value& member = value[name];
    return member.isObject() ? member : Json::Value::null;
}

Json::Value UserData()
{
    Json::Value data(Json::objectValue);
    data[L"System"] = false;
    data[L"UserData"] = Json::Value();
    return data;
}

// A template the page can be made from: its root's "WinInfo" can take the page's data.
bool IsUsableTemplate(const Json::Value& page)
{
    const Json::Value& layout = ObjectMember(ObjectMember(page, L"LayoutCfg"), L"Layout");
    if (layout.isNull()) return false;
    const Json::Value& info = layout[L"WinInfo"];
    return info.isNull() || info.isObject();
}

Json::Value BuiltInTemplate()
{
    Json::Value page;
    Json::Reader().parse(BuiltInPageTemplate, page);
    return page;
}

void MarkEntryAsUsers(Json::Value& entry)
{
    if (!entry.isObject()) return;
    Json::Value& data = entry[L"data"];
    if (!data.isNull() && !data.isObject()) return;
    data[L"System"] = false;
    if (!data.isMember(L"UserData")) data[L"UserData"] = Json::Value();
}

// Every "contentWins" member anywhere in the value is a list of content-window entries.
void MarkContentWindowsAsUsers(Json::Value& value)
{
    if (!value.isObject() && !value.isArray()) return;
    if (value.isArray()) {
        for (Json::Value& element : value) MarkContentWindowsAsUsers(element);
        return;
    }
    for (const std::wstring& name : value.getMemberNames()) {
        Json::Value& member = value[name];
        if (name != L"contentWins") {
            MarkContentWindowsAsUsers(member);
        } else if (member.isArray() || member.isObject()) {
            for (Json::Value& entry : member) MarkEntryAsUsers(entry);
        }
    }
}

}  // namespace

LayoutCfgStore::LayoutCfgStore()
{
    const std::wstring installFolder = GetInstallUICfgFolder();
    frameLayout = ReadFile(GetUserUICfgFolder(), LayoutFileName);
    const Json::Value& userCfg = ObjectMember(frameLayout, L"LayoutCfg");
    if (userCfg.isNull()) {
        frameLayout = ReadFile(installFolder, LayoutFileName);
    } else if (!userCfg.isMember(L"Layout")) {
        const Json::Value install = ReadFile(installFolder, LayoutFileName);
        const Json::Value& installCfg = ObjectMember(install, L"LayoutCfg");
        if (installCfg.isMember(L"Layout")) frameLayout[L"LayoutCfg"][L"Layout"] = installCfg[L"Layout"];
    }
    // The frame puts its new "LayoutCfg" into it at exit.
    if (!frameLayout.isObject()) frameLayout = Json::Value(Json::objectValue);
}

Json::Value LayoutCfgStore::GetLayoutCfg() const
{
    return frameLayout.isMember(L"LayoutCfg") ? frameLayout[L"LayoutCfg"] : Json::Value();
}

Json::Value LayoutCfgStore::GetPageCfg(int pageId) const
{
    const auto found = pageCache.find(PageFileName(pageId));
    if (found == pageCache.end() || !found->second.isObject() || !found->second.isMember(L"LayoutCfg")) return {};
    return found->second;
}

void LayoutCfgStore::UpdatePageCfg(int pageId, const Json::Value& layoutCfg)
{
    const auto found = pageCache.find(PageFileName(pageId));
    if (found == pageCache.end()) return;
    if (!found->second.isObject()) found->second = Json::Value(Json::objectValue);
    found->second[L"LayoutCfg"] = layoutCfg;
}

void LayoutCfgStore::AddPageFromTemplate(int pageId)
{
    Json::Value page = ReadFile(GetInstallUICfgFolder(), L"PageTemplate.json");
    if (!IsUsableTemplate(page)) page = BuiltInTemplate();
    page[L"LayoutCfg"][L"Layout"][L"WinInfo"][L"data"] = UserData();
    pageCache.emplace(PageFileName(pageId), std::move(page));
}

void LayoutCfgStore::AddPage(int pageId, Json::Value pageCfg)
{
    MarkContentWindowsAsUsers(pageCfg);
    pageCache.emplace(PageFileName(pageId), std::move(pageCfg));
}

namespace {

std::unique_ptr<LayoutCfgStore> g_layoutCfgStore;

}  // namespace

LayoutCfgStore& GetLayoutCfgStore()
{
    if (!g_layoutCfgStore) g_layoutCfgStore = std::make_unique<LayoutCfgStore>();
    return *g_layoutCfgStore;
}

void DestroyLayoutCfgStore() { g_layoutCfgStore.reset(); }

bool SaveLayoutCfg(const Json::Value& content)
{
    std::wstring folder = GetUserUICfgFolder();
    if (folder.empty()) {
        const auto system = Veko::Kernel::GetNamedService<Veko::Interface::SysMgrServiceI, L"SysMgrSvc">();
        const std::wstring base = system ? JsonGetWString(system->GetSysInfo(), L"UserDataPath", L"") : std::wstring();
        if (!base.empty()) folder = platform::JoinPath(base, L"UICfg");
    }
    if (folder.empty() || !CreateDirectoryPath(folder)) return false;
    Json::Value file = content.isObject() ? content : Json::Value(Json::objectValue);
    file[L"_comment"] = L"";
    return Veko::Utility::WriteJsonFile(platform::JoinPath(folder, LayoutFileName), file, {});
}
