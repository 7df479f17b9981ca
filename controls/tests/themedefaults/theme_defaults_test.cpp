// The theme store's first load in a process, before any theme changed its values: a program of
// its own, since every other test of the store leaves its values changed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "FakeTheme.h"
#include "controls/VKTCtrlConfig.h"
#include "sdk/core/Exception.h"

using C = CVKTCtrlConfig;

TEST(ThemeStore, WithoutThemeServiceLoadKeepsDefaultsAndReloadColorRaises)
{
    setenv("VEKO_HEADLESS", "1", 1);
    uitest::ContainerStage stage;
    stage.AddRegistry();
    EXPECT_EQ(C::m_strCurrentTheme, L"black");
    C::Load();
    EXPECT_EQ(C::m_sclrBackGround, RGB(255, 255, 255));
    EXPECT_EQ(C::m_sclrStaticBkColor, RGB(255, 255, 255));
    EXPECT_EQ(C::m_sclrTextFocus, RGB(0, 0, 0));
    EXPECT_EQ(C::m_clrBtnBuy, RGB(0, 0, 0));
    EXPECT_EQ(C::m_siListRowHeight, 23);
    EXPECT_EQ(C::m_siListRowHeightSmall, 23);
    EXPECT_EQ(C::m_siScrollSize, 15);
    EXPECT_EQ(C::m_BkColor, RGB(243, 242, 247));
    EXPECT_FALSE(C::m_shListHeader);
    EXPECT_FALSE(C::m_shScrollArrow[3][2]);
    EXPECT_FALSE(C::m_shRadio[1][3]);
    EXPECT_FALSE(C::m_shCheck_s[0][0]);
    EXPECT_FALSE(C::m_fontFiveRangeText);
    EXPECT_TRUE(C::m_shfDefaultCW) << "the unconditional fonts exist even without entries";
    EXPECT_TRUE(C::m_shbBackGround);
    EXPECT_TRUE(C::m_strSub.empty());

    EXPECT_THROW(C::ReloadColor(), Veko::Utility::NullHandleException);
    EXPECT_EQ(C::m_strCurrentTheme, L"black");
    EXPECT_EQ(C::m_sclrBackGround, RGB(255, 255, 255));
}
