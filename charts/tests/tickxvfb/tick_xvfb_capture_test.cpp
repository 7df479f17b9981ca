// A day's ticks painted as they come onto a shown window of the desktop backend, most of them by
// moving the lines the window already shows, and read back from the X server: the screen shows
// what a whole paint of the same ticks draws.
#include <cstdlib>

#include "platform/desktop.h"
#include "tick_chart_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace tick_xvfb_capture_test {

constexpr int Width = 400;
constexpr int Height = 300;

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

class XServerTickChart : public testing::Test, public tick_chart_world::ChartFixture {
protected:
    void SetUp() override
    {
        if (!platform::desktop::IsRunning()) GTEST_SKIP() << "no X display (CTest runs this under xvfb-run)";
    }
};

TEST_F(XServerTickChart, TicksMovedOnTheWindowShowWhatAWholePaintDraws)
{
    const auto day = tick_world::MarketTicks("au2702", tick_world::AuDay);
    ASSERT_GT(day.size(), 400u);
    quotes->ticks.assign(day.begin(), day.begin() + 300);
    advance->refs[1] = day.front().Now;
    // The trend's average at the market's first minute opens the average line.
    Veko::TrendPoint opening;
    opening.Average = day.front().Now;
    quotes->trend = { opening };
    time->minuteIndex = 0;
    // The pointer off the window: the cursor layer stays out of the picture.
    SetCursorPos(0, 0);

    // The chart draws onto the window itself, as a page's cell does.
    const HDC memory = host.record.dc;
    const HDC window = GetDC(host.hwnd);
    ASSERT_TRUE(window);
    host.record.dc = window;
    CTickGraph& graph = Make(Width, Height);
    graph.OnMsg(1026, nullptr, 0, 0);
    ASSERT_TRUE(graph.Paint(window, nullptr));
    const int strips = graph.StripPaints();
    for (int round = 0; round < 60; ++round) {
        quotes->ticks.push_back(day[quotes->ticks.size()]);
        graph.OnMsg(1026, nullptr, 0, 0);
        ASSERT_TRUE(graph.Paint(window, nullptr));
    }
    EXPECT_GT(graph.StripPaints() - strips, 20) << "most ticks keep the axes";
    platform::desktop::Flush();

    POINT corner { 0, 0 };
    ClientToScreen(host.hwnd, &corner);
    const RECT area { corner.x, corner.y, corner.x + Width, corner.y + Height };
    const platform::PixelBuffer shown = platform::desktop::CaptureDisplay(&area);
    ASSERT_EQ(shown.width, Width);
    ASSERT_EQ(shown.height, Height);

    // A whole paint of the same ticks onto the memory surface.
    host.record.dc = memory;
    graph.ForgetPainted();
    ASSERT_TRUE(graph.Paint(memory, nullptr));
    ReleaseDC(host.hwnd, window);
    int differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const COLORREF drawn = GetPixel(memory, x, y);
            const std::uint32_t pixel = shown.at(x, y);
            const COLORREF seen = RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
            if (seen != drawn && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    EXPECT_EQ(differing, 0) << "first at " << firstX << "," << firstY;
}

}  // namespace tick_xvfb_capture_test
