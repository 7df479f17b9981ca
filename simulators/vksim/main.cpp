// vksim: the simulator program. `vksim --help` lists the modes and `vksim MODE --help` shows a
// mode's options (the texts live in vksim/usage.cpp).
//   vksim quote ...                       (the quote simulator, see quote/quote_command.h)
//   vksim trade ...                       (the trade simulator, see trade/trade_command.h)
//   vksim universe [--instruments N] [--seed S] [--panels]   (a universe as JSON, a start for a file)
//   vksim market [--seed N] [--day yyyymmdd] [--days N] [--code CODE]... [--universe FILE]
//   vksim info ...                        (the F10 and news server, see info/info_command.h)
//   vksim cloud ...                       (the cloud server, see cloud/cloud_command.h)
//   vksim smtp [--port N] [--port-file F] [--cert F --key F] [--reply STEP=TEXT]... [--long-reply N]
//         [--log-json F] [--parent-pid P] [--no-stdin]   (the alert-mail server, smtp/smtp_server.h)
//   vksim push|notice [--port N] [--port-file FILE] [--scenario FILE] [--log-json FILE] [--no-stdin] ...
//   vksim serve quote|push|notice [--port-file FILE] [--port N] [--seed N] [--clock real|demo|manual]
//         [--max-connections N] [--max-body N] [--lifetime-ms N] [--log-json FILE] [--no-stdin]
//         [--parent-pid PID]
// An option a mode does not know is an error (exit code 2), as is an unknown mode.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/cloud_command.h"
#include "common/process.h"
#include "common/server.h"
#include "info/info_command.h"
#include "notice/notice_server.h"
#include "push/push_server.h"
#include "market/clock.h"
#include "market/dump.h"
#include "market/model.h"
#include "market/option_chain.h"
#include "market/universe_file.h"
#include "quote/quote_command.h"
#include "smtp/smtp_server.h"
#include "trade/trade_command.h"
#include "vksim/usage.h"

namespace {

using namespace sim;
using namespace sim::market;

// Splits the command line for the modes served in this file: market, universe and serve. Options
// and flags are kept as typed, dashes included, so lookups pass names such as "--seed". Words keep
// their order, and since Parse starts at argv[1], words[0] is the mode itself.
struct Args {
    std::vector<std::string> words;
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> flags;
    // Empty unless an option stood last with no value after it; main tests it before any mode
    // reads the rest.
    std::string error;

    // The first occurrence wins: "--seed 3 --seed 9" yields 3. Nullopt means the option was not
    // given, which callers tell apart from an empty value.
    std::optional<std::string> Get(const std::string& name) const
    {
        for (const auto& [k, v] : options)
            if (k == name)
                return v;
        return std::nullopt;
    }
    // Every value of a repeatable option in command line order, duplicates kept; RunMarket reads
    // "--code" this way.
    std::vector<std::string> GetAll(const std::string& name) const
    {
        std::vector<std::string> all;
        for (const auto& [k, v] : options)
            if (k == name)
                all.push_back(v);
        return all;
    }
    bool Flag(const std::string& name) const
    {
        for (const auto& f : flags)
            if (f == name)
                return true;
        return false;
    }
};

// Sorts words by form alone and refuses no unknown names, so CheckArguments has to run first. Both
// consume an option's value in the same way, so they agree on which words are values.
Args Parse(int argc, char** argv)
{
    // A flag added to the table rows of market, universe or serve belongs here too. Left out, it
    // would be taken for an option and swallow the next word as its value, or fail as lacking one
    // when it stands last.
    static const char* const kFlags[] = { "--no-stdin", "--panels", "--options" };
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word.rfind("--", 0) != 0) {
            a.words.push_back(word);
            continue;
        }
        bool isFlag = false;
        for (const char* f : kFlags)
            isFlag = isFlag || word == f;
        if (isFlag) {
            a.flags.push_back(word);
        } else if (i + 1 < argc) {
            // The following word is the value whatever it looks like: "--port --no-stdin" stores
            // "--no-stdin" as the port and sets no flag.
            a.options.emplace_back(word, argv[++i]);
        } else {
            a.error = "option " + word + " needs a value";
        }
    }
    return a;
}

