#include "ui/OwnCheck.h"

#include "templates/LoginTemplates.h"

namespace Veko::Login {

BEGIN_MESSAGE_MAP(COwnCheck, CDialogEx)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

COwnCheck::COwnCheck(UINT commandId) : CDialogEx(IDD_OWN_CHECK), m_commandId(commandId) {}

BOOL COwnCheck::CreatePanel(CWnd* parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    RegisterLoginTemplates();
    if (!Create(IDD_OWN_CHECK, parent)) return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL COwnCheck::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_box.SubclassDlgItem(IDC_OWN_CHECK_BOX, this);
    m_label.font = m_font ? m_font : static_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    return TRUE;
}

int COwnCheck::GetCheck() const { return m_box.GetSafeHwnd() ? m_box.GetCheck() : BST_UNCHECKED; }

void COwnCheck::SetCheck(int check)
{
    if (m_box.GetSafeHwnd()) m_box.SetCheck(check);
}

BOOL COwnCheck::PreTranslateMessage(MSG* message)
{
    // The login dialog's key table decides where Tab and Enter go.
    (void)message;
    return FALSE;
}

void COwnCheck::OnSize(UINT, int cx, int cy)
{
    if (m_box.GetSafeHwnd()) m_box.MoveWindow(0, 0, cy, cy);
    m_label.left = cy + 1;
    m_label.top = 0;
    m_label.right = cx + 1;
    m_label.bottom = cy;
    Invalidate();
}

BOOL COwnCheck::OnEraseBkgnd(CDC* dc)
{
    CDialogEx::OnEraseBkgnd(dc);
    CRect client;
    GetClientRect(&client);
    const HBRUSH back = CreateSolidBrush(m_backColor);
    FillRect(dc->GetSafeHdc(), &client, back);
    DeleteObject(back);
    m_label.Draw(dc->GetSafeHdc());
    return TRUE;
}

void COwnCheck::OnLButtonDown(UINT flags, CPoint point)
{
    SetCheck(GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    Report();
    (void)flags;
    (void)point;
    Default();
}

BOOL COwnCheck::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_OWN_CHECK_BOX && HIWORD(wParam) == BN_CLICKED) {
        Report();
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

void COwnCheck::Report()
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(m_commandId, 0), static_cast<LPARAM>(m_hWnd.value));
}

}  // namespace Veko::Login
