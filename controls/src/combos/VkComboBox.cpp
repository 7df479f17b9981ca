/*
 * Draws two flat-styled combo boxes on top of the native control. In both, OnPaint lets Windows
 * paint first and then covers the border and the drop button through a window DC, using the size
 * cached by PreSubclassWindow and OnSize and the hover flag kept by the mouse handlers.
 * CVkComboBox2 draws its arrow in code and tracks whether the list is open; CVkComboBox stretches
 * a shared button picture instead. Both widen the drop list to fit its items just before it opens.
 */
#include "controls/VkComboBox.h"

#include "combos/ComboPaint.h"
#include "common/ControlWindow.h"
#include "common/SdkNames.h"
#include "controls/VKTCtrlConfig.h"
#include "controls/VKTCtrlConfig2.h"
#include "sdk/ui/ThemeValues.h"

namespace {

void ClientSize(HWND hwnd, int& width, int& height)
{
    RECT r;
    ::GetClientRect(hwnd, &r);
    // A client rectangle starts at 0,0, so its right and bottom edges are the width and height.
    width = r.right;
    height = r.bottom;
}

// Widens the drop list to its widest item in the control's font, 15 pixels at the least.
void WidenList(HWND combo)
{
    HDC dc = ::GetDC(combo);
    if (!dc) return;
    const HFONT font(static_cast<std::uint32_t>(::SendMessageW(combo, WM_GETFONT, 0, 0)));
    // Set and read under the same font test. With no font of its own, the control's text is
    // measured in the font the DC already holds.
    HGDIOBJ old;
    if (font) old = ::SelectObject(dc, font);
    // Starting at 10 and adding 5 at the end gives the minimum; a widest text of 120 pixels gives
    // a list of 125.
    int width = 10;
    const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // The extra character makes room for the terminating null; resizing to the count
        // CB_GETLBTEXT returns drops it again.
        std::wstring text(static_cast<std::size_t>(::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()))));
        SIZE size {};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        if (size.cx >= width) width = size.cx;
    }
    if (font) ::SelectObject(dc, old);
    ::ReleaseDC(combo, dc);
    ::SendMessageW(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width + 5), 0);
}

void FrameIn(HDC dc, RECT box, HBRUSH brush) { ::FrameRect(dc, &box, brush); }

void Pixel(HDC dc, int x, int y, COLORREF c) { ::SetPixel(dc, x, y, c); }

// Three pixels on row y: blend, chevron, blend.
void Unit(HDC dc, int x, int y, COLORREF chevron, COLORREF blend)
{
    // The chevron pixel lands on x - 1, so callers pass one more than the column they want.
    Pixel(dc, x - 2, y, blend);
    Pixel(dc, x - 1, y, chevron);
    Pixel(dc, x, y, blend);
}

}  // namespace

// ---- CVkComboBox2 -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CVkComboBox2, CComboBox)

BEGIN_MESSAGE_MAP(CVkComboBox2, CComboBox)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEWHEEL()
    ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCbnCloseUp)
    ON_CONTROL_REFLECT(CBN_DROPDOWN, OnCbnDropdown)
END_MESSAGE_MAP()

CVkComboBox2::CVkComboBox2(UINT style)
    : m_nStyle(style)
    , m_clrBack(::GetSysColor(COLOR_WINDOW))
    , m_clrSelBack(::GetSysColor(COLOR_HIGHLIGHT))
    , m_clrText(::GetSysColor(COLOR_WINDOWTEXT))
    , m_clrSelText(::GetSysColor(COLOR_HIGHLIGHTTEXT))
{
}

CVkComboBox2::~CVkComboBox2() = default;

void CVkComboBox2::PreSubclassWindow()
{
    CComboBox::PreSubclassWindow();
    ClientSize(m_hWnd, m_nWidth, m_nHeight);
    LOGFONTW theme {};
    // Without the theme font the control keeps the font it has.
    if (GetThemeFont(theme, L"通用文字字体")) {
        if (HFONT made = ::CreateFontIndirectW(&theme)) {
            // The old font must be released before the new one is attached. WM_SETFONT does not
            // hand ownership to the control, so m_font has to keep the handle for as long as the
            // window draws with it.
            m_font.DeleteObject();
            m_font.Attach(made);
            SendMessage(WM_SETFONT, static_cast<WPARAM>(m_font.GetSafeHandle().value), TRUE);
        }
    }
}

void CVkComboBox2::OnSize(UINT, int, int)
{
    // The size is read after the native handling and must stay current, since OnPaint frames the
    // control from these two fields.
    Default();
    ClientSize(m_hWnd, m_nWidth, m_nHeight);
}

