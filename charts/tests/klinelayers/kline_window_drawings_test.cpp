// The drawing tools in the whole K-line window: with the pointer moved onto a drawing, the
// window's own right-click menu offers its drawing entries, and "删除画线" deletes the drawing the
// right press selected, with its row.
#include <gtest/gtest.h>

#include <cmath>

#include "kline_chart_picture.h"
#include "kline_drawings_stage.h"
#include "platform/winmenu.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_window_drawings_test {

using namespace klinechartpicture;
using klinedrawingstest::InProcessLineKit;
using klinedrawingstest::Rows;
using Veko::LineKit::gePoint;

class KLineWindowDrawings : public ChartPictureTest {
protected:
    void SetUp() override
    {
        ChartPictureTest::SetUp();
        lineKit.Start(registry);
    }
    void TearDown() override
    {
        if (chart) chart->DestroyGraphs();
        chart.reset();
        lineKit.Stop(registry);
        ChartPictureTest::TearDown();
    }

    InProcessLineKit lineKit;
};

TEST_F(KLineWindowDrawings, TheWindowsMenuOverADrawingDeletesTheOneTheRightPressSelected)
{
    Paint(800, 600, 7, 3);
    auto* const price = dynamic_cast<CKGraphIndex*>(chart->m_graphs[0]);
    ASSERT_TRUE(price);
    ASSERT_TRUE(price->m_drawingView);
    const std::wstring key = price->m_drawingView->GetChartKey();
    Veko::LineKit::LineKitMgr* const manager = Veko::LineKit::LineKitMgr::GetInstance();

    // A level segment over the middle of the price pane.
    const RECT area = price->m_drawArea;
    gePoint from, to;
    price->m_coordTrans->Scs2Bar(gePoint((area.right - area.left) / 4.0, (area.bottom - area.top) / 2.0), from);
    price->m_coordTrans->Scs2Bar(gePoint((area.right - area.left) * 3 / 4.0, (area.bottom - area.top) / 2.0), to);
    to.y = from.y;
    auto drawing = std::make_shared<Veko::LineKit::EntGeneral>(L"角度线");
    for (const gePoint& p : { from, to }) {
        drawing->GetImpl()->OnSetCurrPoint(price->m_coordTrans, p);
        drawing->GetImpl()->OnAcceptPoint(price->m_coordTrans, p);
        drawing->GetImpl()->IncreaseStep();
    }
    manager->AddEntity(key, drawing);
    ASSERT_EQ(Rows(key).size(), 1u);

    gePoint screen;
    price->m_coordTrans->Bar2Scs(gePoint((from.x + to.x) / 2, from.y), screen);
    const POINT on { area.left + static_cast<int>(screen.x), area.top + static_cast<int>(screen.y) };
    chart->OnMouseMove(0, POINT { on.x - 40, on.y - 40 });
    chart->OnMouseMove(0, on);
    EXPECT_EQ(manager->GetHoverEntity(), drawing) << "the pointer is on it";
    chart->m_mousePoint = on;
    chart->OnRButtonDown(0, on);
    EXPECT_EQ(manager->GetSelectedEntity(), drawing);

    HMENU menu = CreatePopupMenu();
    std::vector<std::map<std::wstring, std::wstring>> rows;
    ASSERT_TRUE(chart->BuildContextMenu(menu, 5000, rows));
    std::vector<std::wstring> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64] {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        texts.emplace_back(text);
    }
    DestroyMenu(menu);
    EXPECT_EQ(texts, (std::vector<std::wstring> { L"删除画线", L"删除全部画线", L"画线属性" }));

    chart->OnContextMenuCommand({ { L"Identity", L"DeleteDrawLine" } }, 0);
    EXPECT_EQ(lineKit.instructions->Named(L"DeleteLine2").size(), 1u);
    EXPECT_TRUE(Rows(key).empty());
    EXPECT_FALSE(manager->GetChartDataList(key)->Find(drawing->GetIdentity()));
}

// Scrolled to the newest days over a price range that is not the data's: a click on a candle's
// close becomes that bar and price, and the anchor is drawn back on the candle's close.
TEST_F(KLineWindowDrawings, AClickOnACandlesCloseIsAnchoredAndDrawnBackThere)
{
    GetUIPropertyMgr()->settings.anchorSnap = false;
    const std::vector<KLineBar> bars = FixedDays();
    Paint(420, 600, 7, 3, &bars);
    auto* const price = dynamic_cast<CKGraphIndex*>(chart->m_graphs[0]);
    ASSERT_TRUE(price);
    ASSERT_TRUE(price->m_coordTrans);
    const int first = chart->m_view.m_firstBar;
    ASSERT_GT(first, 20) << "the oldest days are scrolled off";
    const RECT area = price->m_drawArea;
    const RECT data = price->m_dataArea;
    struct Case {
        int bar;
        bool rising;
    };
    for (const Case c : { Case { 27, false }, Case { 31, false }, Case { 34, false }, Case { 47, true }, Case { 52, true },
                          Case { 58, true } }) {
        ASSERT_GE(c.bar, first);
        const KLineBarAnchor* anchor = chart->GetVisibleBar(c.bar - first);
        ASSERT_TRUE(anchor) << c.bar;
        // Beside the wick: a falling body ends at its close, a rising frame starts there.
        const int x = anchor->x - 2;
        int top = -1;
        int bottom = -1;
        const COLORREF ink = c.rising ? BarUp : BarDown;
        for (int y = data.top; y < data.bottom; ++y)
            if (At(x, y) == ink) {
                if (top < 0) top = y;
                bottom = y;
            }
        ASSERT_GE(top, 0) << c.bar;
        const int closeRow = c.rising ? top : bottom;
        const double close = bars[c.bar].Close;

        gePoint clicked;
        price->m_coordTrans->Scs2Bar(gePoint(anchor->x - area.left, closeRow - area.top), clicked);
        EXPECT_EQ(clicked.x, c.bar);
        gePoint closePixel, nextPixel;
        price->m_coordTrans->Bar2Scs(gePoint(c.bar, close), closePixel);
        price->m_coordTrans->Bar2Scs(gePoint(c.bar, close + 1), nextPixel);
        const double perUnit = std::fabs(closePixel.y - nextPixel.y);
        EXPECT_NEAR(clicked.y, close, 1.5 / perUnit) << c.bar << " within a pixel of the close";
        gePoint drawn;
        price->m_coordTrans->Bar2Scs(clicked, drawn);
        EXPECT_NEAR(area.left + drawn.x, anchor->x, 1) << c.bar;
        EXPECT_NEAR(area.top + drawn.y, closeRow, 1) << c.bar << " on the candle's close";
        // Snapping takes the close itself: the candle's other prices are further away.
        GetUIPropertyMgr()->settings.anchorSnap = true;
        gePoint snapped;
        price->m_coordTrans->Scs2Bar(gePoint(anchor->x - area.left, closeRow - area.top), snapped);
        GetUIPropertyMgr()->settings.anchorSnap = false;
        EXPECT_DOUBLE_EQ(snapped.y, close) << c.bar;
    }
}

}  // namespace kline_window_drawings_test
