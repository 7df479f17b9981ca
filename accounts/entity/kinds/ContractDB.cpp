#include "entity/kinds/ContractDB.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "common/AsciiUpper.h"
#include "entity/billing/CommonFunc.h"
#include "manager/ExchangeMgr.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/value_text.h"
#include "sdk/util/JsonMerge.h"

namespace Veko::Account {

namespace {

// The member's text; empty when the value is no object or the member is no text.
std::wstring ContractDbText(const Json::Value& record, const wchar_t* name)
{
    if (!record.isObject()) return {};
    const Json::Value& member = record[name];
    return member.isString() ? member.asString() : std::wstring();
}

Json::Value ContractDbKeyWithCode(const Json::Value& key, const std::wstring& code)
{
    Json::Value copy = key;
    copy[L"63"] = code;
    return copy;
}

std::wstring ContractDbWithoutDashes(const std::wstring& code)
{
    std::wstring joined;
    joined.reserve(code.size());
    for (const wchar_t c : code)
        if (c != L'-') joined.push_back(c);
    return joined;
}

const STKPTR& ContractDbUnmatched()
{
    static const STKPTR unmatched = UnmatchedSTKPTR();
    return unmatched;
}

bool ContractDbIsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool ContractDbEqualIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() && AsciiUpper(a) == AsciiUpper(b);
}

// The exchange whose codes may be short: the quote data try its short forms too.
Json::Value ContractDbSearchOptions(const std::wstring& exchange)
{
    if (exchange != L"CZCE") return {};
    Json::Value options(Json::objectValue);
    options[L"ShortCodeProbably"] = true;
    Json::Value types(Json::arrayValue);
    types.append(1);
    options[L"ShortCodeMapType"] = std::move(types);
    return options;
}

// Each element from `from` up to `end` in index order until `each` answers false; the element
// where it did, else `end`. The records lie apart in memory, each a chain of blocks (element,
// members): the walk fetches an element far ahead and the members of a nearer one, whose
// element arrived by then, so that asking for the members waits for no block.
template <typename Each>
Json::Value::const_iterator ContractDbPrefetchingWalk(Json::Value::const_iterator from, Json::Value::const_iterator end,
                                                      Each&& each)
{
    constexpr int membersAhead = 6;
    constexpr int elementsAhead = 2 * membersAhead;
    auto far = from;
    auto near = far;
    // Iterators compare out of line: only `far` is tested for the end, until it reaches it;
    // the others are counted. `fetched` is the elements from `near` up to `far`.
    std::size_t stepped = 0;
    int fetched = 0;
    bool farAtEnd = far == end;
    const auto step = [&] {
        if (farAtEnd) return;
        __builtin_prefetch(&*far++);
        ++stepped;
        ++fetched;
        farAtEnd = far == end;
    };
    const auto members = [&] {
        Json::PrefetchMembers(*near++);
        --fetched;
    };
    for (int i = 0; i < elementsAhead; ++i) step();
    for (int i = 0; i < membersAhead && fetched > 0; ++i) members();
    auto at = from;
    for (std::size_t walked = 0;; ++walked, ++at) {
        step();
        if (walked == stepped) return end;
        if (fetched > (farAtEnd ? 0 : elementsAhead - membersAhead)) members();
        if (!each(*at)) return at;
    }
}

}  // namespace

std::wstring ProductPrefix(const std::wstring& code)
{
    for (std::size_t i = 1; i < code.size(); ++i)
        if (ContractDbIsDigit(code[i])) return code.substr(0, i);
    return {};
}

bool SameProductPrefix(const std::wstring& a, const std::wstring& b)
{
    const std::wstring first = ProductPrefix(a);
    if (first.empty()) return false;
    return ContractDbEqualIgnoringCase(first, ProductPrefix(b));
}

void ContractDB::SetBusinessAdapter(Utility::Handle<BusinessAdapter> newAdapter) { adapter = std::move(newAdapter); }

void ContractDB::SetContractHardMap(const Json::Value& value)
{
    Json::Value copy = value;
    Matrix::CAutoLock guard(mappingLock);
    std::swap(ContractHardMap, copy);
}

// What one rebuild asks once: the quote data service, and each exchange's markets and search
// options (a list comes in runs of one exchange, so the last exchange asked is tried first).
// It keeps what it found, so a rebuild copies an instrument once, into its table.
struct ContractDB::Lookup {
    struct OfExchange {
        std::wstring exchange;
        std::vector<int> markets;
        Json::Value options;
    };

