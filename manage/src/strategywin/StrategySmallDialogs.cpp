#include "manage/strategywin/StrategySmallDialogs.h"

#include "manage/strategywin/StrategyDialogTemplates.h"
#include "platform/winuser.h"

namespace Veko::Strategy {

DlgStrategyExplain::DlgStrategyExplain(CWnd* parent) : CDialogEx(StrategyExplainTemplate, parent)
{
    m_lpDialogTemplate = StrategyDialogTemplate(StrategyExplainTemplate);
}

BOOL DlgStrategyExplain::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetWindowText(L"策略说明");
    ::SetDlgItemTextW(m_hWnd, LoadIds::ExplainText, m_text.c_str());
    return TRUE;
}

}  // namespace Veko::Strategy

DlgVarietyList::DlgVarietyList(CWnd* owner, std::wstring& varietyText)
    : CDialogEx(Veko::Strategy::VarietyListTemplate, owner), m_varietyText(varietyText)
{
    m_lpDialogTemplate = Veko::Strategy::StrategyDialogTemplate(Veko::Strategy::VarietyListTemplate);
}

BOOL DlgVarietyList::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    ::SetDlgItemTextW(m_hWnd, Veko::Strategy::LoadIds::VarietyPrompt, L"请输入品种");
    SetWindowText(L"品种");
    return TRUE;
}

void DlgVarietyList::OnOK()
{
    const HWND edit = ::GetDlgItem(m_hWnd, Veko::Strategy::LoadIds::VarietyEdit);
    const int length = ::GetWindowTextLengthW(edit);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(edit, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    m_varietyText = std::move(text);
    CDialogEx::OnOK();
}
