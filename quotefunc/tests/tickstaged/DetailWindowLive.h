// A detail window against the quote simulator run as its own program (`vksim quote` on
// 127.0.0.1, manual clock): the staged ZRSvc, ZRCom and ZRData, a default quote session logged
// in as demo with market 2000's names (as the staged multi-stock pages connect), and a window
// of the library's provider on a page desktop showing au2702, so that its subscription goes
// through the real subscription service and its data comes from the data component's agents.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "MultiStockPageStage.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "frame/pages/DlgDesktop.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "sdk/data/JsonDataUnit.h"
#include "shell/CMsg.h"
#include "shell/ZRFuncCW.h"

namespace detailwindowlive {

using namespace std::chrono_literals;

// Polls `done` for up to `limit`, pumping the user-interface thread.
template <class Done>
bool WaitFor(Done done, std::chrono::seconds limit = 60s)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        platform::headless::PumpUntilIdle();
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

class DetailWindowLive : public testing::Test {
protected:
    // With `logRequests` the simulator logs every request it is sent into `log`.
    DetailWindowLive(const char* name, bool logRequests)
        : installation(name, { "ZRCom", "ZRData" }),
          log(installation.Root() / "requests.jsonl"),
          simulator(installation.Root(), "0", Arguments(logRequests))
    {
        frame.CreateEx(0, AfxDefaultWndClass(), L"frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 900, 600,
                       HWND(), HMENU());
    }
    ~DetailWindowLive() override
    {
        if (made) made->PreDestroy({});
        made = {};
        desktop.reset();
        frame.DestroyWindow();
        platform::headless::PumpUntilIdle();
        zrfunc::CMsg::GetInstance()->ResetForTesting();
        if (session) {
            session->Logout(Json::Value());
            sessions->DestroySession(session->GetSessionID());
        }
        session = {};
        sessions = {};
        // The container's stop at the installation's end only stops its components, as the
        // host's does; their libraries stay mapped, and with them what the data component
        // holds (its agents' series). Unloaded, as at run time, they uninitialise, so that the
        // next test of the process starts from an empty data component.
        for (const wchar_t* component : { L"ZRData", L"ZRCom" }) installation.Container().UnloadComponent(component);
        platform::headless::PumpUntilIdle();
    }

    void Connect()
    {
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
        std::vector<Veko::STKPTR> stocks;
        multistockpagestage::ConnectTenFutures(installation, simulator, sessions, session, stocks);
    }
    // The provider's window of `type` on a page desktop, showing au2702, shown and active.
    void Open(const wchar_t* type)
    {
        desktop = std::make_unique<CDlgDesktop>();
        ASSERT_TRUE(desktop->CreateAsChild(&frame));
        desktop->MoveWindow(0, 0, 880, 580);
        Json::Value data(Json::objectValue);
        data[L"ActiveStock"] = L"(2000,au2702)";
        Veko::Interface::ContentWindowParams params {
            { L"PageHwnd", std::to_wstring(static_cast<std::intptr_t>(desktop->GetSafeHwnd())) },
            { L"PersistentDataID", SaveJsonDataUnit(data) },
            { L"TransientDataID", SaveJsonDataUnit(Json::Value(Json::objectValue)) },
        };
        made = provider->CreateContentWindow(type, params);
        ASSERT_TRUE(made) << "no window of type " << platform::WideToUtf8(type);
        made->Move(0, 0, 860, 560);
        made->Show(true);
        made->DoCommand(L"UpdateState", { { L"State", L"Active" } });
    }

    frametest::StagedInstallation installation;
    std::filesystem::path log;
    frametest::QuoteSimulator simulator;
    Veko::Utility::Handle<Veko::Interface::SessionMgrI> sessions;
    Veko::Utility::Handle<Veko::Interface::SessionI> session;
    CWnd frame;
    std::unique_ptr<CDlgDesktop> desktop;
    Veko::Utility::Handle<zrfunc::ZRFuncCW> provider { new zrfunc::ZRFuncCW };
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> made;

private:
    std::vector<std::string> Arguments(bool logRequests) const
    {
        std::vector<std::string> arguments { "--clock", "manual" };
        if (logRequests) arguments.insert(arguments.end(), { "--log-json", log.string() });
        return arguments;
    }
};

}  // namespace detailwindowlive
