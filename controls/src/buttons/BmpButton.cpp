/*
 * Draws buttons whose face is one frame of a horizontal picture strip, in two variants that differ
 * in their tool tip class. WindowProc turns mouse and focus messages into m_nState and
 * invalidates; the next DrawItem looks the state up in the frame table and paints background, face
 * and caption in that order. The shared base decides when a tip appears and leaves making,
 * measuring, showing and hiding it to the derived classes. States are 0 normal, 1 hover, 2 pressed
 * and 3 disabled.
 */
#include "controls/BmpButton.h"

#include "buttons/ButtonParts.h"
#include "buttons/FrameStrip.h"
#include "controls/ToolTip.h"
#include "controls/VkToolTip2.h"
#include "platform/gdiplus.h"

IMPLEMENT_DYNAMIC(CBmpStripButton, CButton)
IMPLEMENT_DYNAMIC(CVkBmpButton2, CBmpStripButton)
IMPLEMENT_DYNAMIC(CBmpButton, CBmpStripButton)

static_assert(CBmpStripButton::MaxFrames == zrctrls::MaxStripFrames);

namespace {

constexpr UINT_PTR TipTimer = 1;

}  // namespace

CBmpStripButton::~CBmpStripButton() = default;

// The window starts empty; it gets its size from SetBack with `resize` set, which has an effect on
// the window only after this call.
BOOL CBmpStripButton::Create(const wchar_t* caption, CWnd* parent, UINT id)
{
    return CButton::Create(caption, WS_CHILD | WS_VISIBLE | BS_NOTIFY | BS_OWNERDRAW, CRect(0, 0, 0, 0), parent, id);
}

// Also reached when an existing control is subclassed, so a button that was not made by Create
// becomes owner-drawn too.
void CBmpStripButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    ModifyStyle(0, zrctrls::OwnerDrawBits);
}

// Takes the size of the whole strip: 400 by 30 with 4 frames makes the window 100 by 30.
// m_nFrameCount must already be the new one, which is why SetBack stores the table first.
void CBmpStripButton::Resize(int pictureWidth, int pictureHeight, BOOL resize)
{
    if (!resize || !m_hWnd) return;
    zrctrls::ResizeInPlace(m_hWnd, pictureWidth / zrctrls::FrameDivisor(m_nFrameCount), pictureHeight);
}

// Keeps just the pointer, so the caller's image must live as long as the button may paint it. A
// refused count leaves the old picture and table in place; a null image still takes the new table.
void CBmpStripButton::SetBack(Gdiplus::Image* image, int count, const int* states, BOOL resize)
{
    if (!zrctrls::TakeFrameTable(count, states, m_nFrameCount, m_nStates)) return;
    m_pImage = image;
    if (image) Resize(static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight()), resize);
}

// Shares the frame table with the other overload. Paint prefers m_pImage, so the bitmap shows only
// while no image is set.
void CBmpStripButton::SetBack(HBITMAP bitmap, int count, const int* states, BOOL resize)
{
    if (!zrctrls::TakeFrameTable(count, states, m_nFrameCount, m_nStates)) return;
    m_hBitmap = bitmap;
    if (bitmap) {
        const SIZE size = zrctrls::BitmapSize(bitmap);
        Resize(size.cx, size.cy, resize);
    }
}

// The size of one frame, not of the strip, and of the image only: a button with just a bitmap
// reports 0, 0.
SIZE CBmpStripButton::GetPicSize() const
{
    if (!m_pImage) return SIZE { 0, 0 };
    return SIZE { static_cast<LONG>(m_pImage->GetWidth()) / zrctrls::FrameDivisor(m_nFrameCount),
                  static_cast<LONG>(m_pImage->GetHeight()) };
}

void CBmpStripButton::SetTextColor(COLORREF color)
{
    m_clrText = color;
    if (m_hWnd) Invalidate(TRUE);
}

