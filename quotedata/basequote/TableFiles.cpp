/*
 * Moves market and name tables between files and the market table, and keeps each market's resume
 * consistent with its items. A resume is stored as given only if its checksum matches the one
 * computed from the items; otherwise an empty object takes its place. Saving writes a market's
 * files only when its resume is marked updated. Loading runs a fixed sequence of optional steps,
 * with the table lock taken separately for each step that walks or changes markets, so other
 * threads may get in between steps.
 */
#include "basequote/TableFiles.h"

#include <mutex>

#include "sdk/util/JsonGetters.h"

namespace Veko::BaseQuote {

namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

bool IsTemporaryMarket(int marketId) { return marketId >= 100001 && marketId <= 199999; }

// Only boolean true counts; a flag of another kind is no flag.
bool Flag(const Json::Value& flags, const wchar_t* name) { return JsonGetBool(flags, name, false); }

// Keeps the value modulo 65536, so 70000 becomes 4464 and -1 becomes 65535. The unsigned branch
// serves values too large for a signed 64-bit integer.
std::uint16_t LowSixteenBits(const Json::Value& resume)
{
    if (!resume.isObject()) return 0;
    const Json::Value& sum = resume[L"CheckSum"];
    if (sum.isInt64()) return static_cast<std::uint16_t>(sum.asInt64());
    if (sum.isUInt64()) return static_cast<std::uint16_t>(sum.asUInt64());
    return 0;
}

// Read as text or a number of another kind, asBool would throw on it.
bool IsMarkedUpdated(const Json::Value& resume)
{
    if (!resume.isObject()) return false;
    const Json::Value& updated = resume[L"Updated"];
    return updated.isBool() && updated.asBool();
}

void LoadResumeOf(MarketRecord& market) { market.LoadNameTableResume(); }

// The file's items replace the market's; the reader itself only adds.
void LoadNameTableOf(MarketRecord& market)
{
    // The lock is recursive, so the "AllData" step can call this while already holding it.
    Guard items(market.ItemsLock);
    // Clearing comes first, so a load that adds nothing leaves the market empty.
    market.ClearItems();
    market.LoadNameTable();
}

template <typename Step>
void ForEachMarket(MarketTable& table, Step step)
{
    // Walks a list of ids and looks each market up again, skipping an id that no longer has one.
    // Callers hold the table lock so that the record stays in place during the step.
    for (const int id : table.GetMarketIDs()) {
        if (MarketRecord* market = table.FindMarket(id)) step(*market);
    }
}

}  // namespace

std::uint16_t NameTableCheckSum(const MarketRecord& market)
{
    std::uint16_t sum = 0;
    for (int i = 0; i < market.GetItemCount(); ++i) {
        const ItemRecord* item = market.GetItem(i);
        // Item checksums 0x1FF and 2 add 255 and 2, giving 257. The cast to unsigned makes the low
        // byte well defined for negative values too.
        sum = static_cast<std::uint16_t>(sum + (static_cast<std::uint32_t>(item->Data.CheckSum) & 0xFFu));
    }
    return sum;
}

void SetMarketInfoResume(const Json::Value& resume, MarketTable& table)
{
    Guard guard(table.InfoLock);
    table.Info = resume;
}

Json::Value GetMarketInfoResume(MarketTable& table)
{
    Guard guard(table.InfoLock);
    return table.Info;
}

void SetNameTableResume(int marketId, Json::Value resume, MarketTable& table)
{
    Guard tableGuard(table.TableLock);
    MarketRecord* market = table.FindMarket(marketId);
    if (!market) return;
    Guard items(market->ItemsLock);
    // The items lock is held from this comparison until the resume is stored, so the items cannot
    // change in between. A market without items sums to 0, so a resume lacking "CheckSum" matches
    // it and is kept.
    if (LowSixteenBits(resume) != NameTableCheckSum(*market)) resume = Json::Value(Json::objectValue);
    Guard record(market->RecordLock);
    market->Resume = std::move(resume);
}

Json::Value GetMarketResume(int marketId, MarketTable& table)
{
    Guard tableGuard(table.TableLock);
    const MarketRecord* market = table.FindMarket(marketId);
    if (!market) return Json::Value();
    Guard record(market->RecordLock);
    return market->Resume;
}

void SaveTables(MarketTable& table)
{
    CreateDirectories(MarketTable::GetDataFolder());
    Guard tableGuard(table.TableLock);
    table.SaveMarketFile(MarketTable::GetMarketFilePath());
    for (const int id : table.GetMarketIDs()) {
        if (IsTemporaryMarket(id)) continue;
        MarketRecord* market = table.FindMarket(id);
        if (!market) continue;
        Guard items(market->ItemsLock);
        bool updated = false;
        {
            // The record lock covers only the reading of the mark and is released before the files
            // are written.
            Guard record(market->RecordLock);
            updated = IsMarkedUpdated(market->Resume);
        }
        // The name table is written only after its resume was, so a failed resume write leaves the
        // stored table untouched.
        if (updated && market->SaveNameTableResume()) market->SaveNameTable();
    }
}

void LoadTables(const Json::Value& flags, MarketTable& table)
{
    const std::wstring marketFile = MarketTable::GetMarketFilePath();
    const int marketId = JsonGetInt(flags, L"MarketID", -1);

    if (Flag(flags, L"MkInfoResume")) table.LoadMarketInfo(marketFile);
    if (Flag(flags, L"MkInfo")) {
        Guard tableGuard(table.TableLock);
        table.LoadMarketFile(marketFile, Flag(flags, L"NoClear"));
    }
    if (Flag(flags, L"NameTableResume")) {
        if (marketId < 0) return;
        Guard tableGuard(table.TableLock);
        if (MarketRecord* market = table.FindMarket(marketId)) LoadResumeOf(*market);
    }
    if (Flag(flags, L"AllNameTableResumes")) {
        Guard tableGuard(table.TableLock);
        ForEachMarket(table, LoadResumeOf);
    }
    if (Flag(flags, L"NameTable")) {
        if (marketId < 0) return;
        Guard tableGuard(table.TableLock);
        if (MarketRecord* market = table.FindMarket(marketId)) LoadNameTableOf(*market);
    }
    if (Flag(flags, L"AllNameTables")) {
        Guard tableGuard(table.TableLock);
        ForEachMarket(table, LoadNameTableOf);
    }
    if (Flag(flags, L"AllData")) {
        Guard tableGuard(table.TableLock);
        // Clearing the table empties the information resume, so it is read after the markets.
        table.LoadMarketFile(marketFile, false);
        table.LoadMarketInfo(marketFile);
        ForEachMarket(table, [](MarketRecord& market) {
            // Held across both loads, so a thread that takes the items lock does not meet the new
            // resume beside the old items.
            Guard items(market.ItemsLock);
            LoadResumeOf(market);
            LoadNameTableOf(market);
        });
    }
}

}  // namespace Veko::BaseQuote
