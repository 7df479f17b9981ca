#include "charts/kline/KLineViewport.h"

#include <algorithm>
#include <cmath>

#include "charts/element/BarSearch.h"

namespace {

// Pixel offsets beyond this are far outside any window; clamping keeps the int cast defined.
constexpr double KLineViewportPixelLimit = 1e9;

bool KLineViewportIsEmpty(double v) { return std::isnan(v); }

// By value, so that the anchor loop keeps the range in registers.
inline int KLineViewportLinearPixel(double value, double minValue, double scale, int top, int bottom, bool usable,
                                    bool reverse)
{
    const double offset = (value - minValue) * scale;
    if (!usable || !(offset == offset)) return top + (bottom - top) / 2;
    const double bounded = offset < -KLineViewportPixelLimit ? -KLineViewportPixelLimit
        : offset > KLineViewportPixelLimit                   ? KLineViewportPixelLimit
                                                             : offset;
    return reverse ? top + static_cast<int>(bounded) : bottom - static_cast<int>(bounded);
}

// The value-to-pixel rule with its range prepared once for a row of anchors.
class KLineViewportPixelMap {
public:
    KLineViewportPixelMap(double minValue, double maxValue, int top, int bottom, bool logarithmic, bool reverse)
        : m_top(top), m_bottom(bottom), m_log(logarithmic), m_reverse(reverse)
    {
        if (logarithmic) {
            minValue = minValue > 0 ? std::log10(minValue) : NAN;
            maxValue = maxValue > 0 ? std::log10(maxValue) : NAN;
        }
        const double span = maxValue - minValue;
        // A flat range, or the no-data sentinels of an empty layer, has no usable scale.
        m_usable = std::isfinite(span) && span > 0;
        m_min = minValue;
        m_scale = m_usable ? (bottom - top) / span : 0;
    }

    int operator()(double value) const
    {
        if (m_log) {
            if (!(value > 0)) return m_bottom;
            value = std::log10(value);
        }
        return KLineViewportLinearPixel(value, m_min, m_scale, m_top, m_bottom, m_usable, m_reverse);
    }

private:
    int m_top;
    int m_bottom;
    bool m_log;
    bool m_reverse;
    bool m_usable { false };
    double m_min { 0 };
    double m_scale { 0 };
};

inline double KLineViewportBarValue(const KLineAnchorSource& source, int k, int i, bool& has)
{
    has = false;
    const int m = source.valueCount;
    // A first bar missing from the window's own series gives k = -1: its values are not there,
    // so it is placed by the nearest bar like the bars beyond the output.
    if (k >= 0 && k < m && source.firstValues) {
        const double first = source.firstValues[k];
        switch (source.outputKind) {
        case 0:
            has = true;
            return KLineViewportIsEmpty(first) ? 0 : first;
        case 24:
            has = !KLineViewportIsEmpty(first);
            return first;
        case 12:
        case 17: {
            const long long at = 2LL * m + k;
            if (!source.secondValues || at >= source.secondCount) return 0;
            const double v = source.secondValues[at];
            has = !KLineViewportIsEmpty(v);
            return v;
        }
        default:
            return 0;
        }
    }
    if (k >= m || k < 0) {
        if (!source.timeAxis || i >= source.timeCount) return 0;
        const int c = FindNearestBar(source.timeAxis[i], source.bars, source.barCount);
        if (c < 0 || !(source.priceRate != 0)) return 0;
        has = true;
        return source.bars[c].Close / source.priceRate;
    }
    return 0;
}

} // namespace

int KLineViewport::ZoomInStep(int count)
{
    if (count >= 1700) return 500;
    if (count >= 1200) return 400;
    if (count >= 800) return 300;
    if (count >= 500) return 200;
    if (count >= 300) return 100;
    if (count >= 200) return 50;
    if (count >= 100) return 40;
    if (count >= 40) return 20;
    if (count >= 20) return 10;
    return 5;
}

