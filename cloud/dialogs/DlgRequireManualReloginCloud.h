// CDlgRequireManualReloginCloud: the notice that the cloud authentication expired. "登录云账号"
// ends it, logs the cloud user out (keeping the message session, leaving the private channel)
// and opens the cloud login at once. UI thread only.
#pragma once

#include "controls/CustomCaptionDlg.h"
#include "controls/SkinButton2.h"

namespace zrcloud {

class CDlgRequireManualReloginCloud : public CCustomCaptionDlg {
public:
    explicit CDlgRequireManualReloginCloud(CWnd* parent = nullptr);
    ~CDlgRequireManualReloginCloud() override;

    INT_PTR DoModal() override;
    LRESULT OnThemeChanged(UINT, LPARAM) override;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnReloginClicked();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CSkinButton2 m_button;
    HFONT m_font {};
};

}  // namespace zrcloud
