/*
 * Paints an owner-drawn combo box through a memory surface and follows the mouse and focus across
 * its child windows. HookChildren replaces the window procedures of the list and the edit; these
 * look up their combo box in a shared map and report to it by message. The handlers and a polling
 * timer turn the reports into flags, and a changed flag invalidates the window. OnSize makes the
 * surface, so OnPaint shows nothing before the first size change with a non-empty client area.
 * Colours and child brushes come from m_face.
 */
#include "controls/CustomComboBox2.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combos/ComboFace.h"
#include "combos/ComboPaint.h"
#include "common/ControlWindow.h"
#include "platform/clock.h"
#include "platform/gdiplus.h"
#include "sdk/util/DpiScale.h"

// Shared by all instances, since the static window procedures get only a child's handle. Once
// hooked, a list and an edit lead to their combo box, and the combo box leads to its list.
CMap<HWND, HWND, HWND, HWND> CCustomComboBox2::s_mapComboWnd;
WNDPROC CCustomComboBox2::s_oldListWndProc = nullptr;
WNDPROC CCustomComboBox2::s_oldEditWndProc = nullptr;

namespace {

HWND MappedTo(HWND from)
{
    HWND to;
    return CCustomComboBox2::s_mapComboWnd.Lookup(from, to) ? to : HWND();
}

}  // namespace

IMPLEMENT_DYNAMIC(CCustomComboBox2, CComboBox)

BEGIN_MESSAGE_MAP(CCustomComboBox2, CComboBox)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEHOVER()
    ON_WM_MOUSELEAVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_NCCALCSIZE()
    ON_WM_ERASEBKGND()
    ON_WM_NCDESTROY()
    ON_MESSAGE(CustomComboEditMouse, OnUmsgEditboxMouseAction)
    ON_MESSAGE(CustomComboListMouse, OnUmsgListboxMousePosition)
END_MESSAGE_MAP()

BOOL CCustomComboBox2::RegisterWindowClass() { return zrctrls::RegisterControlClass(L"MFCCustomComboBoxCtrl"); }

// The face exists before the window does, so colours can be set ahead of creation.
CCustomComboBox2::CCustomComboBox2() : m_face(std::make_unique<zrctrls::ComboFace>(0, 0)) {}

// Defined here, where ComboFace is a complete type, as unique_ptr needs that to delete it.
CCustomComboBox2::~CCustomComboBox2() = default;

void CCustomComboBox2::SetTextFont(LOGFONTW& font)
{
    // The old font must go first, because a CFont holds one handle at a time. ReposChildCtrl then
    // hands the new font to the edit and centres it again, as the text height may differ.
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&font);
    ReposChildCtrl();
    if (m_hWnd) Invalidate();
}

void CCustomComboBox2::SetFrameColor(COLORREF color)
{
    m_clrFrame = color;
    if (m_hWnd) Invalidate();
}

void CCustomComboBox2::SetBtnImage(Gdiplus::Image* image, int frames)
{
    // Only the pointer is kept, here and in the other picture setters, so the pictures must
    // outlive their use by the control.
    m_pBtnImage = image;
    m_nBtnFrames = frames;
}

void CCustomComboBox2::SetBackImage(Gdiplus::Image* image, int frames)
{
    m_pBackImage = image;
    m_nBackFrames = frames;
}

void CCustomComboBox2::SetCloseItemImage(Gdiplus::Image* image, int frames)
{
    m_pCloseImage = image;
    m_nCloseFrames = frames;
}

void CCustomComboBox2::SetBackClr(COLORREF normal, COLORREF over, COLORREF pressed, COLORREF)
{
    m_face->SetBack(normal, over, pressed);
    if (m_hWnd) Invalidate();
}

void CCustomComboBox2::SetTextClr(COLORREF normal, COLORREF over, COLORREF pressed, COLORREF)
{
    m_face->SetText(normal, over, pressed);
    if (m_hWnd) Invalidate();
}

void CCustomComboBox2::AdjustHeight(int maxHeight)
{
    const int h = GetItemHeight(-1);
    // Counts one row for the face besides the items, and at least two in total. With rows of 20,
    // five items give 20 * 6 + 10 = 130 and an empty list gives 50, both capped at maxHeight.
    const int n = std::max(GetCount() + 1, 2);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    SetWindowPos(nullptr, 0, 0, client.right, std::min(maxHeight, h * n + 10), SWP_NOMOVE | SWP_NOZORDER);
}

