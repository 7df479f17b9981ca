#include "dialogs/ZRCloudDlg.h"

#include <chrono>

#include "app/CloudCalls.h"
#include "app/CloudForm.h"
#include "app/ZRCloudApp.h"
#include "dialogs/CloudDialogParts.h"
#include "dialogs/CloudTemplates.h"
#include "platform/codec.h"
#include "platform/gdiplus.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonConvert.h"
#include "service/MemberText.h"
#include "thread/CloudResult.h"

namespace zrcloud {

namespace {

namespace Interface = Veko::Interface;

constexpr const wchar_t* LoginSource = L"云服务登录框";
constexpr COLORREF White = RGB(255, 255, 255);
constexpr int LoginButtonFrames = 3;

std::wstring CloudErrorPrefix(int msgId)
{
    switch (msgId) {
    case 0: return L"云账号登录：";
    case 3: return L"获取图形验证码：";
    case 5: return L"登录交易账号：";
    case 10: return L"请求账号绑定信息：";
    default: return {};
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CZRCloudDlg, CDialogEx)
    ON_BN_CLICKED(IDC_CLOUD_LOGIN, OnLoginClicked)
    ON_BN_CLICKED(IDC_CLOUD_PICTURE, OnCaptchaClicked)
    ON_BN_CLICKED(IDC_CLOUD_REGISTER, OnRegisterClicked)
    ON_BN_CLICKED(IDC_CLOUD_FORGOT, OnForgotClicked)
    ON_BN_CLICKED(IDC_CLOUD_REMEMBER, OnRememberClicked)
    ON_BN_CLICKED(IDC_CLOUD_AUTO, OnAutoLoginClicked)
    ON_BN_CLICKED(IDC_CLOUD_CLOSE, OnCloseClicked)
    ON_EN_SETFOCUS(IDC_CLOUD_PHONE, OnPhoneFocus)
    ON_EN_KILLFOCUS(IDC_CLOUD_PHONE, OnPhoneBlur)
    ON_EN_SETFOCUS(IDC_CLOUD_PASSWORD, OnPasswordFocus)
    ON_EN_KILLFOCUS(IDC_CLOUD_PASSWORD, OnPasswordBlur)
    ON_EN_SETFOCUS(IDC_CLOUD_CAPTCHA, OnCaptchaFocus)
    ON_EN_KILLFOCUS(IDC_CLOUD_CAPTCHA, OnCaptchaBlur)
    ON_MESSAGE(WM_CLOUD_HTTP_RESULT, OnCloudResult)
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CZRCloudDlg::CZRCloudDlg(CWnd* parent) : CDialogEx(IDD_CLOUD_LOGIN, parent) { RegisterCloudTemplates(); }

CZRCloudDlg::~CZRCloudDlg()
{
    if (m_white) DeleteObject(m_white);
}

INT_PTR CZRCloudDlg::DoModal()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return CDialogEx::DoModal();
}

BOOL CZRCloudDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_white = CreateSolidBrush(White);
    m_phone.SubclassDlgItem(IDC_CLOUD_PHONE, this);
    m_password.SubclassDlgItem(IDC_CLOUD_PASSWORD, this);
    m_captcha.SubclassDlgItem(IDC_CLOUD_CAPTCHA, this);
    m_loginButton.SubclassDlgItem(IDC_CLOUD_LOGIN, this);
    m_registerButton.SubclassDlgItem(IDC_CLOUD_REGISTER, this);
    m_forgotButton.SubclassDlgItem(IDC_CLOUD_FORGOT, this);
    m_closeButton.SubclassDlgItem(IDC_CLOUD_CLOSE, this);
    m_pictureButton.SubclassDlgItem(IDC_CLOUD_PICTURE, this);
    m_remember.SubclassDlgItem(IDC_CLOUD_REMEMBER, this);
    m_autoLogin.SubclassDlgItem(IDC_CLOUD_AUTO, this);
    m_captchaLabel.SubclassDlgItem(IDC_CLOUD_CAPTCHA_LABEL, this);
    m_status.SubclassDlgItem(IDC_CLOUD_STATUS, this);
    ApplyTheme();
    SetWindowText(L"汀澜云登录");
    SetPlaceholders();
    CZRCloudApp::Instance().SetOpenLoginDlgWnd(m_hWnd);
    ResolveConfig();
    const auto cloud = Cloud();
    if (cloud) m_lastUser = cloud->GetLastLoginUser();
    m_certUrl = MemberText(m_config, L"CloudCertificationURL");
    m_brokerId = MemberText(m_config, L"CloudBrokerID");
    m_tradeUrl = MemberText(m_config, L"ConditionOrderURL");
    const std::wstring name = MemberText(m_lastUser, L"loginName");
    if (!name.empty()) {
        m_phone.SetSafeText(name.c_str(), 1);
        m_password.SetFocus();
    } else {
        m_loginButton.SetFocus();
    }
    if (cloud) {
        m_autoLogin.SetCheck(cloud->GetAutoLogin() ? BST_CHECKED : BST_UNCHECKED);
        m_remember.SetCheck(cloud->GetAddToHistory() ? BST_CHECKED : BST_UNCHECKED);
    }
    // The focus is set above.
    return FALSE;
}

void CZRCloudDlg::ApplyTheme()
{
    m_loginButton.SetBgImageInfo(GetSkinImage(L"交易登录界面", L"登录按钮"), LoginButtonFrames);
    m_closeButton.SetBgImageInfo(GetSkinImage(L"行情登录", L"行情登录界面关闭按钮"), LoginButtonFrames);
    m_background = GetSkinImage(L"云服务", L"云服务登录背景");
    for (CVkPassEditEx2* edit : { &m_phone, &m_password, &m_captcha }) edit->SetBGColor(White);
    for (CVkButton2* box : { &m_remember, &m_autoLogin }) {
        box->SetBkColor(White);
        box->SetTransparent(true);
    }
    m_loginButton.SetTextColor(White);
    COLORREF normal = RGB(0, 97, 253), hover = normal, pressed = normal;
    GetThemeColor(normal, L"通用无背景按钮文字常规颜色");
    GetThemeColor(hover, L"通用无背景按钮文字鼠标悬停颜色");
    GetThemeColor(pressed, L"通用无背景按钮文字鼠标按下颜色");
    for (CSkinButton2* link : { &m_registerButton, &m_forgotButton }) {
        link->SetBGColor(White);
        link->SetTextColor(normal, hover, pressed);
    }
    const double factorX = GetDpiScaleX();
    LOGFONTW font {};
    if (ScaledThemeFont(font, L"登录界面输入框字体", factorX) && m_editFont.CreateFontIndirect(&font)) {
        for (CVkPassEditEx2* edit : { &m_phone, &m_password, &m_captcha })
            edit->SendMessage(WM_SETFONT, static_cast<WPARAM>(m_editFont.GetSafeHandle().value), TRUE);
    }
    if (ScaledThemeFont(font, L"登录界面登录按钮文字字体", factorX)) m_loginButton.SetFont(font);
    if (ScaledThemeFont(font, L"登录界面选项文字字体", factorX)) {
        LOGFONTW underlined = font;
        underlined.lfUnderline = TRUE;
        for (CSkinButton2* link : { &m_registerButton, &m_forgotButton }) link->SetFont(font, underlined, underlined);
    }
    if (ScaledThemeFont(font, L"登录界面标题文字字体", GetDpiScaleY())) {
        if (m_titleFont) DeleteObject(m_titleFont);
        m_titleFont = MakeFont(font);
        if (m_titleFont)
            SendDlgItemMessage(IDC_CLOUD_TITLE, WM_SETFONT, static_cast<WPARAM>(m_titleFont.value), TRUE);
    }
}

void CZRCloudDlg::SetPlaceholders()
{
    const std::pair<CVkPassEditEx2*, const wchar_t*> edits[] = {
        { &m_password, PasswordPlaceholder }, { &m_phone, PhonePlaceholder }, { &m_captcha, CaptchaPlaceholder }
    };
    for (const auto& [edit, text] : edits) {
        edit->SetNotification(text);
        edit->SetSafeText(text, 1);
    }
    m_phone.EnableSpace(false);
}

void CZRCloudDlg::ResolveConfig()
{
    m_config = SeatGroupCloudConfig(m_seatGroup);
    const auto cloud = Cloud();
    if (!cloud) return;
    if (m_config.isNull()) m_config = cloud->GetLastCloudConfig();
    if (m_config.isNull()) m_config = cloud->GetCloudConfig();
    if (!m_config.isNull()) cloud->SetCloudConfig(m_config);
}

BOOL CZRCloudDlg::PreTranslateMessage(MSG* message)
{
    if ((message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN) && message->hwnd) {
        const HWND focus = ::GetFocus();
        if (message->wParam == VK_RETURN) {
            if (focus == m_phone.GetSafeHwnd()) {
                m_password.SetFocus();
                return TRUE;
            }
            if (focus == m_password.GetSafeHwnd()) {
                if (CaptchaShown()) m_captcha.SetFocus();
                else OnLogin();
                return TRUE;
            }
            if (focus == m_captcha.GetSafeHwnd()) {
                OnLogin();
                return TRUE;
            }
        } else if (message->wParam == VK_ESCAPE) {
            OnCancel();
            return TRUE;
        }
    }
    return CDialogEx::PreTranslateMessage(message);
}

bool CZRCloudDlg::CaptchaShown() const
{
    return m_captcha.GetSafeHwnd() && ::IsWindowVisible(m_captcha.GetSafeHwnd());
}

std::wstring CZRCloudDlg::StatusText() const
{
    if (!m_status.GetSafeHwnd()) return {};
    CString text;
    m_status.GetWindowText(text);
    return text.GetString();
}

// The line shows one line of the server's words: a longer text (the log keeps it whole) would
// only cost its wrapping at every paint.
void CZRCloudDlg::SetStatus(const std::wstring& text)
{
    m_status.SetWindowText(text.substr(0, StatusLineMax).c_str());
}

void CZRCloudDlg::EnableLinks(bool enable)
{
    for (CWnd* control : { static_cast<CWnd*>(&m_forgotButton), static_cast<CWnd*>(&m_registerButton),
                           static_cast<CWnd*>(&m_remember), static_cast<CWnd*>(&m_autoLogin) })
        control->EnableWindow(enable);
}

void CZRCloudDlg::OnLogin()
{
    if (m_busy) return;
    const std::wstring phone = SafeText(m_phone);
    if (phone.size() < 11) {
        MessageBoxW(m_hWnd, L"请输入正确的手机号码！", L"提示", MB_OK | MB_ICONINFORMATION);
        m_phone.SetFocus();
        return;
    }
    const std::wstring password = SafeText(m_password);
    if (password.empty() || password == PasswordPlaceholder) {
        MessageBoxW(m_hWnd, L"请输入正确的密码！", L"提示", MB_OK | MB_ICONINFORMATION);
        m_password.SetFocus();
        return;
    }
    CloudForm form(phone);
    form.Add("pwd", password).Tail(m_brokerId);
    if (CaptchaShown()) {
        const std::wstring captcha = SafeText(m_captcha);
        if (captcha.empty() || captcha == CaptchaPlaceholder) {
            MessageBoxW(m_hWnd, L"请输入正确的图形验证码！", L"提示", MB_OK | MB_ICONINFORMATION);
            m_captcha.SetFocus();
            return;
        }
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::system_clock::now().time_since_epoch());
        form.Add("verifyCode", captcha).Add("rand", m_picture.Id()).Add("tsp", std::to_wstring(now.count()));
    }
    EnableLinks(false);
    m_ticks = 0;
    m_loggedIn = false;
    m_busy = true;
    SetStatus(L"");
    QueueForm(m_certUrl + L"//login", form.Body(), m_hWnd, 0);
    LogSystem(L"云服务认证登录地址:" + m_certUrl, L"", LoginSource);
}

