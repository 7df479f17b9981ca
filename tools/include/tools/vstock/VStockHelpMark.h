// The help mark of the spread dialogs: the theme's "交易帮助问号" drawn beside one of the
// dialog's buttons, and the help page of Cfg/help/help.ini (section "HELP") that a click on it
// opens. The file is the user's to edit and the desktop's opener starts programs too: only a
// plain http or https address opens; anything else is refused with a line in the system log.
// Without the key the product's home page (Tools.json's "HelpHomePage") opens.
//
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "platform/wintypes.h"

class CWnd;
namespace Gdiplus {
class Bitmap;
}

namespace zrtools {

// What Tools.json lacks "HelpHomePage" falls back to.
inline constexpr wchar_t DefaultHelpHomePage[] = L"https://www.veko-terminal.example/";

// The address under `key`, at most `units` - 1 characters; the home page when the key is missing.
std::wstring ReadVStockHelpAddress(const wchar_t* key, unsigned units);
// False, with the log line naming `window`, for what is no web address.
bool OpenVStockHelp(const std::wstring& address, const std::wstring& window);

class VStockHelpMark {
public:
    // Which side of its button the mark sits on.
    enum class Side { LeftOf, RightOf };

    // Takes the picture from the theme and the address from the help file.
    void Load(const wchar_t* key, unsigned units);
    // Draws the picture at its natural size beside `buttonId` of `dialog` on `dc`: its left edge
    // `gap` left of the button's left edge, or `gap` right of its right edge; 4 below its top.
    // The place becomes what a click hits. Nothing without a picture.
    void Paint(CWnd& dialog, HDC dc, int buttonId, Side side, int gap);
    // Opens the address when `point` (client coordinates) lies on the drawn mark.
    bool Click(POINT point, const std::wstring& window) const;

    const std::wstring& Address() const { return m_address; }
    const RECT& Place() const { return m_place; }
    bool HasPicture() const { return m_picture != nullptr; }

private:
    Gdiplus::Bitmap* m_picture { nullptr };
    RECT m_place {};
    std::wstring m_address;
};

}  // namespace zrtools
