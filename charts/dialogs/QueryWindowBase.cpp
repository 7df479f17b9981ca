#include "charts/dialogs/QueryWindowBase.h"

#include <algorithm>

#include "platform/afx/afxgdi.h"
#include "platform/afx/afxmsg.h"

BEGIN_MESSAGE_MAP(CQueryWindowBase, CDialogEx)
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOVE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CQueryWindowBase::CQueryWindowBase(UINT templateId, const platform::DialogTemplate* dialogTemplate)
    : CDialogEx(templateId, nullptr), m_template(dialogTemplate)
{
    m_lpDialogTemplate = dialogTemplate;
}

CQueryWindowBase::~CQueryWindowBase()
{
    DropBuffer();
}

BOOL CQueryWindowBase::Create(HWND parent) { return CDialog::CreateIndirect(m_template, CWnd::FromHandle(parent)); }

BOOL CQueryWindowBase::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_mode = QueryWindowFrame::ReadMode();
    return TRUE;
}

void CQueryWindowBase::DropBuffer()
{
    if (!m_buffer) return;
    SelectObject(m_buffer, m_oldBitmap);
    DeleteObject(m_bitmap);
    DeleteDC(m_buffer);
    m_buffer = HDC();
    m_bitmap = HBITMAP();
}

void CQueryWindowBase::MakeBuffer()
{
    DropBuffer();
    ::GetClientRect(m_hWnd, &m_client);
    HDC own = ::GetDC(m_hWnd);
    m_buffer = CreateCompatibleDC(own);
    // A window of no size still gets a one-pixel surface, so a paint has somewhere to go.
    m_bitmap = CreateCompatibleBitmap(own, std::max<int>(1, m_client.right), std::max<int>(1, m_client.bottom));
    m_oldBitmap = SelectObject(m_buffer, m_bitmap);
    ::ReleaseDC(m_hWnd, own);
}

void CQueryWindowBase::RebuildSurface()
{
    if (!m_hWnd) return;
    MakeBuffer();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CQueryWindowBase::OnSize(UINT, int, int)
{
    Default();
    MakeBuffer();
}

void CQueryWindowBase::OnMove(int, int)
{
    Default();
    HWND parent = ::GetParent(m_hWnd);
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    POINT corner { window.left, window.top };
    if (parent) ::ScreenToClient(parent, &corner);
    QueryWindowFrame::SavePosition(corner.x, corner.y);
}

void CQueryWindowBase::OnMouseMove(UINT, CPoint point)
{
    QueryWindowFrame::SetCursorFor(point, m_client, m_buttons);
    Default();
}

void CQueryWindowBase::StartDrag() { ::SendMessageW(m_hWnd, WM_SYSCOMMAND, 0xF012, 0); }

BOOL CQueryWindowBase::OnEraseBkgnd(CDC*) { return TRUE; }

void CQueryWindowBase::OnPaint()
{
    CPaintDC paint(this);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    if (!m_buffer || !EqualRect(&client, &m_client)) MakeBuffer();
    m_buttons = QueryWindowFrame::LayoutButtons(m_client);
    SetBkMode(m_buffer, TRANSPARENT);
    if (Draw(m_buffer)) BitBlt(paint.m_hDC, 0, 0, m_client.right, m_client.bottom, m_buffer, 0, 0, SRCCOPY);
}
