#include "frame/dialogs/DlgContentWinPop.h"

#include "frame/dialogs/FrameDialogTemplates.h"
#include "platform/afx/afxgdi.h"
#include "sdk/window/ContentWindowI.h"

BEGIN_MESSAGE_MAP(CDlgContentWinPop, CDialogEx)
    ON_WM_SIZE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDlgContentWinPop::CDlgContentWinPop(CWnd* parent) : CDialogEx(TemplateId, parent)
{
    m_lpDialogTemplate = FrameDialogTemplate(TemplateId);
}

CDlgContentWinPop::~CDlgContentWinPop() = default;

Veko::Interface::ContentWindowI* CDlgContentWinPop::Hosted() const
{
    return m_pContentWindow ? m_pContentWindow->get() : nullptr;
}

void CDlgContentWinPop::OnSize(UINT, int cx, int cy)
{
    Default();
    Veko::Interface::ContentWindowI* window = Hosted();
    if (!window) return;
    window->Move(0, 0, cx, cy);
    window->Redraw();
}

void CDlgContentWinPop::OnPaint()
{
    {
        CPaintDC dc(this);
    }
    if (Veko::Interface::ContentWindowI* window = Hosted()) window->Redraw();
}
