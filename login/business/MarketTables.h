// The middle phase of the post-login work: the market information and the name tables of the
// base quote data service brought up to date. The normal form loads what earlier sessions
// stored, asks the session for the market information and the market status, and downloads
// only the name tables that are out of date; the offline form loads everything from disk.
//
// Both end with 10000104 "DownloadNameTablesOK" when they run to their end; false when a
// request failed (reported through BusinessRun::Fail) or the run flag was cleared. Threads:
// the login thread.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/json/value.h"

namespace Veko::Login {

class BusinessRun;

// Leaves the market list it walked in `marketIds`, for the base-data planning.
bool UpdateMarketTables(BusinessRun& run, std::vector<std::int32_t>& marketIds);
bool LoadStoredMarketTables(BusinessRun& run);

// The market information did not change: both summaries are objects with equal "UpdateDate"
// and "UpdateTime" (a missing or non-integer member counts as 0).
bool SameMarketInfo(const Json::Value& before, const Json::Value& after);

}  // namespace Veko::Login
