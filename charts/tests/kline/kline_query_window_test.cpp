// The K-line chart's cursor data over the real series library and base quote data service: the
// price query window's rows for the bar under the cursor, its place from the settings, the
// window itself through the headless backend, the time-axis label, the stored cursor point and
// the item information switch.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../layers/DataLibStage.h"
#include "RecordingServices.h"
#include "charts/dialogs/DlgKData.h"
#include "kline_world.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/DpiScale.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_query_window_test {

namespace hl = platform::headless;
using Veko::KLineBar;
using Veko::Utility::VirDate;
using Row = std::map<std::wstring, std::wstring>;

// The constructor runs the world's setup. Bases are constructed in the order they are listed, so a
// fixture that names this struct first has the world ready before DataLibStage and the fixture's
// own members are built.
struct KLineQueryWorldFirst {
    KLineQueryWorldFirst() { kline_world::World(); }
};

// A chart that counts the query window's calls for its rows.
class CountingWindow : public kline_world::TestWindow {
public:
    using TestWindow::TestWindow;
    // The count goes up before the real call, and the rows come unchanged from TestWindow. Calls
    // made by the fixture's own Rows() count too, so a test must compare with a count taken just
    // before the step it watches.
    void GetCursorBarItems(bool oneLine, int x, int y, Veko::STKPTR stock, std::vector<Row>& out) override
    {
        ++rowRequests;
        TestWindow::GetCursorBarItems(oneLine, x, y, stock, out);
    }
    int rowRequests { 0 };
};

// An element that keeps the messages it gets.
class RecordingWrapper : public CBaseUI {
public:
    using CBaseUI::CBaseUI;
    // The message stops here: it is not passed on to CBaseUI, the pointer argument is dropped, and
    // the answer is 1 whatever the command.
    int OnMsg(UINT command, void*, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back({ command, wParam, lParam });
        return 1;
    }
    struct Message {
        UINT command;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Message> messages;
};

// The private base comes first for its construction order. The fixture is built anew for each
// test, so a test may change days without touching the next one, while the property manager's
// settings outlive the test and have to be put back.
class KLineQueryWindowTest : private KLineQueryWorldFirst, public datalibtest::DataLibStage {
protected:
    void SetUp() override
    {
        DataLibStage::SetUp();
        // The recording options are registered before a chart is opened, so the tests can steer
        // the query window through SetQuoteOption. TearDown unregisters the same object.
        registry->RegisterAPI(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(options.get()));
        properties = GetUIPropertyMgr();
        // A copy of the whole settings, taken before the lines below change them. Fonts and
        // colours are not part of it, so a test that changes those must restore them itself.
        saved = properties->settings;
        properties->settings.autoHideSubGraphs = false;
        properties->settings.viewRatios.clear();
        properties->settings.changeMethod = 1;
        properties->settings.hideQueryWindow = false;
        // The arguments are market, group and market kind: group 11 gets kind 200, group 12 kind
        // 201. The row test picks a kind by putting its instrument in the matching group.
        Group(2000, 10, 10);
        Group(2000, 11, 200);
        Group(2000, 12, 201);
        Group(2000, 13, 130);
    }
    void TearDown() override
    {
        // The chart goes first, while its settings, the option service and the stage's data are
        // still in place. The message queue is drained last, so nothing posted during the teardown
        // is left for the next test.
        window.reset();
        properties->settings = saved;
        registry->UnregisterAPI(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(options.get()));
        DataLibStage::TearDown();
        hl::PumpUntilIdle();
    }

