#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "klinelayers_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace layer_layout_range_test {

using namespace klinelayerstest;

using LayerLayout = KLayersTest;

TEST_F(LayerLayout, WithoutRoomForTheTitleEveryAreaIsTheLayer)
{
    for (const RECT rect : { RECT { 0, 50, 300, 50 }, RECT { 0, 50, 300, 70 }, RECT { 0, 50, 300, 60 } }) {
        auto layer = Layer(1, rect, 0, 10);
        for (const RECT area : { layer->m_drawArea, layer->m_dataArea, layer->m_titleArea })
            EXPECT_TRUE(EqualRect(&area, &rect)) << rect.bottom - rect.top;
    }
    // One pixel more than the title: the title, then the drawing area beside the axis column.
    auto layer = Layer(1, { 0, 50, 300, 71 }, 0, 10);
    EXPECT_EQ(layer->m_drawArea.left, 60);
    EXPECT_EQ(layer->m_drawArea.top, 70);
    EXPECT_EQ(layer->m_titleArea.bottom, 70);
}

TEST_F(LayerLayout, MarginsAxisSideAndAnEmptyDataArea)
{
    auto main = Layer(0, { 0, 0, 400, 200 }, 0, 10);
    EXPECT_EQ(main->m_topMargin, 15);
    EXPECT_EQ(main->m_bottomMargin, 24);
    EXPECT_EQ(main->m_dataArea.top, 20 + 15);
    EXPECT_EQ(main->m_dataArea.bottom, 200 - 24);
    // The main layer's title leaves the reserve free at its right end.
    EXPECT_EQ(main->m_fullTitle.right, 400);
    EXPECT_EQ(main->m_titleArea.right, 400 - window.m_mainRightPad);

    auto sub = Layer(1, { 0, 200, 400, 223 }, 0, 10);
    EXPECT_EQ(sub->m_topMargin, 2);
    EXPECT_EQ(sub->m_bottomMargin, 1);
    ASSERT_EQ(sub->m_dataArea.bottom - sub->m_dataArea.top, 0);
    sub->m_minimum = 5;
    sub->m_maximum = 50;
    sub->StretchRange();
    EXPECT_EQ(sub->m_scaleBottom, 0);
    EXPECT_EQ(sub->m_scaleTop, 0);

    // Both axis flags: the column is on the left and the drawing area reaches the right edge.
    sub->SetAxes(true, true, 60, 50);
    sub->SetPos({ 0, 200, 400, 300 });
    EXPECT_EQ(sub->m_drawArea.left, 60);
    EXPECT_EQ(sub->m_drawArea.right, 400);
    sub->SetAxes(false, true, 60, 50);
    sub->SetPos({ 0, 200, 400, 300 });
    EXPECT_EQ(sub->m_drawArea.left, 0);
    EXPECT_EQ(sub->m_drawArea.right, 350);
}

TEST_F(LayerLayout, TheFrameFollowsTheContentType)
{
    auto layer = Layer(1, { 0, 0, 300, 150 }, 0, 10);
    {
        window.cwid = L"KLineChart";
        Picture picture(300, 160);
        layer->DrawBackground(picture.dc, 0x10);
        EXPECT_EQ(picture.At(60, 75), Separator) << "the axis line at the drawing area's left";
        EXPECT_EQ(picture.At(300 - 1, 75), Blank);
        EXPECT_EQ(picture.At(10, 150), Separator) << "the line along the layer's bottom";
        EXPECT_EQ(picture.At(100, 20), Blank);
    }
    {
        window.cwid = L"KLineChart_Simple";
        Picture picture(300, 160);
        layer->DrawBackground(picture.dc, 0x10);
        EXPECT_EQ(picture.At(10, 150), Blank) << "no line over the axis column";
        EXPECT_EQ(picture.At(60, 75), Separator);
        EXPECT_EQ(picture.At(299, 75), Separator);
        EXPECT_EQ(picture.At(150, 20), Separator) << "a frame round the drawing area";
        EXPECT_EQ(picture.At(150, 149), Separator);
    }
    {
        // Without the flag 0x10 the background draws no frame.
        Picture picture(300, 160);
        layer->DrawBackground(picture.dc, 0);
        EXPECT_EQ(picture.Count(Separator, { 0, 0, 300, 160 }), 0);
    }
}

using LayerRange = KLayersTest;

TEST_F(LayerRange, FlatValuesWidenByTheirPowerOfTenAndReferenceLinesWidenTheRange)
{
    Load(days, DayBars(40, [](int i) { return 100 + i; }));
    struct Case {
        const wchar_t* name;
        double minimum, maximum;
    };
    for (const Case c : { Case { L"KFLAT", 1234.5, 2234.5 }, Case { L"KHALF", 0.5, 1.5 }, Case { L"KZERO", 0, 1 },
                          Case { L"KREF", 20, 80 } }) {
        Indicators({ {}, { c.name } });
        auto layer = Layer(1, { 0, 0, 300, 123 }, 0, 40);
        EXPECT_TRUE(layer->CalcRange());
        EXPECT_DOUBLE_EQ(layer->m_minimum, c.minimum) << c.name;
        EXPECT_DOUBLE_EQ(layer->m_maximum, c.maximum) << c.name;
        // A data area of 100 pixels below the 2-pixel top margin, above the 1-pixel bottom one.
        const double u = (c.maximum - c.minimum) / 100;
        EXPECT_NEAR(layer->m_scaleTop, c.maximum + 2 * u, 1e-9) << c.name;
        EXPECT_NEAR(layer->m_scaleBottom, c.minimum - u, 1e-9) << c.name;
        double low = 0;
        double high = 0;
        EXPECT_TRUE(layer->GetValueRange(low, high));
        EXPECT_DOUBLE_EQ(low, c.minimum);
    }
    // KREF without its lines moves between 35 and 60.
    Indicators({ {}, { L"KREF" } });
    double low = 0;
    double high = 0;
    ASSERT_TRUE(lib.GetItemRange(window.paneRequests[1][0], 0, 40, low, high, false));
    EXPECT_DOUBLE_EQ(low, 35);
    EXPECT_DOUBLE_EQ(high, 60);
}