int KLineViewport::ZoomOutStep(int count)
{
    if (count >= 1700) return 1000;
    if (count >= 1200) return 500;
    if (count >= 800) return 400;
    if (count >= 500) return 300;
    if (count >= 300) return 200;
    if (count >= 200) return 100;
    if (count >= 100) return 50;
    if (count >= 60) return 40;
    if (count >= 20) return 20;
    if (count >= 10) return 10;
    return 5;
}

int KLineViewport::ValuePixel(double value, double minValue, double maxValue, int top, int bottom, bool logarithmic,
                              bool reverse)
{
    return KLineViewportPixelMap(minValue, maxValue, top, bottom, logarithmic, reverse)(value);
}

int KLineViewport::GetBarAreaWidth() const
{
    int width = m_clientWidth;
    if (!m_hideValueAxes) {
        if (m_showLeftAxis) width -= m_leftAxisWidth;
        if (m_showRightAxis) width -= m_rightAxisWidth;
    }
    return std::max(width, 0);
}

void KLineViewport::UpdateRightMargin()
{
    const double pitch = m_barWidth + m_barGap;
    if (!(pitch > 0)) {
        m_rightMarginBars = 0;
        return;
    }
    // A stored ratio may be anything; the int cast must stay defined.
    const double bars = GetBarAreaWidth() * m_rightMarginRatio / pitch;
    m_rightMarginBars = std::isfinite(bars) ? static_cast<int>(std::clamp(bars, -KLineViewportPixelLimit, KLineViewportPixelLimit)) : 0;
}

void KLineViewport::FitBarWidth()
{
    if (m_barSlots <= 0) return;
    // A bar area of 3 px or less would give no pitch at all, and callers divide by it.
    const double pitch = std::max(static_cast<double>(GetBarAreaWidth() - 3) / m_barSlots, 1.0);
    if (pitch < 3 || m_barWidth == 0) {
        m_barWidth = std::min(pitch, 1.0);
        m_barGap = std::max(pitch - m_barWidth, 0.0);
        return;
    }
    m_barGap = std::max(pitch * m_gapFraction, 2.0);
    m_barWidth = pitch - m_barGap;
    const int whole = static_cast<int>(pitch - m_barGap);
    // An odd width gives the bar a centre pixel.
    if (whole % 2 == 0) {
        m_barWidth = whole + 1;
        m_barGap = pitch - m_barWidth;
    }
}

void KLineViewport::ResetView()
{
    m_shownBarCount = m_barSlots - m_rightMarginBars;
    m_firstBar = -1;
    m_totalBars = 0;
    m_rightOffset = 0;
    m_viewMoved = false;
    m_visibleBars.clear();
    m_visibleBars.shrink_to_fit();
    m_firstBarRecord.Clear();
    m_cursorBar = -1;
}

void KLineViewport::ZoomIn(bool subscriberBusy)
{
    if (m_totalBars < 1) return;
    if (subscriberBusy) {
        if (hooks.deferZoomIn) hooks.deferZoomIn();
        return;
    }
    ZoomStep(true);
}

void KLineViewport::ZoomOut(bool subscriberBusy)
{
    if (m_totalBars < 1) return;
    if (m_barSlots >= m_totalBars) {
        if (hooks.requestHistory) hooks.requestHistory();
        if (m_configuredBarWidth > m_barWidth && !m_compressWhenAllShown) return;
    }
    if (subscriberBusy) {
        if (hooks.dropDeferredZoom) hooks.dropDeferredZoom();
        return;
    }
    ZoomStep(false);
}

