#include "kernel/HandlerList.h"

#include <algorithm>
#include <functional>
#include <new>

namespace Veko::Kernel {

LetGo::~LetGo()
{
    for (Interface::MsgHandlerI* handler : handlers) handler->DecRef();
    // A node nobody else holds would end its own successor, and so on down the chain: unlinked
    // here one by one instead. A node still held elsewhere stays with its other holders.
    std::shared_ptr<LetGo> after = std::move(next);
    while (after && after.use_count() == 1) after = std::move(after->next);
}

HandlerList* HandlerList::Allocate(std::size_t size, const std::shared_ptr<LetGo>& keep)
{
    void* const block = ::operator new(sizeof(HandlerList) + size * sizeof(Handler));
    return new (block) HandlerList(size, keep);
}

void HandlerList::Free(const HandlerList* list) noexcept
{
    HandlerList* const owned = const_cast<HandlerList*>(list);
    owned->~HandlerList();
    ::operator delete(static_cast<void*>(owned));
}

HandlerSnapshot HandlerList::With(const HandlerList* from, Handler added, const std::shared_ptr<LetGo>& keep)
{
    const std::size_t size = from ? from->size() : 0;
    HandlerList* const list = Allocate(size + 1, keep);
    Handler* const items = list->Items();
    const std::less<const Interface::MsgHandlerI*> before;
    std::size_t at = 0;
    for (; at < size && before((*from)[at], added); ++at) items[at] = (*from)[at];
    if (at < size && (*from)[at] == added) {
        Free(list);
        return HandlerSnapshot();
    }
    items[at] = added;
    if (from) std::copy(from->begin() + at, from->end(), items + at + 1);
    return HandlerSnapshot(list);
}

HandlerSnapshot HandlerList::Without(const HandlerList& from, std::size_t at, const std::shared_ptr<LetGo>& keep)
{
    if (from.size() <= 1) return HandlerSnapshot();
    HandlerList* const list = Allocate(from.size() - 1, keep);
    Handler* const items = list->Items();
    std::copy(from.begin(), from.begin() + at, items);
    std::copy(from.begin() + at + 1, from.end(), items + at);
    return HandlerSnapshot(list);
}

}  // namespace Veko::Kernel
