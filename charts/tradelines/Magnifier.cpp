/*
 * Shows a round lens over a chart that spreads the prices around one point into seven rows, so
 * that a single tick can be picked with the mouse. A right click opens it and fixes its centre,
 * mouse moves repaint it and limit the cursor, and a left click passes the point to the related
 * chart through OnPick. Draw composes the lens in a memory bitmap and copies it over the chart.
 * The free functions serve the pick itself: one finds the row nearest to a click, the other gives
 * the price to a dragged line or to the active draw order.
 */
#include "charts/tradelines/Magnifier.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/element/BaseUI.h"
#include "charts/tradelines/IMagnifierRelateWnd.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "sdk/component/DrawOrderI.h"
#include "platform/winuser.h"
#include "platform/format.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/ItemData.h"

namespace {

int MagnifierScaled(int pixels) { return static_cast<int>(pixels * GetDpiScaleX()); }

HWND MagnifierHostWindow(IMagnifierRelateWnd* relate)
{
    CBaseUI* graph = relate ? relate->GetGraph() : nullptr;
    return graph && graph->GetHost() ? graph->GetHost()->hwnd : HWND();
}

void MagnifierRepaint(IMagnifierRelateWnd* relate)
{
    if (CBaseUI* graph = relate ? relate->GetGraph() : nullptr) graph->Repaint();
}

}  // namespace

// Tries the seven rows around the centre and keeps the nearest. With the centre at 200, a step of
// 20 and a click at 227, row 1 lies at 220, 7 pixels away, and wins over row 2 at 240. On a tie
// the lower k stays. If no row is nearer than the starting limit, the result is false and row is
// left untouched.
bool NearestMagnifierRow(int centreY, int rowStep, int clickY, int& row)
{
    int nearest = 177;
    bool found = false;
    for (int k = -3; k <= 3; ++k) {
        const int distance = std::abs(centreY + k * rowStep - clickY);
        if (distance < nearest) {
            nearest = distance;
            row = k;
            found = true;
        }
    }
    return found;
}

void HandOnPickedPrice(TradeLineMgrI* lines, double price, double factor)
{
    ClipCursor(nullptr);
    // A line being moved takes the price first; the draw order gets it only when there is no such
    // line.
    if (CTradeLineI* line = lines ? lines->GetCurrentLineEntry() : nullptr) {
        lines->LetMouseGo();
        if (!line->OnDropAtPrice(price)) lines->SelectLine();
        ClipCursor(nullptr);
        return;
    }
    const auto order = zrgraph::GetDrawOrder();
    if (!order || !order->IsActive()) return;
    Json::Value params(Json::objectValue);
    params[L"ShowPrice"] = price;
    // The label shows the price as picked, while the order needs it without the chart's factor:
    // 110 at a factor of 1.1 becomes 100. A factor of 1, 0 or a non-finite one leaves the price as
    // it is. SetParam must come before FinishDrawOrder, which sends the stored value.
    params[L"ConditionPrice"] = std::fabs(factor - 1) > 1e-8 && factor != 0 && std::isfinite(factor) ? price / factor : price;
    order->SetParam(0, params);
    order->FinishDrawOrder(0, nullptr);
    ClipCursor(nullptr);
}

CMagnifier::CMagnifier(IMagnifierRelateWnd* relate, bool borrowed)
    : m_relate(relate), m_width(MagnifierScaled(139)), m_height(MagnifierScaled(139)), m_relateBorrowed(borrowed)
{
}

CMagnifier::~CMagnifier()
{
    DeleteFont();
    if (m_memDC) {
        // A bitmap cannot be deleted while selected into a DC, so the original one goes back
        // first.
        if (m_oldBitmap) SelectObject(m_memDC, m_oldBitmap);
        DeleteDC(m_memDC);
    }
    if (m_bitmap) DeleteObject(m_bitmap);
    // A borrowed relation belongs to the caller; otherwise this object owns it.
    if (!m_relateBorrowed) delete m_relate;
}

// Counts the decimals a tick needs: 0.05 gives 1.30 digits, rounded up to 2, while 0.01 gives 2
// and stays 2. The tolerance keeps a tiny rounding excess from adding a decimal. Ticks outside the
// range, NaN included, fall back to the contract's decimals.
int CMagnifier::LabelDecimals(double tick, int contract)
{
    if (!(tick > 1e-6 && tick < 1)) return contract;
    const double digits = -std::log10(tick);
    const double whole = std::trunc(digits);
    return static_cast<int>(digits - whole < 1e-6 ? whole : whole + 1);
}

