// `vksim info`: runs the information simulator as a process.
//   vksim info [--port N] [--port-file FILE] [--seed N] [--clock real|demo|manual]
//         [--universe FILE | --panels] [--install-root DIR [--force]] [--log-json FILE]
//         [--parent-pid PID] [--no-stdin]
// and beside `vksim quote` (--info-port N [--info-port-file FILE]) over the quote mode's market,
// clock and request log. --install-root writes Cfg/F10Info.ini and Cfg/NewsService.json
// (info/info_files.h), over an existing Cfg/ only with --force. Control lines: those of
// info/info_server.h, each acknowledged with "DONE <line>", or "ERROR <line>" and the reason on
// stderr.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "info/info_server.h"

namespace sim::info {

// The arguments after "info".
int RunInfoCommand(const std::vector<std::string>& args);

struct BesideQuote {
    std::uint16_t port { 0 };
    std::optional<std::string> portFile;
    std::optional<std::string> installRoot;  // already allowed by the quote mode
    bool keepReplaced { false };
    std::uint64_t seed { 7 };
};

// Starts the server beside the quote simulator, writes its port file and installation files;
// null with `error` when any of it failed.
std::unique_ptr<InfoServer> StartBesideQuote(std::shared_ptr<market::MarketModel> model,
                                             std::shared_ptr<market::MarketClock> clock,
                                             std::shared_ptr<RequestLog> log, const BesideQuote& beside,
                                             std::string* error);

}  // namespace sim::info
