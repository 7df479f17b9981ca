// The K-line data list on the headless screen over fixture bars: the cells' texts and colours,
// the last column by group kind, "***" in a narrow cell, the rows it first shows, the key it
// reads (and what counts as absent), the cycle change with and without the any-cycle dialog,
// the window's commands, and the reload on a series notice.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>

#include "golden_sample.h"
#include "klinelist/DlgAnyCycle.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "sdk/component/Do2I.h"
#include "support/KLineListStage.h"
#include "support/ModalScript.h"
#include "dialogs/ZRFuncDialogTemplates.h"
#include "shell/CMsg.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_list_test {

using namespace klineliststage;
using zrfunc::CDCKLineF1;
using zrfunc::CDlgAnyCycle;
namespace hl = platform::headless;

// Shared ground for the list's tests. A test fills `quotes->series` with bars, writes a key with
// SetData, opens a window and reads the list's cells, grid and subscriber directly. The dpi passes
// through to the stage, so a derived fixture can run the same steps at another scale.
class KLineList : public KLineListStage {
protected:
    explicit KLineList(int dpi = 96) : KLineListStage(dpi) {}
    // Builds the data a window reads its key from. A null cycle or interval leaves that member out
    // altogether, which is a different case from storing an empty text.
    Json::Value Key(const wchar_t* cycle, const wchar_t* interval = nullptr)
    {
        Json::Value data(Json::objectValue);
        data[L"ActiveStock"] = rb.ToText();
        if (cycle) data[L"CurrentCycle"] = cycle;
        if (interval) data[L"Interval"] = interval;
        return data;
    }
    // Opens the window over the key and asks for its data.
    CDCKLineF1& Open(const Json::Value& data, int rows = 30, int width = 900)
    {
        // The key has to be stored before "NewParam", because that command makes the list read it.
        // The messages are pumped afterwards so that the grid has settled when a test looks at it.
        // The returned list belongs to the window just made, which `windows.back()` still reaches
        // later.
        SetData(data);
        zrfunc::CWKLineF1* window = Make(true, width, RowsHeight(rows));
        EXPECT_TRUE(window && window->Display());
        window->DoCommand(L"NewParam", {});
        hl::PumpUntilIdle();
        return *window->Display();
    }
    // Makes `count` bars whose closes rise by one and whose volumes start at 100. Each month is
    // given 28 days, so every date exists: bar 30 falls on 2027-02-03. The dates start over after
    // 336 bars, so tests tell bars apart by their close.
    std::vector<KLineBar> Days(int count, int firstClose = 3000)
    {
        std::vector<KLineBar> bars;
        for (int i = 0; i < count; ++i) {
            const int close = firstClose + i;
            bars.push_back(Bar(VirDate(2027, 1 + i / 28 % 12, 1 + i % 28), close - 1, close + 5, close - 5, close, 100 + i));
        }
        return bars;
    }
};

// Row 0 holds the titles and bar i stands in row i + 1, so three bars make four rows.
TEST_F(KLineList, CellsShowTheBarsTimesPricesAndColours)
{
    quotes->series[KeyOf(rb, L"KLine_Day")] = {
        Bar(VirDate(2027, 5, 11), 3600, 3650, 3590, 3620, 1500, 81000, 0),
        Bar(VirDate(2027, 5, 12), 3630, 3640, 3600, 3620, 1499.6, 82000, 0),
        Bar(VirDate(2027, 5, 13), 3600, 3700, 3610, 3625, 10, 83000, 0),
    };
    // The minute series sits beside the daily one under its own key, ready for the cycle switch at
    // the end of the test.
    quotes->series[KeyOf(rb, L"KLine_Min")] = { Bar(VirDate(2027, 5, 12, 21, 1, 0), 3600, 3600, 3600, 3600) };
    // Kind 101 puts the open interest in the last column, so the turnover of 0 in these bars is
    // not shown.
    quotes->groupKind = 101;
    CDCKLineF1& list = Open(Key(L"KLine_Day"));
    const zrfunc::QuoteThemeValues& theme = zrfunc::QuoteTheme;
    ASSERT_EQ(list.bars.size(), 3u);
    EXPECT_EQ(list.grid->GetRows(), 4);
    const std::vector<std::wstring> titles { L"时间", L"开", L"高", L"低", L"收", L"成交量", L"持仓量" };
    for (int col = 0; col < 7; ++col) {
        EXPECT_EQ(list.CellText(0, col), titles[col]) << col;
        EXPECT_EQ(list.CellTextColour(0, col), theme.headerText);
    }
    // The second bar's volume of 1499.6 comes out as "1500": volumes are rounded to whole numbers,
    // not cut off.
    const std::vector<std::wstring> second { L"2027-05-12", L"3630", L"3640", L"3600", L"3620", L"1500", L"82000" };
    for (int col = 0; col < 7; ++col) EXPECT_EQ(list.CellText(2, col), second[col]) << col;
    // Row 4 is one past the last bar and column 7 one past the last title. Both answer with an
    // empty text instead of reading outside the bars.
    EXPECT_EQ(list.CellText(4, 0), L"");
    EXPECT_EQ(list.CellText(1, 7), L"");

    struct Colour {
        int row, col;
        COLORREF expected;
        const char* why;
    };
    // Each price is coloured against the previous bar's close, not against its own bar. For row 2
    // that close is 3620: the open 3630 rises, the low 3600 falls and the close 3620 is flat. Row
    // 1 has no previous bar, so its prices are flat. Time, volume and the last column keep the
    // flat colour whatever they hold.
    const Colour colours[] = {
        { 1, 1, theme.priceFlat, "the first bar is flat" },   { 1, 2, theme.priceFlat, "the first bar is flat" },
        { 2, 1, theme.priceRise, "open above the close" },     { 2, 3, theme.priceFall, "low below the close" },
        { 2, 4, theme.priceFlat, "close equal to the last" },  { 3, 2, theme.priceRise, "high above" },
        { 3, 3, theme.priceFall, "low below" },                { 3, 0, theme.priceFlat, "time" },
        { 3, 5, theme.priceFlat, "volume" },                   { 3, 6, theme.priceFlat, "column 6" },
    };
    for (const Colour& c : colours) EXPECT_EQ(list.CellTextColour(c.row, c.col), c.expected) << c.why;

    Json::Value minute = Key(L"KLine_Min");
    // The same window is reused here, so `list` stays valid and shows the new series after the
    // command.
    SetData(minute);
    windows.back()->DoCommand(L"NewParam", {});
    // A minute cycle writes month, day, hour and minute without the year, where the daily cycle
    // writes the full date.
    EXPECT_EQ(list.CellText(1, 0), L"05-12 21:01");
}

