/*
 * Finds the ContractDB entry for a broker's exchange and contract code. PlanSearches rewrites the
 * code by the exchange's rule, using the product and month tables, into an ordered list of
 * candidate codes; MapContract tries them in the exchange's markets and stops at the first hit.
 * The tables are read and replaced under adapterLock, which is released before the database is
 * searched.
 */
#include "entity/kinds/FFBusinessAdapter.h"

#include <cwctype>
#include <regex>

#include "manager/ExchangeMgr.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/TextSplit.h"

namespace Veko::Account {

namespace {

// The four characters of a year and a month at the end of a broker code.
constexpr std::size_t FFTailChars = 4;

// Values are read as text: a string as it stands, an integer in decimal; anything else maps nothing.
bool FFValueText(const Json::Value& value, std::wstring& text)
{
    if (value.isString()) {
        text = value.asString();
        return true;
    }
    if (value.isInt64()) {
        text = std::to_wstring(value.asInt64());
        return true;
    }
    return false;
}

// Used for CME codes whose year has a single digit.
Json::Value FFShortCodeOptions()
{
    Json::Value options(Json::objectValue);
    options[L"ShortCodeProbably"] = true;
    Json::Value types(Json::arrayValue);
    types.append(1);
    options[L"ShortCodeMapType"] = types;
    return options;
}

}  // namespace

struct FFBusinessAdapter::Pattern {
    // "CME+ES+ESZ5" matches; "CME+ES" does not, as two plus signs with text after each are
    // required.
    std::wregex expression { LR"(^CME\+.+\+.+$)", std::regex_constants::ECMAScript };
};

FFBusinessAdapter::FFBusinessAdapter(ContractDB& db) : database(db), cmeCodePattern(std::make_unique<Pattern>())
{
    LoadTables(GetJPathValue(ProductMapPath), GetJPathValue(MonthMapPath));
}

FFBusinessAdapter::FFBusinessAdapter(ContractDB& db, const Json::Value& products, const Json::Value& months)
    : database(db), cmeCodePattern(std::make_unique<Pattern>())
{
    LoadTables(products, months);
}

// Defined here, after Pattern, because the unique_ptr needs the complete type to delete it.
FFBusinessAdapter::~FFBusinessAdapter() = default;

void FFBusinessAdapter::LoadTables(const Json::Value& products, const Json::Value& months)
{
    Matrix::CAutoLock guard(adapterLock);
    productMap = products;
    monthMap = months;
    monthLetters = Json::Value(Json::objectValue);
    if (!monthMap.isObject()) return;
    for (const std::wstring& name : monthMap.getMemberNames()) {
        std::wstring number;
        // Turns the month table round for HKEX codes: an entry "H": "03" becomes "03": "H". Names
        // longer than one character are left out, and if two letters share a number the later one
        // stays.
        if (name.size() == 1 && FFValueText(monthMap[name], number)) monthLetters[number] = name;
    }
}

// Text without a usable entry comes back unchanged, so an incomplete table still yields a code to
// search for.
std::wstring FFBusinessAdapter::MapThrough(const Json::Value& table, const std::wstring& text) const
{
    if (!table.isObject() || !table.isMember(text)) return text;
    std::wstring mapped;
    return FFValueText(table[text], mapped) ? mapped : text;
}

void FFBusinessAdapter::PlanHkexSearches(const std::wstring& code, std::vector<Search>& searches)
{
    if (code.size() < FFTailChars) return;
    const std::wstring tail = code.substr(code.size() - FFTailChars);
    const std::wstring yy = tail.substr(0, 2);
    const std::wstring product = MapThrough(productMap, code.substr(0, code.size() - FFTailChars));
    const std::wstring month = MapThrough(monthLetters, tail.substr(2));
    // For "HSI2503" with "03" mapped to "H" and no entry for "HSI", this plans "HSIH5" and the
    // next line "HSIH25"; the one-digit year is tried first.
    searches.push_back({ product + month + yy.substr(1), Json::Value() });
    searches.push_back({ product + month + yy, Json::Value() });
}

bool FFBusinessAdapter::PlanCmeSearch(const std::wstring& code, std::vector<Search>& searches)
{
    std::vector<std::wstring> parts;
    if (!SplitText(code, L"+", parts) || parts.size() < 3) return false;
    std::wstring product = parts[1];
    const std::wstring& contract = parts[2];
    std::size_t digit = 0;
    while (digit < contract.size() && !std::iswdigit(contract[digit])) ++digit;
    // The contract is split at its first digit: "ESZ5" gives letters "ESZ" and year "5". Without a
    // digit the whole text is taken as the year and the letters stay empty.
    std::wstring letters = digit < contract.size() ? contract.substr(0, digit) : std::wstring();
    const std::wstring year = digit < contract.size() ? contract.substr(digit) : contract;
    // Must come before the product is mapped, because the contract repeats the broker's own
    // product name. "ESZ" less "ES" leaves the month "Z".
    if (letters.compare(0, product.size(), product) == 0) letters.erase(0, product.size());
    product = MapThrough(productMap, product);
    const std::wstring month = MapThrough(monthMap, letters);
    // If "Z" maps to "12" and "ES" has no entry, "CME+ES+ESZ5" becomes "ES512", with the
    // short-code options.
    searches.push_back({ product + year + month, year.size() == 1 ? FFShortCodeOptions() : Json::Value() });
    return true;
}

void FFBusinessAdapter::PlanOtherSearches(const std::wstring& code, std::vector<Search>& searches)
{
    if (code.size() < FFTailChars) return;
    const std::wstring product = code.substr(0, code.size() - FFTailChars);
    // The mapped code goes in ahead of the code as it stands, and only when the product has an
    // entry, which avoids searching twice for the same text.
    if (productMap.isObject() && productMap.isMember(product))
        searches.push_back({ MapThrough(productMap, product) + code.substr(code.size() - FFTailChars), Json::Value() });
    searches.push_back({ code, Json::Value() });
}

std::vector<FFBusinessAdapter::Search> FFBusinessAdapter::PlanSearches(const std::wstring& exchange,
                                                                       const std::wstring& code)
{
    std::vector<Search> searches;
    Matrix::CAutoLock guard(adapterLock);
    if (exchange == L"HKEX") {
        PlanHkexSearches(code, searches);
        return searches;
    }
    // PlanCmeSearch returns false before it adds anything, so falling through to the general rule
    // starts from an empty list.
    if (exchange == L"CME" && std::regex_match(code, cmeCodePattern->expression) && PlanCmeSearch(code, searches))
        return searches;
    PlanOtherSearches(code, searches);
    return searches;
}

// Without a planned search, out is left untouched; after failed searches it holds the last miss,
// so callers must go by the return value.
bool FFBusinessAdapter::MapContract(const std::wstring& exchange, const std::wstring& code, STKPTR& out)
{
    const std::vector<Search> searches = PlanSearches(exchange, code);
    if (searches.empty()) return false;
    const std::vector<int> markets = ExchangeMgr::Instance().GetMarkets(exchange);
    for (const Search& search : searches) {
        out = database.FindInMarkets(search.code, markets, search.options);
        // A negative MarketID marks a miss and moves on to the next candidate.
        if (out.MarketID >= 0) return true;
    }
    return false;
}

}  // namespace Veko::Account
