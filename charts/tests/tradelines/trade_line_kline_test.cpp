/*
 * Drives a K-line window with its own trade-line manager over a host picture and checks the
 * painted pixels, the cursor and the start of a drag. SetUp puts pens, part makers, the line
 * factory and the services in place before the window is made. The test then rebuilds the lines,
 * renders, and compares pixels on rows it works out for itself from the price range. TearDown
 * destroys the window first and then takes the services and the global makers back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "../kline/kline_world.h"
#include "charts/component/ChartWindowMakers.h"
#include "charts/tradelines/TradeLineMakers.h"
#include "charts/tradelines/TradeLineMgr.h"
#include "platform/wincaret.h"
#include "sdk/json/reader.h"
#include "sdk/util/ItemData.h"
#include "testing/FakeGraphLayer.h"
#include "testing/HostWindow.h"
#include "testing/TrendServiceFakes.h"
#include "rebar_kline_window.h"
#include "trade_line_doubles.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trade_line_kline_test {

using namespace tradelinetest;
using Veko::Utility::Handle;

// An order line drawn as the K-line shows one: across the price area in the buy pen.
class PaintedOrderLine : public StubOrderLine {
public:
    using StubOrderLine::StubOrderLine;
    void Draw(HDC dc, POINT mouse, double high, double low, int decimals, const RECT& mainRect) override
    {
        // The stub draws with the selected pen, so selecting the buy pen around it is enough to
        // colour the line. The old pen goes back so that the theme's pen does not stay selected in
        // the DC.
        const HGDIOBJ old = SelectObject(dc, GetUIPropertyMgr()->themePens.buyOrder.pen);
        StubOrderLine::Draw(dc, mouse, high, low, decimals, mainRect);
        SelectObject(dc, old);
    }
};

// Other kinds get nullptr, so the last-price line the manager also counts does not come from here.
CTradeLine* MakePaintedLine(TradeLineMgr* mgr, int kind)
{
    return kind == TradeLineOrder ? new PaintedOrderLine(mgr) : nullptr;
}

// The host picture as a binary PPM, for a person to look at.
void SavePicture(HDC dc, int width, int height, const char* path)
{
    FILE* file = std::fopen(path, "wb");
    // A path that cannot be opened is passed over in silence; the picture has no say in the test's
    // result.
    if (!file) return;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            // A COLORREF holds red in its lowest byte, so the channels are taken out one by one
            // into the red, green, blue order of a PPM.
            const unsigned char rgb[3] = { GetRValue(c), GetGValue(c), GetBValue(c) };
            std::fwrite(rgb, 1, 3, file);
        }
    std::fclose(file);
}

class TradeLineKLineTest : public testing::Test {
protected:
    void SetUp() override
    {
        ui = kline_world::World();
        kline_world::Stage()->Pen(L"买入委托线画笔", RGB(0, 0, 220), PS_SOLID, 1);
        // The reload brings the new pen into themePens, where the drawing and the checks read it;
        // the last-price pen set below needs a reload of its own.
        ui->ReloadTheme();
        savedSettings = ui->settings;
        ui->settings.showOrderLines = true;
        ui->settings.showPositionLines = false;
        ui->settings.lastPriceLine = 1;
        kline_world::Stage()->Pen(L"最新价线", RGB(220, 160, 0), PS_SOLID, 1);
        ui->ReloadTheme();
        ui->settings.alarmLines = ui->settings.conditionOrderLines = ui->settings.stopLines = false;
        savedParts = zrgraph::GetChartPartMakers();
        // A copy of the current makers, so those not replaced below stay as they were.
        zrgraph::ChartPartMakers parts = savedParts;
        parts.klineGraphLayer = &chartstest::FakeGraphLayerMaker;
        parts.klineTradeLines = &MakeKLineTradeLines;
        parts.klineMagnifier = nullptr;
        zrgraph::SetChartPartMakers(parts);
        SetTradeLineFactory(&MakePaintedLine);
        // Both prices lie inside the window's range of 3400 to 3600, at three quarters and one
        // quarter of the way down, with the last price of 3500 between them.
        Json::Reader().parse(LR"([{"ID": "A", "129": 3450, "7": 1}, {"ID": "B", "129": 3550, "7": 2}])", engine->orders);
        Json::Reader().parse(LR"({"54": "SHFE", "63": "rb2705", "245": "1"})", engine->contractInfo);
        Json::Reader().parse(LR"({"EAccountID": {"249": "8001"}})", engine->account);
        kline_world::Stage()->stage.registry->RegisterAPI(engine);
        const Veko::STKPTR rb(1, L"rb2705");
        quotes->Item(rb, 0, {}, {}, 1, 0, 1);
        quotes->quotes[rb].Now = 3500;
        kline_world::Stage()->stage.registry->RegisterAPI(quotes);
        kline_world::Stage()->stage.registry->RegisterAPI(advance);
    }
    void TearDown() override
    {
        // The window goes first, while the services and makers it was built on are still in place.
        window.reset();
        kline_world::Stage()->stage.registry->UnregisterAPI(engine);
        kline_world::Stage()->stage.registry->UnregisterAPI(advance);
        kline_world::Stage()->stage.registry->UnregisterAPI(quotes);
        SetTradeLineFactory(nullptr);
        zrgraph::SetChartPartMakers(savedParts);
        ui->settings = savedSettings;
        // The press in the test confines the cursor, which is a state of the whole desktop and
        // would outlast the window.
        ClipCursor(nullptr);
    }
    void MakeWindow()
    {
        window = MakeRebarKLineWindow(host);
    }
    // The row an order's price is drawn on: counted from the main layer's top, over the range
    // the chart maps the mouse over.
    int RowOf(double price)
    {
        const RECT main = kline_world::Layer(0)->rect;
        // The 200 is the range 3400 to 3600 set by MakeRebarKLineWindow, so the two must change
        // together. The bottom row counts as part of the layer: with rows 0 to 199 the scale is 1
        // and 3450 falls on row 150. Fractions are cut off, not rounded.
        const double scale = static_cast<double>(main.bottom - main.top + 1) / 200;
        return main.top + static_cast<int>(std::trunc((3600 - price) * scale));
    }

    CUIPropertyMgr* ui { nullptr };
    QuoteSettings savedSettings;
    zrgraph::ChartPartMakers savedParts;
    Handle<EngineDouble> engine { new EngineDouble };
    Handle<chartstest::TrendQuotes> quotes { new chartstest::TrendQuotes };
    Handle<chartstest::TrendAdvance> advance { new chartstest::TrendAdvance };
    chartstest::HostWindow host { 100, 100, 500, 320 };
    std::unique_ptr<kline_world::TestWindow> window;
};

TEST_F(TradeLineKLineTest, TwoOrdersAreDrawnInTheBuyPenOnTheirRowsAndTheGripTakesTheHandAndTheDrag)
{
    MakeWindow();
    auto* lines = dynamic_cast<TradeLineMgr*>(window->m_tradeLines);
    ASSERT_NE(lines, nullptr) << "the window's own manager";
    window->RebuildTradeLines();
    ASSERT_EQ(lines->LineCount(), 3u) << "two orders and the last price";
    window->Render(window->m_paintScope);
    if (const char* path = std::getenv("TRADELINES_PICTURE")) SavePicture(host.record.dc, 500, 320, path);

    const COLORREF buy = ui->themePens.buyOrder.color;
    // Checked before any pixel, so that the comparisons below are known to look for the pen set in
    // SetUp.
    ASSERT_EQ(buy, RGB(0, 0, 220));
    const RECT main = kline_world::Layer(0)->rect;
    const int x = (main.left + main.right) / 2;
    for (double price : { 3450.0, 3550.0 }) {
        const int y = RowOf(price);
        EXPECT_EQ(GetPixel(host.record.dc, x, y), buy) << price;
        // Three rows below must differ, so a filled area cannot pass for a line.
        EXPECT_NE(GetPixel(host.record.dc, x, y + 3), buy) << price;
    }
    // The last price 3500 as a mark at the right edge, one pixel above its row, in its own colour.
    const COLORREF last = ui->themePens.lastPrice.color;
    const int lastRow = RowOf(3500) - 1;
    EXPECT_EQ(GetPixel(host.record.dc, main.right - 5, lastRow), last);
    EXPECT_NE(GetPixel(host.record.dc, main.left + 5, lastRow), last) << "display mode 1: a mark only";

    // Over the grip the hand; a press there starts the drag with the cursor held in the price area.
    const POINT grip { x, RowOf(3450) };
    window->OnMouseMove(0, grip);
    EXPECT_EQ(window->m_cursorKind, 2);
    EXPECT_EQ(GetCursor(), LoadCursorW(HINSTANCE(), IDC_HAND));
    // Releases any earlier confinement, so the rectangle read after the press can only come from
    // the press.
    ClipCursor(nullptr);
    window->OnLButtonDown(0, grip);
    EXPECT_EQ(lines->GetCurrentLineId(), L"A");
    EXPECT_TRUE(lines->IsDragging());
    RECT clip {};
    GetClipCursor(&clip);
    RECT expected = main;
    // GetClipCursor answers in screen coordinates, so the main rectangle is converted before the
    // two are compared.
    window->RectToScreen(&expected);
    EXPECT_TRUE(EqualRect(&clip, &expected)) << clip.left << "," << clip.top << " " << clip.right << "," << clip.bottom;
}

}  // namespace trade_line_kline_test
