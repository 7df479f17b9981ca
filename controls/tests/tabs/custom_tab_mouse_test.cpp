// The first-generation tab strip's presses, drags, menus, hovering, activation and keyboard
// cursor, and what the owner is told about them.
#include "custom_tab_fixture.h"

namespace {

namespace hl = customtabtest::hl;
using customtabtest::InMenu;
using customtabtest::Record;
using customtabtest::Strip;
using Fields = std::vector<std::int32_t>;

// Filled by OnSelected. Its address is also the data pointer given to the strip, so the callback
// can check that the pointer comes back unchanged. As a global it outlives a test, hence the clear
// before use.
std::vector<int> g_selected;
void OnSelected(void* data, int index)
{
    EXPECT_EQ(data, &g_selected);
    g_selected.push_back(index);
}

Fields First(const std::vector<Record>& records)
{
    return records.empty() ? Fields { -999 } : records.front().fields;
}

// Two channels with different timing: the selection callback fires on the press, while the
// parent's CTN_SHEETSELECTED waits for the release.
TEST_F(Strip, APressActivatesAtOnceAndTheReleaseReportsIt)
{
    g_selected.clear();
    tab.SetCustomTabSelChangedCallbackFun(&g_selected, &OnSelected);
    tab.SetTabSheetWidth(60);
    AddSheets({ L"A", L"B", L"C" });
    Down(Middle(1));
    EXPECT_EQ(tab.GetActiveTabSheet(), 1);
    EXPECT_EQ(g_selected, (std::vector<int> { 1 }));
    // The strip holds the mouse capture between press and release, so it still gets the release
    // when the pointer has left it.
    EXPECT_EQ(::GetCapture(), tab.m_hWnd);
    EXPECT_TRUE(parent.Of(CCustomTab::CTN_SHEETSELECTED).empty());
    Up(Middle(1));
    EXPECT_EQ(::GetCapture(), HWND());
    EXPECT_EQ(First(parent.Of(CCustomTab::CTN_SHEETSELECTED)), (Fields { 1, 0, 0 }));
    EXPECT_TRUE(parent.Of(CCustomTab::CTN_SHEETMOVED).empty());
    // A click without movement is no drag, so no drag end is sent either.
    EXPECT_TRUE(parent.Sent(CCustomTab::CTN_DRAGEND).empty());
}

// Four sheets of 60 pixels cover x 0 to 240 of the strip, which leaves bare room on the right for
// drops past the last sheet.
class MovingStrip : public Strip {
protected:
    MovingStrip()
    {
        tab.EnableMoveTabSheet(1);
        tab.SetTabSheetWidth(60);
        AddSheets({ L"A", L"B", L"C", L"D" });
    }
};

// The drop index is a gap in the order before the move: 3 means "in front of D". Taking B out
// shifts C and D left, so B lands at index 2. CTN_SHEETMOVED therefore carries 1 and 3, while the
// selection that follows carries the final index 2.
TEST_F(MovingStrip, DraggingASheetMovesItAndReportsSourceAndDrop)
{
    Down(Middle(1));
    MoveTo(POINT { Middle(3).x, Middle(3).y + 2 });
    EXPECT_EQ(tab.m_drop, 3);
    Up(POINT { Middle(3).x, Middle(3).y + 2 });
    EXPECT_EQ(Names(), L"ACBD");
    EXPECT_EQ(tab.GetActiveTabSheet(), 2);
    EXPECT_EQ(First(parent.Of(CCustomTab::CTN_SHEETMOVED)), (Fields { 1, 3 }));
    EXPECT_EQ(First(parent.Of(CCustomTab::CTN_SHEETSELECTED)), (Fields { 2, 0, 0 }));
    EXPECT_EQ(parent.Sent(CCustomTab::CTN_DRAGEND), (std::vector<WPARAM> { 1 }));
    // Both drag fields must return to -1 on release, or the next press would start from an old
    // drag.
    EXPECT_EQ(tab.m_dragSource, -1);
    EXPECT_EQ(tab.m_drop, -1);
}

// Gap 1 is in front of B and gap 2 is just behind it, so both leave the order as it was. The strip
// then skips the move report but still reports the selection.
TEST_F(MovingStrip, DroppingOnItselfOrItsRightNeighbourMovesNothing)
{
    for (int target : { 1, 2 }) {
        // First reads the oldest note, so those of the previous round have to go.
        parent.notes.clear();
        Down(Middle(1));
        MoveTo(Middle(target));
        Up(Middle(target));
        EXPECT_EQ(Names(), L"ABCD") << target;
        EXPECT_TRUE(parent.Of(CCustomTab::CTN_SHEETMOVED).empty()) << target;
        EXPECT_EQ(First(parent.Of(CCustomTab::CTN_SHEETSELECTED)), (Fields { 1, 0, 0 })) << target;
        hl::AdvanceClock(1000);  // no double click
    }
}

// A drop beyond D, which ends at 240, gives gap 4, the sheet count. The report keeps that 4
// although A ends up at index 3, because removing A moves the others down by one.
TEST_F(MovingStrip, DroppingPastTheLastSheetMovesToTheEnd)
{
    Down(Middle(0));
    MoveTo(POINT { 280, 12 });
    EXPECT_EQ(tab.m_drop, 4);
    Up(POINT { 280, 12 });
    EXPECT_EQ(Names(), L"BCDA");
    EXPECT_EQ(First(parent.Of(CCustomTab::CTN_SHEETMOVED)), (Fields { 0, 4 }));
    EXPECT_EQ(tab.GetActiveTabSheet(), 3);
}

TEST_F(MovingStrip, TheDragCursorIsACopyOfTheOwnersIcon)
{
    const HICON icon = ::LoadIconW(HINSTANCE(), IDI_APPLICATION);
    tab.SetDragCursor(icon);
    Down(Middle(0));
    // Five pixels are still within the slack of a click, so the cursor remains the arrow and no
    // drag picture appears.
    MoveTo(POINT { Middle(0).x + 5, Middle(0).y });
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(HINSTANCE(), IDC_ARROW));
    // Two sheets further on the drag has begun, and the copied icon serves as the cursor until the
    // release.
    MoveTo(POINT { Middle(2).x, Middle(0).y });
    ASSERT_NE(tab.m_dragCursor, HICON());
    EXPECT_NE(tab.m_dragCursor, icon);  // the strip's own copy
    EXPECT_EQ(::GetCursor(), HCURSOR(tab.m_dragCursor));
    Up(Middle(2));
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(HINSTANCE(), IDC_ARROW));
}

