// The track bar (its range, position, keys, drag and buddy) and the tab control (its tabs, the
// selection a click changes with the two notices, a refused change, and its display area).
#include <string>

#include "controls_fixture.h"
#include "platform/commctrl_tab.h"
#include "platform/commctrl_trackbar.h"

namespace ctltest {
namespace {

class TrackBarTest : public ControlTest {
protected:
    static int Pos(HWND bar) { return static_cast<int>(SendMessageW(bar, TBM_GETPOS, 0, 0)); }
};

TEST_F(TrackBarTest, PositionStaysInTheRangeAndKeysReportEachMoveToTheParent)
{
    HWND bar = Make(TRACKBAR_CLASS, TBS_NOTICKS | WS_BORDER, 70, 10, 10, 100, 20);
    ASSERT_TRUE(bar);
    SendMessageW(bar, TBM_SETRANGEMIN, FALSE, 0);
    SendMessageW(bar, TBM_SETRANGEMAX, TRUE, 100);
    // 150 lies above the maximum, so the bar stops at 100.
    SendMessageW(bar, TBM_SETPOS, TRUE, 150);
    EXPECT_EQ(Pos(bar), 100);
    SendMessageW(bar, TBM_SETPOS, TRUE, 40);
    EXPECT_EQ(SendMessageW(bar, TBM_GETRANGEMAX, 0, 0), 100);
    EXPECT_TRUE(Log().scrolls.empty()) << "setting the position tells nobody";

    // Injected keys go to the window with the focus.
    SetFocus(bar);
    // A key, the position expected after it and the code reported to the parent. The cases build
    // on each other: from 40 the position goes to 41, 40, 100, 100 and 0. The second VK_RIGHT
    // meets the end of the range, where nothing moves but TB_LINEDOWN is still reported.
    struct Key {
        int key;
        int pos;
        WORD code;
    };
    for (const Key& k : { Key { VK_RIGHT, 41, TB_LINEDOWN }, Key { VK_LEFT, 40, TB_LINEUP }, Key { VK_END, 100, TB_BOTTOM },
                          Key { VK_RIGHT, 100, TB_LINEDOWN }, Key { VK_HOME, 0, TB_TOP } }) {
        Log().scrolls.clear();
        hl::PressKey(k.key);
        hl::PumpUntilIdle();
        EXPECT_EQ(Pos(bar), k.pos) << k.key;
        // Each key gives two reports, its own code and then TB_ENDTRACK. This is an ASSERT because
        // both entries are indexed below.
        ASSERT_EQ(Log().scrolls.size(), 2u) << k.key;
        EXPECT_EQ(Log().scrolls[0].first, static_cast<UINT>(WM_HSCROLL));
        EXPECT_EQ(LOWORD(Log().scrolls[0].second), k.code);
        EXPECT_EQ(LOWORD(Log().scrolls[1].second), TB_ENDTRACK);
    }
}

TEST_F(TrackBarTest, DraggingTheThumbTracksAndEndsWithItsPosition)
{
    // The width of 116 is chosen to leave the thumb 100 pixels of travel, so with a range of 100
    // one pixel is one step and a drag of 50 pixels ends at 50.
    HWND bar = Make(TRACKBAR_CLASS, TBS_NOTICKS, 71, 10, 10, 116, 20);
    SendMessageW(bar, TBM_SETRANGEMAX, TRUE, 100);
    RECT thumb;
    SendMessageW(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // The centre of the thumb, so that the press takes hold of the thumb and not of the channel
    // beside it.
    POINT from { (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2 };
    ClientToScreen(bar, &from);
    hl::MouseDown(from.x, from.y);
    hl::MouseMove(from.x + 50, from.y);
    hl::MouseUp(from.x + 50, from.y);
    hl::PumpUntilIdle();
    // 100 pixels of travel for 100 steps.
    EXPECT_EQ(Pos(bar), 50);
    // The number of TB_THUMBTRACK reports is left open. Only the first report and the last two are
    // fixed, and three entries are enough to read them.
    ASSERT_GE(Log().scrolls.size(), 3u);
    EXPECT_EQ(LOWORD(Log().scrolls.front().second), TB_THUMBTRACK);
    const auto& last = Log().scrolls.back();
    const auto& position = Log().scrolls[Log().scrolls.size() - 2];
    EXPECT_EQ(LOWORD(position.second), TB_THUMBPOSITION);
    // For TB_THUMBPOSITION the high word carries the position.
    EXPECT_EQ(HIWORD(position.second), 50);
    EXPECT_EQ(LOWORD(last.second), TB_ENDTRACK);
}

TEST_F(TrackBarTest, ABuddyOnTheRightStandsRightBesideTheBarCentredAcrossIt)
{
    HWND bar = Make(TRACKBAR_CLASS, TBS_NOTICKS, 72, 30, 40, 100, 20);
    HWND box = Make(L"Edit", WS_BORDER, 73, 0, 0, 60, 16);
    // FALSE in wParam picks the right side. The answer is the buddy that was there before, here
    // none.
    EXPECT_EQ(SendMessageW(bar, TBM_SETBUDDY, FALSE, static_cast<LPARAM>(box.value)), 0);
    RECT r;
    GetWindowRect(box, &r);
    // GetWindowRect gives screen coordinates; the expected numbers are in the parent's client
    // area, where the bar was placed.
    MapWindowPoints(HWND(), GetParent(box), reinterpret_cast<POINT*>(&r), 2);
    // The bar ends at 30 + 100 = 130. Across it, the box of height 16 is centred in the 20 of the
    // bar: 40 + (20 - 16) / 2 = 42.
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, 42);
    EXPECT_EQ(r.right - r.left, 60) << "not resized";
    EXPECT_EQ(HWND(static_cast<std::uint32_t>(SendMessageW(bar, TBM_GETBUDDY, FALSE, 0))), box);
    // It follows the bar.
    SetWindowPos(bar, HWND(), 10, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    GetWindowRect(box, &r);
    MapWindowPoints(HWND(), GetParent(box), reinterpret_cast<POINT*>(&r), 2);
    // The same sums from the new place: 10 + 100 = 110 and 100 + 2 = 102. Only the bar was moved,
    // and its size was kept by SWP_NOSIZE.
    EXPECT_EQ(r.left, 110);
    EXPECT_EQ(r.top, 102);
}

class TabTest : public ControlTest {
protected:
    // Each tab is inserted at the index equal to the current count, 0 and then 1, so the tabs
    // stand in the order of the list.
    HWND MakeTabs()
    {
        HWND tabs = Make(WC_TABCONTROLW, WS_TABSTOP, 80, 10, 10, 300, 200);
        for (const wchar_t* text : { L"参数", L"定位点" }) {
            TCITEMW item;
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<LPWSTR>(text);
            SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)),
                         reinterpret_cast<LPARAM>(&item));
        }
        hl::PumpUntilIdle();
        return tabs;
    }
    static RECT ItemRect(HWND tabs, int i)
    {
        RECT r {};
        // EXPECT and not ASSERT, because an ASSERT can only leave a function that returns void. On
        // failure the caller gets the zeroed rectangle.
        EXPECT_TRUE(SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)));
        return r;
    }
};