void CZRCloudDlg::RequestCaptcha() { QueueForm(m_certUrl + L"//getCode", {}, m_hWnd, 3); }

LRESULT CZRCloudDlg::OnCloudResult(WPARAM wParam, LPARAM lParam)
{
    const std::unique_ptr<Json::Value> record(reinterpret_cast<Json::Value*>(lParam));
    if (!record) return 0;
    const int msgId = static_cast<int>(wParam);
    EnableLinks(true);
    if (record->isObject() && record->isMember(L"Error")) {
        const std::wstring text = CloudErrorPrefix(msgId) + MemberText(*record, L"Error");
        if (msgId == 0) m_busy = false;
        MessageBoxW(m_hWnd, text.c_str(), L"错误", MB_OK | MB_ICONERROR);
        CZRCloudApp::LogHttpResponse(msgId, text);
        return 0;
    }
    const Json::Value content = ParseJsonText(MemberText(*record, L"MsgContent"));
    if (msgId == 3) OnCaptchaAnswer(content);
    else if (msgId == 0) OnLoginAnswer(content);
    return 0;
}

void CZRCloudDlg::OnCaptchaAnswer(const Json::Value& content) { m_picture.Take(content, m_pictureButton); }

void CZRCloudDlg::OnLoginAnswer(const Json::Value& content)
{
    Json::Value user = content.isObject() ? content[L"loginUser"] : Json::Value();
    const std::wstring flag = MemberText(user, L"returnFlag");
    if (flag != L"0") {
        // The refusal's words stand in "loginName".
        const std::wstring text = MemberText(user, L"loginName");
        SetStatus(text);
        CZRCloudApp::LogHttpResponse(0, text);
        m_loggedIn = false;
        m_busy = false;
        if (flag == L"-1000") {
            RequestCaptcha();
            ShowCaptchaRow();
        }
        return;
    }
    m_loggedIn = true;
    LogSystem(L"云服务登录成功", LoggedText(user), LoginSource);
    LogSystem(L"云交易服务登录地址：" + m_tradeUrl, L"", LoginSource);
    user[L"SeatGroup"] = m_seatGroup;
    if (const auto cloud = Cloud()) m_lastUser = cloud->SetLoginUser(user);
    SetStatus(L"云登录成功");
    m_ticks = 0;
    CZRCloudApp::Instance().SetOpenLoginDlgWnd(HWND());
    SetTimer(CloseTimer, CloseTimerPeriod, nullptr);
    PostJsonMsg(Interface::CloudLoggedInMsg, Json::Value());
}

