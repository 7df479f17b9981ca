// The multi-stock window's window operations: re-parenting, redrawing, the handle and the
// tear-down.
#include <gtest/gtest.h>

#include "combo_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace window_ops_test {

using combo_world::ComboTest;
using combo_world::Stage;
using zrgraph::TextParams;

TEST_F(ComboTest, SetParentGivesTheBarTheFramesAndEveryCellWindowTheHost)
{
    auto& made = Make({});
    ASSERT_TRUE(made.CreateCells({ { L"Left", L"TrendChart" }, { L"Right", L"ItemInfo" } }));
    made.SetParent(host.GetSafeHwnd());
    EXPECT_EQ(::GetParent(made.GetHandle()), host.GetSafeHwnd());
    EXPECT_EQ(made.m_pUI->m_parent, host.GetSafeHwnd());
    const long hostValue = static_cast<long>(host.GetSafeHwnd().value);
    for (const auto& cell : made.m_cells) {
        EXPECT_EQ(CallsOf(cell.chart, L"SetParent").at(0).numbers, (std::vector<long> { hostValue }));
        EXPECT_EQ(CallsOf(cell.info, L"SetParent").at(0).numbers, (std::vector<long> { hostValue }));
    }
    made.Redraw();
    for (const auto& cell : made.m_cells) {
        EXPECT_EQ(CallsOf(cell.chart, L"Redraw").size(), 1u);
        EXPECT_EQ(CallsOf(cell.info, L"Redraw").size(), 1u);
    }
}

TEST_F(ComboTest, PreDestroyUnregistersTearsDownTheCellsAndTheBarAndLetsTheWindowGo)
{
    // Counted from what the tests before this one left.
    const int liveBefore = Kit().LiveWindows();
    auto& made = MakeWithCells({});
    const HWND bar = made.GetHandle();
    Stage().stage.centre->calls.clear();
    made.PreDestroy({ { L"Why", L"Close" } });
    destroyed = true;
    std::vector<std::uint32_t> unregistered;
    for (const auto& call : Stage().stage.centre->calls)
        if (call.operation == "Unregister") unregistered.push_back(call.msgId);
    std::sort(unregistered.begin(), unregistered.end());
    EXPECT_EQ(unregistered, (std::vector<std::uint32_t> { 10000008, 10000704, 10000804, 10000854, 10000858, 10000876 }));
    EXPECT_TRUE(made.m_cellFrames.empty());
    EXPECT_FALSE(made.m_pUI->m_owner);
    EXPECT_FALSE(::IsWindow(bar));
    EXPECT_FALSE(made.GetHandle());
    for (const auto& cell : made.m_cells) {
        EXPECT_EQ(CallsOf(cell.chart, L"PreDestroy").at(0).params, (TextParams { { L"Why", L"Close" } }));
        EXPECT_EQ(CallsOf(cell.info, L"PreDestroy").size(), 1u);
    }
    // Nothing holds the window any more: its cell windows go with it (the recording service
    // lets its records of them go first).
    windows->creations.clear();
    EXPECT_EQ(Kit().LiveWindows(), liveBefore + 8);
    combo = {};
    EXPECT_EQ(Kit().LiveWindows(), liveBefore);
}

TEST_F(ComboTest, TheProvidersMakerMakesTheWindow)
{
    Options(combo_world::Member(L"MultiVekoKLine", 6));
    Veko::Kernel::ContentWindow* made = zrgraph::MakeMultiStockCombo({ { L"Type", L"MultiVekoKLine" } });
    ASSERT_TRUE(made);
    const Veko::Utility::Handle<Veko::Interface::ContentWindowI> window(made);
    auto* combo = dynamic_cast<zrgraph::CWMultiStockCombo*>(made);
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->m_cellCount, 6);
    window->PreDestroy({});
}

}  // namespace window_ops_test