TEST_F(TabTest, AClickOnAnotherTabSelectsItWithBothNoticesAndARefusalKeepsTheSelection)
{
    HWND tabs = MakeTabs();
    EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 0) << "the first tab inserted is selected";
    const RECT first = ItemRect(tabs, 0), second = ItemRect(tabs, 1);
    EXPECT_EQ(second.left, first.right);

    ClickAt(tabs, (second.left + second.right) / 2, (second.top + second.bottom) / 2);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 1);
    // The order counts: TCN_SELCHANGING asks before the selection moves, and TCN_SELCHANGE tells
    // of it afterwards.
    EXPECT_EQ(Log().notifyCodes, (std::vector<UINT> { TCN_SELCHANGING, TCN_SELCHANGE }));

    Log().notifyCodes.clear();
    ClickAt(tabs, (second.left + second.right) / 2, (second.top + second.bottom) / 2);
    EXPECT_TRUE(Log().notifyCodes.empty()) << "the selected tab again";

    // A parent that answers TRUE to TCN_SELCHANGING refuses the change, so tab 1 stays selected
    // and no TCN_SELCHANGE follows. The answer stays set for the rest of the test, yet
    // TCM_SETCURSEL below still succeeds since it sends no notice.
    Log().notifyAnswer = TRUE;
    ClickAt(tabs, (first.left + first.right) / 2, (first.top + first.bottom) / 2);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Log().notifyCodes, (std::vector<UINT> { TCN_SELCHANGING }));

    Log().notifyCodes.clear();
    // The answer is the index selected before, 1. With two tabs, index 5 does not exist and gives
    // -1.
    EXPECT_EQ(SendMessageW(tabs, TCM_SETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(Log().notifyCodes.empty()) << "a set selection tells nobody";
    EXPECT_EQ(SendMessageW(tabs, TCM_SETCURSEL, 5, 0), -1);

    wchar_t text[16] {};
    TCITEMW item;
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 16;
    ASSERT_TRUE(SendMessageW(tabs, TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(std::wstring(text), L"定位点");
}

TEST_F(TabTest, TheDisplayAreaLiesBelowTheTabsAndAdjustingBackGivesTheWindow)
{
    HWND tabs = MakeTabs();
    RECT area { 0, 0, 300, 200 };
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    // The area began at 0, 0 like the control's client area, so it can be compared directly with a
    // tab's rectangle.
    EXPECT_GE(area.top, ItemRect(tabs, 0).bottom);
    EXPECT_GT(area.left, 0);
    EXPECT_LT(area.bottom, 200);
    // TRUE turns the sum round, from display area to window, and has to give back exactly the
    // rectangle that went in.
    SendMessageW(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&area));
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.right, 300);
    EXPECT_EQ(area.bottom, 200);
}

}  // namespace
}  // namespace ctltest
