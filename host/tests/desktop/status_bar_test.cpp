// The status bar's ticker under a user's mouse: its items hold the pointer while it is over
// them, and let it go the moment it leaves, so the next click elsewhere is the click it was; a
// double click on an item shows its instrument on the futures page, through the management
// component's stock change.
#include <X11/keysym.h>

#include <cstdlib>
#include <thread>

#include "terminal_desktop.h"

namespace desktopstatusbar {

using namespace desktopterminal;

class TickerOnTheDesktop : public Terminal {
protected:
    // The ticker's first item, just after the logo at the status bar's left.
    POINT Ticker() const { return POINT { m_frame.rect.left + 200, m_frame.rect.bottom - 12 }; }

    // The pixels of an area in a colour of the installation's theme.
    std::size_t ThemePixels(const std::string& key, const RECT& area) const
    {
        const std::string theme = ReadText(Root() / "Cfg" / "UICfg" / "DefaultTheme.json");
        const std::size_t at = theme.find("\"" + key + "\"");
        const std::size_t hex = at == std::string::npos ? at : theme.find("0x", at);
        if (hex == std::string::npos) return 0;
        const std::uint32_t colour = static_cast<std::uint32_t>(std::strtoul(theme.c_str() + hex + 2, nullptr, 16)) & 0xFFFFFF;
        std::size_t count = 0;
        for (const std::uint32_t p : m_x->Pixels(area)) count += (p & 0xFFFFFF) == colour;
        return count;
    }
};

// A double click on the ticker's first item (rb2705) opens the shipped domestic futures page and
// hands it the instrument: with the shipped "走势优先" the page's cell turns into that
// instrument's time-sharing chart, whose price line crosses the upper pane.
TEST_P(TickerOnTheDesktop, ADoubleClickOnAnItemShowsItsInstrumentsTimeSharingChart)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    const int height = m_frame.rect.bottom - m_frame.rect.top;
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return Marks(Frame(150, height - 22, 400, height - 2)) > 50; }, 60s))
        << "the ticker shows its items";

    // The price line in the upper pane: the report's page has no pixel of its colour there, a
    // K-line chart a few hundred (the time-sharing chart's day has some 2,700).
    const RECT pricePane = Frame(130, 90, 700, 520);
    const auto line = [&] { return ThemePixels("走势线颜色", pricePane); };
    const bool shown = desktoptest::WaitUntil([&] {
        m_x->Click(Ticker());
        m_x->Click(Ticker());
        return desktoptest::WaitUntil([&] { return line() >= 1000; }, 5s);
    }, 60s);
    WaitStill(Frame(60, 80, 1500, 300), 20s);
    KeepScreen("chart.png");
    EXPECT_TRUE(shown) << line() << " pixels of the price line's colour in the upper pane\n" << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, TickerOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopstatusbar
