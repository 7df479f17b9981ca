// One run of the post-login work on the login thread: the services it took at its start, its
// reports to the login dialog, its step messages, log lines and trace nodes, its checks of the
// login thread's run flag, and the starts of its workers in the component's slots.
//
// The dialog hears of a run only through posted window messages, and only while the window
// it gave is still a window; other components through the normal centre.
//
// Threads: the login thread only (the run owns nothing another thread touches; the slots are
// changed under the component lock).
#pragma once

#include <cstdint>
#include <string>

#include "component/ThisComponent.h"
#include "platform/wintypes.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/SessionI.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::Login {

class LoginThread;

inline constexpr int LoginThreadTag = 1;
inline constexpr const wchar_t* LoginThreadModule = L"LoginThread";
// The order-latency trace key of the post-login work.
inline constexpr int LoginTraceKey = 12;

class BusinessRun {
public:
    BusinessRun(LoginThread& thread, ThisComponent& component);

    // The base quote data service and the session manager are both there.
    bool Ready() const { return data && sessions; }

    // The check between steps: false once the run flag is cleared.
    bool KeepRunning() const;

    void Progress(WPARAM step, LPARAM argument = 0) const;
    // Step 9 with a heap copy of the name, made only while the window exists; freed here when
    // the post fails.
    void ReportFile(const std::wstring& name) const;
    void ReportDone() const;
    // A failed market request: the market tables are cleared, and the session's "ErrMsg" (or
    // the default text) goes to the dialog through the container's string table. Always false.
    bool Fail(const wchar_t* defaultText) const;

    // 10000104 {"Step": name} on the normal centre.
    void PostStep(const wchar_t* name) const;
    // A line of module "LoginThread", tag 1.
    void Log(unsigned char level, const std::wstring& text) const;
    // A node of the trace key 12; node 0 starts a new sequence. Nothing without the log service.
    void Trace(int node) const;

    // Puts a new worker in its slot (the one held before is released, not stopped) and starts it.
    void StartWorker(ThreadSlot& slot, ThreadSlot worker) const;
    // The virtual-instrument session's login thread, with the identifier that the shared data
    // unit "MemDataTree" names (null without the unit or its member).
    void StartVirtualLogin() const;

    LoginThread& thread;
    ThisComponent& component;
    const Utility::Handle<Interface::BaseQuoteDataSvcI> data;
    const Utility::Handle<Interface::SessionMgrI> sessions;
    const Utility::Handle<Interface::OptionsDataSvcI> options;
    // Taken by the normal sequence.
    Utility::Handle<Interface::SessionI> session;
    Utility::Handle<Interface::LogServiceI> log;
    bool shortNames { false };
    // {"Sync": true}: each request returns once it is done.
    const Json::Value requestOptions;
};

// The boolean "系统.合约名称启用短名称" of "行情配置" in the global option tree; false without the
// service, the object or a boolean.
bool ReadShortNameSwitch();

}  // namespace Veko::Login
