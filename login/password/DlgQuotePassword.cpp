/*
 * Builds its dialog template in code, checks the typed passwords and hands a ChangePassword
 * request to the default quote session. The outcome does not come back from that call:
 * OnVekoNotify picks it out of the message traffic, stores it in the JSON pool and posts a window
 * message, and OnPasswordResult takes it out again and shows its text. The window handle is shared
 * between the two threads, so it is set, cleared and used for posting under one lock.
 */
#include "password/DlgQuotePassword.h"

#include <vector>

#include "sdk/component/Do2I.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::Login {

namespace {

constexpr DWORD ChildVisible = WS_CHILD | WS_VISIBLE;
constexpr DWORD Edit = ChildVisible | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD Button = ChildVisible | WS_TABSTOP;

// Sizes and positions are dialog units, and the order of the controls is also the tab order.
// Labels carry the id -1 because no code addresses them.
platform::DialogTemplate QuotePasswordTemplate()
{
    platform::DialogTemplate t(IDD_QUOTE_PASSWORD, 147, 166, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Caption(L"修改密码").Font(L"宋体", 11);
    t.Control(-1, L"Static", L"用户名：", ChildVisible, 10, 12, 33, 8);
    t.Control(IDC_PASSWORD_ACCOUNT, L"Edit", L"", Edit | ES_READONLY, 10, 24, 130, 14);
    t.Control(-1, L"Static", L"当前密码：", ChildVisible, 10, 43, 41, 8);
    t.Control(IDC_PASSWORD_CURRENT, L"Edit", L"", Edit | ES_PASSWORD, 10, 56, 130, 14);
    t.Control(-1, L"Static", L"新密码（不少于6位）：", ChildVisible, 10, 76, 85, 8);
    t.Control(IDC_PASSWORD_NEW, L"Edit", L"", Edit | ES_PASSWORD, 10, 88, 130, 14);
    t.Control(-1, L"Static", L"新密码确认：", ChildVisible, 10, 109, 49, 8);
    t.Control(IDC_PASSWORD_AGAIN, L"Edit", L"", Edit | ES_PASSWORD, 10, 124, 130, 14);
    t.Control(IDOK, L"Button", L"确定", Button | BS_DEFPUSHBUTTON, 22, 145, 50, 14);
    t.Control(IDCANCEL, L"Button", L"取消", Button, 79, 145, 50, 14);
    return t;
}

// Each constructed dialog comes through here, but the once flag lets just the first one add the
// template.
void RegisterQuotePasswordTemplate()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        AfxGetStaticResources().Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(IDD_QUOTE_PASSWORD), QuotePasswordTemplate());
    });
}

// A null handle stands for a missing manager as well as a missing session, so callers need one
// test.
Utility::Handle<Interface::SessionI> DefaultQuoteSession()
{
    const auto manager = Kernel::GetNamedService<Interface::SessionMgrI, L"QuoteSessionMgr">();
    return manager ? manager->GetDefaultSession() : Utility::Handle<Interface::SessionI>();
}

bool IsPasswordChangeResult(const Json::Value& answer)
{
    return JsonGetInt(answer, L"ReqType", -1) == PasswordChangeRequest;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgQuotePassword, CDialogEx)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_PASSWORD_RESULT, OnPasswordResult)
END_MESSAGE_MAP()

std::wstring PasswordAnswerText(const Json::Value& answer)
{
    // Texts are returned before any member is looked up, since a string value has none.
    if (answer.isString()) return answer.asString();
    if (!IsPasswordChangeResult(answer)) return {};
    // A missing ErrorCode reads as -1 and so counts as a failure. ReqType 189 with ErrorCode 0
    // gives the success text; with ErrorCode 5 and no description the result is empty and no box
    // appears.
    if (JsonGetInt(answer, L"ErrorCode", -1) == 0) return L"密码修改成功！";
    return JsonGetWString(answer, L"ErrorDescription", L"");
}

CDlgQuotePassword::CDlgQuotePassword() : CDialogEx(IDD_QUOTE_PASSWORD) { RegisterQuotePasswordTemplate(); }

