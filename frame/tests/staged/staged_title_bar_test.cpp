// The title bar's shipped files where they meet the staged installation: the menus read from
// the staged Cfg/ run instructions the loaded frame and management component provide, and the
// staged theme service finds the title bar's pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <set>

#include "StagedInstallation.h"
#include "frame/bars/TitleBarMenuFiles.h"
#include "frame/common/TitleBarMenus.h"
#include "platform/codec.h"
#include "platform/gdiplus.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/ui/ThemeValues.h"

namespace {

TEST(StagedTitleBar, ShippedMenusRunFrameInstructionsAndThePicturesLoad)
{
    // With the settings component, whose instruction the tools menu's 系统设置 runs, the
    // management component, whose instruction its 策略管理 runs, and the tools component, whose
    // instructions its cycling, download, log, alarm and disclaimer entries run.
    frametest::StagedInstallation installation("frame_staged_title_bar", { "ZRConfig", "ZRManage", "ZRTools" },
                                               "FrameSettingsList.xml");
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRManage"));
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRTools"));
    std::filesystem::create_directory_symlink(std::filesystem::path(VEKO_STAGE_BIN_DIR) / "Skins",
                                              installation.Root() / "bin" / "Skins");
    Json::Value special, call47;
    LoadToolMenuFile(ToolMenuPath(), special, call47);
    ASSERT_TRUE(g_jsonTitleMenus.isArray());
    ASSERT_GT(g_jsonTitleMenus.size(), 0u);

    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(instructions);
    // As the platform services do once every component started.
    instructions->ReloadInstructs({});
    // Generators and the bar's own calls are not instructions.
    const std::set<std::wstring> ownCalls { L"", L"CreateBlockMenu", L"SelectKMainIndex", L"SelectIndex", L"OlvpIndex",
                                            L"CreateUserPageMenu", L"ExecuteShellWWW", L"GetUserDIR", L"GetSystemDIR" };
    int checked = 0;
    std::function<void(const Json::Value&)> visit = [&](const Json::Value& item) {
        const std::wstring call = MenuText(item, L"Call");
        if (!ownCalls.count(call)) {
            EXPECT_TRUE(instructions->HasInstruct(call)) << platform::WideToUtf8(call);
            ++checked;
        }
        ForEachMenuElement(MenuMember(item, L"Menu"), visit);
        ForEachMenuElement(MenuMember(item, L"FixedMenu"), visit);
    };
    ForEachMenuElement(std::as_const(g_jsonTitleMenus), visit);
    ForEachMenuElement(std::as_const(call47), visit);
    EXPECT_GT(checked, 5);

    for (const wchar_t* name : { L"主菜单", L"关闭窗口", L"最小化窗口", L"最大化窗口", L"还原窗口", L"云服务未登录",
                                 L"云服务已登录", L"交易未登录", L"交易已登录", L"官方网站", L"帮助中心", L"更多功能" }) {
        Gdiplus::Bitmap* picture = GetSkinImage(L"框架图片资源", name);
        ASSERT_NE(picture, nullptr) << platform::WideToUtf8(name);
        EXPECT_EQ(picture->GetWidth() % 3, 0u) << "three states side by side";
    }
    EXPECT_NE(GetSkinImage(L"页签", L"页签Logo"), nullptr);
    g_jsonTitleMenus = Json::Value();
    g_jsonToolMenuFile = Json::Value();
}

}  // namespace