// Pairs with defaults set by the caller: an absent option succeeds and leaves `out` alone. A
// present one must be decimal to its end, so "12x" fails because `end` stops at the x; `out` is
// then already 12, and callers must not use it after a failure.
bool ToNumber(const std::optional<std::string>& text, long long& out)
{
    if (!text)
        return true;
    char* end = nullptr;
    out = std::strtoll(text->c_str(), &end, 10);
    // The empty text needs its own test, since strtoll stops at once on the terminating zero and
    // would otherwise look fully read.
    return !text->empty() && *end == '\0';
}

// Returns the exit code for bad usage, so callers can write "return Fail(...)" from the mode
// functions and from main alike.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "vksim: %s\n", message.c_str());
    return 2;
}

// The first option of `args` (the words after the mode) that `mode` does not take, or a word
// beyond the `words` it takes; empty when all are known.
std::string CheckArguments(const ModeHelp& mode, const std::vector<std::string>& args, std::size_t words)
{
    auto has = [](const std::vector<std::string>& names, const std::string& name) {
        for (const auto& n : names)
            if (n == name)
                return true;
        return false;
    };
    // For "serve quote --port 0" with `words` 1: "quote" uses up the one word, "--port" is a known
    // option and skips "0", and the result is empty. An option standing last without its value
    // passes here and is caught by whoever parses the arguments.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word.rfind("--", 0) != 0) {
            // Tested before the decrement because `words` is unsigned and would wrap from 0 to a
            // huge count. The count is an upper limit only: a missing word is not reported, which
            // is why RunServe checks for its own.
            if (words == 0)
                return "unexpected word " + word + " for " + mode.name;
            --words;
        } else if (has(mode.options, word)) {
            // Steps over the value, so a value that starts with "--" is not judged as an option.
            ++i;
        } else if (!has(mode.flags, word)) {
            return "unknown option " + word + " for " + mode.name + " (vksim " + mode.name + " --help lists them)";
        }
    }
    return {};
}

// Nullopt means the reason has already been printed, so callers return 2 without going through
// Fail, which would add a second message.
std::optional<Universe> LoadUniverse(const Args& args)
{
    const auto path = args.Get("--universe");
    if (!path)
        return DefaultUniverse();
    std::string error;
    auto universe = LoadUniverseFile(*path, &error);
    if (!universe)
        std::fprintf(stderr, "vksim: bad universe file %s: %s\n", path->c_str(), error.c_str());
    return universe;
}

// Prints the universe, then for each code its trading days from oldest to newest. All arguments
// are checked before the first line goes to standard output.
int RunMarket(const Args& args)
{
    long long seed = 7, day = 0, days = 1;
    if (!ToNumber(args.Get("--seed"), seed) || !ToNumber(args.Get("--day"), day) ||
        !ToNumber(args.Get("--days"), days) || days < 1 || days > 3660)
        return Fail("--seed, --day and --days take numbers");
    auto universe = LoadUniverse(args);
    if (!universe)
        return 2;
    MarketModel model(std::move(*universe), std::uint64_t(seed));
    const Calendar& calendar = model.GetCalendar();
    // 0 stands for "not given", so "--day 0" acts like leaving it out. The day then comes from
    // where the demo clock would start now, which makes the default output depend on the current
    // date.
    if (day == 0)
        day = DateOfTime(MarketClock::DemoStart(calendar, MarketClock::RealNowMs()));
    if (!IsValidDate(int(day)))
        return Fail("--day " + std::to_string(day) + " is no yyyymmdd date");
    std::vector<int> tradingDays;
    // A day without trading falls back to the trading day before it, so `d` is a trading day when
    // the loop starts.
    int d = calendar.IsTradingDay(int(day)) ? int(day) : calendar.PrevTradingDay(int(day));
    // Walks backwards but inserts at the front: with --days 3 and trading days A, B, C ending at
    // C, the list grows as C, then B C, then A B C.
    for (long long i = 0; i < days; ++i, d = calendar.PrevTradingDay(d))
        tradingDays.insert(tradingDays.begin(), d);
    std::vector<std::string> codes = args.GetAll("--code");
    // The codes come from the model's universe because the local one was moved into the model
    // above.
    if (codes.empty())
        for (const auto& c : model.GetUniverse().Contracts())
            codes.push_back(c.code);
    std::printf("seed %llu\n%s", static_cast<unsigned long long>(seed), DumpUniverse(model.GetUniverse()).c_str());
    for (const auto& code : codes) {
        // An unknown code is reported in the output and the others still print; the exit code
        // stays 0.
        if (!model.GetUniverse().FindContract(code)) {
            std::printf("%s unknown\n", code.c_str());
            continue;
        }
        for (int t : tradingDays)
            std::fputs(DumpDay(model, code, t).c_str(), stdout);
    }
    return 0;
}

