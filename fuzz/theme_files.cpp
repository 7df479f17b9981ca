// The theme files read at every start: the shipped and the user's "UICfg/themeMgr.json" and the
// current theme's document. The input is each of the three in turn (the others the shipped
// copies), in an installation of this run; the theme service loads them, answers the theme list,
// each theme's entry, the current theme's items and paths, then sets an item and saves the theme
// into the user's folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "sdk/core/Handle.h"
#include "sdk/json/exceptions.h"
#include "sdk/json/reader.h"
#include "theme/ThemeService.h"

namespace {

namespace fs = std::filesystem;
using Veko::Platform::ThemeService;
using Veko::Utility::Handle;

std::string Shipped(const char* name)
{
    std::ifstream in(fs::path(VEKO_SHIPPED_UICFG) / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The first members of an object, or of its first object member (a theme's categories and one
// category's items).
std::vector<std::wstring> NamesOf(const Json::Value& value)
{
    std::vector<std::wstring> names;
    if (!value.isObject()) return names;
    for (auto member = value.begin(); member != value.end() && names.size() < 4; ++member) names.push_back(member.name());
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzzsupport::ScratchInstallation installation("theme-files");
    static const std::string shippedManager = Shipped("themeMgr.json");
    static const std::string shippedTheme = Shipped("DefaultTheme.json");
    const std::string input(reinterpret_cast<const char*>(data), size);
    Json::Value parsed;
    try {
        Json::Reader().parseUtf8(input.data(), input.data() + input.size(), parsed);
    } catch (const Json::RuntimeError&) {
        parsed = Json::Value();
    }
    std::vector<std::wstring> categories = NamesOf(parsed);
    categories.push_back(L"Color");
    const fs::path user = installation / "user";
    const std::wstring userFolder = fuzzsupport::WidePath(user);

    for (int role = 0; role < 3; ++role) {
        std::error_code ignored;
        fs::remove_all(user, ignored);
        fs::create_directories(user / "UICfg");
        const fs::path system = installation / "Cfg" / "UICfg";
        fuzzsupport::WriteFile(system / "themeMgr.json", role == 2 ? input : shippedManager);
        fuzzsupport::WriteFile(system / "DefaultTheme.json", shippedTheme);
        if (role == 0) fuzzsupport::WriteFile(user / "UICfg" / "themeMgr.json", input);
        if (role == 1) fuzzsupport::WriteFile(user / "UICfg" / "DefaultTheme.json", input);

        Handle<ThemeService> themes(new ThemeService([&] { return userFolder; }));
        themes->LoadThemeManager();
        const auto list = themes->GetThemeList();
        if (list)
            for (const std::wstring& identity : *list) themes->GetThemeInfo(identity);
        themes->GetCurrentThemeId();
        themes->GetCurrentSkinPath();
        const ThemeService::TextMap none;
        for (const std::wstring& category : categories) {
            std::vector<std::wstring> items = NamesOf(parsed.isObject() ? parsed[category] : Json::Value());
            items.push_back(L"弹窗边框颜色");
            for (const std::wstring& item : items) {
                themes->GetThemeItem(category, item, none);
                themes->GetThemeItemPath(category, item, L"Color");
            }
        }
        themes->SetThemeItemValues(L"Color", L"弹窗边框颜色", { { L"Color", L"0x123456" } }, none);
        const auto current = themes->GetCurrentThemeId();
        if (current) themes->SaveTheme(*current);
        ThemeService::ItemToTextMap(parsed, L"Color");
    }
    return 0;
}
