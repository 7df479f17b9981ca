/*
 * Holds the order legs behind an owner-drawn list and turns clicks into volume changes. The view
 * calls back through static functions that find the object again by the user pointer set at
 * creation. Changes to the set of legs go through a relayout, because the painter keeps its own
 * row count, while a changed volume needs only a repaint. Quotes are read afresh for each painted
 * cell. The free functions at the end and the header cell painter work on whatever list view or
 * device context they are given.
 */
#include "options/strategy/legs/OptOrderList.h"

#include <algorithm>

#include "controls/VKUIFunctions.h"
#include "options/strategy/common/InstrumentFunctions.h"
#include "options/strategy/common/StgyTheme.h"
#include "options/strategy/engine/PriceFormat.h"
#include "options/strategy/legs/CombinationOrder.h"
#include "platform/gdiplus.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/TextFormat.h"
#include "shell/QuoteTheme.h"

namespace zrfunc::stgy {

namespace {

// Values at or below this count as absent and show as "--", which spares comparing a double with
// 0.
constexpr double OrderNoPrice = 0.0000001;
// Room at the right of the quantity cell that the spinner takes.
constexpr int OrderKnobRoom = 13;
constexpr int OrderKnobBand = 12;
constexpr UINT OrderCellText = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

struct OrderColumnSpec {
    const wchar_t* title;
    int width;
};
// The position here is the column number that DrawCell switches on, so titles and cases must be
// reordered together. Widths are scaled when the columns are added.
constexpr OrderColumnSpec OrderColumns[COptOrderList::ColumnCount] = {
    { L"代码", 120 },  { L"名称", 160 },    { L"买卖", 60 },       { L"数量", 60 },  { L"最新价", 75 },
    { L"对手价", 75 }, { L"对手一档量", 90 }, { L"对手二档量", 90 }, { L"成交量", 80 }, { L"持仓量", 60 },
};

void OrderText(HDC dc, const std::wstring& text, RECT rect, COLORREF colour, UINT align)
{
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, colour);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, OrderCellText | align);
}

// The colour of a price against the previous settlement price.
COLORREF OrderSettlementColour(std::int32_t price, std::int32_t settlement)
{
    // Compares raw integer units, so both numbers must be on the same price scale. Equal prices
    // take the flat colour.
    if (price > settlement) return QuoteTheme.priceRise;
    if (price < settlement) return QuoteTheme.priceFall;
    return QuoteTheme.priceFlat;
}

std::wstring OrderVolumeText(double volume) { return volume > OrderNoPrice ? FormatText(L"%.0lf", volume) : std::wstring(L"--"); }

}  // namespace

void COptOrderList::Create(CWnd* parent)
{
    view.scrollUsesMessagePos = true;
    const RECT none {};
    if (view.Create(none, parent, ControlId, WS_CHILD)) {
        view.owner = parent;
        view.controlId = static_cast<int>(ControlId);
    } else {
        VKUI_MsgBox(nullptr, L"CREATE FAILE", L"", 0, MB_OK);
    }
    if (!view.painter) return;
    view.painter->CreateFonts();
    view.ShowWindow(SW_SHOW);
    view.painter->defaultRowHeight = ScaleY(28);
    view.HeaderDrawProc = &DrawHeader;
    view.DrawItemProc = &DrawItem;
    view.CellClickProc = &DrawKnob;
    // A raw pointer that DrawItem casts back, so this object must stay at its address for as long
    // as the view can paint.
    view.userData = this;
    for (const OrderColumnSpec& column : OrderColumns) view.AddColumn(column.title, ScaleX(column.width));
}

bool COptOrderList::GetLeg(int index, OrderLeg& out) const
{
    if (index < 0 || index >= GetLegCount()) return false;
    out = m_legs[static_cast<std::size_t>(index)];
    return true;
}

// Needed after every change in the number of legs. The row count is set first, so that the scroll
// bars and the redraw work with the new number.
void COptOrderList::Relayout()
{
    if (view.painter) {
        view.painter->rowCount = std::max(GetLegCount(), 0);
        view.painter->SetItemHeights(nullptr, 0);
    }
    view.UpdateScrollBars();
    view.Redraw();
}

void COptOrderList::Clear()
{
    m_legs.clear();
    Relayout();
}

// No repaint, since no cell shows the step; it takes effect at the next StepVolume.
void COptOrderList::SetVolumeSteps(std::int32_t step)
{
    for (OrderLeg& leg : m_legs) leg.VolumeStep = step;
}