    explicit Lookup(BusinessAdapter* kindAdapter) : adapter(kindAdapter) {}

    // The instrument of the code on the exchange, valid until the next search; unmatched when none.
    const STKPTR& Search(const std::wstring& exchange, const std::wstring& code)
    {
        if (adapter) {
            mapped = UnmatchedSTKPTR();
            if (adapter->MapContract(exchange, code, mapped)) return mapped;
        }
        if (!quotes) return ContractDbUnmatched();
        const OfExchange& known = Of(exchange);
        for (const int market : known.markets)
            if ((hit = quotes->FindStock(market, code, known.options))) return *hit;
        return ContractDbUnmatched();
    }

private:
    const OfExchange& Of(const std::wstring& exchange)
    {
        // A few exchanges of a few characters: compared in line.
        const auto same = [&exchange](const std::wstring& known) {
            if (known.size() != exchange.size()) return false;
            for (std::size_t i = 0; i < known.size(); ++i)
                if (known[i] != exchange[i]) return false;
            return true;
        };
        if (last < exchanges.size() && same(exchanges[last].exchange)) return exchanges[last];
        for (last = 0; last < exchanges.size(); ++last)
            if (same(exchanges[last].exchange)) return exchanges[last];
        exchanges.push_back({ exchange, ExchangeMgr::Instance().GetMarkets(exchange), ContractDbSearchOptions(exchange) });
        return exchanges[last];
    }

    BusinessAdapter* adapter;
    Utility::Handle<Interface::BaseQuoteDataSvcI> quotes {
        Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">()
    };
    std::vector<OfExchange> exchanges;
    std::size_t last { 0 };
    std::shared_ptr<STKPTR> hit;
    STKPTR mapped;
};

Json::Value ContractDB::KeyOf(const std::wstring& exchange, const std::wstring& code)
{
    Json::Value key(Json::objectValue);
    key[L"54"] = exchange;
    key[L"63"] = code;
    return key;
}

void ContractDB::RebuildMappings(const Json::Value& list, bool mapOnly) { RebuildListMappings(list, mapOnly, nullptr); }

void ContractDB::RebuildMappings(const Json::Value& list, bool mapOnly, std::uint64_t listRevision)
{
    RebuildListMappings(list, mapOnly, &listRevision);
}

void ContractDB::RebuildListMappings(const Json::Value& list, bool mapOnly, const std::uint64_t* listRevision)
{
    if (!list.isArray()) return;
    KeptTables snapshot = KeptNow();
    // A list that gives the kept keys in their order makes the tables a rebuild over them makes.
    if (snapshot.tables) {
        RebuildFromListOverKept(list, snapshot, listRevision);
    } else {
        ContractMappings fresh;
        fresh.Reserve(list.size());
        auto order = std::make_shared<std::vector<std::uint32_t>>();
        MapList(list, list.begin(), fresh, *order);
        SwapMappings(fresh, KeepMappings(fresh, std::move(order), listRevision, 0));
    }
    if (!mapOnly) RebuildContractInfo(list);
}

ContractDB::KeptTables ContractDB::KeptNow()
{
    Matrix::CAutoLock guard(keptLock);
    return kept;
}

// Mostly every contract finds its instrument of the last rebuild again: then the kept tables
// hold already what the rebuild would enter, and are copied only from the first contract that
// found another.
class ContractDB::KeptRebuild {
public:
    KeptRebuild(ContractDB& db, const KeptTables& snapshot) : db(db), snapshot(snapshot), kept(*snapshot.tables) {}

    // The key searched again; keys in their order.
    void Visit(std::size_t number)
    {
        code.assign(kept.KeyAt(number).code);
        const STKPTR& found = db.LookupTextsWithEquivalents(kept.ExchangeAt(number), code, lookup);
        if (!changed) {
            if (kept.HoldsInstrument(number, found)) return;
            fresh = kept;
            fresh.ForgetInstruments(number);
            changed = true;
        }
        if (fresh.HoldsInstrument(number, found))
            fresh.RefileInstrument(number);
        else
            fresh.SetInstrument(number, found);
    }

    // The kept tables with what the search found for the keys visited.
    ContractMappings Found()
    {
        if (!changed) fresh = kept;
        return std::move(fresh);
    }

