#include "inputs/DlgCheckPwd.h"

#include <algorithm>
#include <cmath>

#include "common/ControlWindow.h"
#include "common/SdkNames.h"
#include "controls/VKUIFunctions.h"
#include "dialogs/DialogResources.h"
#include "inputs/PassEditOps.h"
#include "inputs/PasswordCheckSteps.h"
#include "platform/windlg.h"
#include "platform/winuser_controls.h"
#include "sdk/component/InstructSvcI.h"

namespace pc = zrctrls::pwdcheck;

namespace {

constexpr UINT PromptId = 9055;
constexpr UINT LabelId = 9004;
constexpr UINT PasswordId = 9003;
constexpr UINT ErrorLineId = 9012;

constexpr wchar_t Caption[] = L"提示";
constexpr wchar_t WrongBoxText[] = L"密码校验不正确，请重新输入！";
constexpr wchar_t WrongLine[] = L"您输入的密码不正确，请重新输入！";
constexpr wchar_t ChancesLine[] = L"您输入的密码不正确，请重新输入！[剩余%d次机会]";
constexpr COLORREF Red = RGB(255, 0, 0);

// One more wrong entry, stored; the new count.
int CountWrongEntry(const pc::FailureCounter& counter)
{
    const int count = pc::NextFailureCount(counter.Read());
    counter.Write(count);
    return count;
}

CString ChancesText(int limit, int count)
{
    CString text;
    const long long left = static_cast<long long>(limit) - count;
    text.Format(ChancesLine, static_cast<int>(std::max<long long>(left, 0)));
    return text;
}

// The wrong-entry box, then the error line and the whole typed text selected for another try.
template <class Dialog>
void ShowTryAgain(Dialog& dialog, const CString& errorText)
{
    VKUI_MsgBox(&dialog, WrongBoxText, Caption, 0, MB_ICONINFORMATION);
    if (!dialog.GetSafeHwnd()) return;
    dialog.m_staticError.SetWindowTextW(errorText);
    dialog.m_editPwd.SetFocus();
    dialog.m_editPwd.SendMessage(EM_SETSEL, 0, -1);
    dialog.m_editPwd.SendMessage(EM_SCROLLCARET);
}

// One entry: the right password clears the count and ends with IDOK; a wrong one is counted
// (when `count`) and leaves another try while `chancesLeft`, else trading is shut down.
template <class Dialog, class Verify, class ShutDown>
void CheckEntry(Dialog& dialog, const wchar_t* className, bool count, bool (*chancesLeft)(int, int), Verify verify,
                ShutDown shutDown)
{
    dialog.UpdateData(TRUE);
    const pc::FailureCounter counter(className);
    if (verify()) {
        dialog.m_nFailTimes = 0;
        counter.Clear();
        dialog.EndDialog(IDOK);
        return;
    }
    if (!count) {
        ShowTryAgain(dialog, WrongLine);
        return;
    }
    dialog.m_nFailTimes = CountWrongEntry(counter);
    if (chancesLeft(dialog.m_nFailTimes, dialog.m_nMaxFailTimes)) {
        ShowTryAgain(dialog, ChancesText(dialog.m_nMaxFailTimes, dialog.m_nFailTimes));
        return;
    }
    shutDown();
}

template <class Dialog>
void BindControls(Dialog& dialog, CDataExchange* dx)
{
    DDX_Control(dx, IDOK, dialog.m_btnOK);
    DDX_Control(dx, IDCANCEL, dialog.m_btnCancel);
    DDX_Control(dx, PasswordId, dialog.m_editPwd);
    DDX_Control(dx, LabelId, dialog.m_staticLabel);
    DDX_Control(dx, PromptId, dialog.m_staticPrompt);
    DDX_Control(dx, ErrorLineId, dialog.m_staticError);
}

void HideTradeFrames2(Veko::Interface::InstructSvcI& instructions)
{
    for (const wchar_t* frame : { L"VKTFrame", L"VKTTradeMini" }) {
        Json::Value params(Json::objectValue);
        params[L"FrameCW"] = frame;
        Json::Value result;
        instructions.ExecuteJson(L"HideFrameCW", params, result);
    }
    Json::Value params(Json::objectValue);
    params[L"NoConform"] = true;
    Json::Value result;
    instructions.ExecuteJson(L"ExitTrade", params, result);
}

void PostToMainTrade(const pc::FailureCounter& counter, UINT message)
{
    if (const HWND window = counter.MainTradeWindow()) ::PostMessageW(window, message, 0, 0);
}

}  // namespace

// ---- CDlgCheckPwd2 ----

const wchar_t* const CDlgCheckPwd2::DefaultPrompt =
    L"您启用了“每次交易校验密码”的开关，请输入交易密码，校验通过后，才能进行交易！（您可在“参数设置”对话框里，“公共参数设置”下的“安全设置”重新设定此开关。）";

BEGIN_MESSAGE_MAP(CDlgCheckPwd2, CCustomCaption2Dlg)
ON_MESSAGE(CVkPassEdit2::WM_KEYBOARD_SHOW, OnKeyboardShow)
END_MESSAGE_MAP()

CDlgCheckPwd2::CDlgCheckPwd2() : CCustomCaption2Dlg(TemplateId, nullptr), m_strPrompt(DefaultPrompt)
{
    m_lpDialogTemplate = zrctrls::LibraryDialogTemplate(TemplateId);
}

