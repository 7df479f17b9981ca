// What the history and information requests of the quote subscription service reach outside
// themselves: the base quote data service (market sessions, item records), the history cache,
// the market table's clock, the time service and the block store.
// ServiceRequestEnv is the real one; tests put a scripted one in its place.
//
// Threads: any thread. Every store and service guards itself; nothing here holds a lock across
// a call out.
#pragma once

#include <map>
#include <set>
#include <string>

#include "sdk/component/SessionI.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/core/Handle.h"
#include "sdk/quote/Block.h"
#include "sdk/quote/DataKey.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/quote/VirDate.h"
#include "sdk/quote/SeriesRecords.h"

namespace Veko::QuoteRequests {

using SessionHandle = Utility::Handle<Interface::SessionI>;
using StockSet = std::set<STKPTR>;

class RequestEnv {
public:
    virtual ~RequestEnv() = default;

    // Base quote data service.
    virtual bool HasBaseQuoteData() = 0;
    // The market's attached session, else the session manager's default; empty when none.
    virtual SessionHandle MarketSession(int marketId) = 0;
    // The stocks grouped by the session serving each one's market; stocks without a session
    // sit under the empty handle.
    virtual std::map<SessionHandle, StockSet> GroupBySession(const StockSet& stocks) = 0;
    // False when the stock has no item record.
    virtual bool ItemGroup(const STKPTR& stock, int& groupId) = 0;

    // History cache: records oldest first.
    virtual Bytes CachedSeries(const DataKey& key) = 0;
    // Drops the key's records and its file, so that the next read starts empty.
    virtual void DropSeries(const DataKey& key) = 0;
    // One request per key and cache period.
    virtual bool NeedsRequest(const DataKey& key) = 0;
    virtual void MarkRequested(const DataKey& key) = 0;

    // The market record's current time; false without a market record.
    virtual bool MarketTime(int marketId, Utility::VirDate& out) = 0;
    // Empty without the time service.
    virtual Utility::Handle<Interface::TimeServiceI> TimeService() = 0;

    // Block store.
    virtual Utility::Handle<Block> FindBlock(const std::wstring& blockId) = 0;
};

class ServiceRequestEnv : public RequestEnv {
public:
    bool HasBaseQuoteData() override;
    SessionHandle MarketSession(int marketId) override;
    std::map<SessionHandle, StockSet> GroupBySession(const StockSet& stocks) override;
    bool ItemGroup(const STKPTR& stock, int& groupId) override;
    Bytes CachedSeries(const DataKey& key) override;
    void DropSeries(const DataKey& key) override;
    bool NeedsRequest(const DataKey& key) override;
    void MarkRequested(const DataKey& key) override;
    bool MarketTime(int marketId, Utility::VirDate& out) override;
    Utility::Handle<Interface::TimeServiceI> TimeService() override;
    Utility::Handle<Block> FindBlock(const std::wstring& blockId) override;
};

}  // namespace Veko::QuoteRequests
