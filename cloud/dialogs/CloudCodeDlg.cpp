/*
 * Runs the phone, picture code, SMS code and password form as a series of queued requests and
 * posted answers. OnInitDialog reads the certification address and asks for the first picture;
 * RequestSms and Submit check their fields, then queue a form under this window's handle and a
 * message id. OnCloudResult tells the answers apart by that id and hands the submit's one to the
 * derived class. An edit holds its hint as real text, so a field is compared with its hint before
 * its text counts as input. The focus handlers swap hint and input, while SmsTimer and m_countdown
 * keep the SMS button locked after a request.
 */
#include "dialogs/CloudCodeDlg.h"

#include "app/CloudCalls.h"
#include "app/CloudForm.h"
#include "app/ZRCloudApp.h"
#include "dialogs/CloudTemplates.h"
#include "platform/format.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonConvert.h"
#include "service/MemberText.h"
#include "thread/CloudResult.h"

namespace zrcloud {

namespace {

constexpr COLORREF LinkColour = RGB(0, 97, 253);
constexpr COLORREF NoteRed = RGB(255, 0, 0);
constexpr int SubmitFrames = 3;
constexpr const wchar_t* CodePhonePlaceholder = L"请输入您的手机号码";
constexpr const wchar_t* CodeCaptchaPlaceholder = L"请输入图形验证码";

void Prompt(HWND owner, const wchar_t* text) { MessageBoxW(owner, text, L"提示", MB_OK | MB_ICONINFORMATION); }

}  // namespace

// The two range entries send the focus changes of the ids from IDC_CODE_PHONE to
// IDC_CODE_PASSWORD_AGAIN to one pair of handlers, so the ids of the five edits must stay inside
// that range. The handlers find the edit again through EditOf.
BEGIN_MESSAGE_MAP(CCloudCodeDlg, CCustomCaptionDlg)
    ON_BN_CLICKED(IDC_CODE_PICTURE, OnPictureClicked)
    ON_BN_CLICKED(IDC_CODE_SMS_BUTTON, OnSmsClicked)
    ON_BN_CLICKED(IDC_CODE_BACK, OnBackClicked)
    ON_CONTROL_RANGE(EN_SETFOCUS, IDC_CODE_PHONE, IDC_CODE_PASSWORD_AGAIN, OnEditFocus)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_CODE_PHONE, IDC_CODE_PASSWORD_AGAIN, OnEditBlur)
    ON_MESSAGE(WM_CLOUD_HTTP_RESULT, OnCloudResult)
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CCloudCodeDlg::CCloudCodeDlg(UINT templateId, CWnd* parent) : CCustomCaptionDlg(templateId, parent)
{
    RegisterCloudTemplates();
}

CCloudCodeDlg::~CCloudCodeDlg() = default;

INT_PTR CCloudCodeDlg::DoModal()
{
    // MFC looks up resources through the current module state, so this module's state is made
    // current for the whole modal loop; the macro puts the former one back on return.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return CCustomCaptionDlg::DoModal();
}

BOOL CCloudCodeDlg::OnInitDialog()
{
    // The controls are attached before the base class initialises, so they already have windows if
    // that step reaches OnThemeChanged, which skips the edits while m_phone has none.
    m_phone.SubclassDlgItem(IDC_CODE_PHONE, this);
    m_captcha.SubclassDlgItem(IDC_CODE_CAPTCHA, this);
    m_sms.SubclassDlgItem(IDC_CODE_SMS, this);
    m_password.SubclassDlgItem(IDC_CODE_PASSWORD, this);
    m_again.SubclassDlgItem(IDC_CODE_PASSWORD_AGAIN, this);
    m_submit.SubclassDlgItem(IDC_CODE_SUBMIT, this);
    m_pictureButton.SubclassDlgItem(IDC_CODE_PICTURE, this);
    m_smsButton.SubclassDlgItem(IDC_CODE_SMS_BUTTON, this);
    m_back.SubclassDlgItem(IDC_CODE_BACK, this);
    m_status.SubclassDlgItem(IDC_CODE_STATUS, this);
    m_success.SubclassDlgItem(IDC_CODE_SUCCESS, this);
    CCustomCaptionDlg::OnInitDialog();
    m_phone.EnableSpace(false);
    std::wstring seatGroup;
    Json::Value cfg = SeatGroupCloudConfig(seatGroup);
    const auto cloud = Cloud();
    // Without the cloud service the dialog still opens, but with no certification address and
    // without asking for a picture.
    if (!cloud) return FALSE;
    if (cfg.isNull()) cfg = cloud->GetLastCloudConfig();
    if (cfg.isNull()) cfg = cloud->GetCloudConfig();
    m_certUrl = MemberText(cfg, L"CloudCertificationURL");
    m_brokerId = MemberText(cfg, L"CloudBrokerID");
    // Has to come after m_certUrl is read, because RequestCaptcha builds its address from it.
    RequestCaptcha();
    return TRUE;
}

