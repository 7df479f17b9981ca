/*
 * Base behaviour of a horizontal line on a price chart: it keeps the line's id, data and state,
 * tests the mouse against its label, line and close boxes, and maps a price to a pixel row. Mouse
 * handlers answer with small codes that TradeLineMgr acts on, and they report the line to the
 * manager as current when it is pressed or its menu opens. The base versions of delete, drop and
 * label click do nothing, so a line without its own versions ignores those events.
 */
#include "charts/tradelines/TradeLine.h"

#include <cmath>

#include "charts/component/ChartHelpers.h"
#include "charts/kline/KLineCursors.h"
#include "charts/element/BaseUI.h"
#include "charts/tradelines/TradeLineMgr.h"
#include "charts/tradelines/TradeLineRelateWnd.h"
#include "platform/wincaret.h"
#include "platform/winuser.h"
#include "sdk/component/DrawOrderI.h"

namespace {

bool TradeLineInRect(const RECT& rect, POINT point) { return PtInRect(&rect, point) != FALSE; }

}  // namespace

CTradeLine::CTradeLine(TradeLineMgr* mgr) : m_mgr(mgr) {}

// A line that goes while dragged (its order answered, the chart closed) would leave the cursor
// held in the chart for good: nothing else releases it.
CTradeLine::~CTradeLine()
{
    if (m_cursorClipped == 1) ClipCursor(nullptr);
}

void CTradeLine::SetKind(int kind) { m_kind = kind; }

int CTradeLine::GetKind() { return m_kind; }

// Leaving the pressed state also forgets the cursor flag, so the destructor of a line that is no
// longer dragged leaves the cursor's clip alone.
void CTradeLine::SetState(int state)
{
    m_state = state;
    if (state != TradeLinePressed) m_cursorClipped = 0;
}

int CTradeLine::GetState() { return m_state; }

void CTradeLine::SetId(const std::wstring& id) { m_id = id; }

std::wstring CTradeLine::GetId() { return m_id; }

void CTradeLine::SetData(const Json::Value& data) { m_data = data; }

Json::Value CTradeLine::GetData() { return m_data; }

void CTradeLine::BecomeCurrent()
{
    if (m_mgr) m_mgr->SetCurrentId(m_id);
}

bool CTradeLine::InAnyRect(POINT point) const
{
    return TradeLineInRect(m_labelRect, point) || TradeLineInRect(m_lineRect, point) ||
           TradeLineInRect(m_closeRect, point);
}

// Answers 0 for no hit, 1 for a drop, 2 for a pick-up and 3 after a delete. The close box is
// tested before the label, so where the two overlap the click deletes.
int CTradeLine::OnLButtonDown(UINT, POINT point)
{
    // A press while pressed is the drop that ends a drag.
    if (m_state == TradeLinePressed) {
        m_cursorClipped = 0;
        return 1;
    }
    if (TradeLineInRect(m_closeRect, point)) {
        OnDelete();
        return 3;
    }
    if (TradeLineInRect(m_labelRect, point)) {
        m_state = TradeLinePressed;
        BecomeCurrent();
        return 2;
    }
    return 0;
}

int CTradeLine::OnLButtonUp(UINT, POINT point) { return TradeLineInRect(m_labelRect, point) ? 1 : 0; }

int CTradeLine::OnRButtonDown(UINT, POINT point)
{
    if (!TradeLineInRect(m_labelRect, point)) return 0;
    m_state = TradeLineRightPressed;
    BecomeCurrent();
    return 2;
}

int CTradeLine::HitForMenu(UINT, POINT point)
{
    // These two kinds offer no menu, so a right click on their labels falls through to the next
    // line asked.
    if (m_kind == TradeLineNowPrice || m_kind == TradeLinePosition) return 0;
    if (!TradeLineInRect(m_labelRect, point)) return 0;
    m_state = TradeLineMenuOpen;
    BecomeCurrent();
    return 1;
}

int CTradeLine::OnMouseMove(UINT, POINT point, int& kind)
{
    kind = m_kind;
    // An open menu or a drag answers before any box is tested, so a pressed line keeps the mouse
    // even when the pointer is far from it.
    if (m_state == TradeLineMenuOpen) return 2;
    if (m_state == TradeLinePressed) return 1;
    if (TradeLineInRect(m_labelRect, point)) {
        const auto order = zrgraph::GetDrawOrder();
        if (order && order->IsEraserActive()) {
            const UINT id = m_kind == TradeLineCondition ? TradeLineEraserConditionCursorId : TradeLineEraserCursorId;
            if (HCURSOR eraser = LoadKLineCursor(id)) SetCursor(eraser);
        } else if (m_kind != TradeLineNowPrice) {
            SetCursor(LoadCursorW(HINSTANCE(), IDC_HAND));
        }
    }
    return InAnyRect(point) ? 1 : 0;
}

void CTradeLine::OnDelete() {}

// False tells that the drop was not taken; TradeLineMgr::DropCurrentLine does not read the answer.
bool CTradeLine::OnDropAtPrice(double) { return false; }

int CTradeLine::PriceToY(bool inverted, double price, double low, double high, int, const RECT& area, int topOffset)
{
    // A flat or non-finite range has no scale: such a line sits on the top row.
    const double span = high - low;
    int y = topOffset + 1;
    if (std::isfinite(span) && span > 0 && std::isfinite(price)) {
        // With area rows 0 to 99, low 10, high 20 and topOffset -1 the scale is 10 rows per unit,
        // so price 15 lands on -1 + 1 + 50 = 50. Prices outside the range are held at its ends and
        // do not run off the chart.
        const double scale = static_cast<double>(area.bottom - area.top + 1) / span;
        if (price > high)
            y = topOffset + 1;
        else if (price < low)
            y = topOffset + 1 + static_cast<int>(std::trunc(span * scale));
        else
            y = topOffset + 1 + static_cast<int>(std::trunc((high - price) * scale));
    }
    if (inverted) y = topOffset + area.bottom - y;
    return y;
}

void CTradeLine::DrawCloseMark(HDC dc, POINT centre, COLORREF colour)
{
    SetPixel(dc, centre.x, centre.y, colour);
    // Four arms of five pixels around the centre make a cross 11 pixels wide: centre 20 covers 15
    // to 25.
    for (int i = 0; i < 5; ++i) {
        SetPixel(dc, centre.x - 1 - i, centre.y - 1 - i, colour);
        SetPixel(dc, centre.x - 1 - i, centre.y + 1 + i, colour);
        SetPixel(dc, centre.x + 1 + i, centre.y - 1 - i, colour);
        SetPixel(dc, centre.x + 1 + i, centre.y + 1 + i, colour);
    }
}

void CTradeLine::DrawDeleteButton(HDC dc, const RECT& rect, COLORREF colour)
{
    const COLORREF previous = SetTextColor(dc, colour);
    RECT box = rect;
    DrawTextW(dc, L"删除", -1, &box, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SetTextColor(dc, previous);
}

bool CTradeLine::OnLabelClick(POINT) { return false; }

bool CTradeLine::IsInRange(const RECT& rect)
{
    // Tests vertical overlap alone, edges included. The last two checks cover a strip lying wholly
    // inside the close box: box 10 to 30 and strip 15 to 20 fail the first two but pass the third.
    const auto within = [](LONG v, LONG top, LONG bottom) { return v >= top && v <= bottom; };
    return within(m_closeRect.top, rect.top, rect.bottom) || within(m_closeRect.bottom, rect.top, rect.bottom) ||
           within(rect.top, m_closeRect.top, m_closeRect.bottom) || within(rect.bottom, m_closeRect.top, m_closeRect.bottom);
}

bool CTradeLine::IsMouseOver()
{
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    if (!relate) return false;
    POINT point {};
    GetCursorPos(&point);
    // The stored boxes are in the graph's own coordinates, so the screen position goes through the
    // window's client area and then into the graph before it is compared.
    if (HWND window = relate->GetHwnd()) ScreenToClient(window, &point);
    if (CBaseUI* graph = relate->GetGraph()) graph->PointToLocal(&point);
    return InAnyRect(point);
}

void CTradeLine::SetMagnifierOpen(bool open) { m_magnifierOpen = open; }

bool CTradeLine::IsMagnifierOpen() { return m_magnifierOpen; }
