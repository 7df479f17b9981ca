// A screen with the frame's own toolbar: made for the screen's number as the screen's child,
// laid out by the screen, re-armed by the screen when the pointer leaves it, and running its
// clicks without activating the main frame window.
#include "ScreenFixture.h"

#include "controls/SkinButton.h"
#include "frame/bars/DlgToolBar.h"
#include "frame/bars/ScreenToolBar.h"
#include "frame/main/WindowRegistry.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/panels/ToolbarCfg.h"

namespace screentest {
namespace {

class ScreenToolBar : public ScreenTest {
protected:
    ScreenToolBar()
    {
        ToolbarCfg::Release();
        install.Write("Cfg/UICfg/Toolbar.json",
                      R"({"SysCommandBtn": [ {"UID": 1, "Desc": "甲", "Call": "About", "Location": 3} ],
                          "FixButton": [ {"UID": 1, "Call": "About"} ]})");
        m_previous = SetScreenToolbarMaker(nullptr);
        InstallScreenToolBarMaker();
    }
    ~ScreenToolBar() override
    {
        SetScreenToolbarMaker(m_previous);
        ToolbarCfg::Release();
    }

    Handle<frametest::RecordingInstructSvc> instructions { stage.Add<frametest::RecordingInstructSvc>() };

private:
    ScreenToolbarMaker m_previous { nullptr };
};

TEST_F(ScreenToolBar, AScreensToolbarServesItsScreenAndIsRearmedWhenThePointerLeavesIt)
{
    CDlgFrameChild& screen = AddScreen(1201);
    auto* bar = dynamic_cast<CDlgToolBar*>(screen.GetToolbar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Screen(), 1201);
    EXPECT_EQ(::GetParent(bar->GetSafeHwnd()), screen.GetSafeHwnd());
    EXPECT_FALSE(bar->IsVertical()) << "the screen lays it out as a row";
    EXPECT_TRUE(::IsWindowVisible(bar->ExpandButton().GetSafeHwnd()));

    RECT place;
    bar->GetWindowRect(&place);
    const POINT inside { place.left + 40, place.top + 5 };
    hl::MouseMove(inside.x, inside.y);
    hl::PumpUntilIdle();
    hl::AdvanceClock(1000);
    hl::PumpUntilIdle();
    ASSERT_EQ(instructions->Named(L"ShowUserGuid").size(), 1u);

    // The screen sees the pointer outside its toolbar and re-arms it.
    hl::MouseMove(place.left + 40, place.bottom + 60);
    hl::PumpUntilIdle();
    hl::MouseMove(inside.x, inside.y);
    hl::PumpUntilIdle();
    hl::AdvanceClock(1000);
    hl::PumpUntilIdle();
    EXPECT_EQ(instructions->Named(L"ShowUserGuid").size(), 2u);

    instructions->executed.clear();
    ::SetActiveWindow(screen.GetSafeHwnd());
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(130, BN_CLICKED), 0);
    hl::PumpUntilIdle();
    ASSERT_EQ(instructions->Named(L"About").size(), 1u) << "the fixed button; the screen chose no buttons";
    EXPECT_TRUE(instructions->Named(L"About")[0].params.empty()) << "no host type on a screen";
    EXPECT_NE(::GetActiveWindow(), frame.GetSafeHwnd()) << "the main frame is activated only from the main screen";
}

TEST_F(ScreenToolBar, AClickOnAScreensToolbarMakesItsPageDesktopRecordItsFocusedWindow)
{
    WriteUserPage(1001, PageFile(Split(2, Leaf(Window(L"VekoReport")), Leaf(Window(L"VekoTrend"), 1))));
    CDlgFrameChild& screen = OpenScreen(L"1001");
    auto* bar = dynamic_cast<CDlgToolBar*>(screen.GetToolbar());
    ASSERT_NE(bar, nullptr);
    ContentWindowHolder* focused = screen.GetDesktop()->GetFocusedHolder();
    ASSERT_TRUE(focused);
    GetWindowRegistry().RegisterFocusWindow(L"CFC", nullptr);
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(130, BN_CLICKED), 0);
    hl::PumpUntilIdle();
    EXPECT_EQ(GetWindowRegistry().FindFocusWindow(L"CFC"), focused);
}

}  // namespace
}  // namespace screentest
