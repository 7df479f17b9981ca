/*
 * Implements a button that paints itself as a blended picture, an opaque stretched picture or a
 * rounded rectangle, and leaves the plain style to the base class. Attach and SetType choose the
 * style in m_nType, mouse messages move m_nState through PictureMouse, and WM_PAINT dispatches on
 * both. Painting is composed offscreen and copied to the window in one step. The attached bitmaps
 * remain the caller's throughout.
 */
#include "controls/ImageButton.h"

#include "buttons/ButtonParts.h"
#include "buttons/ImageButtonParts.h"
#include "buttons/SkinStyles.h"
#include "common/ControlWindow.h"
#include "inputs/SpinEditLayout.h"
#include "platform/atlimage.h"
#include "tabs/TabCanvas.h"

IMPLEMENT_DYNAMIC(CImageButton, CButton)

using namespace zrctrls;

namespace {

// Lets go of the wrapped bitmap without deleting it: it is the caller's.
void Release(std::unique_ptr<CImage>& image)
{
    // Detach must come first: a CImage deletes the bitmap it still holds when it is destroyed.
    if (image) image->Detach();
    image.reset();
}

std::unique_ptr<CImage> Wrap(HBITMAP bitmap)
{
    // No bitmap gives no wrapper, which StatePicture reports as "no picture".
    if (!bitmap) return nullptr;
    auto image = std::make_unique<CImage>();
    image->Attach(bitmap);
    return image;
}

}  // namespace

BOOL CImageButton::RegisterWindowClass() { return RegisterControlClass(L"MFCImageButtonCtrl"); }

CImageButton::CImageButton()
    : m_clrNormalBorder(RGB(187, 187, 187)),
      m_clrPressedBorder(RGB(128, 0, 128)),
      m_clrHoverBorder(RGB(74, 192, 220)),
      m_back(std::make_unique<TabCanvas>())
{
}

// Without this the wrappers would delete the caller's bitmaps along with the button.
CImageButton::~CImageButton() { DetachBitmap(); }

