/*
 * Passes quote pushes from worker threads to a window as posted string ids, with m_pending holding
 * the posts not yet taken. OnQuoteUpdate adds an entry, and TakeText, ClearTarget or a failed post
 * removes it.
 */
#include "options/strategy/common/Subscriber.h"

#include <mutex>

#include "platform/winuser.h"
#include "sdk/kernel/ContainerAccess.h"

namespace zrfunc::stgy {

CSubscriber::~CSubscriber() { ClearTarget(); }

void CSubscriber::SetTarget(HWND window)
{
    std::lock_guard guard(m_lock);
    m_target = window;
}

void CSubscriber::ClearTarget()
{
    std::lock_guard guard(m_lock);
    m_target = HWND();
    if (m_pending.empty()) return;
    if (const auto container = GetContainer())
        for (const auto& [text, id] : m_pending) container->RemoveString(id);
    m_pending.clear();
}

std::wstring CSubscriber::TakeText(std::int32_t id)
{
    const auto container = GetContainer();
    const std::wstring text = container ? container->TakeString(id) : std::wstring();
    std::lock_guard guard(m_lock);
    const auto pending = m_pending.find(text);
    // The id must match too, so a newer post of the same instrument stays pending. Pushes that
    // come before this erase post nothing, so the window should read the quote after TakeText
    // returns.
    if (pending != m_pending.end() && pending->second == id) m_pending.erase(pending);
    return text;
}

std::size_t CSubscriber::PendingCount()
{
    std::lock_guard guard(m_lock);
    return m_pending.size();
}

void CSubscriber::OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value&)
{
    if (!push) return;
    std::lock_guard guard(m_lock);
    if (!m_target || !::IsWindow(m_target)) return;
    const std::wstring text = push->Stock.ToText();
    if (m_pending.count(text)) return;
    const auto container = GetContainer();
    if (!container) return;
    const std::int32_t id = container->AddString(text);
    m_pending.emplace(text, id);
    // On a failed post no window will take the text, and a leftover entry would block every later
    // push of this instrument.
    if (!::PostMessageW(m_target, StgyQuoteMsg, 0, static_cast<LPARAM>(id))) {
        m_pending.erase(text);
        container->RemoveString(id);
    }
}

}  // namespace zrfunc::stgy
