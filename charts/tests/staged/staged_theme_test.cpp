// The UI property manager over the real theme service reading the staged default theme.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/tradelines/DlgDrawOrder.h"
#include "charts/trendindex/DlgIndexTree.h"
#include "platform/codec.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "sdk/util/DpiScale.h"
#include "testing/ChartTheme.h"
#include "platform/gdiplus.h"
#include "sdk/ui/ThemeValues.h"
#include "theme/ThemeService.h"

namespace staged_theme_test {

// Replaces the theme that ChartStage registers with a real ThemeService, loaded from the
// installation that VEKO_STAGE_DIR names. The tests build their manager or dialog themselves,
// after SetUp, so that the real theme is already registered by then.
class StagedChartTheme : public testing::Test {
protected:
    void SetUp() override
    {
        const char* stage = std::getenv("VEKO_STAGE_DIR");
        // A fatal failure in SetUp keeps the test body from running, so a missing variable is
        // reported here and never reaches the path code as a null pointer.
        ASSERT_NE(stage, nullptr);
        platform::SetProgramFolderForTesting((std::filesystem::path(stage) / "bin").wstring());
        // A fixed 96 DPI keeps the font heights and window sizes checked below independent of the
        // machine's screen.
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            x = y = 96;
            return true;
        });
        GetWndMsgAgent();
        world.stage.registry->UnregisterAPI(world.stage.theme);
        theme = Veko::Utility::Handle<Veko::Platform::ThemeService>(
            new Veko::Platform::ThemeService([] { return std::wstring(); }));
        theme->LoadThemeManager();
        // Registered only after LoadThemeManager, so whoever gets the service through the registry
        // finds the theme loaded.
        world.stage.registry->RegisterAPI(theme);
    }
    void TearDown() override
    {
        // The manager is destroyed while the theme is still registered and before the DPI reader
        // and program folder are changed back.
        manager.reset();
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
        platform::SetProgramFolderForTesting(L"");
    }

    // Declared first and so destroyed last: the registry outlives the theme handle and the
    // manager.
    chartstest::ChartStage world;
    Veko::Utility::Handle<Veko::Platform::ThemeService> theme;
    std::unique_ptr<CUIPropertyMgr> manager;
};

TEST_F(StagedChartTheme, DefaultThemeGivesTheChartsTheirColoursFontsAndPens)
{
    manager = std::make_unique<CUIPropertyMgr>();
    const CUIPropertyMgr& m = *manager;
    // The background is pinned to its exact value, which a fallback colour would miss; the colours
    // after it need only have been set by the theme.
    EXPECT_EQ(m.colors.background, RGB(0x10, 0x14, 0x18));
    EXPECT_NE(m.colors.timeAxisText, UnsetColor);
    EXPECT_NE(m.colors.mainContractText, UnsetColor);
    EXPECT_NE(m.colors.trendLine, UnsetColor);
    EXPECT_NE(m.colors.crossCursor, 0u);
    for (const ThemePen* pen : { &m.themePens.trendLine, &m.themePens.trendLineBold, &m.themePens.averageLine,
                                 &m.themePens.volume, &m.themePens.settlement, &m.themePens.buyPosition,
                                 &m.themePens.sellPosition, &m.themePens.buyOrder, &m.themePens.sellOrder,
                                 &m.themePens.dayDivider, &m.themePens.alarm, &m.themePens.drawOrder, &m.themePens.tick,
                                 &m.themePens.tickClose })
        EXPECT_TRUE(pen->pen);
    EXPECT_EQ(m.themePens.trendLineBold.width, 2);
    EXPECT_NE(m.themePens.lastPrice.width, 0);
    EXPECT_EQ(std::wstring(m.fonts.timeAxis.logFont.lfFaceName), L"Arial");
    EXPECT_NE(m.fonts.infoCode.logFont.lfHeight, 0);
    // The level-one value font grows by the default six units over its theme size.
    EXPECT_EQ(m.fonts.level1Value.logFont.lfHeight, 18);
}