    // A chart on `key` over `bars`, bars 0 to 59 on the screen, the cursor on bar `cursor`.
    void Open(const Veko::DataKey& key, const std::vector<KLineBar>& bars, int cursor)
    {
        // The new chart is built before the assignment destroys the previous one, so both exist
        // for a moment. Fields a test set on the old chart, such as m_dragging or m_priceFactor,
        // do not carry over.
        window = std::make_unique<CountingWindow>(&host.record);
        window->m_dataKey = key;
        window->m_cycle = key.DataType;
        window->ApplyDefaults();
        window->m_viewCount = 2;
        window->CreateGraphs();
        window->m_priceFactor = 1.0;
        // The bars must be in the library before the series times are collected from it, and both
        // come before the view is set up.
        Load(*window->GetDataLib(), key, bars);
        window->GetDataLib()->CollectSeriesTimes(Veko::STKPTR(-1, L""));
        window->SetPos(0, 0, 400, 300);
        // The view's numbers are set by hand after SetPos, so the layout does not depend on what
        // the resize worked out. ComputeBarAnchors then has to run again, because the cursor is
        // placed by the anchors' x.
        window->m_view.m_barWidth = 4;
        window->m_view.m_barGap = 1;
        window->m_view.m_totalBars = static_cast<int>(bars.size());
        window->m_view.m_barSlots = 60;
        window->m_view.m_shownBarCount = 60;
        window->m_view.m_firstBar = 0;
        window->ComputeBarAnchors();
        // The view starts at bar 0, so the anchor index is also the bar index: 5 means the sixth
        // bar. The index must stay below the 60 bars shown; a negative one leaves the new chart
        // without a cursor bar.
        if (cursor >= 0) window->SetCursorBarAtX(window->m_view.Anchors()[static_cast<std::size_t>(cursor)].x);
    }
    std::vector<Row> Rows(bool oneLine = false)
    {
        std::vector<Row> rows;
        // The point passed is 0, 0 throughout: the rows follow the cursor bar set in Open, not
        // these coordinates.
        window->GetCursorBarItems(oneLine, 0, 0, window->m_dataKey.Stock, rows);
        return rows;
    }
    static std::vector<std::wstring> Titles(const std::vector<Row>& rows)
    {
        std::vector<std::wstring> titles;
        // A row without a Title makes at() throw, so the test fails instead of comparing a
        // shortened list.
        for (const Row& row : rows) titles.push_back(row.at(L"Title"));
        return titles;
    }
    // The result refers into the vector passed in. With a temporary, as in Find(Rows(), ...), it
    // may be used only within the same full expression; to keep a row, keep the vector.
    static const Row& Find(const std::vector<Row>& rows, const std::wstring& title)
    {
        // Gives the failure path something to return by reference. It has no keys, so a caller
        // that goes on with at() gets an exception after the recorded failure.
        static const Row none;
        for (const Row& row : rows)
            if (row.at(L"Title") == title) return row;
        ADD_FAILURE() << "no row";
        return none;
    }
    // Rows carry colours as decimal text of the COLORREF, whose low byte is red: RGB(255, 0, 0) is
    // "255" and RGB(0, 0, 255) is "16711680".
    static std::wstring Colour(COLORREF c) { return std::to_wstring(static_cast<int>(c)); }

