// The installation files that point a terminal at a running quote simulator and describe the
// simulated market to it: server list, server choice, packet templates, trading calendars,
// user market tree, futures varieties, business settings with the market collections, the
// domestic main-contract block, and the files the simulator serves.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "market/universe.h"

namespace sim::quote {

struct FixtureOptions {
    std::string root;            // the installation root; files go to "<root>/Cfg"
    std::uint16_t port { 0 };
    std::uint16_t pushPort { 0 };
    std::string templateSource;  // the template file to install
    std::uint16_t noticePort { 0 };  // a running notice simulator; 0 leaves the notice address out
    bool keepReplaced { false };     // an existing file that differs is kept as NAME.bak first
    // Market and code of each domestic variety's main contract, for Cfg/Block/1000.ini.
    std::vector<std::pair<int, std::string>> mainContracts {};
};

// The folder the simulator serves files from ("public" and "broker/<id>" below it).
std::string ServedFilesRoot(const std::string& root);

// The id of a market's block in the user market tree ("SYSBLK_SHFE_ALL" for 2000).
std::string MarketBlockId(const market::Market& market);

// The block file of the domestic main contracts (GBK, section "国内期货主力", "n=MARKET,CODE").
std::string MainContractBlock(const std::vector<std::pair<int, std::string>>& contracts);

// Writes every file; false with `error` naming the file that failed. A kept file goes to the
// first free name of NAME.bak, NAME.bak.1, NAME.bak.2, ..., so no earlier copy is lost.
bool WriteInstallRoot(const FixtureOptions& options, const market::Universe& universe, std::string* error);

}  // namespace sim::quote
