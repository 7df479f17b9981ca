#include "combopanel/dock/MvSplitter.h"

namespace vktframe {

BEGIN_MESSAGE_MAP(CMvSplitter, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CMvSplitter::CreateGuide(CWnd* container)
{
    const LPCWSTR guideClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
    return Create(guideClass, L"桌面分割线", WS_CHILD | WS_VISIBLE, RECT {}, container, GuideWindowId);
}

int CMvSplitter::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1) return -1;
    ::SetClassLongPtrW(GetSafeHwnd(), GCLP_HBRBACKGROUND, 0);
    return 0;
}

void CMvSplitter::OnPaint()
{
    // Validating is all: the container's drawing stays on top of what lies under.
    PAINTSTRUCT paint;
    ::BeginPaint(GetSafeHwnd(), &paint);
    ::EndPaint(GetSafeHwnd(), &paint);
}

}  // namespace vktframe
