/*
 * Checks how the shared menu pictures load, how wide an item is measured and what a menu paints.
 * Two tests compare a captured menu with a kept image; another takes a picture away and looks for
 * the background colour. Pictures and font are static in CMenuWnd2, so a test that changes them
 * has to put them back for the next one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "menu_fixture.h"
#include "platform/gdiplus.h"
#include "veko_scratch_folder.h"

using namespace menutest;


TEST_F(MenuTest, TheShippedPicturesLoadAndTheFirstFolderWins)
{
    ASSERT_NE(ProbeMenu::m_pImage, nullptr);
    ASSERT_NE(ProbeMenu::m_pImage_SubMenuFlag, nullptr);
    ASSERT_NE(ProbeMenu::m_pImage_GFlag, nullptr);
    ASSERT_NE(ProbeMenu::m_pImage_CloseFlag, nullptr);
    ASSERT_NE(ProbeMenu::m_pImage_GD, nullptr);
    EXPECT_EQ(ProbeMenu::m_pImage->GetWidth() % 3, 0u);
    EXPECT_EQ(ProbeMenu::m_pImage_GD->GetWidth() % 2, 0u);

    // SetUp has already loaded the pictures, so an unchanged pointer proves that the later calls
    // did not replace the bitmap.
    Gdiplus::Bitmap* const kept = ProbeMenu::m_pImage;
    const vekotest::ScratchFolder skin(std::filesystem::temp_directory_path(), "menu_other_skin");
    const std::filesystem::path& other = skin.Path();
    ASSERT_FALSE(other.empty());
    std::filesystem::create_directories(other / "菜单");
    // Puts a real PNG under the picture's name, so the second folder is passed over because
    // pictures are already loaded and not because its file is missing.
    std::filesystem::copy_file(std::filesystem::path(MENU_PICTURES_DIR) / "菜单" / "对勾.png", other / "菜单" / "复选框.png",
                               std::filesystem::copy_options::overwrite_existing);
    CMenuWnd2::SetCheckPNGFile(other.wstring().c_str());
    EXPECT_EQ(ProbeMenu::m_pImage, kept);

    // Too long a folder, or one without the pictures, loads nothing (and breaks nothing).
    CMenuWnd2::SetCheckPNGFile(std::wstring(300, L'x').c_str());
    CMenuWnd2::SetCheckPNGFile(L"/no/such/folder");
    CMenuWnd2::SetCheckPNGFile(nullptr);
    EXPECT_EQ(ProbeMenu::m_pImage, kept);
}

TEST_F(MenuTest, TheItemWidthAddsRoomForMarksAndArrows)
{
    ProbeMenu menu;
    CMenuWnd2::SetFont(L"Tahoma", 14);
    const SIZE wide = menu.GetMenuItemWidth(L"WWWWWWWW");
    const SIZE empty = menu.GetMenuItemWidth(L"");
    // Empty text adds nothing, so 55 is the fixed room alone; wider text comes on top of it.
    EXPECT_EQ(empty.cx, 55);  // at 96 DPI
    EXPECT_GT(wide.cx, 55);
    // The font is shared by all menus, so the same text measures wider at once, without a new
    // menu.
    CMenuWnd2::SetFont(L"Tahoma", 28);
    EXPECT_GT(menu.GetMenuItemWidth(L"WWWWWWWW").cx, wide.cx);
    CMenuWnd2::SetFont(L"Tahoma", 14);
}

TEST_F(MenuTest, ANormalMenuMatchesTheKeptImage)
{
    ProbeMenu menu;
    menu.SetMenuEvent(OnClick, OnNotify, OnOption);
    // The rows differ in check state (1, 0, 2), close button, separator and sub-menu, so one
    // picture covers these ways of painting.
    menu.AddMenu(0, L"自选股", 1, 0, Menuw_Command, 0, 26, 170, 1);
    menu.AddMenu(0, L"Close me", 2, 0, Menuw_Command, MenuItemCloseButton, 26, 170, 0);
    menu.AddMenu(0, L"", 3, 0, Menuw_Command, MenuItemSeparator);
    menu.AddMenu(0, L"板块", 4, 0, Menuw_SubMenu, 0, 26, 170, 0, 0, L"no bar");
    // Parent 4 must exist already, since an unknown parent id adds nothing.
    menu.AddMenu(4, L"deep", 5, 0, Menuw_Command, 0, 26);
    menu.AddMenu(0, L"Fixed", 6, 0, Menuw_Command, 0, 26, 170, 2, 0, L"a|b|c");
    menu.PopupMenu(POINT { 40, 40 }, &owner);
    hl::PumpUntilIdle();
    // Hovering item 1 makes its painting place the close button. The check on rcButton below
    // confirms that before the pictures are compared.
    const POINT over = menu.ItemPoint(1);
    hl::MouseMove(over.x, over.y);
    hl::PumpUntilIdle();
    EXPECT_LT(menu.Item(1).rcButton.left, menu.Item(1).rcButton.right);
    ExpectLikeKept(menu.Hwnd(), "menu_normal.png");
}

TEST_F(MenuTest, ACheckMenuMatchesTheKeptImage)
{
    // The argument 1 makes a check menu; the items then show check states 0, 1, 2 and 255, the
    // last without a box.
    ProbeMenu menu(1);
    menu.AddMenu(0, L"Unticked", 1, 0, Menuw_Command, 0, 26, 170, 0);
    menu.AddMenu(0, L"Ticked", 2, 0, Menuw_Command, 0, 26, 170, 1);
    menu.AddMenu(0, L"Fixed", 3, 0, Menuw_Command, 0, 26, 170, 2);
    menu.AddMenu(0, L"No box", 4, 0, Menuw_Command, 0, 26, 170, 255);
    menu.AddMenu(0, L"Pinned", 5, 0, Menuw_Command, 0, 26, 170, 1, 1);
    menu.PopupMenu(POINT { 40, 40 }, &owner);
    ExpectLikeKept(menu.Hwnd(), "menu_check.png");
}

TEST_F(MenuTest, WithoutItsKeyPictureAMenuPaintsNothingButStillCloses)
{
    // The bitmap is borrowed, not freed: the static pointer is put back once the menu has closed.
    Gdiplus::Bitmap* const mark = ProbeMenu::m_pImage_GFlag;
    ProbeMenu::m_pImage_GFlag = nullptr;
    ProbeMenu menu;
    menu.SetMenuEvent(OnClick, OnNotify, OnOption);
    menu.AddMenu(0, L"a", 1, 0, Menuw_Command, 0, 26, 120);
    menu.PopupMenu(POINT { 40, 40 }, &owner);
    hl::PumpUntilIdle();
    const platform::PixelBuffer shot = hl::CaptureWindow(menu.Hwnd());
    // With an empty capture the pixel loop would run zero times and prove nothing.
    ASSERT_FALSE(shot.empty());
    // Nothing of the menu's own colours was drawn.
    for (std::uint32_t px : shot.pixels) EXPECT_NE(px & 0xFFFFFF, 0xFAFAFAu);
    Click(POINT { 800, 800 });
    EXPECT_EQ(CMenuWnd2::GetCurMenu(), nullptr);
    ProbeMenu::m_pImage_GFlag = mark;
}
