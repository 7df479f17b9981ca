// The K-line window's interval: a stretch of bars marked with the mouse, the menu offered on
// it (区间放大, 区间统计), the zoom to exactly those bars, the statistics dialog for them or for
// the bars on the screen, the frame drawn while marking and the band drawn while the dialog is
// open.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "charts/common/MemDC.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/dialogs/DlgIntervalCountup.h"
#include "charts/kline/KLineGraphLayer.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/EnginePeriods.h"
#include "platform/wingdi.h"
#include "platform/winmenu.h"
#include "platform/winuser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/component/UserBehaviorSvcI.h"

namespace {

// Neither id may be 0: TrackPopupMenuEx with TPM_RETURNCMD returns 0 for a dismissed menu, and
// ShowIntervalMenu tells the two choices from a dismissal by these values.
inline constexpr UINT KLineIntervalZoomCommand = 300;
inline constexpr UINT KLineIntervalStatisticsCommand = 301;

}  // namespace

// Settles on a nearby bar even when x hits none exactly. The scan relies on anchors running left
// to right: an x before the first bar gives the first, an x beyond the last bar's right edge gives
// the last. Null comes back only when there are no bars.
const KLineBarAnchor* CKLineWindowSingleGraph::FindBarAtX(int x)
{
    const std::vector<KLineBarAnchor>& bars = m_view.Anchors();
    const int n = static_cast<int>(bars.size());
    if (n <= 0) return nullptr;
    const double half = m_view.m_barWidth / 2;
    if (x > bars[n - 1].x + half) return &bars[n - 1];
    for (int i = 0; i < n; ++i) {
        if (i == n - 1) return &bars[i];
        const int next = bars[i + 1].x;
        // A bar reaches to the midpoint with its neighbour, midpoint included. With bars at 100
        // and 110, mid is 105, so x 105 gives the first bar and x 106 the second.
        const int mid = (bars[i].x + next) / 2;
        if (x <= mid) return &bars[i];
        // The midpoint mirrored about the next bar: 2 * 110 - 105 = 115, so 106 to 115 is settled
        // here without another pass.
        if (x <= 2 * next - mid) return &bars[i + 1];
    }
    return &bars[n - 1];
}

// Turns the press point and the current mouse point into series positions, not screen slots. The
// order follows the drag, so a is larger than b after a drag to the left and callers sort them.
// With no bars both are 0, which the width tests treat as too narrow.
void CKLineWindowSingleGraph::IntervalEnds(int& a, int& b)
{
    const KLineBarAnchor* from = FindBarAtX(m_pressPoint.x);
    const KLineBarAnchor* to = FindBarAtX(m_mousePoint.x);
    a = from && to ? from->seriesPos : 0;
    b = from && to ? to->seriesPos : 0;
}

bool CKLineWindowSingleGraph::IsIntervalWide()
{
    int a = 0;
    int b = 0;
    IntervalEnds(a, b);
    // The difference must be at least 4, so an interval holds five bars or more: 10 to 13 is too
    // narrow, 10 to 14 is wide enough. ShowIntervalMenu applies the same limit, so keep the two in
    // step.
    return std::abs(b - a) > 3;
}

// The part of the hot pane where marking applies: the pane without its title strip and without one
// axis strip, the left one taking precedence. An invalid hot index gives an empty rectangle.
RECT CKLineWindowSingleGraph::IntervalMarkingRect()
{
    if (m_hotGraph < 0 || m_hotGraph >= static_cast<int>(m_panes.size())) return {};
    RECT r = m_panes[m_hotGraph].rect;
    r.top += m_titleHeight;
    if (m_showLeftAxis) r.left += m_view.m_leftAxisWidth;
    else if (m_showRightAxis) r.right -= m_view.m_rightAxisWidth;
    return r;
}

void CKLineWindowSingleGraph::ShowIntervalMenu()
{
    // The clip is released first, so the pointer can reach the menu outside the area it was
    // confined to.
    ClipCursor(nullptr);
    int a = 0;
    int b = 0;
    IntervalEnds(a, b);
    if (std::abs(b - a) <= 3) {
        m_markingInterval = false;
        m_leftDown = false;
        m_rightDown = false;
        Invalidate();
        return;
    }
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, KLineIntervalZoomCommand, L"区间放大");
    AppendMenuW(menu, MF_STRING, KLineIntervalStatisticsCommand, L"区间统计");
    // TrackPopupMenuEx runs its own message loop, so the window can still be painted while the
    // menu is open. m_overGraph is held at 0 until the chosen command has finished, then put back.
    const int overGraph = m_overGraph;
    m_overGraph = 0;
    m_paintScope = 1;
    // Works on a copy, because m_mousePoint must stay in window coordinates: ZoomToInterval and
    // the statistics read it again through IntervalEnds. The menu itself needs screen coordinates.
    POINT at = m_mousePoint;
    PointToHost(&at);
    const HWND host = m_host ? m_host->hwnd : HWND();
    if (host) ClientToScreen(host, &at);
    const UINT command = static_cast<UINT>(
        TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL, at.x, at.y, host, nullptr));
    if (command == KLineIntervalZoomCommand) ZoomToInterval();
    else if (command == KLineIntervalStatisticsCommand) ShowMarkedIntervalStatistics();
    m_overGraph = overGraph;
    DestroyMenu(menu);
}

