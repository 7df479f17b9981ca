// The services the chart demo runs over, all real and in this process: the kernel's container
// and message centres, the platform's API registry, theme, option and time services over the
// staged configuration, the base quote data, advanced data and quote subscription services,
// the column service, and the shipped indicators in the formula engine. The quotes are fixed: three futures markets with a few contracts each, a
// user market tree with one block per market and two hundred daily bars of "rb2705"; the
// markets' trade date is the weekday after them, so the quote makes the series' newest bar.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/quote/STKPTR.h"
#include "sdk/quote/DataKey.h"

namespace vkcharts {

class ChartsWorld {
public:
    // `indexFolder`: the shipped indicators (Cfg/Index of the installation).
    explicit ChartsWorld(const std::string& indexFolder);
    ~ChartsWorld();
    ChartsWorld(const ChartsWorld&) = delete;
    ChartsWorld& operator=(const ChartsWorld&) = delete;

    // False when a part could not be set up; Problem() says which.
    bool Ready() const { return m_problem.empty(); }
    const std::string& Problem() const { return m_problem; }

    // The contract the chart shows and its daily series.
    static Veko::STKPTR ChartStock();
    static Veko::DataKey ChartKey();
    // The blocks of the user market tree, as the lists and the report know them.
    static std::vector<std::wstring> BlockIds();

    struct Parts;

private:
    void AddQuotes();
    bool LoadUserMarket();
    void StoreBars();

    std::unique_ptr<Parts> m_parts;
    std::string m_problem;
};

}  // namespace vkcharts