// The default universe, or with --instruments a generated one of that many contracts.
int RunUniverse(const Args& args)
{
    long long instruments = 0, seed = 7;
    if (!ToNumber(args.Get("--instruments"), instruments) || !ToNumber(args.Get("--seed"), seed) || seed < 0)
        return Fail("--instruments and --seed take numbers");
    // Five markets, each with its full number of varieties, each of twelve months. With the 255
    // varieties the help text gives, that is 5 * 255 * 12 = 15300.
    const long long most = 5LL * kMaxVarietiesPerMarket * 12;
    // The range is tested only when the option is present, since its default of 0 lies outside it.
    // The upper bound also keeps the later cast to int exact.
    if (args.Get("--instruments") && (instruments < 1 || instruments > most))
        return Fail("--instruments takes 1 to " + std::to_string(most));
    if (args.Get("--instruments") && args.Flag("--panels"))
        return Fail("--instruments and --panels exclude each other");
    Universe universe = args.Get("--instruments") ? GeneratedUniverse(int(instruments), std::uint64_t(seed))
                        : args.Flag("--panels")   ? PanelUniverse()
                                                  : DefaultUniverse();
    // The chain is added to whichever universe was chosen, and before CheckUniverse, so the check
    // covers the added contracts too.
    if (args.Flag("--options"))
        if (const auto fault = AddOptionChain(universe))
            return Fail(*fault);
    if (const auto fault = CheckUniverse(universe))
        return Fail("the generated universe is not valid: " + *fault);
    // Skipped with --options, whose added contracts would make the total differ from N even when
    // all N were generated.
    if (args.Get("--instruments") && !args.Flag("--options") && universe.Contracts().size() != std::size_t(instruments))
        return Fail("only " + std::to_string(universe.Contracts().size()) + " contracts fit in " +
                    std::to_string(kMaxVarietiesPerMarket) + " varieties a market");
    // The only write to standard output, so a run redirected to a file leaves no partial JSON when
    // an earlier step fails.
    std::fputs(UniverseToJson(universe).c_str(), stdout);
    return 0;
}

