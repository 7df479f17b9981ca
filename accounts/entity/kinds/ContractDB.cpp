#include "entity/kinds/ContractDB.h"

#include <utility>

#include "common/AsciiUpper.h"
#include "entity/billing/CommonFunc.h"
#include "manager/ExchangeMgr.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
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

void ContractDB::RebuildMappings(const Json::Value& list, bool mapOnly)
{
    if (!list.isArray()) return;
    KeyToInstrument keys;
    InstrumentToKey instruments;
    std::set<int> markets;
    const CommonFunc& common = EnsureCommonFunc();
    for (Json::ArrayIndex i = 1; i < list.size(); ++i) {
        const Json::Value key = common.MakeContractKey(list[i]);
        if (key.isNull()) continue;
        const STKPTR found = LookupWithEquivalents(key);
        keys[ContractDbText(key, L"54")].emplace(key, found);
        if (!IsMatchedSTKPTR(found)) continue;
        instruments[found.MarketID].emplace(found, key);
        markets.insert(found.MarketID);
    }
    {
        Matrix::CAutoLock guard(mappingLock);
        keyToInstrument.swap(keys);
        instrumentToKey.swap(instruments);
        marketIDs.swap(markets);
    }
    // The old tables go here, with no lock held.
    if (!mapOnly) RebuildContractInfo(list);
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
    return marketIDs.count(marketId) != 0;
}

std::map<Json::Value, Json::Value> ContractDB::GetContractMap()
{
    Matrix::CAutoLock guard(infoLock);
    return contractInfo;
}

STKPTR ContractDB::LookupSTKPTR(const Json::Value& key)
{
    const std::wstring exchange = ContractDbText(key, L"54");
    const std::wstring code = ContractDbText(key, L"63");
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
    STKPTR found = LookupSTKPTR(key);
    if (IsMatchedSTKPTR(found)) return found;
    for (const std::wstring& code : GetEquivalentCodes(ContractDbText(key, L"63"))) {
        found = LookupSTKPTR(ContractDbKeyWithCode(key, code));
        if (IsMatchedSTKPTR(found)) return found;
    }
    return UnmatchedSTKPTR();
}

STKPTR ContractDB::FindSTKPTR(const Json::Value& key)
{
    if (!key.isObject()) return UnmatchedSTKPTR();
    const std::wstring exchange = ContractDbText(key, L"54");
    {
        Matrix::CAutoLock guard(mappingLock);
        const auto onExchange = keyToInstrument.find(exchange);
        if (onExchange != keyToInstrument.end()) {
            const auto entry = onExchange->second.find(key);
            if (entry != onExchange->second.end() && IsMatchedSTKPTR(entry->second)) return entry->second;
        }
    }
    const std::wstring code = ContractDbText(key, L"63");
    for (const std::wstring& equivalent : GetEquivalentCodes(code)) {
        const STKPTR found = LookupSTKPTR(ContractDbKeyWithCode(key, equivalent));
        if (IsMatchedSTKPTR(found)) return found;
    }
    if (code.find(L'-') == std::wstring::npos) return UnmatchedSTKPTR();
    const STKPTR found = LookupSTKPTR(ContractDbKeyWithCode(key, ContractDbWithoutDashes(code)));
    if (!IsMatchedSTKPTR(found)) return UnmatchedSTKPTR();
    Matrix::CAutoLock guard(mappingLock);
    keyToInstrument[exchange].emplace(key, found);
    instrumentToKey[found.MarketID].emplace(found, key);
    return found;
}

Json::Value ContractDB::FindContractByKey(const STKPTR& instrument, bool withInfo)
{
    if (instrument.MarketID < 0) return {};
    // Asked before the mapping lock: the exchange table has a lock of its own.
    const std::set<std::wstring> exchangesOfMarket = ExchangeMgr::Instance().GetExchangesOfMarket(instrument.MarketID);
    Json::Value key;
    {
        Matrix::CAutoLock guard(mappingLock);
        auto& ofMarket = instrumentToKey[instrument.MarketID];
        const auto known = ofMarket.find(instrument);
        if (known != ofMarket.end()) {
            key = known->second;
        } else {
            for (const std::wstring& exchange : exchangesOfMarket) {
                const auto onExchange = keyToInstrument.find(exchange);
                if (onExchange == keyToInstrument.end()) continue;
                for (auto& [candidate, mapped] : onExchange->second) {
                    if (IsMatchedSTKPTR(mapped)) continue;
                    const std::wstring code = ContractDbText(candidate, L"63");
                    if (code.find(L'-') == std::wstring::npos || !SameProductPrefix(instrument.VKCode, code)) continue;
                    const STKPTR found = LookupSTKPTR(ContractDbKeyWithCode(candidate, ContractDbWithoutDashes(code)));
                    if (found.MarketID != instrument.MarketID || CompareStockCode(found.VKCode, instrument.VKCode) != 0)
                        continue;
                    key = candidate;
                    ofMarket.emplace(instrument, candidate);
                    mapped = instrument;
                    break;
                }
                if (!key.isNull()) break;
            }
            if (ofMarket.empty()) instrumentToKey.erase(instrument.MarketID);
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
    Matrix::CAutoLock guard(mappingLock);
    return keyToInstrument;
}

ContractDB::InstrumentToKey ContractDB::GetInstrumentToKey()
{
    Matrix::CAutoLock guard(mappingLock);
    return instrumentToKey;
}

std::set<int> ContractDB::GetMarketIDs()
{
    Matrix::CAutoLock guard(mappingLock);
    return marketIDs;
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
