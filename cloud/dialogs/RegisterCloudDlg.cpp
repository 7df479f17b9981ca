#include "dialogs/RegisterCloudDlg.h"

#include <cwctype>

#include "dialogs/CloudTemplates.h"
#include "platform/process.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "service/MemberText.h"

namespace zrcloud {

namespace {

std::wstring Lowered(std::wstring text)
{
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

}  // namespace

bool IsWebAddress(const std::wstring& address)
{
    const std::wstring lowered = Lowered(address);
    for (const std::wstring scheme : { L"http://", L"https://" })
        if (lowered.rfind(scheme, 0) == 0 && lowered.size() > scheme.size()) return true;
    return false;
}

BEGIN_MESSAGE_MAP(CRegisterCloudDlg, CCloudCodeDlg)
    ON_BN_CLICKED(IDC_REGISTER_AGREE, OnAgreeClicked)
    ON_BN_CLICKED(IDC_REGISTER_TERMS, OnTermsClicked)
END_MESSAGE_MAP()

CRegisterCloudDlg::CRegisterCloudDlg(CWnd* parent) : CCloudCodeDlg(IDD_CLOUD_REGISTER, parent) {}

BOOL CRegisterCloudDlg::OnInitDialog()
{
    m_agree.SubclassDlgItem(IDC_REGISTER_AGREE, this);
    m_termsLink.SubclassDlgItem(IDC_REGISTER_TERMS, this);
    SetWindowText(L" 汀澜云注册");
    if (!CCloudCodeDlg::OnInitDialog()) return FALSE;
    if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">()) {
        const Json::Value terms = options->GetQuoteOption(L"云服务注册条款地址");
        if (terms.isString()) m_terms = terms.asString();
    }
    m_submit.EnableWindow(m_agree.GetCheck() == BST_CHECKED);
    return TRUE;
}

LRESULT CRegisterCloudDlg::OnThemeChanged(UINT message, LPARAM lParam)
{
    CCloudCodeDlg::OnThemeChanged(message, lParam);
    SetLinkLook(m_termsLink);
    m_agree.SetTransparent(true);
    m_agree.SetTextColor(TextColour());
    LOGFONTW font {};
    if (ScaledThemeFont(font, L"登录界面选项文字字体", GetDpiScaleX())) m_agree.SetTextFont(font);
    return 1;
}

void CRegisterCloudDlg::OnAgreeClicked() { m_submit.EnableWindow(m_agree.GetCheck() == BST_CHECKED); }

// The address comes from the options: only a web address goes to the opener, as one argument.
void CRegisterCloudDlg::OnTermsClicked()
{
    if (IsWebAddress(m_terms)) platform::OpenDocument(m_terms);
}

std::wstring CRegisterCloudDlg::ErrorPrefix(int msgId) const
{
    switch (msgId) {
    case 1: return L"云账号注册：";
    case 3: return L"获取图形验证码：";
    case 4: return L"获取校验码：";
    default: return {};
    }
}

void CRegisterCloudDlg::OnSubmitAnswer(const Json::Value& content)
{
    m_registered = m_alreadyRegistered = false;
    const Json::Value answer = content.isObject() ? content[L"checkOTP"] : Json::Value();
    std::wstring text;
    if (!answer.isNull()) {
        const std::wstring flag = MemberText(answer, L"returnFlag");
        if (flag == L"0") {
            m_registered = true;
        } else {
            text = MemberText(answer, L"userId");
            m_alreadyRegistered = flag == L"5";
        }
    }
    const bool done = m_registered || m_alreadyRegistered;
    const std::wstring shown = !text.empty() ? text : m_alreadyRegistered ? L"该手机号已注册" : L"手机号注册成功";
    ShowOutcome(done, shown, text);
    StopCountdown(0);
}

}  // namespace zrcloud
