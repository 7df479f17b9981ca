#include "combopanel/trade/DlgLock.h"

#include <openssl/crypto.h>

#include <cmath>
#include <vector>

#include "combopanel/trade/TradeServices.h"
#include "combopanel/trade/TradeTemplates.h"
#include "controls/VKUIFunctions.h"
#include "platform/gdiplus.h"
#include "sdk/codec/scramble_check.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"

namespace vktframe::trade {

namespace {

namespace Interface = Veko::Interface;

constexpr wchar_t Caption[] = L"提示";
constexpr wchar_t LogModule[] = L"交易锁定解锁";
constexpr wchar_t WrongPassword[] = L"您输入的密码不正确，请重新输入！";
constexpr wchar_t WrongPasswordChances[] = L"您输入的密码不正确，请重新输入！[剩余%d次机会]";
constexpr unsigned char LogLevel = 40;
constexpr int LogTag = 11;

// The controls laid out by their template offsets from the frame 2310, which comes first.
constexpr UINT LaidOut[12] = { LockFrameId, LockHeadlineId, LockPasswordLabelId, LockPasswordId,
                               LockUnlockId, LockCancelId, LockExitId, LockStatusId,
                               LockCodeLabelId, LockCodeId, LockVerifyId, LockLoginId };

void Box(CWnd* parent, const wchar_t* text) { VKUI_MsgBox(parent, text, Caption, 0, MB_ICONINFORMATION); }

// The typed text in a buffer that is wiped when it goes.
class TypedPassword {
public:
    explicit TypedPassword(CVkPassEdit2& edit)
    {
        const int length = std::max(0, edit.GetSafeTextLength());
        m_text.assign(static_cast<std::size_t>(length) + 1, L'\0');
        edit.GetSafeText(m_text.data(), length + 1);
        m_length = static_cast<int>(std::wcslen(m_text.data()));
    }
    ~TypedPassword() { OPENSSL_cleanse(m_text.data(), m_text.size() * sizeof(wchar_t)); }
    TypedPassword(const TypedPassword&) = delete;
    TypedPassword& operator=(const TypedPassword&) = delete;

    const wchar_t* data() const { return m_text.data(); }
    int length() const { return m_length; }

private:
    std::vector<wchar_t> m_text;
    int m_length { 0 };
};

// One line in the account's own log.
void WriteAccountLog(Interface::EntityAccountI& account, const std::wstring& text)
{
    if (const auto log = LogService()) log->WriteLog(account.GetLogID(), LogLevel, LogTag, LogModule, text, L"");
}

// A line to every existing account: `own` to the active one, `other` to the rest.
void LogToEveryAccount(const Json::Value& activeId, const wchar_t* own, const wchar_t* other)
{
    const auto manager = AccountManager();
    if (!manager) return;
    for (const Json::Value& id : manager->GetEntityAccountIDs()) {
        const auto account = manager->GetEntityAccount(id);
        if (account) WriteAccountLog(*account, id == activeId ? own : other);
    }
}

bool IsKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgLock, CDialogEx)
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(LockUnlockId, OnUnlockButton)
    ON_BN_CLICKED(LockCancelId, OnCancelButton)
    ON_BN_CLICKED(LockMinimiseId, OnMinimise)
    ON_BN_CLICKED(LockExitId, OnExitButton)
    ON_BN_CLICKED(LockLoginId, OnLoginButton)
    ON_MESSAGE(CVkPassEdit2::WM_KEYBOARD_SHOW, OnKeyboardShow)
END_MESSAGE_MAP()

CDlgLock::CDlgLock() : CDialogEx(LockTemplateId, nullptr) { m_lpDialogTemplate = TradeDialogTemplate(LockTemplateId); }

CDlgLock::~CDlgLock()
{
    if (m_background) ::DeleteObject(m_background);
    if (m_sunken) ::DeleteObject(m_sunken);
}

BOOL CDlgLock::Create(CWnd* parent) { return CreateIndirect(TradeDialogTemplate(LockTemplateId), parent); }

BOOL CDlgLock::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_headline.SubclassDlgItem(LockHeadlineId, this);
    m_passwordLabel.SubclassDlgItem(LockPasswordLabelId, this);
    m_codeLabel.SubclassDlgItem(LockCodeLabelId, this);
    m_status.SubclassDlgItem(LockStatusId, this);
    m_password.SubclassDlgItem(LockPasswordId, this);
    m_code.SubclassDlgItem(LockCodeId, this);
    m_verify.SubclassDlgItem(LockVerifyId, this);
    m_unlock.SubclassDlgItem(LockUnlockId, this);
    m_cancel.SubclassDlgItem(LockCancelId, this);
    m_exit.SubclassDlgItem(LockExitId, this);
    m_minimise.SubclassDlgItem(LockMinimiseId, this);
    m_login.SubclassDlgItem(LockLoginId, this);

