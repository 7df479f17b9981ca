// The toolbar where it meets the staged installation: the shipped toolbar file, the default
// theme's toolbar pictures drawn at build time and the platform services' theme, with a toolbar
// of the shipped main-screen choice laid out from them.
#include <gtest/gtest.h>

#include <filesystem>

#include "StagedInstallation.h"
#include "controls/SkinButton.h"
#include "frame/bars/DlgToolBar.h"
#include "frame/panels/ToolbarCfg.h"
#include "frame/theme/FrameTheme.h"
#include "platform/gdiplus.h"
#include "platform/headless.h"
#include "sdk/util/JsonGetters.h"

namespace {

namespace fs = std::filesystem;
namespace hl = platform::headless;

TEST(StagedToolBar, EveryShippedButtonGetsItsDefaultThemePictureAndTheRowShowsThem)
{
    frametest::StagedInstallation installation("frame_staged_toolbar");
    // The installation's pictures, as the host finds them beside itself.
    fs::create_directory_symlink(fs::path(VEKO_STAGE_BIN_DIR) / "Skins", installation.Root() / "bin" / "Skins");
    ResetFrameThemeForTesting();
    LoadFrameTheme();
    ToolbarCfg::Release();
    auto& cfg = ToolbarCfg::Instance();
    cfg.LoadImages();
    for (const Json::Value& record : cfg.GetSysCommandBtn()) {
        const std::wstring image = JsonGetWString(record, L"image", L"");
        const auto composite = cfg.GetImage(image);
        ASSERT_TRUE(composite) << "a shipped button without its picture";
        EXPECT_EQ(composite->GetWidth(), 60u) << "three cells of 20";
        EXPECT_EQ(composite->GetHeight(), 20u);
    }
    ASSERT_TRUE(cfg.GetImage(L"展开"));
    EXPECT_EQ(cfg.GetImage(L"展开")->GetWidth(), 30u);
    ASSERT_TRUE(cfg.GetImage(L"切换"));

    const HWND host = ::CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 0, 700, 30, HWND(), HMENU(),
                                        HINSTANCE(), nullptr);
    {
        CDlgToolBar bar;
        ASSERT_TRUE(bar.Create(ToolBarTemplate, CWnd::FromHandle(host)));
        bar.MoveWindow(0, 0, 700, 30);
        bar.ShowWindow(SW_SHOW);
        hl::PumpUntilIdle();
        const std::vector<int> ids = bar.ScreenButtonIds();
        ASSERT_FALSE(ids.empty());
        int shown = 0;
        for (const int id : ids) {
            CSkinButton& button = *bar.Button(id);
            EXPECT_EQ(button.GetBtSize().cx, 20);
            if (button.GetStyle() & WS_VISIBLE) ++shown;
        }
        EXPECT_EQ(shown, static_cast<int>(ids.size())) << "700 pixels hold the shipped choice";
        EXPECT_EQ(bar.ExpandButton().GetBtSize().cx, 10);
        bar.DestroyWindow();
    }
    ::DestroyWindow(host);
    ToolbarCfg::Release();
    ResetFrameThemeForTesting();
}

}  // namespace
