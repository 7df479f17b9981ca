// The order list view of the order ladder: row-snapped scrolling, the wheel's last page, the
// hover marker cleared on leaving, what it tells its parent, its own geometry rules, its fixed
// fonts and one golden picture with coloured columns and the marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../input_fixture.h"
#include "controls/CustomScrollBar.h"
#include "lists/ListViewCore.h"
#include "lists/OwerDrawListEdit.h"
#include "lists/OwerDrawListView.h"
#include "platform/afx/afxwin.h"
#include "platform/commctrl.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace owner_draw_list_view_test {

namespace {

namespace hl = platform::headless;

struct Told {
    WPARAM code;
    LPARAM lParam;
};

class Parent : public CWnd {
public:
    std::vector<Told> told;
    std::vector<UINT> notices;
    std::vector<WPARAM> Codes() const
    {
        std::vector<WPARAM> codes;
        for (const Told& t : told) codes.push_back(t.code);
        return codes;
    }
    bool Has(WPARAM code) const
    {
        return std::any_of(told.begin(), told.end(), [&](const Told& t) { return t.code == code; });
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == ListViewNotifyMsg) told.push_back({ wParam, lParam });
        if (message == WM_NOTIFY) notices.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

void PriceCell(HDC dc, int row, int column, RECT* rect, HFONT font, CWnd*, void*, COwerDrawListView*)
{
    const std::wstring text = std::to_wstring(3500 - row) + (column == 1 ? L".0" : L"");
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, column == 0 ? RGB(200, 0, 0) : RGB(0, 0, 0));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
}

// A prefix of 12 pixels in the first column.
int RowNumber(HDC dc, int row, int column, RECT* rect, HFONT font, CWnd*, void*, COwerDrawListView*)
{
    if (column != 0) return 0;
    const std::wstring text = std::to_wstring(row);
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, RGB(90, 90, 90));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    return 12;
}

int g_prefixRow = -1;
int RecordPrefixRow(HDC, int row, int, RECT*, HFONT, CWnd*, void*, COwerDrawListView*)
{
    g_prefixRow = std::max(g_prefixRow, row);
    return 0;
}

// The first column's cell in a colour of its row.
COLORREF RowColour(int row) { return RGB(row * 6, 0x80, 0x40); }
void RowColourCell(HDC dc, int row, int column, RECT* rect, HFONT, CWnd*, void*, COwerDrawListView*)
{
    if (column != 0) return;
    HBRUSH brush = CreateSolidBrush(RowColour(row));
    FillRect(dc, rect, brush);
    DeleteObject(brush);
}

// A view 300 x 240 at (10, 10) of a popup at (40, 40), two columns of 120, forty rows of 22.
class ListViewTest : public testing::Test {
protected:
    ListViewTest()
    {
        parent.CreateEx(0, AfxDefaultWndClass(), L"parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 340,
                        280, HWND(), HMENU());
    }
    ~ListViewTest() override
    {
        view.reset();
        parent.DestroyWindow();
        hl::PumpUntilIdle();
    }
    void Make(int rows = 40, int width = 300)
    {
        view = std::make_unique<COwerDrawListView>();
        RECT r { 10, 10, 10 + width, 250 };
        ASSERT_TRUE(view->Create(r, &parent, 77));
        view->ShowWindow(SW_SHOW);
        view->AppendColumn(L"买量", 120);
        view->AppendColumn(L"价格", 120);
        view->OwerDrawData();
        view->m_pfnDrawCell = PriceCell;
        view->SetItemCount(rows, TRUE);
        hl::PumpUntilIdle();
        parent.told.clear();
        parent.notices.clear();
    }
    std::vector<WPARAM> Codes()
    {
        hl::PumpUntilIdle();
        std::vector<WPARAM> codes = parent.Codes();
        parent.told.clear();
        return codes;
    }
    COLORREF Shown(int x, int y) const { return ctltest::PixelAt(view->m_hWnd, x, y); }
    int Count(COLORREF colour, const RECT& r) const
    {
        const platform::PixelBuffer shot = hl::CaptureWindow(view->m_hWnd);
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const std::uint32_t p = shot.at(x, y);
                n += RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) == colour;
            }
        return n;
    }

    Parent parent;
    std::unique_ptr<COwerDrawListView> view;
};

