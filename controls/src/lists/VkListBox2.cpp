/*
 * Draws a themed border around a list box and, for UI version 1, gives it a font made from the
 * theme. The object owns that font: PreSubclassWindow creates it and the destructor deletes it.
 */
#include "controls/VkListBox2.h"

#include "controls/VKTCtrlConfig2.h"
#include "sdk/ui/ThemeValues.h"

BEGIN_MESSAGE_MAP(CVkListBox2, CListBox)
ON_WM_NCPAINT()
END_MESSAGE_MAP()

CVkListBox2::~CVkListBox2()
{
    if (m_hFont) ::DeleteObject(m_hFont);
}

void CVkListBox2::PreSubclassWindow()
{
    // Other UI versions keep the font the control already has.
    if (CVKTCtrlConfig2::GetUIVersion(m_hWnd) == 1) {
        LOGFONTW font {};
        GetThemeFont(font, L"通用文字字体");
        // A second subclassing replaces the font of the first.
        if (m_hFont) ::DeleteObject(m_hFont);
        m_hFont = ::CreateFontIndirectW(&font);
        ::SendMessageW(m_hWnd, WM_SETFONT, static_cast<WPARAM>(m_hFont.value), TRUE);
    }
    CListBox::PreSubclassWindow();
}

void CVkListBox2::OnNcPaint()
{
    Default();
    const HDC dc = ::GetWindowDC(m_hWnd);
    if (!dc) return;
    RECT window {};
    ::GetWindowRect(m_hWnd, &window);
    // A window DC has its origin at the window's top left corner, so the screen rectangle is
    // reduced to its size.
    const RECT frame { 0, 0, window.right - window.left, window.bottom - window.top };
    const HBRUSH border = ::CreateSolidBrush(CVKTCtrlConfig2::m_sclrBorder2);
    ::FrameRect(dc, &frame, border);
    ::DeleteObject(border);
    ::ReleaseDC(m_hWnd, dc);
}
