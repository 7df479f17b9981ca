// The handler table of a message centre: message number -> handlers, ordered by the address
// of the handler object, each at most once.
//
// A number's handlers are kept as an immutable list that is replaced on every change, so a
// delivery copies one pointer under the lock and walks its snapshot without it. Handlers may
// therefore register, unregister, post and send from inside a delivery. Any thread may call
// any operation; `Lock` (Mutex or RecMutex) guards m_lists and is never held while a handler
// runs or a handler object can be destroyed.
//
// Every change gives the table a new version. Worker threads may keep the lists they looked up
// (Kept, see KeptHandlers) and use them again while the version stays; a change that lets a
// handler go drops the kept lists it made stale, so they hold no handler the table let go
// beyond a running delivery.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kernel/KeptHandlers.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Lock.h"
#include "sdk/kernel/MsgHandlerI.h"

namespace Veko::Kernel {

template <class Lock>
class HandlerTable {
public:
    using HandlerList = Kernel::HandlerList;
    using Snapshot = HandlerSnapshot;

    HandlerTable() = default;
    ~HandlerTable()
    {
        if (m_kept.load(std::memory_order_relaxed))
            KeptHandlers::DropStale(m_id, std::numeric_limits<std::uint64_t>::max());
    }
    HandlerTable(const HandlerTable&) = delete;
    HandlerTable& operator=(const HandlerTable&) = delete;

    // An empty handle is ignored; a handler already there changes nothing.
    void Register(std::uint32_t msgId, const Utility::Handle<Interface::MsgHandlerI>& handler)
    {
        RegisterEach(&msgId, 1, handler);
    }

    void Unregister(std::uint32_t msgId, const Utility::Handle<Interface::MsgHandlerI>& handler)
    {
        UnregisterEach(&msgId, 1, handler);
    }

    // Register and Unregister of each number in turn, as one change of the table: one lock, one
    // new version, one drop of the kept lists, for an object that follows several numbers.
    void RegisterEach(const std::uint32_t* msgIds, std::size_t count, const Utility::Handle<Interface::MsgHandlerI>& handler)
    {
        if (!handler || count == 0) return;
        std::vector<Snapshot> old;
        old.reserve(count);
        {
            Utility::LockT<Lock> lock(m_lock);
            for (std::size_t i = 0; i < count; ++i) {
                Snapshot& slot = m_lists[msgIds[i]];
                const HandlerList& current = slot ? *slot : Empty();
                const auto at = std::lower_bound(current.begin(), current.end(), handler);
                if (at != current.end() && *at == handler) continue;
                auto next = std::make_shared<HandlerList>();
                next->reserve(current.size() + 1);
                next->insert(next->end(), current.begin(), at);
                next->push_back(handler);
                next->insert(next->end(), at, current.end());
                old.push_back(std::exchange(slot, std::move(next)));
            }
            if (old.empty()) return;
            Changed();
        }
        // Lists kept from before hold no handler the table let go: they are left to be found
        // stale at their next use, and a later removal drops them with its own.
    }

    void UnregisterEach(const std::uint32_t* msgIds, std::size_t count, const Utility::Handle<Interface::MsgHandlerI>& handler)
    {
        // The lists let go may hold the last handles to handlers: released after the lock.
        std::vector<Snapshot> old;
        old.reserve(count);
        {
            Utility::LockT<Lock> lock(m_lock);
            for (std::size_t i = 0; i < count; ++i) {
                const auto found = m_lists.find(msgIds[i]);
                if (found == m_lists.end() || !found->second) continue;
                const HandlerList& current = *found->second;
                const auto at = std::lower_bound(current.begin(), current.end(), handler);
                if (at == current.end() || *at != handler) continue;
                auto next = std::make_shared<HandlerList>();
                next->reserve(current.size() - 1);
                next->insert(next->end(), current.begin(), at);
                next->insert(next->end(), at + 1, current.end());
                old.push_back(std::exchange(found->second, std::move(next)));
            }
            if (old.empty()) return;
            Changed();
        }
        DropKept();
    }

    // The handlers of `msgId` as they are now; null when there are none.
    Snapshot Handlers(std::uint32_t msgId)
    {
        Utility::LockT<Lock> lock(m_lock);
        const auto found = m_lists.find(msgId);
        return found == m_lists.end() ? Snapshot() : found->second;
    }

    // Every number keeps its entry, with no handler left.
    void Clear()
    {
        std::vector<Snapshot> dropped;
        {
            Utility::LockT<Lock> lock(m_lock);
            dropped.reserve(m_lists.size());
            for (auto& [msgId, list] : m_lists) dropped.push_back(std::exchange(list, Snapshot()));
            Changed();
        }
        DropKept();
    }

    // The handlers of `msgId` through the calling thread's kept lists, which it holds (Enter)
    // from before this call until it has run them (Leave). `version` receives the version the
    // list belongs to, for Leave.
    const HandlerList* Kept(KeptHandlers& kept, std::uint32_t msgId, std::uint64_t& version)
    {
        KeptHandlers::Entry& entry = kept.EntryFor(msgId);
        version = m_version.load(std::memory_order_acquire);
        if (entry.table == m_id && entry.msgId == msgId && entry.version == version) return entry.handlers.get();
        return Refresh(entry, msgId, version);
    }

    // For KeptHandlers::Leave.
    std::uint64_t Id() const { return m_id; }
    std::uint64_t Version() const { return m_version.load(std::memory_order_seq_cst); }

private:
    // Kept's way when the entry is stale, kept apart so that the usual way stays short.
    [[gnu::noinline]] const HandlerList* Refresh(KeptHandlers::Entry& entry, std::uint32_t msgId, std::uint64_t& version)
    {
        Snapshot fresh;
        {
            Utility::LockT<Lock> lock(m_lock);
            const auto found = m_lists.find(msgId);
            if (found != m_lists.end()) fresh = found->second;
            version = m_version.load(std::memory_order_relaxed);
            if (!m_kept.load(std::memory_order_relaxed)) m_kept.store(true, std::memory_order_relaxed);  // shares m_version's line
        }
        entry.table = m_id;
        entry.msgId = msgId;
        entry.version = version;
        std::swap(entry.handlers, fresh);  // the list it held goes after the lock
        return entry.handlers.get();
    }

    // Under m_lock, after every change.
    void Changed() { m_version.store(KeptHandlers::NextNumber(), std::memory_order_seq_cst); }

    // After a change, outside m_lock: the kept lists it made stale go.
    void DropKept()
    {
        if (m_kept.load(std::memory_order_relaxed))
            KeptHandlers::DropStale(m_id, m_version.load(std::memory_order_seq_cst));
    }

    static const HandlerList& Empty()
    {
        static const HandlerList empty;
        return empty;
    }

    std::unordered_map<std::uint32_t, Snapshot> m_lists;
    Lock m_lock;
    const std::uint64_t m_id { KeptHandlers::NextNumber() };
    // Read by every delivery through kept lists, written only on changes: on a line of its own.
    alignas(64) std::atomic<std::uint64_t> m_version { KeptHandlers::NextNumber() };
    std::atomic<bool> m_kept { false };  // some thread keeps lists of this table; set under m_lock
};

}  // namespace Veko::Kernel
