// Clicks, hovering, dragging, the arrows, the add and expand buttons, and what the parent is
// told about them.
#include "tab_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace tab_mouse_test {

namespace {

using tabstest::hl::AdvanceClock;
using tabstest::hl::PumpUntilIdle;
using tabstest::Note;
using tabstest::TabStrip;

// Both the log of selected indices and, by its address, the context that OnSelected must get back
// unchanged.
std::vector<int> g_selected;
void OnSelected(void* context, int index)
{
    EXPECT_EQ(context, &g_selected);
    g_selected.push_back(index);
}

// A missing note yields the single value -999, so the comparison fails with a readable message
// instead of reading past the end. Without an index it gives the first note, which is why tests
// clear sink.notes before a second round.
std::vector<std::int32_t> Fields(const std::vector<Note>& notes, size_t at = 0)
{
    return at < notes.size() ? notes[at].fields : std::vector<std::int32_t> { -999 };
}

TEST_F(TabStrip, AClickSelectsASheetAndTellsTheParentAndTheCallback)
{
    // The log is a global and may hold entries of an earlier run.
    g_selected.clear();
    tab.SetCustomTabSelChangedCallbackFun(&g_selected, &OnSelected);
    tab.SetTabSheetWidth(60);
    AddSheets({ L"A", L"B", L"C" });
    const POINT b = Middle(1);
    Down(tab, b.x, b.y);
    EXPECT_EQ(tab.GetActiveTabSheet(), 1);
    // The press takes the mouse capture even though moving sheets is not enabled here; the release
    // gives it back.
    EXPECT_EQ(::GetCapture(), tab.m_hWnd);
    Up(tab, b.x, b.y);
    EXPECT_EQ(::GetCapture(), HWND());

    const auto selected = sink.Of(CTN_SHEETSELECTED);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].from, tab.m_hWnd);
    EXPECT_EQ(selected[0].id, 1113u);
    EXPECT_EQ(selected[0].fields, (std::vector<std::int32_t> { 1 }));
    EXPECT_EQ(g_selected, (std::vector<int> { 1 }));

    // The active sheet again: no notification, the callback still runs.
    AdvanceClock(1000);
    Click(tab, b.x, b.y);
    EXPECT_EQ(sink.Of(CTN_SHEETSELECTED).size(), 1u);
    EXPECT_EQ(g_selected, (std::vector<int> { 1, 1 }));

    // Moves are reported with their key flags and screen points; right presses with the sheet.
    sink.notes.clear();
    Move(tab, 5, 6);
    // Key flags 0, then the screen point: the host at 100 plus the strip at 10 turns (5, 6) into
    // (115, 116).
    EXPECT_EQ(Fields(sink.Of(CTN_MOUSEMOVE)), (std::vector<std::int32_t> { 0, 115, 116 }));
    // The last argument 1 selects the right button. x = 70 lies in sheet 1, which covers 60 to
    // 120.
    Down(tab, 70, 12, 1);
    Up(tab, 70, 12, 1);
    Down(tab, 250, 12, 1);
    Up(tab, 250, 12, 1);
    const auto right = sink.Of(CTN_SHEETRBUTTONCLICK);
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[0].fields, (std::vector<std::int32_t> { 1, 180, 122 }));
    // Three sheets of 60 end at 180, so x = 250 hits none. The click is still reported, with index
    // -1.
    EXPECT_EQ(right[1].fields, (std::vector<std::int32_t> { -1, 360, 122 }));
}

TEST_F(TabStrip, HoveringTheActiveSheetShowsNoHover)
{
    tab.SetTabSheetWidth(60);
    AddSheets({ L"A", L"B", L"C" });
    tab.SetActiveTabSheet(0);
    Move(tab, Middle(2).x, Middle(2).y);
    EXPECT_EQ(tab.GetHoverTabSheet(), 2);
    Move(tab, Middle(0).x, Middle(0).y);
    // The pointer is over sheet 0, but that one is active, so the hover becomes -1 and not 0.
    EXPECT_EQ(tab.GetHoverTabSheet(), -1);
    Move(tab, Middle(1).x, Middle(1).y);
    EXPECT_EQ(tab.GetHoverIndex(), 1);
    Move(host, 380, 280);  // leaving clears it
    EXPECT_EQ(tab.GetHoverTabSheet(), -1);
    // The setter stores the index without any mouse movement.
    tab.SetHoverTabSheet(2);
    EXPECT_EQ(tab.GetHoverTabSheet(), 2);
}