void CCustomComboBox2::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    item->itemHeight = static_cast<UINT>(std::lround(20 * GetDpiScaleX()));
}

void CCustomComboBox2::PreSubclassWindow()
{
    CComboBox::PreSubclassWindow();
    // Taking over a dialog's item finds its children; a window made by Create has none yet
    // and gets them hooked once it is created.
    HookChildren();
}

int CCustomComboBox2::OnCreate(LPCREATESTRUCT)
{
    // The combo box creates its list and edit during the standard handling, so hooking has to wait
    // until it returns.
    if (Default() == -1) return -1;
    if (!m_bChildrenHooked) HookChildren();
    return 0;
}

// Returns false while the list doesn't exist yet, leaving m_bChildrenHooked unset so that OnCreate
// tries again. Each child must be hooked only once: a second pass would save ListProc or EditProc
// as the old procedure, which would then call itself without end.
bool CCustomComboBox2::HookChildren()
{
    COMBOBOXINFO info;
    const bool known = zrctrls::ComboInfo(m_hWnd, info);
    // CBS_DROPDOWNLIST covers both bits of the type (simple 1, drop-down 2, drop-down list 3), so
    // the result must be compared with a whole value, not tested for a bit.
    const DWORD kind = GetStyle() & CBS_DROPDOWNLIST;
    m_bDropList = FALSE;
    if (!known || !info.hwndList) return false;
    m_bChildrenHooked = true;
    if (kind != CBS_SIMPLE) {
        s_oldListWndProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(info.hwndList, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListProc)));
        if (kind == CBS_DROPDOWNLIST) {
            m_bDropList = TRUE;
        } else if (info.hwndItem) {
            s_oldEditWndProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(info.hwndItem, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditProc)));
            s_mapComboWnd.SetAt(m_hWnd, info.hwndItem);
            s_mapComboWnd.SetAt(info.hwndItem, m_hWnd);
        }
    }
    // The combo box maps to its list last, so that its list report finds the list.
    s_mapComboWnd.SetAt(m_hWnd, info.hwndList);
    s_mapComboWnd.SetAt(info.hwndList, m_hWnd);
    return true;
}

void CCustomComboBox2::OnNcDestroy()
{
    // A handle reused later must not reach this control.
    COMBOBOXINFO info;
    if (zrctrls::ComboInfo(m_hWnd, info)) {
        if (info.hwndList) s_mapComboWnd.RemoveKey(info.hwndList);
        if (info.hwndItem) s_mapComboWnd.RemoveKey(info.hwndItem);
    }
    // The combo box's own entry may still lead to a child when the query above fails. That child's
    // entry goes only if it points back here.
    HWND mapped = MappedTo(m_hWnd);
    if (mapped && MappedTo(mapped) == m_hWnd) s_mapComboWnd.RemoveKey(mapped);
    s_mapComboWnd.RemoveKey(m_hWnd);
    m_bChildrenHooked = false;
    // Comes last, because the base class detaches the window and m_hWnd is needed above.
    CComboBox::OnNcDestroy();
}

LRESULT CCustomComboBox2::ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND combo = MappedTo(hwnd);
    if (combo && message == WM_MOUSEMOVE) {
        ::SendMessageW(combo, CustomComboListMouse, static_cast<WPARAM>(GET_X_LPARAM(lParam)), static_cast<LPARAM>(GET_Y_LPARAM(lParam)));
    } else if (combo && message == WM_LBUTTONDOWN) {
        // Sent, not posted, because the answer decides what happens to the click. On 1 the item
        // has been removed and the list never sees the click, so it doesn't treat it as a choice.
        if (::SendMessageW(combo, CustomComboListMouse, static_cast<WPARAM>(-1), 0) == 1) return 0;
    }
    return s_oldListWndProc ? ::CallWindowProcW(s_oldListWndProc, hwnd, message, wParam, lParam) : 0;
}

