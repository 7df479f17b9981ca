#include "controls/VkPassEditEx2.h"

#include <algorithm>

#include "inputs/PassEditOps.h"
#include "platform/gdiplus.h"

using VkPassEditEx2Ops = zrctrls::PassEditOps<CVkPassEdit2>;

IMPLEMENT_DYNAMIC(CVkPassEditEx2, CVkPassEdit2)

BEGIN_MESSAGE_MAP(CVkPassEditEx2, CVkPassEdit2)
ON_WM_TIMER()
ON_WM_NCPAINT()
ON_WM_NCCALCSIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEHOVER()
ON_WM_MOUSELEAVE()
ON_WM_CTLCOLOR_REFLECT()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {

constexpr int kButtonGap = 5;

// Frame `index` of a horizontal strip of `frames` equal frames.
void DrawStripFrame(Gdiplus::Graphics& g, Gdiplus::Image* strip, int frames, int index, const Gdiplus::RectF& dest)
{
    const auto width = static_cast<int>(strip->GetWidth());
    const auto height = static_cast<Gdiplus::REAL>(strip->GetHeight());
    const auto frameWidth = static_cast<Gdiplus::REAL>(width) / static_cast<Gdiplus::REAL>(frames);
    g.DrawImage(strip, dest, static_cast<Gdiplus::REAL>(index * width / frames), 0, frameWidth, height,
                Gdiplus::UnitPixel);
}

}  // namespace

CVkPassEditEx2::CVkPassEditEx2()
{
    m_bBkColorSet = 0;
    m_bTextColorSet = 0;
}

CVkPassEditEx2::~CVkPassEditEx2() = default;

// A frame count of 0 would divide by zero when the strip is cut.
void CVkPassEditEx2::SetBackImage(Gdiplus::Image* image, int frames)
{
    m_pBackImage = image;
    m_nBackFrames = frames < 1 ? 1 : frames;
}

void CVkPassEditEx2::SetKeyBoardImage(Gdiplus::Image* image, int frames)
{
    m_pKeyboardImage = image;
    m_nKeyboardFrames = frames < 1 ? 1 : frames;
}

int CVkPassEditEx2::KeyboardButtonWidth() const
{
    if (!m_pKeyboardImage) return 0;
    return static_cast<int>(m_pKeyboardImage->GetWidth()) / std::max(m_nKeyboardFrames, 1);
}

bool CVkPassEditEx2::Disabled() const { return (GetStyle() & (ES_READONLY | WS_DISABLED)) != 0; }

bool CVkPassEditEx2::Focused() const { return ::GetFocus() == m_hWnd; }

void CVkPassEditEx2::SetShowKeyBoard(int show)
{
    if (show == 0 && show != m_bKeyBoardShown && m_hWnd) {
        CString text;
        GetWindowText(text);
        if (text == m_strNotification) SetWindowText(L"");
        const int end = GetWindowTextLength();
        SendMessage(EM_SETSEL, static_cast<WPARAM>(end), static_cast<LPARAM>(end));
        SendMessage(EM_SCROLLCARET);
        SetFocus();
    }
    m_bKeyBoardShown = show;
}

void CVkPassEditEx2::PreSubclassWindow()
{
    CVkPassEdit2::PreSubclassWindow();
    if (m_hWnd) SetTimer(PointerTimer, 50);
}

// The frame is the part that shows the pointer: it is redrawn too.
void CVkPassEditEx2::SetPointerInside(int inside)
{
    if (inside == m_bPointerInside) return;
    m_bPointerInside = inside;
    RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The pointer can leave without a WM_MOUSELEAVE (another window took the capture).
void CVkPassEditEx2::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == PointerTimer && IsWindowEnabled()) {
        POINT cursor;
        RECT window;
        ::GetCursorPos(&cursor);
        GetWindowRect(&window);
        SetPointerInside(::PtInRect(&window, cursor) ? 1 : 0);
    }
    Default();
}

HBRUSH CVkPassEditEx2::CtlColor(CDC* pDC, UINT)
{
    const COLORREF background = Disabled() ? m_clrBkDisabled : Focused() ? m_clrBkFocused : m_clrBkNormal;
    if (pDC) {
        ::SetTextColor(pDC->GetSafeHdc(), m_clrText);
        ::SetBkColor(pDC->GetSafeHdc(), background);
    }
    m_brBackground.DeleteObject();
    m_brBackground.CreateSolidBrush(background);
    return HBRUSH(static_cast<std::uint32_t>(m_brBackground.GetSafeHandle().value));
}

void CVkPassEditEx2::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params)
{
    CVkPassEdit2::OnNcCalcSize(calcValidRects, params);
    if (!params) return;
    params->rgrc[0].left += m_nTextStartShift;
    params->rgrc[0].right -= KeyboardButtonWidth() + kButtonGap;
}

