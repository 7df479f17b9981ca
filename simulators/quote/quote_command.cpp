#include "quote/quote_command.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cloud/cloud_command.h"
#include "common/install_files.h"
#include "common/process.h"
#include "info/info_command.h"
#include "market/clock.h"
#include "market/model.h"
#include "market/universe_file.h"
#include "platform/codec.h"
#include "quote/fixture.h"
#include "quote/quote_sim.h"
#include "quote/trade_source.h"
#include "quotecom/template_parser.h"
#include "trade/broker.h"
#include "trade/front/front_command.h"
#include "trade/install_files.h"
#include "trade/step_server.h"
#include "trade/trade_command.h"
#include "trade/trade_control.h"

namespace sim::quote {
namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "vksim quote: %s\n", message.c_str());
    return 2;
}

std::optional<Compression> CompressionOf(const std::string& word, bool& ok)
{
    ok = true;
    if (word == "zlib")
        return Compression::Zlib;
    if (word == "lzw")
        return Compression::Lzw;
    if (word == "none")
        return Compression::None;
    ok = word == "off";
    return std::nullopt;
}

// "market action code [name]"
std::optional<NameTableEdit> EditOf(const std::string& text)
{
    std::istringstream in(text);
    NameTableEdit e;
    if (!(in >> e.marketId >> e.action >> e.code))
        return std::nullopt;
    std::getline(in >> std::ws, e.name);
    return e;
}

// One control line: drop | refuse N | slow on|off | roll | reinit | compress none|zlib|lzw|off [N]
// | edit MARKET ACTION CODE [NAME] | notice TEXT | time MS | advance MS (a manual clock only:
// exchange milliseconds) | next CODE (a manual clock to the code's next trade) | pump [N] | rate N |
// price CODE P|model | limit CODE up|down. Empty when it took effect, else why not.
std::string Control(QuoteSim& sim, market::MarketClock& clock, const std::string& line)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    long long n = 0;
    std::string rest;
    std::getline(in >> std::ws, rest);
    if (word == "drop") {
        sim.DropAll();
    } else if (word == "refuse") {
        if (!ParseInteger(rest, n) || n < 0)
            return "refuse takes a count";
        sim.RefuseLogins(int(n));
    } else if (word == "slow") {
        if (rest != "on" && rest != "off" && !rest.empty())
            return "slow takes on or off";
        sim.SlowAnswers(rest != "off");
    } else if (word == "roll") {
        sim.RollNow();
    } else if (word == "reinit") {
        sim.Reinitialise();
    } else if (word == "compress") {
        std::istringstream parts(rest);
        std::string kind;
        long long size = 0;
        parts >> kind >> size;
        bool ok = false;
        const auto c = CompressionOf(kind, ok);
        if (!ok)
            return "compress takes none, zlib, lzw or off";
        sim.ForceCompression(c, std::size_t(std::max(0LL, size)));
    } else if (word == "edit") {
        if (const auto e = EditOf(rest); !e || !sim.EditNameTable(*e))
            return "edit refused: " + rest;
    } else if (word == "notice") {
        sim.Notice(platform::Utf8ToWide(rest));
    } else if (word == "time") {
        if (!ParseInteger(rest, n))
            return "time takes exchange milliseconds since 1970";
        if (clock.Mode() != market::ClockMode::Manual)
            return "time sets only a manual clock (--clock manual)";
        clock.Set(n);
    } else if (word == "advance") {
        if (!ParseInteger(rest, n) || n < 0 || n > 10LL * 366 * 86400000)
            return "advance takes milliseconds, 0 to ten years";
        if (clock.Mode() != market::ClockMode::Manual)
            return "advance moves only a manual clock (--clock manual)";
        clock.Advance(n);
    } else if (word == "next") {
        // One trade at a time: a push then carries each trade's own volume.
        if (clock.Mode() != market::ClockMode::Manual)
            return "next moves only a manual clock (--clock manual)";
        if (rest.empty())
            return "next takes CODE";
        std::string why;
        const auto at = sim.NextTradeMs(rest, why);
        if (!at)
            return why;
        clock.Set(*at);
    } else if (word == "pump") {
        if (rest.empty())
            n = 1;
        else if (!ParseInteger(rest, n) || n < 1 || n > 100000)
            return "pump takes a count of rounds, 1 to 100000";
        // Each round's records are written when PumpOnce returns.
        for (long long i = 0; i < n; ++i)
            sim.PumpOnce();
    } else if (word == "rate") {
        if (!ParseInteger(rest, n) || !sim.SetPushRate(n))
            return "rate takes records a second per push connection, 0 (stop) to " +
                   std::to_string(QuoteSim::kMaxPushRate);
    } else if (word == "price" || word == "limit") {
        std::istringstream parts(rest);
        std::string code, value, extra;
        if (!(parts >> code >> value) || (parts >> extra))
            return word == "price" ? "price takes CODE PRICE or CODE model" : "limit takes CODE up or CODE down";
        if (word == "limit" && value != "up" && value != "down")
            return "limit takes up or down";
        const std::string why = word == "price" ? sim.FixPrice(code, value) : sim.FixLimit(code, value == "up");
        if (!why.empty())
            return why;
    } else {
        return "unknown control line (drop, refuse, slow, roll, reinit, compress, edit, notice, time, advance, next, "
               "pump, rate, price, limit, stop)";
    }
    return {};
}

// The contract a market line names ("price", "limit", "next"), empty for one that moves every
// contract; nullopt for a line that is no market line.
std::optional<std::string> MarketLineCode(const std::string& line)
{
    std::istringstream in(line);
    std::string word, code;
    in >> word >> code;
    if (word == "price" || word == "limit" || word == "next")
        return code;
    if (word == "time" || word == "advance" || word == "pump")
        return std::string();
    return std::nullopt;
}

// A control line with the trade simulator beside the quotes: the market lines move the quotes
// and then match the broker's orders against them, "roll" rolls both, "drop" without a user
// closes every link of both, and the trade simulator's own lines go to it.
std::string ControlBoth(QuoteSim& sim, market::MarketClock& clock, trade::Broker& broker, trade::TradeControl& trade,
                        const std::string& line, std::string& output)
{
    std::istringstream in(line);
    std::string word, rest;
    in >> word;
    std::getline(in >> std::ws, rest);
    if (word == "time" || word == "advance" || word == "next" || word == "price" || word == "limit" ||
        word == "pump") {
        const std::string why = Control(sim, clock, line);
        if (why.empty())
            broker.MatchNow();
        return why;
    }
    if (word == "roll" && rest.empty()) {
        broker.Roll();
        return {};
    }
    if (word == "drop" && rest.empty())
        sim.DropAll();
    if (const auto why = trade.Handle(line, output))
        return *why;
    return Control(sim, clock, line);
}


}  // namespace

