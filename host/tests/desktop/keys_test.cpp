// Shortcut keys of the shipped scheme under a user's keys: F5 in the combined window switches
// between its K-line and its time-sharing chart, through the management component's shortcut
// service. The two charts are told apart on the screen only: the K-line chart draws candles in
// the theme's rising and falling colours.
#include <X11/keysym.h>

#include "terminal_desktop.h"

namespace desktopterminal {

class KeysOnTheDesktop : public Terminal {
protected:
    // Presses F5 and waits for the chart of the other kind, drawn and held still.
    bool SwitchWithF5(bool toKLine, const std::string& picture)
    {
        m_x->Tap(XK_F5);
        const bool switched = desktoptest::WaitUntil([&] { return Look().KLine() == toKLine; }, 20s);
        WaitStill(Frame(300, 90, 1300, 600), 20s);
        KeepScreen(picture);
        return switched && Look().KLine() == toKLine;
    }

    std::string Describe() const { return DescribeLook() + DescribeWindows(); }
};

TEST_P(KeysOnTheDesktop, F5SwitchesTheCombinedWindowsKLineToItsTimeSharingChartAndBack)
{
    ChooseTheKLinePage();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();
    KeepScreen("kline.png");
    ASSERT_TRUE(Look().KLine()) << "the K-line page first: " << Describe();

    EXPECT_TRUE(SwitchWithF5(false, "trend.png")) << "F5 shows the time-sharing chart: " << Describe();
    EXPECT_TRUE(SwitchWithF5(true, "kline-again.png")) << "F5 again the K-line: " << Describe();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

TEST_P(KeysOnTheDesktop, WithTheShippedOptionsF5SwitchesTheTimeSharingChartToTheKLine)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();
    KeepScreen("trend.png");
    ASSERT_FALSE(Look().KLine()) << "the time-sharing page first: " << Describe();

    EXPECT_TRUE(SwitchWithF5(true, "kline.png")) << "F5 shows the K-line: " << Describe();
    EXPECT_TRUE(SwitchWithF5(false, "trend-again.png")) << "F5 again the time-sharing chart: " << Describe();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, KeysOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopterminal
