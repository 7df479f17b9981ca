/*
 * Answers named instructions by calling the login service, a message box or the password dialog.
 * GetInstructs publishes the names and Execute compares its argument with the same names, so an
 * instruction has to be added in both. The login service and the session manager are looked up
 * anew on each call, and an instruction whose service is not found does nothing with it.
 */
#include "instruct/InstructProvider.h"

#include "component/LoginLog.h"
#include "password/DlgQuotePassword.h"
#include "platform/windlg.h"
#include "sdk/component/LoginI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/component/UIFrameI.h"

namespace Veko::Login {

namespace {

using Interface::InstructParams;
using Interface::InstructRecord;

Utility::Handle<Interface::LoginI> ProviderLoginService() { return Kernel::GetNamedService<Interface::LoginI, L"LoginUI">(); }

InstructRecord Record(const wchar_t* instruct, const wchar_t* name, const wchar_t* description)
{
    return { { L"Instruct", instruct }, { L"Name", name }, { L"Searchable", L"true" }, { L"Description", description } };
}

// Shared by the relogin and the confirmed logout; the log line is written even when no login
// service is found.
void ManualDisconnect()
{
    if (const auto login = ProviderLoginService()) login->QuoteLogout(Json::Value());
    LogLoginLine(L"行情|手动断开指令", LogLevelInfo);
}

// Disconnects first, so the dialog opens with the old quote session already ended, and passes true
// to mark a relogin.
void ShowLoginUI(const InstructParams& params)
{
    ManualDisconnect();
    if (const auto login = ProviderLoginService()) login->ShowLoginDialog(DialogParameter(params, true));
}

// An existing default session ends the call before the dialog, whereas ShowLoginUI replaces that
// session.
void QuoteLogin(const InstructParams& params)
{
    const auto manager = Kernel::GetNamedService<Interface::SessionMgrI, L"QuoteSessionMgr">();
    if (!manager || manager->GetDefaultSession()) return;
    if (const auto login = ProviderLoginService()) login->ShowLoginDialog(DialogParameter(params, false));
}

void QuoteLogout()
{
    const auto frame = Kernel::GetNamedService<Interface::UIFrameI, L"UIFrame">();
    if (!frame) return;
    // The frame's main window owns the box; any answer but OK leaves the session alone.
    if (MessageBoxW(frame->GetMainWnd(), L"断开与服务器的链接？", L"确认", MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        ManualDisconnect();
}

}  // namespace

Json::Value DialogParameter(const InstructParams& params, bool relogin)
{
    Json::Value parameter(Json::objectValue);
    for (const auto& [key, value] : params) parameter[key] = value;
    // Written after the copied parameters, so it replaces one that is itself named "Relogin". With
    // a parameter A of "1" and relogin true the result is A "1" and Relogin true, a boolean among
    // texts.
    parameter[L"Relogin"] = relogin;
    return parameter;
}

std::shared_ptr<Interface::InstructRecords> InstructProvider::GetInstructs(const InstructParams&)
{
    return std::make_shared<Interface::InstructRecords>(Interface::InstructRecords {
        Record(L"QuoteLoginUI", L"行情登录", L"我不得不说这样的耦合真是太糟糕了"),
        Record(L"QuoteLogin", L"行情登录", L"呼叫行情登录界面。"),
        Record(L"QuoteLogout", L"行情登出", L"行情登出"),
        Record(L"ShowQuoteModifyPwdDlg", L"行情密码修改", L"行情密码修改"),
    });
}

void InstructProvider::ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&) {}

Json::Value InstructProvider::Execute(const std::wstring& name, const InstructParams& params, const InstructParams&)
{
    if (name == L"QuoteLoginUI") ShowLoginUI(params);
    else if (name == L"QuoteLogin") QuoteLogin(params);
    else if (name == L"QuoteLogout") QuoteLogout();
    else if (name == L"ShowQuoteModifyPwdDlg") CDlgQuotePassword().DoModal();
    return Json::Value();
}

}  // namespace Veko::Login
