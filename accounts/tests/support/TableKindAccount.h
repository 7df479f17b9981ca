// A broker-account kind for tests: the four contract hooks over a small table of contracts,
// and setters for the caches and records that the answer hooks fill in the real kinds.
#pragma once

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "entity/BaseEntityAccount.h"
#include "sdk/core/Lock.h"

namespace accounttest {

// Answers contract lookups from a small vector given at construction and lets a test write
// straight into the caches and records inherited from the base. The keys it hands out are built by
// KeyOf, and ByKey compares against the same form, so a key from one lookup can be passed to
// another. Cache access goes through Slot under the inherited accountLock, while the lookups take
// no lock because the contracts are not changed after construction.
class TableKindAccount : public Veko::Account::BaseEntityAccount {
public:
    struct Contract {
        std::wstring exchange;
        std::wstring code;
        std::int32_t market { 0 };
        Json::Value info;
    };

    // SHFE ag2406 (market 9001, net-position flag "1") and DCE m2405 (9002, flag "0").
    static std::vector<Contract> SmallTable()
    {
        std::vector<Contract> table;
        // Both tuples deduce to the same type, since the literals decay to const wchar_t*; the
        // braced list needs that to be iterated.
        for (const auto& [exchange, code, market, flag] :
             { std::tuple { L"SHFE", L"AG2406", 9001, L"1" }, std::tuple { L"DCE", L"M2405", 9002, L"0" } }) {
            Json::Value info(Json::objectValue);
            info[L"54"] = exchange;
            info[L"63"] = code;
            info[L"245"] = L"1";
            info[L"999"] = flag;
            table.push_back({ exchange, code, market, info });
        }
        return table;
    }

    explicit TableKindAccount(std::vector<Contract> contracts = SmallTable()) : m_contracts(std::move(contracts)) {}

    Veko::STKPTR FindSTKPTR(const Json::Value& key) override
    {
        if (const Contract* c = ByKey(key)) return Veko::STKPTR(c->market, c->code);
        // A miss is told by market -1 with an empty code, so callers test the result rather than
        // catch anything.
        return Veko::STKPTR(-1, L"");
    }
    Json::Value FindContractByKey(const Veko::STKPTR& instrument, bool withInformation) override
    {
        // Market and code must both match. Without information the answer is just the key, e.g.
        // 9002 with M2405 gives {"54": "DCE", "63": "M2405"}; no match gives null.
        for (const Contract& c : m_contracts)
            if (c.market == instrument.MarketID && c.code == instrument.VKCode) return withInformation ? c.info : KeyOf(c);
        return {};
    }
    Json::Value GetContractInfo(const Json::Value& key) override
    {
        const Contract* c = ByKey(key);
        return c ? c->info : Json::Value();
    }
    Json::Value EnumContractByCode(const std::wstring& code) override
    {
        // An unknown code gives an empty array, not null; a code listed on several exchanges gives
        // one key for each.
        Json::Value keys(Json::arrayValue);
        for (const Contract& c : m_contracts)
            if (c.code == code) keys.append(KeyOf(c));
        return keys;
    }

    // What the answer hooks store in the real kinds.
    enum class Cache { Fund, Order, TradeDetail, TradeAccount, Contract, Position };
    void Fill(Cache cache, Json::Value value)
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        Slot(cache) = std::move(value);
        // Raised under the same lock as the store, so a holder of the lock sees the new contracts
        // and the new number together.
        if (cache == Cache::Contract) ++contractCacheGeneration;
    }
    Json::Value Cached(Cache cache)
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        // The copy is made before the guard is released, so the caller's value is independent of
        // later fills.
        return Slot(cache);
    }
    void CacheResult(const Json::Value& function, const Json::Value& answer)
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        resultCache[function] = answer;
    }
    void SetStatusMember(const wchar_t* name, const Json::Value& value)
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        statusRecord[name] = value;
    }

private:
    static Json::Value KeyOf(const Contract& c)
    {
        Json::Value key(Json::objectValue);
        key[L"54"] = c.exchange;
        key[L"63"] = c.code;
        return key;
    }
    const Contract* ByKey(const Json::Value& key) const
    {
        // The whole key is compared: one with a further member such as "245" does not match, nor
        // does a null key.
        for (const Contract& c : m_contracts)
            if (key == KeyOf(c)) return &c;
        return nullptr;
    }
    // Returns a reference into the account, so the caller holds accountLock for as long as it uses
    // it.
    Json::Value& Slot(Cache cache)
    {
        switch (cache) {
        case Cache::Fund: return fundCache;
        case Cache::Order: return orderCache;
        case Cache::TradeDetail: return tradeDetailCache;
        case Cache::TradeAccount: return tradeAccountCache;
        case Cache::Contract: return contractCache;
        case Cache::Position: return positionCache;
        }
        return fundCache;
    }

    std::vector<Contract> m_contracts;
};

}  // namespace accounttest