TEST_F(KLineList, TheLastColumnFollowsTheGroupKind)
{
    struct Case {
        int kind;
        const wchar_t* title;
        const wchar_t* text;
    };
    // Kinds 100, 102, 110 and 112 show the open interest as it is. The others, 0 included, show
    // the turnover in units of ten thousand with two decimals: 123456789 / 10000 = 12345.6789,
    // shown as "12345.68".
    const Case cases[] = {
        { 100, L"持仓量", L"81000" },          { 102, L"持仓量", L"81000" },          { 110, L"持仓量", L"81000" },
        { 112, L"持仓量", L"81000" },          { 103, L"成交金额（万）", L"12345.68" }, { 120, L"成交金额（万）", L"12345.68" },
        { 0, L"成交金额（万）", L"12345.68" },
    };
    quotes->series[KeyOf(rb, L"KLine_Day")] = { Bar(VirDate(2027, 5, 12), 1, 1, 1, 1, 5, 81000, 123456789) };
    for (const Case& c : cases) {
        quotes->groupKind = c.kind;
        // A list without a page or window is enough for CellText, which works from the fields
        // alone. The kind, bars and key are therefore set by hand and nothing is loaded.
        CDCKLineF1 list(nullptr, HWND());
        list.groupKind = c.kind;
        list.bars = quotes->series[KeyOf(rb, L"KLine_Day")];
        list.key = KeyOf(rb, L"KLine_Day");
        EXPECT_EQ(list.CellText(0, 6), c.title) << c.kind;
        EXPECT_EQ(list.CellText(1, 6), c.text) << c.kind;
    }
    // The window reads the kind of the instrument's group.
    quotes->groupKind = 101;
    // Here the kind is not set on the list by hand, so the title shows that loading the key
    // fetched it.
    EXPECT_EQ(Open(Key(L"KLine_Day")).CellText(0, 6), L"持仓量");
}

TEST_F(KLineList, PricesFollowTheDivisorTheDecimalsAndTheConversion)
{
    // Prices are stored as whole numbers and divided by the item's PriceRate for display: 36215 /
    // 10 with one decimal gives "3621.5".
    quotes->series[KeyOf(rb, L"KLine_Day")] = { Bar(VirDate(2027, 5, 12), 36215, 36300, 36100, 36250) };
    quotes->item->PriceRate = 10;
    quotes->item->Deci = 1;
    {
        CDCKLineF1& list = Open(Key(L"KLine_Day"));
        EXPECT_EQ(list.CellText(1, 1), L"3621.5");
        EXPECT_FALSE(list.unitConversion);
    }
    // A price divisor of 0 shows "0", never an infinity.
    quotes->item->PriceRate = 0;
    {
        CDCKLineF1& list = Open(Key(L"KLine_Day"));
        EXPECT_EQ(list.CellText(1, 4), L"0");
    }
    // Conversion asked for, on a group that has none: the item's decimals.
    quotes->item->PriceRate = 10;
    Unit(transientId)->SetData(Json::Value(Json::objectValue));
    Json::Value transient(Json::objectValue);
    // This request stays in the transient unit for the rest of the test. What changes from here on
    // is the group kind, the product and the conversion table, and those decide whether the
    // request takes effect.
    transient[L"UnitConversion"] = true;
    Unit(transientId)->SetData(transient);
    quotes->groupKind = 120;
    {
        CDCKLineF1& list = Open(Key(L"KLine_Day"));
        EXPECT_FALSE(list.unitConversion);
        EXPECT_EQ(list.CellText(1, 1), L"3621.5");
    }
    // A foreign group whose product has no conversion entry: conversion off.
    quotes->groupKind = 130;
    quotes->productInfo = Json::Value(Json::objectValue);
    // The product name is what the conversion table is searched by, and at this point it matches
    // no entry.
    quotes->productInfo[L"2004"] = L"NoSuchProduct";
    {
        CDCKLineF1& list = Open(Key(L"KLine_Day"));
        EXPECT_FALSE(list.unitConversion);
        // A scale of 1 keeps the price arithmetic neutral while conversion is off.
        EXPECT_DOUBLE_EQ(list.priceScale, 1.0);
    }
    // With an entry: its rate scales the prices and its decimals format them.
    Json::Value table(Json::objectValue);
    // The rate multiplies the price before the divisor is applied. The two decimals given here
    // replace the item's single one, which is why the text below ends in ".00".
    table[L"CME_GC"][L"ConversionRate"] = 2.0;
    table[L"CME_GC"][L"ConversionDeci"] = 2;
    stage.kit.container->SetJPathValue(L"jpath://KRLT/Veko/System/Quote/UnitConversion", table);
    quotes->productInfo[L"2004"] = L"CME_GC";
    // Both foreign kinds take the conversion; each pass opens a new window, because the kind is
    // read while the key is loaded.
    for (const int kind : { 130, 131 }) {
        quotes->groupKind = kind;
        CDCKLineF1& list = Open(Key(L"KLine_Day"));
        EXPECT_TRUE(list.unitConversion) << kind;
        EXPECT_EQ(list.CellText(1, 1), L"7243.00") << "36215 x 2 / 10";
    }
    // The same entry on a home group: no conversion.
    quotes->groupKind = 100;
    // The request, the product and the table entry are all still in place, so the kind alone
    // switches the conversion off.
    EXPECT_EQ(Open(Key(L"KLine_Day")).CellText(1, 1), L"3621.5");
}

