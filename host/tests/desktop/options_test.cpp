// The option windows on a desktop, by X input only, over `vksim quote --options` on a manual
// clock pinned to Tuesday 2026-11-10 10:00: the navigation entry "期权" and its T-quote of the au
// chain, whose ladder rows show and whose prices follow a fixed price of the underlying.
#include <X11/keysym.h>

#include <iostream>
#include <map>

#include "market/calendar.h"
#include "market/live.h"
#include "market/model.h"
#include "terminal_desktop.h"

namespace desktopoptions {

using namespace desktopterminal;

class OptionsOnTheDesktop : public Terminal {
protected:
    OptionsOnTheDesktop() { m_quoteClock = "manual"; }

    std::vector<std::string> QuoteArguments() const override { return { "--options" }; }

    static constexpr int Day = 20261110;

    // The navigation bar's entry `index`: 行情, 我的页面, 报价, 期货, 资讯, 排名, 官网, 报价牌, 期权.
    POINT NavigationEntry(int index) const { return At(22, 77 + 28 * index); }
    static constexpr int OptionsEntry = 8;

    // The T-quote in the page's one cell of the shipped layout: the strike column in the middle
    // of the ladder, the calls left of it.
    RECT StrikeColumn() const { return Frame(770, 110, 890, 760); }
    RECT CallGrid() const { return Frame(70, 110, 730, 760); }

    // The strike rows shown: bands of text down the strike column (lines holding pixels unlike
    // the line's own ground, which the row nearest the price has of another colour), the
    // title's band left out.
    int ShownStrikes() const
    {
        const RECT column = StrikeColumn();
        const std::vector<std::uint32_t> pixels = m_x->Pixels(column);
        const int width = column.right - column.left;
        int bands = 0;
        bool inside = false;
        for (int y = 0; y < column.bottom - column.top; ++y) {
            std::map<std::uint32_t, int> colours;
            for (int x = 0; x < width; ++x) ++colours[pixels[std::size_t(y * width + x)] & 0xFFFFFF];
            int ground = 0;
            for (const auto& [colour, count] : colours) ground = std::max(ground, count);
            const bool marked = width - ground >= 2;
            if (marked && !inside) ++bands;
            inside = marked;
        }
        return std::max(0, bands - 1);
    }

    // The calls' price cells hold text unlike the page's ground.
    bool CallPricesShown() const
    {
        const std::uint32_t ground = ThemeColour("背景色");
        const RECT calls = CallGrid();
        const std::size_t all = std::size_t(calls.right - calls.left) * std::size_t(calls.bottom - calls.top);
        return all - Pixels(calls, ground) > 2000;
    }

    // A strike of the chain inside au2704's limits of the pinned day, as the price line's text.
    static std::string StrikeInsideTheLimits()
    {
        sim::market::MarketModel model(sim::market::DefaultUniverse(), 7);
        const auto contract = model.GetUniverse().FindContract("au2704");
        const auto day = model.Day("au2704", sim::market::MarketTradingDay(model, contract->market, sim::market::TimeOf(Day, 600)));
        for (const int strike : { 600, 580, 620, 560, 640 })
            if (strike * 100 >= day->lowerLimit && strike * 100 <= day->upperLimit) return std::to_string(strike);
        return "600";
    }

    // Logged in on the pinned day, "期权" clicked: true once the ladder shows its seven strikes
    // and the calls' prices.
    bool OpenTheOptionTQuote()
    {
        if (!Tell("time " + std::to_string(sim::market::TimeOf(Day, 600)))) return false;
        StartProgram();
        if (!LoggedIn()) return false;
        m_x->Click(NavigationEntry(OptionsEntry));
        return desktoptest::WaitUntil([&] { return ShownStrikes() == 7 && CallPricesShown(); }, 60s);
    }
};

TEST_P(OptionsOnTheDesktop, TheOptionTQuoteShowsTheChainAndFollowsTheUnderlying)
{
    const bool shown = OpenTheOptionTQuote();
    ASSERT_TRUE(shown) << ShownStrikes() << " strikes shown\n" << DescribeWindows();
    std::cout << "the option T-quote shows " << ShownStrikes() << " strikes" << std::endl;
    const auto before = SettledPixels(CallGrid());
    ASSERT_TRUE(Tell("price au2704 " + StrikeInsideTheLimits()));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(CallGrid()) != before; }, 20s))
        << "a fixed price of au2704 changed no call's cell";
    EXPECT_EQ(ShownStrikes(), 7);
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// scripts/demo's picture: the T-quote after a fixed price of its underlying (option-tquote.png),
// else option-tquote-unready.png.
TEST_P(OptionsOnTheDesktop, Demo)
{
    const bool shown = OpenTheOptionTQuote();
    if (shown) {
        const auto before = SettledPixels(CallGrid());
        Tell("price au2704 " + StrikeInsideTheLimits());
        desktoptest::WaitUntil([&] { return m_x->Pixels(CallGrid()) != before; }, 20s);
        WaitStill(CallGrid(), 10s);
    }
    KeepScreen(shown ? "option-tquote.png" : "option-tquote-unready.png");
    ASSERT_TRUE(shown) << ShownStrikes() << " strikes shown\n" << DescribeWindows();
    std::cout << "the option T-quote shows " << ShownStrikes() << " strikes" << std::endl;
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

INSTANTIATE_TEST_SUITE_P(Desktop, OptionsOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopoptions
