// The report's cell painter: the header with the sort arrow, the row fills, the main-contract
// marks, the three font roles, the text colours by column, the change flashes, the limit-price
// highlights, images, the truncation mark and the underline of a clickable price. The painter
// remembers what it painted in each cell so that a quote update repaints only what changed.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "boards/ColumnValues.h"
#include "controls/CustomGrid.h"
#include "report/CellPainting.h"
#include "report/DCReport.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/Block.h"
#include "sdk/quote/QuoteExtBlock.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
constexpr UINT ReportPainterTextFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr int ReportPainterRightMargin = 5;
constexpr COLORREF ReportPainterWhite = RGB(255, 255, 255);
const wchar_t ReportPainterSelfBlock[] = L"CUSTOM_BLOCK_ID_3";

// Widening the row to long long before the multiplication keeps large row numbers from overflowing
// int. Two cells get different keys only while the column stays below PaintedColumnsStride, so the
// paint and RedrawChangedCells must both build their keys here.
long long ReportPainterKey(int row, int col)
{
    return static_cast<long long>(row) * CDCReport::PaintedColumnsStride + col;
}

// The columns whose value comes from PriceColumnValue and is coloured against the row's reference
// price.
bool ReportPainterIsPriceColumn(int id) { return (id >= 3 && id <= 11) || id == 21 || id == 22; }

bool ReportPainterIsVolumeColumn(int id)
{
    // Of these ids only 26, 29, 36 and 37 have a bit in FlashBitOfColumn; the others get 0 there
    // and so never take the flash colour.
    return (id >= 26 && id <= 29) || id == 36 || id == 37 || (id >= 113 && id <= 122);
}

}  // namespace

// ---- Flash marks ----

std::int32_t CDCReport::FlashBitOfColumn(int columnId)
{
    // Each bit pairs a column with the quote field that ComputeFlashFlags compares under the same
    // bit, so the two must change together. The values have to stay distinct powers of two because
    // they are combined in one integer; 0 means the column does not flash.
    switch (columnId) {
    case 4: return 1;
    case 26: return 2;
    case 5: return 4;
    case 6: return 8;
    case 36: return 16;
    case 37: return 32;
    case 29: return 64;
    default: return 0;
    }
}

// Has to run while row.quote still holds the previous quote, because the new one is compared with
// it. Bits are only added: a row with bit 1 set whose Volume then changes ends with 65, and
// nothing here clears a mark.
void CDCReport::ComputeFlashFlags(QuoteItem& row, const Veko::DynItemData& quote)
{
    const Veko::DynItemData& old = row.quote;
    std::int32_t bits = row.flashBits;
    if (old.Now != quote.Now) bits |= 1;
    if (old.CurrentVolume != quote.CurrentVolume) bits |= 2;
    if (old.Levels[0].BidPrice != quote.Levels[0].BidPrice) bits |= 4;
    if (old.Levels[0].AskPrice != quote.Levels[0].AskPrice) bits |= 8;
    if (old.Liquidity != quote.Liquidity) bits |= 16;
    if (old.VolSell != quote.VolSell) bits |= 32;
    if (old.Volume != quote.Volume) bits |= 64;
    row.flashBits = bits;
}

bool CDCReport::IsFlashing(int columnId, QuoteItem& row)
{
    const std::int32_t bit = FlashBitOfColumn(columnId);
    // The row's own flash state is asked only when this column's bit is set, so a flashing row
    // lights just the cells whose fields changed.
    if (bit == 0 || (row.flashBits & bit) == 0) return false;
    return IsRowFlashing(row) != 0;
}

// ---- Colours ----