bool COptOrderList::HasStock(const Veko::STKPTR& stock) const
{
    const ContractKey key(stock.MarketID, stock.VKCode);
    return std::any_of(m_legs.begin(), m_legs.end(), [&](const OrderLeg& leg) { return SameInstrument(leg.Key, key); });
}

bool COptOrderList::AddLegs(const std::vector<StrategyRecord>& records, int index)
{
    if (index < 0 || index >= static_cast<int>(records.size())) return false;
    const StrategyRecord record = records[static_cast<std::size_t>(index)];
    // Replaces the whole list, it does not append. With an index out of range the old legs stay.
    m_legs = StrategyToOrderLegs(record);
    Relayout();
    return true;
}

// Makes the list agree with the pair's marks. Both instruments are taken out first and put back
// only where marked, so repeated calls leave no duplicates. With CallMark 1 and PutMark 0, the
// call returns as a '0' leg and the put is gone. A leg put back starts again at volume 1, whatever
// it had been stepped to.
void COptOrderList::MergePair(const OptionPair& pair)
{
    std::erase_if(m_legs, [&](const OrderLeg& leg) { return SameInstrument(leg.Key, pair.Call); });
    std::erase_if(m_legs, [&](const OrderLeg& leg) { return SameInstrument(leg.Key, pair.Put); });
    const auto pick = [&](const ContractKey& key, std::uint8_t mark) {
        if (mark == 0) return;
        OrderLeg leg;
        leg.Key = key;
        leg.BS = mark == 1 ? '0' : '1';
        leg.Volume = 1;
        leg.BDFlag = 0;
        leg.VolumeStep = 1;
        m_legs.push_back(leg);
    };
    pick(pair.Call, pair.CallMark);
    pick(pair.Put, pair.PutMark);
    // New legs are appended at the end, so the expiry order has to be restored before the rows are
    // shown.
    std::sort(m_legs.begin(), m_legs.end(), LegExpiresBefore);
    Relayout();
}

// Takes the cell from the view's last click but the direction from where the cursor is now. True
// means that a volume changed, and the repaint has then already been requested.
bool COptOrderList::StepVolume(bool allLegs)
{
    if (!view.GetSafeHwnd() || !view.painter) return false;
    const CellPosition cell = view.lastClicked;
    if (cell.row < 0 || cell.row >= GetLegCount()) return false;
    POINT mouse {};
    ::GetCursorPos(&mouse);
    ::ScreenToClient(view.m_hWnd, &mouse);
    const RECT rect = view.painter->GetCellRect(cell.column, cell.row);
    // The cursor may have left the clicked cell, or the cell may have scrolled away; then nothing
    // is stepped.
    if (!::PtInRect(&rect, mouse)) return false;
    // The upper half steps up. In a cell from 100 to 128 the middle is 114: y 113 goes up, y 114
    // goes down.
    const bool up = mouse.y < (rect.top + rect.bottom) / 2;
    OrderLeg& clicked = m_legs[static_cast<std::size_t>(cell.row)];
    // Legs stepped by lot move alone, whatever allLegs says, and never fall below one lot. With a
    // lot of 100, a step down takes 150 to 100, and a further one changes nothing and returns
    // false.
    if (clicked.VolumeStep == StepByLot) {
        const std::int32_t lot = GetItemInfo(clicked.Key).MinTradeUnit;
        const std::int32_t before = clicked.Volume;
        clicked.Volume = up ? clicked.Volume + lot : std::max(clicked.Volume - lot, lot);
        if (clicked.Volume == before) return false;
        Repaint();
        return true;
    }
    // A step down that would leave the clicked leg at zero or less is refused: 1 with a step of 1
    // stays 1.
    if (!up && clicked.Volume - clicked.VolumeStep <= 0) return false;
    const auto step = [up](OrderLeg& leg) { leg.Volume += up ? leg.VolumeStep : -leg.VolumeStep; };
    if (allLegs) {
        std::for_each(m_legs.begin(), m_legs.end(), step);
    } else {
        step(clicked);
    }
    Repaint();
    return true;
}

// Gives the index of the leg that expires first, or -1 when no leg has valid option data. The
// comparison is strict, so among equal dates the first in the list wins.
int COptOrderList::EarliestExpiryLeg() const
{
    int found = -1;
    Veko::Utility::VirDate earliest;
    for (int i = 0; i < GetLegCount(); ++i) {
        const Veko::OptionInfo info = ReadOptionInfo(m_legs[static_cast<std::size_t>(i)].Key);
        if (!IsValidOptionInfo(info)) continue;
        if (found < 0 || info.ExerciseEndDate() < earliest) {
            found = i;
            earliest = info.ExerciseEndDate();
        }
    }
    return found;
}