// Even with moving disabled, a pull beyond the slack counts as a drag: the hand cursor shows, and
// the end is reported with -1 in place of a source sheet.
TEST_F(Strip, WithoutMovingALongPressStillEndsTheDragWithNoSource)
{
    tab.SetTabSheetWidth(60);
    AddSheets({ L"A", L"B", L"C" });
    const POINT start = Middle(0);
    Down(start);
    // From x 30 to 41 the pointer stays inside sheet A, so distance alone starts the drag, not a
    // change of sheet.
    MoveTo(POINT { start.x + 11, start.y });
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(HINSTANCE(), IDC_HAND));
    Up(POINT { start.x + 11, start.y });
    // WPARAM is unsigned, so the -1 has to be cast before the comparison.
    EXPECT_EQ(parent.Sent(CCustomTab::CTN_DRAGEND), (std::vector<WPARAM> { static_cast<WPARAM>(-1) }));
    EXPECT_TRUE(parent.Of(CCustomTab::CTN_SHEETMOVED).empty());
    EXPECT_EQ(Names(), L"ABC");
}

TEST_F(Strip, RightPressesReportTheSheetOrMinusOne)
{
    tab.SetTabSheetWidth(60);
    tab.SetTabSheetPartition(10);
    AddSheets({ L"A", L"B", L"C" });
    // With a partition of 10, sheet A ends at 60 and B starts at 70, so x 65 hits neither. The
    // report then has index -1 and a zero point.
    Click(POINT { 65, 12 }, 1);  // in the partition gap
    Click(Middle(1), 1);
    const auto right = parent.Of(CCustomTab::CTN_SHEETRCLICK);
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[0].fields, (Fields { -1, 0, 0 }));
    // The point is in screen coordinates. The strip's client origin lies at 110, 110 on the
    // screen, so B's middle at x 100 is reported as 210.
    EXPECT_EQ(right[1].fields, (Fields { 1, 110 + Middle(1).x, 110 + Middle(1).y }));
}