    // After every key: the tables swapped in and kept when they changed, the kept ones swapped
    // in unless in use already; `listRevision`, when set, becomes theirs.
    void Finish(const std::uint64_t* listRevision)
    {
        if (changed) {
            if (fresh.TextsOutgrown()) fresh = fresh.Compacted();
            db.SwapMappings(fresh, db.KeepMappings(fresh, nullptr, listRevision, snapshot.generation));
            return;
        }
        {
            Matrix::CAutoLock guard(db.keptLock);
            if (listRevision && db.kept.generation == snapshot.generation) {
                db.kept.revision = *listRevision;
                db.kept.revised = true;
            }
        }
        {
            // The tables in use are these already, with nothing recorded since.
            Matrix::CAutoLock guard(db.mappingLock);
            if (db.mappingsGeneration == snapshot.generation) return;
        }
        fresh = kept;
        db.SwapMappings(fresh, snapshot.generation);
    }

private:
    ContractDB& db;
    const KeptTables& snapshot;
    const ContractMappings& kept;
    Lookup lookup { db.adapter.get() };
    std::wstring code;
    ContractMappings fresh;
    bool changed { false };
};

bool ContractDB::RebuildKeptMappings(std::uint64_t listRevision)
{
    KeptTables snapshot = KeptNow();
    if (!snapshot.tables || !snapshot.revised || snapshot.revision != listRevision) return false;
    {
        KeptRebuild rebuild(*this, snapshot);
        for (std::size_t number = 0; number < snapshot.tables->Size(); ++number) rebuild.Visit(number);
        rebuild.Finish(&listRevision);
    }
    return true;
}

void ContractDB::RebuildFromListOverKept(const Json::Value& list, const KeptTables& snapshot,
                                         const std::uint64_t* listRevision)
{
    const CommonFunc& common = EnsureCommonFunc();
    const ContractMappings& tables = *snapshot.tables;
    const std::vector<std::uint32_t>& order = *snapshot.order;
    KeptRebuild rebuild(*this, snapshot);
    std::wstring scratch;
    std::size_t given = 0, visited = 0;
    const Json::Value* const header = &list[Json::ArrayIndex(0)];
    const auto differing = ContractDbPrefetchingWalk(list.begin(), list.end(), [&](const Json::Value& element) {
        if (&element == header) return true;
        if (given < order.size()) {
            const std::uint32_t number = order[given];
            const ContractMappings::Key key = tables.KeyAt(number);
            switch (common.MatchContractKey(element, key.exchange, key.code, scratch)) {
            case CommonFunc::KeyMatch::None:
                return true;
            case CommonFunc::KeyMatch::Same:
                ++given;
                // A key's first contract in the list searches it; its duplicates search nothing.
                if (number == visited) rebuild.Visit(visited++);
                return true;
            case CommonFunc::KeyMatch::Other:
                break;
            }
        } else if (!common.MakeContractKeyTexts(element, scratch, scratch)) {
            return true;
        }
        return false;
    });
    if (differing == list.end() && given == order.size()) {
        rebuild.Finish(listRevision);
        return;
    }
    // Another list: the keys it gave as before are the kept tables' first ones, numbered in the
    // order they came (a key's first contract takes the next number), so its tables are those
    // keys with what their search found, then its contracts from the first that differs.
    ContractMappings fresh = rebuild.Found();
    fresh.KeepFirst(visited, list.size());
    auto freshOrder = std::make_shared<std::vector<std::uint32_t>>();
    freshOrder->reserve(list.size());
    freshOrder->assign(order.begin(), order.begin() + std::ptrdiff_t(given));
    if (differing != list.end()) MapList(list, differing, fresh, *freshOrder);
    if (fresh.TextsOutgrown()) fresh = fresh.Compacted();
    SwapMappings(fresh, KeepMappings(fresh, std::move(freshOrder), listRevision, 0));
}

std::uint64_t ContractDB::KeepMappings(const ContractMappings& tables, std::shared_ptr<const std::vector<std::uint32_t>> order,
                                       const std::uint64_t* listRevision, std::uint64_t expected)
{
    // The copy shares the tables' storage: the tables in use and those kept are one until a
    // look-up records a match in those in use.
    std::shared_ptr<const ContractMappings> copy = std::make_shared<const ContractMappings>(tables);
    std::uint64_t generation = 0;
    {
        Matrix::CAutoLock guard(keptLock);
        if (expected == 0 || kept.generation == expected) {
            kept.tables.swap(copy);
            if (order) kept.order = std::move(order);
            // New keys belong to no list revision until one is given; keys found anew keep theirs.
            if (listRevision) {
                kept.revision = *listRevision;
                kept.revised = true;
            } else if (expected == 0) {
                kept.revised = false;
            }
            generation = kept.generation = ++keptGenerations;
        }
    }
    // The kept tables replaced are let go after keptLock, as `copy` leaves.
    return generation;
}