LRESULT CCustomComboBox2::EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS || message == WM_MOUSEMOVE) {
        // Posted, so the edit finishes handling the message before the combo box reacts. The
        // message number travels as wParam, which OnUmsgEditboxMouseAction tests.
        if (const HWND combo = MappedTo(hwnd)) ::PostMessageW(combo, CustomComboEditMouse, message, lParam);
    }
    return s_oldEditWndProc ? ::CallWindowProcW(s_oldEditWndProc, hwnd, message, wParam, lParam) : 0;
}

void CCustomComboBox2::StartPoll()
{
    // Starting again with the same timer id just restarts the timer, so repeated moves before the
    // first tick don't pile up timers. Once the mouse counts as inside, moves leave it running
    // undisturbed.
    if (!m_bMouseInside) SetTimer(CustomComboPollTimer, 25);
}

LRESULT CCustomComboBox2::OnUmsgEditboxMouseAction(WPARAM wParam, LPARAM)
{
    if (wParam == WM_SETFOCUS || wParam == WM_KILLFOCUS) {
        m_bFocused = m_bPressed = wParam == WM_SETFOCUS ? TRUE : FALSE;
        Invalidate();
    } else if (wParam == WM_MOUSEMOVE) {
        StartPoll();
    }
    return 0;
}

LRESULT CCustomComboBox2::OnUmsgListboxMousePosition(WPARAM wParam, LPARAM lParam)
{
    // A wParam of -1 stands for a click in the list; other values are a mouse position in the
    // list's client coordinates. The click counts only if an earlier move found the mouse over the
    // close picture.
    if (static_cast<int>(wParam) == -1 && m_bCloseHot) {
        DeleteString(static_cast<UINT>(GetCurSel()));
        SelectString(-1, L"");
        m_bCloseHot = FALSE;
        // Posted, so the parent hears of the removal after this click has been dealt with.
        if (CWnd* parent = GetParent()) parent->PostMessage(CustomComboItemClosed, 0, 0);
        return 1;
    }
    if (static_cast<int>(wParam) == -1) return 0;
    const POINT p { static_cast<int>(wParam), static_cast<int>(lParam) };
    const bool inside = ::PtInRect(&m_rcClose, p) != FALSE;
    // Repaints only when the mouse crosses the edge of the close picture, not on each move.
    // MappedTo gives the list here because HookChildren enters it last.
    if (inside != (m_bCloseHot != FALSE)) {
        m_bCloseHot = inside ? TRUE : FALSE;
        if (const HWND list = MappedTo(m_hWnd)) ::InvalidateRect(list, &m_rcClose, TRUE);
    }
    return 0;
}

void CCustomComboBox2::OnTimer(UINT_PTR)
{
    POINT cursor;
    ::GetCursorPos(&cursor);
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    // The window rectangle includes the edit child, so moving from the face onto the edit still
    // counts as inside, although the combo box itself gets a leave message.
    if (::PtInRect(&window, cursor)) {
        if (!m_bMouseInside) {
            m_bMouseInside = TRUE;
            Invalidate();
        }
    } else {
        // While the list is open the mouse may wander off the face, and the flag stays set with
        // the timer running. The first tick outside after the list closes clears the flag,
        // repaints and stops the timer.
        if (!GetDroppedState() && m_bMouseInside) {
            m_bMouseInside = FALSE;
            Invalidate();
        }
        if (!m_bMouseInside) KillTimer(CustomComboPollTimer);
    }
    Default();
}

void CCustomComboBox2::OnSetFocus(CWnd*)
{
    Default();
    // Set after the standard handling, which may pass the focus on to the edit and so run
    // OnKillFocus inside that call.
    m_bFocused = TRUE;
    Invalidate();
}

void CCustomComboBox2::OnKillFocus(CWnd*)
{
    Default();
    m_bFocused = FALSE;
    Invalidate();
}

void CCustomComboBox2::OnMouseMove(UINT, CPoint)
{
    // Asks for a hover after 1 millisecond, so OnMouseHover comes almost at once, and for the
    // leave message that ends it. Windows drops each request once it is met, hence the renewal on
    // every move.
    TRACKMOUSEEVENT track { sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, m_hWnd, 1 };
    ::TrackMouseEvent(&track);
    StartPoll();
    Default();
}

