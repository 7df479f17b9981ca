/*
 * Checks the sets of pictures, colours and fonts in CVKTCtrlConfig that load at the first getter
 * call and then stay until released. The fixture writes small PNG files into a temporary folder
 * and enters them in the fake theme. Each picture of a test has its own width, so the width of a
 * returned bitmap tells which entry was picked. Theme entries must be in place before the first
 * getter of a set, since later ones go unseen while the set is loaded.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "FakeTheme.h"
#include "controls/VKTCtrlConfig.h"
#include "platform/atlimage.h"

using C = CVKTCtrlConfig;

namespace {

// The sets are the process's: each test begins and ends with none loaded, whatever ran before.
class LazySets : public testing::Test {
protected:
    void SetUp() override
    {
        ReleaseEverySet();
        setenv("VEKO_HEADLESS", "1", 1);
        stage.AddRegistry();
        stage.AddTheme();
        m_folder = std::filesystem::temp_directory_path() /
                   ("lazysets-" + std::to_string(::getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
        // The theme holds bare file names, so the folder must end in a separator.
        stage.theme->skinPath = m_folder.wstring() + L"/";
    }
    void TearDown() override
    {
        ReleaseEverySet();
        std::filesystem::remove_all(m_folder);
    }
    static void ReleaseEverySet()
    {
        C::ReleaseScrollbar();
        C::ReleaseDropList();
        C::ReleaseTabCtrl();
        C::ReleaseGrid();
        C::ReleaseTitleStatic();
    }

    // A picture `width` wide and `height` high under the entry, its width telling it apart.
    void AddImage(const std::wstring& entry, int width, int height = 2)
    {
        CImage image;
        image.Create(width, height, 32);
        // The counter gives each picture a new file name, 1.png, 2.png and so on, so entries never
        // share a file.
        const std::wstring file = std::to_wstring(++m_files) + L".png";
        ASSERT_EQ(image.Save((m_folder.wstring() + L"/" + file).c_str()), S_OK);
        stage.theme->skins[L"交易"][entry] = file;
    }

    static int Width(HBITMAP bitmap)
    {
        // A null handle gives 0, which no picture added here has as its width.
        BITMAP info {};
        return bitmap && GetObjectW(bitmap, sizeof(info), &info) ? info.bmWidth : 0;
    }

    uitest::ContainerStage stage;

private:
    std::filesystem::path m_folder;
    int m_files { 0 };
};

}  // namespace

TEST_F(LazySets, ScrollBarPartsByPartAndState)
{
    // The order matters: index i in this list is part i + 1 for the getter, with width 10 + i in
    // the normal state and 20 + i in the hover state.
    const wchar_t* const horizontal[] = { L"水平滚动条左键", L"水平滚动条中键左侧", L"水平滚动条中键",
                                          L"水平滚动条中键中侧", L"水平滚动条右键", L"水平滚动条中键右侧" };
    for (int i = 0; i < 6; ++i) {
        AddImage(std::wstring(horizontal[i]) + L"-正常态", 10 + i, 7);
        AddImage(std::wstring(horizontal[i]) + L"-悬浮态", 20 + i);
    }
    AddImage(L"水平滚动条背景", 30);
    AddImage(L"垂直滚动条中键下侧-正常态", 41);
    AddImage(L"垂直滚动条背景", 40);

    // Part 4 is index 3 and state 2 is hover, hence 20 + 3 = 23.
    EXPECT_EQ(Width(C::GetHScrollBmp(4, 2)), 23) << "水平滚动条中键中侧-悬浮态";
    EXPECT_EQ(Width(C::GetHScrollBmp(6, 0)), 15) << "水平滚动条中键右侧-正常态";
    EXPECT_EQ(Width(C::GetHScrollBmp(1, 1)), 10) << "any state but 2 is normal";
    EXPECT_EQ(Width(C::GetHScrollBmp(3, 2)), 22);
    // Part 7 is the background, which has one picture for all states.
    EXPECT_EQ(Width(C::GetHScrollBmp(7, 0)), 30);
    EXPECT_EQ(Width(C::GetHScrollBmp(7, 2)), 30);
    EXPECT_EQ(Width(C::GetVScrollBmp(6, 0)), 41);
    EXPECT_EQ(Width(C::GetVScrollBmp(7, 2)), 40);
    // Part numbers outside 1 to 7 give null.
    EXPECT_FALSE(C::GetVScrollBmp(8, 0));
    EXPECT_FALSE(C::GetHScrollBmp(0, 0));
    EXPECT_FALSE(C::GetVScrollBmp(1, 0)) << "no entry";
    // The normal pictures were made 7 high and the hover ones 2, so the 7 shows which of them is
    // measured.
    EXPECT_EQ(C::GetScrollWidth(), 7) << "the height of the left button's normal image";
}

TEST_F(LazySets, ReleasedScrollBarsEmptyAndReloadOnTheNextGetter)
{
    EXPECT_EQ(C::GetScrollWidth(), 0) << "no \"水平滚动条左键-正常态\"";
    // The set counts as loaded even though no picture was found, which is why the entry added next
    // has no effect until a release.
    EXPECT_EQ(C::m_bInitScroll, 1);
    AddImage(L"水平滚动条左键-正常态", 5, 9);
    EXPECT_EQ(C::GetScrollWidth(), 0) << "loaded once; a theme change does not reload";

    C::ReleaseScrollbar();
    EXPECT_EQ(C::m_bInitScroll, 0);
    EXPECT_FALSE(C::m_HScrollBarBmp_L_Nor);
    EXPECT_EQ(C::GetScrollWidth(), 9);
    ASSERT_TRUE(C::m_HScrollBarBmp_L_Nor);
    C::ReleaseScrollbar();
    EXPECT_FALSE(C::m_HScrollBarBmp_L_Nor);
    // This release follows a real load, so it shows that giving up the handle leaves the picture
    // usable for the next load.
    EXPECT_EQ(C::GetScrollWidth(), 9) << "the cached image came back whole";
}

TEST_F(LazySets, SecondInitialiserCallChangesNothing)
{
    stage.theme->items[L"Color"][L"交易下拉列表文字色-选中态"] = { { L"Color", L"0x010203" } };
    stage.theme->items[L"Color"][L"交易下拉列表背景色-选中态"] = { { L"Color", L"0x040506" } };
    // This getter loads the set, so both colours must be in the theme by now.
    EXPECT_EQ(C::GetPopListClr_bk(), RGB(1, 2, 3)) << "the selected text colour";
    EXPECT_EQ(C::GetPopListBkClr_bk(), RGB(4, 5, 6));
    EXPECT_TRUE(C::GetPopListFont());
    EXPECT_GT(C::GetPopListFontH(), 0);

    stage.theme->items[L"Color"][L"交易下拉列表文字色-选中态"] = { { L"Color", L"0x0A0B0C" } };
    // A direct call answers 1 but keeps 0x010203, although the theme now says 0x0A0B0C.
    EXPECT_EQ(C::InitPopList(), 1);
    EXPECT_EQ(C::GetPopListClr_bk(), RGB(1, 2, 3));
}

TEST_F(LazySets, TabsGridDropListAndTitleDefaults)
{
    // Reading the members directly loads nothing, so they still show 8. The first tab getter below
    // loads the set, after which they are 13 and 26.
    EXPECT_EQ(C::m_TabSpinWidth, 8);
    EXPECT_EQ(C::m_TabSpinHeight, 8);
    stage.theme->items[L"Color"][L"期权批量交易标签文字色-正常态"] = { { L"Color", L"0x0000FF" } };
    stage.theme->items[L"Color"][L"期权批量交易标签文字色-选中态"] = { { L"Color", L"0x00FF00" } };
    // State 3 is the normal text colour and state 4 the selected one.
    EXPECT_EQ(C::GetTabTxtColor(3), RGB(0, 0, 255));
    EXPECT_EQ(C::GetTabTxtColor(4), RGB(0, 255, 0));
    EXPECT_EQ(C::GetTabTxtColor_Rect(4), RGB(0, 255, 0));
    EXPECT_EQ(C::GetTabSpinWidth(), 13);
    EXPECT_EQ(C::m_TabSpinHeight, 26);
    EXPECT_EQ(C::GetTabItemHeight(), 42);
    EXPECT_FALSE(C::GetTabSpinIcon_left(1));
    EXPECT_GT(C::GetTabFontHeight(), 0);

    // This getter loads the grid set first; otherwise a later load could replace the bitmaps put
    // in by hand below.
    EXPECT_EQ(C::GetGridBtnHeight(), 16);
    EXPECT_EQ(C::GetGridDropIconSize().cx, 8);
    EXPECT_EQ(C::GetGridDropIconSize().cy, 8);
    HBITMAP images[4];
    for (HBITMAP& image : images) image = CreateBitmap(1, 1, 1, 32, nullptr);
    C::m_GridCheckImg = images[0];
    C::m_GridCheckImg_ck = images[1];
    C::m_GridCheckImg_dis = images[2];
    C::m_GridCheckImg_ck_dis = images[3];
    // Bit 0 of the flags means checked and bit 1 disabled, so 3 picks the picture that is both.
    for (int flags = 0; flags < 4; ++flags) EXPECT_EQ(C::GetGridCheckImg(flags), images[flags]) << flags;
    C::ReleaseGrid();
    EXPECT_FALSE(C::m_GridCheckImg_ck_dis);
    EXPECT_FALSE(C::m_fntGrid);
    EXPECT_FALSE(C::m_InitGrid);

    // Without entries the pictures are missing, with width 0 and a null icon, but the fixed sizes
    // 21 and 23 still hold.
    EXPECT_EQ(C::GetDropListBmpW(), 0);
    EXPECT_FALSE(C::GetDropListIconL(2));
    EXPECT_EQ(C::GetDropListH(), 21);
    EXPECT_EQ(C::GetDropListIconW_R(), 23);
    C::ReleaseDropList();
    EXPECT_FALSE(C::m_dropListFont);

    // The title font is made even though the theme has no entry for it, and the release clears
    // both the font and the loaded mark.
    EXPECT_TRUE(C::GetTitleStaticFont());
    C::ReleaseTitleStatic();
    EXPECT_FALSE(C::m_TitleStaticFont);
    EXPECT_FALSE(C::m_bInitTitleStatic);
    C::ReleaseTabCtrl();
    EXPECT_FALSE(C::m_TabFont);
}
