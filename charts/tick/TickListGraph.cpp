/*
 * Shows a list of trades and lets the user walk back through them. The parent holds the ticks,
 * their display order and the price format, while the child list paints rows and takes mouse and
 * key input, looking up each row through TickAt. Outside selection mode the list rests at its
 * newest end. A double click enters selection mode, where the wheel and keys move a selected row
 * and the parent requests more data once the oldest loaded end is reached. The mode flag lives in
 * both objects and must change in both, and SortOrder and LayoutColumns push row count, row height
 * and header into the list.
 */
#include "charts/tick/TickListGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

#include "charts/component/UIPropertyMgr.h"
#include "platform/wincaret.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/quote/DataKey.h"
#include "sdk/quote/UnitConversion.h"

namespace {

// The measures of a text in a font, on a scratch context.
SIZE TickListTextSize(HFONT font, const wchar_t* text)
{
    // Stays zero when no context can be made, so callers must cope with a zero width or height.
    SIZE size {};
    HDC dc = CreateCompatibleDC(HDC());
    if (!dc) return size;
    // With a null font the context keeps its default one and there is nothing to restore.
    // Otherwise the caller's font is selected out again before the context is deleted.
    HGDIOBJ old = font ? HGDIOBJ(SelectObject(dc, font)) : HGDIOBJ();
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
    if (old) SelectObject(dc, old);
    DeleteDC(dc);
    return size;
}

// The format must consume exactly one double, since the compiler cannot check a format passed at
// run time. For example "%02.0f" with 7 gives "07".
std::wstring TickListPrintf(const wchar_t* format, double value)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, value);
    return text;
}

// DT_VCENTER only takes effect together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in
// a text literal. Horizontal alignment is left out so that each user adds DT_LEFT or DT_RIGHT.
constexpr UINT TickListCellFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

} // namespace

TickListGraphParent::TickListGraphParent(ElementHost* host, CBaseUI* parent) : CBaseUI(host, parent) {}

TickListGraphParent::~TickListGraphParent() = default;

// Message 257 is WM_KEYUP. The release is only noted in a flag here; the message still goes on to
// the base class, so normal handling is unaffected.
int TickListGraphParent::HandleMessage(const MSG* message)
{
    if (message && message->message == 257 && list && list->IsVisible() && selectionMode)
        keyReleasedInSelection = true;
    return CBaseUI::HandleMessage(message);
}

void TickListGraphParent::OnThemeChanged()
{
    // The list keeps its own copies of the header colours, so they must be pushed again. DrawCell
    // reads its colours from the property manager on each call and needs no such step.
    if (list) {
        const ChartColors& colors = GetUIPropertyMgr()->colors;
        list->m_header.textColor = colors.text;
        list->m_headerBack = colors.background;
        list->ResetBackground();
    }
    // A theme change also ends selection mode, which returns the list to its newest end.
    SetSelectionMode(false, true);
}

void TickListGraphParent::SetPriceFormat(int itemDecimals, bool conversion)
{
    unitConversion = conversion;
    decimals = itemDecimals;
    // Rate and decimals start at their unconverted values, so a missing service or a failed unit
    // lookup leaves the plain price format in force.
    rate = 1.0;
    if (conversion) {
        if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">()) {
            Veko::DataKey key;
            key.Stock = contract;
            key.DataType = L"ProductInfo";
            const std::wstring product = GetField2004Text(quotes->GetExtData(key, true));
            double converted = 1.0;
            int convertedDecimals = itemDecimals;
            std::wstring localUnit, foreignUnit;
            if (ConvertQuoteUnit(product.c_str(), converted, convertedDecimals, localUnit, foreignUnit)) {
                // The tables come from outside: only a positive factor divides prices.
                if (std::isfinite(converted) && converted > 0) rate = converted;
                decimals = convertedDecimals;
            }
        }
    }
    wchar_t text[32];
    // Builds a format out of a format: 2 decimals yield "%.2f". The clamp keeps the precision
    // between 0 and 10 whatever the tables supply.
    std::swprintf(text, 32, L"%%.%df", std::clamp(decimals, 0, 10));
    priceFormat = text;
}

