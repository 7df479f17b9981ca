#include "frame/panels/DlgChangePwd.h"

#include <algorithm>
#include <array>

#include "frame/dialogs/FrameDialogTemplates.h"
#include "frame/panels/CentreMailbox.h"
#include "frame/panels/PanelTemplates.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/JsonGetters.h"

namespace {

constexpr const wchar_t* LoginIdAddress = L"jpath://KRLT/Veko/System/Quote/QuoteLoginID";

std::wstring TextOf(const CEdit& box)
{
    CString text;
    box.GetWindowText(text);
    return text.str();
}

// Overwrites a password before its memory is given back.
void Wipe(std::wstring& text)
{
    std::fill(text.begin(), text.end(), L'\0');
    text.clear();
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgChangePwd, CDialogEx)
    ON_BN_CLICKED(CDlgChangePwd::IdSubmit, OnSubmit)
    ON_WM_DESTROY()
    ON_MESSAGE(CentreMessageMsg, OnCentreMessage)
END_MESSAGE_MAP()

CDlgChangePwd::CDlgChangePwd(CWnd* parent) : CDialogEx(ChangePwdTemplateId, parent)
{
    m_lpDialogTemplate = FrameDialogTemplate(ChangePwdTemplateId);
}

CDlgChangePwd::~CDlgChangePwd() { DetachHandler(); }

void CDlgChangePwd::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IdUser, m_user);
    DDX_Control(dx, IdOld, m_old);
    DDX_Control(dx, IdNew, m_new);
    DDX_Control(dx, IdConfirm, m_confirm);
    if (!dx->m_bSaveAndValidate) {
        for (CEdit* box : { &m_old, &m_new, &m_confirm }) box->LimitText(MaxPasswordLength);
    }
}

BOOL CDlgChangePwd::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    {
        std::lock_guard lock(m_windowLock);
        m_window = m_hWnd;
    }
    if (m_msgHandler && GetNormalMsgCenter()) m_msgHandler->AddMsg(MsgQuoteLoginStep);
    m_user.SetWindowText(GetJPathString(LoginIdAddress, L"").c_str());
    GotoDlgCtrl(&m_old);
    return FALSE;
}

void CDlgChangePwd::OnDestroy()
{
    {
        std::lock_guard lock(m_windowLock);
        m_window = HWND();
    }
    DetachHandler();
    Default();
}

bool CDlgChangePwd::Refuse(const wchar_t* text, CEdit& box)
{
    Tell(text);
    GotoDlgCtrl(&box);
    return false;
}

void CDlgChangePwd::OnSubmit()
{
    std::wstring old = TextOf(m_old);
    std::wstring fresh = TextOf(m_new);
    std::wstring confirm = TextOf(m_confirm);
    const auto checked = [&] {
        if (old.empty()) return Refuse(L"请输入旧密码！", m_old);
        if (fresh.empty()) return Refuse(L"请输入新密码！", m_new);
        if (fresh.size() < MinPasswordLength) return Refuse(L"新密码太短，请重新输入！", m_new);
        if (confirm.empty()) return Refuse(L"请输入确认密码！", m_confirm);
        if (confirm != fresh) return Refuse(L"新密码和确认密码不一致，请检查！", m_confirm);
        return true;
    }();
    if (checked) {
        if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">()) {
            Veko::Interface::InstructParams params { { L"Username", TextOf(m_user) },
                                                     { L"OldPassword", old },
                                                     { L"NewPassword", fresh } };
            instructions->Execute(L"ChangeQuotePassword", params, {});
            Wipe(params[L"OldPassword"]);
            Wipe(params[L"NewPassword"]);
        }
    }
    Wipe(old);
    Wipe(fresh);
    Wipe(confirm);
}

void CDlgChangePwd::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    if (msgId != MsgQuoteLoginStep) return;
    std::lock_guard lock(m_windowLock);
    PostToWindow(m_window, CentreMessageMsg, m_itemPool, msg_item_s { msgId, payload });
}

LRESULT CDlgChangePwd::OnCentreMessage(WPARAM wParam, LPARAM lParam)
{
    msg_item_s item;
    if (!TakeCentreMessage(m_itemPool, wParam, lParam, item)) return 0;
    if (item.msgId != MsgQuoteLoginStep || JsonGetInt(item.value, L"ReqType", -1) != PasswordChangeRequest) return 0;
    const int code = JsonGetInt(item.value, L"ErrorCode", -1);
    const std::wstring description = JsonGetWString(item.value, L"ErrorDescription", L"");
    if (code == 0) {
        Tell(L"密码修改成功！");
        EndDialog(IDOK);
    } else if (!description.empty()) {
        Tell(description);
        EndDialog(IDOK);
    }
    return 0;
}

void CDlgChangePwd::MoveFocus(bool forward)
{
    const std::array<CEdit*, 3> cycle { &m_old, &m_new, &m_confirm };
    const HWND focus = ::GetFocus();
    for (std::size_t i = 0; i < cycle.size(); ++i) {
        if (cycle[i]->m_hWnd != focus) continue;
        const std::size_t next = forward ? (i + 1) % cycle.size() : (i + cycle.size() - 1) % cycle.size();
        GotoDlgCtrl(cycle[next]);
        return;
    }
}

BOOL CDlgChangePwd::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        switch (msg->wParam) {
        case VK_RETURN:
            if (::GetFocus() == m_confirm.m_hWnd) {
                OnSubmit();
                return TRUE;
            }
            [[fallthrough]];
        case VK_TAB:
        case VK_DOWN:
            MoveFocus(true);
            return TRUE;
        case VK_UP:
            MoveFocus(false);
            return TRUE;
        default:
            break;
        }
    }
    return CDialogEx::PreTranslateMessage(msg);
}

void CDlgChangePwd::Tell(const std::wstring& text) { ::MessageBoxW(m_hWnd, text.c_str(), L"提示", MB_OK | MB_ICONINFORMATION); }