    chartstest::HostWindow host { 100, 100 };
    kline_world::PartsScope parts;
    Veko::Utility::Handle<frametest::RecordingOptionSvc> options { new frametest::RecordingOptionSvc };
    CUIPropertyMgr* properties { nullptr };
    QuoteSettings saved;
    std::unique_ptr<CountingWindow> window;
    // Opens 99 + i, highs 105 + i, lows 95 + i, closes and settlements 100 + i, volumes 10 + i.
    std::vector<KLineBar> days { layerstest::Bars(VirDate(2024, 1, 1, 0, 0, 0), 80, 0) };
};

TEST_F(KLineQueryWindowTest, RowsFollowTheMarketKindAndTheCycle)
{
    struct Case {
        const char* name;
        int group;
        const wchar_t* cycle;
        std::vector<std::wstring> titles;
    };
    // The lists are compared in order, not as sets. The settlement row 结算 depends on both kind and
    // cycle: futures have it by day but not by 5 minutes, kind 201 has it by day, kind 130 does
    // not. The row after 成交量 also changes, between 持仓, 成交金额 and 订货量.
    const Case cases[] = {
        { "futures, day", 1, L"KLine_Day",
          { L"时间", L"开盘", L"最高", L"最低", L"收盘", L"成交量", L"持仓", L"涨跌", L"幅度", L"结算", L"周期" } },
        { "futures, minutes", 1, L"KLine_5Min",
          { L"时间", L"开盘", L"最高", L"最低", L"收盘", L"成交量", L"持仓", L"涨跌", L"幅度", L"周期" } },
        { "stocks", 10, L"KLine_Day",
          { L"时间", L"开盘", L"最高", L"最低", L"收盘", L"成交量", L"成交金额", L"涨跌", L"幅度", L"换手率", L"周期" } },
        { "kind 200", 11, L"KLine_Day",
          { L"时间", L"开盘", L"最高", L"最低", L"收盘", L"成交量", L"成交金额", L"涨跌", L"幅度", L"周期" } },
        { "kind 201", 12, L"KLine_Day",
          { L"时间", L"开盘", L"最高", L"最低", L"收盘", L"成交量", L"订货量", L"涨跌", L"幅度", L"结算", L"周期" } },
        { "kind 130", 13, L"KLine_Day",
          { L"时间", L"开盘", L"最高", L"最低", L"收盘", L"成交量", L"持仓", L"涨跌", L"幅度", L"周期" } },
    };
    for (const Case& c : cases) {
        // Group 1 appears twice and so reuses the code c1; the two series stay apart because the
        // cycle is part of the data key.
        const std::wstring code = L"c" + std::to_wstring(c.group);
        Item(2000, code, c.group);
        const Veko::DataKey key = layerstest::Key(2000, code, c.cycle);
        const bool daily = std::wstring(c.cycle) == L"KLine_Day";
        // The last argument of Bars is the step in minutes, and 0 steps by days: bar 5 of days
        // falls on 2024-01-06.
        Open(key, daily ? days : layerstest::Bars(VirDate(2024, 1, 1, 9, 0, 0), 80, 5), 5);
        const std::vector<Row> rows = Rows();
        EXPECT_EQ(Titles(rows), c.titles) << c.name;
        // The dashes keep the titles.
        window->m_dragging = 1;
        EXPECT_EQ(Titles(Rows()), c.titles) << c.name;
        window->m_dragging = 0;
    }
}

TEST_F(KLineQueryWindowTest, FiguresAndColoursOfADailyBar)
{
    Item(2000, L"cu2705");
    const ChartColors& colours = properties->colors;
    Open(layerstest::Key(2000, L"cu2705", L"KLine_Day"), days, 5);
    const std::vector<Row> rows = Rows();
    // Bar 5 against the settlement of bar 4 (104).
    EXPECT_EQ(Find(rows, L"时间").at(L"Value1"), L"20240106");
    // Asked with count(), since a daily bar has no Value2 key at all and at() would throw.
    EXPECT_EQ(Find(rows, L"时间").count(L"Value2"), 0u);
    EXPECT_EQ(Find(rows, L"开盘").at(L"Value1"), L"104");
    // The open is 99 + 5 = 104, equal to the reference, hence flat. The high of 110 lies above it
    // and the low of 100 below it, which gives the other two colours.
    EXPECT_EQ(Find(rows, L"开盘").at(L"ValueColor"), Colour(colours.priceFlat));
    EXPECT_EQ(Find(rows, L"最高").at(L"ValueColor"), Colour(colours.priceUp));
    EXPECT_EQ(Find(rows, L"最低").at(L"Value1"), L"100");
    EXPECT_EQ(Find(rows, L"最低").at(L"ValueColor"), Colour(colours.priceDown));
    EXPECT_EQ(Find(rows, L"成交量").at(L"Value1"), L"15");
    EXPECT_EQ(Find(rows, L"成交量").at(L"ValueColor"), Colour(colours.volumeText));
    EXPECT_EQ(Find(rows, L"涨跌").at(L"Value1"), L"+1");
    EXPECT_EQ(Find(rows, L"涨跌").at(L"ValueColor"), Colour(colours.priceUp));
    // The change is 105 - 104 = 1, and 1 / 104 = 0.9615 %, shown with two decimals and a plus
    // sign.
    EXPECT_EQ(Find(rows, L"幅度").at(L"Value1"), L"+0.96%");
    EXPECT_EQ(Find(rows, L"结算").at(L"Value1"), L"105");
    EXPECT_EQ(Find(rows, L"周期").at(L"Value1"), L"日线");
    EXPECT_EQ(Find(rows, L"周期").count(L"ValueColor"), 0u);
    // One line per row: the date takes its weekday (2024-01-06 is a Saturday).
    EXPECT_EQ(Find(Rows(true), L"时间").at(L"Value1"), L"20240106(六)");

    // Before the chart is set to its instrument it has no price factor: the figures stay.
    window->m_priceFactor = 0;
    EXPECT_EQ(Find(Rows(), L"开盘").at(L"Value1"), L"104");
    EXPECT_EQ(Find(Rows(), L"涨跌").at(L"Value1"), L"+1");
    window->m_priceFactor = 1.0;

    // A close equal to the reference: no sign, the flat colour, 0.00%.
    Item(2000, L"cu2706");
    // Both become 104, so the change is 0. The altered bars are loaded under another code, which
    // keeps them apart from the cu2705 series already stored.
    days[5].Close = days[4].Clear;
    Open(layerstest::Key(2000, L"cu2706", L"KLine_Day"), days, 5);
    const std::vector<Row> flat = Rows();
    EXPECT_EQ(Find(flat, L"涨跌").at(L"Value1"), L"0");
    EXPECT_EQ(Find(flat, L"涨跌").at(L"ValueColor"), Colour(colours.priceFlat));
    EXPECT_EQ(Find(flat, L"幅度").at(L"Value1"), L"0.00%");

    // The first bar: no change, the prices coloured against 0.
    Open(layerstest::Key(2000, L"cu2705", L"KLine_Day"), days, 0);
    const std::vector<Row> first = Rows();
    EXPECT_EQ(Find(first, L"涨跌").at(L"Value1"), L"0");
    EXPECT_EQ(Find(first, L"幅度").at(L"Value1"), L"0.00%");
    // The open of 99 is above 0, so it takes the rising colour, although the change itself is
    // shown as 0 and not as +100.
    EXPECT_EQ(Find(first, L"开盘").at(L"ValueColor"), Colour(colours.priceUp));

    // Without a cursor bar: dashes without colours; without the instrument: nothing.
    window->ClearCursorBar();
    const std::vector<Row> dashes = Rows();
    ASSERT_FALSE(dashes.empty());
    EXPECT_EQ(Find(dashes, L"开盘").at(L"Value1"), L"------");
    EXPECT_EQ(Find(dashes, L"开盘").count(L"ValueColor"), 0u);
    std::vector<Row> none;
    // An unknown instrument adds no rows, unlike a chart without a cursor bar, which still lists
    // its titles with dashes.
    window->GetCursorBarItems(false, 0, 0, Veko::STKPTR(2000, L"missing"), none);
    EXPECT_TRUE(none.empty());
}

// 持仓 is the bar's open interest, never its turnover.
TEST_F(KLineQueryWindowTest, TheOpenInterestRowShowsTheBarsOpenInterest)
{
    Item(2000, L"rb2705");
    days[5].Amount = 334069;
    days[5].TurnOver = 1209955170.0;
    Open(layerstest::Key(2000, L"rb2705", L"KLine_Day"), days, 5);
    // The figure comes from Amount, not TurnOver, and is padded on the left to eight characters:
    // two spaces and six digits.
    EXPECT_EQ(Find(Rows(), L"持仓").at(L"Value1"), L"  334069");
}

// With the installation theme's fonts (宋体 and Arial of 12 pixels, scaled with the screen), the
// window is wide enough for a whole date and a seven-digit open interest, at 96 and 192 dpi,
// in both display modes.
TEST_F(KLineQueryWindowTest, TheWindowHoldsItsDateAndOpenInterestWhole)
{
    // The fixture restores only the settings, so this test keeps the two fonts itself and puts
    // them back at the end.
    const ChartFont savedTitle = properties->fonts.queryTitle, savedValue = properties->fonts.queryValue;
    // Static, so that the reader below can use it without a capture and sees each new value the
    // loop assigns. The reader stays installed until the empty one at the end of the test replaces
    // it.
    static int dpi = 96;
    Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
        x = y = dpi;
        return true;
    });
    const auto font = [](const wchar_t* face) {
        LOGFONTW logFont {};
        // A negative height asks for the character height rather than the cell height. ScaleY
        // reads the screen's dpi, so the fonts must be made after dpi is assigned: 12 pixels at 96
        // dpi, 24 at 192.
        logFont.lfHeight = ScaleY(-12);
        logFont.lfCharSet = DEFAULT_CHARSET;
        wcscpy(logFont.lfFaceName, face);
        return CreateFontIndirectW(&logFont);
    };
    days[5].DateTime = VirDate(2026, 12, 7, 0, 0, 0);
    days[5].Amount = 3340695;
    Item(2000, L"rb2705");
    for (const int at : { 96, 192 }) {
        dpi = at;
        properties->fonts.queryTitle.font = font(L"宋体");
        properties->fonts.queryValue.font = font(L"Arial");
        Open(layerstest::Key(2000, L"rb2705", L"KLine_Day"), days, 5);
        for (const int mode : { 0, 1 }) {
            // The option has to be set before LayoutQueryWindow, and the same mode goes to Rows().
            // In mode 1 the measured date therefore includes its weekday, the longer text.
            options->SetQuoteOption(L"内容窗口.查价窗口.显示模式", mode);
            window->LayoutQueryWindow();
            const RECT& r = window->m_queryRect;
            const std::vector<Row> rows = Rows(mode != 0);
            HDC dc = host.record.dc;
            const auto width = [dc](HFONT f, const std::wstring& text) {
                HGDIOBJ old = SelectObject(dc, f);
                SIZE size {};
                GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
                // The earlier font goes back into the host's DC: the measured fonts are deleted
                // later, and a font must not be deleted while it is selected.
                SelectObject(dc, old);
                return static_cast<int>(size.cx);
            };
            // The cell between the window's 4-pixel margins; in mode 1 the title shares it.
            const int cell = r.right - r.left - 8;
            for (const wchar_t* title : { L"时间", L"持仓" }) {
                const Row& row = Find(rows, title);
                const int value = width(properties->fonts.queryValue.font, row.at(L"Value1"));
                // In mode 0 the title has a line of its own, so the value alone has to fit the
                // cell.
                const int beside = mode != 0 ? width(properties->fonts.queryTitle.font, title) : 0;
                EXPECT_LE(beside + value, cell) << at << " dpi, mode " << mode << ": " << row.at(L"Value1");
            }
            EXPECT_EQ(Find(rows, L"持仓").at(L"Value1"), L" 3340695");
        }
        // The chart is destroyed before the fonts it was laid out with are deleted.
        window.reset();
        DeleteObject(properties->fonts.queryTitle.font);
        DeleteObject(properties->fonts.queryValue.font);
    }
    properties->fonts.queryTitle = savedTitle;
    properties->fonts.queryValue = savedValue;
    Veko::Utility::SetScreenDpiReaderForTesting({});
}

