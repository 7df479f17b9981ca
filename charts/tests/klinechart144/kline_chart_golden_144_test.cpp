#include "kline_chart_picture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_chart_golden_144_test {

using klinechartpicture::ChartPictureTest;

// Before the first test makes the theme and measures the screen.
class Screen144 : public testing::Environment {
public:
    void SetUp() override { klinelayerstest::ScreenDpi() = 144; }
};
const auto* const g_screen144 = testing::AddGlobalTestEnvironment(new Screen144);

// 1200 x 900 at 144 DPI: the same days with the sizes, margins and fonts scaled by 1.5.
TEST_F(ChartPictureTest, TheChartOfTheFixedDaysLooksAsKeptAt144Dpi)
{
    ASSERT_DOUBLE_EQ(GetDpiScaleX(), 1.5);
    Paint(1200, 900, 10, 4);
    ExpectBodies();
    ExpectAsKept(1200, 900, "kline_chart_144.png");
}

// The simulator's minute day of rb2705, 1200 x 900 at 144 DPI.
TEST_F(ChartPictureTest, TheSimulatorsMinuteDayLooksAsKeptAt144Dpi)
{
    ASSERT_DOUBLE_EQ(GetDpiScaleX(), 1.5);
    PaintMinuteDay(1200, 900, 2, 1);
    ExpectAsKept(1200, 900, "kline_minutes_144.png");
}

}  // namespace kline_chart_golden_144_test
