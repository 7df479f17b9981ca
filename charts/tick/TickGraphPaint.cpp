// The tick chart's picture (grid, lines, bars, labels, title, trade lines) drawn into its page,
// and the cursor layer composed over a copy of the page on each paint and pointer move.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "charts/common/DrawHelpers.h"
#include "charts/common/MemDC.h"
#include "charts/common/QuoteSummaryLine.h"
#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/element/ImageGraph.h"
#include "charts/tick/TickGraph.h"
#include "TickGraphDetail.h"
#include "charts/tick/TickQuoteSubscriber.h"
#include "charts/tradelines/CMagnifierI.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "platform/winuser.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/ItemData.h"

namespace {

// The rectangle comes by value because DrawTextW wants one it may write to. The text colour stays
// set in the DC; DrawForeground and DrawCursor put the old one back at their end.
void TickPaintText(HDC dc, const std::wstring& text, RECT rect, UINT format, COLORREF colour)
{
    SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_SINGLELINE | DT_NOPREFIX);
}

// Measures with the font now selected, so the caller must select the drawing font first. A failed
// call gives 0 by 0.
SIZE TickPaintTextSize(HDC dc, const std::wstring& text)
{
    SIZE size {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// The pixels a one-pixel pen sets between two points (and a glyph's overhang) stay within one
// pixel of their box.
RECT TickPaintBox(int x1, int y1, int x2, int y2)
{
    // Right and bottom are exclusive, hence 2 there against 1 at left and top. A line from (10,
    // 20) to (10, 5) gives left 9, top 4, right 12, bottom 22.
    return { std::min(x1, x2) - 1, std::min(y1, y2) - 1, std::max(x1, x2) + 2, std::max(y1, y2) + 2 };
}

// The rectangle's right and bottom are already exclusive, so one pixel on each side is enough
// here.
RECT TickPaintGrown(const RECT& rect) { return { rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1 }; }

}  // namespace

// Lets one set of drawing methods serve both a whole picture and a strip paint. With m_drawOnly
// unset everything is wanted. Otherwise the box must overlap the part; edges that touch do not
// count, so a box ending at 40 misses a part starting at 40.
bool CTickGraph::DrawWanted(const RECT& box) const
{
    if (!m_drawOnly) return true;
    const RECT& part = *m_drawOnly;
    return box.left < part.right && part.left < box.right && box.top < part.bottom && part.top < box.bottom;
}

namespace {

// A solid pen of one pixel, copied over the pixels: the pixels of its lines are those of each
// segment alone, however the segments are grouped, and a vertical one is a filled column.
bool TickPaintSolidPen(HDC dc, HPEN pen, COLORREF& colour)
{
    LOGPEN logical {};
    // A missing pen leaves the one selected drawing.
    platform::AnyGdiObject drawing = GetCurrentObject(dc, OBJ_PEN);
    if (pen) drawing = pen;
    // The raster mode matters because filling a column gives the same pixels as a pen just when
    // the pen copies its colour. A pen that GetObjectW does not describe as a plain LOGPEN is
    // refused too.
    if (!drawing || GetROP2(dc) != R2_COPYPEN || GetObjectW(drawing, sizeof logical, &logical) != sizeof logical)
        return false;
    // Width 0 passes, since GDI draws such a pen one pixel wide.
    if (logical.lopnStyle != PS_SOLID || logical.lopnWidth.x > 1) return false;
    colour = logical.lopnColor;
    return true;
}

// One pixel for a single point, else a polyline of the points, less the segments the chart does
// not want.
void TickPaintPolyline(const CTickGraph& chart, HDC dc, const ChartPoint* points, int begin, int end, HPEN pen,
                       COLORREF single)
{
    // A polyline needs two points, so a lone tick would otherwise leave nothing to see.
    if (end - begin == 1) {
        if (chart.DrawWanted(TickPaintBox(points[begin].x, points[begin].y, points[begin].x, points[begin].y)))
            SetPixel(dc, points[begin].x, points[begin].y, single);
        return;
    }
    if (end - begin < 2) return;
    const HGDIOBJ old = SelectObject(dc, pen);
    COLORREF colour = 0;
    // A styled pen starts its pattern again with each call: one segment a call, as ever.
    const bool joined = TickPaintSolidPen(dc, pen, colour);
    // Holds the points of neighbouring wanted segments, so a solid pen draws them in one call.
    std::vector<POINT> run;
    const auto flush = [&] {
        if (run.size() >= 2) Polyline(dc, run.data(), static_cast<int>(run.size()));
        run.clear();
    };
    for (int i = begin + 1; i < end; ++i) {
        const ChartPoint& from = points[i - 1];
        const ChartPoint& to = points[i];
        if (!chart.DrawWanted(TickPaintBox(from.x, from.y, to.x, to.y))) {
            // Ending the run here keeps Polyline from joining across the gap. With points 0 to 4
            // and segment 2-3 not wanted, the calls draw 0-1-2 and then 3-4.
            flush();
            continue;
        }
        if (!joined) {
            MoveToEx(dc, from.x, from.y, nullptr);
            LineTo(dc, to.x, to.y);
            continue;
        }
        // A new run needs the start of its first segment; after that each segment adds just its
        // end.
        if (run.empty()) run.push_back({ from.x, from.y });
        run.push_back({ to.x, to.y });
    }
    // The last run has no unwanted segment behind it to end it.
    flush();
    SelectObject(dc, old);
}

// The bars' pens as filled columns, with the shared brush of each pen's colour.
class TickBarPainter {
public:
    // A painter serves one pass over one DC. What it learns about a pen is kept, so the DC's
    // raster mode must not change while it is in use.
    explicit TickBarPainter(HDC dc) : m_dc(dc) {}

    // The pixels LineTo from (x, from) to (x, to) sets with that pen.
    void Bar(HPEN pen, int x, int from, int to)
    {
        if (const HBRUSH brush = BrushOf(pen)) {
            // LineTo leaves out its end pixel, and the column does the same. From 100 to 90 the
            // line sets 100 down to 91, so the column has top 91 and bottom 101. Equal ends give
            // an empty column, and nothing is drawn.
            const RECT column { x, from < to ? from : to + 1, x + 1, from < to ? to : from + 1 };
            if (column.bottom > column.top) FillRect(m_dc, &column, brush);
            return;
        }
        // A styled or wide pen cannot be replaced by a fill, so it is drawn as a real line.
        const HGDIOBJ old = SelectObject(m_dc, pen);
        MoveToEx(m_dc, x, from, nullptr);
        LineTo(m_dc, x, to);
        SelectObject(m_dc, old);
    }

private:
    struct Solid {
        HPEN pen;
        HBRUSH brush;
    };
    // Looks the pen up in a short list and examines it once. A null brush is kept as well, so a
    // pen that cannot be filled is not examined again for each bar.
    HBRUSH BrushOf(HPEN pen)
    {
        for (const Solid& solid : m_solids)
            if (solid.pen == pen) return solid.brush;
        COLORREF colour = 0;
        const HBRUSH brush = TickPaintSolidPen(m_dc, pen, colour) ? CachedBrush(colour) : HBRUSH();
        m_solids.push_back({ pen, brush });
        return brush;
    }

    HDC m_dc;
    std::vector<Solid> m_solids;
};

}  // namespace

// Copies the scale and the frame out of m_model by value, so the model must be laid out before the
// background is drawn from it.
TickBackInfo CTickGraph::BackInfo() const
{
    TickBackInfo info;
    info.decimals = m_displayDecimals;
    info.lineCount = m_model.priceLineCount;
    info.topLine = m_model.topLine;
    info.secondLine = m_model.secondLine;
    info.referenceLine = m_model.referenceLine;
    info.priceScale = m_model.priceMagnification;
    info.labelMultiplier = m_model.priceStep;
    const RECT plot = m_model.GetChartRect();
    info.frameLeft = plot.left;
    info.frameTop = plot.top;
    info.frameRight = plot.right;
    info.frameBottom = plot.bottom;
    return info;
}

void CTickGraph::DrawTickBack(CTickBack& back, HDC dc)
{
    back.DrawBackground(dc, BackInfo(), m_model.priceGrid, 0, 0, m_local.right - m_local.left,
                        m_local.bottom - m_local.top);
}

// Takes the pointer from the screen to the host and then to the element: (250, 130) in the host
// with the element at (200, 100) gives (50, 30). No host, a failed call or a point outside gives
// (-1, -1), which callers test as a negative x.
POINT CTickGraph::PointerInElement() const
{
    POINT point {};
    if (!m_host || !m_host->hwnd || !GetCursorPos(&point)) return { -1, -1 };
    ScreenToClient(m_host->hwnd, &point);
    point.x -= m_rect.left;
    point.y -= m_rect.top;
    if (!PtInRect(&m_local, point)) return { -1, -1 };
    return point;
}

// Brings the page up to date, by strips if PaintNewTicks can and whole if not, and then composes
// the cursor layer on the host. The DC and rectangle passed in are not used. False means nothing
// was drawn.
bool CTickGraph::Paint(HDC, const RECT*)
{
    // A sliver of one pixel has no plot: nothing to show.
    if (m_local.right - m_local.left <= 1 || m_local.bottom - m_local.top < 1) {
        // The query window is a window of its own and would stay on screen after the chart has
        // shrunk away.
        if (m_queryWindow && m_queryWindow->GetSafeHwnd()) ShowWindow(m_queryWindow->GetSafeHwnd(), SW_HIDE);
        return false;
    }
    if (!m_item || !m_page->GetDC()) return false;
    const bool queue = GetUIPropertyMgr()->settings.dataQueueControl && m_subscriber;
    if (queue) {
        // The count is taken before drawing starts, so a higher count afterwards shows that data
        // came in meanwhile.
        m_pendingSnapshot = m_subscriber->GetPending(TickSeriesKind);
        m_subscriber->SetBusy(true);
    }
    HDC page = m_page->GetDC();
    // Must come before any drawing: DrawForeground reads the line boxes of m_nextPainted to decide
    // whether a part needs the trade lines.
    CapturePainted(*m_nextPainted);
    if (PaintNewTicks(page, *m_nextPainted)) {
        ++m_stripPaints;
    } else {
        DrawPicture(page);
        // The whole page is new, so DrawCursor has to copy all of it to the host and not just what
        // the last layer covered.
        m_layerOnHost = false;
        m_pageStale.clear();
    }
    // m_painted now describes the page as it stands, and the older record is free to be filled by
    // the next paint.
    std::swap(m_painted, m_nextPainted);
    const POINT pointer = PointerInElement();
    const TickPoint* tick = pointer.x >= 0 ? m_model.HitTestX(pointer.x) : nullptr;
    DrawCursor(pointer.x, pointer.y, tick, false);
    if (queue) {
        // Of the three ways out, the last alone clears the busy mark here. With a snapshot of 3
        // and a count of 5 after drawing, the second applies and the subscriber stays busy.
        if (m_subscriber->GetPending(1) > 0) {
            m_subscriber->ResetPending(1);
        } else if (m_subscriber->GetPending(TickSeriesKind) > m_pendingSnapshot) {
            // Data came while drawing: the timer folds it into the next refresh.
            m_queueTicks = 0;
        } else {
            m_subscriber->SetBusy(false);
        }
    }
    return true;
}

// The background goes first because it covers everything; without one the page is filled with the
// plain background colour.
void CTickGraph::DrawPicture(HDC dc)
{
    // The background's copy covers the whole page.
    if (m_background)
        m_background->Paint(dc, nullptr);
    else
        FillRect(dc, &m_local, GetUIPropertyMgr()->brushes.background);
    DrawForeground(dc);
}

// Draws, from bottom to top, the average, the price, the volume area, the titles, the trade lines,
// the order label and the magnifier. A strip paint runs the same code with m_drawOnly set, so each
// piece tests its own box. The DC's pen, font, colour and mode are put back at the end.
void CTickGraph::DrawForeground(HDC dc)
{
    CUIPropertyMgr& ui = *GetUIPropertyMgr();
    if (!m_drawOnly) {
        // Cleared here as well as in DrawPriceLine, because a whole picture without ticks does not
        // reach that method and would keep the old labels.
        m_timeLabels.clear();
        m_timeLabelBoxes.clear();
    }
    m_volumeBarCount = 0;
    m_openInterestDrawn = false;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ oldPen = SelectObject(dc, ui.pens.axisLine);
    const HGDIOBJ oldFont = SelectObject(dc, ui.fonts.axisNumber.font);
    const COLORREF oldColour = GetTextColor(dc);

    // The range runs from begin up to but not including end, while lastIndex is inclusive. A
    // firstIndex of -1 and lastIndex of 99 with 80 ticks give 0 to 80. Without ticks end is 0 and
    // nothing is drawn.
    const int begin = std::max(m_model.firstIndex, 0);
    const int end = m_model.ticks ? std::min(m_model.lastIndex + 1, m_model.tickCount) : 0;
    // A contract without a price factor has no price scale to draw with.
    if (m_priceFactor >= 1 && begin < end && m_model.pricePoints) {
        if (GetTickChartSwitches().averageLine && m_model.averagePoints) {
            // Drawn before the price line, so the price lies on top where they cross. The last
            // colour serves a single point, which has no pen to take it from.
            TickPaintPolyline(*this, dc, m_model.averagePoints, begin, end, ui.themePens.averageLine.pen,
                              ui.colors.averageLine == UnsetColor ? ui.themePens.averageLine.color : ui.colors.averageLine);
            m_lastAverageX = m_model.averagePoints[end - 1].x;
        }
        DrawPriceLine(dc, begin, end);
        DrawVolumeArea(dc, begin, end);
    }
    DrawTitle(dc);

    const TickLineSwitches& lines = GetTickLineSwitches();
    // A strip paint's part draws the lines only where they lie (the boxes the paint took them in).
    const std::vector<RECT>& lineBoxes = m_nextPainted->lineBoxes;
    if (m_tradeLines && (lines.orderLines == 1 || lines.positionLines == 1) &&
        (!m_drawOnly || std::any_of(lineBoxes.begin(), lineBoxes.end(), [this](const RECT& box) { return DrawWanted(box); }))) {
        // The model keeps prices multiplied by this rate and the line manager gets them divided
        // back: at a rate of 10, a scale of 34500 to 35200 is passed as 3450 to 3520.
        const double rate = GetPriceRate();
        POINT mouse { m_lastMouseX, m_lastMouseY };
        m_tradeLines->DrawLines(dc, mouse, m_displayDecimals, PriceAreaRect(), m_model.priceMin / rate,
                                m_model.priceMax / rate);
    }
    // A strip paint is never taken while an order is drawn.
    if (const auto order = m_drawOnly ? Veko::Utility::Handle<Veko::Interface::DrawOrderI>() : zrgraph::GetDrawOrder();
        order && order->IsActive() && m_host) {
        // The label needs the same area twice, in the element's and in screen coordinates. The
        // copy goes from element to host and then to the screen, its two corners mapped as two
        // points.
        const RECT area = PriceAreaRect();
        RECT screen = area;
        RectToHost(&screen);
        if (m_host->hwnd) MapWindowPoints(m_host->hwnd, HWND(), reinterpret_cast<POINT*>(&screen), 2);
        order->DrawLabel(m_host->hwnd, GetElementId(), dc, &area, &screen);
    }
    if (m_magnifier) m_magnifier->Draw(dc);
    // The pens and fonts are shared and the page's DC outlives this call, so nothing selected here
    // may stay in it.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldFont);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    m_crossFirst = m_crossSecond = 0;
}

// Draws the price polyline and then picks the time labels under the plot. It leaves the texts and
// boxes of those labels behind, and DrawCursor uses the boxes.
void CTickGraph::DrawPriceLine(HDC dc, int begin, int end)
{
    CUIPropertyMgr& ui = *GetUIPropertyMgr();
    const ThemePen& pen = ui.themePens.tick;
    TickPaintPolyline(*this, dc, m_model.pricePoints, begin, end, pen.pen, pen.color);

    // A strip paint chooses the labels with the part that holds their band.
    const RECT plot = m_model.GetChartRect();
    // Leaving here keeps the labels of the last paint, which are still on the page when this part
    // does not touch their band.
    if (!DrawWanted({ m_local.left, plot.bottom, m_local.right, m_local.bottom })) return;
    m_timeLabels.clear();
    m_timeLabelBoxes.clear();
    const HGDIOBJ oldFont = SelectObject(dc, ui.fonts.timeAxis.font);
    // A strip paint draws with the fonts the last paint measured.
    if (!m_drawOnly || m_timeLabelWidth <= 0) m_timeLabelWidth = TickPaintTextSize(dc, L"00:00").cx;
    const int labelWidth = m_timeLabelWidth;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
    const auto market = quotes && GetTickChartSwitches().timeZone ? quotes->GetMarketData(m_contract.MarketID) : nullptr;
    // Far enough to the left for the first candidate to pass the distance test.
    int lastX = -1000000;
    int lastMinute = -1;
    for (int i = begin; i < end; ++i) {
        const Veko::Utility::VirDate& at = m_model.ticks[i].DateTime;
        const int x = m_model.pricePoints[i].x;
        // A label needs a minute divisible by ten, a minute other than the last label's, and more
        // than one label width since that label. At width 30 after a label at x 100, a tick at 130
        // is passed over and one at 131 qualifies.
        if (at.Minute % 10 != 0 || x - lastX <= labelWidth || at.Minute == lastMinute) continue;
        Veko::Utility::VirDate shown = at;
        // Labels are chosen by the tick's own time; the conversion changes just the text shown,
        // and it needs the time zone switch and both services.
        if (market && time) shown = time->ConvertMarketTime(m_contract, at, market->TimeZone, 8, false);
        wchar_t text[16];
        std::swprintf(text, 16, L"%02d:%02d", shown.Hour, shown.Minute);
        const RECT band { x - labelWidth, plot.bottom, x + labelWidth, m_local.bottom };
        if (DrawWanted(TickPaintGrown(band))) TickPaintText(dc, text, band, DT_CENTER | DT_VCENTER, ui.colors.timeAxisText);
        // Noted even when the part did not want it drawn, so the lists describe the whole axis.
        m_timeLabels.push_back(text);
        // The drawing band is twice the label's width, but this box is close to the text. At width
        // 30 and x 200 the band runs from 170 to 230 and the box from 184 to 217.
        m_timeLabelBoxes.push_back({ x - labelWidth / 2 - 1, band.top, x + labelWidth / 2 + 2, band.bottom });
        lastX = x;
        lastMinute = at.Minute;
    }
    SelectObject(dc, oldFont);
}

// Draws the volume grid with its labels, then one bar for each x, and last the open interest line
// over the bars.
void CTickGraph::DrawVolumeArea(HDC dc, int begin, int end)
{
    CUIPropertyMgr& ui = *GetUIPropertyMgr();
    // A missing or zero unit counts as 1, which keeps the division below defined.
    const int unit = m_item && m_item->VolShowUnit > 0 ? m_item->VolShowUnit : 1;
    const bool interestKind = tick_graph_detail::IsOpenInterestKind(m_infoKind);
    const TickChartSwitches& switches = GetTickChartSwitches();
    for (int i = 0; i < m_model.volumeLineCount; ++i) {
        const TickGridLine& line = m_model.volumeGrid[i];
        // The first and last lines frame the area and take the separator's pen.
        const bool edge = i == 0 || i == m_model.volumeLineCount - 1;
        if (DrawWanted(TickPaintBox(line.x1, line.y1, line.x2, line.y1))) {
            const HGDIOBJ old = SelectObject(dc, edge ? ui.pens.separator : ui.pens.axisLine);
            MoveToEx(dc, line.x1, line.y1, nullptr);
            LineTo(dc, line.x2, line.y1);
            SelectObject(dc, old);
        }
        if (!line.showLabels) continue;
        wchar_t text[64];
        const RECT value { line.x1 - m_model.leftMargin, line.y1 - 8, line.x1 - 2, line.y1 + 8 };
        if (DrawWanted(TickPaintGrown(value))) {
            // The label is in display units without decimals: 12500 with a unit of 100 shows 125.
            std::swprintf(text, 64, L"%-.0f", static_cast<double>(line.value) / unit);
            TickPaintText(dc, text, value, DT_RIGHT | DT_VCENTER, ui.colors.volume);
        }
        if (interestKind) {
            // With the open interest raised, just the lines up to the middle one carry its label.
            // Of five lines, 0 to 2 are labelled and 3 and 4 are not. The volume label on the left
            // is already drawn by then.
            if (switches.raiseOpenInterest && i > (m_model.volumeLineCount - 1) / 2) continue;
            const RECT interest { line.x2 + 2, line.y1 - 8, m_local.right, line.y1 + 8 };
            if (!DrawWanted(TickPaintGrown(interest))) continue;
            std::swprintf(text, 64, L"%u", static_cast<unsigned>(line.secondValue));
            TickPaintText(dc, text, interest, DT_LEFT | DT_VCENTER, ui.colors.text);
        } else {
            const RECT percent { line.x2 + 2, line.y1 - 13, m_local.right, line.y1 + 3 };
            if (!DrawWanted(TickPaintGrown(percent))) continue;
            // The plus flag prints the sign, and the cast drops the fraction: 33.9 shows as +33%.
            std::swprintf(text, 64, L"%+-d%%", static_cast<int>(line.percent));
            TickPaintText(dc, text, percent, DT_LEFT | DT_VCENTER, ui.colors.text);
        }
    }
    // View combination 1 leaves no volume area.
    if (m_priceShare > 0.9 || !m_model.volumePoints) return;

    const bool colours = switches.redGreenVolume && m_viewCombination == 2;
    double previous = 0;
    // The first bar has no bar before it, so it is compared with the contract's reference price,
    // or with 0 if the service is absent.
    if (colours)
        if (const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">())
            previous = advance->GetRefPriceByKind(m_contract, ui.settings.changeMethod);
    const int bottom = m_local.bottom - m_model.bottomMargin - 2;
    TickBarPainter bars(dc);
    for (int i = begin; i < end;) {
        // Ticks on one x make one bar, as tall as the tallest.
        int top = m_model.volumePoints[i].y;
        const int x = m_model.volumePoints[i].x;
        int j = i + 1;
        while (j < end && m_model.volumePoints[j].x == x) top = std::min(top, m_model.volumePoints[j++].y);
        HPEN pen = ui.themePens.volume.pen;
        if (colours) {
            // Compares the first tick of this x with the last tick of the x before; an equal price
            // takes the priceDown pen.
            pen = m_model.ticks[i].Now > previous ? ui.pens.priceUp : ui.pens.priceDown;
            // Kept up to date for unwanted bars too, so a strip paint gives a bar the same colour
            // as a whole picture does.
            previous = m_model.ticks[j - 1].Now;
        }
        if (DrawWanted(TickPaintBox(x, bottom, x, top))) bars.Bar(pen, x, bottom, top);
        // Counts the bars in the range, including those the part did not want.
        ++m_volumeBarCount;
        i = j;
    }
    if (interestKind && m_model.openInterestPoints) {
        TickPaintPolyline(*this, dc, m_model.openInterestPoints, begin, end, CachedPen(ui.colors.openInterestLine),
                          ui.colors.openInterestLine);
        m_openInterestDrawn = true;
    }
}

void CTickGraph::DrawTitle(HDC dc)
{
    CUIPropertyMgr& ui = *GetUIPropertyMgr();
    const HGDIOBJ oldFont = SelectObject(dc, ui.fonts.graphTitle.font);
    const POINT at = m_model.titlePos;
    const int height = m_model.topMargin;
    if (DrawWanted(TickPaintGrown({ at.x, at.y, m_local.right, at.y + height }))) DrawTitleRow(dc);
    // DrawTitleRow switches fonts on its way, and the volume titles must be measured and drawn
    // with this one.
    SelectObject(dc, ui.fonts.graphTitle.font);
    const POINT volume = m_model.volumeTitlePos;
    if (!m_drawOnly) m_volumeTitleBox = {};
    if (m_viewCombination == 2 && volume.x >= 0 && m_priceShare <= 0.9) {
        const bool interest = tick_graph_detail::IsOpenInterestKind(m_infoKind);
        // A strip paint draws what the last paint measured, with the same fonts.
        if (!m_drawOnly) {
            m_volumeTitleWidths[0] = TickPaintTextSize(dc, L"成交量").cx;
            m_volumeTitleWidths[1] = interest ? TickPaintTextSize(dc, L"持仓量").cx : 0;
        }
        // With the title at x 60 and both widths 40, the second title starts at 110 and ends at
        // 150. The box uses these measured ends, though the text rectangles reach to the element's
        // edge, so a part further right does not redraw the titles.
        const int after = volume.x + m_volumeTitleWidths[0] + 10;
        const int right = interest ? after + m_volumeTitleWidths[1] : volume.x + m_volumeTitleWidths[0];
        m_volumeTitleBox = TickPaintGrown({ volume.x, volume.y, right, volume.y + height });
        if (DrawWanted(m_volumeTitleBox)) {
            TickPaintText(dc, L"成交量", { volume.x, volume.y, m_local.right, volume.y + height }, DT_LEFT | DT_VCENTER,
                          ui.colors.volumeText);
            if (interest)
                TickPaintText(dc, L"持仓量", { after, volume.y, m_local.right, volume.y + height }, DT_LEFT | DT_VCENTER,
                              ui.colors.openInterestLine);
        }
    }
    SelectObject(dc, oldFont);
}

// Lays the row out from left to right: x moves on by the measured width of each piece, so a piece
// must be measured with the font it was drawn in.
void CTickGraph::DrawTitleRow(HDC dc)
{
    CUIPropertyMgr& ui = *GetUIPropertyMgr();
    const POINT at = m_model.titlePos;
    const int height = m_model.topMargin;
    std::wstring name;
    // Kinds 4 and 16 show the name alone, or the code if there is no name; other kinds show both,
    // as name(code).
    if (m_displayKind == 4 || m_displayKind == 16)
        name = m_name.empty() ? m_code : m_name;
    else
        name = m_name + L"(" + m_code + L")";
    // The multi-report button stands in the title row: the title begins after it.
    int x = at.x;
    if (m_reportButton) {
        const RECT button = m_reportButton->GetRect();
        // The larger value wins, so the button can push the title to the right but not pull it
        // left of its usual place.
        if (!IsRectEmpty(&button)) x = std::max<int>(x, button.right + ScaleX(4));
    }
    TickPaintText(dc, name, { x, at.y, m_local.right, at.y + height }, DT_LEFT | DT_VCENTER, ui.colors.text);
    x += TickPaintTextSize(dc, name).cx;
    if (m_item && (m_item->MainContractMark == 1 || m_item->MainContractMark == 2)) {
        const bool main = m_item->MainContractMark == 1;
        SelectObject(dc, ui.fonts.commonSmallerText.font);
        x += ScaleX(2);
        const std::wstring mark = main ? L"主" : L"次";
        TickPaintText(dc, mark, { x, at.y, m_local.right, at.y + height }, DT_LEFT | DT_VCENTER,
                      main ? ui.colors.mainContractText : ui.colors.subMainContractText);
        x += TickPaintTextSize(dc, mark).cx + ScaleX(2);
        // The mark used the smaller font, so the title font returns before the next piece is drawn
        // and measured.
        SelectObject(dc, ui.fonts.graphTitle.font);
    }
    const std::wstring kind = L" 闪电走势";
    TickPaintText(dc, kind, { x, at.y, m_local.right, at.y + height }, DT_LEFT | DT_VCENTER, ui.colors.text);
    x += TickPaintTextSize(dc, kind).cx;
    if (GetTickChartSwitches().averageLine) {
        x += 10;
        TickPaintText(dc, L"均线", { x, at.y, m_local.right, at.y + height }, DT_LEFT | DT_VCENTER,
                      ui.colors.averageLine == UnsetColor ? ui.themePens.averageLine.color : ui.colors.averageLine);
        x += TickPaintTextSize(dc, L"均线").cx;
    }
    // The quote summary stands in for the information pane while that is hidden. It fills what is
    // left before the function bar and is skipped when the titles have used up the room.
    if (!m_infoVisible && m_item) {
        if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">()) {
            Veko::DynItemData quote {};
            quotes->CopyQuote(m_contract, &quote, sizeof quote);
            QuoteSummaryLine line(quote, m_displayDecimals, GetPriceRate(), m_contract);
            const RECT room { x + 4, at.y, m_functionBar->GetRect().left - 5, at.y + height };
            if (room.right > room.left) line.Draw(dc, room, DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
        }
    }
}

RECT CTickGraph::ReportButtonRect() const { return m_reportButton ? m_reportButton->GetRect() : RECT {}; }

// Returns 1 and sets price, or returns 0 and leaves price as it was when the model has no value at
// y. A value of 345000 at a rate of 100 and a unit rate of 1 gives 3450.
int CTickGraph::PriceAtY(int y, double& price)
{
    const float value = m_model.YToValue(y, false);
    if (value < 0) return 0;
    price = value / GetPriceRate() * m_unitRate;
    return 1;
}

// Draws what follows the pointer straight into the host's DC and leaves the page alone.
// m_layerRects lists each box covered, and the next call copies those boxes back from the page
// first. So anything added to the layer must list its box, or its pixels stay on screen.
void CTickGraph::DrawCursor(int x, int y, const TickPoint* tick, bool)
{
    HDC page = m_page->GetDC();
    if (!page) return;
    CUIPropertyMgr& ui = *GetUIPropertyMgr();
    const int width = m_local.right - m_local.left;
    const int height = m_local.bottom - m_local.top;
    // The page stays as painted: the layer goes over its copy in the host, drawn in the
    // element's coordinates.
    if (!m_host || !m_host->dc) return;
    HDC dc = m_host->dc;
    // After a paint the whole page goes over; after a layer only what the layer covered.
    if (!m_layerOnHost)
        BitBlt(dc, m_rect.left, m_rect.top, width, height, page, 0, 0, SRCCOPY);
    else
        for (const RECT& r : m_layerRects)
            BitBlt(dc, m_rect.left + r.left, m_rect.top + r.top, r.right - r.left, r.bottom - r.top, page, r.left, r.top,
                   SRCCOPY);
    // Emptied after the copy above has used it; from here on it collects the boxes of the new
    // layer.
    m_layerRects.clear();
    m_layerOnHost = true;
    POINT oldOrigin {};
    // From here on drawing is in the element's coordinates; the copies above added m_rect
    // themselves because they ran before the shift.
    OffsetViewportOrgEx(dc, m_rect.left, m_rect.top, &oldOrigin);
    const int oldMode = GetBkMode(dc);
    const COLORREF oldColour = GetTextColor(dc);

    const RECT plot = m_model.GetChartRect();
    const POINT point { x, y };
    const HGDIOBJ oldFont = SelectObject(dc, ui.fonts.cursor.font);
    SetBkMode(dc, TRANSPARENT);
    if (m_priceFactor >= 1 && PtInRect(&plot, point)) {
        const RECT price = m_model.GetPriceRect();
        const RECT volume = m_model.GetVolumeRect();
        std::wstring text;
        double value = 0;
        if (y >= price.top && y < price.bottom && PriceAtY(y, value)) {
            // Where a line or an order takes the price, the label shows the price it would take.
            const TickLineSwitches& lines = GetTickLineSwitches();
            const auto order = zrgraph::GetDrawOrder();
            if ((m_tradeLines && (lines.orderLines == 1 || lines.positionLines == 1)) || (order && order->IsActive())) {
                const double tick = zrgraph::GetContractPriceTick(m_contract);
                // A tick size of practically zero gives nothing to round to, so the price stays as
                // read.
                if (tick > 1e-8) zrgraph::RoundToTick(value, tick);
            }
            wchar_t buffer[64];
            std::swprintf(buffer, 64, L"%6.*f", std::clamp(m_displayDecimals, 0, 10), value);
            text = buffer;
        } else if (y >= volume.top && y < volume.bottom) {
            const std::int64_t v = m_model.VolumeYToValue(y);
            // A negative value means there is none at this height; the text stays empty and no
            // label is drawn.
            if (v >= 0) text = std::to_wstring(v / std::max(1, m_item && m_item->VolShowUnit > 0 ? m_item->VolShowUnit : 1));
        }
        if (!text.empty()) {
            const SIZE size = TickPaintTextSize(dc, text);
            int top = y;
            // The label hangs below the pointer's line and moves above it near the bottom. At y
            // 395, text height 14 and plot bottom 400, it would end at 411, so it runs from 379 to
            // 395.
            if (top + size.cy + 2 > plot.bottom) top = y - size.cy - 2;
            RECT label { plot.right, top, m_local.right, top + size.cy + 2 };
            HealPage(label);
            FillRect(dc, &label, ui.brushes.boundary);
            m_layerRects.push_back(label);
            TickPaintText(dc, text, label, DT_CENTER | DT_VCENTER, ui.colors.text);
        }
        if (tick) {
            wchar_t buffer[64];
            const Veko::Utility::VirDate& at = tick->DateTime;
            std::swprintf(buffer, 64, L"%02d-%02d %02d:%02d:%02d", at.Month, at.Day, at.Hour, at.Minute, at.Second);
            const SIZE size = TickPaintTextSize(dc, buffer);
            int left = x;
            // The same turn sideways: at x 480, text width 90 and plot right 500, the box would
            // end at 574, so it runs from 386 to 480.
            if (left + size.cx + 4 > plot.right) left = x - size.cx - 4;
            RECT label { left, plot.bottom, left + size.cx + 4, m_local.bottom };
            // An axis label the box would cut goes whole: no piece of it shows beside the box.
            const RECT cover = CoverOfLabel(label, m_timeLabelBoxes);
            HealPage(cover);
            if (cover.left != label.left || cover.right != label.right) FillRect(dc, &cover, ui.brushes.background);
            FillRect(dc, &label, ui.brushes.boundary);
            // The cover is listed, not the label, because the axis label wiped beside the box has
            // to come back as well.
            m_layerRects.push_back(cover);
            TickPaintText(dc, buffer, label, DT_CENTER | DT_VCENTER, ui.colors.text);
        }
    }
    SelectObject(dc, oldFont);

    // The bar and the button are part of this layer, not of the page, so they are painted again on
    // each call, after the labels and thus over them.
    HealPage(m_functionBar->GetRect());
    HealPage(m_reportButton->GetRect());
    m_functionBar->Paint(dc);
    m_reportButton->Paint(dc);
    m_layerRects.push_back(m_functionBar->GetRect());
    m_layerRects.push_back(m_reportButton->GetRect());
    if (m_draggingSeparator && y >= 0) {
        HealPage({ 0, y, width, y + 1 });
        // XOR with white inverts what lies beneath, so the line shows on any colour. It is removed
        // by copying the page back, not by drawing it a second time.
        const int oldRop = SetROP2(dc, R2_XORPEN);
        const HGDIOBJ old = SelectObject(dc, ui.pens.white);
        MoveToEx(dc, 0, y, nullptr);
        LineTo(dc, width, y);
        m_layerRects.push_back({ 0, y, width, y + 1 });
        SelectObject(dc, old);
        SetROP2(dc, oldRop);
    }
    const auto order = zrgraph::GetDrawOrder();
    // A dragged line or an active order takes the cross's place under the pointer.
    const bool lineDragged = (m_tradeLines && m_tradeLines->IsDragging()) || (order && order->IsActive());
    if (m_crossMode && !lineDragged && PtInRect(&plot, point) && m_crossPen) {
        HealPage({ plot.left, y, plot.right, y + 1 });
        HealPage({ x, plot.top, x + 1, plot.bottom });
        const HGDIOBJ old = SelectObject(dc, m_crossPen);
        MoveToEx(dc, plot.left, y, nullptr);
        LineTo(dc, plot.right, y);
        MoveToEx(dc, x, plot.top, nullptr);
        LineTo(dc, x, plot.bottom);
        // One pixel thick is enough: LineTo stops before plot.right, which matches the box's
        // exclusive edge.
        m_layerRects.push_back({ plot.left, y, plot.right, y + 1 });
        m_layerRects.push_back({ x, plot.top, x + 1, plot.bottom });
        SelectObject(dc, old);
    }
    // Follows the mode, not whether the lines were drawn this time. BuildMenu reads it to decide
    // whether a cross has to be taken down.
    m_cross.m_shown = m_crossMode;
    // The host's DC is used by others too, so its origin, mode and colour go back before the query
    // window is handled.
    SetViewportOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);

    if (m_crossMode) {
        const bool hidden = tick_graph_detail::QuoteFlag(tick_graph_detail::QuoteConfig(), L"内容窗口.隐藏查价窗口", false);
        // The window is created the first time the cross mode needs it and is then kept, hidden or
        // shown.
        if (!m_queryWindow && m_host && m_host->hwnd) {
            m_queryWindow = std::make_unique<CDlgQueryData>(this);
            m_queryWindow->Create(m_host->hwnd);
            PlaceQueryWindow();
        }
        if (m_queryWindow && m_queryWindow->GetSafeHwnd()) {
            // The index is the distance from the start of the array, so tick must point into
            // m_model.ticks: the start plus 12 gives 12.
            if (tick) m_queryWindow->SetQueryIndex(static_cast<int>(tick - m_model.ticks));
            InvalidateRect(m_queryWindow->GetSafeHwnd(), nullptr, FALSE);
            if (!hidden && width > 0 && height > 0 && !IsWindowVisible(m_queryWindow->GetSafeHwnd())) {
                // SW_SHOWNA shows the window without activating it, so the keyboard stays with the
                // chart.
                ShowWindow(m_queryWindow->GetSafeHwnd(), SW_SHOWNA);
                m_queryShown = true;
            }
        }
    } else if (m_queryWindow && m_queryWindow->GetSafeHwnd()) {
        // Leaving the cross mode hides the window but keeps it for the next time.
        ShowWindow(m_queryWindow->GetSafeHwnd(), SW_HIDE);
        m_queryShown = false;
    }
}
