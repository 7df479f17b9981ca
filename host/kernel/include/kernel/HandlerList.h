// HandlerList: one immutable list of a message number's handlers, as a handler table made it,
// and HandlerSnapshot, the counted pointer that holds one.
//
// A list names its handlers by plain pointer: making a list copies the pointers and touches no
// handler. The counts that keep the handlers alive stay with the table: one per handler and
// number while it is registered. When the table lets a handler go, its count moves to the
// number's LetGo node of that moment instead of being dropped; every list holds the node that
// was current when it was made, and every node the node made after it, so a handler lives on
// while any list made before it was let go lives, and goes with the last of them.
//
// Threads: a list and a snapshot of it may be read by any number of threads at once; one
// snapshot variable is written by one thread at a time. A LetGo node's members are written
// only by its table under the table's lock, while the table holds the node.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "sdk/kernel/MsgHandlerI.h"

namespace Veko::Kernel {

class HandlerSnapshot;

// Handlers a table let go while lists made before still named them.
class LetGo {
public:
    LetGo() = default;
    // Drops the counts it took over; the nodes after it go in turn, not in a deep recursion.
    ~LetGo();
    LetGo(const LetGo&) = delete;
    LetGo& operator=(const LetGo&) = delete;

    // Each holds one count of its handler.
    std::vector<Interface::MsgHandlerI*> handlers;
    // The node that took over from this one: lists made before it name what it holds too.
    std::shared_ptr<LetGo> next;
};

class HandlerList {
public:
    using Handler = Interface::MsgHandlerI*;

    const Handler* begin() const noexcept { return Items(); }
    const Handler* end() const noexcept { return Items() + m_size; }
    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    Handler operator[](std::size_t at) const noexcept { return Items()[at]; }

    // The list of `from` (null: none) with `added` put in its place by address; empty when
    // `from` names it already. `keep` is the number's current node. One pass that finds the
    // place while it copies: a search first would read the old list's lines one after another
    // before the copy streams them.
    static HandlerSnapshot With(const HandlerList* from, Handler added, const std::shared_ptr<LetGo>& keep);
    // The list of `from` without the handler at `at`; empty when none is left.
    static HandlerSnapshot Without(const HandlerList& from, std::size_t at, const std::shared_ptr<LetGo>& keep);

    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;

private:
    friend class HandlerSnapshot;

    HandlerList(std::size_t size, const std::shared_ptr<LetGo>& keep) noexcept
        : m_size(static_cast<std::uint32_t>(size)), m_keep(keep)
    {
    }
    ~HandlerList() = default;

    // The pointers follow the header in the same block: one allocation a list.
    static HandlerList* Allocate(std::size_t size, const std::shared_ptr<LetGo>& keep);
    static void Free(const HandlerList* list) noexcept;
    const Handler* Items() const noexcept { return reinterpret_cast<const Handler*>(this + 1); }
    Handler* Items() noexcept { return reinterpret_cast<Handler*>(this + 1); }

    mutable std::atomic<std::uint32_t> m_refs { 1 };
    std::uint32_t m_size;
    std::shared_ptr<LetGo> m_keep;
};

static_assert(alignof(HandlerList) >= alignof(HandlerList::Handler));

// A counted pointer to a list; empty means no handler.
class HandlerSnapshot {
public:
    HandlerSnapshot() noexcept = default;
    HandlerSnapshot(const HandlerSnapshot& other) noexcept : m_list(other.m_list)
    {
        if (m_list) m_list->m_refs.fetch_add(1, std::memory_order_relaxed);
    }
    HandlerSnapshot(HandlerSnapshot&& other) noexcept : m_list(std::exchange(other.m_list, nullptr)) {}
    ~HandlerSnapshot() { Release(m_list); }
    HandlerSnapshot& operator=(HandlerSnapshot other) noexcept
    {
        std::swap(m_list, other.m_list);
        return *this;
    }

    const HandlerList* get() const noexcept { return m_list; }
    const HandlerList& operator*() const noexcept { return *m_list; }
    const HandlerList* operator->() const noexcept { return m_list; }
    explicit operator bool() const noexcept { return m_list != nullptr; }
    void reset() noexcept { Release(std::exchange(m_list, nullptr)); }

private:
    friend class HandlerList;
    explicit HandlerSnapshot(const HandlerList* adopted) noexcept : m_list(adopted) {}

    static void Release(const HandlerList* list) noexcept
    {
        if (list && list->m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) HandlerList::Free(list);
    }

    const HandlerList* m_list { nullptr };
};

}  // namespace Veko::Kernel