TEST_F(Strip, MovesHoversAndTheAddButtonAreReported)
{
    tab.SetTabSheetWidth(60);
    tab.ShowAddButton(1);
    AddSheets({ L"A", L"B", L"C" });
    tab.SetTabSheetWidth(60);
    tab.SetActiveTabSheet(0, false);
    MoveTo(Middle(2));
    EXPECT_EQ(tab.GetHoverIndex(), 2);
    MoveTo(Middle(0));
    EXPECT_EQ(tab.GetHoverIndex(), -1);  // never the active sheet
    // The move report names the active sheet 0 although the hover index is -1: the two answer
    // different questions. Its point is on the screen.
    EXPECT_EQ(parent.Of(CCustomTab::CTN_MOUSEMOVE).back().fields,
              (Fields { 0, 110 + Middle(0).x, 110 + Middle(0).y }));
    // The hover report depends on time at rest, so the test clock is advanced and the queue
    // pumped. Unlike the move report, it carries client coordinates.
    hl::AdvanceClock(600);
    hl::PumpUntilIdle();
    EXPECT_EQ(First(parent.Of(CCustomTab::CTN_MOUSEHOVER)), (Fields { 0, Middle(0).x, Middle(0).y }));

    // The add button reports the click's screen point and no index: 288 + 110 is 398 and 14 + 110
    // is 124.
    Click(POINT { 288, 14 });
    EXPECT_EQ(First(parent.Of(CCustomTab::CTN_ADDSHEET)), (Fields { 398, 124 }));
    MoveTo(Middle(1));
    EXPECT_EQ(tab.GetHoverIndex(), 1);
    // This helper takes screen coordinates, so 5, 5 lies outside the strip. The pump lets the
    // leave message arrive.
    hl::MouseMove(5, 5);
    hl::PumpUntilIdle();
    EXPECT_EQ(tab.GetHoverIndex(), -1);  // leaving clears it
}

// While a callback is set, moves, selections and mouse moves go to it and not to the parent.
// Passing nullptr restores the parent's notifications.
TEST_F(Strip, TheTabMessageCallbackReplacesThreeNotifications)
{
    // Static, so the lambda can use it while capturing just this. It keeps its contents if the
    // test is repeated in one process, hence the clear.
    static std::vector<std::pair<UINT, Fields>> got;
    got.clear();
    tab.SetTabMsgCallBack([this](HWND from, UINT code, UINT id, LPARAM record) {
        EXPECT_EQ(from, tab.m_hWnd);
        EXPECT_EQ(id, 1113u);
        // The fields are copied out during the call, so nothing here holds on to the record's
        // pointer.
        got.emplace_back(code, customtabtest::Recorder::Fields(reinterpret_cast<const NMHDR*>(record)));
    });
    tab.EnableMoveTabSheet(1);
    tab.SetTabSheetWidth(60);
    AddSheets({ L"A", L"B", L"C" });
    Down(Middle(0));
    MoveTo(Middle(2));
    Up(Middle(2));
    std::vector<UINT> codes;
    // The number of mouse moves in a drag is not the point here. Without them the order remains:
    // first the move, then the selection.
    for (const auto& [code, fields] : got)
        if (code != CCustomTab::CTN_MOUSEMOVE) codes.push_back(code);
    EXPECT_EQ(codes, (std::vector<UINT> { CCustomTab::CTN_SHEETMOVED, CCustomTab::CTN_SHEETSELECTED }));
    EXPECT_TRUE(parent.Of(CCustomTab::CTN_SHEETMOVED).empty());
    EXPECT_TRUE(parent.Of(CCustomTab::CTN_SHEETSELECTED).empty());
    EXPECT_TRUE(parent.Of(CCustomTab::CTN_MOUSEMOVE).empty());
    tab.SetTabMsgCallBack(nullptr);
    MoveTo(Middle(1));
    EXPECT_FALSE(parent.Of(CCustomTab::CTN_MOUSEMOVE).empty());
}

// Six sheets of 60 need 360 pixels, more than the strip's 300. With the image in slot 3 loaded, an
// ellipsis button appears for those that do not fit.
class ClippedStrip : public Strip {
protected:
    ClippedStrip()
    {
        tab.ShowAddButton(1);
        tab.SetMenuImage(customtabtest::Png("dots.png", 12, 8, 0xFF404040u).c_str(), 3);
        tab.SetTabSheetWidth(60);
        AddSheets({ L"A", L"B", L"C", L"D", L"E", L"F" });
    }
};