// ShownText is checked first at the exact pixel where it changes its answer, then the drawn cell
// is checked by counting its pixels.
TEST_F(KLineList, ACellTooNarrowShowsStars)
{
    const HDC dc = ::GetDC(desktop->GetSafeHwnd());
    SIZE size {};
    ::GetTextExtentPoint32W(dc, L"1234567890", 10, &size);
    // The widths below are built from this measurement, so a font that measured next to nothing
    // would leave the cases without meaning.
    ASSERT_GT(size.cx, 10);
    struct Case {
        int width;
        const wchar_t* shown;
    };
    // The cell keeps 5 pixels of right margin.
    const Case cases[] = { { size.cx + 5, L"1234567890" }, { size.cx + 4, L"***" }, { 20, L"***" }, { 0, L"***" } };
    for (const Case& c : cases) EXPECT_EQ(CDCKLineF1::ShownText(dc, L"1234567890", c.width), c.shown) << c.width;
    ::ReleaseDC(desktop->GetSafeHwnd(), dc);

    // Drawn: a narrow price column shows the stars, a wide one the number.
    quotes->series[KeyOf(rb, L"KLine_Day")] = { Bar(VirDate(2027, 5, 12), 1234567890, 1, 1, 1) };
    CDCKLineF1& list = Open(Key(L"KLine_Day"));
    // Counts the pixels in the price cell that differ from the cell's top left pixel, which stands
    // for the background. That makes the count independent of the theme's actual colours.
    const auto inked = [&](int width) {
        list.grid->SetColWidth(1, width);
        list.grid->Redraw(1);
        hl::PumpUntilIdle();
        // The rectangle is taken after the width has changed. The loop also stops at the picture's
        // right edge, since a wide cell may reach past the window.
        const CRect cell = list.grid->GetCellRect(1, 1);
        const platform::PixelBuffer shown = hl::CaptureWindow(list.grid->GetSafeHwnd());
        int lit = 0;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right && x < shown.width; ++x)
                lit += shown.pixels[y * shown.width + x] != shown.pixels[cell.top * shown.width + cell.left] ? 1 : 0;
        return lit;
    };
    // size.cx alone lacks the margin and gives stars; 40 more pixels leave room for the digits.
    const int stars = inked(size.cx);
    const int digits = inked(size.cx + 40);
    EXPECT_GT(stars, 0);
    // A comparison of the two counts holds for any font that draws ten digits with clearly more
    // ink than three stars, so no exact pixel number is fixed.
    EXPECT_GT(digits, stars * 2) << "ten digits against three stars";
}

TEST_F(KLineList, TheFirstShownRowMakesTheNewestBarsFillTheView)
{
    struct Case {
        int bars, view, first;
    };
    // With as many bars as the view holds, or fewer, the first row is 1, just under the titles.
    // With more it is bars - view + 1, so the newest bar lands on the last visible row: 31 - 30 +
    // 1 = 2 and 500 - 30 + 1 = 471. No bars give -1, meaning no row.
    const Case cases[] = { { 0, 30, -1 }, { 10, 30, 1 }, { 29, 30, 1 }, { 30, 30, 1 }, { 31, 30, 2 }, { 500, 30, 471 } };
    for (const Case& c : cases) EXPECT_EQ(CDCKLineF1::FirstShownRow(c.bars, c.view), c.first) << c.bars;

    quotes->series[KeyOf(rb, L"KLine_Day")] = Days(10);
    {
        CDCKLineF1& list = Open(Key(L"KLine_Day"), 30);
        EXPECT_EQ(ActiveRow(list), 1);
        EXPECT_EQ(list.grid->GetBeginRow(), 1);
    }
    quotes->series[KeyOf(rb, L"KLine_Day")] = Days(500);
    {
        CDCKLineF1& list = Open(Key(L"KLine_Day"), 30);
        RECT client {};
        ::GetClientRect(list.grid->GetSafeHwnd(), &client);
        // The rows that really fit are computed from the grid's client height, less one for the
        // title row. The integer division drops a row that is only partly visible.
        const int v = client.bottom / list.rowHeight - 1;
        ASSERT_GT(v, 10);
        // The active row and the first visible row are the same one, at the top of the newest
        // screenful.
        EXPECT_EQ(ActiveRow(list), 500 + 1 - v);
        EXPECT_EQ(list.grid->GetBeginRow(), 500 + 1 - v);
        // The closes start at 3000, so the last of 500 bars has 3499.
        EXPECT_EQ(list.CellText(500, 4), L"3499") << "the newest bar is the last row";
    }
    quotes->series.clear();
    {
        CDCKLineF1& list = Open(Key(L"KLine_Day"), 30);
        EXPECT_EQ(list.grid->GetRows(), 1) << "the title row alone";
        // With no bars there is no row to activate, and the title row is not taken instead.
        EXPECT_EQ(ActiveRow(list), -1);
    }
}

