// The F10 information the simulator serves: the F10 numbers of the markets it knows, the
// titles of an instrument's pages and the pages, as UTF-8 XML in the two shapes the terminal
// reads:
//   titles: <Indexes><Index><Title ID="1">合约简介</Title></Index>...</Indexes>
//   a page: <News><Content>螺纹钢2705（rb2705）保证金 ...</Content></News>
// Texts are made from the universe and the model's daily values; nothing is read from files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "market/model.h"

namespace sim::info {

struct F10Market {
    int marketId { 0 };
    int number { 0 };
};

// The futures and index markets of the universe, numbered from 1 in the universe's order.
std::vector<F10Market> F10MarketMap(const market::Universe& universe);

// Six titles for a futures contract (and any other non-index instrument), eight for an index;
// `count` makes that many: the first of the list, then "资料7", "资料8", ...
std::vector<std::string> F10Titles(const market::Contract& contract, std::optional<int> count = std::nullopt);
std::string F10TitlesXml(const std::vector<std::string>& titles);

// The text of a title's page for a contract on a trading day: its name, code and title first.
std::string F10PageText(market::MarketModel& model, const market::Contract& contract, const std::string& title,
                        int tradingDay);
// `chars` pads or cuts the text to that many characters.
std::string F10PageXml(const std::string& text, std::optional<std::size_t> chars = std::nullopt);

// Text for XML or HTML: "&", "<", ">" and '"' as their entities.
std::string MarkupEscape(std::string_view text);

}  // namespace sim::info
