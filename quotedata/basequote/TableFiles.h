// The stored market and name tables: loading them into the market table, saving them back, and
// the resume records (update date, time and checksum) that the quote login sends the server to
// learn whether the stored copies are current.
//
// Threads: any thread. Locks in the table's order: the table lock, a market's items lock, the
// market's record lock (which guards its resume); the info lock guards the market-information
// resume and is taken inside the table lock. All are recursive, so a caller holding the table
// lock may call these.
#pragma once

#include <cstdint>

#include "sdk/json/value.h"
#include "tables/MarketTable.h"

namespace Veko::BaseQuote {

// The sum, wrapping at 16 bits, of the low byte of every item's CheckSum. The caller holds the
// market's items lock.
std::uint16_t NameTableCheckSum(const MarketRecord& market);

void SetMarketInfoResume(const Json::Value& resume, MarketTable& table = MarketTable::Instance());
Json::Value GetMarketInfoResume(MarketTable& table = MarketTable::Instance());

// Stores the market's name-table resume, emptied when its "CheckSum" (low 16 bits; 0 when it is
// absent or no integer) differs from the items' checksum, so the next login asks for the whole
// table. An absent market is ignored.
void SetNameTableResume(int marketId, Json::Value resume, MarketTable& table = MarketTable::Instance());
// A copy of the market's resume; null when the market is absent.
Json::Value GetMarketResume(int marketId, MarketTable& table = MarketTable::Instance());

// Writes "Market.xml", then the resume file and the name table of every market whose resume is
// marked "Updated"; the server's temporary markets 100001 to 199999 are never written.
void SaveTables(MarketTable& table = MarketTable::Instance());

// Loads what the flags ask for, in a fixed order: "MkInfoResume", "MkInfo" (with "NoClear"),
// "NameTableResume", "AllNameTableResumes", "NameTable", "AllNameTables", "AllData". A flag
// counts only when it is boolean true. "NameTableResume" or "NameTable" without a market id of
// 0 or more ends the call at that step. A name table replaces the market's items.
void LoadTables(const Json::Value& flags, MarketTable& table = MarketTable::Instance());

}  // namespace Veko::BaseQuote
