// The indicator pane's kept picture: a live minute that redraws only the pane's latest columns
// gives the picture a full drawing gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "charts/component/WndMsgAgent.h"
#include "charts/layers/EnginePeriods.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendOwnerI.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/GraphIndex.h"
#include "charts/trendindex/IndexPaneCache.h"
#include "charts/trendindex/SubIndexGraph.h"
#include "qrcalc/CalcInterface.h"
#include "testing/FormulaCatalogue.h"
#include "testing/RecordingQuoteSubscribeSvc.h"
#include "trend_world.h"
#include "veko_test_path.h"

namespace trend_pane_cache_test {

using trendtest::TrendWorld;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

// Answers two days whatever is passed to SetDayCount, in step with the SetDayCount(2) that SetUp
// gives the chart. The window handle is empty, so no test here can lean on a content window.
class CacheOwner : public TrendOwnerI {
public:
    int GetDayCount() override { return 2; }
    void SetDayCount(int) override {}
    Handle<Veko::Interface::ContentWindowI> GetContentWindow() override { return {}; }
};

// Two days of rb2705 with a MACD pane on a 800 x 500 chart.
class TrendPaneCacheTest : public testing::Test, public TrendWorld {
protected:
    void SetUp() override
    {
        GetWndMsgAgent();
        GetUIPropertyMgr();
        const std::string index = vekotest::Path("charts_trendindex_tests", "QRCALC_INDEX_DIR");
        ASSERT_TRUE(chartstest::LoadFormulaCatalogue(index, "/nonexistent"));
        world.stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
        advance->refPrices[rb] = 3500;
        // Yesterday's minutes go under a key that carries the date, today's under the key without
        // one. LiveMinute and the strip test edit the series under the dateless key, so yesterday
        // stays as it was.
        quotes->Series(quotes->TrendKey(rb, L"20261229"), Wave(Yesterday));
        quotes->Series(quotes->TrendKey(rb), Wave(Today));
        chart = std::make_unique<CTrendGraph>(&element);
        chart->SetOwner(&owner);
        chart->Initialize();
        chart->SetPos(0, 0, 800, 500);
        ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
        chart->SetViewCount(3);
        ASSERT_FALSE(chart->m_subIndex->m_panes.empty());
        chart->m_subIndex->m_panes[0]->m_indicatorName = L"MACD";
        chart->RebuildIndicators();
        chart->SetDayCount(2);
        target = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(target, 800, 500);
        old = SelectObject(target, bitmap);
    }
    void TearDown() override
    {
        // The chart is told of its end while it still exists, then deleted, and the subscription
        // service is withdrawn from the registry last, when no chart is left.
        chart->OnDestroyElement();
        chart.reset();
        // GDI does not delete a bitmap that is still selected into a DC, so the first object goes
        // back in before DeleteObject, and the DC goes last.
        SelectObject(target, old);
        DeleteObject(bitmap);
        DeleteDC(target);
        world.stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
    }
    // 240 minutes of a wave from 09:00.
    static std::vector<Veko::TrendPoint> Wave(const VirDate& day)
    {
        std::vector<Veko::TrendPoint> points = Minutes(day, 9, 0, 240, 3500);
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Closes run from 3480 to 3520 and repeat every 41 minutes: i = 0 gives 3480, i = 5
            // gives 3495, and i = 6 gives 42 % 41 = 1, so 3481. Live closes such as 3499 or 3502
            // therefore stay inside the old range, which a partial drawing needs.
            const int close = 3500 + static_cast<int>(i * 7 % 41) - 20;
            // The four prices are made equal so that no high or low reaches beyond the closes and
            // widens the range.
            points[i].Close = points[i].Open = points[i].High = points[i].Low = close;
        }
        return points;
    }
    std::vector<COLORREF> Pane()
    {
        // The rectangle is read anew at each call, and the pixels come row by row from the target,
        // not from the pane's cache: the comparison is of what the user would see.
        const RECT pane = chart->m_subIndex->m_panes[0]->m_wholeRect;
        std::vector<COLORREF> pixels;
        for (int y = pane.top; y < pane.bottom; ++y)
            for (int x = pane.left; x < pane.right; ++x) pixels.push_back(GetPixel(target, x, y));
        return pixels;
    }
    // Today's latest minute closes at `close`, then the live minute's paint.
    void LiveMinute(int close)
    {
        // A reference into the quote source's own series, so the change is there when
        // RefreshReference reads it. Painting without that refresh would show the old minute.
        Veko::TrendPoint& last = quotes->series[quotes->TrendKey(rb).ToText()].back();
        last.Close = last.High = last.Low = close;
        chart->RefreshReference();
        chart->Paint(target, nullptr);
    }

