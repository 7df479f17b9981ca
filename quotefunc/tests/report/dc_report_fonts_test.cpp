// The report's fonts and zoom steps, the character cell measured in them, and the column
// widths and row heights that follow, over fonts the tests pin in the theme values.
#include <algorithm>
#include <cwchar>

#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "support/DCReportStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace dcreportfontstest {

using zrfunc::CDCReport;
using zrfunc::QuoteTheme;
namespace hl = platform::headless;

LOGFONTW PinnedFont(const wchar_t* face, LONG height)
{
    LOGFONTW font {};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    std::wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

class DCReportFonts : public zrfunctest::DCReportStage {
protected:
    DCReportFonts()
    {
        saved = QuoteTheme;
        savedStep = zrfunc::FontZoomStep;
        savedMost = zrfunc::FontMaxHeight;
        zrfunc::FontZoomStep = 2;
        zrfunc::FontMaxHeight = 50;
        // Each cell font wins somewhere: the digits are the widest, the header the tallest,
        // and the selected row's font is the largest of all.
        Pin(QuoteTheme.commonFontDesc, QuoteTheme.commonFont, PinnedFont(L"DejaVu Sans", -12));
        Pin(QuoteTheme.numberFontDesc, QuoteTheme.numberFont, PinnedFont(L"DejaVu Sans Mono", -15));
        Pin(QuoteTheme.headerFontDesc, QuoteTheme.headerFont, PinnedFont(L"Liberation Serif", -20));
        Pin(QuoteTheme.reportTabFontDesc, QuoteTheme.reportTabFont, PinnedFont(L"DejaVu Sans", -12));
        Pin(QuoteTheme.selectedRowFontDesc, QuoteTheme.selectedRowFont, PinnedFont(L"DejaVu Sans", -24));
    }
    ~DCReportFonts() override
    {
        for (const HFONT font : made) ::DeleteObject(font);
        QuoteTheme.commonFontDesc = saved.commonFontDesc;
        QuoteTheme.numberFontDesc = saved.numberFontDesc;
        QuoteTheme.headerFontDesc = saved.headerFontDesc;
        QuoteTheme.reportTabFontDesc = saved.reportTabFontDesc;
        QuoteTheme.selectedRowFontDesc = saved.selectedRowFontDesc;
        QuoteTheme.commonFont = saved.commonFont;
        QuoteTheme.numberFont = saved.numberFont;
        QuoteTheme.headerFont = saved.headerFont;
        QuoteTheme.reportTabFont = saved.reportTabFont;
        QuoteTheme.selectedRowFont = saved.selectedRowFont;
        zrfunc::FontZoomStep = savedStep;
        zrfunc::FontMaxHeight = savedMost;
    }

    void Pin(LOGFONTW& desc, HFONT& font, const LOGFONTW& pinned)
    {
        desc = pinned;
        font = Font(pinned);
    }
    HFONT Font(const LOGFONTW& desc)
    {
        const HFONT font = ::CreateFontIndirectW(&desc);
        made.push_back(font);
        return font;
    }
    HFONT Grown(const LOGFONTW& desc, LONG by)
    {
        LOGFONTW copy = desc;
        copy.lfHeight -= by;
        return Font(copy);
    }
    // What a text measures in a font on the report window.
    SIZE Extent(HFONT font, const std::wstring& text)
    {
        const HWND target = desktop->GetSafeHwnd();
        const HDC dc = ::GetDC(target);
        const HGDIOBJ old = ::SelectObject(dc, font);
        SIZE size {};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        ::SelectObject(dc, old);
        ::ReleaseDC(target, dc);
        return size;
    }
    // The widest and tallest of "Km" (half its width), "W", "w" and "8" in the fonts, from 10 x 10.
    SIZE Cell(std::initializer_list<HFONT> fonts)
    {
        SIZE cell { 10, 10 };
        for (const HFONT font : fonts) {
            const SIZE km = Extent(font, L"Km");
            cell.cx = std::max<LONG>(cell.cx, km.cx / 2);
            cell.cy = std::max<LONG>(cell.cy, km.cy);
            for (const wchar_t* text : { L"W", L"w", L"8" }) {
                const SIZE size = Extent(font, text);
                cell.cx = std::max(cell.cx, size.cx);
                cell.cy = std::max(cell.cy, size.cy);
            }
        }
        return cell;
    }
    int ColWidth(int col) const { return report->grid->GetCellRect(0, col).Width(); }
    void SetThemeHeights(LONG text, LONG digits, LONG header, LONG tab, LONG selected)
    {
        QuoteTheme.commonFontDesc.lfHeight = text;
        QuoteTheme.numberFontDesc.lfHeight = digits;
        QuoteTheme.headerFontDesc.lfHeight = header;
        QuoteTheme.reportTabFontDesc.lfHeight = tab;
        QuoteTheme.selectedRowFontDesc.lfHeight = selected;
    }
    std::vector<LONG> Heights() const
    {
        std::vector<LONG> heights;
        for (const LOGFONTW& desc : report->reportFontDescs) heights.push_back(desc.lfHeight);
        return heights;
    }

    zrfunc::QuoteThemeValues saved;
    int savedStep { 0 };
    int savedMost { 0 };
    std::vector<HFONT> made;
};

// The themes give negative pixel heights; steps and the limit work on the magnitude.
TEST_F(DCReportFonts, ZoomStepsGrowTheMagnitudeUpToTheLimitAndKeepTheSign)
{
    for (const LONG sign : { -1L, 1L }) {
        const auto s = [sign](std::vector<LONG> heights) {
            for (LONG& h : heights) h *= sign;
            return heights;
        };
        SCOPED_TRACE(sign);
        report->fontExpandTimes = 0;

        // 49 reaches the limit: the step counts as limited, the selected row does not grow.
        SetThemeHeights(49 * sign, 30 * sign, 12 * sign, 12 * sign, 20 * sign);
        report->StepFontZoom(true);
        EXPECT_EQ(Heights(), s({ 50, 32, 14, 14, 20 }));
        EXPECT_EQ(report->fontExpandTimes, 0);

        SetThemeHeights(14 * sign, 30 * sign, 12 * sign, 12 * sign, 20 * sign);
        report->StepFontZoom(true);
        EXPECT_EQ(Heights(), s({ 16, 32, 14, 14, 22 }));
        EXPECT_EQ(report->fontExpandTimes, 1);
        report->StepFontZoom(true);
        EXPECT_EQ(Heights(), s({ 18, 34, 16, 16, 24 }));
        EXPECT_EQ(report->fontExpandTimes, 2);
        report->StepFontZoom(false);
        EXPECT_EQ(Heights(), s({ 16, 32, 14, 14, 22 }));
        EXPECT_EQ(report->fontExpandTimes, 1);

        // Never below the theme's own sizes, nor below level 0.
        report->StepFontZoom(false);
        report->StepFontZoom(false);
        EXPECT_EQ(Heights(), s({ 14, 30, 12, 12, 20 }));
        EXPECT_EQ(report->fontExpandTimes, 0);

        // Three levels of 2: the selected row grows past the limit, the others stop at it.
        SetThemeHeights(14 * sign, 49 * sign, 12 * sign, 12 * sign, 48 * sign);
        report->ApplyFontZoom(3);
        EXPECT_EQ(Heights(), s({ 20, 50, 18, 18, 54 }));
        // A damaged saved level is no zoom.
        report->ApplyFontZoom(-4);
        EXPECT_EQ(Heights(), s({ 14, 49, 12, 12, 48 }));
        for (const HFONT font : report->reportFonts.font) EXPECT_NE(font, nullptr);
    }
}

TEST_F(DCReportFonts, ColumnWidthsAreWholePixelsOfTheCell)
{
    struct Case {
        double width;
        int cell;
        int pixels;
        int fixedPixels;
    };
    // At 96 dpi and at any other: the cell is measured in fonts scaled for the screen.
    const Case cases[] = {
        { 8.5, 7, 59, 56 },
        { 8.5, 9, 76, 72 },
        { 8.5, 10, 85, 80 },
        { 0, 10, 0, 0 },
        { 0.99, 10, 9, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CDCReport::ColumnPixels(c.width, c.cell), c.pixels) << c.width << " x " << c.cell;
        EXPECT_EQ(CDCReport::FixedColumnPixels(c.width, c.cell), c.fixedPixels) << c.width << " x " << c.cell;
    }
}

TEST_F(DCReportFonts, TheCellComesFromTheCellFontsAndSizesColumnsAndRows)
{
    ShowBlock(L"B40", 40);
    UseColumns({ { 0, 4 }, { 1, 8.5 }, { 5, 8.5 }, { 6, 7 }, { 29, 8 }, { 36, 6.5 } });
    const float ratio = report->columnLayout.rowHeight;
    const auto check = [&](SIZE cell, SIZE active) {
        EXPECT_EQ(report->unitWidth, cell.cx);
        EXPECT_EQ(report->unitHeight, cell.cy);
        EXPECT_EQ(report->activeRowCell.cx, active.cx);
        EXPECT_EQ(report->activeRowCell.cy, active.cy);
        for (const int col : { 0, 1, 4 })
            EXPECT_EQ(ColWidth(col), CDCReport::ColumnPixels(report->columnLayout.entries[col].width, cell.cx)) << col;
        EXPECT_EQ(ColWidth(2), 8 * active.cx);
        EXPECT_EQ(ColWidth(3), 7 * active.cx);
        EXPECT_EQ(ColWidth(5), 6 * active.cx);
        const int active_ = ActiveRow();
        EXPECT_EQ(report->grid->GetRowHeight(active_ + 1), static_cast<int>(static_cast<float>(cell.cy) * ratio));
        EXPECT_EQ(report->grid->GetRowHeight(active_), static_cast<int>(static_cast<float>(active.cy) * ratio));
    };

    report->ApplyFontZoom(0);
    const SIZE plain = Cell({ QuoteTheme.commonFont, QuoteTheme.numberFont, QuoteTheme.headerFont });
    const SIZE plainActive = Cell({ QuoteTheme.selectedRowFont, QuoteTheme.commonFont, QuoteTheme.headerFont });
    ASSERT_GT(plain.cx, 10);
    ASSERT_GT(plainActive.cx, plain.cx);
    check(plain, plainActive);

    // Zoomed, the report's own fonts measure: 2 levels of 2.
    report->fontExpandTimes = 2;
    report->ApplyFontZoom(2);
    const SIZE zoomed = Cell({ Grown(QuoteTheme.commonFontDesc, 4), Grown(QuoteTheme.numberFontDesc, 4),
                               Grown(QuoteTheme.headerFontDesc, 4) });
    const SIZE zoomedActive = Cell({ Grown(QuoteTheme.selectedRowFontDesc, 4), Grown(QuoteTheme.commonFontDesc, 4),
                                     Grown(QuoteTheme.headerFontDesc, 4) });
    ASSERT_GT(zoomed.cy, plain.cy);
    check(zoomed, zoomedActive);

    // A step re-sizes the same way.
    report->StepFontZoom(false);
    EXPECT_EQ(report->fontExpandTimes, 1);
    check(Cell({ Grown(QuoteTheme.commonFontDesc, 2), Grown(QuoteTheme.numberFontDesc, 2),
                 Grown(QuoteTheme.headerFontDesc, 2) }),
          Cell({ Grown(QuoteTheme.selectedRowFontDesc, 2), Grown(QuoteTheme.commonFontDesc, 2),
                 Grown(QuoteTheme.headerFontDesc, 2) }));
}

TEST_F(DCReportFonts, WithoutTheWindowObjectTheCellStaysTenByTen)
{
    ShowBlock(L"B40", 40);
    // No bid or ask column: nothing to fit to the active row.
    UseColumns({ { 0, 4 }, { 1, 8.5 } });
    CWnd* const windowObject = report->parentCWnd;
    report->unitWidth = 23;
    report->parentCWnd = nullptr;
    report->ApplyFontZoom(0);
    report->parentCWnd = windowObject;
    EXPECT_EQ(report->unitWidth, 10);
    EXPECT_EQ(report->unitHeight, 10);
    EXPECT_EQ(report->activeRowCell.cx, 10);
    EXPECT_EQ(report->activeRowCell.cy, 10);
    EXPECT_EQ(ColWidth(0), 40);
    EXPECT_EQ(ColWidth(1), 85);
    EXPECT_EQ(report->grid->GetRowHeight(ActiveRow() + 1), static_cast<int>(10 * report->columnLayout.rowHeight));

    // A report whose window is gone keeps the cell it had.
    report->unitWidth = 23;
    const HWND window = report->parentWnd;
    report->parentWnd = nullptr;
    report->MeasureCharCell();
    report->parentWnd = window;
    EXPECT_EQ(report->unitWidth, 23);
}

// The cell is measured in fonts scaled for the screen already: no second factor for the DPI.
TEST_F(DCReportFonts, AtAnyDpiAColumnIsTheCellTimesItsWidth)
{
    ShowBlock(L"B40", 40);
    UseColumns({ { 0, 4 }, { 1, 8.5 }, { 5, 8.5 } });
    hl::SetScreenDpi(144);
    report->ApplyFontZoom(0);
    const int cell = report->unitWidth;
    const int active = report->activeRowCell.cx;
    hl::SetScreenDpi(96);
    EXPECT_EQ(ColWidth(0), 4 * cell);
    EXPECT_EQ(ColWidth(1), static_cast<int>(8.5f * static_cast<float>(cell)));
    EXPECT_EQ(ColWidth(2), 8 * active);
}

TEST_F(DCReportFonts, AutoFitGivesEachColumnItsWidestTextPlus25)
{
    ShowBlock(L"B40", 40);
    UseColumns({ { 0, 4 }, { 1, 8 }, { 29, 8 } });
    for (auto& row : report->rows) report->RefreshRow(static_cast<int>(&row - report->rows.data()));
    for (const int level : { 0, 1 }) {
        SCOPED_TRACE(level);
        report->fontExpandTimes = level;
        report->ApplyFontZoom(level);
        report->AutoFitColumnWidths();
        // The name column in the text font, the others in the digit font, the titles in the header's.
        const HFONT text = level ? Grown(QuoteTheme.commonFontDesc, 2) : QuoteTheme.commonFont;
        const HFONT digits = level ? Grown(QuoteTheme.numberFontDesc, 2) : QuoteTheme.numberFont;
        for (int col = 0; col < 3; ++col) {
            const int id = report->columnLayout.GetColumnID(col);
            int widest = Extent(QuoteTheme.headerFont, report->columnLayout.GetColumnTitle(col)).cx;
            for (int display = 0; display < 40; ++display) {
                std::wstring cell;
                report->columnLayout.GetCellText(cell, display, id, report->rows[report->rowOrder[display]]);
                widest = std::max<int>(widest, Extent(id == 1 ? text : digits, cell).cx);
            }
            EXPECT_EQ(ColWidth(col), widest + 25) << col;
        }
    }
}

TEST_F(DCReportFonts, TheGridMovesToANewParent)
{
    CWnd other;
    other.CreateEx(0, AfxDefaultWndClass(), L"other", WS_CHILD | WS_VISIBLE, 0, 0, 200, 200, frame.GetSafeHwnd(), HMENU());
    report->SetGridParent(other.GetSafeHwnd());
    EXPECT_EQ(::GetParent(report->grid->GetSafeHwnd()), other.GetSafeHwnd());
    report->SetGridParent(desktop->GetSafeHwnd());
    EXPECT_EQ(::GetParent(report->grid->GetSafeHwnd()), desktop->GetSafeHwnd());
    other.DestroyWindow();
}

}  // namespace dcreportfontstest
