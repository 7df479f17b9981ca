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
    for (const auto& thread : m_held) thread->Wake();
    m_held.clear();
}

bool HeldSaveWakes::Hold(const Utility::Handle<SaveThread>& thread)
{
    HeldSaveWakes* scope = t_innermost;
    while (scope && scope->m_released) scope = scope->m_outer;
    if (!scope || !thread) return false;
    if (std::find(scope->m_held.begin(), scope->m_held.end(), thread) == scope->m_held.end()) {
        try {
            scope->m_held.push_back(thread);
        } catch (...) {
            // No room to hold it: the caller wakes it now, as without a scope.
            return false;
        }
    }
    thread->MarkPending();
    return true;
}

}  // namespace Veko::Account