void CCloudCodeDlg::SetLinkLook(CSkinButton2& link)
{
    link.SetTextColor(LinkColour);
    LOGFONTW font {};
    // Without the theme entry the link gets its colour but keeps the font it had.
    if (!ScaledThemeFont(font, L"登录界面选项文字字体", GetDpiScaleX())) return;
    LOGFONTW underlined = font;
    underlined.lfUnderline = TRUE;
    // The first of the three fonts is plain and the other two are underlined.
    link.SetFont(font, underlined, underlined);
}

LRESULT CCloudCodeDlg::OnThemeChanged(UINT message, LPARAM lParam)
{
    CCustomCaptionDlg::OnThemeChanged(message, lParam);
    const double factorX = GetDpiScaleX();
    m_submit.SetBgImageInfo(GetSkinImage(L"交易登录界面", L"登录按钮"), SubmitFrames);
    LOGFONTW font {};
    if (ScaledThemeFont(font, L"登录界面登录按钮文字字体", factorX)) m_submit.SetFont(font);
    if (m_submit.GetSafeHwnd()) m_submit.SetWindowText(L"确定");
    m_submit.SetTextColor(RGB(255, 255, 255));
    SetLinkLook(m_smsButton);
    SetLinkLook(m_back);
    // The back link belongs to a successful outcome, so it stays hidden until ShowOutcome reveals
    // it.
    if (m_back.GetSafeHwnd()) m_back.ShowWindow(SW_HIDE);
    GetThemeColor(m_textColour, L"主框架弹出式窗口标题栏文字颜色");
    // Without edit windows there is nothing to send a font or text to, so the handler ends once
    // the buttons and the text colour are set.
    if (!m_phone.GetSafeHwnd()) return 1;
    // A CFont holds one handle at a time, so the old font has to go before CreateFontIndirect can
    // attach the new one.
    m_editFont.DeleteObject();
    const bool hasFont = ScaledThemeFont(font, L"登录界面输入框字体", factorX) && m_editFont.CreateFontIndirect(&font);
    for (const UINT id : { IDC_CODE_PHONE, IDC_CODE_CAPTCHA, IDC_CODE_SMS, IDC_CODE_PASSWORD, IDC_CODE_PASSWORD_AGAIN }) {
        CVkPassEditEx2* edit = EditOf(id);
        if (hasFont) edit->SendMessage(WM_SETFONT, static_cast<WPARAM>(m_editFont.GetSafeHandle().value), TRUE);
        edit->SetNotification(PlaceholderOf(id));
        edit->SetSafeText(PlaceholderOf(id), 1);
        edit->SetBGColor(RGB(255, 255, 255));
        edit->SetBGColor(m_clrBackground);
        edit->SetTextColor(RGB(255, 255, 255));
        edit->SetTextColor(m_textColour);
    }
    return 1;
}

// Maps a control id to its edit, and gives null for an id outside the five. OnEditFocus and
// OnEditBlur test for that null; the loop in OnThemeChanged passes just the five known ids and
// does not.
CVkPassEditEx2* CCloudCodeDlg::EditOf(UINT id)
{
    switch (id) {
    case IDC_CODE_PHONE: return &m_phone;
    case IDC_CODE_CAPTCHA: return &m_captcha;
    case IDC_CODE_SMS: return &m_sms;
    case IDC_CODE_PASSWORD: return &m_password;
    case IDC_CODE_PASSWORD_AGAIN: return &m_again;
    default: return nullptr;
    }
}

