// ContractDB: a broker account's contract database. It maps every contract of the account's
// contract list (the 6018 answer) to the quote data's instrument key and back, keeps the contract
// records and the commission and margin rates by contract key ({"54", "63"}, ASCII upper-cased,
// CommonFunc::MakeContractKey), and the commission table's file of the trading day.
//
// Tables: the information group (exchanges, contractInfo, commissionRates, marginRates) under
// infoLock; the mapping group (keyToInstrument, instrumentToKey, marketIDs) and the hard map
// under mappingLock. A rebuild builds its tables with no lock held and holds a lock only to swap
// them in, so readers wait at most for a swap. No operation holds both locks at once; calls into
// the quote data service are made with no lock held, except by FindContractByKey, which keeps
// mappingLock over its reverse search. The adapter is set once at construction and read without
// a lock.
//
// Kept tables: every rebuild from a list keeps a copy of the tables it made and the order of
// the list's keys, under keptLock (taken alone). A later list that gives the same keys in the
// same order is only compared with them: the kept keys are searched again, and the tables
// copied and swapped only when an instrument changed or a look-up recorded a match since. A
// rebuild given the owner's revision of its list also keeps that revision; a map-only rebuild
// under the same revision then reads no list at all.
//
// The tables in use and the kept ones share their storage (ContractMappings copies share
// chunks): keeping tables copies none, and a list that differs in a few contracts copies only
// the chunks that those change.
//
// Threads: any thread calls any operation. Both locks are re-entrant; they are taken after the
// account's own locks and nothing of the account is asked for while one is held.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "entity/kinds/ContractMappings.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Shared.h"
#include "sdk/json/value.h"
#include "sdk/matrix/CCSLock.h"
#include "sdk/quote/STKPTR.h"

namespace Veko::Account {

// A kind's own rules for mapping a contract to an instrument, asked before the quote data.
class BusinessAdapter : public virtual Utility::Shared {
public:
    // True when `out` was set to the contract's instrument.
    virtual bool MapContract(const std::wstring& exchange, const std::wstring& code, STKPTR& out) = 0;
};

// MarketID -1, empty code, Market -1, Serial -1; a key is matched when its MarketID is 0 or more.
inline STKPTR UnmatchedSTKPTR() { return STKPTR(-1, std::wstring(), -1, -1); }
inline bool IsMatchedSTKPTR(const STKPTR& instrument) { return instrument.MarketID >= 0; }

// The characters before the first decimal digit at index 1 or later; empty when there is none.
std::wstring ProductPrefix(const std::wstring& code);
// False when a's prefix is empty or the prefixes differ in length; else equal ignoring case.
bool SameProductPrefix(const std::wstring& a, const std::wstring& b);

class ContractDB {
public:
    using InstrumentsByKey = std::map<Json::Value, STKPTR>;
    using KeyToInstrument = std::map<std::wstring, InstrumentsByKey>;
    using InstrumentToKey = std::map<int, std::map<STKPTR, Json::Value>>;
    // Exchange code as received -> contract key -> rate record.
    using RateTable = std::map<std::wstring, std::map<Json::Value, Json::Value>>;
    enum class Rates { Commission, Margin };

    ContractDB() = default;
    ContractDB(const ContractDB&) = delete;
    ContractDB& operator=(const ContractDB&) = delete;

    // Set by the kinds at their construction.
    void SetBusinessAdapter(Utility::Handle<BusinessAdapter> adapter);
    // A copy of the value becomes the hard map (null or a non-object: no equivalent codes).
    void SetContractHardMap(const Json::Value& value);

    // The mapping group anew from a 6018 list (header first); with mapOnly false also the
    // exchanges and the contract records. A value that is no array changes nothing.
    void RebuildMappings(const Json::Value& list, bool mapOnly);
    // The same, and the list's keys are kept under `listRevision`, the owner's number for the
    // list it read (taken before reading it, and changed whenever the list changes).
    void RebuildMappings(const Json::Value& list, bool mapOnly, std::uint64_t listRevision);
    // A map-only rebuild over the keys kept from the last list read under `listRevision`, with
    // no list to read; false, and nothing rebuilt, when the kept keys are of another revision.
    bool RebuildKeptMappings(std::uint64_t listRevision);
    void RebuildContractInfo(const Json::Value& list);
    bool IsMarketUsed(int marketId);
    // Whether a contract on one of the market's exchanges is still unmatched: an account that
    // read its contracts before the market's tables came can match them once they have.
    bool HasUnmatchedOnMarket(int marketId);
    std::map<Json::Value, Json::Value> GetContractMap();

    // Matching. LookupSTKPTR and FindInMarkets always search the quote data.
    STKPTR LookupSTKPTR(const Json::Value& key);
    STKPTR FindInMarkets(const std::wstring& code, const std::vector<int>& markets, const Json::Value& options);
    // The codes the hard map pairs with `code` (compared exactly), upper-cased, ascending.
    std::set<std::wstring> GetEquivalentCodes(const std::wstring& code);
    // LookupSTKPTR of the key, then of the key under each equivalent code; unmatched when none.
    // Reads and writes no mapping table.
    STKPTR LookupWithEquivalents(const Json::Value& key);
    // From keyToInstrument, else by equivalent codes, else by the code without its dashes.
    STKPTR FindSTKPTR(const Json::Value& key);
    // The contract key (or with withInfo its record) of an instrument; null when none.
    Json::Value FindContractByKey(const STKPTR& instrument, bool withInfo);
    Json::Value GetContractInfo(const Json::Value& key);
    Json::Value FindContractInfo(const Json::Value& key);
    // GetContractInfo(key)[name] (null without it), the key's own record read in place.
    Json::Value ContractInfoMember(const Json::Value& key, const wchar_t* name);
    bool IsContractValid(const Json::Value& key);
    // The keys of the code on every exchange that lists it, ascending; null when none.
    Json::Value EnumContractByCode(const std::wstring& code);
    Json::Value EnumContractsOnExchanges(const std::wstring& code);

    // Rates: 6078 answers fill the commission table, 6079 answers the margin table.
    void StoreRateAnswer(Rates table, const Json::Value& answer);
    Json::Value GetRate(Rates table, const Json::Value& record);
    // The commission table from its file when the file's "TradeDate" equals tradeDate, else
    // empty; and written back. Both hold infoLock over the file's input or output.
    void LoadCommissionRates(const std::wstring& path, const std::wstring& tradeDate);
    bool SaveCommissionRates(const std::wstring& path, const std::wstring& tradeDate);
    // The date the commission table was last loaded for; empty before the first load.
    std::wstring CommissionTradeDate();

    // Copies of the tables, for the kinds' reports and the tests.
    std::set<std::wstring> GetExchanges();
    KeyToInstrument GetKeyToInstrument();
    InstrumentToKey GetInstrumentToKey();
    std::set<int> GetMarketIDs();
    RateTable GetRates(Rates table);
    Json::Value GetContractHardMap();

private:
    RateTable& TableOf(Rates table) { return table == Rates::Commission ? commissionRates : marginRates; }

    struct Lookup;
    // The mapping tables kept from the last list read, as that rebuild (or a later rebuild over
    // them that found other instruments) made them; never changed once kept. `order` gives,
    // for each contract of that list with a key, in list order, the number of its key in the
    // tables. `revision` is the owner's number of a list with these keys when `revised`.
    // `generation` names the tables (a new one at every change).
    struct KeptTables {
        std::shared_ptr<const ContractMappings> tables;
        std::shared_ptr<const std::vector<std::uint32_t>> order;
        std::uint64_t revision { 0 };
        bool revised { false };
        std::uint64_t generation { 0 };
    };

    static Json::Value KeyOf(const std::wstring& exchange, const std::wstring& code);
    STKPTR LookupTexts(const std::wstring& exchange, const std::wstring& code);
    // With listRevision null the kept tables' revision stays when the list gives their keys.
    void RebuildListMappings(const Json::Value& list, bool mapOnly, const std::uint64_t* listRevision);
    KeptTables KeptNow();
    // The map-only rebuild over kept tables: each key searched again, the tables copied and
    // kept anew only when an instrument changed.
    class KeptRebuild;
    // The same while the list's contracts give the kept keys in their order (read as the list
    // is walked); from its first contract that differs, new tables, keeping what the search
    // found for the keys before it.
    void RebuildFromListOverKept(const Json::Value& list, const KeptTables& snapshot, const std::uint64_t* listRevision);
    // The mapping group of the list's keys, from the element `from` on, with no lock held, and
    // each key's number in it, added to what `fresh` and `order` hold.
    void MapList(const Json::Value& list, Json::Value::const_iterator from, ContractMappings& fresh,
                 std::vector<std::uint32_t>& order);
    // Swaps the fresh tables in; the old ones leave `fresh` and are freed with no mapping lock
    // held. `generation` names the kept tables they equal (0: none).
    void SwapMappings(ContractMappings& fresh, std::uint64_t generation);
    // Keeps a copy of the tables, with the key order of a new list (null: the kept order
    // stays, the keys being the same) and the revision when set; its generation, 0 when the
    // generation `expected` names is no longer the kept one (with `expected` 0 it always is).
    std::uint64_t KeepMappings(const ContractMappings& tables, std::shared_ptr<const std::vector<std::uint32_t>> order,
                               const std::uint64_t* listRevision, std::uint64_t expected);
    // Valid until the lookup's next search.
    const STKPTR& LookupTextsWithEquivalents(const std::wstring& exchange, const std::wstring& code, Lookup& lookup);

    std::set<std::wstring> exchanges;
    std::map<Json::Value, Json::Value> contractInfo;
    RateTable commissionRates;
    RateTable marginRates;
    std::wstring commissionTradeDate;
    Matrix::CCSLock infoLock;
    Utility::Handle<BusinessAdapter> adapter;
    // keyToInstrument, instrumentToKey and marketIDs, in flat storage.
    ContractMappings mappings;
    Json::Value ContractHardMap;
    Matrix::CCSLock mappingLock;
    // The generation of the kept tables that `mappings` equals; 0 when it equals none, as after
    // a look-up recorded a match. Under mappingLock.
    std::uint64_t mappingsGeneration { 0 };
    // Under keptLock, taken alone: never with another of the database's locks.
    KeptTables kept;
    std::uint64_t keptGenerations { 0 };
    Matrix::CCSLock keptLock;
};

}  // namespace Veko::Account
