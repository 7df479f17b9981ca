#include "controls/VKBmpButtonEx.h"

#include "buttons/FrameStrip.h"
#include "common/SdkNames.h"
#include "controls/ToolTip.h"
#include "platform/gdiplus.h"
#include "sdk/component/UIFrameI.h"

IMPLEMENT_DYNAMIC(CPictureOnlyButton, CButton)
IMPLEMENT_DYNAMIC(CVKBmpButtonEx, CPictureOnlyButton)
IMPLEMENT_DYNAMIC(CVKButtonMultiPic, CPictureOnlyButton)

static_assert(CPictureOnlyButton::MaxFrames == zrctrls::MaxStripFrames);

namespace {

constexpr UINT_PTR VKBmpButtonExTipTimer = 1;
// The picture holds three frames whatever count the table names.
constexpr int PictureFrames = 3;
constexpr int StateInside = 5;

void FillSolid(HDC dc, const RECT& rect, COLORREF color)
{
    const HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

}  // namespace

CPictureOnlyButton::CPictureOnlyButton(int captionHeight)
    : m_hFont(::CreateFontW(captionHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                            CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_SWISS, L"Tahoma"))
{
}

CPictureOnlyButton::~CPictureOnlyButton()
{
    if (m_hFont) ::DeleteObject(m_hFont);
}

void CPictureOnlyButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    ModifyStyle(0, zrctrls::OwnerDrawBits);
}

void CPictureOnlyButton::SetBack(Gdiplus::Image* image, int count, const int* states, BOOL resize)
{
    if (!zrctrls::TakeFrameTable(count, states, m_nFrameCount, m_nStates)) return;
    m_pImage = image;
    if (!m_hWnd) return;
    if (resize && image) {
        const SIZE frame { static_cast<LONG>(image->GetWidth()) / zrctrls::FrameDivisor(count),
                           static_cast<LONG>(image->GetHeight()) };
        const SIZE size = WindowSizeFor(frame);
        zrctrls::ResizeInPlace(m_hWnd, size.cx, size.cy);
    }
    Invalidate(TRUE);
}

SIZE CPictureOnlyButton::GetPicSize() const
{
    if (!m_pImage) return SIZE { 0, 0 };
    return SIZE { static_cast<LONG>(m_pImage->GetWidth()) / zrctrls::FrameDivisor(m_nFrameCount) + 1,
                  static_cast<LONG>(m_pImage->GetHeight()) + 1 };
}

void CPictureOnlyButton::SetTextColor(COLORREF color)
{
    m_clrText = color;
    if (m_hWnd) Invalidate(TRUE);
}

void CPictureOnlyButton::SetCheck(int)
{
    if (m_hWnd) Invalidate(TRUE);
}

void CPictureOnlyButton::DestoryToolTip()
{
    if (m_hWnd) KillTimer(VKBmpButtonExTipTimer);
}

void CPictureOnlyButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct) return;
    m_rcItem = lpDrawItemStruct->rcItem;
    if (m_pDrawCallback) {
        m_pDrawCallback(GetParent(), this, lpDrawItemStruct);
        return;
    }
    Draw(lpDrawItemStruct);
}

void CPictureOnlyButton::Draw(LPDRAWITEMSTRUCT item)
{
    const int state = (GetStyle() & WS_DISABLED) ? 3 : m_nState;
    Paint(item->hDC, item->rcItem, zrctrls::FrameOfState(m_nStates, m_nFrameCount, state));
}

void CPictureOnlyButton::LockButton(HDC dc)
{
    if (!m_hWnd || !dc) return;
    RECT client {};
    GetClientRect(&client);
    Paint(dc, client, zrctrls::FrameOfState(m_nStates, m_nFrameCount, 3));
}

void CPictureOnlyButton::Paint(HDC dc, const RECT& item, int frame)
{
    if (!m_pImage || FillsUnderPicture()) FillSolid(dc, item, m_clrBack);
    if (!m_pImage) return;
    const int frameWidth = static_cast<int>(m_pImage->GetWidth()) / PictureFrames;
    const RECT dest { 0, 0, item.right - item.left + PictureOverhang(), item.bottom - item.top };
    zrctrls::DrawImageColumns(dc, m_pImage, frame * frameWidth, frameWidth, dest);
}

void CPictureOnlyButton::Erase(HDC dc)
{
    const HWND parent = ::GetParent(m_hWnd);
    if (!parent) return;
    RECT parentRect {}, button {}, client {};
    ::GetWindowRect(parent, &parentRect);
    GetWindowRect(&button);
    GetClientRect(&client);
    const int width = parentRect.right - parentRect.left;
    const int height = parentRect.bottom - parentRect.top;
    if (width <= 0 || height <= 0) return;
    const HDC memory = ::CreateCompatibleDC(dc);
    const HBITMAP surface = ::CreateCompatibleBitmap(dc, width, height);
    const HGDIOBJ old = ::SelectObject(memory, surface);
    PaintEraseSurface(memory, width, height);
    ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, button.left - parentRect.left, button.top - parentRect.top,
             SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(surface);
    ::DeleteDC(memory);
}