const wchar_t* CCloudCodeDlg::PlaceholderOf(UINT id)
{
    switch (id) {
    case IDC_CODE_PHONE: return CodePhonePlaceholder;
    case IDC_CODE_CAPTCHA: return CodeCaptchaPlaceholder;
    case IDC_CODE_SMS: return SmsPlaceholder;
    case IDC_CODE_PASSWORD: return NewPasswordPlaceholder;
    case IDC_CODE_PASSWORD_AGAIN: return AgainPlaceholder;
    default: return L"";
    }
}

bool CCloudCodeDlg::IsPassword(UINT id) { return id == IDC_CODE_PASSWORD || id == IDC_CODE_PASSWORD_AGAIN; }

void CCloudCodeDlg::OnEditFocus(UINT id)
{
    // Going back to an edit clears away the outcome of the last attempt, both the status line and
    // the success text with its link.
    for (CWnd* hidden : { static_cast<CWnd*>(&m_status), static_cast<CWnd*>(&m_success), static_cast<CWnd*>(&m_back) })
        if (hidden->GetSafeHwnd()) hidden->ShowWindow(SW_HIDE);
    CVkPassEditEx2* edit = EditOf(id);
    // Text the user has typed is left alone; the steps below run just for an edit that is empty or
    // still shows its hint.
    if (!edit || !ShowsPlaceholderOrNothing(*edit, PlaceholderOf(id))) return;
    // A password edit shows its hint in readable letters, so the masking character is switched on
    // here, before the user can type.
    if (IsPassword(id)) {
        edit->SetPasswordChar(PasswordDot);
        edit->ModifyStyleEx(0, WS_EX_TRANSPARENT);
        edit->ShowCapsLockTip();
    }
    edit->SetSafeText(L"", 1);
}

void CCloudCodeDlg::OnEditBlur(UINT id)
{
    CVkPassEditEx2* edit = EditOf(id);
    // An edit left with text in it keeps that text and, for a password, its mask.
    if (!edit || !SafeText(*edit).empty()) return;
    // The mask is taken off before the hint goes in; otherwise the hint would show as a row of
    // dots.
    if (IsPassword(id)) {
        edit->SetPasswordChar(0);
        edit->ModifyStyleEx(WS_EX_TRANSPARENT, 0);
    }
    edit->SetSafeText(PlaceholderOf(id), 1);
}

// Handles Escape and Enter before the dialog's own key processing sees them. Enter moves the focus
// one edit down the chain, for example from m_phone to m_captcha, and submits from the last one,
// m_again. Other keys go to the base class.
BOOL CCloudCodeDlg::PreTranslateMessage(MSG* message)
{
    if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)
        return CCustomCaptionDlg::PreTranslateMessage(message);
    if (message->wParam == VK_ESCAPE) {
        OnCancel();
        return TRUE;
    }
    if (message->wParam != VK_RETURN) return CCustomCaptionDlg::PreTranslateMessage(message);
    const HWND focus = ::GetFocus();
    CVkPassEditEx2* chain[] = { &m_phone, &m_captcha, &m_sms, &m_password, &m_again };
    for (std::size_t i = 0; i < std::size(chain); ++i) {
        if (focus != chain[i]->GetSafeHwnd()) continue;
        if (i + 1 < std::size(chain)) chain[i + 1]->SetFocus();
        else Submit();
        break;
    }
    // Enter anywhere else is swallowed.
    return TRUE;
}

// Sends an empty form under id 3. The answer reaches CaptchaPicture::Take through OnCloudResult,
// and the old picture and its id stay in use until a new picture decodes.
void CCloudCodeDlg::RequestCaptcha() { QueueForm(m_certUrl + L"//getCode", {}, m_hWnd, 3); }

