#include "tools/capture/CaptureButton.h"

#include "platform/winuser.h"
#include "tools/shell/SkinFile.h"

namespace zrtools {

namespace {

constexpr DWORD HoverMs = 10;

}  // namespace

BEGIN_MESSAGE_MAP(CCaptureButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

bool CCaptureButton::LoadPicture(const wchar_t* name, int x)
{
    const std::wstring path = SkinFileOnDisk(L"框架图片资源", name);
    if (path.empty()) return false;
    m_image.Destroy();
    // The image keeps its colours premultiplied by their alpha once loaded, as blending wants.
    if (FAILED(m_image.Load(path.c_str()))) return false;
    MoveWindow(x, Top, Width, Height, TRUE);
    return true;
}

void CCaptureButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    const HDC target = item->hDC;
    const RECT& area = item->rcItem;
    const int width = area.right - area.left, height = area.bottom - area.top;
    const HDC memory = ::CreateCompatibleDC(target);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(target, width, height);
    const HGDIOBJ old = ::SelectObject(memory, bitmap);
    const HBRUSH ground = ::CreateSolidBrush(Ground);
    const RECT whole { 0, 0, width, height };
    ::FillRect(memory, &whole, ground);
    ::DeleteObject(ground);
    if (!m_image.IsNull()) {
        const HDC picture = m_image.GetDC();
        BLENDFUNCTION blend { AC_SRC_OVER, 0, 255, static_cast<BYTE>(m_image.HasAlphaChannel() ? AC_SRC_ALPHA : 0) };
        ::AlphaBlend(memory, 0, 0, width, height, picture, 0, 0, m_image.GetWidth(), m_image.GetHeight(), blend);
        m_image.ReleaseDC();
    }
    ::BitBlt(target, area.left, area.top, width, height, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
}

void CCaptureButton::OnMouseMove(UINT, CPoint)
{
    Default();
    if (m_tracking) return;
    TRACKMOUSEEVENT track { sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, GetSafeHwnd(), HoverMs };
    m_tracking = ::TrackMouseEvent(&track) != FALSE;
}

void CCaptureButton::OnMouseLeave()
{
    m_tracking = false;
    Default();
}

}  // namespace zrtools
