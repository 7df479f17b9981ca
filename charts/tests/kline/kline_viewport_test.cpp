/*
 * Checks the zoom, scroll, range and anchor arithmetic of KLineViewport on plain numbers, without
 * a window or indicator engine. The helpers build a synthetic series, a viewport of a given bar
 * area and an anchor source over that series; the tests then write the viewport's public fields
 * directly, call a method and compare fields, anchors or hook counters. The first bar and shown
 * count must be in place before ComputeBarAnchors, and the cursor and visible-bar lookups read the
 * anchors left by the last computation. Writing a field does not recompute anything by itself, so
 * tests that move the view by hand call the computation again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "charts/element/BarSearch.h"
#include "charts/kline/KLineViewport.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_viewport_test {

using Veko::KLineBar;
using Veko::Utility::VirDate;

// Bars on consecutive minutes, closes as given.
struct Series {
    // Kept in step with the times list: entry i of both describes the same minute.
    std::vector<KLineBar> bars;
    std::vector<VirDate> times;
};

// Closes rise by one per bar, so an expected pixel height also tells which bar's close was taken.
// The defaults give 100, 101, 102 and so on.
Series MakeSeries(int count, int close = 100)
{
    Series s;
    for (int i = 0; i < count; ++i) {
        KLineBar bar;
        // Bar 1500 becomes day 2, 01:00. The day wraps after 28, so times are unique and ascending
        // only up to 28 * 1440 = 40320 bars; a longer series would repeat times and break the
        // searches by time.
        bar.DateTime = VirDate(2024, 3, 1 + i / 1440 % 28, i / 60 % 24, i % 60, 0);
        bar.Close = close + i;
        s.bars.push_back(bar);
        s.times.push_back(bar.DateTime);
    }
    return s;
}

// A viewport whose bar area is areaWidth wide (no axes shown).
KLineViewport Viewport(int areaWidth, int slots, double width = 5, double gap = 2)
{
    KLineViewport v;
    // With no axis taking space the client width is the bar area. Three pixels of it lie before
    // the first bar, which is why the tests use widths such as 703: 3 + 100 slots of pitch 7.
    v.m_clientWidth = areaWidth;
    v.m_showLeftAxis = false;
    v.m_barSlots = slots;
    v.m_barWidth = width;
    v.m_barGap = gap;
    return v;
}

// One zoom step: the slot count and remembered stops before it, the direction, and both again
// afterwards.
struct ZoomCase {
    int slots;
    std::set<int> stops;
    bool zoomIn;
    int expectSlots;
    std::set<int> expectStops;
};

TEST(KLineViewportZoom, StepsFollowTablesAndRememberedStops)
{
    // Without a usable stop the step depends on the current count: 1700 goes in by 500 but 1699 by
    // 400, and 60 goes out by 40 but 59 by 20. A remembered stop in the zoom direction wins over
    // the table, so 100 with stops 30, 50 and 200 goes in to 50 and out to 200. Both the count
    // left and the count reached are remembered, except at the minimum of 4, where the list is
    // emptied.
    const ZoomCase cases[] = {
        { 1750, {}, true, 1250, { 1250, 1750 } },
        { 1250, { 1250, 1750 }, false, 1750, { 1250, 1750 } },
        { 6, {}, true, 4, {} },
        { 4, {}, true, 4, {} },
        { 3, { 100 }, false, 9, { 4, 9 } }, // stops emptied at the minimum
        { 1700, {}, true, 1200, { 1200, 1700 } },
        { 1699, {}, true, 1299, { 1299, 1699 } },
        { 60, {}, true, 40, { 40, 60 } },
        { 59, {}, true, 39, { 39, 59 } },
        { 19, {}, true, 14, { 14, 19 } },
        { 100, { 30, 50, 200 }, true, 50, { 30, 50, 100, 200 } },
        { 100, { 30, 50, 200 }, false, 200, { 30, 50, 100, 200 } },
        { 1700, {}, false, 2700, { 1700, 2700 } },
        { 60, {}, false, 100, { 60, 100 } },
        { 59, {}, false, 79, { 59, 79 } },
        { 10, {}, false, 20, { 10, 20 } },
        { 9, {}, false, 14, { 9, 14 } },
    };
    for (const auto& c : cases) {
        // A fresh viewport for each row, because a step changes the stops that the next step would
        // use.
        KLineViewport v = Viewport(800, c.slots);
        v.m_zoomStops = c.stops;
        EXPECT_EQ(v.ZoomStep(c.zoomIn), c.expectSlots) << c.slots << (c.zoomIn ? " in" : " out");
        EXPECT_EQ(v.m_barSlots, c.expectSlots);
        EXPECT_EQ(v.m_zoomStops, c.expectStops) << c.slots;
    }
}

TEST(KLineViewportZoom, InAndOutReturnToTheSameCountAndAlwaysKeepFourBars)
{
    KLineViewport v = Viewport(4000, 1750);
    v.m_totalBars = 5000;
    v.m_firstBar = 3250;
    // This step remembers 1250 and 1750. Without that memory, zooming out from 1250 need not land
    // on 1750 again, since the table steps for in and out differ.
    v.ZoomStep(true);
    EXPECT_EQ(v.m_barSlots, 1250);
    v.ZoomStep(false);
    EXPECT_EQ(v.m_barSlots, 1750);
    // Far more steps than needed, so the later ones run at the minimum and must leave both the
    // count and the empty stop list alone.
    for (int i = 0; i < 30; ++i) v.ZoomStep(true);
    EXPECT_EQ(v.m_barSlots, 4);
    EXPECT_TRUE(v.m_zoomStops.empty());
    // However narrow the view gets, it must stay inside the 5000 bars: no negative first bar and
    // no shown bar past the end.
    EXPECT_GE(v.m_firstBar, 0);
    EXPECT_LE(v.m_firstBar + v.m_shownBarCount, 5000);
}

TEST(KLineViewportZoom, ViewThatShowedTheNewestBarKeepsShowingIt)
{
    // 1000 bars, 100 slots showing 900..999.
    KLineViewport v = Viewport(703, 100);
    v.m_totalBars = 1000;
    v.m_firstBar = 900;
    v.m_shownBarCount = 100;
    v.ZoomStep(true); // 60 slots
    EXPECT_EQ(v.m_barSlots, 60);
    // The slots before the right margin end exactly at the newest bar. With 60 slots and no margin
    // bars that puts the first bar at 940.
    EXPECT_EQ(v.m_firstBar + v.m_barSlots - v.m_rightMarginBars, 1000);
    v.ZoomStep(false); // back to 100
    EXPECT_EQ(v.m_barSlots, 100);
    EXPECT_EQ(v.m_firstBar, 900);
    // Following the newest bar by zooming does not count as the user having moved the view, so
    // later bars may still pull it along.
    EXPECT_FALSE(v.m_viewMoved);
    EXPECT_EQ(v.m_shownBarCount, 100);
}

TEST(KLineViewportZoom, CrosshairCentresTheViewOnTheCursorBar)
{
    KLineViewport v = Viewport(703, 100);
    v.m_totalBars = 1000;
    v.m_firstBar = 400;
    v.m_crosshairOn = true;
    bool centred = false;
    // Half of the 60 new slots goes before the cursor bar: 450 - 30 = 420.
    v.ZoomStep(true, 450, &centred); // 60 usable slots
    EXPECT_TRUE(centred);
    EXPECT_EQ(v.m_firstBar, 450 - 30);
    // Back at 100 slots, centring on bar 10 would start at 10 - 50 = -40, so the first bar is held
    // at 0.
    v.ZoomStep(false, 10, &centred);
    EXPECT_EQ(v.m_firstBar, 0);
}

TEST(KLineViewportZoom, InAndOutGateOnBarsBusySubscriberAndAllShown)
{
    int deferred = 0, dropped = 0, history = 0;
    // The counters are captured by reference, so they must outlive each viewport that is hooked
    // here. Every viewport needs its own call, as the hooks belong to the object.
    auto hook = [&](KLineViewport& v) {
        v.hooks.deferZoomIn = [&] { ++deferred; };
        v.hooks.dropDeferredZoom = [&] { ++dropped; };
        v.hooks.requestHistory = [&] { ++history; };
    };
    KLineViewport empty = Viewport(703, 100);
    hook(empty);
    // With no bars loaded both directions are ignored and the slot count stays as it was.
    empty.ZoomIn(false);
    empty.ZoomOut(false);
    EXPECT_EQ(empty.m_barSlots, 100);

    KLineViewport busy = Viewport(703, 100);
    hook(busy);
    busy.m_totalBars = 500;
    busy.m_firstBar = 400;
    // While the subscriber is busy no slots change. Zooming in is handed to the defer hook for
    // later, whereas zooming out drops a deferred zoom instead of queueing one.
    busy.ZoomIn(true);
    busy.ZoomOut(true);
    EXPECT_EQ(busy.m_barSlots, 100);
    EXPECT_EQ(deferred, 1);
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(history, 0);

    // Everything shown and the configured width still wider: only history is asked for.
    KLineViewport all = Viewport(703, 100, 3, 2);
    hook(all);
    // 50 bars fit in 100 slots from bar 0, so there is nothing further to reveal by zooming out.
    all.m_totalBars = 50;
    all.m_firstBar = 0;
    all.m_configuredBarWidth = 7;
    all.ZoomOut(false);
    EXPECT_EQ(history, 1);
    EXPECT_EQ(all.m_barSlots, 100);
    // With this flag the same call still asks for history but also steps the slots, from 100 to
    // 150.
    all.m_compressWhenAllShown = true;
    all.ZoomOut(false);
    EXPECT_EQ(history, 2);
    EXPECT_EQ(all.m_barSlots, 150);
}

// One fit: the area, slots, starting width and share of the pitch meant for the gap, then the
// width and gap that must result.
struct FitCase {
    int areaWidth;
    int slots;
    double startWidth;
    double gapFraction;
    double expectWidth;
    double expectGap;
};

TEST(KLineViewportGeometry, FitBarWidthGivesOddWidthsAndAPitchOfAtLeastOnePixel)
{
    // The pitch is the area less 3 px divided by the slots. The first row gives (103 - 3) / 10 =
    // 10, of which a quarter is gap. Making an even width odd takes the extra from the gap, so
    // width and gap still add up to the pitch: 9 + 2 = 11 in the second row.
    const FitCase cases[] = {
        { 103, 10, 5, 0.25, 7.5, 2.5 },  // pitch 10: int(7.5) is odd
        { 113, 10, 5, 0.25, 9, 2 },      // pitch 11: int(8.25) even -> 9
        { 53, 10, 5, 0.1, 3, 2 },        // pitch 5: gap at least 2
        { 23, 10, 5, 0.25, 1, 1 },       // pitch 2: thin bars
        { 103, 10, 0, 0.25, 1, 9 },      // no width yet
        { 1, 10, 5, 0.25, 1, 0 },        // 1-pixel window
        { 3, 130, 5, 0.25, 1, 0 },       // no bar area at all
        { 20003, 20000, 5, 0.25, 1, 0 }, // 20,000 bars
    };
    for (const auto& c : cases) {
        KLineViewport v = Viewport(c.areaWidth, c.slots, c.startWidth);
        v.m_gapFraction = c.gapFraction;
        v.FitBarWidth();
        EXPECT_DOUBLE_EQ(v.m_barWidth, c.expectWidth) << c.areaWidth << "/" << c.slots;
        EXPECT_DOUBLE_EQ(v.m_barGap, c.expectGap) << c.areaWidth << "/" << c.slots;
        // A pitch below one pixel would put several bars on the same column and make divisions by
        // the pitch blow up, so this holds even for an area of 3 px and 130 slots.
        EXPECT_GE(v.m_barWidth + v.m_barGap, 1);
    }
    // Zero slots leave no pitch to divide by, so the width and gap keep their old values.
    KLineViewport none = Viewport(103, 0, 5, 2);
    none.FitBarWidth();
    EXPECT_EQ(none.m_barWidth, 5);
    EXPECT_EQ(none.m_barGap, 2);
}

TEST(KLineViewportGeometry, BarAreaLessShownAxesAndRightMargin)
{
    KLineViewport v;
    v.m_clientWidth = 800;
    v.m_leftAxisWidth = 60;
    v.m_rightAxisWidth = 50;
    v.m_showLeftAxis = true;
    v.m_showRightAxis = true;
    // 800 - 60 - 50 = 690.
    EXPECT_EQ(v.GetBarAreaWidth(), 690);
    // Hiding the value axes overrides both show flags, and the full client width comes back
    // without the flags being changed.
    v.m_hideValueAxes = true;
    EXPECT_EQ(v.GetBarAreaWidth(), 800);
    v.m_hideValueAxes = false;
    // The axes need 110 px, more than the client has; the area is then 0 and not -70.
    v.m_clientWidth = 40;
    EXPECT_EQ(v.GetBarAreaWidth(), 0);

    KLineViewport m = Viewport(700, 100, 5, 2);
    m.m_rightMarginRatio = 0.1;
    m.UpdateRightMargin();
    EXPECT_EQ(m.m_rightMarginBars, 10);
    // A ratio that is not a number, like a pitch of zero further down, must end as a margin of 0,
    // since converting a non-finite result to int is undefined.
    m.m_rightMarginRatio = NAN;
    m.UpdateRightMargin();
    EXPECT_EQ(m.m_rightMarginBars, 0);
    m.m_rightMarginRatio = 0.1;
    m.m_barWidth = 0;
    m.m_barGap = 0;
    m.UpdateRightMargin();
    EXPECT_EQ(m.m_rightMarginBars, 0);
}

TEST(KLineViewportScroll, MovePastOldestStopsAtZeroAndAsksForHistoryOnce)
{
    KLineViewport v = Viewport(703, 80);
    int history = 0, applied = 0;
    v.hooks.requestHistory = [&] { ++history; };
    v.hooks.visibleRangeApplied = [&](bool) { ++applied; };
    v.m_totalBars = 100;
    v.m_firstBar = 10;
    // 10 - 50 is held at 0, and the return value is the first bar actually reached. Hitting the
    // oldest bar is what triggers the history request, and the range is applied just once for the
    // whole move.
    EXPECT_EQ(v.MoveBars(-50), 0);
    EXPECT_EQ(history, 1);
    EXPECT_EQ(applied, 1);
    // From bar 0 the 80 slots are full, as 100 bars are available.
    EXPECT_EQ(v.m_shownBarCount, 80);
}

TEST(KLineViewportScroll, MovesWithinTheSeries)
{
    struct Case {
        int first;
        int delta;
        bool moved;
        int expectFirst;
        bool expectMoved;
        int expectShown;
        int expectHistory;
    };
    // 100 bars, 80 slots, 8 of them the right margin: the newest view starts at 28.
    const Case cases[] = {
        { 28, -10, false, 18, true, 80, 0 },
        { 18, 5, true, 23, true, 77, 0 },
        { 18, 50, true, 28, false, 72, 0 },
        { 10, -10, false, 0, true, 80, 1 },
        { 28, 0, false, 28, false, 72, 0 },
    };
    for (const auto& c : cases) {
        KLineViewport v = Viewport(703, 80);
        int history = 0;
        v.hooks.requestHistory = [&] { ++history; };
        v.m_rightMarginBars = 8;
        v.m_totalBars = 100;
        v.m_firstBar = c.first;
        v.m_viewMoved = c.moved;
        EXPECT_EQ(v.MoveBars(c.delta), c.expectFirst) << c.first << "+" << c.delta;
        EXPECT_EQ(v.m_viewMoved, c.expectMoved) << c.first << "+" << c.delta;
        EXPECT_EQ(v.m_shownBarCount, c.expectShown) << c.first << "+" << c.delta;
        EXPECT_EQ(history, c.expectHistory) << c.first << "+" << c.delta;
    }
    KLineViewport empty = Viewport(703, 80);
    // With no series there is no first bar, and -1 is returned in either direction.
    EXPECT_EQ(empty.MoveBars(-5), -1);
    EXPECT_EQ(empty.MoveBars(5), -1);
}

TEST(KLineViewportRange, NewSeriesPlacesTheNewestBarAtTheRightMargin)
{
    // The found value is where the old first bar sits in the new series, or -1 when it is not
    // there.
    struct Case {
        int previousTotal;
        int first;
        bool moved;
        int rightOffset;
        int total;
        int found;
        int expectFirst;
        int expectShown;
    };
    // An unmoved view starts at total - 72, the 80 slots less the margin of 8: 100 gives 28, 110
    // gives 38, and 50 is held at 0. A right offset of 5 replaces the margin, so 110 - (80 - 5) =
    // 35. A moved view stays on its old bar only if it ended before the newest one: 10 + 80 is
    // short of 100, while 30 already reached it.
    const Case cases[] = {
        { 0, -1, false, 0, 100, -1, 28, 72 },
        { 0, -1, false, 0, 50, -1, 0, 50 },
        { 100, 10, true, 0, 101, 10, 10, 80 },  // moved far back: stays
        { 100, 30, true, 0, 101, 30, 29, 72 },  // near the newest: follows it
        { 100, 20, true, 5, 110, 20, 35, 75 },  // keeps 5 slots right of the newest
        { 100, 20, false, 0, 110, 20, 38, 72 }, // not moved
    };
    for (const auto& c : cases) {
        KLineViewport v = Viewport(703, 80);
        v.m_rightMarginBars = 8;
        v.m_totalBars = c.previousTotal;
        v.m_firstBar = c.first;
        v.m_viewMoved = c.moved;
        v.m_rightOffset = c.rightOffset;
        v.UpdateBarRange(c.total, c.found);
        EXPECT_EQ(v.m_firstBar, c.expectFirst) << c.total << " found " << c.found;
        EXPECT_EQ(v.m_shownBarCount, c.expectShown) << c.total << " found " << c.found;
    }
    KLineViewport none = Viewport(703, 80);
    // An empty series reports no range and leaves the first bar at -1, the mark for no view.
    EXPECT_FALSE(none.UpdateBarRange(0, -1));
    EXPECT_EQ(none.m_firstBar, -1);
}

TEST(KLineViewportRange, ApplyTellsWhetherTheRangeChanged)
{
    KLineViewport v = Viewport(703, 80);
    std::vector<bool> calls;
    v.hooks.visibleRangeApplied = [&](bool changed) { calls.push_back(changed); };
    // The update applies the range itself, which is the first call recorded. The hook also runs
    // when nothing changed and then passes false, so a listener must look at the flag.
    v.UpdateBarRange(100, -1);
    v.ApplyVisibleRange();
    v.m_firstBar = 5;
    v.ApplyVisibleRange();
    EXPECT_EQ(calls, (std::vector<bool> { true, false, true }));
}

// A plot 100 px high from y 10 to 110, left at 50, values 100..200.
KLineAnchorSource Source(const Series& s)
{
    KLineAnchorSource src;
    src.plotLeft = 50;
    src.plotTop = 10;
    src.plotBottom = 110;
    src.minValue = 100;
    src.maxValue = 200;
    src.bars = s.bars.data();
    src.barCount = static_cast<int>(s.bars.size());
    src.timeAxis = s.times.data();
    src.timeCount = static_cast<int>(s.times.size());
    return src;
}

KLineViewport Shown(int first, int shown, int slots = 80)
{
    // Width 5 plus gap 2 gives a pitch of 7, so the bar in slot a starts at the plot's left + 3 +
    // 7a.
    KLineViewport v = Viewport(703, slots, 5, 2);
    v.m_firstBar = first;
    v.m_shownBarCount = shown;
    return v;
}

TEST(KLineViewportAnchors, GeometryAndCloseWithoutIndicatorOutput)
{
    const Series s = MakeSeries(10);
    KLineViewport v = Shown(2, 5);
    v.ComputeBarAnchors(Source(s));
    ASSERT_EQ(v.Anchors().size(), 5u);
    for (int a = 0; a < 5; ++a) {
        const KLineBarAnchor& at = v.Anchors()[a];
        EXPECT_EQ(at.left, 50 + 3 + 7 * a);
        EXPECT_EQ(at.right, at.left + 5);
        // Integer halves are cut off: the first bar runs from 53 to 58, so its centre is 111 / 2 =
        // 55.
        EXPECT_EQ(at.x, (at.left + at.right) / 2);
        EXPECT_EQ(at.index, 2 + a);
        EXPECT_EQ(at.seriesPos, 2 + a);
        // The nearest search gives the bar before an exact match: close 101 + a.
        EXPECT_EQ(at.y, 110 - (1 + a));
    }
}

TEST(KLineViewportAnchors, ValuesByOutputKind)
{
    const Series s = MakeSeries(6);
    const double nan = NAN;
    struct Case {
        int kind;
        std::vector<double> first;
        std::vector<double> second;
        std::vector<int> expectY;
    };
    // Each row gives three values for six bars, so the last three always fall back to closes: 102,
    // 103 and 104 at 108, 107 and 106. For kinds 12 and 17 the third block starts at twice the
    // value count, index 6 here; kind 17's second list ends before it, so its bars stay on the
    // bottom edge.
    const Case cases[] = {
        // Kind 0: an empty value counts as 0 (far below the range).
        { 0, { 150, nan, 200 }, {}, { 60, 110 + 100, 10, 108, 107, 106 } },
        // Kind 24: an empty value keeps the previous height; past the output the closes.
        { 24, { 150, nan, 120 }, {}, { 60, 60, 90, 108, 107, 106 } },
        // Kinds 12 and 17 read the third block of the second list.
        { 12, { 0, 0, 0 }, { 0, 0, 0, 0, 0, 0, 150, 175, nan }, { 60, 35, 35, 108, 107, 106 } },
        { 17, { 0, 0, 0 }, { 0, 0, 0 }, { 110, 110, 110, 108, 107, 106 } },
        // Other kinds have no value of their own.
        { 3, { 150, 150, 150 }, {}, { 110, 110, 110, 108, 107, 106 } },
    };
    for (const auto& c : cases) {
        KLineViewport v = Shown(0, 6);
        KLineAnchorSource src = Source(s);
        src.outputKind = c.kind;
        src.firstValues = c.first.data();
        src.valueCount = static_cast<int>(c.first.size());
        // An explicit null stands for no second list, because data() of an empty vector may or may
        // not be null.
        src.secondValues = c.second.empty() ? nullptr : c.second.data();
        src.secondCount = static_cast<int>(c.second.size());
        v.ComputeBarAnchors(src);
        ASSERT_EQ(v.Anchors().size(), 6u) << c.kind;
        for (int a = 0; a < 6; ++a) EXPECT_EQ(v.Anchors()[a].y, c.expectY[a]) << "kind " << c.kind << " bar " << a;
    }
}

TEST(KLineViewportAnchors, KindTwentyFiveNarrowsTheBarAndTakesTheUpperValue)
{
    const Series s = MakeSeries(3);
    const double nan = NAN;
    const std::vector<double> first { 120, 180, nan };
    const std::vector<double> second { 160, 130, 150 };
    struct Case {
        double p;
        int q;
        std::vector<int> expectX;
    };
    // w 5, g 2, plot left 50. p 4: xa = 50 + int(0.6 * 2.5 + 7i + 3) = 54 + 7i, xb = xa + 2. The
    // empty third value keeps the plain centre 69.
    const Case cases[] = {
        { 4, 0, { 55, 62, 69 } },
        { 4, 500, { 56, 63, 69 } },   // q 50 -> shifted by int(2 * 0.5) = 1
        { 4, -5000, { 53, 60, 69 } }, // q clamped to -100
        { 10, 0, { 55, 62, 69 } },
    };
    for (const auto& c : cases) {
        KLineViewport v = Shown(0, 3);
        KLineAnchorSource src = Source(s);
        src.outputKind = 25;
        src.firstValues = first.data();
        src.secondValues = second.data();
        src.valueCount = 3;
        src.secondCount = 3;
        src.outputParam1 = c.p;
        src.outputParam2 = c.q;
        v.ComputeBarAnchors(src);
        ASSERT_EQ(v.Anchors().size(), 3u);
        for (int a = 0; a < 3; ++a) EXPECT_EQ(v.Anchors()[a].x, c.expectX[a]) << c.p << "/" << c.q << " bar " << a;
        // The larger of the two values sets the height: 160 gives 50, and 180 gives 30 although it
        // comes from the first list.
        EXPECT_EQ(v.Anchors()[0].y, 50);
        EXPECT_EQ(v.Anchors()[1].y, 30);
        EXPECT_EQ(v.Anchors()[2].y, 30); // empty: previous height, plain centre
    }
}

TEST(KLineViewportAnchors, UnusableRangesGiveFinitePixelsInsideThePlot)
{
    struct Case {
        double value, minValue, maxValue;
        bool log, reverse;
        int expect;
    };
    const double big = 1.7976931348623157e308;
    // A range that cannot be scaled gives the plot's middle, 60. In log mode a value without a
    // logarithm goes to the bottom edge, even when reversed. Reversing measures from the top: 175
    // is 75 px below 10, hence 85. A huge value is limited to 1000000000 px from the edge, so the
    // result still fits an int, though it lies far outside the plot.
    const Case cases[] = {
        { 150, 150, 150, false, false, 60 },          // flat
        { 150, big, -big, false, false, 60 },         // empty layer sentinels
        { 150, -big, big, false, false, 60 },         // infinite span
        { 0, 1, 1000, true, false, 110 },             // log of 0
        { -5, 1, 1000, true, true, 110 },             // log of a negative value
        { 100, 0, 1000, true, false, 60 },            // range reaching 0
        { 100, 10, 1000, true, false, 60 },           // log midpoint
        { 100, 10, 1000, true, true, 60 },
        { 150, 100, 200, false, true, 60 },
        { 175, 100, 200, false, true, 85 },
        { INT_MAX * 1.0, 0, 1, false, false, 110 - 1000000000 },
        { NAN, 100, 200, false, false, 60 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(KLineViewport::ValuePixel(c.value, c.minValue, c.maxValue, 10, 110, c.log, c.reverse), c.expect)
            << c.value << " in " << c.minValue << ".." << c.maxValue;
}

TEST(KLineViewportAnchors, FirstAnchorWithoutValueSitsOnTheBottomEdge)
{
    Series s = MakeSeries(4);
    // Times unknown to the bar list: no close to be found.
    Series other = MakeSeries(4);
    for (auto& t : other.times) t = VirDate(2030, 1, 1, 0, 0, 0);
    KLineAnchorSource src = Source(s);
    src.timeAxis = other.times.data();
    // The time axis still has four entries here; the missing bar list alone is enough to give no
    // anchors.
    src.barCount = 0;
    KLineViewport v = Shown(0, 4);
    v.ComputeBarAnchors(src);
    EXPECT_TRUE(v.Anchors().empty()); // no bars at all: nothing to anchor

    src.barCount = 4;
    src.outputKind = 24;
    const std::vector<double> values { NAN, 150 };
    src.firstValues = values.data();
    src.valueCount = 2;
    src.timeAxis = s.times.data();
    v.ComputeBarAnchors(src);
    ASSERT_EQ(v.Anchors().size(), 4u);
    // The empty value would repeat the previous height, but the first bar has none, so it starts
    // at the bottom edge.
    EXPECT_EQ(v.Anchors()[0].y, 110);
    EXPECT_EQ(v.Anchors()[1].y, 60);
}

TEST(KLineViewportAnchors, NothingWithoutPlotHeightRangeOrSeries)
{
    const Series s = MakeSeries(5);
    struct Case {
        int first, shown, slots, top, bottom;
    };
    // In turn: no first bar, nothing shown, no slots, a plot of zero height, an upside-down plot,
    // and a first bar just past the end of a five-bar series.
    const Case cases[] = {
        { -1, 5, 80, 10, 110 }, { 0, 0, 80, 10, 110 }, { 0, 5, 0, 10, 110 },
        { 0, 5, 80, 110, 110 }, { 0, 5, 80, 120, 110 }, { 5, 5, 80, 10, 110 },
    };
    for (const auto& c : cases) {
        KLineViewport v = Shown(c.first, c.shown, c.slots);
        KLineAnchorSource src = Source(s);
        src.plotTop = c.top;
        src.plotBottom = c.bottom;
        v.ComputeBarAnchors(src);
        EXPECT_TRUE(v.Anchors().empty()) << c.first << "/" << c.shown << "/" << c.slots << "/" << c.top;
        // Callers must expect null from these lookups whenever there are no anchors.
        EXPECT_EQ(v.GetCursorBar(), nullptr);
        EXPECT_EQ(v.GetVisibleBar(0), nullptr);
        EXPECT_EQ(v.GetLastVisibleBar(), nullptr);
    }
}

TEST(KLineViewportAnchors, FirstBarMissingFromTheSeriesUsesNearestCloses)
{
    Series s = MakeSeries(5);
    Series axis = s;
    axis.times[1] = VirDate(2024, 3, 1, 0, 0, 30); // between bars 0 and 1
    KLineAnchorSource src = Source(s);
    src.timeAxis = axis.times.data();
    src.outputKind = 24;
    const std::vector<double> values { 190, 190, 190, 190, 190 };
    src.firstValues = values.data();
    src.valueCount = 5;
    KLineViewport v = Shown(1, 3);
    v.ComputeBarAnchors(src);
    ASSERT_EQ(v.Anchors().size(), 3u);
    for (const auto& a : v.Anchors()) {
        // Only the first shown time is missing from the bars, yet all three anchors lose their
        // series position: a failed match at the start of the view holds for the whole view.
        EXPECT_EQ(a.seriesPos, -1);
        EXPECT_GE(a.y, 10);
        EXPECT_LE(a.y, 110);
    }
}

TEST(KLineViewportCursor, CursorBarFollowsTheMouseAndSteps)
{
    const Series s = MakeSeries(10);
    KLineViewport v = Shown(0, 10);
    KLineAnchorSource src = Source(s);
    src.mouseX = 0;
    v.ComputeBarAnchors(src);
    // Centres at 55, 62, ..., 118; half a width 2.5.
    struct Case {
        int x;
        int expectIndex;
    };
    // The cursor takes the first bar whose centre plus 2.5 reaches x, so a gap belongs to the bar
    // on its right: 57 is within 57.5 and gives bar 0, 58 gives bar 1. Everything left of the
    // first bar gives bar 0, but past 120.5 there is no bar.
    const Case cases[] = { { 0, 0 }, { 57, 0 }, { 58, 1 }, { 118, 9 }, { 120, 9 }, { 121, -1 } };
    for (const auto& c : cases) {
        const KLineBarAnchor* at = v.SetCursorBarAtX(c.x);
        EXPECT_EQ(at ? at->index : -1, c.expectIndex) << c.x;
    }
    v.SetCursorBarAtX(58);
    EXPECT_EQ(v.GetPrevCursorBar()->index, 0);
    // Asked again, the answer must stay at the first bar and not run off the front; the same holds
    // for the last bar below.
    EXPECT_EQ(v.GetPrevCursorBar()->index, 0);
    v.SetCursorBarAtX(111);
    EXPECT_EQ(v.GetNextCursorBar()->index, 9);
    EXPECT_EQ(v.GetNextCursorBar()->index, 9);
    v.ClearCursorBar();
    EXPECT_EQ(v.GetNextCursorBar(), nullptr);
    EXPECT_EQ(v.GetPrevCursorBar(), nullptr);

    // Positions outside the shown bars are held to the first or last one.
    EXPECT_EQ(v.GetVisibleBar(-3)->index, 0);
    EXPECT_EQ(v.GetVisibleBar(4)->index, 4);
    EXPECT_EQ(v.GetVisibleBar(10)->index, 9);
    EXPECT_EQ(v.GetLastVisibleBar()->index, 9);
}

TEST(KLineViewportCursor, RecomputeKeepsTheCursorBarUnderTheMouse)
{
    const Series s = MakeSeries(10);
    KLineViewport v = Shown(0, 10);
    KLineAnchorSource src = Source(s);
    src.mouseX = 62;
    v.ComputeBarAnchors(src);
    ASSERT_NE(v.GetCursorBar(), nullptr);
    EXPECT_EQ(v.GetCursorBar()->index, 1);
    // Scrolled by one: the mouse now meets the next bar.
    v.m_firstBar = 1;
    v.m_shownBarCount = 9;
    v.ComputeBarAnchors(src);
    ASSERT_NE(v.GetCursorBar(), nullptr);
    EXPECT_EQ(v.GetCursorBar()->index, 2);
}

TEST(KLineViewportAnchors, ManyBarsAndExtremePrices)
{
    // The closes end at INT_MAX - 10001, so building them does not overflow, while a range of 0 to
    // 1 pushes their pixels far beyond the plot.
    const Series s = MakeSeries(20000, INT_MAX - 30000);
    KLineViewport v = Viewport(20003, 20000);
    v.FitBarWidth();
    v.m_firstBar = 0;
    v.m_shownBarCount = 20000;
    KLineAnchorSource src = Source(s);
    src.minValue = 0;
    src.maxValue = 1;
    v.ComputeBarAnchors(src);
    ASSERT_EQ(v.Anchors().size(), 20000u);
    EXPECT_EQ(v.Anchors().back().index, 19999);
    EXPECT_LT(v.Anchors().back().y, 0);
    v.ResetView();
    EXPECT_TRUE(v.Anchors().empty());
    EXPECT_EQ(v.m_firstBar, -1);
    // The reset drops the anchors and the first bar but leaves the shown count, so that count
    // alone does not tell whether there is a view.
    EXPECT_EQ(v.m_shownBarCount, 20000);
}

} // namespace kline_viewport_test

namespace kline_viewport_test {

TEST(KLineViewportRange, FirstBarRecordIsFoundAgainOnAChangedAxis)
{
    const Series s = MakeSeries(50);
    KLineViewport v = Viewport(703, 20);
    v.m_firstBar = 30;
    // Stores the time of bar 30, not its index, so the bar can be found again after the axis has
    // changed.
    v.RememberFirstBarRecord(s.times.data(), 50);
    EXPECT_EQ(CompareBarTime(v.FirstBarRecord(), s.times[30]), 0);

    // Ten older bars loaded in front: the same bar now sits at 40.
    std::vector<VirDate> grown;
    for (int i = 0; i < 10; ++i) grown.push_back(VirDate(2024, 2, 1, 0, i, 0));
    grown.insert(grown.end(), s.times.begin(), s.times.end());
    std::vector<VirDate> missing = s.times;
    // With that very bar removed the search gives -1; it does not settle for a neighbour.
    missing.erase(missing.begin() + 30);
    struct Case {
        const std::vector<VirDate>* axis;
        int expect;
    };
    const std::vector<VirDate> empty;
    const Case cases[] = { { &s.times, 30 }, { &grown, 40 }, { &missing, -1 }, { &empty, -1 } };
    for (const auto& c : cases)
        EXPECT_EQ(v.FindCursorBarIndex(c.axis->data(), static_cast<int>(c.axis->size())), c.expect);

    // Outside the axis the record is all zero, and a zero record is never searched for.
    v.m_firstBar = 50;
    v.RememberFirstBarRecord(s.times.data(), 50);
    EXPECT_EQ(CompareBarTime(v.FirstBarRecord(), VirDate()), 0);
    EXPECT_EQ(v.FindCursorBarIndex(s.times.data(), 50), -1);
    v.m_firstBar = 5;
    v.RememberFirstBarRecord(s.times.data(), 50);
    // The reset must also forget the record, or a new series could be entered at the old one's
    // bar.
    v.ResetView();
    EXPECT_EQ(v.FindCursorBarIndex(s.times.data(), 50), -1);
    EXPECT_EQ(CompareBarTime(KLineViewport::GetBarRecord(s.times.data(), 50, -1), VirDate()), 0);
    EXPECT_EQ(CompareBarTime(KLineViewport::GetBarRecord(nullptr, 0, 0), VirDate()), 0);
}

} // namespace kline_viewport_test

namespace kline_viewport_test {

// 30 bars, 10 shown from bar 10; the anchors follow every applied range like the window's.
struct StepFixture {
    // Declaration order matters: the source is initialised from pointers into the series, so the
    // series has to be built first.
    Series s = MakeSeries(30);
    KLineViewport v = Viewport(703, 10);
    KLineAnchorSource src = Source(s);

    explicit StepFixture(int mouseX)
    {
        src.mouseX = mouseX;
        v.m_totalBars = 30;
        v.m_firstBar = 10;
        v.m_shownBarCount = 10;
        v.m_viewMoved = true;
        // The hook captures this object, and the source points into its series, so a copied
        // fixture would still work on the original's data.
        v.hooks.visibleRangeApplied = [this](bool) { v.ComputeBarAnchors(src); };
        v.ComputeBarAnchors(src);
    }
};

TEST(KLineViewportCursor, StepsMoveTheCursorBarAndScrollAtTheEdges)
{
    struct Case {
        int mouseX;
        int direction;
        bool acted;
        bool invalidate;
        int expectFirst;
        int expectCursorIndex;
    };
    // Centres at 55 + 7a: bar 10 at 55, bar 14 at 83, bar 19 at 118.
    const Case cases[] = {
        { 83, 1, true, false, 10, 13 },
        { 83, 2, true, false, 10, 15 },
        { 55, 1, true, true, 9, 9 },   // first shown bar: one bar back
        { 118, 2, true, false, 11, 20 }, // last shown bar: one bar forward
        { 83, 3, false, false, 10, 14 },
        { 500, 2, false, false, 10, -1 }, // no cursor bar
    };
    for (const auto& c : cases) {
        StepFixture f(c.mouseX);
        const KLineCursorStep step = f.v.StepCursorBar(c.direction, c.mouseX, 40);
        EXPECT_EQ(step.acted, c.acted) << c.mouseX << " dir " << c.direction;
        EXPECT_EQ(step.invalidate, c.invalidate) << c.mouseX << " dir " << c.direction;
        EXPECT_EQ(f.v.m_firstBar, c.expectFirst) << c.mouseX << " dir " << c.direction;
        const KLineBarAnchor* cursor = f.v.GetCursorBar();
        EXPECT_EQ(cursor ? cursor->index : -1, c.expectCursorIndex) << c.mouseX << " dir " << c.direction;
        // The returned point must be the new cursor bar's own, read after any scroll has
        // recomputed the anchors.
        if (cursor && c.acted) {
            EXPECT_EQ(step.x, cursor->x);
            EXPECT_EQ(step.y, cursor->y);
        }
    }
}

TEST(KLineViewportCursor, ForwardFromTheNewestBarJumpsAPage)
{
    StepFixture f(118);
    f.v.m_firstBar = 20;
    // The hook runs only when a range is applied, so after setting the first bar by hand the
    // anchors have to be rebuilt here.
    f.v.ComputeBarAnchors(f.src);
    ASSERT_EQ(f.v.GetCursorBar()->index, 29);
    const KLineCursorStep step = f.v.StepCursorBar(2, 118, 40);
    EXPECT_TRUE(step.invalidate);
    EXPECT_EQ(step.x, 118);
    // Bars 20 to 29 already fill the 10 slots to the end of the series, so the view cannot go
    // further and the cursor stays at 118.
    EXPECT_EQ(f.v.m_firstBar, 20);
}

} // namespace kline_viewport_test

namespace kline_viewport_test {

TEST(KLineViewportAnchors, ValueRangeTellsWhenItWidens)
{
    const Series s = MakeSeries(10);
    KLineViewport v = Shown(0, 10);
    struct Case {
        double minValue, maxValue;
        bool widened;
    };
    // The rows share one viewport and depend on their order: each range is compared with the one
    // just before it, which is replaced even when the answer is false. After -50 to -10 the
    // remembered maximum is 0, so -5 does not widen the range but 1 does.
    const Case cases[] = {
        { 100, 200, true },   // first range
        { 110, 190, false },  // inside
        { 105, 195, true },   // beyond the last one, though inside the first
        { 90, 150, true },    // lower
        { 95, 160, true },    // higher
        { -50, -10, true },   // below zero: the maximum is kept at 0
        { -40, -5, false },
        { -40, 1, true },
    };
    for (const auto& c : cases) {
        KLineAnchorSource src = Source(s);
        src.minValue = c.minValue;
        src.maxValue = c.maxValue;
        EXPECT_EQ(v.UpdateValueRange(src), c.widened) << c.minValue << ".." << c.maxValue;
        // The anchors are rebuilt on every call, whether or not the range has widened.
        EXPECT_EQ(v.Anchors().size(), 10u);
    }
}

} // namespace kline_viewport_test