void CCloudCodeDlg::RequestSms()
{
    const std::wstring phone = SafeText(m_phone);
    // The hint has nine characters, so the length test alone already refuses it; the numeric test
    // then refuses eleven characters that are not a number.
    if (phone.size() != 11 || phone == CodePhonePlaceholder || !CZRCloudApp::IsNumericText(phone)) {
        Prompt(m_hWnd, L"请输入正确的手机号码！");
        return;
    }
    const std::wstring captcha = SafeText(m_captcha);
    if (captcha.empty() || captcha == CodeCaptchaPlaceholder) {
        Prompt(m_hWnd, L"请输入正确的图形验证码！");
        return;
    }
    CloudForm form(phone);
    // The typed digits belong to one particular picture, so the id of the picture now shown goes
    // along with them.
    form.Add("code", captcha).Add("codeId", m_picture.Id()).Tail(m_brokerId);
    QueueForm(m_certUrl + L"//registerByCode", form.Body(), m_hWnd, 4);
    // The countdown starts as soon as the form is queued, without waiting for the answer. An
    // answer whose returnFlag is not "0" ends it early in OnCloudResult.
    SetTimer(SmsTimer, SmsTimerPeriod, nullptr);
    m_countdown = SmsWait;
    m_smsButton.EnableWindow(FALSE);
}

void CCloudCodeDlg::OnTimer(UINT_PTR id)
{
    if (id != SmsTimer) {
        Default();
        return;
    }
    // With SmsWait at 30, the first tick shows "29s" and the 29th shows "1s"; the 30th finds
    // m_countdown at 1 and gives the button back.
    if (m_countdown > 1) {
        --m_countdown;
        m_smsButton.SetWindowText(platform::FormatW(L"%ds", m_countdown).c_str());
    } else {
        StopCountdown(SmsWait);
    }
    m_smsButton.Invalidate();
}

// Also called when the server refuses the SMS request, so the button can be used again at once.
// Killing a timer that no longer runs does no harm.
void CCloudCodeDlg::StopCountdown(int value)
{
    KillTimer(SmsTimer);
    m_countdown = value;
    m_smsButton.SetWindowText(SmsButtonText);
    m_smsButton.EnableWindow(TRUE);
}

// Checks the fields from top to bottom. The first one that fails shows its prompt, takes the focus
// and ends the attempt, so nothing is queued until they have passed.
void CCloudCodeDlg::Submit()
{
    const std::wstring phone = SafeText(m_phone);
    if (phone.size() < 11 || phone == CodePhonePlaceholder) {
        Prompt(m_hWnd, L"请输入正确的手机号码！");
        m_phone.SetFocus();
        return;
    }
    // The picture digits must be filled in here although this form does not send them; they travel
    // with the SMS request.
    const std::wstring captcha = SafeText(m_captcha);
    if (captcha.empty() || captcha == CodeCaptchaPlaceholder) {
        Prompt(m_hWnd, L"请输入图形验证码！");
        m_captcha.SetFocus();
        return;
    }
    const std::wstring sms = SafeText(m_sms);
    if (sms.empty() || sms == SmsPlaceholder) {
        Prompt(m_hWnd, L"请输入正确的短信验证码！");
        m_sms.SetFocus();
        return;
    }
    const std::wstring password = SafeText(m_password);
    if (password.empty() || password == NewPasswordPlaceholder) {
        Prompt(m_hWnd, L"请输入登录密码！");
        m_password.SetFocus();
        return;
    }
    // Comparing the two entries also catches a second edit that still shows its hint. The extra
    // test covers a password typed exactly like that hint, which would otherwise match the
    // untouched second edit.
    if (SafeText(m_again) != password || password == AgainPlaceholder) {
        Prompt(m_hWnd, L"两次输入的密码不一致，请重新输入！");
        m_again.SetFocus();
        return;
    }
    CloudForm form(phone);
    form.Add("pwd", password).Add("OTP", sms).Tail(m_brokerId);
    // The derived dialog's SubmitId comes back with the answer and selects OnSubmitAnswer in
    // OnCloudResult.
    QueueForm(m_certUrl + SubmitPath(), form.Body(), m_hWnd, SubmitId());
}

