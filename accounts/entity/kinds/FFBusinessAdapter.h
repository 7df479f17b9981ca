// FFBusinessAdapter: the foreign-futures kind's translation of broker contract codes into the
// quote data's codes, tried by the contract database before its own search.
//   HKEX  P2412 -> P + month letter + 4, then P + month letter + 24 (product renamed first);
//   CME   CME+ES+ESZ4 -> ES + 4 + 12 (a one-digit year with the short-code options);
//   other AB2409 -> renamed product + 2409, then AB2409 itself.
// Codes shorter than the four-character tail get no match here.
//
// Threads: MapContract runs on the threads that look contracts up; adapterLock guards the three
// tables, which are read under it while the searches are planned and searched after it is left.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "entity/kinds/ContractDB.h"
#include "sdk/json/value.h"
#include "sdk/matrix/CCSLock.h"

namespace Veko::Account {

class FFBusinessAdapter : public BusinessAdapter {
public:
    static constexpr const wchar_t* ProductMapPath = L"jpath://KRLP/Veko/Trade/ForFur/ProductMap";
    static constexpr const wchar_t* MonthMapPath = L"jpath://KRLP/Veko/Trade/ForFur/MonthMap";

    // One search of the quote data: a code and the options it is searched with (null or the
    // short-code options).
    struct Search {
        std::wstring code;
        Json::Value options;
    };

    // Reads both maps from the shared data tree. The searches go through the database, which
    // owns the adapter and so outlives it.
    explicit FFBusinessAdapter(ContractDB& database);
    // Takes the maps as given (anything but an object maps nothing).
    FFBusinessAdapter(ContractDB& database, const Json::Value& productMap, const Json::Value& monthMap);
    ~FFBusinessAdapter() override;

    bool MapContract(const std::wstring& exchange, const std::wstring& code, STKPTR& out) override;
    // The searches MapContract makes for the code, in order, until one finds the instrument.
    std::vector<Search> PlanSearches(const std::wstring& exchange, const std::wstring& code);

private:
    void LoadTables(const Json::Value& productMap, const Json::Value& monthMap);
    std::wstring MapThrough(const Json::Value& table, const std::wstring& text) const;
    // False when the code does not split into three parts; the other exchanges' rule follows.
    bool PlanCmeSearch(const std::wstring& code, std::vector<Search>& searches);
    void PlanHkexSearches(const std::wstring& code, std::vector<Search>& searches);
    void PlanOtherSearches(const std::wstring& code, std::vector<Search>& searches);

    ContractDB& database;
    Json::Value monthMap;
    Json::Value productMap;
    Json::Value monthLetters { Json::objectValue };
    Matrix::CCSLock adapterLock;
    // The compiled "CME+product+contract" pattern; <regex> stays out of this header.
    struct Pattern;
    std::unique_ptr<Pattern> cmeCodePattern;
};

}  // namespace Veko::Account