void CBmpStripButton::DestoryToolTip()
{
    if (m_hWnd) KillTimer(TipTimer);
}

void CBmpStripButton::SetCheck(int)
{
    if (m_hWnd) Invalidate(TRUE);
}

void CBmpStripButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct) return;
    m_rcItem = lpDrawItemStruct->rcItem;
    const HDC dc = lpDrawItemStruct->hDC;
    const int saved = ::SaveDC(dc);
    // Disabled is read from the window style at paint time and not stored, so an enabled button
    // falls back to the m_nState it had.
    Paint(dc, m_rcItem, (GetStyle() & WS_DISABLED) ? 3 : m_nState);
    ::RestoreDC(dc, saved);
}

// Paints the disabled look into a DC of the caller's without changing m_nState; the next ordinary
// paint shows the real state again.
void CBmpStripButton::LockButton(HDC dc)
{
    if (!m_hWnd || !dc) return;
    RECT client {};
    GetClientRect(&client);
    const int saved = ::SaveDC(dc);
    Paint(dc, client, 3);
    ::RestoreDC(dc, saved);
}

void CBmpStripButton::Paint(HDC dc, const RECT& item, int state)
{
    // This fill stands in for the background erase, which WindowProc suppresses. It has to come
    // first because the face may leave pixels uncovered, such as the white ones in a bitmap's
    // caps.
    const HBRUSH back = ::CreateSolidBrush(m_clrBack);
    ::FillRect(dc, &item, back);
    ::DeleteObject(back);
    const int frame = zrctrls::FrameOfState(m_nStates, m_nFrameCount, state);
    RECT client {};
    GetClientRect(&client);
    if (m_pImage) {
        // In a strip 400 wide with 4 frames, frame 2 starts at column 200 and is 100 wide.
        const int frameWidth = static_cast<int>(m_pImage->GetWidth()) / zrctrls::FrameDivisor(m_nFrameCount);
        RECT dest = client;
        dest.right += PictureOverhang();
        zrctrls::DrawImageColumns(dc, m_pImage, frame * frameWidth, frameWidth, dest);
    } else if (m_hBitmap) {
        // The bitmap face spans the item's width but keeps the bitmap's own height, whereas an
        // image is stretched to the client area.
        zrctrls::DrawCappedFace(dc, m_hBitmap, m_nFrameCount, frame, item.right - item.left);
    }
    PaintCaption(dc, client, frame);
}

void CBmpStripButton::PaintCaption(HDC dc, const RECT& client, int frame)
{
    // One more than the limit, because the count given to ButtonText includes the terminating
    // null.
    const std::wstring caption = zrctrls::ButtonText(m_hWnd, CaptionLimit() + 1);
    if (caption.empty()) return;
    RECT box = client;
    box.left += m_nTextOffset;
    LOGFONTW description = m_lfCaption;
    // The test is on the frame index, not the state: the caption is underlined whenever frame 1 is
    // the one shown.
    description.lfUnderline = frame == 1 ? TRUE : FALSE;
    const HFONT font = ::CreateFontIndirectW(&description);
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    // Colour 0 means "leave the DC's text colour", so black cannot be requested explicitly.
    if (m_clrText != 0) ::SetTextColor(dc, m_clrText);
    ::SetBkMode(dc, TRANSPARENT);
    UINT format = DT_SINGLELINE | DT_VCENTER;
    // Captions are centred on a bitmap face; otherwise they start at m_nTextOffset from the left.
    if (!m_pImage && m_hBitmap) format |= DT_CENTER;
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &box, format);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
}

void CBmpStripButton::OnMouseMove(LPARAM lParam)
{
    const zrctrls::MouseMove move =
        zrctrls::NoteMouseMove(m_hWnd, zrctrls::ClientPoint(lParam), LastMousePoint(), m_bTipTracking, m_bHover);
    // Further moves inside the button change nothing, which avoids a repaint for each mouse
    // message.
    if (move != zrctrls::MouseMove::Entered) return;
    m_nState = 1;
    Invalidate(TRUE);
}

