// The order ladder's cells: the summary row's totals and ratio bar, the price rows' tags,
// volumes and prices, the order preview in the hovered row and the dragged tag's image.
#include <algorithm>
#include <string>

#include "controls/FastMouseOrderList2.h"
#include "lists/ListViewCore.h"
#include "lists/OwerDrawListView.h"
#include "platform/format.h"
#include "trading/LadderPictures.h"

namespace {

constexpr COLORREF TagFrame = 0x9B9B9B;
constexpr COLORREF AskColour = 0x028A08;
constexpr COLORREF BidColour = 0x0000FF;
constexpr COLORREF RiseColour = 0x1516C6;
constexpr COLORREF TextColour = 0x000000;
constexpr int IconTop = 3;
constexpr int RatioInset = 7;
constexpr int AskRightRoom = 5;
constexpr int PreviewRoom = 2;
constexpr UINT Line = DT_SINGLELINE | DT_VCENTER;

// The previous font goes back into the DC because cells drawn without a font rely on the DC's own.
// Background mode and text colour stay changed, so each call sets both.
void Text(HDC dc, const std::wstring& text, RECT r, UINT align, COLORREF colour, HFONT font = nullptr)
{
    const HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : nullptr;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, colour);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, align | Line);
    if (font) ::SelectObject(dc, oldFont);
}

std::wstring Number(std::int64_t value) { return std::to_wstring(value); }

// "%.<decimals>lf", made once per decimals count.
const wchar_t* PriceFormat(int decimals)
{
    // Eleven slots hold decimals 0 to 10 and the index is not checked here, so a caller clamps
    // first, as DrawPriceCell does. Two decimals build "%.2lf". The returned pointer stays good
    // because a filled slot is not written again.
    static std::wstring formats[11];
    std::wstring& format = formats[decimals];
    if (format.empty()) format = platform::FormatW(L"%%.%dlf", decimals);
    return format.c_str();
}

}  // namespace

void CFastMouseOrderList2::ListViewDrawItem(HDC dc, int row, int column, RECT* cell, HFONT font, CWnd*, void* userData,
                                            COwerDrawListView*)
{
    if (!userData || !cell) return;
    static_cast<CFastMouseOrderList2*>(userData)->DrawCell(dc, row, column, *cell, font);
}

void CFastMouseOrderList2::DrawCell(HDC dc, int row, int column, RECT& cell, HFONT font)
{
    if (!HasRow(row)) return;
    // The preview takes the whole cell: when it draws, the tag and the drag image are skipped, and
    // that tag's stored rectangles keep their last values.
    if (DrawPreview(dc, column, cell, font)) return;
    if (row == TopVisibleRow())
        DrawSummaryCell(dc, column, cell);
    else
        DrawPriceCell(dc, row, column, cell, font);
    // Drawn last so that the dragged tag covers whatever the cell already shows.
    DrawDragImage(dc, row, column, cell);
}

void CFastMouseOrderList2::DrawSummaryCell(HDC dc, int column, const RECT& cell)
{
    const SIZE icon = zrctrls::LadderIconSize();
    const RECT frame { cell.left - 2, cell.top - 1, cell.right + 1, cell.bottom };
    switch (column) {
    case 0:
        zrctrls::DrawLadderIcon(dc, m_cancelAllSellArmed, cell.left, cell.top + IconTop);
        FrameWith(dc, frame, TagFrame);
        Text(dc, Number(m_sellOrderTotal), { cell.left + icon.cx, cell.top, cell.right, cell.bottom }, DT_RIGHT,
             TextColour);
        break;
    case 1: Text(dc, Number(m_askSum), cell, DT_RIGHT, TextColour); break;
    case 2: {
        const std::int64_t total = m_bidSum + m_askSum;
        // An empty book would divide by zero below, so it gets no bar.
        if (total < 1) break;
        const RECT bar { cell.left - 1, cell.top + RatioInset, cell.right, cell.bottom - RatioInset };
        // Asks take their share from the left and bids the rest: with a bar of 80 pixels, 300 asks
        // and 100 bids, askWidth is 80 * 300 / 400 = 60 and bids fill 20. The fraction cut off
        // goes to the bid part, which starts where the ask part ends, so no gap appears.
        const int askWidth = static_cast<int>((bar.right - bar.left) * m_askSum / total);
        FillWith(dc, { bar.left, bar.top, bar.left + askWidth, bar.bottom }, AskColour);
        FillWith(dc, { bar.left + askWidth, bar.top, bar.right, bar.bottom }, BidColour);
        break;
    }
    case 3: Text(dc, Number(m_bidSum), cell, DT_LEFT, TextColour); break;
    case 4:
        zrctrls::DrawLadderIcon(dc, m_cancelAllBuyArmed, cell.right - icon.cx, cell.top + IconTop);
        FrameWith(dc, frame, TagFrame);
        Text(dc, Number(m_buyOrderTotal), { cell.left, cell.top, cell.right - icon.cx, cell.bottom }, DT_LEFT,
             TextColour);
        break;
    default: break;
    }
}

