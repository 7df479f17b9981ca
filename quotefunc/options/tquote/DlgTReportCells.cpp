// The ladder's cells: the strike column ("购<行权价>沽" over the strikes, the row nearest the
// underlying's price marked) and the call and put columns (their values with the fills of the
// selection, the money, the flashes and the limits, the text colours by column, the active
// row's font, image columns, "***" for a value too wide and the underline of a clickable price).
#include "options/tquote/DlgTReport.h"

#include <algorithm>
#include <cwchar>

#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "report/CellPainting.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"

namespace zrfunc {
namespace {

// DT_NOPREFIX keeps an ampersand in a text as a character instead of turning it into an underline.
constexpr UINT TQuoteCellFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr int TQuoteCellRightMargin = 5;
constexpr COLORREF TQuoteLimitText = RGB(255, 255, 255);

// Gives the change bit a column watches, 0 for a column that never flashes. Column 26 and columns
// 113 to 122 share one bit, so their marks appear and end together.
std::int32_t MarkOfColumn(int id)
{
    switch (id) {
    case 4: return TQuoteMarkLast;
    case 5: return TQuoteMarkBid;
    case 6: return TQuoteMarkAsk;
    case 29: return TQuoteMarkVolume;
    case 36: return TQuoteMarkBidVolume;
    case 37: return TQuoteMarkAskVolume;
    default: return id == 26 || (id >= 113 && id <= 122) ? TQuoteMarkCurrent : 0;
    }
}

// The five snapshot prices (12 to 16) beside the price columns.
std::int32_t PriceOfColumn(int id, const Veko::DynItemData& q)
{
    // Column 12 reads Snapshots[0] and column 16 reads Snapshots[4]; other ids go to
    // PriceColumnValue.
    return id >= 12 && id <= 16 ? q.Snapshots[id - 12].Now : PriceColumnValue(id, q);
}

// Draws `text` centred with the right edge `margin` in; "***" for a text too wide unless it may
// be clipped. Answers the box the text took.
RECT DrawCellText(HDC dc, std::wstring text, RECT box, COLORREF colour, int margin, bool clip)
{
    // The margin is taken off before measuring, so it narrows the room and also moves the centre:
    // a box from 0 to 100 with margin 5 centres the text at 47.
    box.right -= margin;
    SIZE size {};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // A cut number could be read as a smaller one, so it is replaced by asterisks, and these are
    // measured again for the answered box.
    if (!clip && size.cx > box.right - box.left) {
        text = L"***";
        ::GetTextExtentPoint32W(dc, text.c_str(), 3, &size);
    }
    ::SetBkMode(dc, TRANSPARENT);
    const COLORREF old = ::SetTextColor(dc, colour);
    RECT drawn = box;
    // A text clipped keeps its beginning.
    const bool wide = size.cx > box.right - box.left;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &drawn,
                wide ? (TQuoteCellFormat & ~DT_CENTER) | DT_LEFT : TQuoteCellFormat);
    ::SetTextColor(dc, old);
    // For a 40 pixel text centred at 47 the box runs from 27 to 67. PaintSideCell draws the
    // underline of a hovered price along its lower edge.
    const int middle = (box.left + box.right) / 2;
    return { middle - size.cx / 2, (box.top + box.bottom - size.cy) / 2, middle + size.cx / 2, (box.top + box.bottom + size.cy) / 2 };
}

}  // namespace

void CDlgTReport::DrawStrikeCellCallback(void* user, CCustomGrid*, HDC dc, int row, int col, int left, int top, int right,
                                         int bottom)
{
    // The user pointer must have been handed over as a CDlgTReport*. The class has several bases,
    // and a void* made from another base's pointer would be read at the wrong address.
    auto* self = static_cast<CDlgTReport*>(user);
    if (!self || !dc || row < 0 || col < 0) return;
    self->PaintStrikeCell(dc, row, { left, top, right, bottom });
}

void CDlgTReport::DrawSideCellCallback(void* user, CCustomGrid* grid, HDC dc, int row, int col, int left, int top,
                                       int right, int bottom)
{
    auto* self = static_cast<CDlgTReport*>(user);
    if (!self || !grid || !dc || row < 0 || col < 0) return;
    self->PaintSideCell(*grid, dc, row, col, { left, top, right, bottom });
}

