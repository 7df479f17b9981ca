// The contract pickers under a user's keys and mouse: the K-line chart's 商品叠加 → 选择叠加品种
// opens 选择商品, where typed letters open the keyboard wizard over it and Enter on its pick lays
// that contract over the chart; the chart's 选择品种 opens 选择品种, where a block clicked in the
// tree and 确认 make the block's first contract the chart's.
#include <X11/keysym.h>

#include "terminal_desktop.h"

namespace desktopterminal {

class SelectContractOnTheDesktop : public Terminal {
protected:
    // The K-line chart's context menu, walked by its keys: `downs` presses of Down, then Right
    // into a submenu and `subDowns` more when asked, then Return.
    void ChooseFromTheChartMenu(int downs, int subDowns = -1)
    {
        const auto before = Windows();
        m_x->Click(ChartPoint(), 3);
        const auto shown = WaitNew(before);
        ASSERT_TRUE(shown) << DescribeWindows();
        ASSERT_TRUE(Settled(shown->xid)) << DescribeWindows();
        for (int i = 0; i < downs; ++i) m_x->Tap(XK_Down);
        if (subDowns >= 0) {
            m_x->Tap(XK_Right);
            for (int i = 0; i < subDowns; ++i) m_x->Tap(XK_Down);
        }
        m_x->Tap(XK_Return);
    }

    // The menu's items past its rules, from the top: 后退, 变换画面, 页面设置, 切分页面, 联动设置,
    // 选择品种, ... 画线工具, 商品叠加 (whose submenu starts with 选择叠加品种 while nothing is laid over).
    static constexpr int SelectItem = 6, OverlayItem = 14;
    // The pickers' tree rows, in pixels.
    static constexpr int TreeRow = 21;

    // A point of the main pane above the candles, off every line.
    POINT ChartPoint() const { return At(520, 150); }
    // The chart's caption (the contract's name) and its main pane's title row (the indicator's
    // values, or what is laid over).
    RECT Caption() const { return Frame(300, 64, 560, 80); }
    RECT MainTitle() const { return Frame(300, 80, 760, 94); }


    std::optional<XTopLevel> WaitDialog(const std::string& title)
    {
        const auto shown = WaitFor(Titled(title), ShowLimit);
        const auto settled = shown ? Settled(shown->xid) : shown;
        if (!settled || !WaitKeyboard(*settled)) return std::nullopt;
        return settled;
    }
};

TEST_P(SelectContractOnTheDesktop, ATypedPickInTheOverlayPickerLaysItOverTheChart)
{
    ChooseTheKLinePage();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();
    const auto title = SettledPixels(MainTitle());

    ASSERT_NO_FATAL_FAILURE(ChooseFromTheChartMenu(OverlayItem, 0));
    const auto dialog = WaitDialog("选择商品");
    ASSERT_TRUE(dialog) << DescribeWindows() << ProgramOutput();
    KeepScreen("select-contract.png");
    EXPECT_GT(StackIndex(dialog->xid), StackIndex(m_frame.xid)) << DescribeWindows();
    EXPECT_LT(BlackShare(dialog->rect), 0.5) << DescribeWindows();

    const auto before = Windows();
    m_x->Type("cu");
    const auto wizard = WaitFor(Titled("智能键盘"), ShowLimit);
    ASSERT_TRUE(wizard) << DescribeWindows();
    EXPECT_GT(StackIndex(wizard->xid), StackIndex(dialog->xid)) << DescribeWindows();
    m_x->Type("2702");
    KeepScreen("select-contract-wizard.png");
    m_x->Tap(XK_Return);
    EXPECT_TRUE(WaitGone(Titled("智能键盘"))) << DescribeWindows();
    EXPECT_TRUE(WaitGone(Titled("选择商品"))) << DescribeWindows();
    // The main pane's title row names the overlay in place of the averages.
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(MainTitle()) != title; }, ShowLimit))
        << "the chart shows no overlay";
    KeepScreen("select-contract-overlay.png");
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

TEST_P(SelectContractOnTheDesktop, ABlockClickedInSelectAndConfirmedShowsItsFirstContract)
{
    ChooseTheKLinePage();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();
    const auto caption = SettledPixels(Caption());

    ASSERT_NO_FATAL_FAILURE(ChooseFromTheChartMenu(SelectItem));
    const auto dialog = WaitDialog("选择品种");
    ASSERT_TRUE(dialog) << DescribeWindows() << ProgramOutput();
    EXPECT_GT(StackIndex(dialog->xid), StackIndex(m_frame.xid)) << DescribeWindows();
    // The tree's first branch, opened by its key, and the first block below it.
    const int left = InDialog(*dialog, 349, 217, 30, 0).x;
    m_x->Click(POINT { left, dialog->rect.top + 26 + 15 });
    m_x->Tap(XK_Right);
    const RECT list = InDialogRect(*dialog, 349, 217, 125, 5, 215, 55);
    const auto empty = SettledPixels(list);
    m_x->Click(POINT { left + 20, dialog->rect.top + 26 + 15 + TreeRow });
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(list) != empty; }, ShowLimit)) << "the block lists nothing";
    KeepScreen("select-block.png");
    m_x->Click(InDialog(*dialog, 349, 217, 276, 206));
    EXPECT_TRUE(WaitGone(Titled("选择品种"))) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(Caption()) != caption; }, ShowLimit))
        << "the chart still shows rb2705";
    KeepScreen("select-block-chart.png");
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, SelectContractOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopterminal
