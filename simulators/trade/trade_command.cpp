#include "trade/trade_command.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "common/process.h"
#include "market/clock.h"
#include "market/model.h"
#include "market/universe_file.h"
#include "trade/broker.h"
#include "trade/front/front_command.h"
#include "trade/install_files.h"
#include "trade/model_source.h"
#include "trade/step_server.h"
#include "trade/trade_control.h"

namespace sim::trade {

namespace {

constexpr const char* kProgram = "vksim trade";

int Fail(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    return 2;
}

}  // namespace

void KeepBrokerState(Broker& broker, const std::string& path, const char* program)
{
    if (const auto why = broker.LoadState(path))
        std::fprintf(stderr, "%s: %s\n", program, why->c_str());
    broker.SetStateFile(path);
}

bool ParseAccountOptions(const std::vector<std::pair<std::string, std::string>>& options,
                         std::vector<AccountLogin>& accounts, std::string& error)
{
    for (const auto& [k, v] : options) {
        if (k != "--account")
            continue;
        const auto account = ParseAccountLogin(v, &error);
        if (!account)
            return false;
        accounts.push_back(*account);
    }
    return true;
}

int RunTradeCommand(const std::vector<std::string>& args)
{
    std::string error;
    const auto line = ParseCommandLine(args, { "--no-stdin", "--force", "--panels", "--options" }, error);
    if (!line)
        return Fail(error);
    long long port, seed, parent;
    if (!line->Integer("--port", 0, port) || !line->Integer("--seed", 7, seed) || !line->Integer("--parent-pid", 0, parent) ||
        port < 0 || port > 65535 || seed < 0)
        return Fail("numeric options take numbers");
    const auto mode = market::ParseClockMode(line->Get("--clock").value_or("demo"));
    if (!mode)
        return Fail("--clock takes real, demo or manual");
    std::vector<AccountLogin> accounts;
    if (!ParseAccountOptions(line->options, accounts, error))
        return Fail(error);
    front::FrontOptions frontOptions;
    if (!front::ParseFrontOptions(*line, frontOptions, error))
        return Fail(error);
    auto universe = market::ChooseUniverse(line->Flag("--panels"), line->Flag("--options"), line->Get("--universe"), error);
    if (!universe)
        return Fail(error);

    auto model = std::make_shared<market::MarketModel>(std::move(*universe), std::uint64_t(seed));
    auto clock = std::make_shared<market::MarketClock>(*mode, model->GetCalendar());
    auto broker = std::make_shared<Broker>(std::make_shared<ModelSource>(model, clock), accounts);
    if (const auto path = line->Get("--state"))
        KeepBrokerState(*broker, *path, kProgram);
    auto log = std::make_shared<RequestLog>();
    if (const auto path = line->Get("--log-json"); path && !log->SetJsonLines(*path))
        return Fail("cannot open " + *path);
    StepServer server(broker, log);
    if (!server.Start(std::uint16_t(port), &error))
        return Fail(error);
    if (const auto root = line->Get("--install-root");
        root && !WriteTradeInstallFiles(*root, server.Port(), accounts, line->Flag("--force"), &error))
        return Fail(error);
    if (const auto path = line->Get("--port-file"); path && !WritePortFile(*path, server.Port(), &error))
        return Fail(error);
    if (*mode != market::ClockMode::Manual)
        broker->StartMatching(kMatchIntervalMs);
    TradeControl control(broker, server, clock);
    std::unique_ptr<front::TradeFront> fronts;
    if (frontOptions.Any() && !(fronts = front::StartFronts(frontOptions, broker, clock, log, control, error)))
        return Fail(error);
    PrintReady("trade", server.Port());
    if (fronts)
        front::PrintFrontsReady(*fronts);
    StopOptions stop;
    stop.watchStdin = !line->Flag("--no-stdin");
    stop.parentPid = pid_t(parent);
    stop.done = [&server, &fronts] { return server.Done() || (fronts && fronts->Done()); };
    stop.onLine = [&control](const std::string& text) {
        std::string output;
        const auto why = control.Handle(text, output);
        TradeControl::Answer(kProgram, text, why ? *why : "unknown control line (vksim trade --help lists them)", output);
    };
    const std::string why = WaitForStop(stop);
    broker->StopMatching();
    if (fronts)
        fronts->Stop();
    server.Stop();
    std::fprintf(stderr, "%s: stopped (%s)\n", kProgram, why.c_str());
    return 0;
}

}  // namespace sim::trade