std::wstring CDlgTReport::StrikeText(int key, const OptionTQuoteRow& row)
{
    // Call and put of a row share the strike, so either can supply the name; the put serves when
    // the row has no call.
    const OptionTQuoteSide& side = row.hasCall ? row.call : row.put;
    int value = key;
    std::wstring letter;
    const std::wstring& name = side.row.item.Name;
    const std::size_t month = name.find(L'月');
    if (side.option.Kind() == 111 && month != std::wstring::npos && month >= 1) {
        // The search starts past the month sign and the character after it, since letters in the
        // underlying's name would match too. In "50ETF购3月2500A" the E and F come before 月, and the
        // A at the end is found. Without a letter the row's key stays the value.
        for (std::size_t at = month + 2; at < name.size(); ++at)
            if (name[at] >= L'A' && name[at] <= L'L') {
                value = side.option.StrikeValue();
                letter = name[at];
                break;
            }
    }
    // A missing price rate counts as 1, which avoids a division by zero. Key 2500 with rate 1000
    // and three decimals gives "2.500".
    const int rate = underlyingItem.item.PriceRate > 0 ? underlyingItem.item.PriceRate : 1;
    wchar_t text[64];
    std::swprintf(text, 64, L"%.*f", std::clamp(underlyingItem.item.Deci, 0, 8), static_cast<double>(value) / rate);
    return text + letter;
}

void CDlgTReport::PaintStrikeCell(HDC dc, int row, const RECT& cell)
{
    const QuoteThemeValues& theme = QuoteTheme;
    const int fixed = strikeGrid.GetFixedRows();
    if (row < fixed) {
        FillCellBox(dc, cell, theme.tQuoteMiddleHeaderBrush);
        ScopedCellFont font(dc, fonts[0]);
        std::wstring title = L"购<行权价>沽";
        if (sortGrid == TQuoteStrikeGrid) title += sortAscending ? L"↑" : L"↓";
        DrawCellText(dc, title, cell, theme.text, 0, true);
        return;
    }
    const int display = row - fixed;
    const OptionTQuoteRow* strike = RowAt(display);
    // RowAt answers null for a display index outside the order, so the lookup in rowOrder further
    // down stays in range.
    if (!strike) return;
    // nearestStrikeRow is a display index, not a grid row: with one heading row, index 4 is grid
    // row 5. Its -1 for none matches no row.
    FillCellBox(dc, cell, display == nearestStrikeRow ? theme.tQuoteStrikeSpecialBrush : theme.backgroundBrush);
    ScopedCellFont font(dc, fonts[1]);
    DrawCellText(dc, StrikeText(rowOrder[static_cast<std::size_t>(display)], *strike), cell, theme.text, 0, true);
}

// Painting changes the model here: the first cell drawn after the marks expire clears them.
bool CDlgTReport::MarkLive(QuoteItem& side, int columnId)
{
    const std::int32_t mark = MarkOfColumn(columnId);
    if (mark == 0 || (side.flashBits & mark) == 0) return false;
    if (FlashMarksLive(flashCounter, static_cast<int>(side.display.updateStamp))) return true;
    // One stamp covers all marks of the side, so they expire together. If bid and ask were both
    // marked, the bid cell clears both and the ask cell then stops at the bit test above.
    side.flashBits = 0;
    return false;
}