// Makes the marked bars the whole view. A drag from bar 49 back to bar 40 gives first bar 40 and
// count 49 - 40 + 1 = 10, used for both the slots and the bars shown.
void CKLineWindowSingleGraph::ZoomToInterval()
{
    int a = 0;
    int b = 0;
    IntervalEnds(a, b);
    m_paintScope = 17;
    m_intervalFirst = m_intervalLast = -1;
    m_view.m_firstBar = std::min(a, b);
    const int count = std::max(std::abs(b - a) + 1, 0);
    m_view.m_barSlots = count;
    m_view.m_shownBarCount = count;
    // True while bars remain to the right of the view. Of 100 bars, 40 to 49 gives 10 < 60, true;
    // 40 to 99 gives 60 < 60, false, as the view then ends on the newest bar.
    m_view.m_viewMoved = count < m_view.m_totalBars - m_view.m_firstBar;
    FitBarWidth();
    UpdateRightMargin();
    ApplyVisibleRange();
    m_markingInterval = false;
    m_leftDown = false;
    m_rightDown = false;
    Invalidate();
}

// Hands out the data library's series through first and count, with nothing to free here. In the
// today-only minute view both are moved on to the current trading day; otherwise the full series
// is returned.
void CKLineWindowSingleGraph::IntervalStatisticsBars(const Veko::KLineBar*& first, int& count)
{
    first = nullptr;
    count = m_dataLib ? m_dataLib->GetSeries(m_dataKey.Stock, first) : 0;
    if (count < 1 || !first || !IsTodayOnlyMinuteView()) return;
    // Today's bars only: from the start of the instrument's current trading day.
    Veko::Utility::VirDate start = m_tradingDate;
    // If either service is unavailable, m_tradingDate remains the start.
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
    if (quotes && time) {
        // Minute 0 of the current trading day carries its start.
        const Veko::Utility::VirDate day = time->GetTimeOfMinuteIndex(0, m_dataKey.Stock);
        start = day.ToCalendarDay(time->GetFridayExtension(m_dataKey.Stock));
        const auto market = quotes->GetMarketData(m_dataKey.Stock.MarketID);
        if (market && GetUIPropertyMgr()->settings.timeZone != 0)
            start = time->ConvertMarketTime(m_dataKey.Stock, start, market->TimeZone, 8, false);
    }
    // Needs bars in ascending time. If bar 260 of 500 is the first not before the start, first
    // advances by 260 and count becomes 240. If no bar qualifies, the series is left whole.
    for (int i = 0; i < count; ++i) {
        if (!(first[i].DateTime < start)) {
            first += i;
            count -= i;
            return;
        }
    }
}

// m_intervalFirst and m_intervalLast must be set before the call, since the dialog receives them
// from the members.
void CKLineWindowSingleGraph::RunIntervalStatisticsDialog(const Veko::KLineBar* first, int count)
{
    int kind = 0;
    int multiplier = 1;
    std::uint16_t code = EnginePeriodDay;
    ToEnginePeriod(m_dataKey, kind, multiplier, code);
    zrgraph::CDlgIntervalCountup dialog(this);
    dialog.SetIntervalData(m_dataKey.Stock, first, count, m_intervalFirst, m_intervalLast, code,
                           static_cast<float>(count));
    // The dialog is a child of the chart's page, the chart its owner.
    dialog.m_pParentWnd = GetHostWnd();
    // Blocks until the dialog closes. Both callers clear the interval only afterwards, so
    // DrawIntervalBand can show it meanwhile.
    dialog.DoModal();
}

void CKLineWindowSingleGraph::ShowMarkedIntervalStatistics()
{
    m_paintScope = 1;
    int a = 0;
    int b = 0;
    IntervalEnds(a, b);
    m_intervalFirst = std::min(a, b);
    m_intervalLast = std::max(a, b);
    const Veko::KLineBar* first = nullptr;
    int count = 0;
    IntervalStatisticsBars(first, count);
    if (count < 1) return;
    // Ending the marking before the dialog opens stops DrawIntervalFrame from drawing; the band
    // takes over from the frame.
    m_markingInterval = false;
    Invalidate();
    RunIntervalStatisticsDialog(first, count);
    m_intervalFirst = m_intervalLast = -1;
    m_paintScope = 17;
    m_markingInterval = false;
    m_leftDown = false;
    m_rightDown = false;
    Invalidate();
}

