#include "controls/VkEdit.h"

#include <algorithm>
#include <cmath>

#include "common/ControlWindow.h"
#include "common/SdkNames.h"
#include "controls/CustomScrollBar2.h"
#include "controls/NumberFieldMessages.h"
#include "controls/VKTCtrlConfig.h"
#include "controls/VKTCtrlConfig2.h"
#include "inputs/NumberText.h"
#include "platform/afx/afxgdi.h"
#include "platform/gdiplus.h"
#include "sdk/util/DpiScale.h"
#include "sdk/ui/ThemeValues.h"

namespace {

constexpr UINT ScrollBarId = 1001;
constexpr COLORREF NoStripFill = RGB(238, 238, 238);

bool IsEditDigit(UINT ch) { return ch >= L'0' && ch <= L'9'; }
bool IsNonZeroDigit(UINT ch) { return ch >= L'1' && ch <= L'9'; }

// What a keystroke filter reads of the edit: the text (at most `limit` characters) and the
// text that a typed character would edit, the selection removed.
struct EditState {
    std::wstring text;
    std::wstring edited;
    int selStart { 0 };
    LRESULT rawSel { 0 };
};

EditState ReadState(HWND edit, std::size_t limit)
{
    EditState s;
    s.text = zrctrls::WindowTextOf(edit).substr(0, limit);
    DWORD start = 0;
    DWORD end = 0;
    s.rawSel = ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::size_t from = std::min<std::size_t>(start, s.text.size());
    const std::size_t to = std::clamp<std::size_t>(end, from, s.text.size());
    s.edited = s.text.substr(0, from) + s.text.substr(to);
    s.selStart = static_cast<int>(start);
    return s;
}

bool MinusAllowed(UINT ch, const EditState& s)
{
    return ch == L'-' && s.selStart == 0 && (s.edited.empty() || s.edited[0] != L'-');
}

// The filters both generations share: a character outside their digits is judged here.
bool PassesFilters(UINT style, UINT ch, const EditState& s, bool secondGeneration)
{
    if (ch == VK_BACK) return true;
    if (style & VkEditDigitsOnly) {
        if (secondGeneration) {
            if (!IsNonZeroDigit(ch) && !(ch == L'0' && s.text != L"0")) return false;
        } else if (!IsEditDigit(ch)) {
            return false;
        }
    }
    if ((style & VkEditPositiveInteger) && !IsNonZeroDigit(ch)) {
        if (ch != L'0' || s.rawSel == 0) return false;
    }
    if ((style & VkEditSignedInteger) && !IsEditDigit(ch) && !MinusAllowed(ch, s)) return false;
    if ((style & VkEditSignedDecimal) && !(secondGeneration ? IsNonZeroDigit(ch) : IsEditDigit(ch))) {
        if (ch == L'.') {
            if (s.edited.find(L'.') != std::wstring::npos) return false;
        } else if (ch == L'0') {
            if (s.edited == L"0") return false;
        } else if (!MinusAllowed(ch, s)) {
            return false;
        }
    }
    if ((style & VkEditUnsignedDecimal) && !IsEditDigit(ch)) {
        if (ch != L'.' || s.edited.find(L'.') != std::wstring::npos) return false;
    }
    return true;
}

bool ExceedsDecimals(int limit, UINT ch, const std::wstring& text)
{
    if (limit == -1 || !IsEditDigit(ch)) return false;
    const std::size_t point = text.find(L'.');
    return point != std::wstring::npos && static_cast<int>(text.size() - point - 1) >= limit;
}

void FrameWith(HDC dc, const RECT& r, HBRUSH brush) { ::FrameRect(dc, &r, brush); }

void FrameWithColor(HDC dc, const RECT& r, COLORREF color)
{
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FrameRect(dc, &r, brush);
    ::DeleteObject(brush);
}

RECT WindowBox(HWND hwnd)
{
    RECT r;
    ::GetWindowRect(hwnd, &r);
    return { 0, 0, r.right - r.left, r.bottom - r.top };
}

}  // namespace

// ---- CVkEdit2 ----

IMPLEMENT_DYNAMIC(CVkEdit2, CEdit)

BEGIN_MESSAGE_MAP(CVkEdit2, CEdit)
ON_WM_CHAR()
ON_WM_LBUTTONDOWN()
ON_WM_NCPAINT()
ON_WM_NCCALCSIZE()
ON_WM_ENABLE()
ON_WM_MOUSEWHEEL()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CVkEdit2::CVkEdit2(UINT style) : m_nStyle(style) {}

