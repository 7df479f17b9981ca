// The T-quote's look: the ladder layout and its bars settled in passes, the header line's
// texts, the refreshes on a theme and an option change, the column manager, and the cells that
// draw nothing for what they cannot show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dialogs/DlgColManager.h"
#include "support/ModalScript.h"
#include "options/tquote/TQuoteHeader.h"
#include "options/tquote/TQuoteLayout.h"
#include "support/TQuoteStage.h"

namespace tquotelooktest {

using tquotestage::TQuoteStage;
using Veko::STKPTR;
namespace hl = platform::headless;

int Width(const RECT& r) { return r.right - r.left; }

TEST(TQuoteLadderLayout, ANarrowDialogKeepsTheStrikeGridAtItsMinimum)
{
    const auto never = [](int) { return false; };
    // 5/11 of 300 would give each outer grid 136 pixels and leave 28 for the strikes. The minimum
    // of 120 wins instead, and the remaining 180 are halved.
    const zrfunc::TQuoteLadderLayout out = zrfunc::LayOutLadder({ 0, 50, 300, 400 }, 16, 120, false, false, never, never);
    EXPECT_EQ(Width(out.strike), 120);
    EXPECT_EQ(Width(out.call), 90);
    EXPECT_EQ(Width(out.put), 90);
    EXPECT_EQ(out.call.top, 50);
    // The first pass finds the bars as they were passed in, so nothing has to be laid out again.
    EXPECT_EQ(out.passes, 1);
    // 5/11 of 1650 is 750 for each outer grid, which leaves 150 for the strikes.
    const zrfunc::TQuoteLadderLayout wide = zrfunc::LayOutLadder({ 0, 0, 1650, 400 }, 16, 120, false, false, never, never);
    EXPECT_EQ(Width(wide.call), 750) << "5/11 each";
    EXPECT_EQ(Width(wide.put), 750);
    EXPECT_EQ(Width(wide.strike), 150) << "wide enough without the minimum";
}

TEST(TQuoteLadderLayout, BarsSettleInPassesAndNeedsThatFlipEachOtherStopWithBoth)
{
    const RECT area { 0, 0, 600, 300 };
    struct Case {
        const char* name;
        bool vertical, horizontal;
        zrfunc::TQuoteExtentNeed needsVertical, needsHorizontal;
        bool wantVertical, wantHorizontal;
        int passes;
    };
    // The horizontal need is asked for an outer grid's width: (600 - 120) / 2 = 240, or 232 beside
    // a vertical bar. In the first case pass 1 adds the horizontal bar, pass 2 sees the height
    // fall to 284 and adds the vertical one, and pass 3 finds nothing new. In the second case pass
    // 1 drops both bars and pass 2 confirms it.
    const Case cases[] = {
        // The horizontal bar takes 16 pixels of height, which the rows then no longer fit.
        { "a horizontal bar making a vertical one necessary", false, false, [](int height) { return height < 290; },
          [](int width) { return width < 300; }, true, true, 3 },
        { "nothing needed", true, true, [](int) { return false; }, [](int) { return false; }, false, false, 2 },
        // Each needed only while the other shows: (V, -) -> (-, H) -> (V, -) -> ...
        { "needs that flip each other", true, false, [](int height) { return height < 300; },
          [](int width) { return width < 236; }, true, true, zrfunc::TQuoteLayoutMaxPasses },
    };
    for (const Case& c : cases) {
        const zrfunc::TQuoteLadderLayout out =
            zrfunc::LayOutLadder(area, 16, 120, c.vertical, c.horizontal, c.needsVertical, c.needsHorizontal);
        EXPECT_EQ(out.vertical, c.wantVertical) << c.name;
        EXPECT_EQ(out.horizontal, c.wantHorizontal) << c.name;
        EXPECT_EQ(out.passes, c.passes) << c.name;
        // The limit on passes is what ends a layout whose two needs never agree; both bars then
        // stay, so no content is out of reach.
        EXPECT_LE(out.passes, zrfunc::TQuoteLayoutMaxPasses) << c.name;
        if (out.vertical) {
            // The bars lie inside the area: 600 - 16 = 584 here, and 300 - 16 = 284 for the
            // horizontal one.
            EXPECT_EQ(out.verticalBar.left, 584) << c.name;
        }
        if (out.horizontal) {
            EXPECT_EQ(out.horizontalBar.top, 284) << c.name;
        }
    }
}

TEST(TQuoteHeaderLine, DaysPercentAndTheFiguresOfEachKind)
{
    // Only the texts are compared as a list; label flags and colour columns are checked on the
    // items themselves at the end.
    const auto texts = [](const zrfunc::TQuoteHeaderValues& values) {
        std::vector<std::wstring> out;
        for (const auto& item : zrfunc::HeaderItems(values)) out.push_back(item.text);
        return out;
    };
    zrfunc::TQuoteHeaderValues v;
    // 0 days is a real figure and is shown as such; only the negative value below turns into
    // dashes.
    v.daysToExpiry = 0;
    v.name = L"黄金2704";
    v.last = L"600.00";
    v.change = L"1.20";
    v.percent = L"1.25";
    v.volume = L"100";
    v.openInterest = L"200";
    v.amount = L"3.5亿";
    // The figures come twice, as finished texts and as numbers. The texts are what is shown, while
    // this number decides whether the volume and the open interest are shown at all.
    v.underlyingLast = 60000;
    v.volumeValue = 100;
    v.openInterestValue = 200;
    v.amountValue = 350000000;
    EXPECT_EQ(texts(v), (std::vector<std::wstring> { L"剩余 0 天到期", L"标的名称:", L"黄金2704", L"最新价:", L"600.00", L"涨跌:",
                                                    L"1.20", L"幅度:", L"1.25%", L"成交量:", L"100", L"持仓量:", L"200" }));
    v.daysToExpiry = -1;
    v.percent = L"--";
    EXPECT_EQ(texts(v)[0], L"剩余 -- 天到期");
    EXPECT_EQ(texts(v)[8], L"--") << "no % after --";
    // The volume text is still 100 here; the missing last price alone replaces it.
    v.underlyingLast = 0;
    EXPECT_EQ(texts(v)[10], L"--") << "without a last price the volume means nothing yet";
    EXPECT_EQ(texts(v)[12], L"--");
    // For this group one amount takes the place of volume and open interest, so 13 items become
    // 11. The last price is put back first because the step above left it at 0.
    v.groupFlag = 111;
    v.underlyingLast = 60000;
    const auto stock = texts(v);
    ASSERT_EQ(stock.size(), 11u);
    EXPECT_EQ(stock[9], L"金额:");
    EXPECT_EQ(stock[10], L"3.5亿");
    const auto items = zrfunc::HeaderItems(v);
    EXPECT_EQ(items[4].colourColumn, 4);
    EXPECT_EQ(items[8].colourColumn, 21) << "the percentage in the change's colour";
    EXPECT_TRUE(items[1].label);
}

class TQuoteLook : public TQuoteStage {
protected:
    // EXPECT is used because a gtest ASSERT can only stand in a function that returns nothing.
    zrfunc::CDlgTReport& OpenDialog()
    {
        zrfunc::CWTReport* made = Open();
        EXPECT_TRUE(made && made->Dialog());
        return Dialog();
    }
};

TEST_F(TQuoteLook, AThemeChangeRebuildsTheFontsAndTheRowsFollowTheCharacterHeight)
{
    zrfunc::CDlgTReport& d = OpenDialog();
    const HFONT before = d.fonts[1];
    const int height = d.charCell.cy;
    // A negative height asks for the character height itself, here 40, large enough that the
    // measured cell has to grow.
    zrfunc::QuoteTheme.numberFontDesc.lfHeight = -40;
    std::wcsncpy(zrfunc::QuoteTheme.numberFontDesc.lfFaceName, L"Arial", LF_FACESIZE - 1);
    ::SendMessageW(d.GetSafeHwnd(), zrfunc::QuoteNoticeMsg, zrfunc::NoticeThemeChanged, 0);
    EXPECT_NE(d.fonts[1], before);
    EXPECT_GT(d.charCell.cy, height);
    // The layout's rowHeight is a factor on the character height, not pixels. The product is cut
    // to an int just as it is for the grids, so a rounding here could be one pixel off.
    const int row = static_cast<int>(static_cast<float>(d.charCell.cy) * d.columnLayout.rowHeight);
    // The three grids need one row height, or the call, the strike and the put of a row would no
    // longer stand side by side.
    for (CCustomGrid* grid : { &d.callGrid, &d.strikeGrid, &d.putGrid }) EXPECT_EQ(grid->GetRowHeight(2), row);

    // The option notice (3) leaves the fonts; the grid lines follow the option.
    const HFONT kept = d.fonts[1];
    // A colour the rest of the grid is unlikely to use, so that a matching pixel means a grid
    // line.
    zrfunc::QuoteTheme.grid = RGB(255, 0, 255);
    d.ApplyGridColours();
    // The redraw has to be pumped through before the capture, or the picture would show the old
    // state. The pixel read is the middle of the cell's top edge, where a line between rows runs.
    const auto lineShown = [&] {
        d.strikeGrid.Redraw(TRUE);
        hl::PumpUntilIdle();
        const platform::PixelBuffer shot = hl::CaptureWindow(d.strikeGrid.GetSafeHwnd());
        const CRect cell = d.strikeGrid.GetCellRect(2, 0);
        const std::uint32_t pixel = shot.at(cell.left + cell.Width() / 2, cell.top);
        // The captured pixel has red in bits 16 to 23 while RGB() puts it lowest, so the channels
        // are taken apart and put together again.
        return RGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF) == RGB(255, 0, 255);
    };
    zrfunc::ShowGridLines = false;
    ::SendMessageW(d.GetSafeHwnd(), zrfunc::QuoteNoticeMsg, zrfunc::NoticeOptionsChanged, 0);
    EXPECT_FALSE(lineShown());
    zrfunc::ShowGridLines = true;
    ::SendMessageW(d.GetSafeHwnd(), zrfunc::QuoteNoticeMsg, zrfunc::NoticeOptionsChanged, 0);
    EXPECT_TRUE(lineShown());
    // The same handle after two option notices shows that the fonts were not made anew.
    EXPECT_EQ(d.fonts[1], kept);
}

