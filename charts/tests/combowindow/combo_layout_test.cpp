// The combined window's layout: the list, the two inner windows and the divider between them.
#include "combo_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace combo_layout_test {

using namespace combo_world;

// Checks how Move shares out the page: the list at the left edge, then the panel and the main
// window in the order set by infoWindowLeft, with a one-pixel divider between them. Shown brings a
// window to the state that most layouts need; results are read back from the inner windows' last
// recorded Move, the list's rectangle and the lines kept in m_pUI. The data units have fixed ids,
// so loops unregister both before the next round.
class ComboLayoutTest : public ComboTest {
protected:
    // The list is switched on before Show, because Show leaves it hidden otherwise.
    CWWndCombo& Shown(const std::wstring& persistentData = L"{}")
    {
        Units(persistentData);
        CWWndCombo& window = MakeFull();
        window.m_showQuotationList = true;
        window.Show(true);
        return window;
    }
    static std::vector<long> Rect(int x, int y, int width, int height) { return { x, y, width, height }; }
    static std::vector<long> ListRect(CWWndCombo& window)
    {
        const RECT* r = window.m_pQuotationList->GetRect();
        return { r->left, r->top, r->right - r->left, r->bottom - r->top };
    }
};

TEST_F(ComboLayoutTest, PanelOnEitherSideOfTheMainWindow)
{
    struct Case {
        bool infoOnLeft;
        std::vector<long> right, leftTop;
        int divider;
    };
    // The list takes 237 of 1000 pixels and the panel 240. Panel on the right: it starts at 1000 -
    // 240 = 760, the divider is at 759 and the main window gets 759 - 237 = 522. Panel on the
    // left: it ends at 237 + 240 = 477, where the divider is, and the main window runs from 478 to
    // 1000, again 522.
    const Case cases[] = {
        { false, Rect(760, 0, 240, 600), Rect(237, 0, 522, 600), 759 },
        { true, Rect(237, 0, 240, 600), Rect(478, 0, 522, 600), 477 },
    };
    for (const Case& c : cases) {
        GetUIPropertyMgr()->settings.infoWindowLeft = c.infoOnLeft;
        CWWndCombo& window = Shown();
        ASSERT_TRUE(window.m_pQuotationList);
        window.Move(0, 0, 1000, 600);
        EXPECT_EQ(ListRect(window), Rect(0, 0, 237, 600)) << c.infoOnLeft;
        EXPECT_EQ(LastMove(window.m_rightWindow), c.right) << c.infoOnLeft;
        EXPECT_EQ(LastMove(window.m_leftTopWindow), c.leftTop) << c.infoOnLeft;
        ASSERT_EQ(window.m_pUI->m_lines.size(), 1u);
        EXPECT_EQ(window.m_pUI->m_lines[0].x1, c.divider);
        // The children of the page are the kit's windows without windows of their own: what
        // the combination draws on the page stays.
        window.m_pUI->DrawDividers();
        EXPECT_EQ(PixelAt(c.divider, 300), Rgb(Divider)) << c.infoOnLeft;
        EXPECT_NE(PixelAt(c.divider + 2, 300), Rgb(Divider)) << "one pixel wide";
        window.PreDestroy({});
        world.stage.stage.container->UnregisterService(persistentId);
        world.stage.stage.container->UnregisterService(transientId);
        // Repaints the page, so that this round's divider is not still there when the next one
        // reads its pixels.
        page.Invalidate();
        platform::headless::PumpUntilIdle();
    }
}

TEST_F(ComboLayoutTest, HiddenPanelLeavesTheAreaToTheMainWindow)
{
    CWWndCombo& window = Shown(L"{\"ItemInfoVisible\": false}");
    frametest::RecordedWindowI* right = Recorded(window.m_rightWindow);
    ASSERT_TRUE(right);
    // Shown has already caused calls on the panel; they are counted here and cut off below, so
    // what remains comes from Move alone.
    const size_t before = right->GetCalls().size();
    window.Move(0, 0, 1000, 600);
    EXPECT_EQ(LastMove(window.m_leftTopWindow), Rect(237, 0, 763, 600));
    std::vector<WindowCall> calls = right->GetCalls();
    calls.erase(calls.begin(), calls.begin() + static_cast<long>(before));
    EXPECT_EQ(Operations(calls), "Show DoCommand:UpdateState") << "not placed, not given NewParam";
    EXPECT_EQ(calls[0].numbers, std::vector<long> { 0 });
    EXPECT_EQ(calls[1].params.at(L"State"), L"Silent");
    EXPECT_TRUE(window.m_pUI->m_lines.empty());
}

TEST_F(ComboLayoutTest, ShownPanelIsToldNewParamAndActive)
{
    CWWndCombo& window = Shown();
    window.Move(0, 0, 1000, 600);
    const auto calls = CallsOfWindow(window.m_rightWindow);
    const std::string order = Operations(calls);
    // The panel is placed before it is shown, so it does not appear at an old place, and it is
    // told afterwards. The order is searched for as a part of the record, since earlier calls
    // stand before it.
    EXPECT_NE(order.find("Move Show DoCommand:NewParam DoCommand:UpdateState"), std::string::npos) << order;
    EXPECT_EQ(CallsOf(calls, L"DoCommand", L"UpdateState").back().params.at(L"State"), L"Active");
}

TEST_F(ComboLayoutTest, AnUnchangedRectangleLaysOutNothing)
{
    CWWndCombo& window = Shown();
    window.Move(0, 0, 1000, 600);
    const size_t moves = CallsOf(CallsOfWindow(window.m_leftTopWindow), L"Move").size();
    // Repeats the rectangle that is already laid out; the width of 900 below proves that the count
    // does rise for a real change.
    window.Move(0, 0, 1000, 600);
    EXPECT_EQ(CallsOf(CallsOfWindow(window.m_leftTopWindow), L"Move").size(), moves);
    window.Move(0, 0, 900, 600);
    EXPECT_EQ(CallsOf(CallsOfWindow(window.m_leftTopWindow), L"Move").size(), moves + 1);
}

