/*
 * Base window for panels that have no system frame of their own and work out their borders and
 * caption themselves. OnNcHitTest turns a mouse position into a hit code, and that code then picks
 * the sizing cursor in OnSetCursor and the sizing command in OnNcLButtonDown. Both look it up in
 * one edge table.
 */
#include "frame/pages/VekoDlg.h"

#include "platform/afx/afxgdi.h"
#include "platform/winuser.h"

namespace {

// Window style bit 0x8 that every panel is made with.
constexpr DWORD VekoDlgPanelStyleBit = 0x8;

// Left and top belong to the band, right and bottom do not, so bands that touch never share a
// point.
bool InBand(POINT p, int left, int top, int right, int bottom) { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

struct SizingEdge {
    UINT hitTest;
    LPCWSTR cursor;
    WPARAM command;
};

// Each row ties a hit code to its cursor and to the WM_SYSCOMMAND value sent when that edge is
// pressed.
const SizingEdge SizingEdges[] = {
    { HTLEFT, IDC_SIZEWE, 0xF001 },        { HTRIGHT, IDC_SIZEWE, 0xF002 },
    { HTTOP, IDC_SIZENS, 0xF003 },         { HTTOPLEFT, IDC_SIZENWSE, 0xF004 },
    { HTTOPRIGHT, IDC_SIZENESW, 0xF005 },  { HTBOTTOM, IDC_SIZENS, 0xF006 },
    { HTBOTTOMLEFT, IDC_SIZENESW, 0xF007 }, { HTBOTTOMRIGHT, IDC_SIZENWSE, 0xF008 },
};

const SizingEdge* FindEdge(UINT hitTest)
{
    for (const SizingEdge& edge : SizingEdges)
        if (edge.hitTest == hitTest) return &edge;
    return nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CVekoDlg, CWnd)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
    ON_WM_NCHITTEST()
    ON_WM_NCLBUTTONDOWN()
END_MESSAGE_MAP()

CVekoDlg::CVekoDlg() = default;

CVekoDlg::~CVekoDlg()
{
    DetachHandler();
    if (::IsWindow(GetSafeHwnd())) DestroyWindow();
}

BOOL CVekoDlg::CreateAsChild(CWnd* parent)
{
    parentWnd = parent;
    const RECT empty {};
    return Create(AfxDefaultWndClass(), pageRecord.name.c_str(),
                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | VekoDlgPanelStyleBit, empty, parent,
                  VekoDlgControlId);
}

void CVekoDlg::SetPageRecord(const PageRecord& record)
{
    pageRecord = record;
    // Called after the record is stored, so the hook can read the new values from pageRecord.
    OnPageRecordSet();
}

// The order of the tests decides where bands overlap. With a BorderWidth of 4 and a window from
// 0,0 to 200,100, point 2,2 is HTTOP, 2,50 is HTLEFT and 2,98 is HTLEFT too, as the bottom is
// tested later. Zero means that no band was hit.
LRESULT CVekoDlg::HitTestBands(const RECT& w, POINT p)
{
    const int b = BorderWidth;
    if (InBand(p, w.left, w.top, w.right, w.top + b)) return HTTOP;
    if (InBand(p, w.left, w.top - b, w.left + b, w.bottom + b)) return HTLEFT;
    if (InBand(p, w.right - b, w.top - b, w.right, w.bottom + b)) return HTRIGHT;
    if (InBand(p, w.left, w.bottom - b, w.right, w.bottom)) return HTBOTTOM;
    if (InBand(p, w.left, w.top, w.right, w.top + b + CaptionHeight)) return HTCAPTION;
    return 0;
}

int CVekoDlg::OnCreate(LPCREATESTRUCT)
{
    Default();
    // Only -1 from WM_CREATE stops the window from being made, so 1 lets it go on.
    return 1;
}

BOOL CVekoDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CVekoDlg::OnPaint() { Default(); }

void CVekoDlg::OnSize(UINT, int, int) { Default(); }

BOOL CVekoDlg::OnSetCursor(CWnd*, UINT hitTest, UINT)
{
    if (const SizingEdge* edge = FindEdge(hitTest)) ::SetCursor(::LoadCursorW(HINSTANCE(), edge->cursor));
    return FALSE;
}

LRESULT CVekoDlg::OnNcHitTest(CPoint point)
{
    // The window rectangle and the point of WM_NCHITTEST are both in screen coordinates, so they
    // compare directly.
    RECT window {};
    GetWindowRect(&window);
    if (const LRESULT hit = HitTestBands(window, point)) return hit;
    return Default();
}

void CVekoDlg::OnNcLButtonDown(UINT hitTest, CPoint point)
{
    if (const SizingEdge* edge = FindEdge(hitTest)) {
        SendMessage(WM_SYSCOMMAND, edge->command, MAKELPARAM(point.x, point.y));
        return;
    }
    // Hit codes outside the edge table, HTCAPTION among them, take the default path, which is what
    // moves the window by its caption.
    Default();
}