COLORREF CVkPassEditEx2::FrameColour() const
{
    const bool lit = m_bPointerInside || Focused();
    if (!m_bBkColorSet) {
        if (Disabled()) return ::GetSysColor(COLOR_INACTIVEBORDER);
        return ::GetSysColor(lit ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    }
    if (Disabled()) return m_clrBkDisabled;
    return lit ? m_clrBkFocused : m_clrBkNormal;
}

void CVkPassEditEx2::OnNcPaint()
{
    HDC dc = ::GetWindowDC(m_hWnd);
    RECT window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    POINT origin { 0, 0 };
    ClientToScreen(&origin);
    ::OffsetRect(&client, origin.x - window.left, origin.y - window.top);
    ::OffsetRect(&window, -window.left, -window.top);
    if (m_pBackImage) {
        ::ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
        const int frame = Focused() ? 2 : m_bPointerInside ? 1 : 0;
        Gdiplus::Graphics g(dc);
        DrawStripFrame(g, m_pBackImage, m_nBackFrames, frame,
                       Gdiplus::RectF(0, 0, static_cast<Gdiplus::REAL>(window.right),
                                      static_cast<Gdiplus::REAL>(window.bottom)));
        ::SelectClipRgn(dc, HRGN());
    } else {
        HBRUSH brush = ::CreateSolidBrush(FrameColour());
        ::FillRect(dc, &window, brush);
        ::DeleteObject(brush);
    }
    ::ReleaseDC(m_hWnd, dc);
    OnNcPaintIcon(m_nKeyboardFrame, 1);
}

void CVkPassEditEx2::OnNcPaintIcon(int frame, int)
{
    m_nKeyboardFrame = frame;
    RECT window;
    GetWindowRect(&window);
    RECT button = window;
    button.right -= kButtonGap;
    button.left = button.right - KeyboardButtonWidth();
    RECT inClient = button;
    ScreenToClient(&inClient);
    m_rcButton = inClient;
    ::OffsetRect(&button, -window.left, -window.top);
    HDC dc = ::GetWindowDC(m_hWnd);
    CRect rect(button);
    OnDrawSoftKeyboardIcon(CDC::FromHandle(dc), rect, frame);
    ::ReleaseDC(m_hWnd, dc);
}

void CVkPassEditEx2::OnDrawSoftKeyboardIcon(CDC* pDC, CRect& rect, int frame)
{
    if (!m_pKeyboardImage || !pDC) return;
    const int index = frame == 1 || frame == 2 ? frame : 0;
    const auto height = static_cast<Gdiplus::REAL>(m_pKeyboardImage->GetHeight());
    const Gdiplus::REAL top = static_cast<Gdiplus::REAL>(rect.top) + (static_cast<Gdiplus::REAL>(rect.Height()) - height) / 2;
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    DrawStripFrame(g, m_pKeyboardImage, m_nKeyboardFrames, index,
                   Gdiplus::RectF(static_cast<Gdiplus::REAL>(rect.left), top, static_cast<Gdiplus::REAL>(rect.Width()), height));
}

void CVkPassEditEx2::OnLButtonDown(UINT nFlags, CPoint point)
{
    CVkPassEdit2::OnLButtonDown(nFlags, point);
    if (!VkPassEditEx2Ops::InButton(*this, point)) {
        SetFocus();
        VkPassEditEx2Ops::Redraw(*this);
        return;
    }
    SetFocus();
    m_bButtonHot = 1;
    m_bButtonPressed = 1;
    SetCapture();
    m_nKeyboardFrame = 2;
    VkPassEditEx2Ops::RedrawFrame(*this);
}

// No default processing: dragging does not extend a selection.
void CVkPassEditEx2::OnMouseMove(UINT, CPoint point)
{
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_HOVER | TME_LEAVE;
    track.hwndTrack = m_hWnd;
    track.dwHoverTime = 1;
    ::TrackMouseEvent(&track);
    if (m_bButtonPressed) {
        const int hot = VkPassEditEx2Ops::InButton(*this, point) ? 1 : 0;
        if (hot != m_bButtonHot) {
            m_bButtonHot = hot;
            VkPassEditEx2Ops::RedrawFrame(*this);
        }
        return;
    }
    if (!m_bButtonHover) return;
    if (VkPassEditEx2Ops::InButton(*this, point)) {
        OnNcPaintIcon(1, 0);
    } else {
        m_bButtonHover = 0;
        ::ReleaseCapture();
        m_nKeyboardFrame = 0;
        VkPassEditEx2Ops::RedrawFrame(*this);
    }
    if (::GetCapture()) VkPassEditEx2Ops::Redraw(*this);
}

void CVkPassEditEx2::OnLButtonUp(UINT, CPoint point)
{
    if (m_bButtonPressed) {
        ::ReleaseCapture();
        m_bButtonHot = 0;
        m_bButtonPressed = 0;
        m_bButtonHover = 0;
        VkPassEditEx2Ops::RedrawFrame(*this);
        if (VkPassEditEx2Ops::InButton(*this, point)) {
            OnNcPaintIcon(1, 0);
            m_bKeyBoardShown = m_bKeyBoardShown ? 0 : 1;
            if (CWnd* parent = GetParent())
                parent->SendMessage(WM_KEYBOARD_SHOW, static_cast<WPARAM>(m_bKeyBoardShown),
                                    static_cast<LPARAM>(GetDlgCtrlID()));
        } else {
            OnNcPaintIcon(0, 0);
        }
    }
    VkPassEditEx2Ops::Redraw(*this);
    Default();
}

void CVkPassEditEx2::OnMouseHover(UINT, CPoint) { SetPointerInside(1); }

void CVkPassEditEx2::OnMouseLeave() { SetPointerInside(0); }

void CVkPassEditEx2::OnDestroy() { CVkPassEdit2::OnDestroy(); }

BOOL CVkPassEditEx2::OnEraseBkgnd(CDC*) { return TRUE; }

void CVkPassEditEx2::OnContextMenu(CWnd* pWnd, CPoint point) { CVkPassEdit2::OnContextMenu(pWnd, point); }
