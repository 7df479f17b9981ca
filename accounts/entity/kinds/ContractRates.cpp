// The commission and margin tables of ContractDB, and the commission table's file:
// {"TradeDate": text, "Commissions": [{"Market": text, "ContractCommissions":
// [{"Contract": {"54", "63"}, "Commission": record}, ...] or null}, ...] or null}.
#include <utility>

#include "entity/billing/CommonFunc.h"
#include "entity/kinds/ContractDB.h"
#include "sdk/files/JsonFile.h"
#include "sdk/util/Folders.h"

namespace Veko::Account {

namespace {

// A file beyond this is no commission table of one account; it is not read.
constexpr std::uint64_t MaxCommissionFileBytes = 32u * 1024u * 1024u;

// Null counts as an empty list because SaveCommissionRates writes null for a table or a market
// without entries.
bool IsCommissionListOrNull(const Json::Value& value) { return value.isArray() || value.isNull(); }

// The file's table; false, with nothing filled, for a member of the wrong type anywhere.
bool ReadCommissionTable(const Json::Value& commissions, ContractDB::RateTable& table)
{
    if (!IsCommissionListOrNull(commissions)) return false;
    ContractDB::RateTable read;
    for (const Json::Value& market : commissions) {
        if (!market.isObject() || !market[L"Market"].isString()) return false;
        // On a const value a missing member reads as null, so a market without this list passes
        // the check below and is kept with no rates.
        const Json::Value& contracts = market[L"ContractCommissions"];
        if (!IsCommissionListOrNull(contracts)) return false;
        std::map<Json::Value, Json::Value> rates;
        for (const Json::Value& entry : contracts) {
            if (!entry.isObject() || !entry[L"Contract"].isObject() || !entry[L"Commission"].isObject()) return false;
            // The first entry of a repeated contract stays, since emplace never overwrites.
            // Likewise, a second market of the same name below is dropped whole, not merged.
            rates.emplace(entry[L"Contract"], entry[L"Commission"]);
        }
        read.emplace(market[L"Market"].asString(), std::move(rates));
    }
    table.swap(read);
    return true;
}

}  // namespace

// Merges an answer into the chosen table: a record with a known key replaces the old one, and
// contracts the answer doesn't name keep their rates. An object answer is walked by its member
// values.
void ContractDB::StoreRateAnswer(Rates table, const Json::Value& answer)
{
    if (!answer.isArray() && !answer.isObject()) return;
    const CommonFunc& common = EnsureCommonFunc();
    Matrix::CAutoLock guard(infoLock);
    RateTable& rates = TableOf(table);
    for (const Json::Value& element : answer) {
        if (!element.isObject() || !element.isMember(L"54")) continue;
        const Json::Value key = common.MakeContractKey(element);
        // A record that names no contract could never be asked for.
        if (key.isNull()) continue;
        // The exchange text is the outer key and must equal the "54" of the contract key, which is
        // where GetRate looks. A value that is no text files the record under the empty name.
        const Json::Value& exchange = element[L"54"];
        rates[exchange.isString() ? exchange.asString() : std::wstring()][key] = element;
    }
}

// Hands back a copy made under infoLock, so the caller may keep it while the tables change. Null
// stands for a record without a key, an unknown exchange and an unknown contract alike.
Json::Value ContractDB::GetRate(Rates table, const Json::Value& record)
{
    const Json::Value key = EnsureCommonFunc().MakeContractKey(record);
    if (key.isNull()) return {};
    Matrix::CAutoLock guard(infoLock);
    const RateTable& rates = TableOf(table);
    const auto onExchange = rates.find(key[L"54"].asString());
    if (onExchange == rates.end()) return {};
    const auto found = onExchange->second.find(key);
    return found == onExchange->second.end() ? Json::Value() : found->second;
}

void ContractDB::LoadCommissionRates(const std::wstring& path, const std::wstring& tradeDate)
{
    Matrix::CAutoLock guard(infoLock);
    // Cleared before any check, so each early return below leaves an empty table and not the rates
    // of an earlier load.
    commissionRates.clear();
    commissionTradeDate = tradeDate;
    if (path.empty() || GetFileSizeByName(path) > MaxCommissionFileBytes) return;
    const Json::Value file = Utility::ReadJsonFile(path, {});
    if (!file.isObject()) return;
    // A missing date, or one that is no text, counts as empty and so matches only an empty
    // tradeDate.
    const Json::Value& fileDate = file[L"TradeDate"];
    // Rates of another trading day are never used.
    if ((fileDate.isString() ? fileDate.asString() : std::wstring()) != tradeDate) return;
    // The result can be ignored: on false the table stays as cleared above.
    ReadCommissionTable(file[L"Commissions"], commissionRates);
}

bool ContractDB::SaveCommissionRates(const std::wstring& path, const std::wstring& tradeDate)
{
    if (path.empty()) return false;
    Matrix::CAutoLock guard(infoLock);
    Json::Value file(Json::objectValue);
    file[L"TradeDate"] = tradeDate;
    // Starts as null and becomes an array with the first append, so an empty table is saved as
    // null.
    Json::Value commissions;
    for (const auto& [exchange, rates] : commissionRates) {
        Json::Value market(Json::objectValue);
        market[L"Market"] = exchange;
        Json::Value contracts;
        for (const auto& [key, record] : rates) {
            Json::Value entry(Json::objectValue);
            entry[L"Contract"] = key;
            entry[L"Commission"] = record;
            contracts.append(std::move(entry));
        }
        market[L"ContractCommissions"] = std::move(contracts);
        commissions.append(std::move(market));
    }
    file[L"Commissions"] = std::move(commissions);
    // Still under infoLock, so other users of the tables wait until the file is written.
    return Utility::WriteJsonFile(path, file, {});
}

}  // namespace Veko::Account
