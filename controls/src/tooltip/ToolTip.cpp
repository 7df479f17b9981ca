/*
 * Shows one reusable pop-up window as a tool tip. Create must come first; after that Show and
 * ShowEx pass the text through TakeText, which copies and measures it, then place the window and
 * start a one-shot hide timer. The text buffer doubles as the record of what is on display, so
 * Hide empties it to let the same text appear again. Measuring also sets m_nLineHeight, which
 * OnPaint needs to space the lines.
 */
#include "controls/ToolTip.h"

#include <cstdlib>
#include <cwchar>

#include "common/ControlWindow.h"
#include "platform/windlg.h"
#include "sdk/util/DpiScale.h"
#include "tooltip/ToolTipText.h"

namespace {

constexpr const wchar_t* ToolTipClass = L"VKToolTip";
constexpr DWORD ToolTipStyle = WS_POPUP | WS_VISIBLE | 0x48;
constexpr UINT ShowExDelay = 500;
constexpr std::size_t MeasureChars = 2047;

}  // namespace

CToolTip::CToolTip()
    : m_pszText(static_cast<wchar_t*>(std::calloc(TextChars, sizeof(wchar_t))))
{
    // Truncated to whole pixels: a scale of 1.5 gives 22.5, hence a height of 22.
    const int height = static_cast<int>(15.0 * GetDpiScaleX());
    m_hFont = zrctrls::tooltip::CreateTipFont(height);
    RegisterWindowClass();
}

CToolTip::~CToolTip()
{
    if (m_nTimerID && GetSafeHwnd()) KillTimer(HideTimerId);
    std::free(m_pszText);
    if (m_hFont) ::DeleteObject(m_hFont);
}

BOOL CToolTip::RegisterWindowClass()
{
    return zrctrls::RegisterControlClass(ToolTipClass, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, HBRUSH(COLOR_BTNFACE + 1));
}

// Returns 1 on success and 0 after the message box. The arguments are ignored: the window starts
// without a parent and with no size, and Place gives it both position and size later.
int CToolTip::Create(const RECT&, CWnd*, unsigned)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (CreateEx(0, ToolTipClass, L"", ToolTipStyle, 0, 0, 0, 0, HWND(), HMENU())) return 1;
    // A null caption shows the system's default one.
    ::MessageBoxW(HWND(), L"CREATE VKWINDOW FAILE", nullptr, MB_OK);
    return 0;
}

SIZE CToolTip::GetTextExtent(const wchar_t* text)
{
    return zrctrls::tooltip::TextExtent(GetSafeHwnd(), m_hFont, text);
}

SIZE CToolTip::Measure()
{
    return zrctrls::tooltip::MeasureLines(GetSafeHwnd(), m_hFont, m_pszText, m_nLineHeight);
}

SIZE CToolTip::CalcSize(const wchar_t* text)
{
    if (!m_pszText) return SIZE {};
    // The display buffer serves as scratch space here and is emptied afterwards, so the next
    // non-empty text given to TakeText counts as new.
    zrctrls::tooltip::CopyText(m_pszText, text ? text : L"", MeasureChars);
    const SIZE size = Measure();
    m_pszText[0] = L'\0';
    return size;
}

void CToolTip::Place(POINT at, SIZE size)
{
    // Pop-ups appear in no task list here, so there is nothing to take them out of.
    if (zrctrls::tooltip::PlaceTip(GetSafeHwnd(), at, size)) m_bShow = TRUE;
}

void CToolTip::StopHideTimer()
{
    if (m_nTimerID && GetSafeHwnd()) KillTimer(HideTimerId);
    m_nTimerID = 0;
}

void CToolTip::RestartHideTimer(UINT ms)
{
    StopHideTimer();
    // A delay of 0 starts no timer, and the tip then stays until something else hides it.
    if (ms != 0 && GetSafeHwnd()) m_nTimerID = SetTimer(HideTimerId, ms);
}

bool CToolTip::TakeText(const wchar_t* text, const POINT* pt, SIZE& size)
{
    if (!text || !*text) {
        Hide();
        return false;
    }
    // A text already on display is refused, so repeated calls neither move the tip nor restart its
    // timer.
    if (!m_pszText || !pt || std::wcscmp(text, m_pszText) == 0) return false;
    zrctrls::tooltip::CopyText(m_pszText, text, TextChars - 1);
    size = Measure();
    return true;
}

void CToolTip::Show(const wchar_t* text, POINT* pt, int rightLimit)
{
    SIZE size {};
    if (!TakeText(text, pt, size)) return;
    // Shifts the tip left to end at the limit: with a limit of 800, x = 760 and a width of 100, x
    // becomes 700. The caller's point is changed too.
    if (rightLimit > 0 && pt->x + size.cx > rightLimit) pt->x = rightLimit - size.cx;
    Place(*pt, size);
    RestartHideTimer(m_nHideTimer);
}

void CToolTip::Show(POINT*, int) {}

void CToolTip::ShowEx(const wchar_t* text, POINT* pt, UINT mode)
{
    SIZE size {};
    if (!TakeText(text, pt, size)) return;
    // Mode 2 puts the tip to the left of the point with a gap of 2: x = 300 and a width of 80 give
    // 218, written back to the caller's point.
    if (mode == 2) pt->x -= size.cx + 2;
    Place(POINT { pt->x, pt->y + 20 }, size);
    RestartHideTimer(ShowExDelay);
}

void CToolTip::Hide()
{
    if (!m_bShow) return;
    if (m_pszText) m_pszText[0] = L'\0';
    m_bShow = FALSE;
    if (GetSafeHwnd() && IsWindowVisible()) ShowWindow(SW_HIDE);
}

BOOL CToolTip::DestroyWindow()
{
    // Stopped while the window handle still exists, since KillTimer needs it.
    StopHideTimer();
    return CWnd::DestroyWindow();
}

void CToolTip::OnPaint()
{
    zrctrls::tooltip::PaintTip(GetSafeHwnd(), m_hFont, m_pszText, m_nLineHeight);
}

LRESULT CToolTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFOCUS:
        // The tip never keeps the focus: it goes back where it came from.
        ::SetFocus(HWND(wParam));
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // PaintTip covers the whole client area, so erasing first would only add flicker.
        return 1;
    case WM_MOUSEMOVE:
        Hide();
        break;
    case WM_SIZE: {
        // The base class handles the new size before the client rectangle is read.
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        ::GetClientRect(GetSafeHwnd(), &m_rcClient);
        return result;
    }
    case WM_TIMER:
        if (wParam == HideTimerId) {
            // A window timer repeats until it is killed, so it is stopped on its first tick.
            StopHideTimer();
            Hide();
            return 0;
        }
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
