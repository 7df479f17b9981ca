// A dialog that records the WM_NOTIFY records its tab controls send, and a font whose "试" is
// 12 pixels wide, for the trade tab control tests.
#pragma once

#include <cstring>
#include <vector>

#include "platform/afx/afxdlgs.h"
#include "platform/windlg.h"
#include "tabs_fixture.h"

namespace tabstest {

// A copy of the notification's fields, as the sender's header is good only while the message is
// handled. The defaulted comparison lets a test check a whole vector at once.
struct Notice {
    WPARAM control;
    HWND from;
    UINT_PTR idFrom;
    UINT code;
    friend bool operator==(const Notice&, const Notice&) = default;
};

class NotifyDialog : public CDialog {
public:
    // A visible pop-up dialog of 400 × 300 pixels at (100, 100).
    bool Make()
    {
        // Built once and shared by all dialogs of this type.
        static const platform::DialogTemplate form = [] {
            platform::DialogTemplate t(0, 200, 150, WS_POPUP | WS_VISIBLE);
            t.Font(L"宋体", 9);
            return t;
        }();
        if (!CreateIndirect(&form, nullptr)) return false;
        // The template counts in dialog units, whose pixel size depends on the font, so the size
        // in pixels is set here.
        SetWindowPos(nullptr, 100, 100, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        return true;
    }

    std::vector<Notice> notices;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            notices.push_back({ wParam, header->hwndFrom, header->idFrom, header->code });
            // Notifications end here and are not passed on to CDialog. 0 is the answer the control
            // gets.
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

// A negative height asks for the character height rather than the cell height, so -12 gives
// 12-pixel characters.
inline LOGFONTW SongFont(int height = -12)
{
    LOGFONTW lf {};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::wcscpy(lf.lfFaceName, L"宋体");
    return lf;
}

// Measured with a font of its own on the screen's device context, so the result does not depend on
// the control under test.
inline int TextWidth(const LOGFONTW& font, const wchar_t* text)
{
    const HDC dc = ::GetDC(HWND());
    const HFONT made = ::CreateFontIndirectW(&font);
    const HGDIOBJ old = ::SelectObject(dc, made);
    SIZE size {};
    ::GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
    ::SelectObject(dc, old);
    ::DeleteObject(made);
    ::ReleaseDC(HWND(), dc);
    return size.cx;
}

}  // namespace tabstest
