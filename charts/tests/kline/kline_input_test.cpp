#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RecordingServices.h"
#include "kline_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_input_test {

namespace hl = platform::headless;
using kline_world::TestWindow;

// The host window hands its input to the chart the way the element host does.
CKLineWindowSingleGraph*& RoutedWindow()
{
    static CKLineWindowSingleGraph* window = nullptr;
    return window;
}

LRESULT RouteToChart(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CKLineWindowSingleGraph* window = RoutedWindow();
    const bool mouse = message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
    if (window && (mouse || message == WM_KEYDOWN || message == WM_KEYUP)) {
        MSG msg {};
        msg.hwnd = hwnd;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        if (mouse) {
            msg.pt = { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
            ClientToScreen(hwnd, &msg.pt);
        } else {
            GetCursorPos(&msg.pt);
        }
        window->HandleMessage(&msg);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class KLineInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        properties = kline_world::World();
        saved = properties->settings;
        properties->settings.autoHideSubGraphs = false;
        properties->settings.viewRatios.clear();
        properties->settings.leftDrag = true;
        properties->settings.doubleClickCross = false;
        SetWindowLongPtrW(host.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RouteToChart));
        window = std::make_unique<TestWindow>(&host.record);
        window->ApplyDefaults();
        window->CreateGraphs();
        window->m_view.m_barWidth = 4;
        window->m_view.m_barGap = 1;
        window->m_view.m_totalBars = 1000;
        window->SetPos(0, 0, 400, 300);
        window->m_view.m_firstBar = 400;
        window->m_showGuideOnPress = false;
        RoutedWindow() = window.get();
        SetFocus(host.hwnd);
        hl::PumpUntilIdle();
    }
    void TearDown() override
    {
        const POINT s = Screen({ 390, 5 });
        hl::MouseUp(s.x, s.y);
        hl::MouseUp(s.x, s.y, 1);
        hl::PumpUntilIdle();
        RoutedWindow() = nullptr;
        ClipCursor(nullptr);
        window.reset();
        properties->settings = saved;
        hl::PumpUntilIdle();
    }
    // A point of the chart on the screen.
    static POINT Screen(POINT local) { return { local.x + 100, local.y + 100 }; }
    void Press(POINT local, int button = 0)
    {
        const POINT s = Screen(local);
        hl::MouseMove(s.x, s.y);
        hl::MouseDown(s.x, s.y, button);
        hl::PumpUntilIdle();
    }
    void MoveTo(POINT local)
    {
        const POINT s = Screen(local);
        hl::MouseMove(s.x, s.y);
        hl::PumpUntilIdle();
    }
    void Release(POINT local, int button = 0)
    {
        const POINT s = Screen(local);
        hl::MouseUp(s.x, s.y, button);
        hl::PumpUntilIdle();
    }
    void Key(int key)
    {
        hl::PressKey(key);
        hl::PumpUntilIdle();
    }

    CUIPropertyMgr* properties { nullptr };
    QuoteSettings saved;
    chartstest::HostWindow host { 100, 100 };
    kline_world::PartsScope parts;
    std::unique_ptr<TestWindow> window;
};

TEST_F(KLineInputTest, DragMovesByWholeBarsAndKeepsTheRest)
{
    // A pitch of 5 pixels: 4 pixels move nothing, 12 move two bars and keep 2 for the next.
    const POINT from { 200, 60 };
    Press(from);
    EXPECT_TRUE(window->m_leftDown);
    MoveTo({ 204, 60 });
    EXPECT_EQ(window->m_view.m_firstBar, 400);
    MoveTo({ 212, 60 });
    EXPECT_EQ(window->m_view.m_firstBar, 398);
    EXPECT_EQ(window->m_pressPoint.x, 210);
    MoveTo({ 215, 60 });
    EXPECT_EQ(window->m_view.m_firstBar, 397);
    // Back to the left shows newer bars.
    MoveTo({ 200, 60 });
    EXPECT_EQ(window->m_view.m_firstBar, 400);
    Release({ 200, 60 });
    EXPECT_FALSE(window->m_leftDown);
    EXPECT_EQ(window->m_dragging, 0);
    MoveTo({ 230, 60 });
    EXPECT_EQ(window->m_view.m_firstBar, 400);
}

