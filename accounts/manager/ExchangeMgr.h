// ExchangeMgr: the process's table of exchanges, from the business configuration. For each
// exchange code (upper-cased) the market identifiers that belong to it, in configuration order,
// and the login-type texts of the exchange; and the fixed group of exchanges whose positions
// split into today's and earlier ones.
//
// Configuration: "jpath://KRLP/Veko/Trade/Common/ExchangeMap" {"SHFE": [1, 2], ...} and
// "jpath://KRLP/Veko/Trade/Common/LoginTypeMap" {"SHFE": ["A"], ...}. A map whose key holds no
// object keeps what it had; members that are not arrays are skipped, elements that are not
// 32-bit integers count as 0.
//
// Threads: queries from any thread, Load on the kernel's thread at start. m_lock guards both
// maps; a load holds it for the walk of one map, so a query sees a map either old or new.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>
#include <map>

namespace Veko::Account {

class ExchangeMgr {
public:
    static constexpr const wchar_t* ExchangeMapPath = L"jpath://KRLP/Veko/Trade/Common/ExchangeMap";
    static constexpr const wchar_t* LoginTypeMapPath = L"jpath://KRLP/Veko/Trade/Common/LoginTypeMap";

    // The process's instance, made empty on first use.
    static ExchangeMgr& Instance();
    // Deletes the process's instance (the component's uninitialisation); the next Instance makes
    // a new one.
    static void DeleteInstance();

    ExchangeMgr() = default;
    virtual ~ExchangeMgr() = default;
    ExchangeMgr(const ExchangeMgr&) = delete;
    ExchangeMgr& operator=(const ExchangeMgr&) = delete;

    // Rebuilds both maps from the configuration; a set universal flag ends a walk early.
    void Load();
    // The market identifiers of the code (in any letter case); empty when it is not configured.
    // The broker accounts call it GetMarketIDs.
    std::vector<int> GetMarkets(const std::wstring& code);
    // Every exchange code whose markets hold the identifier.
    std::set<std::wstring> GetExchangesOfMarket(int market);
    // The union of the login types of GetExchangesOfMarket's codes.
    std::set<std::wstring> GetExchangeList(int market);
    // Whether the code is exactly one of "SHFE", "INE", "BOCE", "WXBXG", "HXCE", "QDGCXH". The
    // broker accounts call it IsCloseTodayExchange.
    bool IsSplitPositionExchange(const std::wstring& code);

private:
    std::mutex m_lock;
    std::map<std::wstring, std::vector<int>> m_exchanges;
    std::map<std::wstring, std::set<std::wstring>> m_loginTypes;
};

}  // namespace Veko::Account
