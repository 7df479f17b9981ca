#include "dialogs/SettingPasswordDlg.h"

#include "dialogs/CloudTemplates.h"
#include "service/MemberText.h"

namespace zrcloud {

BEGIN_MESSAGE_MAP(CSettingPasswordDlg, CCloudCodeDlg)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSettingPasswordDlg::CSettingPasswordDlg(CWnd* parent) : CCloudCodeDlg(IDD_CLOUD_PASSWORD, parent) {}

BOOL CSettingPasswordDlg::OnInitDialog()
{
    SetWindowText(L" 设置密码");
    return CCloudCodeDlg::OnInitDialog();
}

// The erase draws the same picture as the paint, so that nothing flashes between them.
BOOL CSettingPasswordDlg::OnEraseBkgnd(CDC* dc)
{
    PaintMem();
    if (const HDC surface = SurfaceDC())
        ::BitBlt(dc->GetSafeHdc(), 0, 0, m_rcClient.right - m_rcClient.left, m_rcClient.bottom - m_rcClient.top, surface, 0,
                 0, SRCCOPY);
    return TRUE;
}

std::wstring CSettingPasswordDlg::ErrorPrefix(int msgId) const
{
    switch (msgId) {
    case 2: return L"修改密码：";
    case 3: return L"获取图形验证码：";
    default: return {};
    }
}

void CSettingPasswordDlg::OnSubmitAnswer(const Json::Value& content)
{
    const Json::Value user = content.isObject() ? content[L"loginUser"] : Json::Value();
    m_reset = MemberText(user, L"returnFlag") == L"0";
    ShowOutcome(m_reset, L"密码重置成功", MemberText(user, L"loginName"));
}

}  // namespace zrcloud
