#include <gtest/gtest.h>

#include "charts/tick/TickGraph.h"
#include "charts/tradelines/IMagnifierRelateWnd.h"
#include "charts/tradelines/Magnifier.h"
#include "testing/RecordingDrawOrder.h"
#include "tick_chart_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace tick_magnifier_test {

class TickMagnifierTest : public testing::Test, public tick_chart_world::ChartFixture {
protected:
    void TearDown() override
    {
        world->stage.registry->UnregisterAPI(order);
        ClipCursor(nullptr);
    }
    Veko::Utility::Handle<chartstest::RecordingDrawOrder> order { new chartstest::RecordingDrawOrder };
};

TEST_F(TickMagnifierTest, TheLensOpensOverThePricePartAndAPickGivesTheRowsPriceOnTheTick)
{
    Ticks(30);
    CTickGraph& graph = Make(400, 300, false, false, true);
    auto* lens = dynamic_cast<CMagnifier*>(graph.Magnifier());
    ASSERT_NE(lens, nullptr) << "the library's lens";
    world->stage.registry->RegisterAPI(order);
    order->Arm();
    const RECT price = graph.PriceAreaRect();
    const RECT volume = graph.Model().volumeArea;
    ASSERT_GT(volume.bottom, volume.top);
    EXPECT_EQ(lens->OnRButton(0, (price.left + price.right) / 2, (volume.top + volume.bottom) / 2), 0)
        << "the volume part opens no lens";

    const POINT centre { (price.left + price.right) / 2, (price.top + price.bottom) / 2 };
    ASSERT_EQ(lens->OnRButton(0, centre.x, centre.y), 1);
    // The chart's own reading of the lens centre, on the contract's tick of 0.01.
    const double p0 = graph.Relate().GetMagnifierPrice();
    const int step = lens->Relate()->m_rowStep;
    EXPECT_EQ(lens->OnLButtonDown(0, centre.x, centre.y - 2 * step - 2), 1);
    ASSERT_EQ(order->params_.size(), 1u);
    EXPECT_NEAR(order->params_[0][L"ShowPrice"].asDouble(), p0 + 0.02, 1e-9);
    EXPECT_NEAR(order->params_[0][L"ConditionPrice"].asDouble(), p0 + 0.02, 1e-9);
    EXPECT_EQ(order->finishes, 1);
    EXPECT_FALSE(lens->IsActive());
}

TEST_F(TickMagnifierTest, WithoutAContractOrAnArmedOrderThePickSendsNothing)
{
    Ticks(30);
    CTickGraph& graph = Make(400, 300, false, false, true);
    auto* lens = dynamic_cast<CMagnifier*>(graph.Magnifier());
    ASSERT_NE(lens, nullptr);
    world->stage.registry->RegisterAPI(order);
    const RECT price = graph.PriceAreaRect();
    const POINT centre { (price.left + price.right) / 2, (price.top + price.bottom) / 2 };
    ASSERT_EQ(lens->OnRButton(0, centre.x, centre.y), 1);
    lens->OnLButtonDown(0, centre.x, centre.y);
    EXPECT_TRUE(order->params_.empty()) << "nothing armed";
    EXPECT_EQ(order->finishes, 0);
}

// The chart's right click opens the lens for an armed draw-line order as for a dragged line,
// and a second one closes it; with neither, the release is left to the owner's menu.
TEST_F(TickMagnifierTest, TheChartsRightClickOpensTheLensForAnArmedDrawLineOrder)
{
    Ticks(30);
    CTickGraph& graph = Make(400, 300, false, false, true);
    auto* lens = dynamic_cast<CMagnifier*>(graph.Magnifier());
    ASSERT_NE(lens, nullptr);
    world->stage.registry->RegisterAPI(order);
    const RECT price = graph.PriceAreaRect();
    const POINT centre { (price.left + price.right) / 2, (price.top + price.bottom) / 2 };
    EXPECT_EQ(graph.OnRButtonUp(0, centre), 0) << "nothing armed: the menu's";
    EXPECT_FALSE(lens->IsActive());

    order->Arm();
    EXPECT_EQ(graph.OnRButtonUp(0, centre), 1);
    EXPECT_TRUE(lens->IsActive());
    EXPECT_FALSE(graph.CrossMode());
    EXPECT_EQ(graph.OnRButtonUp(0, centre), 1);
    EXPECT_FALSE(lens->IsActive()) << "the second right click closes it";

    // Opened again, a pick in it places the armed order.
    ASSERT_EQ(graph.OnRButtonUp(0, centre), 1);
    ASSERT_TRUE(lens->IsActive());
    EXPECT_EQ(lens->OnLButtonDown(0, centre.x, centre.y), 1);
    EXPECT_EQ(order->finishes, 1);
}

}  // namespace tick_magnifier_test
