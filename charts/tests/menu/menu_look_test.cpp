// The menu's look: the theme it loads, the pictures it needs, and the painting of both styles.
#include "menu/MenuShared.h"
#include "menu_fixture.h"

namespace {

using menutest::MenuTest;
namespace hl = platform::headless;

TEST_F(MenuTest, TheThemeGivesColoursFontAndTheStagedPictures)
{
    const MenuTheme& theme = GetMenuTheme();
    EXPECT_EQ(theme.background, RGB(250, 250, 250));
    EXPECT_EQ(theme.iconColumn, RGB(232, 236, 242));
    EXPECT_EQ(theme.highlight, RGB(200, 225, 250));
    EXPECT_STREQ(theme.font.lfFaceName, L"Tahoma");
    ASSERT_TRUE(theme.checkBox && theme.subMenuFlag && theme.checkMark && theme.close && theme.pin);
    EXPECT_EQ(theme.checkBox->GetWidth() % 3, 0u) << "three frames";
    EXPECT_EQ(theme.pin->GetWidth() % 2, 0u) << "two frames";
}

TEST_F(MenuTest, ASkinFolderOutsideTheProgramFolderGivesTheDefaultSkin)
{
    for (const wchar_t* path : { L"..\\..\\etc\\", L"C:\\Skins\\", L"//etc/", L"Skins\\..\\..\\x\\", L"" }) {
        stage.theme->skinPath = path;
        LoadMenuTheme(true);
        EXPECT_TRUE(GetMenuTheme().checkMark) << path;
    }
    stage.theme->skinPath = L"Skins\\Missing\\";
    LoadMenuTheme(true);
    EXPECT_FALSE(GetMenuTheme().checkMark) << "a folder without the pictures leaves them empty";
}

TEST_F(MenuTest, ThemeLoadsOnceUnlessForced)
{
    Color(L"Wnd自绘菜单背景色1", RGB(1, 2, 3));
    LoadMenuTheme(false);
    EXPECT_EQ(GetMenuTheme().background, RGB(250, 250, 250));
    LoadMenuTheme(true);
    EXPECT_EQ(GetMenuTheme().background, RGB(1, 2, 3));
}

TEST_F(MenuTest, WithoutItsCheckPictureAStylePaintsNothing)
{
    // A pixel inside the menu, away from the items' texts.
    const auto inside = [](const CMenuWnd& menu) {
        const platform::PixelBuffer shot = hl::CaptureWindow(menu.GetSafeHwnd());
        return shot.pixels.at(static_cast<size_t>(shot.width) * 3 + static_cast<size_t>(shot.width) - 4);
    };
    CMenuWnd painted;
    Add(painted, 1);
    painted.TrackPopup(owner.GetSafeHwnd(), 100, 100);
    hl::PumpUntilIdle();
    const auto background = inside(painted);
    CMenuWnd::CloseActiveMenu();

    // Style 0 needs the check mark; style 1 (the check boxes) does not.
    GetMenuTheme().checkMark.reset();
    CMenuWnd plain(0);
    Add(plain, 1);
    plain.TrackPopup(owner.GetSafeHwnd(), 100, 100);
    hl::PumpUntilIdle();
    EXPECT_NE(inside(plain), background);
    CMenuWnd::CloseActiveMenu();
    CMenuWnd boxes(1);
    Add(boxes, 1);
    boxes.TrackPopup(owner.GetSafeHwnd(), 100, 100);
    hl::PumpUntilIdle();
    EXPECT_EQ(inside(boxes), background);
}

TEST_F(MenuTest, SetCheckRepaintsAtOnce)
{
    CMenuWnd menu(1);
    Add(menu, 1, 24, 0, 0);
    menu.TrackPopup(owner.GetSafeHwnd(), 100, 100);
    hl::PumpUntilIdle();
    const platform::PixelBuffer before = hl::CaptureWindow(menu.GetSafeHwnd());
    menu.SetCheck(0, 1);
    const platform::PixelBuffer after = hl::CaptureWindow(menu.GetSafeHwnd());  // nothing pumped
    EXPECT_EQ(menu.GetItems()[0].checkState, 1);
    EXPECT_NE(before.pixels, after.pixels);
}

TEST_F(MenuTest, StyleZeroLooksAsKept)
{
    // An icon of the theme group "工具栏" (here the staged close picture).
    stage.theme->skins[L"工具栏"][L"画线"] = L"工具栏\\画线.png";
    stage.theme->bitmaps[L"工具栏\\画线.png"].reset(
        Gdiplus::Bitmap::FromFile((menutest::StagedProgramFolder() + L"/Skins/Default/Menu/close.png").c_str()));
    CMenuWnd menu(0);
    menu.AppendItem(0, L"K线图", 1, 0, false, 0, 24, 0, 1, 0, nullptr, L"F5");
    menu.AppendItem(0, L"画线", 6, 0, false, 0, 24, 0, 0, 0, L"画线", nullptr);
    menu.AppendItem(0, L"分时图", 2, 0, false, MenuItemClosable, 24, 0, 0, 0, nullptr, nullptr);
    menu.AppendItem(0, L"", 3, 0, false, MenuItemSeparator, 0, 0, 0, 0, nullptr, nullptr);
    menu.AppendItem(0, L"周期", 4, 0, true, 0, 24, 0, 0, 0, nullptr, nullptr);
    menu.AppendItem(4, L"日线", 41, 0, false, 0, 24, 0, 0, 0, nullptr, nullptr);
    menu.AppendItem(0, L"不可选", 5, 0, false, MenuItemDisabled, 24, 0, 0, 0, nullptr, nullptr);
    menu.TrackPopup(owner.GetSafeHwnd(), 100, 100);
    hl::PumpUntilIdle();
    Move(ItemPoint(menu, 2));  // highlighted, with its close button
    menutest::ExpectLikeKept(menu.GetSafeHwnd(), "menu_style0.png");
}

TEST_F(MenuTest, StyleOneLooksAsKept)
{
    CMenuWnd menu(1);
    menu.AppendItem(0, L"画线分析", 1, 0, false, 0, 24, 0, 0, 0, nullptr, nullptr);
    menu.AppendItem(0, L"周期", 2, 0, false, 0, 24, 0, 1, 0, nullptr, nullptr);
    menu.AppendItem(0, L"固定", 3, 0, false, 0, 24, 0, 2, 0, nullptr, nullptr);
    menu.AppendItem(0, L"钉住", 4, 0, false, 0, 24, 0, 1, 1, nullptr, nullptr);
    menu.AppendItem(0, L"无框", 5, 0, false, 0, 24, 0, MenuNoCheckBox, 0, nullptr, L"Ctrl+B");
    menu.AppendItem(0, L"更多", 6, 0, true, 0, 24, 0, 0, 0, nullptr, nullptr);
    menu.AppendItem(6, L"里面", 61, 0, false, 0, 24, 0, 0, 0, nullptr, nullptr);
    menu.TrackPopup(owner.GetSafeHwnd(), 100, 100);
    hl::PumpUntilIdle();
    Move(ItemPoint(menu, 0));
    menutest::ExpectLikeKept(menu.GetSafeHwnd(), "menu_style1.png");
}

}  // namespace