TEST_F(ListViewTest, VerticalPositionsSnapToWholeRowsAndZeroHeightsLeaveThemAlone)
{
    Make();
    ASSERT_EQ(view->FirstRowHeight(), 22);
    view->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);  // one pixel
    EXPECT_EQ(view->GetRowStart(), 0);
    EXPECT_EQ(view->VerticalBar()->GetPos(), 0);
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 50), 0);
    EXPECT_EQ(view->GetRowStart(), 44);
    EXPECT_EQ(view->VerticalBar()->GetPos(), 44);
    view->SetScrollPosition(true, 70);
    EXPECT_EQ(view->VerticalBar()->GetPos(), 66);
    view->SetScrollPosition(false, 7);  // the horizontal one as it comes
    EXPECT_EQ(view->HorizontalBar()->GetPos(), 7);

    std::vector<int> none(40, 0);
    view->SetItemsHeight(none.data(), 40);
    EXPECT_EQ(view->FirstRowHeight(), 0);
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 37), 0);
    EXPECT_EQ(view->GetRowStart(), 37);  // no division by a zero row
    COwerDrawListView unmade;
    EXPECT_EQ(unmade.FirstRowHeight(), 0);
    EXPECT_EQ(unmade.GetXOffsetCell().x, 0);
}

TEST_F(ListViewTest, TheWheelStepsARowTellsTheParentAndStopsAtTheLastWholeRows)
{
    Make();
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(view->GetRowStart(), 22);
    EXPECT_EQ(Codes(), (std::vector<WPARAM> { 1005 }));
    for (int i = 0; i < 60; ++i) view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    // The bar's total (40 rows) less the client height (240) cut to whole 22s (220), and ten
    // more with no horizontal bar below.
    EXPECT_EQ(view->GetRowStart(), 40 * 22 - 220 + 10);
    EXPECT_EQ(view->VerticalBar()->GetPos(), (40 * 22 - 220 + 10) / 22 * 22);
    for (int i = 0; i < 60; ++i) view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(view->GetRowStart(), 0);
}

TEST_F(ListViewTest, LeavingTheViewClearsTheMarker)
{
    Make();
    const POINT points[7] = { { 20, 30 }, { 200, 30 }, { 200, 52 }, { 20, 52 }, { 20, 30 }, { 20, 30 }, { 20, 30 } };
    view->Core()->SetHighlightPolygon(points, RGB(255, 0, 255));
    view->Invalidate(TRUE);
    hl::PumpUntilIdle();
    const RECT body { 0, 22, 284, 240 };
    EXPECT_GT(Count(RGB(255, 0, 255), body), 300);
    ctltest::Move(*view, 100, 100);
    const POINT outside = ctltest::Screen(parent, 330, 270);
    hl::MouseMove(outside.x, outside.y);
    hl::PumpUntilIdle();
    EXPECT_EQ(view->Core()->markerColour, 0u);
    EXPECT_EQ(view->Core()->marker[1].x, 0);
    EXPECT_EQ(Count(RGB(255, 0, 255), body), 0);
}

TEST_F(ListViewTest, PressesReleasesAndDoubleClicksTellTheParent)
{
    Make(3);
    ctltest::Click(*view, 50, 22 + 22 + 5);  // row 1
    EXPECT_EQ(Codes(), (std::vector<WPARAM> { 5, 0, 1, 1003 }));
    EXPECT_EQ(view->GetCurSel(), 1);
    hl::AdvanceClock(1000);
    ctltest::Click(*view, 50, 200);  // below the rows: the press tells nothing
    EXPECT_EQ(Codes(), (std::vector<WPARAM> { 5, 1003 }));
    hl::AdvanceClock(1000);
    view->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(50, 200));
    EXPECT_TRUE(Codes().empty());
    EXPECT_TRUE(parent.notices.empty());
    view->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(50, 30));
    EXPECT_EQ(Codes(), (std::vector<WPARAM> { 1004 }));
    EXPECT_EQ(parent.notices, (std::vector<UINT> { static_cast<UINT>(NM_DBLCLK) }));
    view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(120, 5));  // on a title border: no resize
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(120, 5));
    EXPECT_EQ(Codes(), (std::vector<WPARAM> { 3, 1003 }));
    EXPECT_EQ(view->Core()->widths[0], 120);
}

TEST_F(ListViewTest, PointsBesideTheColumnsGiveColumnMinusTwoAndRowsPastTheCountNone)
{
    Make(3);
    EXPECT_EQ(view->CellFromPoint({ 250, 30 }).x, -2);  // right of the columns
    EXPECT_EQ(view->CellFromPoint({ 250, 30 }).y, 0);
    EXPECT_EQ(view->CellFromPoint({ -3, 30 }).x, -2);  // left of the client
    EXPECT_EQ(view->CellFromPoint({ 125, 30 }).x, 1);
    EXPECT_EQ(view->GetXOffsetCell().x, 5);
    EXPECT_EQ(view->GetXOffsetCell().y, 8);
    EXPECT_EQ(view->CellFromPoint({ 50, 200 }).x, -1);  // below the rows
    EXPECT_EQ(view->SelectRowAt(50, 22 + 3 * 22 + 1), -1);
    EXPECT_EQ(view->SelectRowAt(50, 5), -1);
    EXPECT_FALSE(view->NeedsHorizontalBar());
    EXPECT_EQ(view->TotalColumnWidth(), 240);
}