void ContractDB::MapList(const Json::Value& list, Json::Value::const_iterator from, ContractMappings& fresh,
                         std::vector<std::uint32_t>& order)
{
    order.reserve(list.size());
    const CommonFunc& common = EnsureCommonFunc();
    Lookup lookup(adapter.get());
    std::wstring exchange, code;
    // In index order, without element 0, the answer header (an array may lack it: then the
    // null stand-in is no element).
    const Json::Value* const header = &list[Json::ArrayIndex(0)];
    ContractDbPrefetchingWalk(from, list.end(), [&](const Json::Value& element) {
        if (&element == header || !common.MakeContractKeyTexts(element, exchange, code)) return true;
        // The first element of a duplicated contract keeps its mapping.
        order.push_back(fresh.EnterContract(exchange, code, LookupTextsWithEquivalents(exchange, code, lookup)));
        return true;
    });
}

void ContractDB::SwapMappings(ContractMappings& fresh, std::uint64_t generation)
{
    {
        Matrix::CAutoLock guard(mappingLock);
        mappings.Swap(fresh);
        mappingsGeneration = generation;
    }
    // The old tables are freed with no lock held.
    fresh = ContractMappings();
}

void ContractDB::RebuildContractInfo(const Json::Value& list)
{
    if (!list.isArray()) return;
    std::set<std::wstring> names;
    std::map<Json::Value, Json::Value> records;
    const CommonFunc& common = EnsureCommonFunc();
    for (Json::ArrayIndex i = 1; i < list.size(); ++i) {
        const Json::Value& element = list[i];
        const Json::Value key = common.MakeContractKey(element);
        const std::wstring exchange = ContractDbText(key, L"54");
        names.insert(exchange);
        if (key.isNull()) continue;
        Json::Value& record = records[key];
        record = element;
        Json::Value commission;
        {
            Matrix::CAutoLock guard(infoLock);
            const auto rates = commissionRates.find(exchange);
            if (rates != commissionRates.end()) {
                const auto rate = rates->second.find(key);
                if (rate != rates->second.end()) commission = rate->second;
            }
        }
        if (!commission.isNull()) record = MergeJsonWithOptions(record, commission, {});
    }
    Matrix::CAutoLock guard(infoLock);
    exchanges.swap(names);
    contractInfo.swap(records);
}

bool ContractDB::IsMarketUsed(int marketId)
{
    Matrix::CAutoLock guard(mappingLock);
    return mappings.IsMarketUsed(marketId);
}

bool ContractDB::HasUnmatchedOnMarket(int marketId)
{
    // Asked before the mapping lock: the exchange table has a lock of its own.
    const std::set<std::wstring> exchanges = ExchangeMgr::Instance().GetExchangesOfMarket(marketId);
    if (exchanges.empty()) return false;
    bool unmatched = false;
    Matrix::CAutoLock guard(mappingLock);
    mappings.ForEachContract([&](const ContractMappings::Key& key, const STKPTR& instrument) {
        if (!unmatched && !IsMatchedSTKPTR(instrument)) unmatched = exchanges.count(std::wstring(key.exchange)) > 0;
    });
    return unmatched;
}

std::map<Json::Value, Json::Value> ContractDB::GetContractMap()
{
    Matrix::CAutoLock guard(infoLock);
    return contractInfo;
}

STKPTR ContractDB::LookupSTKPTR(const Json::Value& key)
{
    return LookupTexts(ContractDbText(key, L"54"), ContractDbText(key, L"63"));
}

STKPTR ContractDB::LookupTexts(const std::wstring& exchange, const std::wstring& code)
{
    if (adapter) {
        STKPTR mapped = UnmatchedSTKPTR();
        if (adapter->MapContract(exchange, code, mapped)) return mapped;
    }
    return FindInMarkets(code, ExchangeMgr::Instance().GetMarkets(exchange), ContractDbSearchOptions(exchange));
}

