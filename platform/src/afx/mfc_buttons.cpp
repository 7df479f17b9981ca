// CMFCButton and CMFCColorButton: the framework's owner-drawn push button and colour button.
#include <algorithm>

#include "platform/afx/afxbutton.h"
#include "platform/afx/afxpalette.h"

IMPLEMENT_DYNAMIC(CMFCButton, CButton)
IMPLEMENT_DYNAMIC(CMFCColorButton, CMFCButton)

BEGIN_MESSAGE_MAP(CMFCColorButton, CMFCButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

// ---- CMFCButton ----

CMFCButton::CMFCButton() = default;

CMFCButton::~CMFCButton()
{
    // The destructor frees the bitmap only if SetImage was told to hand it over.
    FreeImage();
}

void CMFCButton::FreeImage()
{
    if (m_image && m_ownsImage) ::DeleteObject(m_image);
    // Both fields are reset, so a second call finds nothing to delete.
    m_image = HBITMAP();
    m_ownsImage = false;
}

void CMFCButton::SetFaceColor(COLORREF crFace, BOOL bRepaint)
{
    m_face = crFace;
    if (bRepaint && GetSafeHwnd()) Invalidate();
}

void CMFCButton::SetImage(HBITMAP hBitmap, BOOL bAutoDestroy)
{
    // Setting the same bitmap again changes only who owns it. Going on to FreeImage would delete
    // an owned bitmap and then store its dead handle.
    if (hBitmap == m_image) {
        m_ownsImage = m_image && bAutoDestroy;
        return;
    }
    FreeImage();
    m_image = hBitmap;
    m_ownsImage = hBitmap && bAutoDestroy;
    if (GetSafeHwnd()) Invalidate();
}

void CMFCButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // Drawn by DrawItem whatever kind of button it was made as.
    ModifyStyle(0x000F, BS_OWNERDRAW);
}

void CMFCButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct) return;
    CDC* const dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    if (!dc) return;
    CRect rect(lpDrawItemStruct->rcItem);
    const UINT state = lpDrawItemStruct->itemState;
    // The order matters: OnDrawBorder shrinks rect by one pixel a side, so OnDraw gets the inside
    // of the border. A 100 by 30 item leaves 98 by 28 for the content. The focus rectangle starts
    // again from the full item and is inset by three pixels.
    OnFillBackground(dc, rect);
    OnDrawBorder(dc, rect, state);
    OnDraw(dc, rect, state);
    if (state & ODS_FOCUS) OnDrawFocusRect(dc, CRect(lpDrawItemStruct->rcItem));
}

void CMFCButton::OnFillBackground(CDC* pDC, const CRect& rectClient)
{
    // CLR_DEFAULT means no colour of its own, so the system's button face is looked up at each
    // paint.
    pDC->FillSolidRect(&rectClient, m_face == CLR_DEFAULT ? ::GetSysColor(COLOR_BTNFACE) : m_face);
}

void CMFCButton::OnDrawBorder(CDC* pDC, CRect& rectClient, UINT uiState)
{
    const bool pressed = (uiState & ODS_SELECTED) != 0;
    // The first colour is for the top and left edges, the second for the bottom and right;
    // swapping them makes the button look pushed in.
    pDC->Draw3dRect(&rectClient, ::GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT),
                    ::GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
    rectClient.DeflateRect(1, 1);
}

