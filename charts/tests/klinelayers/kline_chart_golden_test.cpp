#include "kline_chart_picture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_chart_golden_test {

using klinechartpicture::ChartPictureTest;

// 800 x 600 at 96 DPI: the candles, the averages, the volume and both scales.
TEST_F(ChartPictureTest, TheChartOfTheFixedDaysLooksAsKeptAt96Dpi)
{
    ASSERT_DOUBLE_EQ(GetDpiScaleX(), 1.0);
    Paint(800, 600, 7, 3);
    ExpectBodies();
    ExpectAsKept(800, 600, "kline_chart_96.png");
}

// The simulator's minute day of rb2705, 800 x 600 at 96 DPI.
TEST_F(ChartPictureTest, TheSimulatorsMinuteDayLooksAsKeptAt96Dpi)
{
    ASSERT_DOUBLE_EQ(GetDpiScaleX(), 1.0);
    PaintMinuteDay(800, 600, 1, 1);
    ExpectAsKept(800, 600, "kline_minutes_96.png");
}

}  // namespace kline_chart_golden_test
