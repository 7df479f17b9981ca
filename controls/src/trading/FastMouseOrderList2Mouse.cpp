// The order ladder's mouse: the hover marker and sweep depth, presses on tags and their icons,
// drags with automatic scrolling, releases, double-clicks and scrolling, and the requests they
// post to the parent.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "controls/CustomScrollBar.h"
#include "controls/FastMouseOrderList2.h"
#include "lists/ListViewCore.h"
#include "lists/OwerDrawListView.h"
#include "platform/format.h"
#include "trading/LadderPictures.h"

namespace {

constexpr COLORREF RestingOutline = 0xB2B2B2;
constexpr COLORREF AskOutline = 0x028A08;
constexpr COLORREF BidOutline = 0x0000FF;
constexpr COLORREF DragGround = 0xDE7A7A;
// Values of m_hoverSide. DrawPreview compares against the same numbers as literals.
constexpr int AskSide = 100;
constexpr int BidSide = 1;
// The first automatic step waits 100 ms; ScrollStep then sets the same timer again at 50 ms.
constexpr UINT ScrollStartMs = 100;
constexpr UINT ScrollRepeatMs = 50;

bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

int Width(const RECT& r) { return r.right - r.left; }

// The request field "BS": "1" sells, "0" buys.
const wchar_t* Side(bool sellSide) { return sellSide ? L"1" : L"0"; }

}  // namespace

void CFastMouseOrderList2::SetOrderVolParam(int mode, double buyVolume, double sellVolume)
{
    m_volumeMode = mode;
    // Mode 2 amounts arrive in units of 10000: 1.5 is stored as 15000.
    const double factor = mode == 2 ? 10000 : 1;
    auto whole = [](double v) {
        // Converting a double beyond the int64 range is undefined, so NaN, infinities and
        // magnitudes from 9e18 up become 0. Fractions are cut off, not rounded.
        return std::isfinite(v) && std::fabs(v) < 9e18 ? static_cast<std::int64_t>(v) : std::int64_t { 0 };
    };
    m_buyVolume = whole(factor * buyVolume);
    m_sellVolume = whole(factor * sellVolume);
}

LRESULT CFastMouseOrderList2::OnListViewMsg(WPARAM code, LPARAM)
{
    // The handlers below use Core() without testing it again, StartDrag among them, so nothing is
    // dispatched until the list has both window and core.
    if (!m_list->m_hWnd || !m_list->Core()) return 0;
    switch (code) {
    case 1: OnPress(); break;
    case 5: OnHoverChanged(); break;
    case 1003: OnRelease(); break;
    case 1004: OnDoubleClick(); break;
    case 1005:
    case 1400:
    case 1401: OnScrolled(code); break;
    default: break;
    }
    return 0;
}

CFastMouseOrderList2::OrderTag* CFastMouseOrderList2::TagAt(bool sellSide, int price)
{
    auto& tags = sellSide ? m_sellOrders : m_buyOrders;
    const auto found = tags.find(price);
    // The pointer leads into the side's own table, so setting armed through it changes the stored
    // tag. Null means no tag at that price.
    return found != tags.end() ? &found->second : nullptr;
}

// The cancel icon: at the cell's left on the sell side, at its right on the buy side.
bool CFastMouseOrderList2::OnIcon(POINT at, int width, bool rightSide) const
{
    const SIZE icon = zrctrls::LadderIconSize();
    // Coordinates are relative to the cell and both edges count. With an icon 16 wide in a cell of
    // 100, the buy icon takes x from 84 to 100 and the sell icon 0 to 16. The 3 below matches
    // IconTop in the drawing code.
    const bool across = rightSide ? (at.x >= width - icon.cx && at.x <= width) : (at.x >= 0 && at.x <= icon.cx);
    return across && at.y >= 3 && at.y <= icon.cy + 3;
}