// Sets the flag on both objects and repositions the list. It leaves the list's selected row alone,
// so a caller that wants it cleared does that itself.
void TickListGraphParent::SetSelectionMode(bool on, bool invalidate)
{
    selectionMode = on;
    if (!list) return;
    list->selectionMode = on;
    const int count = static_cast<int>(order.size());
    if (on) {
        // Row numbers shift when ticks are added or the order is reversed, so the former top row
        // is found again by its serial. If no tick carries that serial, the scroll position stays
        // as it was.
        for (int i = 0; i < count; ++i) {
            const Veko::TickRecord* tick = list->TickAt(i);
            if (tick && tick->Serial == list->trackedSerial) {
                list->m_firstRow = i;
                break;
            }
        }
    } else {
        list->trackedSerial = -1;
        const int visible = list->GetVisibleRows();
        // The newest tick is at row 0 when newest is first, otherwise on the last page: 100 rows
        // with 20 visible start at row 80. A list shorter than the page starts at 0.
        list->m_firstRow = !newestFirst && count >= visible ? count - visible : 0;
    }
    if (invalidate) list->Invalidate();
    else list->Repaint();
}

// Decides whether a move has reached the oldest loaded tick. It reads the list's selected row and
// tracked serial, so the list must finish its move before calling.
void TickListGraphParent::OnListNavigate(int kind)
{
    if (!list || ticks.empty()) return;
    const int count = static_cast<int>(order.size());
    bool more = false;
    if (newestFirst) {
        // With newest first the oldest tick is at the bottom. For 100 rows and 20 visible, Down
        // asks only from row 99, while Page Down asks from row 80 onwards.
        if (kind == TickNavigateDown) more = list->selected == count - 1;
        else if (kind == TickNavigatePageDown) more = list->selected >= count - list->GetVisibleRows();
    } else if (kind == TickNavigateUp || kind == TickNavigatePageUp) {
        // With oldest first, the top row's serial is compared with the first loaded one: if that
        // is 501, a tracked 501 asks for more and 521 does not. A serial of -1 means nothing is
        // tracked, and then a first serial of 0 prevents the request.
        const int first = ticks.front().Serial;
        more = (list->trackedSerial == -1 && first != 0) || (list->trackedSerial > 0 && list->trackedSerial <= first);
    }
    if (more) RequestMore();
}

// Only sends the request for the current contract and request kind; nothing is read back here.
// Without the service it does nothing.
void TickListGraphParent::RequestMore()
{
    const auto subscriptions = Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
    if (!subscriptions) return;
    Veko::DataKey key;
    key.Stock = contract;
    key.DataType = requestKind;
    subscriptions->RequestData(key, Json::Value());
}

void TickListGraphParent::SortOrder()
{
    // The order holds indexes into the ticks, so comparing the indexes is enough: 0, 1, 2 becomes
    // 2, 1, 0. The ticks themselves never move, and later storage positions count as newer.
    if (newestFirst) std::stable_sort(order.begin(), order.end(), [](int a, int b) { return a > b; });
    else std::stable_sort(order.begin(), order.end());
    // The list pages and clamps by this count, so it has to be refreshed whenever the order
    // changes size.
    if (list) list->m_rowCount = static_cast<int>(order.size());
}

