// The handler table of a message centre: message number -> handlers, ordered by the address
// of the handler object, each at most once.
//
// A number's handlers are kept as an immutable list that is replaced on every change, so a
// delivery copies one pointer under the lock and walks its snapshot without it. Handlers may
// therefore register, unregister, post and send from inside a delivery. Any thread may call
// any operation; `Lock` (Mutex or RecMutex) guards m_lists and is never held while a handler
// runs or a handler object can be destroyed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sdk/core/Handle.h"
#include "sdk/core/Lock.h"
#include "sdk/kernel/MsgHandlerI.h"

namespace Veko::Kernel {

template <class Lock>
class HandlerTable {
public:
    using HandlerList = std::vector<Utility::Handle<Interface::MsgHandlerI>>;
    using Snapshot = std::shared_ptr<const HandlerList>;

    // An empty handle is ignored; a handler already there changes nothing.
    void Register(std::uint32_t msgId, const Utility::Handle<Interface::MsgHandlerI>& handler)
    {
        if (!handler) return;
        Snapshot old;
        Utility::LockT<Lock> lock(m_lock);
        Snapshot& slot = m_lists[msgId];
        const HandlerList& current = slot ? *slot : Empty();
        const auto at = std::lower_bound(current.begin(), current.end(), handler);
        if (at != current.end() && *at == handler) return;
        auto next = std::make_shared<HandlerList>();
        next->reserve(current.size() + 1);
        next->insert(next->end(), current.begin(), at);
        next->push_back(handler);
        next->insert(next->end(), at, current.end());
        old = std::exchange(slot, std::move(next));
    }

    void Unregister(std::uint32_t msgId, const Utility::Handle<Interface::MsgHandlerI>& handler)
    {
        Snapshot old;
        Utility::LockT<Lock> lock(m_lock);
        const auto found = m_lists.find(msgId);
        if (found == m_lists.end() || !found->second) return;
        const HandlerList& current = *found->second;
        const auto at = std::lower_bound(current.begin(), current.end(), handler);
        if (at == current.end() || *at != handler) return;
        auto next = std::make_shared<HandlerList>();
        next->reserve(current.size() - 1);
        next->insert(next->end(), current.begin(), at);
        next->insert(next->end(), at + 1, current.end());
        old = std::exchange(found->second, std::move(next));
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
        Utility::LockT<Lock> lock(m_lock);
        dropped.reserve(m_lists.size());
        for (auto& [msgId, list] : m_lists) dropped.push_back(std::exchange(list, Snapshot()));
    }

private:
    static const HandlerList& Empty()
    {
        static const HandlerList empty;
        return empty;
    }

    std::unordered_map<std::uint32_t, Snapshot> m_lists;
    Lock m_lock;
};

}  // namespace Veko::Kernel