TEST_F(ComboLayoutTest, WithoutPersistentDataNothingIsPlaced)
{
    Units(L"", L"{}");
    CWWndCombo& window = MakeFull();
    window.Move(0, 0, 1000, 600);
    EXPECT_TRUE(LastMove(window.m_leftTopWindow).empty());
}

TEST_F(ComboLayoutTest, ListButtonHideGivesNoList)
{
    for (const wchar_t* type : { L"VekoKLine", L"VekoTrend", L"VekoTick", L"MiniQuotatioList" }) {
        Units(L"{\"QListButton\": \"HIDE\"}");
        EXPECT_EQ(Make(Params(type)).m_pQuotationList, nullptr) << platform::WideToUtf8(type);
        world.stage.stage.container->UnregisterService(persistentId);
        world.stage.stage.container->UnregisterService(transientId);
    }
    Units(L"{}");
    EXPECT_NE(Make(Params(L"VekoTrend")).m_pQuotationList, nullptr);
    EXPECT_EQ(Make(Params(L"VekoReport")).m_pQuotationList, nullptr) << "a report page has none";
}

TEST_F(ComboLayoutTest, PanelWidthsOutsideTheArea)
{
    struct Case {
        const wchar_t* width;
        bool infoOnLeft;
        std::vector<long> right, leftTop;
    };
    // The area beside the list is 1000 - 237 = 763. A wider panel is cut to that, and the main
    // window is left with 763 - 763 - 1 = -1, the divider's pixel; with the panel on the left it
    // starts at 237 + 763 + 1 = 1001. With -500 the panel has width 0 at 1000 and the main window
    // gets 763 - 0 - 1 = 762. Null and text fall back to 240.
    const Case cases[] = {
        // Wider than the area: the panel takes it all, the main window is out of sight.
        { L"1000000000000", false, Rect(237, 0, 763, 600), Rect(237, 0, -1, 600) },
        { L"1000000000000", true, Rect(237, 0, 763, 600), Rect(1001, 0, -1, 600) },
        { L"2147483647", false, Rect(237, 0, 763, 600), Rect(237, 0, -1, 600) },
        // A negative width counts as none.
        { L"-500", false, Rect(1000, 0, 0, 600), Rect(237, 0, 762, 600) },
        { L"null", false, Rect(760, 0, 240, 600), Rect(237, 0, 522, 600) },
        { L"\"wide\"", false, Rect(760, 0, 240, 600), Rect(237, 0, 522, 600) },
    };
    for (const Case& c : cases) {
        GetUIPropertyMgr()->settings.infoWindowLeft = c.infoOnLeft;
        // The width is pasted in as raw JSON, so a case can be a number beyond 32 bits, null or a
        // string.
        CWWndCombo& window = Shown(std::wstring(L"{\"ItemInfoWidth\": ") + c.width + L"}");
        window.Move(0, 0, 1000, 600);
        EXPECT_EQ(LastMove(window.m_rightWindow), c.right) << platform::WideToUtf8(c.width) << c.infoOnLeft;
        EXPECT_EQ(LastMove(window.m_leftTopWindow), c.leftTop) << platform::WideToUtf8(c.width) << c.infoOnLeft;
        window.PreDestroy({});
        world.stage.stage.container->UnregisterService(persistentId);
        world.stage.stage.container->UnregisterService(transientId);
    }
}

TEST_F(ComboLayoutTest, PanelWidthIsScaledByTheScreen)
{
    // 144 is one and a half times 96: the panel gets 360 and starts at 640, the list gets 355 out
    // of 355.5, and the divider stays one pixel wide, which leaves 639 - 355 = 284 for the main
    // window.
    SetDpi(144);
    CWWndCombo& window = Shown();
    window.Move(0, 0, 1000, 600);
    EXPECT_EQ(LastMove(window.m_rightWindow), Rect(640, 0, 360, 600));
    EXPECT_EQ(LastMove(window.m_leftTopWindow), Rect(355, 0, 284, 600));
}

TEST_F(ComboLayoutTest, ShowTellsTheTransientDataTheChartKind)
{
    Units(L"{}");
    CWWndCombo& window = MakeFull(L"VekoTrend");
    window.Show(true);
    EXPECT_EQ(transient->GetData()[L"左边内容窗口类型"].asString(), L"分时图");
    // The kind is written by Show from m_pageType, not by the change itself: hiding keeps the old
    // text, and the next Show(true) writes the new one.
    window.m_pageType = L"VekoKLine";
    window.Show(false);
    EXPECT_EQ(transient->GetData()[L"左边内容窗口类型"].asString(), L"分时图") << "only when shown";
    window.Show(true);
    EXPECT_EQ(transient->GetData()[L"左边内容窗口类型"].asString(), L"K线图");
    EXPECT_TRUE(window.IsShown());
    EXPECT_TRUE(window.m_pQuotationList && !window.m_pQuotationList->IsVisible()) << "the list is not switched on";
}

TEST_F(ComboLayoutTest, HandleIsTheMainWindowsOrTheLists)
{
    Units(L"{}");
    CWWndCombo& list = Make(Params(L"MiniQuotatioList"));
    EXPECT_EQ(list.GetHandle(), page.GetSafeHwnd()) << "the list's host window";
    CWWndCombo& none = Make(Params(L"VekoReport"));
    EXPECT_FALSE(none.GetHandle());
}

}  // namespace combo_layout_test