int RunServe(const Args& args)
{
    // words[0] is "serve", so the server's kind is words[1].
    if (args.words.size() < 2)
        return Fail("serve needs quote, push or notice");
    // push and notice have servers of their own; "serve quote" is the bare quote wire that
    // answers heartbeats only.
    const std::string kind = args.words[1];
    if (kind != "quote")
        return Fail("unknown server " + kind);
    const Wire wire = Wire::Quote;
    const int heartbeat = 1;
    long long port = 0, seed = 7, maxConnections = 64, maxBody = 1 << 20, lifetime = 0, parent = 0;
    // Absent options keep the defaults above: any free port, 64 connections, a body of 1 << 20 =
    // 1048576 bytes. The port's range is checked because it is later cast to 16 bits, where 65536
    // would become 0.
    if (!ToNumber(args.Get("--port"), port) || !ToNumber(args.Get("--seed"), seed) ||
        !ToNumber(args.Get("--max-connections"), maxConnections) || !ToNumber(args.Get("--max-body"), maxBody) ||
        !ToNumber(args.Get("--lifetime-ms"), lifetime) || !ToNumber(args.Get("--parent-pid"), parent) ||
        port < 0 || port > 65535)
        return Fail("numeric options take numbers");
    const auto mode = ParseClockMode(args.Get("--clock").value_or("demo"));
    if (!mode)
        return Fail("--clock takes real, demo or manual");
    auto universe = LoadUniverse(args);
    if (!universe)
        return 2;
    auto model = std::make_shared<MarketModel>(std::move(*universe), std::uint64_t(seed));
    auto clock = std::make_shared<MarketClock>(*mode, model->GetCalendar());

    auto log = std::make_shared<RequestLog>();
    if (const auto path = args.Get("--log-json"); path && !log->SetJsonLines(*path))
        return Fail("cannot open " + *path);
    Server server(kind, wire,
                  ServerLimits { std::size_t(maxConnections), std::size_t(maxBody), std::uint64_t(lifetime) });
    server.SetLog(log);
    server.SetHooks(std::make_shared<ScenarioHooks>());
    // Log, hooks and handler are set before Start, so the first connection already finds them.
    // Frames of another type get no answer from this handler.
    server.SetHandler([heartbeat](Connection&, const Frame& f, const BodyFields&) -> std::optional<Answer> {
        if (f.type == heartbeat)
            return Answer { heartbeat, {}, {} };
        return std::nullopt;
    });
    std::string error;
    if (!server.Start(std::uint16_t(port), &error))
        return Fail(error);
    // Written after Start because with port 0 the real number is known only then, and before
    // PrintReady, so a script that waits for the READY line finds the file in place.
    if (const auto path = args.Get("--port-file"); path && !WritePortFile(*path, server.Port(), &error))
        return Fail(error);
    PrintReady(kind, server.Port());
    StopOptions stop;
    stop.watchStdin = !args.Flag("--no-stdin");
    stop.parentPid = pid_t(parent);
    // Captures the server by reference; that holds because WaitForStop returns before `server`
    // leaves this function.
    stop.done = [&server] { return server.Done(); };
    const std::string why = WaitForStop(stop);
    server.Stop();
    std::fprintf(stderr, "vksim %s: stopped (%s)\n", kind.c_str(), why.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Done before any mode runs and can start threads: a new thread inherits its creator's signal
    // mask, so blocking later would miss threads already running.
    sim::BlockStopSignals();
    sim::WatchParent();
    // No arguments is a usage error, so the same text goes to standard error with code 2, where a
    // request for help gets it on standard output with code 0.
    if (argc < 2) {
        std::fputs(sim::Overview().c_str(), stderr);
        return 2;
    }
    const std::string modeName = argv[1];
    if (sim::IsHelpWord(modeName)) {
        std::fputs(sim::Overview().c_str(), stdout);
        return 0;
    }
    const sim::ModeHelp* mode = sim::FindMode(modeName);
    if (!mode)
        return Fail("unknown mode " + modeName + "; vksim --help lists the modes");
    const std::vector<std::string> rest(argv + 2, argv + argc);
    // Help wins over every check below, wherever it stands: "vksim quote --bogus --help" prints
    // the usage and returns 0.
    for (const auto& word : rest) {
        if (word == "--help" || word == "-h") {
            std::fputs(mode->usage, stdout);
            return 0;
        }
    }
    // "serve push" and "serve notice" are other spellings of the push and notice modes. The kind
    // is dropped and the remaining words are checked against that mode's own row, so "serve push
    // --port 9000" accepts just what "push --port 9000" does. It has to come before the general
    // check, which would use serve's options.
    if (modeName == "serve" && !rest.empty() && (rest[0] == "push" || rest[0] == "notice")) {
        const std::vector<std::string> serverArgs(rest.begin() + 1, rest.end());
        if (const auto error = CheckArguments(*sim::FindMode(rest[0]), serverArgs, 0); !error.empty())
            return Fail(error);
        return rest[0] == "push" ? sim::RunPushCommand(serverArgs) : sim::RunNoticeCommand(serverArgs);
    }
    if (const auto error = CheckArguments(*mode, rest, modeName == "serve" ? 1 : 0); !error.empty())
        return Fail(error);
    if (modeName == "quote")
        return sim::quote::RunQuoteCommand(rest);
    if (modeName == "push")
        return sim::RunPushCommand(rest);
    if (modeName == "notice")
        return sim::RunNoticeCommand(rest);
    if (modeName == "smtp")
        return sim::RunSmtpCommand(rest);
    if (modeName == "info")
        return sim::info::RunInfoCommand(rest);
    if (modeName == "cloud")
        return sim::cloud::RunCloudCommand(rest);
    if (modeName == "trade")
        return sim::trade::RunTradeCommand(rest);
    // Parses the full argv, not `rest`, because RunServe counts on the mode being the first word.
    const Args args = Parse(argc, argv);
    if (!args.error.empty())
        return Fail(args.error);
    if (modeName == "universe")
        return RunUniverse(args);
    if (modeName == "market")
        return RunMarket(args);
    // FindMode has refused unknown names and the branches above took the others, so this is serve.
    // A mode added to the table without a branch here would end up in RunServe.
    return RunServe(args);
}
