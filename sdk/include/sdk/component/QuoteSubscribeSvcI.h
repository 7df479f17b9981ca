// The quote subscription service of the quote data component,
// "Veko.Platform.Service.QuoteSubscribeSvc", and the records it posts to subscribers on the
// high-performance centre:
//
//   30001  a QuotePush                    30004  a wide string (a finished request's id)
//   30002  a DataKey whose data changed   30005  an STKPTR whose record arrived
//   30003  a DataKey whose series changed (posted by the history data agents)
//
// The poster's recycler frees each record after delivery; receivers only read it. The slot
// order is shared by every library: never reorder.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sdk/component/ServiceInterface.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/quote/DataKey.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/ItemData.h"
#include "sdk/window/QuoteSubscriberI.h"

namespace Veko {

inline constexpr std::uint32_t MsgQuoteUpdate = 30001;
inline constexpr std::uint32_t MsgRequestData = 30002;
inline constexpr std::uint32_t MsgSeriesData = 30003;
inline constexpr std::uint32_t MsgQuoteText = 30004;
inline constexpr std::uint32_t MsgQuoteRecord = 30005;
inline constexpr std::uint32_t MsgMainFundUpdate = 30009;

// The record of one quote update (30001, and 30009 with the stock only).
struct QuotePush {
    STKPTR Stock;
    bool IsNewStatic { false };
    bool IsNewTick { false };
    bool IsNewQuote { false };
    // The stock's quote block copied at push time, shared by every receiver; may be empty.
    std::shared_ptr<DynItemData> Quote;
    // When set, the three IsNew flags are false and Quote is empty.
    bool HasFlashFlag { false };
    std::int32_t FlashFlag { 0 };
};

}  // namespace Veko

namespace Veko::Interface {

class QuoteSubscribeSvcI : public virtual ServiceInterfaceI {
public:
    using FieldNames = std::vector<std::wstring>;

    // Options: "AutoUpdate" (default true) refreshes the subscriptions afterwards.
    virtual std::int32_t AddSubscriber(Utility::Handle<QuoteSubscriberI> subscriber, const Json::Value& options) = 0;
    virtual std::int32_t RemoveSubscriber(Utility::Handle<QuoteSubscriberI> subscriber,
                                          const Json::Value& options) = 0;
    // Options: "IgnoreDataKey", "IgnoreQuote".
    virtual void RefreshSubscriptions(const Json::Value& options) = 0;
    // Options: "MarketID" (below 1 or absent: every market).
    virtual void ReinitMarketSubscriptions(const Json::Value& options) = 0;
    virtual bool IsStockSubscribed(const STKPTR& stock) = 0;
    virtual bool IsRequestSubscribed(const DataKey& request) = 0;
    virtual std::int32_t RequestData(const DataKey& request, const Json::Value& options) = 0;
    // The three information requests answer the request's task id, or an empty text.
    virtual std::wstring QueryMarketInfo(std::int32_t marketId, const FieldNames& fields,
                                         const Json::Value& options) = 0;
    virtual std::wstring QueryStocksInfo(const std::wstring& blockId, const FieldNames& fields,
                                         const Json::Value& options) = 0;
    virtual std::wstring GetQuoteFields(const std::set<STKPTR>& stocks, const FieldNames& fields,
                                        const Json::Value& options) = 0;
    virtual bool RequestWeightData(std::int32_t marketId, const std::wstring& code, const Json::Value& options) = 0;
    // quote may be null.
    virtual void PushQuote(const STKPTR& stock, const Json::Value& flags, const DynItemData* quote) = 0;
    virtual void PushRequestData(const DataKey& request, const Json::Value& options) = 0;
    virtual void PushText(const std::wstring& text, const Json::Value& options) = 0;
    virtual void PushRecord(const STKPTR& stock, const Json::Value& options) = 0;
    // session: the identity the session reports (its GetSessionID).
    virtual void OnSessionStatus(const Json::Value& session, const Json::Value& status) = 0;
    virtual void ReservedOp1(const Json::Value& a, const Json::Value& b, const Json::Value& c) = 0;
    virtual void ReservedOp2(const Json::Value& a, const Json::Value& b) = 0;
    virtual Utility::Handle<QuoteProxyI> CreateProxy(const Json::Value& options) = 0;
    virtual Utility::Handle<QuoteProxyI> GetProxy(const std::wstring& proxyId) = 0;
    virtual void ReleaseProxy(const std::wstring& proxyId) = 0;
};

}  // namespace Veko::Interface
