#include "ui/EditWithButton.h"

#include "platform/afx/afxgdi.h"
#include "platform/wingdi.h"

namespace Veko::Login {

BEGIN_MESSAGE_MAP(CEditWithButton, CEdit)
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

CRect CEditWithButton::FrameRect() const
{
    CRect frame;
    GetWindowRect(&frame);
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&frame);
    frame.right += m_rightExtension;
    return frame;
}

void CEditWithButton::OnNcPaint()
{
    CWnd* parent = GetParent();
    if (!parent) return;
    const CRect frame = FrameRect();
    CDC* dc = parent->GetDC();
    if (!dc) return;
    const HBRUSH brush = CreateSolidBrush(FrameColor);
    ::FrameRect(dc->GetSafeHdc(), &frame, brush);
    DeleteObject(brush);
    parent->ReleaseDC(dc);
}

}  // namespace Veko::Login
