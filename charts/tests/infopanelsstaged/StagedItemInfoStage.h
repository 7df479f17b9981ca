// The item information window's staged tests' fixture: the staged ZRSvc, ZRCom and ZRData in process, a
// default quote session logged in to `vksim quote --clock manual` on 127.0.0.1 with its clock in
// rb's day session, and the window made by the chart component's provider on a headless host
// window. The market model of the simulator's seed and universe, made here too, tells what it
// serves. Test thread only.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/component/ZRGraphCW.h"
#include "charts/infopanels/CWItemInfo.h"
#include "charts/infopanels/ItemInfoGraph.h"
#include "controls/CustomTab.h"
#include "market/model.h"
#include "market/universe.h"
#include "platform/headless.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/Block.h"
#include "testing/HostWindow.h"

namespace stageditemstage {

using namespace std::chrono_literals;
namespace hl = platform::headless;
using Veko::STKPTR;
using Veko::Utility::Handle;

class StagedItemInfo : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("TZ", "Asia/Shanghai", 1);
        tzset();
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
        model = std::make_shared<sim::market::MarketModel>(
            PanelUniverse() ? sim::market::PanelUniverse() : sim::market::DefaultUniverse(), 7);
        std::vector<std::string> options { "--clock", "manual", "--seed", "7" };
        if (PanelUniverse()) options.push_back("--panels");
        simulator = std::make_unique<frametest::QuoteSimulator>(installation.Root(), "0", options);
        now = StartTime();
        ASSERT_TRUE(simulator->Tell("time " + std::to_string(now))) << "the simulator did not take its start time";
        const std::pair<int, int> ports = simulator->Ports();
        ASSERT_GT(ports.first, 0) << "the simulator wrote no ports";
        sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
            installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
        ASSERT_TRUE(sessions);
        session = frametest::LogInDemoSession(*sessions, ports);
        ASSERT_TRUE(session);
        ASSERT_EQ(session->GetStatus(), 5) << session->GetSessionInfo().toStyledString();
        Json::Value sync(Json::objectValue);
        sync[L"Sync"] = true;
        ASSERT_TRUE(session->RequestNameTables(sync));
        for (const int market : NameTableMarkets()) ASSERT_TRUE(session->CheckNameTable(market, sync)) << market;
        GetWndMsgAgent();
        GetUIPropertyMgr();
        SetDataQueueControl(true);
    }
    void TearDown() override
    {
        if (window) window->PreDestroy({});
        hl::PumpUntilIdle();
        window = {};
        if (session) {
            session->Logout(Json::Value());
            sessions->DestroySession(session->GetSessionID());
        }
        simulator = {};
    }

    // Whether the simulator trades the panels' universe (else its default one), and which
    // markets' names are loaded before the test.
    virtual bool PanelUniverse() { return false; }
    virtual std::vector<int> NameTableMarkets() { return { 2000 }; }
    // The manual clock's start; the model is made.
    virtual std::int64_t StartTime() { return sim::market::TimeOf(20261229, 10 * 60); }

    // Opens "ItemInfo" as a page does, with its data units, on the host.
    void OpenWindow(const std::wstring& activeStock)
    {
        Json::Value persistent(Json::objectValue);
        persistent[L"ActiveStock"] = activeStock;
        persistentName = SaveJsonDataUnit(persistent);
        const std::wstring transientName = SaveJsonDataUnit(Json::Value(Json::objectValue));
        Veko::Interface::ContentWindowParams params { { L"PageHwnd", std::to_wstring(host.hwnd.value) },
                                                      { L"PersistentDataID", persistentName },
                                                      { L"TransientDataID", transientName } };
        const Handle<zrgraph::CZRGraphCW> provider(new zrgraph::CZRGraphCW);
        window = Handle<CWItemInfo>::DynamicCast(provider->CreateContentWindow(L"ItemInfo", params));
        ASSERT_TRUE(window);
        window->SetParent(host.hwnd);
        window->Show(true);
        window->Move(0, 0, 300, 500);
        window->DoCommand(L"NewParam", {});
        hl::PumpUntilIdle();
        panel = window->ItemPanel();
        ASSERT_NE(panel, nullptr);
    }
    Json::Value Persistent()
    {
        return Handle<Veko::Utility::JsonDataUnit>::DynamicCast(installation.Container().GetService(persistentName))
            ->GetData();
    }
    // The simulator's clock, in exchange milliseconds.
    std::int64_t NowMs() const { return now; }
    // Moves the simulator's clock on by `ms` and has it push once; false when it did not.
    bool Advance(std::int64_t ms)
    {
        if (ms > 0) {
            if (!simulator->Tell("advance " + std::to_string(ms))) return false;
            now += ms;
        }
        return simulator->Tell("pump");
    }
    // Runs the market and the user-interface thread until `done` or 30 seconds.
    bool RunUntil(const std::function<bool()>& done, std::int64_t stepMs = 3000)
    {
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (!done() && std::chrono::steady_clock::now() < until) {
            if (!Advance(stepMs)) break;
            std::this_thread::sleep_for(30ms);
            hl::PumpUntilIdle();
        }
        return done();
    }
    // What is on its way arrives, without the market moving.
    void Settle()
    {
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(20ms);
            hl::PumpUntilIdle();
        }
    }
    std::vector<std::wstring> Tabs() const
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < panel->tab->GetTabSheetCount(); ++i) {
            std::wstring name;
            panel->tab->GetTabSheetName(i, name);
            names.push_back(name);
        }
        return names;
    }

    frametest::StagedInstallation installation { "charts_staged_item_info", { "ZRCom", "ZRData" } };
    std::shared_ptr<sim::market::MarketModel> model;
    std::unique_ptr<frametest::QuoteSimulator> simulator;
    std::int64_t now { 0 };
    Handle<Veko::Interface::SessionMgrI> sessions;
    Handle<Veko::Interface::SessionI> session;
    chartstest::HostWindow host;
    Handle<CWItemInfo> window;
    CItemInfoGraph* panel { nullptr };
    std::wstring persistentName;
};

}  // namespace stageditemstage
