// What a quote subscriber shows the quote subscription service: the wanted stocks and data
// requests (QuoteSubscriberI), and the editing of them (QuoteProxyI).
//
// Stocks are ordered by market, then by code without regard to letter case (Market and Serial
// play no part); requests by DataKey's order. The slot orders are shared by every library:
// never reorder. Any thread may call any operation.
#pragma once

#include <set>

#include "sdk/core/Shared.h"
#include "sdk/quote/DataKey.h"
#include "sdk/quote/STKPTR.h"

namespace Veko::Kernel {
class QuoteSubscriber;
}

namespace Veko::Interface {

class QuoteSubscriberI : public virtual Utility::Shared {
public:
    // Copies.
    virtual std::set<STKPTR> GetStocks() = 0;
    virtual std::set<DataKey> GetRequests() = 0;
    virtual void Subscribe() = 0;
    virtual void Unsubscribe() = 0;
    // The SDK's subscriber base of this object, whose edit count tells the service when to read
    // the sets again; null for a subscriber not built on it. Spares the service a cast through
    // the whole class of every subscriber it files.
    virtual Kernel::QuoteSubscriber* SdkSubscriber() { return nullptr; }
};

class QuoteProxyI : public virtual Utility::Shared {
public:
    virtual void SetStocks(std::set<STKPTR> stocks) = 0;
    // An equal stock already wanted is kept.
    virtual void AddStock(STKPTR stock) = 0;
    virtual void RemoveStock(STKPTR stock) = 0;
    virtual void ClearStocks() = 0;
    // With alsoRequests, a stock that only a wanted request names counts as wanted too.
    virtual bool IsStockWanted(const STKPTR& stock, bool alsoRequests) = 0;
    virtual void SetRequests(std::set<DataKey> requests) = 0;
    virtual void AddRequest(DataKey request) = 0;
    virtual void ClearRequests() = 0;
    virtual bool HasRequest(const DataKey& request) = 0;
};

}  // namespace Veko::Interface
