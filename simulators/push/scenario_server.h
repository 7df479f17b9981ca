// What the push and notice servers share around the common server: its request log and
// scenario hooks, start and stop, notes about odd requests, raw fault bytes to every
// connection, and scenario rules read from JSON.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/install_files.h"
#include "common/server.h"
#include "push/json_text.h"
#include "sdk/json/value.h"

namespace sim {

class ScenarioServer {
public:
    ScenarioServer(const std::string& name, Wire wire, ServerLimits limits);

    bool Start(std::uint16_t port = 0, std::string* error = nullptr);
    void Stop();
    std::uint16_t Port() const { return m_server.Port(); }
    Server& Base() { return m_server; }
    RequestLog& Log() { return *m_log; }
    // Requests and notes go to `log` from now on: a server that runs beside another keeps one log.
    void ShareLog(std::shared_ptr<RequestLog> log);
    ScenarioHooks& Hooks() { return *m_hooks; }

    // Bytes sent as they are to every connection (fault hooks); returns how many got them.
    std::size_t SendRawToAll(const std::string& bytes);

protected:
    ~ScenarioServer() = default;

    void Note(int connection, const std::string& text);
    // Adds one scenario rule given as JSON; `why` says what was wrong.
    bool AddRule(const Json::Value& value, std::string& why);

    std::shared_ptr<RequestLog> m_log;
    std::shared_ptr<ScenarioHooks> m_hooks;
    Server m_server;
};

// `vksim <name> [--port N] [--port-file F] [--scenario F] [--log-json F] ...`: runs a server
// of type S (built from the connection limit and lifetime, with LoadScenario and Control).
template <class S>
int RunScenarioCommand(const std::string& name, const std::vector<std::string>& args)
{
    ServeOptions options;
    std::string error;
    if (!ParseServeOptions(args, options, error)) {
        std::fprintf(stderr, "vksim %s: %s\n", name.c_str(), error.c_str());
        return 2;
    }
    S server(options.maxConnections, options.lifetimeMs);
    if (!options.logJson.empty() && !server.Log().SetJsonLines(options.logJson)) {
        std::fprintf(stderr, "vksim %s: cannot open %s\n", name.c_str(), options.logJson.c_str());
        return 2;
    }
    if (!options.scenario.empty()) {
        const auto text = ReadWholeFile(options.scenario);
        if (!text || !server.LoadScenario(*text, &error)) {
            std::fprintf(stderr, "vksim %s: %s: %s\n", name.c_str(), options.scenario.c_str(),
                         text ? error.c_str() : "cannot be read");
            return 2;
        }
    }
    if (!server.Start(options.port, &error)) {
        std::fprintf(stderr, "vksim %s: %s\n", name.c_str(), error.c_str());
        return 2;
    }
    const int rc = RunServerProcess(
        name, server.Port(), options, [&server] { return server.Base().Done(); },
        [&server](const std::string& line) { return server.Control(line); });
    server.Stop();
    return rc;
}

}  // namespace sim