void CCustomComboBox2::OnMouseHover(UINT flags, CPoint)
{
    if (m_bHover) return;
    m_bHover = TRUE;
    m_bPressed = flags == MK_LBUTTON ? TRUE : FALSE;
    Invalidate();
}

void CCustomComboBox2::OnMouseLeave()
{
    m_bHover = FALSE;
    m_bPressed = FALSE;
    Invalidate();
}

BOOL CCustomComboBox2::OnMouseWheel(UINT, short, CPoint)
{
    m_dwLastWheel = ::GetTickCount();
    return static_cast<BOOL>(Default());
}

// Leaving the proposed rectangle untouched makes the client area as large as the window, so there
// is no system border and OnPaint draws the frame itself.
void CCustomComboBox2::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {}

BOOL CCustomComboBox2::OnEraseBkgnd(CDC*) { return TRUE; }

void CCustomComboBox2::OnSize(UINT, int, int)
{
    Default();
    // Follows the standard handling, which places the edit in its own way and would otherwise undo
    // this layout.
    ReposChildCtrl();
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // An empty client area keeps the previous surface instead of asking for a bitmap of no size.
    if (::IsRectEmpty(&client)) return;
    HDC screen = ::GetDC(m_hWnd);
    m_face->MakeSurface(screen, client.right, client.bottom);
    ::ReleaseDC(m_hWnd, screen);
    Invalidate();
}

void CCustomComboBox2::ReposChildCtrl()
{
    // Only the drop-down type has its edit placed here. The test for a window lets SetTextFont
    // call this before creation.
    if (!m_hWnd || (GetStyle() & CBS_DROPDOWNLIST) != CBS_DROPDOWN) return;
    COMBOBOXINFO info;
    if (!zrctrls::ComboInfo(m_hWnd, info) || !info.hwndItem) return;
    RECT client;
    RECT window;
    ::GetClientRect(m_hWnd, &client);
    ::GetWindowRect(m_hWnd, &window);
    HDC dc = ::GetWindowDC(m_hWnd);
    if (!dc) return;
    RECT text {};
    HGDIOBJ old;
    const bool hasFont = m_font.GetSafeHandle() != HGDIOBJ();
    if (hasFont) old = ::SelectObject(dc, HFONT(m_font));
    ::DrawTextW(dc, L"我的世界", 4, &text, DT_CALCRECT);
    if (hasFont) ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    ::SendMessageW(info.hwndItem, WM_SETFONT, static_cast<WPARAM>(m_font.GetSafeHandle().value), TRUE);
    // Equal space above and below: a window 30 high with text 16 high gives d = 7, so the edit
    // starts at 7 and is 30 - 7 - 7 = 16 high.
    const int d = ((window.bottom - window.top) - (text.bottom - text.top)) / 2;
    const int x = client.left + m_nTextShift;
    const int y = client.top + d;
    ::SetWindowPos(info.hwndItem, HWND(), x, y, client.right - m_nTextShift - x, client.bottom - d - y,
                   SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

void CCustomComboBox2::OnPaint()
{
    CPaintDC paint(this);
    m_bClipped = false;
    COMBOBOXINFO info;
    const HDC memDC = m_face->Surface();
    // Before the first size change there is no surface: nothing to show yet.
    if (!zrctrls::ComboInfo(m_hWnd, info) || !memDC) return;
    const auto look = zrctrls::ComboFace::StateLook(m_bHover, m_bPressed);
    const COLORREF text = IsWindowEnabled() ? m_face->Text(look) : ::GetSysColor(COLOR_GRAYTEXT);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    if (m_pDrawBack) {
        m_pDrawBack(m_hWnd, memDC);
    } else if (m_pBackImage) {
        // An open list or the focus outranks the mouse: frame 2 for either, 1 for the mouse
        // inside, otherwise 0.
        const int frame = (GetDroppedState() || m_bFocused) ? 2 : m_bMouseInside ? 1 : 0;
        zrctrls::DrawStripFrame(memDC, m_pBackImage, m_nBackFrames, frame, RECT { 0, 0, client.right - 1, client.bottom - 1 });
    } else {
        zrctrls::FillFramed(memDC, client, m_face->Back(look), m_clrFrame);
    }
    if (m_pBtnImage) {
        const int side = info.rcButton.right - info.rcButton.left;
        const int top = ((info.rcButton.bottom - info.rcButton.top) - side) / 2;
        zrctrls::DrawStripFrame(memDC, m_pBtnImage, m_nBtnFrames, 0, RECT { info.rcButton.left, top, info.rcButton.left + side, top + side });
    }
    // The drop-down type shows its text in the edit child, so drawing it here as well would double
    // it.
    if ((GetStyle() & CBS_DROPDOWNLIST) != CBS_DROPDOWN) {
        RECT item = info.rcItem;
        ::OffsetRect(&item, m_nTextShift, 0);
        zrctrls::DrawItemText(memDC, zrctrls::ComboText(m_hWnd), item, HFONT(m_font), text);
    }
    CRgn round;
    // Rounding clips only the copy to the screen; the surface stays rectangular. The corners keep
    // what was there, as OnEraseBkgnd draws nothing.
    if (m_nCornerWidth != 0 || m_nCornerHeight != 0) {
        round.CreateRoundRectRgn(0, 0, client.right, client.bottom, m_nCornerWidth, m_nCornerHeight);
        ::SelectClipRgn(paint.m_hDC, HRGN(round));
        m_bClipped = true;
    }
    ::BitBlt(paint.m_hDC, 0, 0, client.right, client.bottom, memDC, 0, 0, SRCCOPY);
}

void CCustomComboBox2::DrawItem(LPDRAWITEMSTRUCT item)
{
    const HFONT font = HFONT(m_font);
    // An open list means a list row is drawn, by item state; otherwise the closed face is drawn,
    // by mouse and focus flags.
    if (GetDroppedState()) {
        if (static_cast<int>(item->itemID) == -1) return;
        const auto look = zrctrls::ComboFace::ItemLook(item->itemState);
        m_face->Fill(item->hDC, item->rcItem, look);
        if (m_bCloseItem && (item->itemState & ODS_SELECTED) && m_pCloseImage) {
            const int frames = std::max(m_nCloseFrames, 1);
            const int w = static_cast<int>(m_pCloseImage->GetWidth()) / frames;
            // Set to the right end of the selected row and later used to test the mouse. A strip
            // 48 wide with 3 frames gives w = 16, so a row ending at 200 has its picture from 184
            // to 200.
            m_rcClose = RECT { item->rcItem.right - w, item->rcItem.top, item->rcItem.right, item->rcItem.bottom };
            zrctrls::DrawStripFrame(item->hDC, m_pCloseImage, frames, 1, m_rcClose);
        }
        CString s;
        GetLBText(static_cast<int>(item->itemID), s);
        RECT box = item->rcItem;
        box.left += m_nTextShift;
        zrctrls::DrawItemText(item->hDC, std::wstring(s.GetString()), box, font, m_face->Text(look));
        return;
    }
    if (m_pBackImage) {
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        const int frame = m_bFocused ? 2 : (m_bMouseInside || ::GetFocus() == m_hWnd) ? 1 : 0;
        zrctrls::DrawStripFrame(item->hDC, m_pBackImage, m_nBackFrames, frame, RECT { 0, 0, client.right - 1, client.bottom - 1 });
    }
    const std::wstring shown = zrctrls::ComboText(m_hWnd);
    // Leaves before the fill, so with no text the background picture stays uncovered.
    if (shown.empty()) return;
    const auto look = zrctrls::ComboFace::StateLook(m_bHover, m_bPressed);
    RECT box = item->rcItem;
    box.left += m_nTextShift;
    m_face->Fill(item->hDC, box, look);
    zrctrls::DrawItemText(item->hDC, shown, box, font, m_face->Text(look));
}

HBRUSH CCustomComboBox2::OnCtlColor(CDC* dc, CWnd*, UINT type)
{
    const bool lit = m_bHover || m_bFocused || m_bMouseInside;
    // Only Normal or Over is passed on, the two looks ChildBrush has brushes for. Other kinds of
    // child get a null brush.
    const auto edit = lit ? zrctrls::ComboFace::Over : zrctrls::ComboFace::Normal;
    return m_face->ChildBrush(dc, type, m_font, IsWindowEnabled() != FALSE, edit, false).value_or(HBRUSH());
}
