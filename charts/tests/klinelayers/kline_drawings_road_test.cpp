// The drawing tools in the K-line panes: LineKit's own service in the process, a drawing made from
// data in the price pane that the pane's view then paints, and the pane's menu hiding it through
// LineKit's instruction.
#include <gtest/gtest.h>

#include "kline_drawings_stage.h"
#include "platform/winmenu.h"
#include "platform/winuser.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_drawings_road_test {

using namespace klinedrawingstest;

TEST_F(KLineDrawings, ADrawingMadeFromDataIsPaintedAndHiddenThroughThePanesMenu)
{
    PlacePricePane();
    ASSERT_TRUE(main->m_drawingView);
    const gePoint from(10, 3070), to(30, 3210);
    EXPECT_TRUE(main->m_drawingView->IsIdle());
    EXPECT_EQ(InkAlongSegment(from, to), 0) << "no drawing yet";

    // A click on the price pane makes its view the current one.
    main->OnLButtonDown(0, WindowPoint(gePoint(5, 3050)));
    Veko::Interface::UsrPoint anchors[2];
    main->m_coordTrans->Bar2Ucs(from, anchors[0]);
    main->m_coordTrans->Bar2Ucs(to, anchors[1]);
    std::wstring identity;
    EXPECT_FALSE(service->RunEntityScript(identity, L"角度线", 2, anchors, 0, nullptr, false).empty());
    ASSERT_FALSE(identity.empty());
    Veko::LineKit::LineKitMgr* const manager = Veko::LineKit::LineKitMgr::GetInstance();
    Json::Value stored;
    manager->GetStore()->LoadEntities(main->m_drawingView->GetChartKey(), stored);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0u][L"Identity"].asString(), identity);

    EXPECT_FALSE(main->m_drawingView->IsIdle());
    EXPECT_EQ(InkAlongSegment(from, to), 11);

    // The pane's menu over the segment offers the six entries; "隐藏画线" hides and stores it.
    const POINT over = WindowPoint(gePoint(20, 3140));
    ::SetCursorPos(over.x, over.y);
    HMENU menu = CreatePopupMenu();
    std::vector<Json::Value> items;
    EXPECT_EQ(main->BuildContextMenu(menu, 500, items), 1);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(GetMenuItemCount(menu), 6);
    DestroyMenu(menu);
    EXPECT_EQ(items[2][L"Identity"].asString(), L"HideLine");
    main->OnMenuCommand(items[2], 0);
    const auto hides = instructions->Named(L"HideLine");
    ASSERT_EQ(hides.size(), 1u);
    EXPECT_EQ(hides[0].params.at(L"UserData"), identity);
    EXPECT_FALSE(instructions->Named(L"KLineRepaint").empty()) << "the chart is asked to repaint";
    stored = Json::Value();
    manager->GetStore()->LoadEntities(main->m_drawingView->GetChartKey(), stored);
    EXPECT_EQ(stored[0u][L"State"].asUInt(), 0x200u);
    EXPECT_EQ(InkAlongSegment(from, to), 0) << "hidden";
}

}  // namespace kline_drawings_road_test