int RunQuoteCommand(const std::vector<std::string>& args)
{
    std::string error;
    const auto line = ParseCommandLine(args, { "--no-stdin", "--panels", "--options", "--slow", "--force" }, error);
    if (!line)
        return Fail(error);
    const bool noStdin = line->Flag("--no-stdin"), slow = line->Flag("--slow"), force = line->Flag("--force");
    const auto& options = line->options;
    auto get = [&](const std::string& name) { return line->Get(name); };
    auto number = [&](const std::string& name, long long fallback, long long& out) {
        return line->Integer(name, fallback, out);
    };
    long long port, pushPort, noticePort, seed, pump, refuse, fragment, parent, rate, tradePort;
    const bool trading = get("--trade-port").has_value();
    if (!number("--trade-port", 0, tradePort) || tradePort < 0 || tradePort > 65535)
        return Fail("--trade-port takes a port, 0 for any");
    if (!number("--port", 0, port) || !number("--push-port", 0, pushPort) ||
        !number("--notice-port", 0, noticePort) || !number("--seed", 7, seed) ||
        !number("--pump-ms", 250, pump) || !number("--refuse-logins", 0, refuse) ||
        !number("--fragment", 0, fragment) || !number("--parent-pid", 0, parent) ||
        !number("--push-rate", 0, rate) || port < 0 || port > 65535 ||
        pushPort < 0 || pushPort > 65535 || noticePort < 0 || noticePort > 65535 || pump < 0)
        return Fail("numeric options take numbers");
    trade::front::FrontOptions frontOptions;
    if (!trade::front::ParseFrontOptions(*line, frontOptions, error))
        return Fail(error);
    const auto mode = market::ParseClockMode(get("--clock").value_or("demo"));
    if (!mode)
        return Fail("--clock takes real, demo or manual");
    const auto root = get("--install-root");
    if (root && !MayWriteInstallRoot(*root, force, error))
        return Fail(error);
    auto chosen = market::ChooseUniverse(line->Flag("--panels"), line->Flag("--options"), get("--universe"), error);
    if (!chosen)
        return Fail(error);
    market::Universe universe = std::move(*chosen);

    QuoteSimOptions simOptions;
    simOptions.seed = std::uint32_t(seed);
    simOptions.templatePath = get("--template").value_or(platform::WideToUtf8(Veko::QuoteCom::DefaultTemplateFilePath()));
    simOptions.filesRoot = get("--files").value_or(root ? ServedFilesRoot(*root) : "");
    // The broker takes an account's kind; the quote login keeps its user and password.
    std::vector<trade::AccountLogin> tradeAccounts;
    if (!trade::ParseAccountOptions(options, tradeAccounts, error))
        return Fail("--account takes user:password[:kind]");
    const auto ansi = [](const std::string& utf8) { return platform::WideToAnsi(platform::Utf8ToWide(utf8)); };
    if (!tradeAccounts.empty())
        simOptions.accounts.clear();
    for (const auto& account : tradeAccounts)
        simOptions.accounts.push_back({ ansi(account.user), ansi(account.password) });

    auto model = std::make_shared<market::MarketModel>(universe, std::uint64_t(seed));
    auto clock = std::make_shared<market::MarketClock>(*mode, model->GetCalendar());
    QuoteSim sim(model, clock, simOptions);
    if (const auto path = get("--log-json"); path && !sim.Log()->SetJsonLines(*path))
        return Fail("cannot open " + *path);
    sim.RefuseLogins(int(refuse));
    sim.SlowAnswers(slow);
    if (const auto c = get("--compression")) {
        bool ok = false;
        const auto kind = CompressionOf(*c, ok);
        if (!ok)
            return Fail("--compression takes none, zlib or lzw");
        sim.ForceCompression(kind, std::size_t(fragment));
    } else if (fragment > 0) {
        sim.ForceCompression(Compression::None, std::size_t(fragment));
    }
    for (const auto& [k, v] : options)
        if (k == "--edit")
            if (const auto e = EditOf(v); !e || !sim.EditNameTable(*e))
                return Fail("--edit refused: " + v);

    if (!sim.Start(std::uint16_t(port), std::uint16_t(pushPort), &error))
        return Fail(error);
    // The broker trades on the quotes this process serves, over the same clock.
    std::shared_ptr<trade::Broker> broker;
    std::unique_ptr<trade::StepServer> tradeServer;
    std::unique_ptr<trade::TradeControl> tradeControl;
    // A front alone still needs the broker and its control lines; its STEP wire then never listens.
    std::unique_ptr<trade::front::TradeFront> fronts;
    if (trading || frontOptions.Any()) {
        broker = std::make_shared<trade::Broker>(std::make_shared<QuoteSimSource>(sim, model, clock), tradeAccounts);
        if (const auto path = get("--state"))
            trade::KeepBrokerState(*broker, *path, "vksim quote");
        tradeServer = std::make_unique<trade::StepServer>(broker, sim.Log());
        if (trading && !tradeServer->Start(std::uint16_t(tradePort), &error))
            return Fail(error);
        tradeControl = std::make_unique<trade::TradeControl>(broker, *tradeServer, clock);
        if (frontOptions.Any() &&
            !(fronts = trade::front::StartFronts(frontOptions, broker, clock, sim.Log(), *tradeControl, error)))
            return Fail(error);
        if (*mode != market::ClockMode::Manual)
            broker->StartMatching(trade::kMatchIntervalMs);
    }
    if (root) {
        FixtureOptions fixture { *root, sim.Port(), sim.PushPort(), simOptions.templatePath,
                                 std::uint16_t(noticePort), force, sim.DomesticMainContracts() };
        if (!WriteInstallRoot(fixture, universe, &error))
            return Fail(error);
        if (trading && !trade::WriteTradeInstallFiles(*root, tradeServer->Port(), tradeAccounts, force, &error))
            return Fail(error);
    }
    std::unique_ptr<cloud::CloudServer> cloudServer;
    if (get("--cloud-port")) {
        cloud::CloudStart start;
        cloud::CloudOptions cloudOptions;
        if (!cloud::ParseCloudStart(*line, "--cloud-port", "--cloud-msg-port", start, cloudOptions.users, error))
            return Fail(error);
        start.installRoot = root;
        start.keepReplaced = force;
        cloudOptions.log = sim.Log();
        cloudOptions.model = model;
        cloudOptions.clock = clock;
        cloudOptions.quotes = std::make_shared<QuoteSimSource>(sim, model, clock);
        cloudOptions.broker = broker;
        if (!(cloudServer = cloud::StartCloud(std::move(cloudOptions), start, &error)))
            return Fail(error);
        sim.SetRoundHook([server = cloudServer.get()] { server->OnMarket({}); });
    } else if (get("--cloud-msg-port") || get("--user") || get("--ca-file")) {
        return Fail("--cloud-msg-port, --user and --ca-file need --cloud-port");
    }
    std::unique_ptr<info::InfoServer> infoServer;
    if (const auto infoPort = get("--info-port")) {
        long long p = 0;
        if (!number("--info-port", 0, p) || p < 0 || p > 65535)
            return Fail("--info-port takes 0 to 65535");
        const info::BesideQuote beside { std::uint16_t(p), get("--info-port-file"), root, force, std::uint64_t(seed) };
        if (!(infoServer = info::StartBesideQuote(model, clock, sim.Log(), beside, &error)))
            return Fail(error);
    }
    if (const auto path = get("--trade-port-file"); path && (!trading || !WritePortFile(*path, tradeServer->Port(), &error)))
        return Fail(trading ? error : "--trade-port-file needs --trade-port");
    if (const auto path = get("--port-file"); path && !WritePortFile(*path, sim.Port(), &error))
        return Fail(error);
    if (const auto path = get("--push-port-file"); path && !WritePortFile(*path, sim.PushPort(), &error))
        return Fail(error);
    if (pump > 0)
        sim.StartPump(int(pump));
    if (!sim.SetPushRate(rate))
        return Fail("--push-rate takes 0 to " + std::to_string(QuoteSim::kMaxPushRate));
    PrintReady("quote", sim.Port());
    PrintReady("quotepush", sim.PushPort());
    if (infoServer)
        PrintReady("info", infoServer->Port());
    if (cloudServer) {
        PrintReady("cloud", cloudServer->Port());
        PrintReady("cloudmsg", cloudServer->MsgPort());
    }
    if (trading)
        PrintReady("trade", tradeServer->Port());
    if (fronts)
        trade::front::PrintFrontsReady(*fronts);
    StopOptions stop;
    stop.watchStdin = !noStdin;
    stop.parentPid = pid_t(parent);
    stop.done = [&sim] { return sim.Done(); };
    stop.onLine = [&sim, &clock, &infoServer, &cloudServer, &broker, &tradeControl](const std::string& line) {
        // Tells a driving program that the switch is in place, or that it was refused.
        std::string output;
        std::string why;
        if (infoServer && info::InfoServer::TakesLine(line))
            why = infoServer->Control(line);
        else if (cloudServer && cloud::CloudServer::TakesLine(line))
            why = cloudServer->Control(line, output);
        else if (broker)
            why = ControlBoth(sim, *clock, *broker, *tradeControl, line, output);
        else
            why = Control(sim, *clock, line);
        // What the line moved is in place before its answer.
        if (const auto code = MarketLineCode(line); cloudServer && why.empty() && code)
            cloudServer->OnMarket(*code);
        trade::TradeControl::Answer("vksim quote", line, why, output);
    };
    const std::string why = WaitForStop(stop);
    sim.SetRoundHook({});
    if (cloudServer)
        cloudServer->Stop();
    if (infoServer)
        infoServer->Stop();
    if (broker)
        broker->StopMatching();
    if (fronts)
        fronts->Stop();
    if (tradeServer)
        tradeServer->Stop();
    sim.Stop();
    std::fprintf(stderr, "vksim quote: stopped (%s)\n", why.c_str());
    return 0;
}

}  // namespace sim::quote