void CFastMouseOrderList2::PostRequest(WPARAM code, Json::Value request)
{
    // The request travels as a one-element array on the heap. Once posted it belongs to the
    // receiver, which has to delete it.
    auto message = std::make_unique<Json::Value>(Json::arrayValue);
    message->append(std::move(request));
    CWnd* parent = GetParent();
    // A message that could not be posted reaches nobody who would free it.
    if (parent && parent->PostMessage(FastOrderRequestMsg, code, reinterpret_cast<LPARAM>(message.get())))
        static_cast<void>(message.release());
}

// ---- Hover marker ----

void CFastMouseOrderList2::RefreshFrameParam(bool force)
{
    if (!m_list->m_hWnd || !m_list->Core()) return;
    const POINT hover = m_list->HoveredCell();
    // Within one cell nothing is recomputed unless forced; a change of rows or book under a still
    // mouse needs force.
    if (!force && hover.x == m_lastHoverCol && hover.y == m_lastHoverRow) return;
    // Column 2 sets no side and keeps the last one: coming from column 1 onto the price still
    // marks the ask side, coming from column 3 the bid side.
    if (hover.x == 1) m_hoverSide = AskSide;
    if (hover.x == 3) m_hoverSide = BidSide;
    // Cleared before the tests, so a hover on the summary row or outside the ladder leaves no
    // marker and no sweep.
    m_hoverRect = m_sweepRect = RECT {};
    const int h = ListRowHeight();
    const int t = TopVisibleRow();
    const int r = hover.y;
    if (h > 0 && r > t && r < t + m_visibleRows && HasRow(r) && m_list->GetColumnCount() >= 4) {
        const ListViewCore& core = *m_list->Core();
        const int w0 = core.widths[0], w1 = core.widths[1], w2 = core.widths[2], w3 = core.widths[3];
        const int offset = m_list->GetRowStart();
        // The offset is in pixels: row 7 at height 20 with an offset of 100 starts at 40, and its
        // marker runs from 39 to 60.
        const int rowTop = r * h - offset;
        auto visibleTop = [&](int price) {
            // The result may lie outside the visible part; -1 stands for a price without a row.
            const int row = RowOfPrice(price);
            return row >= 0 ? row * h - offset : -1;
        };
        if (hover.x == 1 || (hover.x == 2 && m_hoverSide == AskSide)) {
            m_hoverRect = { w0, rowTop - 1, w0 + w1 + w2 + 1, rowTop + h };
            const int best = m_bids.empty() ? -1 : visibleTop(m_bids.front().price);
            // A sell sweeps the bid column from the best bid's row down to the hovered row. If the
            // hovered row lies above the best bid, the rectangle comes out too low or inverted,
            // and GenRectAndPoint drops it.
            if (m_sweep && best != -1)
                m_sweepRect = { m_hoverRect.right - 1, best - 1, m_hoverRect.right + w3, m_hoverRect.bottom };
        } else if (hover.x == 3 || (hover.x == 2 && m_hoverSide == BidSide)) {
            m_hoverRect = { w0 + w1, rowTop - 1, w0 + w1 + w2 + w3 + 1, rowTop + h };
            const int best = m_asks.empty() ? -1 : visibleTop(m_asks.front().price);
            // The mirror case: a buy sweeps the ask column from the hovered row down to the best
            // ask's row.
            if (m_sweep && best != -1) m_sweepRect = { w0, m_hoverRect.top, w0 + w1 + 1, best + h };
        }
    }
    m_lastHoverCol = hover.x;
    m_lastHoverRow = hover.y;
    GenRectAndPoint();
}

