// The universe as JSON (UTF-8):
// {"Markets": [{"MarketID": 2000, "Code": "SHFE", "Name": "..."}],
//  "Varieties": [{"Code": "rb", "Market": 2000, "Tick": 1, "Multiplier": 10, "Deci": 0, "Limit": 7,
//                 "BasePrice": 3500, "Group": {"GroupID": 1, "Flag": 100, "AskBidCount": 5,
//                 "Sessions": [[2100, 2300], [3300, 3415]]}, "Contracts": ["rb2701"]}],
//  "Holidays": [20260101]}
// A stock variety also carries "VolumeUnit", its shares a trading unit (a whole number, 1 or more);
// an option variety "PricedFromUnderlying": true when its quotes follow its underlying.
// A fault names the field ("Varieties[2].Tick: ...").
#pragma once

#include <optional>
#include <string>

#include "market/universe.h"

namespace sim::market {

std::optional<Universe> ParseUniverse(const std::string& utf8, std::string* error);
std::optional<Universe> LoadUniverseFile(const std::string& path, std::string* error);
std::string UniverseToJson(const Universe& universe);

// The instruments a server's options choose: the built-in ones, with `panels` those of the
// information panels, or the file's; with `options` the au option chain added (option_chain.h).
// Nothing, with the reason in `error`, for --panels with a file, a bad file or a universe the
// chain cannot join.
std::optional<Universe> ChooseUniverse(bool panels, bool options, const std::optional<std::string>& file,
                                       std::string& error);

}  // namespace sim::market