// A cycle that is missing or is not a text counts as daily. An interval that is not a positive
// number is kept in the key but loads no bars and makes no request.
TEST_F(KLineList, TheKeyReadsAbsentCyclesAsDailyAndBadIntervalsRequestNothing)
{
    quotes->series[KeyOf(rb, L"KLine_Day")] = Days(3);
    // The series lengths differ, three against four, so the bar count alone tells which one was
    // loaded.
    quotes->series[KeyOf(rb, L"KLine_AnyMin", L"5")] = Days(4);
    struct Case {
        const char* name;
        Json::Value cycle;
        const wchar_t* interval;
        const wchar_t* dataType;
        const wchar_t* param;
        std::size_t bars;
    };
    Json::Value emptyArray(Json::arrayValue);
    Json::Value emptyObject(Json::objectValue);
    const Case cases[] = {
        { "missing", Json::Value(), nullptr, L"KLine_Day", L"", 3 },
        { "number", Json::Value(5), nullptr, L"KLine_Day", L"", 3 },
        { "array", emptyArray, nullptr, L"KLine_Day", L"", 3 },
        { "object", emptyObject, nullptr, L"KLine_Day", L"", 3 },
        { "a daily cycle drops its interval", Json::Value(L"KLine_Day"), L"1", L"KLine_Day", L"", 3 },
        { "any minute", Json::Value(L"KLine_AnyMin"), L"5", L"KLine_AnyMin", L"5", 4 },
        { "letters", Json::Value(L"KLine_AnyMin"), L"abc", L"KLine_AnyMin", L"abc", 0 },
        { "zero", Json::Value(L"KLine_AnyMin"), L"0", L"KLine_AnyMin", L"0", 0 },
        { "negative", Json::Value(L"KLine_AnyMin"), L"-5", L"KLine_AnyMin", L"-5", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cycle is added separately because it may be a number, an array or an object here,
        // which Key cannot pass. A null value stands for the missing member and is not written at
        // all.
        Json::Value data = Key(nullptr, c.interval);
        if (!c.cycle.isNull()) data[L"CurrentCycle"] = c.cycle;
        CDCKLineF1& list = Open(data);
        EXPECT_EQ(list.key.DataType, c.dataType);
        // The daily cycle given the interval "1" ends with an empty param, so it shares one key
        // with a daily cycle that has no interval.
        EXPECT_EQ(list.key.Param, c.param);
        EXPECT_EQ(list.bars.size(), c.bars);
        EXPECT_EQ(list.grid->GetRows(), static_cast<int>(1 + c.bars));
        const auto subscriber = list.GetSubscriber();
        ASSERT_TRUE(subscriber);
        // The subscriber exists even for a bad interval; it is its set of requests that stays
        // empty.
        EXPECT_EQ(subscriber->GetRequests().size(), c.bars ? 1u : 0u) << "a bad interval subscribes nothing";
    }
}

TEST_F(KLineList, AnUnchangedKeyReadsNothingAndAChangedOneReloads)
{
    quotes->series[KeyOf(rb, L"KLine_Day")] = Days(3);
    quotes->series[KeyOf(STKPTR(2000, L"hc2705"), L"KLine_Day")] = Days(7);
    CDCKLineF1& list = Open(Key(L"KLine_Day", L"1"));
    // The stub counts its reads, which shows more than the bars could: a needless reload would
    // leave the same bars on the screen.
    const int reads = quotes->seriesReads;
    windows.back()->DoCommand(L"NewParam", {});
    EXPECT_EQ(quotes->seriesReads, reads) << "nothing is read for the same key";
    Json::Value other = Key(L"KLine_Day");
    // The code is written in capitals while the series was stored under "hc2705". The seven bars
    // found below show that the lookup does not depend on the case.
    other[L"ActiveStock"] = L"(2000,HC2705)";
    SetData(other);
    windows.back()->DoCommand(L"NewParam", {});
    EXPECT_EQ(list.bars.size(), 7u);
    // The set holds the new key alone, so the request for the previous instrument was dropped and
    // not merely added to.
    EXPECT_EQ(list.GetSubscriber()->GetRequests(), (std::set<Veko::DataKey> { KeyOf(STKPTR(2000, L"HC2705"), L"KLine_Day") }));
}

// Loading takes two reads, first the number of bars and then the bars themselves, and the series
// may change in between. The list has to size itself by what was copied.
TEST_F(KLineList, ASeriesThatShrinksBetweenTheTwoReadsShowsOnlyTheBarsCopied)
{
    quotes->series[KeyOf(rb, L"KLine_Day")] = Days(12);
    // Five of the twelve bars disappear after the count was read. Seven are copied, and with the
    // title row the grid has eight rows; sizing by the first count would leave five rows without a
    // bar.
    quotes->shrinkBeforeCopy = 5;
    CDCKLineF1& list = Open(Key(L"KLine_Day"));
    EXPECT_EQ(list.bars.size(), 7u);
    EXPECT_EQ(list.grid->GetRows(), 8);
}

TEST_F(KLineList, ChangeStockWithoutSubscribingLoadsFromTheCache)
{
    quotes->series[KeyOf(rb, L"KLine_Day")] = Days(4);
    SetData(Key(L"KLine_Day"));
    zrfunc::CWKLineF1* window = Make();
    ASSERT_TRUE(window);
    Json::Value change = Command(L"ChangeStock");
    // An explicit false loads the bars without creating a subscriber, so no later change to the
    // series is asked for.
    change[L"SubscribeNow"] = false;
    EXPECT_TRUE(window->Do(change).isNull());
    CDCKLineF1& list = *window->Display();
    EXPECT_EQ(list.bars.size(), 4u);
    EXPECT_FALSE(list.GetSubscriber()) << "no subscriber was made";

    // Missing "SubscribeNow" subscribes.
    Json::Value other = Key(L"KLine_Week");
    SetData(other);
    EXPECT_TRUE(window->Do(Command(L"ChangeStock")).isNull());
    ASSERT_TRUE(list.GetSubscriber());
    EXPECT_EQ(list.GetSubscriber()->GetRequests(), (std::set<Veko::DataKey> { KeyOf(rb, L"KLine_Week") }));
    EXPECT_TRUE(list.subscribeNow);
}

// Without a page the window has nothing to draw on, so every call that would reach the grid has to
// cope with its absence. Parent, rectangle and visibility are simply kept and handed back.
TEST_F(KLineList, AWindowWithoutAPageHasNoGridAndOnlyStores)
{
    quotes->series[KeyOf(rb, L"KLine_Day")] = Days(4);
    SetData(Key(L"KLine_Day"));
    zrfunc::CWKLineF1* window = Make(false);
    ASSERT_TRUE(window && window->Display());
    EXPECT_FALSE(window->Display()->grid);
    window->SetParent(frame.GetSafeHwnd());
    // The last two numbers are a width and a height, not a corner: the bottom is 6 + 50 = 56.
    window->Move(5, 6, 100, 50);
    window->Show(true);
    EXPECT_EQ(window->GetParent(0), frame.GetSafeHwnd());
    EXPECT_EQ(window->GetRect().left, 5);
    EXPECT_EQ(window->GetRect().bottom, 56);
    EXPECT_TRUE(window->IsShown());
    window->DoCommand(L"NewParam", {});
    EXPECT_EQ(window->Display()->bars.size(), 4u) << "the bars load all the same";
    EXPECT_EQ(window->DoCommand(L"UpdateState", { { L"State", L"Active" } }), nullptr);
}

TEST_F(KLineList, UpdateStateShowsTheGridOnlyWhenActive)
{
    zrfunc::CWKLineF1* window = Make();
    ASSERT_TRUE(window);
    const HWND grid = window->Display()->grid->GetSafeHwnd();
    // The order matters. "Active" comes before "active", so the grid is visible when the
    // lower-case text arrives and hiding it is a real change. The comparison is therefore exact,
    // and any other text here hides the grid.
    for (const auto& [state, shown] : std::vector<std::pair<const wchar_t*, bool>> {
             { L"Inactive", false }, { L"Active", true }, { L"active", false }, { L"", false } }) {
        window->DoCommand(L"UpdateState", { { L"State", state } });
        EXPECT_EQ(::IsWindowVisible(grid) != FALSE, shown) << platform::WideToUtf8(state);
    }
    // A missing state is treated like one that is not "Active".
    window->DoCommand(L"UpdateState", {});
    EXPECT_FALSE(::IsWindowVisible(grid));
}

TEST_F(KLineList, TheWindowsMessagesAndItsGridsKeys)
{
    zrfunc::CWKLineF1* window = Make();
    ASSERT_TRUE(window);
    CDCKLineF1& list = *window->Display();
    // The window has no handle of its own to give, even on a page; the visible child is the grid.
    EXPECT_EQ(window->GetHandle(), HWND());
    EXPECT_EQ(list.grid->GetDlgCtrlID(), 65535);
    CString text;
    list.grid->GetWindowText(text);
    EXPECT_EQ(text.str(), L"Tick");
    // This message carries a pointer to a block of integers in its last parameter. The call with 0
    // just below has no block to read and answers 0, while the one with the block answers 1.
    std::int32_t block[3] { 1, 0, 0 };
    EXPECT_EQ(window->OnMsg(11025, 0, 0), 0);
    EXPECT_EQ(window->OnMsg(11025, 0, reinterpret_cast<LPARAM>(block)), 1);
    EXPECT_EQ(window->OnMsg(11027, 0, 0), 0);
    // A message the window does not know answers 1, unlike the two calls answered with 0 above.
    EXPECT_EQ(window->OnMsg(12345, 0, 0), 1);
    // The theme change measures the rows again.
    list.rowHeight = 3;
    // The row height was set to 3 above, so that measuring again shows up as a change. The
    // notice's code goes in the first integer of the block.
    std::int32_t theme[3] { zrfunc::NoticeThemeChanged, 0, 0 };
    EXPECT_EQ(window->OnMsg(zrfunc::QuoteNoticeMsg, 0, reinterpret_cast<LPARAM>(theme)), 1);
    EXPECT_EQ(list.rowHeight, MeasuredRowHeight());
    // Only the grid's own messages go to the grid.
    MSG other {};
    // The key press itself is one a grid could use; it is refused because it is addressed to the
    // page's window. A null message is refused as well.
    other.hwnd = desktop->GetSafeHwnd();
    other.message = WM_KEYDOWN;
    other.wParam = VK_DOWN;
    EXPECT_EQ(window->PreTranslateMessage(&other), FALSE);
    EXPECT_EQ(window->PreTranslateMessage(nullptr), FALSE);
    // No option enquiry without a trade account: the menu stays empty.
    const HMENU menu = ::CreatePopupMenu();
    // The result tells two cases apart: an empty set of rows when there is a menu but nothing to
    // add, and null when there is no menu handle.
    const auto rows = window->BuildMenu(menu, 100, 0, 0, {});
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->empty());
    EXPECT_EQ(::GetMenuItemCount(menu), 0);
    ::DestroyMenu(menu);
    EXPECT_FALSE(window->BuildMenu(HMENU(), 100, 0, 0, {}));
    EXPECT_EQ(window->OnMenuCommand({ { L"Identity", L"别的" } }, 0), 0);
    // Unknown and empty functions do nothing; the answer is always null.
    for (const wchar_t* name : { L"RefreshData", L"Nothing", L"" }) EXPECT_TRUE(window->Do(Command(name)).isNull());
    // A command that is not a JSON object is answered with null like an unknown function.
    EXPECT_TRUE(window->Do(Json::Value(3)).isNull());
}

