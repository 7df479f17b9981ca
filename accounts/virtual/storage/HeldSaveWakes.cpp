#include "virtual/storage/HeldSaveWakes.h"

#include <algorithm>

#include "virtual/storage/SaveThread.h"

namespace Veko::Account {

namespace {
thread_local HeldSaveWakes* t_innermost = nullptr;
}  // namespace

HeldSaveWakes::HeldSaveWakes() : m_outer(t_innermost) { t_innermost = this; }

HeldSaveWakes::~HeldSaveWakes()
{
    WakeHeld();
    t_innermost = m_outer;
}

void HeldSaveWakes::Release()
{
    m_released = true;
    WakeHeld();
}

void HeldSaveWakes::WakeHeld()
{
    if (m_first) m_first->Wake();
    for (const auto& thread : m_more) thread->Wake();
    m_first = nullptr;
    m_more.clear();
}

bool HeldSaveWakes::Hold(const Utility::Handle<SaveThread>& thread)
{
    HeldSaveWakes* scope = t_innermost;
    while (scope && scope->m_released) scope = scope->m_outer;
    if (!scope || !thread) return false;
    if (!scope->m_first) {
        scope->m_first = thread;
    } else if (scope->m_first != thread &&
               std::find(scope->m_more.begin(), scope->m_more.end(), thread) == scope->m_more.end()) {
        try {
            scope->m_more.push_back(thread);
        } catch (...) {
            // No room to hold it: the caller wakes it now, as without a scope.
            return false;
        }
    }
    thread->MarkPending();
    return true;
}

}  // namespace Veko::Account
