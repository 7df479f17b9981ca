// The time-sharing chart's query window: its place and size from the quote settings in both
// display modes at 96 and 144 DPI, the rows that count its lines, and the rows of the minute
// under the cursor (prices against the base, the amount's units, earlier days in plain
// colours), over the following world's chart of rb2705 and a stock of market 1000.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/component/UIPropertyMgr.h"
#include "charts/dialogs/DlgQueryData.h"
#include "platform/format.h"
#include "platform/winuser.h"
#include "sdk/util/DpiScale.h"
#include "trend_following_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trend_query_window_test {

using namespace trend_following_world;
using Rows = std::vector<CTrendGraph::QueryRow>;

// Five different values, so that a failed comparison shows which of the settings a row took its
// colour from.
constexpr COLORREF Up = RGB(250, 0, 0);
constexpr COLORREF Down = RGB(0, 250, 0);
constexpr COLORREF Flat = RGB(200, 200, 200);
constexpr COLORREF Text = RGB(10, 20, 30);
constexpr COLORREF Quantity = RGB(250, 250, 0);

std::vector<std::wstring> Titles(const Rows& rows)
{
    std::vector<std::wstring> titles;
    for (const auto& row : rows) titles.push_back(row.at(L"Title"));
    return titles;
}

// Null when no row has the title. The result points into the given rows, so callers keep these in
// a named variable while they use it.
const CTrendGraph::QueryRow* Find(const Rows& rows, const wchar_t* title)
{
    for (const auto& row : rows)
        if (row.at(L"Title") == title) return &row;
    return nullptr;
}

// Rows carry their colour as the decimal text of the COLORREF: Up is "250", Down is 250 * 256,
// "64000".
std::wstring Colour(COLORREF colour) { return platform::FormatW(L"%d", static_cast<int>(colour)); }

// Adds a second stock and an earlier day to the following world, and swaps in known colours. The
// chart itself is left to the tests, since some of them change the DPI or the series before making
// it.
class TrendQueryWindowTest : public testing::Test, public FollowingFixture {
protected:
    void SetUp() override
    {
        // The colours are shared through the property manager, so they are saved here and put back
        // in TearDown; otherwise later tests in the same batch would draw with these.
        ChartColors& colours = GetUIPropertyMgr()->colors;
        saved = colours;
        colours.priceUp = Up;
        colours.priceDown = Down;
        colours.priceFlat = Flat;
        colours.text = Text;
        colours.volumeText = Quantity;
        follow->Item(stock, 20, { 570, 780 }, { 690, 900 });
        time->tradingMinutes[stock] = 240;
        // Yesterday's closes run from 3480 at 9:00 upwards by 1 a minute, so minute 25 closes at
        // 3505. The series of an earlier day is stored under a key with its date.
        follow->Series(follow->TrendKey(rb, L"20261229"), Minutes(Yesterday, 9, 0, 30, 3480, 1));
    }
    void TearDown() override
    {
        GetUIPropertyMgr()->colors = saved;
        // The reader is global too. The DPI test ends with 144 installed, which would scale the
        // charts of the tests after it.
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            x = y = 96;
            return true;
        });
    }
    // Writes the options and nothing more; the window takes them up at the next LayoutQueryWindow.
    void Settings(int mode, int x, int y)
    {
        Json::Value& quote = world.options->tree[L"行情配置"];
        quote[L"内容窗口.查价窗口.显示模式"] = mode;
        quote[L"内容窗口.查价窗口.X坐标"] = x;
        quote[L"内容窗口.查价窗口.Y坐标"] = y;
    }
    // The x of the minute in the chart, for day `column` of the shown ones.
    int XOf(const VirDate& date, int minute, int column = 0)
    {
        // A point's x counts from the left edge of its own day's column, so the column offset is
        // added to it. The date must be one of the shown days and `column` its position among
        // them, as neither is checked here. With two days in a pane 400 wide, a point at x 30 of
        // the second day would be at 230 from the pane's left.
        const TrendChartModel& model = chart->m_coordinate->m_model;
        const int width = (model.pricePane.right - model.pricePane.left) / static_cast<int>(chart->m_shownDays.size());
        return model.pricePane.left + column * width + model.FindDay(date)->pricePoints[minute].x;
    }
    Rows Display(int x)
    {
        // The chart appends to the rows it is given, so every call starts from an empty list.
        Rows rows;
        chart->AppendQueryDisplayRows(rows, x);
        return rows;
    }
    // Counts the rows that set the window's height; these need no cursor position.
    int RowCount()
    {
        Rows rows;
        chart->AppendQueryLayoutRows(rows);
        return static_cast<int>(rows.size());
    }

    ChartColors saved;
    const STKPTR stock { 1000, L"600000" };
};

