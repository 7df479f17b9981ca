/*
 * Turns a contract into a posted string id and back. Post records the text in the container's
 * table and in the pending map, Take removes both records, and Close empties the map and refuses
 * later posts.
 */
#include "shell/PendingQuotePosts.h"

#include "platform/winuser.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/quote/STKPTR.h"

namespace zrfunc {

bool PendingQuotePosts::Post(HWND window, UINT message, const Veko::STKPTR& stock)
{
    if (!::IsWindow(window)) return false;
    const auto container = GetContainer();
    if (!container) return false;
    const std::wstring text = stock.ToText();
    std::lock_guard guard(m_lock);
    if (m_closed || m_pending.count(text)) return false;
    const std::int32_t id = container->AddString(text);
    // Recorded before posting and under the lock, so a Take on the window's thread waits until the
    // entry stands. A failed post withdraws both the entry and the string.
    m_pending.emplace(text, id);
    if (::PostMessageW(window, message, static_cast<WPARAM>(id), 0)) return true;
    m_pending.erase(text);
    container->RemoveString(id);
    return false;
}

std::wstring PendingQuotePosts::Take(WPARAM id)
{
    if (id == 0) return {};
    const auto container = GetContainer();
    const std::wstring text = container ? container->TakeString(static_cast<std::int32_t>(id)) : std::wstring();
    std::lock_guard guard(m_lock);
    const auto pending = m_pending.find(text);
    // The id must match as well, so only the message that owns the entry frees the contract.
    if (pending != m_pending.end() && pending->second == static_cast<std::int32_t>(id)) m_pending.erase(pending);
    return text;
}

void PendingQuotePosts::Close()
{
    std::lock_guard guard(m_lock);
    m_closed = true;
    if (const auto container = GetContainer())
        for (const auto& [text, id] : m_pending) container->RemoveString(id);
    m_pending.clear();
}

std::size_t PendingQuotePosts::Count()
{
    std::lock_guard guard(m_lock);
    return m_pending.size();
}

}  // namespace zrfunc