// Recomputes everything that depends on fonts, category or list width. The list must already have
// its position, because the column widths are shares of its current width.
void TickListGraphParent::LayoutColumns()
{
    if (!list) return;
    const ChartFonts& fonts = GetUIPropertyMgr()->fonts;
    const SIZE zero = TickListTextSize(fonts.commonNumber.font, L"0");
    const SIZE chinese = TickListTextSize(fonts.commonText.font, L"芝");
    const int d = zero.cx, c = chinese.cx;
    rowHeight = std::max(zero.cy, chinese.cy) + 4;
    list->m_rowHeight = rowHeight;
    list->category = category;

    // The time column is fixed, wide enough for both a time and the longer of its two titles. The
    // other columns share what remains.
    const int first = std::max(TickListTextSize(fonts.commonNumber.font, L"00:00").cx,
                               TickListTextSize(fonts.commonText.font, L"交易所").cx) + 2;
    // These are weights rather than final widths, one for each column after the time column, so
    // they must stay in step with the titles.
    std::vector<int> nominal;
    std::vector<std::wstring> titles { beijingTime ? L"北京" : L"交易所" };
    switch (category) {
    case 1: case 4: case 6: case 7: case 8: case 9: case 10: case 11: case 13: case 14: case 15:
        nominal = { 6 * d, 4 * d };
        titles.insert(titles.end(), { L"价格", L"现手" });
        break;
    case 5: case 17:
        nominal = { 6 * d };
        titles.push_back(L"价格");
        break;
    case 12:
        nominal = { 6 * d, 5 * d, 4 * d };
        titles.insert(titles.end(), { L"价格", L"现量", L"性质" });
        break;
    case 2: case 3: case 16:
        nominal = { 6 * d, 5 * d, 4 * d, 2 * c };
        titles.insert(titles.end(), { L"价格", L"现手", L"仓差", L"性质" });
        break;
    default:
        nominal = { 6 * d, 5 * d, 4 * d, 2 * c };
        titles.insert(titles.end(), { L"价格", L"现手", L"", L"" });
        break;
    }
    // Categories with only time and price have no third title to replace. The new title still
    // contains the text OnLButtonDown searches for, so the header click keeps working.
    if (bigDeal && titles.size() > 2) titles[2] = L"√大单";

    int total = 0;
    for (int w : nominal) total += w;
    const int rest = std::max(0, list->GetWidth() - first);
    list->m_header.positions = { first };
    // Weights of 48 and 32 sharing 200 pixels become 120 and 80. Each width is rounded on its own,
    // so the sum can differ slightly from the space available.
    for (int w : nominal)
        list->m_header.positions.push_back(total > 0 ? static_cast<int>(std::lround(double(rest) * w / total)) : 0);
    list->m_header.titles = titles;
    list->m_header.formats.assign(titles.size(), DT_RIGHT | TickListCellFormat);
    list->m_header.formats[0] = DT_LEFT | TickListCellFormat;
    list->m_header.changed = 1;
    // The visible rows follow the new row height.
    const RECT* rect = list->GetRect();
    list->SetPos(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);

    OnColumnsLaidOut(0);
    list->SetVisible(true);
}

// The owner is null if the parent is of another type, which is why the methods that use it test it
// first.
CTickListGraph::CTickListGraph(ElementHost* host, CBaseUI* parent)
    : CSimpleListGraph(host, parent), owner(dynamic_cast<TickListGraphParent*>(parent))
{
}

// Returns null for a row outside the order or an index outside the ticks, so callers may ask for
// the neighbour of the first or last row without checking. The pointer refers into the owner's
// vector and must not be kept across a change to it.
const Veko::TickRecord* CTickListGraph::TickAt(int displayIndex) const
{
    if (!owner || displayIndex < 0 || displayIndex >= static_cast<int>(owner->order.size())) return nullptr;
    const int index = owner->order[displayIndex];
    if (index < 0 || index >= static_cast<int>(owner->ticks.size())) return nullptr;
    return &owner->ticks[index];
}

// Works on a copy in two steps: first the trading day's hours are turned into calendar time, then
// that is converted to UTC+8 if Beijing time is wanted. The order matters because the zone
// conversion takes the clock time as input. If a service or the market data is missing, the time
// reached so far is returned.
Veko::Utility::VirDate CTickListGraph::ShownTime(const Veko::TickRecord& tick) const
{
    Veko::Utility::VirDate t = tick.DateTime;
    if (!owner) return t;
    const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
    // A night session's ticks carry the trading day's hours past 24: show the clock's.
    if (time && time->CrossesMidnight(owner->contract)) t = t.ToCalendarDay(time->GetFridayExtension(owner->contract));
    if (!owner->beijingTime) return t;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes || !time) return t;
    const auto market = quotes->GetMarketData(owner->contract.MarketID);
    if (!market) return t;
    return time->ConvertMarketTime(owner->contract, t, market->TimeZone, 8, false);
}

// Compares the interest change with the volume. For volume 10 and direction 1, a change of 0 gives
// 多换, 10 gives 双开, -10 gives 双平, 4 gives 多开 and -4 gives 空平. The near-zero test comes first, so a
// zero volume is not taken for 双开. Any direction other than 1 gets the opposite side's wording.
std::wstring CTickListGraph::TradeNature(double interestChange, double volume, int direction)
{
    if (std::fabs(interestChange) < 0.1) return direction == 1 ? L"多换" : L"空换";
    if (interestChange == volume) return L"双开";
    if (interestChange == -volume) return L"双平";
    if (interestChange > 0) return direction == 1 ? L"多开" : L"空开";
    return direction == 1 ? L"空平" : L"多平";
}