// A notice reloads the series only if it has changed, and the view follows the newest bar only if
// it was showing it before.
TEST_F(KLineList, ASeriesNoticeAddsTheNewBarAndKeepsTheRowsScrolledTo)
{
    quotes->series[KeyOf(rb, L"KLine_Day")] = Days(100);
    CDCKLineF1& list = Open(Key(L"KLine_Day"), 20);
    // The first row while the view stands at the newest bars; the checks below measure scrolling
    // from here.
    const int newestFirst = list.grid->GetBeginRow();
    ASSERT_GT(newestFirst, 1);
    // A reference into the stub's own series, so a bar added or changed here is what the list
    // finds at its next read.
    auto& bars = quotes->series[KeyOf(rb, L"KLine_Day")];
    // The worker's callback posts to the page, which hands it to the window.
    bars.push_back(Bar(VirDate(2027, 9, 1), 1, 2, 1, 2));
    const Veko::DataKey key = KeyOf(rb, L"KLine_Day");
    // OnSeriesData only posts, so nothing is reloaded until the messages are pumped. Two calls
    // before the pump stand for notices that arrive in a burst; the new bar must still appear
    // once, giving 101 bars and not 102.
    list.OnSeriesData(&key, Json::Value());
    list.OnSeriesData(&key, Json::Value());
    hl::PumpUntilIdle();
    EXPECT_EQ(list.bars.size(), 101u);
    EXPECT_EQ(list.grid->GetBeginRow(), newestFirst + 1) << "the view follows the newest bar";

    // A changed last bar reloads too; an unchanged series does not.
    bars.back().Close = 3;
    list.OnSeriesData(&key, Json::Value());
    hl::PumpUntilIdle();
    EXPECT_EQ(list.CellText(101, 4), L"3");
    const int reads = quotes->seriesReads;
    // Called directly, without the posting step, to count the reads of a single notice. The list
    // compares the count and the last bar with what it holds and stops there, so an unchanged
    // series costs two reads and no copy of the bars.
    list.OnSeriesNotice();
    EXPECT_EQ(quotes->seriesReads, reads + 2) << "the count and the last bar only";

    // Scrolled back, the rows stay where the user put them.
    list.grid->SetBeginRow(5);
    bars.push_back(Bar(VirDate(2027, 9, 2), 1, 2, 1, 2));
    list.OnSeriesData(&key, Json::Value());
    hl::PumpUntilIdle();
    EXPECT_EQ(list.bars.size(), 102u);
    EXPECT_EQ(list.grid->GetBeginRow(), 5);
}