void CFastMouseOrderList2::GenRectAndPoint()
{
    m_bidSweepTotal = m_askSweepTotal = 0;
    const int h = ListRowHeight();
    // A sweep over n rows is n * h + 1 pixels high. At h = 20 one row gives 21 and stays, while a
    // hovered row one step short of the best price gives 1 and is cleared.
    if (m_sweepRect.bottom - m_sweepRect.top < h - 1) m_sweepRect = RECT {};
    const bool sweeping = m_sweep && !::IsRectEmpty(&m_sweepRect) && h > 0;
    if (sweeping) {
        // The extra pixel disappears in the division: 61 / 20 gives 3 rows. The ask side counts
        // them upward from the hovered row, the bid side downward.
        const int g = (m_sweepRect.bottom - m_sweepRect.top) / h;
        const int r = m_lastHoverRow;
        // Rows outside the ladder are skipped.
        if (m_hoverSide == AskSide) {
            for (int row = r - g + 1; row <= r; ++row)
                if (HasRow(row))
                    if (const DepthCell* bid = BidAt(PriceAt(row))) m_bidSweepTotal += bid->volume;
        } else if (m_hoverSide == BidSide) {
            for (int row = r; row <= r + g - 1; ++row)
                if (HasRow(row))
                    if (const DepthCell* ask = AskAt(PriceAt(row))) m_askSweepTotal += ask->volume;
        }
    }
    const int L = m_hoverRect.left, T = m_hoverRect.top, R = m_hoverRect.right, B = m_hoverRect.bottom;
    const int L2 = m_sweepRect.left, T2 = m_sweepRect.top, R2 = m_sweepRect.right, B2 = m_sweepRect.bottom;
    // A plain rectangle needs five points; the remaining ones repeat the first corner so that the
    // outline stays closed.
    POINT points[ListViewCore::MarkerPoints] = { { L, T }, { L, B }, { R, B }, { R, T }, { L, T }, { L, T }, { L, T } };
    COLORREF colour = RestingOutline;
    if (m_hoverSide == AskSide) {
        colour = AskOutline;
        if (sweeping) {
            // One outline round both parts: along the bottom of the hovered row into the bid
            // column, up to the best bid's row, then back down to the marker's top edge.
            const POINT ask[] = { { L, T }, { L, B }, { R2, B2 }, { R2, T2 }, { L2 - 1, T2 }, { R - 1, T }, { L, T } };
            std::copy(std::begin(ask), std::end(ask), points);
        }
    } else if (m_hoverSide == BidSide) {
        colour = BidOutline;
        if (sweeping) {
            // Here the ask column hangs below the hovered row at the left, so the path goes down
            // it first and returns along the row's bottom.
            const POINT bid[] = { { L2, T2 }, { L2, B2 }, { R2, B2 }, { L + 1, B }, { R, B }, { R, T }, { L2, T2 } };
            std::copy(std::begin(bid), std::end(bid), points);
        }
    }
    m_list->Core()->SetHighlightPolygon(points, colour);
}

// ---- Press, move, release ----

void CFastMouseOrderList2::OnPress()
{
    const POINT cell = m_list->PressedCell();
    const POINT at = m_list->PressedOffset();
    // Reset on each press, so that a release cannot act on the tag of an earlier one.
    m_pressedOnTag = false;
    m_pressedPrice = 0;
    if (HasRow(cell.y) && (cell.x == 0 || cell.x == 4)) {
        const bool sellSide = cell.x == 0;
        const int width = Width(m_list->CellRect(cell.x, cell.y));
        const SIZE icon = zrctrls::LadderIconSize();
        if (cell.y == TopVisibleRow()) {
            // A press only arms the icon; the request goes out in ClickOnPressedCell if the
            // release hits the same icon.
            if (OnIcon(at, width, !sellSide)) (sellSide ? m_cancelAllSellArmed : m_cancelAllBuyArmed) = 1;
        } else if (OrderTag* tag = TagAt(sellSide, PriceAt(cell.y))) {
            // The price is kept, not the row, because scrolling may put another price in that row
            // before the release.
            m_pressedPrice = tag->price;
            const bool onLabel = (sellSide ? (at.x > icon.cx && at.x < width) : (at.x > 0 && at.x < width - icon.cx)) &&
                                 at.y >= 0 && at.y <= icon.cy;
            if (OnIcon(at, width, !sellSide)) {
                tag->armed = 1;
                m_pressedOnTag = true;
            } else if (onLabel) {
                StartDrag(sellSide, *tag);
            }
        }
    }
    Repaint();
}

// The tag as the list last drew it, copied over the drag ground with the label's own ground as
// the transparent colour.
void CFastMouseOrderList2::StartDrag(bool sellSide, const OrderTag& tag)
{
    // Frees the DC and bitmap of a drag that never saw its release; the pointers are overwritten
    // below.
    EndDrag();
    RECT whole {};
    ::UnionRect(&whole, &tag.iconRect, &tag.tagRect);
    const HDC body = m_list->Core()->body.dc;
    m_dragSize = { Width(whole), whole.bottom - whole.top };
    // A tag that was never drawn has empty rectangles. The drag still starts then, only without an
    // image.
    if (m_dragSize.cx > 0 && m_dragSize.cy > 0) {
        HDC dc = ::CreateCompatibleDC(body);
        HBITMAP bitmap = ::CreateCompatibleBitmap(body, m_dragSize.cx, m_dragSize.cy);
        ::SelectObject(dc, bitmap);
        FillWith(dc, { 0, 0, m_dragSize.cx, m_dragSize.cy }, DragGround);
        // The key pixel is taken just inside the frame at the label's outer edge, away from the
        // icon.
        const COLORREF key = sellSide ? ::GetPixel(body, tag.tagRect.right - 2, tag.tagRect.top + 2)
                                      : ::GetPixel(body, tag.tagRect.left + 2, tag.tagRect.top + 2);
        ::TransparentBlt(dc, 0, 0, m_dragSize.cx, m_dragSize.cy, body, whole.left, whole.top, m_dragSize.cx,
                         m_dragSize.cy, key);
        (sellSide ? m_sellDragDC : m_buyDragDC) = dc;
        (sellSide ? m_sellDragBitmap : m_buyDragBitmap) = bitmap;
    }
    (sellSide ? m_sellDragging : m_buyDragging) = true;
}

void CFastMouseOrderList2::EndDrag()
{
    // The DCs go first: a bitmap cannot be deleted while it is selected into a DC.
    for (HDC* dc : { &m_sellDragDC, &m_buyDragDC }) {
        if (*dc) ::DeleteDC(*dc);
        *dc = nullptr;
    }
    for (HBITMAP* bitmap : { &m_sellDragBitmap, &m_buyDragBitmap }) {
        if (*bitmap) ::DeleteObject(*bitmap);
        *bitmap = nullptr;
    }
    m_sellDragging = m_buyDragging = false;
}

void CFastMouseOrderList2::OnHoverChanged()
{
    const POINT hover = m_list->HoveredCell();
    const POINT pressed = m_list->PressedCell();
    if (IsDragging()) {
        m_centreIdle = false;
        // -2 counts as another column, while -1 does not, so leaving the cells that way does not
        // forbid the drop.
        const bool otherColumn = hover.x == -2 || (hover.x >= 0 && hover.x != pressed.x);
        const int top = TopVisibleRow();
        m_dropAllowed = !otherColumn && hover.y != top;
        // Returns before the timers are touched, so a running automatic scroll goes on and the
        // drop price stays.
        if (hover.y == -1) {
            Repaint();
            return;
        }
        // With top row 10 and 20 visible rows, row 30 and beyond scrolls down and rows before 10
        // scroll up.
        const bool down = hover.y - top >= m_visibleRows;
        const bool up = hover.y < top;
        m_scrollDown = down ? 1 : 0;
        m_scrollUp = up ? 1 : 0;
        if (down) SetTimer(ScrollDownTimer, ScrollStartMs);
        if (!down) KillTimer(ScrollDownTimer);
        if (up) SetTimer(ScrollUpTimer, ScrollStartMs);
        if (!up) KillTimer(ScrollUpTimer);
        m_autoScrolling = down || up;
        // While scrolling, ScrollStep sets the drop price from the edge row instead.
        if (!m_autoScrolling && HasRow(hover.y)) m_dropPrice = PriceAt(hover.y);
    }
    // Back on the pressed cell the drop price is cleared, and OnRelease then posts no move.
    if (Same(hover, pressed)) m_dropPrice = 0;
    RefreshFrameParam(false);
    Repaint();
}

void CFastMouseOrderList2::ScrollStep(bool down)
{
    unsigned char& flag = down ? m_scrollDown : m_scrollUp;
    const UINT_PTR timer = down ? ScrollDownTimer : ScrollUpTimer;
    // The flag is the real switch: a tick that arrives after OnRelease cleared it only stops its
    // timer.
    if (!flag) {
        KillTimer(timer);
        return;
    }
    SetTimer(timer, ScrollRepeatMs);
    const int h = ListRowHeight();
    if (h <= 0 || !m_list->Core()) return;
    const int count = static_cast<int>(m_prices.size());
    int position = m_list->GetRowStart();
    if (down && position + h < h * (count - m_visibleRows)) position += h;
    if (!down && position >= h) position -= h;
    if (position != m_list->GetRowStart()) {
        // The offset and the scroll bar are set together; setting one alone would leave the bar
        // out of step with the rows.
        m_list->Core()->vOffset = position;
        m_list->SetScrollPosition(true, position);
        Repaint();
    }
    // The drop target is the visible row nearest the scrolling edge: with top row 12 and 20
    // visible rows, 31 going down and 13, just below the summary row, going up.
    const int row = TopVisibleRow() + (down ? m_visibleRows - 1 : 1);
    if (HasRow(row)) m_dropPrice = PriceAt(row);
}

void CFastMouseOrderList2::DisarmAll()
{
    for (auto* tags : { &m_buyOrders, &m_sellOrders })
        for (auto& [price, tag] : *tags) {
            (void)price;
            tag.armed = 0;
        }
    m_cancelAllBuyArmed = m_cancelAllSellArmed = 0;
    m_pressedOnTag = false;
}

// A click on an armed icon: the summary's cancels a side, a tag's the orders at the tag's own
// price (kept from the press), and only while a tag still stands there.
void CFastMouseOrderList2::ClickOnPressedCell(int column, int row, POINT at, int width)
{
    if (column != 0 && column != 4) return;
    const bool sellSide = column == 0;
    // The release point must be on the icon too; sliding off it before letting go cancels nothing.
    if (!OnIcon(at, width, !sellSide)) return;
    if (row == TopVisibleRow()) {
        int& armed = sellSide ? m_cancelAllSellArmed : m_cancelAllBuyArmed;
        const int total = sellSide ? m_sellOrderTotal : m_buyOrderTotal;
        // No request goes out for a side without orders.
        if (armed == 1 && total > 0) {
            Json::Value request(Json::objectValue);
            request[L"BS"] = Side(sellSide);
            PostRequest(CancelSide, request);
        }
        armed = 0;
        return;
    }
    OrderTag* tag = m_pressedOnTag ? TagAt(sellSide, m_pressedPrice) : nullptr;
    // The tag may have gone or the price left the ladder since the press, so both are looked up
    // again.
    if (!tag || tag->armed != 1 || RowOfPrice(m_pressedPrice) < 0) return;
    tag->armed = 0;
    Json::Value request(Json::objectValue);
    request[L"Price"] = m_pressedPrice;
    request[L"BS"] = Side(sellSide);
    PostRequest(CancelAtPrice, request);
}

