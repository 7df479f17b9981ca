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
#include "testing/RecordingQuoteSubscribeSvc.h"
#include "trend_world.h"
#include "veko_test_path.h"

namespace trend_pane_cache_test {

using trendtest::TrendWorld;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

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
        ASSERT_TRUE(CalcInterface::Init(DefaultMaxDataRecords, index.c_str(), "/nonexistent", 0, 4));
        world.stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
        advance->refPrices[rb] = 3500;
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
        chart->OnDestroyElement();
        chart.reset();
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
            const int close = 3500 + static_cast<int>(i * 7 % 41) - 20;
            points[i].Close = points[i].Open = points[i].High = points[i].Low = close;
        }
        return points;
    }
    std::vector<COLORREF> Pane()
    {
        const RECT pane = chart->m_subIndex->m_panes[0]->m_wholeRect;
        std::vector<COLORREF> pixels;
        for (int y = pane.top; y < pane.bottom; ++y)
            for (int x = pane.left; x < pane.right; ++x) pixels.push_back(GetPixel(target, x, y));
        return pixels;
    }
    // Today's latest minute closes at `close`, then the live minute's paint.
    void LiveMinute(int close)
    {
        Veko::TrendPoint& last = quotes->series[quotes->TrendKey(rb).ToText()].back();
        last.Close = last.High = last.Low = close;
        chart->RefreshReference();
        chart->Paint(target, nullptr);
    }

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
        for (std::size_t i = 0; i < full.size(); ++i) differing += cached[i] != full[i];
        EXPECT_EQ(differing, 0u) << close;
        chart->m_subIndex->m_partialPaints = true;
        chart->Paint(target, nullptr);
    }
}

TEST_F(TrendPaneCacheTest, AFrameRedrawOrAnotherRangeDrawsThePaneInFull)
{
    chart->Paint(target, nullptr);
    const int before = PartialPaints(*chart);
    chart->m_redrawFlags = 2;
    LiveMinute(3501);
    EXPECT_EQ(PartialPaints(*chart), before) << "the frame was redrawn";
    // A minute far outside the old values changes the pane's range.
    LiveMinute(9000);
    EXPECT_EQ(PartialPaints(*chart), before);
}

TEST_F(TrendPaneCacheTest, AVolumeBeyondTheMaximumRedrawsTheOlderDays)
{
    world.Pen(L"成交量画笔", RGB(250, 250, 0), 0, 1);
    GetUIPropertyMgr()->ReloadTheme();
    chart->m_redrawFlags = 2;
    chart->Paint(target, nullptr);
    ASSERT_TRUE(chart->m_historyCachesValid);
    const RECT part = chart->m_volumeHistoryPart;
    ASSERT_GT(part.right, 0);
    auto column = [&] {
        std::vector<COLORREF> pixels;
        for (int x = 0; x < part.right; ++x)
            for (int y = 0; y < part.bottom; ++y) pixels.push_back(GetPixel(chart->m_volumeCacheDC, x, y));
        return pixels;
    };
    const std::vector<COLORREF> before = column();
    // Ten times the largest volume: every older stick shrinks.
    quotes->series[quotes->TrendKey(rb).ToText()].back().Volume = 100;
    chart->RefreshReference();
    chart->Paint(target, nullptr);
    EXPECT_NE(column(), before);
}

}  // namespace trend_pane_cache_test
