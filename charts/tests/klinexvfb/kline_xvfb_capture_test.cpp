// The K-line chart of the fixed days painted onto a shown window of the desktop backend and read
// back from the X server: what the screen shows is what the headless backend draws.
#include <cstdlib>

#include "kline_chart_picture.h"
#include "platform/desktop.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_xvfb_capture_test {

using klinechartpicture::ChartPictureTest;

// Before the first test makes the theme: the backend on the test's X server at 96 DPI.
class DesktopBackend : public testing::Environment {
public:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY")) return;
        unsetenv("VEKO_HEADLESS");
        setenv("VEKO_DPI", "96", 1);
        platform::desktop::Start();
    }
    void TearDown() override
    {
        if (platform::desktop::IsRunning()) platform::desktop::Stop();
    }
};
const auto* const g_backend = testing::AddGlobalTestEnvironment(new DesktopBackend);

class XServerChart : public ChartPictureTest {
protected:
    void SetUp() override
    {
        if (!platform::desktop::IsRunning()) GTEST_SKIP() << "no X display (CTest runs this under xvfb-run)";
        ChartPictureTest::SetUp();
    }
    // Paints the chart painted last onto its window and compares what the X server shows with
    // the headless picture and with the kept one.
    void ExpectShownAsDrawn(const char* golden);
};

TEST_F(XServerChart, TheFixedDaysOnTheXServerAreTheHeadlessPicture)
{
    Paint(800, 600, 7, 3);
    ExpectShownAsDrawn("kline_chart_96.png");
}

TEST_F(XServerChart, TheSimulatorsMinuteDayOnTheXServerIsTheHeadlessPicture)
{
    PaintMinuteDay(800, 600, 1, 1);
    ExpectShownAsDrawn("kline_minutes_96.png");
}

void XServerChart::ExpectShownAsDrawn(const char* golden)
{
    // The same paint onto the window itself, as the chart paints its host on the screen.
    HDC window = GetDC(host->hwnd);
    ASSERT_TRUE(window);
    const HDC memory = host->record.dc;
    host->record.dc = window;
    chart->Render(0);
    host->record.dc = memory;
    ReleaseDC(host->hwnd, window);
    platform::desktop::Flush();

    POINT corner { 0, 0 };
    ClientToScreen(host->hwnd, &corner);
    const RECT area { corner.x, corner.y, corner.x + 800, corner.y + 600 };
    const platform::PixelBuffer shown = platform::desktop::CaptureDisplay(&area);
    ASSERT_EQ(shown.width, 800);
    ASSERT_EQ(shown.height, 600);

    // The headless picture of the same chart, from the memory surface the first paint went to.
    const std::vector<std::uint32_t> drawn = Pixels(800, 600);
    int differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if ((shown.at(x, y) & 0xFFFFFF) != (drawn[static_cast<std::size_t>(y) * 800 + x] & 0xFFFFFF)) {
                if (differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
    EXPECT_EQ(differing, 0) << "first at " << firstX << "," << firstY;

    // And the kept picture of the headless tests.
    std::vector<std::uint32_t> pixels(shown.pixels.begin(), shown.pixels.end());
    for (std::uint32_t& p : pixels) p |= 0xFF000000u;
    gditest::ExpectLikeGolden(pixels, 800, 600,
                              std::string(vekotest::Path("charts_klinelayers_tests", "KLINELAYERS_GOLDEN_DIR")) +
                                  "/" + golden);
}

}  // namespace kline_xvfb_capture_test
