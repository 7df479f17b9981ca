// The status bar's ticker under a user's mouse: its items hold the pointer while it is over
// them, and let it go the moment it leaves, so the next click elsewhere is the click it was; a
// double click on an item hands its instrument to the futures page, through the management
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
// hands it the instrument: its report marks rb2705's row as the active one, not the first row it
// would start on.
TEST_P(TickerOnTheDesktop, ADoubleClickOnAnItemShowsItsInstrumentInTheFuturesReport)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    const int height = m_frame.rect.bottom - m_frame.rect.top;
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return Marks(Frame(150, height - 22, 400, height - 2)) > 50; }, 60s))
        << "the ticker shows its items";

    // The rows of the shipped futures report: au2702 first, rb2705 tenth.
    const RECT firstRow = Frame(60, 80, 1500, 100);
    const RECT rb2705 = Frame(60, 245, 1500, 266);
    const auto marked = [&](const RECT& row) { return ThemePixels("激活行边框色", row) >= 500; };
    const bool shown = desktoptest::WaitUntil([&] {
        m_x->Click(Ticker());
        m_x->Click(Ticker());
        return desktoptest::WaitUntil([&] { return marked(rb2705); }, 3s);
    }, 60s);
    WaitStill(Frame(60, 80, 1500, 300), 20s);
    KeepScreen("report.png");
    EXPECT_TRUE(shown) << ThemePixels("激活行边框色", rb2705) << " pixels of the active row's border on rb2705's row\n"
                       << DescribeWindows();
    EXPECT_FALSE(marked(firstRow));
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, TickerOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopstatusbar
