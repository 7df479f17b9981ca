// The second owner-drawn list at 144 DPI: the new look's rows and title grow with the screen,
// the check-box placeholder column's record is scaled while the view keeps 30.
#include "owner_draw_list2_fixture.h"

namespace {

class HighDpiScreen : public testing::Environment {
public:
    void SetUp() override
    {
        setenv("VEKO_HEADLESS", "1", 1);
        platform::headless::SetScreenDpi(144);
    }
};
const auto* const g_screen = testing::AddGlobalTestEnvironment(new HighDpiScreen);

using OwnerList2Scaled = liststest::OwnerList2Host;

TEST_F(OwnerList2Scaled, TheNewLookScalesRowsAndTitle)
{
    parent.generation = 1;
    CVkOwnerDrawList2 list;
    Make(list);
    EXPECT_EQ(list.GetItemHeight(0), 45);
    EXPECT_EQ(list.GetTitleHight(), 39);
}

TEST_F(OwnerList2Scaled, TheOldLookScalesTheDefaultHeights)
{
    CVkOwnerDrawList2 list;
    Make(list);
    // 22 scaled and rounded (33), then scaled again by the vertical factor and truncated.
    EXPECT_EQ(list.GetItemHeight(0), 49);
    EXPECT_EQ(list.GetTitleHight(), 49);
    list.SetFirstColumCheckBoxType(true);
    list.AddColumn(L"代码", 70, DT_LEFT, DT_LEFT);
    EXPECT_EQ(list.GetView()->m_arrWidths[0], 30) << "the view keeps the unscaled width";
    EXPECT_EQ(list.GetColumnWidthRecord(0), 45);
}

}  // namespace
