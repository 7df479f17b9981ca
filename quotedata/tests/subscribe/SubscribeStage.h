// The quote subscription service in a fake container: quote tables whose markets are served by
// recording sessions, an agent manager that only writes a journal, and a high-performance
// centre that holds each posted payload until the test delivers it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../../../quotecom/tests/support/base_data_service.h"
#include "../../../quotecom/tests/support/idle_session.h"
#include "../../../sdk/tests/component/ComponentFakes.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/json/reader.h"
#include "sdk/window/QuoteSubscriber.h"
#include "subscribe/QuoteSubscribeSvc.h"

namespace subscribetest {

using namespace Veko;
using Veko::Utility::Handle;

// Stocks of markets 1 and 2, served by the sessions S1 and S2.
inline const STKPTR A(1, L"A");
inline const STKPTR B(1, L"B");
inline const STKPTR C(2, L"C");

inline DataKey Key(const STKPTR& stock, const std::wstring& type, const std::wstring& param = L"")
{
    DataKey key;
    key.Stock = stock;
    key.DataType = type;
    key.Param = param;
    return key;
}

inline Json::Value Parse(const std::wstring& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

// What the sessions and the agent manager were asked, in order: "S1 sub 1:A,1:B", "reg 1:A KLine_Day".
class Journal {
public:
    void Add(std::wstring line)
    {
        std::lock_guard guard(m_lock);
        m_lines.push_back(std::move(line));
    }
    // Empties the journal as it returns it, so each expectation sees just the lines added since
    // the Take before.
    std::vector<std::wstring> Take()
    {
        std::lock_guard guard(m_lock);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_lock;
    std::vector<std::wstring> m_lines;
};

inline std::wstring StockText(const STKPTR& stock) { return std::to_wstring(stock.MarketID) + L":" + stock.VKCode; }

// Type and parameter run together: stock A with KLine_Day and parameter 2 reads "1:A KLine_Day2",
// and an empty parameter leaves no trace.
inline std::wstring KeyText(const DataKey& key) { return StockText(key.Stock) + L" " + key.DataType + key.Param; }

class RecordingSession : public quotetest::IdleSession {
public:
    RecordingSession(std::wstring name, Journal& journal) : m_name(std::move(name)), m_journal(journal) {}

    bool Subscribe(const StockList& stocks) override { return Record(L" sub ", stocks); }
    bool Unsubscribe(const StockList& stocks) override { return Record(L" unsub ", stocks); }

private:
    // Writes one line for the whole list, so a test sees how stocks were batched as well as which
    // ones. The answer is true for every list, an empty one included.
    bool Record(const wchar_t* what, const StockList& stocks)
    {
        std::wstring line = m_name + what;
        // The first stock is told by its address, so the loop must go by reference; a copy would
        // not match data() and each stock would get a comma. Stocks A and B give "S1 sub 1:A,1:B".
        for (const STKPTR& stock : stocks) line += (&stock == stocks.data() ? L"" : L",") + StockText(stock);
        m_journal.Add(std::move(line));
        return true;
    }
    std::wstring m_name;
    Journal& m_journal;
};

// Items of the quote tables by key; the stocks of a market go to the session attached to it.
class QuoteTables : public quotetest::NullBaseQuoteDataSvc {
public:
    std::set<STKPTR> items;
    std::map<std::int32_t, SessionHandle> sessions;

    std::map<SessionHandle, StockSet> CopyStockSet(const StockSet& stocks) override
    {
        std::map<SessionHandle, StockSet> groups;
        for (const STKPTR& stock : stocks) {
            const auto found = sessions.find(stock.MarketID);
            // Stocks of a market without a session aren't dropped but gathered under an empty
            // handle. With sessions for 1 and 2 only, stocks of markets 1, 1000 and 1100 make two
            // groups.
            groups[found == sessions.end() ? SessionHandle() : found->second].insert(stock);
        }
        return groups;
    }
    std::shared_ptr<BaseItemData> GetItemData(const STKPTR& key) override
    {
        const auto found = items.find(key);
        if (found == items.end()) return nullptr;
        // A fresh item for each call, filled from the stored entry and not from key, so the caller
        // gets the code as the table spells it and can't alter the table.
        auto item = std::make_shared<BaseItemData>();
        item->MarketID = found->MarketID;
        item->VKCode = found->VKCode;
        return item;
    }
};

// data is a plain pointer that this struct doesn't free; Deliver hands it back through the
// recycler, together with the message id.
struct Posted {
    std::uint32_t msgId { 0 };
    void* data { nullptr };
    Handle<Interface::MsgRecycleI> recycler;
};

// Holds every post until Deliver, which hands each payload to its recycler as the real centre
// does after the last handler.
class HoldingCentre : public componenttest::RecordingCentreBase<Interface::HPMsgCenterI> {
public:
    std::vector<Posted> posted;
    int recycled { 0 };

    void PostAsync(std::uint32_t msgId, void* data, Handle<Interface::MsgRecycleI> recycler,
                   Interface::MsgHandlerI*) override
    {
        std::lock_guard guard(m_lock);
        posted.push_back({ msgId, data, std::move(recycler) });
    }
    void Send(std::uint32_t msgId, void* data, Handle<Interface::MsgRecycleI> recycler,
              Interface::MsgHandlerI* sender) override
    {
        PostAsync(msgId, data, std::move(recycler), sender);
    }
    void Deliver()
    {
        std::vector<Posted> taken;
        {
            std::lock_guard guard(m_lock);
            // The list is taken out under the lock and recycled without it, because a recycler may
            // post the instrument's next update at once. PostAsync would then lock the same
            // non-recursive mutex and grow the vector being walked. Such follow-ups land in the
            // emptied list and wait for the next Deliver, so draining the centre takes a loop
            // until posted is empty.
            taken.swap(posted);
        }
        for (Posted& post : taken) {
            if (post.recycler) post.recycler->Recycle(post.msgId, post.data);
            ++recycled;
        }
    }
    // T isn't checked and must be the type posted under that message id, QuotePush for
    // MsgQuoteUpdate. An index past the end throws. The reference is good only until Deliver.
    template <class T>
    const T& Payload(std::size_t index) const
    {
        return *static_cast<const T*>(posted.at(index).data);
    }

private:
    std::mutex m_lock;
};

// A container with a shared data tree of fixed values, whose registrations answer 100, 101 ...
class TreeContainer : public componenttest::FakeContainer {
public:
    std::map<std::wstring, Json::Value> tree;
    // The last answer for each name.
    std::map<std::wstring, std::int32_t> answered;

    Json::Value GetJPathValue(const std::wstring& address, const Json::Value& defaultValue) override
    {
        const auto found = tree.find(address);
        return found == tree.end() ? defaultValue : found->second;
    }
    std::int32_t RegisterService(const std::wstring& name, Handle<Utility::Shared> service) override
    {
        FakeContainer::RegisterService(name, std::move(service));
        std::lock_guard guard(m_lock);
        // The base class is told of the service, but its answer is replaced by the running number.
        // Registering a name again takes a new number and overwrites the old answer; the first
        // three calls answer 100, 101 and 102.
        return answered[name] = m_nextId++;
    }

private:
    std::mutex m_lock;
    std::int32_t m_nextId { 100 };
};

class SubscribeStage : public ::testing::Test {
protected:
    SubscribeStage() : m_scope(container.get())
    {
        container->RegisterService(L"Veko.Platform.Service.APIMgr", Handle<Utility::Shared>(registry.get()));
        container->RegisterService(HPMsgCenterName, Handle<Utility::Shared>(centre.get()));
        registry->RegisterAPI(tables);
        tables->sessions[1] = session1;
        tables->sessions[2] = session2;
        QuoteSubscribeSvc::Environment env;
        env.registerAgent = [this](const DataKey& key) { journal.Add(L"reg " + KeyText(key)); };
        env.unregisterAgent = [this](const DataKey& key) { journal.Add(L"unreg " + KeyText(key)); };
        // Pushes may come from several threads at once.
        env.dataCentre = [this](int type) {
            std::lock_guard guard(centresLock);
            centresAsked.push_back(type);
            return DataCenterRegistry::CentreHandle();
        };
        service->SetEnvironment(std::move(env));
    }
    ~SubscribeStage() override
    {
        // Held payloads go back to their recyclers while the service and the registered centre are
        // still there. This is a single round, so a test that leaves updates waiting behind a held
        // one drains the centre itself, as PushOrder does.
        centre->Deliver();
        container->UnregisterService(L"Veko.Proxy.QuoteProxys");
        registry->UnregisterAPI(tables);
        container->UnregisterService(HPMsgCenterName);
        container->UnregisterService(L"Veko.Platform.Service.APIMgr");
    }

    // A subscriber wanting the stocks and requests.
    static Handle<Kernel::QuoteSubscriber> Subscriber(std::set<STKPTR> stocks, std::set<DataKey> requests = {})
    {
        Handle<Kernel::QuoteSubscriber> subscriber(new Kernel::QuoteSubscriber());
        subscriber->SetStocks(std::move(stocks));
        subscriber->SetRequests(std::move(requests));
        return subscriber;
    }
    void Add(const Handle<Kernel::QuoteSubscriber>& subscriber, const Json::Value& options = Json::Value())
    {
        service->AddSubscriber(QuoteSubscribeSvc::SubscriberHandle(subscriber), options);
    }
    void Remove(const Handle<Kernel::QuoteSubscriber>& subscriber, const Json::Value& options = Json::Value())
    {
        service->RemoveSubscriber(QuoteSubscribeSvc::SubscriberHandle(subscriber), options);
    }

    // Declared ahead of the sessions, which store a reference to it: members are destroyed in
    // reverse order, so the journal outlives the stage's handles to them.
    Journal journal;
    std::mutex centresLock;
    std::vector<int> centresAsked;
    Handle<TreeContainer> container { new TreeContainer() };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    Handle<HoldingCentre> centre { new HoldingCentre() };
    Handle<QuoteTables> tables { new QuoteTables() };
    Handle<RecordingSession> session1 { new RecordingSession(L"S1", journal) };
    Handle<RecordingSession> session2 { new RecordingSession(L"S2", journal) };
    Handle<QuoteSubscribeSvc> service { new QuoteSubscribeSvc() };

private:
    // Declared last, so the container exists when the constructor passes it in, and the scope ends
    // before the container's handle goes.
    componenttest::ContainerGlobalScope m_scope;
};

}  // namespace subscribetest
