#include "trade/front/front_command.h"

#include "trade/broker_state.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace sim::trade::front {

namespace {

// Whether a folder on the key's path is an installation's settings folder ("Cfg", any case).
bool UnderSettingsFolder(const std::string& path)
{
    char resolved[PATH_MAX];
    const std::string full = ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
    std::size_t start = 0;
    while (start <= full.size()) {
        const std::size_t end = std::min(full.find('/', start), full.size());
        const std::string part = UpperAscii(full.substr(start, end - start));
        if (part == "CFG" && end < full.size())
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool ParseFrontOptions(const CommandLine& line, FrontOptions& options, std::string& error)
{
    for (const std::string& text : line.GetAll("--front-port")) {
        long long port = 0;
        if (!ParseInteger(text, port) || port < 0 || port > 65535) {
            error = "--front-port takes a port, 0 for any";
            return false;
        }
        options.ports.push_back(std::uint16_t(port));
    }
    options.portFile = line.Get("--front-port-file");
    options.keyPath = line.Get("--front-key");
    if (options.portFile && !options.Any()) {
        error = "--front-port-file needs --front-port";
        return false;
    }
    if (options.Any() && !options.keyPath) {
        error = "--front-port needs --front-key, the front's private key";
        return false;
    }
    if (options.keyPath && !options.Any()) {
        error = "--front-key needs --front-port";
        return false;
    }
    if (options.keyPath && UnderSettingsFolder(*options.keyPath)) {
        error = "the front key is never read from an installation's Cfg folder";
        return false;
    }
    return true;
}

std::unique_ptr<TradeFront> StartFronts(const FrontOptions& options, std::shared_ptr<Broker> broker,
                                        std::shared_ptr<market::MarketClock> clock, std::shared_ptr<RequestLog> log,
                                        TradeControl& control, std::string& error)
{
    const auto key = FrontPrivateKey::Load(*options.keyPath, &error);
    if (!key)
        return nullptr;
    auto fronts = std::make_unique<TradeFront>(std::move(broker), std::move(clock), key, std::move(log));
    if (!fronts->Start(options.ports, &error))
        return nullptr;
    if (options.portFile && !WritePortsFile(*options.portFile, fronts->Ports(), &error))
        return nullptr;
    TradeFront* raw = fronts.get();
    control.SetFront([raw](const std::string& line) { return raw->Control(line); },
                     [raw](const std::string& user) { raw->Drop(user); });
    return fronts;
}

void PrintFrontsReady(const TradeFront& fronts)
{
    for (const std::uint16_t port : fronts.Ports())
        PrintReady("front", port);
}

}  // namespace sim::trade::front
