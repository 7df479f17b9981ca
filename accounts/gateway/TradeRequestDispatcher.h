// TradeRequestDispatcher: the pacing of one broker account's data refreshes. A refresh goes
// out at once when nothing waits and MinQueryInterval has passed since the last send;
// otherwise it waits in the queue, unless a waiting request of the same function number
// covers it (the drop list, or the merge rules of MergeRules.h). The owner drains the queue on
// its timer through TakeBatch, at most SendSize requests a tick.
//
// "Result" of Request: 0 sent (with "3", "5" and "1" of ScriptTradeAPI::SendRequest), n > 0
// queued as the n-th, -1 covered by a waiting request, -2 refused (element 0 an object, or a
// form that cannot wait: data neither null nor an array, element 0 neither null nor an object).
//
// Threads: Request on the account's callers' threads, TakeBatch on the drain timer's. The
// queue lock guards the queue and its chains by function number (CanSendNow, Enqueue and its
// merges, TakeBatch, the clearing in Reload; Request holds it once for the idle test and the
// walk of a busy account); the last send time has its own lock, taken after the queue lock; Reload takes the
// settings lock before the queue lock. The three settings are atomics, read without a lock.
// A send at once runs under the trade-API user's lock, not the queue lock, so two callers may
// both find the account idle and both send.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "gateway/MergeRules.h"
#include "gateway/TradeApiOwnerI.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"
#include "sdk/matrix/CLockValue.h"

namespace Veko::Account {

class TradeRequestDispatcher {
public:
    explicit TradeRequestDispatcher(TradeApiOwnerI& owner) : m_owner(owner) {}
    TradeRequestDispatcher(const TradeRequestDispatcher&) = delete;
    TradeRequestDispatcher& operator=(const TradeRequestDispatcher&) = delete;

    // The account's login record; its "MinQueryInterval" (integer, 50), "SendSize" (unsigned
    // 32-bit, 1) and "SmartMerge" (boolean, false) apply at once, defaults for a missing member
    // or one of another type.
    void SetOptions(const Json::Value& settings);
    // Applies the settings and drops every waiting request; the last send time becomes 0.
    void Reload();

    Json::Value Request(int functionNo, const Json::Value& data);
    // true: nothing waits; false: the interval has not passed; null: SendSize is 0; otherwise
    // the oldest waiting requests, at most SendSize, each [{"3": function}, record, ...].
    Json::Value TakeBatch();
    // Milliseconds since the last send, wrapping at 32 bits.
    std::int32_t Elapsed() const;
    bool CanSendNow() const;
    // 0 until the settings come; the owner's drain timer takes its period from it.
    std::int32_t GetMinQueryInterval() const { return m_minQueryInterval.load(); }

    // The steps of Request. `request` is queued form: element 0 an object whose "3" is the
    // function number as text; an element 1 is added when it has none.
    Json::Value Enqueue(Json::Value request);
    // Whether the waiting record covers the new one by these key fields (missing flags: not
    // mergeable; missing wildcards: the empty text). With SmartMerge off only equal records do.
    // A waiting field that must be widened to its wildcard is widened only on true.
    bool MergeByKeys(Json::Value& queued, const Json::Value& incoming, const std::vector<std::wstring>& keys,
                     const std::vector<bool>& mergeable, const std::vector<std::wstring>& wildcards) const;
    // The fund query's rule over fields 56 and 347.
    bool MergeFundQuery(Json::Value& queued, const Json::Value& incoming) const;

private:
    // A record's key fields under a key rule, pointing into the record (or at a shared empty
    // text for a missing one), their hashes (fields of unequal hashes differ), and which of
    // them hold their wildcard.
    struct KeyFields {
        std::array<const Json::Value*, KeyMergeRule::MostKeys> values {};
        std::array<std::uint64_t, KeyMergeRule::MostKeys> hashes {};
        std::uint32_t wildcards { 0 };
    };
    struct Waiting {
        Json::Value request;
        // Element 0's "3"; null for a plain key, the function number's own decimal text (that of
        // every refresh), which compares as the number alone.
        Json::Value key;
        int functionNo { 0 };
        bool plainKey { false };
        // Of element 1, set once the request is in the queue (whose elements never move) and
        // again after a widening, so that a new request compares without looking anything up.
        KeyFields fields;
        // The next waiting request of the same function number.
        Waiting* nextSame { nullptr };
    };
    // The waiting requests of one function number, oldest first, linked through nextSame.
    struct Chain {
        Waiting* first { nullptr };
        Waiting* last { nullptr };
    };

    // Request's step on a busy account, under the queue lock: `data` queued in its queued form.
    Json::Value Wait(int functionNo, const Json::Value& data);
    // The walk of Enqueue over the waiting requests of `key`; `make` gives the request to queue.
    // `key` null: the function number's own text, made only when needed.
    template <class Make>
    Json::Value Admit(const Json::Value& key, int functionNo, const Json::Value& incoming, Make&& make);
    bool Covers(const MergeRule& rule, Waiting& waiting, const Json::Value& incoming, const KeyFields& asked) const;

    TradeApiOwnerI& m_owner;
    Json::Value m_settings;
    mutable Utility::RecMutex m_settingsLock;
    std::atomic<std::uint32_t> m_sendSize { 1 };
    std::atomic<bool> m_smartMerge { false };
    std::atomic<std::int32_t> m_minQueryInterval { 0 };
    std::deque<Waiting> m_queue;
    // By function number: a new request is compared with the waiting ones of its own number only.
    std::unordered_map<int, Chain> m_chains;
    mutable Utility::RecMutex m_queueLock;
    // GetTickCount of the last send; 0 at first.
    Matrix::CLockValue<std::uint32_t> m_lastSend { 0 };
};

}  // namespace Veko::Account