TEST_F(KLineQueryWindowTest, IntradayBarsShowTheirTimeAndPreviousClose)
{
    Item(2000, L"cu2705");
    std::vector<KLineBar> minutes = layerstest::Bars(VirDate(2024, 3, 1, 9, 0, 0), 80, 5);
    Open(layerstest::Key(2000, L"cu2705", L"KLine_5Min"), minutes, 5);
    const std::vector<Row> rows = Rows();
    EXPECT_EQ(Find(rows, L"时间").at(L"Value1"), L"20240301");
    // Bars are 5 minutes apart from 09:00, so bar 5 is at 09:25 and bar 7, used for the axis label
    // below, at 09:35.
    EXPECT_EQ(Find(rows, L"时间").at(L"Value2"), L"09:25");
    EXPECT_EQ(Find(rows, L"周期").at(L"Value1"), L"5分");
    // Against the previous close (104), not its settlement.
    EXPECT_EQ(Find(rows, L"涨跌").at(L"Value1"), L"+1");
    window->ClearCursorBar();
    // An intraday row keeps its second value without a cursor bar, as dashes, where a daily row
    // has none.
    EXPECT_EQ(Find(Rows(), L"时间").at(L"Value2"), L"------");
    // The time label of the time axis.
    window->SetCursorBarAtX(window->m_view.Anchors()[7].x);
    window->UpdateTimeCursorLabel();
    EXPECT_EQ(window->m_timeAxis.Label(), L"03-01 09:35");
    Open(layerstest::Key(2000, L"cu2705", L"KLine_Day"), days, 5);
    window->UpdateTimeCursorLabel();
    EXPECT_EQ(window->m_timeAxis.Label(), L"2024-01-06(星期六)");
    EXPECT_EQ(window->m_timeAxis.DateTime().Day, 6);
}

