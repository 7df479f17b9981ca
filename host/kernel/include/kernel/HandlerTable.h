// The handler table of a message centre: message number -> handlers, ordered by the address
// of the handler object, each at most once.
//
// A number's handlers are kept as an immutable list that is replaced on every change, so a
// delivery copies one pointer under the lock and walks its snapshot without it. Handlers may
// therefore register, unregister, post and send from inside a delivery. Any thread may call
// any operation; `Lock` (Mutex or RecMutex) guards m_lists and is never held while a handler
// runs or a handler object can be destroyed.
//
// The lists name their handlers by plain pointer (HandlerList): a change copies the pointers
// and touches none of the handlers already there, however many there are. The table holds one
// count of a handler for each number it is registered for; a handler let go passes that count
// to the number's LetGo node, so it lives while a list made before still names it.
//
// Every change gives the table a new version. Worker threads may keep the lists they looked up
// (Kept, see KeptHandlers) and use them again while the version stays; a change that lets a
// handler go drops the kept lists it made stale, so they hold no handler the table let go
// beyond a running delivery.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "kernel/HandlerList.h"
#include "kernel/KeptHandlers.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Lock.h"
#include "sdk/kernel/MsgHandlerI.h"

namespace Veko::Kernel {

// A table's entries by message number, open-addressed in one block: a look-up reads the slot the
// number hashes to (and rarely the next ones) instead of a bucket and then a node. Entries are
// never removed; the block doubles at half full.
template <class Entry>
class NumberSlots {
public:
    Entry* Find(std::uint32_t msgId)
    {
        if (m_slots.empty()) return nullptr;
        for (std::size_t at = Home(msgId);; at = (at + 1) & (m_slots.size() - 1)) {
            Slot& slot = m_slots[at];
            if (!slot.used) return nullptr;
            if (slot.msgId == msgId) return &slot.entry;
        }
    }

    // Made empty when the number has none yet.
    Entry& Get(std::uint32_t msgId)
    {
        if (Entry* const found = Find(msgId)) return *found;
        if (2 * (m_used + 1) > m_slots.size()) Grow();
        Slot& slot = FreeSlot(msgId);
        slot.used = true;
        slot.msgId = msgId;
        ++m_used;
        return slot.entry;
    }

    std::size_t Size() const { return m_used; }

    template <class Visit>
    void ForEach(Visit&& visit)
    {
        for (Slot& slot : m_slots)
            if (slot.used) visit(slot.entry);
    }

private:
    struct Slot {
        std::uint32_t msgId { 0 };
        bool used { false };
        Entry entry;
    };

    // Numbers often come in runs (a service's messages): the multiplication spreads them.
    std::size_t Home(std::uint32_t msgId) const
    {
        return static_cast<std::size_t>((msgId * 0x9E3779B1u) >> m_shift) & (m_slots.size() - 1);
    }

    Slot& FreeSlot(std::uint32_t msgId)
    {
        std::size_t at = Home(msgId);
        while (m_slots[at].used) at = (at + 1) & (m_slots.size() - 1);
        return m_slots[at];
    }

