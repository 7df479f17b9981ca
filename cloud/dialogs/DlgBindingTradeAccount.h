// CDlgBindingTradeAccount: the prompt whether the fund account should be bound to the cloud
// account for cloud condition and stop orders. Its two buttons are made with its window;
// "取消" closes it, "确定" does nothing (binding is the account manager's). UI thread only.
#pragma once

#include "controls/CustomCaptionDlg.h"
#include "controls/SkinButton2.h"

namespace zrcloud {

class CDlgBindingTradeAccount : public CCustomCaptionDlg {
public:
    static constexpr const wchar_t* Question = L"是否绑定资金账号使用云条件单、云止损止盈单？";

    explicit CDlgBindingTradeAccount(CWnd* parent = nullptr);

    INT_PTR DoModal() override;
    LRESULT OnThemeChanged(UINT, LPARAM) override;
    void PaintMem() override;

    CSkinButton2& OkButton() { return m_ok; }
    CSkinButton2& CancelButton() { return m_cancel; }

protected:
    BOOL OnInitDialog() override;
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnOkClicked() {}
    afx_msg void OnCancelClicked() { OnCancel(); }
    DECLARE_MESSAGE_MAP()

private:
    CSkinButton2 m_ok;
    CSkinButton2 m_cancel;
};

}  // namespace zrcloud
