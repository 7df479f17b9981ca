// The whole time-sharing chart painted by the real chart over fixed minutes, at 96 and 144 DPI,
// with the theme's fonts pinned, compared with kept pictures (VEKO_UPDATE_GOLDEN=1 keeps them
// anew): rb2705 at 14:00 of today and au2702, whose night runs past midnight, at 02:30.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendOwnerI.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "golden_sample.h"
#include "platform/headless.h"
#include "testing/HostWindow.h"
#include "testing/RecordingQuoteSubscribeSvc.h"
#include "trend_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trend_chart_golden_test {

using trendtest::TrendWorld;
using Veko::STKPTR;
using Veko::TrendPoint;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

// Keeps the chart's owner inert: the day count stays at one whatever SetDayCount is given, and
// there is no content window, so the picture depends only on the fixture's data.
class GoldenOwner : public TrendOwnerI {
public:
    int GetDayCount() override { return 1; }
    void SetDayCount(int) override {}
    Handle<Veko::Interface::ContentWindowI> GetContentWindow() override { return {}; }
};

// `count` minutes from the time, closes on a slow wave around `base`, volumes on a faster one.
std::vector<TrendPoint> Wave(VirDate time, int count, int base, int phase)
{
    // The time is the caller's value copied in, so stepping it here changes nothing outside. A
    // session break needs a new call, since the minutes within one call follow each other without
    // a gap.
    std::vector<TrendPoint> points;
    for (int i = 0; i < count; ++i) {
        // The phase is the number of minutes already made, so the next session goes on with the
        // same wave: after 120 night minutes the morning starts at k = 120, not at the wave's
        // beginning.
        const int k = phase + i;
        // The two waves add up to at most 38, so closes stay within 38 of the base and cross it in
        // both directions.
        const int close = base + static_cast<int>(std::lround(30 * std::sin(k / 40.0) + 8 * std::sin(k / 7.0)));
        // The sine part gives 40 to 100 and the remainder part adds 0 to 30 in steps of 3, so a
        // volume lies between 40 and 130 and is never zero.
        const double volume = 40 + 30 * (1 + std::sin(k / 5.0)) + (k % 11) * 3;
        // The average goes a third of the way from the base to the close, cut toward zero: base
        // 3500 and close 3520 give 3506.
        points.push_back(chartstest::TrendMinute(time, close, volume, volume * 20, base + (close - base) / 3));
        time.NextMinute();
    }
    return points;
}

void Append(std::vector<TrendPoint>& to, const std::vector<TrendPoint>& more) { to.insert(to.end(), more.begin(), more.end()); }

