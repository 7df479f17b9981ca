#include <cstdio>

#include "push/json_text.h"
#include "push/push_server.h"

namespace sim {

int RunPushCommand(const std::vector<std::string>& args)
{
    ServeOptions options;
    std::string error;
    if (!ParseServeOptions(args, options, error)) {
        std::fprintf(stderr, "vksim push: %s\n", error.c_str());
        return 2;
    }
    PushServer server(options.maxConnections, options.lifetimeMs);
    if (!options.logJson.empty() && !server.Log().SetJsonLines(options.logJson)) {
        std::fprintf(stderr, "vksim push: cannot open %s\n", options.logJson.c_str());
        return 2;
    }
    if (!options.scenario.empty()) {
        const auto text = ReadWholeFile(options.scenario);
        if (!text || !server.LoadScenario(*text, &error)) {
            std::fprintf(stderr, "vksim push: %s: %s\n", options.scenario.c_str(),
                         text ? error.c_str() : "cannot be read");
            return 2;
        }
    }
    if (!server.Start(options.port, &error)) {
        std::fprintf(stderr, "vksim push: %s\n", error.c_str());
        return 2;
    }
    const int rc = RunServerProcess(
        "push", server.Port(), options, [&server] { return server.Base().Done(); },
        [&server](const std::string& line) { return server.Control(line); });
    server.Stop();
    return rc;
}

}  // namespace sim
