#include "drawing/property/DrawPropertyDlg.h"

#include "drawing/engine/EntityI.h"
#include "drawing/entity/EntityImplBase.h"
#include "drawing/manager/LineKitMgr.h"
#include "drawing/property/PropertyTemplates.h"
#include "sdk/util/DpiScale.h"

namespace Veko::LineKit {

IMPLEMENT_DYNAMIC(CDrawPropertyDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CDrawPropertyDlg, CDialogEx)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_NCHITTEST()
    ON_NOTIFY(TCN_SELCHANGE, TabId, OnTabChanged)
END_MESSAGE_MAP()

CDrawPropertyDlg::CDrawPropertyDlg(CWnd* parent) : CDialogEx(TemplateId, parent)
{
    m_lpDialogTemplate = PropertyDialogTemplate(TemplateId);
}

CDrawPropertyDlg::~CDrawPropertyDlg() = default;

CRect CDrawPropertyDlg::PageRect()
{
    CRect rect;
    m_tabs.GetClientRect(&rect);
    rect.left += 1;
    rect.top += static_cast<int>(22 * GetDpiScaleX());
    rect.right -= 4;
    rect.bottom -= 2;
    return rect;
}

BOOL CDrawPropertyDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetWindowText(L"画线属性");
    m_faceBrush.CreateSolidBrush(Face);
    SetDlgItemText(NameLabelId, L"画线名称:");
    SetDlgItemText(NameId, m_entity ? m_entity->GetName().c_str() : L"");
    m_tabs.SubclassDlgItem(TabId, this);
    m_tabs.InsertItem(0, L"参数");
    m_tabs.InsertItem(1, L"定位点");

    m_paramPage.SetParameterSet(m_parameters);
    m_pointPage.SetAnchorSource(m_precision, std::dynamic_pointer_cast<EntityImplBase>(m_impl), m_transform);
    m_paramPage.Create(&m_tabs);
    m_pointPage.Create(&m_tabs);
    const CRect page = PageRect();
    m_paramPage.MoveWindow(&page);
    m_paramPage.ShowWindow(SW_SHOW);
    m_pointPage.MoveWindow(&page);
    m_pointPage.ShowWindow(SW_HIDE);
    Invalidate();
    return TRUE;
}

void CDrawPropertyDlg::OnTabChanged(NMHDR*, LRESULT* pResult)
{
    const CRect page = PageRect();
    const int selected = m_tabs.GetCurSel();
    if (selected == 0 || selected == 1) {
        m_paramPage.MoveWindow(&page);
        m_pointPage.MoveWindow(&page);
        m_paramPage.ShowWindow(selected == 0 ? SW_SHOW : SW_HIDE);
        m_pointPage.ShowWindow(selected == 1 ? SW_SHOW : SW_HIDE);
    }
    if (pResult) *pResult = 0;
}

void CDrawPropertyDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    const bool parameters = m_paramPage.m_hWnd && m_paramPage.Apply();
    const bool anchors = m_pointPage.Editor().m_hWnd && m_pointPage.Editor().ApplyAnchors();
    bool name = false;
    if (m_entity) {
        CString text;
        GetDlgItemText(NameId, text);
        if (text.GetString() != m_entity->GetName()) {
            m_entity->SetName(text.GetString());
            name = true;
        }
    }
    if (parameters || anchors || name) {
        LineKitMgr* const manager = LineKitMgr::GetInstance();
        manager->SaveEntity(m_chartKey, m_identity);
        manager->RepaintView();
    }
    EndDialog(IDOK);
}

BOOL CDrawPropertyDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, Frame);
    pDC->FillSolidRect(CRect(3, 0, client.Width() - 3, client.Height() - 3), Face);
    return TRUE;
}

HBRUSH CDrawPropertyDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
    return m_faceBrush;
}

LRESULT CDrawPropertyDlg::OnNcHitTest(CPoint)
{
    const LRESULT hit = Default();
    // The dialog moves when dragged by any free spot.
    if (hit == HTCLIENT && (::GetKeyState(VK_LBUTTON) & 0x8000)) return HTCAPTION;
    return hit;
}

}  // namespace Veko::LineKit
