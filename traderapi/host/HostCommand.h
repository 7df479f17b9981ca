// What vktraderhost reads: its options from the command line and one command per input line.
// Pure functions over text, so the program's parsing is tested without a front.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Veko::TraderHost {

struct HostOptions {
    std::vector<std::string> fronts;  // "tcp://host:port", in the order given
    std::string broker;
    std::string user;
    int loginSeconds { 30 };
};

// The options, or none with `error` set. The password is never an option: it comes from the
// environment or standard input, so it never shows in the process list.
std::optional<HostOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);

struct HostCommand {
    enum class Kind { None, Buy, Sell, Cancel, Orders, Trades, Positions, Fund, Quit, Bad };
    Kind kind { Kind::None };
    std::string exchange;    // empty: looked up by the instrument
    std::string instrument;
    double price { 0 };
    int volume { 0 };
    std::string orderRef;    // Cancel
    std::string error;       // Bad: why
};

// One input line. Blank lines and lines starting with "#" are None; anything not understood is
// Bad with a reason. CODE is "rb2705" or "SHFE.rb2705"; a price must be finite, a volume a whole
// number from 1.
HostCommand ParseCommand(const std::string& line);

}  // namespace Veko::TraderHost
