#include "theme/ThemeService.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "options/OptionMerge.h"
#include "platform/gdiplus.h"
#include "platform/paths.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/core/Lock.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/writer.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/Folders.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/MapText.h"
#include "sdk/util/ModuleInfo.h"
#include "sdk/util/TextFormat.h"

namespace Veko::Platform {

namespace {

namespace fs = std::filesystem;
using Lock = Utility::LockT<Utility::RecMutex>;
using TextMap = Interface::ThemeSvcI::TextMap;

constexpr const wchar_t* ManagerFile = L"themeMgr.json";

std::wstring Text(const Json::Value& entry, const wchar_t* name) { return JsonGetWString(entry, name, std::wstring()); }

// The entries of a manager's "Include"; none when it is not an array.
const Json::Value& IncludeOf(const Json::Value& manager)
{
    if (!manager.isObject()) return Json::Value::null;
    const Json::Value& include = manager[L"Include"];
    return include.isArray() ? include : Json::Value::null;
}

// The index of the first entry with that Identity, or -1.
int FindEntry(const Json::Value& manager, const std::wstring& identity)
{
    const Json::Value& include = IncludeOf(manager);
    for (Json::ArrayIndex i = 0; i < include.size(); ++i) {
        if (include[i].isObject() && Text(include[i], L"Identity") == identity) return static_cast<int>(i);
    }
    return -1;
}

// The manager's "Include" ready for appending: made when missing; null when it is something else.
Json::Value* AppendableInclude(Json::Value& manager)
{
    if (!manager.isNull() && !manager.isObject()) return nullptr;
    Json::Value& include = manager[L"Include"];
    if (include.isNull()) include = Json::Value(Json::arrayValue);
    return include.isArray() ? &include : nullptr;
}

bool ScalarText(const Json::Value& value, std::wstring& text)
{
    switch (value.type()) {
    case Json::stringValue: text = value.asString(); return true;
    case Json::intValue: text = std::to_wstring(value.asInt64()); return true;
    case Json::uintValue: text = std::to_wstring(value.asUInt64()); return true;
    case Json::realValue: text = DoubleToWString(-1, value.asDouble()); return true;
    case Json::booleanValue: text = value.asBool() ? L"true" : L"false"; return true;
    default: return false;
    }
}

// The item category/name of a document, or null.
const Json::Value* FindItem(const Json::Value& document, const std::wstring& category, const std::wstring& item)
{
    if (!document.isObject()) return nullptr;
    const Json::Value& members = document[category];
    if (!members.isObject()) return nullptr;
    return members.find(item.data(), item.data() + item.size());
}

// Theme texts are written with "\"; a relative one starts at the program folder.
std::wstring SkinFilePath(const std::wstring& text)
{
    if (!text.empty() && text[0] == L'/') return platform::ToFileSystemPath(text).wstring();
    return platform::JoinPath(platform::GetProgramFolder(), text);
}

bool ThemeFileExists(const std::wstring& path)
{
    std::error_code error;
    return !path.empty() && fs::is_regular_file(fs::path(path), error);
}

}  // namespace

ThemeService::ThemeService(UserFolderSource userFolder)
    : ServiceInterface(L"Veko.Platform.Service.ThemeSvc", 1), m_userFolder(std::move(userFolder))
{
}

ThemeService::~ThemeService() = default;

std::map<std::wstring, std::wstring> ThemeService::MakeProperties()
{
    return { { L"Name", L"主题管理服务" }, { L"Description", L"管理系统的界面主题，并提供访问主题内元素的相关API。" } };
}

std::wstring ThemeService::UserFolder() const { return m_userFolder ? m_userFolder() : std::wstring(); }

std::wstring ThemeService::SystemPath(const std::wstring& file) const
{
    if (!platform::IsSafeFileName(file)) return {};
    return platform::JoinPath(GetCfgFolder(), L"UICfg/" + file);
}

std::wstring ThemeService::UserPath(const std::wstring& file) const
{
    const std::wstring folder = UserFolder();
    if (folder.empty() || !platform::IsSafeFileName(file)) return {};
    return platform::JoinPath(folder, L"UICfg/" + file);
}

void ThemeService::LoadThemeManager()
{
    Lock lock(m_lock);
    const std::wstring userPath = UserPath(ManagerFile);
    m_userManager = userPath.empty() ? Json::Value() : Utility::ReadJsonFile(userPath, {});
    Json::Value system = Utility::ReadJsonFile(SystemPath(ManagerFile), {});
    if (!system.isObject()) system = Json::Value();

    Json::Value* include = nullptr;
    if (m_userManager.isObject()) {
        m_manager = m_userManager;
        include = AppendableInclude(m_manager);
        if (!include) {
            m_manager[L"Include"] = Json::Value(Json::arrayValue);
            include = &m_manager[L"Include"];
        }
        for (const Json::Value& entry : IncludeOf(system)) {
            if (!entry.isObject()) continue;
            include->append(entry)[L"System"] = L"1";
        }
    } else {
        m_manager = system;
        if (m_manager.isObject()) {
            for (Json::Value& entry : m_manager[L"Include"]) {
                if (entry.isObject()) entry[L"System"] = L"1";
            }
        }
    }
    if (m_manager.isObject() && !m_manager.isMember(L"CurrentTheme") && system.isMember(L"CurrentTheme")) {
        m_manager[L"CurrentTheme"] = system[L"CurrentTheme"];
    }
    m_publicList = system.isObject() ? system[L"Public"] : Json::Value();

    const int current = FindEntry(m_manager, Text(m_manager, L"CurrentTheme"));
    if (current >= 0) LoadThemeFile(IncludeOf(m_manager)[current]);
    LoadPublicParts();
}

Json::Value ThemeService::ReadThemeDocument(const std::wstring& file)
{
    const std::wstring userPath = UserPath(file);
    Json::Value document = userPath.empty() ? Json::Value() : Utility::ReadJsonFile(userPath, {});
    const std::wstring systemPath = SystemPath(file);
    const Json::Value system = systemPath.empty() ? Json::Value() : Utility::ReadJsonFile(systemPath, {});
    if (document.isNull()) document = system;
    LayShippedReplace(document, system);
    return document;
}

void ThemeService::LoadThemeFile(const Json::Value& entry)
{
    m_loadedThemes[Text(entry, L"Identity")] = ReadThemeDocument(Text(entry, L"File"));
}

void ThemeService::LoadPublicParts()
{
    if (!m_publicList.isArray()) return;
    for (const Json::Value& name : m_publicList) {
        if (name.isString()) m_publicParts.append(ReadThemeDocument(name.asString()));
    }
}

Json::Value* ThemeService::FindThemeJson(const std::wstring& identity)
{
    const int index = FindEntry(m_manager, identity);
    if (index < 0) return nullptr;
    if (!m_loadedThemes.isMember(identity)) LoadThemeFile(IncludeOf(m_manager)[index]);
    Json::Value& document = m_loadedThemes[identity];
    return document.isNull() ? nullptr : &document;
}

std::wstring ThemeService::ThemeOf(const TextMap& parameters) const
{
    const std::wstring& chosen = GetMapText(parameters, L"ThemeID");
    return chosen.empty() ? Text(m_manager, L"CurrentTheme") : chosen;
}

std::shared_ptr<std::vector<std::wstring>> ThemeService::GetThemeList()
{
    Lock lock(m_lock);
    auto list = std::make_shared<std::vector<std::wstring>>();
    for (const Json::Value& entry : IncludeOf(m_manager)) {
        if (entry.isObject()) list->push_back(Text(entry, L"Identity"));
    }
    return list;
}

std::shared_ptr<TextMap> ThemeService::GetThemeInfo(const std::wstring& identity)
{
    Lock lock(m_lock);
    const int index = FindEntry(m_manager, identity);
    if (index < 0) return nullptr;
    return std::make_shared<TextMap>(JsonToWStringMap(IncludeOf(m_manager)[index]));
}

void ThemeService::AddTheme(const std::wstring& identity, const TextMap& entryTexts, int)
{
    Lock lock(m_lock);
    if (FindEntry(m_manager, identity) >= 0) return;
    const Json::Value entry = MapToJson(entryTexts);
    if (!entry.isMember(L"File") || !platform::IsSafeFileName(Text(entry, L"File"))) return;
    Json::Value* include = AppendableInclude(m_manager);
    Json::Value* userInclude = AppendableInclude(m_userManager);
    if (!include || !userInclude) return;
    include->append(entry);
    userInclude->append(entry);
    SaveThemeManager();
    if (ThemeFileExists(UserPath(Text(entry, L"File")))) LoadThemeFile(entry);
}

void ThemeService::RemoveTheme(const std::wstring& identity, int)
{
    Lock lock(m_lock);
    if (const int index = FindEntry(m_manager, identity); index >= 0) {
        m_manager[L"Include"].removeIndex(static_cast<Json::ArrayIndex>(index), nullptr);
    }
    if (const int index = FindEntry(m_userManager, identity); index >= 0) {
        Json::Value removed;
        m_userManager[L"Include"].removeIndex(static_cast<Json::ArrayIndex>(index), &removed);
        if (const std::wstring path = UserPath(Text(removed, L"File")); !path.empty()) {
            std::error_code ignored;
            fs::remove(fs::path(path), ignored);
        }
    }
    SaveThemeManager();
}

void ThemeService::SetCurrentTheme(const std::wstring& identity, int)
{
    Lock lock(m_lock);
    if (m_manager.isNull() || m_manager.isObject()) m_manager[L"CurrentTheme"] = identity;
    if (m_userManager.isNull() || m_userManager.isObject()) m_userManager[L"CurrentTheme"] = identity;
    SaveThemeManager();
    ++m_changeCount;
    PostJsonMsgMove(Interface::MsgThemeChanged, Json::Value(m_changeCount));
}

std::shared_ptr<std::wstring> ThemeService::GetCurrentThemeId()
{
    Lock lock(m_lock);
    return std::make_shared<std::wstring>(Text(m_manager, L"CurrentTheme"));
}

std::shared_ptr<std::wstring> ThemeService::GetCurrentSkinPath()
{
    Lock lock(m_lock);
    const int index = FindEntry(m_manager, Text(m_manager, L"CurrentTheme"));
    if (index < 0) return std::make_shared<std::wstring>();
    return std::make_shared<std::wstring>(Text(IncludeOf(m_manager)[index], L"ThemeSkinPath"));
}

TextMap ThemeService::ItemToTextMap(const Json::Value& item, const std::wstring& category)
{
    TextMap texts;
    std::wstring text;
    if (item.isObject()) {
        for (auto it = item.begin(); it != item.end(); ++it) {
            if (ScalarText(*it, text)) texts[it.name()] = text;
        }
    } else if (ScalarText(item, text)) {
        texts[category] = text;
    }
    return texts;
}

std::shared_ptr<TextMap> ThemeService::GetThemeItem(const std::wstring& category, const std::wstring& item,
                                                    const TextMap& parameters)
{
    Lock lock(m_lock);
    if (const Json::Value* document = FindThemeJson(ThemeOf(parameters))) {
        if (item.empty()) {
            const Json::Value& members = document->isObject() ? (*document)[category] : Json::Value::null;
            return std::make_shared<TextMap>(TextMap { { category, Json::FastWriter().write(members) } });
        }
        if (const Json::Value* found = FindItem(*document, category, item)) {
            return std::make_shared<TextMap>(ItemToTextMap(*found, category));
        }
    }
    for (const Json::Value& part : m_publicParts) {
        if (const Json::Value* found = FindItem(part, category, item)) {
            return std::make_shared<TextMap>(ItemToTextMap(*found, category));
        }
    }
    return std::make_shared<TextMap>();
}

std::shared_ptr<std::wstring> ThemeService::GetThemeItemPath(const std::wstring& category, const std::wstring& item,
                                                             const std::wstring& key)
{
    Lock lock(m_lock);
    const auto pathIn = [&](const Json::Value& document) -> std::shared_ptr<std::wstring> {
        const Json::Value* found = FindItem(document, category, item);
        if (!found || !found->isObject() || !found->isMember(key)) return nullptr;
        std::wstring value;
        if (!ScalarText((*found)[key], value)) value = JsonValueText((*found)[key]);
        return std::make_shared<std::wstring>(Text(*found, L"路径") + value);
    };
    if (const Json::Value* document = FindThemeJson(Text(m_manager, L"CurrentTheme"))) {
        if (auto path = pathIn(*document)) return path;
    }
    for (const Json::Value& part : m_publicParts) {
        if (auto path = pathIn(part)) return path;
    }
    return nullptr;
}

void ThemeService::SetThemeItemValues(const std::wstring& category, const std::wstring& item, const TextMap& values,
                                      const TextMap& parameters)
{
    Lock lock(m_lock);
    Json::Value* document = FindThemeJson(ThemeOf(parameters));
    if (!document || !document->isObject()) return;
    Json::Value* target = nullptr;
    if (item.empty()) {
        Json::Value& members = (*document)[category];
        if (members.isNull() || members.isObject()) target = &members;
    } else if (FindItem(*document, category, item)) {
        Json::Value& found = (*document)[category][item];
        if (found.isObject()) target = &found;
    }
    if (!target) return;
    for (const auto& [name, text] : values) (*target)[name] = text;
}

void ThemeService::SetThemeItemJson(const std::wstring& category, const std::wstring& item, const Json::Value& value,
                                    const TextMap& parameters)
{
    Lock lock(m_lock);
    if (item.empty()) return;
    Json::Value* document = FindThemeJson(ThemeOf(parameters));
    if (!document || !document->isObject()) return;
    Json::Value& members = (*document)[category];
    if (!members.isNull() && !members.isObject()) return;
    members[item] = value;
}

Gdiplus::Bitmap* ThemeService::LoadBitmap(const std::wstring& path)
{
    Lock lock(m_lock);
    const std::wstring fullPath = *GetCurrentSkinPath() + path;
    if (const auto cached = m_images.find(fullPath); cached != m_images.end()) return cached->second.get();
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(SkinFilePath(fullPath).c_str());
    if (bitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
    return m_images.emplace(fullPath, std::move(bitmap)).first->second.get();
}

void ThemeService::SaveTheme(const std::wstring& identity)
{
    Lock lock(m_lock);
    const Json::Value* document = FindThemeJson(identity);
    const int index = FindEntry(m_userManager, identity);
    if (!document || index < 0) return;
    const std::wstring path = UserPath(Text(IncludeOf(m_userManager)[index], L"File"));
    if (!path.empty()) Utility::WriteJsonFile(path, *document, {});
}

std::shared_ptr<std::wstring> ThemeService::CopyTheme(const std::wstring& sourceIdentity, const std::wstring& newName)
{
    Lock lock(m_lock);
    auto identity = std::make_shared<std::wstring>(CreateGuidString());
    const int index = FindEntry(m_manager, sourceIdentity);
    const Json::Value& source = index >= 0 ? IncludeOf(m_manager)[index] : Json::Value::null;
    const std::wstring file = Text(source, L"File");

    std::wstring from = SystemPath(file);
    if (!ThemeFileExists(from)) from = UserPath(file);
    if (!ThemeFileExists(from)) return identity;
    const std::wstring userFolder = UserFolder();
    if (userFolder.empty() || !CreateDirectoryPath(platform::JoinPath(userFolder, L"UICfg"))) return identity;

    const std::wstring copyName = *identity + L".json";
    std::error_code error;
    fs::copy_file(fs::path(from), fs::path(UserPath(copyName)), fs::copy_options::overwrite_existing, error);
    if (error) return identity;
    AddTheme(*identity,
             { { L"File", copyName },
               { L"Identity", *identity },
               { L"Name", newName },
               { L"ThemeSkinPath", Text(source, L"ThemeSkinPath") } },
             0);
    return identity;
}

void ThemeService::SaveThemeManager()
{
    const std::wstring folder = UserFolder();
    // A fresh user folder has no "UICfg" yet; without it the switch would not be kept.
    if (folder.empty() || !m_userManager.isObject() || !CreateDirectoryPath(platform::JoinPath(folder, L"UICfg")))
        return;
    Utility::WriteJsonFile(UserPath(ManagerFile), m_userManager, {});
}

}  // namespace Veko::Platform