    // Wraps the element's DC so that it is released by its destructor. Members are destroyed in
    // reverse order, so the DC, declared before `element`, outlives it.
    struct HostDC {
        HDC dc { CreateCompatibleDC(nullptr) };
        ~HostDC() { DeleteDC(dc); }
    } hostDC;
    ElementHost element { HWND(), hostDC.dc };
    CacheOwner owner;
    Handle<chartstest::RecordingQuoteSubscribeSvc> subscriptions { new chartstest::RecordingQuoteSubscribeSvc };
    std::unique_ptr<CTrendGraph> chart;
    HDC target {};
    HBITMAP bitmap {};
    HGDIOBJ old {};
};

// Adds up the counters of the panes' caches. The tests compare the sum before and after a paint,
// so its absolute value does not matter.
int PartialPaints(const CTrendGraph& chart)
{
    int n = 0;
    for (const auto& [pane, cache] : chart.m_subIndex->m_paneCaches) n += cache->partialPaints;
    return n;
}

TEST_F(TrendPaneCacheTest, ALiveMinuteDrawnFromTheKeptPictureEqualsAFullDrawing)
{
    chart->Paint(target, nullptr);
    for (const int close : { 3501, 3499, 3502 }) {
        // With the switch on, the pane may reuse its kept picture; with it off, the same minute is
        // drawn in full. The data does not change between the two paints, so a differing pixel can
        // come just from the way of drawing.
        chart->m_subIndex->m_partialPaints = true;
        const int before = PartialPaints(*chart);
        LiveMinute(close);
        ASSERT_EQ(PartialPaints(*chart), before + 1) << "the kept picture served the minute";
        const std::vector<COLORREF> cached = Pane();

        // The same minute drawn in full.
        chart->m_subIndex->m_partialPaints = false;
        chart->Paint(target, nullptr);
        const std::vector<COLORREF> full = Pane();
        ASSERT_EQ(cached.size(), full.size());
        std::size_t differing = 0;
        // Each comparison adds 0 or 1, so a failure reports how many pixels differ instead of
        // printing two long vectors.
        for (std::size_t i = 0; i < full.size(); ++i) differing += cached[i] != full[i];
        EXPECT_EQ(differing, 0u) << close;
        // Paints once more with the switch on, so that the next close in the list starts from a
        // pane drawn in the mode under test.
        chart->m_subIndex->m_partialPaints = true;
        chart->Paint(target, nullptr);
    }
}