TEST_F(KLineQueryWindowTest, PlacementFollowsTheSettings)
{
    Item(2000, L"cu2705");
    Open(layerstest::Key(2000, L"cu2705", L"KLine_Day"), days, 5);
    const RECT e = *window->GetRect();
    // An axis wider than the rows need: the window takes the axis's width.
    window->m_view.m_leftAxisWidth = 90;
    const int axis = window->m_view.m_leftAxisWidth;
    ASSERT_GT(axis, 0);
    // The title takes one line, or two when it wraps, and 2 pixels follow. This is the highest
    // position the query window may take.
    const int offset = (properties->settings.indexTitleWrap ? 2 : 1) * window->m_titleHeight + 2;
    struct Case {
        const char* name;
        int mode;
        int x;
        int y;
        RECT expected;
    };
    const int rows = static_cast<int>(Rows().size());
    // A position of 0, 0 means docked in the left corner. One line per row doubles the width, 180
    // pixels for an axis of 90. A y of 1 is pushed down to the title's offset. An x of 390 would
    // end at 480, past the chart's 400, so the window docks instead. The zero bottoms are not
    // compared; the height is worked out in the loop.
    const Case cases[] = {
        { "docked", 0, 0, 0, { e.left, e.top + offset, e.left + axis, 0 } },
        { "docked, one line", 1, 0, 0, { e.left, e.top + offset, e.left + 2 * axis, 0 } },
        // One line per row, so that the window fits the chart's height.
        { "placed", 1, 20, 50, { 20, std::max(50, offset), 20 + 2 * axis, 0 } },
        { "placed under the title", 1, 20, 1, { 20, offset, 20 + 2 * axis, 0 } },
        { "outside", 0, 390, 40, { e.left, e.top + offset, e.left + axis, 0 } },
    };
    for (const Case& c : cases) {
        options->SetQuoteOption(L"内容窗口.查价窗口.显示模式", c.mode);
        options->SetQuoteOption(L"内容窗口.查价窗口.X坐标", c.x);
        options->SetQuoteOption(L"内容窗口.查价窗口.Y坐标", c.y);
        window->LayoutQueryWindow();
        const RECT& r = window->m_queryRect;
        EXPECT_EQ(r.left, c.expected.left) << c.name;
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.right, c.expected.right) << c.name;
        const int t = window->m_queryTitleHeight;
        const int v = window->m_queryValueHeight;
        // One line per row uses the taller of the two text heights plus 1, with room for one extra
        // row: 11 rows give 12 lines. Otherwise title and value are stacked, and 12 pixels are
        // added once for the whole window.
        const int height = c.mode != 0 ? (rows + 1) * (std::max(t, v) + 1) : rows * (t + v) + 12;
        EXPECT_EQ(r.bottom - r.top, height) << c.name;
    }
    // A member of a multi-cycle window always sits in the corner.
    window->m_wndType = 1;
    options->SetQuoteOption(L"内容窗口.查价窗口.显示模式", 1);
    // The "placed" case shows that x 20 is honoured for an ordinary chart, so here the docking
    // comes from m_wndType alone.
    options->SetQuoteOption(L"内容窗口.查价窗口.X坐标", 20);
    options->SetQuoteOption(L"内容窗口.查价窗口.Y坐标", 60);
    window->LayoutQueryWindow();
    EXPECT_EQ(window->m_queryRect.left, e.left);
    EXPECT_EQ(window->m_queryRect.top, e.top + offset);
}