TEST_F(ClippedStrip, TheEllipsisListsTheClippedSheetsAndActivatesTheChoice)
{
    // Reading from the right edge at 300, the add button takes 24 pixels down to 276, and the
    // ellipsis takes the image's width of 12 down to 264.
    EXPECT_EQ(tab.m_ellipsis, (RECT { 264, 1, 276, 24 }));
    EXPECT_EQ(tab.m_addButton.left, 276);
    tab.SetAddButtonClr(RGB(0, 0, 0), RGB(0, 0, 255));
    tab.ReDraw(FALSE);
    tabstest::ExpectGolden(tab.m_hWnd, "customtab_ellipsis");
    EXPECT_EQ(PixelAt(266, 3), RGB(0x40, 0x40, 0x40));  // the image at the button's corner
    EXPECT_EQ(PixelAt(288, 12), RGB(0, 0, 255));          // the plus
    static std::vector<std::wstring> items;
    items.clear();
    // The keys are handed over before the click, because the click does not come back until the
    // menu has closed.
    InMenu([] {
        const HWND popup = hl::FindWindowByText(nullptr, WC_MENU_POPUP);
        EXPECT_TRUE(popup);
        hl::PressKey(VK_DOWN);
        hl::PressKey(VK_DOWN);
        hl::PressKey(VK_RETURN);
    });
    Click(POINT { 270, 12 });
    // Sheets E (index 4, reaching 300) and F are clipped; the second item is F.
    EXPECT_EQ(tab.GetActiveTabSheet(), 5);
    EXPECT_EQ(First(parent.Of(CCustomTab::CTN_SHEETSELECTED)), (Fields { 5, 0, 0 }));

    // Cleared so that the check after Escape cannot be met by the note of the earlier choice.
    parent.notes.clear();
    InMenu([] { hl::PressKey(VK_ESCAPE); });
    Click(POINT { 270, 12 });
    EXPECT_EQ(tab.GetActiveTabSheet(), 5);  // closed without a choice
    EXPECT_TRUE(parent.Of(CCustomTab::CTN_SHEETSELECTED).empty());
    EXPECT_FALSE(hl::FindWindowByText(nullptr, WC_MENU_POPUP));
}

// Same layout as ClippedStrip but without a usable image. The ellipsis rectangle stays empty, so x
// 270 belongs to sheet E, which spans 240 to 300, and the click selects it.
TEST_F(Strip, WithoutTheEllipsisImageThereIsNoEllipsisButton)
{
    tab.ShowAddButton(1);
    tab.SetMenuImage(L"/nonexistent/dots.png", 3);  // fails to load: nothing
    tab.SetTabSheetWidth(60);
    AddSheets({ L"A", L"B", L"C", L"D", L"E", L"F" });
    EXPECT_TRUE(::IsRectEmpty(&tab.m_ellipsis));
    Click(POINT { 270, 12 });  // a sheet, not a menu
    EXPECT_FALSE(parent.Of(CCustomTab::CTN_SHEETSELECTED).empty());
}

// The menu opens with no entry highlighted, so three presses of Down reach the third one although
// type 1 is current. That entry's value 3 becomes the type, and the parent is told once.
TEST_F(Strip, TheTypeLabelOpensTheTypeMenuWithTheCurrentTypeChecked)
{
    tab.SetTabType({ L"传统", L"常规", L"层级" }, { 1, 2, 3 });
    tab.SetSheetType(1);
    tab.SetTabSheetWidth(50);
    AddSheets({ L"A", L"B" });
    InMenu([] {
        const HWND popup = hl::FindWindowByText(nullptr, WC_MENU_POPUP);
        EXPECT_TRUE(popup);
        hl::PressKey(VK_DOWN);
        hl::PressKey(VK_DOWN);
        hl::PressKey(VK_DOWN);
        hl::PressKey(VK_RETURN);
    });
    Click(POINT { 20, 12 });
    EXPECT_EQ(tab.GetSheetType(), 3);
    EXPECT_EQ(parent.Sent(CCustomTab::TypeChangedMsg).size(), 1u);
}

// The window is 44 pixels high: 20 for the row of sub-sheets and 24 for the sheets. The names in
// withSubSheets are those for which the host answers that sub-sheets exist.
class LayeredStrip : public Strip {
protected:
    LayeredStrip() : Strip(20, RECT { 10, 10, 310, 54 })
    {
        tab.SetTabSheetWidth(60);
        AddSheets({ L"有", L"无" });
        host.withSubSheets = { L"有" };
    }
};

