// `vksim trade`: the trade simulator as a process, its STEP wire over the market model.
//   vksim trade [--port N] [--port-file FILE] [--seed N] [--clock real|demo|manual]
//         [--universe FILE] [--account USER:PASSWORD[:KIND]]... [--log-json FILE]
//         [--install-root DIR [--force]] [--parent-pid PID] [--no-stdin]
//         [--front-port N]... [--front-port-file FILE] [--front-key FILE] [--state FILE]
// Control lines are those of trade/trade_control.h, besides "stop".
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "trade/broker.h"

namespace sim::trade {

// How often the broker matches against a clock that runs by itself.
constexpr int kMatchIntervalMs = 50;

// The arguments after "trade".
int RunTradeCommand(const std::vector<std::string>& args);

// The accounts of the --account options; false with `error` for a malformed one.
// --state: the books of an earlier run read from `path` (why not said on stderr), and kept there.
void KeepBrokerState(Broker& broker, const std::string& path, const char* program);

bool ParseAccountOptions(const std::vector<std::pair<std::string, std::string>>& options,
                         std::vector<AccountLogin>& accounts, std::string& error);

}  // namespace sim::trade
