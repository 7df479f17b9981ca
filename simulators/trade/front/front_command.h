// The trade-front options that `vksim trade` and `vksim quote` share:
//   --front-port N        a front on port N of 127.0.0.1 (0: any free one); repeatable, the Nth
//                         option is front N
//   --front-port-file F   the fronts' ports, one a line, in that order
//   --front-key FILE      the front's RSA private key (PEM); a front port needs it
// The key is read from where the option names and never from an installation's Cfg/.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/request_log.h"
#include "market/clock.h"
#include "trade/broker.h"
#include "trade/front/trade_front.h"
#include "trade/trade_control.h"

namespace sim::trade::front {

struct FrontOptions {
    std::vector<std::uint16_t> ports;
    std::optional<std::string> portFile;
    std::optional<std::string> keyPath;

    bool Any() const { return !ports.empty(); }
};

// False, with `error`, for a port that is no port, a port file or key without a port, or a port
// without a key.
bool ParseFrontOptions(const CommandLine& line, FrontOptions& options, std::string& error);

// Loads the key, starts the fronts over the broker, writes the port file and hands the
// control lines' "front ..." and "drop" to them; null, with `error`, when any step fails.
std::unique_ptr<TradeFront> StartFronts(const FrontOptions& options, std::shared_ptr<Broker> broker,
                                        std::shared_ptr<market::MarketClock> clock, std::shared_ptr<RequestLog> log,
                                        TradeControl& control, std::string& error);

// "READY front <port>" for each front, in order.
void PrintFrontsReady(const TradeFront& fronts);

}  // namespace sim::trade::front