void COptOrderList::Repaint() { RepaintList(view); }

void COptOrderList::Move(const RECT& rect) { MoveListCentred(view, rect); }

void COptOrderList::PlaceCombinationOrder(int copies, const std::wstring& name) const
{
    // The namespace is spelled out because the member of the same name hides the free function
    // here.
    stgy::PlaceCombinationOrder(m_legs, copies, name);
}

void COptOrderList::DrawHeader(HDC dc, int, RECT* rect, const wchar_t* title, UINT format, CWnd*)
{
    if (rect) DrawListHeaderCell(dc, *rect, title, format, QuoteTheme.headerFont, QuoteTheme.backgroundBrush, QuoteTheme.dividerBrush);
}

void DrawListHeaderCell(HDC dc, const RECT& rect, const wchar_t* title, UINT format, HFONT font, HBRUSH fill, HBRUSH frame,
                        bool widenTop)
{
    platform::AnyGdiObject oldFont {};
    if (font) oldFont = ::SelectObject(dc, font);
    RECT cell = rect;
    // One pixel further left, so that the frame falls on the neighbouring cell's edge and does not
    // draw a double line.
    cell.left -= 1;
    if (widenTop) cell.top -= 1;
    if (fill) ::FillRect(dc, &cell, fill);
    if (frame) ::FrameRect(dc, &cell, frame);
    RECT text = rect;
    text.left += 3;
    text.right -= 3;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, QuoteTheme.text);
    const std::wstring caption = title ? title : L"";
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, format);
    // The previous font goes back before returning, because the device context belongs to the
    // caller.
    if (oldFont.value) ::SelectObject(dc, oldFont);
}

void COptOrderList::DrawItem(HDC dc, int row, int column, RECT* rect, HFONT, CWnd*, void* user, COwerDrawListView*)
{
    if (user && rect) static_cast<const COptOrderList*>(user)->DrawCell(dc, row, column, *rect);
}

void COptOrderList::DrawCell(HDC dc, int row, int column, const RECT& rect) const
{
    if (row < 0 || row >= GetLegCount() || column < 0 || column >= ColumnCount) return;
    const OrderLeg& leg = m_legs[static_cast<std::size_t>(row)];
    if (!IsKnownKey(leg.Key)) return;

    // The painter's selected row decides the ground, so a new selection shows only once the row is
    // painted again.
    const bool current = view.painter && view.painter->selectedRow == row;
    const HBRUSH ground = current ? QuoteTheme.selectedRowBrush : QuoteTheme.backgroundBrush;
    RECT cell = rect;
    cell.left -= 3;
    cell.bottom += 1;
    RECT fill = cell;
    // The fill stops 13 pixels short of the right edge, so that it does not paint over the
    // spinner. The frame below still goes round the whole cell.
    if (column == KnobColumn) fill.right -= OrderKnobRoom;
    if (ground) ::FillRect(dc, &fill, ground);
    if (QuoteTheme.separatorBrush) ::FrameRect(dc, &cell, QuoteTheme.separatorBrush);

    const Veko::BaseItemData item = GetItemInfo(leg.Key);
    Veko::DynItemData quote;
    GetQuote(leg.Key, quote);
    // An instrument with a price rate of 0 gives 0.0, which shows as "--" and avoids the division.
    // Otherwise 12345 units at a rate of 10000 give 1.2345.
    const auto price = [&](std::int32_t units) {
        return item.PriceRate != 0 ? static_cast<double>(units) / item.PriceRate : 0.0;
    };
    const auto priceText = [&](std::int32_t units, RECT at) {
        const double value = price(units);
        if (value > OrderNoPrice) {
            // The text uses the scaled value, but the colour compares unscaled units, as LastClear
            // is unscaled too.
            OrderText(dc, FormatText(PriceFormatOf(leg.Key).c_str(), value), at, OrderSettlementColour(units, quote.LastClear), DT_CENTER);
        } else {
            OrderText(dc, L"--", at, QuoteTheme.text, DT_CENTER);
        }
    };
    const Veko::DynItemData::Level& best = quote.Levels[0];
    const Veko::DynItemData::Level& second = quote.Levels[1];
    switch (column) {
    case 0: OrderText(dc, item.VKCode, rect, QuoteTheme.text, DT_CENTER); break;
    case 1: OrderText(dc, item.Name, rect, QuoteTheme.text, DT_CENTER); break;
    case 2:
        OrderText(dc, leg.Buys() ? L"买" : L"卖", rect, leg.Buys() ? QuoteTheme.priceRise : QuoteTheme.priceFall, DT_CENTER);
        break;
    case 3: {
        RECT at = rect;
        // Right-aligned text ends 15 pixels before the edge, clear of the 13 left for the spinner.
        at.right -= 15;
        OrderText(dc, FormatText(L"%d", leg.Volume), at, QuoteTheme.text, DT_RIGHT);
        break;
    }
    case 4: priceText(quote.Now, rect); break;
    // Shows the side the leg would trade against: the ask for a buying leg, the bid for a selling
    // one. The two volume columns below choose in the same way.
    case 5: priceText(leg.Buys() ? best.AskPrice : best.BidPrice, rect); break;
    case 6: OrderText(dc, OrderVolumeText(leg.Buys() ? best.AskVolume : best.BidVolume), rect, QuoteTheme.text, DT_CENTER); break;
    case 7: OrderText(dc, OrderVolumeText(leg.Buys() ? second.AskVolume : second.BidVolume), rect, QuoteTheme.text, DT_CENTER); break;
    case 8: OrderText(dc, OrderVolumeText(quote.Volume), rect, QuoteTheme.text, DT_CENTER); break;
    // The futures' open interest rides in the block's amount.
    case 9: OrderText(dc, OrderVolumeText(quote.Amount), rect, QuoteTheme.text, DT_CENTER); break;
    default: break;
    }
}

