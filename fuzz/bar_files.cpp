// The frame's bar files: the status bar's "statebarCfg.json" and the toolbar's "Toolbar.json",
// the user's copies (the input, in a user folder of this run) over the shipped ones. The status
// bar's configuration is read, its index records stored back over themselves and saved, and read
// again unchanged; the toolbar's lists are read for the main and the sub screens, and a button
// chosen twice is back where it was.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "frame/pages/PageFiles.h"
#include "frame/panels/StatebarCfg.h"
#include "frame/panels/ToolbarCfg.h"
#include "platform/codec.h"
#include "saved_state.h"
#include "scratch_folder.h"
#include "user_folder.h"

namespace {

// The installation, with the shipped bar files, beside the user folder.
struct Installation : fuzzsupport::ScratchInstallation {
    Installation() : ScratchInstallation("bar-files")
    {
        std::filesystem::create_directories(*this / "Cfg" / "UICfg");
        for (const char* name : { "Toolbar.json", "statebarCfg.json" })
            std::filesystem::copy_file(std::filesystem::path(VEKO_SHIPPED_UICFG) / name, *this / "Cfg" / "UICfg" / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzsupport::UserFolder folder;
    static const Installation installation;
    const std::wstring user = GetUserUICfgFolder();
    if (user.empty()) std::abort();
    std::error_code ignored;
    std::filesystem::remove_all(platform::WideToUtf8(user), ignored);

    fuzzsupport::UserFolder::Write(user + L"/statebarCfg.json", data, size);
    StatebarCfg::Release();
    StatebarCfg& statebar = StatebarCfg::Instance();
    statebar.GetLayoutCfg();
    statebar.IsRightMenuSupported();
    const Json::Value before = statebar.GetIndexCfg();
    statebar.StoreIndexRecords(before);
    if (statebar.GetIndexCfg() != before) std::abort();
    if (!fuzzsupport::HasNameWithZero(statebar.Value()) && statebar.Save()) {
        StatebarCfg::Release();
        if (StatebarCfg::Instance().GetIndexCfg() != before) std::abort();
    }
    StatebarCfg::Release();

    std::filesystem::remove_all(platform::WideToUtf8(user), ignored);
    fuzzsupport::UserFolder::Write(user + L"/Toolbar.json", data, size);
    ToolbarCfg::Release();
    ToolbarCfg& toolbar = ToolbarCfg::Instance();
    for (int screen = 0; screen < 3; ++screen) {
        const Json::Value buttons = toolbar.GetScreenButtons(screen);
        toolbar.GetUserTools(screen);
        if (!buttons.isArray() || buttons.empty() || !buttons[0].isObject()) continue;
        const Json::Value& uid = buttons[0][L"UID"];
        if (!uid.isInt()) continue;
        const bool chosen = toolbar.IsUserTool(screen, uid.asInt());
        toolbar.ToggleUserTool(screen, uid.asInt());
        toolbar.ToggleUserTool(screen, uid.asInt());
        if (toolbar.IsUserTool(screen, uid.asInt()) != chosen) std::abort();
    }
    for (const int id : { 0, 1, 47, 32900 }) toolbar.FindByCtrlID(id);
    ToolbarCfg::Release();
    return 0;
}