TEST_F(TabStrip, TheExpandGlyphWidensItsSheetAndActsOnRelease)
{
    Json::Value value(Json::objectValue);
    // The button is asked for sheet by sheet, through the JSON value that B gets and A does not.
    value[L"ShowExpandBtn"] = true;
    tab.EnableMoveTabSheet(1);
    AddSheets({ L"A" });
    AddSheets({ L"B" }, value);
    const CustomTabSheet& b = tab.m_sheets[1];
    // The usual text plus 20 is widened by the glyph and 8 more pixels.
    EXPECT_EQ(b.width, b.textWidth + 20 + tab.m_glyph.cx + 8);
    EXPECT_GT(tab.m_glyph.cx, 0);
    // Painting placed the glyph's button.
    ASSERT_GT(b.expandRect.right, b.expandRect.left);
    EXPECT_EQ(b.expandRect.right - b.expandRect.left, tab.m_glyph.cx);
    const int x = (b.expandRect.left + b.expandRect.right) / 2;

    // Moving is enabled above, so this press could begin a drag if the glyph were not tested
    // before the sheet.
    Down(tab, x, 12);
    EXPECT_EQ(tab.GetActiveTabSheet(), 0);  // neither activated
    EXPECT_EQ(::GetCapture(), HWND());      // nor dragged
    Up(tab, x, 12);
    const auto clicks = sink.Of(CTN_EXBTNCLICK);
    ASSERT_EQ(clicks.size(), 1u);
    // The screen point comes first, then the index of the sheet: x + 110, 12 + 110, sheet 1.
    EXPECT_EQ(clicks[0].fields, (std::vector<std::int32_t> { 110 + x, 122, 1 }));
    EXPECT_TRUE(sink.Of(CTN_SHEETSELECTED).empty());

    // A parent that answers non-zero ends the release there: the press on the sheet stays.
    sink.answer = 1;
    // Moves the clock on so that the next press does not pair with the last one as a double click.
    AdvanceClock(1000);
    Down(tab, b.rect.left + 3, 12);
    EXPECT_EQ(tab.GetActiveTabSheet(), 1);
    // The release falls on the glyph, the parent answers 1 and handling stops before the capture
    // is given up. With the answer 0 the same release runs to its end.
    Up(tab, x, 12);
    EXPECT_EQ(::GetCapture(), tab.m_hWnd);
    sink.answer = 0;
    Up(tab, x, 12);
    EXPECT_EQ(::GetCapture(), HWND());
}

TEST_F(TabStrip, DockedUpSheetsHaveNoExpandButtonToRelease)
{
    Json::Value value(Json::objectValue);
    value[L"ShowExpandBtn"] = true;
    tab.SetDockDown(0);
    AddSheets({ L"A" }, value);
    const CustomTabSheet& a = tab.m_sheets[0];
    // Top equals bottom, so no point can lie inside the rectangle and the click below cannot reach
    // the button.
    EXPECT_EQ(a.expandRect.top, a.expandRect.bottom);  // no vertical extent up here
    const int x = (a.expandRect.left + a.expandRect.right) / 2;
    Click(tab, x, 12);
    EXPECT_TRUE(sink.Of(CTN_EXBTNCLICK).empty());
}