STKPTR ContractDB::FindInMarkets(const std::wstring& code, const std::vector<int>& markets, const Json::Value& options)
{
    if (markets.empty()) return UnmatchedSTKPTR();
    const auto quotes = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return UnmatchedSTKPTR();
    for (const int market : markets)
        if (const auto found = quotes->FindStock(market, code, options)) return *found;
    return UnmatchedSTKPTR();
}

std::set<std::wstring> ContractDB::GetEquivalentCodes(const std::wstring& code)
{
    std::set<std::wstring> codes;
    Matrix::CAutoLock guard(mappingLock);
    if (!ContractHardMap.isObject()) return codes;
    for (const std::wstring& name : ContractHardMap.getMemberNames()) {
        const std::wstring first = AsciiUpper(name);
        const Json::Value& value = std::as_const(ContractHardMap)[name];
        const std::wstring second = value.isString() ? AsciiUpper(value.asString()) : std::wstring();
        if (first == code && !second.empty())
            codes.insert(second);
        else if (second == code)
            codes.insert(first);
    }
    return codes;
}

STKPTR ContractDB::LookupWithEquivalents(const Json::Value& key)
{
    Lookup lookup(adapter.get());
    return LookupTextsWithEquivalents(ContractDbText(key, L"54"), ContractDbText(key, L"63"), lookup);
}

const STKPTR& ContractDB::LookupTextsWithEquivalents(const std::wstring& exchange, const std::wstring& code, Lookup& lookup)
{
    const STKPTR& found = lookup.Search(exchange, code);
    if (IsMatchedSTKPTR(found)) return found;
    for (const std::wstring& equivalent : GetEquivalentCodes(code)) {
        const STKPTR& other = lookup.Search(exchange, equivalent);
        if (IsMatchedSTKPTR(other)) return other;
    }
    return ContractDbUnmatched();
}

STKPTR ContractDB::FindSTKPTR(const Json::Value& key)
{
    if (!key.isObject()) return UnmatchedSTKPTR();
    const std::wstring exchange = ContractDbText(key, L"54");
    const std::wstring code = ContractDbText(key, L"63");
    {
        STKPTR known;
        Matrix::CAutoLock guard(mappingLock);
        if (mappings.FindInstrument(exchange, code, known) && IsMatchedSTKPTR(known)) return known;
    }
    for (const std::wstring& equivalent : GetEquivalentCodes(code)) {
        const STKPTR found = LookupTexts(exchange, equivalent);
        if (IsMatchedSTKPTR(found)) return found;
    }
    if (code.find(L'-') == std::wstring::npos) return UnmatchedSTKPTR();
    const STKPTR found = LookupTexts(exchange, ContractDbWithoutDashes(code));
    if (!IsMatchedSTKPTR(found)) return UnmatchedSTKPTR();
    Matrix::CAutoLock guard(mappingLock);
    mappings.RecordMatch(exchange, code, found);
    mappingsGeneration = 0;
    return found;
}

Json::Value ContractDB::FindContractByKey(const STKPTR& instrument, bool withInfo)
{
    if (instrument.MarketID < 0) return {};
    // Asked before the mapping lock: the exchange table has a lock of its own.
    const std::set<std::wstring> exchangesOfMarket = ExchangeMgr::Instance().GetExchangesOfMarket(instrument.MarketID);
    Json::Value key;
    {
        std::wstring exchange, code;
        Matrix::CAutoLock guard(mappingLock);
        if (mappings.FindKey(instrument, exchange, code)) key = KeyOf(exchange, code);
        const auto sameInstrument = [&](const std::wstring& onExchange, const std::wstring& dashed) {
            if (!SameProductPrefix(instrument.VKCode, dashed)) return false;
            const STKPTR found = LookupTexts(onExchange, ContractDbWithoutDashes(dashed));
            return found.MarketID == instrument.MarketID && CompareStockCode(found.VKCode, instrument.VKCode) == 0;
        };
        for (auto onExchange = exchangesOfMarket.begin(); key.isNull() && onExchange != exchangesOfMarket.end(); ++onExchange) {
            const auto matches = [&](const std::wstring& dashed) { return sameInstrument(*onExchange, dashed); };
            if (!mappings.MatchDashedOnExchange(*onExchange, instrument, matches, code)) continue;
            key = KeyOf(*onExchange, code);
            mappingsGeneration = 0;
        }
    }
    if (!withInfo || key.isNull()) return key;
    return GetContractInfo(key);
}