void CBmpStripButton::OnMouseHover()
{
    // MakeTip has to succeed before MeasureTip and ShowTip, which use the tip object without a
    // check. Testing the text first avoids making a window for a button without a tip.
    if (m_strTip.empty() || !MakeTip()) return;
    POINT at {};
    int right = 0;
    if (zrctrls::TipAboveButton(m_hWnd, MeasureTip(m_strTip.c_str()).cy, at, right)) ShowTip(m_strTip.c_str(), &at, right);
}

void CBmpStripButton::OnMouseLeave()
{
    // Leave tracking ends with this message, so the flag is cleared to let the next move ask for
    // it again.
    m_bTipTracking = false;
    // Comes before the hover test: a pointer that returns at exactly the class's last point starts
    // tracking without setting m_bHover, and a tip may still have come up.
    HideTip();
    if (!m_bHover) return;
    m_bHover = false;
    m_nState = 0;
    Invalidate(TRUE);
}

LRESULT CBmpStripButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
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
        // Set before the base class runs, because its handling may redraw the button or notify the
        // parent at once, and both should meet the new state.
        m_nState = message == WM_LBUTTONDOWN ? 2 : 0;
        if (::GetFocus() != m_hWnd) SetFocus();
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        Invalidate(TRUE);
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        // Losing the focus drops a pressed or hover look, whatever the pointer is doing.
        m_nState = 0;
        Invalidate(TRUE);
        return result;
    }
    case WM_MOUSEHOVER: OnMouseHover(); return 0;
    case WM_MOUSELEAVE: OnMouseLeave(); return 0;
    // Reports the background as erased; Paint fills it itself, and erasing here as well would
    // flicker.
    case WM_ERASEBKGND: return TRUE;
    default: break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}

// ---- Version 2: the second-generation tip ----

CVkBmpButton2::CVkBmpButton2() = default;
// Defined here, where the tip class is complete, as deleting the tip through its smart pointer
// requires.
CVkBmpButton2::~CVkBmpButton2() = default;

// The point is kept per class, so moves over version 1 buttons do not disturb it.
POINT& CVkBmpButton2::LastMousePoint() const { return zrctrls::ClassMousePoint<CVkBmpButton2>(); }

bool CVkBmpButton2::MakeTip()
{
    // The second-generation tip needs its class registered by someone; a program that has
    // made no first-generation tip yet has not.
    CVkToolTip2::RegisterWindowClass();
    return zrctrls::MakeTipWindow(m_pToolTip, this, TipId);
}

SIZE CVkBmpButton2::MeasureTip(const wchar_t* text) { return m_pToolTip->CalcSize(text); }

void CVkBmpButton2::ShowTip(const wchar_t* text, POINT* at, int rightLimit) { m_pToolTip->Show(text, at, rightLimit); }

// Does nothing when no tip was made or it is not showing, so OnMouseLeave can call it without a
// test.
void CVkBmpButton2::HideTip() { zrctrls::HideShownTip(m_pToolTip); }

// ---- Version 1: the first-generation tip ----

CBmpButton::CBmpButton() = default;
CBmpButton::~CBmpButton() = default;

POINT& CBmpButton::LastMousePoint() const { return zrctrls::ClassMousePoint<CBmpButton>(); }

bool CBmpButton::MakeTip() { return zrctrls::MakeTipWindow(m_pToolTip, this, TipId); }

SIZE CBmpButton::MeasureTip(const wchar_t* text) { return m_pToolTip->CalcSize(text); }

void CBmpButton::ShowTip(const wchar_t* text, POINT* at, int rightLimit) { m_pToolTip->Show(text, at, rightLimit); }

void CBmpButton::HideTip() { zrctrls::HideShownTip(m_pToolTip); }
