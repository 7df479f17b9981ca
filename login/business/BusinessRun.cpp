/*
 * Carries what the steps of the post-login work share: the services, the session and the way to
 * the dialog. Reports are posted to the dialog's window, so the login thread does not wait for
 * them to be handled. Text cannot travel in a message itself, so a file name goes as a heap
 * pointer and an error as a string table identifier, and each is taken back when the post fails.
 */
#include "business/BusinessRun.h"

#include <memory>
#include <utility>

#include "component/LoginLog.h"
#include "platform/winuser.h"
#include "sdk/component/CGlobalOptionDataRef.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/JsonGetters.h"
#include "service/LoginMessages.h"
#include "service/LoginThreads.h"

namespace Veko::Login {

namespace {

using Utility::Handle;

Json::Value SyncOptions()
{
    Json::Value options(Json::objectValue);
    options[L"Sync"] = true;
    return options;
}

}  // namespace

// The services are looked up once and held for the whole run. Ready covers data and sessions only;
// options may be null and is tested where it is used. The session and the log start out empty.
BusinessRun::BusinessRun(LoginThread& thread, ThisComponent& component)
    : thread(thread),
      component(component),
      data(Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">()),
      sessions(Kernel::GetNamedService<Interface::SessionMgrI, L"QuoteSessionMgr">()),
      options(Kernel::GetNamedService<Interface::OptionsDataSvcI, L"OptionsDataSvc">()),
      requestOptions(SyncOptions())
{
}

bool BusinessRun::KeepRunning() const { return thread.ShouldRun(); }

void BusinessRun::Progress(WPARAM step, LPARAM argument) const
{
    const HWND window = thread.loginDialogWindow;
    if (IsWindow(window)) PostMessageW(window, WM_LOGIN_PROGRESS, step, argument);
}

void BusinessRun::ReportFile(const std::wstring& name) const
{
    const HWND window = thread.loginDialogWindow;
    if (!IsWindow(window)) return;
    auto copy = std::make_unique<std::wstring>(name);
    // Ownership passes to the receiver only with a successful post. It may already have freed the
    // string when release runs, which is fine because release only drops the pointer and does not
    // touch the text.
    if (PostMessageW(window, WM_LOGIN_PROGRESS, 9, ProgressFileNameParam(copy.get()))) copy.release();
}

void BusinessRun::ReportDone() const
{
    const HWND window = thread.loginDialogWindow;
    if (IsWindow(window)) PostMessageW(window, WM_LOGIN_DONE, 0, 0);
}

// Uses data without a test, so it needs a run that is Ready. The constant false lets a step end
// with "return run.Fail(...)".
bool BusinessRun::Fail(const wchar_t* defaultText) const
{
    data->ResetMarkets(0);
    // Without a session, or when "ErrMsg" is not a string, the caller's default text is shown.
    const Json::Value info = session ? session->GetSessionInfo() : Json::Value();
    const Json::Value message = info.isObject() ? info.get(L"ErrMsg", Json::Value()) : Json::Value();
    const std::wstring text = message.isString() ? message.asString() : defaultText;
    const HWND window = thread.loginDialogWindow;
    const auto container = GetContainer();
    if (!container || !IsWindow(window)) return false;
    // The message carries just the number, and the text waits in the container's table. If the
    // post fails nobody will fetch it, so the entry is removed here.
    const std::int32_t id = container->AddString(text);
    if (!PostMessageW(window, WM_LOGIN_ERROR, static_cast<WPARAM>(id), 1)) container->RemoveString(id);
    return false;
}

void BusinessRun::PostStep(const wchar_t* name) const
{
    Json::Value step(Json::objectValue);
    step[L"Step"] = name;
    PostJsonMsgMove(MsgLoginStep, std::move(step));
}

void BusinessRun::Log(unsigned char level, const std::wstring& text) const
{
    LogLine(level, LoginThreadTag, LoginThreadModule, text);
}

void BusinessRun::Trace(int node) const
{
    // Only node 0 passes 1 as the second argument, which starts the sequence; a run therefore has
    // to trace node 0 first.
    if (log) log->AddOrderTraceNode(LoginTraceKey, node == 0 ? 1 : 0, node);
}

void BusinessRun::StartWorker(ThreadSlot& slot, ThreadSlot worker) const
{
    // The slot is filled before the start, so a running worker can already be reached through the
    // component.
    component.PutThreadSlot(slot, worker);
    ThisComponent::StartThreadSlot(worker);
}

void BusinessRun::StartVirtualLogin() const
{
    const auto container = GetContainer();
    const auto tree = container ? Handle<Utility::JsonDataUnit>::DynamicCast(container->GetService(L"MemDataTree"))
                                : Handle<Utility::JsonDataUnit>();
    if (!tree) return;
    const Json::Value value = tree->GetData();
    // The dotted text is one member name, not a path through nested objects.
    const Json::Value sessionId = value.isObject() ? value.get(L"Internal.Session.VStock", Json::Value()) : Json::Value();
    StartWorker(component.vLoginThread, ThreadSlot(new VLoginThread(sessionId)));
}

bool ReadShortNameSwitch()
{
    const auto globals = Kernel::GetNamedService<Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!globals) return false;
    const Handle<CGlobalOptionDataRef> reference = globals->GetOptionDataRef(Json::Value(false));
    // The pointer is borrowed from the reference, which therefore stays in scope until the last
    // read.
    const Json::Value* tree = reference ? reference->GetValue() : nullptr;
    if (!tree || !tree->isObject()) return false;
    return JsonGetBool(tree->get(L"行情配置", Json::Value()), L"系统.合约名称启用短名称", false);
}

}  // namespace Veko::Login
