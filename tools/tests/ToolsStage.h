// The tools tests' stage: a container of this library (its service caches start afresh) with an
// API registry, a normal centre and the platform's services as fakes that write what reached
// them into one ordered log, the tools' application object, and a program folder of its own.
// Services are added by Add and taken away by Remove; the headless screen runs the windows.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "FrameFakes.h"
#include "ShellStage.h"
#include "HeadlessEnvironment.h"
#include "component/ComponentFakes.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "sdk/component/AlarmMgrI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/kernel/ContainerAccess.h"
#include "support/RecordingServices.h"
#include "tools/shell/ToolsMakers.h"
#include "tools/shell/ZRToolsApp.h"

namespace toolstest {

using Veko::Utility::Handle;
using Log = std::vector<std::wstring>;

// Registrations as "+name" and withdrawals as "-name", in the stage's log.
class LoggingAPIMgr : public componenttest::CountingAPIMgr {
public:
    LoggingAPIMgr(Veko::Interface::ContainerI& container, Log& log) : CountingAPIMgr(container), m_log(log) {}

    void RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI> service) override
    {
        m_log.push_back(L"+" + service->GetName());
        CountingAPIMgr::RegisterAPI(service);
    }
    void UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI> service) override
    {
        m_log.push_back(L"-" + service->GetName());
        CountingAPIMgr::UnregisterAPI(service);
    }

private:
    Log& m_log;
};

// Providers as "+instructions" (with their properties) and "-instructions".
class LoggingInstructions : public frametest::RecordingInstructSvc {
public:
    Log* log { nullptr };
    std::vector<Handle<Veko::Interface::InstructProviderI>> providers;

    void RegisterProvider(Handle<Veko::Interface::InstructProviderI> provider,
                          const Veko::Interface::InstructParams& properties) override
    {
        std::wstring entry = L"+instructions";
        for (const auto& [key, value] : properties) entry += L" " + key + L"=" + value;
        log->push_back(entry);
        providers.push_back(std::move(provider));
    }
    void UnregisterProvider(Handle<Veko::Interface::InstructProviderI> provider,
                            const Veko::Interface::InstructParams&) override
    {
        log->push_back(L"-instructions");
        std::erase_if(providers, [&](const auto& known) { return known == provider; });
    }
    // The JSON executions, by name and parameters, in order.
    std::vector<std::pair<std::wstring, Json::Value>> jsonExecuted;
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value&) override
    {
        jsonExecuted.emplace_back(name, params);
    }
};

// Providers as "+windows" and "-windows".
class LoggingWindows : public frametest::RecordingContentWindowSvc {
public:
    Log* log { nullptr };

    void RegisterProvider(Handle<Veko::Interface::ContentWindowProviderI> provider) override
    {
        log->push_back(L"+windows");
        RecordingContentWindowSvc::RegisterProvider(std::move(provider));
    }
    void UnregisterProvider(Handle<Veko::Interface::ContentWindowProviderI> provider) override
    {
        log->push_back(L"-windows");
        RecordingContentWindowSvc::UnregisterProvider(std::move(provider));
    }
};

class FakeAlarmMgr : public Veko::Kernel::ServiceInterface, public Veko::Interface::AlarmMgrI {
public:
    FakeAlarmMgr() : ServiceInterface(L"Veko.Platform.Service.AlarmMgr", 1) {}

    bool on { false };
    std::vector<bool> switches;

    bool IsAlarmOn() override { return on; }
    void SetAlarmSwitch(bool value) override
    {
        switches.push_back(value);
        on = value;
    }
    Json::Value GetAlarms(int) override { return {}; }
    int ResumeAlarm(const Json::Value&, int) override { return 0; }
    void AddAlarm(const Json::Value&, int) override {}
    int DeleteAlarm(const Json::Value&, int) override { return 0; }
    int PauseAlarm(const Json::Value&, int) override { return 0; }
    Json::Value GetAlarm(const Json::Value&, int) override { return {}; }
};

// A modeless window a slot makes: a hidden popup, or none when told to fail.
template <class Base>
class FakeToolWindow : public Base {
public:
    explicit FakeToolWindow(bool fails = false) : m_fails(fails) {}
    ~FakeToolWindow() override
    {
        if (::IsWindow(m_window.GetSafeHwnd())) m_window.DestroyWindow();
    }

    bool Create(HWND parent) override
    {
        parents.push_back(parent);
        if (m_fails) return false;
        return m_window.CreateEx(WS_EX_APPWINDOW, AfxDefaultWndClass(), L"tool", WS_POPUP, 10, 10, 200, 100, HWND(),
                                 HMENU()) != FALSE;
    }
    CWnd* Window() override { return m_window.GetSafeHwnd() ? &m_window : nullptr; }

    std::vector<HWND> parents;

private:
    bool m_fails;
    CWnd m_window;
};

// Lets this library's getters and centre look into the stage's container, each stage a new
// generation of it.
class ContainerScope {
public:
    explicit ContainerScope(Veko::Interface::ContainerI* container)
        : m_previous(Veko::Kernel::ExchangeContainer(container))
    {
    }
    ~ContainerScope() { Veko::Kernel::ExchangeContainer(m_previous); }

private:
    Veko::Interface::ContainerI* m_previous;
};

// The makers as a test sets them for its life; the library's table comes back afterwards.
class MakersScope {
public:
    MakersScope() : m_saved(zrtools::GetToolsMakers()) {}
    ~MakersScope() { zrtools::SetToolsMakers(m_saved); }

private:
    zrtools::ToolsMakers m_saved;
};

// Retrieves and dispatches through the framework's chain (dialog keys included) until the
// queue stays empty.
inline void PumpThroughFramework()
{
    for (int round = 0; round < 50; ++round) {
        MSG msg;
        bool any = false;
        while (PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE)) {
            any = true;
            if (AfxPreTranslateMessage(&msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (!any) return;
    }
}

class ToolsStage : public testing::Test {
protected:
    ToolsStage()
    {
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        container->RegisterService(NormalMsgCenterName, centre);
        instructions->log = &log;
        windows->log = &log;
    }
    ~ToolsStage() override { platform::headless::PumpUntilIdle(); }

    template <class T>
    Handle<T> Add()
    {
        Handle<T> service(new T);
        registry->CountingAPIMgr::RegisterAPI(service);
        return service;
    }
    template <class T>
    void Remove(const Handle<T>& service)
    {
        registry->CountingAPIMgr::UnregisterAPI(service);
    }
    // The log's entries that begin with the prefix, in order.
    std::vector<std::wstring> LogOf(const std::wstring& prefix) const
    {
        std::vector<std::wstring> found;
        for (const std::wstring& entry : log)
            if (entry.rfind(prefix, 0) == 0) found.push_back(entry);
        return found;
    }

    frametest::InstallRoot root { "tools_stage" };
    Log log;
    Handle<componenttest::FakeContainer> container { new componenttest::FakeContainer };
    Handle<LoggingAPIMgr> registry { new LoggingAPIMgr(*container, log) };
    Handle<componenttest::RecordingMsgCenter> centre { new componenttest::RecordingMsgCenter };
    ContainerScope scope { container.get() };
    Handle<LoggingInstructions> instructions { Add<LoggingInstructions>() };
    Handle<LoggingWindows> windows { Add<LoggingWindows>() };
    MakersScope makers;
    zrtools::CZRToolsApp app;
};

}  // namespace toolstest