void CVkComboBox2::OnMouseMove(UINT, CPoint)
{
    // Mouse moves arrive in a stream; the flag limits the redraw and the TrackLeave call to the
    // first one after entry. OnMouseLeave clears it, so the next entry registers again.
    if (!m_bHover) {
        m_bHover = true;
        zrctrls::TrackLeave(m_hWnd);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    Default();
}

void CVkComboBox2::OnMouseLeave()
{
    if (m_bHover) {
        m_bHover = false;
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    Default();
}

// TRUE reports the background as erased, so it is not wiped before each paint, which would flicker
// under the drawing that follows.
BOOL CVkComboBox2::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CVkComboBox2::OnMouseWheel(UINT, short, CPoint)
{
    // Returning without Default keeps the wheel from changing the selection.
    if (m_nStyle & VkComboIgnoreWheel) return TRUE;
    return static_cast<BOOL>(Default());
}

void CVkComboBox2::OnCbnCloseUp()
{
    // The arrow's direction depends on this flag, hence the repaint after clearing it.
    m_bListOpen = false;
    Invalidate();
}

void CVkComboBox2::OnCbnDropdown()
{
    // CBN_DROPDOWN comes before the list is shown, so the new width applies to this opening.
    WidenList(m_hWnd);
    m_bListOpen = true;
}

void CVkComboBox2::DrawDropButton(HDC dc, const RECT& box, COLORREF chevron, COLORREF face, bool open)
{
    HBRUSH brush = ::CreateSolidBrush(face);
    ::FillRect(dc, &box, brush);
    ::DeleteObject(brush);
    // Halfway between the two colours per channel, which softens the diagonal: 126 on a face of
    // 240 gives 183.
    const COLORREF blend = RGB((GetRValue(chevron) + GetRValue(face)) / 2, (GetGValue(chevron) + GetGValue(face)) / 2,
                               (GetBValue(chevron) + GetBValue(face)) / 2);
    // The arrow grows with the button: a width of 17 gives s = 4 and n = 6 rows. The guard on s
    // keeps n at 1 or more.
    const int s = (box.right - box.left) / 4;
    if (s < -1) return;
    const int n = s + 2;
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    // One row per step, with both arms closing in on column cx. For cx = 108, cy = 11 and n = 6,
    // the closed arrow starts on row 9 with chevron pixels at 103 and 113 and ends on row 14 with
    // both at 108. The open arrow uses the same columns but climbs from row 13 to row 8, so it
    // points up.
    for (int k = 0; k < n; ++k) {
        if (!open) {
            const int y = cy - n / 2 + 1 + k;
            Unit(dc, cx - n + 2 + k, y, chevron, blend);
            Unit(dc, cx + n - k, y, chevron, blend);
        } else {
            const int y = cy + n / 2 - 1 - k;
            Pixel(dc, cx - n + k, y, blend);
            Pixel(dc, cx - n + 1 + k, y, chevron);
            Pixel(dc, cx - n + 2 + k, y, blend);
            Unit(dc, cx + n - k, y, chevron, blend);
        }
    }
}

void CVkComboBox2::OnPaint()
{
    // The native paint has to come first, or it would cover what is drawn here. It also validates
    // the window, so the rest uses a window DC, which is not clipped to the update region as a
    // BeginPaint DC would be.
    Default();
    COMBOBOXINFO info;
    if (!zrctrls::ComboInfo(m_hWnd, info)) return;
    HDC dc = ::GetWindowDC(m_hWnd);
    if (!dc) return;
    const bool enabled = IsWindowEnabled() != FALSE;
    const RECT outer { 0, 0, m_nWidth, m_nHeight };
    if (m_nStyle & VkComboHideBorder) {
        // The hidden border is painted over in the edit background. That brush is shared and must
        // not be deleted here, unlike the border brush created below.
        FrameIn(dc, outer, CVKTCtrlConfig2::m_hBrushEditBack);
    } else {
        HBRUSH border = ::CreateSolidBrush(enabled ? CVKTCtrlConfig2::m_sclrEditBorder : CVKTCtrlConfig2::m_sclrEditBorderDisabled);
        FrameIn(dc, outer, border);
        ::DeleteObject(border);
    }
    FrameIn(dc, RECT { 1, 1, m_nWidth - 1, m_nHeight - 1 }, CVKTCtrlConfig2::m_hBrushEditBack);
    if (!(info.stateButton & STATE_SYSTEM_INVISIBLE)) {
        RECT button = info.rcButton;
        button.top += 1;
        COLORREF chevron = RGB(190, 190, 190);
        COLORREF face = RGB(247, 247, 247);
        if (enabled) {
            chevron = RGB(126, 126, 126);
            // Pressed takes precedence over hover; a disabled control keeps the two paler greys
            // set above.
            face = (info.stateButton & STATE_SYSTEM_PRESSED) ? RGB(214, 214, 214) : m_bHover ? RGB(255, 255, 255) : RGB(240, 240, 240);
        }
        DrawDropButton(dc, button, chevron, face, m_bListOpen);
    }
    ::ReleaseDC(m_hWnd, dc);
}

void CVkComboBox2::DrawItem(LPDRAWITEMSTRUCT item)
{
    HDC dc = item->hDC;
    const COLORREF oldText = ::GetTextColor(dc);
    const COLORREF oldBack = ::GetBkColor(dc);
    COLORREF fill = m_clrBack;
    // Focus alone is enough for the highlight colours, even when the item is not selected.
    if (item->itemState & (ODS_SELECTED | ODS_FOCUS)) {
        ::SetTextColor(dc, m_clrSelText);
        ::SetBkColor(dc, m_clrSelBack);
        fill = m_clrSelBack;
    } else {
        ::SetTextColor(dc, m_clrText);
    }
    HBRUSH brush = ::CreateSolidBrush(fill);
    ::FillRect(dc, &item->rcItem, brush);
    ::DeleteObject(brush);
    // An item ID of -1 means there is no item to show, as in an empty combo: the background is
    // filled but no text is fetched.
    if (static_cast<int>(item->itemID) != -1) {
        CString text;
        GetLBText(static_cast<int>(item->itemID), text);
        RECT box = item->rcItem;
        ::DrawTextW(dc, text.GetString(), text.GetLength(), &box, DT_SINGLELINE | DT_VCENTER);
    }
    ::SetTextColor(dc, oldText);
    ::SetBkColor(dc, oldBack);
}

// ---- CVkComboBox ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CVkComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CVkComboBox, CComboBox)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEWHEEL()
    ON_CONTROL_REFLECT(CBN_DROPDOWN, OnCbnDropdown)
END_MESSAGE_MAP()

void CVkComboBox::PreSubclassWindow()
{
    CComboBox::PreSubclassWindow();
    ClientSize(m_hWnd, m_nWidth, m_nHeight);
}

void CVkComboBox::OnSize(UINT, int, int)
{
    Default();
    ClientSize(m_hWnd, m_nWidth, m_nHeight);
}

void CVkComboBox::OnMouseMove(UINT, CPoint)
{
    if (!m_bHover) {
        m_bHover = true;
        zrctrls::TrackLeave(m_hWnd);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    Default();
}

void CVkComboBox::OnMouseLeave()
{
    if (m_bHover) {
        m_bHover = false;
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    Default();
}

// Unlike CVkComboBox2, the native erase is kept.
BOOL CVkComboBox::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }

BOOL CVkComboBox::OnMouseWheel(UINT, short, CPoint)
{
    if (m_nStyle & VkComboIgnoreWheel) return TRUE;
    return static_cast<BOOL>(Default());
}

void CVkComboBox::OnCbnDropdown() { WidenList(m_hWnd); }

void CVkComboBox::OnPaint()
{
    Default();
    COMBOBOXINFO info;
    if (!zrctrls::ComboInfo(m_hWnd, info)) return;
    HDC dc = ::GetWindowDC(m_hWnd);
    if (!dc) return;
    const HBRUSH edit = CVKTCtrlConfig::m_shbEdit;
    // The strip below the item, across the full width, is filled before the frames so that they
    // stay visible on top of it.
    const RECT band { 0, info.rcItem.bottom, m_nWidth, m_nHeight };
    ::FillRect(dc, &band, edit);
    const RECT outer { 0, 0, m_nWidth, m_nHeight };
    if (m_nStyle & VkComboHideBorder) {
        FrameIn(dc, outer, edit);
    } else {
        HBRUSH border = ::CreateSolidBrush(CVKTCtrlConfig::m_sclrEditBorder);
        FrameIn(dc, outer, border);
        ::DeleteObject(border);
    }
    FrameIn(dc, RECT { 1, 1, m_nWidth - 1, m_nHeight - 1 }, edit);
    if (!(info.stateButton & STATE_SYSTEM_INVISIBLE)) {
        // Picture order is 0 normal, 1 hover, 2 pressed, 3 disabled. Disabled is tested first and
        // pressed wins over hover.
        const int index = !IsWindowEnabled() ? 3 : (info.stateButton & STATE_SYSTEM_PRESSED) ? 2 : m_bHover ? 1 : 0;
        // With no picture loaded for the state, the native button stays. Otherwise the picture
        // covers the control's full height, frame included, at its own width scaled for DPI.
        if (HBITMAP picture = CVKTCtrlConfig::m_shComboButton[index]) {
            BITMAP bm {};
            ::GetObjectW(picture, sizeof(bm), &bm);
            HDC mem = ::CreateCompatibleDC(dc);
            // A bitmap can be selected into one DC at a time, so the shared picture must be
            // deselected again before the memory DC goes.
            const HGDIOBJ old = ::SelectObject(mem, picture);
            ::StretchBlt(dc, info.rcButton.left, 0, DpiScaleX(static_cast<int>(bm.bmWidth)), m_nHeight, mem, 0, 0,
                         bm.bmWidth, bm.bmHeight, SRCCOPY);
            ::SelectObject(mem, old);
            ::DeleteDC(mem);
        }
    }
    ::ReleaseDC(m_hWnd, dc);
}
