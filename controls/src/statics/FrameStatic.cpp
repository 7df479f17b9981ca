#include "controls/FrameStatic.h"

#include "platform/afx/afxgdi.h"
#include "statics/DrawHelpers.h"
#include "statics/LabelPaint.h"

IMPLEMENT_DYNAMIC(CFrameStatic, CStatic)

BEGIN_MESSAGE_MAP(CFrameStatic, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CFrameStatic::OnPaint()
{
    CPaintDC paint(this);
    RECT r;
    GetClientRect(&r);
    if (r.bottom - r.top < 3) {
        for (int y = r.top; y < r.bottom; ++y) DrawSolidLine(paint, r.left, y, r.right, y, m_frameColor);
        return;
    }
    const HBRUSH frame = ::CreateSolidBrush(m_frameColor);
    ::FrameRect(paint, &r, frame);
    ::DeleteObject(frame);
    if (m_fillColor != 0 && r.right - r.left > 6)
        zrctrls::FillSolid(paint, RECT { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 }, m_fillColor);
}
