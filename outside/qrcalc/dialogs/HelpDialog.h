// The usage help of an indicator, read-only: its title, each visible parameter with its default
// and range, and the help text of its file.
#pragma once

#include <memory>
#include <string>

#include "platform/afx/afxwin.h"

namespace qrcalc {
struct Indicator;
}

namespace qrcalc::dialogs {

// The text the dialog shows.
std::wstring HelpTextOf(const Indicator& indicator);

class CFormulaHelpDlg : public CDialog {
public:
    CFormulaHelpDlg(std::shared_ptr<const Indicator> indicator, CWnd* parent);
    ~CFormulaHelpDlg() override;

protected:
    BOOL OnInitDialog() override;

private:
    std::shared_ptr<const Indicator> m_indicator;
    std::unique_ptr<platform::DialogTemplate> m_template;
};

int OpenFormulaHelp(int number, CWnd* parent);

}  // namespace qrcalc::dialogs
