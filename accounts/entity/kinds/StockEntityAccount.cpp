#include "entity/kinds/StockEntityAccount.h"

#include <algorithm>
#include <cwchar>
#include <regex>

#include "entity/billing/CommonFunc.h"
#include "manager/ExchangeMgr.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/ModuleInfo.h"
#include "sdk/util/TextFormat.h"

namespace Veko::Account {

namespace {

constexpr int StockRuleLogId = 15;
constexpr const wchar_t* StockRuleLogCategory = L"ZRAccount2";
constexpr const wchar_t* StockExchangeRulePrefix = L"ExchangeCodeRule_";

std::wstring StockMemberText(const Json::Value& record, const wchar_t* name)
{
    if (!record.isObject()) return {};
    const Json::Value* member = record.find(name, name + std::wcslen(name));
    return member && member->isString() ? member->asString() : std::wstring();
}

bool StockFlagOr(const Json::Value& options, const wchar_t* name, bool fallback)
{
    if (!options.isObject() || !options.isMember(name) || !options[name].isBool()) return fallback;
    return options[name].asBool();
}

}  // namespace

StockEntityAccount::StockEntityAccount()
{
    LoadExchanges();
    LoadRuleTable(priceTickRules, PriceTickRulePath);
    LoadRuleTable(volUnitRules, VolUnitRulePath);
    hardMapDB.SetContractHardMap(GetJPathValue(ContractHardMapPath));
    EmuPushByQuery.exchange(true);
}

StockEntityAccount::~StockEntityAccount() = default;

bool StockEntityAccount::AddCodeRule(const std::wstring& name, const std::wstring& expression, const std::wstring& entry)
{
    try {
        codeRules.SetRule(name, expression);
        return true;
    } catch (const std::regex_error&) {
        if (const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">())
            log->WriteToSystemLog(StockRuleLogId, L"Stock account: a code rule does not compile, skipped", entry,
                                  StockRuleLogCategory);
        return false;
    }
}

void StockEntityAccount::LoadExchanges()
{
    Matrix::CAutoLock guard(exchangeLock);
    exchangeList.clear();
    JsonArrayToStringSet(GetJPathValue(ExchangeListPath), exchangeList);
    for (const std::wstring& exchange : exchangeList)
        for (const int market : ExchangeMgr::Instance().GetMarkets(exchange)) marketIds.insert(market);
    const Json::Value rules = GetJPathValue(ExchangeCodeRulePath);
    if (!rules.isObject()) return;
    for (const std::wstring& exchange : rules.getMemberNames()) {
        if (!rules[exchange].isString()) continue;
        const std::wstring name = StockExchangeRulePrefix + exchange;
        AddCodeRule(name, rules[exchange].asString(), L"ExchangeCodeRule " + exchange);
    }
}

void StockEntityAccount::LoadRuleTable(RuleTable& table, const wchar_t* jpath)
{
    const Json::Value rules = GetJPathValue(jpath);
    Matrix::CAutoLock guard(ruleLock);
    if (!rules.isArray()) return;
    for (Json::ArrayIndex i = 0; i < rules.size(); ++i) {
        Json::Value rule = rules[i];
        // An element that is no object has none of the members: a rule for every code of the
        // empty exchange code's group, with the default figure.
        if (!rule.isObject()) rule = Json::Value(Json::objectValue);
        const std::wstring exchange = StockMemberText(rule, L"ExchangeCode");
        const std::wstring expression = StockMemberText(rule, L"ContractCodeRule");
        if (!expression.empty()) {
            const std::wstring name = CreateGuidString();
            const std::wstring entry = std::wstring(jpath) + L"[" + std::to_wstring(i) + L"]";
            if (!AddCodeRule(name, expression, entry)) continue;
            rule[L"RegexName"] = name;
        }
        table[exchange].push_back(std::move(rule));
    }
}

void StockEntityAccount::ApplyRule(const RuleTable& table, Json::Value& info, const std::wstring& exchange,
                                   const std::wstring& code, const wchar_t* outputMember, const wchar_t* ruleMember,
                                   const Json::Value& defaultValue)
{
    Matrix::CAutoLock guard(ruleLock);
    auto group = table.find(exchange);
    if (group == table.end()) group = table.find(std::wstring());
    if (group == table.end()) return;
    for (const Json::Value& rule : group->second) {
        const bool applies = rule.isMember(L"RegexName")
                                 ? codeRules.Match(code, StockMemberText(rule, L"RegexName"))
                                 : !rule.isMember(L"ContractCodeRule");
        if (!applies) continue;
        info[outputMember] = rule.isMember(ruleMember) ? rule[ruleMember] : defaultValue;
        return;
    }
}

Json::Value StockEntityAccount::BuildContractInfo(const STKPTR& instrument, const Json::Value& record)
{
    const std::wstring exchange = StockMemberText(record, L"54");
    const std::wstring code = StockMemberText(record, L"63");
    if (exchange.empty() || code.empty()) return {};
    Json::Value info(Json::objectValue);
    ApplyRule(priceTickRules, info, exchange, code, L"245", L"PriceTick", Json::Value(0.01));
    ApplyRule(volUnitRules, info, exchange, code, L"1008", L"VolUnit", Json::Value(100));
    info[L"54"] = exchange;
    info[L"63"] = code;
    if (!IsMatchedSTKPTR(instrument)) return {};
    const auto quotes = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return {};
    const auto item = quotes->GetItemData(instrument);
    if (!item) return {};
    info[L"244"] = L"1";
    info[L"64"] = item->Name;
    return info;
}

STKPTR StockEntityAccount::FindSTKPTR(const Json::Value& key)
{
    const std::wstring exchange = StockMemberText(key, L"54");
    const std::wstring code = StockMemberText(key, L"63");
    {
        Matrix::CAutoLock guard(exchangeLock);
        if (!exchangeList.count(exchange)) return UnmatchedSTKPTR();
    }
    const std::wstring rule = StockExchangeRulePrefix + exchange;
    const std::vector<int> markets = ExchangeMgr::Instance().GetMarkets(exchange);
    if (codeRules.Match(code, rule)) return hardMapDB.FindInMarkets(code, markets, Json::Value());
    for (const std::wstring& equivalent : hardMapDB.GetEquivalentCodes(code)) {
        if (!codeRules.Match(equivalent, rule)) continue;
        STKPTR found = hardMapDB.FindInMarkets(equivalent, markets, Json::Value());
        if (IsMatchedSTKPTR(found)) return found;
    }
    return UnmatchedSTKPTR();
}

bool StockEntityAccount::ContractMatchesExchange(const STKPTR& instrument, const std::wstring& exchange)
{
    const std::vector<int> markets = ExchangeMgr::Instance().GetMarkets(exchange);
    if (std::find(markets.begin(), markets.end(), instrument.MarketID) == markets.end()) return false;
    return codeRules.Match(ToUpperAscii(instrument.VKCode), StockExchangeRulePrefix + exchange);
}

Json::Value StockEntityAccount::FindContractByKey(const STKPTR& instrument, bool withInformation)
{
    Matrix::CAutoLock guard(exchangeLock);
    if (!marketIds.count(instrument.MarketID)) return {};
    for (const std::wstring& exchange : exchangeList) {
        if (!ContractMatchesExchange(instrument, exchange)) continue;
        Json::Value key(Json::objectValue);
        key[L"54"] = exchange;
        key[L"63"] = ToUpperAscii(instrument.VKCode);
        return withInformation ? BuildContractInfo(instrument, key) : key;
    }
    return {};
}

Json::Value StockEntityAccount::GetContractInfo(const Json::Value& key) { return BuildContractInfo(FindSTKPTR(key), key); }

Json::Value StockEntityAccount::EnumContractByCode(const std::wstring& code)
{
    Json::Value keys;
    Matrix::CAutoLock guard(exchangeLock);
    for (const std::wstring& exchange : exchangeList) {
        Json::Value key(Json::objectValue);
        key[L"54"] = ToUpperAscii(exchange);
        key[L"63"] = ToUpperAscii(code);
        if (IsContractValid(key)) keys.append(key);
    }
    return keys;
}

bool StockEntityAccount::IsContractValid(const Json::Value& record)
{
    return IsMatchedSTKPTR(FindSTKPTR(EnsureCommonFunc().MakeContractKey(record)));
}

Json::Value StockEntityAccount::Invoke(const Json::Value& name, const Json::Value& argument, const Json::Value& second)
{
    if (!(name.isString() && name.asString() == L"FindSTKPTR")) return BaseEntityAccount::Invoke(name, argument, second);
    const Json::Value contract = argument.isObject() && argument.isMember(L"Contract") ? argument[L"Contract"] : Json::Value();
    if (contract.isNull()) return {};
    const STKPTR found = FindSTKPTR(EnsureCommonFunc().MakeContractKey(contract));
    return IsMatchedSTKPTR(found) ? found.ToJson() : Json::Value();
}

Json::Value StockEntityAccount::GetFeatures()
{
    Json::Value features = BaseEntityAccount::GetFeatures();
    features[L"ContractInfo"] = true;
    return features;
}

Json::Value StockEntityAccount::GetFeature(const std::wstring& name)
{
    if (name == L"ContractInfo") return Json::Value(true);
    return BaseEntityAccount::GetFeature(name);
}

void StockEntityAccount::ApplyOptions(const Json::Value& options)
{
    BaseEntityAccount::ApplyOptions(options);
    EmuPushByQuery.exchange(StockFlagOr(options, L"EmuPushByQuery", true));
    ServerHasNoPush.exchange(StockFlagOr(options, L"ServerHasNoPush", true));
    StepCompatibility.exchange(StockFlagOr(options, L"StepCompatibility", true));
}

}  // namespace Veko::Account