TEST_F(KLineInputTest, RightDragWhenTheRightButtonDragsSwallowsTheRelease)
{
    properties->settings.leftDrag = false;
    Press({ 200, 60 }, 1);
    MoveTo({ 190, 60 });
    EXPECT_EQ(window->m_view.m_firstBar, 402);
    EXPECT_EQ(window->m_suppressRightUp, 1);
    Release({ 190, 60 }, 1);
    EXPECT_EQ(window->m_suppressRightUp, 0);
    EXPECT_FALSE(window->m_rightDown);
    // With the left button marking, a left drag moves nothing.
    Press({ 200, 60 });
    MoveTo({ 230, 60 });
    EXPECT_EQ(window->m_view.m_firstBar, 402);
}

TEST_F(KLineInputTest, DividerIsTakenWithinTwoPixels)
{
    const int top = window->m_panes[1].rect.top;
    struct Case {
        int offset;
        int divider;
    };
    for (const Case c : { Case { 2, 1 }, Case { -2, 1 }, Case { 3, -1 }, Case { -3, -1 } }) {
        window->m_dragDivider = -1;
        Press({ 200, top + c.offset });
        EXPECT_EQ(window->m_dragDivider, c.divider) << c.offset;
        if (c.divider > 0) {
            EXPECT_EQ(window->m_cursorKind, 5);
            RECT clip {};
            GetClipCursor(&clip);
            EXPECT_GT(clip.bottom - clip.top, 0);
        }
        window->m_dragDivider = -1;
        Release({ 200, top + c.offset });
    }
    // Dragged and released 10 pixels lower, the divider moves there (a click in the main
    // graph above showed the crosshair, whose release would only hide it).
    window->m_crossCursor.Show(false);
    Press({ 200, top + 1 });
    ASSERT_EQ(window->m_dragDivider, 1);
    // The cursor stays two title rows inside the two panes.
    MoveTo({ 200, window->m_panes[1].rect.bottom + 30 });
    EXPECT_EQ(window->m_mousePoint.y, window->m_panes[1].rect.bottom - 2 * window->m_titleHeight - 1);
    MoveTo({ 200, top + 11 });
    Release({ 200, top + 11 });
    EXPECT_EQ(window->m_dragDivider, -1);
    EXPECT_EQ(window->m_panes[1].rect.top, top + 11);
}

TEST_F(KLineInputTest, SubGraphButtonsStopAtTheLimits)
{
    window->ComputeViewButtons();
    const RECT add = window->m_addViewRect;
    const RECT remove = window->m_removeViewRect;
    ASSERT_GT(add.right - add.left, 0);
    ASSERT_GT(remove.right - remove.left, 0);
    const POINT addAt { (add.left + add.right) / 2, (add.top + add.bottom) / 2 };
    const POINT removeAt { (remove.left + remove.right) / 2, (remove.top + remove.bottom) / 2 };
    Press(addAt);
    Release(addAt);
    EXPECT_EQ(window->m_viewCount, 4);
    window->SetViewCount(6, 0);
    Press(addAt);
    Release(addAt);
    EXPECT_EQ(window->m_viewCount, 6);
    window->SetViewCount(1, 0);
    Press(removeAt);
    Release(removeAt);
    EXPECT_EQ(window->m_viewCount, 1);
    window->SetViewCount(2, 0);
    Press(removeAt);
    Release(removeAt);
    EXPECT_EQ(window->m_viewCount, 1);
}

TEST_F(KLineInputTest, FirstPressShowsTheGuideOnce)
{
    Veko::Utility::Handle<frametest::RecordingInstructSvc> instructs { new frametest::RecordingInstructSvc };
    kline_world::Stage()->stage.registry->RegisterAPI(instructs);
    window->m_showGuideOnPress = true;
    properties->settings.leftDrag = false;
    Press({ 200, 60 });
    Release({ 200, 60 });
    Press({ 210, 60 });
    Release({ 210, 60 });
    const auto guides = instructs->Named(L"ShowUserGuid");
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_EQ(guides[0].params.at(L"Name"), L"KLineHelp");
    EXPECT_EQ(guides[0].params.at(L"Type"), L"NoAnchor");
    kline_world::Stage()->stage.registry->UnregisterAPI(instructs);
}

