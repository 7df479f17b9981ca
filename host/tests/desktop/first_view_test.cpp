// What a new user meets first, with the settings the installation ships: the futures report's
// row opens the combined window on its time-sharing page, whose chart shows whole at once.
#include "terminal_desktop.h"

namespace desktopterminal {

class FirstViewOnTheDesktop : public Terminal {
protected:
    // The time-sharing chart of the shipped page at 1600 x 900: the price scale left of the plot,
    // the percentage scale right of it, the time axis under it, and the price pane's upper part.
    struct TrendLook {
        std::size_t priceScale { 0 }, percentScale { 0 }, timeAxis { 0 }, priceLine { 0 };
        bool Whole() const { return priceScale >= 300 && percentScale >= 300 && timeAxis >= 200 && priceLine >= 1500; }
        std::string Describe() const
        {
            return std::to_string(priceScale) + " price-scale, " + std::to_string(percentScale) + " percentage-scale, " +
                   std::to_string(timeAxis) + " time-axis and " + std::to_string(priceLine) + " price-line pixels";
        }
    };

    TrendLook Look() const
    {
        TrendLook look;
        look.priceScale = Marks(Frame(66, 82, 120, 540));
        look.percentScale = Marks(Frame(1300, 82, 1352, 540));
        // Right of today's minutes: the labels of the afternoon, no bars.
        look.timeAxis = Marks(Frame(780, 856, 1290, 872));
        look.priceLine = Pixels(Frame(130, 100, 740, 560), ThemeColour("走势线颜色"));
        return look;
    }
};

TEST_P(FirstViewOnTheDesktop, TheDoubleClickedRowShowsItsTimeSharingChartWhole)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();
    TrendLook look;
    const bool whole = desktoptest::WaitUntil([&] { return (look = Look()).Whole(); }, 20s);
    KeepScreen("trend.png");
    EXPECT_TRUE(whole) << "the first time-sharing chart: " << look.Describe() << "\n" << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, FirstViewOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopterminal
