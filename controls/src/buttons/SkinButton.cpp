#include "controls/SkinButton.h"

#include "buttons/SkinStyles.h"
#include "controls/SkinButton2.h"
#include "controls/ToolTip.h"
#include "common/ControlWindow.h"
#include "platform/gdiplus.h"
#include "sdk/util/DpiScale.h"

IMPLEMENT_DYNAMIC(CSkinButton, CButton)

using namespace zrctrls;

CSkinButton::CSkinButton() : m_styles(std::make_unique<SkinStyleTables>()) {}

CSkinButton::~CSkinButton()
{
    if (m_pToolTip && m_pToolTip->m_hWnd) m_pToolTip->DestroyWindow();
}

BOOL CSkinButton::RegisterWindowClass() { return CSkinButton2::RegisterWindowClass(); }

BOOL CSkinButton::Create(const std::wstring& text, CWnd* parent, UINT id)
{
    return CSkinButton2::CreateSkinButton(*this, text, parent, id);
}

void CSkinButton::SetBGColor(COLORREF normal, COLORREF hover, COLORREF pressed)
{
    m_styles->SetBacks(normal, hover, pressed);
}

void CSkinButton::SetBorderColor(COLORREF color) { m_styles->backs[FocusBorder] = color; }

void CSkinButton::SetTextColor(COLORREF normal, COLORREF hover, COLORREF pressed)
{
    m_styles->SetTexts(normal, hover, pressed);
}

void CSkinButton::SetFont(LOGFONTW normal, LOGFONTW hover, LOGFONTW pressed)
{
    m_styles->SetFonts(normal, hover, pressed);
}

void CSkinButton::SetBgImageInfo(Gdiplus::Image* image, int frames)
{
    m_pBgImage = image;
    m_nBgFrames = frames;
}

void CSkinButton::SetSelect(BOOL select)
{
    const bool changed = (select != FALSE) != (m_bSelected != FALSE);
    m_bSelected = select;
    m_nState = select ? SkinPressed : SkinNormal;
    if (changed && m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

SIZE CSkinButton::GetBtSize() const
{
    if (!m_pBgImage) return SIZE { 0, 0 };
    const int width = static_cast<int>(m_pBgImage->GetWidth());
    return SIZE { m_nBgFrames > 0 ? width / m_nBgFrames : width, static_cast<int>(m_pBgImage->GetHeight()) };
}

void CSkinButton::SetDrawItem(DrawCallback callback, BOOL skinDrawing)
{
    m_pDrawCallback = callback;
    m_bSkinDrawing = skinDrawing;
}

void CSkinButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    ModifyStyle(0, BS_OWNERDRAW);
}

namespace {

COLORREF BackOrBlack(const SkinStyleTables& styles, const wchar_t* name)
{
    const COLORREF* c = styles.Back(name);
    return c ? *c : RGB(0, 0, 0);
}

}  // namespace

void CSkinButton::DrawSkin(HDC dc, int width, int height)
{
    const RECT client { 0, 0, width, height };
    FillColor(dc, client, BackOrBlack(*m_styles, NormalBack));
    // Scaled screens leave a seam at the right and bottom edges unless the picture overlaps them.
    const float grow = GetDpiScaleX() > 1.0000000001 ? 1.0f : 0.0f;
    const float w = static_cast<float>(width) + grow, h = static_cast<float>(height) + grow;
    if (m_bAlwaysHover && m_pHoverImage) {
        DrawSkinFrame(dc, m_pHoverImage, 1, SkinNormal, 0.0f, 0.0f, w, h);
        return;
    }
    bool text = true;
    if (m_nState == SkinHover) {
        if (m_pHoverImage || m_pBgImage) {
            if (m_pHoverImage) DrawSkinFrame(dc, m_pHoverImage, 1, SkinNormal, 0.0f, 0.0f, w, h);
            else DrawSkinFrame(dc, m_pBgImage, m_nBgFrames, SkinHover, 0.0f, 0.0f, w, h);
            text = m_bImageText != FALSE;
        } else {
            FillColor(dc, client, BackOrBlack(*m_styles, HoverBack));
            FrameColor(dc, client, BackOrBlack(*m_styles, FocusBorder));
        }
    } else if (m_pBgImage) {
        DrawSkinFrame(dc, m_pBgImage, m_nBgFrames, m_nState, 0.0f, 0.0f, w, h);
        text = m_bImageText != FALSE;
    } else if (m_nState == SkinPressed) {
        FillColor(dc, client, BackOrBlack(*m_styles, PressedBack));
        FrameColor(dc, client, BackOrBlack(*m_styles, FocusBorder));
    }
    if (!text) return;
    wchar_t buffer[260] {};
    const int n = ::GetWindowTextW(m_hWnd, buffer, 260);
    DrawSkinText(dc, std::wstring(buffer, n > 0 ? static_cast<size_t>(n) : 0), client,
                 DT_SINGLELINE | DT_VCENTER | DT_CENTER, m_styles->Font(m_nState), m_styles->Text(m_nState));
}

void CSkinButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct) return;
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    const int width = client.right, height = client.bottom;
    if (width <= 0 || height <= 0) return;
    const HDC window = ::GetDC(m_hWnd);
    const HDC memory = ::CreateCompatibleDC(window);
    const HBITMAP surface = ::CreateCompatibleBitmap(window, width, height);
    const HGDIOBJ old = ::SelectObject(memory, surface);
    ::SetBkMode(memory, TRANSPARENT);
    if (m_bSkinDrawing) DrawSkin(memory, width, height);
    if (m_pDrawCallback) {
        DRAWITEMSTRUCT copy = *lpDrawItemStruct;
        copy.hDC = memory;
        m_pDrawCallback(&copy, m_pBgImage);
    }
    ::BitBlt(window, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(surface);
    ::DeleteDC(memory);
    ::ReleaseDC(m_hWnd, window);
}

