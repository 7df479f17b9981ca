/*
 * Subscribes contracts for quotes and turns the raw integers of the quote table into prices.
 * StgyQuoteProxy registers the quote message and adds its own quote proxy as a filter on the
 * message proxy it was given, which must therefore outlive it. The free functions are independent
 * of that object: GetStockKey maps an account's contract to a key, and GetQuotePrice reads the
 * key's quote block and divides the raw value by the item's price unit.
 */
#include "smartorder/StgyQuoteProxy.h"

#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "smartorder/StrategyMsgProxy.h"

namespace Veko::AutoOrder {

namespace {

// The quote table's mark of a missing value.
constexpr std::int32_t MissingValue = static_cast<std::int32_t>(0x80000000u);

Utility::Handle<Interface::QuoteSubscribeSvcI> Subscriptions()
{
    return Kernel::GetNamedService<Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
}

Utility::Handle<Interface::BaseQuoteDataSvcI> BaseQuotes()
{
    return Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

}  // namespace

StgyQuoteProxy::~StgyQuoteProxy()
{
    if (m_msgProxy)
        if (const auto proxy = m_msgProxy->GetMsgProxy()) proxy->RemoveMsg(StgyQuoteMsg);
    m_quoteProxy = Utility::Handle<Interface::QuoteProxyI>();
}

bool StgyQuoteProxy::Init()
{
    // A missing message proxy is no failure here: the quote proxy is still made, only without a
    // message number or filter.
    const auto proxy = m_msgProxy ? m_msgProxy->GetMsgProxy() : Utility::Handle<Interface::MsgProxyI>();
    if (proxy) proxy->AddMsg(StgyQuoteMsg, Json::Value());
    const auto subscriptions = Subscriptions();
    if (!subscriptions) return false;
    m_quoteProxy = subscriptions->CreateProxy(Json::Value());
    if (!m_quoteProxy) return false;
    // The quote proxy serves as the message proxy's filter as well, so it has to exist before this
    // step.
    if (proxy) proxy->AddFilter(Utility::Handle<Interface::MsgFilterI>::DynamicCast(m_quoteProxy));
    return true;
}

bool StgyQuoteProxy::Subscribe(const STKPTR& stock)
{
    if (!m_quoteProxy) return false;
    // The contract must be in the proxy before the refresh, which goes through the service. True
    // is returned even when the service is gone by then.
    m_quoteProxy->AddStock(stock);
    if (const auto subscriptions = Subscriptions()) {
        Json::Value options(Json::objectValue);
        options[L"IgnoreDataKey"] = true;
        subscriptions->RefreshSubscriptions(options);
    }
    return true;
}

STKPTR GetStockKey(const Json::Value& eAccountId, const Json::Value& contract)
{
    // This key of -1 and empty values is what the caller gets when neither look-up finds the
    // contract.
    STKPTR stock(-1, L"", -1, -1);
    const auto accounts = Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    const auto account = accounts ? accounts->GetEntityAccount(eAccountId) : Utility::Handle<Interface::EntityAccountI>();
    if (!account) return stock;
    Json::Value parameters(Json::objectValue);
    parameters[L"Contract"] = contract;
    const Json::Value answer = account->GetData(Json::Value(L"STKPTR"), parameters);
    if (answer.isObject()) {
        stock.FromJson(answer);
        return stock;
    }
    // An account that read its contracts before the code tables came maps none of them until
    // its next rebuild; its own search of the quote data finds the contract as soon as they are in.
    const Json::Value found = account->Invoke(Json::Value(L"FindSTKPTR"), parameters, Json::Value());
    if (found.isObject()) stock.FromJson(found);
    return stock;
}

// True means only that the quote service was there; whether it had a quote for the key is not
// told.
bool GetQuoteBlock(const STKPTR& stock, DynItemData& block)
{
    const auto quotes = BaseQuotes();
    if (!quotes) return false;
    quotes->CopyQuote(stock, &block, sizeof(DynItemData));
    return true;
}

bool GetQuoteItemData(const STKPTR& stock, std::shared_ptr<BaseItemData>& item)
{
    const auto quotes = BaseQuotes();
    if (!quotes) return false;
    // May be null while the function still returns true, so callers check the item too.
    item = quotes->GetItemData(stock);
    return true;
}

bool IsStockSettlementPriced(const STKPTR& stock, bool& settlementPriced)
{
    const auto advanced = Kernel::GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    if (!advanced) return false;
    settlementPriced = advanced->IsSettlementPriced(stock);
    return true;
}

bool GetPriceUnit(const STKPTR& stock, int& unit)
{
    std::shared_ptr<BaseItemData> item;
    // A rate of 0 is refused because GetQuotePrice divides by it.
    if (!GetQuoteItemData(stock, item) || !item || item->PriceRate == 0) return false;
    unit = item->PriceRate;
    return true;
}

bool GetQuotePrice(const STKPTR& stock, int kind, double& price)
{
    DynItemData block;
    if (!GetQuoteBlock(stock, block)) return false;
    std::int32_t raw = 0;
    switch (kind) {
    case LastPrice:
        raw = block.Now;
        // With no last price yet, the previous settlement price stands in for contracts priced by
        // settlement and the previous close for the others.
        if (raw == 0) {
            bool settlementPriced = false;
            if (!IsStockSettlementPriced(stock, settlementPriced)) return false;
            raw = settlementPriced ? block.LastClear : block.LastClose;
        }
        break;
    case BidPrice: raw = block.Levels[0].BidPrice; break;
    case AskPrice: raw = block.Levels[0].AskPrice; break;
    case RiseLimitPrice: raw = block.RiseLimit; break;
    case FallLimitPrice: raw = block.FallLimit; break;
    case PrevClosePrice: raw = block.LastClose; break;
    case PrevSettlePrice: raw = block.LastClear; break;
    default: return false;
    }
    // Zero means no price; the caller's price is left as it was.
    if (raw == 0) return false;
    int unit = 0;
    if (!GetPriceUnit(stock, unit)) return false;
    // The cast keeps the fraction: raw 35125 with unit 10 gives 3512.5. The missing mark gives 0.0
    // and still returns true, also for the last price, since the mark is not 0 and skips the
    // fallback above.
    price = raw == MissingValue ? 0.0 : static_cast<double>(raw) / unit;
    return true;
}

}  // namespace Veko::AutoOrder