int KLineViewport::ZoomStep(bool zoomIn, int cursorBarIndex, bool* centred)
{
    if (centred) *centred = false;
    if (m_barSlots <= MinBarSlots) {
        m_barSlots = MinBarSlots;
        m_zoomStops.clear();
    }
    const int n = m_barSlots;
    const int f = m_firstBar;
    const int t = m_totalBars;
    const int oldMargin = m_rightMarginBars;
    if (n > 0) m_zoomStops.insert(n);

    if (zoomIn) {
        auto below = m_zoomStops.lower_bound(n);
        int next = below != m_zoomStops.begin() ? *std::prev(below) : n - ZoomInStep(n);
        if (next <= MinBarSlots) {
            next = MinBarSlots;
            m_zoomStops.clear();
        } else {
            m_zoomStops.insert(next);
        }
        m_barSlots = next;
    } else {
        auto above = m_zoomStops.upper_bound(n);
        const int next = above != m_zoomStops.end() ? *above : n + ZoomOutStep(n);
        m_zoomStops.insert(next);
        m_barSlots = next;
    }

    FitBarWidth();
    UpdateRightMargin();
    const int slots = m_barSlots;
    const int margin = m_rightMarginBars;
    const int usable = slots - margin;

    if (t >= 1) {
        int first = f;
        const bool reachedNewest = n - oldMargin >= t - f;
        if (!zoomIn) {
            if (reachedNewest)
                first = usable < t ? t + margin - slots : 0;
            else if (t - f < usable)
                first = usable < t ? margin + t - slots : 0;
        } else if (reachedNewest && usable < t - f) {
            first = margin + t - slots;
        }
        if (m_crosshairOn && cursorBarIndex >= 0) {
            const int c0 = cursorBarIndex - (usable + 1) / 2;
            if (c0 < 0)
                first = 0;
            else if (t - c0 >= usable)
                first = c0;
            if (centred) *centred = true;
        }
        first = std::max(first, 0);
        if (slots < t - first) {
            m_viewMoved = true;
            m_shownBarCount = slots;
        } else {
            m_viewMoved = false;
            m_shownBarCount = t - first;
        }
        m_firstBar = first;
    }
    ApplyVisibleRange();
    return m_barSlots;
}

int KLineViewport::MoveBars(int delta)
{
    const int t = m_totalBars;
    if (t < 1) return m_firstBar;
    const int slots = m_barSlots;
    const int usable = slots - m_rightMarginBars;
    int b = m_firstBar + delta;
    if (delta > 0) {
        if (usable >= t - b) {
            b = t - usable;
            if (t < usable) {
                b = 0;
                m_viewMoved = false;
            }
        }
        if (b == t - usable) m_viewMoved = false;
        if (m_viewMoved && usable < t - b) m_rightOffset = slots + b - t;
    } else if (b < 0) {
        if (hooks.requestHistory) hooks.requestHistory();
        b = 0;
    } else {
        m_rightOffset = 0;
        if (delta != 0) m_viewMoved = true;
        if (usable < t - b) m_rightOffset = slots + b - t;
        if (b <= 0 && hooks.requestHistory) hooks.requestHistory();
    }
    m_shownBarCount = std::min(slots, t - b);
    if (b != m_firstBar) {
        m_firstBar = b;
        ApplyVisibleRange();
    }
    return m_firstBar;
}

void KLineViewport::ApplyVisibleRange()
{
    const bool changed = m_firstBar != m_lastAppliedFirst || m_shownBarCount != m_lastAppliedShown;
    m_lastAppliedFirst = m_firstBar;
    m_lastAppliedShown = m_shownBarCount;
    if (hooks.visibleRangeApplied) hooks.visibleRangeApplied(changed);
}

bool KLineViewport::UpdateBarRange(int totalBars, int foundFirst)
{
    const int previousTotal = m_totalBars;
    m_totalBars = totalBars;
    const int t = totalBars;
    if (t < 1) return false;
    const int slots = m_barSlots;
    const int usable = slots - m_rightMarginBars;
    const int newestAtMargin = std::max(t + m_rightMarginBars - slots, 0);
    int first = newestAtMargin;
    if (foundFirst >= 0 && m_viewMoved) {
        if (m_rightOffset > 0)
            first = std::max(t + m_rightOffset - slots, 0);
        else if (previousTotal - foundFirst > usable)
            first = foundFirst;
    }
    m_shownBarCount = std::min(slots, t - first);
    const bool changed = first != m_firstBar;
    m_firstBar = first;
    ApplyVisibleRange();
    return changed;
}

Veko::Utility::VirDate KLineViewport::GetBarRecord(const Veko::Utility::VirDate* timeAxis, int count, int index)
{
    if (!timeAxis || index < 0 || index >= count) return {};
    return timeAxis[index];
}