COLORREF CDCReport::CellTextColour(int columnId, QuoteItem& row, const std::wstring& text)
{
    const QuoteThemeValues& theme = QuoteTheme;
    const auto quotes = [] {
        return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    };
    const auto compare = [&](std::int32_t price, bool flashing) {
        // A reference price of 0 means not fetched yet: it is looked up on first use and kept in
        // the row. A nonzero value is reused as it is, so after a change of PriceChangeMode it
        // must be reset to 0 before the colours follow.
        if (row.display.referencePrice == 0) {
            if (const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">())
                row.display.referencePrice = advance->GetRefPriceByKind(row.key, PriceChangeMode);
        }
        const std::int32_t reference = row.display.referencePrice;
        // A price of 0 counts as no price and stays flat instead of showing as a fall. With a
        // reference of 1000, 1010 is a rise, 990 a fall, and 1000 or 0 flat. While no reference is
        // known it is 0, and a positive price shows as a rise.
        if (price == 0 || price == reference) return flashing ? theme.flatFlashText : theme.priceFlat;
        if (price > reference) return flashing ? theme.riseFlashText : theme.priceRise;
        return flashing ? theme.fallFlashText : theme.priceFall;
    };
    if (columnId == 0) return theme.indexColumnText;
    if (columnId == 1) {
        const auto service = quotes();
        // While the self block itself is on display its rows keep the plain name colour; in other
        // blocks a row that belongs to it gets ownStockName. A missing service or block also falls
        // back to the plain colour.
        if (activeBlockId == ReportPainterSelfBlock || !service) return theme.nameText;
        const auto self = service->FindBlock(ReportPainterSelfBlock);
        return self && self->Contains(row.key) ? theme.ownStockName : theme.nameText;
    }
    if (columnId == 2) return theme.codeText;
    if (ReportPainterIsPriceColumn(columnId)) {
        // For column 4 this flash colour does not reach the screen, since ComputeCellLook replaces
        // it with flashCellText under the same condition. It is columns 5 and 6 that show it.
        const bool flashing = (columnId == 4 || columnId == 5 || columnId == 6) && FlashOnChange && IsFlashing(columnId, row);
        return compare(PriceColumnValue(columnId, row.quote), flashing);
    }
    // The five columns map onto Snapshots 0 to 4, so column 14 reads Snapshots[2]; the range test
    // is what keeps the index within them.
    if (columnId >= 12 && columnId <= 16) return compare(row.quote.Snapshots[columnId - 12].Now, false);
    if (columnId == 24) {
        Veko::QuoteExtBlock ext;
        const auto service = quotes();
        // ext is read only after a positive result from the copy; otherwise the cell is flat. A
        // value of 3.5 or -3 takes the special colour, 0.4 the rise and -0.4 the fall colour, and
        // anything within 1e-12 of zero counts as zero.
        if (service && service->CopyItemDataByKind(2, row.key, &ext, sizeof(ext)) > 0) {
            const double value = ext.FiveMinUp;
            if (value >= 3 || value <= -3) return theme.specialCellText;
            if (std::fabs(value) < 1e-12) return theme.priceFlat;
            return value > 0 ? theme.priceRise : theme.priceFall;
        }
        return theme.priceFlat;
    }
    if (ReportPainterIsVolumeColumn(columnId))
        return FlashOnChange && IsFlashing(columnId, row) ? theme.volumeSpecialCellText : theme.volumeAmountText;
    if (columnId == 30 || columnId == 32 || columnId == 33 || columnId == 40) return theme.volumeAmountText;
    if (columnId == 61) {
        // "--" and other texts without a number read as 0.
        const double value = text.empty() ? 0 : std::wcstod(text.c_str(), nullptr);
        // The colour follows the displayed text, not the quote, so the text must be final before
        // CellTextColour is called. "3.20" gives the special colour, "2.99" the ordinary one.
        return !text.empty() && value >= 3 ? theme.specialCellText : theme.volumeRatioSpeed;
    }
    return theme.priceFlat;
}

// ---- What a cell shows ----

bool CDCReport::ComputeCellLook(int gridRow, int gridCol, CellLook& look, const ColumnServices* services,
                                const CellLook* before)
{
    // Callers may use look only when the result is true. The early failures leave it as it was,
    // while a missing display row is noticed after it has been reset.
    if (!grid || gridRow < 0 || gridCol < 0) return false;
    const int columnId = columnLayout.GetColumnID(gridCol);
    if (columnId < 0) return false;
    const QuoteThemeValues& theme = QuoteTheme;
    look = CellLook();
    const int fixed = grid->GetFixedRows();
    // Header cells end here: they take no selection fill, flash or limit highlight, and the sort
    // arrow is part of their text.
    if (gridRow < fixed) {
        look.text = columnLayout.GetColumnTitle(gridCol);
        look.textColour = theme.headerText;
        if (columnId == sortColumnId) {
            look.text += sortUp ? L"↑" : L"↓";
            look.textColour = theme.activeHeaderText;
        }
        look.background = theme.headerBrush;
        return true;
    }
    // Grid rows count the fixed header rows and display rows do not: with one fixed row, grid row
    // 5 is display row 4.
    const int display = gridRow - fixed;
    QuoteItem* row = DisplayRow(display);
    if (!row) return false;
    look.background = theme.backgroundBrush;
    if (FillSelectedRow) {
        std::set<int> selected;
        grid->GetSelectRow(selected);
        // The selection set is searched with the grid row, not the display row used for the data.
        if (selected.count(gridRow)) look.background = theme.selectedRowBrush;
    }
    // RedrawChangedCells passes services it found once for the whole row, together with the look
    // last painted, whose text and source go on to GetCellText.
    if (services) {
        columnLayout.GetCellText(look.text, look.textSource, display, columnId, *row, *services,
                                 before ? &before->textSource : nullptr, before ? &before->text : nullptr);
    } else {
        // A paint writes every text anew.
        columnLayout.GetCellText(look.text, look.textSource, display, columnId, *row, ColumnServices::Find(), nullptr,
                                 nullptr);
    }
    look.textColour = CellTextColour(columnId, *row, look.text);
    // Replaces the colour CellTextColour chose, so this step must come after it.
    if (columnId == 4 && FlashOnChange && IsFlashing(4, *row)) {
        look.overlay = theme.flashCellBrush;
        look.overlayInset = true;
        look.textColour = theme.flashCellText;
    }
    const std::int32_t last = row->quote.Now;
    // Runs after the flash and overwrites it, so a price at its limit shows the limit fill even
    // while flashing. A last price of 0 is left out, as it would match a limit that is also 0.
    if ((columnId == 4 || columnId == 7 || columnId == 8) && HighlightLimitPrices && last != 0) {
        HBRUSH limit {};
        // Column 4 reacts to both limits, column 7 only to the upper and column 8 only to the
        // lower. With limits 1100 and 900 and a last price of 1100, columns 4 and 7 get the
        // limit-up brush and column 8 gets none.
        if (columnId != 8 && last == row->quote.RiseLimit) limit = theme.tQuoteLimitUpBrush;
        else if (columnId != 7 && last == row->quote.FallLimit) limit = theme.tQuoteLimitDownBrush;
        if (limit) {
            look.overlay = limit;
            look.overlayInset = false;
            look.textColour = ReportPainterWhite;
        }
    }
    return true;
}

// ---- Painting ----

void CDCReport::PaintCellCallback(void* user, CCustomGrid*, HDC dc, int row, int col, int left, int top, int right,
                                  int bottom)
{
    // The cast relies on InstallCellPainter having registered exactly a CDCReport pointer as the
    // user value.
    auto* self = static_cast<CDCReport*>(user);
    if (!self || !dc || row < 0 || col < 0) return;
    const CellLook* found = nullptr;
    // During RepaintRowCells the look was computed and stored a moment ago, so it is used as it
    // is. Other paints compute it anew, because a stored look may be older than the data.
    if (row == self->handedLookRow &&
        std::find(self->handedLookCols.begin(), self->handedLookCols.end(), col) != self->handedLookCols.end()) {
        const auto handed = self->paintedCells.find(ReportPainterKey(row, col));
        if (handed != self->paintedCells.end()) found = &handed->second;
    }
    if (!found) {
        CellLook computed;
        if (!self->ComputeCellLook(row, col, computed)) return;
        // Storing the look here gives RedrawChangedCells its basis for comparison. found points
        // into paintedCells, so the entry must not be erased before this paint ends.
        found = &(self->paintedCells[ReportPainterKey(row, col)] = std::move(computed));
    }
    const CellLook& look = *found;

    const QuoteThemeValues& theme = QuoteTheme;
    const bool expanded = self->fontExpandTimes != 0;
    RECT cell { left, top, right, bottom };
    const int columnId = self->columnLayout.GetColumnID(col);
    const int fixed = self->grid->GetFixedRows();
    const int margin = ScaleX(ReportPainterRightMargin);
    // Returns the text really drawn, which may be "***", so that the underline below is measured
    // on what is visible. With a 60 pixel box and a margin of 5, a text of 58 pixels exceeds the
    // remaining 55 and is replaced. The box is taken by value, so the caller's cell keeps its
    // right edge.
    const auto drawText = [&](HFONT font, RECT box, COLORREF colour, bool stars) {
        ScopedCellFont scope(dc, font);
        box.right -= margin;
        std::wstring text = look.text;
        if (stars) {
            SIZE size {};
            ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            if (size.cx > box.right - box.left) text = L"***";
        }
        ::SetBkMode(dc, TRANSPARENT);
        const COLORREF old = ::SetTextColor(dc, colour);
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, ReportPainterTextFormat);
        ::SetTextColor(dc, old);
        return text;
    };

    if (row < fixed) {
        FillCellBox(dc, cell, look.background);
        // With the zoom on, the fonts come from reportFonts: 0 for names, 1 for numbers, 2 for the
        // header and 4 for the highlighted prices and volumes of the active row. Without it the
        // theme's fonts serve the same roles.
        drawText(expanded ? self->reportFonts.font[2] : theme.headerFont, cell, look.textColour, true);
        return;
    }
    QuoteItem* item = self->DisplayRow(row - fixed);
    if (!item) return;
    // The row's fill first; the flash and the limit highlights paint over it.
    FillCellBox(dc, cell, look.background);
    // The inset overlay starts one pixel further right and ends one pixel higher, which leaves the
    // row's fill visible along those two edges.
    if (look.overlay)
        FillCellBox(dc, look.overlayInset ? RECT { cell.left + 1, cell.top, cell.right, cell.bottom - 1 } : cell,
                          look.overlay);

    if (columnId == 1) {
        const std::int32_t mark = item->item.MainContractMark;
        // A mark size of zero width means there is no room reserved for a mark, and none is drawn.
        if ((mark == 1 || mark == 2) && self->mainMarkSize.cx > 0) {
            const RECT box { cell.right - self->mainMarkSize.cx, cell.top, cell.right, cell.top + self->mainMarkSize.cy };
            COLORREF colour = mark == 1 ? theme.mainContractText : theme.secondMainContractText;
            // A theme may leave the mark colours unset as NoColour; the rise and flat price
            // colours then stand in.
            if (colour == NoColour) colour = mark == 1 ? theme.priceRise : theme.priceFlat;
            ScopedCellFont scope(dc, theme.smallerFont);
            ::SetBkMode(dc, TRANSPARENT);
            const COLORREF old = ::SetTextColor(dc, colour);
            RECT markBox = box;
            ::DrawTextW(dc, mark == 1 ? L"主" : L"次", 1, &markBox, ReportPainterTextFormat);
            ::SetTextColor(dc, old);
            // Narrows the cell so that the name, drawn later, ends left of the mark: with a cell
            // from 0 to 100 and a mark 12 wide, the name's box ends at 88 before the margin.
            cell.right -= self->mainMarkSize.cx;
        }
    }

    // Starts at -1, which equals no painted row, since negative rows were turned away at the top.
    int activeRow = -1;
    int activeCol = 0;
    self->grid->GetActiveCell(activeRow, activeCol);
    HFONT font = expanded ? self->reportFonts.font[1] : theme.numberFont;
    if (row == activeRow && (columnId == 5 || columnId == 6 || columnId == 27 || columnId == 28))
        font = expanded ? self->reportFonts.font[4] : theme.selectedRowFont;
    else if (columnId == 1)
        font = expanded ? self->reportFonts.font[0] : theme.commonFont;

    const int position = col;
    // In an image column the cell's text is an index into the images, so "2" picks the third. The
    // branch returns in every case: without a usable picture the cell keeps only its fills and the
    // number is not written.
    if (self->columnLayout.IsValueKind3(position)) {
        std::vector<HBITMAP>* images = self->columnLayout.GetColumnImages(position);
        // A text that is no number ("--") names no picture.
        wchar_t* end = nullptr;
        const long parsed = std::wcstol(look.text.c_str(), &end, 10);
        // wcstol leaves end at the start when it read no digits; that is how "--" is told apart
        // from a real 0.
        const int index = end && end != look.text.c_str() ? static_cast<int>(parsed) : -1;
        if (images && index >= 0 && index < static_cast<int>(images->size()) && (*images)[index]) {
            const HBITMAP image = (*images)[index];
            BITMAP info {};
            ::GetObjectW(image, sizeof(info), &info);
            // The picture is cut to the cell, not scaled: one 20 pixels wide in a cell of 16 loses
            // its right 4 columns.
            const int width = std::min<int>(info.bmWidth, cell.right - cell.left);
            const int height = std::min<int>(info.bmHeight, cell.bottom - cell.top);
            if (width > 0 && height > 0) {
                const HDC mem = ::CreateCompatibleDC(dc);
                // The bitmap belongs to the column layout. It is only borrowed by the memory DC
                // and selected out again before that DC is deleted.
                const HGDIOBJ old = ::SelectObject(mem, image);
                ::BitBlt(dc, cell.left, cell.top, width, height, mem, 0, 0, SRCCOPY);
                ::SelectObject(mem, old);
                ::DeleteDC(mem);
            }
        }
        return;
    }
    // Names are exempt from the "***" replacement: one that is too wide is cut at the box instead,
    // while a cut number could be misread as another value.
    const std::wstring shown = drawText(font, cell, look.textColour, columnId != 1);

    if (EnablePointOrder && (columnId == 5 || columnId == 6) && self->grid->GetSafeHwnd()) {
        POINT cursor {};
        ::GetCursorPos(&cursor);
        ::ScreenToClient(self->grid->GetSafeHwnd(), &cursor);
        // Measuring uses the font selected in the DC, so the font the text was drawn with is
        // selected again.
        ScopedCellFont scope(dc, font);
        SIZE size {};
        ::GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
        // Repeats the right alignment of drawText, margin included; a change to one has to be made
        // in the other or the line and the hit area drift off the text.
        const int textLeft = cell.right - margin - size.cx;
        if (size.cx > 0 && cursor.x >= textLeft && cursor.x < cell.right && cursor.y >= cell.top && cursor.y < cell.bottom) {
            // The middle of the cell plus half the text height: a cell from 20 to 40 with text 14
            // high gives 37, the lower edge of the centred text.
            const int y = (cell.top + cell.bottom + size.cy) / 2;
            const HPEN pen = ::CreatePen(PS_SOLID, 1, look.textColour);
            const HGDIOBJ old = ::SelectObject(dc, pen);
            ::MoveToEx(dc, textLeft, y, nullptr);
            ::LineTo(dc, cell.right, y);
            ::SelectObject(dc, old);
            ::DeleteObject(pen);
        }
    }
}

