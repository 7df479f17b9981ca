/*
 * Keeps, for each wanted key, a list of its holders sorted by subscriber address, and works out
 * from it how a subscribed set has to move. Read fetches the sets of subscribers that may have
 * changed, and ReadOne hands old and new sets to Change, which files the differences through Take,
 * Drop and Respell. These mark a key unsettled when its first holder or that holder's spelling
 * moves, and Settle later visits just the marked keys. A holder points at the set kept in its
 * subscriber's entry, so that set must show the new state before Settle or Wanted runs.
 */
#include "subscribe/SubscriberTally.h"

#include <algorithm>
#include <functional>
#include <type_traits>
#include <utility>

#include "sdk/window/QuoteSubscriber.h"

namespace Veko {

namespace {

// Equal keys may still differ in what a session or the agent manager is handed.
bool SameSpelling(const STKPTR& a, const STKPTR& b)
{
    return a.MarketID == b.MarketID && a.VKCode == b.VKCode && a.Market == b.Market && a.Serial == b.Serial;
}

// The other members of a request compare exactly already.
bool SameSpelling(const DataKey& a, const DataKey& b) { return SameSpelling(a.Stock, b.Stock); }

template <class Holder>
auto PlaceOf(std::vector<Holder>& holders, const void* order)
{
    // std::less orders unrelated pointers consistently, which the built-in comparison does not
    // promise.
    return std::lower_bound(holders.begin(), holders.end(), order, [](const Holder& holder, const void* at) {
        return std::less<const void*>()(holder.order, at);
    });
}

}  // namespace

// Walks both sorted sets in step. Going from {A, C} to {B, C} drops A, takes B and compares the
// two spellings of C.
template <class Key>
void KeyTally<Key>::Change(const Holder& holder, const Set& before, const Set& now)
{
    const auto less = before.key_comp();
    auto was = before.begin();
    auto is = now.begin();
    while (was != before.end() || is != now.end()) {
        if (is == now.end() || (was != before.end() && less(*was, *is))) {
            Drop(holder, *was++);
        } else if (was == before.end() || less(*is, *was)) {
            Take(holder, *is++);
        } else {
            if (!SameSpelling(*was, *is)) Respell(holder, *is);
            ++was;
            ++is;
        }
    }
}

// A new first holder may spell the key otherwise.
template <class Key>
void KeyTally<Key>::Take(const Holder& holder, const Key& key)
{
    std::vector<Holder>& holders = m_holders[key];
    // Only a request's newcomers wait to be told of what is there; a stock's get its pushes.
    if constexpr (std::is_same_v<Key, DataKey>)
        if (!holders.empty()) m_joined.insert(key);
    const auto place = PlaceOf(holders, holder.order);
    // True also for an empty list, so this one test covers a newly wanted key and a new first
    // holder.
    if (place == holders.begin()) Unsettle(key);
    holders.insert(place, holder);
}

template <class Key>
void KeyTally<Key>::Drop(const Holder& holder, const Key& key)
{
    const auto found = m_holders.find(key);
    if (found == m_holders.end()) return;
    std::vector<Holder>& holders = found->second;
    const auto place = PlaceOf(holders, holder.order);
    // The search gives the first holder not below this one, which may be a different subscriber.
    if (place == holders.end() || place->order != holder.order) return;
    // Tested before the erase, which invalidates the position. Losing the first holder either ends
    // the key or passes its spelling to the next holder.
    if (place == holders.begin()) Unsettle(key);
    holders.erase(place);
    if (holders.empty()) m_holders.erase(found);
}

template <class Key>
void KeyTally<Key>::Respell(const Holder& holder, const Key& key)
{
    const auto found = m_holders.find(key);
    if (found != m_holders.end() && found->second.front().order == holder.order) Unsettle(key);
}

template <class Key>
const Key& KeyTally<Key>::FirstSpelling(const std::vector<Holder>& holders, const Key& key)
{
    // The map's own key keeps the spelling of whoever created the entry, perhaps long gone, so the
    // first holder's set is asked instead. The key must be in that set, or this dereferences the
    // end.
    return *holders.front().keys->find(key);
}

// A key taken and dropped again since the last call is in neither place and leaves no trace. If
// holders 0x10 and 0x20 spell a key differently and 0x10 leaves, the key takes the spelling of
// 0x20 but is reported neither as added nor as dropped.
template <class Key>
void KeyTally<Key>::Settle(Set& subscribed, Set& added, Set& dropped)
{
    for (const Key& key : m_unsettled) {
        const auto wanted = m_holders.find(key);
        const auto held = subscribed.find(key);
        if (wanted == m_holders.end()) {
            // Moving the node out hands on the spelling that was subscribed.
            if (held != subscribed.end()) dropped.insert(dropped.end(), subscribed.extract(held));
            continue;
        }
        const Key& spelling = FirstSpelling(wanted->second, key);
        if (held == subscribed.end()) {
            added.insert(added.end(), spelling);
            subscribed.insert(spelling);
        } else if (!SameSpelling(*held, spelling)) {
            // Set elements cannot be altered in place, so the key is replaced, with its old
            // successor as the hint.
            subscribed.insert(subscribed.erase(held), spelling);
        }
    }
    m_unsettled.clear();
}

template <class Key>
typename KeyTally<Key>::Set KeyTally<Key>::Wanted() const
{
    Set wanted;
    for (const auto& [key, holders] : m_holders) wanted.insert(wanted.end(), FirstSpelling(holders, key));
    return wanted;
}

template class KeyTally<STKPTR>;
template class KeyTally<DataKey>;

void SubscriberTally::AddStocksOfRequests(StockSet& stocks, const RequestSet& requests)
{
    // The end is just a hint: a stock that sorts earlier or is already there is still handled
    // correctly.
    for (const DataKey& key : requests) stocks.insert(stocks.end(), key.Stock);
}

SubscriberTally::~SubscriberTally()
{
    for (auto& [subscriber, seen] : m_seen) {
        if (seen.watched) seen.counted->Unwatch(&m_edits);
    }
}

bool SubscriberTally::Add(Utility::Handle<Interface::QuoteSubscriberI> subscriber)
{
    Interface::QuoteSubscriberI* const added = subscriber.get();
    // The handle is moved from only after this succeeds, so a repeated Add leaves the existing
    // entry untouched.
    const auto [entry, isNew] = m_seen.try_emplace(added);
    if (!isNew) return false;
    Seen& kept = entry->second;
    kept.held = std::move(subscriber);
    kept.counted = added->SdkSubscriber();
    kept.watched = kept.counted && kept.counted->Watch(&m_edits);
    if (!kept.watched) m_unwatched.insert(added);
    m_unread.push_back(added);
    return true;
}

void SubscriberTally::Remove(Interface::QuoteSubscriberI* subscriber)
{
    const auto found = m_seen.find(subscriber);
    if (found == m_seen.end()) return;
    Seen& seen = found->second;
    if (seen.watched) seen.counted->Unwatch(&m_edits);
    // The empty set as the new state drops each key this subscriber held. The entry is erased
    // last, because the holders point into it and it holds the subscriber.
    m_stocks.Change({ subscriber, &seen.stocks }, seen.stocks, {});
    m_requests.Change({ subscriber, &seen.requests }, seen.requests, {});
    m_unwatched.erase(subscriber);
    std::erase(m_unread, subscriber);
    m_seen.erase(found);
}

void SubscriberTally::ReadOne(Interface::QuoteSubscriberI* subscriber, Seen& seen)
{
    std::uint64_t revision = 0;
    StockSet stocks;
    RequestSet requests;
    if (seen.counted && !seen.watched) {
        // Asked for its count alone first: unchanged, its sets are not copied.
        revision = seen.counted->Revision();
        if (seen.read && revision == seen.revision) return;
    }
    if (seen.counted) {
        // The count comes with the sets, read under the subscriber's lock at once: an edit
        // after that shows as a newer count (or a new note) next time.
        revision = seen.counted->CopyWanted(stocks, requests, seen.watched);
        AddStocksOfRequests(stocks, requests);
    } else {
        m_read(*subscriber, &stocks, &requests);
    }
    // Change needs the old contents, so the swaps follow it. They replace the contents but not the
    // addresses of the kept sets, and the holders' pointers therefore show the new keys.
    m_stocks.Change({ subscriber, &seen.stocks }, seen.stocks, stocks);
    m_requests.Change({ subscriber, &seen.requests }, seen.requests, requests);
    seen.stocks.swap(stocks);
    seen.requests.swap(requests);
    seen.read = true;
    seen.revision = revision;
}

void SubscriberTally::Read()
{
    // A subscriber removed since it noted an edit is no longer in m_seen.
    for (Interface::QuoteSubscriberI* subscriber : m_edits.Take()) {
        if (const auto found = m_seen.find(subscriber); found != m_seen.end() && found->second.watched)
            ReadOne(subscriber, found->second);
    }
    // Taken out first: a subscriber read may add another. The list's room is kept for the next.
    std::vector<Interface::QuoteSubscriberI*> unread;
    unread.swap(m_unread);
    for (Interface::QuoteSubscriberI* subscriber : unread) {
        const auto found = m_seen.find(subscriber);
        // One already read through its noted edit is skipped, and unwatched ones are left to the
        // last loop.
        if (found != m_seen.end() && !found->second.read && found->second.watched) ReadOne(subscriber, found->second);
    }
    unread.clear();
    // Subscribers added during the loop stay listed for the next Read.
    if (m_unread.empty()) m_unread.swap(unread);
    for (Interface::QuoteSubscriberI* subscriber : m_unwatched) ReadOne(subscriber, m_seen.at(subscriber));
}

}  // namespace Veko