    for (CVkImageButton2* button : { &m_unlock, &m_cancel, &m_exit }) {
        CString text;
        button->GetWindowText(text);
        button->SetImageText(text.GetString());
    }
    VKUI_InitEditWithPwdImage2(&m_password, L"控件公共", L"软键盘");
    m_password.EnableSoftKeyboardBtn();
    for (CVkStatic2* label : { &m_headline, &m_passwordLabel, &m_codeLabel, &m_status }) label->SetTransparent(true);

    for (std::size_t i = 0; i < m_rects.size(); ++i) {
        RECT rect {};
        if (CWnd* control = GetDlgItem(LaidOut[i])) {
            control->GetWindowRect(&rect);
            ScreenToClient(&rect);
        }
        m_rects[i] = { LaidOut[i], rect };
    }
    m_login.SetWindowText(L"交易登录");
    m_password.ResetContent();
    m_password.SendMessage(EM_SETSEL, 0, -1);
    m_password.SendMessage(EM_SCROLLCARET);
    m_password.SetFocus();
    m_code.SetWindowText(L"");
    NewCode();

    m_background = ::CreateSolidBrush(ThemeColour(L"交易窗口背景色", RGB(28, 33, 40)));
    m_sunkenColour = ThemeColour(L"交易窗口下沉色", RGB(16, 19, 24));
    m_sunken = ::CreateSolidBrush(m_sunkenColour);
    const COLORREF text = m_textColour = ThemeColour(L"交易面板静态文字通用颜色", RGB(220, 220, 220));
    for (CVkStatic2* label : { &m_headline, &m_passwordLabel, &m_codeLabel, &m_status }) label->SetTextColor(text);
    for (CVkImageButton2* button : { &m_unlock, &m_cancel, &m_exit }) {
        button->SetTextColor(text);
        VKUI_InitBtnWithImage2(button, L"系统公共", L"直角按钮", 1);
    }
    LOGFONTW font {};
    if (GetThemeFont(font, L"通用文字字体")) {
        font.lfHeight = static_cast<LONG>(std::lround(font.lfHeight * GetDpiScaleX()));
        m_login.SetFont(font);
    }
    m_login.SetTextColor(text);
    m_login.SetBgImageInfo(GetSkinImage(L"交易登录界面", L"登录按钮"), 3);
    m_minimise.SetBgImageInfo(GetSkinImage(L"系统公共", L"最小化"), 3);
    ApplyVisibility();
    return FALSE;
}

void CDlgLock::NewCode()
{
    m_verify.ChangeCode();
    Invalidate(FALSE);
}

void CDlgLock::ApplyVisibility()
{
    const bool locked = HasActiveAccount();
    for (const auto& [id, rect] : m_rects) {
        if (id == LockFrameId) continue;
        if (CWnd* control = GetDlgItem(id)) control->ShowWindow((id == LockLoginId) != locked ? SW_SHOW : SW_HIDE);
    }
    if (m_minimise.GetSafeHwnd()) m_minimise.ShowWindow(SW_SHOW);
}

