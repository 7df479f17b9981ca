// The report's look: the grid and the combo boxes in the quote theme, the four fonts, the
// layout under the top bar, the top bar's ground around the legs bar, the legs bar drawn
// off-screen, the matrix cells and the theme refresh.
#include "options/spread/DlgCalendarSpreadReport.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "platform/afx/afxwin.h"
#include "platform/gdiplus.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/TextFormat.h"
#include "report/CellPainting.h"
#include "shell/OffscreenPaint.h"
#include "shell/QuoteControlLooks.h"
#include "shell/QuoteTheme.h"

namespace zrfunc {
namespace {

constexpr int SpreadColumnWidth = 100;
constexpr int SpreadRowHeight = 28;
constexpr int SpreadSmallFontHeight = 14;
constexpr int SpreadComboFieldHeight = 17;
constexpr int SpreadLegsGap = 30;
// These two bound the clickable strip of the icon: with legsRect.left at 400 it runs from 405 to
// 420. Only its height comes from the image.
constexpr int SpreadHelpLeft = 5;
constexpr int SpreadHelpRight = 20;
constexpr int SpreadLegsTextLeft = 50;
constexpr int SpreadTextMargin = 5;
// DT_NOPREFIX keeps an ampersand in a contract name as a character; without it the next letter
// would be underlined.
constexpr UINT SpreadLineFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

HFONT SpreadMakeFont(const LOGFONTW& desc) { return ::CreateFontIndirectW(&desc); }

// Measures with the font currently selected in dc, so the caller selects the drawing font first.
int SpreadTextWidth(HDC dc, const std::wstring& text)
{
    SIZE size {};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// LineTo leaves out its end point, so callers pass the exclusive edge: a line from top 28 to
// bottom 56 covers 28 to 55.
void SpreadDrawLine(HDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}


}  // namespace

void CDlgCalendarSpreadReport::SetUpGrid()
{
    if (!grid.GetSafeHwnd()) return;
    grid.SetDrawCellCallback(1);
    // The callback is static; it gets the report back through the `this` registered here, which
    // therefore has to outlive the grid's painting.
    grid.SetDrawCellCallbackFun(this, &CDlgCalendarSpreadReport::DrawCellCallback);
    grid.ShowGrid(1);
    grid.ShowTabCtrl(0);
    grid.SetVerScrollBarDockStyle(25);
    grid.SetVerScrollBarFixedLength(0);
    grid.SetHorScrollBarFixedLength(0);
    grid.SetColWidth(ScaleX(SpreadColumnWidth));
    grid.SetRowHeight(static_cast<float>(ScaleY(SpreadRowHeight)));
    ApplyGridColours();
}

void CDlgCalendarSpreadReport::ApplyGridColours()
{
    // The colours are read from the shared theme at each call, so after a theme change it is
    // enough to run this again.
    if (!grid.GetSafeHwnd()) return;
    const QuoteThemeValues& theme = QuoteTheme;
    grid.SetBackColor(theme.background);
    grid.SetCellDefaultBKColor(theme.background);
    grid.SetGridColor(theme.grid);
    grid.SetActiveRowGridColor(theme.selectedRowFrame);
    ApplyScrollBarColours(grid);
}

void CDlgCalendarSpreadReport::ApplyComboColours()
{
    for (CCustomComboBox* box : { &marketBox, &varietyBox, &kindBox }) {
        if (!box->GetSafeHwnd()) continue;
        ApplyComboLook(*box);
        // Index -1 sets the height of the closed box's field, not of the rows in the dropped list.
        // This also changes the height of the box, on which LayOut depends.
        box->SetItemHeight(-1, static_cast<UINT>(ScaleY(SpreadComboFieldHeight)));
    }
}

void CDlgCalendarSpreadReport::DeleteFonts()
{
    for (HFONT& font : fonts) {
        if (font) ::DeleteObject(font);
        // Nulling the handle makes repeated calls harmless: DestroyStep, the destructor and
        // RebuildFonts all come through here.
        font = HFONT();
    }
}

void CDlgCalendarSpreadReport::RebuildFonts()
{
    const QuoteThemeValues& theme = QuoteTheme;
    // The old fonts go first, or each theme change would leak four of them.
    DeleteFonts();
    // In the painting below, font 0 draws the names and labels of the legs bar, 1 the numbers
    // there and in the matrix, 2 the matrix headings.
    fonts[0] = SpreadMakeFont(theme.commonFontDesc);
    fonts[1] = SpreadMakeFont(theme.numberFontDesc);
    fonts[2] = SpreadMakeFont(theme.mediumFontDesc);
    fonts[3] = CreateSongFont(SpreadSmallFontHeight);
}

void CDlgCalendarSpreadReport::LayOut()
{
    if (!GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    clientRect = client;
    // With a client area of 1000 by 600 and a bar of 34, the grid covers 34 to 600, a height of
    // 566.
    gridRect = { client.left, client.top + topBarHeight, client.right, client.bottom };
    if (grid.GetSafeHwnd())
        grid.MoveWindow(gridRect.left, gridRect.top, gridRect.right - gridRect.left, gridRect.bottom - gridRect.top, TRUE);
    RECT kind {};
    if (kindBox.GetSafeHwnd()) {
        kindBox.GetWindowRect(&kind);
        ScreenToClient(&kind);
    }
    // Starts a scaled gap after the kind box and takes over its height: a box ending at 400 puts
    // the left edge at 430 at 96 DPI. Without the box, kind stays zero and the bar has no height.
    legsRect = { kind.right + ScaleX(SpreadLegsGap), kind.top, client.right, kind.bottom };
    helpRect = {};
    if (helpIcon) {
        const int height = static_cast<int>(helpIcon->GetHeight());
        helpRect.left = legsRect.left + SpreadHelpLeft;
        helpRect.right = legsRect.left + SpreadHelpRight;
        // Centres the icon: for a bar from 6 to 28 and an image 16 high the top is 6 + (22 - 16) /
        // 2 = 9 and the bottom 25.
        helpRect.top = legsRect.top + (legsRect.bottom - legsRect.top - height) / 2;
        helpRect.bottom = helpRect.top + height;
    }
    if (m_background) ::DeleteObject(m_background);
    // Begins as the whole top bar, from which the XOR below takes the legs rectangle. That holds
    // as long as the rectangle lies inside the bar; a part reaching out of it would be added to
    // the region instead.
    m_background = ::CreateRectRgn(client.left, client.top, client.right, client.top + topBarHeight);
    const HRGN legs = ::CreateRectRgn(legsRect.left, legsRect.top, legsRect.right, legsRect.bottom);
    ::CombineRgn(m_background, m_background, legs, RGN_XOR);
    ::DeleteObject(legs);
}

void CDlgCalendarSpreadReport::RefreshTheme()
{
    ApplyGridColours();
    RebuildFonts();
    ApplyComboColours();
    // RDW_UPDATENOW paints the boxes inside this call, so they need their new colours beforehand.
    for (CCustomComboBox* box : { &marketBox, &varietyBox, &kindBox })
        if (box->GetSafeHwnd()) box->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    if (grid.GetSafeHwnd()) grid.Redraw(FALSE);
    Invalidate(FALSE);
}

// ---- Painting ----

void CDlgCalendarSpreadReport::PaintBackground(HDC dc)
{
    // Before the first LayOut there is no region to fill.
    if (!dc || !m_background) return;
    const HBRUSH ground = ::CreateSolidBrush(QuoteTheme.background);
    ::FillRgn(dc, m_background, ground);
    ::DeleteObject(ground);
}

void CDlgCalendarSpreadReport::PaintLegsBar(HDC target)
{
    // The rectangle is handed over as it is, and the drawing below keeps using the window's own
    // coordinates.
    const OffscreenPaint offscreen(target, legsRect);
    const HDC dc = offscreen.Dc();
    if (!dc) return;
    const QuoteThemeValues& theme = QuoteTheme;
    // PaintBackground leaves this rectangle out, so its ground has to be filled here.
    const HBRUSH ground = ::CreateSolidBrush(theme.background);
    ::FillRect(dc, &legsRect, ground);
    ::DeleteObject(ground);
    ::SetBkMode(dc, TRANSPARENT);
    const int height = legsRect.bottom - legsRect.top;
    if (helpIcon) {
        Gdiplus::Graphics graphics(dc);
        const int w = static_cast<int>(helpIcon->GetWidth()), h = static_cast<int>(helpIcon->GetHeight());
        graphics.DrawImage(helpIcon, static_cast<Gdiplus::REAL>(legsRect.left + SpreadHelpLeft),
                           static_cast<Gdiplus::REAL>(legsRect.top + (height - h) / 2), static_cast<Gdiplus::REAL>(w),
                           static_cast<Gdiplus::REAL>(h));
    }
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    if (!quotes || !advance) return;
    int x = legsRect.left + SpreadLegsTextLeft;
    // Draws one piece and moves x on by its width, so the next continues where it ended: a piece
    // 40 wide at 480 puts the next at 520. The font is selected before measuring, so width and
    // drawing agree.
    const auto draw = [&](const std::wstring& text, COLORREF colour, HFONT font) {
        const ScopedGdiSelect selected(dc, font);
        const int width = SpreadTextWidth(dc, text);
        RECT box { x, legsRect.top, x + width, legsRect.bottom };
        ::SetTextColor(dc, colour);
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_LEFT | SpreadLineFormat);
        x += width;
    };
    bool first = true;
    for (const SpreadLeg& leg : legs) {
        const auto item = quotes->GetItemData(leg.stock);
        if (!item) continue;
        Veko::DynItemData quote;
        quotes->CopyQuote(leg.stock, &quote, sizeof quote);
        const std::int32_t ref = advance->GetRefPriceInt(leg.stock);
        const wchar_t* priceLabel = L"";
        const wchar_t* volumeLabel = L"";
        std::int32_t price = 0;
        double volume = 0;
        // Buying the spread buys the first leg at its ask and sells the second at its bid; selling
        // it is the reverse. So for the buy kind the first leg gives true and the second false,
        // for the sell kind false and then true.
        const bool sellSide = (priceKind == SpreadKindBuy) == first;
        switch (priceKind) {
        case SpreadKindLatest:
            priceLabel = L"最新";
            volumeLabel = L"现手";
            price = quote.Now;
            volume = quote.CurrentVolume;
            break;
        case SpreadKindBuy:
        case SpreadKindSell:
            priceLabel = sellSide ? L"卖价" : L"买价";
            volumeLabel = sellSide ? L"卖量" : L"买量";
            price = sellSide ? quote.Levels[0].AskPrice : quote.Levels[0].BidPrice;
            volume = sellSide ? quote.Levels[0].AskVolume : quote.Levels[0].BidVolume;
            break;
        default: break;
        }
        first = false;
        draw(item->Name + L" ", theme.nameText, fonts[0]);
        draw(priceLabel, theme.text, fonts[0]);
        // The colour compares the shown price with the contract's reference price, whichever kind
        // is chosen; an equal price is flat.
        draw(SpreadPriceText(price, *item) + L" ", price > ref ? theme.priceRise : price < ref ? theme.priceFall : theme.priceFlat,
             fonts[1]);
        draw(volumeLabel, theme.text, fonts[0]);
        // "%.0f" alone would round: a volume of 12.7 shows as 12, not 13.
        draw(FormatText(L"%.0f", std::trunc(volume)) + L"    ", theme.volumeAmountText, fonts[1]);
    }
}

void CDlgCalendarSpreadReport::DrawCellCallback(void* user, CCustomGrid*, HDC dc, int row, int col, int left, int top,
                                                int right, int bottom)
{
    auto* self = static_cast<CDlgCalendarSpreadReport*>(user);
    // Negative indices end here, so PaintSpreadCell can count on row and column being at least 0.
    if (!self || !dc || row < 0 || col < 0) return;
    self->PaintSpreadCell(dc, row, col, RECT { left, top, right, bottom });
}

// Paints in layers, each over the one before: ground, flash, main contract's highlight and lines,
// frame of the active cell, text. Changing the order changes what stays visible.
void CDlgCalendarSpreadReport::PaintSpreadCell(HDC dc, int r, int c, const RECT& cell)
{
    const QuoteThemeValues& theme = QuoteTheme;
    const int count = static_cast<int>(rows.size());
    const auto fill = [&](HBRUSH brush) {
        if (brush) ::FillRect(dc, &cell, brush);
    };
    // This one pen serves the main contract's lines and the active cell's frame, and the previous
    // pen comes back when the function ends.
    const ScopedGdiSelect selectedPen(dc, theme.selectedRowFramePen);
    const auto columnLines = [&] {
        SpreadDrawLine(dc, cell.left, cell.top, cell.left, cell.bottom);
        SpreadDrawLine(dc, cell.right - 1, cell.top, cell.right - 1, cell.bottom);
    };
    const auto rowLines = [&] {
        SpreadDrawLine(dc, cell.left, cell.top, cell.right, cell.top);
        SpreadDrawLine(dc, cell.left, cell.bottom - 1, cell.right, cell.bottom - 1);
    };
    std::wstring text, second;
    COLORREF colour = theme.headerText;
    HFONT font = fonts[2];
    // mainIndex counts contracts from 0 while row and column 0 of the grid hold the names: index 2
    // marks grid column 3 and grid row 3. At -1 nothing is marked.
    const bool mainColumn = mainIndex >= 0 && c - 1 == mainIndex;
    const bool mainRow = mainIndex >= 0 && r - 1 == mainIndex;
    if (r == 0) {
        fill(theme.headerBrush);
        if (mainColumn) {
            fill(theme.selectedRowBrush);
            columnLines();
        }
        // The corner cell, with c at 0, has no name and stays without text.
        if (c > 0 && c - 1 < count) text = rows[static_cast<std::size_t>(c - 1)].item.Name;
        // The column's quote, fresh for the cells below.
        CopyRowQuote(c - 1);
    } else {
        fill(theme.backgroundBrush);
        if (c == 0) {
            if (r - 1 < count) text = rows[static_cast<std::size_t>(r - 1)].item.Name;
            // The row's quote, fresh for the cells beside it.
            CopyRowQuote(r - 1);
        } else {
            font = fonts[1];
            CellLook look;
            // On the diagonal a contract would meet itself: the look stays empty and no text is
            // drawn. The other cells read the stored blocks, which the heading cells of their row
            // and column refresh when they are painted, so no quote is copied per cell.
            if (r != c) look = StoredSpreadCell(r, c);
            if (look.flash) fill(theme.flashCellBrush);
            text = look.text;
            second = look.second;
            // A flashing cell takes the flash text colour in place of its own, to suit the ground
            // just filled.
            colour = look.flash ? theme.flashCellText : look.colour;
        }
        // The main contract's row and column, the text drawn over them.
        if (mainRow || mainColumn) fill(theme.selectedRowBrush);
        if (mainColumn) columnLines();
        if (mainRow) rowLines();
    }
    int activeRow = -1, activeCol = -1;
    if (grid.GetSafeHwnd()) grid.GetActiveCell(activeRow, activeCol);
    // Heading cells get no frame, even when the grid reports one of them as active.
    if (r == activeRow && c == activeCol && r >= grid.GetFixedRows() && c >= grid.GetFixedCols()) {
        // Rectangle fills its inside with the selected brush; the hollow one leaves the layers
        // beneath in place.
        const ScopedGdiSelect hollow(dc, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(dc, cell.left, cell.top, cell.right, cell.bottom);
    }
    // Tested only after the frame, so an active cell on the diagonal is still framed.
    if (text.empty()) return;
    const ScopedGdiSelect selectedFont(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    // The margin is on the right only: a cell 100 wide leaves room for 95.
    RECT box { cell.left, cell.top, cell.right - SpreadTextMargin, cell.bottom };
    const int room = box.right - box.left;
    if (second.empty()) {
        // A number cut off at the edge would read as another number, so stars replace it whole.
        if (SpreadTextWidth(dc, text) > room) text = L"***";
        ::SetTextColor(dc, colour);
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_RIGHT | SpreadLineFormat);
    } else {
        // The halves have two colours and need two calls, so they are measured apart and centred
        // as one: with widths 30 and 40 in a room of 95, the first starts 12 from the left and the
        // second at 42.
        const std::wstring tail = L" / " + second;
        SIZE head {}, rest {};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &head);
        ::GetTextExtentPoint32W(dc, tail.c_str(), static_cast<int>(tail.size()), &rest);
        const int first = head.cx;
        const SIZE size { head.cx + rest.cx, std::max(head.cy, rest.cy) };
        if (first > room || size.cx > room) {
            ::SetTextColor(dc, colour);
            ::DrawTextW(dc, L"***", 3, &box, DT_CENTER | SpreadLineFormat);
        } else {
            const int x = box.left + (room - size.cx) / 2;
            // For a cell from 28 to 56 and text 14 high this gives (84 - 14) / 2 = 35, leaving 7
            // above and below.
            const int y = (box.top + box.bottom - size.cy) / 2;
            ::SetTextColor(dc, colour);
            ::TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
            ::SetTextColor(dc, theme.priceColumnText);
            ::TextOutW(dc, x + first, y, tail.c_str(), static_cast<int>(tail.size()));
        }
    }
}

}  // namespace zrfunc