    void Grow()
    {
        std::vector<Slot> old(m_slots.empty() ? 16 : 2 * m_slots.size());
        old.swap(m_slots);
        m_shift = 32 - static_cast<unsigned>(std::countr_zero(m_slots.size()));
        for (Slot& slot : old) {
            if (!slot.used) continue;
            Slot& moved = FreeSlot(slot.msgId);
            moved.used = true;
            moved.msgId = slot.msgId;
            moved.entry = std::move(slot.entry);
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_used { 0 };
    unsigned m_shift { 28 };
};

template <class Lock>
class HandlerTable {
public:
    using Snapshot = HandlerSnapshot;

    HandlerTable() = default;
    ~HandlerTable()
    {
        Clear();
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
        Interface::MsgHandlerI* const added = handler.get();
        Replaced old(count);
        {
            Utility::LockT<Lock> lock(m_lock);
            ChangeMark mark(*this);
            for (std::size_t i = 0; i < count; ++i) {
                Number& number = m_lists.Get(msgIds[i]);
                if (!number.letGo) number.letGo = std::make_shared<LetGo>();
                Snapshot next = HandlerList::With(number.list.get(), added, number.letGo);
                if (!next) continue;  // there already
                added->IncRef();  // the number's count
                old.Add(std::exchange(number.list, std::move(next)));
                mark.changed = true;
            }
        }
        // Lists kept from before hold no handler the table let go: they are left to be found
        // stale at their next use, and a later removal drops them with its own.
    }

    void UnregisterEach(const std::uint32_t* msgIds, std::size_t count, const Utility::Handle<Interface::MsgHandlerI>& handler)
    {
        if (!handler || count == 0) return;
        Interface::MsgHandlerI* const removed = handler.get();
        // The lists and nodes let go may hold the last counts of handlers: released after the lock.
        Replaced old(count);
        std::vector<std::shared_ptr<LetGo>> passed;
        passed.reserve(count);
        {
            Utility::LockT<Lock> lock(m_lock);
            ChangeMark mark(*this);
            for (std::size_t i = 0; i < count; ++i) {
                Number* const found = m_lists.Find(msgIds[i]);
                if (!found || !found->list) continue;
                Number& number = *found;
                const HandlerList& current = *number.list;
                const std::size_t at = Place(current, removed);
                if (at == current.size() || current[at] != removed) continue;
                auto fresh = std::make_shared<LetGo>();
                Snapshot next = HandlerList::Without(current, at, fresh);
                number.letGo->handlers.push_back(removed);  // the number's count goes with it
                number.letGo->next = fresh;
                passed.push_back(std::exchange(number.letGo, std::move(fresh)));
                old.Add(std::exchange(number.list, std::move(next)));
                mark.changed = true;
            }
            if (!mark.changed) return;
        }
        old.Release();
        passed.clear();
        DropKept();
    }

    // The handlers of `msgId` as they are now; null when there are none.
    Snapshot Handlers(std::uint32_t msgId)
    {
        Utility::LockT<Lock> lock(m_lock);
        const Number* const found = m_lists.Find(msgId);
        return found ? found->list : Snapshot();
    }

    // Whether `msgId` has a handler now; no list is copied.
    bool Any(std::uint32_t msgId)
    {
        Utility::LockT<Lock> lock(m_lock);
        const Number* const found = m_lists.Find(msgId);
        return found && found->list && !found->list->empty();
    }

    // Every number keeps its entry, with no handler left.
    void Clear()
    {
        std::vector<Snapshot> dropped;
        std::vector<std::shared_ptr<LetGo>> passed;
        {
            Utility::LockT<Lock> lock(m_lock);
            dropped.reserve(m_lists.Size());
            passed.reserve(m_lists.Size());
            m_lists.ForEach([&](Number& number) {
                if (!number.list) return;
                auto fresh = std::make_shared<LetGo>();
                std::vector<Interface::MsgHandlerI*>& counts = number.letGo->handlers;
                counts.insert(counts.end(), number.list->begin(), number.list->end());
                number.letGo->next = fresh;
                passed.push_back(std::exchange(number.letGo, std::move(fresh)));
                dropped.push_back(std::exchange(number.list, Snapshot()));
            });
            Changed();
        }
        dropped.clear();
        passed.clear();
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
    struct Number {
        Snapshot list;
        // Where the counts of handlers let go wait for the lists made before; set at the first
        // registration of the number.
        std::shared_ptr<LetGo> letGo;
    };

    // The lists a change replaced, released once the lock is left: one may hold the last count
    // of a handler let go before. A batch is a few numbers, kept without an allocation.
    class Replaced {
    public:
        explicit Replaced(std::size_t count)
        {
            if (count > m_few.size()) m_many.reserve(count - m_few.size());
        }
        void Add(Snapshot list)
        {
            if (m_used < m_few.size())
                m_few[m_used++] = std::move(list);
            else
                m_many.push_back(std::move(list));
        }
        void Release()
        {
            for (std::size_t i = 0; i < m_used; ++i) m_few[i].reset();
            m_used = 0;
            m_many.clear();
        }

    private:
        std::array<Snapshot, 8> m_few;
        std::size_t m_used { 0 };
        std::vector<Snapshot> m_many;
    };

    // Gives the table its new version when the change ends, also one cut short by a failed
    // allocation after some numbers changed.
    struct ChangeMark {
        explicit ChangeMark(HandlerTable& table) : table(table) {}
        ~ChangeMark()
        {
            if (changed) table.Changed();
        }
        HandlerTable& table;
        bool changed { false };
    };

    // Where `handler` is or would go in `list`.
    static std::size_t Place(const HandlerList& list, const Interface::MsgHandlerI* handler)
    {
        return static_cast<std::size_t>(
            std::lower_bound(list.begin(), list.end(), handler, std::less<const Interface::MsgHandlerI*>()) - list.begin());
    }

    // Kept's way when the entry is stale, kept apart so that the usual way stays short.
    [[gnu::noinline]] const HandlerList* Refresh(KeptHandlers::Entry& entry, std::uint32_t msgId, std::uint64_t& version)
    {
        Snapshot fresh;
        {
            Utility::LockT<Lock> lock(m_lock);
            if (const Number* const found = m_lists.Find(msgId)) fresh = found->list;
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

    NumberSlots<Number> m_lists;
    Lock m_lock;
    const std::uint64_t m_id { KeptHandlers::NextNumber() };
    // Read by every delivery through kept lists, written only on changes: on a line of its own.
    alignas(64) std::atomic<std::uint64_t> m_version { KeptHandlers::NextNumber() };
    std::atomic<bool> m_kept { false };  // some thread keeps lists of this table; set under m_lock
};

}  // namespace Veko::Kernel
