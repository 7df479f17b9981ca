// The sheet list: adding, inserting, deleting, moving, names and rectangles.
#include <climits>

#include "tab_fixture.h"

namespace {

using tabstest::TabStrip;

// The target is the place before which the sheet goes, counted while it is still in the list.
// Moving right therefore ends at to - 1 and moving left at to: 1 to 4 gives ACDBE with B at 3,
// while 3 to 1 gives ADBCE with D at 1. A target equal to the count, 5, means the end; 6 is
// refused.
TEST_F(TabStrip, MovingASheetGivesItsNewIndexOrRefuses)
{
    const struct {
        int from;
        int to;
        int result;
        const wchar_t* order;
    } cases[] = {
        { 2, 3, -1, L"ABCDE" },  // before its own successor: no change
        { 2, 2, -1, L"ABCDE" },  { 0, 5, 4, L"BCDEA" },       { 3, 1, 1, L"ADBCE" },
        { 1, 4, 3, L"ACDBE" },   { -1, 2, -1, L"ABCDE" },     { 5, 0, -1, L"ABCDE" },
        { 0, 6, -1, L"ABCDE" },  { INT_MAX, 0, -1, L"ABCDE" }, { 0, INT_MAX, -1, L"ABCDE" },
    };
    // The list is rebuilt for each row, so a row does not depend on the moves before it.
    for (const auto& c : cases) {
        tab.ClearTab();
        AddSheets({ L"A", L"B", L"C", L"D", L"E" });
        EXPECT_EQ(tab.MoveTabSheet(c.from, c.to), c.result) << c.from << " " << c.to;
        EXPECT_EQ(Names(), c.order) << c.from << " " << c.to;
    }
    tab.ClearTab();
    // In an empty list even index 0 is out of range.
    EXPECT_EQ(tab.MoveTabSheet(0, 0), -1);
    EXPECT_EQ(tab.MoveTabSheet(0, 1), -1);
}

TEST_F(TabStrip, AddingAndInserting)
{
    // AddTabSheet drops a sheet with an empty name, whereas InsertTabSheet further down accepts
    // one.
    tab.AddTabSheet(L"", L"x", Json::Value());
    EXPECT_EQ(tab.GetTabSheetCount(), 0);
    AddSheets({ L"A", L"B" });
    // Positions outside the list are clamped: -5 goes to the front, count + 3 to the end.
    tab.InsertTabSheet(-5, L"F", L"", Json::Value());
    tab.InsertTabSheet(tab.GetTabSheetCount() + 3, L"L", L"", Json::Value());
    tab.InsertTabSheet(2, L"", L"", Json::Value());  // an empty name is inserted
    EXPECT_EQ(tab.GetTabSheetCount(), 5);
    // The nameless sheet at index 2 leaves no trace in the joined names, so five sheets give four
    // letters.
    EXPECT_EQ(Names(), L"FABL");
    std::wstring text;
    EXPECT_EQ(tab.GetTabSheetName(0, text), 1);
    EXPECT_EQ(text, L"F");
    EXPECT_EQ(tab.GetTabSheetName(2, text), 1);
    EXPECT_EQ(text, L"");
    EXPECT_EQ(tab.GetTabSheetData(1, text), 1);
    EXPECT_EQ(text, L"data A");
    // The index still says 0, although F has been put there and A, active until now, has moved to
    // 1.
    EXPECT_EQ(tab.GetActiveTabSheet(), 0);  // not adjusted by inserting
    for (int bad : { -1, 5, INT_MAX, INT_MIN }) {
        // Refilled for each bad index, to show that a refused query leaves the caller's string
        // alone.
        text = L"kept";
        EXPECT_EQ(tab.GetTabSheetName(bad, text), 0);
        EXPECT_EQ(tab.GetTabSheetData(bad, text), 0);
        EXPECT_EQ(text, L"kept");
        EXPECT_EQ(tab.SetTabSheetName(bad, L"X"), 0);
    }
    // Renaming to an empty name is refused, although inserting one is not.
    EXPECT_EQ(tab.SetTabSheetName(1, L""), 0);
    EXPECT_EQ(tab.SetTabSheetName(1, L"Alpha"), 1);
    tab.GetTabSheetName(1, text);
    EXPECT_EQ(text, L"Alpha");
}

TEST_F(TabStrip, DeletingFollowsTheActiveSheetOnly)
{
    AddSheets({ L"A", L"B", L"C", L"D" });
    tab.SetActiveTabSheet(2);
    // C was active at 2. With A gone it sits at 1, and the index follows it.
    tab.DelTab(0);  // before the active one
    EXPECT_EQ(tab.GetActiveTabSheet(), 1);
    EXPECT_EQ(Names(), L"BCD");
    tab.DelTab(2);  // after it
    EXPECT_EQ(tab.GetActiveTabSheet(), 1);
    // No neighbour takes over: the strip is left without an active sheet.
    tab.DelTab(1);  // the active one
    EXPECT_EQ(tab.GetActiveTabSheet(), -1);
    // One sheet is left, so 1 is the first index past the end. All three calls must change
    // nothing.
    for (int bad : { -1, 1, INT_MAX }) tab.DelTab(bad);
    EXPECT_EQ(Names(), L"B");
    tab.SetActiveTabSheet(0);
    tab.ClearTab();
    EXPECT_EQ(tab.GetTabSheetCount(), 0);
    EXPECT_EQ(tab.GetActiveTabSheet(), -1);
    tab.SetActiveTabSheet(3);
    tab.ClearTab();  // nothing to clear: the index stays
    EXPECT_EQ(tab.GetActiveTabSheet(), 3);
}

TEST_F(TabStrip, RectanglesOfMissingSheetsAreRefused)
{
    const RECT none { -1, -1, -1, -1 };
    RECT rect { 1, 2, 3, 4 };
    for (int bad : { 0, -1, INT_MAX }) {
        // Two ways to refuse: this one returns a rectangle of -1s, while GetItemRect returns false
        // and leaves the caller's rectangle as it was.
        EXPECT_EQ(tab.GetTabSheetRect(bad), none);
        EXPECT_FALSE(tab.GetItemRect(bad, rect));
    }
    EXPECT_EQ(rect, (RECT { 1, 2, 3, 4 }));

    tab.SetTabSheetWidth(60);
    AddSheets({ L"A", L"B" });
    ASSERT_TRUE(tab.GetItemRect(1, rect));
    // In client coordinates: the second sheet of 60 covers 60 to 120.
    EXPECT_EQ(rect, (RECT { 60, 0, 120, 24 }));
    EXPECT_FALSE(tab.GetItemRect(-1, rect));
    // On the screen: the host at (100, 100), the strip at (10, 10) in it.
    EXPECT_EQ(tab.GetTabSheetRect(1), (RECT { 170, 110, 230, 134 }));
}

TEST_F(TabStrip, LayoutPlacesSheetsPartitionsAndTheAddButton)
{
    tab.SetTabSheetWidth(50);
    tab.SetTabSheetPartition(4);
    tab.SetBottomHeight(3);
    tab.ShowAddButton(1);
    tab.SetUDDelta(6);
    AddSheets({ L"A", L"B", L"C" });
    // The bottom height of 3 is taken from the top edge while the strip is docked down; docked up
    // it comes off the lower edge, 24 - 3 = 21.
    EXPECT_EQ(tab.m_sheets[0].rect, (RECT { 0, 3, 50, 24 }));
    // 50 for the first sheet and 4 for the partition give 54.
    EXPECT_EQ(tab.m_sheets[1].rect, (RECT { 54, 3, 104, 24 }));
    EXPECT_EQ(tab.m_sheets[2].rect, (RECT { 108, 3, 158, 24 }));
    // The last sheet ends at 158; the partition of 4 and the delta of 6 bring the button to 168.
    EXPECT_EQ(tab.m_addButton, (RECT { 168, 3, 192, 24 }));
    // 3 x 50 + 2 x 4 + 25
    EXPECT_EQ(tab.GetWidthFromTab(0, true), 183);
    EXPECT_EQ(tab.GetTotalWidth(), 183);

    tab.SetDockDown(0);
    tab.SetTabSheetWidth(50);
    EXPECT_EQ(tab.m_sheets[1].rect, (RECT { 50, 0, 100, 21 }));  // no gaps docked up
    // Without partitions the sheets end at 150, and the delta of 6 still applies: 156.
    EXPECT_EQ(tab.m_addButton, (RECT { 156, 0, 180, 21 }));

    // Measured widths: the text and twice the padding, or twice the slant.
    tab.SetTabSheetWidth(-1);
    // A reference, so the checks below see the widths of each new layout.
    const CustomTabSheet& a = tab.m_sheets[0];
    EXPECT_GT(a.textWidth, 0);
    // With a delta of 6 it is added on both sides, 12 in all; with 0 a padding of 10 on both sides
    // makes it 20.
    EXPECT_EQ(a.width, a.textWidth + 12);
    tab.SetUDDelta(0);
    tab.SetTabSheetWidth(0);
    EXPECT_EQ(a.width, a.textWidth + 20);
}

TEST_F(TabStrip, ColumnsMeasureAlongTheTextAndNeedTheirArrowSize)
{
    tabstest::ProbeTab column { true };
    column.SetActiveTextFont(tabstest::PlainFont());
    // A column 24 wide and 60 high. Sheets run downwards, so their "width" is a vertical length.
    ASSERT_TRUE(column.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 320, 10, 344, 70 }, &sink, 9));
    column.AddTabSheet(L"ABCD", L"", Json::Value());
    column.AddTabSheet(L"EF", L"", Json::Value());
    const CustomTabSheet& first = column.m_sheets[0];
    HDC dc = ::GetDC(column.m_hWnd);
    const LOGFONTW plainFont = tabstest::PlainFont();
    const HFONT font = ::CreateFontIndirectW(&plainFont);
    // The former font is kept, because a font must be out of the device context before it is
    // deleted.
    const auto old = ::SelectObject(dc, font);
    SIZE plain {};
    ::GetTextExtentPoint32W(dc, L"ABCD", 4, &plain);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::ReleaseDC(column.m_hWnd, dc);
    EXPECT_EQ(first.textWidth, plain.cx + 8);  // 2 pixels a character
    EXPECT_EQ(first.width, first.textWidth + 20);
    EXPECT_EQ(first.rect.top, 0);
    EXPECT_EQ(first.rect.bottom, first.width);
    EXPECT_EQ(first.rect.left, 0);
    EXPECT_EQ(first.rect.right, 24);

    // Too short for both: arrows without a size take no room, and nothing breaks.
    ASSERT_TRUE(column.m_arrowsShown);
    EXPECT_EQ(column.m_sheetArea.bottom, 60);
    tabstest::hl::PumpUntilIdle();
    // A click on the lowest pixel row, where arrows would be if they had a size. It only has to be
    // survived.
    tabstest::Host::Click(column, 12, 59);

    column.SetArrowSize(RECT { 0, 0, 24, 20 });
    column.MoveWindow(320, 10, 24, 61);
    // The arrow size is now 20 high, so 61 - 20 = 41 is left for the sheets. The arrows are 10
    // each and start one pixel further, at 42.
    EXPECT_EQ(column.m_sheetArea.bottom, 41);
    EXPECT_EQ(column.m_prevArrow, (RECT { 0, 42, 24, 52 }));
    EXPECT_EQ(column.m_nextArrow, (RECT { 0, 52, 24, 62 }));
    tabstest::hl::PumpUntilIdle();
    column.DestroyWindow();
}

}  // namespace