// The parameter is the DPI. A test sets the market time and the series first, then calls Paint,
// which loads them and draws, and last ExpectAsKept, which reads the size and device context that
// Paint left.
class TrendChartGolden : public testing::TestWithParam<int>, public TrendWorld {
protected:
    void SetUp() override
    {
        dpi = GetParam();
        // The lambda captures nothing and reads the static at each call, so TearDown can bring
        // this reader back to 96 by changing the number alone.
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            x = y = GoldenDpi();
            return true;
        });
        // Both sources of the DPI, the reader's number and the headless screen, must agree, and
        // they are set before the theme is loaded and the window is sized.
        GoldenDpi() = dpi;
        platform::headless::SetScreenDpi(dpi);
        GetWndMsgAgent();
        world.Color(L"背景色", RGB(255, 255, 255));
        world.Color(L"文字颜色", RGB(40, 40, 40));
        world.Color(L"历史背景颜色", RGB(250, 250, 235));
        world.Color(L"分隔线颜色", RGB(170, 170, 170));
        world.Color(L"分界线颜色", RGB(170, 170, 170));
        world.Color(L"坐标线颜色", RGB(220, 220, 220));
        world.Color(L"价格涨颜色", RGB(220, 0, 0));
        world.Color(L"价格跌颜色", RGB(0, 150, 0));
        world.Color(L"价格平颜色", RGB(60, 60, 60));
        world.Color(L"走势线颜色", RGB(0, 0, 230));
        world.Color(L"均线颜色", RGB(230, 160, 0));
        world.Pen(L"走势线画笔", RGB(0, 0, 230), PS_SOLID, 1);
        world.Pen(L"均线画笔", RGB(230, 160, 0), PS_SOLID, 1);
        world.Pen(L"成交量画笔", RGB(90, 90, 200), PS_SOLID, 1);
        world.Pen(L"持仓量画笔", RGB(160, 0, 160), PS_SOLID, 1);
        for (const wchar_t* font : { L"主副图标题字体", L"主副图指标字体", L"坐标数字字体", L"游标字体", L"时间轴字体",
                                     L"通用更小汉字" })
            world.Font(font, L"WenQuanYi Zen Hei", 12);
        // The reload comes after the last colour, pen and font, so that it takes in the pinned
        // set; anything added below it would miss this load.
        GetUIPropertyMgr()->ReloadTheme();
        world.stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
        // The reference prices equal the bases of the waves, so each curve runs both above and
        // below its reference.
        advance->refPrices[rb] = 3500;
        advance->refPrices[au] = 6200;
        // Starts and ends are minutes of the day: 1260 is 21:00 and 1590 is 1440 + 150, so 02:30
        // of the next day. The sessions last 330, 75, 60 and 90 minutes, which add up to the 555
        // trading minutes set below.
        quotes->Item(au, 100, { 1260, 540, 630, 810 }, { 1590, 615, 690, 900 }, 10, 1, 2);
        quotes->items[rb].Name = L"螺纹钢";
        quotes->items[au].Name = L"黄金";
        time->tradingMinutes[au] = 555;
    }
    void TearDown() override
    {
        // The chart is null when a test ended before Paint built it. It goes before the host,
        // because its element holds the host's window and device context.
        if (chart) chart->OnDestroyElement();
        chart.reset();
        host.reset();
        world.stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
        // The static and the headless screen outlive the test, so both go back to 96, and only
        // then is the theme reloaded for whatever runs next.
        GoldenDpi() = 96;
        platform::headless::SetScreenDpi(96);
        GetUIPropertyMgr()->ReloadTheme();
    }
    static int& GoldenDpi()
    {
        static int value = 96;
        return value;
    }
    // Integer arithmetic, exact for the sizes used: at 144 DPI 640 becomes 960 and 400 becomes
    // 600.
    int Scaled(int value) const { return value * dpi / 96; }
    // The quotes must be filled before this call, since ChangeStock loads the series and its
    // answer of 1 is required before anything is painted.
    void Paint(const STKPTR& stock, const VirDate& date)
    {
        width = Scaled(640);
        height = Scaled(400);
        host = std::make_unique<chartstest::HostWindow>(0, 0, width, height);
        // The chart gets the address of this member, so the element must stay in place and alive
        // as long as the chart does.
        element = ElementHost { host->hwnd, host->record.dc };
        chart = std::make_unique<CTrendGraph>(&element);
        chart->SetOwner(&owner);
        chart->Initialize();
        chart->m_mainGraph->Init();
        chart->SetPos(0, 0, width, height);
        ASSERT_EQ(chart->ChangeStock(stock, date), 1);
        chart->Paint(host->record.dc, nullptr);
    }
    void ExpectAsKept(const std::string& file)
    {
        std::vector<std::uint32_t> pixels;
        pixels.reserve(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const COLORREF c = GetPixel(host->record.dc, x, y);
                // A COLORREF has red in its lowest byte, while the picture wants 0xAARRGGBB, so
                // the channels are reordered: RGB(220, 0, 0) becomes 0xFFDC0000.
                pixels.push_back(0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
                                 GetBValue(c));
            }
        const std::string golden = std::string(TREND_GOLDEN_DIR) + "/" + file;
        if (std::getenv("VEKO_UPDATE_GOLDEN")) {
            // Cairo wants a writable buffer, so it works on a copy and the pixels compared below
            // stay as they were read. Rows lie end to end, hence the stride of four bytes a pixel.
            std::vector<std::uint32_t> copy = pixels;
            cairo_surface_t* surface = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(copy.data()), CAIRO_FORMAT_RGB24, width, height, width * 4);
            ASSERT_EQ(cairo_surface_write_to_png(surface, golden.c_str()), CAIRO_STATUS_SUCCESS);
            cairo_surface_destroy(surface);
        }
        // This also runs after an update, so the picture just written is read back and compared.
        gditest::ExpectLikeGolden(pixels, width, height, golden);
    }
    std::string Name(const char* what) const { return std::string("trend_") + what + "_" + std::to_string(dpi) + ".png"; }

    const STKPTR au { 2000, L"au2702" };
    int dpi { 96 };
    int width { 0 };
    int height { 0 };
    GoldenOwner owner;
    Handle<chartstest::RecordingQuoteSubscribeSvc> subscriptions { new chartstest::RecordingQuoteSubscribeSvc };
    std::unique_ptr<chartstest::HostWindow> host;
    ElementHost element;
    std::unique_ptr<CTrendGraph> chart;
};