TEST_F(TrendPaneCacheTest, ALiveMinutesStripOverTheOlderDaysAndThePaneGivesTheFullPaintsPixels)
{
    const auto shot = [&](HDC dc) {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 800; ++x) pixels.push_back(GetPixel(dc, x, y));
        return pixels;
    };
    // Counts unequal pixels over the common length and adds the difference in length: 10 pixels
    // against 12 give at least 2. The larger size comes first in the subtraction because unsigned
    // values would wrap.
    const auto differing = [](const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
        return n + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
    };
    // Refers to the series the quote source holds, so each edit below reaches the chart at its
    // next RefreshReference.
    std::vector<Veko::TrendPoint>& today = quotes->series[quotes->TrendKey(rb).ToText()];
    const std::vector<Veko::TrendPoint> wave = Wave(Today);
    // Keeps 200 of the 240 minutes. The other 40 are the stock from which the cases append; they
    // use four of them.
    today.assign(wave.begin(), wave.begin() + 200);
    chart->RefreshReference();
    // Asks for a full redraw, which gives the strips a complete picture to build on. The same
    // value is set in the loop to get the full paint for comparison.
    chart->m_redrawFlags = 2;
    chart->Paint(target, nullptr);
    ASSERT_TRUE(chart->m_historyCachesValid);

    // Each live change inside the ranges: the strip, then the same minute painted in full.
    const struct {
        const char* what;
        int added;
        // Zero leaves the last minute alone. Otherwise it becomes the close, high and low of the
        // last minute after the additions.
        int lastClose;
        bool priceLabel;
    } cases[] = { { "the last minute moves a tick", 0, 3501, false }, { "one minute more", 1, 3499, false },
                  { "two minutes more", 2, 3502, false }, { "nothing new", 0, 0, false },
                  { "under the price label", 1, 3501, true }, { "the label's value moved", 0, 3490, true } };
    const RECT plot = chart->m_coordinate->GetPlotRect();
    for (const auto& c : cases) {
        if (c.priceLabel) {
            // The pointer over the price pane: its label stands at the right axis.
            chart->m_valueAxis.enabled = true;
            chart->m_valueAxis.followMode = 0;
            chart->m_valueAxis.fixedPoint = POINT { (plot.left + plot.right) / 2, plot.top + 40 };
            chart->m_valueAxis.value = c.lastClose == 3490 ? 35.12 : 35.0;
        }
        // The index is the current length, so the wave goes on without a gap: with 201 minutes
        // held, two more are wave[201] and wave[202].
        for (int i = 0; i < c.added; ++i) today.push_back(wave[today.size()]);
        if (c.lastClose) today.back().Close = today.back().High = today.back().Low = c.lastClose;
        // Taken before the data is refreshed, to prove below that the strip did change the picture
        // when the close moved.
        const std::vector<COLORREF> before = shot(target);
        chart->RefreshReference();
        const int strips = chart->m_liveStripPaints;
        chart->Paint(target, nullptr);
        ASSERT_EQ(chart->m_liveStripPaints, strips + 1) << c.what;
        const std::vector<COLORREF> strip = shot(target);
        // The chart's own memory surface is compared as well as the target: a strip that was right
        // on the target but not on the surface would spoil a later paint made from the surface.
        const std::vector<COLORREF> surface = shot(chart->m_memDC);
        if (c.lastClose) { EXPECT_GT(differing(strip, before), 0u) << c.what << ": the change is shown"; }
        if (c.priceLabel) { EXPECT_FALSE(IsRectEmpty(&chart->m_valueAxis.LabelRect())) << c.what; }
        chart->m_redrawFlags = 2;
        chart->Paint(target, nullptr);
        EXPECT_EQ(differing(shot(target), strip), 0u) << c.what;
        EXPECT_EQ(differing(shot(chart->m_memDC), surface), 0u) << c.what << ": the surface";
    }
    // The pointer leaves: the label goes.
    chart->m_valueAxis.followMode = 1;
    chart->m_valueAxis.fixedPoint = POINT { -1, -1 };
    chart->m_valueAxis.Erase(target);

    // Only a full paint will do for the crosshair, another target or a new scale.
    int strips = chart->m_liveStripPaints;
    today.back().Close = 3500;
    chart->RefreshReference();
    chart->m_crossCursor.m_shown = true;
    chart->Paint(target, nullptr);
    chart->m_crossCursor.m_shown = false;
    EXPECT_EQ(chart->m_liveStripPaints, strips) << "the crosshair";
    // The crosshair is off again, yet this paint must still be full, because the picture left by
    // the last one contains it. The paint after this one may be a strip again, even with nothing
    // new.
    chart->Paint(target, nullptr);
    EXPECT_EQ(chart->m_liveStripPaints, strips) << "the last paint had the crosshair";
    chart->Paint(target, nullptr);
    ASSERT_EQ(chart->m_liveStripPaints, strips + 1);
    HDC other = CreateCompatibleDC(nullptr);
    HBITMAP otherBitmap = CreateCompatibleBitmap(other, 800, 500);
    const HGDIOBJ otherOld = SelectObject(other, otherBitmap);
    chart->Paint(other, nullptr);
    EXPECT_EQ(chart->m_liveStripPaints, strips + 1) << "another target";
    EXPECT_EQ(differing(shot(other), shot(target)), 0u) << "painted whole";
    SelectObject(other, otherOld);
    DeleteObject(otherBitmap);
    DeleteDC(other);
    // Returns to the first target after another one was painted. The counter is then read again,
    // so the next check does not depend on whether this paint was a strip.
    chart->Paint(target, nullptr);
    strips = chart->m_liveStripPaints;
    chart->ForgetTarget();
    chart->Paint(target, nullptr);
    EXPECT_EQ(chart->m_liveStripPaints, strips) << "the window is drawn again";
    // The low stays where it was, and a high of 9000 alone lies far above the wave's 3520, so the
    // old scale no longer holds.
    today.back().Close = today.back().High = 9000;
    chart->RefreshReference();
    chart->Paint(target, nullptr);
    EXPECT_EQ(chart->m_liveStripPaints, strips) << "a new scale";
}