CVkEdit2::~CVkEdit2()
{
    if (m_font) ::DeleteObject(m_font);
}

void CVkEdit2::CreateEditFont(LOGFONTW& font)
{
    if (m_font) ::DeleteObject(m_font);
    DpiScaleXInPlace(reinterpret_cast<int&>(font.lfHeight));
    m_font = ::CreateFontIndirectW(&font);
    if (!m_hWnd) return;
    SendMessage(WM_SETFONT, static_cast<WPARAM>(m_font.value), TRUE);
    Invalidate();
}

int CVkEdit2::CalcLineHeight() { return zrctrls::LineHeightOf(m_hWnd, m_font); }

void CVkEdit2::PreSubclassWindow()
{
    CEdit::PreSubclassWindow();
    m_nCtrlId = GetDlgCtrlID();
    m_hParent = ::GetParent(m_hWnd);
    ModifyStyle(0, ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN);
    LOGFONTW lf {};
    GetThemeFont(lf, L"通用文字字体");
    CreateEditFont(lf);
    m_nHeight = CalcLineHeight() + DpiScaleY(6);
    RECT r;
    GetWindowRect(&r);
    SetWindowPos(nullptr, 0, 0, r.right - r.left, m_nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CVkEdit2::OnChar(UINT ch, UINT, UINT)
{
    const EditState s = ReadState(m_hWnd, 259);
    if (!PassesFilters(m_nStyle, ch, s, true)) return;
    if (ExceedsDecimals(m_nDecimal, ch, s.text)) return;
    Default();
    if (ch == L'\r') zrctrls::SendVkEditNotify(m_hParent, m_nCtrlId, m_hWnd, false);
}

void CVkEdit2::OnLButtonDown(UINT, CPoint)
{
    Default();
    zrctrls::SendVkEditNotify(m_hParent, m_nCtrlId, m_hWnd, true);
}

void CVkEdit2::OnNcPaint()
{
    Default();
    RECT outer = WindowBox(m_hWnd);
    if (m_nStyle & VkEditOpenRight) outer.right += 1;
    HDC dc = ::GetWindowDC(m_hWnd);
    if (m_nStyle & VkEditNoBorder) FrameWith(dc, outer, CVKTCtrlConfig2::m_hBrushEditBack);
    else
        FrameWithColor(dc, outer,
                       IsWindowEnabled() ? CVKTCtrlConfig2::m_sclrEditBorder : CVKTCtrlConfig2::m_sclrEditBorderDisabled);
    RECT inner = outer;
    ::InflateRect(&inner, -1, -1);
    FrameWith(dc, inner, CVKTCtrlConfig2::m_hBrushEditBack);
    if (m_nStyle & VkEditOpenRight) {
        inner.right += 1;
        FrameWith(dc, inner, CVKTCtrlConfig2::m_hBrushEditBack);
    }
    ::ReleaseDC(m_hWnd, dc);
}

void CVkEdit2::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    Default();
    if (params && !(GetStyle() & ES_MULTILINE)) zrctrls::CentreOneLine(params->rgrc[0], CalcLineHeight());
}

void CVkEdit2::OnEnable(BOOL)
{
    Default();
    if (CVKTCtrlConfig2::GetUIVersion(m_hWnd) != 1) return;
    RECT client;
    GetClientRect(&client);
    client.top += (client.bottom - client.top - CalcLineHeight()) / 2;
    SetRect(&client);
}

BOOL CVkEdit2::OnMouseWheel(UINT, short delta, CPoint)
{
    if (m_pScrollBar) {
        LineScroll(delta < 0 ? 1 : -1);
        UpdateScrollPos();
    }
    return static_cast<BOOL>(Default());
}

void CVkEdit2::OnDestroy()
{
    if (m_pScrollBar) {
        if (m_pScrollBar->m_hWnd) m_pScrollBar->DestroyWindow();
        m_pScrollBar.reset();
    }
    Default();
}

void CVkEdit2::UseCustomScrollBar()
{
    if (m_pScrollBar || !m_hWnd) return;
    const int b = static_cast<int>(std::lround(4 * GetDpiScaleX()));
    CCustomScrollBar2::RegisterWindowClass();
    m_pScrollBar = std::make_unique<CCustomScrollBar2>(1);
    m_pScrollBar->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, b, 1), this, ScrollBarId);
    m_pScrollBar->ShowWindow(SW_SHOW);
    m_pScrollBar->SetDrawMode(1);
    m_pScrollBar->SetScrollBarBKColor(CVKTCtrlConfig2::m_sclrBackGround);
    const int lines = GetLineCount();
    const int lh = std::max(1, CalcLineHeight());
    RECT client;
    GetClientRect(&client);
    const int barHeight = lh * ((client.bottom - client.top) / lh);
    m_pScrollBar->MoveWindow(client.right - b - 1, client.top, b, barHeight);
    m_pScrollBar->SetScrollInfo(lines * lh, barHeight);
    ModifyStyle(0, WS_CLIPCHILDREN);
    SCROLLBARCALLBACK2 record;
    record.pfnScroll = &CVkEdit2::CustomScrollBarCallback;
    record.pOwner = this;
    m_pScrollBar->SetCallbackFun(record);
}

