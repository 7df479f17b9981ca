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
    // 套利.
    POINT NavigationEntry(int index) const { return At(22, 77 + 28 * index); }
    static constexpr int OptionsEntry = 8;
    static constexpr int SpreadEntry = 9;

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

    // Logged in on the pinned day, "期权" clicked: true once the ladder shows its seven strikes
    // and the calls' prices.
    bool OpenTheOptionTQuote()
    {
        if (!this->Tell("time " + std::to_string(sim::market::TimeOf(Day, 600)))) return false;
        this->StartProgram();
        if (this->HasFatalFailure() || !this->LoggedIn()) return false;
        m_x->Click(NavigationEntry(OptionsEntry));
        return desktoptest::WaitUntil([&] { return ShownStrikes() == 7 && CallPricesShown(); }, 60s);
    }
};

}  // namespace desktopoptions