TEST_F(LayerRange, NoInstrumentNoIndicatorsOrNoValuesLeaveNoRange)
{
    Load(days, DayBars(40, [](int i) { return 100 + i; }));
    Indicators({ {}, { L"KHUND" } });
    auto layer = Layer(1, { 0, 0, 300, 123 }, 0, 40);
    ASSERT_TRUE(layer->HasRange());

    window.dataKey.Stock = STKPTR(-1, L"");
    EXPECT_FALSE(layer->CalcRange());
    EXPECT_FALSE(layer->HasRange());
    window.dataKey = days;

    // A window past the bars, and a pane without indicators: no range, never an infinite one.
    EXPECT_TRUE(layer->SetView(500, 40, 40, 4, 1));
    EXPECT_FALSE(layer->HasRange());
    double low = 0;
    double high = 0;
    EXPECT_FALSE(layer->GetExtendedRange(low, high));
    window.paneRequests[1].clear();
    EXPECT_TRUE(layer->SetView(0, 40, 40, 4, 1));
    EXPECT_FALSE(layer->HasRange());
    Picture picture(300, 130);
    layer->Paint(picture.dc, { 0, 40 }, false);
    EXPECT_EQ(picture.Count(AxisText, { 0, 0, 300, 130 }), 0) << "no labels without indicators";

    // Shown bars beyond the library's bars and the capacity: the range of what there is.
    Indicators({ {}, { L"KHUND" } });
    EXPECT_TRUE(layer->SetView(0, 10, 5000, 4, 1));
    EXPECT_TRUE(layer->HasRange());
    Picture again(300, 130);
    layer->Paint(again.dc, { 0, 5000 }, false);
    layer->Paint(again.dc, { 0, 5000 }, true);

    // A layer never placed or shown, one without width, one without height: nothing drawn.
    for (const RECT rect : { RECT {}, RECT { 10, 10, 10, 100 }, RECT { 10, 10, 200, 10 } }) {
        CKGraphIndex bare(&window, 1);
        bare.SetPos(rect);
        Picture blank(300, 130);
        bare.Paint(blank.dc, { -1, 0 }, true);
        bare.PaintTop(blank.dc, 0, 0, RECT {});
        EXPECT_EQ(blank.InkedExcept({ 0, 0, 300, 130 }), 0);
    }
    CKGraphIndex unshown(&window, 1);
    unshown.SetPos({ 0, 0, 300, 123 });
    Picture frame(300, 130);
    unshown.Paint(frame.dc, { -1, 0 }, false);
    EXPECT_EQ(frame.InkedExcept({ 0, 0, 300, 130 }, { Separator }), 0) << "the frame only";
}

TEST_F(LayerRange, TheMainGraphsOverlayModes)
{
    Load(days, DayBars(40, [](int i) { return 100 + i; }));
    Load(other, DayBars(40, [](int i) { return 500 + i; }));
    Indicators({ { L"K", L"MA" } });
    // An overlaid instrument's entry: a copy of the price entry on its own key, range flag 1.
    SubStockItemSet all = window.paneRequests[0];
    SubStockItem overlay = all[0];
    overlay.key = other;
    all.insert(all.begin(), overlay);
    lib.SetItems(all);
    // The first request set dropped the contract no item asked for.
    Load(other, DayBars(40, [](int i) { return 500 + i; }));
    all[0].rangeFlag = 1;
    window.paneRequests[0] = all;
    window.paneMainNames[0] = all[1].resultName;
    window.overlayStocks = { other.Stock };
    auto layer = Layer(0, { 0, 0, 400, 300 }, 0, 40);

    window.relativeCoord = 1;
    ASSERT_TRUE(layer->CalcRange());
    EXPECT_DOUBLE_EQ(layer->m_minimum, 98) << "relative: the chart's own price series alone";
    EXPECT_DOUBLE_EQ(layer->m_maximum, 141);
    window.relativeCoord = 0;
    ASSERT_TRUE(layer->CalcRange());
    EXPECT_DOUBLE_EQ(layer->m_minimum, 98) << "absolute: every price series";
    EXPECT_DOUBLE_EQ(layer->m_maximum, 541);

    window.overlayStocks.clear();
    window.paneRequests[0].erase(window.paneRequests[0].begin());
    GetUIPropertyMgr()->settings.mainIndexAxis = true;
    ASSERT_TRUE(layer->CalcRange());
    EXPECT_DOUBLE_EQ(layer->m_maximum, 141) << "the main indicator axis: the price alone";
}

}  // namespace layer_layout_range_test
