// Input-method contexts. Each window has the thread's default context until it is associated
// with another one or with none; a window with none gets keys without the input method.
#include <map>
#include <mutex>
#include <set>

#include "controls_internal.h"

namespace {

const HIMC kDefaultContext(0x1C000001u);

struct Contexts {
    std::mutex mutex;
    std::map<std::uint32_t, HIMC> windows;  // only windows moved off the default context
    std::set<std::uint32_t> created;
    std::uint32_t next { 0x1C000002u };
};

Contexts& Table()
{
    static Contexts contexts;
    return contexts;
}

HIMC ContextOf(HWND hwnd)
{
    auto& t = Table();
    std::lock_guard<std::mutex> guard(t.mutex);
    auto it = t.windows.find(hwnd.value);
    return it == t.windows.end() ? kDefaultContext : it->second;
}

}  // namespace

HIMC ImmGetContext(HWND hwnd)
{
    if (!IsWindow(hwnd)) return HIMC();
    return ContextOf(hwnd);
}

BOOL ImmReleaseContext(HWND hwnd, HIMC context)
{
    (void)hwnd;
    return context ? TRUE : FALSE;
}

HIMC ImmAssociateContext(HWND hwnd, HIMC context)
{
    if (!IsWindow(hwnd)) return HIMC();
    const HIMC previous = ContextOf(hwnd);
    auto& t = Table();
    std::lock_guard<std::mutex> guard(t.mutex);
    if (context == kDefaultContext) t.windows.erase(hwnd.value);
    else t.windows[hwnd.value] = context;
    return previous;
}

HIMC ImmCreateContext()
{
    auto& t = Table();
    std::lock_guard<std::mutex> guard(t.mutex);
    const std::uint32_t id = t.next++;
    t.created.insert(id);
    return HIMC(id);
}

BOOL ImmDestroyContext(HIMC context)
{
    auto& t = Table();
    std::lock_guard<std::mutex> guard(t.mutex);
    if (!t.created.erase(context.value)) return FALSE;
    std::erase_if(t.windows, [&](const auto& entry) { return entry.second == context; });
    return TRUE;
}

bool platform::CommitImeText(const std::wstring& text)
{
    HWND focus = GetFocus();
    if (!focus || !ContextOf(focus)) return false;
    for (wchar_t ch : text) SendMessageW(focus, WM_IME_CHAR, static_cast<WPARAM>(ch), 1);
    return true;
}
