#include "controls/SkinButton2.h"

#include "buttons/SkinStyles.h"
#include "common/ControlWindow.h"
#include "platform/gdiplus.h"

IMPLEMENT_DYNAMIC(CSkinButton2, CButton)

using namespace zrctrls;

BOOL CSkinButton2::RegisterWindowClass() { return RegisterControlClass(L"MFCSkinedButtonCtrl"); }

BOOL CSkinButton2::CreateSkinButton(CButton& button, const std::wstring& text, CWnd* parent, UINT id)
{
    return button.Create(text.c_str(), WS_CHILD | WS_VISIBLE | BS_NOTIFY | BS_OWNERDRAW, CRect(0, 0, 0, 0), parent, id);
}

CSkinButton2::CSkinButton2()
    : m_nTextFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX),
      m_styles(std::make_unique<SkinStyleTables>())
{
}

CSkinButton2::~CSkinButton2() { FreeMemDC(); }

void CSkinButton2::Redraw()
{
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CSkinButton2::SetBGColor(COLORREF normal, COLORREF hover, COLORREF pressed)
{
    m_styles->SetBacks(normal, hover, pressed);
    Redraw();
}

void CSkinButton2::SetBorderColor(COLORREF normal, COLORREF hover, COLORREF pressed)
{
    m_styles->backs[NormalBorder] = normal;
    m_styles->backs[FocusBorder] = hover;
    m_styles->backs[SelectedBorder] = pressed;
    Redraw();
}

void CSkinButton2::SetTextColor(COLORREF normal, COLORREF hover, COLORREF pressed)
{
    m_styles->texts.clear();
    m_styles->SetTexts(normal, hover, pressed);
    Redraw();
}

void CSkinButton2::SetFont(const LOGFONTW& normal, const LOGFONTW& hover, const LOGFONTW& pressed)
{
    m_styles->SetFonts(normal, hover, pressed);
    Redraw();
}

LOGFONTW CSkinButton2::GetFont() const { return m_styles->Font(m_nState); }

void CSkinButton2::SetBgImageInfo(Gdiplus::Image* image, int frames)
{
    m_pBgImage = image;
    m_nBgFrames = frames;
    Redraw();
}

void CSkinButton2::SetAttachImg(Gdiplus::Image* image, int frames, int side)
{
    m_pAttachImage = image;
    m_nAttachFrames = frames < 1 ? 1 : frames;  // a count of 0 would divide by zero
    m_nAttachSide = side;
}

void CSkinButton2::SetSelect(bool select)
{
    const bool changed = select != m_bSelected;
    m_bSelected = select;
    m_nState = select ? SkinPressed : SkinNormal;
    if (changed) Redraw();
}

void CSkinButton2::SetBestSize(long width, long height)
{
    m_nBestWidth = static_cast<int>(width);
    m_nBestHeight = static_cast<int>(height);
}

CSize CSkinButton2::GetBestSize() const
{
    if (m_nBestWidth > 0 && m_nBestHeight > 0) return CSize(m_nBestWidth, m_nBestHeight);
    return CSize(GetBtnSize());
}

SIZE CSkinButton2::GetBtnSize() const
{
    if (!m_pBgImage) return SIZE { 0, 0 };
    const int width = static_cast<int>(m_pBgImage->GetWidth());
    return SIZE { m_nBgFrames > 0 ? width / m_nBgFrames : width, static_cast<int>(m_pBgImage->GetHeight()) };
}

void CSkinButton2::FreeMemDC()
{
    if (m_hMemDC) {
        ::SelectObject(m_hMemDC, m_hOldBitmap);
        ::DeleteDC(m_hMemDC);
    }
    if (m_hMemBitmap) ::DeleteObject(m_hMemBitmap);
    m_hMemDC = HDC();
    m_hMemBitmap = HBITMAP();
    m_hOldBitmap = HGDIOBJ();
}

void CSkinButton2::CreateMemDC()
{
    FreeMemDC();
    if (!m_hWnd) return;
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    const HDC window = ::GetDC(m_hWnd);
    m_hMemDC = ::CreateCompatibleDC(window);
    m_hMemBitmap = ::CreateCompatibleBitmap(window, client.right - client.left, client.bottom - client.top);
    ::ReleaseDC(m_hWnd, window);
    m_hOldBitmap = ::SelectObject(m_hMemDC, m_hMemBitmap);
}

void CSkinButton2::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    CreateMemDC();
    ModifyStyle(0, BS_OWNERDRAW);
}