// Detached here because the lock that OnVekoNotify uses is a member of this class and is gone
// before the base destructors run.
CDlgQuotePassword::~CDlgQuotePassword() { DetachHandler(); }

INT_PTR CDlgQuotePassword::DoModal()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return CDialogEx::DoModal();
}

BOOL CDlgQuotePassword::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    {
        // The handle is stored before the messages are subscribed below, so the first answer
        // already finds a window to go to.
        std::lock_guard lock(m_windowLock);
        m_window = m_hWnd;
    }
    const auto session = DefaultQuoteSession();
    if (!session) return TRUE;
    SetDlgItemTextW(m_hWnd, IDC_PASSWORD_ACCOUNT, JsonGetWString(session->GetSessionInfo(), L"Username", L"").c_str());
    if (m_msgHandler) {
        m_msgHandler->AddMsg(MsgQuotePasswordResult);
        m_msgHandler->AddMsg(Interface::MsgQuoteRequestResult);
    }
    return TRUE;
}

// The base OnOK is not called, because it would end the dialog before the answer arrives.
void CDlgQuotePassword::OnOK()
{
    const std::wstring account = ItemText(IDC_PASSWORD_ACCOUNT);
    const std::wstring current = ItemText(IDC_PASSWORD_CURRENT);
    const std::wstring fresh = ItemText(IDC_PASSWORD_NEW);
    const std::wstring again = ItemText(IDC_PASSWORD_AGAIN);
    // Five characters are refused and six pass; the length is tested before the two entries are
    // compared, so a short pair gets the length message.
    if (fresh.size() < MinimumPasswordLength) {
        Tell(L"新密码不能少于6位");
        return;
    }
    if (fresh != again) {
        Tell(L"新密码前后输入不一致");
        return;
    }
    const auto session = Utility::Handle<Interface::Do2I>::DynamicCast(DefaultQuoteSession());
    if (!session) return;
    Json::Value request(Json::objectValue);
    request[L"Function"] = L"ChangePassword";
    request[L"Username"] = account;
    request[L"OldPassword"] = current;
    request[L"NewPassword"] = fresh;
    session->Do(request);
}

void CDlgQuotePassword::OnDestroy()
{
    {
        // Waits for a post in progress; later notifications no longer see the handle of the window
        // being destroyed.
        std::lock_guard lock(m_windowLock);
        m_window = HWND();
    }
    Default();
}

void CDlgQuotePassword::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    // The request result message also reports other kinds of request, so it passes only with the
    // password-change type; the dialog's own message passes with any payload.
    if (msgId != MsgQuotePasswordResult && !(msgId == Interface::MsgQuoteRequestResult && IsPasswordChangeResult(payload)))
        return;
    // Held across the post, so OnDestroy cannot clear the handle between its reading and its use.
    std::lock_guard lock(m_windowLock);
    PostToWindow(m_window, WM_PASSWORD_RESULT, m_jsonPool, payload);
}

LRESULT CDlgQuotePassword::OnPasswordResult(WPARAM wParam, LPARAM lParam)
{
    Json::Value answer;
    // The address of this dialog's own pool in wParam marks a message as its own, and lParam is
    // the id under which the payload waits. A foreign mark or an unknown id ends the call without
    // a box.
    if (wParam != reinterpret_cast<WPARAM>(&m_jsonPool) || !m_jsonPool.Take(static_cast<std::int32_t>(lParam), answer))
        return 0;
    const std::wstring text = PasswordAnswerText(answer);
    if (!text.empty()) Tell(text);
    return 0;
}

std::wstring CDlgQuotePassword::ItemText(int id) const
{
    // Holds up to 255 characters and the terminator; the zero fill makes a failed read an empty
    // string.
    std::vector<wchar_t> buffer(256, L'\0');
    GetDlgItemTextW(m_hWnd, id, buffer.data(), static_cast<int>(buffer.size()));
    return buffer.data();
}

void CDlgQuotePassword::Tell(const std::wstring& text) { MessageBoxW(m_hWnd, text.c_str(), L"提示", MB_OK); }

}  // namespace Veko::Login
