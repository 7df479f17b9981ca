/*
 * Checks a chart's trade lines and its draw-order service against doubles of the trading engine,
 * the quotes, the instruction service and the log. Tests on a TradeLineMgr script JSON records,
 * rebuild or add lines, then draw or click and read back rows, states and pixels. Tests on a
 * DrawOrderImp feed it JSON parameters and read its label, its recorded calls and the message
 * boxes. The chart stage, the theme settings, the line factory and the API registry outlive a
 * single test, so the fixtures put their doubles in during SetUp and take them and the factory out
 * in TearDown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../../../controls/tests/log_fakes.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/tradelines/AlarmDataLine.h"
#include "charts/tradelines/DrawOrderImp.h"
#include "charts/tradelines/NowPriceLine.h"
#include "charts/tradelines/OderLine.h"
#include "platform/headless.h"
#include "sdk/json/reader.h"
#include "sdk/util/TextFormat.h"
#include "platform/windlg.h"
#include "testing/ChartTheme.h"
#include "testing/HostWindow.h"
#include "testing/TrendServiceFakes.h"
#include "../kline/kline_world.h"
#include "trade_line_doubles.h"

namespace {

using namespace tradelinetest;
using Veko::Utility::Handle;

// The K-line window tests' world, with the pens of the last price and of buy orders.
chartstest::ChartStage& Stage()
{
    // The lambda runs on the first call alone, so the world is built once and later calls just
    // return the current stage. The pens are added before ReloadTheme so that the reloaded theme
    // can pick them up; the pixel tests compare against those theme pens.
    static chartstest::ChartStage* stage = [] {
        kline_world::World();
        chartstest::ChartStage* made = kline_world::Stage();
        made->Pen(L"最新价线", RGB(200, 0, 0), PS_SOLID, 1);
        made->Pen(L"买入委托线画笔", RGB(0, 0, 220), PS_SOLID, 1);
        GetUIPropertyMgr()->ReloadTheme();
        return made;
    }();
    return stage->Current();
}

// Keeps the system log calls in the order they come, so a test can check the id, both texts and
// the module of one finished order.
class LogDouble : public logtest::RecordingLog {
public:
    struct SystemLine {
        int id;
        std::wstring text, extra, module;
    };
    void WriteToSystemLog(int id, const std::wstring& text, const std::wstring& extra, const std::wstring& module) override
    {
        system.push_back({ id, text, extra, module });
    }
    std::vector<SystemLine> system;
};

// Records the JSON instructions apart from the ones the base class records, so a test can tell the
// two routes apart. The answer argument is left as the caller passed it.
class InstructDouble : public frametest::RecordingInstructSvc {
public:
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value&) override
    {
        json.push_back({ name, params });
    }
    std::vector<std::pair<std::wstring, Json::Value>> json;
};

// Gives a test an engine double with one account, one contract and an empty order list. The
// managers made in the test bodies hold a pointer to relate; as a fixture member it outlives them.
class TradeLinesTest : public testing::Test {
protected:
    void SetUp() override
    {
        Stage();
        // Rebuilding makes its order lines through this factory. With a null factory a rebuild
        // still runs but files no order line, which a test below relies on.
        SetTradeLineFactory(&MakeStubLine);
        CUIPropertyMgr* ui = GetUIPropertyMgr();
        ui->settings.showOrderLines = true;
        ui->settings.showPositionLines = false;
        ui->settings.alarmLines = ui->settings.conditionOrderLines = ui->settings.stopLines = false;
        // Mode 1 marks the last price at the right edge of the price area, 0 draws it right across
        // and 2 draws nothing, as the modes test checks pixel by pixel.
        ui->settings.lastPriceLine = 1;
        engine->account = ParseRecord(LR"({"EAccountID": {"249": "8001"}})");
        engine->contractInfo = ParseRecord(LR"({"54": "SHFE", "63": "rb2705", "245": "1"})");
        engine->orders = Json::Value(Json::arrayValue);
        Stage().stage.registry->RegisterAPI(engine);
    }
    void TearDown() override
    {
        // The rebuild test has already unregistered the engine in its body, so this call may come
        // for an engine that is no longer in the registry.
        Stage().stage.registry->UnregisterAPI(engine);
        SetTradeLineFactory(nullptr);
    }
    Handle<EngineDouble> engine { new EngineDouble };
    RelateDouble relate;
};

TEST(TradeLinePriceToY, RowsOfPricesAndRangesIncludingFlatAndNonFiniteOnes)
{
    // Rows count down from the high price: y is offset + 1 + (high - price) * rows / (high - low),
    // cut to a whole row. For 150.5 that is 5 + 1 + 49.5 = 55.5, so 55. A price outside the range
    // sticks to its nearer end, 6 or 106, and the inverted scale mirrors the row as offset + 99 -
    // y, which gives -2 for a price below the low.
    StubAlarmLine line(nullptr);
    const RECT area { 0, 0, 100, 99 };  // 100 rows: the scale is 1 row per unit over 100..200
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        bool inverted;
        double price, low, high;
        int offset, y;
    } cases[] = {
        { "above high", false, 250, 100, 200, 5, 6 },
        { "below low", false, 50, 100, 200, 5, 106 },
        { "in between", false, 150.5, 100, 200, 5, 55 },
        { "above high inverted", true, 250, 100, 200, 5, 5 + 99 - 6 },
        { "below low inverted", true, 50, 100, 200, 5, 5 + 99 - 106 },
        { "flat range", false, 100, 100, 100, 5, 6 },
        { "NaN low", false, 150, nan, 200, 5, 6 },
        { "infinite high", false, 150, 100, inf, 5, 6 },
        { "NaN price", false, nan, 100, 200, 5, 6 },
        { "upside-down range", false, 150, 200, 100, 5, 6 },
    };
    // A flat, reversed or non-finite range, and a price that is NaN, land on row 6, the same row
    // as a price above the high. No division by a zero or NaN span may reach the result.
    for (const Case& c : cases)
        EXPECT_EQ(line.PriceToY(c.inverted, c.price, c.low, c.high, 0, area, c.offset), c.y) << c.name;
}

// Label prices asked for again, in between and with other decimals, read as printf writes them
// each time: a text kept for one price or decimals is never handed out for another.
TEST(TradeLinePriceText, EveryPriceAndDecimalsReadsAsPrintfWritesIt)
{
    // The table holds the pairs a text cache could confuse. 0.0 and -0.0 compare equal but print
    // differently, and NaN never equals itself. 3007.25 is exact in binary, so one decimal is a
    // true tie and goes to the even digit, 3007.2, while 3007.5 goes to 3008. Negative decimals
    // switch to the short form, so 0.000123 keeps its digits and 1e300 prints as 1e+300.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double price;
        int decimals;
        const wchar_t* text;
    } cases[] = {
        { 3007, 0, L"3007" },       { 3007, 2, L"3007.00" },     { 3007.5, 0, L"3008" },   { 3007.25, 1, L"3007.2" },
        { 0.0, 2, L"0.00" },        { -0.0, 2, L"-0.00" },        { 1e-9, 2, L"0.00" },     { 6520.004999, 2, L"6520.00" },
        { 6520.005001, 2, L"6520.01" }, { 3007, -1, L"3007" },   { 3007, -5, L"3007" },    { 0.000123, -1, L"0.000123" },
        { nan, 2, L"nan" },         { 1e300, -1, L"1e+300" },
    };
    // The first round can fill a cache and the next two can read from it, so a wrong text kept
    // under one case shows up when another case is asked.
    for (int round = 0; round < 3; ++round)
        for (const Case& c : cases)
            EXPECT_EQ(TradeLinePriceText(c.price, c.decimals), c.text) << c.price << " " << c.decimals << " round " << round;
    // Far more prices than are kept, then the first ones again.
    for (int i = 0; i < 10000; ++i) EXPECT_EQ(TradeLinePriceText(1000 + i * 0.5, 1), FormatText(L"%.1f", 1000 + i * 0.5));
    // The loop before ran from 1000 to 5999.5 in halves and so asked for 3007 with one decimal,
    // while the table wants 3007 with 0, 2, -1 and -5 decimals. A key that ignored the decimals
    // would fail here.
    for (const Case& c : cases) EXPECT_EQ(TradeLinePriceText(c.price, c.decimals), c.text) << c.price << " " << c.decimals;
}

// The return codes matter to the manager tests below as well: OnLButtonDown gives 2 for a press on
// the grip and 1 for the drop that ends it. The second click lies far outside the grip and still
// counts, because the line's state decides, not the position.
TEST(TradeLineBase, StatesHitsAndRanges)
{
    StubAlarmLine line(nullptr);
    line.PlaceGrip(RECT { 0, 10, 100, 20 });
    EXPECT_EQ(line.HitForMenu(0, POINT { 5, 15 }), 1);
    EXPECT_EQ(line.GetState(), TradeLineMenuOpen);
    line.SetKind(TradeLinePosition);
    EXPECT_EQ(line.HitForMenu(0, POINT { 5, 15 }), 0) << "never a position line";
    line.SetKind(TradeLineNowPrice);
    EXPECT_EQ(line.HitForMenu(0, POINT { 5, 15 }), 0) << "never the last-price line";
    // The menu hit above changed the state to TradeLineMenuOpen, so the line is set idle before
    // the press is tried.
    line.SetState(TradeLineIdle);
    EXPECT_EQ(line.OnLButtonDown(0, POINT { 5, 15 }), 2);
    EXPECT_EQ(line.OnLButtonDown(0, POINT { 500, 500 }), 1) << "the drop, wherever it is";
    // Starts at a value that is no line kind, so the check below proves that the hit wrote it.
    int kind = -1;
    line.SetState(TradeLineIdle);
    EXPECT_EQ(line.OnMouseMove(0, POINT { 5, 15 }, kind), 1);
    EXPECT_EQ(kind, TradeLineNowPrice);
    EXPECT_EQ(line.OnMouseMove(0, POINT { 5, 40 }, kind), 0);
}

TEST_F(TradeLinesTest, RebuildKeepsTheLinesForNoContractAndAnEmptyOrderListCounts)
{
    TradeLineMgr lines(&relate, true);
    engine->orders = ParseRecord(LR"([{"ID": "A", "129": 3500, "7": 1}])");
    ASSERT_TRUE(lines.RebuildLines(Veko::STKPTR(1, L"rb2705")));
    EXPECT_EQ(lines.LineCount(), 2u) << "the order and the last price";
    // A missing contract is the one case here in which false leaves the old lines standing. With a
    // contract, the result says whether an order list was read: an empty array gives true and
    // removes the order line, leaving the last-price line.
    EXPECT_FALSE(lines.RebuildLines(Veko::STKPTR(-1, L"")));
    EXPECT_EQ(lines.LineCount(), 2u) << "no contract leaves the lines";
    engine->orders = Json::Value(Json::arrayValue);
    EXPECT_TRUE(lines.RebuildLines(Veko::STKPTR(1, L"rb2705")));
    EXPECT_EQ(lines.LineCount(), 1u);
    ASSERT_NE(lines.GetNowPriceLine(), nullptr);
    EXPECT_EQ(engine->lastOrderFilter[L"63"].asString(), L"rb2705");
    // The exchange text comes from the engine's contract record, since the rebuild was given just
    // a market number and a code.
    EXPECT_EQ(engine->lastOrderFilter[L"54"].asString(), L"SHFE");
    // No engine: no order lines, false, and still the last price.
    Stage().stage.registry->UnregisterAPI(engine);
    EXPECT_FALSE(lines.RebuildLines(Veko::STKPTR(1, L"rb2705")));
    EXPECT_EQ(lines.LineCount(), 1u);
}

// A rebuild judges records one by one. The number, the text and the null are skipped, and the
// second "A" is dropped, but "B" still gets its line although its price is not a number, so two
// lines stand.
TEST_F(TradeLinesTest, BadOrderRecordsAndDuplicateIdsMakeNoLineAndTheOthersAreBuilt)
{
    TradeLineMgr lines(&relate, true);
    lines.SetShowNowPriceLine(false);
    engine->orders = ParseRecord(LR"([1, "x", null, {"ID": "A", "129": 3500, "7": 1}, {"ID": "A", "129": 3600, "7": 9},
                                {"ID": "B", "129": "abc", "7": 2}])");
    EXPECT_TRUE(lines.RebuildLines(Veko::STKPTR(1, L"rb2705")));
    ASSERT_EQ(lines.LineCount(), 2u);
    ASSERT_NE(lines.FindLine(L"A"), nullptr);
    EXPECT_EQ(lines.FindLine(L"A")->GetData()[L"129"].asDouble(), 3500) << "the first of one id stays";
    // Orders that are not an array make no line and do not count.
    engine->orders = ParseRecord(LR"({"ID": "A"})");
    // Unlike a rebuild without a contract, this false comes after the old lines were cleared, so a
    // caller can't take false to mean that nothing changed.
    EXPECT_FALSE(lines.RebuildLines(Veko::STKPTR(1, L"rb2705")));
    EXPECT_EQ(lines.LineCount(), 0u);
    // A factory that makes nothing: no line, no crash.
    SetTradeLineFactory(nullptr);
    engine->orders = ParseRecord(LR"([{"ID": "A", "129": 3500, "7": 1}])");
    // Still true: the result speaks of the order list that was read, not of the lines made from
    // it.
    EXPECT_TRUE(lines.RebuildLines(Veko::STKPTR(1, L"rb2705")));
    EXPECT_EQ(lines.LineCount(), 0u);
}

TEST_F(TradeLinesTest, ThePriceTickComesFromTheContractRecordElseTheDecimals)
{
    // A "245" above zero is the tick itself, so "0.5" gives 0.5. A zero falls back to ten to the
    // power of minus the decimals: 2 gives 0.01 and -1 gives 10. A record without "245" gives 1.0
    // even with two decimals, so absent and zero are different cases.
    struct Case {
        const wchar_t* record;
        int decimals;
        double tick;
    } cases[] = {
        { LR"({"54": "SHFE", "63": "rb2705"})", 2, 1.0 },
        { LR"({"54": "SHFE", "63": "rb2705", "245": "0"})", 2, 0.01 },
        { LR"({"54": "SHFE", "63": "rb2705", "245": "0.5"})", 2, 0.5 },
        { LR"({"54": "SHFE", "63": "rb2705", "245": "0"})", -1, 10 },
    };
    for (const Case& c : cases) {
        // A new manager for each case, so a tick kept from the case before can't pass for the new
        // one. The item and the contract record are set before RebuildLines, after which the tick
        // is read.
        TradeLineMgr lines(&relate, true);
        relate.item = std::make_shared<Veko::BaseItemData>();
        relate.item->Deci = c.decimals;
        engine->contractInfo = ParseRecord(c.record);
        lines.RebuildLines(Veko::STKPTR(1, L"rb2705"));
        // Compared with a tolerance because a tick worked out from decimals, such as 0.01, has no
        // exact binary value.
        EXPECT_NEAR(lines.GetPriceTick(), c.tick, 1e-12) << c.record;
    }
}

TEST_F(TradeLinesTest, TwoOrdersOnOnePixelRowShareOneRowWithTheirVolumesSummed)
{
    TradeLineMgr lines(&relate, true);
    lines.SetShowNowPriceLine(false);
    engine->orders = ParseRecord(LR"([{"ID": "A", "129": 3500, "7": 1}, {"ID": "B", "129": 3500.2, "7": 4},
                                {"ID": "C", "129": 3550, "7": 2}])");
    ASSERT_TRUE(lines.RebuildLines(Veko::STKPTR(1, L"rb2705")));
    // 301 rows over 3400..3600: 1.5 rows a unit, so 3500 and 3500.2 fall on one row.
    lines.DrawLines(HDC(), POINT {}, 0, relate.mainRect, 3400, 3600);
    ASSERT_EQ(lines.m_orderRows.size(), 2u);
    // 3500 lies 100 units under 3600, and 100 * 301 / 200 = 150.5 is cut to 150, plus 1 is row
    // 151. For 3500.2 it is 99.8 * 1.505 = 150.2, so the same row. 3550 is some 75 rows away and
    // keeps a row to itself.
    const auto row = lines.m_orderRows.find(151);
    ASSERT_NE(row, lines.m_orderRows.end());
    EXPECT_EQ(row->second, (std::vector<std::wstring> { L"A", L"B" }));
    // Volumes 1 and 4 of the two orders sharing the row; the 2 of order "C" must not be counted
    // in.
    EXPECT_EQ(lines.m_orderRowVolumes[151], 5);
}

TEST_F(TradeLinesTest, ALockedTradeScreenLeavesOnlyAlarmLinesToPressAndADropTakesTheCursorPrice)
{
    TradeLineMgr lines(&relate, true);
    // AddLine hands the line over to the manager, so the test keeps a plain pointer and doesn't
    // delete it. No id is set on this line: the "A" that the menu hit reports further down comes
    // from its record.
    auto* order = new StubOrderLine(&lines);
    order->SetKind(TradeLineOrder);
    order->SetData(ParseRecord(LR"({"ID": "A", "129": 3500, "7": 1})"));
    order->PlaceGrip(RECT { 0, 10, 400, 20 });
    lines.AddLine(order);
    auto* alarm = new StubAlarmLine(&lines);
    alarm->SetId(L"Z");
    alarm->PlaceGrip(RECT { 0, 50, 400, 60 });
    lines.AddLine(alarm);

    // The lock is asked at the click, not when the lines are made, so switching it on and off
    // between clicks changes what the same order line does.
    engine->lock = 1;
    EXPECT_EQ(lines.OnLButtonDown(0, 5, 15), 0) << "the order line ignores the click";
    EXPECT_TRUE(lines.GetCurrentLineId().empty());
    EXPECT_EQ(lines.OnLButtonDown(0, 5, 55), 2) << "the alarm line is pressed";
    EXPECT_EQ(lines.GetCurrentLineId(), L"Z");
    EXPECT_TRUE(lines.IsDragging());
    EXPECT_TRUE(lines.IsCursorClipped());
    // The drop: an unreadable cursor text drops at 0 and the line is idle again.
    relate.cursorText = L"abc";
    EXPECT_EQ(lines.OnLButtonDown(0, 300, 200), 1);
    // The drop price comes from the chart's cursor text, not from the row clicked, so a text that
    // is not a number gives 0 here instead of the price at y 200.
    EXPECT_EQ(alarm->dropped, 0);
    EXPECT_TRUE(lines.GetCurrentLineId().empty());
    EXPECT_EQ(alarm->GetState(), TradeLineIdle);
    EXPECT_FALSE(lines.IsCursorClipped());
    engine->lock = 0;
    EXPECT_EQ(lines.OnLButtonDown(0, 5, 15), 2) << "unlocked, the order line is pressed";
    Json::Value hit;
    // The press just before left the order line as the current one. It is let go first so that the
    // menu command starts from no interaction.
    lines.ResetCurrentLine();
    EXPECT_EQ(lines.OnMenuCommand(POINT { 5, 15 }, hit), 1);
    EXPECT_EQ(hit[L"Type"].asString(), L"4");
    EXPECT_EQ(hit[L"ID"].asString(), L"A");
    EXPECT_EQ(hit[L"ActiveStock"][L"VKCode"].asString(), L"rb2705");
    // Clearing in the middle of an interaction closes the magnifier.
    lines.ClearLines();
    // The count covers the whole test, so it also shows that neither the drop nor the reset above
    // closed the magnifier.
    EXPECT_EQ(relate.magnifierCloses, 1);
}

TEST_F(TradeLinesTest, ARangeDrawsOnlyTheLinesItTouchesAndTheHotLineIsTheOneUnderTheCursor)
{
    TradeLineMgr lines(&relate, true);
    StubAlarmLine* made[3] {};
    const int tops[3] = { 10, 40, 70 };
    for (int i = 0; i < 3; ++i) {
        made[i] = new StubAlarmLine(&lines);
        made[i]->SetId(std::wstring(1, static_cast<wchar_t>(L'A' + i)));
        made[i]->PlaceButton(RECT { 0, tops[i], 50, tops[i] + 10 });
        made[i]->PlaceGrip(RECT { 60, tops[i], 400, tops[i] + 10 });
        lines.AddLine(made[i]);
    }
    // A range that shares the bottom row of B's button and ends above C's.
    lines.DrawRelatedLines(HDC(), POINT {}, 0, relate.mainRect, RECT { 0, 50, 400, 69 }, 3600, 3400);
    EXPECT_EQ(made[0]->draws, 0);
    // B's button runs from 40 to 50 and meets the range at row 50, so a shared edge counts as
    // touching. IntersectRect would call that empty and B would not be redrawn. C starts at 70,
    // one row past the range's end at 69.
    EXPECT_EQ(made[1]->draws, 1);
    EXPECT_EQ(made[2]->draws, 0);
    // GetHotLine takes no point and goes by the system cursor, so the test moves the real one: 75
    // is inside C's grip, 30 is in the gap between A and B.
    SetCursorPos(100, 75);
    EXPECT_EQ(lines.GetHotLine(), made[2]);
    SetCursorPos(100, 30);
    EXPECT_EQ(lines.GetHotLine(), nullptr);
    // A line that is not filed is neither removed nor deleted.
    StubAlarmLine stranger(&lines);
    // The same id as a filed line, so the removal below must compare the pointer. Going by id
    // would drop A, and deleting this object would break, as it lives on the stack.
    stranger.SetId(L"A");
    lines.RemoveLine(&stranger);
    EXPECT_EQ(lines.LineCount(), 3u);
    lines.RemoveLine(made[0]);
    EXPECT_EQ(lines.LineCount(), 2u);
}

// Adds a quote source and a memory bitmap to draw on. The quote keeps prices as whole numbers
// scaled by 100 with two decimals. The bitmap is 500 wide while the tests draw a price area of
// 400, which leaves a strip on the right for the price tag.
class NowPriceLineTest : public TradeLinesTest {
protected:
    void SetUp() override
    {
        TradeLinesTest::SetUp();
        quotes->Item(relate.stock, 0, {}, {}, 100, 2, 1);
        quotes->quotes[relate.stock].Now = 350;  // 3.50
        Stage().stage.registry->RegisterAPI(quotes);
        Stage().stage.registry->RegisterAPI(advance);
        HDC screen = GetDC(HWND());
        dc = CreateCompatibleDC(screen);
        // Made to match the screen and not the new memory DC, which starts with a one-pixel
        // monochrome bitmap and would give a bitmap without colours.
        bitmap = CreateCompatibleBitmap(screen, 500, 320);
        ReleaseDC(HWND(), screen);
        old = SelectObject(dc, bitmap);
    }
    void TearDown() override
    {
        Stage().stage.registry->UnregisterAPI(advance);
        Stage().stage.registry->UnregisterAPI(quotes);
        // The old bitmap goes back first, since GDI does not allow a bitmap to be deleted while it
        // is selected into a DC.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        TradeLinesTest::TearDown();
    }
    Handle<chartstest::TrendQuotes> quotes { new chartstest::TrendQuotes };
    Handle<chartstest::TrendAdvance> advance { new chartstest::TrendAdvance };
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// A line that colours a price against the last price as it draws, before and after the quote
// moves under it.
class QuoteColouringLine : public CTradeLine {
public:
    QuoteColouringLine(TradeLineMgr* mgr, chartstest::TrendQuotes& quotes, Veko::STKPTR stock)
        : CTradeLine(mgr), m_quotes(quotes), m_stock(stock)
    {
    }
    // Stands in for a quote that arrives in the middle of a drawing: one colour is taken before
    // the move and one after it, so each drawing adds two entries.
    void Draw(HDC, POINT, double, double, int, const RECT&) override
    {
        colours.push_back(TradeLineColourAgainstLast(m_mgr, 3.6));
        m_quotes.quotes[m_stock].Now = moveTo;
        colours.push_back(TradeLineColourAgainstLast(m_mgr, 3.6));
    }
    std::vector<COLORREF> colours;
    int moveTo { 0 };

private:
    chartstest::TrendQuotes& m_quotes;
    Veko::STKPTR m_stock;
};

// Outside a drawing every colour reads the quote as it is; a drawing of the lines reads it once,
// and the next drawing reads the quote again.
TEST_F(NowPriceLineTest, EachDrawingColoursAgainstTheQuoteOfThatDrawing)
{
    ChartColors& colours = GetUIPropertyMgr()->colors;
    // A copy, because colours refers to the manager's live colours, which are put back at the end.
    // The three test colours differ so that up, down and flat can't be mistaken for one another.
    const ChartColors saved = colours;
    colours.priceUp = RGB(255, 0, 0);
    colours.priceDown = RGB(0, 255, 0);
    colours.priceFlat = RGB(250, 250, 250);
    TradeLineMgr lines(&relate, true);
    lines.SetShowNowPriceLine(false);
    EXPECT_EQ(TradeLineColourAgainstLast(&lines, 3.6), colours.priceUp) << "3.60 above 3.50";
    quotes->quotes[relate.stock].Now = 370;
    EXPECT_EQ(TradeLineColourAgainstLast(&lines, 3.6), colours.priceDown) << "below 3.70 at once";
    auto* line = new QuoteColouringLine(&lines, *quotes, relate.stock);
    line->SetId(L"Q");
    lines.AddLine(line);
    // The first drawing starts at 3.70, so 3.60 is below it, and stays below for the second colour
    // although the line has moved the quote to 3.50 by then. The second drawing starts at that
    // 3.50 and gets the up colour first.
    line->moveTo = 350;
    lines.DrawLines(dc, POINT {}, 2, RECT { 0, 0, 400, 300 }, 4, 3, false);
    ASSERT_EQ(line->colours.size(), 2u);
    EXPECT_EQ(line->colours[0], colours.priceDown);
    EXPECT_EQ(line->colours[1], colours.priceDown) << "the drawing's quote, as its first line found it";
    line->moveTo = 370;
    lines.DrawLines(dc, POINT {}, 2, RECT { 0, 0, 400, 300 }, 4, 3, false);
    ASSERT_EQ(line->colours.size(), 4u);
    EXPECT_EQ(line->colours[2], colours.priceUp) << "the next drawing reads 3.50";
    EXPECT_EQ(TradeLineColourAgainstLast(&lines, 3.6), colours.priceDown) << "and after it, 3.70";
    colours = saved;
}

TEST_F(NowPriceLineTest, ModesMarkAcrossOrNothingAndTheTagShowsTheFactoredPrice)
{
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const COLORREF colour = ui->themePens.lastPrice.color;
    TradeLineMgr lines(&relate, true);
    CNowPriceLine line(&lines);
    const RECT main { 0, 0, 400, 300 };
    // 3.5 in 3..4 over 301 rows: row 151, drawn one pixel above.
    const int row = 150;
    for (int mode : { 2, 1, 0 }) {
        ui->settings.lastPriceLine = mode;
        // Blacked out before each mode, so a mark left by the mode before can't be taken for this
        // one's.
        PatBlt(dc, 0, 0, 500, 320, BLACKNESS);
        line.Draw(dc, POINT {}, 4, 3, 2, main);
        if (mode == 2) {
            EXPECT_EQ(line.PenStyle(), PS_NULL);
            EXPECT_FALSE(line.HasPen());
            EXPECT_NE(GetPixel(dc, 390, row), colour);
            continue;
        }
        EXPECT_EQ(GetPixel(dc, 399, row), colour) << mode;
        // The mark's leftmost pixel is coloured in both modes that draw; x = 100 then tells them
        // apart, since just mode 0 reaches that far left.
        EXPECT_EQ(GetPixel(dc, 400 - CNowPriceLine::MarkLength, row) == colour, true) << mode;
        EXPECT_EQ(GetPixel(dc, 100, row) == colour, mode == 0) << mode;
        EXPECT_NE(GetPixel(dc, 100, row + 1), colour) << "one pixel above the row";
    }
    EXPECT_EQ(line.TagText(), L"3.50");
    relate.factor = 100;
    line.Draw(dc, POINT {}, 4, 3, 2, main);
    // The chart's factor multiplies the price shown, 3.50 * 100, while the price range passed to
    // Draw stays at 3 to 4.
    EXPECT_EQ(line.TagText(), L"350.00");
    EXPECT_GT(line.CloseRect().left, 400) << "the tag in the strip";
    relate.axisRect = RECT { 400, 0, 400, 300 };
    line.Draw(dc, POINT {}, 4, 3, 2, main);
    EXPECT_EQ(line.CloseRect().left, 10) << "no strip: no tag drawn, its box at the left";
}

// The tag stands in the axis strip over the labels the price axis drew there: a label it meets
// goes under it whole, not cut at the tag's edge, and a label apart from it stays.
TEST_F(NowPriceLineTest, TheTagHidesWholeTheAxisLabelsItMeets)
{
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    ui->settings.lastPriceLine = 1;
    TradeLineMgr lines(&relate, true);
    CNowPriceLine line(&lines);
    const RECT main { 0, 0, 400, 300 };
    const RECT white { 0, 0, 500, 320 };
    FillRect(dc, &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // A label whose top the tag covers (the tag runs about 143..158 at 3.50), one far below.
    const RECT cut { 407, 153, 450, 168 }, apart { 407, 250, 450, 265 };
    relate.axisLabels = { cut, apart };
    line.Draw(dc, POINT {}, 4, 3, 2, main);
    const RECT tag = line.CloseRect();
    // These three hold the test's premise: the tag covers the label's top and ends above its
    // bottom. If the tag's size changed so that it hid the label whole or missed it, the pixel
    // check below would prove nothing.
    ASSERT_LT(tag.top, cut.top);
    ASSERT_GT(tag.bottom, cut.top);
    ASSERT_LT(tag.bottom, cut.bottom);
    LOGBRUSH fill {};
    ASSERT_NE(GetObjectW(ui->brushes.background, sizeof fill, &fill), 0);
    // The probe at y 166 lies under the tag, so it has the background colour only if the whole
    // label was painted over and not just the part the tag covers.
    EXPECT_EQ(GetPixel(dc, cut.right - 2, cut.bottom - 2), fill.lbColor) << "the label's bottom, below the tag";
    EXPECT_EQ(GetPixel(dc, apart.left + 2, apart.top + 2), RGB(255, 255, 255)) << "a label apart from the tag";
}

// The scripted dialog answers and the list of shown boxes are shared, so they are cleared before
// and after; otherwise a box from one test could break another's check that none was shown.
class DrawOrderTest : public testing::Test {
protected:
    void SetUp() override
    {
        Stage();
        Stage().stage.registry->RegisterAPI(instructions);
        Stage().stage.registry->RegisterAPI(log);
        platform::ClearDialogAnswers();
    }
    void TearDown() override
    {
        Stage().stage.registry->UnregisterAPI(log);
        Stage().stage.registry->UnregisterAPI(instructions);
        platform::ClearDialogAnswers();
    }
    Handle<InstructDouble> instructions { new InstructDouble };
    Handle<LogDouble> log { new LogDouble };
    DrawOrderImp service;
};

// Parameters are applied in key order, so "Eraser" comes after "Enable" and switches the drawing
// off again. A later "Enable" alone makes the service active, and a null value makes it idle.
// SetPendingPoint tells the modes apart: 2 for the eraser, which leaves the point alone, and 1
// when the point is taken.
TEST_F(DrawOrderTest, KeysInKeyOrderTheEraserAndThePendingPoint)
{
    service.SetParam(0, ParseRecord(LR"({"Enable": true, "Eraser": true})"));
    EXPECT_FALSE(service.IsActive());
    EXPECT_TRUE(service.IsEraserActive());
    const POINT at { 30, 40 };
    EXPECT_EQ(service.SetPendingPoint(0, &at), 2);
    EXPECT_EQ(service.Point().y, 0) << "the point is not moved";
    EXPECT_EQ(service.SetPoint(0, &at), 0);
    service.SetParam(0, ParseRecord(LR"({"Enable": true})"));
    EXPECT_EQ(service.SetPendingPoint(0, &at), 1);
    EXPECT_EQ(service.Point().y, 40);
    service.SetParam(0, Json::Value());
    EXPECT_FALSE(service.IsActive());
    // "STK" that is not an object leaves the contract; without a contract service the price is "%g".
    service.SetParam(0, ParseRecord(LR"({"STK": {"MarketID": 3, "VKCode": "rb2705"}})"));
    // Keys that are absent or of the wrong type keep their earlier value, so market 3 survives
    // from the call before. "Condition" false picks the wording with a plain price instead of a
    // "<=" or ">=" prefix.
    service.SetParam(0, ParseRecord(LR"({"STK": "rb", "Side": 0, "Amount": 2, "ShowPrice": 3500.5, "Condition": false})"));
    EXPECT_EQ(service.Stock().MarketID, 3);
    EXPECT_FALSE(service.HasContract());
    EXPECT_EQ(service.LabelText(), L"以价格 3500.5 买 2手");
}

TEST_F(DrawOrderTest, AnIdleFinishDoesNothingAndAConditionFinishHandsTheOrderOn)
{
    // Must be on, or the finish would stop to offer the settings, as the next test shows.
    GetUIPropertyMgr()->settings.conditionOrderLines = true;
    EXPECT_EQ(service.FinishDrawOrder(0, nullptr), 0);
    EXPECT_TRUE(instructions->executed.empty());
    EXPECT_TRUE(instructions->json.empty());
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());

    service.SetParam(0, ParseRecord(LR"({"Enable": true, "STK": {"MarketID": 3, "VKCode": "rb2705"}, "ConditionPrice": 3500})"));
    EXPECT_EQ(service.FinishDrawOrder(0, nullptr), 1);
    EXPECT_FALSE(service.IsActive());
    // A finish also takes the point off the chart, so the line is not left at its last row.
    EXPECT_EQ(service.Point().y, -1);
    ASSERT_EQ(instructions->Named(L"ShowUserGuid").size(), 1u);
    ASSERT_EQ(instructions->json.size(), 1u);
    EXPECT_EQ(instructions->json[0].first, L"EndDrawLineOrder");
    const Json::Value& order = instructions->json[0].second;
    // The trigger given as "ConditionPrice" is handed on under the name "Price".
    EXPECT_EQ(order[L"Price"].asDouble(), 3500);
    EXPECT_EQ(order[L"ActiveStock"][L"VKCode"].asString(), L"rb2705");
    EXPECT_FALSE(order.isMember(L"Condition"));
    ASSERT_EQ(log->system.size(), 1u);
    EXPECT_EQ(log->system[0].id, 15);
    EXPECT_EQ(log->system[0].module, L"ZRGraph");
    EXPECT_EQ(log->system[0].text, L"CViewBase::LButtonDown,call instruct EndDrawLineOrder");
    EXPECT_EQ(log->system[0].extra.find(L'\n'), std::wstring::npos);

    // A direct order is handed on too, marked as one.
    service.SetParam(0, ParseRecord(LR"({"Enable": true, "Condition": false, "ConditionPrice": 3600})"));
    EXPECT_EQ(service.FinishDrawOrder(0, nullptr), 1);
    ASSERT_EQ(instructions->json.size(), 2u);
    EXPECT_FALSE(instructions->json[1].second[L"Condition"].asBool());
    EXPECT_TRUE(instructions->json[1].second.isMember(L"Condition"));
}

TEST_F(DrawOrderTest, WithConditionLinesOffTheFinishOffersTheSettings)
{
    GetUIPropertyMgr()->settings.conditionOrderLines = false;
    // Scripted before the finish, because the answer must be waiting when the message box comes
    // up.
    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDOK } });
    service.SetParam(0, ParseRecord(LR"({"Enable": true})"));
    EXPECT_EQ(service.FinishDrawOrder(0, nullptr), 1);
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"您尚未勾选“显示条件单线”，是否前往设置？");
    const auto popups = instructions->Named(L"PopupSettingDlg");
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].params.at(L"MainTab"), L"1");
    EXPECT_EQ(popups[0].params.at(L"SubTab"), L"0");
    // Cancel: no settings.
    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDCANCEL } });
    service.SetParam(0, ParseRecord(LR"({"Enable": true})"));
    service.FinishDrawOrder(0, nullptr);
    // Still one: the recorder keeps the popup from the OK above, so Cancel has added none.
    EXPECT_EQ(instructions->Named(L"PopupSettingDlg").size(), 1u);
}

}  // namespace

namespace {

// The trigger is compared with the last price of 3500: 3501 is above it and gives ">=", while 3499
// and an equal 3500 give "<=". The number printed is "ShowPrice", which stays 3500 throughout,
// since each SetParam in the loop changes just the trigger.
TEST_F(DrawOrderTest, TheTriggerAgainstTheLastPriceChoosesThePrefix)
{
    Handle<chartstest::TrendQuotes> quotes { new chartstest::TrendQuotes };
    Handle<chartstest::TrendAdvance> advance { new chartstest::TrendAdvance };
    const Veko::STKPTR rb(1, L"rb2705");
    quotes->Item(rb, 0, {}, {}, 1, 0, 1);
    quotes->quotes[rb].Now = 3500;
    Stage().stage.registry->RegisterAPI(quotes);
    Stage().stage.registry->RegisterAPI(advance);
    service.SetParam(0, ParseRecord(LR"({"STK": {"MarketID": 1, "VKCode": "rb2705"}, "Side": 1, "Amount": 3, "ShowPrice": 3500})"));
    struct Case {
        double trigger;
        const wchar_t* text;
    } cases[] = { { 3500, L"<=3500 卖 3手" }, { 3499, L"<=3500 卖 3手" }, { 3501, L">=3500 卖 3手" } };
    for (const Case& c : cases) {
        Json::Value trigger(Json::objectValue);
        trigger[L"ConditionPrice"] = c.trigger;
        service.SetParam(0, trigger);
        EXPECT_EQ(service.LabelText(), c.text) << c.trigger;
    }
    service.SetParam(0, ParseRecord(LR"({"Side": 2})"));
    EXPECT_TRUE(service.LabelText().empty()) << "no side, no text";
    // These two were registered in the body and not in SetUp, so the body has to take them out;
    // the fixture's TearDown doesn't know of them.
    Stage().stage.registry->UnregisterAPI(advance);
    Stage().stage.registry->UnregisterAPI(quotes);
}

TEST_F(DrawOrderTest, TheLabelGoesToTheAttachedChartOnlyAndBelowTheLineAtTheTop)
{
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 100);
    ReleaseDC(HWND(), screen);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 300, 100, WHITENESS);
    const RECT area { 0, 0, 300, 100 };
    chartstest::HostWindow mineHost { 10, 10, 60, 40 };
    chartstest::HostWindow otherHost { 80, 10, 60, 40 };
    const HWND mine = mineHost.hwnd;
    const HWND other = otherHost.hwnd;
    service.SetParam(0, ParseRecord(LR"({"Enable": true, "Side": 0, "Amount": 1, "ShowPrice": 3500, "Condition": false})"));
    // At y 5 there is no room for the label's box above the line, so it must flip below; the line
    // itself is drawn at row 4.
    const POINT near { 50, 5 };
    service.SetPoint(0, &near);
    service.AttachWindow(mine, 1);
    // Both the window and the number given to AttachWindow must match: the first call has the
    // wrong window, the second the wrong number. They run before the matching call because the
    // three share one bitmap, and the pixel at (3, 9) must still be white after them.
    service.DrawLabel(other, 1, dc, &area, &area);
    service.DrawLabel(mine, 2, dc, &area, &area);
    EXPECT_EQ(GetPixel(dc, 3, 9), RGB(255, 255, 255)) << "another chart draws nothing";
    service.DrawLabel(mine, 1, dc, &area, &area);
    EXPECT_EQ(GetPixel(dc, 3, 9), GetUIPropertyMgr()->colors.background) << "the box below the line";
    EXPECT_EQ(GetPixel(dc, 150, 4), GetUIPropertyMgr()->themePens.buyOrder.color) << "the line one pixel above";
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace
