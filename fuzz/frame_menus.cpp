// The frame's menu and page files: "UICfg/ToolMenu.json" (the title bar's menus, the special
// buttons, the menu of button 47) read with the five menu generators run over its menus, and
// "UICfg/PageCfg.json" read, saved and read again, which must give the same pages; each
// file the input, in a folder of this run. The navigation entries' helpers read every menu
// element as a navigation entry.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "frame/bars/NavigationEntries.h"
#include "frame/bars/TitleBarMenuFiles.h"
#include "saved_state.h"
#include "scratch_folder.h"

namespace {

void ReadAsEntries(const Json::Value& list, int depth)
{
    if (depth > 8) return;
    ForEachMember(list, [&](const Json::Value& entry) {
        NaviPageNumber(entry);
        if (entry.isObject()) {
            StringMembers(entry);
            NavigationValueText(entry.get(L"Param", Json::Value()));
            ReadAsEntries(entry.get(L"Menu", Json::Value()), depth + 1);
        }
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzzsupport::ScratchFolder folder("frame-menus");
    const std::filesystem::path file = folder / "ToolMenu.json";
    fuzzsupport::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    const std::wstring path = fuzzsupport::WidePath(file);

    g_jsonTitleMenus = Json::Value();
    Json::Value specialFunc, call47Menu;
    LoadToolMenuFile(path, specialFunc, call47Menu);
    if (!call47Menu.isNull() && !call47Menu.isArray()) std::abort();
    ExpandAllMenus(g_jsonTitleMenus);
    ReadAsEntries(g_jsonTitleMenus, 0);
    ReadAsEntries(specialFunc, 0);

    // A text without a UTF-8 form is written as U+FFFD: the first save may change the pages, a
    // second must not.
    Json::Value pageFile, pages;
    bool untouchable = false;
    LoadPageCfgFile(path, pageFile, pages, untouchable);
    if (fuzzsupport::HasNameWithZero(pageFile)) return 0;
    if (SavePageCfgFile(path, pageFile, pages, untouchable)) {
        Json::Value again, pagesAgain;
        bool stillUntouchable = false;
        LoadPageCfgFile(path, again, pagesAgain, stillUntouchable);
        if (stillUntouchable || pagesAgain.size() != pages.size()) std::abort();
        if (!SavePageCfgFile(path, again, pagesAgain, stillUntouchable)) std::abort();
        Json::Value third, pagesThird;
        LoadPageCfgFile(path, third, pagesThird, stillUntouchable);
        if (stillUntouchable || pagesThird != pagesAgain) std::abort();
    }
    return 0;
}
