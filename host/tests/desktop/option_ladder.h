// The option T-quote of the shipped page "期权" over any desktop kit, on a manual clock pinned
// to Tuesday 2026-11-10 10:00 of `vksim quote --options`: where its ladder shows its strikes and
// prices, and how a case opens it.
#pragma once

#include <map>

#include "market/calendar.h"
#include "market/live.h"
#include "market/model.h"
#include "terminal_desktop.h"

namespace desktopoptions {

using namespace desktopterminal;

// The T-quote of the shipped page "期权" over a desktop kit `Kit`.
template <class Kit>
class OptionLadder : public Kit {
protected:
    using Kit::At;
    using Kit::Frame;
    using Kit::m_x;

    OptionLadder() { this->m_quoteClock = "manual"; }

    std::vector<std::string> QuoteArguments() const override
    {
        std::vector<std::string> arguments = Kit::QuoteArguments();
        arguments.push_back("--options");
        return arguments;
    }

    static constexpr int Day = 20261110;

    // The navigation bar's entry `index`: 行情, 我的页面, 报价, 期货, 资讯, 排名, 官网, 报价牌, 期权,
    // 套利, 期权策略.
    POINT NavigationEntry(int index) const { return At(22, 77 + 28 * index); }
    static constexpr int OptionsEntry = 8;
    static constexpr int SpreadEntry = 9;
    static constexpr int StrategyEntry = 10;

    // The calendar-spread report in the page's one cell: the row headers' column of its matrix.
    RECT SpreadRowHeaders() const { return Frame(70, 130, 150, 400); }
    RECT SpreadBody() const { return Frame(160, 130, 560, 400); }

    // Bands of text down a column (lines holding pixels unlike the line's own ground).
    int TextBands(const RECT& column) const
    {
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
        return bands;
    }

    // "套利" clicked: true once the matrix shows four months beside their spreads.
    bool OpenTheCalendarSpreadReport()
    {
        m_x->Click(NavigationEntry(SpreadEntry));
        return desktoptest::WaitUntil([&] { return TextBands(SpreadRowHeaders()) == 4 && TextBands(SpreadBody()) >= 4; }, 60s);
    }

    // The T-quote in the page's one cell of the shipped layout: the strike column in the middle
    // of the ladder, the calls left of it.
    RECT StrikeColumn() const { return Frame(770, 110, 890, 760); }
    RECT CallGrid() const { return Frame(70, 110, 730, 760); }

    // The strike rows shown: bands of text down the strike column (lines holding pixels unlike
    // the line's own ground, which the row nearest the price has of another colour), the
    // title's band left out.
    int ShownStrikes() const { return std::max(0, int(StrikeBands().size()) - 1); }

    // The middle line of the text bands down the strike column, top to bottom (the title's
    // first).
    std::vector<int> StrikeBands() const
    {
        const RECT column = StrikeColumn();
        const std::vector<std::uint32_t> pixels = m_x->Pixels(column);
        const int width = column.right - column.left;
        std::vector<int> middles;
        int top = -1;
        for (int y = 0; y <= column.bottom - column.top; ++y) {
            bool marked = false;
            if (y < column.bottom - column.top) {
                std::map<std::uint32_t, int> colours;
                for (int x = 0; x < width; ++x) ++colours[pixels[std::size_t(y * width + x)] & 0xFFFFFF];
                int ground = 0;
                for (const auto& [colour, count] : colours) ground = std::max(ground, count);
                marked = width - ground >= 2;
            }
            if (marked && top < 0) top = y;
            if (!marked && top >= 0) {
                middles.push_back(column.top + (top + y) / 2);
                top = -1;
            }
        }
        return middles;
    }

