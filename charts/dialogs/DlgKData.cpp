#include "charts/dialogs/DlgKData.h"

#include <algorithm>

#include "charts/component/UIPropertyMgr.h"
#include "charts/element/CrossCursor.h"
#include "platform/afx/afxgdi.h"
#include "platform/afx/afxmsg.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/ItemData.h"

namespace {

const platform::DialogTemplate* KDataTemplate()
{
    static const platform::DialogTemplate* const made = [] {
        auto* t = new platform::DialogTemplate(KDataTemplateId, 94, 273, WS_CHILD | DS_SETFONT);
        t->Font(L"宋体", 9);
        return t;
    }();
    return made;
}

std::wstring ItemName(const Veko::STKPTR& key)
{
    const auto data = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!data) return std::wstring();
    const auto item = data->GetItemData(key);
    return item ? item->Name : std::wstring();
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgKData, CDialog)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOVE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgKData::CDlgKData(KDataQueryOwner* owner) : CDialog(KDataTemplateId, nullptr), m_owner(owner)
{
    m_lpDialogTemplate = KDataTemplate();
}

CDlgKData::~CDlgKData()
{
    DropBuffer();
    if (m_parentWnd.m_hWnd) m_parentWnd.Detach();
}

BOOL CDlgKData::Create(CWnd* parent) { return CDialog::CreateIndirect(KDataTemplate(), parent); }

BOOL CDlgKData::Create(HWND parent)
{
    m_parentWnd.Attach(parent);
    return Create(&m_parentWnd);
}

BOOL CDlgKData::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_mode = QueryWindowFrame::ReadMode();
    return TRUE;
}

BOOL CDlgKData::SetPoint(POINT point)
{
    m_point = point;
    if (m_owner) {
        const int day = m_owner->IsDayCycle() ? 1 : 0;
        if (day != m_dayCycle) {
            m_dayCycle = day;
            m_owner->LayoutQueryWindow();
            const RECT& r = m_owner->m_queryRect;
            if (r.bottom - r.top > 0) MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        }
    }
    return ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CDlgKData::DropBuffer()
{
    if (!m_buffer) return;
    SelectObject(m_buffer, m_oldBitmap);
    DeleteObject(m_bitmap);
    DeleteDC(m_buffer);
    m_buffer = HDC();
    m_bitmap = HBITMAP();
}

void CDlgKData::MakeBuffer()
{
    DropBuffer();
    ::GetClientRect(m_hWnd, &m_client);
    HDC own = ::GetDC(m_hWnd);
    m_buffer = CreateCompatibleDC(own);
    // A window of no size still gets a one-pixel surface, so painting has somewhere to go.
    m_bitmap = CreateCompatibleBitmap(own, std::max<int>(1, m_client.right), std::max<int>(1, m_client.bottom));
    m_oldBitmap = SelectObject(m_buffer, m_bitmap);
    ::ReleaseDC(m_hWnd, own);
}

void CDlgKData::OnSize(UINT, int, int)
{
    Default();
    MakeBuffer();
}

void CDlgKData::OnMove(int, int)
{
    Default();
    HWND parent = ::GetParent(m_hWnd);
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    POINT corner { window.left, window.top };
    if (parent) ::ScreenToClient(parent, &corner);
    QueryWindowFrame::SavePosition(corner.x, corner.y);
}

void CDlgKData::OnMouseMove(UINT, CPoint point)
{
    QueryWindowFrame::SetCursorFor(point, m_client, m_buttons);
    Default();
}

void CDlgKData::OnLButtonDown(UINT, CPoint point)
{
    // A press on an edge column does nothing: the window is not resized.
    if (QueryWindowFrame::IsDragPoint(point, m_client, m_buttons)) {
        ::SendMessageW(m_hWnd, WM_SYSCOMMAND, 0xF012, 0);
        return;
    }
    Default();
}

void CDlgKData::OnLButtonUp(UINT, CPoint point)
{
    if (PtInRect(&m_buttons.mode, point)) {
        const int mode = QueryWindowFrame::ToggleMode();
        if (mode >= 0) {
            m_mode = mode;
            if (m_owner) {
                m_owner->LayoutQueryWindow();
                const RECT& r = m_owner->m_queryRect;
                MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
            }
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        }
    } else if (PtInRect(&m_buttons.close, point)) {
        ShowWindow(SW_HIDE);
        if (m_owner) {
            if (CrossCursor* cross = m_owner->GetCrossCursor()) cross->Show(false);
            m_owner->Repaint();
        }
    }
    Default();
}

BOOL CDlgKData::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgKData::Draw(HDC dc)
{
    m_buttons = QueryWindowFrame::LayoutButtons(m_client);
    if (!m_owner) return;
    const Veko::STKPTR key = m_owner->GetDataKey();
    std::vector<CursorBarItem> rows;
    m_owner->GetCursorBarItems(m_mode != 0, m_point.x, m_point.y, key, rows);
    SetBkMode(dc, TRANSPARENT);
    const int strip = QueryWindowFrame::DrawChrome(dc, m_client, m_mode, ItemName(key));
    QueryWindowFrame::RowStyle style;
    style.skipTimeTitle = true;
    QueryWindowFrame::DrawRows(dc, m_client, strip, rows, m_mode, style);
    QueryWindowFrame::DrawButtons(dc, m_buttons, m_mode);
}

void CDlgKData::OnPaint()
{
    CPaintDC paint(this);
    if (!m_buffer) MakeBuffer();
    Draw(m_buffer);
    if (m_owner)
        BitBlt(paint.m_hDC, 0, 0, m_client.right, m_client.bottom, m_buffer, 0, 0, SRCCOPY);
}