TEST_F(TrendQueryWindowTest, APlaceOutsideTheChartSnapsToItsTopLeftAndTheSizeFollowsTheMode)
{
    for (const int dpi : { 96, 144 }) {
        if (dpi == 96) {
            Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) { return x = y = 96, true; });
        } else {
            Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) { return x = y = 144, true; });
        }
        // The chart is made anew after the reader is switched, so that its margins are worked out
        // at the new DPI: 60 pixels at 96, 90 at 144.
        chart.reset();
        MakeChart();
        chart->SetPos(50, 30, 600, 400);
        ASSERT_EQ(chart->m_coordinate->m_sideMargin, 60 * dpi / 96);
        const int a = chart->m_coordinate->m_sideMargin;
        const int n = RowCount();
        ASSERT_EQ(n, 7) << "time, price, change, ratio, volume, average, open interest";

        // X inside and Y outside: both coordinates move, not only Y.
        Settings(0, 100, 900);
        chart->LayoutQueryWindow();
        const int t = chart->m_queryTitleHeight;
        const int v = chart->m_queryValueHeight;
        ASSERT_GT(t, 0);
        ASSERT_GT(v, 0);
        // Mode 0 is one margin wide and stacks each value under its title: a heading, n pairs and
        // 12 extra pixels. If t and v were both 20, seven rows would make 20 + 40 * 7 + 12 = 332 -
        // 20 = 312 pixels.
        RECT expected { 50, 30, 50 + a, 30 + t + (v + t) * n + 12 };
        EXPECT_TRUE(EqualRect(&chart->m_queryRect, &expected)) << dpi;
        // Now X is the one outside, 20 against a left edge of 50, and the valid Y of 60 is given
        // up with it.
        Settings(1, 20, 60);
        chart->LayoutQueryWindow();
        // Mode 1 is two margins wide with title and value on a shared line. The line takes the
        // taller of both heights plus 1, and the heading adds one line: with both at 20, 21 * 8 =
        // 168 pixels.
        expected = RECT { 50, 30, 50 + 2 * a, 30 + (std::max(t, v) + 1) * (n + 1) };
        EXPECT_TRUE(EqualRect(&chart->m_queryRect, &expected)) << dpi << " X outside";
        Settings(1, 100, 60);
        chart->LayoutQueryWindow();
        expected = RECT { 100, 60, 100 + 2 * a, 60 + (std::max(t, v) + 1) * (n + 1) };
        EXPECT_TRUE(EqualRect(&chart->m_queryRect, &expected)) << dpi << " inside";
    }
    // Without the section everything reads 0: the corner in mode 0.
    world.options->tree = Json::Value(Json::objectValue);
    chart->LayoutQueryWindow();
    // A place of 0, 0 lies left of the chart's edge at 50, so it snaps like any other place
    // outside.
    EXPECT_EQ(chart->m_queryRect.left, 50);
    EXPECT_EQ(chart->m_queryRect.right - chart->m_queryRect.left, chart->m_coordinate->m_sideMargin);
}