TEST_F(ListViewTest, EditsCloseWithTheirCellInTheCode)
{
    Make();
    view->ShowCellEditor(L"12", 2, -2, 1, 3);
    ASSERT_TRUE(view->IsEditing());
    RECT editor {};
    ::GetWindowRect(view->Editor()->m_hWnd, &editor);
    const RECT cell = view->CellRect(1, 3);
    EXPECT_EQ(editor.right - editor.left, (cell.right - cell.left) - 4);
    view->EndCellEdit();
    EXPECT_FALSE(view->IsEditing());
    ASSERT_EQ(parent.told.size(), 1u);
    EXPECT_EQ(parent.told[0].code, 2u);
    EXPECT_EQ(parent.told[0].lParam, (3 << 16) | 1);

    // Stored data: a click on an editable cell opens the editor there; its text is kept.
    view.reset();
    COwerDrawListView stored;
    RECT r { 10, 10, 310, 250 };
    ASSERT_TRUE(stored.Create(r, &parent, 78));
    stored.ShowWindow(SW_SHOW);
    stored.AppendColumn(L"A", 120);
    ASSERT_EQ(stored.InsertItem(L"old"), 0);
    stored.SetCellEdit(0, 0, 1);
    hl::PumpUntilIdle();
    parent.told.clear();
    ctltest::Click(stored, 50, 30);
    ASSERT_TRUE(stored.IsEditing());
    stored.Editor()->SetWindowText(L"new");
    stored.EndCellEdit();
    EXPECT_STREQ(stored.GetItemTxt(0, 0), L"new");
    EXPECT_TRUE(parent.Has(6));
    EXPECT_TRUE(std::any_of(parent.told.begin(), parent.told.end(), [](const Told& t) { return t.code == 6 && t.lParam == 0; }));
}

TEST_F(ListViewTest, AViewNarrowerThanTwentyShowsOnlyItsBorder)
{
    Make(3, 16 + 19);
    const RECT inside { 1, 1, 18, 30 };
    EXPECT_EQ(Count(RGB(0xEB, 0xEB, 0xEB), inside), 0);
    EXPECT_EQ(Shown(0, 10), RGB(0xC8, 0xC8, 0xC8));
    view.reset();
    Make(3, 16 + 20);
    EXPECT_GT(Count(RGB(0xEB, 0xEB, 0xEB), inside), 0);
    EXPECT_EQ(Shown(0, 10), RGB(0xC8, 0xC8, 0xC8));
}

TEST_F(ListViewTest, FixedFontsAndTheRowHeadGetsTheRowPlusOne)
{
    Make(3);
    LOGFONTW font {};
    ::GetObjectW(view->Core()->titleFont, sizeof font, &font);
    EXPECT_EQ(font.lfHeight, 12);
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
    ::GetObjectW(view->Core()->contentFont, sizeof font, &font);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    view->ResetFonts();
    ::GetObjectW(view->Core()->titleFont, sizeof font, &font);
    EXPECT_EQ(font.lfHeight, 14);
    EXPECT_EQ(font.lfWeight, 500);

    g_prefixRow = -1;
    view->m_pfnDrawRowHead = RecordPrefixRow;
    view->Core()->Paint();
    EXPECT_EQ(g_prefixRow, 3);  // rows 0 to 2, each handed on plus one
}

TEST_F(ListViewTest, TheVerticalBarsClicksArePosted)
{
    Make();
    ASSERT_TRUE(view->VerticalBar()->IsWindowVisible());
    RECT bar {};
    ::GetWindowRect(view->VerticalBar()->m_hWnd, &bar);
    hl::Click((bar.left + bar.right) / 2, bar.bottom - 30);
    hl::PumpUntilIdle();
    const std::vector<WPARAM> codes = Codes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), 1400), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), 1401), codes.end());
}

// Rows of their own heights, then rows of the default height past the table: at every scroll
// offset each body line shows the row that lies there, the band covers the rows' span only, and
// below the last row the ground shows.
TEST_F(ListViewTest, ScrolledRowsOfMixedHeightsPaintWhereTheyLie)
{
    Make(10);
    view->m_pfnDrawCell = RowColourCell;
    const COLORREF band = RGB(225, 240, 255);
    view->SetColouredColumn(0, 1, band);
    std::vector<int> tabled;
    for (int r = 0; r < 10; ++r) tabled.push_back(r % 2 ? 30 : 10);
    view->SetItemsHeight(tabled.data(), 10);
    view->SetItemCount(40, TRUE);
    std::vector<int> tops { 0 };
    for (int r = 0; r < 40; ++r) tops.push_back(tops.back() + (r < 10 ? tabled[r] : 22));
    const int title = view->Core()->titleHeight;
    for (const int offset : { 0, 5, 40, 45, 199, 200, 201, 222, 700, 850, 1000 }) {
        view->Core()->vOffset = offset;
        view->Invalidate(TRUE);
        hl::PumpUntilIdle();
        for (const int y : { 0, 9, 10, 39, 100, 160, 216 }) {
            const int content = y + offset;
            const auto below = std::upper_bound(tops.begin(), tops.end(), content);
            const int row = static_cast<int>(below - tops.begin()) - 1;
            const bool inRows = row < 40;
            EXPECT_EQ(Shown(60, title + y), inRows ? RowColour(row) : RGB(255, 255, 255)) << offset << " " << y;
            EXPECT_EQ(Shown(180, title + y), inRows ? band : RGB(255, 255, 255)) << offset << " " << y;
        }
    }
}

