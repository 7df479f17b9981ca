// KeptHandlers: the handler lists one worker thread keeps between deliveries, so that a
// delivery finds its list without the table's lock and without touching a count that other
// threads touch as well.
//
// Every thread that keeps lists owns one slot in a process-wide chain of slots (taken on first
// use, given back when the thread ends). A slot holds a few lists, each marked with its table
// and the table's version it was copied at; a list is used again only while its table still has
// that version. The owner holds its slot for the whole delivery (Enter ... Leave). A table that
// changes drops its older lists from every slot whose owner is not delivering (DropStale), and
// an owner that was delivering sees the change when it leaves and drops them itself. So a list
// the table has let go keeps its handlers alive only until the delivery that uses it ends.
//
// Threads: Mine, Enter, Find and Leave belong to the owning thread; DropStale may be called by
// any thread, never while it holds a slot. Slot states change by atomic exchange; a thread
// that finds a slot taken by another dropping thread waits the few instructions it needs.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "kernel/HandlerList.h"

namespace Veko::Kernel {

class KeptHandlers {
public:
    // One kept list. Tables number themselves and their versions from one counter, so 0 never
    // names a table and a version is never reused by any table.
    struct Entry {
        std::uint64_t table { 0 };
        std::uint64_t version { 0 };
        std::uint32_t msgId { 0 };
        HandlerSnapshot handlers;
    };

    // A fresh number for a table or one of its versions.
    static std::uint64_t NextNumber();

    // The calling thread's slot.
    static KeptHandlers& Mine();

    // Drops the lists of `table` copied before `version` from every slot not in a delivery.
    static void DropStale(std::uint64_t table, std::uint64_t version);

    void Enter() { Take(Delivering); }
    // The kept entry for a table's message number (it may hold another number or table).
    Entry& EntryFor(std::uint32_t msgId) { return m_entries[msgId % m_entries.size()]; }
    // Ends the delivery; `current` is read after the slot is free: when the table changed
    // meanwhile, its older lists go now.
    template <class ReadVersion>
    void Leave(std::uint64_t table, std::uint64_t used, ReadVersion&& current)
    {
        m_state.store(Free, std::memory_order_seq_cst);
        const std::uint64_t now = current();
        if (now != used) DropOwn(table, now);
    }

    KeptHandlers(const KeptHandlers&) = delete;
    KeptHandlers& operator=(const KeptHandlers&) = delete;

private:
    enum State : std::uint32_t { Free, Delivering, Dropping };

    KeptHandlers() = default;

    class Owner;

    void Take(State as);
    // With the slot taken: moves the older lists of `table` to `out`.
    void MoveStale(std::uint64_t table, std::uint64_t version, std::vector<HandlerSnapshot>& out);
    void DropOwn(std::uint64_t table, std::uint64_t version);

    alignas(64) std::atomic<std::uint32_t> m_state { Free };
    // Numbers next to each other (a service's messages) take entries of their own.
    std::array<Entry, 16> m_entries {};
    KeptHandlers* m_next { nullptr };  // set once, before the slot joins the chain
    std::atomic<bool> m_owned { false };
};

}  // namespace Veko::Kernel
