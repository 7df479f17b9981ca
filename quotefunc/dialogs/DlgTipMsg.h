// CDlgTipMsg ("澄远提示", template 4012): the modeless prompt of the quote report for blocks
// of Hong Kong derivatives, with "不再提示" to turn it off for good. Created once per report
// and shown again on later occasions; OK hides it.
//
// User-interface thread only.
#pragma once

#include <string>

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"

namespace zrfunc {

class CDlgTipMsg : public CDialogEx {
public:
    static constexpr UINT TemplateId = 4012;
    enum ControlId : int { IdText = 4033, IdNoPrompt = 4035 };

    CDlgTipMsg();
    ~CDlgTipMsg() override;

    BOOL OnInitDialog() override;

    CButton m_chkNoPrompt;
    CStatic m_stcText;
    // Set by the owner before the window is created.
    std::wstring m_strText;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
};

}  // namespace zrfunc
