#include "tools/search/SearchUIInterface.h"

#include <array>
#include <cwctype>
#include <string_view>
#include <utility>

#include "platform/winuser.h"
#include "platform/winuser_controls.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "tools/search/DlgSmartKeyBoard.h"

namespace zrtools {

namespace {

// The text inputs that keep what is typed into them unless they are read-only.
constexpr std::array<std::wstring_view, 5> EditClasses { L"RICHEDIT", L"EDIT", L"RICHEDIT50W", L"RICHEDIT20W",
                                                         L"SysDateTimePick32" };
// The web views: their page is asked whether one of its text inputs has the focus.
constexpr std::array<std::wstring_view, 3> BrowserClasses { L"Internet Explorer_Server", L"Chrome_WidgetWin_0",
                                                            L"VekoWebView" };

bool SameText(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towupper(a[i]) != std::towupper(b[i])) return false;
    return true;
}

template <std::size_t N>
bool OneOf(const std::array<std::wstring_view, N>& names, std::wstring_view name)
{
    for (const std::wstring_view candidate : names)
        if (SameText(candidate, name)) return true;
    return false;
}

bool ModifierHeld()
{
    return (::GetKeyState(VK_CONTROL) & 0x8000) || (::GetKeyState(VK_SHIFT) & 0x8000) || (::GetKeyState(VK_MENU) & 0x8000);
}

bool IsReadOnly(HWND window) { return (::GetWindowLongW(window, GWL_STYLE) & ES_READONLY) != 0; }

bool WebPageHasTextInput()
{
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    const auto active = windows ? windows->GetActiveWindow() : Veko::Utility::Handle<Veko::Interface::ContentWindowI>();
    const HWND page = active ? active->GetHandle() : HWND();
    if (!page) return false;
    int inputFocused = 0;
    ::SendMessageW(page, WebInputFocusQueryMsg, reinterpret_cast<WPARAM>(&inputFocused), 0);
    return inputFocused != 0;
}

}  // namespace

SearchUIInterface::SearchUIInterface() : ServiceInterface(SearchUIServiceName, 1) {}

SearchUIInterface::~SearchUIInterface() { CloseSearch(); }

std::map<std::wstring, std::wstring> SearchUIInterface::MakeProperties() { return { { L"Text", L"搜所界面" } }; }

bool SearchUIInterface::FocusTakesCharacter()
{
    const HWND focus = ::GetFocus();
    if (!focus) return false;
    wchar_t name[128] {};
    const int length = ::GetClassNameW(focus, name, 128);
    const std::wstring_view className(name, length > 0 ? static_cast<std::size_t>(length) : 0);
    if (OneOf(EditClasses, className)) return !IsReadOnly(focus);
    if (OneOf(BrowserClasses, className)) return WebPageHasTextInput() && !IsReadOnly(focus);
    return false;
}

int SearchUIInterface::OnKeyMessage(HWND anchor, MSG* message, POINT* corner, void* user,
                                    Veko::Interface::SearchAnswerFn answer)
{
    if (!message) return 0;
    if (message->message != WM_CHAR) return m_popup && m_popup->PreTranslateMessage(message) ? 1 : 0;
    if (ModifierHeld()) return 0;
    const auto character = static_cast<wchar_t>(message->wParam);
    if (!(m_popup && m_popup->InputHasFocus()) && FocusTakesCharacter()) return 0;
    // Control characters (Backspace, Tab, and Enter's or Escape's when a window let the key
    // through) never open the popup, and are never typed into it.
    const bool control = character < 0x20 || character == 0x7F;
    CDlgSmartKeyBoard* popup = m_popup.get();
    if (!popup) {
        if (control) return 0;
        popup = OpenPopup(anchor, corner);
        if (!popup) return 0;
    }
    popup->SetAnswer(answer, user);
    if (control) popup->PreTranslateMessage(message);
    else popup->TypeCharacter(character);
    return 1;
}

CDlgSmartKeyBoard* SearchUIInterface::OpenPopup(HWND anchor, const POINT* corner)
{
    m_typedOn = ::GetFocus();
    if (!m_typedOn && anchor) m_typedOn = ::GetAncestor(anchor, GA_ROOT);
    auto popup = std::make_unique<CDlgSmartKeyBoard>(*this);
    if (!popup->CreatePopup(anchor ? ::GetAncestor(anchor, GA_ROOT) : HWND())) return nullptr;
    POINT at {};
    if (corner) {
        at = *corner;
    } else if (anchor) {
        RECT rect {};
        ::GetWindowRect(anchor, &rect);
        at = { rect.right, rect.bottom };
    }
    popup->PlaceAt(at);
    m_popup = std::move(popup);
    return m_popup.get();
}

void SearchUIInterface::CloseSearch()
{
    if (!m_popup) return;
    std::unique_ptr<CDlgSmartKeyBoard> popup = std::move(m_popup);
    if (popup->m_hWnd) popup->DestroyWindow();
    // The destroyed popup had the keyboard. Without a focused window the next keys would reach
    // the active window as system keys, and typing would open no popup again; an owner that
    // the window system activated meanwhile may have put the focus on a control of its own.
    // Either way the window typed on gets the keyboard back.
    const HWND typedOn = std::exchange(m_typedOn, HWND());
    if (!typedOn || !::IsWindow(typedOn) || !::IsWindowVisible(typedOn)) return;
    const HWND focus = ::GetFocus();
    if (!focus || (focus != typedOn && ::GetAncestor(focus, GA_ROOT) == ::GetAncestor(typedOn, GA_ROOT)))
        ::SetFocus(typedOn);
}

}  // namespace zrtools
