// Trade tips: 1,000 order pushes of an account through the trade-notification collector to the
// trade log service, which shows each on 日志窗口, 交易提示 and one "LogUI" window and stores it in
// the day file, headless; against the same 1,000 lines inserted as rows into five log pages (the
// tip's one shown, as the tip is) and appended to the store alone, in the same run. Target: at most 2x. The pop-up keeps
// its one row (the run stops with an error if it grows).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ExistingAccounts.h"
#include "TradeConfig.h"
#include "component/ComponentFakes.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "sdk/window/ContentWindow.h"
#include "support/RecordingServices.h"
#include "tools/shell/ToolsMakers.h"
#include "tools/shell/ZRToolsApp.h"
#include "tools/tradelog/DlgBlank.h"
#include "tools/tradelog/DlgLog.h"
#include "tools/tradelog/DlgLogUI.h"
#include "tools/tradelog/DlgShowAllLog.h"
#include "tools/tradelog/DlgShowTempLog.h"
#include "tools/tradelog/LogContentWindows.h"
#include "tools/tradelog/LogUISvc.h"
#include "tools/tradelog/TradeLogStore.h"

namespace {

namespace hl = platform::headless;
using Veko::Utility::Handle;

zrtools::CZRToolsApp theApp;

constexpr int Pushes = 1000;

Json::Value Account()
{
    Json::Value id(Json::objectValue);
    id[L"249"] = L"8001";
    id[L"67"] = L"8";
    return id;
}

Json::Value OrderPush(int i)
{
    Json::Value header(Json::objectValue);
    header[L"3"] = L"56005";
    header[L"1"] = L"0";
    Json::Value order(Json::objectValue);
    order[L"63"] = L"rb2705";
    order[L"112"] = L"0";
    order[L"117"] = L"0";
    order[L"130"] = std::to_wstring(i % 10 + 1);
    order[L"129"] = std::to_wstring(3600 + i % 97);
    order[L"157"] = L"已报";
    Json::Value body(Json::objectValue);
    body[L"AccountID"] = Account();
    body[L"RawContent"].append(header);
    body[L"RawContent"].append(order);
    return body;
}

class TradeSettings : public Veko::TradeStandIn::TradeConfig {
public:
    TradeSettings() : TradeConfig(Json::Value(Json::objectValue)) {}
};

// A program folder of its own, the services the tips meet, the main window, the collector and
// one "LogUI" window.
struct Installation {
    Installation()
    {
        zrtools::TradeLogStore::Instance();
        std::filesystem::create_directories(root / "bin");
        platform::SetProgramFolderForTesting((root / "bin").wstring());
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        accounts->ids.insert(Account());
        main.CreateEx(0, AfxDefaultWndClass(), L"main", WS_POPUP | WS_VISIBLE, 0, 0, 1280, 800, HWND(), HMENU());
        frame->mainWnd = main.GetSafeHwnd();
        Json::Value section(Json::objectValue);
        section[L"显示交易提示"] = true;
        settings->SetSection(L"公共参数交易下单设置", section);
        for (const Handle<Veko::Interface::ServiceInterfaceI>& service :
             { Handle<Veko::Interface::ServiceInterfaceI>(accounts), Handle<Veko::Interface::ServiceInterfaceI>(frame),
               Handle<Veko::Interface::ServiceInterfaceI>(settings), Handle<Veko::Interface::ServiceInterfaceI>(log) })
            registry->RegisterAPI(service);
        theApp.CreateCollector();
        logUI = Handle<Veko::Kernel::ContentWindow>(zrtools::MakeLogUIWindow({}));
    }
    ~Installation()
    {
        logUI = {};
        theApp.ReleaseWindows();
        main.DestroyWindow();
        zrtools::TradeLogStore::Instance().Reset();
        platform::SetProgramFolderForTesting(L"");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    zrtools::CDlgBlank* Collector() const
    {
        return theApp.Collector() ? static_cast<zrtools::CDlgBlank*>(theApp.Collector()->Window()) : nullptr;
    }

    std::filesystem::path root { std::filesystem::temp_directory_path() / ("trade_tip_bench_" + std::to_string(::getpid())) };
    Handle<componenttest::FakeContainer> container { new componenttest::FakeContainer };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    componenttest::ContainerGlobalScope scope { container.get() };
    Handle<tradelogtest::Accounts> accounts { new tradelogtest::Accounts };
    Handle<frametest::FakeUIFrame> frame { new frametest::FakeUIFrame };
    Handle<TradeSettings> settings { new TradeSettings };
    Handle<Veko::Service::CLogUISvc> log { new Veko::Service::CLogUISvc };
    Handle<Veko::Kernel::ContentWindow> logUI;
    CWnd main;
};

Installation& Stage()
{
    static Installation installation;
    return installation;
}

void BM_OrderPushesThroughTheCollector(benchmark::State& state)
{
    Installation& stage = Stage();
    zrtools::CDlgBlank* collector = stage.Collector();
    if (!collector) {
        state.SkipWithError("no collector");
        return;
    }
    std::vector<Json::Value> pushes;
    for (int i = 0; i < Pushes; ++i) pushes.push_back(OrderPush(i));
    for (auto _ : state) {
        for (const Json::Value& push : pushes) {
            collector->OnVekoNotify(zrtools::EAccountStepReplyMsg, push, Json::Value());
            hl::PumpUntilIdle();
        }
    }
    const zrtools::CDlgShowTempLog* tip = theApp.TempLog();
    if (!tip || !theApp.AllLog() || const_cast<zrtools::CDlgShowTempLog*>(tip)->Page().RowCount() != 1)
        state.SkipWithError("the pop-up is missing or its rows grew");
    state.SetItemsProcessed(state.iterations() * Pushes);
}
BENCHMARK(BM_OrderPushesThroughTheCollector)->Unit(benchmark::kMillisecond);

void BM_RowInsertsAndAppendsAlone(benchmark::State& state)
{
    Installation& stage = Stage();
    // The two pages of 日志窗口 and of the "LogUI" window that a trade line reaches, and the tip's.
    std::array<std::unique_ptr<zrtools::CDlgLog>, 5> pages;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pages[i] = std::make_unique<zrtools::CDlgLog>();
        if (!pages[i]->CreatePage(&stage.main, 3000 + static_cast<UINT>(i))) {
            state.SkipWithError("no page");
            return;
        }
    }
    // The tip's page shows, as the tip does; the log pages are hidden, as the two log windows are.
    pages[4]->MoveWindow(0, 0, 860, 80);
    pages[4]->ShowWindow(SW_SHOW);
    std::vector<std::wstring> lines;
    for (int i = 0; i < Pushes; ++i)
        lines.push_back(L"委托回报：8001，rb2705，买入，开仓，" + std::to_wstring(i % 10 + 1) + L"手，" +
                        std::to_wstring(3600 + i % 97) + L"，已报");
    const Json::Value account = Account();
    for (auto _ : state) {
        for (const std::wstring& line : lines) {
            for (std::size_t i = 0; i < 4; ++i) pages[i]->AddRow(std::nullopt, Json::Value(), false, line);
            pages[4]->ClearRows();
            pages[4]->AddRow(std::nullopt, Json::Value(), true, line);
            zrtools::TradeLogStore::Instance().Append(account, 1, L"2024-03-06 09:30:00.000", line);
            hl::PumpUntilIdle();
        }
    }
    for (auto& page : pages) page->DestroyWindow();
    state.SetItemsProcessed(state.iterations() * Pushes);
}
BENCHMARK(BM_RowInsertsAndAppendsAlone)->Unit(benchmark::kMillisecond);

}  // namespace