double CMagnifier::SnapToTick(double price, double tick)
{
    if (!(tick > 1e-8) || !std::isfinite(tick) || !std::isfinite(price)) return price;
    // trunc cuts towards zero, so the half is added or subtracted by sign: 10.13 at a tick of 0.05
    // is 202.6 ticks, becomes 203 and gives 10.15.
    return price > 0 ? std::trunc(price / tick + 0.5) * tick : std::trunc(price / tick - 0.5) * tick;
}

int CMagnifier::OnLButtonDown(UINT, int x, int y)
{
    if (!m_active) return 0;
    ClipCursor(nullptr);
    if (m_relate) m_relate->OnPick(POINT { x, y });
    return 1;
}

int CMagnifier::OnRButton(UINT, int x, int y)
{
    if (m_active) {
        m_active = false;
        return 0;
    }
    if (!m_relate) return 0;
    RECT plot {};
    m_relate->GetPlotRect(&plot);
    const POINT point { x, y };
    if (!PtInRect(&plot, point)) return 0;
    m_active = true;
    // The centre must be set first, because UpdateCursorClip measures the cursor's distance from
    // it.
    SetCentre(x, y);
    UpdateCursorClip(point);
    return 1;
}

int CMagnifier::OnMouseMove(UINT, int x, int y)
{
    if (!m_active) return 0;
    UpdateCursorClip(POINT { x, y });
    MagnifierRepaint(m_relate);
    return 1;
}

int CMagnifier::OnKey(UINT key)
{
    if (!m_active || key != VK_ESCAPE) return 0;
    m_active = false;
    return 1;
}

void CMagnifier::SetCentre(int x, int y)
{
    m_centreX = x;
    m_centreY = y;
    const int e = MagnifierScaled(69);
    RECT main {};
    m_relate->GetMainRect(&main);
    // Near the top or left edge the centre moves inwards so that the lens fits: at scale 1, with
    // the top at 0, a click at y 30 puts the centre at 69.
    if (y - e < main.top) {
        m_centreY = main.top + e;
        MagnifierRepaint(m_relate);
    }
    if (x - e < main.left) {
        m_centreX = main.left + e;
        MagnifierRepaint(m_relate);
    }
}

// Leaves the cursor free inside the circle; beyond it, confines the cursor to the rectangle
// between the centre and its present point, so it can move back but no further out. At a radius of
// 64, an offset of 60 and 30 gives 4500 against 4096 and is confined.
void CMagnifier::UpdateCursorClip(POINT point)
{
    const long long r = MagnifierScaled(64);
    const long long dx = point.x - m_centreX;
    const long long dy = point.y - m_centreY;
    if (dx * dx + dy * dy < r * r) {
        ClipCursor(nullptr);
        return;
    }
    RECT clip { std::min<int>(m_centreX, point.x), std::min<int>(m_centreY, point.y), std::max<int>(m_centreX, point.x),
                std::max<int>(m_centreY, point.y) };
    // ClipCursor takes screen coordinates, so the rectangle goes from graph to host and then to
    // screen.
    if (CBaseUI* graph = m_relate ? m_relate->GetGraph() : nullptr) graph->RectToHost(&clip);
    if (const HWND host = MagnifierHostWindow(m_relate)) MapWindowPoints(host, HWND(), reinterpret_cast<POINT*>(&clip), 2);
    ClipCursor(&clip);
}