void CZRCloudDlg::ShowCaptchaRow()
{
    if (m_captchaLabel.IsWindowVisible()) return;
    m_captchaLabel.ShowWindow(SW_SHOW);
    m_captcha.ShowWindow(SW_SHOW);
    m_pictureButton.ShowWindow(SW_SHOW);
    Invalidate();
}

void CZRCloudDlg::OnTimer(UINT_PTR id)
{
    if (id != CloseTimer) {
        Default();
        return;
    }
    if (m_ticks < 2) {
        ++m_ticks;
        return;
    }
    m_ticks = 0;
    KillTimer(CloseTimer);
    EndDialog(IDOK);
}

void CZRCloudDlg::LeaveFor(const wchar_t* instruction)
{
    CDialogEx::OnOK();
    RunInstruction(instruction, true);
}

void CZRCloudDlg::OnRegisterClicked() { LeaveFor(L"PopRegisterCloudDlg"); }

void CZRCloudDlg::OnForgotClicked() { LeaveFor(L"PopChangeCloudPwdDlg"); }

void CZRCloudDlg::OnRememberClicked()
{
    if (const auto cloud = Cloud()) cloud->SetAddToHistory(m_remember.GetCheck() == BST_CHECKED);
}

void CZRCloudDlg::OnAutoLoginClicked()
{
    if (const auto cloud = Cloud()) cloud->SetAutoLogin(m_autoLogin.GetCheck() == BST_CHECKED);
}

