// The parameter dialog: one row per visible parameter of an indicator with its range, "恢复缺省"
// and "所有周期相同". With the box on, OK stores each value for every period and drops the
// parameter's values of single period codes; off, it stores them for the dialog's period code.
#pragma once

#include <memory>
#include <vector>

#include "platform/afx/afxwin.h"

namespace qrcalc {
struct Indicator;
}

namespace qrcalc::dialogs {

class CFormulaParamDlg : public CDialog {
public:
    CFormulaParamDlg(std::shared_ptr<const Indicator> indicator, unsigned short periodCode, CWnd* parent);
    ~CFormulaParamDlg() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void RestoreDefaults();

    std::shared_ptr<const Indicator> m_indicator;
    unsigned short m_periodCode;
    std::vector<int> m_rows;  // the parameter of each row
    std::unique_ptr<platform::DialogTemplate> m_template;
};

}  // namespace qrcalc::dialogs