// Columns fall into fixed colours by id, volume columns that change while flashing, and prices
// coloured against a reference. Ids above 40 and ids no rule names are flat.
COLORREF CDlgTReport::ColumnColour(int columnId, const QuoteItem& item, bool live)
{
    const QuoteThemeValues& theme = QuoteTheme;
    const bool flashing = live && FlashOnChange;
    const auto compare = [&](std::int32_t price, bool flash) {
        // Without the data service the reference stays 0, and a positive price then counts as a
        // rise.
        std::int32_t reference = 0;
        if (const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">())
            reference = advance->GetRefPriceByKind(item.key, PriceChangeMode);
        // A price of 0 means no value and is flat rather than a fall. Against a reference of 1200,
        // 1250 is a rise, 1150 a fall, and 0 or 1200 flat.
        if (price == 0 || price == reference) return flash ? theme.flatFlashText : theme.priceFlat;
        if (price > reference) return flash ? theme.riseFlashText : theme.priceRise;
        return flash ? theme.fallFlashText : theme.priceFall;
    };
    if (columnId > 40) return theme.priceFlat;
    switch (columnId) {
    case 0: return theme.indexColumnText;
    case 1: return theme.nameText;
    case 2: return theme.codeText;
    case 26:
    case 29:
    case 36:
    case 37: return flashing ? theme.volumeSpecialCellText : theme.priceColumnText;
    case 30:
    case 32:
    case 33:
    case 40: return theme.volumeAmountText;
    default: break;
    }
    // All these columns compare with the reference, but just 4, 5 and 6 take the flash colours.
    if ((columnId >= 3 && columnId <= 16) || columnId == 21 || columnId == 22)
        return compare(PriceOfColumn(columnId, item.quote), flashing && columnId >= 4 && columnId <= 6);
    return theme.priceFlat;
}

// Paints in layers: the ground, the flash, the limit fill, then an image or the text. A later fill
// covers an earlier one, so the order decides which state shows.
void CDlgTReport::PaintSideCell(CCustomGrid& grid, HDC dc, int row, int col, const RECT& cell)
{
    const QuoteThemeValues& theme = QuoteTheme;
    // The grid is recognised by its address; whatever is not callGrid is treated as the put side.
    const bool calls = &grid == &callGrid;
    const int gridIndex = calls ? TQuoteCallGrid : TQuotePutGrid;
    const int fixed = grid.GetFixedRows();
    const int columnId = columnLayout.GetColumnID(col);
    if (row < fixed) {
        FillCellBox(dc, cell, calls ? theme.tQuoteLeftHeaderBrush : theme.tQuoteRightHeaderBrush);
        ScopedCellFont font(dc, fonts[0]);
        std::wstring title = columnLayout.GetColumnTitle(col);
        if (sortGrid == gridIndex && col == sortColumn) title += sortAscending ? L"↑" : L"↓";
        DrawCellText(dc, title, cell, col == sortColumn ? theme.tQuoteActiveHeaderText : theme.text, 0, true);
        return;
    }
    const int display = row - fixed;
    OptionTQuoteRow* strike = RowAt(display);
    if (!strike) return;
    const int key = rowOrder[static_cast<std::size_t>(display)];
    const bool present = calls ? strike->hasCall : strike->hasPut;
    // Both sides exist in the row even when one has no contract, so the reference is valid, but
    // its values count only while `present` is true.
    QuoteItem& side = calls ? strike->call.row : strike->put.row;

    // The fill: the selected row, the money of the strike, or none.
    int activeRow = -1, activeColumn = 0;
    grid.GetActiveCell(activeRow, activeColumn);
    HBRUSH fill = theme.backgroundBrush;
    // The selection fill shows in the active grid alone and just in modes 1 and 3. Otherwise the
    // selected row keeps its money fill.
    if (activeGrid == gridIndex && row == activeRow && (SelectedRowMode == 1 || SelectedRowMode == 3)) {
        fill = theme.selectedRowBrush;
    } else if (present) {
        std::int32_t price = underlyingItem.quote.Now;
        if (const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">())
            price = advance->PickValidValue(price, 0);
        // A call is in the money below the underlying's price, a put above it. At price 2500,
        // strike 2400 gives true == true for the call (in) and false == true for the put (out);
        // strike 2600 turns both round.
        if (key == price) fill = theme.tQuoteCellBrush;
        else if (calls == (key < price)) fill = theme.tQuoteInTheMoneyBrush;
        else fill = theme.tQuoteOutOfTheMoneyBrush;
    }
    FillCellBox(dc, cell, fill);
    // Left after the fill, so that a column without an id still gets its ground.
    if (columnId < 0) return;

    HFONT font = columnId == 1 ? fonts[3] : columnId == 71 ? fonts[1] : fonts[2];
    // The test does not look at activeGrid, so the active row's bid and ask columns take this font
    // in both grids.
    if (row == activeRow && activeRowFont && (columnId == 5 || columnId == 6 || columnId == 27 || columnId == 28))
        font = activeRowFont;
    ScopedCellFont selected(dc, font);
    std::wstring text;
    if (present) columnLayout.GetCellText(text, display, columnId, side);
    // Asked even when FlashOnChange is off, so expired marks are still cleared.
    const bool live = present && MarkLive(side, columnId);
    COLORREF colour = present ? ColumnColour(columnId, side, live) : theme.text;

    if (present && live && FlashOnChange && (columnId == 4 || columnId == 26)) {
        FillCellBox(dc, cell, theme.flashCellBrush);
        colour = theme.flashCellText;
    }
    // Column 4 is checked against both limits, 7 just against the upper and 8 just against the
    // lower. The test for 0 keeps a side without a price from matching an empty limit.
    if (present && HighlightLimitPrices && side.quote.Now != 0 && (columnId == 4 || columnId == 7 || columnId == 8)) {
        HBRUSH limit {};
        if (columnId != 8 && side.quote.Now == side.quote.RiseLimit) limit = theme.tQuoteLimitUpBrush;
        else if (columnId != 7 && side.quote.Now == side.quote.FallLimit) limit = theme.tQuoteLimitDownBrush;
        if (limit) {
            FillCellBox(dc, calls ? cell : RECT { cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1 }, limit);
            colour = TQuoteLimitText;
        }
    }

    if (columnLayout.IsValueKind3(col)) {
        std::vector<HBITMAP>* images = columnLayout.GetColumnImages(col);
        wchar_t* end = nullptr;
        const long parsed = present ? std::wcstol(text.c_str(), &end, 10) : 0;
        // The cell's text is the image's number: "2" picks the third image. A text that does not
        // start with a number gives -1 and no image, while a missing contract takes image 0.
        const int index = !present ? 0 : end && end != text.c_str() ? static_cast<int>(parsed) : -1;
        if (images && index >= 0 && index < static_cast<int>(images->size()) && (*images)[static_cast<std::size_t>(index)]) {
            const HBITMAP image = (*images)[static_cast<std::size_t>(index)];
            BITMAP info {};
            ::GetObjectW(image, sizeof info, &info);
            // An image larger than the cell is cut at the right and the bottom, not scaled.
            const int width = std::min<int>(info.bmWidth, cell.right - cell.left);
            const int height = std::min<int>(info.bmHeight, cell.bottom - cell.top);
            if (width > 0 && height > 0) {
                // The bitmap belongs to the layout and is only borrowed: it is selected out again
                // before the memory DC is deleted, and is not deleted itself.
                const HDC memory = ::CreateCompatibleDC(dc);
                const HGDIOBJ old = ::SelectObject(memory, image);
                ::BitBlt(dc, cell.left, cell.top, width, height, memory, 0, 0, SRCCOPY);
                ::SelectObject(memory, old);
                ::DeleteDC(memory);
            }
        }
        // An image column never falls back to text, even when no image was found.
        return;
    }
    if (!present) return;
    // The name column may be clipped, as its beginning is still useful; the others turn into
    // asterisks when too wide.
    const RECT drawn = DrawCellText(dc, text, cell, colour, ScaleX(TQuoteCellRightMargin), columnId == 1);
    const POINT& hover = calls ? hoverCall : hoverPut;
    // The hover points hold the row in x and the column in y, not pixels; -1 matches no cell.
    if (EnablePointOrder && (columnId == 5 || columnId == 6) && hover.x == row && hover.y == col) {
        // The pen takes the text's colour, and the old pen goes back into the DC before this one
        // is deleted, because a selected pen cannot be freed.
        const HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
        const HGDIOBJ old = ::SelectObject(dc, pen);
        ::MoveToEx(dc, drawn.left, drawn.bottom, nullptr);
        ::LineTo(dc, drawn.right, drawn.bottom);
        ::SelectObject(dc, old);
        ::DeleteObject(pen);
    }
}

}  // namespace zrfunc
