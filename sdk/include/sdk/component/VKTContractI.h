// The trade contract service, "Veko.Platform.Service.VKTContract": maps a trade contract of an
// account to the quote instrument that stands for it. Provided by the trade add-ins; callers
// look it up at every use and skip their call when it is missing.
//
// The slot order is shared by every library: extend only at the end, never reorder.
#pragma once

#include <memory>
#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/json_helpers.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/ItemData.h"

namespace Veko::Interface {

inline constexpr const wchar_t* VKTContractSvcName = L"Veko.Platform.Service.VKTContract";

class VKTContractI : public virtual ServiceInterfaceI {
public:
    // `contract` {"ExchangeCode", "ContractCode"} of `account`; a key with MarketID -1 when the
    // contract has no instrument.
    virtual STKPTR ContractToStock(const Json::Value& account, const Json::Value& contract) = 0;
    // The shared contract information (price unit, price decimals) of a contract key; empty
    // when the service has no such contract.
    virtual bool GetContractDetail(std::shared_ptr<const Json::Value>& out, const Json::Value& contractKey) = 0;
    // The account's contract record of a code ("245" the price tick); null when none.
    virtual bool FindContractOfCode(Json::Value& out, const Json::Value& account, const std::wstring& code) = 0;
    virtual bool GetContractRecord(Json::Value& out, const Json::Value& account, const Json::Value& item,
                                   const Json::Value& unused) = 0;
    // {"ExchangeCode", "ContractCode", ...} of a contract record; null when it names none.
    virtual bool NormalizeContract(Json::Value& out, const Json::Value& record) = 0;
    // The account's record of the contract ("54", "63"); null when the account cannot trade it.
    virtual bool GetContractInfo(Json::Value& out, const Json::Value& account, const Json::Value& contractKey) = 0;
    // The quote key of {"ExchangeCode", "ContractCode"}.
    virtual bool GetQuoteKey(STKPTR& out, const Json::Value& contract) = 0;
    virtual bool FillQuoteBlock(const Json::Value& contractKey, DynItemData& block) = 0;
    // True: the contract's positions are held apart by date ("742").
    virtual bool SeparatesTodayPositions(const Json::Value& order) = 0;
    virtual bool IsFOKFAKUnsupported(const Json::Value& contract) = 0;
    virtual bool IsSameContract(const Json::Value& first, const Json::Value& second) = 0;
    // True: a price at or below 0 passes the price check.
    virtual bool AcceptsNonPositivePrice(const Json::Value& order) = 0;
    // True: `condition41` and `condition42` replace the order's "41" and "42".
    virtual bool GetPriceKindConditions(const std::wstring& priceType, int& kind, wchar_t& condition41,
                                        wchar_t& condition42, std::wstring& first, std::wstring& second) = 0;
    // True when the code names a combination (spread) contract; false by default.
    virtual bool IsCombinationCode(const std::wstring&) { return false; }
    // The member `name` of the record FindContractOfCode answers ("245" the price tick), null
    // when none; true when the record was found. A caller that reads one member is given no
    // copy of the whole record.
    virtual bool FindContractMemberOfCode(Json::Value& out, const Json::Value& account, const std::wstring& code,
                                          const wchar_t* name)
    {
        Json::Value record;
        const bool found = FindContractOfCode(record, account, code);
        const Json::Value* member = name ? JsonFindMember(record, name) : nullptr;
        out = member ? *member : Json::Value();
        return found;
    }
};

}  // namespace Veko::Interface