// ---- Pictures ----

// Six days of a futures contract (open interest in the last column), the newest active.
class KLinePictures : public KLineList {
protected:
    explicit KLinePictures(int dpi = 96) : KLineList(dpi) {}
    // Fixes everything the picture depends on, namely the kind, the divisor, the decimals, the
    // bars and the window sizes, before the window is opened and captured.
    void ExpectPicture(const char* name)
    {
        quotes->groupKind = 100;
        quotes->item->PriceRate = 10;
        quotes->item->Deci = 1;
        // The days are chosen so that all three price colours appear. On 05-10 the previous close
        // is 35620: the high of 35900 rises, while open, low and close are flat. The low of 05-07,
        // 35500 against 36100, falls.
        quotes->series[KeyOf(rb, L"KLine_Day")] = {
            Bar(VirDate(2027, 5, 6), 36000, 36210, 35880, 36100, 120345, 810020),
            Bar(VirDate(2027, 5, 7), 36100, 36100, 35500, 35620, 98012, 812400),
            Bar(VirDate(2027, 5, 10), 35620, 35900, 35620, 35620, 77001, 809900),
            Bar(VirDate(2027, 5, 11), 35700, 36400, 35600, 36350, 150222, 820100),
            Bar(VirDate(2027, 5, 12), 36350, 36350, 36000, 36020, 88888, 818000),
            Bar(VirDate(2027, 5, 13), 36020, 36100, 35990, 36050, 60500, 817500),
        };
        // The width follows the scale: 930 pixels at 96 dpi, 900 x 1.5 + 30 = 1380 at 144.
        const int width = static_cast<int>(900 * GetDpiScaleX()) + 30;
        // The page holds the whole grid.
        frame.MoveWindow(0, 0, width + 20, RowsHeight(8) + 20);
        desktop->MoveWindow(0, 0, width + 10, RowsHeight(8) + 10);
        CDCKLineF1& list = Open(Key(L"KLine_Day"), 8, width);
        list.grid->Redraw(1);
        hl::PumpUntilIdle();
        const platform::PixelBuffer picture = hl::CaptureWindow(list.grid->GetSafeHwnd());
        const std::string golden = std::string(QUOTEFUNC_KLINELIST_GOLDEN_DIR) + "/" + name;
        // With the variable set the picture file is written first, so the comparison below then
        // runs against the file just made. A change in the drawing shows up only in a run without
        // it.
        if (std::getenv("VEKO_UPDATE_GOLDENS")) {
            std::filesystem::create_directories(QUOTEFUNC_KLINELIST_GOLDEN_DIR);
            ASSERT_TRUE(hl::CaptureWindowToPng(list.grid->GetSafeHwnd(), golden));
        }
        gditest::ExpectLikeGolden(picture.pixels, picture.width, picture.height, golden);
    }
};

// The scale goes through the constructor because the stage must have it before any window is made
// or measured.
class KLinePictures144 : public KLinePictures {
protected:
    KLinePictures144() : KLinePictures(144) {}
};

TEST_F(KLinePictures, SixDaysAt96Dpi) { ExpectPicture("six_days_96.png"); }

TEST_F(KLinePictures144, SixDaysAt144Dpi)
{
    // Stops before the comparison if the scale did not take effect; otherwise a wrong scale would
    // be reported as a wrong picture.
    ASSERT_DOUBLE_EQ(GetDpiScaleX(), 1.5);
    ExpectPicture("six_days_144.png");
}

// ---- The cycle ----

class KLineCycle : public KLineList {
protected:
    // These tests let the any-cycle dialog really open and answer it by script, so answers left
    // from earlier tests are cleared and the unattended mode is off until the destructor restores
    // it.
    KLineCycle()
    {
        platform::ClearDialogAnswers();
        hl::SetUnattended(false);
    }
    ~KLineCycle() override
    {
        // A script whose dialog did not come is still waiting here. Its steps hold `this`, so it
        // has to be removed before the fixture is gone.
        for (const int spy : spies) hl::RemoveMessageSpy(spy);
        hl::SetUnattended(true);
    }
    static std::wstring Caption(HWND window)
    {
        // The zeroed buffer gives an empty text if the call fails; captions longer than 63
        // characters are cut.
        wchar_t caption[64] {};
        ::GetWindowTextW(window, caption, 64);
        return caption;
    }
    // The user of the next any-cycle dialog types `text` and leaves with `button`; one answer
    // at a time.
    void Answer(const std::wstring& text, int button)
    {
        // An answer that was not used must not reach the next dialog, so the earlier scripts go
        // first. Call this before the action that opens the dialog, since that action does not
        // return until the dialog is closed.
        for (const int spy : spies) hl::RemoveMessageSpy(spy);
        spies.clear();
        // The steps run after this function has returned, so the handle is shared by value among
        // them instead of living in a local variable.
        auto dialog = std::make_shared<HWND>();
        // Recognises the dialog by either of its two captions and keeps its handle for the steps.
        // The wait for visibility comes first because a window can be seen here before it is ready
        // for input.
        const auto isDialog = [dialog](HWND window) {
            const std::wstring caption = Caption(window);
            if (caption != L"任意分钟技术分析" && caption != L"任意天技术分析") return false;
            *dialog = window;
            return true;
        };
        std::deque<logintest::ModalStep> steps {
            logintest::WaitFor([dialog] { return *dialog && ::IsWindowVisible(*dialog) != FALSE; }),
            logintest::Do([this, dialog] { captions.push_back(Caption(*dialog)); }),
            logintest::Do([text, dialog] { ::SetDlgItemTextW(*dialog, CDlgAnyCycle::IdValue, text.c_str()); }),
            logintest::Do([button, dialog] { ::PostMessageW(*dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); }),
        };
        spies.push_back(logintest::PlayModalScript(isDialog, std::move(steps), std::chrono::seconds(30)));
    }
    // Leaving the interval out is what makes an any-cycle command ask the user; a stored or given
    // one goes straight through.
    Json::Value ChangeTo(const wchar_t* cycle, const wchar_t* interval = nullptr)
    {
        Json::Value command = Command(L"ChangeCycle");
        command[L"Cycle"] = cycle;
        if (interval) command[L"Interval"] = interval;
        return command;
    }

