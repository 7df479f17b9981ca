/*
 * Answers contract questions for the order code by asking the entity account for its listed
 * contracts and the quote service for prices. Lookups by account go through Entity and FindRecord,
 * while those that need a quote go through GetQuoteKey, which turns an exchange and code into the
 * key the quote service understands. The only state is the exchange-to-market table, filled by
 * SetMarket and guarded by m_lock; it serves when the account has no key of its own. The remaining
 * methods are fixed answers or plain comparisons.
 */
#include "TradeContracts.h"

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/trade/OrderEntry.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::TradeStandIn {

namespace {

using ContractsGuard = std::lock_guard<std::mutex>;

std::wstring ContractsText(const Json::Value& record, const wchar_t* key)
{
    return JsonGetWString(record, key, std::wstring());
}

}  // namespace

TradeContracts::TradeContracts() : ServiceInterface(Interface::VKTContractSvcName, 1) {}

// The account's own EAccountID decides; without one the engine's active account is used. The
// handle is empty when the manager is missing or no id is found, so callers test it before use.
Utility::Handle<Interface::EntityAccountI> TradeContracts::Entity(const Json::Value& account)
{
    const auto entities = Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    if (!entities) return {};
    // The record's own id is read where it lies (asked at every order's tick).
    const Json::Value& own = account.isObject() ? account[L"EAccountID"] : Json::Value::null;
    if (!own.isNull()) return entities->GetEntityAccount(own);
    Json::Value id;
    if (const auto engine = Kernel::GetNamedService<Interface::VKTEngineI, L"VKTEngine">()) {
        const Json::Value active = engine->GetActiveAccount();
        id = active.isObject() ? active[L"EAccountID"] : Json::Value();
    }
    return id.isNull() ? Utility::Handle<Interface::EntityAccountI>() : entities->GetEntityAccount(id);
}

// An empty exchange is passed on as it is, which is how the lookups by code alone work. An empty
// code or a missing entity gives null, so callers test isObject().
Json::Value TradeContracts::FindRecord(const Json::Value& account, const std::wstring& exchange,
                                       const std::wstring& code)
{
    if (code.empty()) return {};
    const auto entity = Entity(account);
    if (!entity) return {};
    return entity->FindListedContract(exchange, code, false);
}

STKPTR TradeContracts::ContractToStock(const Json::Value&, const Json::Value& contract)
{
    // The result of GetQuoteKey is not passed on; a contract without a key shows by a MarketID
    // below 0.
    STKPTR key(-1, L"", -1, -1);
    GetQuoteKey(key, contract);
    return key;
}

// Tries the active account's FindSTKPTR first, then the table from SetMarket. If SetMarket("SHFE",
// 30) was called and the account finds nothing, exchange SHFE with code rb2410 gives market 30 and
// that code. An empty code fails at once. Whenever this returns false, out.MarketID is below 0.
bool TradeContracts::GetQuoteKey(STKPTR& out, const Json::Value& contract)
{
    out = STKPTR(-1, L"", -1, -1);
    const Json::Value key = BuildContractKey(contract);
    const std::wstring exchange = key[L"54"].asString(), code = key[L"63"].asString();
    if (code.empty()) return false;
    if (const auto entity = Entity(Json::Value())) {
        Json::Value argument(Json::objectValue);
        argument[L"Contract"] = key;
        const Json::Value found = entity->Invoke(Json::Value(L"FindSTKPTR"), argument, Json::Value());
        if (found.isObject()) {
            out.FromJson(found);
            if (out.MarketID >= 0) return true;
        }
    }
    // Taken only now, so the lock is not held while the entity account is called.
    ContractsGuard guard(m_lock);
    const auto market = m_markets.find(exchange);
    if (market == m_markets.end()) return false;
    out = STKPTR(market->second, code);
    return true;
}

bool TradeContracts::GetContractDetail(std::shared_ptr<const Json::Value>& out, const Json::Value& contractKey)
{
    // Cleared first, so a failed call cannot leave an earlier contract's detail with the caller.
    out.reset();
    STKPTR key;
    if (!GetQuoteKey(key, contractKey)) return false;
    const auto quotes = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto item = quotes ? quotes->GetItemData(key) : nullptr;
    if (!item) return false;
    // A fresh object is filled and then handed over as const, so later changes to the item do not
    // show in it.
    auto detail = std::make_shared<Json::Value>(Json::objectValue);
    (*detail)[L"PriceRate"] = item->PriceRate;
    (*detail)[L"Deci"] = item->Deci;
    (*detail)[L"PriceMovement"] = item->PriceMovement;
    (*detail)[L"ContractMultiple"] = item->ContractMultiple;
    out = std::move(detail);
    return true;
}

bool TradeContracts::FindContractOfCode(Json::Value& out, const Json::Value& account, const std::wstring& code)
{
    out = FindRecord(account, std::wstring(), code);
    return out.isObject();
}

// True with a null out means the contract is listed but lacks the member; false means it was not
// found.
bool TradeContracts::FindContractMemberOfCode(Json::Value& out, const Json::Value& account, const std::wstring& code,
                                              const wchar_t* name)
{
    out = Json::Value();
    if (code.empty()) return false;
    const auto entity = Entity(account);
    if (!entity) return false;
    // Whether the record exists is asked apart only when the member is missing.
    out = entity->FindListedContractMember(std::wstring(), code, false, name);
    return !out.isNull() || entity->FindListedContract(std::wstring(), code, false).isObject();
}

bool TradeContracts::GetContractRecord(Json::Value& out, const Json::Value& account, const Json::Value& item,
                                       const Json::Value&)
{
    // The item is reduced to its exchange and code first, so its other fields do not affect the
    // lookup.
    const Json::Value key = BuildContractKey(item);
    out = FindRecord(account, key[L"54"].asString(), key[L"63"].asString());
    return out.isObject();
}

bool TradeContracts::NormalizeContract(Json::Value& out, const Json::Value& record)
{
    const Json::Value key = BuildContractKey(record);
    // Only the code is required; an empty exchange is carried over into ExchangeCode.
    if (key[L"63"].asString().empty()) {
        out = Json::Value();
        return false;
    }
    out = Json::Value(Json::objectValue);
    out[L"ExchangeCode"] = key[L"54"];
    out[L"ContractCode"] = key[L"63"];
    return true;
}

bool TradeContracts::GetContractInfo(Json::Value& out, const Json::Value& account, const Json::Value& contractKey)
{
    // An order panel asks by the stock a window shows: its code is the contract's.
    if (contractKey.isObject() && contractKey.isMember(L"VKCode") && !contractKey.isMember(L"63")) {
        out = FindRecord(account, std::wstring(), ContractsText(contractKey, L"VKCode"));
        return out.isObject();
    }
    // A key that has member 63 comes this way even if it also holds a VKCode, so its exchange
    // takes part in the search.
    return GetContractRecord(out, account, contractKey, Json::Value());
}

bool TradeContracts::FillQuoteBlock(const Json::Value& contractKey, DynItemData& block)
{
    STKPTR key;
    if (!GetQuoteKey(key, contractKey)) return false;
    const auto quotes = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    // True only when bytes were really copied; a caller must not read the block after false.
    return quotes && quotes->CopyQuote(key, &block, sizeof block) > 0;
}

bool TradeContracts::SeparatesTodayPositions(const Json::Value& order)
{
    // Reads the exchange in place without building a key. An order without an exchange counts as
    // not separating.
    const Json::Value* exchange = ContractKeyMember(order, true);
    return exchange && (IsTextValue(*exchange, L"SHFE") || IsTextValue(*exchange, L"INE"));
}

bool TradeContracts::IsFOKFAKUnsupported(const Json::Value&) { return false; }

bool TradeContracts::IsSameContract(const Json::Value& first, const Json::Value& second)
{
    const Json::Value a = BuildContractKey(first), b = BuildContractKey(second);
    // Two records without a code are not the same contract, although their keys could be equal.
    // Checking one side is enough, since equality covers the other.
    return !a[L"63"].asString().empty() && a == b;
}

// No contract takes a zero or negative price here, in line with the check in DrawLineOrder.
bool TradeContracts::AcceptsNonPositivePrice(const Json::Value&) { return false; }

bool TradeContracts::GetPriceKindConditions(const std::wstring&, int&, wchar_t&, wchar_t&, std::wstring&,
                                            std::wstring&)
{
    // The output arguments are left untouched, so callers must go by the result.
    return false;
}

// The ampersand joins the legs, so "SP rb2410&rb2501" is a combination and "rb2410" is not.
bool TradeContracts::IsCombinationCode(const std::wstring& code) { return code.find(L'&') != std::wstring::npos; }

void TradeContracts::SetMarket(const std::wstring& exchange, int marketId)
{
    ContractsGuard guard(m_lock);
    // A second call for the same exchange replaces the earlier market, and GetQuoteKey uses the
    // new one from its next lookup.
    m_markets[exchange] = marketId;
}

}  // namespace Veko::TradeStandIn