TEST_F(KLineQueryWindowTest, TheQueryWindowIsMadeOnTheHostAndAsksTheChartForItsRows)
{
    Item(2000, L"cu2705");
    Open(layerstest::Key(2000, L"cu2705", L"KLine_Day"), days, 5);
    window->LayoutQueryWindow();
    const POINT at { window->m_view.Anchors()[5].x, 60 };
    // The cross cursor is shown before the layers are redrawn; after that redraw the query window
    // is expected to exist.
    window->m_crossCursor.Show(true);
    window->RedrawCursorLayers(at);
    ASSERT_NE(window->m_queryWindow, nullptr);
    const HWND query = window->m_queryWindow->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(query));
    EXPECT_EQ(GetParent(query), host.hwnd);
    window->OnCrossCursorShown(true);
    EXPECT_TRUE(IsWindowVisible(query));
    RECT placed {};
    GetWindowRect(query, &placed);
    // GetWindowRect answers in screen coordinates and m_queryRect is in the host's client
    // coordinates. A null source window stands for the screen, and the RECT is converted as its
    // two corner points.
    MapWindowPoints(HWND(), host.hwnd, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_TRUE(EqualRect(&placed, &window->m_queryRect));
    // Painted, it lists the chart's rows.
    const int before = window->rowRequests;
    const platform::PixelBuffer picture = hl::CaptureWindow(query);
    hl::PumpUntilIdle();
    EXPECT_GT(picture.width, 0);
    EXPECT_GT(window->rowRequests, before);
    // Hidden, it is not updated.
    window->OnCrossCursorShown(false);
    EXPECT_EQ(window->UpdateQueryWindow(at), 0);
    // The chart takes its window with it.
    window.reset();
    // The handle was copied earlier, as the chart can no longer be asked for it. The second reset
    // in TearDown then finds an empty pointer and does nothing.
    EXPECT_FALSE(IsWindow(query));
}