void CPictureOnlyButton::OnMouseMove(LPARAM lParam)
{
    const POINT at = zrctrls::ClientPoint(lParam);
    const zrctrls::MouseMove move = zrctrls::NoteMouseMove(m_hWnd, at, LastMousePoint(), m_bTipTracking, m_bHover);
    if (move == zrctrls::MouseMove::SamePoint) return;
    if (move == zrctrls::MouseMove::Entered) {
        m_nState = 1;
        Invalidate(TRUE);
    }
    RECT client {};
    GetClientRect(&client);
    const bool inside = ::PtInRect(&client, at) != FALSE;
    if (!inside && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    const int target = inside ? StateInside : 0;
    if (m_nState != target && m_nState != 2) {
        m_nState = target;
        Invalidate(TRUE);
    }
}

void CPictureOnlyButton::OnMouseHover()
{
    if (m_strTip.empty()) return;
    if (!m_pToolTip) {
        m_pToolTip = std::make_unique<CToolTip>();
        PrepareTip(*m_pToolTip);
    }
    if (!zrctrls::MakeTipWindow(m_pToolTip, this, TipId)) return;
    const auto frame = GetUIFrame();
    if (!frame) return;
    RECT bound {};
    if (const HWND main = frame->GetMainWnd(); main && ::IsWindow(main)) ::GetWindowRect(main, &bound);
    const SIZE size = m_pToolTip->CalcSize(m_strTip.c_str());
    RECT button {};
    GetWindowRect(&button);
    POINT at { button.left, button.top + size.cy + 8 };
    m_pToolTip->Show(m_strTip.c_str(), &at, bound.right - 2);
}

void CPictureOnlyButton::OnMouseLeave()
{
    m_bTipTracking = false;
    if (m_bHover) {
        m_bHover = false;
        m_nState = 0;
        Invalidate(TRUE);
    }
    zrctrls::HideShownTip(m_pToolTip);
}

LRESULT CPictureOnlyButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        OnMouseMove(lParam);
        return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        if (m_nState == 4) return 0;
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        m_nState = message == WM_LBUTTONDOWN ? 2 : 0;
        Invalidate(TRUE);
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        m_nState = 0;
        Invalidate(TRUE);
        return result;
    }
    case WM_MOUSEHOVER: OnMouseHover(); break;
    case WM_MOUSELEAVE: OnMouseLeave(); return 0;
    case WM_ERASEBKGND:
        if (wParam) Erase(HDC(static_cast<std::uint32_t>(wParam)));
        return TRUE;
    default: break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}

// ---- Erasing to a colour ----

CVKBmpButtonEx::CVKBmpButtonEx(int captionHeight) : CPictureOnlyButton(captionHeight) {}
CVKBmpButtonEx::~CVKBmpButtonEx() = default;

POINT& CVKBmpButtonEx::LastMousePoint() const { return zrctrls::ClassMousePoint<CVKBmpButtonEx>(); }

SIZE CVKBmpButtonEx::WindowSizeFor(SIZE frame) const { return SIZE { DpiScaleX(frame.cx), DpiScaleX(frame.cy) }; }

// Scaled pictures would leave a seam at the right edge.
int CVKBmpButtonEx::PictureOverhang() const { return DpiFactorX() > 1.0 ? 1 : 0; }

void CVKBmpButtonEx::PaintEraseSurface(HDC dc, int width, int height)
{
    FillSolid(dc, RECT { 0, 0, width, height }, m_clrErase);
}

void CVKBmpButtonEx::PrepareTip(CToolTip& tip) { tip.SetHideTimer(m_nTipHideTime); }

// ---- Erasing to the parent's picture ----

CVKButtonMultiPic::CVKButtonMultiPic() = default;
CVKButtonMultiPic::~CVKButtonMultiPic() = default;

POINT& CVKButtonMultiPic::LastMousePoint() const { return zrctrls::ClassMousePoint<CVKButtonMultiPic>(); }

void CVKButtonMultiPic::PaintEraseSurface(HDC dc, int width, int height)
{
    // Without the parent's picture the surface takes the default erase colour rather than
    // whatever a fresh bitmap holds.
    if (!m_pParentImage) {
        FillSolid(dc, RECT { 0, 0, width, height }, m_clrErase);
        return;
    }
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(m_pParentImage, 0.0f, 0.0f, static_cast<Gdiplus::REAL>(width),
                       static_cast<Gdiplus::REAL>(height));
}