void CVkEdit2::UpdateScrollPos()
{
    if (!m_pScrollBar) return;
    m_pScrollBar->SetScrollPos(GetFirstVisibleLine() * CalcLineHeight());
}

void CVkEdit2::ScrollBarPosChanged(void*, int, int position)
{
    const int lh = std::max(1, CalcLineHeight());
    LineScroll(position / lh - GetFirstVisibleLine());
}

void CVkEdit2::CustomScrollBarCallback(CWnd* owner, CCustomScrollBar2* bar, int vertical, int position)
{
    if (auto* edit = dynamic_cast<CVkEdit2*>(owner)) edit->ScrollBarPosChanged(bar, vertical, position);
}

void CVkEdit2::ResizeScrollBar()
{
    const int lh = std::max(1, CalcLineHeight());
    RECT client;
    GetClientRect(&client);
    RECT bar;
    m_pScrollBar->GetWindowRect(&bar);
    ScreenToClient(&bar);
    const int height = lh * ((client.bottom - client.top) / lh);
    m_pScrollBar->MoveWindow(bar.left, bar.top, bar.right - bar.left, height);
    const int range = GetLineCount() * lh;
    m_pScrollBar->SetScrollInfo(range, height);
    m_pScrollBar->SetScrollPos(std::min(0, range - height));
    m_pScrollBar->UpdateArrowEnabled();
    m_pScrollBar->DrawView(HDC());
}

// Keeps the custom bar in step with the text, whatever scrolled it.
LRESULT CVkEdit2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool noted = message < EM_GETSEL || message >= WM_KEYFIRST;
    const int firstLine = noted && m_hWnd ? GetFirstVisibleLine() : 0;
    const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
    if (!m_pScrollBar || !m_pScrollBar->m_hWnd || !m_hWnd) return result;
    if (message == WM_SETTEXT) ResizeScrollBar();
    else if (noted && GetFirstVisibleLine() != firstLine) UpdateScrollPos();
    return result;
}

// ---- CVkEdit ----

IMPLEMENT_DYNAMIC(CVkEdit, CEdit)

BEGIN_MESSAGE_MAP(CVkEdit, CEdit)
ON_WM_CHAR()
ON_WM_LBUTTONDOWN()
ON_WM_NCPAINT()
END_MESSAGE_MAP()

void CVkEdit::PreSubclassWindow()
{
    CEdit::PreSubclassWindow();
    m_nCtrlId = GetDlgCtrlID();
    m_hParent = ::GetParent(m_hWnd);
}

void CVkEdit::OnChar(UINT ch, UINT, UINT)
{
    if (PassesFilters(m_nStyle, ch, ReadState(m_hWnd, 255), false)) Default();
}

void CVkEdit::OnLButtonDown(UINT, CPoint)
{
    Default();
    zrctrls::SendVkEditNotify(m_hParent, m_nCtrlId, m_hWnd, true);
}

void CVkEdit::OnNcPaint()
{
    Default();
    const RECT outer = WindowBox(m_hWnd);
    HDC dc = ::GetWindowDC(m_hWnd);
    FrameWithColor(dc, outer, CVKTCtrlConfig::m_sclrEditBorder);
    RECT inner = outer;
    ::InflateRect(&inner, -1, -1);
    FrameWith(dc, inner, CVKTCtrlConfig::m_shbEdit);
    if (m_nStyle & VkEditOpenRight) {
        inner.right -= 1;
        FrameWith(dc, inner, CVKTCtrlConfig::m_shbEdit);
    }
    ::ReleaseDC(m_hWnd, dc);
}

// ---- CVEdit2 ----

IMPLEMENT_DYNAMIC(CVEdit2, CEdit)

BEGIN_MESSAGE_MAP(CVEdit2, CEdit)
ON_WM_NCCALCSIZE()
ON_WM_NCPAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEHOVER()
ON_WM_MOUSELEAVE()
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CVEdit2::~CVEdit2()
{
    if (m_backBrush) ::DeleteObject(m_backBrush);
}

void CVEdit2::SetBackImage(Gdiplus::Image* strip, int frameCount)
{
    m_pStrip = strip;
    m_nFrameCount = frameCount;
}

void CVEdit2::SetBGColor(COLORREF normal, COLORREF focused, COLORREF disabled)
{
    m_clrNormalBack = normal;
    m_clrFocusBack = focused;
    m_clrDisabledBack = disabled;
    if (m_backBrush) ::DeleteObject(m_backBrush);
    m_backBrush = ::CreateSolidBrush(normal);
    if (m_hWnd) Invalidate();
}

void CVEdit2::SetTextColor(COLORREF first, COLORREF second, COLORREF third)
{
    m_clrText[0] = first;
    m_clrText[1] = second;
    m_clrText[2] = third;
}

HBRUSH CVEdit2::CtlColor(CDC* dc, UINT)
{
    COLORREF back = m_clrNormalBack;
    if (!IsWindowEnabled() || (GetStyle() & ES_READONLY)) back = m_clrDisabledBack;
    else if (CWnd::GetFocus() == this) back = m_clrFocusBack;
    dc->SetTextColor(m_clrText[0]);
    dc->SetBkColor(back);
    if (m_backBrush) ::DeleteObject(m_backBrush);
    m_backBrush = ::CreateSolidBrush(back);
    return m_backBrush;
}

void CVEdit2::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    if (!params) return;
    HDC dc = ::GetDC(m_hWnd);
    const HFONT font(static_cast<std::uint32_t>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
    HGDIOBJ old;
    if (font) old = ::SelectObject(dc, font);
    RECT measure { 0, 0, 0, 0 };
    ::DrawTextW(dc, L"测试", -1, &measure, DT_CALCRECT);
    if (font) ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    const int th = measure.bottom - measure.top;
    RECT window;
    RECT client;
    GetWindowRect(&window);
    GetClientRect(&client);
    const int wh = window.bottom - window.top;
    const int ww = window.right - window.left;
    // A window lower than the text keeps its height rather than turn inside out.
    const int vertical = std::max(0, (wh - th) / 2);
    RECT& r = params->rgrc[0];
    r.top += vertical;
    r.bottom -= vertical;
    r.left += std::max(0, (ww - (client.right - client.left)) / 2) + m_nTextStartShift;
    r.right -= std::max(0, (wh - (client.bottom - client.top)) / 2);
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
}

bool CVEdit2::PaintStrip()
{
    if (!m_pStrip || m_nFrameCount <= 0) return false;
    const RECT box = WindowBox(m_hWnd);
    const int sw = static_cast<int>(m_pStrip->GetWidth());
    const int sh = static_cast<int>(m_pStrip->GetHeight());
    const int k = CWnd::GetFocus() == this ? 2 : m_bHover ? 1 : 0;
    HDC dc = ::GetWindowDC(m_hWnd);
    {
        Gdiplus::Graphics graphics(dc);
        // Smoothing would blend the neighbouring frame into the edges.
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        graphics.DrawImage(m_pStrip, Gdiplus::Rect(0, 0, box.right, box.bottom), k * sw / m_nFrameCount, 0,
                           sw / m_nFrameCount, sh, Gdiplus::UnitPixel);
    }
    ::ReleaseDC(m_hWnd, dc);
    return true;
}

void CVEdit2::OnNcPaint()
{
    if (PaintStrip()) return;
    const RECT box = WindowBox(m_hWnd);
    HDC dc = ::GetWindowDC(m_hWnd);
    HBRUSH brush = ::CreateSolidBrush(NoStripFill);
    ::FillRect(dc, &box, brush);
    ::DeleteObject(brush);
    ::ReleaseDC(m_hWnd, dc);
}

BOOL CVEdit2::OnEraseBkgnd(CDC*)
{
    PaintStrip();
    return TRUE;
}

void CVEdit2::OnMouseMove(UINT, CPoint)
{
    zrctrls::TrackLeave(m_hWnd, 1);
    Default();
}

void CVEdit2::OnMouseHover(UINT, CPoint)
{
    m_bHover = true;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
}

void CVEdit2::OnMouseLeave()
{
    m_bHover = false;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
}
