#include "info/info_command.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "common/install_files.h"
#include "common/process.h"
#include "info/info_files.h"
#include "market/universe_file.h"

namespace sim::info {
namespace {

int InfoFail(const std::string& message)
{
    std::fprintf(stderr, "vksim info: %s\n", message.c_str());
    return 2;
}

bool InfoNumber(const std::string& text, long long& out)
{
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0';
}

}  // namespace

std::unique_ptr<InfoServer> StartBesideQuote(std::shared_ptr<market::MarketModel> model,
                                             std::shared_ptr<market::MarketClock> clock,
                                             std::shared_ptr<RequestLog> log, const BesideQuote& beside,
                                             std::string* error)
{
    InfoOptions options;
    options.seed = beside.seed;
    options.log = std::move(log);
    auto server = std::make_unique<InfoServer>(std::move(model), std::move(clock), options);
    if (!server->Start(beside.port, error))
        return nullptr;
    if (beside.portFile && !WritePortFile(*beside.portFile, server->Port(), error))
        return nullptr;
    if (beside.installRoot && !WriteInfoFiles(*server, *beside.installRoot, beside.keepReplaced, error))
        return nullptr;
    return server;
}

int RunInfoCommand(const std::vector<std::string>& args)
{
    std::vector<std::pair<std::string, std::string>> options;
    bool noStdin = false, force = false, panels = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--no-stdin")
            noStdin = true;
        else if (args[i] == "--force")
            force = true;
        else if (args[i] == "--panels")
            panels = true;
        else if (args[i].rfind("--", 0) == 0 && i + 1 < args.size())
            options.emplace_back(args[i], args[i + 1]), ++i;
        else
            return InfoFail("unexpected " + args[i]);
    }
    auto get = [&](const std::string& name) -> std::optional<std::string> {
        for (const auto& [k, v] : options)
            if (k == name)
                return v;
        return std::nullopt;
    };
    long long port = 0, seed = 7, parent = 0;
    if ((get("--port") && !InfoNumber(*get("--port"), port)) || (get("--seed") && !InfoNumber(*get("--seed"), seed)) ||
        (get("--parent-pid") && !InfoNumber(*get("--parent-pid"), parent)) || port < 0 || port > 65535 || seed < 0)
        return InfoFail("numeric options take numbers");
    const auto mode = market::ParseClockMode(get("--clock").value_or("demo"));
    if (!mode)
        return InfoFail("--clock takes real, demo or manual");
    std::string error;
    const auto root = get("--install-root");
    if (root && !MayWriteInstallRoot(*root, force, error))
        return InfoFail(error);
    auto universe = market::ChooseUniverse(panels, false, get("--universe"), error);
    if (!universe)
        return InfoFail(error);
    auto model = std::make_shared<market::MarketModel>(std::move(*universe), std::uint64_t(seed));
    auto clock = std::make_shared<market::MarketClock>(*mode, model->GetCalendar());
    auto log = std::make_shared<RequestLog>();
    if (const auto path = get("--log-json"); path && !log->SetJsonLines(*path))
        return InfoFail("cannot open " + *path);
    BesideQuote beside { std::uint16_t(port), get("--port-file"), root, force, std::uint64_t(seed) };
    const auto server = StartBesideQuote(model, clock, log, beside, &error);
    if (!server)
        return InfoFail(error);
    PrintReady("info", server->Port());
    StopOptions stop;
    stop.watchStdin = !noStdin;
    stop.parentPid = pid_t(parent);
    stop.done = [&server] { return server->Done(); };
    stop.onLine = [&server, &clock](const std::string& line) {
        std::string why;
        if (InfoServer::TakesLine(line)) {
            why = server->Control(line);
        } else {
            // The manual clock moves as `vksim quote`'s does.
            std::istringstream in(line);
            std::string word;
            long long ms = 0;
            in >> word >> ms;
            if ((word == "time" || word == "advance") && clock->Mode() == market::ClockMode::Manual && in)
                word == "time" ? clock->Set(ms) : clock->Advance(ms);
            else
                why = "unknown control line (f10 ..., news ..., time MS, advance MS with --clock manual, stop)";
        }
        if (!why.empty()) {
            std::fprintf(stderr, "vksim info: %s: %s\n", line.c_str(), why.c_str());
            std::printf("ERROR %s\n", line.c_str());
        } else {
            std::printf("DONE %s\n", line.c_str());
        }
        std::fflush(stdout);
    };
    const std::string why = WaitForStop(stop);
    server->Stop();
    std::fprintf(stderr, "vksim info: stopped (%s)\n", why.c_str());
    return 0;
}

}  // namespace sim::info
