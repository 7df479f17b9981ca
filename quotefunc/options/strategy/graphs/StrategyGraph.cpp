/*
 * Holds what both graphs share: an off-screen bitmap, the plot's geometry, the scales between
 * pixels and values, and the drawing helpers. HandleMessage leads to Resize, Repaint or MouseMove.
 * Resize renews the bitmap and has the derived class rebuild its points, Repaint draws the whole
 * picture and copies it to targetDC, and MouseMove changes the finished picture where it can and
 * repaints where it must. The geometry is worked out on each request from bitmapRect and m_margin,
 * so it follows a change of either at once.
 */
#include "options/strategy/graphs/StrategyGraph.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "options/strategy/engine/PriceFormat.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/TextFormat.h"
#include "shell/QuoteTheme.h"

namespace zrfunc::stgy {

int GraphSX(int d) { return ScaleX(d); }
int GraphSY(int d) { return ScaleY(d); }

CStrategyGraph::CStrategyGraph(CWnd* owner, float initialLargest, int initialMargin)
    : CRect(0, 0, 0, 0), m_owner(owner), m_largest(initialLargest), m_margin(initialMargin)
{
    const HDC screen = ::GetDC(HWND());
    memoryDC = ::CreateCompatibleDC(screen);
    m_labelsDC = ::CreateCompatibleDC(screen);
    ::ReleaseDC(HWND(), screen);
}

// The bitmaps go first, because they can be deleted only after being selected out of DCs that
// still exist.
CStrategyGraph::~CStrategyGraph()
{
    ReleaseBitmap();
    if (memoryDC) ::DeleteDC(memoryDC);
    if (m_labelsDC) ::DeleteDC(m_labelsDC);
}

// The label copy has the size of the main bitmap and is dropped with it; KeepLabels makes a new
// one when next needed.
void CStrategyGraph::ReleaseBitmap()
{
    m_labelsKept = false;
    if (m_labelsBitmap) {
        ::SelectObject(m_labelsDC, m_oldLabelsBitmap);
        ::DeleteObject(m_labelsBitmap);
        m_labelsBitmap = {};
    }
    if (!m_bitmap) return;
    ::SelectObject(memoryDC, m_oldBitmap);
    ::DeleteObject(m_bitmap);
    m_bitmap = {};
}

RECT CStrategyGraph::LabelColumn() const
{
    const Layout l = GetLayout();
    return { 0, 0, l.m, l.h };
}

// Starts one row below the axis line at h - GraphSY(20), so restoring the band leaves that line
// alone.
RECT CStrategyGraph::LabelBand() const
{
    const Layout l = GetLayout();
    return { 0, l.h - GraphSY(20) + 1, l.w, l.h };
}

void CStrategyGraph::KeepLabels()
{
    // Without the bitmap memoryDC still holds its monochrome default, and a compatible bitmap made
    // from it would lose the colours.
    if (!m_bitmap || !m_labelsDC) return;
    if (!m_labelsBitmap) {
        m_labelsBitmap = ::CreateCompatibleBitmap(memoryDC, std::max(Width(), 1), std::max(Height(), 1));
        if (!m_labelsBitmap) return;
        m_oldLabelsBitmap = ::SelectObject(m_labelsDC, m_labelsBitmap);
    }
    for (const RECT& r : { LabelColumn(), LabelBand() })
        ::BitBlt(m_labelsDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memoryDC, r.left, r.top, SRCCOPY);
    m_labelsKept = true;
}

// Returns false when there is no copy to restore; the caller then has to draw the labels itself.
bool CStrategyGraph::RestoreLabels() const
{
    if (!m_labelsKept) return false;
    for (const RECT& r : { LabelColumn(), LabelBand() })
        ::BitBlt(memoryDC, r.left, r.top, r.right - r.left, r.bottom - r.top, m_labelsDC, r.left, r.top, SRCCOPY);
    return true;
}

void CStrategyGraph::SetStock(const Veko::STKPTR& stock) { m_stock = stock; }

// Rounds down to eight equal rows and six equal columns and leaves the remainder at the top and
// right. Unscaled, with w = 663, h = 236 and m = 50: R = 200 / 8 = 25, yb = 210, yt = 10, y0 =
// 110, W = 602 / 6 * 6 = 600 and C = 100.
CStrategyGraph::Layout CStrategyGraph::GetLayout() const
{
    Layout l {};
    l.w = bitmapRect.right - bitmapRect.left;
    l.h = bitmapRect.bottom - bitmapRect.top;
    l.m = m_margin;
    l.R = (l.h - 3 * GraphSY(5) - GraphSY(20) - 1) / 8;
    l.H = 8 * l.R;
    l.yb = l.h - GraphSY(5) - GraphSY(20) - 1;
    l.yt = l.yb - l.H;
    l.y0 = l.yt + l.H / 2;
    l.W = ((l.w - l.m - GraphSX(10) - 1) / 6) * 6;
    l.C = l.W / 6;
    l.x0 = l.m + 1;
    return l;
}

int CStrategyGraph::GetPlotWidth() const { return GetLayout().W; }

// Gives the lowest price at the left edge m and the highest at w - GraphSX(13). With w = 663, m =
// 50 and prices from 2 to 5, x = 350 reads as 3.5.
double CStrategyGraph::PriceAt(int x) const
{
    const Layout l = GetLayout();
    const int span = l.w - GraphSX(13) - l.m;
    if (span == 0) return m_lowest;
    return m_lowest + static_cast<double>(m_highest - m_lowest) / span * (x - l.m);
}

// Runs from four value steps at the top of the plot box to minus four at its bottom: for h = 236,
// y = 10 gives +4 steps, 110 gives 0 and 210 gives -4.
double CStrategyGraph::ValueAt(int y) const
{
    const Layout l = GetLayout();
    const int span = l.h - 3 * GraphSY(5) - GraphSY(20) - 1;
    if (span == 0) return 0;
    return 4.0 * m_valueStep - (y - 2.0 * GraphSY(5)) * 8.0 * m_valueStep / span;
}

// All four edges count as inside; they are the ends of the scales in PriceAt and ValueAt.
bool CStrategyGraph::InPlotBox(int x, int y) const
{
    const Layout l = GetLayout();
    return x >= l.m && x <= l.w - GraphSX(13) && y >= 2 * GraphSY(5) && y <= l.h - GraphSY(20) - GraphSY(5) - 1;
}

std::wstring CStrategyGraph::FormatNumber(double value) const
{
    return FormatText(PriceFormatOf(ContractKey(m_stock.MarketID, m_stock.VKCode)).c_str(), value);
}

SIZE CStrategyGraph::TextSize(const std::wstring& text) const
{
    SIZE size {};
    ::GetTextExtentPoint32W(memoryDC, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// Wide enough for the bottom value with three decimals, and never narrower than "-0.000", so small
// values do not shrink the column.
int CStrategyGraph::LabelMargin(int extra) const
{
    const int widest = TextSize(FormatText(L"%.3f", -4.0 * m_valueStep)).cx + extra;
    return std::max(widest, static_cast<int>(TextSize(L"-0.000").cx));
}

// The inverse of PriceAt. Without a usable price range it returns -1, a column left of the bitmap,
// and far prices are clamped so that the cast to int stays defined.
int CStrategyGraph::CurrentPriceX() const
{
    const Layout l = GetLayout();
    const double perPixel = static_cast<double>(m_highest - m_lowest) / (l.w - GraphSX(13) - l.m);
    if (!(perPixel != 0) || !std::isfinite(perPixel)) return -1;
    const double x = (currentPrice - m_lowest) / perPixel + l.m;
    return std::isfinite(x) ? static_cast<int>(std::clamp(x, -1e6, 1e6)) : -1;
}

void CStrategyGraph::PutText(const std::wstring& text, RECT box, UINT align, COLORREF colour) const
{
    ::SetBkMode(memoryDC, TRANSPARENT);
    ::SetTextColor(memoryDC, colour);
    ::DrawTextW(memoryDC, text.c_str(), static_cast<int>(text.size()), &box, align | DT_SINGLELINE | DT_NOPREFIX);
}

void CStrategyGraph::PriceBox(const std::wstring& text, int x, int top, int bottom) const
{
    const int width = TextSize(text).cx;
    // The second half takes the odd pixel: a text 41 wide gets 20 to the left of x and 21 to the
    // right, plus the padding.
    RECT box { x - width / 2 - GraphSX(2), top, x + (width - width / 2) + GraphSX(2), bottom };
    if (QuoteTheme.backgroundBrush) ::FillRect(memoryDC, &box, QuoteTheme.backgroundBrush);
    if (QuoteTheme.separatorBrush) ::FrameRect(memoryDC, &box, QuoteTheme.separatorBrush);
    PutText(text, box, DT_CENTER | DT_VCENTER, QuoteTheme.text);
}

// GDI leaves out the end point, which is why callers add 1 where the last pixel has to be drawn.
void CStrategyGraph::Line(int x1, int y1, int x2, int y2) const
{
    ::MoveToEx(memoryDC, x1, y1, nullptr);
    ::LineTo(memoryDC, x2, y2);
}

void CStrategyGraph::DrawCurrentPriceLine(int from, int to)
{
    if (prices.GetSize() == 0 || currentPrice < 0.00001f) return;
    // Worked out again here because Resize or a new price may have moved it since the last
    // drawing.
    currentX = CurrentPriceX();
    const Selected pen(memoryDC, QuoteTheme.optionGraphSolidPen);
    Line(currentX, from, currentX, to);
}

void CStrategyGraph::FillToLine(int line, const std::function<HBRUSH(int)>& brushOf) const
{
    const int count = points.GetSize();
    if (count == 0) return;
    std::vector<POINT> scratch;
    scratch.reserve(static_cast<std::size_t>(count) + 10);
    scratch.push_back(points[0]);
    for (int k = 1; k < count; ++k) {
        scratch.push_back(points[k]);
        if (points[k].y != line) continue;
        scratch.push_back(scratch.front());
        if (const HRGN region = ::CreatePolygonRgn(scratch.data(), static_cast<int>(scratch.size()), WINDING)) {
            if (const HBRUSH brush = brushOf(k)) ::FillRgn(memoryDC, region, brush);
            ::DeleteObject(region);
        }
        // The closing point is also where the next area starts.
        scratch.assign(1, points[k]);
    }
}

// Exclusive-or makes the line its own eraser: a second call with the same ends and pen restores
// the pixels. The former mode is put back so that ordinary drawing is not affected.
void CStrategyGraph::XorLine(int x1, int y1, int x2, int y2, HPEN pen) const
{
    const int mode = ::SetROP2(memoryDC, R2_XORPEN);
    {
        const Selected selected(memoryDC, pen);
        Line(x1, y1, x2, y2);
    }
    ::SetROP2(memoryDC, mode);
}

void CStrategyGraph::FillGround()
{
    if (QuoteTheme.backgroundBrush) ::FillRect(memoryDC, &bitmapRect, QuoteTheme.backgroundBrush);
}

void CStrategyGraph::CopyToTarget() const
{
    if (!targetDC) return;
    ::BitBlt(targetDC, left, top, Width(), Height(), memoryDC, 0, 0, SRCCOPY);
}

void CStrategyGraph::Repaint()
{
    FillGround();
    Draw();
    CopyToTarget();
}

void CStrategyGraph::Resize(int x, int y, int width, int height)
{
    // HandleMessage cuts sizes to 16 bits, so a side of -1 arrives as 65535; either one sets both
    // sides to the smallest size.
    if (width == 65535 || height == 65535) width = height = SmallestSide;
    // Compares with the old rectangle, so this must come before SetRect. A mere move keeps the
    // bitmap.
    if (width != Width() || height != Height()) {
        ReleaseBitmap();
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        // The bitmap is limited to the screen size, while bitmapRect below keeps the size asked
        // for.
        info.bmiHeader.biWidth = std::min(width, ::GetSystemMetrics(SM_CXSCREEN));
        info.bmiHeader.biHeight = std::min(height, ::GetSystemMetrics(SM_CYSCREEN));
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        if (info.bmiHeader.biWidth > 0 && info.bmiHeader.biHeight > 0)
            m_bitmap = ::CreateDIBSection(memoryDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (m_bitmap) m_oldBitmap = ::SelectObject(memoryDC, m_bitmap);
        ::SetBkMode(memoryDC, TRANSPARENT);
    }
    SetRect(x, y, x + width, y + height);
    bitmapRect = { 0, 0, width, height };
    // Needs the new bitmapRect, from which the layout is computed. Nothing is drawn until a
    // repaint is requested.
    BuildPoints();
}

void CStrategyGraph::MouseMove(int x, int y)
{
    if (!InPlotBox(x, y) || !CrosshairAllowed()) {
        if (!crosshairShown) return;
        // Cleared before Repaint, because Draw would otherwise put the cross-hair back.
        crosshairShown = false;
        lastX = lastY = -1;
        Repaint();
        return;
    }
    DrawCrosshair(true, x, y);
    // Set before the possible Repaint, so that the fresh picture includes the cross-hair at its
    // new place.
    crosshairShown = true;
    if (repaintNeeded) {
        repaintNeeded = false;
        Repaint();
    } else {
        CopyToTarget();
    }
}

int CStrategyGraph::HandleMessage(UINT message, WPARAM first, LPARAM second)
{
    switch (message) {
    case SizeMessage:
        // Each parameter packs two 16-bit numbers, low half first: 0x00140032 as the first one
        // means x = 50 and y = 20. The second holds width and height in the same way.
        Resize(static_cast<int>(first & 0xFFFF), static_cast<int>((first >> 16) & 0xFFFF), static_cast<int>(second & 0xFFFF),
               static_cast<int>((second >> 16) & 0xFFFF));
        return 1;
    case PaintMessage: Repaint(); return 0;
    case MouseMoveMessage: MouseMove(static_cast<int>(first), static_cast<int>(second)); return 0;
    default: return 0;
    }
}

}  // namespace zrfunc::stgy