TEST_F(TQuoteLook, TheColumnManagerCancelledChangesNothingAndConfirmedRebuildsTheGrids)
{
    zrfunc::CDlgTReport& d = OpenDialog();
    ASSERT_EQ(d.callGrid.GetCols(), 10);
    // Filled by isManager once the window with the manager's caption turns up; the steps below
    // read it when they run, not when they are made.
    HWND dialog {};
    const auto isManager = [&dialog](HWND window) {
        wchar_t caption[32] {};
        ::GetWindowTextW(window, caption, 32);
        if (std::wstring(caption) != L"编辑表头栏目") return false;
        dialog = window;
        return true;
    };
    // Makes a step for the script. The id is copied because the parameter is gone by the time the
    // step runs, and the dialog is taken by reference because it does not exist yet.
    const auto press = [&](int id) {
        return [&, id] {
            const POINT p = logintest::CentreOf(::GetDlgItem(dialog, id));
            hl::Click(p.x, p.y);
            return true;
        };
    };
    // Makes a step that clicks a list's item. The item's rectangle is relative to the list, so its
    // centre is turned into screen coordinates for the click.
    const auto pick = [&](int list, int index) {
        return [&, list, index] {
            RECT r {};
            ::SendMessageW(::GetDlgItem(dialog, list), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
            POINT p { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
            ::ClientToScreen(::GetDlgItem(dialog, list), &p);
            hl::Click(p.x, p.y);
            return true;
        };
    };
    hl::SetUnattended(false);
    // The script has to be in place before RunColumnManager, which returns only when the modal
    // dialog closes. Item 9 is the last of the ten shown columns.
    int spy = logintest::PlayModalScript(isManager, {
        logintest::WaitFor([&] { return dialog && ::IsWindowVisible(dialog); }),
        pick(zrfunc::CDlgColManager::IdShown, 9), press(zrfunc::CDlgColManager::IdRemove), press(IDCANCEL) },
        std::chrono::seconds(30));
    EXPECT_FALSE(d.RunColumnManager());
    hl::RemoveMessageSpy(spy);
    EXPECT_EQ(d.columnLayout.entries.size(), 10u);
    EXPECT_EQ(d.callGrid.GetCols(), 10);
    const std::filesystem::path file(platform::WideToUtf8(d.columnLayout.LayoutFilePath()));
    // The removal happened only inside the dialog: a cancel writes no file, which also makes the
    // file's existence below proof of the confirmed run.
    EXPECT_FALSE(std::filesystem::exists(file));

    // Cleared so that the second script waits for the new window and not for the closed one.
    dialog = {};
    spy = logintest::PlayModalScript(isManager, {
        logintest::WaitFor([&] { return dialog && ::IsWindowVisible(dialog); }),
        pick(zrfunc::CDlgColManager::IdShown, 9), press(zrfunc::CDlgColManager::IdRemove), press(IDOK) },
        std::chrono::seconds(30));
    EXPECT_TRUE(d.RunColumnManager());
    hl::RemoveMessageSpy(spy);
    hl::SetUnattended(true);
    EXPECT_EQ(d.columnLayout.entries.size(), 9u);
    EXPECT_EQ(d.callGrid.GetCols(), 9);
    EXPECT_EQ(d.putGrid.GetCols(), 9);
    EXPECT_EQ(d.strikeGrid.GetCols(), 1);
    EXPECT_TRUE(std::filesystem::exists(file)) << "the layout saved";
}

TEST_F(TQuoteLook, CellsOutsideTheLadderOrWithoutADeviceDrawNothing)
{
    zrfunc::CDlgTReport& d = OpenDialog();
    const HDC dc = ::GetDC(d.callGrid.GetSafeHwnd());
    const int before = static_cast<int>(d.rowOrder.size());
    // Besides the negative places there are a null device on an existing cell and row 99 of a
    // ladder of three. The null is written HDC() because the braced list needs four tuples of one
    // type.
    for (const auto& [row, col, device] : { std::tuple { -1, 0, dc }, std::tuple { 1, -1, dc }, std::tuple { 1, 0, HDC() },
                                            std::tuple { 99, 0, dc } }) {
        // The callbacks are called directly, with the dialog as their first argument, so that
        // places outside the grid can be asked for.
        zrfunc::CDlgTReport::DrawSideCellCallback(&d, &d.callGrid, device, row, col, 0, 0, 50, 20);
        zrfunc::CDlgTReport::DrawStrikeCellCallback(&d, &d.strikeGrid, device, row, col, 0, 0, 50, 20);
    }
    // A layout of no columns draws its rows empty.
    d.columnLayout.entries.clear();
    d.BuildGridColumns();
    EXPECT_EQ(d.callGrid.GetCols(), 0);
    // Cell (1, 0) was a real one until the columns were cleared; now column 0 itself lies outside
    // the layout.
    zrfunc::CDlgTReport::DrawSideCellCallback(&d, &d.callGrid, dc, 1, 0, 0, 0, 50, 20);
    d.RedrawHeaderAndGrids();
    hl::PumpUntilIdle();
    ::ReleaseDC(d.callGrid.GetSafeHwnd(), dc);
    EXPECT_EQ(static_cast<int>(d.rowOrder.size()), before);
}

TEST_F(TQuoteLook, AThemeWithoutTheFontsGivesTheDefaultFonts)
{
    zrfunc::CDlgTReport& d = OpenDialog();
    // Every font description left empty, as a theme without them leaves them.
    zrfunc::ResetThemeValuesForTesting();
    ::SendMessageW(d.GetSafeHwnd(), zrfunc::QuoteNoticeMsg, zrfunc::NoticeThemeChanged, 0);
    for (const HFONT font : d.fonts) EXPECT_NE(font, HFONT());
    EXPECT_NE(d.activeRowFont, HFONT());
    // Row heights are derived from this cell, so a cell of no height would make the rows vanish.
    EXPECT_GE(d.charCell.cx, 10);
    EXPECT_GE(d.charCell.cy, 10);
    for (CCustomGrid* grid : { &d.callGrid, &d.strikeGrid, &d.putGrid }) EXPECT_GT(grid->GetRowHeight(2), 0);
    d.RedrawHeaderAndGrids();
    hl::PumpUntilIdle();
    EXPECT_EQ(d.rowOrder.size(), 3u);
}

TEST_F(TQuoteLook, ADamagedUserLayoutGivesTheShippedOne)
{
    // The probe serves only to work out the path, which is why it carries the title under which
    // the dialog looks for its layout.
    zrfunc::UserReportColInfo probe;
    probe.titleId = L"期权行情";
    const std::filesystem::path file(platform::WideToUtf8(probe.LayoutFilePath()));
    // Without the directory the stream would fail to open without a word, and the test would pass
    // with no damaged file at all.
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the broken JSON is on disk
    // before the dialog opens and reads it.
    std::ofstream(file) << "[1, 2, {";
    zrfunc::CDlgTReport& d = OpenDialog();
    EXPECT_EQ(d.columnLayout.entries.size(), 10u);
    EXPECT_EQ(d.columnLayout.GetColumnID(0), 5);
}

}  // namespace tquotelooktest