void CMFCButton::OnDraw(CDC* pDC, const CRect& rect, UINT uiState)
{
    CRect text = rect;
    if (m_image) {
        BITMAP info {};
        // If the bitmap cannot be described it is left out, and the caption keeps the full width.
        if (::GetObjectW(m_image, sizeof(info), &info)) {
            CDC source;
            source.CreateCompatibleDC(pDC);
            // The old bitmap must go back before source is destroyed, since a bitmap can be
            // selected into only one device context at a time.
            const HGDIOBJ old = ::SelectObject(source.GetSafeHdc(), m_image);
            const int top = rect.top + (rect.Height() - info.bmHeight) / 2;
            pDC->BitBlt(rect.left + 4, top, info.bmWidth, info.bmHeight, &source, 0, 0, SRCCOPY);
            ::SelectObject(source.GetSafeHdc(), old);
            // Four pixels on either side of the image: one 16 wide moves the start of the text
            // area by 24.
            text.left += info.bmWidth + 8;
        }
    }
    CString caption;
    GetWindowText(caption);
    if (caption.IsEmpty()) return;
    // Mode, colour and font are put back at the end, because the device context belongs to the
    // caller.
    const int mode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF color = pDC->SetTextColor(::GetSysColor((uiState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    CFont* const font = GetFont();
    CFont* const oldFont = font ? pDC->SelectObject(font) : nullptr;
    pDC->DrawText(caption, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (oldFont) pDC->SelectObject(oldFont);
    pDC->SetTextColor(color);
    pDC->SetBkMode(mode);
}

void CMFCButton::OnDrawFocusRect(CDC* pDC, const CRect& rectClient)
{
    CRect focus = rectClient;
    focus.DeflateRect(3, 3);
    pDC->DrawFocusRect(&focus);
}

// ---- CMFCColorButton ----

// The colour bar of one button: its end tells the button what was picked.
class CMFCColorButton::Popup : public CMFCColorBar {
public:
    Popup(CMFCColorButton* owner, COLORREF color, LPCWSTR other, int columns)
        : CMFCColorBar(StandardColors(), color, other, columns), m_owner(owner)
    {
    }
    // Cuts the link to the button, so closing the popup no longer calls back into it.
    void Forget() { m_owner = nullptr; }

protected:
    void PostNcDestroy() override
    {
        // Runs once the window is gone: the button hears the colour first, then the popup deletes
        // itself. After DestroyWindow its pointer is therefore dead.
        if (m_owner) m_owner->OnPopupClosed(GetColor());
        delete this;
    }

private:
    static const std::vector<COLORREF>& StandardColors()
    {
        // The bar's own forty colours.
        static const std::vector<COLORREF> colors = [] {
            // Done once, on first use; a temporary bar is asked for its colours and the static
            // copy serves later popups.
            CMFCColorBar standard;
            std::vector<COLORREF> all;
            for (int i = 0; i < standard.GetButtonCount(); ++i) all.push_back(standard.GetButtonColor(i));
            return all;
        }();
        return colors;
    }

    CMFCColorButton* m_owner;
};

CMFCColorButton::CMFCColorButton() = default;

CMFCColorButton::~CMFCColorButton()
{
    if (m_pPopup) {
        // Forget must come before ClosePopup, or the closing popup would call OnPopupClosed on a
        // button that is being destroyed.
        static_cast<Popup*>(m_pPopup)->Forget();
        ClosePopup();
    }
    delete m_pPalette;
}

void CMFCColorButton::SetColor(COLORREF color, BOOL bRedraw)
{
    m_Color = color;
    if (bRedraw && GetSafeHwnd()) Invalidate();
}

void CMFCColorButton::EnableAutomaticButton(LPCWSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable)
{
    m_strAutoColorText = bEnable && lpszLabel ? lpszLabel : L"";
    m_ColorAutomatic = colorAutomatic;
}

void CMFCColorButton::EnableOtherButton(LPCWSTR lpszLabel, BOOL, BOOL bEnable)
{
    // A null label or bEnable FALSE leaves the text empty, which OpenPopup passes on as null.
    m_strOtherText = bEnable && lpszLabel ? lpszLabel : L"";
}

void CMFCColorButton::OpenPopup()
{
    // One popup at a time, and only for a button that has a window to place it under.
    if (m_pPopup || !GetSafeHwnd()) return;
    CRect window;
    GetWindowRect(&window);
    auto* popup = new Popup(this, m_Color == AutomaticColor ? m_ColorAutomatic : m_Color,
                            m_strOtherText.IsEmpty() ? nullptr : m_strOtherText.GetString(), m_nColumns);
    m_pPopup = popup;
    if (!popup->CreatePopup(GetParent(), CPoint(window.left, window.bottom))) {
        m_pPopup = nullptr;
        // A popup that opened deletes itself in PostNcDestroy; on this failed path the button does
        // it.
        delete popup;
    }
}

void CMFCColorButton::ClosePopup()
{
    // A local copy is needed because DestroyWindow leads to OnPopupClosed, which clears m_pPopup.
    CMFCColorBar* const popup = m_pPopup;
    if (!popup) return;
    if (::GetCapture() == popup->GetSafeHwnd()) ::ReleaseCapture();
    popup->DestroyWindow();
    // Needed after Forget, when OnPopupClosed is not called and the member would keep a dead
    // pointer.
    m_pPopup = nullptr;
}

void CMFCColorButton::OnPopupClosed(COLORREF picked)
{
    const COLORREF shown = m_Color == AutomaticColor ? m_ColorAutomatic : m_Color;
    m_pPopup = nullptr;
    // No pick, or the colour already shown, changes nothing and tells nobody. With the automatic
    // colour in use and black standing for it, picking black leaves m_Color automatic.
    if (picked == CLR_DEFAULT || picked == shown || !GetSafeHwnd()) return;
    SetColor(picked);
    // The parent hears of a new colour as an ordinary click, sent after m_Color has changed so its
    // handler can read it.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), static_cast<LPARAM>(m_hWnd.value));
}

void CMFCColorButton::RebuildPalette(CDC* pDC)
{
    // True-colour displays need none.
    if (!pDC || pDC->GetDeviceCaps(BITSPIXEL) > 8) return;
    delete m_pPalette;
    m_pPalette = nullptr;
    CMFCColorBar standard;
    // LOGPALETTE already contains one entry, so the buffer has room for one more than is filled.
    std::vector<BYTE> memory(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * standard.GetButtonCount());
    auto* palette = reinterpret_cast<LOGPALETTE*>(memory.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(standard.GetButtonCount());
    for (int i = 0; i < standard.GetButtonCount(); ++i) {
        const COLORREF c = standard.GetButtonColor(i);
        palette->palPalEntry[i] = { GetRValue(c), GetGValue(c), GetBValue(c), 0 };
    }
    m_pPalette = new CPalette;
    m_pPalette->CreatePalette(palette);
}

void CMFCColorButton::OnDraw(CDC* pDC, const CRect& rect, UINT uiState)
{
    CRect swatch = rect;
    // The arrow takes a third of the width, at most 12 pixels: 8 of 24, but 12 of 98.
    const int arrow = std::min(12, swatch.Width() / 3);
    swatch.right -= arrow;
    swatch.DeflateRect(2, 2);
    const COLORREF color = m_Color == AutomaticColor ? m_ColorAutomatic : m_Color;
    // A disabled button shows only the frame, with the face colour inside.
    if (!(uiState & ODS_DISABLED)) pDC->FillSolidRect(&swatch, color);
    pDC->Draw3dRect(&swatch, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNSHADOW));
    // The drop-down arrow.
    const int cx = rect.right - arrow / 2 - 2, cy = rect.top + rect.Height() / 2;
    // Rows 5, 3 and 1 pixels wide, each starting one further right, form a triangle pointing down.
    for (int i = 0; i < 3; ++i) pDC->FillSolidRect(cx - 2 + i, cy - 1 + i, 5 - 2 * i, 1, ::GetSysColor(COLOR_BTNTEXT));
}

void CMFCColorButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The default handling comes first; then the press itself, not the release, opens the popup or
    // closes an open one.
    CMFCButton::DefWindowProc(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
    if (m_pPopup)
        ClosePopup();
    else
        OpenPopup();
}

void CMFCColorButton::OnDestroy()
{
    // Closed while the button still has its window, before WM_DESTROY is passed on.
    ClosePopup();
    Default();
}