// Recomputes the looks of the row's visible cells, repaints those that differ from the last
// painted look and returns their number, 0 when the grid is not ready or nothing changed.
int CDCReport::RedrawChangedCells(int gridRow)
{
    if (!GridReady()) return 0;
    const ColumnServices services = ColumnServices::Find();
    const int fixedCols = grid->GetFixedCols();
    const int first = grid->GetBeginCol();
    const int cols = grid->GetCols();
    std::vector<int> changed;
    // A changed look is kept at once as the painted one: the paint below takes it from there.
    const auto check = [&](int col) {
        const long long key = ReportPainterKey(gridRow, col);
        const auto found = paintedCells.find(key);
        // Null for a cell that was never painted, which then counts as changed.
        const CellLook* before = found != paintedCells.end() ? &found->second : nullptr;
        CellLook now;
        if (!ComputeCellLook(gridRow, col, now, &services, before)) return;
        if (before && *before == now) return;
        if (found != paintedCells.end())
            found->second = std::move(now);
        else
            paintedCells.emplace(key, std::move(now));
        changed.push_back(col);
    };
    // Fixed columns do not scroll and are checked first. The second loop starts at the first
    // scrolled column but never inside the fixed ones, so no cell is checked twice: with 2 fixed
    // columns and a begin column of 6 the order is 0, 1, 6, 7 and on.
    for (int col = 0; col < fixedCols && col < cols; ++col) check(col);
    RECT client {};
    grid->GetClientRect(&client);
    for (int col = std::max(first, fixedCols); col < cols; ++col) {
        const CRect rect = grid->GetCellRect(gridRow, col);
        // Columns run from left to right, so the first one beyond the client area ends the search.
        if (rect.IsRectEmpty() || rect.left >= client.right) break;
        check(col);
    }
    if (changed.empty()) return 0;
    // The handed row and columns are valid only during RepaintRowCells. They are cleared right
    // after it, so that a later paint of the same cells computes fresh looks; -1 matches no row.
    handedLookRow = gridRow;
    handedLookCols = changed;
    grid->RepaintRowCells(gridRow, changed);
    handedLookRow = -1;
    handedLookCols.clear();
    return static_cast<int>(changed.size());
}

void CDCReport::InstallCellPainter()
{
    // The grid keeps a plain pointer to this report, which must therefore outlive the callback's
    // use. Without a ready grid nothing is installed, and the call has to be repeated once it
    // exists.
    if (GridReady()) grid->SetDrawCellCallbackFun(this, &CDCReport::PaintCellCallback);
}

}  // namespace zrfunc
