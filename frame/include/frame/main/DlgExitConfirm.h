// CDlgExitConfirm (template 9008, "退出确认"): asks whether to leave the program. The choice is
// 1 for "退出" (ends with IDOK), 4 for "重新登录" and 2 for "取消", Esc and the close box (both
// end with IDCANCEL). The exit instruction runs it modally and reads the choice.
//
// User-interface thread only.
#pragma once

#include "platform/afx/afxdlgs.h"

class CDlgExitConfirm : public CDialogEx {
public:
    static constexpr UINT TemplateId = 9008;
    static constexpr int ChoiceExit = 1;
    static constexpr int ChoiceCancel = 2;
    static constexpr int ChoiceRelogin = 4;
    enum ControlId : int { IdRelogin = 4, IdIcon = 2008 };

    explicit CDlgExitConfirm(CWnd* parent = nullptr);
    ~CDlgExitConfirm() override;

    int GetChoice() const { return m_nChoice; }

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnRelogin();
    DECLARE_MESSAGE_MAP()

private:
    int m_nChoice { ChoiceExit };
};

// Template 9008, pointed at by the dialog.
const platform::DialogTemplate* ExitConfirmTemplate();