CDlgCheckPwd2::~CDlgCheckPwd2() = default;

void CDlgCheckPwd2::DoDataExchange(CDataExchange* dx)
{
    CCustomCaption2Dlg::DoDataExchange(dx);
    BindControls(*this, dx);
}

BOOL CDlgCheckPwd2::OnInitDialog()
{
    CCustomCaption2Dlg::OnInitDialog();
    SetWindowText(L" 校验密码");
    if (!m_strPrompt.IsEmpty()) m_staticPrompt.SetWindowText(m_strPrompt);
    VKUI_InitEditWithPwdImage2(&m_editPwd, L"控件公共", L"软键盘");
    m_editPwd.EnableSoftKeyboardBtn();
    zrctrls::ReplaceSolidBrush(m_brBackground, RGB(255, 255, 255));
    const int width = static_cast<int>(std::lround(80 * m_dScale));
    const int height = static_cast<int>(std::lround(23 * m_dScale));
    for (CVkImageButton2* button : { &m_btnOK, &m_btnCancel }) {
        VKUI_InitBtnWithImage2(button, L"系统公共", L"直角按钮", 1);
        button->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return FALSE;
}

bool CDlgCheckPwd2::Verify()
{
    const zrctrls::SecretText typed = zrctrls::PassEditOps<CVkPassEdit2>::Text(m_editPwd);
    return pc::ScrambledMatches(typed, pc::AccountOptions(m_account));
}

void CDlgCheckPwd2::OnOK()
{
    CheckEntry(*this, L"CDlgCheckPwd2", m_bCountFailTimes, [](int count, int limit) { return count <= limit; },
               [this] { return Verify(); }, [this] { ShutTradingDown(); });
}

void CDlgCheckPwd2::ShutTradingDown()
{
    VKUI_MsgBox(this, L"您输错密码的次数已超过系统的限制！为了保护账号的安全，交易将被强制关闭！", Caption, Red,
                MB_ICONINFORMATION);
    const pc::FailureCounter counter(L"CDlgCheckPwd2");
    counter.Reset();
    if (const auto instructions = GetInstructSvc()) HideTradeFrames2(*instructions);
    PostToMainTrade(counter, MainTradeClosedMsg);
    EndDialog(IDCANCEL);
}

LRESULT CDlgCheckPwd2::OnKeyboardShow(WPARAM show, LPARAM)
{
    if (show) {
        const RECT noBounds {};
        VKUI_KeyBoardShow2(m_hWnd, m_editPwd.GetSafeHwnd(), &m_editPwd, &noBounds);
    } else {
        VKUI_KeyBoardDestroy2();
    }
    return 0;
}

// ---- CDlgCheckPwd ----

BEGIN_MESSAGE_MAP(CDlgCheckPwd, CDialogEx)
ON_MESSAGE(CVkPassEdit::WM_KEYBOARD_SHOW, OnKeyboardShow)
END_MESSAGE_MAP()

CDlgCheckPwd::CDlgCheckPwd() : CDialogEx(TemplateId, nullptr), m_strPrompt(CDlgCheckPwd2::DefaultPrompt)
{
    m_lpDialogTemplate = zrctrls::LibraryDialogTemplate(TemplateId);
}

CDlgCheckPwd::~CDlgCheckPwd() = default;

void CDlgCheckPwd::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    BindControls(*this, dx);
}

BOOL CDlgCheckPwd::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_staticError.SetBackColor(RGB(240, 240, 240));
    if (!m_strPrompt.IsEmpty()) m_staticPrompt.SetWindowText(m_strPrompt);
    VKUI_InitEditWithPwdImage(&m_editPwd, L"交易密码软键盘背景图");
    m_editPwd.EnableSoftKeyboardBtn();
    return FALSE;
}

bool CDlgCheckPwd::Verify()
{
    const zrctrls::SecretText typed = zrctrls::PassEditOps<CVkPassEdit>::Text(m_editPwd);
    return pc::DigestMatches(typed, pc::AccountOptions(m_account));
}

void CDlgCheckPwd::OnOK()
{
    CheckEntry(*this, L"CDlgCheckPwd", true, [](int count, int limit) { return count < limit; },
               [this] { return Verify(); }, [this] { ShutTradingDown(); });
}

void CDlgCheckPwd::ShutTradingDown()
{
    VKUI_MsgBox(this, L"您输错密码的次数已达到系统的限制！为了保护账号的安全，交易将被强制关闭！", Caption, Red,
                MB_ICONINFORMATION);
    const pc::FailureCounter counter(L"CDlgCheckPwd");
    counter.Reset();
    for (const wchar_t* frame : { L"VKTFrame", L"VKTTradeMini" }) {
        const auto instructions = GetInstructSvc();
        if (!instructions) continue;
        Veko::Interface::InstructParams params;
        params[L"FrameCW"] = frame;
        instructions->Execute(L"HideFrameCW", params, {});
    }
    PostToMainTrade(counter, MainTradeClosedMsg);
    EndDialog(IDCANCEL);
}

LRESULT CDlgCheckPwd::OnKeyboardShow(WPARAM show, LPARAM)
{
    if (show) VKUI_KeyBoardShow(m_hWnd, m_editPwd.GetSafeHwnd(), &m_editPwd);
    else VKUI_KeyBoardDestroy();
    return 0;
}
