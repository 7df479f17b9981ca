#include "controls/VkSplitter.h"

#include "platform/afx/afxgdi.h"
#include "platform/wincaret.h"
#include "statics/LabelPaint.h"

namespace {

// SC_MOVE with the caption's hit code: the system's move loop, as a caption drag starts it.
constexpr WPARAM MoveByCaption = 61458;

void ShowSizeCursor() { ::SetCursor(::LoadCursorW(HINSTANCE(), IDC_SIZENS)); }

}  // namespace

IMPLEMENT_DYNAMIC(CVkSplitter, CStatic)

BEGIN_MESSAGE_MAP(CVkSplitter, CStatic)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_PAINT()
ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

BOOL CVkSplitter::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CStatic::Create(text, style | SS_NOTIFY, rect, parent, id);
}

void CVkSplitter::OnMouseMove(UINT, CPoint) { ShowSizeCursor(); }

void CVkSplitter::OnLButtonDown(UINT, CPoint)
{
    ShowSizeCursor();
    SendMessage(WM_SYSCOMMAND, MoveByCaption, 0);
    Default();
}

void CVkSplitter::OnLButtonUp(UINT, CPoint) { Default(); }

void CVkSplitter::OnPaint()
{
    CPaintDC paint(this);
    RECT client;
    GetClientRect(&client);
    zrctrls::FillSolid(paint, client, RGB(255, 255, 255));
}

void CVkSplitter::OnWindowPosChanging(WINDOWPOS* pos)
{
    CWnd* parent = GetParent();
    if (!parent || !pos) return;
    RECT bar;
    GetWindowRect(&bar);
    const int height = bar.bottom - bar.top;
    parent->ScreenToClient(&bar);
    pos->x = bar.left;
    const int y = pos->y;
    RECT area;
    parent->GetClientRect(&area);
    const int width = area.right - area.left;
    if (m_pUpWnd) m_pUpWnd->MoveWindow(area.left, area.top, width, y - area.top, TRUE);
    if (m_pDownWnd) m_pDownWnd->MoveWindow(area.left, y + height, width, area.bottom - (y + height), TRUE);
    Invalidate(TRUE);
}
