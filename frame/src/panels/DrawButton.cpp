#include "frame/panels/DrawButton.h"

#include "platform/gdiplus.h"
#include "platform/winuser_controls.h"
#include "sdk/util/DpiScale.h"

namespace {

constexpr COLORREF FrameGrey = 0xBABABA;
constexpr int CornerSize = 5;
constexpr int DisabledState = 3;
constexpr int LockedState = 4;

// One pointer position for every CDrawButton.
POINT g_lastPoint { 0, 0 };

}  // namespace

int FrameButtonCaptionHeight() { return ScaleY(13); }

BEGIN_MESSAGE_MAP(CDrawButton, CButton)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_KILLFOCUS()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CDrawButton::CDrawButton()
{
    m_captionFont.CreateFont(ScaleX(14), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_SWISS, L"Tahoma");
}

CDrawButton::~CDrawButton() = default;

void CDrawButton::ResetLastPointForTesting() { g_lastPoint = { 0, 0 }; }

void CDrawButton::SetStrip(Gdiplus::Image* image, const std::vector<int>& cellStates)
{
    m_stripImage = image;
    m_cellStates = cellStates;
    m_cellCount = static_cast<int>(cellStates.size());
}

void CDrawButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    ModifyStyle(0, BS_OWNERDRAW);
}

void CDrawButton::OnMouseMove(UINT, CPoint point)
{
    Default();
    if (point.x == g_lastPoint.x && point.y == g_lastPoint.y) return;
    g_lastPoint = point;
    if (m_tracking) return;
    m_tracking = 1;
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE | TME_HOVER;
    track.hwndTrack = m_hWnd;
    track.dwHoverTime = HOVER_DEFAULT;
    ::TrackMouseEvent(&track);
    buttonState = 1;
    Invalidate();
}

void CDrawButton::OnLButtonDown(UINT, CPoint)
{
    if (buttonState == LockedState) return;
    buttonState = 2;
    if (::GetFocus() != m_hWnd) SetFocus();
    Default();
    Invalidate();
}

// A quick second press comes as a double click, which the button would turn into a click of
// its own: it is a press like the first, so a locked button ignores it too.
void CDrawButton::OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }

void CDrawButton::OnLButtonUp(UINT, CPoint)
{
    if (buttonState == LockedState) return;
    buttonState = 0;
    if (::GetFocus() != m_hWnd) SetFocus();
    Default();
    Invalidate();
}

BOOL CDrawButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CDrawButton::OnSize(UINT, int cx, int cy)
{
    Default();
    ::SetWindowRgn(m_hWnd, ::CreateRoundRectRgn(0, 0, cx, cy, CornerSize, CornerSize), TRUE);
}

void CDrawButton::OnKillFocus(CWnd*)
{
    Default();
    buttonState = 0;
    Invalidate();
}

void CDrawButton::OnMouseLeave()
{
    if (!m_tracking) return;
    m_tracking = 0;
    buttonState = 0;
    Invalidate();
}

int CDrawButton::CellFor(int state) const
{
    for (int i = 0; i < m_cellCount && i < static_cast<int>(m_cellStates.size()); ++i) {
        if (m_cellStates[static_cast<std::size_t>(i)] == state) return i;
    }
    return 0;
}

void CDrawButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item->hDC) return;
    const HDC dc = item->hDC;
    m_itemRect = item->rcItem;
    CString caption;
    GetWindowText(caption);
    m_caption = caption.str();
    const int saved = ::SaveDC(dc);
    if (GetStyle() & WS_DISABLED) {
        const int kept = buttonState;
        DrawButton(dc, DisabledState);
        buttonState = kept;
    } else {
        DrawButton(dc, buttonState);
    }
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, textColor);
    const HGDIOBJ old = ::SelectObject(dc, HFONT(m_captionFont));
    RECT text = m_itemRect;
    ::DrawTextW(dc, m_caption.c_str(), static_cast<int>(m_caption.size()), &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    ::SelectObject(dc, old);
    ::RestoreDC(dc, saved);
}

void CDrawButton::DrawButton(HDC dc, int state)
{
    const int cell = CellFor(state);
    if (cell < static_cast<int>(stateColors.size())) fillColor = stateColors[static_cast<std::size_t>(cell)];
    const HBRUSH fill = ::CreateSolidBrush(fillColor);
    ::FillRect(dc, &m_itemRect, fill);
    ::DeleteObject(fill);
    const HBRUSH frame = ::CreateSolidBrush(FrameGrey);
    ::FrameRect(dc, &m_itemRect, frame);
    ::DeleteObject(frame);
    if (!m_stripImage || m_cellCount < 1) return;
    const int cellWidth = static_cast<int>(m_stripImage->GetWidth()) / m_cellCount;
    const int height = static_cast<int>(m_stripImage->GetHeight());
    if (cellWidth <= 0) return;
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(m_stripImage, Gdiplus::Rect(m_itemRect.left, m_itemRect.top, cellWidth, height), cell * cellWidth, 0,
                       cellWidth, height, Gdiplus::UnitPixel);
}