// Draws the spinner image and drops the press state unless the point lies on the spinner. The
// state is settled before the image is looked at, so a missing image or device context does not
// affect it.
void COptOrderList::DrawKnob(HDC dc, int x, int y, int column, int, RECT* rect, int* pressState, void*)
{
    if (!pressState || !rect) return;
    if (column != KnobColumn) {
        *pressState = COwerDrawListView::Idle;
        return;
    }
    // The band is the last 12 pixels, or the whole cell if that is narrower. With a right edge at
    // 200 it starts at 188, and as the test excludes the borders, x from 189 to 199 counts.
    const int left = rect->right - rect->left < OrderKnobBand ? rect->left : rect->right - OrderKnobBand;
    if (!(x > left && x < rect->right && y > rect->top && y < rect->bottom)) *pressState = COwerDrawListView::Idle;
    Gdiplus::Bitmap* image = StgyTheme.ImgKnob;
    if (!image || !dc) return;
    const int width = static_cast<int>(image->GetWidth()), height = static_cast<int>(image->GetHeight());
    // Centres the image vertically: in a cell 28 high, an image of 16 starts 6 below the top.
    const int top = rect->top + (rect->bottom - rect->top - height) / 2;
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(image, Gdiplus::Rect(left, top, width, height), 0, 0, width, height, Gdiplus::UnitPixel);
}

void RepaintList(COwerDrawListView& view)
{
    // FALSE leaves the background unerased, which avoids a flash before the cells are painted.
    if (view.GetSafeHwnd()) view.Invalidate(FALSE);
}

// Moves the list and centres its columns in the new width. Columns of 870 in a width of 1000 give
// an offset of 65, and columns wider than the window give a negative one.
void MoveListCentred(COwerDrawListView& view, const RECT& rect)
{
    if (!view.GetSafeHwnd()) return;
    CListViewPainter* painter = view.painter.get();
    int offset = 0;
    if (painter) {
        const int width = rect.right - rect.left, height = rect.bottom - rect.top;
        offset = (width - painter->GetTotalColumnWidth()) / 2;
        // Seven less when the rows and header together are taller than the window, so 65 becomes
        // 58.
        if (painter->GetRowTop(painter->rowCount) + painter->headerHeight > height) offset -= 7;
    }
    view.MoveWindow(&rect, TRUE);
    // The move's own layout puts the offset back to 0 for columns that fit.
    if (painter) painter->horizontalOffset = offset;
    // Requested again after the offset is set, so that the next paint uses it.
    view.Invalidate(FALSE);
}

// Copies the pair out. With an index out of range it returns false and leaves the caller's pair
// untouched.
bool ReadOptionPair(const std::vector<OptionPair>& pairs, int index, OptionPair& out)
{
    if (index < 0 || index >= static_cast<int>(pairs.size())) return false;
    out = pairs[static_cast<std::size_t>(index)];
    return true;
}

}  // namespace zrfunc::stgy
