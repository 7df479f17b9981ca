// The ladder's look: the three grids set up as one table with shared scroll bars, their
// colours, the layout under the header band, the columns from the character cell, the five
// fonts, the active row's sizing, the theme and option refreshes and the column manager.
#include "options/tquote/DlgTReport.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "controls/CustomScrollBar.h"
#include "dialogs/DlgColManager.h"
#include "platform/afx/afxwin.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteControlLooks.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"

namespace zrfunc {
namespace {

constexpr int TQuoteHeaderHeight = 29;
constexpr int TQuoteBarWidth = 16;
constexpr int TQuoteMinimumStrike = 120;
constexpr int TQuoteRowHeight = 28;
constexpr int TQuoteDefaultColumnWidth = 100;
constexpr int TQuoteBarBlockLength = 20;
constexpr int TQuoteTabSheetWidth = 50;
constexpr int TQuoteTabHeight = 22;
constexpr int TQuoteSmallFontHeight = 14;

HFONT MakeFont(const LOGFONTW& desc) { return ::CreateFontIndirectW(&desc); }

}  // namespace

// Runs once the grid windows exist and before rows are shown. It ties the outer grids to the
// shared bars, hands cell drawing to the dialog's callbacks and ends with RefreshOptions, so the
// user's settings apply from the start.
void CDlgTReport::SetUpGrids()
{
    // The order has to agree with the grid index constants, since the position in this array is
    // compared with them below.
    CCustomGrid* grids[] = { &callGrid, &strikeGrid, &putGrid };
    for (int index = 0; index < 3; ++index) {
        CCustomGrid& grid = *grids[index];
        if (!grid.GetSafeHwnd()) continue;
        grid.UseScrollBarOutside(1, 1);
        grid.UseScrollBarOutside(0, 1);
        // The first argument is 1 for vertical and 0 for horizontal, here as in the scroll
        // callbacks. The strike grid gets no horizontal bar because its one column fills its
        // width.
        grid.SetScrollBar(1, verticalBar.get());
        if (index != TQuoteStrikeGrid) grid.SetScrollBar(0, horizontalBar.get());
        grid.AutoScrollBar(0);
        grid.ShowVScrollBar(0);
        grid.ShowHScrollBar(0);
        grid.ShowTabCtrl(0);
        grid.SetHorScrollBarFixedLength(TQuoteBarBlockLength);
        grid.SetColWidth(TQuoteDefaultColumnWidth);
        // A starting height only; StyleFromTheme replaces it with one measured from the fonts.
        grid.SetRowHeight(static_cast<float>(ScaleY(TQuoteRowHeight)));
        grid.SetKeyMsgDisposeFlag(0);
        grid.SetActiveRowSelfTextColor(0);
        grid.SetActiveRowSelfTextFont(0);
        grid.SetActiveRowSelfTextFormat(0);
        grid.SetDrawCellCallback(1);
        grid.SetDrawCellCallbackFun(this, index == TQuoteStrikeGrid ? &DrawStrikeCellCallback : &DrawSideCellCallback);
        // One active-row frame across the three grids: no inner edges.
        if (index == TQuoteStrikeGrid) {
            grid.SetDrawActiveRowGridLeft(0);
            grid.SetDrawActiveRowGridRight(0);
            grid.SetMoveColEnable(0);
            grid.SetResizeColEnable(0);
        } else {
            if (index == TQuoteCallGrid) {
                grid.SetRightBegin(1);
                grid.SetDrawActiveRowGridRight(0);
            } else {
                grid.SetDrawActiveRowGridLeft(0);
            }
            grid.SetMoveColEnable(1);
            grid.SetResizeColEnable(1);
            grid.OnlyShowWholeCell(1);
        }
    }
    // One bar moves every grid that shows it: the grids' own callbacks would move only the last.
    SCROLLBARCALLBACK vertical;
    // The callbacks are plain function pointers and can capture nothing, so the dialog travels in
    // pOwner and is cast back inside them.
    vertical.pOwner = this;
    vertical.pfnScroll = [](void* owner, CCustomScrollBar* bar, int v, int position) {
        auto* self = static_cast<CDlgTReport*>(owner);
        for (CCustomGrid* grid : { &self->callGrid, &self->strikeGrid, &self->putGrid })
            if (grid->GetSafeHwnd()) grid->ScrollBarBlockPosChanged(bar, v, position);
    };
    vertical.pfnClick = [](void* owner, CCustomScrollBar* bar, int v, int phase) {
        auto* self = static_cast<CDlgTReport*>(owner);
        // One grid is told of the click, not three, because the redraw suspension in OnGridNotify
        // is a single flag for the whole ladder.
        if (self->callGrid.GetSafeHwnd()) self->callGrid.ScrollBarClicked(bar, v, phase);
    };
    // The copy keeps the owner and the click callback; only the scrolling differs, as it leaves
    // the strike grid where it is.
    SCROLLBARCALLBACK horizontal = vertical;
    horizontal.pfnScroll = [](void* owner, CCustomScrollBar* bar, int v, int position) {
        auto* self = static_cast<CDlgTReport*>(owner);
        for (CCustomGrid* grid : { &self->callGrid, &self->putGrid })
            if (grid->GetSafeHwnd()) grid->ScrollBarBlockPosChanged(bar, v, position);
    };
    if (verticalBar && verticalBar->GetSafeHwnd()) verticalBar->SetCallbackFun(vertical);
    if (horizontalBar && horizontalBar->GetSafeHwnd()) horizontalBar->SetCallbackFun(horizontal);
    RefreshOptions();
}

void CDlgTReport::ApplyGridColours()
{
    const QuoteThemeValues& theme = QuoteTheme;
    for (CCustomGrid* grid : { &callGrid, &strikeGrid, &putGrid }) {
        if (!grid->GetSafeHwnd()) continue;
        grid->SetBackColor(theme.background);
        grid->SetGridColor(theme.grid);
        grid->SetActiveRowBKColor(theme.selectedRowBackground);
        grid->SetActiveRowGridColor(theme.selectedRowFrame);
        // Mode 0 underlines the active row, 1 fills its background, 2 draws its frame and 3 does
        // both fill and frame. RefreshOptions applies the same mapping, so a new mode has to be
        // added in both places.
        grid->SetActiveRowSelfBK(SelectedRowMode == 1 || SelectedRowMode == 3);
        grid->SetActiveRowSelfGrid(SelectedRowMode == 2 || SelectedRowMode == 3);
        grid->SetActiveRowSelfUnderLine(SelectedRowMode == 0);
        ApplyScrollBarColours(*grid);
    }
}

// Has to run again after RebuildFonts, because the tab strip's font is one of those that method
// deletes and creates anew.
void CDlgTReport::ApplyControlColours()
{
    const QuoteThemeValues& theme = QuoteTheme;
    for (CCustomComboBox* combo : { &underlyingCombo, &monthCombo })
        if (combo->GetSafeHwnd()) ApplyComboLook(*combo);
    if (!tab.GetSafeHwnd()) return;
    tab.SetBKColor(theme.columnTab);
    tab.SetFreeColor(theme.columnTab);
    tab.SetActiveColor(theme.columnTabSelected);
    tab.SetFreeTextColor(theme.desktopTabText);
    tab.SetActiveTextColor(theme.columnTabSelectedText);
    tab.SetMouseHoverTextColor(theme.columnTabSelectedText);
    // The strip keeps a pointer to the wrapper of the fifth font, which the dialog owns.
    if (m_tabFont.GetSafeHandle()) m_tabFont.Detach();
    if (fonts[4]) m_tabFont.Attach(fonts[4]);
    CFont* font = fonts[4] ? &m_tabFont : nullptr;
    tab.SetActiveTextFont(font);
    tab.SetFreeTextFont(font);
    tab.SetMouseHoverTextFont(font);
}

// Places everything from top to bottom: header band, tab band, then the ladder in what is left.
// Unscaled, with the client starting at 0, the header ends at 29, the tab band at 54 and the grids
// start there. It needs the dialog window but skips controls that have none.
void CDlgTReport::LayOut()
{
    if (!GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    headerRect = { client.left, client.top, client.right, client.top + ScaleY(TQuoteHeaderHeight) };
    // The column tabs in a band of their own under the header, the separator under them.
    tabBandRect = { client.left, headerRect.bottom, client.right, headerRect.bottom + ScaleY(TQuoteTabHeight) + 3 };
    if (tab.GetSafeHwnd()) {
        // Wide enough for the sheets, counted as at least one, but never wider than the client:
        // six unscaled sheets ask for 300 and get 250 in a client 250 wide.
        const int width = ScaleX(TQuoteTabSheetWidth) * std::max(1, tab.GetTabSheetCount());
        tab.MoveWindow(client.left, tabBandRect.top, std::min<int>(width, client.Width()), ScaleY(TQuoteTabHeight), TRUE);
    }
    const RECT area { client.left, tabBandRect.bottom, client.right, client.bottom };
    // Builds the question LayOutLadder asks for one direction: would a bar be needed at this
    // extent? A yes from either outer grid is enough, because the bars are shared. The strike grid
    // isn't asked.
    const auto needs = [this](int vertical) {
        return [this, vertical](int extent) {
            for (CCustomGrid* grid : { &callGrid, &putGrid })
                if (grid->GetSafeHwnd() && grid->IsScrollBarNeeded(vertical, extent)) return true;
            return false;
        };
    };
    // The last result's bar states go in along with the new area, and the whole result replaces
    // the old one, so ladder carries them from one layout to the next.
    ladder = LayOutLadder(area, ScaleX(TQuoteBarWidth), ScaleX(TQuoteMinimumStrike), ladder.vertical, ladder.horizontal,
                          needs(1), needs(0));
    const auto place = [](CWnd& window, const RECT& box) {
        // A window too small for its parts can give a box with its edges crossed, so a negative
        // size becomes 0.
        if (window.GetSafeHwnd())
            window.MoveWindow(box.left, box.top, std::max<int>(0, box.right - box.left), std::max<int>(0, box.bottom - box.top), TRUE);
    };
    place(callGrid, ladder.call);
    place(strikeGrid, ladder.strike);
    place(putGrid, ladder.put);
    if (verticalBar && verticalBar->GetSafeHwnd()) {
        place(*verticalBar, ladder.verticalBar);
        verticalBar->ShowWindow(ladder.vertical ? SW_SHOW : SW_HIDE);
    }
    if (horizontalBar && horizontalBar->GetSafeHwnd()) {
        place(*horizontalBar, ladder.horizontalBar);
        horizontalBar->ShowWindow(ladder.horizontal ? SW_SHOW : SW_HIDE);
    }
    // The single strike column is stretched to its grid, so it has to follow every new ladder
    // width.
    if (strikeGrid.GetSafeHwnd() && strikeGrid.GetCols() == 1)
        strikeGrid.SetColWidth(0, ladder.strike.right - ladder.strike.left);
    Invalidate(FALSE);
}

// Returns the given cell enlarged where this font needs more room, never reduced. Calls can
// therefore be chained over several fonts to get a cell that fits them all. Without a device
// context the cell comes back unchanged.
SIZE CDlgTReport::MeasureCharacterCell(const LOGFONTW& desc, SIZE cell)
{
    const HDC dc = ::GetDC(HWND());
    if (!dc) return cell;
    const HFONT font = MakeFont(desc);
    const HGDIOBJ previous = font ? HGDIOBJ(::SelectObject(dc, font)) : HGDIOBJ();
    const auto extent = [dc](const wchar_t* text) {
        SIZE size {};
        ::GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
        return size;
    };
    const SIZE wide = extent(L"测");
    // A full-width character takes two cells, so half its width counts. From a cell of 10 by 10, a
    // character 24 wide and 25 high gives 12 by 25; a W 17 wide then raises the width to 17.
    cell.cx = std::max<LONG>(cell.cx, wide.cx / 2);
    cell.cy = std::max<LONG>(cell.cy, wide.cy);
    for (const wchar_t* narrow : { L"W", L"w", L"8" }) {
        const SIZE size = extent(narrow);
        cell.cx = std::max<LONG>(cell.cx, size.cx);
        cell.cy = std::max<LONG>(cell.cy, size.cy);
    }
    // A font must not be deleted while it is selected into a context, so the previous one goes
    // back first.
    if (font) {
        ::SelectObject(dc, previous);
        ::DeleteObject(font);
    }
    ::ReleaseDC(HWND(), dc);
    return cell;
}

void CDlgTReport::MeasureCharCell()
{
    const QuoteThemeValues& theme = QuoteTheme;
    // The floor of 10 by 10 also keeps the width above zero, which the column resize handler
    // divides by.
    SIZE cell { 10, 10 };
    cell = MeasureCharacterCell(theme.commonFontDesc, cell);
    cell = MeasureCharacterCell(theme.numberFontDesc, cell);
    charCell = cell;
}

// Deletes the fonts the dialog owns and clears the handles, so a second call does no harm.
// Afterwards the tab strip has no usable font until ApplyControlColours attaches the new one.
void CDlgTReport::DeleteFonts()
{
    // Without this the wrapper would still hold the handle deleted below and would delete it again
    // later.
    if (m_tabFont.GetSafeHandle()) m_tabFont.Detach();
    for (HFONT& font : fonts) {
        if (font) ::DeleteObject(font);
        font = nullptr;
    }
    if (activeRowFont) ::DeleteObject(activeRowFont);
    activeRowFont = nullptr;
}

// Also drops the active row's font, which ApplyActiveRowSizing creates again. A caller has to go
// on to StyleFromTheme, as RefreshTheme does, before anything is drawn.
void CDlgTReport::RebuildFonts()
{
    const QuoteThemeValues& theme = QuoteTheme;
    DeleteFonts();
    fonts[0] = MakeFont(theme.headerFontDesc);
    fonts[1] = MakeFont(theme.numberFontDesc);
    // Made from the same description as the one before but as a font of its own, since DeleteFonts
    // deletes each entry separately.
    fonts[2] = MakeFont(theme.numberFontDesc);
    fonts[3] = MakeFont(theme.commonFontDesc);
    fonts[4] = CreateSongFont(TQuoteSmallFontHeight);
}

// Chooses the active row's font, then sizes the row and the price columns so the larger text fits.
// It runs after a theme change and after an option change, so it replaces its own font each time.
void CDlgTReport::ApplyActiveRowSizing()
{
    const QuoteThemeValues& theme = QuoteTheme;
    activeRowFontDesc = theme.numberFontDesc;
    if (SelectedRowEnlarge > 0) {
        activeRowFontDesc = theme.selectedRowFontDesc;
        const int grow = SelectedRowEnlarge * FontZoomStep;
        // A negative lfHeight asks for a character height and a positive one for a cell height, so
        // growth has to go away from zero: with a growth of 4, -20 becomes -24 and 20 becomes 24.
        activeRowFontDesc.lfHeight += activeRowFontDesc.lfHeight < 0 ? -grow : grow;
    }
    if (activeRowFont) ::DeleteObject(activeRowFont);
    activeRowFont = MakeFont(activeRowFontDesc);
    SIZE cell { 10, 10 };
    // The cell covers the common and number fonts too, so the active row isn't sized for its own
    // font alone.
    cell = MeasureCharacterCell(activeRowFontDesc, cell);
    cell = MeasureCharacterCell(theme.commonFontDesc, cell);
    cell = MeasureCharacterCell(theme.numberFontDesc, cell);
    activeCharCell = cell;
    const float factor = columnLayout.rowHeight;
    for (CCustomGrid* grid : { &callGrid, &strikeGrid, &putGrid }) {
        if (!grid->GetSafeHwnd()) continue;
        grid->EnableActiveRowHeight(true);
        // The factor is the layout's row height in cells: a cell 24 high with a factor of 1.5
        // gives a row of 36, cut to whole pixels.
        grid->SetActiveRowHeight(static_cast<int>(static_cast<float>(cell.cy) * factor));
    }
    for (CCustomGrid* grid : { &callGrid, &putGrid }) {
        if (!grid->GetSafeHwnd()) continue;
        for (int i = 0; i < static_cast<int>(columnLayout.entries.size()) && i < grid->GetCols(); ++i) {
            const int id = columnLayout.GetColumnID(i);
            // A column has one width for all its rows, so these ids take the width of the active
            // row's larger cell throughout. The others keep the width they have.
            if (id == 5 || id == 6 || id == 36 || id == 37)
                grid->SetColWidth(i, static_cast<int>(cell.cx * columnLayout.GetColumnWidth(i)));
        }
    }
}

// Applies theme values in order: the cell is measured before the row height that depends on it,
// and the active row is sized before the grids are redrawn. It expects fonts that RebuildFonts has
// already made.
void CDlgTReport::StyleFromTheme()
{
    ApplyGridColours();
    MeasureCharCell();
    const float height = static_cast<float>(charCell.cy) * columnLayout.rowHeight;
    for (CCustomGrid* grid : { &callGrid, &strikeGrid, &putGrid })
        if (grid->GetSafeHwnd() && height > 0) grid->SetRowHeight(height);
    ApplyActiveRowSizing();
    RedrawGrids();
    ApplyControlColours();
}

void CDlgTReport::RefreshTheme()
{
    RebuildFonts();
    StyleFromTheme();
    for (CCustomComboBox* combo : { &underlyingCombo, &monthCombo })
        if (combo->GetSafeHwnd()) combo->Invalidate(TRUE);
    if (tab.GetSafeHwnd()) tab.ReDraw(FALSE);
    Invalidate(FALSE);
}

// Brings the grids in line with the user's settings without touching colours or the shared fonts.
// Grids that have no window yet are passed over.
void CDlgTReport::RefreshOptions()
{
    for (CCustomGrid* grid : { &callGrid, &strikeGrid, &putGrid }) {
        if (!grid->GetSafeHwnd()) continue;
        grid->ShowGrid(ShowGridLines ? 1 : 0);
        grid->SetActiveRowSelfBK(SelectedRowMode == 1 || SelectedRowMode == 3);
        grid->SetActiveRowSelfGrid(SelectedRowMode == 2 || SelectedRowMode == 3);
        grid->SetActiveRowSelfUnderLine(SelectedRowMode == 0);
        // With action 0 the grid moves its active row itself; otherwise OnGridNotify turns the
        // page. The two tests have to stay opposite, or one wheel turn would move twice or not at
        // all.
        grid->EnableMouseWheelChangeActiveRow(MouseWheelAction == 0 ? 1 : 0);
        grid->Redraw(FALSE);
    }
    ApplyActiveRowSizing();
}

// Lets the user edit the columns and returns true only if the dialog was confirmed. The manager is
// handed columnLayout itself by pointer, so there is no result to copy back before saving.
bool CDlgTReport::RunColumnManager()
{
    CDlgColManager manager;
    manager.SetColumnSet(&columnLayout);
    if (manager.DoModal() != IDOK) return false;
    columnLayout.Save();
    BuildGridColumns();
    // The layout comes after the columns are rebuilt, because the new columns decide whether the
    // horizontal bar is needed.
    LayOut();
    return true;
}

}  // namespace zrfunc