// The same dialog for the bars on screen, with the interval taken from the first slot and the slot
// at m_barSlots instead of the mouse. Returns 1 even if there are no bars to show.
int CKLineWindowSingleGraph::ShowIntervalStatistics(WPARAM, LPARAM)
{
    const KLineBarAnchor* f = GetVisibleBar(0);
    const KLineBarAnchor* l = GetVisibleBar(m_view.m_barSlots);
    if (!f || !l) return 1;
    if (const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
        behaviour->CountEvent(221);
    const int overGraph = m_overGraph;
    m_overGraph = 0;
    m_intervalFirst = std::min(f->seriesPos, l->seriesPos);
    m_intervalLast = std::max(f->seriesPos, l->seriesPos);
    Invalidate();
    const Veko::KLineBar* first = nullptr;
    int count = 0;
    IntervalStatisticsBars(first, count);
    // Unlike the marked variant, this one opens the dialog even for an empty series, with a
    // negative count raised to 0.
    RunIntervalStatisticsDialog(first, std::max(count, 0));
    m_overGraph = overGraph;
    m_intervalFirst = m_intervalLast = -1;
    m_paintScope = 17;
    Render(0);
    return 1;
}

// Takes series positions as they are, unsorted, so the smaller belongs first. A -1 in either one
// hides the band.
int CKLineWindowSingleGraph::SetMarkedInterval(WPARAM first, LPARAM last)
{
    m_intervalFirst = static_cast<int>(first);
    m_intervalLast = static_cast<int>(last);
    Invalidate();
    return 1;
}

void CKLineWindowSingleGraph::DrawIntervalFrame(bool restore)
{
    if (IsRectEmpty(&m_rcClient) || !IsVisible() || !m_markingInterval) return;
    HDC host = GetHostDC();
    if (!host) return;
    // Copying the overlay picture back wipes the frame drawn for the previous mouse position,
    // since the frame goes straight to the host's DC.
    if (restore) m_overlayDC->BlitTo(host, m_rect.left, m_rect.top);
    // Sorting the corners lets the drag go in any direction: a press at (300, 200) and a mouse at
    // (120, 80) give 120, 80, 300, 200.
    RECT frame { std::min(m_pressPoint.x, m_mousePoint.x), std::min(m_pressPoint.y, m_mousePoint.y),
                 std::max(m_pressPoint.x, m_mousePoint.x), std::max(m_pressPoint.y, m_mousePoint.y) };
    RectToHost(&frame);
    HBRUSH brush = CreateSolidBrush(GetUIPropertyMgr()->colors.text);
    FrameRect(host, &frame, brush);
    DeleteObject(brush);
}

void CKLineWindowSingleGraph::DrawIntervalBand(HDC dc)
{
    if (m_intervalFirst == -1 || m_intervalLast == -1 || m_graphs.empty() || !m_graphs[0] || !dc) return;
    const RECT r = m_graphs[0]->GetValueRect();
    // Series positions become screen slots by subtracting the first bar: position 40 with first
    // bar 30 is slot 10.
    const KLineBarAnchor* first = GetVisibleBar(m_intervalFirst - m_view.m_firstBar);
    const KLineBarAnchor* last = GetVisibleBar(m_intervalLast - m_view.m_firstBar);
    const int x1 = first && last ? first->x : 0;
    const int x2 = first && last ? last->x : 0;
    HPEN pen = CreatePen(PS_SOLID, 1, GetUIPropertyMgr()->colors.boundary);
    HGDIOBJ old = SelectObject(dc, pen);
    if (x1 >= r.left) {
        MoveToEx(dc, x1, r.top, nullptr);
        LineTo(dc, x1, r.bottom);
    }
    if (x2 < r.right - 1) {
        MoveToEx(dc, x2, r.top, nullptr);
        LineTo(dc, x2, r.bottom);
    }
    // The old pen goes back first, because GDI does not delete an object still selected into a DC.
    SelectObject(dc, old);
    DeleteObject(pen);

    const int left = std::max(r.left, x1) + 1;
    // The band fills the gap between the two lines without covering them: with x1 100 and x2 150
    // inside the rectangle, it starts at 101 and is 49 wide, ending at 149.
    const int width = std::min(x2, static_cast<int>(r.right) - 1) - std::max(r.left, x1) - 1;
    const int height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return;
    // FillRect cannot draw translucently, so the colour is laid into a bitmap of the band's size
    // and blended from there.
    HDC band = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ oldBitmap = SelectObject(band, bitmap);
    const RECT fill { 0, 0, width, height };
    FillRect(band, &fill, m_fillBrush);
    BLENDFUNCTION blend {};
    blend.BlendOp = AC_SRC_OVER;
    // 85 of 255, a third of the fill colour over two thirds of the chart. AlphaFormat stays 0, so
    // the bitmap's own alpha is not consulted.
    blend.SourceConstantAlpha = 0x55;
    AlphaBlend(dc, left, r.top, width, height, band, 0, 0, width, height, blend);
    SelectObject(band, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(band);
}
