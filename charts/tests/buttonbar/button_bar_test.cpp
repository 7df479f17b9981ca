// The chart button bar: its buttons for both kinds of owner, the texts that follow the window's
// type and layout, placing and hiding, the paging hint, the press message, the cycle and layout
// drop-downs and the two kinds of action.
#include <gtest/gtest.h>

#include "bar_world.h"
#include "charts/element/ChartTables.h"
#include "platform/headless.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace button_bar_test {

using bar_world::BarTest;
using zrgraph::BarButton;
namespace hl = platform::headless;

std::vector<std::wstring> LayoutNames(const std::vector<zrgraph::ViewLayoutEntry>& layouts)
{
    std::vector<std::wstring> names;
    for (const auto& entry : layouts) names.push_back(entry.name);
    return names;
}

TEST_F(BarTest, AMultiCycleOwnerGetsItsFourButtonsThreeLayoutsAndAHintWithoutPages)
{
    owner.kind = 1;
    owner.type = L"MultiCycle";
    owner.current = 514;
    owner.pages = zrgraph::ButtonBarPages { 1, 3 };
    Make();
    EXPECT_EQ(Texts(), (std::vector<std::wstring> { L"切换周期", L"指标", L"4图", L"返回" }));
    EXPECT_EQ(LayoutNames(owner.layouts), (std::vector<std::wstring> { L" 4图", L" 6图", L" 9图" }));
    EXPECT_EQ(bar->PageHint(), L" 周期同列 Home 首页、End 末页、PageUp 上翻、PageDown 下翻 ");

    Click(ButtonPoint(2));
    CMenuWnd& menu = bar->GetCommandMenu();
    ASSERT_EQ(CMenuWnd::GetActiveMenu(), &menu);
    EXPECT_EQ(ItemTexts(menu), LayoutNames(owner.layouts));
}

TEST_F(BarTest, AMultiStockOwnerFollowsItsWindowTypeAndGetsTheTwelveChartLayoutToo)
{
    owner.current = 770;
    owner.pages = zrgraph::ButtonBarPages { 0, 4 };
    Make();
    EXPECT_EQ(Texts(), (std::vector<std::wstring> { L"板块", L"K线", L"预警", L"6图", L"返回" }));
    EXPECT_EQ(LayoutNames(owner.layouts), (std::vector<std::wstring> { L" 4图", L" 6图", L" 9图", L"12图" }));
    EXPECT_EQ(owner.layouts.back().code, 1027);
    EXPECT_EQ(bar->PageHint(), L" 品种同列 Home 首页、End 末页、PageUp 上翻、PageDown 下翻 第1页/共4页");

    owner.type = L"MultiVekoKLine";
    bar->RefreshButtons();
    EXPECT_EQ(Texts(), (std::vector<std::wstring> { L"板块", L"分时", L"指标", L"6图", L"返回" }));
    // Another type, a code without a layout and a name without tokens.
    owner.type = L"SomethingElse";
    owner.current = 999;
    bar->RefreshButtons();
    EXPECT_EQ(Texts(), (std::vector<std::wstring> { L"板块", L"分时", L"指标", L"6图", L"返回" }));
    owner.layouts.push_back({ L"   ", 999 });
    bar->RefreshButtons();
    EXPECT_EQ(bar->GetButtons()[3].text, L"   ");

    // Without cells there is no hint; every creation appends the layouts again.
    owner.pages.reset();
    EXPECT_EQ(bar->PageHint(), L"");
    Make();
    EXPECT_EQ(owner.layouts.size(), 9u);
}

TEST_F(BarTest, ButtonsSitAtTheRightAndThoseStartingBeyondANarrowWindowAreHidden)
{
    Make(500);
    const auto& buttons = bar->GetButtons();
    const int margin = GetUIPropertyMgr()->metrics.buttonGap;
    int total = margin;
    for (const BarButton& b : buttons) total += b.width;
    EXPECT_EQ(bar->GetButtonsWidth(), total);
    int x = 500 - total - 12;
    for (const BarButton& b : buttons) {
        EXPECT_FALSE(b.flags & BarButton::Hidden);
        EXPECT_EQ(b.rect.left, x);
        EXPECT_EQ(b.rect.right, x + b.width);
        EXPECT_EQ(b.rect.bottom - b.rect.top, 18);
        x += b.width;
    }

    // Narrower than the group: it starts at the left edge, and those that start beyond the
    // right edge are hidden; one cut at the edge stays.
    const int narrow = buttons[0].width + buttons[1].width + buttons[2].width / 2;
    ::MoveWindow(bar->GetSafeHwnd(), 0, 0, narrow, 30, TRUE);
    hl::PumpUntilIdle();
    EXPECT_EQ(buttons[0].rect.left, 0);
    x = 0;
    bool sawCut = false;
    for (const BarButton& b : buttons) {
        EXPECT_EQ((b.flags & BarButton::Hidden) != 0, x > narrow) << x;
        if (x <= narrow && x + b.width > narrow) sawCut = true;
        if (x <= narrow) x += b.width;
    }
    EXPECT_TRUE(sawCut);
    EXPECT_TRUE(buttons.back().flags & BarButton::Hidden);
}

