// SearchUIInterface ("Veko.Platform.Service.SearchUIInterface", {"Text": "搜所界面"}): the
// keyboard wizard. Windows hand it their messages; the first printable character that no text
// input wants opens the search popup (CDlgSmartKeyBoard), which it owns, one at a time.
//
// Threads: the user-interface thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "sdk/component/SearchUII.h"
#include "sdk/component/ServiceInterface.h"

namespace zrtools {

class CDlgSmartKeyBoard;

inline constexpr const wchar_t* SearchUIServiceName = L"Veko.Platform.Service.SearchUIInterface";
// The message that asks a web page whether a text input of it has the focus; wParam points to
// an int set to non-zero when one has.
inline constexpr UINT WebInputFocusQueryMsg = 5101;

class SearchUIInterface : public Veko::Kernel::ServiceInterface, public Veko::Interface::SearchUII {
public:
    SearchUIInterface();
    ~SearchUIInterface() override;

    int OnKeyMessage(HWND anchor, MSG* message, POINT* corner, void* user, Veko::Interface::SearchAnswerFn answer) override;
    void CloseSearch() override;

    std::map<std::wstring, std::wstring> MakeProperties() override;

    // The popup, or null while none is open.
    CDlgSmartKeyBoard* Popup() const { return m_popup.get(); }

private:
    // True when the focused window is a text input that takes the character itself.
    static bool FocusTakesCharacter();
    CDlgSmartKeyBoard* OpenPopup(HWND anchor, const POINT* corner);

    std::unique_ptr<CDlgSmartKeyBoard> m_popup;
    // The window the popup's first character was typed on: it gets the keyboard back when the
    // popup goes and leaves no window with it.
    HWND m_typedOn {};
};

}  // namespace zrtools