void KLineViewport::RememberFirstBarRecord(const Veko::Utility::VirDate* timeAxis, int count)
{
    m_firstBarRecord = GetBarRecord(timeAxis, count, m_firstBar);
}

int KLineViewport::FindCursorBarIndex(const Veko::Utility::VirDate* timeAxis, int count) const
{
    static const Veko::Utility::VirDate unset;
    if (!timeAxis || count <= 0 || CompareBarTime(m_firstBarRecord, unset) == 0) return -1;
    int low = 0, high = count - 1;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        const int order = CompareBarTime(timeAxis[mid], m_firstBarRecord);
        if (order == 0) return mid;
        if (order < 0)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return -1;
}

void KLineViewport::ComputeBarAnchors(const KLineAnchorSource& source)
{
    const KLineBarAnchor* previous = GetCursorBar();
    const int rememberedPos = previous ? previous->seriesPos : -1;
    const bool hadCursor = previous != nullptr;
    m_cursorBar = -1;
    m_visibleBars.clear();
    const int height = source.plotBottom - source.plotTop;
    if (height <= 0 || m_firstBar < 0 || m_shownBarCount <= 0 || m_barSlots <= 0) return;
    if (!source.bars || source.barCount <= 0 || !source.timeAxis || source.timeCount <= 0) return;

    const int end = std::min(source.timeCount, m_firstBar + m_shownBarCount);
    if (end <= m_firstBar) return;
    const std::size_t room = static_cast<std::size_t>(end - m_firstBar + 1);
    if (m_visibleBars.capacity() != room) {
        m_visibleBars.shrink_to_fit();
        m_visibleBars.reserve(room);
    }

    // Locals, so that the anchor stores need not reload the source.
    const double w = m_barWidth;
    const double g = m_barGap;
    const int m = source.valueCount;
    const int kind = source.outputKind;
    const int plotLeft = source.plotLeft;
    const int firstBar = m_firstBar;
    const double* const values = source.firstValues;
    // Kinds 0 and 24 read their first list directly; the others go through the general rule.
    const bool plainKind = values && (kind == 0 || kind == 24);
    int k = FindBarByTime(source.timeAxis[firstBar], source.bars, source.barCount);
    // Without a value the first anchor sits on the plot's bottom edge; later ones keep the
    // previous anchor's height.
    int y = source.plotBottom;
    const KLineViewportPixelMap pixel(source.minValue, source.maxValue, source.plotTop, source.plotBottom,
                                      source.logarithmic, source.reverse);
    m_visibleBars.resize(static_cast<std::size_t>(end - firstBar));
    KLineBarAnchor* out = m_visibleBars.data();
    for (int i = firstBar; i < end; ++i, k = k < 0 ? k : k + 1, ++out) {
        const double slot = (w + g) * (i - firstBar);
        const int left = static_cast<int>(slot + 3) + plotLeft;
        const int right = left + static_cast<int>(w);
        int x = (left + right) / 2;
        const bool ownValue = k >= 0 && k < m;
        if (plainKind && ownValue) {
            const double v = values[k];
            if (!KLineViewportIsEmpty(v))
                y = pixel(v);
            else if (kind == 0)
                y = pixel(0);
        } else if (kind == 25 && ownValue && values) {
            const double a = values[k];
            if (!KLineViewportIsEmpty(a)) {
                const double p = source.outputParam1;
                const int q = std::clamp(source.outputParam2 / 10, -100, 100);
                const int xa = plotLeft + static_cast<int>((1 - 0.1 * p) * w * 0.5 + slot + 3);
                const int xb = xa + static_cast<int>(0.1 * p * w);
                x = q == 0 ? (xa + xb) / 2 : (xa + xb + 2 * static_cast<int>((xb - xa) * q / 100)) / 2;
                const double b = source.secondValues && k < source.secondCount ? source.secondValues[k] : NAN;
                y = KLineViewportIsEmpty(b) ? pixel(a) : std::min(pixel(a), pixel(b));
            }
        } else {
            bool has = false;
            const double v = KLineViewportBarValue(source, k, i, has);
            if (has) y = pixel(v);
        }
        *out = KLineBarAnchor { x, y, left, 0, right, 0, k, i };
    }

    if (hadCursor) {
        for (std::size_t a = 0; a < m_visibleBars.size(); ++a) {
            if (m_visibleBars[a].seriesPos == rememberedPos && m_visibleBars[a].x == source.mouseX) {
                m_cursorBar = static_cast<int>(a);
                return;
            }
        }
    }
    SetCursorBarAtX(source.mouseX);
}