TEST_F(LayeredStrip, ActivatingReportsTheHeightTheStripNeeds)
{
    tab.ChangeTabType(3);
    // Both lists are emptied after the type change, so the exact comparisons below see the
    // activations alone.
    parent.messages.clear();
    parent.notes.clear();
    tab.SetActiveTabSheet(1, true);
    EXPECT_EQ(tab.m_subRow, 0);
    // Without sub-sheets the strip asks for 20. Activating the sheet that has them sets the
    // sub-row and raises the request to 40.
    EXPECT_EQ(parent.Sent(CCustomTab::LayerHeightMsg), (std::vector<WPARAM> { 20 }));
    tab.SetActiveTabSheet(0, true);
    EXPECT_EQ(tab.m_subRow, 20);
    EXPECT_EQ(parent.Sent(CCustomTab::LayerHeightMsg), (std::vector<WPARAM> { 20, 40 }));
    EXPECT_EQ(First(parent.Of(CCustomTab::CTN_SHEETSELECTED)), (Fields { 1, 3, 0 }));
}

// A sub-sheet is reported with -1 as the sheet index, followed by the strip type 3 and its own
// index 1.
TEST_F(LayeredStrip, SubSheetsActivateByClickAndReportMinusOne)
{
    tab.ChangeTabType(3);
    tab.AddSubTabSheets({ L"甲", L"乙" }, { L"", L"" }, {});
    tab.SetActiveTabSheet(0, true);
    parent.notes.clear();
    const RECT second = tab.m_SubTabSheets[1].rect;
    Click(POINT { (second.left + second.right) / 2, (second.top + second.bottom) / 2 });
    EXPECT_EQ(tab.GetActiveTabSheet2(), 1);
    EXPECT_EQ(First(parent.Of(CCustomTab::CTN_SHEETSELECTED)), (Fields { -1, 3, 1 }));
    parent.notes.clear();
    // Two sub-sheets allow the indices 0 and 1. Neither a repeat of the current one nor an index
    // past the end may notify the owner.
    tab.SetActiveTabSheet2(1);  // already active
    tab.SetActiveTabSheet2(2);  // outside
    EXPECT_TRUE(parent.Of(CCustomTab::CTN_SHEETSELECTED).empty());
}

TEST_F(LayeredStrip, TheSubSheetQueryGoesToTheCallbackOrTheGrandparent)
{
    // Strips of the earlier type have no reason to ask, so the count is still 0 until the layered
    // type is chosen.
    EXPECT_EQ(host.asked, 0);
    tab.ChangeTabType(3);
    tab.SetActiveTabSheet(0, true);
    EXPECT_GT(host.asked, 0);
    static int calls = 0;
    calls = 0;
    // The callback answers the opposite of the host: now 无 has sub-sheets. A sub-row of 20
    // therefore proves that the callback's answer was used.
    tab.SetCallBack(nullptr, [](void*, UINT, UINT code, WPARAM name, LPARAM answer) {
        // Other codes come through the same callback and must not be counted as queries or written
        // to as answers.
        if (code != CCustomTab::CTN_HASSUBTAB) return;
        ++calls;
        *reinterpret_cast<int*>(answer) = std::wstring(reinterpret_cast<const wchar_t*>(name)) == L"无" ? 1 : 0;
    });
    tab.SetActiveTabSheet(1, true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tab.m_subRow, 20);
}