void CFastMouseOrderList2::DrawPriceCell(HDC dc, int row, int column, RECT& cell, HFONT font)
{
    const int price = PriceAt(row);
    switch (column) {
    case 0:
    case 4:
        if (OrderTag* tag = TagAt(column == 0, price)) DrawTag(dc, *tag, column == 0, cell);
        break;
    case 1:
        if (const DepthCell* ask = AskAt(price))
            Text(dc, Number(ask->volume), { cell.left, cell.top, cell.right - AskRightRoom, cell.bottom }, DT_RIGHT,
                 TextColour);
        break;
    case 2: {
        // Ladder prices are raw integers; a missing or non-positive PriceRate falls back to 1 so
        // that the division holds. Raw 123450 with a rate of 1000 and Deci 2 prints 123.45.
        const int rate = m_item && m_item->PriceRate > 0 ? m_item->PriceRate : 1;
        const int decimals = m_item ? std::clamp(m_item->Deci, 0, 10) : 2;
        const std::wstring text = platform::FormatW(PriceFormat(decimals), static_cast<double>(price) / rate);
        const COLORREF colour = price > m_dyn.LastClear ? RiseColour : AskColour;
        // Only the row at m_dyn.Now uses the passed font; the others keep the font already in the
        // DC.
        Text(dc, text, cell, DT_CENTER, colour, price == m_dyn.Now ? font : nullptr);
        break;
    }
    case 3:
        if (const DepthCell* bid = BidAt(price)) {
            const int right = std::min<int>(cell.right, cell.left + m_maxBidWidth + 1);
            Text(dc, Number(bid->volume), { cell.left, cell.top, right, cell.bottom }, DT_RIGHT, TextColour);
        }
        break;
    default: break;
    }
}

// The icon at the cell's left (sell) or right (buy), the frame round the cell and the volume;
// the icon's and the label's rectangles are kept for a drag.
void CFastMouseOrderList2::DrawTag(HDC dc, OrderTag& tag, bool sellSide, const RECT& cell)
{
    const SIZE icon = zrctrls::LadderIconSize();
    const RECT frame { cell.left - 2, cell.top - 1, cell.right + 1, cell.bottom };
    const int iconLeft = sellSide ? cell.left : cell.right - icon.cx;
    zrctrls::DrawLadderIcon(dc, tag.armed, iconLeft, cell.top + IconTop);
    FrameWith(dc, frame, TagFrame);
    // StartDrag later copies this area out of the list's body, so both rectangles are in drawing
    // coordinates and only as fresh as the tag's last drawing.
    tag.iconRect = { iconLeft, cell.top + IconTop, iconLeft + icon.cx, cell.top + IconTop + icon.cy };
    tag.tagRect = sellSide ? RECT { tag.iconRect.right, frame.top, frame.right, frame.bottom }
                           : RECT { frame.left, frame.top, tag.iconRect.left, frame.bottom };
    const RECT label = sellSide ? RECT { cell.left + icon.cx, cell.top, cell.right, cell.bottom }
                                : RECT { cell.left, cell.top, cell.right - icon.cx, cell.bottom };
    Text(dc, Number(tag.volume), label, sellSide ? DT_RIGHT : DT_LEFT, TextColour);
}

std::wstring CFastMouseOrderList2::PreviewText(bool sellSide) const
{
    const double unit = m_item && m_item->VolShowUnit > 0 ? m_item->VolShowUnit : 1;
    const std::int64_t volume = sellSide ? m_sellVolume : m_buyVolume;
    double quantity = 0;
    // Selling sweeps bids and buying sweeps asks, hence the crossed totals. They are sums of book
    // volumes and are not divided by unit.
    if (m_sweep)
        quantity = static_cast<double>(sellSide ? m_bidSweepTotal : m_askSweepTotal);
    else if (m_volumeMode == 0)
        quantity = static_cast<double>(volume) / unit;
    else if (m_volumeMode == 1 || m_volumeMode == 2)
        quantity = static_cast<double>(volume);
    // Outside a sweep, modes other than 0 carry the currency sign: 15000 reads "15000￥" on the
    // sell side and "￥15000" on the buy side. A mode beyond 0 to 2 leaves the quantity at 0.
    if (m_sweep || m_volumeMode == 0) return platform::FormatW(L"%.0lf", quantity);
    return sellSide ? platform::FormatW(L"%.0f%s", quantity, L"￥") : platform::FormatW(L"%s%.0f", L"￥", quantity);
}

// In the hovered row the tag column of the hovered side shows the order's quantity instead.
bool CFastMouseOrderList2::DrawPreview(HDC dc, int column, const RECT& cell, HFONT font)
{
    // RefreshFrameParam puts the marker's top 1 pixel above its row, so a cell at 40 matches a top
    // of 39. The empty test matters because a cleared rectangle has top 0 and would match a cell
    // at 1.
    if (!m_list->IsMouseInside() || ::IsRectEmpty(&m_hoverRect) || cell.top != m_hoverRect.top + 1) return false;
    // 100 and 1 are the mouse code's AskSide and BidSide; the values must change together.
    const bool sellSide = m_hoverSide == 100;
    if (!((sellSide && column == 0) || (m_hoverSide == 1 && column == 4))) return false;
    const RECT r = sellSide ? RECT { cell.left, cell.top, cell.right - PreviewRoom, cell.bottom }
                            : RECT { cell.left + PreviewRoom, cell.top, cell.right, cell.bottom };
    Text(dc, PreviewText(sellSide), r, sellSide ? DT_RIGHT : DT_LEFT, sellSide ? AskColour : RiseColour, font);
    return true;
}

bool CFastMouseOrderList2::DrawDragImage(HDC dc, int row, int column, const RECT& cell)
{
    // The image shows only in the dragged side's own column, and is null when StartDrag had no
    // area to copy.
    const HDC image = column == 0 && m_sellDragging ? m_sellDragDC : (column == 4 && m_buyDragging ? m_buyDragDC : nullptr);
    if (!image || !m_dropAllowed || m_dropPrice != PriceAt(row)) return false;
    ::BitBlt(dc, cell.left - 2, cell.top - 1, m_dragSize.cx, m_dragSize.cy, image, 0, 0, SRCCOPY);
    return true;
}