bool KLineViewport::UpdateValueRange(const KLineAnchorSource& source)
{
    const bool widened = source.minValue < m_rangeMin || source.maxValue > m_rangeMax;
    m_rangeMin = source.minValue;
    m_rangeMax = std::max(source.maxValue, 0.0);
    ComputeBarAnchors(source);
    return widened;
}

const KLineBarAnchor* KLineViewport::GetCursorBar() const
{
    if (m_cursorBar < 0 || m_cursorBar >= static_cast<int>(m_visibleBars.size())) return nullptr;
    return &m_visibleBars[m_cursorBar];
}

const KLineBarAnchor* KLineViewport::GetVisibleBar(int index) const
{
    if (m_visibleBars.empty()) return nullptr;
    const int last = static_cast<int>(m_visibleBars.size()) - 1;
    return &m_visibleBars[std::clamp(index, 0, last)];
}

const KLineBarAnchor* KLineViewport::GetLastVisibleBar() const
{
    return m_visibleBars.empty() ? nullptr : &m_visibleBars.back();
}

const KLineBarAnchor* KLineViewport::GetPrevCursorBar()
{
    const KLineBarAnchor* cursor = GetCursorBar();
    if (!cursor) return nullptr;
    const int place = cursor->seriesPos - m_visibleBars.front().seriesPos;
    if (place < 0 || place >= static_cast<int>(m_visibleBars.size())) return nullptr;
    m_cursorBar = std::max(place - 1, 0);
    return GetCursorBar();
}

const KLineBarAnchor* KLineViewport::GetNextCursorBar()
{
    const KLineBarAnchor* cursor = GetCursorBar();
    if (!cursor) return nullptr;
    const int count = static_cast<int>(m_visibleBars.size());
    const int place = cursor->seriesPos - m_visibleBars.front().seriesPos;
    if (place < 0 || place >= count) return nullptr;
    m_cursorBar = std::min(place + 1, count - 1);
    return GetCursorBar();
}

const KLineBarAnchor* KLineViewport::SetCursorBarAtX(int x)
{
    m_cursorBar = -1;
    if (m_visibleBars.empty()) return nullptr;
    const double half = m_barWidth / 2;
    if (x > m_visibleBars.back().x + half) return nullptr;
    for (std::size_t a = 0; a < m_visibleBars.size(); ++a) {
        if (m_visibleBars[a].x + half >= x) {
            m_cursorBar = static_cast<int>(a);
            break;
        }
    }
    return GetCursorBar();
}

KLineCursorStep KLineViewport::StepCursorBar(int direction, int mouseX, int mouseY)
{
    KLineCursorStep step;
    step.x = mouseX;
    step.y = mouseY;
    auto pointAt = [&step](const KLineBarAnchor* anchor) {
        if (!anchor) return;
        step.x = anchor->x;
        step.y = anchor->y;
    };
    const KLineBarAnchor* cursor = GetCursorBar();
    if (direction == 1) {
        step.acted = true;
        if (cursor && cursor == &m_visibleBars.front()) {
            MoveBars(-1);
            pointAt(GetCursorBar());
            step.invalidate = true;
        } else {
            pointAt(GetPrevCursorBar());
            step.redrawCursorLayers = true;
        }
        return step;
    }
    if (direction != 2 || !cursor) return step;
    step.acted = true;
    if (cursor->index == m_totalBars - 1) {
        MoveBars(m_barSlots);
        step.invalidate = true;
    } else if (cursor == &m_visibleBars.back()) {
        MoveBars(1);
        pointAt(GetCursorBar());
        step.redrawCursorLayers = true;
    } else {
        pointAt(GetNextCursorBar());
        step.redrawCursorLayers = true;
    }
    return step;
}