TEST_F(KLineQueryWindowTest, CursorPointAndItemInformationSwitch)
{
    Item(2000, L"cu2705");
    Open(layerstest::Key(2000, L"cu2705", L"KLine_Day"), days, 5);
    const int x5 = window->m_view.Anchors()[5].x;
    // A point right of the bar's x is pulled back to it; one left of it stays.
    window->SetCursorPoint({ x5 + 1, 40 });
    EXPECT_EQ(window->m_cursorPoint.x, x5);
    window->SetCursorPoint({ x5 - 1, 40 });
    EXPECT_EQ(window->m_cursorPoint.x, x5 - 1);
    // While marking, the press point counts.
    window->m_markingInterval = true;
    // Both coordinates come from the press point: the 300 and 40 passed next are ignored. Its x is
    // left of the bar, so it is not pulled back.
    window->m_pressPoint = { x5 - 1, 70 };
    window->SetCursorPoint({ 300, 40 });
    EXPECT_EQ(window->m_cursorPoint.x, x5 - 1);
    EXPECT_EQ(window->m_cursorPoint.y, 70);
    window->m_markingInterval = false;

    // An empty JSON object shared by the test and the chart, so the test can read back what the
    // switch stores.
    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> unit { new Veko::Utility::JsonDataUnit(Json::Value(Json::objectValue)) };
    window->m_persistentData = unit;
    RecordingWrapper wrapper(&host.record, nullptr);
    window->m_wrapper = &wrapper;
    window->m_itemInfoVisible = false;
    // With a zero wParam the switch flips its state, from hidden to shown here, and stores the
    // result.
    EXPECT_EQ(window->OnMsg(10042, nullptr, 0, 0), 1);
    EXPECT_TRUE(window->m_itemInfoVisible);
    EXPECT_TRUE(unit->GetData()[L"ItemInfoVisible"].asBool());
    hl::PumpUntilIdle();
    // The wrapper's message is posted, so it arrives only once the queue is pumped. The size is
    // asserted because the next lines index the first message.
    ASSERT_EQ(wrapper.messages.size(), 1u);
    EXPECT_EQ(wrapper.messages[0].command, 1524u);
    EXPECT_EQ(wrapper.messages[0].wParam, reinterpret_cast<WPARAM>(&wrapper));
    // Set to a value, the wrapper is not told.
    bool off = false;
    // A non-zero wParam is the address of a bool holding the state to set, so the variable must
    // live through the call.
    EXPECT_EQ(window->ToggleItemInfo(reinterpret_cast<WPARAM>(&off), 0), 1);
    EXPECT_FALSE(window->m_itemInfoVisible);
    EXPECT_FALSE(unit->GetData()[L"ItemInfoVisible"].asBool());
    hl::PumpUntilIdle();
    // The queue was pumped first, so a posted message would have been counted by now; the one from
    // the flip is still the only one.
    EXPECT_EQ(wrapper.messages.size(), 1u);
    // The wrapper is a local and the chart lives on until TearDown, so the pointer is cleared
    // before it would dangle.
    window->m_wrapper = nullptr;
}

}  // namespace kline_query_window_test
