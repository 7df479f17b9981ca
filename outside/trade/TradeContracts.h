// The stand-in's trade contract service, "Veko.Platform.Service.VKTContract": the contracts of
// the logged-in entity account (the account record's "EAccountID", else the trade engine's
// active account) and, for their quote keys and details, the account's "FindSTKPTR" and the
// quote data service's item records. A test may also map a whole exchange to a market
// (SetMarket), which stands in where the account has no instrument for a contract.
//
// Any thread may call; one lock guards the exchange map, the accounts do their own locking.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "sdk/component/EntityAccountI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/component/VKTContractI.h"
#include "sdk/core/Handle.h"

namespace Veko::TradeStandIn {

class TradeContracts : public Kernel::ServiceInterface, public Interface::VKTContractI {
public:
    TradeContracts();

    STKPTR ContractToStock(const Json::Value& account, const Json::Value& contract) override;
    // Price unit ("PriceRate"), decimals ("Deci"), tick ("PriceMovement") and multiplier of the
    // item the contract stands for.
    bool GetContractDetail(std::shared_ptr<const Json::Value>& out, const Json::Value& contractKey) override;
    bool FindContractOfCode(Json::Value& out, const Json::Value& account, const std::wstring& code) override;
    // Read from the account's list in place. A class that answers FindContractOfCode from records
    // of its own answers this through the interface's default, which reads them.
    bool FindContractMemberOfCode(Json::Value& out, const Json::Value& account, const std::wstring& code,
                                  const wchar_t* name) override;
    // `item`: a contract key ("54"/"63" or "ExchangeCode"/"ContractCode").
    bool GetContractRecord(Json::Value& out, const Json::Value& account, const Json::Value& item,
                           const Json::Value& unused) override;
    bool NormalizeContract(Json::Value& out, const Json::Value& record) override;
    // `contractKey`: a contract key, or a stock record ("VKCode"), whose code is the contract's.
    bool GetContractInfo(Json::Value& out, const Json::Value& account, const Json::Value& contractKey) override;
    bool GetQuoteKey(STKPTR& out, const Json::Value& contract) override;
    bool FillQuoteBlock(const Json::Value& contractKey, DynItemData& block) override;
    // "SHFE" and "INE" keep today's positions apart, as the trade simulator does.
    bool SeparatesTodayPositions(const Json::Value& order) override;
    bool IsFOKFAKUnsupported(const Json::Value& contract) override;
    bool IsSameContract(const Json::Value& first, const Json::Value& second) override;
    bool AcceptsNonPositivePrice(const Json::Value& order) override;
    bool GetPriceKindConditions(const std::wstring& priceType, int& kind, wchar_t& condition41, wchar_t& condition42,
                                std::wstring& first, std::wstring& second) override;
    // A code holding "&" (two legs joined) is a combination.
    bool IsCombinationCode(const std::wstring& code) override;

    void SetMarket(const std::wstring& exchange, int marketId);

private:
    Utility::Handle<Interface::EntityAccountI> Entity(const Json::Value& account);
    // The account's record whose "54" and "63" are the key's (an empty "54" matches any).
    Json::Value FindRecord(const Json::Value& account, const std::wstring& exchange, const std::wstring& code);

    std::mutex m_lock;
    std::map<std::wstring, int> m_markets;
};

}  // namespace Veko::TradeStandIn