// Today at 14:00: the night, the morning and half an hour of the afternoon; no day caption.
TEST_P(TrendChartGolden, TodayAtTwoInTheAfternoonLooksAsKept)
{
    time->marketTime = VirDate(2026, 12, 30, 14, 0, 0);
    quotes->Market(2000, time->marketTime);
    // The trading day of the 30th opens with the night of the 29th. The phases 120, 195 and 255
    // below are the running totals of 120, 75 and 60 minutes, and the last 30 make the 285 points
    // expected further down.
    std::vector<TrendPoint> day = Wave(VirDate(2026, 12, 29, 21, 0, 0), 120, 3500, 0);
    Append(day, Wave(VirDate(2026, 12, 30, 9, 0, 0), 75, 3500, 120));
    Append(day, Wave(VirDate(2026, 12, 30, 10, 30, 0), 60, 3500, 195));
    Append(day, Wave(VirDate(2026, 12, 30, 13, 30, 0), 30, 3500, 255));
    quotes->Series(quotes->TrendKey(rb), day);
    Paint(rb, VirDate());
    EXPECT_EQ(chart->m_mainGraph->DayCaption(*chart), L"");
    EXPECT_EQ(chart->m_coordinate->m_model.FindDay(chart->m_latestDate)->count, 285);
    ExpectAsKept(Name("today_1400"));
}

// At 02:30 the night of the next trading day runs past midnight; the chart shows a past day,
// captioned with its date.
TEST_P(TrendChartGolden, APastDayAtHalfPastTwoAtNightLooksAsKept)
{
    time->marketTime = VirDate(2026, 12, 30, 2, 30, 0);
    time->crosses = true;
    quotes->Market(2000, time->marketTime);
    // The night is split at midnight because the date changes there: 180 minutes up to 23:59 and
    // 150 from 00:00 to 02:29. With 75, 60 and 90 by day the series has 555 points, a full day for
    // this contract.
    std::vector<TrendPoint> past = Wave(VirDate(2026, 12, 28, 21, 0, 0), 180, 6200, 0);
    Append(past, Wave(VirDate(2026, 12, 29, 0, 0, 0), 150, 6200, 180));
    Append(past, Wave(VirDate(2026, 12, 29, 9, 0, 0), 75, 6200, 330));
    Append(past, Wave(VirDate(2026, 12, 29, 10, 30, 0), 60, 6200, 405));
    Append(past, Wave(VirDate(2026, 12, 29, 13, 30, 0), 90, 6200, 465));
    quotes->Series(quotes->TrendKey(au, L"20261229"), past);
    Paint(au, Yesterday);
    EXPECT_EQ(chart->m_mainGraph->DayCaption(*chart), L"2026年12月29日");
    ExpectAsKept(Name("past_0230"));
}

// Each DPI has its own kept pictures, as Name puts the number into the file name, so a new value
// here needs a picture for both tests.
INSTANTIATE_TEST_SUITE_P(Dpi, TrendChartGolden, testing::Values(96, 144));

}  // namespace trend_chart_golden_test