Json::Value ContractDB::FindContractInfo(const Json::Value& key)
{
    Matrix::CAutoLock guard(infoLock);
    const auto found = contractInfo.find(key);
    return found == contractInfo.end() ? Json::Value() : found->second;
}

Json::Value ContractDB::GetContractInfo(const Json::Value& key)
{
    Json::Value info = FindContractInfo(key);
    if (!info.isNull() || !key.isObject()) return info;
    for (const std::wstring& code : GetEquivalentCodes(ContractDbText(key, L"63"))) {
        info = FindContractInfo(ContractDbKeyWithCode(key, code));
        if (!info.isNull()) return info;
    }
    return {};
}

Json::Value ContractDB::ContractInfoMember(const Json::Value& key, const wchar_t* name)
{
    {
        Matrix::CAutoLock guard(infoLock);
        const auto found = contractInfo.find(key);
        if (found != contractInfo.end() && !found->second.isNull())
            return found->second.isObject() ? std::as_const(found->second)[name] : Json::Value();
    }
    // An equivalent code's record: rare, made as GetContractInfo makes it.
    const Json::Value info = GetContractInfo(key);
    return info.isObject() ? info[name] : Json::Value();
}

bool ContractDB::IsContractValid(const Json::Value& key)
{
    if (!key.isObject()) return false;
    {
        Matrix::CAutoLock guard(infoLock);
        if (contractInfo.count(key) != 0) return true;
    }
    for (const std::wstring& code : GetEquivalentCodes(ContractDbText(key, L"63"))) {
        const Json::Value other = ContractDbKeyWithCode(key, code);
        Matrix::CAutoLock guard(infoLock);
        if (contractInfo.count(other) != 0) return true;
    }
    return false;
}

Json::Value ContractDB::EnumContractsOnExchanges(const std::wstring& code)
{
    Json::Value keys(Json::arrayValue);
    const std::wstring upperCode = AsciiUpper(code);
    Matrix::CAutoLock guard(infoLock);
    for (const std::wstring& exchange : exchanges) {
        Json::Value key(Json::objectValue);
        key[L"54"] = AsciiUpper(exchange);
        key[L"63"] = upperCode;
        if (contractInfo.count(key) != 0) keys.append(std::move(key));
    }
    return keys.empty() ? Json::Value() : keys;
}

Json::Value ContractDB::EnumContractByCode(const std::wstring& code)
{
    Json::Value keys = EnumContractsOnExchanges(code);
    if (!keys.isNull()) return keys;
    for (const std::wstring& equivalent : GetEquivalentCodes(code)) {
        keys = EnumContractsOnExchanges(equivalent);
        if (!keys.isNull()) return keys;
    }
    return {};
}

std::wstring ContractDB::CommissionTradeDate()
{
    Matrix::CAutoLock guard(infoLock);
    return commissionTradeDate;
}

std::set<std::wstring> ContractDB::GetExchanges()
{
    Matrix::CAutoLock guard(infoLock);
    return exchanges;
}

ContractDB::KeyToInstrument ContractDB::GetKeyToInstrument()
{
    KeyToInstrument copy;
    Matrix::CAutoLock guard(mappingLock);
    mappings.ForEachContract([&copy](const ContractMappings::Key& key, const STKPTR& instrument) {
        const std::wstring exchange(key.exchange);
        copy[exchange].emplace(KeyOf(exchange, std::wstring(key.code)), instrument);
    });
    return copy;
}

ContractDB::InstrumentToKey ContractDB::GetInstrumentToKey()
{
    InstrumentToKey copy;
    Matrix::CAutoLock guard(mappingLock);
    mappings.ForEachInstrument([&copy](const STKPTR& instrument, const ContractMappings::Key& key) {
        copy[instrument.MarketID].emplace(instrument, KeyOf(std::wstring(key.exchange), std::wstring(key.code)));
    });
    return copy;
}

std::set<int> ContractDB::GetMarketIDs()
{
    Matrix::CAutoLock guard(mappingLock);
    return std::set<int>(mappings.MarketIDs().begin(), mappings.MarketIDs().end());
}

ContractDB::RateTable ContractDB::GetRates(Rates table)
{
    Matrix::CAutoLock guard(infoLock);
    return TableOf(table);
}

Json::Value ContractDB::GetContractHardMap()
{
    Matrix::CAutoLock guard(mappingLock);
    return ContractHardMap;
}

}  // namespace Veko::Account