TEST_F(StagedChartTheme, DefaultThemeHoldsTheChartsPictures)
{
    manager = std::make_unique<CUIPropertyMgr>();
    for (Gdiplus::Bitmap* image : { manager->images.queryClose, manager->images.simpleMode, manager->images.fullMode,
                                    manager->images.indexCycle, manager->images.indexDropDown }) {
        // Fatal, because the next line dereferences the pointer.
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), 12u);
    }
    // The function bar's buttons and the quote-list button, each 20 x 16.
    for (const wchar_t* name : { L"信息栏", L"信息栏-悬浮", L"窗口", L"窗口-悬浮", L"画笔", L"画笔-悬浮", L"画线详情",
                                 L"画线详情-悬浮", L"画线详情2", L"画线详情2-悬浮", L"信息栏2", L"信息栏-悬浮2", L"品种诊断",
                                 L"品种诊断-悬浮", L"复式报表", L"复式报表-悬浮", L"复式报表2", L"复式报表-悬浮2" }) {
        // The picture is looked up by its group and name in the skin; the name is streamed into
        // the null check to tell which of the loop's entries is absent.
        Gdiplus::Bitmap* image = GetSkinImage(L"框架图片资源", name);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->GetWidth(), 20u);
        EXPECT_EQ(image->GetHeight(), 16u);
    }
    // The mini quote list's drop-down triangle.
    Gdiplus::Bitmap* triangle = GetSkinImage(L"框架图片资源", L"复式报表三角形");
    ASSERT_NE(triangle, nullptr);
    EXPECT_EQ(triangle->GetWidth(), 9u);
    EXPECT_EQ(triangle->GetHeight(), 6u);
}

TEST_F(StagedChartTheme, DefaultThemeNamesTheDrawOrderEraserAsAFileOfThreeStates)
{
    // The dialog loads it by its path, as a strip of normal, hover and pressed.
    const std::wstring path = GetSkinFilePath(L"交易", L"画线下单橡皮");
    ASSERT_FALSE(path.empty());
    // The skin names the file relative to the program folder, so the two are joined before the
    // file system is asked.
    const std::string file = platform::WideToUtf8(platform::JoinPath(platform::GetProgramFolder(), path));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(file))) << file;
    Gdiplus::Bitmap* image = GetSkinImage(L"交易", L"画线下单橡皮");
    ASSERT_NE(image, nullptr);
    // Three states side by side, 16 pixels each: 3 * 16 = 48. The dialog's eraser below must
    // therefore be 16 wide, not 48.
    EXPECT_EQ(image->GetWidth(), 48u);
    EXPECT_EQ(image->GetHeight(), 14u);

    // The dialog finds it from the program folder, not the current one, and sizes the eraser
    // to one state.
    CDlgDrawOrder dialog;
    // The window must exist before GetDlgItem can find the eraser in it.
    ASSERT_TRUE(dialog.MakeWindow());
    RECT eraser {};
    ::GetWindowRect(::GetDlgItem(dialog.GetSafeHwnd(), CDlgDrawOrder::IdEraser), &eraser);
    EXPECT_EQ(eraser.right - eraser.left, 16);
    EXPECT_EQ(eraser.bottom - eraser.top, 14);
}

// The indicator tree wears the skin's strip of tree icons, from whatever current folder.
TEST_F(StagedChartTheme, TheIndicatorTreeShowsTheSkinsIconsFromAnotherCurrentFolder)
{
    namespace fs = std::filesystem;
    // The strip is read straight from its file, past the dialog and the theme, to give an
    // independent width to compare the icon count with.
    const platform::PixelBuffer strip = platform::LoadImageFile(
        (fs::path(platform::WideToUtf8(platform::GetProgramFolder())) / "Skins" / "Default" / "导航栏" / "树图标.png")
            .string());
    // A strip that failed to load or is narrower than one icon would make the expected count 0,
    // and a tree without icons would then pass.
    ASSERT_GE(strip.width, 20);
    // A target that answers with nothing: Open needs one, but the icons do not depend on its
    // windows or indicator.
    struct NoTarget : zrgraph::IndexTreeTargetI {
        int IndexTreeSubGraph() override { return 0; }
        std::vector<std::pair<WindowHandle, WindowHandle>> IndexTreeWindowPairs() override { return {}; }
        void SetIndexTreeIndicator(const std::wstring&) override {}
    } target;
    // The current folder belongs to the whole process, so it is kept and put back right after
    // Open, before anything is checked.
    const fs::path previous = fs::current_path();
    fs::current_path(fs::temp_directory_path());
    zrgraph::CDlgIndexTree dialog;
    dialog.SetCatalogue([] { return IndicatorGroupMap(); });
    dialog.Open(&target);
    fs::current_path(previous);
    // Icons are 20 pixels wide, so a strip of 100 would give 5; the integer division ignores a
    // narrower rest.
    EXPECT_EQ(dialog.ImageCount(), strip.width / 20);
    // The window is destroyed while the target it was opened with still exists.
    dialog.DestroyWindow();
}

}  // namespace staged_theme_test
