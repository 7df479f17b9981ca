#include "controls/VkFloatBar.h"

#include "common/ControlWindow.h"
#include "platform/paths.h"

IMPLEMENT_DYNAMIC(CVkFloatBar, CWnd)

namespace {

constexpr const wchar_t* FloatBarClass = L"VkFloatBar";
constexpr const wchar_t* PictureFile = L"Skins\\Grey_black\\Trade\\Floatbar.bmp";
constexpr COLORREF TransparentKey = RGB(255, 0, 255);

}  // namespace

CVkFloatBar::~CVkFloatBar()
{
    if (m_hdcMem) ::DeleteDC(m_hdcMem);
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
}

BOOL CVkFloatBar::LoadBitMap()
{
    if (m_hBitmap) return TRUE;
    // The picture lives with the program, wherever it was started from.
    const std::wstring path = platform::JoinPath(platform::GetProgramFolder(), PictureFile);
    const HBITMAP bitmap = ::LoadImageW(HINSTANCE(), path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    BITMAP info {};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(info), &info)) {
        if (bitmap) ::DeleteObject(bitmap);
        AfxThrowResourceException();
    }
    m_hBitmap = bitmap;
    m_rcBitmap = RECT { 0, 0, info.bmWidth, info.bmHeight };
    return TRUE;
}

BOOL CVkFloatBar::RegisterWndClass()
{
    return zrctrls::RegisterControlClass(FloatBarClass, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, HBRUSH());
}

BOOL CVkFloatBar::Create(const wchar_t* title, int status, CWnd* notify)
{
    m_nStatus = status == 0 || status == 1 ? status : 0;
    m_pNotify = notify;
    if (!LoadBitMap() || !RegisterWndClass()) return FALSE;
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return CreateEx(WS_EX_NOACTIVATE, FloatBarClass, title ? title : L"", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                    HalfWidth(), m_rcBitmap.bottom - m_rcBitmap.top, notify ? notify->GetSafeHwnd() : HWND(),
                    HMENU());
}

void CVkFloatBar::SetStatus(int status)
{
    if ((status != 0 && status != 1) || status == m_nStatus) return;
    m_nStatus = status;
    if (!GetSafeHwnd()) return;
    Invalidate();
    UpdateWindow();
}

void CVkFloatBar::OnCreated()
{
    ModifyStyleEx(0, WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(GetSafeHwnd(), TransparentKey, 0, LWA_COLORKEY);
    const HDC window = ::GetDC(GetSafeHwnd());
    m_hdcMem = ::CreateCompatibleDC(window);
    ::ReleaseDC(GetSafeHwnd(), window);
    ::SelectObject(m_hdcMem, m_hBitmap);
}

void CVkFloatBar::CopyHalf(HDC dc) const
{
    if (!m_hdcMem) return;
    ::BitBlt(dc, 0, 0, HalfWidth(), m_rcBitmap.bottom - m_rcBitmap.top, m_hdcMem, m_nStatus ? HalfWidth() : 0, 0,
             SRCCOPY);
}

LRESULT CVkFloatBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        if (result != -1) OnCreated();
        return result;
    }
    case WM_ERASEBKGND:
        CopyHalf(HDC(wParam));
        return TRUE;
    case WM_PAINT: {
        ValidateRect(nullptr);
        const HDC dc = ::GetDC(GetSafeHwnd());
        CopyHalf(dc);
        ::ReleaseDC(GetSafeHwnd(), dc);
        return 0;
    }
    case WM_LBUTTONDOWN:
        m_nStatus = m_nStatus ? 0 : 1;
        Invalidate();
        UpdateWindow();
        if (m_pNotify && m_pNotify->GetSafeHwnd()) m_pNotify->PostMessage(StatusMessage, WPARAM(m_nStatus), 0);
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