void CFastMouseOrderList2::OnRelease()
{
    m_scrollDown = m_scrollUp = 0;
    m_autoScrolling = false;
    KillTimer(ScrollDownTimer);
    KillTimer(ScrollUpTimer);
    const POINT pressed = m_list->PressedCell();
    const POINT released = m_list->HoveredCell();
    if (Same(pressed, released) && HasRow(pressed.y))
        ClickOnPressedCell(pressed.x, pressed.y, m_list->HoveredOffset(), Width(m_list->CellRect(pressed.x, pressed.y)));
    // Must follow the click, which reads the armed flags, and clears those left by a press
    // released elsewhere. m_pressedPrice survives for the move below.
    DisarmAll();
    if (m_dropPrice != 0) {
        // A release at (-1, -1) still counts as the pressed column.
        const bool sameColumn = released.x == pressed.x || (released.x == -1 && released.y == -1);
        const bool sellSide = pressed.x == 0;
        // Orders can be filled or cancelled during the drag, so the tag must still exist.
        const bool tagStays = IsDragging() && TagAt(sellSide, m_pressedPrice) != nullptr;
        // A sell tag dragged from 1000 to 1005 posts PriceOld 1000, PriceNow 1005 and BS "1";
        // dropping on its own price posts nothing.
        if (sameColumn && m_dropAllowed && tagStays && RowOfPrice(m_dropPrice) >= 0 && m_dropPrice != m_pressedPrice) {
            Json::Value request(Json::objectValue);
            request[L"PriceOld"] = m_pressedPrice;
            request[L"PriceNow"] = static_cast<Json::Int64>(m_dropPrice);
            request[L"BS"] = Side(sellSide);
            PostRequest(MoveOrders, request);
        }
        m_dropAllowed = false;
        m_dropPrice = 0;
        m_centreIdle = true;
        if (std::abs(DriftRows()) > DriftLimitRows) StartCountdown();
    }
    // Comes last because IsDragging is read above.
    EndDrag();
    Repaint();
}

void CFastMouseOrderList2::OnDoubleClick()
{
    const POINT cell = m_list->PressedCell();
    const POINT at = m_list->PressedOffset();
    if (!HasRow(cell.y) || cell.y == TopVisibleRow()) return;
    const RECT r = m_list->CellRect(cell.x, cell.y);
    const int width = Width(r);
    const int height = r.bottom - r.top;
    const int price = PriceAt(cell.y);
    const SIZE icon = zrctrls::LadderIconSize();
    if (cell.x == 1 || cell.x == 3) {
        // The cell's edge pixels do not count: at height 20, y must be 2 to 18.
        if (at.x < 0 || at.x >= width || at.y < 2 || at.y >= height - 1) return;
        Json::Value request(Json::objectValue);
        request[L"PriceNow"] = price;
        request[L"BS"] = Side(cell.x == 1);
        PostRequest(NewOrder, request);
        return;
    }
    if (cell.x != 0 && cell.x != 4) return;
    const bool sellSide = cell.x == 0;
    const OrderTag* tag = TagAt(sellSide, price);
    if (!tag || at.y < 0 || at.y > icon.cy) return;
    const std::wstring text = platform::FormatW(L"%d", tag->volume);
    // The editor opens with the tag's volume and the icon's width as an offset, positive on the
    // sell side and negative on the buy side.
    if (sellSide && at.x > icon.cx && at.x < width) m_list->ShowCellEditor(text.c_str(), icon.cx, 0, 0, cell.y);
    if (!sellSide && at.x > 0 && at.x < width - icon.cx) m_list->ShowCellEditor(text.c_str(), 0, -icon.cx, 4, cell.y);
}

void CFastMouseOrderList2::OnScrolled(WPARAM code)
{
    if (code == 1400) {
        m_centreIdle = false;
        return;
    }
    if (!m_autoCentre) return;
    m_centreIdle = true;
    // Code 1401 starts the countdown whatever the drift; 1005 does so only beyond the limit, in
    // either direction.
    if (code == 1401 || std::abs(DriftRows()) > DriftLimitRows) StartCountdown();
}
