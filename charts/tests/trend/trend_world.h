// The time-sharing model's test world: the chart stage with the trend service fakes
// registered, a futures contract of market 2000 (night session 21:00-23:00, day sessions) and
// a stock-index future of market 1000 (09:30-11:30, 13:00-15:00), and builders of minute
// series. Test thread only.
#pragma once

#include <vector>

#include "charts/component/UIPropertyMgr.h"
#include "sdk/util/DpiScale.h"
#include "testing/ChartTheme.h"
#include "testing/TrendServiceFakes.h"

namespace trendtest {

using Veko::STKPTR;
using Veko::TrendPoint;
using Veko::Utility::VirDate;

class TrendWorld {
public:
    TrendWorld()
    {
        // The world stands for a container of its own: services the library kept from the
        // world before (another folder's cloud service) are not this one's.
        Veko::Kernel::g_containerGeneration.fetch_add(1, std::memory_order_acq_rel);
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            x = y = 96;
            return true;
        });
        world.stage.registry->RegisterAPI(quotes);
        world.stage.registry->RegisterAPI(time);
        world.stage.registry->RegisterAPI(advance);
        GetUIPropertyMgr()->settings.changeMethod = 1;
        quotes->Market(2000, Now);
        quotes->Market(1000, Now);
        quotes->Item(rb, 100, { 1260, 540, 630, 810 }, { 1380, 615, 690, 900 });
        quotes->Item(index, 100, { 570, 780 }, { 690, 900 });
        time->marketTime = Now;
        time->tradingMinutes[rb] = 345;
        time->tradingMinutes[index] = 240;
        time->workdays = { VirDate(2026, 12, 25), VirDate(2026, 12, 28), VirDate(2026, 12, 29), VirDate(2026, 12, 30),
                           VirDate(2026, 12, 31) };
    }
    ~TrendWorld() { Veko::Utility::SetScreenDpiReaderForTesting(nullptr); }

    // `count` minutes from hh:mm on the date, closes from `close` rising by `step`.
    static std::vector<TrendPoint> Minutes(const VirDate& date, int hour, int minute, int count, int close, int step = 0)
    {
        std::vector<TrendPoint> points;
        VirDate time(date.Year, date.Month, date.Day, hour, minute, 0);
        for (int i = 0; i < count; ++i) {
            points.push_back(chartstest::TrendMinute(time, close + step * i, 10, 0, close + step * i));
            time.NextMinute();
        }
        return points;
    }
    static std::vector<VirDate> TimesOf(const std::vector<TrendPoint>& points)
    {
        std::vector<VirDate> times;
        for (const TrendPoint& point : points) times.push_back(point.DateTime);
        return times;
    }

    static inline const VirDate Now { 2026, 12, 30, 10, 0, 0 };
    static inline const VirDate Today { 2026, 12, 30 };
    static inline const VirDate Yesterday { 2026, 12, 29 };
    const STKPTR rb { 2000, L"rb2705" };
    const STKPTR index { 1000, L"IF2612" };

    chartstest::ChartStage world;
    Veko::Utility::Handle<chartstest::TrendQuotes> quotes { new chartstest::TrendQuotes };
    Veko::Utility::Handle<chartstest::TrendTime> time { new chartstest::TrendTime };
    Veko::Utility::Handle<chartstest::TrendAdvance> advance { new chartstest::TrendAdvance };
};

}  // namespace trendtest
