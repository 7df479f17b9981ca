// Which base data the post-login work downloads: per market of the market list, a download
// thread for each collection or kind the market belongs to, appended to the component's lists
// (created only; the business starts them later).
//
//   stock collection              "StockBaseData"                    stockThreads
//   futures collection            "FuturesBaseData"                  futuresThreads
//   bond market (options svc)     "BondInfoData", "BondValueData"    bondThreads
//   options market (options svc)  "OptionBaseData"                   optionThreads
//
// Threads: the login thread.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/json/value.h"

namespace Veko::Login {

class BusinessRun;

struct MarketCollections {
    Json::Value stock;
    // The futures collection, or when it is absent the domestic futures collection.
    Json::Value futures;
};

// From the shared data tree, with the defaults [1000, 1001] for the stock markets and
// [2000, 2001, 2100, 2101, 2200, 2201, 2300, 2400] for the domestic futures markets; the
// domestic collection is read only when the futures collection is absent.
MarketCollections ReadMarketCollections();

// False when the run flag was cleared (checked after each market).
bool PlanBaseData(BusinessRun& run, const std::vector<std::int32_t>& marketIds, const MarketCollections& collections);

}  // namespace Veko::Login
