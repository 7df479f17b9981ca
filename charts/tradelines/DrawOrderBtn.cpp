#include "charts/tradelines/DrawOrderBtn.h"

#include "platform/winuser.h"

CDrawOrderBtn::CDrawOrderBtn() : m_life(std::make_shared<int>(0)) {}

LRESULT CDrawOrderBtn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONUP && m_onClick) {
        // The action may open a message box or a chooser: the pressed button must not keep the
        // mouse from them.
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        const std::weak_ptr<int> life = m_life;
        const std::function<void()> action = m_onClick;
        action();
        if (life.expired()) return 0;
    }
    return CVkImageButton::WindowProc(message, wParam, lParam);
}
