/*
 * Implements four up-down controls. CVkSpin2 draws its two arrow buttons from theme colours and
 * CVkSpin stretches a theme bitmap; both track hover and press for their look and leave the
 * stepping to the standard control. CSpinSelfCtrl and CSpinSelfCtrl2 instead step a number shown
 * in their buddy window, sharing StepBuddy and ShowInBuddy but sending different messages. These
 * two need a buddy set with UDM_SETBUDDY before a press has an effect.
 */
#include "controls/VkSpin.h"

#include <algorithm>
#include <cmath>

#include "common/ControlWindow.h"
#include "controls/NumberFieldMessages.h"
#include "controls/VKTCtrlConfig.h"
#include "controls/VKTCtrlConfig2.h"
#include "inputs/NumberText.h"
#include "inputs/SpinEditLayout.h"
#include "inputs/SpinGlyphs.h"
#include "platform/afx/afxgdi.h"
#include "sdk/util/DpiScale.h"

namespace {

constexpr COLORREF SelfFrameColor = RGB(212, 212, 212);
using zrctrls::SpinHotColor;
using zrctrls::SpinPressedFrame;
constexpr COLORREF PressedArrow = zrctrls::SpinPressedGlyph;
constexpr COLORREF RestArrow = zrctrls::SpinRestGlyph;
constexpr COLORREF DisabledArrow = zrctrls::SpinDisabledGlyph;

// The single-precision 0.0001, as the comparison has always used it.
const double SmallValue = static_cast<double>(0.0001f);

HWND BuddyOf(HWND spin) { return HWND(static_cast<std::uint32_t>(::SendMessageW(spin, UDM_GETBUDDY, 0, 0))); }

// The value is taken by reference, so a clamp to 0 also changes the caller's number. The message
// goes out after the text is set, so the buddy can already read the new text while handling it.
void ShowInBuddy(HWND spin, double& value, const std::wstring& format, bool allowMinus, UINT writtenMsg)
{
    HWND buddy = BuddyOf(spin);
    if (!buddy) return;
    if (!allowMinus && value <= 0) value = 0;
    ::SetWindowTextW(buddy, zrctrls::FormatNumber(format, value).c_str());
    ::SendMessageW(buddy, writtenMsg, 0, 0);
}

// One step of the buddy's number for a press at the point: upward in the upper half, downward
// in the lower half, nothing on the middle row or without an enabled buddy.
void StepBuddy(HWND spin, CPoint point, double& value, double step, const std::wstring& format, bool allowMinus,
               UINT beforeMsg, UINT writtenMsg)
{
    HWND buddy = BuddyOf(spin);
    if (!buddy || !::IsWindowEnabled(buddy)) return;
    ::SetFocus(buddy);
    // The text is read anew at each press, so a number typed since the last step is the one that
    // gets stepped.
    value = zrctrls::ReadNumber(zrctrls::WindowTextOf(buddy));
    RECT client;
    ::GetClientRect(spin, &client);
    const int middle = client.bottom / 2;
    if (point.y == middle) return;
    const int direction = point.y < middle ? 1 : -1;
    // Below this limit the field holds no usable number, and the buddy may supply one while it
    // handles the message. CVkPriceVSpinEdit does so by writing the spin's m_dValue, the same
    // variable that value refers to here, so the sum must be computed after the call.
    if (value < SmallValue) ::SendMessageW(buddy, beforeMsg, static_cast<WPARAM>(direction), 0);
    const double next = value + direction * step;
    // An overflow to infinity or a NaN leaves the number as it was.
    if (std::isfinite(next)) value = next;
    ShowInBuddy(spin, value, format, allowMinus, writtenMsg);
}

void FrameSelf(HWND spin) { zrctrls::FrameWindow(spin, SelfFrameColor); }

// Averages each channel, rounding down: 255 and 0 give 127.
COLORREF Blend(COLORREF a, COLORREF b)
{
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2, (GetBValue(a) + GetBValue(b)) / 2);
}

// The arrow of n rows pointing up (or down), its tip two blended pixels, each further row
// k widened by one on each side with a blended pixel just outside.
void DrawArrow(HDC dc, const RECT& button, int n, bool up, COLORREF fill, COLORREF arrow)
{
    // The arrow is an even number of pixels wide, centred on the line between columns m - 1 and m.
    // For a button 14 wide and 11 high with n = 5 pointing up, m is 7 and the tip lies in row 3,
    // at x 6 and 7. The last row, k = 4, is solid from x 3 to 10 with blended pixels at 2 and 11.
    const int m = (button.left + button.right) / 2;
    const int c = (button.top + button.bottom) / 2;
    const int tip = up ? c - n / 2 : c + n / 2;
    const int dir = up ? 1 : -1;
    const COLORREF blend = Blend(fill, arrow);
    ::SetPixel(dc, m - 1, tip, blend);
    ::SetPixel(dc, m, tip, blend);
    for (int k = 1; k < n; ++k) {
        const int row = tip + dir * k;
        for (int x = m - k; x <= m - 1 + k; ++x) ::SetPixel(dc, x, row, arrow);
        ::SetPixel(dc, m - 1 - k, row, blend);
        ::SetPixel(dc, m + k, row, blend);
    }
}

void DrawArrowButton(HDC dc, const RECT& button, int n, bool up, COLORREF fill, COLORREF frame, COLORREF arrow)
{
    // Fill, frame and arrow go on in this order, each over the one before.
    HBRUSH brush = ::CreateSolidBrush(fill);
    ::FillRect(dc, &button, brush);
    ::DeleteObject(brush);
    brush = ::CreateSolidBrush(frame);
    ::FrameRect(dc, &button, brush);
    ::DeleteObject(brush);
    DrawArrow(dc, button, n, up, fill, arrow);
}

}  // namespace

// ---- CVkSpin2 ----

IMPLEMENT_DYNAMIC(CVkSpin2, CSpinButtonCtrl)

BEGIN_MESSAGE_MAP(CVkSpin2, CSpinButtonCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_ENABLE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

void CVkSpin2::PreSubclassWindow()
{
    CSpinButtonCtrl::PreSubclassWindow();
    // The size is fixed at 14 by 20 times the scale, whatever size the window was created with; a
    // scale of 1.5 gives 21 by 30.
    const double s = GetDpiScaleX();
    SetWindowPos(nullptr, 0, 0, static_cast<int>(std::lround(14 * s)), static_cast<int>(std::lround(20 * s)),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CVkSpin2::OnLButtonDown(UINT, CPoint)
{
    m_bPressed = true;
    Default();
}

void CVkSpin2::OnLButtonUp(UINT, CPoint)
{
    m_bPressed = false;
    Default();
}

void CVkSpin2::OnMouseMove(UINT, CPoint point)
{
    // A leave request is used up once the leave message arrives, so OnMouseLeave clears the flag
    // and the next move asks again.
    if (!m_bTracked) m_bTracked = zrctrls::TrackLeave(m_hWnd);
    RECT client;
    GetClientRect(&client);
    const bool lower = point.y > client.bottom / 2;
    // The second test catches the first move after entering: in the upper half lower is false,
    // which equals the resting m_bLowerHot, but m_bUpperHot is false too. Later moves within the
    // same half do not repaint.
    if (lower != m_bLowerHot || lower == m_bUpperHot) {
        m_bLowerHot = lower;
        m_bUpperHot = !lower;
        Invalidate();
    }
    Default();
}

void CVkSpin2::OnMouseLeave()
{
    m_bUpperHot = m_bLowerHot = m_bTracked = false;
    Invalidate();
    Default();
}

void CVkSpin2::OnEnable(BOOL) { Invalidate(); }

// OnPaint covers the whole client area from an offscreen surface, so erasing first would only add
// flicker.
BOOL CVkSpin2::OnEraseBkgnd(CDC*) { return TRUE; }

void CVkSpin2::OnPaint()
{
    PAINTSTRUCT ps;
    HDC screen = ::BeginPaint(m_hWnd, &ps);
    RECT client;
    GetClientRect(&client);
    const int w = client.right;
    const int h = client.bottom;
    // The halves share one row so that their frames meet in a single line: at height 20 the upper
    // spans 0 to 11, the lower 10 to 20, and both frames use row 10.
    const RECT upper { 0, 0, w, h / 2 + 1 };
    const RECT lower { 0, h / 2, w, h };
    // At 14 by 20 the quarter is 10 / 4 = 2, so the minimum of 5 rows applies; at 40 by 80 the
    // arrow gets 10 rows.
    const int n = std::max(5, std::min(w, h - h / 2) / 4);
    const COLORREF edge = CVKTCtrlConfig2::m_sclrEditBorder;
    zrctrls::OffscreenSurface surface(screen, client);
    struct Look {
        COLORREF frame;
        COLORREF arrow;
    };
    Look up { edge, RestArrow };
    Look down { edge, RestArrow };
    // Disabled wins over hover and press. A press shows only while the pointer is over the
    // control, since the look depends on a hot half.
    if (!IsWindowEnabled()) {
        up = down = { CVKTCtrlConfig2::m_sclrEditBorderDisabled, DisabledArrow };
    } else if (m_bUpperHot || m_bLowerHot) {
        const Look hot = m_bPressed ? Look { SpinPressedFrame, PressedArrow } : Look { SpinHotColor, SpinHotColor };
        (m_bUpperHot ? up : down) = hot;
    }
    DrawArrowButton(surface.dc, upper, n, true, m_clrBack, up.frame, up.arrow);
    DrawArrowButton(surface.dc, lower, n, false, m_clrBack, down.frame, down.arrow);
    surface.CopyTo(screen);
    ::EndPaint(m_hWnd, &ps);
}

// ---- CVkSpin ----

IMPLEMENT_DYNAMIC(CVkSpin, CSpinButtonCtrl)

BEGIN_MESSAGE_MAP(CVkSpin, CSpinButtonCtrl)
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

void CVkSpin::PreSubclassWindow()
{
    CSpinButtonCtrl::PreSubclassWindow();
    RECT client;
    GetClientRect(&client);
    // PartAt and OnPaint use this stored size, which OnSize keeps current.
    m_nWidth = client.right;
    m_nHeight = client.bottom;
}

void CVkSpin::OnSize(UINT, int cx, int cy)
{
    Default();
    m_nWidth = cx;
    m_nHeight = cy;
}

// Returns 1 for the upper half, 2 for the lower and 0 for the middle row: at height 20, y 9 gives
// 1, 10 gives 0 and 11 gives 2.
int CVkSpin::PartAt(CPoint point) const
{
    if (point.y < m_nHeight / 2) return 1;
    if (point.y > m_nHeight / 2) return 2;
    return 0;
}

void CVkSpin::OnLButtonDown(UINT, CPoint point)
{
    m_nPressed = PartAt(point);
    Default();
}

void CVkSpin::OnLButtonUp(UINT, CPoint)
{
    m_nPressed = 0;
    Default();
}

void CVkSpin::OnMouseMove(UINT, CPoint point)
{
    // Zero means the pointer has just entered or was on the middle row, so leave tracking is asked
    // for again.
    if (m_nHot == 0) zrctrls::TrackLeave(m_hWnd);
    m_nHot = PartAt(point);
    Default();
}

void CVkSpin::OnMouseLeave()
{
    m_nHot = 0;
    Default();
}

BOOL CVkSpin::OnEraseBkgnd(CDC*) { return TRUE; }

void CVkSpin::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    // Picture 5 is for disabled, 0 for rest and 2 for hover over either half. A pressed half shows
    // its own number only while the pointer is over it: pressing the upper half and moving to the
    // lower one gives 0.
    int index = 0;
    if (!IsWindowEnabled()) index = 5;
    else if (m_nPressed == 0) index = m_nHot ? 2 : 0;
    else index = m_nPressed == m_nHot ? m_nPressed : 0;
    if (HBITMAP picture = CVKTCtrlConfig::m_shSpin[index]) {
        BITMAP info {};
        ::GetObjectW(picture, sizeof(info), &info);
        HDC source = ::CreateCompatibleDC(dc);
        const HGDIOBJ old = ::SelectObject(source, picture);
        ::StretchBlt(dc, 0, 0, m_nWidth, m_nHeight, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        ::SelectObject(source, old);
        ::DeleteDC(source);
    }
    ::EndPaint(m_hWnd, &ps);
}

// ---- CSpinSelfCtrl ----

IMPLEMENT_DYNAMIC(CSpinSelfCtrl, CSpinButtonCtrl)

BEGIN_MESSAGE_MAP(CSpinSelfCtrl, CSpinButtonCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_NCPAINT()
ON_NOTIFY_REFLECT(UDN_DELTAPOS, OnDeltaPos)
ON_WM_VSCROLL()
END_MESSAGE_MAP()

void CSpinSelfCtrl::ShowValue() { ShowInBuddy(m_hWnd, m_dValue, m_strFormat, m_bAllowMinus, MsgEditLeaveMsg); }

void CSpinSelfCtrl::OnLButtonDown(UINT, CPoint point)
{
    // Passing m_dValue by reference lets the buddy change it during the step. Default runs
    // afterwards for the standard press handling, whose position change OnDeltaPos refuses.
    StepBuddy(m_hWnd, point, m_dValue, m_dStep, m_strFormat, m_bAllowMinus, MsgEditDownMsg, MsgEditLeaveMsg);
    Default();
}

void CSpinSelfCtrl::OnNcPaint() { FrameSelf(m_hWnd); }

// The standard position never moves, so the up-down sends no scroll message of its own.
void CSpinSelfCtrl::OnDeltaPos(NMHDR*, LRESULT* result) { *result = 1; }

void CSpinSelfCtrl::OnVScroll(UINT, UINT, CScrollBar*) {}

// ---- CSpinSelfCtrl2 ----

IMPLEMENT_DYNAMIC(CSpinSelfCtrl2, CSpinButtonCtrl)

BEGIN_MESSAGE_MAP(CSpinSelfCtrl2, CSpinButtonCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_NCPAINT()
END_MESSAGE_MAP()

void CSpinSelfCtrl2::ShowValue() { ShowInBuddy(m_hWnd, m_dValue, m_strFormat, m_bAllowMinus, SpinTextWrittenMsg2); }

void CSpinSelfCtrl2::OnLButtonDown(UINT, CPoint point)
{
    // A buddy of this class has to handle its own pair of messages, not the MsgEdit ones.
    StepBuddy(m_hWnd, point, m_dValue, m_dStep, m_strFormat, m_bAllowMinus, SpinBeforeStepMsg2, SpinTextWrittenMsg2);
    Default();
}

void CSpinSelfCtrl2::OnNcPaint() { FrameSelf(m_hWnd); }