// The title strip is kept between paints, and painted again when a title's text changes, when
// the columns scroll sideways, and at every paint while a painter of the caller's draws it.
TEST_F(ListViewTest, TheTitleStripShowsWhatItsTitlesHoldAfterEachChange)
{
    Make();
    const RECT strip { 1, 1, 239, 21 };
    const auto title = [&] {
        view->Invalidate(TRUE);
        hl::PumpUntilIdle();
        const platform::PixelBuffer shot = hl::CaptureWindow(view->m_hWnd);
        std::vector<std::uint32_t> pixels;
        for (int y = strip.top; y < strip.bottom; ++y)
            for (int x = strip.left; x < strip.right; ++x) pixels.push_back(shot.at(x, y));
        return pixels;
    };
    const auto first = title();
    EXPECT_EQ(title(), first);
    view->SetColumnTitle(0, L"卖量");
    const auto renamed = title();
    EXPECT_NE(renamed, first);
    view->SetColumnTitle(0, L"买量");
    EXPECT_EQ(title(), first);
    view->Core()->hOffset = 30;
    EXPECT_NE(title(), first);
    view->Core()->hOffset = 0;
    EXPECT_EQ(title(), first);

    static int painted = 0;
    painted = 0;
    view->m_pfnDrawHead = [](HDC dc, UINT, RECT& rect, const OwnerDrawColumn*, UINT, CWnd*) {
        ++painted;
        HBRUSH brush = CreateSolidBrush(RGB(painted % 200, 0, 0));
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    };
    const auto once = title();
    EXPECT_NE(title(), once);
    EXPECT_EQ(painted, 4);  // two columns, two paints
}

// The window DC the view keeps draws where the view is after a move and a resize.
TEST_F(ListViewTest, TheKeptWindowDCFollowsAMoveAndAResize)
{
    Make(3);
    view->SetCurSel(1);
    view->MoveWindow(30, 20, 200, 150);
    view->Invalidate(TRUE);
    hl::PumpUntilIdle();
    EXPECT_EQ(ctltest::PixelAt(parent.m_hWnd, 30 + 124, 20 + 22 + 22 + 10), RGB(0xD8, 0xED, 0xF2));  // 0xF2EDD8
    EXPECT_EQ(ctltest::PixelAt(parent.m_hWnd, 30, 20 + 60), RGB(0xC8, 0xC8, 0xC8));  // the border, moved along
}

// An order ladder's look: bid and ask bands, the price column framed, a row number prefix,
// the selected row and the hover marker round one row.
TEST_F(ListViewTest, GoldenLadderWithColouredColumnsAndTheMarker)
{
    view = std::make_unique<COwerDrawListView>();
    RECT r { 10, 10, 310, 250 };
    ASSERT_TRUE(view->Create(r, &parent, 77));
    view->ShowWindow(SW_SHOW);
    view->AppendColumn(L"买量", 80);
    view->AppendColumn(L"价格", 100);
    view->AppendColumn(L"卖量", 80);
    view->OwerDrawData();
    view->m_pfnDrawCell = PriceCell;
    view->m_pfnDrawRowHead = RowNumber;
    view->SetColouredColumn(0, 0, RGB(255, 228, 225));
    view->SetColouredColumn(1, 2, RGB(225, 240, 255));
    view->SetColouredColumn(2, 1, RGB(120, 120, 120));
    view->SetItemCount(9, TRUE);
    view->SetCurSel(4);
    const POINT marker[7] = { { 1, 66 }, { 260, 66 }, { 260, 88 }, { 1, 88 }, { 1, 66 }, { 1, 66 }, { 1, 66 } };
    view->Core()->SetHighlightPolygon(marker, RGB(0, 120, 215));
    view->Invalidate(TRUE);
    ctltest::ExpectGoldenIn(OWNERLIST_GOLDEN_DIR, view->m_hWnd, "owner_draw_list_view");
}

}  // namespace

}  // namespace owner_draw_list_view_test
