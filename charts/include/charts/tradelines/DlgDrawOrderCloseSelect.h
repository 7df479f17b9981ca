// CDlgDrawOrderCloseSelect (template 5005): asks which side a draw-line close or reverse acts
// on when the contract holds long and short positions. The caller sets the caption and the two
// button texts before running it modally; the left button chooses 1, the right one 0, and both
// end it with OK. Closed any other way it ends without OK and `m_choice` stays -1.
// User-interface thread only.
#pragma once

#include <string>

#include "controls/VkImageButton.h"
#include "platform/afx/afxdlgs.h"

class CDlgDrawOrderCloseSelect : public CDialogEx {
public:
    static constexpr UINT TemplateId = 5005;
    static constexpr int IdLeft = 5004;
    static constexpr int IdRight = 5014;

    explicit CDlgDrawOrderCloseSelect(CWnd* parent = nullptr);

    std::wstring m_caption;
    std::wstring m_leftText;
    std::wstring m_rightText;
    CVkImageButton m_btnLeft;
    CVkImageButton m_btnRight;
    int m_choice { -1 };

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    // Return alone chooses nothing.
    void OnOK() override {}
    afx_msg void OnLeft();
    afx_msg void OnRight();
    DECLARE_MESSAGE_MAP()
};