void CMagnifier::CreateLabelFont()
{
    if (m_font) return;
    m_font = CreateFontW(MagnifierScaled(14), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
}

void CMagnifier::RecreateFont()
{
    // CreateLabelFont does nothing while a font exists, so the old one has to go first.
    DeleteFont();
    CreateLabelFont();
}

void CMagnifier::DeleteFont()
{
    if (m_font) DeleteObject(m_font);
    m_font = HFONT();
}

void CMagnifier::Draw(HDC dc)
{
    if (!m_active || m_centreX < 1 || m_centreY < 1 || !dc || !m_relate || m_width <= 0) return;
    if (!m_memDC) {
        m_memDC = CreateCompatibleDC(dc);
        m_bitmap = CreateCompatibleBitmap(dc, m_width, m_height);
        if (!m_memDC || !m_bitmap) return;
        m_oldBitmap = SelectObject(m_memDC, m_bitmap);
    }
    const int e = MagnifierScaled(69);
    const int d = MagnifierScaled(138);
    // The chart beneath is copied in first: the corners outside the circle keep it when the whole
    // square is copied back.
    BitBlt(m_memDC, m_srcX, m_srcY, m_width, m_height, dc, m_centreX - e, m_centreY - e, SRCCOPY);

    const HBRUSH fill = CreateSolidBrush(m_relate->GetBkColor());
    HGDIOBJ oldBrush = SelectObject(m_memDC, fill);
    HGDIOBJ oldPen = SelectObject(m_memDC, GetStockObject(NULL_PEN));
    Ellipse(m_memDC, 0, 0, d + 1, d + 1);
    const HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(m_memDC, red);
    SelectObject(m_memDC, GetStockObject(NULL_BRUSH));
    for (int i = 0; i <= 8; i += 2) Ellipse(m_memDC, i / 2, i / 2, i / 2 + d - i, i / 2 + d - i);

    CreateLabelFont();
    const HPEN axis = CreatePen(PS_SOLID, 1, GetUIPropertyMgr()->colors.axisLine);
    SelectObject(m_memDC, axis);
    HGDIOBJ oldFont = SelectObject(m_memDC, m_font);
    SetTextColor(m_memDC, RGB(255, 0, 0));
    SetBkMode(m_memDC, TRANSPARENT);
    const int r = MagnifierScaled(64);
    DrawRows(m_memDC, e, e, r);
    DrawCursorRow(m_memDC, e, e, r);

    BitBlt(dc, m_centreX - e, m_centreY - e, m_width, m_height, m_memDC, m_srcX, m_srcY, SRCCOPY);
    // The original objects return before the deletes, since GDI objects must not be deleted while
    // selected.
    SelectObject(m_memDC, oldFont);
    SelectObject(m_memDC, oldPen);
    SelectObject(m_memDC, oldBrush);
    DeleteObject(axis);
    DeleteObject(red);
    DeleteObject(fill);
}

void CMagnifier::DrawRows(HDC dc, int cx, int cy, int radius)
{
    const int step = m_relate->m_rowStep;
    MoveToEx(dc, cx, cy - radius, nullptr);
    LineTo(dc, cx, cy + radius);
    const double tick = zrgraph::GetContractPriceTick(m_relate->GetStockKey());
    const double p0 = SnapToTick(m_relate->YToPrice(m_centreY), tick);
    const auto info = m_relate->GetStockInfo();
    const int decimals = LabelDecimals(tick, info ? info->Deci : 2);
    const double rowTick = std::isfinite(tick) ? tick : 0;
    for (int k = -3; k <= 3; ++k) {
        const int y = cy + k * step;
        const int offset = k * step;
        // Half the chord at this height, so each row ends on the circle: a radius of 64 and an
        // offset of 40 give 49.
        const int reach = radius * radius > offset * offset ? static_cast<int>(std::sqrt(double(radius * radius - offset * offset))) : 0;
        MoveToEx(dc, cx, y, nullptr);
        LineTo(dc, cx + reach, y);
        // Rows above the centre have negative k and so higher prices: from 10.15 at a tick of
        // 0.05, k of -2 shows 10.25.
        const double price = p0 - k * rowTick;
        const std::wstring text = std::isfinite(price) ? platform::FormatW(platform::FormatW(L"%%.%df", decimals).c_str(), price) : std::wstring(L"--");
        SIZE size {};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        RECT box { cx - size.cx - 2, y - size.cy / 2, cx, y + size.cy / 2 };
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

void CMagnifier::DrawCursorRow(HDC dc, int cx, int cy, int radius)
{
    POINT cursor {};
    GetCursorPos(&cursor);
    if (const HWND host = MagnifierHostWindow(m_relate)) ScreenToClient(host, &cursor);
    if (CBaseUI* graph = m_relate->GetGraph()) graph->PointToLocal(&cursor);
    // The offset is taken in chart coordinates and then applied to the bitmap's own centre. At or
    // beyond the radius the half width is 0 and no line appears.
    const int dy = cursor.y - m_centreY;
    const int half = std::abs(dy) < radius ? static_cast<int>(std::sqrt(double(radius * radius - dy * dy))) : 0;
    const auto& pen = GetUIPropertyMgr()->themePens.volume;
    const HPEN volume = CreatePen(PS_SOLID, pen.width > 0 ? pen.width : 1, pen.color);
    HGDIOBJ old = SelectObject(dc, volume);
    MoveToEx(dc, cx - half, cy + dy, nullptr);
    LineTo(dc, cx + half, cy + dy);
    SelectObject(dc, old);
    DeleteObject(volume);
}