void CImageButton::Redraw()
{
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// The bitmaps must stay alive until DetachBitmap, another Attach or the button's destruction. A
// null handle is allowed and leaves that state without a picture. The call does not repaint;
// Redraw does.
void CImageButton::Attach(HBITMAP pressed, HBITMAP hover, HBITMAP normal, HBITMAP disabled)
{
    // Whatever the style, earlier wrappers let go first: wrapping anew would delete their bitmaps.
    DetachBitmap();
    if (m_hWnd) ModifyStyle(0, BS_OWNERDRAW);
    m_imgPressed = Wrap(pressed);
    m_imgHover = Wrap(hover);
    m_imgNormal = Wrap(normal);
    m_imgDisabled = Wrap(disabled);
    m_pCurImage = m_imgNormal.get();
    // Set after DetachBitmap, which resets the style to plain.
    m_nType = StyleOpaquePicture;
}

void CImageButton::DetachBitmap()
{
    Release(m_imgPressed);
    Release(m_imgHover);
    Release(m_imgNormal);
    Release(m_imgDisabled);
    // Cleared because it points into the wrappers just destroyed. With the plain style, WM_PAINT
    // goes to the base class again.
    m_pCurImage = nullptr;
    m_nType = StylePlain;
}

void CImageButton::LoadImageFile(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&)
{
    if (m_hWnd) ModifyStyle(0, BS_OWNERDRAW);
    m_pCurImage = m_imgNormal.get();
    m_nType = StylePicture;
}

void CImageButton::SetType(int style)
{
    m_nType = style;
    // The style is stored in either case, but the window gets the owner-draw bits only when it
    // exists and the style lies in this range.
    OwnerDrawForStyle(*this, style, StylePicture, StyleRounded);
}

void CImageButton::SetCorner(int width, int height)
{
    m_nCornerWidth = width;
    m_nCornerHeight = height;
}

// `split` is the number of leading characters that keep the normal colour; 0 draws the text in one
// colour. A `color` of 0 leaves the rest unchanged as well.
void CImageButton::SetTextColor2(COLORREF color, int split)
{
    m_clrText2 = color;
    m_nSplit = split;
}

CImage* CImageButton::StatePicture()
{
    switch (m_nState) {
    case ImgHover: m_pCurImage = m_imgHover.get(); break;
    case ImgPressed: m_pCurImage = m_imgPressed.get(); break;
    case ImgDisabled: m_pCurImage = m_imgDisabled.get(); break;
    default: m_pCurImage = m_imgNormal.get(); break;
    }
    // There is no fallback to the normal picture: a state without its own gives null, and the
    // painters then draw nothing.
    return m_pCurImage && !m_pCurImage->IsNull() ? m_pCurImage : nullptr;
}

void CImageButton::OnImagePaint()
{
    PAINTSTRUCT ps;
    const HDC paint = ::BeginPaint(m_hWnd, &ps);
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    CImage* picture = StatePicture();
    // The picture is blended over a copy of the parent, so its transparent parts show what lies
    // behind the button. Without a picture or a snapshot the window is left as it is, but
    // BeginPaint and EndPaint still run, or WM_PAINT would keep coming.
    if (const HDC back = picture ? SnapshotParent(m_hWnd, paint, *m_back) : HDC()) {
        const OffscreenSurface scratch(paint, client);
        const HDC dc = scratch.dc;
        ::BitBlt(dc, 0, 0, client.right, client.bottom, back, 0, 0, SRCCOPY);
        // Drawn at its own size from the top left corner, unlike the opaque style, which
        // stretches.
        picture->AlphaBlend(dc, 0, 0);
        if (!m_strImageText.empty())
            DrawCentredLine(dc, m_strImageText, client, HFONT(static_cast<std::uint32_t>(SendMessage(WM_GETFONT))),
                            m_nState == ImgDisabled ? DisabledText : m_clrText);
        scratch.CopyTo(paint);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CImageButton::OnOpaquePaint()
{
    PAINTSTRUCT ps;
    const HDC paint = ::BeginPaint(m_hWnd, &ps);
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    // The size is tested first, so no offscreen surface is made for an empty client area.
    if (CImage* picture = client.right > 0 && client.bottom > 0 ? StatePicture() : nullptr) {
        const OffscreenSurface scratch(paint, client);
        // The picture covers the whole client area, so no snapshot of the parent is needed.
        picture->Draw(scratch.dc, client);
        scratch.CopyTo(paint);
    }
    ::EndPaint(m_hWnd, &ps);
}

namespace {

// One line centred as a whole: the first `split` characters in the current colour, the rest
// after them in `second` (0 keeps the colour).
void DrawSplitLine(HDC dc, const std::wstring& text, const RECT& client, int split, COLORREF second)
{
    // The whole text is measured so that both parts are centred together: 60 wide in a client of
    // 100 starts at 20, and if the first part is 24 wide the rest starts at 44.
    const SIZE whole = TextSize(dc, text);
    const int left = (client.right - whole.cx - client.left) / 2;
    const int top = (client.bottom - whole.cy - client.top) / 2;
    // A split beyond the end puts the whole text in the first part. The caller passes only
    // positive values.
    const std::wstring first = text.substr(0, std::min(static_cast<size_t>(split), text.size()));
    const std::wstring rest = text.substr(first.size());
    ::TextOutW(dc, left, top, first.c_str(), static_cast<int>(first.size()));
    if (second) ::SetTextColor(dc, second);
    ::TextOutW(dc, left + TextSize(dc, first).cx, top, rest.c_str(), static_cast<int>(rest.size()));
}

}  // namespace

void CImageButton::OnRoundRectPaint()
{
    PAINTSTRUCT ps;
    const HDC paint = ::BeginPaint(m_hWnd, &ps);
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    if (client.right > 0 && client.bottom > 0) {
        const OffscreenSurface scratch(paint, client);
        const HDC dc = scratch.dc;
        // Covers the full rectangle first, because the corners outside the rounded frame are not
        // touched later.
        FillColor(dc, client, ::GetDCBrushColor(paint));
        const COLORREF border = StateBorder(m_nState, m_clrNormalBorder, m_clrHoverBorder, m_clrPressedBorder);
        CBrush fill;
        // With m_clrBack 0 no brush is made, and RoundedFrame fills with the brush the DC already
        // has.
        if (m_clrBack) fill.CreateSolidBrush(m_clrBack);
        RoundedFrame(dc, client, m_nCornerWidth, m_nCornerHeight, border, HBRUSH(fill.m_hObject.value));
        if (::GetFocus() == m_hWnd) {
            const RECT focus = RoundedFocusRect(client, m_nCornerWidth, m_nCornerHeight);
            ::DrawFocusRect(dc, &focus);
        }
        const std::wstring text = ButtonText(m_hWnd, 260);
        if (!text.empty()) {
            const HFONT font(static_cast<std::uint32_t>(SendMessage(WM_GETFONT)));
            const HGDIOBJ oldFont = font ? HGDIOBJ(::SelectObject(dc, font)) : HGDIOBJ();
            ::SetBkMode(dc, TRANSPARENT);
            // The disabled colour takes precedence over m_clrText; a colour of 0 leaves the DC's
            // own.
            const COLORREF color = m_nState == ImgDisabled ? DisabledText : m_clrText;
            if (color) ::SetTextColor(dc, color);
            // Two colours work on a single line only. Text with a carriage return goes to
            // DrawRoundedText with split 0, which draws it as several lines in one colour.
            if (text.find(L'\r') == std::wstring::npos && m_nSplit > 0) DrawSplitLine(dc, text, client, m_nSplit, m_clrText2);
            else DrawRoundedText(dc, text, client, 0, 0, false);
            // The font belongs to whoever set it on the window, so it is selected out and not
            // deleted.
            if (oldFont) ::SelectObject(dc, oldFont);
        }
        scratch.CopyTo(paint);
    }
    ::EndPaint(m_hWnd, &ps);
}

LRESULT CImageButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        // The base class paints the plain style.
        if (m_nType == StylePlain) break;
        // The enabled state is checked at each paint of a styled button, so EnableWindow needs no
        // handler of its own here.
        if (!::IsWindowEnabled(m_hWnd)) m_nState = ImgDisabled;
        // Nothing else leaves the disabled state: an enabled button would keep the disabled look.
        else if (m_nState == ImgDisabled) m_nState = ImgNormal;
        if (m_nType == StylePicture) OnImagePaint();
        else if (m_nType == StyleRounded) OnRoundRectPaint();
        else if (m_nType == StyleOpaquePicture) OnOpaquePaint();
        else break;
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    // Only the look is updated here; the message still goes on to the base class, which produces
    // the click.
    case WM_MOUSELEAVE: PictureMouse(m_hWnd, message, m_nType, m_nState, m_bTracking, 0); break;
    case WM_SETFOCUS: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        // Needed for the focus rectangle that the rounded style draws.
        Redraw();
        return result;
    }
    case WM_ERASEBKGND: return TRUE;
    default: break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}