    std::vector<int> spies;
    // The captions of the dialogs the scripts met, in order, noted before the text is typed. They
    // show both that a dialog came and which of the two kinds it was.
    std::vector<std::wstring> captions;
};

TEST_F(KLineCycle, AStoredIntervalAsksNothing)
{
    quotes->series[KeyOf(rb, L"KLine_AnyMin", L"5")] = Days(6);
    zrfunc::CWKLineF1* window = Make();
    ASSERT_TRUE(window);
    SetData(Key(L"KLine_Day"));
    EXPECT_TRUE(window->Do(ChangeTo(L"KLine_AnyMin", L"5")).isNull());
    EXPECT_TRUE(captions.empty());
    EXPECT_EQ(Data()[L"CurrentCycle"].asString(), L"KLine_AnyMin");
    EXPECT_EQ(Data()[L"Interval"].asString(), L"5");
    EXPECT_EQ(window->Display()->bars.size(), 6u);
    // One change makes one notice, although it stores two members and reloads the bars.
    EXPECT_EQ(CycleNotices(), 1);
    // A cycle without an interval stores "1".
    EXPECT_TRUE(window->Do(ChangeTo(L"KLine_Week")).isNull());
    // The "5" of the previous cycle is replaced and not carried over to the weekly one.
    EXPECT_EQ(Data()[L"Interval"].asString(), L"1");
    EXPECT_EQ(window->Display()->key.DataType, L"KLine_Week");
    EXPECT_EQ(CycleNotices(), 2);
}

TEST_F(KLineCycle, WithoutAnIntervalTheAnswerIsStoredAndAnnouncedOnce)
{
    quotes->series[KeyOf(rb, L"KLine_AnyMin", L"3")] = Days(9);
    SetData(Key(L"KLine_Day"));
    zrfunc::CWKLineF1* window = Make();
    ASSERT_TRUE(window);
    Answer(L"3", IDOK);
    EXPECT_TRUE(window->Do(ChangeTo(L"KLine_AnyMin")).isNull());
    EXPECT_EQ(captions, std::vector<std::wstring> { L"任意分钟技术分析" });
    EXPECT_EQ(Data()[L"CurrentCycle"].asString(), L"KLine_AnyMin");
    EXPECT_EQ(Data()[L"Interval"].asString(), L"3");
    EXPECT_EQ(window->Display()->key.Param, L"3");
    EXPECT_EQ(window->Display()->bars.size(), 9u);
    EXPECT_EQ(CycleNotices(), 1);
    // The subscription uses the interval the user typed, so the later notices belong to the series
    // on the screen.
    EXPECT_EQ(window->Display()->GetSubscriber()->GetRequests(),
              (std::set<Veko::DataKey> { KeyOf(rb, L"KLine_AnyMin", L"3") }));
}

TEST_F(KLineCycle, CancelAndAnEmptyAnswerChangeNothingAndAnnounceNothing)
{
    quotes->series[KeyOf(rb, L"KLine_Day")] = Days(2);
    SetData(Key(L"KLine_Day"));
    zrfunc::CWKLineF1* window = Make();
    ASSERT_TRUE(window);
    window->DoCommand(L"NewParam", {});
    // The count is taken after the first load, so the final check covers the two refused dialogs
    // alone.
    const int notices = CycleNotices();
    const Json::Value anyDay = Key(L"KLine_AnyDay");
    // Two ways to give no answer: a text that is cancelled, and OK on an empty field. Both make
    // ChangeCycle return 1.
    for (const auto& [text, button] : std::vector<std::pair<std::wstring, int>> { { L"7", IDCANCEL }, { L"", IDOK } }) {
        // The stored cycle is already any-day but has no interval, so ChangeCycle has to ask.
        // Storing it again in each pass gives both the same start.
        SetData(anyDay);
        Answer(text, button);
        EXPECT_EQ(window->Display()->ChangeCycle(), 1);
        EXPECT_EQ(Data(), anyDay) << "nothing written";
    }
    EXPECT_EQ(captions, (std::vector<std::wstring> { L"任意天技术分析", L"任意天技术分析" }));
    // The stored data and the list differ at this point: the data names the any-day cycle, while
    // the list keeps the key it last loaded.
    EXPECT_EQ(window->Display()->key.DataType, L"KLine_Day") << "the list still shows the days";
    EXPECT_EQ(window->Display()->bars.size(), 2u);
    EXPECT_EQ(CycleNotices(), notices) << "nothing announced";
}