void CSkinButton2::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct || !m_hMemDC) return;
    const HDC dc = m_hMemDC;
    const RECT item = lpDrawItemStruct->rcItem;
    const int width = item.right - item.left, height = item.bottom - item.top;
    if (width <= 0 || height <= 0) return;
    if (const HWND parent = ::GetParent(m_hWnd)) {
        const HBRUSH brush(static_cast<std::uint32_t>(::SendMessageW(parent, WM_CTLCOLORBTN, static_cast<WPARAM>(dc.value),
                                                                     static_cast<LPARAM>(m_hWnd.value))));
        if (brush) ::FillRect(dc, &item, brush);
    }
    const wchar_t* fill = m_nState == SkinHover ? HoverBack : m_nState == SkinPressed ? PressedBack : NormalBack;
    const wchar_t* border = m_nState == SkinHover ? FocusBorder : m_nState == SkinPressed ? SelectedBorder : NormalBorder;
    if (const COLORREF* c = m_styles->Back(fill)) FillColor(dc, item, *c);
    if (const COLORREF* c = m_styles->Back(border)) FrameColor(dc, item, *c);
    DrawSkinFrame(dc, m_pBgImage, m_nBgFrames, m_nState, 0.0f, 0.0f, static_cast<float>(width),
                  static_cast<float>(height));
    RECT textRect = item;
    if (m_pAttachImage) {
        const int frameWidth = static_cast<int>(m_pAttachImage->GetWidth()) / m_nAttachFrames;
        const int x = m_nAttachSide == 1 ? item.right - frameWidth : 0;
        DrawSkinFrame(dc, m_pAttachImage, m_nAttachFrames, m_nState, static_cast<float>(x), 0.0f,
                      static_cast<float>(frameWidth), static_cast<float>(m_pAttachImage->GetHeight()));
        textRect = m_nAttachSide == 1 ? RECT { 0, 0, item.right - frameWidth, item.bottom }
                                      : RECT { frameWidth, 0, item.right, item.bottom };
    }
    wchar_t buffer[260] {};
    const int n = ::GetWindowTextW(m_hWnd, buffer, 260);
    DrawSkinText(dc, std::wstring(buffer, n > 0 ? static_cast<size_t>(n) : 0), textRect, m_nTextFormat,
                 m_styles->Font(m_nState), m_styles->Text(m_nState));
    ::BitBlt(lpDrawItemStruct->hDC, 0, 0, width, height, dc, 0, 0, SRCCOPY);
}

LRESULT CSkinButton2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        if (result != -1) CreateMemDC();
        return result;
    }
    case WM_SIZE: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        CreateMemDC();
        return result;
    }
    case WM_MOUSEMOVE:
        if (!m_bTracking) m_bTracking = TrackLeave(m_hWnd, 1);
        break;
    case WM_MOUSEHOVER:
        if (!m_bSelected) m_nState = SkinHover;
        Redraw();
        return 1;
    case WM_MOUSELEAVE:
        if (!m_bSelected) m_nState = SkinNormal;
        m_bTracking = false;
        m_bMouseDown = false;
        Redraw();
        return 0;
    case WM_LBUTTONDOWN:
        m_ptPress = POINT { static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)) };
        ::ClientToScreen(m_hWnd, &m_ptPress);
        m_bMouseDown = true;
        m_nState = SkinPressed;
        Redraw();
        break;
    case WM_LBUTTONUP:
        m_nState = SkinNormal;
        m_bTracking = false;
        m_bMouseDown = false;
        Redraw();
        break;
    case WM_SETFOCUS: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        Redraw();
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        if (!m_bSelected) m_nState = SkinNormal;
        Redraw();
        return result;
    }
    case WM_ERASEBKGND: return TRUE;
    default: break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}