void CSkinButton::ShowTip()
{
    if (m_strTip.empty()) return;
    CWinThread* thread = AfxGetThread();
    CWnd* main = thread ? thread->m_pMainWnd : nullptr;
    if (!main || !main->m_hWnd) return;
    if (!m_pToolTip) m_pToolTip = std::make_unique<CToolTip>();
    if (!m_pToolTip->m_hWnd && !m_pToolTip->Create(RECT {}, this, 0)) return;
    const SIZE size = m_pToolTip->CalcSize(m_strTip.c_str());
    RECT button {}, frame {};
    ::GetWindowRect(m_hWnd, &button);
    ::GetWindowRect(main->m_hWnd, &frame);
    POINT at { button.left, button.top + size.cy + 2 };
    m_pToolTip->Show(m_strTip.c_str(), &at, frame.right - 2);
}

LRESULT CSkinButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
        if (!m_bTracking) m_bTracking = TrackLeave(m_hWnd, 1) ? 1 : 0;
        break;
    case WM_MOUSEHOVER:
        if (!m_bSelected) m_nState = SkinHover;
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        ShowTip();
        return 1;
    case WM_MOUSELEAVE:
        if (!m_bSelected) m_nState = SkinNormal;
        m_bTracking = 0;
        m_bMouseDown = FALSE;
        if (m_pToolTip && m_pToolTip->m_hWnd) m_pToolTip->Hide();
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
        m_ptPress = POINT { static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)) };
        ::ClientToScreen(m_hWnd, &m_ptPress);
        m_bMouseDown = TRUE;
        m_nState = SkinPressed;
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        break;
    case WM_LBUTTONUP:
        // The pressed look stays until the mouse hovers again or leaves.
        m_nState = SkinPressed;
        m_bTracking = 0;
        m_bMouseDown = FALSE;
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        break;
    case WM_ERASEBKGND: return TRUE;
    default: break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}
