#include "frame/theme/TransparentImage.h"

#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/ui/ThemeValues.h"

IMPLEMENT_DYNAMIC(CTransparentImage, CWnd)

namespace {

constexpr const wchar_t* ClassName = L"VkTransparent";
constexpr const wchar_t* PictureSection = L"导航栏";
constexpr const wchar_t* PictureNames[CTransparentImage::PictureCount] = {
    L"FloatShowBtn", L"FloatShowBtnHover", L"FloatHideBtn", L"FloatHideBtnHover"
};

HBITMAP LoadPicture(const wchar_t* name)
{
    const std::wstring path = GetSkinFileOnDisk(PictureSection, name);
    if (path.empty()) return HBITMAP();
    return ::LoadImageW(HINSTANCE(), path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
}

}  // namespace

CTransparentImage::CTransparentImage()
{
    for (int i = 0; i < PictureCount; ++i) {
        m_pictures[i] = LoadPicture(PictureNames[i]);
        if (!m_pictures[i]) break;
    }
}

CTransparentImage::~CTransparentImage()
{
    if (::IsWindow(GetSafeHwnd())) DestroyWindow();
    if (m_hdcMem) ::DeleteDC(m_hdcMem);
    for (HBITMAP picture : m_pictures) {
        if (picture) ::DeleteObject(picture);
    }
}

void CTransparentImage::RegisterWindowClass()
{
    // Classes are kept per module: this library's, whoever creates the button.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSEXW existing;
    if (::GetClassInfoExW(instance, ClassName, &existing)) return;
    WNDCLASSEXW wc;
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &::DefWindowProcW;
    wc.hInstance = instance;
    // A class without a cursor shows the arrow.
    wc.hCursor = HCURSOR();
    wc.hbrBackground = HBRUSH();
    wc.lpszClassName = ClassName;
    if (!::RegisterClassExW(&wc)) AfxThrowResourceException();
}

BOOL CTransparentImage::Create(CWnd* owner)
{
    RegisterWindowClass();
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return CreateEx(WS_EX_NOACTIVATE, ClassName, L"折叠按钮", WS_POPUP, 0, 0, 0, 0,
                    owner ? owner->GetSafeHwnd() : HWND(), HMENU());
}

void CTransparentImage::SetMode(int mode)
{
    m_nMode = mode;
    if (mode == ModeBarShown) m_current = FloatHideBtn;
    if (mode == ModeBarHidden) m_current = FloatShowBtn;
}

void CTransparentImage::MoveTo(int x, int y)
{
    const SIZE size = PictureSize(m_current);
    MoveWindow(x, y, size.cx, size.cy, TRUE);
}

SIZE CTransparentImage::PictureSize(Picture picture) const
{
    BITMAP info {};
    if (!m_pictures[picture] || !::GetObjectW(m_pictures[picture], sizeof(info), &info)) return SIZE {};
    return SIZE { info.bmWidth, info.bmHeight };
}

void CTransparentImage::ShowPicture(Picture picture)
{
    if (picture == m_current) return;
    m_current = picture;
    RECT old {};
    GetWindowRect(&old);
    const SIZE size = PictureSize(picture);
    const int left = m_nMode == ModeBarShown ? old.right - size.cx : old.left;
    const int top = old.top + ((old.bottom - old.top) - size.cy) / 2;
    SetWindowPos(nullptr, left, top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
}

void CTransparentImage::OnCreated()
{
    ModifyStyleEx(0, WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(GetSafeHwnd(), HoleColor, 0, LWA_COLORKEY);
    const HDC window = ::GetDC(GetSafeHwnd());
    m_hdcMem = ::CreateCompatibleDC(window);
    ::ReleaseDC(GetSafeHwnd(), window);
}

void CTransparentImage::OnMouseMove()
{
    if (!m_bTracking) {
        TRACKMOUSEEVENT track;
        track.cbSize = sizeof(track);
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = GetSafeHwnd();
        m_bTracking = ::TrackMouseEvent(&track) != FALSE;
    }
    if (m_nMode == ModeBarShown) ShowPicture(FloatHideBtnHover);
    if (m_nMode == ModeBarHidden) ShowPicture(FloatShowBtnHover);
}

void CTransparentImage::OnMouseLeave()
{
    m_bTracking = false;
    if (m_nMode == ModeBarShown) ShowPicture(FloatHideBtn);
    if (m_nMode == ModeBarHidden) ShowPicture(FloatShowBtn);
}

void CTransparentImage::Paint(HDC dc)
{
    const HBITMAP picture = m_pictures[m_current];
    if (!m_hdcMem || !picture) return;
    const SIZE size = PictureSize(m_current);
    const HGDIOBJ old = ::SelectObject(m_hdcMem, picture);
    ::BitBlt(dc, 0, 0, size.cx, size.cy, m_hdcMem, 0, 0, SRCCOPY);
    ::SelectObject(m_hdcMem, old);
}

LRESULT CTransparentImage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        if (result != -1) OnCreated();
        return result;
    }
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = ::BeginPaint(GetSafeHwnd(), &ps);
        Paint(dc);
        ::EndPaint(GetSafeHwnd(), &ps);
        return 0;
    }
    case WM_MOUSEMOVE:
        OnMouseMove();
        return 0;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return 0;
    case WM_LBUTTONUP:
        if (const auto instructions =
                Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
            instructions->Execute(L"ShowNavigationBar", {}, {});
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
