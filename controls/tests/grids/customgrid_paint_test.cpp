// The first-generation grid's painting: the owner-draw contract, the text mask, immediate row
// repaints and one golden picture of a quote table.
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <set>
#include <utility>

#include "customgrid_fixture.h"
#include "golden_sample.h"

namespace customgridtest {
namespace {

using GridPaint = GridHost;

struct Drawn {
    std::vector<std::pair<int, int>> cells;
    std::vector<RECT> rects;
};

void Record(void* user, CCustomGrid*, HDC, int row, int col, int left, int top, int right, int bottom)
{
    auto* drawn = static_cast<Drawn*>(user);
    drawn->cells.emplace_back(row, col);
    drawn->rects.push_back(RECT { left, top, right, bottom });
}

TEST_F(GridPaint, OwnerDrawReachesOnlyWhollyVisibleRowsAndColumnsInsideTheArea)
{
    Drawn drawn;
    grid.SetDrawCellCallback(1);
    grid.SetDrawCellCallbackFun(&drawn, &Record);
    CreateGrid(7, 320, 200);
    Fill(10000, 30, 1);
    drawn.cells.clear();
    grid.DrawView(grid.m_windowDC);
    ASSERT_FALSE(drawn.cells.empty());
    std::set<int> rows;
    int maxCol = 0;
    for (auto [r, c] : drawn.cells) {
        rows.insert(r);
        maxCol = std::max(maxCol, c);
    }
    // The bar takes 16 px: 184 px hold the header and 8 whole scrolled rows.
    EXPECT_EQ(*rows.rbegin(), grid.GetBeginRow() + grid.GetShowRows() - 1);
    EXPECT_EQ(static_cast<int>(rows.size()), 1 + grid.GetShowRows());
    // Columns stop at the first one starting at or past the area's right edge.
    EXPECT_EQ(maxCol, (grid.m_cellArea.right - grid.m_cellArea.left - 1) / 50);
    const RECT first = drawn.rects.front();
    EXPECT_EQ(first.left, grid.m_colLeft[0] + 1);
    EXPECT_EQ(first.top, static_cast<int>(grid.m_rowTop[0]) + 1);
    grid.ShowGrid(0);
    drawn.cells.clear();
    drawn.rects.clear();
    grid.DrawView(grid.m_windowDC);
    EXPECT_EQ(drawn.rects.front().left, grid.m_colLeft[0]);
    EXPECT_EQ(drawn.rects.front().top, static_cast<int>(grid.m_rowTop[0]));
}

TEST_F(GridPaint, TooWideTextIsMaskedUnlessShownWhole)
{
    CreateGrid(7, 200, 100);
    Fill(2, 2);
    LOGFONTW lf {};
    lf.lfHeight = -13;
    std::wcscpy(lf.lfFaceName, L"DejaVu Sans");
    CFont font;
    font.CreateFontIndirect(&lf);
    grid.SetCellDefaultTextFont(&font);
    grid.SetActiveRowSelfBK(0);
    grid.SetActiveRowSelfTextFont(0);
    grid.ShowGrid(0);
    grid.SetColWidth(0, 30);
    grid.SetCellText(1, 0, CString(L"WWWWWW"));
    grid.SetCellDefaultTextFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    grid.SetCellTextColor(1, 0, RGB(255, 255, 255));
    const auto whiteColumns = [this] {
        const platform::PixelBuffer shot = Shot();
        std::set<int> xs;
        for (int y = 20; y < 40; ++y)
            for (int x = 0; x < 30; ++x)
                if (GetGValue(ToColor(shot.at(x, y))) > 128) xs.insert(x);
        return xs;
    };
    grid.Invalidate(FALSE);
    const std::set<int> masked = whiteColumns();
    grid.SetCellTextShowAll(1);
    grid.Invalidate(FALSE);
    const std::set<int> whole = whiteColumns();
    ASSERT_FALSE(masked.empty());
    ASSERT_FALSE(whole.empty());
    // "***" is narrower than the clipped Ws, which fill the cell.
    EXPECT_LT(*masked.rbegin(), 25);
    EXPECT_GE(*whole.rbegin(), 27);
    grid.SetCellDefaultTextFont(nullptr);
}

TEST_F(GridPaint, RowRepaintReachesTheWindowAfterTheParentIsResized)
{
    CreateGrid(7, 200, 100);
    Fill(3, 2);
    grid.ShowGrid(0);
    grid.SetActiveRowSelfBK(0);
    hl::PumpUntilIdle();
    host.MoveWindow(0, 0, 500, 400, TRUE);
    grid.MoveWindow(0, 0, 240, 160, TRUE);
    hl::PumpUntilIdle();
    grid.SetCellBKColor(1, 1, RGB(200, 0, 0));
    grid.ReDrawRow(1);
    const platform::PixelBuffer shot = hl::CaptureWindow(grid.m_hWnd);
    const RECT cell = grid.GetCellRect(1, 1);
    EXPECT_EQ(ToColor(shot.at((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2)), RGB(200, 0, 0));
}

// ---- Golden ----

void DrawPrice(void* user, CCustomGrid*, HDC dc, int row, int col, int left, int top, int right, int bottom)
{
    const HGDIOBJ old = ::SelectObject(dc, static_cast<HFONT>(*static_cast<CFont*>(user)));
    RECT box { left, top, right, bottom };
    wchar_t text[16];
    if (row == 0)
        std::swprintf(text, 16, L"C%d", col);
    else
        std::swprintf(text, 16, L"%d.%02d", 10 + row, (row * 7 + col * 3) % 100);
    ::SetTextColor(dc, row == 0 ? RGB(200, 200, 200) : (col % 2 ? RGB(255, 60, 60) : RGB(60, 220, 60)));
    ::DrawTextW(dc, text, -1, &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, old);
}

TEST_F(GridPaint, QuoteTableMatchesTheGolden)
{
    grid.SetDrawCellCallback(1);
    CreateGrid(900, 320, 200);
    LOGFONTW lf {};
    lf.lfHeight = -12;
    std::wcscpy(lf.lfFaceName, L"DejaVu Sans");
    CFont font;
    font.CreateFontIndirect(&lf);
    grid.SetDrawCellCallbackFun(&font, &DrawPrice);
    grid.SetGridColor(RGB(60, 60, 60));
    Fill(40, 8, 1, 2);
    grid.SetColWidth(48);
    grid.TabCtrlSetFreeTextFont(&font);
    grid.TabCtrlSetActiveTextFont(&font);
    grid.TabCtrlSetMouseHoverTextFont(&font);
    grid.ShowTabCtrl(1);
    grid.TabCtrlAddTabSheet(L"沪深A股", L"a");
    grid.TabCtrlAddTabSheet(L"自选", L"b");
    grid.TabCtrlAddTabSheet(L"板块", L"c");
    grid.TabCtrlSetActiveTabSheet(0);
    grid.SetActiveCell(3, 2);
    grid.ReDrawRows(3, 3);
    const POINT five = Middle(5, 3);
    Click(five.x, five.y);
    hl::KeyDown(VK_SHIFT);
    const POINT seven = Middle(7, 3);
    Click(seven.x, seven.y);
    hl::KeyUp(VK_SHIFT);
    grid.Redraw(1);
    hl::PumpUntilIdle();
    ASSERT_TRUE(grid.m_showVBar);
    std::set<int> selected;
    grid.GetSelectRow(selected);
    ASSERT_EQ(selected, (std::set<int> { 5, 6, 7 }));

    const platform::PixelBuffer shot = Shot();
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 200);
    const std::string name = "custom_grid_quote_table";
    platform::SaveImageFile(shot, platform::ImageFormat::Png,
                            (std::filesystem::temp_directory_path() / (name + ".png")).string());
    const std::string golden = std::string(GRIDS_GOLDEN_DIR) + "/" + name + ".png";
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(platform::SaveImageFile(shot, platform::ImageFormat::Png, golden));
    }
    gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);
}

}  // namespace
}  // namespace customgridtest
