#include "controls/FuncHost.h"

#include "dialogs/DialogResources.h"
#include "dialogs/FunctionService.h"

// ---- CFuncHost ----

CFuncHost::~CFuncHost() = default;

int CFuncHost::NotifyClose()
{
    return zrctrls::NotifyFunctionClosing(m_strServiceName.GetString(), m_record, m_hFuncWnd.value, m_params);
}

bool CFuncHost::HasFunctionWindow() const { return m_hFuncWnd && ::IsWindow(m_hFuncWnd); }

void CFuncHost::AdoptFunctionWindow(HWND host)
{
    if (!HasFunctionWindow()) return;
    ::SetParent(m_hFuncWnd, host);
    ::ShowWindow(m_hFuncWnd, SW_SHOW);
}

// ---- CDlgFuncHost ----

BEGIN_MESSAGE_MAP(CDlgFuncHost, CDialogEx)
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgFuncHost::CDlgFuncHost(CWnd* parent) : CDialogEx(TemplateId, parent)
{
    m_lpDialogTemplate = zrctrls::LibraryDialogTemplate(TemplateId);
}

CDlgFuncHost::~CDlgFuncHost() = default;

BOOL CDlgFuncHost::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    AdoptFunctionWindow(m_hWnd);
    SetWindowText(m_strTitle);
    return TRUE;
}

void CDlgFuncHost::OnSize(UINT, int cx, int cy)
{
    Default();
    if (HasFunctionWindow()) ::MoveWindow(m_hFuncWnd, 0, 0, cx, cy, TRUE);
}

void CDlgFuncHost::OnDestroy()
{
    if (HasFunctionWindow()) NotifyClose();
    Default();
}

// ---- CDlgFuncHost2 ----

BEGIN_MESSAGE_MAP(CDlgFuncHost2, CCustomCaption2Dlg)
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgFuncHost2::CDlgFuncHost2(CWnd* parent) : CCustomCaption2Dlg(TemplateId, parent)
{
    m_lpDialogTemplate = zrctrls::LibraryDialogTemplate(TemplateId);
}

CDlgFuncHost2::~CDlgFuncHost2() = default;

BOOL CDlgFuncHost2::OnInitDialog()
{
    CCustomCaption2Dlg::OnInitDialog();
    AdoptFunctionWindow(m_hWnd);
    SetWindowText(m_strTitle);
    return TRUE;
}

void CDlgFuncHost2::OnSize(UINT type, int cx, int cy)
{
    CCustomCaption2Dlg::OnSize(type, cx, cy);
    if (!HasFunctionWindow()) return;
    RECT client {};
    GetClientRect(&client);
    const int top = m_rcTitle.bottom;
    ::MoveWindow(m_hFuncWnd, 1, top, client.right - client.left - 2, client.bottom - top - 1, TRUE);
}

void CDlgFuncHost2::OnDestroy()
{
    if (HasFunctionWindow()) NotifyClose();
    CCustomCaption2Dlg::OnDestroy();
}