TEST_F(TrendQueryWindowTest, TheLayoutRowsCountTheDateOnlyForSeveralDays)
{
    MakeChart();
    EXPECT_EQ(Titles([&] {
                  Rows rows;
                  chart->AppendQueryLayoutRows(rows);
                  return rows;
              }()),
              (std::vector<std::wstring> { L"时间", L"价位", L"涨跌", L"幅度", L"成交量", L"均价", L"持仓" }));
    chart->SetDayCount(3);
    Rows three;
    chart->AppendQueryLayoutRows(three);
    // The seven rows of a single day plus the date, which goes first. Layout rows hold dashes as
    // values, since they serve for counting and measuring.
    ASSERT_EQ(three.size(), 8u);
    EXPECT_EQ(three[0].at(L"Title"), L"日期");
    EXPECT_EQ(three[0].at(L"Value1"), L"------");

    // A stock-like market shows the amount and the turnover instead of the open interest.
    chart->SetDayCount(1);
    chart->ChangeStock(stock, VirDate());
    Rows stockRows;
    chart->AppendQueryLayoutRows(stockRows);
    EXPECT_EQ(Titles(stockRows).back(), L"换手率");
    EXPECT_NE(Find(stockRows, L"成交金额"), nullptr);
    EXPECT_EQ(Find(stockRows, L"持仓"), nullptr);
    // Without a quote record the market counts as type 100.
    chart->ChangeStock(STKPTR(1000, L"unknown"), VirDate());
    Rows none;
    chart->AppendQueryLayoutRows(none);
    EXPECT_EQ(Titles(none).back(), L"持仓");
    Rows display;
    chart->AppendQueryDisplayRows(display, 100);
    // The layout still has rows for such a stock, while the display has none, so the two lists can
    // differ in length.
    EXPECT_TRUE(display.empty());
}

TEST_F(TrendQueryWindowTest, TheMinuteUnderTheCursorAgainstTheBase)
{
    MakeChart();
    // Today's series starts at 9:00 with 3490 and rises by 1 a minute. Minute 20 is therefore
    // 09:20 at 3510, 10 above the base of 3500, and 10 / 3500 = 0.2857 % is shown as +0.29%.
    const Rows rows = Display(XOf(Today, 20));
    EXPECT_EQ(Titles(rows), (std::vector<std::wstring> { L"时间", L"价位", L"涨跌", L"幅度", L"成交量", L"均价", L"持仓" }));
    EXPECT_EQ(Find(rows, L"时间")->at(L"Value1"), L"09:20");
    EXPECT_EQ(Find(rows, L"时间")->at(L"ValueColor"), Colour(Text));
    EXPECT_EQ(Find(rows, L"价位")->at(L"Value1"), L"3510");
    EXPECT_EQ(Find(rows, L"价位")->at(L"ValueColor"), Colour(Up));
    EXPECT_EQ(Find(rows, L"涨跌")->at(L"Value1"), L"10");
    EXPECT_EQ(Find(rows, L"幅度")->at(L"Value1"), L"+0.29%");
    EXPECT_EQ(Find(rows, L"幅度")->at(L"ValueColor"), Colour(Up));
    // Quantities are padded on the left to eight characters, so the spaces belong to the expected
    // text.
    EXPECT_EQ(Find(rows, L"成交量")->at(L"Value1"), L"      10");
    EXPECT_EQ(Find(rows, L"成交量")->at(L"ValueColor"), Colour(Quantity));
    EXPECT_EQ(Find(rows, L"持仓")->at(L"Value1"), L"       0");

    // Minute 2 closes at 3492: 8 below the base, and -0.2286 % rounds to -0.23%.
    const Rows below = Display(XOf(Today, 2));
    EXPECT_EQ(Find(below, L"价位")->at(L"ValueColor"), Colour(Down));
    EXPECT_EQ(Find(below, L"涨跌")->at(L"Value1"), L"-8");
    EXPECT_EQ(Find(below, L"幅度")->at(L"Value1"), L"-0.23%");
    // Minute 10 closes at exactly 3500, which is neither up nor down.
    const Rows equal = Display(XOf(Today, 10));
    EXPECT_EQ(Find(equal, L"涨跌")->at(L"ValueColor"), Colour(Flat));

    // Left of the pane nothing is hovered.
    const Rows outside = Display(chart->m_coordinate->m_model.pricePane.left - 5);
    // The time row stays, with dashes, and the rows that need a minute are left out.
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_EQ(outside[0].at(L"Title"), L"时间");
    EXPECT_EQ(outside[0].at(L"Value1"), L"------");
}