void CZRCloudDlg::OnCloseClicked() { SendMessage(WM_CLOSE, 0, 0); }

void CZRCloudDlg::OnPhoneFocus()
{
    if (ShowsPlaceholderOrNothing(m_phone, PhonePlaceholder)) m_phone.SetSafeText(L"", 1);
}

void CZRCloudDlg::OnPhoneBlur()
{
    if (SafeText(m_phone).empty()) m_phone.SetSafeText(PhonePlaceholder, 1);
}

void CZRCloudDlg::OnPasswordFocus()
{
    if (!ShowsPlaceholderOrNothing(m_password, PasswordPlaceholder)) return;
    m_password.SetPasswordChar(PasswordDot);
    m_password.ModifyStyleEx(0, WS_EX_TRANSPARENT);
    m_password.SetSafeText(L"", 1);
    m_password.ShowCapsLockTip();
}

void CZRCloudDlg::OnPasswordBlur()
{
    if (!SafeText(m_password).empty()) return;
    m_password.SetPasswordChar(0);
    m_password.ModifyStyleEx(WS_EX_TRANSPARENT, 0);
    m_password.SetSafeText(PasswordPlaceholder, 1);
}

void CZRCloudDlg::OnCaptchaFocus()
{
    if (!ShowsPlaceholderOrNothing(m_captcha, CaptchaPlaceholder)) return;
    m_captcha.ModifyStyleEx(0, WS_EX_TRANSPARENT);
    m_captcha.SetSafeText(L"", 1);
}

