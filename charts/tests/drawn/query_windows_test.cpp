/*
 * Opens the tick and trend query windows over recording charts and checks what they paint, how
 * they size themselves and what their buttons do. A window asks its chart for records or rows, and
 * the tick window also asks the registered price service for a reference price. The tests then
 * capture the window's pixels and judge them by colour or by where ink lies, since the exact
 * glyphs depend on the font. The options service and registry belong to the shared stage, so SetUp
 * empties the stored options and TearDown takes the price service out again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "charts/dialogs/DlgQueryData.h"
#include "drawn_world.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/ServiceInterface.h"
#include "testing/HostWindow.h"

namespace query_windows_test {

namespace hl = platform::headless;
using Rows = std::vector<CursorBarItem>;
using Veko::STKPTR;

// The reference price the tick window compares with.
class ReferencePrices : public Veko::Kernel::ServiceInterface, public Veko::Interface::AdvanceDataSvcI {
public:
    // Only GetRefPriceByKind gives a chosen answer; the other overrides return zero, false or an
    // empty value because the interface demands them.
    ReferencePrices() : ServiceInterface(L"Veko.Platform.Service.AdvanceDataSvc", 1) {}

    std::int32_t reference { 0 };
    // -1 means that no window has asked yet.
    std::int32_t askedKind { -1 };

    std::int32_t GetRefPriceByKind(const STKPTR&, std::int32_t kind) override
    {
        askedKind = kind;
        return reference;
    }
    bool IsSettlementPriced(const STKPTR&) override { return {}; }
    std::int32_t GetRefPriceInt(const STKPTR&) override { return {}; }
    bool GetPreClosePrice(const STKPTR&, double&) override { return {}; }
    std::int32_t GetLastPriceInt(const STKPTR&) override { return {}; }
    double GetLastPrice(const STKPTR&) override { return {}; }
    double PickValidPrice(std::int32_t, const STKPTR&, std::int32_t) override { return {}; }
    std::int32_t PickValidValue(std::int32_t, std::int32_t) override { return {}; }
    bool IsStockInBlock(const STKPTR&, const std::wstring&) override { return {}; }
    std::wstring GetStockBlockName(const STKPTR&, bool) override { return {}; }
    std::int8_t GetStockBlockValue(STKPTR&, std::wstring&, bool, std::int32_t) override { return {}; }
    STKPTR TradeCodeToStock(const Json::Value&) override { return {}; }
    std::set<STKPTR> FindStocks(const std::wstring&, const std::vector<int>&) override { return {}; }
    std::wstring GetCodeWithSuffix(const STKPTR&) override { return {}; }
    STKPTR ParseCodeWithSuffix(const std::wstring&) override { return {}; }
    bool ParseWeightData(Veko::KLineBar*, std::int32_t, const Json::Value&) override { return {}; }
    bool ParseWeightDataEx(Veko::KLineBar*, std::int32_t, const Json::Value&) override { return {}; }
    double CalcPriceChange(const STKPTR&, const Veko::BaseItemData&, std::int32_t) override { return {}; }
    double GetPriceChange(const STKPTR&, std::int32_t) override { return {}; }
    double CalcPriceChangePercent(const STKPTR&, const Veko::BaseItemData&, std::int32_t) override { return {}; }
    double GetPriceChangePercent(const STKPTR&, std::int32_t) override { return {}; }
};

class RecordingTickChart : public TickQueryOwner {
public:
    bool GetTickRecord(int index, TickQueryRecord& out) override
    {
        // An index outside the list is refused and leaves the record untouched; that is how the
        // tests get a window without data.
        if (index < 0 || index >= static_cast<int>(ticks.size())) return false;
        out = ticks[static_cast<std::size_t>(index)];
        return true;
    }
    STKPTR GetItemKey() override { return STKPTR(1, L"IF2401"); }
    double GetPriceFactor() override { return 1; }
    double GetPriceRate() override { return rate; }
    int GetDecimals() override { return 1; }
    bool IsTimeConverted() override { return false; }
    void PlaceQueryWindow() override
    {
        ++placements;
        // A fixed rectangle: 140 wide and 270 high, the size that Open gives by default.
        m_queryRect = { 10, 20, 150, 290 };
    }
    void Repaint() override { ++repaints; }

    std::vector<TickQueryRecord> ticks;
    double rate { 10 };
    int placements { 0 };
    int repaints { 0 };
};

class RecordingTrendChart : public TrendQueryOwner {
public:
    // The position is ignored, so the number of rows changes only when a test changes the list.
    void GetQueryRows(int, int, Rows& out) override { out = rows; }
    STKPTR GetItemKey() override { return STKPTR(1, L"IF2401"); }
    int GetLabelLineHeight() override { return 15; }
    int GetValueLineHeight() override { return 16; }
    int GetQueryWindowWidth() override { return 130; }
    void PlaceQueryWindow() override
    {
        ++placements;
        // Moves the rectangle without touching its size, so a test can see the size the window
        // worked out together with the chart's offset.
        OffsetRect(&m_queryRect, 20, 30);
    }
    void Repaint() override { ++repaints; }

    Rows rows;
    int placements { 0 };
    int repaints { 0 };
};

// Pixels of about the colour (text is drawn smoothed) below the title strip.
int CountNear(const platform::PixelBuffer& picture, COLORREF color)
{
    int n = 0;
    // Starts below the title strip, whose own text and buttons would otherwise be counted.
    for (int y = 21; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // The picture holds red in bits 16 to 23, while a COLORREF holds it in the lowest
            // byte, so the channels are compared one by one.
            const std::uint32_t p = picture.at(x, y);
            // Adds 1 when the three channel differences sum to less than 150. The plain background
            // is 10 + 20 + 225 = 255 away from PriceFlat and so is not counted.
            n += std::abs(static_cast<int>((p >> 16) & 0xFF) - GetRValue(color)) +
                     std::abs(static_cast<int>((p >> 8) & 0xFF) - GetGValue(color)) +
                     std::abs(static_cast<int>(p & 0xFF) - GetBValue(color)) <
                 150;
        }
    return n;
}

// The lowest row with anything but the background inside the frame.
int LowestInk(const platform::PixelBuffer& picture)
{
    // The background packed as the picture stores it, with full alpha: (10, 20, 30) becomes
    // 0xFF0A141E.
    const std::uint32_t back = 0xFF000000u | (GetRValue(drawn_world::Background) << 16) |
                               (GetGValue(drawn_world::Background) << 8) | GetBValue(drawn_world::Background);
    // Searches upwards and leaves out the outermost pixels, where the frame is, and the title
    // strip. The result is 0 when nothing is drawn in between.
    for (int y = picture.height - 2; y > 20; --y)
        for (int x = 1; x < picture.width - 1; ++x)
            if (picture.at(x, y) != back) return y;
    return 0;
}

class QueryWindowsTest : public testing::Test {
protected:
    void SetUp() override
    {
        drawn_world::World();
        // The option tree is shared, so a display mode stored by one test would open the next
        // test's windows in that mode.
        Options().tree = Json::Value(Json::objectValue);
        drawn_world::Stage()->stage.registry->RegisterAPI(prices);
    }
    void TearDown() override
    {
        // Waiting paints are carried out while the price service can still be found.
        hl::PumpUntilIdle();
        drawn_world::Stage()->stage.registry->UnregisterAPI(prices);
    }
    static frametest::RecordingOptionSvc& Options() { return *drawn_world::Stage()->options; }
    // Creates the window as a child of the host and lets it settle. The caller's pointer keeps the
    // ownership, and the returned reference is good only as long as that pointer holds the window.
    template <class Window>
    // Within the host's client area, which clips it.
    Window& Open(std::unique_ptr<Window>& window, int height = 270)
    {
        EXPECT_TRUE(window->Create(host.hwnd));
        window->MoveWindow(10, 20, 140, height, TRUE);
        window->ShowWindow(SW_SHOW);
        hl::PumpUntilIdle();
        return *window;
    }
    // Asks for a full repaint first, so the picture shows the present state and not what an
    // earlier step left.
    platform::PixelBuffer Capture(CQueryWindowBase& window)
    {
        ::InvalidateRect(window.m_hWnd, nullptr, FALSE);
        hl::PumpUntilIdle();
        return hl::CaptureWindow(window.m_hWnd);
    }
    // The button's rectangle is in the window's own coordinates while the click is given in screen
    // coordinates, hence the conversion.
    void ClickAt(CQueryWindowBase& window, const RECT& button)
    {
        POINT at { (button.left + button.right) / 2, (button.top + button.bottom) / 2 };
        ::ClientToScreen(window.m_hWnd, &at);
        hl::Click(at.x, at.y);
        hl::PumpUntilIdle();
    }
    // Measures the line height of a font with one wide character, so the expected layouts follow
    // whatever font the machine really supplies. The old font is selected back before the picture
    // is destroyed, as the measured one belongs to the manager.
    int Height(HFONT font)
    {
        drawn_world::Picture picture(10, 10);
        HGDIOBJ old = SelectObject(picture.dc, font);
        SIZE size {};
        GetTextExtentPoint32W(picture.dc, L"测", 1, &size);
        SelectObject(picture.dc, old);
        return size.cy;
    }
    static TickQueryRecord Tick(std::int32_t price)
    {
        TickQueryRecord tick;
        tick.time = Veko::Utility::VirDate(2024, 1, 2, 10, 30, 5);
        tick.price = price;
        tick.volume = 12;
        // The average equals the price, so both compare with the reference in the same way and
        // cannot bring in two price colours.
        tick.averagePrice = price;
        tick.openInterest = 3000;
        return tick;
    }

    chartstest::HostWindow host { 100, 100 };
    Veko::Utility::Handle<ReferencePrices> prices { new ReferencePrices };
};

TEST_F(QueryWindowsTest, TickRowsTakeTwoLinesInModeZeroAndOneInModeOne)
{
    RecordingTickChart chart;
    chart.ticks = { Tick(35000) };
    prices->reference = 34000;
    const int label = Height(GetUIPropertyMgr()->fonts.queryTitle.font);
    const int value = Height(GetUIPropertyMgr()->fonts.queryValue.font);
    // Below the strip: "时间" over three lines, then six rows of label and value.
    const int modeZero = 20 + 5 + label + value + value + 2 + 6 * (label + value + 2);
    // In mode one, label and value share a line. With a label height of 14 and a value height of
    // 15, mode zero ends at 71 + 6 * 31 = 257 and mode one at 42 + 6 * 17 = 144.
    const int modeOne = 20 + 5 + value + 2 + 6 * (value + 2);
    // Declared after the chart, so the window goes first and never holds a pointer to a destroyed
    // chart.
    auto zero = std::make_unique<CDlgQueryData>(&chart);
    zero->SetQueryIndex(0);
    const int zeroInk = LowestInk(Capture(Open(zero)));
    EXPECT_LE(zeroInk, modeZero);
    // The two bounds pin the ink to the last row: with the heights above it lies between 241 and
    // 257. A missing row would fall below, an extra one above.
    EXPECT_GT(zeroInk, modeZero - value - 2);

    // Stored before the second window is made, so that it opens in the new mode.
    Options().SetQuoteOption(L"内容窗口.查价窗口.显示模式", 1);
    auto one = std::make_unique<CDlgQueryData>(&chart);
    one->SetQueryIndex(0);
    const int oneInk = LowestInk(Capture(Open(one)));
    EXPECT_LE(oneInk, modeOne);
    EXPECT_GT(oneInk, modeOne - value - 2);
    // The kind the tick window asked its reference price for.
    EXPECT_EQ(prices->askedKind, 1);
}

TEST_F(QueryWindowsTest, TickColoursFollowTheReferencePrice)
{
    struct Case {
        std::int32_t price, reference;
        COLORREF shown;
    };
    // Equal, ten above and ten below the reference: one case for each price colour.
    for (const Case& c : { Case { 35000, 35000, drawn_world::PriceFlat }, Case { 35010, 35000, drawn_world::PriceUp },
                           Case { 34990, 35000, drawn_world::PriceDown } }) {
        RecordingTickChart chart;
        chart.ticks = { Tick(c.price) };
        prices->reference = c.reference;
        auto window = std::make_unique<CDlgQueryData>(&chart);
        const auto picture = Capture(Open(window));
        // Exactly one of the three colours may appear, so a row painted with the wrong one fails
        // as surely as a missing one.
        for (COLORREF color : { drawn_world::PriceFlat, drawn_world::PriceUp, drawn_world::PriceDown })
            if (color == c.shown)
                EXPECT_GT(CountNear(picture, color), 0) << c.price;
            else
                EXPECT_EQ(CountNear(picture, color), 0) << c.price;
        EXPECT_GT(CountNear(picture, drawn_world::Volume), 0);
        // Each round opens its window at the same place in the host, so the last one is removed
        // first.
        window->DestroyWindow();
    }
}

TEST_F(QueryWindowsTest, MissingTicksAndBadRatesShowDashes)
{
    RecordingTickChart chart;
    chart.ticks = { Tick(35000) };
    auto missing = std::make_unique<CDlgQueryData>(&chart);
    // There is one tick, at index 0, so the chart refuses index 5.
    missing->SetQueryIndex(5);
    const auto none = Capture(Open(missing));
    for (COLORREF color : { drawn_world::PriceFlat, drawn_world::PriceUp, drawn_world::PriceDown })
        EXPECT_EQ(CountNear(none, color), 0);
    // Ordinary text must still be there, which tells a window with dashes from one that painted
    // nothing.
    EXPECT_GT(CountNear(none, drawn_world::Text), 0);

    // A price rate of 0 and a reference of 0 still paint.
    chart.rate = 0;
    prices->reference = 0;
    auto zero = std::make_unique<CDlgQueryData>(&chart);
    // 35000 lies above a reference of 0, so the price still takes the colour for a rise.
    EXPECT_GT(CountNear(Capture(Open(zero)), drawn_world::PriceUp), 0);
}

// Where the value of the tick window's ratio row ("幅度") is inked, in mode 0.
std::vector<bool> RatioInk(const platform::PixelBuffer& picture, int label, int value)
{
    const std::uint32_t back = 0xFF000000u | (GetRValue(drawn_world::Background) << 16) |
                               (GetGValue(drawn_world::Background) << 8) | GetBValue(drawn_world::Background);
    // Skips the strip, the three-line time row, two full rows and the label of the third. With
    // heights 14 and 15 this is 25 + 46 + 62 + 14 = 147.
    const int top = 20 + 5 + (label + value + value + 2) + 2 * (label + value + 2) + label;
    std::vector<bool> ink;
    // Records only whether a pixel is inked and not its colour, because dashes and a number may be
    // painted in different colours. Two results can be compared when their pictures have the same
    // width.
    for (int y = top; y < top + value; ++y)
        for (int x = 2; x < picture.width - 4; ++x) ink.push_back(picture.at(x, y) != back);
    return ink;
}

TEST_F(QueryWindowsTest, AZeroReferenceShowsTheRatioAsDashes)
{
    const int label = Height(GetUIPropertyMgr()->fonts.queryTitle.font);
    const int value = Height(GetUIPropertyMgr()->fonts.queryValue.font);
    RecordingTickChart chart;
    chart.ticks = { Tick(35000) };
    auto missing = std::make_unique<CDlgQueryData>(&chart);
    // Index 3 does not exist, so this window supplies the pattern of the dashes for the
    // comparison.
    missing->SetQueryIndex(3);
    const auto dashes = RatioInk(Capture(Open(missing)), label, value);
    missing->DestroyWindow();
    prices->reference = 0;
    auto zero = std::make_unique<CDlgQueryData>(&chart);
    const auto unguarded = RatioInk(Capture(Open(zero)), label, value);
    zero->DestroyWindow();
    // The third window has a real ratio, 1000 over 34000. Its ink must differ, which shows that
    // the measured strip does hold the ratio and is not simply blank in all three.
    prices->reference = 34000;
    auto priced = std::make_unique<CDlgQueryData>(&chart);
    const auto ratio = RatioInk(Capture(Open(priced)), label, value);
    EXPECT_EQ(unguarded, dashes);
    EXPECT_NE(ratio, dashes);
}

TEST_F(QueryWindowsTest, TrendRowsDrawTheirOwnColours)
{
    RecordingTrendChart chart;
    // Colours arrive as decimal text of a COLORREF, with red in the lowest byte: 65280 is 0xFF00,
    // pure green, and 255 is pure red.
    chart.rows = { { { L"Title", L"价格" }, { L"TitleColor", L"65280" }, { L"Value1", L"3500" },
                     { L"ValueColor", L"255" } } };
    auto window = std::make_unique<CDlgQueryTrendData>(&chart);
    const auto picture = Capture(Open(window));
    EXPECT_GT(CountNear(picture, RGB(255, 0, 0)), 0);
    EXPECT_GT(CountNear(picture, RGB(0, 255, 0)), 0);
}

TEST_F(QueryWindowsTest, ANewRowCountResizesTheTrendWindow)
{
    RecordingTrendChart chart;
    chart.rows = Rows(3, { { L"Title", L"价格" }, { L"Value1", L"1" } });
    auto window = std::make_unique<CDlgQueryTrendData>(&chart);
    Open(window);
    // The first position brings three rows to a window that had none, so it is sized and the chart
    // is asked to place it.
    window->SetQueryPosition(4, 0);
    EXPECT_EQ(chart.placements, 1);
    RECT placed;
    ::GetWindowRect(window->m_hWnd, &placed);
    ::MapWindowPoints(HWND(), host.hwnd, reinterpret_cast<POINT*>(&placed), 2);
    // Converted to the host's coordinates, the corner is just the chart's offset of (20, 30).
    EXPECT_EQ(placed.left, 20);
    EXPECT_EQ(placed.top, 30);
    EXPECT_EQ(placed.right - placed.left, 130);
    // Label and value heights of 15 and 16, taken one time more than there are rows, plus 8: 31 *
    // 4 + 8 = 132 for three rows.
    EXPECT_EQ(placed.bottom - placed.top, (15 + 16) * 4 + 8);
    window->SetQueryPosition(5, 0);  // as many rows
    EXPECT_EQ(chart.placements, 1);
}

TEST_F(QueryWindowsTest, ClosingTheTrendWindowTellsTheChart)
{
    RecordingTrendChart chart;
    // The chart must believe the window shown, as the notifier is given this former state as its
    // second value.
    chart.m_queryShown = true;
    std::vector<std::pair<int, int>> told;
    chart.m_visibilityNotifier = [&](int shown, int previous) { told.emplace_back(shown, previous); };
    chart.m_notifyVisibility = true;
    auto window = std::make_unique<CDlgQueryTrendData>(&chart);
    // Paints the window before its close button is looked up and clicked.
    Capture(Open(window));
    ClickAt(*window, window->GetButtons().close);
    EXPECT_FALSE(::IsWindowVisible(window->m_hWnd));
    EXPECT_FALSE(chart.m_queryShown);
    EXPECT_EQ(chart.repaints, 1);
    // Told once: now hidden (0), before that shown (1).
    EXPECT_EQ(told, (std::vector<std::pair<int, int>> { { 0, 1 } }));
}

TEST_F(QueryWindowsTest, AModeToggledInOneWindowLeavesTheOthers)
{
    RecordingTrendChart trend;
    RecordingTickChart tick;
    auto first = std::make_unique<CDlgQueryTrendData>(&trend);
    auto second = std::make_unique<CDlgQueryData>(&tick);
    Open(first);
    Open(second);
    Capture(*first);
    ClickAt(*first, first->GetButtons().mode);  // toggled on the press
    EXPECT_EQ(first->GetMode(), 1);
    // The second window shares the stored option but keeps the mode it opened with.
    EXPECT_EQ(second->GetMode(), 0);
    // The new mode is also written to the options, for windows opened later.
    EXPECT_EQ(Options().tree[L"行情配置"][L"内容窗口.查价窗口.显示模式"].asInt(), 1);
    // The two modes need different heights, so the chart is asked to place the toggled window
    // again.
    EXPECT_EQ(trend.placements, 1);
}

TEST_F(QueryWindowsTest, WithoutTheOptionServiceTheModeStaysAndNothingIsStored)
{
    // The counter runs on through all tests of the process, so only its change is meaningful.
    const int saves = Options().saves;
    // Taken out before the window is made, so the window never sees the service, neither for
    // reading its mode nor for storing it.
    drawn_world::Stage()->stage.registry->UnregisterAPI(drawn_world::Stage()->options);
    RecordingTrendChart trend;
    auto window = std::make_unique<CDlgQueryTrendData>(&trend);
    Capture(Open(window));
    ClickAt(*window, window->GetButtons().mode);
    window->MoveWindow(40, 40, 140, 200, TRUE);
    // Put back before the checks, because the stage is shared and later tests need the service
    // whatever these checks find.
    drawn_world::Stage()->stage.registry->RegisterAPI(drawn_world::Stage()->options);
    EXPECT_EQ(window->GetMode(), 0);
    EXPECT_EQ(Options().saves, saves);
}

}  // namespace query_windows_test
