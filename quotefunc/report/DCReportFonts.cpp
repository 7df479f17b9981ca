// The report's fonts and zoom, its character cell and the column widths and row heights that
// follow from it.
#include <algorithm>

#include "controls/CustomGrid.h"
#include "platform/afx/afxwin.h"
#include "report/DCReport.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
//
// Theme heights are negative (a character height in pixels) or positive (a cell height): the
// zoom steps and the limit work on the magnitude and keep the sign.
LONG DCReportFontsMagnitude(LONG height) { return height < 0 ? -height : height; }
LONG DCReportFontsSigned(LONG like, LONG magnitude) { return like < 0 ? -magnitude : magnitude; }

// The theme descriptions in the order of the report fonts.
const LOGFONTW& DCReportFontsTheme(int index)
{
    const QuoteThemeValues& theme = QuoteTheme;
    switch (index) {
    case 0: return theme.commonFontDesc;
    case 1: return theme.numberFontDesc;
    case 2: return theme.headerFontDesc;
    case 3: return theme.reportTabFontDesc;
    default: return theme.selectedRowFontDesc;
    }
}

void DCReportFontsMeasure(HDC dc, const wchar_t* text, int count, SIZE& extent)
{
    extent = SIZE {};
    ::GetTextExtentPoint32W(dc, text, count, &extent);
}

}  // namespace

// ---- Font objects ----

CDCReport::ReportFontSet::~ReportFontSet()
{
    for (HFONT& slot : font) {
        if (slot) ::DeleteObject(slot);
        slot = nullptr;
    }
}

void CDCReport::ReportFontSet::Replace(const LOGFONTW (&descs)[5])
{
    for (int i = 0; i < 5; ++i) {
        if (font[i]) ::DeleteObject(font[i]);
        font[i] = ::CreateFontIndirectW(&descs[i]);
    }
}

// ---- Zoom ----

void CDCReport::ApplyFontZoom(int level)
{
    // A damaged saved level counts as no zoom.
    if (level < 0) level = 0;
    for (int i = 0; i < 5; ++i) reportFontDescs[i] = DCReportFontsTheme(i);
    const LONG add = static_cast<LONG>(level) * FontZoomStep;
    for (int i = 0; i < 4; ++i) {
        LONG& height = reportFontDescs[i].lfHeight;
        height = DCReportFontsSigned(height, std::min<LONG>(DCReportFontsMagnitude(height) + add, FontMaxHeight));
    }
    // The selected row grows without the limit.
    LONG& selected = reportFontDescs[4].lfHeight;
    selected = DCReportFontsSigned(selected, DCReportFontsMagnitude(selected) + add);
    reportFonts.Replace(reportFontDescs);
    MeasureCharCell();
    ApplyCellSizes();
    if (GridReady()) UpdateActiveRowAndFixedWidths();
}

void CDCReport::StepFontZoom(bool enlarge)
{
    if (fontExpandTimes == 0)
        for (int i = 0; i < 5; ++i) reportFontDescs[i] = DCReportFontsTheme(i);
    const LONG step = FontZoomStep;
    const LONG most = FontMaxHeight;
    bool limited = false;
    if (enlarge) {
        LONG& text = reportFontDescs[0].lfHeight;
        const LONG grown = DCReportFontsMagnitude(text) + step;
        if (grown > most) {
            text = DCReportFontsSigned(text, most);
            limited = true;
        } else {
            text = DCReportFontsSigned(text, grown);
        }
        for (int i = 1; i < 4; ++i) {
            LONG& height = reportFontDescs[i].lfHeight;
            height = DCReportFontsSigned(height, std::min(DCReportFontsMagnitude(height) + step, most));
        }
        LONG& selected = reportFontDescs[4].lfHeight;
        if (!limited) selected = DCReportFontsSigned(selected, DCReportFontsMagnitude(selected) + step);
    } else {
        // Never below the theme's own size.
        for (int i = 0; i < 5; ++i) {
            LONG& height = reportFontDescs[i].lfHeight;
            const LONG floor = DCReportFontsMagnitude(DCReportFontsTheme(i).lfHeight);
            height = DCReportFontsSigned(height, std::max(DCReportFontsMagnitude(height) - step, floor));
        }
    }
    reportFonts.Replace(reportFontDescs);
    if (!limited) {
        fontExpandTimes += enlarge ? 1 : -1;
        if (fontExpandTimes < 0) fontExpandTimes = 0;
    }
    MeasureCharCell();
    ApplyCellSizes();
    if (GridReady()) UpdateActiveRowAndFixedWidths();
}

// ---- Character cell ----

void CDCReport::MeasureFontCell(HDC dc, HFONT font, SIZE& cell)
{
    if (!dc || !font) return;
    const HGDIOBJ previous = ::SelectObject(dc, font);
    SIZE extent {};
    DCReportFontsMeasure(dc, L"Km", 2, extent);
    cell.cx = std::max<LONG>(cell.cx, extent.cx / 2);
    cell.cy = std::max<LONG>(cell.cy, extent.cy);
    for (const wchar_t* text : { L"W", L"w", L"8" }) {
        DCReportFontsMeasure(dc, text, 1, extent);
        cell.cx = std::max<LONG>(cell.cx, extent.cx);
        cell.cy = std::max<LONG>(cell.cy, extent.cy);
    }
    if (previous) ::SelectObject(dc, previous);
}