void CZRCloudDlg::OnCaptchaBlur()
{
    if (SafeText(m_captcha).empty()) m_captcha.SetSafeText(CaptchaPlaceholder, 1);
}

BOOL CZRCloudDlg::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    const HDC target = dc->GetSafeHdc();
    const HDC memory = CreateCompatibleDC(target);
    const HBITMAP bitmap = CreateCompatibleBitmap(target, client.Width(), client.Height());
    const HGDIOBJ old = SelectObject(memory, bitmap);
    Paint(memory, client);
    BitBlt(target, 0, 0, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return TRUE;
}

void CZRCloudDlg::Paint(HDC dc, const CRect& client)
{
    FillRect(dc, &client, m_white);
    if (m_background && m_background->GetLastStatus() == Gdiplus::Ok) {
        CRect area;
        if (CWnd* place = GetDlgItem(IDC_CLOUD_LEFT_AREA)) {
            place->GetWindowRect(&area);
            ScreenToClient(&area);
        }
        const int width = static_cast<int>(static_cast<double>(m_background->GetWidth()) * GetDpiScaleX());
        Gdiplus::Graphics graphics(dc);
        graphics.DrawImage(m_background, Gdiplus::Rect(area.left, area.top, width, client.Height()), 0, 0,
                           static_cast<int>(m_background->GetWidth()), static_cast<int>(m_background->GetHeight()),
                           Gdiplus::UnitPixel);
    }
    DrawEditLines(dc, *this, m_phone, { &m_phone, &m_password, &m_captcha });
}

// Painting is the erase's: the paint only begins (which erases) and ends.
void CZRCloudDlg::OnPaint() { CPaintDC dc(this); }

HBRUSH CZRCloudDlg::OnCtlColor(CDC* dc, CWnd* window, UINT type)
{
    // The labels stand on the dialog's white.
    if (type == CTLCOLOR_STATIC) {
        dc->SetBkColor(White);
        return m_white;
    }
    if (type != CTLCOLOR_EDIT || !window) return CDialogEx::OnCtlColor(dc, window, type);
    CString text;
    window->GetWindowText(text);
    const std::wstring shown = text.GetString();
    if (shown == PhonePlaceholder || shown == PasswordPlaceholder || shown == CaptchaPlaceholder)
        dc->SetTextColor(PlaceholderGrey);
    dc->SetBkColor(White);
    return m_white;
}

void CZRCloudDlg::OnLButtonDown(UINT, CPoint point)
{
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void CZRCloudDlg::OnKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_RETURN) return;
    Default();
}

void CZRCloudDlg::OnDestroy()
{
    KillTimer(CloseTimer);
    m_picture.Release(m_pictureButton);
    if (m_titleFont) DeleteObject(m_titleFont);
    m_titleFont = HFONT();
    CZRCloudApp::Instance().SetOpenLoginDlgWnd(HWND());
    Default();
}

}  // namespace zrcloud
