#include "kline_chart_picture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_duplicate_bars_test {

using klinechartpicture::ChartPictureTest;
using klinechartpicture::FixedDays;
using Veko::KLineBar;
using Veko::Utility::VirDate;

class DuplicateBars : public ChartPictureTest {};

// A series that repeats bar times (a day twice, another three times) keeps one bar a time, the
// later record: the series, the time axis and the bars on the screen agree, left to right.
TEST_F(DuplicateBars, RepeatedBarTimesGiveAnOrderedChart)
{
    std::vector<KLineBar> bars = FixedDays();
    bars[21].DateTime = bars[20].DateTime;
    bars[41].DateTime = bars[40].DateTime;
    bars[42].DateTime = bars[40].DateTime;
    Paint(800, 600, 7, 3, &bars);
    std::vector<VirDate> axis;
    lib.GetTimeAxis(axis);
    ASSERT_EQ(axis.size(), 57u);
    for (std::size_t i = 1; i < axis.size(); ++i) EXPECT_LT(axis[i - 1], axis[i]) << i;
    EXPECT_EQ(chart->m_view.m_totalBars, 57) << "one bar a time";
    const KLineBar* series = nullptr;
    ASSERT_EQ(lib.GetSeries(days.Stock, series), 57);
    // The later record of a repeated time stands for it.
    EXPECT_EQ(series[20].Close, bars[21].Close);
    EXPECT_EQ(series[39].Close, bars[42].Close);
    EXPECT_EQ(series[56].Close, bars[59].Close) << "the last bars keep their own";
    int x = -1;
    for (int i = 0; i < chart->m_view.m_shownBarCount; ++i) {
        const KLineBarAnchor* bar = chart->GetVisibleBar(i);
        ASSERT_NE(bar, nullptr) << i;
        EXPECT_GT(bar->x, x) << "bar " << i << " stands right of the one before";
        EXPECT_EQ(bar->seriesPos, i);
        x = bar->x;
    }
}

}  // namespace kline_duplicate_bars_test
