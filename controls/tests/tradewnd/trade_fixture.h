// The stage of the trade content window tests: a headless screen at 96 DPI, a theme with the
// lock windows' entries, a real normal message centre (its workers deliver the notices), the
// trade engine's stand-in, a frame whose main window is a top-level test window, an instruction
// service that hands "VKTIShowLogin" to the stand-in's provider, and a page holder with trade
// dialogs beside it. Probes of both generations signal each delivery and can hold one.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <type_traits>

#include "../frame_fake.h"
#include "../dialogs/caption_fixture.h"
#include "../dialogs/dialog_fixture.h"
#include "FakeTheme.h"
#include "TradeStandIn.h"
#include "controls/VKTContentWindow.h"
#include "controls/VKTContentWindow2.h"
#include "kernel/MsgCenter.h"
#include "platform/afx/afxwnd.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/VKTEngineI.h"

namespace tradetest {

namespace hl = platform::headless;
using Veko::Utility::Handle;

constexpr COLORREF Back1 = RGB(20, 40, 70);
constexpr COLORREF Text1 = RGB(250, 220, 90);
constexpr COLORREF Back2 = RGB(240, 244, 250);
constexpr COLORREF Text2 = RGB(60, 60, 60);
constexpr COLORREF Link = RGB(200, 30, 30);

// Counts events and lets a thread wait for the n-th.
class Counter {
public:
    void Add()
    {
        std::lock_guard lock(m_mutex);
        ++m_count;
        m_changed.notify_all();
    }
    bool WaitFor(int count, int ms = 5000)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_count >= count; });
    }
    int Count()
    {
        std::lock_guard lock(m_mutex);
        return m_count;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count { 0 };
};

using frametest::FakeFrame;

// Hands every instruction to the trade stand-in's login provider and records the calls.
class LoginInstructions : public Veko::Kernel::ServiceInterface, public Veko::Interface::InstructSvcI {
public:
    using InstructParams = Veko::Interface::InstructParams;
    LoginInstructions() : ServiceInterface(L"Veko.Platform.Service.InstructSvc", 1) {}

    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override
    {
        names.push_back(name);
        nullParams.push_back(params.isNull() && extra.isNull());
        provider->ExecuteJson(name, params, extra);
    }
    Json::Value Execute(const std::wstring& name, const InstructParams& params, const InstructParams& extra) override
    {
        return provider->Execute(name, params, extra);
    }
    void RegisterProvider(Handle<Veko::Interface::InstructProviderI>, const InstructParams&) override {}
    void UnregisterProvider(Handle<Veko::Interface::InstructProviderI>, const InstructParams&) override {}
    void ReloadInstructs(const InstructParams&) override {}
    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructList() override { return nullptr; }
    Handle<Veko::Interface::InstructProviderI> GetInstructProvider(const std::wstring&) override { return provider; }
    bool HasInstruct(const std::wstring& name) override { return name == Veko::TradeStandIn::ShowLoginInstruct; }
    void RunDeferredCall(std::uint32_t) override {}

    Handle<Veko::TradeStandIn::ShowLoginProvider> provider { new Veko::TradeStandIn::ShowLoginProvider };
    std::vector<std::wstring> names;
    std::vector<bool> nullParams;
};

// The own WS_VISIBLE bit, whatever the parents show.
inline bool Shown(HWND window) { return ::IsWindow(window) && (::GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE); }

// Pumps until `done` holds or the time is up.
template <class Done>
bool PumpUntil(Done done, int ms = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        hl::PumpUntilIdle();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

struct TradeStage {
    TradeStage()
    {
        stage.AddRegistry();
        stage.AddTheme();
        auto& theme = *stage.theme;
        theme.items[L"Font"][L"交易缺省字体"] = { { L"字体", L"宋体" }, { L"大小", L"-14" } };
        theme.items[L"Font"][L"通用文字字体"] = { { L"字体", L"宋体" }, { L"大小", L"-12" } };
        captiontest::AddColor(theme, L"交易背景色", Back1);
        captiontest::AddColor(theme, L"交易文字色", Text1);
        captiontest::AddColor(theme, L"交易相关面板锁定状态窗口背景色", Back2);
        captiontest::AddColor(theme, L"交易相关面板锁定状态提示文字颜色", Text2);
        captiontest::AddColor(theme, L"超链接", Link);
        stage.container->RegisterService(L"Veko.MsgCenter.Normal", centre);
        centre->Start();
        stage.registry->RegisterAPI(engine);
        stage.registry->RegisterAPI(frame);
        stage.registry->RegisterAPI(instructions);
        EXPECT_TRUE(main.CreateEx(0, AfxDefaultWndClass(), L"主窗口", WS_POPUP | WS_VISIBLE, 450, 0, 400, 300, HWND(), HMENU()));
        frame->main = main;
        EXPECT_TRUE(holder.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP | WS_VISIBLE, 20, 20, 400, 240, HWND(), HMENU()));
        for (CWnd* dialog : { &trade, &trade2 })
            EXPECT_TRUE(dialog->CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD | WS_VISIBLE, 0, 0, 400, 240, holder, HMENU()));
    }
    ~TradeStage()
    {
        centre->Stop();
        for (CWnd* window : { &trade, &trade2, &holder, &main })
            if (window->GetSafeHwnd()) window->DestroyWindow();
        hl::PumpUntilIdle();
    }
    // Unlocked with an active account.
    void LogIn(int lock = 0)
    {
        Json::Value account(Json::objectValue);
        account[L"EAccountID"] = L"8001";
        engine->SetActiveAccount(account);
        engine->SetProperty(L"Lock", lock);
    }
    void Post(std::uint32_t id) { centre->Post(id, Json::Value(), nullptr); }

    uitest::ContainerStage stage;
    Handle<Veko::Kernel::MsgCenter> centre { new Veko::Kernel::MsgCenter([] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }) };
    Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine };
    Handle<FakeFrame> frame { new FakeFrame };
    Handle<LoginInstructions> instructions { new LoginInstructions };
    CWnd main;
    CWnd holder;
    CWnd trade;
    CWnd trade2;
};

// Each delivery counted after the base handled it; a held one waits inside for `release`.
template <class Base>
class Probe : public Base {
public:
    using Base::Base;
    // A held delivery goes on while the window goes; a receiver is detached here, before the
    // counters go, as a window whose overrides touch its members does.
    ~Probe() override
    {
        if (destroyedOn) *destroyedOn = std::this_thread::get_id();
        release.Add();
        if constexpr (std::is_base_of_v<Veko::Kernel::MsgReceiver, Base>) this->DetachHandler();
        if (destroyed) destroyed->Add();
    }

    void OnVekoNotify(std::uint32_t id, const Json::Value& payload, const Json::Value& extra) override
    {
        workerThread = std::this_thread::get_id();
        if (hold.exchange(false)) {
            entered.Add();
            release.WaitFor(1);
        }
        Base::OnVekoNotify(id, payload, extra);
        delivered.Add();
    }

    std::atomic<bool> hold { false };
    std::thread::id workerThread;
    // Outside the probe, to be read after it went.
    std::thread::id* destroyedOn { nullptr };
    Counter* destroyed { nullptr };
    Counter entered;
    Counter release;
    Counter delivered;
};

}  // namespace tradetest
