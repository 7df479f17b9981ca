// Hooks within the process. A hook set for thread 0 sees every thread of the process.
// WH_CBT and WH_SHELL (and the other kinds no caller here needs) install and are never called;
// the global-only kinds set for one thread give a null handle, as on Windows.
#include "user_state.h"

#include <sys/stat.h>

#include <string>

namespace platform::user {
namespace {

int Slot(int kind) { return kind + 1; }

bool IsKnownKind(int kind) { return kind >= WH_MSGFILTER && kind <= WH_MOUSE_LL && kind != 8; }

bool IsGlobalOnly(int kind)
{
    return kind == WH_JOURNALRECORD || kind == WH_JOURNALPLAYBACK || kind == WH_SYSMSGFILTER ||
           kind == WH_KEYBOARD_LL || kind == WH_MOUSE_LL;
}

bool ThreadExists(DWORD tid)
{
    struct stat st;
    const std::string path = "/proc/self/task/" + std::to_string(tid);
    return ::stat(path.c_str(), &st) == 0;
}

// The first live hook after `after` (or the first of all) that applies to this thread.
std::shared_ptr<Hook> NextHookLocked(int kind, HHOOK after)
{
    auto& chain = State().hooks[Slot(kind)];
    const DWORD tid = CurrentThreadId();
    bool passed = !after;
    for (auto& h : chain) {
        if (!passed) {
            passed = h->handle == after;
            continue;
        }
        if (!h->removed && h->proc && (h->tid == 0 || h->tid == tid)) return h;
    }
    return nullptr;
}

LRESULT CallFrom(int kind, HHOOK after, int code, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<Hook> hook;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        hook = NextHookLocked(kind, after);
    }
    if (!hook || !hook->proc) return 0;
    return hook->proc(code, wParam, lParam);
}

}  // namespace

bool AnyHooks(int kind) { return State().hookCount[Slot(kind)].load(std::memory_order_relaxed) > 0; }

LRESULT CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam)
{
    return CallFrom(kind, HHOOK(), code, wParam, lParam);
}

}  // namespace platform::user

using namespace platform::user;

HHOOK SetWindowsHookExW(int kind, HOOKPROC proc, HINSTANCE, DWORD threadId)
{
    if (!IsKnownKind(kind)) {
        SetLastError(ERROR_INVALID_HOOK_FILTER);
        return HHOOK();
    }
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HHOOK();
    }
    if (threadId != 0 && IsGlobalOnly(kind)) {
        SetLastError(ERROR_GLOBAL_ONLY_HOOK);
        return HHOOK();
    }
    if (threadId != 0 && threadId != CurrentThreadId() && !ThreadExists(threadId)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HHOOK();
    }
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.mutex);
    auto hook = std::make_shared<Hook>();
    hook->handle = HHOOK(s.nextHook++);
    hook->kind = kind;
    hook->proc = proc;
    hook->tid = threadId;
    const bool called = kind != WH_CBT && kind != WH_SHELL && kind != WH_JOURNALRECORD &&
                        kind != WH_JOURNALPLAYBACK && kind != WH_SYSMSGFILTER && kind != 9 && kind != 11;
    if (!called) hook->proc = nullptr;
    auto& chain = s.hooks[kind + 1];
    chain.insert(chain.begin(), hook);
    s.hookCount[kind + 1]++;
    return hook->handle;
}

BOOL UnhookWindowsHookEx(HHOOK handle)
{
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.mutex);
    for (int i = 0; i < kHookKinds; ++i) {
        auto& chain = s.hooks[i];
        for (auto it = chain.begin(); it != chain.end(); ++it) {
            if ((*it)->handle != handle) continue;
            (*it)->removed = true;
            chain.erase(it);
            s.hookCount[i]--;
            return TRUE;
        }
    }
    SetLastError(ERROR_INVALID_HOOK_HANDLE);
    return FALSE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    int kind = -2;
    {
        auto& s = State();
        std::lock_guard<std::mutex> guard(s.mutex);
        for (int i = 0; i < kHookKinds && kind == -2; ++i)
            for (auto& h : s.hooks[i])
                if (h->handle == hook) {
                    kind = i - 1;
                    break;
                }
    }
    // A hook that unhooked itself (or a null handle) can no longer find its place in the chain.
    if (kind == -2) return 0;
    return CallFrom(kind, hook, code, wParam, lParam);
}