TEST_F(TrendQueryWindowTest, AnEarlierDayShowsNoChangeAndPlainColours)
{
    MakeChart();
    chart->SetDayCount(2);
    ASSERT_EQ(chart->m_shownDays.size(), 2u);
    const Rows earlier = Display(XOf(Yesterday, 25, 0));
    ASSERT_FALSE(earlier.empty());
    EXPECT_EQ(Find(earlier, L"涨跌"), nullptr);
    EXPECT_EQ(Find(earlier, L"幅度"), nullptr);
    // 3505 is above today's base of 3500 and would be in the up colour if it were compared with
    // it; the plain text colour shows that it is not.
    EXPECT_EQ(Find(earlier, L"价位")->at(L"Value1"), L"3505");
    EXPECT_EQ(Find(earlier, L"价位")->at(L"ValueColor"), Colour(Text));
    EXPECT_EQ(Find(earlier, L"均价")->at(L"ValueColor"), Colour(Text));
    const Rows last = Display(XOf(Today, 20, 1));
    EXPECT_NE(Find(last, L"涨跌"), nullptr);
    EXPECT_EQ(Find(last, L"价位")->at(L"ValueColor"), Colour(Up));
}

TEST_F(TrendQueryWindowTest, AmountsTakeTheirUnitAndABaseOfZeroHasNoRatio)
{
    // The unit is chosen by the raw amount, before rounding: 99999999 is below 1e8 and stays in 万,
    // although 9999.9999 then rounds to 10000.00. Amounts below 10000 have no unit and are padded
    // to eight characters.
    const struct {
        double amount;
        const wchar_t* shown;
    } cases[] = { { 9999, L" 9999.00" }, { 10000, L"1.00万" }, { 99999999, L"10000.00万" }, { 1e8, L"1.00亿" },
                  { 123456789012.0, L"1234.57亿" }, { 1e12, L"1.00万亿" } };
    std::vector<Veko::TrendPoint> minutes = Minutes(Today, 9, 30, 10, 1000, 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) minutes[i].Amount = cases[i].amount;
    follow->Series(follow->TrendKey(stock), minutes);
    MakeChart();
    chart->ChangeStock(stock, VirDate());
    // No reference price was set for this stock. The base is then 0, by which no ratio can be
    // formed, so the ratio row has to show dashes.
    ASSERT_EQ(chart->m_refPrice, 0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Rows rows = Display(XOf(Today, static_cast<int>(i)));
        ASSERT_NE(Find(rows, L"成交金额"), nullptr) << i;
        EXPECT_EQ(Find(rows, L"成交金额")->at(L"Value1"), cases[i].shown) << cases[i].amount;
        EXPECT_EQ(Find(rows, L"换手率")->at(L"Value1"), L"------");
        EXPECT_EQ(Find(rows, L"幅度")->at(L"Value1"), L"------") << "base 0";
    }
}

TEST_F(TrendQueryWindowTest, TheWindowIsMadeOnceAndHidesAndMovesWithTheChart)
{
    MakeChart();
    // Making the chart does not make the window. The first CreateQueryWindow does, and a second
    // call must keep the same dialog rather than leave two of them.
    EXPECT_EQ(chart->GetQueryDialog(), nullptr);
    chart->CreateQueryWindow();
    CDlgQueryTrendData* dialog = chart->GetQueryDialog();
    ASSERT_NE(dialog, nullptr);
    chart->CreateQueryWindow();
    EXPECT_EQ(chart->GetQueryDialog(), dialog);
    EXPECT_EQ(::GetParent(dialog->GetSafeHwnd()), host.hwnd);

    Settings(0, 120, 80);
    chart->LayoutQueryWindow();
    RECT placed {};
    GetWindowRect(dialog->GetSafeHwnd(), &placed);
    // GetWindowRect answers in screen coordinates, while m_queryRect is relative to the host
    // window. The rectangle is mapped as two points before they are compared.
    MapWindowPoints(HWND(), host.hwnd, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_TRUE(EqualRect(&placed, &chart->m_queryRect));

    ShowWindow(dialog->GetSafeHwnd(), SW_SHOWNA);
    EXPECT_TRUE(chart->IsQueryWindowVisible());
    // Following and rebuilding are run here with the window visible, the state in which they have
    // work to do; the checks are on hiding.
    chart->QueryWindowFollow(XOf(Today, 5));
    chart->RebuildQueryWindow();
    chart->HideQueryWindow();
    EXPECT_FALSE(chart->IsQueryWindowVisible());
    // Handles messages still queued for the dialog while the chart and its host exist, before
    // TearDown.
    platform::headless::PumpUntilIdle();
}

}  // namespace trend_query_window_test
