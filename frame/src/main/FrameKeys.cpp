// The main frame's key and mouse pre-translation: which window gets a key, a click or a wheel
// turn first; the shortcut keys with the ESC key's first-use guide; and the boss key.
#include "frame/main/DlgFrame.h"

#include "frame/main/FrameRegistry.h"
#include "frame/main/WindowRegistry.h"
#include "frame/options/FrameOptions.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/pages/DlgDesktop.h"
#include "frame/search/KeyboardSearch.h"
#include "frame/theme/TransparentImage.h"
#include "platform/afx/afxres.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "platform/winuser_controls.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ShortcutSvcI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/component/VKTFrameI.h"
#include "sdk/component/VekoToolsI.h"
#include "sdk/window/ContentWindowI.h"

namespace {

namespace Interface = Veko::Interface;
using Veko::Kernel::GetNamedService;

constexpr int KLineLinkageBit = 0x8;

// Process-wide, as the program's windows are.
bool g_bossShown = true;
bool g_firstEsc = true;

bool IsKey(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

bool CarriesCursor(UINT message)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
        return true;
    default:
        return false;
    }
}

// The trade frame panel is outside the getters' table: asked by name in the registry.
Veko::Utility::Handle<Interface::VKTFrameI> TradeFramePanel()
{
    const auto registry = GetAPIMgr();
    if (!registry) return {};
    return Veko::Utility::Handle<Interface::VKTFrameI>::DynamicCast(
        registry->GetAPI(L"Veko.Platform.Service.VKTFrame", 1));
}

bool OfferToPageDesktop(MSG* msg)
{
    CDlgDesktop* desktop = CDlgDesktop::FromWindow(GetWindowRegistry().FindNamedWindow(L"CD"));
    if (!desktop) return false;
    ContentWindowHolder* focused = desktop->GetFocusedHolder();
    if ((msg->wParam == VK_UP || msg->wParam == VK_DOWN) && desktop->TestLinkageState(KLineLinkageBit) && focused &&
        focused->GetWindowType() == L"VekoKLine") {
        desktop->RouteToKLineCells(desktop->GetLayoutRoot(), msg);
        return true;
    }
    return focused && focused->PreTranslateMessage(msg);
}

}  // namespace

bool CDlgFrame::IsBossKeyShown() { return g_bossShown; }

void CDlgFrame::ResetKeyStatesForTesting()
{
    g_bossShown = true;
    g_firstEsc = true;
}