LRESULT CCloudCodeDlg::OnCloudResult(WPARAM wParam, LPARAM lParam)
{
    // The message hands over ownership of the record, so it is freed on each way out. The sender
    // must have allocated it with new and must not touch it after posting.
    const std::unique_ptr<Json::Value> record(reinterpret_cast<Json::Value*>(lParam));
    if (!record) return 0;
    const int msgId = static_cast<int>(wParam);
    if (record->isObject() && record->isMember(L"Error")) {
        const std::wstring text = ErrorPrefix(msgId) + MemberText(*record, L"Error");
        MessageBoxW(m_hWnd, text.c_str(), L"错误", MB_OK | MB_ICONERROR);
        CZRCloudApp::LogHttpResponse(msgId, text);
        return 0;
    }
    const Json::Value content = ParseJsonText(MemberText(*record, L"MsgContent"));
    // Ids 3 and 4 are tested first, so a derived dialog's SubmitId has to differ from both or its
    // answer never reaches OnSubmitAnswer.
    if (msgId == 3) {
        m_picture.Take(content, m_pictureButton);
    } else if (msgId == 4) {
        // A reply that is not a JSON object is replaced by a null value, since members may be
        // looked up by name just in an object.
        const Json::Value user = content.isObject() ? content[L"loginUser"] : Json::Value();
        if (MemberText(user, L"returnFlag") != L"0") {
            StopCountdown(SmsWait);
            // On a refusal the text for the status line is read from the loginName member.
            ShowOutcome(false, L"", MemberText(user, L"loginName"));
        }
    } else if (msgId == SubmitId()) {
        OnSubmitAnswer(content);
    }
    return 0;
}

// Just the text that belongs to the outcome is written; the other argument is ignored. The status
// line and the success text with its link are never left visible together.
void CCloudCodeDlg::ShowOutcome(bool success, const std::wstring& successText, const std::wstring& status)
{
    if (success) m_success.SetWindowText(successText.c_str());
    else m_status.SetWindowText(status.c_str());
    m_success.ShowWindow(success ? SW_SHOW : SW_HIDE);
    m_back.ShowWindow(success ? SW_SHOW : SW_HIDE);
    m_status.ShowWindow(success ? SW_HIDE : SW_SHOW);
}

void CCloudCodeDlg::OnBackClicked()
{
    // Calls the base class directly, because this class overrides OnOK to submit the form.
    CCustomCaptionDlg::OnOK();
    RunInstruction(L"PopZRCloudDlg", true);
}

std::wstring CCloudCodeDlg::ItemText(int id) const
{
    CString text;
    if (CWnd* item = GetDlgItem(id)) item->GetWindowText(text);
    return text.GetString();
}

bool CCloudCodeDlg::ItemShown(int id) const
{
    CWnd* item = GetDlgItem(id);
    // IsWindowVisible also looks at the parents, so this is false for a shown control while the
    // dialog itself is hidden.
    return item && item->IsWindowVisible();
}

void CCloudCodeDlg::PaintMem()
{
    CCustomCaptionDlg::PaintMem();
    // Drawn after the base class has painted, so that the background does not cover the lines.
    if (const HDC dc = SurfaceDC()) DrawEditLines(dc, *this, m_phone, { &m_phone, &m_captcha, &m_sms, &m_password, &m_again });
}

HBRUSH CCloudCodeDlg::OnCtlColor(CDC* dc, CWnd* window, UINT type)
{
    const HBRUSH brush = CCustomCaptionDlg::OnCtlColor(dc, window, type);
    if (!window) return brush;
    if (type == CTLCOLOR_EDIT) {
        CString text;
        window->GetWindowText(text);
        const std::wstring shown = text.GetString();
        // The text is compared with the hints of all five edits, not just with the hint of the
        // edit being painted.
        bool placeholder = false;
        for (const UINT id : { IDC_CODE_PHONE, IDC_CODE_CAPTCHA, IDC_CODE_SMS, IDC_CODE_PASSWORD, IDC_CODE_PASSWORD_AGAIN })
            placeholder = placeholder || shown == PlaceholderOf(id);
        dc->SetTextColor(placeholder ? PlaceholderGrey : m_textColour);
        dc->SetBkColor(m_clrBackground);
        return m_brBackground;
    }
    if (type == CTLCOLOR_STATIC) {
        dc->SetBkColor(m_clrBackground);
        dc->SetTextColor(window->GetDlgCtrlID() == IDC_REGISTER_NOTE ? NoteRed : m_textColour);
        return m_brBackground;
    }
    return brush;
}

void CCloudCodeDlg::OnDestroy()
{
    KillTimer(SmsTimer);
    // The button borrows the bitmap, so it lets go of it here, while its window still exists.
    m_picture.Release(m_pictureButton);
    CCustomCaptionDlg::OnDestroy();
}

}  // namespace zrcloud
