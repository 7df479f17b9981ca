/*
 * Shows one indicator's help as plain text in a read-only box. OpenFormulaHelp looks the indicator
 * up and runs the dialog, which fills the box from HelpTextOf when it opens; RunHelpDialog does
 * the same with the default owner window.
 */
#include "HelpDialog.h"

#include "Catalogue.h"
#include "DialogKit.h"
#include "FormulaDialogs.h"
#include "Indicator.h"
#include "platform/codec.h"
#include "platform/windlg.h"

namespace qrcalc::dialogs {

namespace helpdlg {

platform::DialogTemplate MakeTemplate()
{
    platform::DialogTemplate t(0, 300, 200);
    t.Caption(HelpCaption).Font(L"宋体", 9);
    t.Control(IDC_HELP_TEXT, L"Edit", L"",
              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, 7, 7,
              286, 164);
    // The close button carries IDOK and is the default button, so Enter closes the dialog with the
    // OK result.
    t.Control(IDOK, L"Button", L"关闭", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 241, 178, 52, 14);
    return t;
}

}  // namespace helpdlg

std::wstring HelpTextOf(const Indicator& indicator)
{
    std::wstring text = platform::GbkToWide(indicator.name) + L"  " + platform::GbkToWide(indicator.title) + L"\n";
    bool any = false;
    for (const IndicatorParam& param : indicator.params) {
        if (param.hidden) continue;
        // The heading is written with the first visible parameter, so an indicator whose
        // parameters are all hidden gets no empty section.
        if (!any) text += L"\n参数：\n";
        any = true;
        text += platform::GbkToWide(param.name) + L"  缺省 " + NumberText(param.defaultValue) + L"  范围 " +
                NumberText(param.minValue) + L" - " + NumberText(param.maxValue) + L"\n";
    }
    if (!indicator.help.empty()) text += L"\n用法：\n" + indicator.help + L"\n";
    return text;
}

// The template is a member because InitModalIndirect is given only a pointer to it, and DoModal
// needs it later to build the window.
CFormulaHelpDlg::CFormulaHelpDlg(std::shared_ptr<const Indicator> indicator, CWnd* parent)
    : m_indicator(std::move(indicator)), m_template(std::make_unique<platform::DialogTemplate>(helpdlg::MakeTemplate()))
{
    InitModalIndirect(m_template.get(), parent);
}

CFormulaHelpDlg::~CFormulaHelpDlg() = default;

BOOL CFormulaHelpDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ::SendDlgItemMessageW(GetSafeHwnd(), IDC_HELP_TEXT, EM_SETLIMITTEXT, 0, 0);
    SetControlText(GetSafeHwnd(), IDC_HELP_TEXT, HelpTextOf(*m_indicator));
    // Focus on the button, so the text is not shown all selected.
    GotoDlgCtrl(CWnd::FromHandle(::GetDlgItem(GetSafeHwnd(), IDOK)));
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
    // first tab stop, the text box.
    return FALSE;
}

int OpenFormulaHelp(int number, CWnd* parent)
{
    // The shared pointer, also held by the dialog, keeps the indicator alive while the window is
    // open, even if the catalogue drops it meanwhile.
    const std::shared_ptr<const Indicator> indicator = ProcessCatalogue().FindIndicator(number);
    if (!indicator) return 0;
    CFormulaHelpDlg dialog(indicator, parent);
    return dialog.DoModal() == IDOK ? 1 : 0;
}

int RunHelpDialog(int number) { return OpenFormulaHelp(number, DialogOwner()); }

}  // namespace qrcalc::dialogs
