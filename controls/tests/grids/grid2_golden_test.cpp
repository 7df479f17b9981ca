/*
 * Draws one richly styled grid and compares its picture with a stored PNG. The test sets fonts and
 * column width, fills the grid through the fixture, then overwrites texts and colours and sets up
 * the tab strip and bars. A repaint and a pump come before the capture, so the picture shows the
 * final state. The same capture goes to the temp directory, optionally replaces the golden file,
 * and is then compared.
 */
#include "golden_sample.h"
#include "grid2_fixture.h"
#include "sdk/json/value.h"

namespace {

using grid2test::GridHost;

using Golden = GridHost;

// A quote table: a header row and a code column, coloured prices, the active row framed, a
// tab strip of sheets beside a fifth-wide horizontal bar, and both bars coloured.
TEST_F(Golden, QuoteTableWithTabsAndBars)
{
    CreateGrid();
    grid.SetCellDefaultTextColor(RGB(220, 220, 220));
    LOGFONTW font {};
    // A negative height asks for a character height of 12 pixels rather than a cell height.
    font.lfHeight = -12;
    std::wcscpy(font.lfFaceName, L"宋体");
    grid.SetCellDefaultTextFont(font);
    grid.SetActiveRowTextFont(font);
    // Seven columns of 60 make 420 pixels, wider than the 320-pixel grid, so the horizontal bar
    // has something to scroll.
    grid.SetColWidth(60);
    Fill(14, 7, 1, 1);
    const wchar_t* heads[] = { L"代码", L"最新", L"涨跌", L"买价", L"卖价", L"成交量", L"持仓" };
    // Fill has already written "0,c" into the header row; these headings replace it.
    for (int c = 0; c < 7; ++c) {
        grid.SetCellText(0, c, CString(heads[c]));
        grid.SetCellBKColor(0, c, RGB(40, 40, 60));
        grid.SetCellTextColor(0, c, RGB(255, 215, 0));
    }
    for (int r = 1; r < 14; ++r) {
        grid.SetCellText(r, 0, CString((L"IF" + std::to_wstring(2400 + r)).c_str()));
        grid.SetCellText(r, 1, CString(std::to_wstring(3500 + 7 * r).c_str()));
        // Rows 3, 6, 9 and 12 divide by three and show the green loss; the others show the red
        // gain.
        grid.SetCellText(r, 2, CString(r % 3 ? L"+1.2" : L"-0.8"));
        grid.SetCellTextColor(r, 2, r % 3 ? RGB(255, 60, 60) : RGB(60, 220, 60));
        grid.SetCellBKColor(r, 0, RGB(20, 20, 30));
    }
    grid.SetCellText(2, 5, CString(L"123456789"));  // too wide: stars
    grid.ShowTabCtrl(1);
    grid.TabCtrlSetFreeTextFont(font);
    grid.TabCtrlSetActiveTextFont(font);
    grid.TabCtrlSetMouseHoverTextFont(font);
    grid.TabCtrlSetBKColor(RGB(30, 30, 40));
    grid.TabCtrlSetFreeColor(RGB(50, 50, 65));
    grid.TabCtrlSetActiveColor(RGB(90, 90, 120));
    grid.TabCtrlSetFreeTextColor(RGB(200, 200, 200));
    grid.TabCtrlSetActiveTextColor(RGB(255, 255, 255));
    grid.TabCtrlAddTabSheet(L"自选", L"", Json::Value());
    grid.TabCtrlAddTabSheet(L"期货", L"", Json::Value());
    grid.TabCtrlAddTabSheet(L"期权", L"", Json::Value());
    // Sheets count from 0, so this picks the second of the three.
    grid.TabCtrlSetActiveTabSheet(1);
    grid.SetScrollBarBKColor(RGB(30, 30, 40));
    grid.SetScrollBarBlockLowColor(RGB(90, 90, 110));
    grid.SetScrollBarBlockHighColor(RGB(140, 140, 170));
    grid.SetScrollBarArrowLowColor(RGB(160, 160, 180));
    grid.SetScrollBarArrowHighColor(RGB(28, 151, 234));
    grid.SetScrollBarArrowUnableColor(RGB(70, 70, 80));
    grid.SetActiveCell(3, 1, -1);
    grid.Redraw(TRUE);
    grid2test::hl::PumpUntilIdle();
    // Checked before the capture, so a missing bar fails by name and not as a mere picture
    // difference.
    ASSERT_TRUE(grid.IsShowVerScrollBar());
    ASSERT_TRUE(grid.IsShowHorScrollBar());

    const platform::PixelBuffer shot = Shot();
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 200);
    const std::string name = "grid2_quote_table";
    // Written on every run that gets this far, so the actual picture can be looked at when the
    // comparison fails.
    platform::SaveImageFile(shot, platform::ImageFormat::Png,
                            (std::filesystem::temp_directory_path() / (name + ".png")).string());
    const std::string golden = std::string(GRIDS_GOLDEN_DIR) + "/" + name + ".png";
    // When the variable is set, the new picture becomes the golden one, and the comparison below
    // then reads the file just written.
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(platform::SaveImageFile(shot, platform::ImageFormat::Png, golden));
    }
    gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);
}

}  // namespace
