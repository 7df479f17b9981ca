#include "dialogs/DlgRequireManualReloginCloud.h"

#include "app/CloudCalls.h"
#include "dialogs/CloudDialogParts.h"
#include "dialogs/CloudTemplates.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"

namespace zrcloud {

namespace {

constexpr COLORREF LinkBlue = RGB(0, 97, 253);
constexpr COLORREF ButtonBorder = RGB(166, 166, 166);

}  // namespace

BEGIN_MESSAGE_MAP(CDlgRequireManualReloginCloud, CCustomCaptionDlg)
    ON_BN_CLICKED(IDC_RELOGIN_BUTTON, OnReloginClicked)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgRequireManualReloginCloud::CDlgRequireManualReloginCloud(CWnd* parent)
    : CCustomCaptionDlg(IDD_MANUAL_RELOGIN, parent)
{
    RegisterCloudTemplates();
}

CDlgRequireManualReloginCloud::~CDlgRequireManualReloginCloud()
{
    if (m_font) DeleteObject(m_font);
}

INT_PTR CDlgRequireManualReloginCloud::DoModal()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return CCustomCaptionDlg::DoModal();
}

BOOL CDlgRequireManualReloginCloud::OnInitDialog()
{
    m_button.SubclassDlgItem(IDC_RELOGIN_BUTTON, this);
    CCustomCaptionDlg::OnInitDialog();
    SetWindowText(L"提示");
    return TRUE;
}

LRESULT CDlgRequireManualReloginCloud::OnThemeChanged(UINT message, LPARAM lParam)
{
    CCustomCaptionDlg::OnThemeChanged(message, lParam);
    m_button.SetTextColor(LinkBlue);
    m_button.SetBorderColor(ButtonBorder, ButtonBorder, ButtonBorder);
    LOGFONTW font {};
    if (!GetThemeFont(font, L"登录界面静态文本字体")) return 1;
    font.lfHeight = static_cast<LONG>(static_cast<double>(font.lfHeight) * GetDpiScaleY());
    m_button.SetFont(font);
    if (m_font) DeleteObject(m_font);
    m_font = MakeFont(font);
    if (!m_font || !m_hWnd) return 1;
    SendMessage(WM_SETFONT, static_cast<WPARAM>(m_font.value), TRUE);
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(m_font.value), TRUE);
    return 1;
}

void CDlgRequireManualReloginCloud::OnReloginClicked()
{
    OnOK();
    if (const auto cloud = Cloud()) {
        Json::Value options(Json::objectValue);
        options[L"DestroyMsgSession"] = false;
        options[L"UnsubscribePrivateMsg"] = true;
        cloud->Logout(options);
    }
    RunInstruction(L"PopZRCloudDlg", false);
}

void CDlgRequireManualReloginCloud::OnDestroy()
{
    CCustomCaptionDlg::OnDestroy();
    if (m_font) DeleteObject(m_font);
    m_font = HFONT();
}

}  // namespace zrcloud