BOOL CDlgFrame::PreTranslateMessage(MSG* msg)
{
    const UINT message = msg->message;
    // 1. The trade engine learns that the user is there.
    if (CarriesCursor(message) && msg->pt.x != m_lastCursor.x && msg->pt.y != m_lastCursor.y) {
        if (const auto engine = GetNamedService<Interface::VKTEngineI, L"VKTEngine">()) engine->NotifyUserActivity();
    }
    m_lastCursor = msg->pt;

    // 2. Split lines and the collapse button.
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) {
        POINT p = msg->pt;
        ::ScreenToClient(GetSafeHwnd(), &p);
        const bool split = HandleSplitLine(message, msg->wParam, p);
        if (message == WM_MOUSEMOVE && m_collapseButton && ::IsWindow(m_collapseButton->GetSafeHwnd())) {
            CRect hit;
            m_collapseButton->GetWindowRect(&hit);
            const int imageHeight = m_collapseButton->GetPictureSize(m_collapseButton->GetPicture()).cy;
            const int centre = (hit.top + hit.bottom) / 2;
            hit.top = centre - imageHeight / 2;
            hit.bottom = hit.top + imageHeight;
            ScreenToClient(&hit);
            if (m_collapseButton->IsWindowVisible() && hit.PtInRect(p)) {
                m_collapseHover = true;
                POINT inside = msg->pt;
                ::ScreenToClient(m_collapseButton->GetSafeHwnd(), &inside);
                m_collapseButton->SendMessage(WM_MOUSEMOVE, msg->wParam, MAKELPARAM(inside.x, inside.y));
                m_collapseButton->Invalidate(FALSE);
                return TRUE;
            }
            if (m_collapseHover) {
                m_collapseHover = false;
                m_collapseButton->SendMessage(WM_MOUSELEAVE, 0, 0);
                m_collapseButton->Invalidate(FALSE);
            }
        }
        if (split) return TRUE;
    }

    // 3. The keyboard search.
    if (ForwardKeyToSearch(GetSafeHwnd(), msg) == 1) return TRUE;

    // 4. The trade shortcuts, while they are on.
    if (IsKey(message) && m_tradeShortcut.load()) {
        if (const auto tools = GetNamedService<Interface::VekoToolsI, L"VekoTools">())
            if (tools->HandleKeyMessage(msg) == 1) return TRUE;
    }

    // 5. The focused content window; the drawing windows keep the keys they draw with.
    const auto windows = GetNamedService<Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    if (windows) {
        if (const auto focus = windows->GetFocusWindow()) {
            const std::wstring type = focus->GetType();
            const bool skipped = (type == L"LineKit" && message == WM_KEYDOWN) || type == L"DrawLineOrderPanel";
            if (!skipped && focus->PreTranslateMessage(msg) != 0) return TRUE;
        }
    }

    // 6. The frame's own cells, in name order.
    for (const auto& [name, holder] : GetFrameRegistry().ListNamedContentWindows())
        if (holder && holder->PreTranslateMessage(msg)) return TRUE;

    // 7. The page desktop's focused cell, the active window, and the trade panel's wheel.
    if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_MOUSEWHEEL || message == WM_LBUTTONDOWN ||
        message == WM_LBUTTONUP) {
        if (OfferToPageDesktop(msg)) return TRUE;
        if (windows) {
            if (const auto active = windows->GetActiveWindow())
                if (active->PreTranslateMessage(msg) != 0) return TRUE;
        }
        if (message == WM_MOUSEWHEEL) {
            if (const auto panel = TradeFramePanel())
                if (panel->HandleMessage(msg) != 0) return TRUE;
        }
    }

    // 8. The shortcut keys.
    if (IsKey(message) && HandleShortcutKey(msg)) return TRUE;

    // 9.
    return CDialogEx::PreTranslateMessage(msg);
}

bool CDlgFrame::HandleShortcutKey(MSG* msg)
{
    const std::uint32_t modifiers = ((::GetAsyncKeyState(VK_MENU) & 0x8000) ? 1u : 0u) |
                                    ((::GetAsyncKeyState(VK_CONTROL) & 0x8000) ? 2u : 0u) |
                                    ((::GetAsyncKeyState(VK_SHIFT) & 0x8000) ? 4u : 0u);
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return false;
    std::uint32_t key = static_cast<std::uint32_t>(msg->wParam);
    if (key == VK_PROCESSKEY) key = ::ImmGetVirtualKey(msg->hwnd);
    const auto shortcuts = GetNamedService<Interface::ShortcutSvcI, L"ShortcutSvc">();
    if (!shortcuts) return false;
    if (key == VK_ESCAPE) {
        const HWND foreground = ::GetForegroundWindow();
        if (foreground && foreground != GetSafeHwnd()) {
            int result = 0;
            ::SendMessageW(foreground, EscKeyQueryMsg, VK_ESCAPE, reinterpret_cast<LPARAM>(&result));
            if (result != 0) return true;
        }
        if (g_firstEsc) {
            if (const auto instructions = GetNamedService<Interface::InstructSvcI, L"InstructSvc">())
                instructions->Execute(L"ShowUserGuid", { { L"Name", L"ESC" }, { L"Type", L"NoAnchor" } }, {});
        }
        g_firstEsc = false;
    }
    return shortcuts->HandleKey(key, modifiers);
}

LRESULT CDlgFrame::OnHotKeyMsg(WPARAM id, LPARAM)
{
    if (static_cast<int>(id) != BossKeyId) return 1;
    if (g_bossShown && !FrameOptions::Values().hideUpdateHints &&
        ::MessageBoxW(GetSafeHwnd(), L"此操作将隐藏此软件\r\n再按同样的键恢复\r\n\r\n确认隐藏吗？", L"",
                      MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL)
        return 1;
    g_bossShown = !g_bossShown;
    const int command = g_bossShown ? SW_SHOW : SW_HIDE;
    ShowWindow(command);
    GetFrameRegistry().ShowAllScreens(command);
    return 1;
}

