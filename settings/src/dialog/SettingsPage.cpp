/*
 * Gives setting pages a common look by answering the colour and erase messages with the theme's
 * brushes and colours. Text colours pass through a contrast test against the background they are
 * drawn on. Pages that ask for it also ignore the Enter key.
 */
#include "settings/dialog/SettingsPage.h"

#include <cstdlib>

#include "controls/VKTCtrlConfig2.h"
#include "sdk/ui/ThemeValues.h"

namespace zrconfig {

namespace {

double Luminance(COLORREF colour)
{
    // The weights follow the eye's sensitivity to red, green and blue. The result runs from 0 for
    // black to 1 for white.
    return (0.299 * GetRValue(colour) + 0.587 * GetGValue(colour) + 0.114 * GetBValue(colour)) / 255.0;
}

// The pop-up text colour, unless the theme gives it too close to the background it is drawn
// on (a light text on a light page): then the pop-up windows' dark text.
COLORREF TextOn(COLORREF background)
{
    const COLORREF text = CVKTCtrlConfig2::m_sclrPopDlgText;
    // RGB(224, 228, 234) has a luminance of about 0.89. On white the distance is 0.11, below 0.4,
    // so it is replaced; on black it is kept.
    if (std::abs(Luminance(text) - Luminance(background)) >= 0.4) return text;
    COLORREF readable = Luminance(background) > 0.5 ? RGB(32, 32, 32) : RGB(224, 228, 234);
    if (Luminance(background) > 0.5) GetThemeColor(readable, L"弹窗文字颜色");
    return readable;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSettingsPage, CDialogEx)
ON_WM_CTLCOLOR()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

LRESULT CSettingsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_swallowEnter && (message == WM_KEYDOWN || message == WM_KEYUP) && wParam == VK_RETURN) return 0;
    return CDialogEx::WindowProc(message, wParam, lParam);
}

HBRUSH CSettingsPage::OnCtlColor(CDC* dc, CWnd*, UINT type)
{
    if (type == CTLCOLOR_EDIT) {
        if (dc) {
            dc->SetTextColor(TextOn(CVKTCtrlConfig2::m_sclrEditBack));
            dc->SetBkColor(CVKTCtrlConfig2::m_sclrEditBack);
        }
        // The brush fills the control and the background colour fills behind the characters, so
        // both must come from the same pair or the text would sit in a visible box.
        return CVKTCtrlConfig2::m_hBrushEditBack;
    }
    if (dc) {
        dc->SetTextColor(TextOn(CVKTCtrlConfig2::m_sclrBackGround));
        dc->SetBkColor(CVKTCtrlConfig2::m_sclrBackGround);
    }
    return CVKTCtrlConfig2::m_hBrushBackGround;
}

BOOL CSettingsPage::OnEraseBkgnd(CDC* dc)
{
    if (!dc) return TRUE;
    RECT client {};
    GetClientRect(&client);
    ::FillRect(dc->GetSafeHdc(), &client, CVKTCtrlConfig2::m_hBrushBackGround);
    return TRUE;
}

}  // namespace zrconfig