TEST_F(KLineInputTest, DoubleClickOnASubGraphEnlargesAndTheNextRestores)
{
    ASSERT_GE(window->m_panes.size(), 3u);
    const RECT second = window->m_panes[2].rect;
    const int mainBottom = window->m_panes[0].rect.bottom;
    const POINT at { 200, (second.top + second.bottom) / 2 };
    // The host's class takes no double clicks: the message comes as the element host gives it.
    const MSG dbl = host.Message(WM_LBUTTONDBLCLK, at);
    window->HandleMessage(&dbl);
    EXPECT_TRUE(KLineSubGraphMaximised());
    EXPECT_EQ(window->m_panes[2].rect.top, mainBottom);
    EXPECT_EQ(window->m_panes[1].rect.bottom - window->m_panes[1].rect.top, 0);
    // Another K-line window's sub-graph restores, as the flag is shared.
    TestWindow other(&host.record);
    other.ApplyDefaults();
    other.CreateGraphs();
    other.SetPos(0, 0, 400, 300);
    RoutedWindow() = &other;
    const MSG onOther = host.Message(WM_LBUTTONDBLCLK, { 200, (other.m_panes[1].rect.top + other.m_panes[1].rect.bottom) / 2 });
    other.HandleMessage(&onOther);
    EXPECT_FALSE(KLineSubGraphMaximised());
    EXPECT_GT(other.m_panes[1].rect.bottom - other.m_panes[1].rect.top, 0);
    RoutedWindow() = window.get();
}

TEST_F(KLineInputTest, KeysZoomStepAndEscape)
{
    const int slots = window->m_view.m_barSlots;
    Key(VK_UP);
    EXPECT_LT(window->m_view.m_barSlots, slots);
    Key(VK_DOWN);
    EXPECT_EQ(window->m_view.m_barSlots, slots);
    // Esc with nothing to do answers 0 and frees the cursor.
    const RECT box { 0, 0, 10, 10 };
    ClipCursor(&box);
    EXPECT_EQ(window->OnKeyDown(VK_ESCAPE, 1, 0), 0);
    RECT clip {};
    GetClipCursor(&clip);
    EXPECT_GT(clip.right - clip.left, 10);
    // Enter shows the crosshair, Esc hides it again.
    Key(VK_RETURN);
    EXPECT_TRUE(window->m_crossCursor.m_shown);
    Key(VK_ESCAPE);
    EXPECT_FALSE(window->m_crossCursor.m_shown);
    EXPECT_EQ(window->OnKeyDown('Q', 1, 0), 0);
}

TEST_F(KLineInputTest, ManyKeysAndZoomsPastTheLimitsStayInside)
{
    for (int i = 0; i < 1000; ++i) window->OnKeyDown(VK_UP, 1, 0);
    EXPECT_GE(window->m_view.m_barSlots, 4);
    for (int i = 0; i < 1000; ++i) window->OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_GT(window->m_view.m_barSlots, 4);
    for (int i = 0; i < 1000; ++i) window->OnKeyDown(VK_LEFT, 1, 0);
    for (int i = 0; i < 1000; ++i) window->OnKeyDown(VK_RIGHT, 1, 0);
    EXPECT_GE(window->m_view.m_firstBar, 0);
    EXPECT_LE(window->m_view.m_firstBar, window->m_view.m_totalBars);
    // Without bars neither a drag nor a double click does anything harmful.
    window->m_view.m_totalBars = 0;
    Press({ 200, 60 });
    MoveTo({ 260, 60 });
    Release({ 260, 60 });
    window->OnLButtonDblClk(0, { 200, 60 });
    SUCCEED();
}

TEST_F(KLineInputTest, DragModeLetsTheLeftButtonDragTheMainGraph)
{
    properties->settings.leftDrag = false;
    window->ToggleDragMode();
    ASSERT_TRUE(KLineWindowMouseDragMode());
    Press({ 200, 60 });
    EXPECT_EQ(window->m_cursorKind, 8);
    MoveTo({ 210, 60 });
    EXPECT_EQ(window->m_view.m_firstBar, 398);
    Release({ 210, 60 });
    window->ToggleDragMode();
    EXPECT_FALSE(KLineWindowMouseDragMode());
    // Off again, the left button marks and moves nothing.
    Press({ 200, 60 });
    MoveTo({ 230, 60 });
    EXPECT_EQ(window->m_view.m_firstBar, 398);
    Release({ 230, 60 });
}

}  // namespace kline_input_test