void CDlgLock::OnSize(UINT, int cx, int cy)
{
    Default();
    if (cx <= 0 || cy <= 0 || !m_headline.GetSafeHwnd()) return;
    const RECT& frame = m_rects[0].second;
    const int frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
    const int left = (cx - frameWidth) / 2, top = (cy - frameHeight) / 2;
    if (CWnd* control = GetDlgItem(LockFrameId))
        control->SetWindowPos(nullptr, left, top, frameWidth, frameHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    for (std::size_t i = 1; i < m_rects.size(); ++i) {
        const RECT& rect = m_rects[i].second;
        if (CWnd* control = GetDlgItem(m_rects[i].first))
            control->SetWindowPos(nullptr, left + rect.left - frame.left, top + rect.top - frame.top,
                                  rect.right - rect.left, rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ApplyVisibility();
    for (std::size_t i = 1; i < m_rects.size(); ++i)
        if (CWnd* control = GetDlgItem(m_rects[i].first)) control->Invalidate(TRUE);
    if (m_minimise.GetSafeHwnd())
        m_minimise.SetWindowPos(nullptr, cx - Scaled(28), 0, Scaled(27), Scaled(24), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgLock::OnShowWindow(BOOL show, UINT)
{
    Default();
    if (show) ApplyVisibility();
}

void CDlgLock::OnPaint()
{
    PaintBackground(m_hWnd, m_background);
}

BOOL CDlgLock::OnEraseBkgnd(CDC*) { return TRUE; }

HBRUSH CDlgLock::OnCtlColor(CDC* dc, CWnd*, UINT kind)
{
    if (kind != CTLCOLOR_EDIT) return m_background;
    // The edits' default black text would vanish on the sunken ground: they write in the
    // statics' colour.
    if (dc && dc->GetSafeHdc()) {
        ::SetTextColor(*dc, m_textColour);
        ::SetBkColor(*dc, m_sunkenColour);
    }
    return m_sunken;
}

BOOL CDlgLock::PreTranslateMessage(MSG* msg)
{
    if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && msg->wParam == VK_RETURN) {
        const HWND focus = ::GetFocus();
        if (focus && focus == m_password.GetSafeHwnd()) {
            m_code.SetFocus();
            return TRUE;
        }
        if (focus && focus == m_code.GetSafeHwnd()) {
            OnOK();
            return TRUE;
        }
    }
    // Enter, Escape and the function keys never reach the dialog's own keys (default button,
    // closing).
    if (IsKeyMessage(msg->message)
        && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE || (msg->wParam >= VK_F1 && msg->wParam <= VK_F12)))
        return FALSE;
    return CDialogEx::PreTranslateMessage(msg);
}

void CDlgLock::OnUnlockButton() { OnOK(); }

void CDlgLock::OnOK()
{
    const HWND focus = ::GetFocus();
    if (focus && focus == m_cancel.GetSafeHwnd()) {
        OnCancel();
    } else if (focus && focus == m_exit.GetSafeHwnd()) {
        ExitTrading();
    } else {
        TryUnlock();
    }
}

void CDlgLock::OnCancel()
{
    m_password.EnableWindow(TRUE);
    for (CVkImageButton2* button : { &m_unlock, &m_cancel, &m_exit }) button->EnableWindow(TRUE);
    m_password.ResetContent();
    m_code.SetWindowText(L"");
    m_status.SetWindowTextW(CString());
    m_password.SetFocus();
}

void CDlgLock::OnCancelButton()
{
    m_password.ResetContent();
    m_code.SetWindowText(L"");
    OnMinimise();
}

void CDlgLock::OnMinimise()
{
    RunFrameInstruction(L"HideFrameCW", L"CWVKTFrame");
    if (HasActiveAccount()) RunFrameInstruction(L"ShowFrameCW", L"CWMiniMoneyBar");
}

void CDlgLock::OnExitButton() { ExitTrading(); }

void CDlgLock::ExitTrading()
{
    const auto instructions = Instructions();
    if (!instructions) return;
    Json::Value result;
    instructions->ExecuteJson(L"ExitTrade", Json::Value(), result);
}

void CDlgLock::OnLoginButton()
{
    if (const auto instructions = Instructions()) instructions->Execute(L"ShowTrade", {}, {});
}

LRESULT CDlgLock::OnKeyboardShow(WPARAM show, LPARAM)
{
    if (show) {
        const RECT noBounds {};
        VKUI_KeyBoardShow2(m_hWnd, m_password.GetSafeHwnd(), &m_password, &noBounds);
    } else {
        VKUI_KeyBoardDestroy2();
    }
    return 0;
}

void CDlgLock::ClearForm()
{
    m_password.ResetContent();
    m_status.SetWindowTextW(CString());
    m_code.SetWindowText(L"");
    m_password.SetFocus();
}

void CDlgLock::TryUnlock()
{
    CString code;
    m_code.GetWindowText(code);
    if (!m_verify.Check(code)) {
        Box(this, L"验证码不正确！");
        if (!GetSafeHwnd()) return;
        m_code.SetWindowText(L"");
        NewCode();
        return;
    }
    const TypedPassword typed(m_password);
    if (typed.length() == 0) {
        Box(this, L"请输入解锁密码！");
        if (GetSafeHwnd()) m_password.SetFocus();
        return;
    }
    const auto engine = Engine();
    const auto configuration = Config();
    // Without them nothing can be checked or counted: the attempt fails as it is.
    if (!engine || !configuration) {
        m_status.SetWindowTextW(WrongPassword);
        AfterWrongPassword();
        return;
    }
    const bool limitOn = configuration->IsPwdErrorLimitOn(Json::Value());
    const int limit = configuration->GetPwdErrorLimit(Json::Value());
    if (CheckPassword(typed.data(), typed.length())) {
        m_failures = 0;
        engine->SetProperty(L"UnLockFailTimes", 0);
        engine->SetProperty(L"Lock", 0);
        PostJsonMsg(Interface::TradeWindowsShowMsg, Json::Value(Json::objectValue));
        VKUI_KeyBoardDestroy2();
        ClearForm();
        return;
    }
    if (!limitOn) {
        m_status.SetWindowTextW(WrongPassword);
        AfterWrongPassword();
        return;
    }
    int stored = 0;
    engine->GetProperty(L"UnLockFailTimes", &stored);
    m_failures = Veko::Utility::NextFailureCount(stored);
    engine->SetProperty(L"UnLockFailTimes", m_failures);
    const long long left = static_cast<long long>(limit) - m_failures;
    CString status;
    status.Format(WrongPasswordChances, m_failures > limit ? 0 : static_cast<int>(std::max(0LL, left)));
    m_status.SetWindowTextW(status);
    const Json::Value active = engine->GetActiveAccount();
    if (const auto manager = AccountManager()) {
        const auto account = active.isObject() ? manager->GetEntityAccount(active[L"EAccountID"]) : nullptr;
        if (account) WriteAccountLog(*account, status.GetString());
    }
    if (m_failures > limit) ForceExit(active);
    if (GetSafeHwnd()) AfterWrongPassword();
}

void CDlgLock::ForceExit(const Json::Value& active)
{
    LogToEveryAccount(active.isObject() ? active[L"EAccountID"] : Json::Value(), L"交易解锁密码次数超限，交易被强制退出",
                      L"其他交易账号解锁密码次数超限，交易被强制退出");
    Box(this, L"您输错密码的次数已超过系统的限制！为了保护账号的安全，交易将被强制关闭！");
    if (const auto engine = Engine()) engine->ResetProperty(L"UnLockFailTimes", 0.0);
    m_failures = 0;
    if (GetSafeHwnd()) OnCancel();
    const auto instructions = Instructions();
    if (!instructions) return;
    const wchar_t* const frames[] = { L"CWVKTFrame", L"VKTTradeMini" };
    for (const wchar_t* frame : frames) {
        Json::Value params(Json::objectValue);
        params[L"FrameCW"] = frame;
        Json::Value result;
        instructions->ExecuteJson(L"HideFrameCW", params, result);
    }
    Json::Value params(Json::objectValue);
    params[L"NoConform"] = true;
    Json::Value result;
    instructions->ExecuteJson(L"ExitTrade", params, result);
}

void CDlgLock::AfterWrongPassword()
{
    m_password.ResetContent();
    m_code.SetWindowText(L"");
    NewCode();
    m_password.SendMessage(EM_SETSEL, 0, -1);
    m_password.SendMessage(EM_SCROLLCARET);
    m_password.SetFocus();
}

bool CDlgLock::CheckPassword(const wchar_t* typed, int length)
{
    const auto manager = AccountManager();
    const auto engine = Engine();
    if (!manager || !engine) return false;
    const Json::Value active = engine->GetActiveAccount();
    if (!active.isObject()) return false;
    const auto account = manager->GetEntityAccount(active[L"EAccountID"]);
    if (!account) return false;
    if (!Veko::Utility::ScrambledOptionsMatch(std::wstring_view(typed, static_cast<std::size_t>(length)),
                                              account->GetOption(L"")))
        return false;
    LogToEveryAccount(active[L"EAccountID"], L"交易解锁成功", L"其他交易账号解锁成功");
    return true;
}

}  // namespace vktframe::trade