TEST_F(TabStrip, ArrowsScrollTheFirstVisibleSheet)
{
    // 5 x 80 = 400 is more than the 300 pixels of the strip, so the arrows appear.
    tab.SetTabSheetWidth(80);
    AddSheets({ L"A", L"B", L"C", L"D", L"E" });
    ASSERT_TRUE(tab.m_arrowsShown);
    EXPECT_EQ(tab.m_prevArrow, (RECT { 252, 0, 276, 24 }));
    EXPECT_EQ(tab.m_nextArrow, (RECT { 276, 0, 300, 24 }));
    // Two arrows of 24 pixels are taken from the right end: 300 - 48 = 252.
    EXPECT_EQ(tab.m_sheetArea.right, 252);

    // There is nothing before sheet 0, so the index stays and the parent is not told of a change.
    Click(tab, 260, 12);  // the previous arrow at the first sheet
    EXPECT_EQ(tab.GetBeginTab(), 0);
    EXPECT_TRUE(sink.Of(CTN_BEGINCHANGED).empty());

    AdvanceClock(1000);
    Click(tab, 290, 12);
    EXPECT_EQ(tab.GetBeginTab(), 1);
    EXPECT_EQ(sink.Of(CTN_BEGINCHANGED).size(), 1u);
    // The first visible sheet is laid out from the left edge.
    EXPECT_EQ(tab.m_sheets[1].rect.left, 0);
    EXPECT_EQ(tab.m_sheets[0].rect.left, 0);  // sheets before the first keep their place
    AdvanceClock(1000);
    Click(tab, 260, 12);
    EXPECT_EQ(tab.GetBeginTab(), 0);
    EXPECT_EQ(sink.Of(CTN_BEGINCHANGED).size(), 2u);

    // Wide enough again: no arrows, and the strip starts at the first sheet.
    AdvanceClock(1000);
    // Scrolls to sheet 1 first, so that the return to 0 below is a real change. At 400 pixels the
    // five sheets fit exactly, and an exact fit needs no arrows.
    Click(tab, 290, 12);
    tab.MoveWindow(10, 10, 400, 24);
    EXPECT_FALSE(tab.m_arrowsShown);
    EXPECT_EQ(tab.GetBeginTab(), 0);
}

TEST_F(TabStrip, DraggingASheetMovesItAndTellsTheParent)
{
    tab.SetTabSheetWidth(50);
    tab.EnableMoveTabSheet(1);
    EXPECT_EQ(tab.IsMoveTabSheetEnabled(), 1);
    AddSheets({ L"A", L"B", L"C", L"D" });
    Down(tab, Middle(0).x, Middle(0).y);
    // Four sheets of 50 end at 200, so 230 is past them but still inside the strip.
    Move(tab, 230, 12);  // beyond the last sheet
    Up(tab, 230, 12);
    EXPECT_EQ(Names(), L"BCDA");
    EXPECT_EQ(tab.GetActiveTabSheet(), 3);
    // The target is a place counted before the sheet is taken out: 4 means behind the last. The
    // sheet itself ends at index 3, which becomes the active index.
    EXPECT_EQ(Fields(sink.Of(CTN_SHEETMOVE)), (std::vector<std::int32_t> { 0, 4 }));

    // Dropped on its own place: nothing moves.
    sink.notes.clear();
    AdvanceClock(1000);
    Down(tab, Middle(1).x, Middle(1).y);
    // Three pixels from the middle is still the same sheet, so the release finds nothing to move.
    Up(tab, Middle(1).x + 3, Middle(1).y);
    EXPECT_EQ(Names(), L"BCDA");
    EXPECT_TRUE(sink.Of(CTN_SHEETMOVE).empty());

    AdvanceClock(1000);
    Down(tab, Middle(3).x, Middle(3).y);
    Move(tab, Middle(1).x, 12);
    Up(tab, Middle(1).x, 12);
    EXPECT_EQ(Names(), L"BACD");
    EXPECT_EQ(tab.GetActiveTabSheet(), 1);
    // A is taken from index 3 and put before index 1. Moving to the left, the target and the final
    // index agree.
    EXPECT_EQ(Fields(sink.Of(CTN_SHEETMOVE)), (std::vector<std::int32_t> { 3, 1 }));
}

