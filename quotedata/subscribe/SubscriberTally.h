// What each subscriber of the quote subscription service wanted when it was last read, and for
// every wanted stock and request which subscribers want it. A refresh reads again only the
// subscribers that may have changed and looks only at the keys whose wanted state moved, instead
// of merging every subscriber's sets each time; the subscribed sets still end exactly as a full
// merge leaves them: a key that several subscribers want is spelled (code case, look-up caches)
// as the first of them in handle order spells it.
//
// Nothing here is locked: the service uses it under its own lock only.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sdk/core/Handle.h"
#include "sdk/quote/DataKey.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/window/QuoteSubscriberI.h"
#include "sdk/window/SubscriberEdits.h"

namespace Veko {

namespace Kernel {
class QuoteSubscriber;
}

// One kind of key: the subscribers that want each key, and the keys whose wanted state or
// spelling may have moved since the subscribed set was last brought in line with them.
template <class Key>
class KeyTally {
public:
    using Set = std::set<Key>;
    // A subscriber, ordered as the service orders its handles, and the keys it wants.
    struct Holder {
        const void* order { nullptr };
        const Set* keys { nullptr };
    };

    // The holder wanted `before` and now wants `now`; by the next Settle its keys show `now`.
    void Change(const Holder& holder, const Set& before, const Set& now);
    // `subscribed` becomes what is wanted; `added` receives the keys new to it and `dropped`
    // those it lost, both in order. Keys no subscriber changed are not looked at.
    void Settle(Set& subscribed, Set& added, Set& dropped);
    // Every wanted key.
    Set Wanted() const;
    // The subscribed set was made Wanted(): nothing is left to bring in line.
    void Settled() { m_unsettled.clear(); }
    // The key left the subscribed set behind the tally's back: the next Settle looks at it again.
    void Unsettle(const Key& key) { m_unsettled.insert(key); }
    // The requests that a holder took while others held them already, since the last call: no
    // new answer comes for them, so the newcomer is to be told of what is there. Stocks are not
    // kept.
    Set TakeJoined() { return std::exchange(m_joined, {}); }

private:
    void Take(const Holder& holder, const Key& key);
    void Drop(const Holder& holder, const Key& key);
    void Respell(const Holder& holder, const Key& key);
    static const Key& FirstSpelling(const std::vector<Holder>& holders, const Key& key);

    // Never an empty list: a key nobody wants is not here.
    std::map<Key, std::vector<Holder>> m_holders;
    Set m_unsettled;
    Set m_joined;
};

class SubscriberTally {
public:
    using StockSet = std::set<STKPTR>;
    using RequestSet = std::set<DataKey>;
    // Reads what a subscriber wants into empty sets: its stocks with its requests' stocks, and
    // its requests.
    using Reader = void (*)(Interface::QuoteSubscriberI& subscriber, StockSet* stocks, RequestSet* requests);

    // The SDK's subscribers are read without the reader, their sets as the reader makes them:
    // this adds to its stocks the stocks that its requests name, as they are not there already.
    static void AddStocksOfRequests(StockSet& stocks, const RequestSet& requests);

    explicit SubscriberTally(Reader read) : m_read(read) {}
    // The subscribers still here outlive the tally: they stop noting their edits to it.
    ~SubscriberTally();
    SubscriberTally(const SubscriberTally&) = delete;
    SubscriberTally& operator=(const SubscriberTally&) = delete;

    // A new subscriber, held until Remove and read at the next Read; false when it is here
    // already. An empty handle is the caller's to refuse.
    bool Add(Utility::Handle<Interface::QuoteSubscriberI> subscriber);
    // What it wanted no longer counts, and the tally holds it no longer.
    void Remove(Interface::QuoteSubscriberI* subscriber);
    // Every subscriber here, in no fixed order.
    template <class Visit>
    void ForEachSubscriber(Visit&& visit)
    {
        for (auto& [subscriber, seen] : m_seen) visit(*subscriber);
    }
    // Reads again every subscriber whose sets may have changed since it was last read: the new
    // ones, the watched ones that noted an edit, those watched by another reader whose edit
    // count moved, and every one not built on the SDK's subscriber base. A refresh with nothing
    // changed thus costs nothing for each watched subscriber.
    void Read();

    KeyTally<STKPTR>& Stocks() { return m_stocks; }
    KeyTally<DataKey>& Requests() { return m_requests; }

private:
    struct Seen {
        Utility::Handle<Interface::QuoteSubscriberI> held;
        // Its SDK subscriber base, whose edit count says whether to read again; null: always.
        Kernel::QuoteSubscriber* counted { nullptr };
        // It notes its edits to m_edits, so it is read only when it has.
        bool watched { false };
        bool read { false };
        std::uint64_t revision { 0 };
        StockSet stocks;
        RequestSet requests;
    };

    void ReadOne(Interface::QuoteSubscriberI* subscriber, Seen& seen);

    Reader m_read;
    // Entries stay where they are, so the tallies may point at their sets. Hashed: filing and
    // finding one touches a bucket and its entry, not a path through every subscriber's.
    std::unordered_map<Interface::QuoteSubscriberI*, Seen> m_seen;
    // Added since the last Read; and those that are not watched, read or asked every time.
    std::vector<Interface::QuoteSubscriberI*> m_unread;
    std::set<Interface::QuoteSubscriberI*> m_unwatched;
    Kernel::SubscriberEdits m_edits;
    KeyTally<STKPTR> m_stocks;
    KeyTally<DataKey> m_requests;
};

}  // namespace Veko