TEST_F(KLineCycle, NoPersistentUnitStillRequestsAndAnnounces)
{
    // The parameters name the page alone, with the handle written as a decimal number, so the
    // window has no unit to read its key from or to store a cycle in.
    Veko::Interface::ContentWindowParams params { { L"PageHwnd", std::to_wstring(static_cast<std::intptr_t>(desktop->GetSafeHwnd())) } };
    const auto made = provider->CreateContentWindow(L"KLineF1Chart", params);
    ASSERT_TRUE(made);
    windows.push_back(made);
    auto* window = dynamic_cast<zrfunc::CWKLineF1*>(made.get());
    window->DoCommand(L"NewParam", {});
    EXPECT_TRUE(window->Do(ChangeTo(L"KLine_AnyMin")).isNull());
    // With nowhere to store an answer, the missing interval is not asked for, although the command
    // is one that asks in the tests above.
    EXPECT_TRUE(captions.empty());
    EXPECT_TRUE(window->Display()->bars.empty());
    // Not even the title row is there, unlike a series that was read and found empty, which leaves
    // one row.
    EXPECT_EQ(window->Display()->grid->GetRows(), 0) << "nothing was read";
    EXPECT_EQ(CycleNotices(), 1);
}

// ---- The dialog ----

class AnyCycleDialog : public testing::Test {
protected:
    AnyCycleDialog() { hl::SetUnattended(false); }
    ~AnyCycleDialog() override
    {
        // The mode is restored first, then the messages the dialog left behind are pumped so that
        // they do not run into the next test.
        hl::SetUnattended(true);
        hl::PumpUntilIdle();
    }
    // Runs the dialog; the user reads what it shows, types `text` and presses OK.
    INT_PTR Run(CDlgAnyCycle& dialog, const std::wstring& text, std::wstring& caption, std::wstring& prompt,
                std::wstring& shown)
    {
        // The steps may hold references to the caller's variables because RunModalScript returns
        // only when the dialog has ended. Everything shown is read before the new text is typed,
        // so `shown` is the text the dialog itself put there.
        std::deque<logintest::ModalStep> steps {
            logintest::WaitFor([&] { return ::IsWindowVisible(dialog.GetSafeHwnd()) != FALSE; }),
            logintest::Do([&] {
                CString value;
                dialog.GetWindowText(value);
                caption = value.str();
                dialog.GetDlgItem(CDlgAnyCycle::IdPrompt)->GetWindowText(value);
                prompt = value.str();
                dialog.GetDlgItem(CDlgAnyCycle::IdValue)->GetWindowText(value);
                shown = value.str();
                dialog.GetDlgItem(CDlgAnyCycle::IdValue)->SetWindowText(text.c_str());
            }),
            logintest::ClickOn([&] { return dialog.GetDlgItem(IDOK)->GetSafeHwnd(); }),
        };
        return logintest::RunModalScript(dialog, std::move(steps), std::chrono::seconds(30));
    }
};

TEST_F(AnyCycleDialog, TheTemplateIsTheLibrarysOwn)
{
    const platform::DialogTemplate* t = zrfunc::ZRFuncDialogTemplate(CDlgAnyCycle::TemplateId);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->cx, 141);
    EXPECT_EQ(t->cy, 63);
    EXPECT_EQ(t->style, 0x80c808c8u);
    EXPECT_EQ(t->fontFace, L"宋体");
    EXPECT_EQ(t->fontPointSize, 11);
    struct Place {
        int id;
        short x, y, cx, cy;
    };
    const Place places[] = { { IDOK, 14, 42, 50, 14 }, { IDCANCEL, 74, 43, 50, 14 }, { 3015, 15, 23, 110, 14 }, { 3016, 15, 9, 115, 8 } };
    // The loop below indexes four items, so a different number has to stop the test here. The
    // items are compared by position, which also fixes their order in the template.
    ASSERT_EQ(t->items.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(t->items[i].id, places[i].id);
        EXPECT_EQ(t->items[i].x, places[i].x);
        EXPECT_EQ(t->items[i].y, places[i].y);
        EXPECT_EQ(t->items[i].cx, places[i].cx);
        EXPECT_EQ(t->items[i].cy, places[i].cy);
    }
}

TEST_F(AnyCycleDialog, ItAsksForMinutesOrDaysAndGivesTheTextBackAsTyped)
{
    struct Case {
        const wchar_t* cycle;
        const wchar_t* typed;
        const wchar_t* caption;
        const wchar_t* prompt;
    };
    // Only the any-minute cycle asks for minutes; any-day, daily and an empty cycle all ask for
    // days. The typed texts are ones that make no usable interval, and they still come back
    // unchanged with IDOK, so checking the number is left to the caller.
    const Case cases[] = {
        { L"KLine_AnyMin", L"abc", L"任意分钟技术分析", L"请输入分钟数：" },
        { L"KLine_AnyDay", L"0", L"任意天技术分析", L"请输入天数：" },
        { L"KLine_Day", L"", L"任意天技术分析", L"请输入天数：" },
        { L"", L"-5", L"任意天技术分析", L"请输入天数：" },
    };
    for (const Case& c : cases) {
        // A new dialog for each case, since a dialog that has run before starts with its last text
        // instead of "1".
        CDlgAnyCycle dialog;
        EXPECT_EQ(dialog.m_value, L"1");
        dialog.m_cycle = c.cycle;
        std::wstring caption, prompt, shown;
        ASSERT_EQ(Run(dialog, c.typed, caption, prompt, shown), IDOK);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(prompt, c.prompt);
        EXPECT_EQ(shown, L"1");
        EXPECT_EQ(dialog.m_value, c.typed);
    }
}

TEST_F(AnyCycleDialog, ASecondRunShowsTheFirstText)
{
    CDlgAnyCycle dialog;
    dialog.m_cycle = L"KLine_AnyMin";
    std::wstring caption, prompt, shown;
    ASSERT_EQ(Run(dialog, L"15", caption, prompt, shown), IDOK);
    ASSERT_EQ(Run(dialog, L"20", caption, prompt, shown), IDOK);
    // `shown` was overwritten by the second run, so this is the text that run opened with: the
    // "15" accepted in the first.
    EXPECT_EQ(shown, L"15");
    EXPECT_EQ(dialog.m_value, L"20");
}

}  // namespace kline_list_test