TEST_F(TrendPaneCacheTest, AFrameRedrawOrAnotherRangeDrawsThePaneInFull)
{
    chart->Paint(target, nullptr);
    const int before = PartialPaints(*chart);
    chart->m_redrawFlags = 2;
    // The flag must be set before this call, since the paint that has to honour it happens inside
    // LiveMinute.
    LiveMinute(3501);
    EXPECT_EQ(PartialPaints(*chart), before) << "the frame was redrawn";
    // A minute far outside the old values changes the pane's range.
    LiveMinute(9000);
    // `before` still dates from ahead of both live minutes, so this shows that neither was drawn
    // from the kept picture.
    EXPECT_EQ(PartialPaints(*chart), before);
}

TEST_F(TrendPaneCacheTest, AVolumeBeyondTheMaximumRedrawsTheOlderDays)
{
    world.Pen(L"成交量画笔", RGB(250, 250, 0), 0, 1);
    GetUIPropertyMgr()->ReloadTheme();
    chart->m_redrawFlags = 2;
    chart->Paint(target, nullptr);
    ASSERT_TRUE(chart->m_historyCachesValid);
    // Copied by value, so that the same area is read before and after even if the second paint
    // sets a new part.
    const RECT part = chart->m_volumeHistoryPart;
    ASSERT_GT(part.right, 0);
    // Reads the cache's own DC, not the target. The older days are kept there, and a wrong cache
    // would show up in each later paint that uses it.
    auto column = [&] {
        std::vector<COLORREF> pixels;
        for (int x = 0; x < part.right; ++x)
            for (int y = 0; y < part.bottom; ++y) pixels.push_back(GetPixel(chart->m_volumeCacheDC, x, y));
        return pixels;
    };
    const std::vector<COLORREF> before = column();
    // Ten times the largest volume: every older stick shrinks.
    quotes->series[quotes->TrendKey(rb).ToText()].back().Volume = 100;
    // The changed minute belongs to today, but the volume scale is shared, so the kept picture of
    // the older days must be drawn again as well.
    chart->RefreshReference();
    chart->Paint(target, nullptr);
    EXPECT_NE(column(), before);
}

}  // namespace trend_pane_cache_test
