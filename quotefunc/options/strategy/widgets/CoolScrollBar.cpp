#include "options/strategy/widgets/CoolScrollBar.h"

#include <map>
#include <memory>

#include "controls/CustomScrollBar.h"
#include "sdk/util/DpiScale.h"

namespace zrfunc::stgy {
namespace {

struct AttachedBar {
    HWND window;
    std::unique_ptr<CCustomScrollBar> bar;
};

// Window properties hold a handle, not a pointer: the bars are found by number.
std::map<std::uint32_t, std::unique_ptr<AttachedBar>>& Bars()
{
    static std::map<std::uint32_t, std::unique_ptr<AttachedBar>> bars;
    return bars;
}

AttachedBar* Find(HWND window)
{
    if (!::IsWindow(window)) return nullptr;
    const HANDLE number = ::GetPropW(window, CoolScrollBarProperty);
    const auto found = Bars().find(static_cast<std::uint32_t>(number));
    return number && found != Bars().end() ? found->second.get() : nullptr;
}

void Dock(AttachedBar& attached)
{
    RECT client {};
    ::GetClientRect(attached.window, &client);
    const int width = ScaleX(14);
    attached.bar->MoveWindow(client.right - width, 0, width, client.bottom, TRUE);
}

void OnUserScroll(void* owner, CCustomScrollBar*, int, int position)
{
    const auto* attached = static_cast<AttachedBar*>(owner);
    ::SendMessageW(attached->window, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(position)), 0);
}

}  // namespace

bool CoolSB_InitializeApp(HWND window)
{
    if (!::IsWindow(window) || Find(window)) return false;
    CCustomScrollBar::RegisterWindowClass();
    static std::uint32_t last = 0;
    auto attached = std::make_unique<AttachedBar>(AttachedBar { window, std::make_unique<CCustomScrollBar>(1) });
    const RECT none {};
    if (!attached->bar->Create(L"", WS_CHILD | WS_VISIBLE, none, CWnd::FromHandle(window), 0xFFFF)) return false;
    SCROLLBARCALLBACK callback;
    callback.pfnScroll = &OnUserScroll;
    callback.pOwner = attached.get();
    attached->bar->SetCallbackFun(callback);
    Dock(*attached);
    const std::uint32_t number = ++last;
    ::SetPropW(window, CoolScrollBarProperty, HANDLE(number));
    Bars().emplace(number, std::move(attached));
    return true;
}

bool CoolSB_UninitializeApp(HWND window)
{
    const HANDLE number = ::IsWindow(window) ? ::RemovePropW(window, CoolScrollBarProperty) : HANDLE();
    const auto found = Bars().find(static_cast<std::uint32_t>(number));
    if (!number || found == Bars().end()) return false;
    if (found->second->bar->GetSafeHwnd()) found->second->bar->DestroyWindow();
    Bars().erase(found);
    return true;
}

bool CoolSB_IsAttached(HWND window) { return Find(window) != nullptr; }

int CoolSB_SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw)
{
    AttachedBar* attached = Find(window);
    if (!attached || bar != SB_VERT || !info) return 0;
    Dock(*attached);
    CCustomScrollBar& custom = *attached->bar;
    // The custom bar's total counts positions: a range of 0 to n holds n + 1.
    const int total = info->fMask & SIF_RANGE ? info->nMax - info->nMin + 1 : custom.GetTotal();
    const int page = info->fMask & SIF_PAGE ? static_cast<int>(info->nPage) : custom.GetOnePageCount();
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) custom.SetScrollInfo(total, page);
    if (info->fMask & SIF_POS) custom.SetScrollPos(info->nPos);
    if (redraw) custom.Invalidate();
    return custom.GetPos();
}

int CoolSB_SetScrollPos(HWND window, int bar, int position, BOOL redraw)
{
    AttachedBar* attached = Find(window);
    if (!attached || bar != SB_VERT) return ::SetScrollPos(window, bar, position, redraw);
    const int previous = attached->bar->GetPos();
    attached->bar->SetScrollPos(position);
    if (redraw) attached->bar->Invalidate();
    return previous;
}

CCustomScrollBar* CoolSB_GetBar(HWND window)
{
    AttachedBar* attached = Find(window);
    return attached ? attached->bar.get() : nullptr;
}

}  // namespace zrfunc::stgy