TEST_F(BarTest, ThePaintFillsTheBackgroundAndFramesTheButtons)
{
    owner.pages = zrgraph::ButtonBarPages { 0, 1 };
    Make();
    hl::PumpUntilIdle();
    const platform::PixelBuffer shot = hl::CaptureWindow(parent.GetSafeHwnd());
    auto at = [&](int x, int y) {
        const std::uint32_t p = shot.pixels.at(static_cast<size_t>(y * shot.width + x));
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    };
    const RECT& first = bar->GetButtons()[0].rect;
    const RECT& second = bar->GetButtons()[1].rect;
    EXPECT_EQ(at(first.left, 10), bar_world::Boundary);
    // The frames share one line, and reach one pixel below the button.
    EXPECT_EQ(at(second.left - 1, 10), bar_world::Boundary);
    EXPECT_EQ(at(first.left + 2, first.bottom), bar_world::Boundary);
    EXPECT_EQ(at(first.left + 1, first.bottom + 3), bar_world::Background);
}

TEST_F(BarTest, APressPostsToTheParentBeforeTheClickRuns)
{
    owner.kind = 1;
    Make();
    hl::MessageRecorder recorder;
    const POINT pt = ButtonPoint(1);  // "指标"
    hl::MouseMove(pt.x, pt.y);
    hl::MouseDown(pt.x, pt.y);
    hl::PumpUntilIdle();
    const auto toParent = recorder.MessagesFor({ parent.GetSafeHwnd() });
    EXPECT_NE(std::find(toParent.begin(), toParent.end(), zrgraph::ButtonBarPressedMsg), toParent.end());
    EXPECT_TRUE(owner.calls.empty());
    hl::MouseUp(pt.x, pt.y);
    hl::PumpUntilIdle();
    ASSERT_EQ(owner.calls.size(), 1u);
    EXPECT_EQ(owner.calls[0], Json::Value([] {
                  Json::Value v(Json::objectValue);
                  v[L"Function"] = L"CallIndexMenu";
                  return v;
              }()));
}

TEST_F(BarTest, ActionButtonsCallTheWindowOrRunTheirInstruction)
{
    Make();
    Click(ButtonPoint(0));  // "板块"
    Click(ButtonPoint(1));  // "K线"
    ASSERT_EQ(owner.calls.size(), 1u);
    EXPECT_EQ(owner.calls[0][L"Function"].asString(), L"CallBlockMenu");
    EXPECT_EQ(owner.calls[0].size(), 1u);
    ASSERT_EQ(instructs->executed.size(), 1u);
    EXPECT_EQ(instructs->executed[0].name, L"CycleMultiKLineTrend");
    EXPECT_TRUE(instructs->executed[0].params.empty());
    EXPECT_TRUE(instructs->executed[0].extra.empty());

    // Without the instruction service the button does nothing.
    bar_world::Stage().stage.registry->UnregisterAPI(instructs);
    Click(ButtonPoint(1));
    EXPECT_EQ(instructs->executed.size(), 1u);
    bar_world::Stage().stage.registry->RegisterAPI(instructs);
}

TEST_F(BarTest, UndoRunsWithoutParametersAndLeavesTheBarAlone)
{
    Make();
    hl::MessageRecorder recorder;
    for (size_t button : { size_t(4), size_t(2) }) {  // "返回", then "预警"
        const POINT pt = ButtonPoint(button);
        hl::MouseMove(pt.x, pt.y);
        hl::PumpUntilIdle();
        recorder.Clear();
        hl::MouseDown(pt.x, pt.y);
        hl::MouseUp(pt.x, pt.y);
        hl::PumpUntilIdle();
        const auto toBar = recorder.MessagesFor({ bar->GetSafeHwnd() });
        const bool painted = std::find(toBar.begin(), toBar.end(), UINT(WM_PAINT)) != toBar.end();
        EXPECT_EQ(painted, button != 4) << button;
    }
    ASSERT_EQ(instructs->executed.size(), 1u);
    EXPECT_EQ(instructs->executed[0].name, L"UndoCW");
    EXPECT_TRUE(instructs->executed[0].params.empty());
}