TEST_F(Strip, RegularTypeReportsTheSubIndexFromTheRecordedArrow)
{
    tab.SetMenuImage(customtabtest::Png("switch.png", 8, 8, 0xFF00FF00u).c_str(), 0);
    tab.SetMenuImage(customtabtest::Png("marker.png", 6, 6, 0x80FF0000u).c_str(), 1);
    host.withSubSheets = { L"有" };
    tab.ChangeTabType(2);
    tab.SetTabSheetWidth(80);
    AddSheets({ L"有", L"无" });
    // Arrow positions are recorded while painting, so the strip has to be drawn before they can be
    // checked.
    tab.ReDraw(FALSE);
    hl::PumpUntilIdle();
    // This must stop the test when the entry is absent, since the operator[] used below would
    // quietly insert one.
    ASSERT_EQ(tab.m_arrowPositions.count(0), 1u);
    EXPECT_EQ(tab.m_arrowPositions.count(1), 0u);
    EXPECT_GT(tab.m_arrowPositions[0], tab.m_sheets[0].rect.left);

    // ActiveSubArrow turns the recorded arrow into the sub index: 1 for sheet 0, which has an
    // arrow, and 0 for sheet 1, which has none. ActiveKeepSub passes on the stored value, here 4,
    // and reports even though the sheet is already active.
    tab.SetActiveTabSheet(0, CCustomTab::ActiveSubArrow);
    tab.SetActiveTabSheet(1, CCustomTab::ActiveSubArrow);
    tab.m_ActiveTabSheet2 = 4;
    tab.SetActiveTabSheet(1, CCustomTab::ActiveKeepSub);
    const auto selected = parent.Of(CCustomTab::CTN_SHEETSELECTED);
    ASSERT_EQ(selected.size(), 3u);
    EXPECT_EQ(selected[0].fields, (Fields { 0, 2, 1 }));
    EXPECT_EQ(selected[1].fields, (Fields { 1, 2, 0 }));
    EXPECT_EQ(selected[2].fields, (Fields { 1, 2, 4 }));
}

TEST_F(Strip, TheKeyboardCursorMovesWithinItsLevel)
{
    AddSheets({ L"A", L"B", L"C" });
    tab.SetActiveTabSheet(1, false);
    EXPECT_FALSE(tab.IsFocus());
    // With no cursor yet, the move starts from the active sheet: 1 + 1 gives 2. Later moves are
    // held within the ends, so 2 + 5 stays at 2 and 2 - 9 stops at 0.
    tab.MoveFocusTabSheet(1);
    EXPECT_EQ(tab.GetFocusLevel(), 0);
    EXPECT_EQ(tab.GetFocusTabSheet(), 2);
    tab.MoveFocusTabSheet(5);
    EXPECT_EQ(tab.GetFocusTabSheet(), 2);
    tab.MoveFocusTabSheet(-9);
    EXPECT_EQ(tab.GetFocusTabSheet(), 0);
    tab.SwitchFocusLevel();  // no sub-sheets: nothing
    EXPECT_EQ(tab.GetFocusLevel(), 0);

    tab.AddSubTabSheets({ L"x", L"y" }, {}, {});
    tab.m_ActiveTabSheet2 = 1;
    // Entering the lower level puts the cursor on the active sub-sheet, not on the first one.
    tab.SwitchFocusLevel();
    EXPECT_EQ(tab.GetFocusLevel(), 1);
    EXPECT_EQ(tab.GetFocusTabSheet(), 1);
    tab.ClearFocusTabSheet();
    EXPECT_FALSE(tab.IsFocus());
    // Clearing removes the cursor but keeps the level while sub-sheets exist. Once they are gone,
    // the next clear falls back to level 0.
    EXPECT_EQ(tab.GetFocusLevel(), 1);
    tab.AddSubTabSheets({}, {}, {});
    tab.ClearFocusTabSheet();
    EXPECT_EQ(tab.GetFocusLevel(), 0);
}

// A strip with no parent has nobody to notify or to ask. The layered type then takes the answer as
// no, so there is no sub-row, and clicks still have to work.
TEST(CustomTabWithoutParent, SendsNothingAndAnswersNoSubSheets)
{
    CCustomTab::RegisterWindowClass();
    customtabtest::ProbeTab tab(false);
    ASSERT_TRUE(tab.CreateEx(0, L"MFCCustomTabCtrl", L"", WS_POPUP | WS_VISIBLE, 300, 300, 200, 24, HWND(), HMENU()));
    tab.SetTabSheetWidth(50);
    tab.AddTabSheet(L"A", L"", {});
    tab.AddTabSheet(L"B", L"", {});
    tab.ChangeTabType(3);
    tab.SetActiveTabSheet(1, true);
    EXPECT_EQ(tab.m_subRow, 0);
    // Screen point 325, 312 is client point 25, 12, inside sheet A, so the click moves the
    // activation from B to A.
    hl::Click(325, 312);
    hl::Click(325, 312, 1);
    hl::PumpUntilIdle();
    EXPECT_EQ(tab.GetActiveTabSheet(), 0);
    tab.DestroyWindow();
    hl::PumpUntilIdle();
}

}  // namespace