    // The calls' price cells hold text unlike the page's ground.
    bool CallPricesShown() const
    {
        const std::uint32_t ground = this->ThemeColour("背景色");
        const RECT calls = CallGrid();
        const std::size_t all = std::size_t(calls.right - calls.left) * std::size_t(calls.bottom - calls.top);
        return all - this->Pixels(calls, ground) > 2000;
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

    // The option strategy window in the page's one cell of the shipped layout: its client area
    // from (63, 65), 1534 by 809 pixels, its parts where the window's layout puts them at 96 dpi.
    static constexpr int StrategyLeft = 63, StrategyTop = 65, StrategyWidth = 1534, StrategyHeight = 809;
    static constexpr int StrategyRight = 298;  // the right column's width
    POINT InStrategy(int x, int y) const { return At(StrategyLeft + x, StrategyTop + y); }
    // The order strip's top: under the strategy list's half and the order list's half of the rest.
    static int StrategyStripTop()
    {
        const int y0 = 31 + (StrategyHeight - 31) / 2 + 1;
        return y0 + (StrategyHeight - 20 - y0) / 2;
    }
    RECT StrategyPayoff() const
    {
        const int graph = (StrategyStripTop() - 90) / 2;
        const POINT a = InStrategy(StrategyWidth - StrategyRight, 60), b = InStrategy(StrategyWidth, 60 + graph);
        return RECT { a.x, a.y, b.x, b.y };
    }
    // The catalogue's templates of its first category, two to a row under its header: the
    // first is the shipped bull call spread.
    POINT StrategyTemplate(int index) const { return InStrategy(5 + 99 * index + 30, 31 + 30 + 28 + 14); }
    POINT StrategyFilterButton() const { return InStrategy(StrategyWidth - 5 - 88 - StrategyRight + 35, 15); }
    // "加入自选", "下单" and the field of 份数 in the order strip.
    POINT StrategyFavouriteButton() const { return InStrategy(201 + 12 + 80 + 80 + 35, StrategyStripTop() + 15); }
    // The strip ends at the right column; "下单" 83 pixels wide 5 from its end, the field 54 wide
    // left of it beyond the label.
    static int StrategyStripRight() { return StrategyWidth - StrategyRight; }
    POINT StrategyOrderButton() const { return InStrategy(StrategyStripRight() - 5 - 83 + 40, StrategyStripTop() + 16); }
    POINT StrategyCopiesField() const { return InStrategy(StrategyStripRight() - 5 - 83 - 29 - 5 - 54 + 15, StrategyStripTop() + 16); }
    // The trade query add-in's window under the order strip.
    RECT StrategyQuery() const
    {
        const POINT a = InStrategy(201, StrategyStripTop() + 30), b = InStrategy(StrategyWidth - StrategyRight - 1, StrategyHeight);
        return RECT { a.x, a.y, b.x, b.y };
    }

    // The payoff graph shows profit and loss areas.
    bool PayoffDrawn() const
    {
        const RECT graph = StrategyPayoff();
        return this->Pixels(graph, this->ThemeColour("期权分析图红色")) > 300 && this->Pixels(graph, this->ThemeColour("期权分析图绿色")) > 300;
    }

    // "期权策略" clicked, then the catalogue's bull call spread: true once its payoff is drawn.
    bool OpenTheOptionStrategy()
    {
        m_x->Click(NavigationEntry(StrategyEntry));
        if (!desktoptest::WaitUntil([&] { return PayoffDrawn(); }, 60s)) return false;
        m_x->Click(StrategyTemplate(0));
        return desktoptest::WaitUntil([&] { return PayoffDrawn(); }, 30s);
    }

    // Logged in on the pinned day.
    bool LoggedInOnThePinnedDay()
    {
        if (!this->Tell("time " + std::to_string(sim::market::TimeOf(Day, 600)))) return false;
        this->StartProgram();
        return !this->HasFatalFailure() && this->LoggedIn();
    }

    // Logged in on the pinned day, "期权" clicked: true once the ladder shows its seven strikes
    // and the calls' prices.
    bool OpenTheOptionTQuote()
    {
        if (!LoggedInOnThePinnedDay()) return false;
        m_x->Click(NavigationEntry(OptionsEntry));
        return desktoptest::WaitUntil([&] { return ShownStrikes() == 7 && CallPricesShown(); }, 60s);
    }
};

}  // namespace desktopoptions
