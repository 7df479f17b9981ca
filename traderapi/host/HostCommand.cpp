/*
 * Turns plain text into the host's options and commands, touching neither the trading API nor any
 * lasting state. ParseOptions walks name and value pairs and then checks what is mandatory;
 * ParseCommand splits a line into words and picks the rule by the first one. Both read numbers
 * through strict helpers, so a half-read number never ends up in an order. A failure comes back as
 * a value carrying its reason: an empty optional with the error text, or a command of kind Bad.
 */
#include "HostCommand.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace Veko::TraderHost {
namespace {

// Splits at runs of whitespace, so no word is ever empty; ParseCommand relies on that when it
// looks at the first character of the first word.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// strtod stops at the first character it cannot use, so "3500x" leaves `end` on the x and is
// refused. Empty text needs its own test because `end` then already stands on the terminator, and
// "inf" or "nan" parse fully and fall to isfinite. Zero passes.
std::optional<double> FinitePrice(const std::string& text)
{
    char* end = nullptr;
    // strtod leaves errno alone on success, so an old ERANGE would refuse a good number.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}

// Both bounds are inclusive and are checked on the long, before the cast; they must therefore fit
// an int. "1.5" stops at the dot and is refused.
std::optional<int> WholeNumber(const std::string& text, long low, long high)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || value < low || value > high) return std::nullopt;
    return int(value);
}

HostCommand Bad(std::string why)
{
    HostCommand command;
    command.kind = HostCommand::Kind::Bad;
    command.error = std::move(why);
    return command;
}

}  // namespace

std::optional<HostOptions> ParseOptions(const std::vector<std::string>& args, std::string& error)
{
    HostOptions options;
    // Each round uses two arguments. A repeated --front adds a front, while for the other options
    // the last value wins.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name != "--front" && name != "--broker" && name != "--user" && name != "--login-seconds") {
            error = "unknown option " + name;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (name == "--front") {
            options.fronts.push_back(value);
        } else if (name == "--broker") {
            options.broker = value;
        } else if (name == "--user") {
            options.user = value;
        } else if (const auto seconds = WholeNumber(value, 1, 3600)) {
            options.loginSeconds = *seconds;
        } else {
            error = "--login-seconds takes 1 to 3600";
            return std::nullopt;
        }
    }
    // `error` must be empty on entry, since any text in it here turns good options into none. The
    // broker may stay empty.
    if (options.fronts.empty()) error = "at least one --front is needed";
    else if (options.user.empty()) error = "--user is needed";
    if (!error.empty()) return std::nullopt;
    return options;
}

HostCommand ParseCommand(const std::string& line)
{
    const std::vector<std::string> words = Words(line);
    HostCommand command;
    if (words.empty() || words[0][0] == '#') return command;
    const std::string& verb = words[0];
    if (verb == "buy" || verb == "sell") {
        if (words.size() != 4) return Bad(verb + " takes CODE PRICE VOLUME");
        const std::string& code = words[1];
        // The first dot splits: "SHFE.rb2705" gives SHFE and rb2705, "rb2705" leaves the exchange
        // empty, and ".rb2705" or "SHFE." is refused.
        const std::size_t dot = code.find('.');
        command.exchange = dot == std::string::npos ? "" : code.substr(0, dot);
        command.instrument = dot == std::string::npos ? code : code.substr(dot + 1);
        if (command.instrument.empty() || (dot != std::string::npos && command.exchange.empty()))
            return Bad("no instrument in " + code);
        const auto price = FinitePrice(words[2]);
        if (!price) return Bad("not a price: " + words[2]);
        const auto volume = WholeNumber(words[3], 1, 1'000'000);
        if (!volume) return Bad("not a volume: " + words[3]);
        command.kind = verb == "buy" ? HostCommand::Kind::Buy : HostCommand::Kind::Sell;
        command.price = *price;
        command.volume = *volume;
        return command;
    }
    if (verb == "cancel") {
        if (words.size() != 2) return Bad("cancel takes ORDERREF");
        command.kind = HostCommand::Kind::Cancel;
        command.orderRef = words[1];
        return command;
    }
    // Verbs that stand alone; with a second word, as in "orders x", they are Bad.
    static const std::pair<const char*, HostCommand::Kind> queries[] = {
        { "orders", HostCommand::Kind::Orders }, { "trades", HostCommand::Kind::Trades },
        { "positions", HostCommand::Kind::Positions }, { "fund", HostCommand::Kind::Fund },
        { "quit", HostCommand::Kind::Quit },
    };
    for (const auto& [name, kind] : queries) {
        if (verb != name) continue;
        if (words.size() != 1) return Bad(verb + " takes nothing");
        command.kind = kind;
        return command;
    }
    return Bad("unknown command " + verb);
}

}  // namespace Veko::TraderHost