void CDCReport::CellFonts(bool activeRow, HFONT (&fonts)[3]) const
{
    const QuoteThemeValues& theme = QuoteTheme;
    if (fontExpandTimes > 0) {
        fonts[0] = activeRow ? reportFonts.font[4] : reportFonts.font[0];
        fonts[1] = activeRow ? reportFonts.font[0] : reportFonts.font[1];
        fonts[2] = reportFonts.font[2];
    } else {
        fonts[0] = activeRow ? theme.selectedRowFont : theme.commonFont;
        fonts[1] = activeRow ? theme.commonFont : theme.numberFont;
        fonts[2] = theme.headerFont;
    }
}

void CDCReport::MeasureCharCell()
{
    if (!parentWnd || !::IsWindow(parentWnd)) return;
    SIZE cell { 10, 10 };
    if (parentCWnd) {
        if (const HDC dc = ::GetDC(parentWnd)) {
            HFONT fonts[3] {};
            CellFonts(false, fonts);
            for (const HFONT font : fonts) MeasureFontCell(dc, font, cell);
            ::ReleaseDC(parentWnd, dc);
        }
    }
    unitWidth = static_cast<int>(cell.cx);
    unitHeight = static_cast<int>(cell.cy);
}

// ---- Widths and heights ----

int CDCReport::ColumnPixels(double width, int cellWidth)
{
    return static_cast<int>(static_cast<float>(cellWidth) * static_cast<float>(width));
}

int CDCReport::FixedColumnPixels(double width, int cellWidth) { return static_cast<int>(width) * cellWidth; }

void CDCReport::ApplyCellSizes()
{
    if (!GridReady()) return;
    const int count = std::min(static_cast<int>(columnLayout.entries.size()), grid->GetCols());
    for (int i = 0; i < count; ++i) grid->SetColWidth(i, ColumnPixels(columnLayout.entries[i].width, unitWidth));
    grid->SetRowHeight(static_cast<float>(static_cast<int>(static_cast<float>(unitHeight) * columnLayout.rowHeight)));
}

void CDCReport::UpdateActiveRowAndFixedWidths()
{
    if (!GridReady()) return;
    grid->EnableActiveRowHeight(true);
    SIZE cell { 10, 10 };
    if (parentCWnd && parentWnd && ::IsWindow(parentWnd)) {
        if (const HDC dc = ::GetDC(parentWnd)) {
            HFONT fonts[3] {};
            CellFonts(true, fonts);
            for (const HFONT font : fonts) MeasureFontCell(dc, font, cell);
            ::ReleaseDC(parentWnd, dc);
        }
    }
    activeRowCell = cell;
    grid->SetActiveRowHeight(static_cast<int>(static_cast<float>(cell.cy) * columnLayout.rowHeight));
    grid->GetScrollBarParam(1);
    // The bid and ask columns fit the active row's larger digits.
    for (const int id : { 5, 6, 37, 36 }) {
        const int position = columnLayout.FindColumn(id);
        if (position < 0 || position >= grid->GetCols()) continue;
        grid->SetColWidth(position, FixedColumnPixels(columnLayout.entries[position].width, static_cast<int>(cell.cx)));
    }
    grid->GetScrollBarParam(0);
}

void CDCReport::AutoFitColumnWidths()
{
    if (!GridReady()) return;
    const HWND gridWnd = grid->GetSafeHwnd();
    const HDC dc = ::GetDC(gridWnd);
    if (!dc) return;
    const QuoteThemeValues& theme = QuoteTheme;
    const bool zoomed = fontExpandTimes > 0;
    const HFONT textFont = zoomed ? reportFonts.font[0] : theme.commonFont;
    const HFONT digitFont = zoomed ? reportFonts.font[1] : theme.numberFont;
    HGDIOBJ previous = nullptr;
    const int fixed = grid->GetFixedRows();
    std::wstring text;
    for (int c = 0; c < grid->GetCols(); ++c) {
        const int columnId = columnLayout.GetColumnID(c);
        int width = 0;
        for (int r = 0; r < grid->GetRows(); ++r) {
            HFONT font = nullptr;
            if (r == 0) {
                text = columnLayout.GetColumnTitle(c);
                font = theme.headerFont;
            } else {
                const int display = r - fixed;
                const QuoteItem* row = DisplayRow(display);
                if (!row) continue;
                columnLayout.GetCellText(text, display, columnId, *row);
                font = columnId == 1 ? textFont : digitFont;
            }
            if (font) {
                const HGDIOBJ old = ::SelectObject(dc, font);
                if (!previous) previous = old;
            }
            SIZE extent {};
            DCReportFontsMeasure(dc, text.c_str(), static_cast<int>(text.size()), extent);
            width = std::max(width, static_cast<int>(extent.cx) + 25);
        }
        if (width > 0) grid->SetColWidth(c, width);
    }
    if (previous) ::SelectObject(dc, previous);
    ::ReleaseDC(gridWnd, dc);
    grid->Redraw(1);
}

void CDCReport::SetGridParent(HWND window)
{
    if (!GridReady()) return;
    ::SetParent(grid->GetSafeHwnd(), window);
    grid->Redraw(1);
}

}  // namespace zrfunc
