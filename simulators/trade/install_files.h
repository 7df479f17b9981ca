// The installation files that point a terminal's accounts at a running trade simulator:
// "Cfg/TradeMidware/EntityAccount.ini", whose section "平台类别" maps the simulator's platform
// type to the trade-API stand-in "VKTradeAPI_Sim.dll", and "TradeLogin.json" beside it with the
// address and the first account's login fields. No password is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "trade/broker.h"

namespace sim::trade {

constexpr const char* kSimPlatformType = "901";
constexpr const char* kSimBrokerId = "VKSIM";
constexpr const char* kSimTradeLibrary = "VKTradeAPI_Sim.dll";

// An existing file that differs is refused, unless `keepReplaced`, which keeps it as NAME.bak
// first. False with `error` naming the file that failed.
bool WriteTradeInstallFiles(const std::string& root, std::uint16_t port, const std::vector<AccountLogin>& accounts,
                            bool keepReplaced, std::string* error);

}  // namespace sim::trade
