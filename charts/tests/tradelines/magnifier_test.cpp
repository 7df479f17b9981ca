/*
 * Tests the magnifier lens that a right click opens over a chart's price area, first alone and
 * then inside a K-line window. The first half drives the lens through a fake chart with fixed
 * rectangles and checks its centre, closing, cursor clip, rounding and pixels. The second half
 * plugs the lens and the trade lines into a test window, where a left click picks the nearest
 * price row and hands its price to a line being dragged or to an armed order. The cursor clip and
 * the chart's makers are shared by the whole process, so tests that change them must put them
 * back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "../kline/kline_world.h"
#include "charts/component/ChartWindowMakers.h"
#include "charts/kline/KLineMagnifierGraph.h"
#include "charts/tradelines/DrawOrderImp.h"
#include "charts/tradelines/IMagnifierRelateWnd.h"
#include "charts/tradelines/Magnifier.h"
#include "charts/tradelines/TradeLineMakers.h"
#include "charts/tradelines/TradeLineMgr.h"
#include "platform/winuser.h"
#include "sdk/json/reader.h"
#include "sdk/util/ItemData.h"
#include "testing/FakeGraphLayer.h"
#include "testing/HostWindow.h"
#include "testing/RecordingDrawOrder.h"
#include "testing/TrendServiceFakes.h"
#include "testing/CursorHold.h"
#include "rebar_kline_window.h"
#include "trade_line_doubles.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace magnifier_test {

using namespace tradelinetest;
using Veko::Utility::Handle;

// A chart as the lens sees it: fixed rectangles, prices 1 per pixel row from 1000 at row 0.
class RelateFake : public IMagnifierRelateWnd {
public:
    Veko::STKPTR GetStockKey() override { return Veko::STKPTR(1, L"rb2705"); }
    // Prices fall as rows go down: row 100 is 900 and row 101 is 899.
    double YToPrice(int y) override { return 1000 - y; }
    double GetCursorPrice() override { return 0; }
    std::shared_ptr<Veko::BaseItemData> GetStockInfo() override { return nullptr; }
    void GetMainRect(RECT* rect) override { *rect = main; }
    void GetPlotRect(RECT* rect) override { *rect = plot; }
    HDC GetViewDC() override { return HDC(); }
    void Reserved7(int) override {}
    void OnPick(POINT point) override { picks.push_back(point); }
    COLORREF GetGridColor() override { return 0; }
    // White, so that the lens background stands out from the grey the drawing test fills the chart
    // with.
    COLORREF GetBkColor() override { return RGB(255, 255, 255); }
    CBaseUI* GetGraph() override { return nullptr; }

    RECT main { 10, 20, 400, 300 };
    // The plot ends at row 250 while the main rectangle goes on to 300. Rows between them belong
    // to the chart but do not open the lens.
    RECT plot { 10, 20, 400, 250 };
    std::vector<POINT> picks;
};

TEST(MagnifierTest, ARightClickNearTheTopOrLeftMovesTheCentreInwardButNotNearTheRightOrBottom)
{
    // The clamped centre is the main rectangle's edge plus the reach: 10 + 69 = 79 across and 20 +
    // 69 = 89 down. At 395,245 the lens runs past the right and bottom edges and the centre still
    // stays at the click.
    struct Case {
        POINT click;
        POINT centre;
    };
    // Main rect 10,20 – 400,300; the lens reaches 69 px.
    const Case cases[] = {
        { { 200, 100 }, { 200, 100 } },  // room on every side
        { { 200, 30 }, { 200, 89 } },    // near the top
        { { 20, 100 }, { 79, 100 } },    // near the left
        { { 15, 25 }, { 79, 89 } },      // the corner
        { { 395, 245 }, { 395, 245 } },  // right and bottom are not clamped
    };
    for (const Case& c : cases) {
        RelateFake relate;
        CMagnifier lens(&relate, true);
        EXPECT_EQ(lens.OnRButton(0, c.click.x, c.click.y), 1);
        EXPECT_TRUE(lens.IsActive());
        EXPECT_EQ(lens.GetPoint().x, c.centre.x) << c.click.x << "," << c.click.y;
        EXPECT_EQ(lens.GetPoint().y, c.centre.y) << c.click.x << "," << c.click.y;
        // The clip belongs to the whole desktop, not to the lens object, so it has to be lifted
        // before the next case.
        ClipCursor(nullptr);
    }
}

TEST(MagnifierTest, OpensOnlyInThePlotAreaAndASecondRightClickEscapeOrAClickCloseIt)
{
    RelateFake relate;
    CMagnifier lens(&relate, true);
    // A result of 1 means the lens took the event and 0 leaves it to the chart. Row 270 is inside
    // the main rectangle but below the plot's bottom at 250.
    EXPECT_EQ(lens.OnRButton(0, 200, 270), 0) << "below the price part";
    EXPECT_FALSE(lens.IsActive());
    EXPECT_EQ(lens.OnKey(VK_ESCAPE), 0) << "a closed lens leaves Escape";
    EXPECT_EQ(lens.OnLButtonDown(0, 200, 100), 0);
    EXPECT_EQ(lens.OnMouseMove(0, 200, 100), 0);
    EXPECT_TRUE(relate.picks.empty());

    ASSERT_EQ(lens.OnRButton(0, 200, 100), 1);
    // Another key is neither taken nor closes the lens; the Escape after it still finds the lens
    // open and gets 1.
    EXPECT_EQ(lens.OnKey('A'), 0);
    EXPECT_EQ(lens.OnKey(VK_ESCAPE), 1);
    EXPECT_FALSE(lens.IsActive());

    ASSERT_EQ(lens.OnRButton(0, 200, 100), 1);
    // The closing right click returns 0, unlike the opening one, so the result alone does not tell
    // that the lens changed. IsActive does.
    EXPECT_EQ(lens.OnRButton(0, 200, 100), 0) << "a second right click closes";
    EXPECT_FALSE(lens.IsActive());

    ASSERT_EQ(lens.OnRButton(0, 200, 100), 1);
    // The click is 5 px right of and 17 px below the centre, well inside the lens. The chart
    // receives the clicked row itself, 117, and not a row moved to a price.
    EXPECT_EQ(lens.OnLButtonDown(0, 205, 117), 1);
    ASSERT_EQ(relate.picks.size(), 1u);
    EXPECT_EQ(relate.picks[0].y, 117);
    EXPECT_FALSE(chartstest::CursorHeld()) << "the pick releases the clip";
}

TEST(MagnifierTest, TheCursorIsFreeInsideTheRadiusAndHeldBetweenCentreAndPointOutsideIt)
{
    RelateFake relate;
    CMagnifier lens(&relate, true);
    ASSERT_EQ(lens.OnRButton(0, 200, 150), 1);
    RECT clip {};
    // Offsets of 40 and 30 give a distance of 50, under the radius of 69. The next move, 70 left
    // and 50 down, gives about 86 and sets the clip.
    lens.OnMouseMove(0, 240, 180);  // 50 px away
    EXPECT_FALSE(chartstest::CursorHeld());
    lens.OnMouseMove(0, 130, 200);  // about 86 px away
    ASSERT_TRUE(GetClipCursor(&clip));
    // The rectangle is spanned by the centre 200,150 and the pointer 130,200. Its corners must be
    // sorted, since here the pointer lies left of the centre but below it.
    EXPECT_EQ(clip.left, 130);
    EXPECT_EQ(clip.top, 150);
    EXPECT_EQ(clip.right, 200);
    EXPECT_EQ(clip.bottom, 200);
    ClipCursor(nullptr);
}

TEST(MagnifierTest, LabelDecimalsComeFromTheTickBelowOneAndSnappingKeepsBadTicksAndPrices)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Decimals {
        double tick;
        int expected;
    };
    // The second argument is the fallback for ticks of 1 and more, zero and NaN. Below one, the
    // expected count is the place of the first nonzero digit, so 0.025 gives 2 and not 3.
    for (const Decimals& c : std::vector<Decimals> {
             { 0.2, 1 }, { 0.01, 2 }, { 0.5, 1 }, { 0.001, 3 }, { 0.025, 2 }, { 1, 4 }, { 5, 4 }, { 0, 4 }, { nan, 4 } })
        EXPECT_EQ(CMagnifier::LabelDecimals(c.tick, 4), c.expected) << c.tick;

    // 3501.3 lies halfway between the ticks 3501.2 and 3501.4, and the upper one is expected.
    EXPECT_DOUBLE_EQ(CMagnifier::SnapToTick(3501.3, 0.2), 3501.4);
    EXPECT_DOUBLE_EQ(CMagnifier::SnapToTick(3501.5, 1), 3502) << "halves away from zero";
    EXPECT_DOUBLE_EQ(CMagnifier::SnapToTick(-3501.5, 1), -3502);
    // A tick of zero or NaN returns the price as it is, and an infinite or NaN price comes back
    // unchanged in kind. Callers can therefore snap without checking either value first.
    EXPECT_DOUBLE_EQ(CMagnifier::SnapToTick(3501.3, 0), 3501.3) << "no snapping";
    EXPECT_DOUBLE_EQ(CMagnifier::SnapToTick(3501.3, nan), 3501.3);
    EXPECT_TRUE(std::isinf(CMagnifier::SnapToTick(inf, 1)));
    EXPECT_TRUE(std::isnan(CMagnifier::SnapToTick(nan, 1)));
}

TEST(MagnifierTest, DrawsARedRingOnTheBackgroundAndNothingOnAChartSmallerThanTheLens)
{
    chartstest::HostWindow host { 100, 100, 500, 320 };
    HDC dc = host.record.dc;
    RECT all { 0, 0, 500, 320 };
    // A known colour under the lens makes every pixel the lens did not touch recognisable.
    const HBRUSH grey = CreateSolidBrush(RGB(40, 40, 40));
    FillRect(dc, &all, grey);
    RelateFake relate;
    CMagnifier lens(&relate, true);
    lens.Draw(dc);
    EXPECT_EQ(GetPixel(dc, 200, 150), RGB(40, 40, 40)) << "closed: nothing drawn";
    ASSERT_EQ(lens.OnRButton(0, 200, 150), 1);
    lens.Draw(dc);
    EXPECT_EQ(GetPixel(dc, 200 - 69 + 1, 150), RGB(255, 0, 0)) << "the ring at the left";
    // This point is 30 across and 40 up, 50 px from the centre and so inside the circle. The next
    // one, 67 px off both ways, is in the lens's bounding square but about 95 px from the centre,
    // so it must keep the chart's grey.
    EXPECT_EQ(GetPixel(dc, 200 + 30, 150 - 40), RGB(255, 255, 255)) << "the lens background";
    EXPECT_EQ(GetPixel(dc, 200 - 69 + 2, 150 - 69 + 2), RGB(40, 40, 40)) << "outside the circle the chart stays";
    // Writes the picture only when the environment variable names a file; no check depends on it.
    if (const char* path = std::getenv("MAGNIFIER_PICTURE")) {
        FILE* file = std::fopen(path, "wb");
        if (file) {
            std::fprintf(file, "P6\n%d %d\n255\n", 500, 320);
            for (int y = 0; y < 320; ++y)
                for (int x = 0; x < 500; ++x) {
                    const COLORREF c = GetPixel(dc, x, y);
                    const unsigned char rgb[3] = { GetRValue(c), GetGValue(c), GetBValue(c) };
                    std::fwrite(rgb, 1, 3, file);
                }
            std::fclose(file);
        }
    }
    // A lens at the very edge of a tiny chart draws what it can and never crashes.
    RelateFake tiny;
    // At 20 by 20 px the chart is smaller than the lens's reach in both directions. Pixel 19,19 is
    // the last one inside, because a RECT excludes its right and bottom edges.
    tiny.main = tiny.plot = RECT { 0, 0, 20, 20 };
    CMagnifier small(&tiny, true);
    ASSERT_EQ(small.OnRButton(0, 19, 19), 1);
    small.Draw(dc);
    ClipCursor(nullptr);
    DeleteObject(grey);
}

// An order line that records the price it is dropped at.
class DroppingLine : public StubOrderLine {
public:
    using StubOrderLine::StubOrderLine;
    bool OnDropAtPrice(double price) override
    {
        dropped = price;
        return true;
    }
    // Stays at -1 until a drop arrives, a value no price on the test chart has.
    double dropped { -1 };
};

CTradeLine* MakeDroppingLine(TradeLineMgr* mgr, int kind)
{
    // Any kind but an order line yields null, so the trade lines in these tests are the engine's
    // orders alone.
    return kind == TradeLineOrder ? new DroppingLine(mgr) : nullptr;
}

using chartstest::RecordingDrawOrder;

class MagnifierKLineTest : public testing::Test {
protected:
    // The makers, the line factory and the services must be in place before the window is made,
    // since the window gets its parts from them. The copy of the saved makers keeps every maker
    // that is not replaced here.
    void SetUp() override
    {
        kline_world::World();
        savedParts = zrgraph::GetChartPartMakers();
        zrgraph::ChartPartMakers parts = savedParts;
        parts.klineGraphLayer = &chartstest::FakeGraphLayerMaker;
        parts.klineTradeLines = &MakeKLineTradeLines;
        parts.klineMagnifier = &MakeKLineMagnifier;
        zrgraph::SetChartPartMakers(parts);
        SetTradeLineFactory(&MakeDroppingLine);
        Json::Reader().parse(LR"([{"ID": "A", "129": 3450, "7": 1}])", engine->orders);
        Json::Reader().parse(LR"({"54": "SHFE", "63": "rb2705", "245": "1"})", engine->contractInfo);
        Json::Reader().parse(LR"({"EAccountID": {"249": "8001"}})", engine->account);
        kline_world::Stage()->stage.registry->RegisterAPI(engine);
        kline_world::Stage()->stage.registry->RegisterAPI(order);
        window = MakeRebarKLineWindow(host);
        // A tick of 1 makes neighbouring lens rows differ by exactly 1, which the expected prices
        // below count on.
        window->m_priceTickOf = [](const Veko::STKPTR&) { return 1.0; };
    }
    void TearDown() override
    {
        // The window goes first, while the services and makers it was built with are still
        // registered; the rest is undone after it.
        window.reset();
        kline_world::Stage()->stage.registry->UnregisterAPI(order);
        kline_world::Stage()->stage.registry->UnregisterAPI(engine);
        SetTradeLineFactory(nullptr);
        zrgraph::SetChartPartMakers(savedParts);
        ClipCursor(nullptr);
    }
    // The price the K-line's own conversion gives the row, on the tick.
    double SnappedPriceAt(int y) { return CMagnifier::SnapToTick(KLineMagnifierGraph(window.get()).YToPrice(y), 1); }
    // Arming also empties the recorded parameters: tests that arm twice expect one entry, or none,
    // after the second pick.
    void Arm() { order->Arm(); }

    zrgraph::ChartPartMakers savedParts;
    Handle<EngineDouble> engine { new EngineDouble };
    Handle<RecordingDrawOrder> order { new RecordingDrawOrder };
    chartstest::HostWindow host { 100, 100, 500, 320 };
    std::unique_ptr<kline_world::TestWindow> window;
};

TEST_F(MagnifierKLineTest, APickWithADraggedLineDropsItAtTheRowsSnappedPrice)
{
    window->RebuildTradeLines();
    // The lines get their places on the chart when they are drawn, so the search for the grip
    // needs a paint first.
    window->Render(window->m_paintScope);
    auto* lines = dynamic_cast<TradeLineMgr*>(window->m_tradeLines);
    ASSERT_NE(lines, nullptr);
    const RECT main = kline_world::Layer(0)->rect;
    // Find the grip of the order line on its row.
    bool pressed = false;
    // Presses down the middle of the chart row by row until the manager reports "A" as its current
    // line. The loop must stop at that press, because another press would drop the line again.
    for (int y = main.top; y < main.bottom && !pressed; ++y) {
        window->OnLButtonDown(0, POINT { (main.left + main.right) / 2, y });
        pressed = lines->GetCurrentLineId() == L"A";
    }
    ASSERT_TRUE(pressed);
    auto* line = dynamic_cast<DroppingLine*>(lines->GetCurrentLineEntry());
    ASSERT_NE(line, nullptr);

    window->OnRButtonUp(0, POINT { 200, 150 });
    ASSERT_TRUE(window->m_magnifier && window->m_magnifier->IsActive());
    // The distance in pixels between two price rows of the lens. The click lands 3 px above the
    // second row: with a step of 16 that is 29 px below the centre, nearer to row two at 32 than
    // to row one at 16.
    const int step = KLineMagnifierGraph(window.get()).m_rowStep;
    // Two rows below the centre, a little nearer to the second: its price is p0 - 2 ticks.
    window->OnLButtonDown(0, POINT { 205, 150 + 2 * step - 3 });
    EXPECT_DOUBLE_EQ(line->dropped, SnappedPriceAt(150) - 2);
    EXPECT_FALSE(window->m_magnifier->IsActive()) << "the pick closes the lens";
}

TEST_F(MagnifierKLineTest, APickWithAnArmedOrderHandsItThePriceAndTheFactoredConditionPriceAndFinishes)
{
    // Without orders there is no line to drag, so the pick goes to the armed order.
    engine->orders = Json::Value(Json::arrayValue);
    struct Case {
        double factor;
        int rowsUp;  // rows above the centre the click is nearest
    };
    for (const Case& c : { Case { 1, 1 }, Case { 100, 3 } }) {
        Arm();
        window->m_mainUnitFactor = c.factor;
        window->OnRButtonUp(0, POINT { 200, 150 });
        ASSERT_TRUE(window->m_magnifier->IsActive());
        const int step = KLineMagnifierGraph(window.get()).m_rowStep;
        // One pixel below the wanted row, so that the price has to come from the nearest row and
        // not from the pixel.
        window->OnLButtonDown(0, POINT { 205, 150 - c.rowsUp * step + 1 });
        ASSERT_EQ(order->params_.size(), 1u) << c.factor;
        const Json::Value& params = order->params_[0];
        const double price = SnappedPriceAt(150) + c.rowsUp;
        EXPECT_DOUBLE_EQ(params[L"ShowPrice"].asDouble(), price);
        // The shown price is in chart units and the condition price is divided by the factor. If
        // the centre stood at 3500, factor 100 and three rows up would give 3503 and 35.03.
        EXPECT_DOUBLE_EQ(params[L"ConditionPrice"].asDouble(), price / c.factor);
        EXPECT_EQ(order->finishes, 1);
        EXPECT_FALSE(window->m_magnifier->IsActive());
    }
}

TEST_F(MagnifierKLineTest, TwoRowsEquallyNearGiveTheUpperAndAClickBeyondEveryRowAbortsAndReleasesTheCursor)
{
    engine->orders = Json::Value(Json::arrayValue);
    Arm();
    window->OnRButtonUp(0, POINT { 200, 150 });
    // An even row step (as at some display scales) puts a click exactly halfway between two rows.
    auto* lens = dynamic_cast<CMagnifier*>(window->m_magnifier);
    ASSERT_NE(lens, nullptr);
    // Set on the lens's own graph, because a KLineMagnifierGraph made separately would not change
    // the open lens. With 16, the click at 142 is 8 px from both the centre row at 150 and the row
    // at 134; the upper one is one tick dearer.
    lens->Relate()->m_rowStep = 16;
    const int step = lens->Relate()->m_rowStep;
    window->m_magnifier->OnLButtonDown(0, 205, 150 - step / 2);
    ASSERT_EQ(order->params_.size(), 1u);
    EXPECT_DOUBLE_EQ(order->params_[0][L"ShowPrice"].asDouble(), SnappedPriceAt(150) + 1) << "the nearer: upper";

    Arm();
    window->OnRButtonUp(0, POINT { 200, 150 });
    ASSERT_TRUE(window->m_magnifier->IsActive());
    // The first pick has already finished once, so the count is reset to show that the aborted one
    // adds nothing.
    order->finishes = 0;
    // With a step of 16 this is 225 px below the centre, far beyond the 69 px radius and past any
    // row. The lens closes as after a pick, but the order is neither given a price nor finished.
    window->m_magnifier->OnLButtonDown(0, 205, 150 + 3 * step + 177);
    EXPECT_TRUE(order->params_.empty()) << "nothing handed on";
    EXPECT_EQ(order->finishes, 0);
    EXPECT_FALSE(window->m_magnifier->IsActive());
    EXPECT_FALSE(chartstest::CursorHeld()) << "no clip left";
}

// The picture as a binary PPM, for a person to look at.
void SaveMagnifierPicture(HDC dc, int width, int height, const char* path)
{
    // Binary mode matters: text mode on Windows would expand pixel bytes of value 10 and shift the
    // rest of the picture. A file that cannot be opened is passed over silently.
    FILE* file = std::fopen(path, "wb");
    if (!file) return;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            const unsigned char rgb[3] = { GetRValue(c), GetGValue(c), GetBValue(c) };
            std::fwrite(rgb, 1, 3, file);
        }
    std::fclose(file);
}

TEST_F(MagnifierKLineTest, TheOpenLensIsDrawnOverTheChartAtTheEndOfItsPaint)
{
    Handle<chartstest::TrendQuotes> quotes { new chartstest::TrendQuotes };
    const Veko::STKPTR rb(1, L"rb2705");
    quotes->Item(rb, 0, {}, {}, 1, 0, 1);
    kline_world::Stage()->stage.registry->RegisterAPI(quotes);
    Arm();
    window->OnRButtonUp(0, POINT { 200, 150 });
    ASSERT_TRUE(window->m_magnifier->IsActive());
    window->Render(window->m_paintScope);
    HDC dc = host.record.dc;
    // Saved before the pixel checks, so the picture is there to look at even when they fail.
    if (const char* path = std::getenv("MAGNIFIER_PICTURE")) SaveMagnifierPicture(dc, 500, 320, path);
    // Both ends of the ring are checked after a full render. If the lens were drawn before the
    // rest of the chart, the chart's own painting could cover it.
    EXPECT_EQ(GetPixel(dc, 200 - 69 + 1, 150), RGB(255, 0, 0)) << "the ring, left";
    EXPECT_EQ(GetPixel(dc, 200 + 69 - 2, 150), RGB(255, 0, 0)) << "the ring, right";
    kline_world::Stage()->stage.registry->UnregisterAPI(quotes);
}

TEST_F(MagnifierKLineTest, AContractWithoutAnItemRecordKeepsTheLensOpenAndSendsNothing)
{
    engine->orders = Json::Value(Json::arrayValue);
    // Without the item record the pick cannot be completed, even though the click is exactly on
    // the centre row. Unlike a click beyond the rows, it leaves the lens open, and TearDown then
    // lifts any clip.
    window->m_itemData.reset();
    Arm();
    window->OnRButtonUp(0, POINT { 200, 150 });
    ASSERT_TRUE(window->m_magnifier->IsActive());
    window->m_magnifier->OnLButtonDown(0, 205, 150);
    EXPECT_TRUE(order->params_.empty());
    EXPECT_TRUE(window->m_magnifier->IsActive());
}

}  // namespace magnifier_test
