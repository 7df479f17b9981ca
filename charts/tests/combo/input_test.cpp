// The multi-stock window's input: the hover tracker's mouse-leave messages, the order in which
// mouse messages and keys are offered to the cells, and what is not passed on.
#include <gtest/gtest.h>

#include "combo_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace input_test {

using combo_world::ComboTest;
using combo_world::Member;
using combo_world::WindowHandle;
using frametest::WindowScript;
using zrgraph::ComboMouseMoveHandle;
namespace hl = platform::headless;

class InputTest : public ComboTest {
protected:
    // Four cells with panels of 180 pixels on the right in (0, 0, 800, 618): cell 0's chart is
    // (1, 19)-(219, 317), its panel (220, 19)-(399, 317).
    combo_world::TestedCombo& Grid()
    {
        Options(Member(L"MultiVekoTrend", 4));
        auto& made = MakeWithCells({ { L"Type", L"MultiVekoTrend" } });
        made.Move(0, 0, 800, 618);
        Kit().ClearCalls();
        return made;
    }
    std::wstring Name(const WindowHandle& window) { return Recorded(window)->GetName(); }
    std::vector<std::wstring> Names(std::initializer_list<WindowHandle> windows)
    {
        std::vector<std::wstring> names;
        for (const WindowHandle& window : windows) names.push_back(Name(window));
        return names;
    }
    int Hover(combo_world::TestedCombo& made, UINT message, int x, int y)
    {
        const MSG msg = HostMsg(message, x, y);
        return made.m_mouseMoveHandle.HandleMouse(&msg);
    }
};

TEST_F(InputTest, MovingBetweenCellWindowsSendsTheWindowLeftOneMouseLeaveAndAGapSendsNothing)
{
    auto& made = Grid();
    const auto& cell0 = made.m_cells[0];
    const auto& cell1 = made.m_cells[1];
    EXPECT_EQ(Hover(made, WM_MOUSEMOVE, 50, 100), 1);
    EXPECT_EQ(Hover(made, WM_MOUSEMOVE, 60, 120), 1);
    EXPECT_TRUE(Offered(WM_MOUSELEAVE).empty());

    // Into its own panel.
    EXPECT_EQ(Hover(made, WM_MOUSEMOVE, 300, 100), 1);
    EXPECT_EQ(Offered(WM_MOUSELEAVE), Names({ cell0.chart }));
    EXPECT_EQ(made.m_mouseMoveHandle.GetHoverPart(), ComboMouseMoveHandle::InfoPart);

    // The gap between chart and panel: the panel stays hovered.
    Kit().ClearCalls();
    EXPECT_EQ(Hover(made, WM_MOUSEMOVE, 219, 100), 0);
    EXPECT_TRUE(Offered(WM_MOUSELEAVE).empty());
    EXPECT_EQ(made.m_mouseMoveHandle.GetHoverIndex(), 0);

    // The leave comes with the next window entered, then with the host's own leave.
    EXPECT_EQ(Hover(made, WM_MOUSEMOVE, 500, 100), 1);
    EXPECT_EQ(Offered(WM_MOUSELEAVE), Names({ cell0.info }));
    Kit().ClearCalls();
    EXPECT_EQ(Hover(made, WM_MOUSELEAVE, 0, 0), 0);
    EXPECT_EQ(Offered(WM_MOUSELEAVE), Names({ cell1.chart }));
    EXPECT_EQ(made.m_mouseMoveHandle.GetHoverIndex(), -1);
    EXPECT_EQ(made.m_mouseMoveHandle.GetHoverPart(), ComboMouseMoveHandle::NoPart);
}

TEST_F(InputTest, AStaleHoverIsDroppedSilentlyAndAPanelOverItsChartIsTheOneHovered)
{
    auto& made = Grid();
    EXPECT_EQ(Hover(made, WM_MOUSEMOVE, 500, 400), 1);
    EXPECT_EQ(made.m_mouseMoveHandle.GetHoverIndex(), 3);
    const auto kept = made.m_cells;
    made.m_cells.resize(2);
    EXPECT_EQ(Hover(made, WM_MOUSELEAVE, 0, 0), 0);
    EXPECT_TRUE(Offered(WM_MOUSELEAVE).empty());
    made.m_cells = kept;

    made.m_cells[0].info->Move(1, 19, 218, 298);
    EXPECT_EQ(Hover(made, WM_MOUSEMOVE, 50, 100), 1);
    EXPECT_EQ(made.m_mouseMoveHandle.GetHoverPart(), ComboMouseMoveHandle::InfoPart);
    // Without cells nothing is hovered.
    made.m_cells.clear();
    EXPECT_EQ(Hover(made, WM_MOUSEMOVE, 50, 100), 0);
    made.m_cells = kept;
}

TEST_F(InputTest, TheRoutingTellsTheTrackerToo)
{
    auto& made = Grid();
    MSG move = HostMsg(WM_MOUSEMOVE, 50, 100);
    made.PreTranslateMessage(&move);
    move = HostMsg(WM_MOUSEMOVE, 500, 100);
    made.PreTranslateMessage(&move);
    EXPECT_EQ(Offered(WM_MOUSELEAVE), Names({ made.m_cells[0].chart }));
}

TEST_F(InputTest, AClickInAPanelGoesToThePanelThenTheActiveCellThenEveryOtherCell)
{
    auto& made = Grid();
    made.m_activeCell = 2;
    MSG click = HostMsg(WM_LBUTTONDOWN, 300, 100);
    EXPECT_FALSE(made.PreTranslateMessage(&click));
    const auto& c = made.m_cells;
    EXPECT_EQ(Offered(WM_LBUTTONDOWN), Names({ c[0].info, c[2].info, c[2].chart, c[0].info, c[0].chart, c[1].info,
                                                c[1].chart, c[3].info, c[3].chart }));

    // A chart under the point comes right after the panel when both hold it.
    Kit().ClearCalls();
    c[0].info->Move(1, 19, 218, 298);
    click = HostMsg(WM_LBUTTONUP, 50, 100);
    made.m_activeCell = -1;
    EXPECT_FALSE(made.PreTranslateMessage(&click));
    EXPECT_EQ(Offered(WM_LBUTTONUP), Names({ c[0].info, c[0].chart }));
}

TEST_F(InputTest, APanelThatTakesTheClickEndsTheRouting)
{
    WindowScript takes;
    takes.preTranslateAnswer = 1;
    Script(L"ItemInfo", takes);
    auto& made = Grid();
    made.m_activeCell = 1;
    MSG click = HostMsg(WM_RBUTTONDOWN, 300, 100);
    EXPECT_TRUE(made.PreTranslateMessage(&click));
    EXPECT_EQ(Offered(WM_RBUTTONDOWN), Names({ made.m_cells[0].info }));
}

TEST_F(InputTest, UpAndDownGoToEveryChartAndAreConsumedEvenWithoutCells)
{
    auto& made = Grid();
    MSG up = HostMsg(WM_KEYDOWN, 0, 0, VK_UP);
    EXPECT_TRUE(made.PreTranslateMessage(&up));
    const auto& c = made.m_cells;
    EXPECT_EQ(Offered(WM_KEYDOWN), Names({ c[0].chart, c[1].chart, c[2].chart, c[3].chart }));
    made.PreDestroy({});

    auto& empty = Make({});
    MSG down = HostMsg(WM_KEYDOWN, 0, 0, VK_DOWN);
    EXPECT_TRUE(empty.PreTranslateMessage(&up));
    EXPECT_TRUE(empty.PreTranslateMessage(&down));
}

TEST_F(InputTest, LeftAndRightAndKeyUpsGoToTheActiveChartFirst)
{
    WindowScript takes;
    takes.preTranslateAnswer = 1;
    Script(L"KLineChart", takes);
    auto& made = Grid();
    // No active cell: nothing to forward to.
    MSG left = HostMsg(WM_KEYDOWN, 0, 0, VK_LEFT);
    EXPECT_FALSE(made.ForwardToActiveCell(&left));
    made.m_activeCell = 1;
    EXPECT_FALSE(made.ForwardToActiveCell(&left));

    // A key the active chart does not take goes on to the active cell's windows and the others.
    Kit().ClearCalls();
    EXPECT_FALSE(made.PreTranslateMessage(&left));
    const auto offered = Offered(WM_KEYDOWN);
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.front(), Name(made.m_cells[1].chart));

    // The page key-ups are the window's own; the Up key-up is not and goes on.
    Kit().ClearCalls();
    MSG pageUp = HostMsg(WM_KEYUP, 0, 0, VK_PRIOR);
    EXPECT_TRUE(made.PreTranslateMessage(&pageUp));
    EXPECT_TRUE(Offered(WM_KEYUP).empty());
    MSG up = HostMsg(WM_KEYUP, 0, 0, VK_UP);
    EXPECT_FALSE(made.PreTranslateMessage(&up));
    ASSERT_FALSE(Offered(WM_KEYUP).empty());
    EXPECT_EQ(Offered(WM_KEYUP).front(), Name(made.m_cells[1].chart));

    // A chart that takes keys.
    ASSERT_TRUE(made.CreateCells({ { L"Left", L"KLineChart" }, { L"Right", L"ItemInfo" } }));
    Kit().ClearCalls();
    EXPECT_TRUE(made.ForwardToActiveCell(&left));
    EXPECT_TRUE(made.PreTranslateMessage(&left));
    EXPECT_EQ(Offered(WM_KEYDOWN), Names({ made.m_cells[1].chart, made.m_cells[1].chart }));
    Kit().ClearCalls();
    MSG keyUp = HostMsg(WM_KEYUP, 0, 0, 'A');
    EXPECT_TRUE(made.PreTranslateMessage(&keyUp));
    EXPECT_EQ(Offered(WM_KEYUP), Names({ made.m_cells[1].chart }));
}

TEST_F(InputTest, MessagesForOtherWindowsReachNoCellAndTheBarsGoToTheBar)
{
    auto& made = Grid();
    made.m_activeCell = 0;
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxDefaultWndClass(), L"other", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
    MSG click = HostMsg(WM_LBUTTONDOWN, 50, 100);
    click.hwnd = other.GetSafeHwnd();
    EXPECT_FALSE(made.PreTranslateMessage(&click));
    // The bar's own answer: a dialog takes the messages of its window.
    click.hwnd = made.GetHandle();
    MSG copy = click;
    const BOOL barAnswer = made.m_pButtonBar->PreTranslateMessage(&copy);
    EXPECT_EQ(made.PreTranslateMessage(&click), barAnswer);
    EXPECT_TRUE(Offered(WM_LBUTTONDOWN).empty());
    other.DestroyWindow();

    // The wheel is offered to the cells and then to the window's wheel handler, which takes it.
    MSG wheel = HostMsg(WM_MOUSEWHEEL, 50, 100, MAKEWPARAM(0, WHEEL_DELTA));
    EXPECT_TRUE(made.PreTranslateMessage(&wheel));
    EXPECT_EQ(Offered(WM_MOUSEWHEEL).size(), 8u);
}

}  // namespace input_test
