#include "combopanel/dock/PopupDialogEx.h"

#include "combopanel/dock/DockMessages.h"
#include "combopanel/dock/DockTemplates.h"
#include "combopanel/dock/VekoForm.h"
#include "platform/afx/afxmenu.h"

namespace vktframe {

BEGIN_MESSAGE_MAP(CPopupDialogEx, CDialogEx)
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(DockClosePaneMsg, OnClosePane)
END_MESSAGE_MAP()

CPopupDialogEx::CPopupDialogEx(CVekoForm* frame, CWnd* container)
    : CDialogEx(PopupDialogTemplateId, container), m_frame(frame)
{
    m_lpDialogTemplate = DockDialogTemplate(PopupDialogTemplateId);
}

BOOL CPopupDialogEx::Create(CWnd* container) { return CreateIndirect(DockDialogTemplate(PopupDialogTemplateId), container); }

BOOL CPopupDialogEx::PreTranslateMessage(MSG* msg)
{
    if (m_frame && m_frame->PreTranslateMessage(msg)) return TRUE;
    return CDialogEx::PreTranslateMessage(msg);
}

LRESULT CPopupDialogEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pane's content keeps the activation and the focus it had.
    if (message == WM_ACTIVATE || message == WM_PARENTNOTIFY) return 0;
    return CDialogEx::WindowProc(message, wParam, lParam);
}

void CPopupDialogEx::OnSize(UINT, int cx, int cy)
{
    Default();
    if (m_frame) m_frame->SetRect(0, 0, cx, cy);
}

void CPopupDialogEx::OnContextMenu(CWnd*, CPoint point)
{
    if (!m_frame) return;
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    if (!m_frame->FillContextMenu(menu.GetSafeHmenu()) || menu.GetMenuItemCount() == 0) return;
    const UINT command = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, point.x, point.y, this));
    if (command) m_frame->OnContextMenuCommand(command);
}

LRESULT CPopupDialogEx::OnClosePane(WPARAM, LPARAM)
{
    ::PostMessageW(m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

}  // namespace vktframe
