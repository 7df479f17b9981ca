// StockEntityAccount: the securities kind. It keeps no contract list: contracts resolve on
// demand from rule tables read once from the shared data tree at construction, namely the
// exchanges the account trades ("ExchangeList"), one expression per exchange over its codes
// ("ExchangeCodeRule"), price ticks and volume units by exchange and code pattern, and pairs of
// equivalent codes ("ContractHardMap", kept in a contract database of its own whose contract
// tables stay empty). Instruments are found by code in the exchange's markets.
//
// Threads: any thread calls the hooks. exchangeLock guards exchangeList and marketIds, ruleLock
// the two rule tables; both are filled in the constructor and only read afterwards. Lock order:
// exchangeLock, then ruleLock, then the rule set's, the exchange manager's and the hard map's
// locks; none of these calls back into the account.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "entity/BaseEntityAccount.h"
#include "entity/kinds/ContractDB.h"
#include "manager/CodeRuleSet.h"

namespace Veko::Account {

class StockEntityAccount : public BaseEntityAccount {
public:
    static constexpr const wchar_t* ExchangeListPath = L"jpath://KRLP/Veko/Trade/Stock/ExchangeList";
    static constexpr const wchar_t* ExchangeCodeRulePath = L"jpath://KRLP/Veko/Trade/Stock/ExchangeCodeRule";
    static constexpr const wchar_t* PriceTickRulePath = L"jpath://KRLP/Veko/Trade/Stock/PriceTickRule";
    static constexpr const wchar_t* VolUnitRulePath = L"jpath://KRLP/Veko/Trade/Stock/VolUnitRule";
    static constexpr const wchar_t* ContractHardMapPath = L"jpath://KRLP/Veko/Trade/Stock/ContractHardMap";

    StockEntityAccount();
    ~StockEntityAccount() override;

    // EntityAccountI.
    std::map<Json::Value, Json::Value> GetContractMap() override { return {}; }
    // "FindSTKPTR" {"Contract": record}: the instrument as JSON, null when unmatched.
    Json::Value Invoke(const Json::Value& name, const Json::Value& argument, const Json::Value& second) override;
    Json::Value GetFeatures() override;
    Json::Value GetFeature(const std::wstring& name) override;
    bool IsContractValid(const Json::Value& contractKey) override;

    // The contract hooks.
    STKPTR FindSTKPTR(const Json::Value& contractKey) override;
    Json::Value FindContractByKey(const STKPTR& instrument, bool withInformation) override;
    Json::Value GetContractInfo(const Json::Value& contractKey) override;
    Json::Value EnumContractByCode(const std::wstring& code) override;
    // The base options, then EmuPushByQuery, ServerHasNoPush and StepCompatibility, true unless
    // the options give them as false.
    void ApplyOptions(const Json::Value& options) override;

    // {"245" tick, "1008" unit, "54", "63", "244" "1", "64" name} for a record's exchange and
    // code; null for an instrument the quote data do not know.
    Json::Value BuildContractInfo(const STKPTR& instrument, const Json::Value& record);

private:
    using RuleTable = std::map<std::wstring, std::vector<Json::Value>>;

    void LoadExchanges();
    void LoadRuleTable(RuleTable& table, const wchar_t* jpath);
    // Compiles the expression under the name; an expression that does not compile is logged by
    // its entry's name and skipped, so that one bad rule never keeps the account from being made.
    bool AddCodeRule(const std::wstring& name, const std::wstring& expression, const std::wstring& entry);
    bool ContractMatchesExchange(const STKPTR& instrument, const std::wstring& exchange);
    void ApplyRule(const RuleTable& table, Json::Value& info, const std::wstring& exchange, const std::wstring& code,
                   const wchar_t* outputMember, const wchar_t* ruleMember, const Json::Value& defaultValue);

    std::set<std::wstring> exchangeList;
    std::set<std::int32_t> marketIds;
    Matrix::CCSLock exchangeLock;
    ContractDB hardMapDB;
    CodeRuleSet codeRules;
    RuleTable priceTickRules;
    RuleTable volUnitRules;
    Matrix::CCSLock ruleLock;
};

}  // namespace Veko::Account