TEST_F(TabStrip, TheAddButtonIsReportedOnPress)
{
    tab.SetTabSheetWidth(50);
    tab.ShowAddButton(1);
    AddSheets({ L"A" });
    // The button follows the last sheet directly, at 50, and is 24 wide.
    EXPECT_EQ(tab.m_addButton, (RECT { 50, 0, 74, 24 }));
    Click(tab, 60, 12);
    EXPECT_EQ(Fields(sink.Of(CTN_ADDSHEET)), (std::vector<std::int32_t> { 170, 122 }));
    // The press on the button leaves the selection alone.
    EXPECT_EQ(tab.GetActiveTabSheet(), 0);
}

TEST_F(TabStrip, StoredIndicesOutsideTheSheetsAreNeverRead)
{
    // In overlapped painting the active sheet is painted once more by its stored index, which
    // makes this the mode where a bad index matters.
    tab.EnableOverLapped(TRUE);
    tab.SetOverLappedShift(4);
    tab.EnableMoveTabSheet(1);
    AddSheets({ L"A", L"B" });
    // One past-the-end index, the "none" value and both integer limits. The setters keep them as
    // given, so painting has to check the range itself.
    for (int index : { 7, -1, INT_MAX, INT_MIN }) {
        tab.SetActiveTabSheet(index);
        tab.SetHoverTabSheet(index);
        PumpUntilIdle();
        EXPECT_EQ(tab.GetActiveTabSheet(), index);
    }
    const auto selected = sink.Of(CTN_SHEETSELECTED);
    // One note for each of the four calls; adding the sheets, which made the first one active,
    // sent none.
    ASSERT_EQ(selected.size(), 4u);
    EXPECT_EQ(selected[3].fields, (std::vector<std::int32_t> { INT_MIN }));

    tab.SetActiveTabSheet(1);
    tab.DelTab(1);  // no active sheet now
    PumpUntilIdle();
    EXPECT_EQ(tab.GetActiveTabSheet(), -1);
    tab.SetOverLappedDir(1);
    tab.ReDraw();
    PumpUntilIdle();

    // A parent that empties the strip while told of a selection.
    tab.AddTabSheet(L"C", L"", Json::Value());
    // The list is emptied while the press is still being handled. The rest of that press, the move
    // and the release then work on a strip without sheets, and the capture must still be released.
    sink.onNote = [this](const Note& note) {
        if (note.code == CTN_SHEETSELECTED) tab.ClearTab();
    };
    // Taken before the press, since afterwards there is no sheet to ask.
    const POINT c = Middle(1);
    Down(tab, c.x, c.y);
    Move(tab, 40, 12);
    Up(tab, 40, 12);
    EXPECT_EQ(tab.GetTabSheetCount(), 0);
    EXPECT_EQ(::GetCapture(), HWND());
}

TEST_F(TabStrip, ZeroSizeStripsLayOutAndPaintNothing)
{
    tabstest::ProbeTab empty { false };
    ASSERT_TRUE(empty.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 0, 0 }, &sink, 2));
    empty.AddTabSheet(L"A", L"", Json::Value());
    empty.ShowAddButton(1);
    empty.SetTabSheetWidth(-1);
    empty.ReDraw();
    PumpUntilIdle();
    // No width can hold the sheet, so the strip counts as too narrow.
    EXPECT_TRUE(empty.m_arrowsShown);
    empty.DestroyWindow();

    // Never created: the setters and the sheet list still work.
    tabstest::ProbeTab unmade { false };
    unmade.AddTabSheet(L"A", L"", Json::Value());
    unmade.SetActiveTabSheet(0);
    EXPECT_EQ(unmade.GetTabSheetCount(), 1);
    // All -1 is the answer for a missing sheet. This one exists, so it gets another rectangle even
    // without a window.
    EXPECT_NE(unmade.GetTabSheetRect(0), (RECT { -1, -1, -1, -1 }));
}

}  // namespace

}  // namespace tab_mouse_test