int CTickListGraph::OnLButtonDown(UINT, POINT point)
{
    PointToLocal(&point);
    if (point.y < m_header.height) {
        // The header positions are column widths, not offsets, so the left edge is summed up along
        // the way.
        int x = 0;
        for (std::size_t i = 0; i < m_header.positions.size() && i < m_header.titles.size(); ++i) {
            const int right = x + m_header.positions[i];
            if (point.x >= x && point.x < right) {
                const std::wstring& title = m_header.titles[i];
                // The column is recognised by its title, so the click works in whichever
                // categories show it.
                if (title.find(L"现手") != std::wstring::npos || title.find(L"大单") != std::wstring::npos) {
                    if (const auto instructions =
                            Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
                        instructions->Execute(L"BigDeal", {}, {});
                    return 1;
                }
                break;
            }
            x = right;
        }
    }
    if (selectionMode && m_rowHeight > 0 && point.y >= m_header.height) {
        // With a header of 20, rows of 18 and first row 5, a click at y 60 gives 5 + 40 / 18 = 7.
        // A click below the last row selects the last row.
        const int row = m_firstRow + (point.y - m_header.height) / m_rowHeight;
        selected = std::min(row, m_rowCount - 1);
        Invalidate();
    }
    return 1;
}

int CTickListGraph::OnLButtonDblClk(UINT, POINT point)
{
    PointToLocal(&point);
    // The row height test also guards the division below. Unlike a single click, a double click
    // below the last row is ignored.
    if (!owner || m_rowHeight <= 0 || point.y < m_header.height) return 0;
    const int row = m_firstRow + (point.y - m_header.height) / m_rowHeight;
    if (row >= m_rowCount) return 0;
    selected = row;
    if (!selectionMode) {
        // Entering sets both flags directly instead of calling SetSelectionMode, so the rows stay
        // where the user clicked. The top row's serial is recorded so the place can be found again
        // later.
        selectionMode = true;
        owner->selectionMode = true;
        const Veko::TickRecord* top = TickAt(m_firstRow);
        trackedSerial = top ? top->Serial : -1;
        owner->OnEnterSelection(L"Tick");
    } else {
        owner->SetSelectionMode(false, true);
        selected = -1;
    }
    return 1;
}

// Must run after a move of the selection or the first row. It tracks the serial of the top visible
// row, not of the selected one.
void CTickListGraph::ClampAndTrack()
{
    // An empty list has to leave early, since std::clamp needs an upper bound that is not below
    // the lower one.
    if (m_rowCount <= 0) {
        selected = -1;
        return;
    }
    selected = std::clamp(selected, 0, m_rowCount - 1);
    const Veko::TickRecord* top = TickAt(m_firstRow);
    trackedSerial = top ? top->Serial : -1;
}

void CTickListGraph::StepSelection(bool down)
{
    // With nothing selected, the first step picks the top visible row instead of moving.
    if (selected < 0) selected = m_firstRow;
    else selected += down ? 1 : -1;
    selected = std::clamp(selected, 0, std::max(0, m_rowCount - 1));
    // Scrolls just far enough to show the selection: with 20 visible rows from row 0, stepping
    // from 19 to 20 makes row 1 the first.
    if (down && selected >= m_firstRow + m_visibleRows) m_firstRow = std::max(0, selected - m_visibleRows + 1);
    if (!down && selected < m_firstRow) m_firstRow = selected;
    ClampAndTrack();
}

int CTickListGraph::OnMouseWheel(UINT, short delta, int, int)
{
    if (!selectionMode || !owner) return 0;
    // A negative delta turns the wheel towards the user.
    const bool down = delta < 0;
    // One wheel message moves one row, whatever the size of the delta. The step comes first
    // because OnListNavigate judges the new position.
    StepSelection(down);
    owner->OnListNavigate(down ? TickNavigateDown : TickNavigateUp);
    Invalidate();
    return 1;
}

int CTickListGraph::OnKeyDown(UINT key, UINT, UINT)
{
    if (!selectionMode || !owner) return 0;
    int kind = -1;
    switch (key) {
    case VK_PRIOR:
        m_firstRow = std::max(0, m_firstRow - m_visibleRows);
        selected = std::max(0, selected - m_visibleRows);
        kind = TickNavigatePageUp;
        break;
    case VK_NEXT:
        // The last page stays full: 100 rows, 20 visible and first row 70 scroll to 80, not 90.
        // The selection may run past the end here and is pulled back by ClampAndTrack below.
        m_firstRow = std::max(0, std::min(m_firstRow + m_visibleRows, m_rowCount - m_visibleRows));
        selected += m_visibleRows;
        kind = TickNavigatePageDown;
        break;
    case VK_UP:
        StepSelection(false);
        kind = TickNavigateUp;
        break;
    case VK_DOWN:
        StepSelection(true);
        kind = TickNavigateDown;
        break;
    default:
        // Other keys are reported as not handled, and the selection is left untouched.
        return 0;
    }
    ClampAndTrack();
    owner->OnListNavigate(kind);
    Invalidate();
    return 1;
}

int CTickListGraph::OnKeyUp(UINT, UINT, UINT) { return 1; }

int CTickListGraph::OnMouseMove(UINT, POINT)
{
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    return 1;
}

void CTickListGraph::PrepareHeaderCell(int column, RECT* cell)
{
    // Matches the two-pixel right margin that DrawCell gives its right-aligned cells, so titles
    // and values line up. The left-aligned time column needs none.
    if (column > 0) cell->right -= 2;
}

bool CTickListGraph::Paint(HDC dc, const RECT* clip)
{
    if (!IsVisible() || !owner || !owner->IsVisible()) return false;
    // The frame is drawn only while the selected row is on the visible page; otherwise the base
    // class paints alone.
    if (selectionMode && selected >= m_firstRow && selected < m_firstRow + m_visibleRows) {
        // The frame goes into the list's buffer before it is copied: paint once to have the
        // buffer, draw the frame, copy again.
        CSimpleListGraph::Paint(dc, clip);
        const int top = m_header.height + (selected - m_firstRow) * m_rowHeight;
        HPEN pen = CreatePen(PS_SOLID, 1, GetUIPropertyMgr()->colors.titleBack);
        HGDIOBJ oldPen = SelectObject(m_buffer, pen);
        // The null brush makes Rectangle draw only an outline; a filled one would cover the row's
        // text.
        HGDIOBJ oldBrush = SelectObject(m_buffer, GetStockObject(NULL_BRUSH));
        // Rectangle leaves out its right and bottom edges, hence the added ones. The outline runs
        // from one pixel above the row to the row's last pixel line.
        Rectangle(m_buffer, 0, top - 1, m_local.right - 2 + 1, top + m_rowHeight - 1 + 1);
        SelectObject(m_buffer, oldBrush);
        // The old pen goes back first, because a pen must not be deleted while it is selected into
        // a context.
        SelectObject(m_buffer, oldPen);
        DeleteObject(pen);
        POINT at { m_rect.left, m_rect.top };
        // The host's own context takes the list's rectangle as it stands. For another context the
        // rectangle is first converted to the parent's local coordinates.
        if (!(m_host && dc == m_host->dc) && m_parent) {
            RECT local = m_rect;
            m_parent->RectToLocal(&local);
            at = { local.left, local.top };
        }
        BitBlt(dc, at.x, at.y, m_local.right, m_local.bottom, m_buffer, 0, 0, SRCCOPY);
        return true;
    }
    return CSimpleListGraph::Paint(dc, clip);
}

void CTickListGraph::DrawCell(HDC dc, int visibleRow, int column, RECT* cell)
{
    if (!owner) return;
    // Visible rows count from the top of the page, so the scroll position is added to get the
    // display row.
    const int index = m_firstRow + visibleRow;
    const Veko::TickRecord* tick = TickAt(index);
    if (!tick) return;
    const ChartColors& colors = GetUIPropertyMgr()->colors;
    const ChartFonts& fonts = GetUIPropertyMgr()->fonts;
    const COLORREF directionColor =
        tick->TradeDirect == 1 ? colors.priceUp : (tick->TradeDirect == 2 ? colors.priceDown : colors.priceFlat);
    RECT box = *cell;
    box.right -= 2;
    auto draw = [&](const std::wstring& text, COLORREF color, HFONT font, UINT format, RECT* at) {
        HGDIOBJ old = font ? HGDIOBJ(SelectObject(dc, font)) : HGDIOBJ();
        SetTextColor(dc, color);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), at, format | TickListCellFormat);
        if (old) SelectObject(dc, old);
    };
    switch (column) {
    case 0: {
        // The previous trade in time sits one row up, or one row down when the newest is first.
        const bool newest = owner->newestFirst;
        const Veko::TickRecord* previous = TickAt(newest ? index + 1 : index - 1);
        // The oldest row on the page always shows hour and minute, so the seconds beside it can be
        // read. With newest first that is the bottom filled row: first row 90 of 100 with 20
        // visible gives min(20, 10) - 1 = 9.
        const bool firstShown = newest ? visibleRow == std::min(m_visibleRows, m_rowCount - m_firstRow) - 1 : visibleRow == 0;
        const Veko::Utility::VirDate t = ShownTime(*tick);
        const Veko::Utility::VirDate before = previous ? ShownTime(*previous) : t;
        SIZE colon {};
        HGDIOBJ old = fonts.commonNumber.font ? HGDIOBJ(SelectObject(dc, fonts.commonNumber.font)) : HGDIOBJ();
        GetTextExtentPoint32W(dc, L":", 1, &colon);
        if (old) SelectObject(dc, old);
        // The colon is centred and the texts are placed around it, so hours, minutes and seconds
        // line up from row to row.
        const int colonLeft = (cell->left + cell->right - colon.cx) / 2;
        // A full time appears only where the minute changes: 09:30:05 after 09:29:58 shows
        // "09:30", and a following 09:30:07 shows ":07".
        if (firstShown || !previous || before.Hour != t.Hour || before.Minute != t.Minute) {
            RECT hour { cell->left, cell->top, colonLeft, cell->bottom };
            RECT mid { colonLeft, cell->top, colonLeft + colon.cx, cell->bottom };
            RECT minute { colonLeft + colon.cx, cell->top, cell->right, cell->bottom };
            draw(TickListPrintf(L"%02.0f", t.Hour), colors.text, fonts.commonNumber.font, DT_RIGHT, &hour);
            draw(L":", colors.text, fonts.commonNumber.font, DT_LEFT, &mid);
            draw(TickListPrintf(L"%02.0f", t.Minute), colors.text, fonts.commonNumber.font, DT_LEFT, &minute);
        } else {
            RECT seconds { colonLeft, cell->top, cell->right, cell->bottom };
            draw(TickListPrintf(L":%02.0f", t.Second), colors.text, fonts.tickSeconds.font, DT_LEFT, &seconds);
        }
        break;
    }
    case 1: {
        COLORREF priceColor = colors.priceFlat;
        // A zero price is not compared with the reference and keeps the flat colour, as does any
        // price when the service is absent.
        if (tick->Now != 0) {
            if (const auto advance =
                    Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">()) {
                const int ref = advance->GetRefPriceByKind(owner->contract, GetUIPropertyMgr()->settings.changeMethod);
                if (tick->Now > ref) priceColor = colors.priceUp;
                else if (tick->Now < ref) priceColor = colors.priceDown;
            }
        }
        std::wstring text;
        owner->FormatPrice(tick->Now, text);
        draw(text, priceColor, fonts.commonNumber.font, DT_RIGHT, &box);
        break;
    }
    case 2: {
        // A unit of zero or less counts as 1, which keeps the division valid. A volume of 1200
        // with unit 100 shows 12, and a negative volume shows "--".
        const int unit = owner->volumeUnit > 0 ? owner->volumeUnit : 1;
        const std::wstring text = tick->Volume < 0 ? L"--" : TickListPrintf(L"%.0f", tick->Volume / unit);
        draw(text, directionColor, fonts.commonNumber.font, DT_RIGHT, &box);
        break;
    }
    case 3:
        // For these categories Amount is the interest change, the same figure the next column
        // passes to TradeNature.
        if (category == 2 || category == 3)
            draw(TickListPrintf(L"%.0f", tick->Amount), colors.volumeText, fonts.commonNumber.font, DT_RIGHT, &box);
        break;
    case 4:
        if (category == 2 || category == 3)
            draw(TradeNature(tick->Amount, std::round(tick->Volume), tick->TradeDirect), directionColor,
                 fonts.commonText.font, DT_RIGHT, &box);
        break;
    default:
        break;
    }
}