TEST_F(BarTest, TheLayoutMenuMarksTheCurrentLayoutAndAChoiceChangesIt)
{
    owner.current = 770;
    Make();
    EXPECT_EQ(bar->GetButtons()[3].text, L"6图");
    Click(ButtonPoint(3));
    CMenuWnd& menu = bar->GetCommandMenu();
    ASSERT_EQ(menu.GetItems().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(menu.GetItems()[i].id, static_cast<int>(i + 1));
        EXPECT_EQ(menu.GetItems()[i].checkState != 0, i == 1) << i;
    }
    EXPECT_EQ(menu.GetStyle(), 0);
    // Below the button's bottom-left corner.
    RECT shown {};
    ::GetWindowRect(menu.GetSafeHwnd(), &shown);
    POINT corner { bar->GetButtons()[3].rect.left, bar->GetButtons()[3].rect.bottom };
    ::ClientToScreen(bar->GetSafeHwnd(), &corner);
    EXPECT_EQ(shown.top, corner.y);

    Click(ItemPoint(menu, 2));  // " 9图"
    ASSERT_EQ(owner.calls.size(), 1u);
    EXPECT_EQ(owner.calls[0][L"Function"].asString(), L"ChangeViewLayout");
    ASSERT_TRUE(owner.calls[0][L"ViewNumber"].isInt());
    EXPECT_EQ(owner.calls[0][L"ViewNumber"].asInt(), 771);
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), nullptr);
    EXPECT_TRUE(menu.GetItems().empty());
    EXPECT_EQ(::GetFocus(), cells.GetSafeHwnd());
}

TEST_F(BarTest, TheCycleMenuOffersTheCycleTableAndAChoiceChangesTheCycle)
{
    owner.kind = 1;
    Make();
    Click(ButtonPoint(0));
    CMenuWnd& menu = bar->GetCommandMenu();
    ASSERT_EQ(menu.GetItems().size(), CycleMenuTableSize);
    EXPECT_EQ(std::wstring(menu.GetItems()[0].text), L"分时");
    EXPECT_EQ(std::wstring(menu.GetItems()[6].text), L"5分钟");
    EXPECT_EQ(menu.GetItems()[6].id, 1007);
    for (const CMenuWnd::Item& item : menu.GetItems()) EXPECT_EQ(item.checkState, 0);
    Click(ItemPoint(menu, 6));
    ASSERT_EQ(owner.calls.size(), 1u);
    Json::Value expected(Json::objectValue);
    expected[L"Function"] = L"ChangeCycle2";
    expected[L"Cycle"] = L"KLine_5Min";
    EXPECT_EQ(owner.calls[0], expected);
}

TEST_F(BarTest, ClosingADropDownWithoutAChoiceOnlyGivesTheFocusBack)
{
    Make();
    Click(ButtonPoint(3));
    ASSERT_EQ(CMenuWnd::GetActiveMenu(), &bar->GetCommandMenu());
    const auto textsBefore = Texts();
    CMenuWnd::CloseActiveMenu();
    hl::PumpUntilIdle();
    EXPECT_TRUE(owner.calls.empty());
    EXPECT_TRUE(instructs->executed.empty());
    EXPECT_EQ(::GetFocus(), cells.GetSafeHwnd());
    EXPECT_EQ(Texts(), textsBefore);
    // Opened again, it starts empty and fills once.
    Click(ButtonPoint(3));
    EXPECT_EQ(bar->GetCommandMenu().GetItems().size(), 4u);
}

TEST_F(BarTest, HoveringMarksOnlyTheButtonUnderThePointer)
{
    Make();
    const POINT pt = ButtonPoint(2);
    hl::MouseMove(pt.x, pt.y);
    hl::PumpUntilIdle();
    for (size_t i = 0; i < bar->GetButtons().size(); ++i)
        EXPECT_EQ((bar->GetButtons()[i].flags & BarButton::Hot) != 0, i == 2) << i;
    const platform::PixelBuffer shot = hl::CaptureWindow(parent.GetSafeHwnd());
    const RECT& r = bar->GetButtons()[2].rect;
    // Blended or not, ink of the hover colour is blue without red, that of the text colour red
    // without blue.
    bool hoverInk = false, textInk = false;
    for (int y = r.top + 1; y < r.bottom; ++y)
        for (int x = r.left + 1; x < r.right - 1; ++x) {
            const std::uint32_t p = shot.at(x, y);
            const int red = (p >> 16) & 0xFF, blue = p & 0xFF;
            hoverInk |= blue > 120 && red < 60;
            textInk |= red > 120 && blue < 60;
        }
    EXPECT_TRUE(hoverInk);
    EXPECT_FALSE(textInk);
}

}  // namespace button_bar_test
