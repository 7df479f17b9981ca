#include "manage/strategywin/DlgStrategyDetail.h"

#include "manage/strategywin/StrategyDialogTemplates.h"
#include "manage/strategywin/StrategyIcon.h"

namespace Veko::Strategy {

BEGIN_MESSAGE_MAP(DlgStrategyDetail, CDialogEx)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

DlgStrategyDetail::DlgStrategyDetail(CWnd* parent) : CDialogEx(StrategyDetailTemplate, parent)
{
    m_lpDialogTemplate = StrategyDialogTemplate(StrategyDetailTemplate);
}

DlgStrategyDetail::~DlgStrategyDetail()
{
    if (m_hWnd) DestroyWindow();
}

std::wstring DlgStrategyDetail::TipHtmlOf(const std::wstring& detail)
{
    return L"<table><tr><td><right><a><icon idres=" + std::to_wstring(StrategyIconId) +
           L" width=16 height=16 style=g hotstyle></a></right></td></tr></table>" + detail;
}

BOOL DlgStrategyDetail::CreateHidden(CWnd* parent)
{
    if (!CreateIndirect(StrategyDialogTemplate(StrategyDetailTemplate), parent)) return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL DlgStrategyDetail::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_tip.Create(this);
    m_tip.SetDirection(TipAboveExtendLeft);
    m_tip.ShowHelpTooltip(Point(), TipHtmlOf(m_detail));
    return TRUE;
}

void DlgStrategyDetail::OnOK() { DestroyWindow(); }

void DlgStrategyDetail::OnDestroy()
{
    if (m_tip.m_hWnd) m_tip.DestroyWindow();
}

}  // namespace Veko::Strategy
