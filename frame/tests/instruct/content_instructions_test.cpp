// The content-window, trade and web instructions through the frame's provider: recorded
// content windows of the test window library as the active window, the recording instruction
// service in place of the instructions they start, the trade add-ins' stand-in as the trade
// engine, and recorded shell opens.
#include <gtest/gtest.h>

#include <ctime>

#include "FrameFakes.h"
#include "TradeStandIn.h"
#include "frame/app/CZRFrameApp.h"
#include "frame/instruct/TradeLinks.h"
#include "frame/instruct/ZRFrameInstruct.h"
#include "frame/main/WindowRegistry.h"
#include "frame/panels/StatebarCfg.h"
#include "frame/web/SignedWebLink.h"
#include "pages/HolderFixture.h"
#include "platform/process.h"
#include "platform/windlg.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "component/NullVStockMgr.h"

namespace {

using frametest::Handle;
using frametest::RecordedWindowI;
using frametest::TestWindowsLibrary;
using Veko::Interface::InstructParams;

// Answers yes for every contract and keeps the keys it was asked about, so a test can check both
// the refusal and how the key was read from the window's data.
class VirtualContracts : public sdktest::NullVStockMgr {
public:
    std::vector<Veko::STKPTR> asked;
    bool IsVirtualContract(const Veko::STKPTR& key) override
    {
        asked.push_back(key);
        return true;
    }
};

// Besides its own members, the fixture controls state that outlives a test: recorded shell opens,
// dialog answers, the random and clock sources and the loaded status bar configuration. The
// constructor sets these up, and the destructor undoes the replacements so that later tests do not
// inherit them.
class ContentInstructions : public holdertest::HolderTest {
protected:
    ContentInstructions()
    {
        // Members are constructed before this body runs, so app already exists when the file is
        // written. The full name and edition given here reach the version part of the forum
        // address.
        install.Write("Cfg/Frame.ini", "[Product]\nFullName=汀澜大师交易终端\nEdition=EDU\n[WebLink]\n"
                                       "AccessSalt=0123456789abcdef\nTransferSalt=t3st5alt\n");
        ui->mainWnd = page.GetSafeHwnd();
        platform::RecordDocumentOpens(true);
        // Takes and discards whatever an earlier test left recorded, so the first read in a test
        // returns only its own opens.
        platform::TakeRecordedOpens();
        platform::ClearDialogAnswers();
        // Fixed sources make the signed addresses repeatable: 42 shows up as "timestamp=42" in the
        // top-up address, and 1700000000 is the time given to WebLinkAccessQuery in the forum
        // test.
        SetTransferRandomForTesting([] { return 42u; });
        SetWebLinkClockForTesting([]() -> std::uint64_t { return 1700000000; });
        StatebarCfg::Release();
    }
    ~ContentInstructions() override
    {
        // Clears the desktop that ChangeBlock's test registers under "CD", so no later test finds
        // this page's handle there.
        GetWindowRegistry().RegisterNamedWindow(L"CD", HWND());
        platform::RecordDocumentOpens(false);
        SetTransferRandomForTesting({});
        SetWebLinkClockForTesting(nullptr);
        StatebarCfg::Release();
    }

    // Calls the provider directly. Instructions it starts in turn are recorded by the service and
    // not carried out, so a window keeps its type after a recorded ChangeCurCW.
    void Run(const std::wstring& name, const InstructParams& params = {}) { provider->Execute(name, params, {}); }
    // A page cell's window of the type, made the active one.
    ContentWindowHolder& Active(const std::wstring& type)
    {
        ContentWindowHolder& holder = PageCell(L"{\"moduleName\": \"" + type + L"\"}");
        windows->active = holder.GetWindow();
        // Making the window is itself recorded, so the calls are cleared last. Tests then see only
        // what their instructions caused.
        library.Kit().ClearCalls();
        return holder;
    }
    // "operation text" of the window's calls, with Do's "Function".
    static std::vector<std::wstring> Calls(const ContentWindowHolder& holder)
    {
        std::vector<std::wstring> calls;
        for (const frametest::WindowCall& call : TestWindowsLibrary::Recorded(holder.GetWindow())->GetCalls()) {
            // Other operations are left out, so an empty result means neither a type change nor a
            // command, not that the window was untouched.
            if (call.operation == L"ChangeWindow") calls.push_back(L"ChangeWindow " + call.text);
            if (call.operation == L"Do") calls.push_back(L"Do " + call.json[L"Function"].asString());
        }
        return calls;
    }
    // Returns the input of the first Do call, or a null value if there was none. After several
    // commands it still shows the first one.
    static Json::Value DoInput(const ContentWindowHolder& holder)
    {
        for (const frametest::WindowCall& call : TestWindowsLibrary::Recorded(holder.GetWindow())->GetCalls())
            if (call.operation == L"Do") return call.json;
        return {};
    }
    void WriteStatusBar(const std::string& forum)
    {
        // The forum item comes second, so finding it means looking past an item of another kind.
        // The loaded configuration is released after the write; otherwise one read earlier could
        // stay in use and hide the new file.
        install.Write("Cfg/UICfg/statebarCfg.json", "{\"LayoutCfg\": [{\"Item\": \"时间\"}, " + forum + "]}");
        StatebarCfg::Release();
    }

    // Declared ahead of app and provider, so it is constructed before them and destroyed after
    // them.
    frametest::InstallRoot install { "frame_instruct" };
    Handle<frametest::FakeUIFrame> ui { stage.Add<frametest::FakeUIFrame>() };
    CZRFrameApp app;
    Handle<ZRFrameInstruct> provider { new ZRFrameInstruct() };
};

TEST_F(ContentInstructions, CycleKLineTrendTurnsQuoteWindowsIntoTrendsAndLetsChartsSwitchThemselves)
{
    ContentWindowHolder& report = Active(L"VekoReport");
    // ForceCW has no say for a quote window: the report asks for VekoKLine and still becomes a
    // VekoTrend.
    Run(L"CycleKLineTrend", { { L"ForceCW", L"VekoKLine" } });
    EXPECT_EQ(Calls(report), (std::vector<std::wstring> { L"ChangeWindow VekoTrend" }));

    ContentWindowHolder& kline = Active(L"VekoKLine");
    Run(L"CycleKLineTrend");
    EXPECT_EQ(Calls(kline), (std::vector<std::wstring> { L"Do CycleKLineTrend" }));
    Json::Value only(Json::objectValue);
    only[L"Function"] = L"CycleKLineTrend";
    EXPECT_EQ(DoInput(kline), only) << "the window command carries nothing else";

    // For a chart ForceCW does count: the window is changed to the named type and gets no cycle
    // command.
    Run(L"CycleKLineTrend", { { L"ForceCW", L"VekoTick" } });
    EXPECT_EQ(Calls(kline).back(), L"ChangeWindow VekoTick");
}

TEST_F(ContentInstructions, ChangeCycleCountsItsSourceAndChangesAReportToAKLine)
{
    ContentWindowHolder& report = Active(L"VekoReport");
    Run(L"ChangeCycle", { { L"Source", L"Menu" }, { L"Cycle", L"Day" } });
    // The source selects the event: Menu gives 253, and further down Keyboard gives 251 and
    // Toolbar 252, while Mouse adds none.
    EXPECT_EQ(behaviour->events, (std::vector<std::int32_t> { 253 }));
    EXPECT_TRUE(Calls(report).empty());
    ASSERT_EQ(instructions->Named(L"ChangeCurCW").size(), 1u);
    // The original parameters travel along with the added NewType, so the requested cycle is not
    // lost in the change to a K-line.
    EXPECT_EQ(instructions->Named(L"ChangeCurCW")[0].params,
              (InstructParams { { L"Source", L"Menu" }, { L"Cycle", L"Day" }, { L"NewType", L"VekoKLine" } }));

    ContentWindowHolder& kline = Active(L"VekoKLine");
    Run(L"ChangeCycle", { { L"Source", L"Keyboard" }, { L"Cycle", L"Min5" } });
    Run(L"ChangeCycle", { { L"Source", L"Toolbar" } });
    Run(L"ChangeCycle", { { L"Source", L"Mouse" } });
    EXPECT_EQ(behaviour->events, (std::vector<std::int32_t> { 253, 251, 252 }));
    // A K-line gets the command itself for every source, counted or not. The single ChangeCurCW
    // below is still the one from the report.
    EXPECT_EQ(Calls(kline), (std::vector<std::wstring> { L"Do ChangeCycle", L"Do ChangeCycle", L"Do ChangeCycle" }));
    // The first of the three commands, the one that carried a cycle.
    EXPECT_EQ(DoInput(kline)[L"Cycle"], Json::Value(L"Min5"));
    EXPECT_EQ(instructions->Named(L"ChangeCurCW").size(), 1u);
}

TEST_F(ContentInstructions, ASecondCycleOnAVirtualContractIsRefused)
{
    const auto contracts = stage.Add<VirtualContracts>();
    ContentWindowHolder& report = Active(L"VekoReport");
    Json::Value data(Json::objectValue);
    data[L"ActiveStock"] = L"(12,SP1)";
    // The text form of a contract key: "(12,SP1)" is expected to reach the contract service as
    // STKPTR(12, "SP1").
    Unit(report.GetPersistentDataId())->SetData(data);
    Run(L"ChangeCycle", { { L"Cycle", L"Second30" } });
    ASSERT_EQ(contracts->asked.size(), 1u);
    EXPECT_EQ(contracts->asked[0], Veko::STKPTR(12, L"SP1"));
    // The refusal comes before the window change is started, so the report stays as it was and
    // only the message box instruction goes out.
    EXPECT_TRUE(instructions->Named(L"ChangeCurCW").empty());
    ASSERT_EQ(instructions->Named(L"FlushMSGBox").size(), 1u);
    EXPECT_EQ(instructions->Named(L"FlushMSGBox")[0].params.at(L"内容"), L"当前品种不支持秒周期！");

    // A minute cycle goes on.
    Run(L"ChangeCycle", { { L"Cycle", L"Min1" } });
    EXPECT_EQ(instructions->Named(L"ChangeCurCW").size(), 1u);
}

TEST_F(ContentInstructions, ChangeTechIndexMarksTheKLineChangesItThenSendsTheCommand)
{
    ContentWindowHolder& kline = Active(L"VekoKLine");
    Run(L"ChangeTechIndex", { { L"Name", L"MACD" } });
    EXPECT_EQ(Transient(kline)[L"Assigned"], Json::Value(true));
    ASSERT_EQ(instructions->Named(L"ChangeCurCW").size(), 1u);
    // The change carries only NewType, while the index name goes with the command that follows.
    // The "Assigned" mark sits in the window's transient data.
    EXPECT_EQ(instructions->Named(L"ChangeCurCW")[0].params, (InstructParams { { L"NewType", L"VekoKLine" } }));
    EXPECT_EQ(Calls(kline), (std::vector<std::wstring> { L"Do ChangeTechIndex" }));
    EXPECT_EQ(DoInput(kline)[L"Name"], Json::Value(L"MACD"));

    instructions->executed.clear();
    ContentWindowHolder& trend = Active(L"VekoTrend");
    Run(L"ChangeTechIndex");
    // A trend needs no change of type, so it gets the command alone and no mark. The LineKit
    // window further down gets nothing.
    EXPECT_TRUE(instructions->executed.empty());
    EXPECT_EQ(Calls(trend), (std::vector<std::wstring> { L"Do ChangeTechIndex" }));
    EXPECT_FALSE(Transient(trend).isMember(L"Assigned"));

    ContentWindowHolder& other = Active(L"LineKit");
    Run(L"ChangeTechIndex");
    EXPECT_TRUE(instructions->executed.empty());
    EXPECT_TRUE(Calls(other).empty());
}

TEST_F(ContentInstructions, ChangeBlockRefusesWindowsWithoutBlocks)
{
    // ChangeBlock acts only while a desktop is registered under "CD", so this has to come before
    // the first run. The last part of the test removes it again.
    GetWindowRegistry().RegisterNamedWindow(L"CD", page.GetSafeHwnd());
    frametest::WindowScript info;
    library.Kit().SetScript(L"VekoItemInfo", info);
    ContentWindowHolder& itemInfo = Active(L"VekoItemInfo");
    Run(L"ChangeBlock", { { L"BlockID", L"7" } });
    EXPECT_TRUE(Calls(itemInfo).empty());
    ASSERT_EQ(instructions->Named(L"FlushMSGBox").size(), 1u);
    const InstructParams box = instructions->Named(L"FlushMSGBox")[0].params;
    EXPECT_EQ(box.at(L"内容"), L"当前窗口不支持此操作！");
    EXPECT_EQ(box.at(L"窗口句柄"), PageText()) << "anchored to the page desktop";

    ContentWindowHolder& report = Active(L"VekoReport");
    Run(L"ChangeBlock", { { L"BlockID", L"7" } });
    EXPECT_EQ(Calls(report), (std::vector<std::wstring> { L"Do ChangeBlock" }));
    EXPECT_EQ(DoInput(report)[L"BlockID"], Json::Value(L"7"));

    // Without a current desktop nothing happens.
    GetWindowRegistry().RegisterNamedWindow(L"CD", HWND());
    // Drops the command of the successful run, so the empty list below speaks only for the run
    // without a desktop.
    library.Kit().ClearCalls();
    Run(L"ChangeBlock", { { L"BlockID", L"8" } });
    EXPECT_TRUE(Calls(report).empty());
}

TEST_F(ContentInstructions, TransferMoneyOpensTheSignedTopUpAddress)
{
    // The engine is present but has no active account. That case ends in a message box, and no
    // address is opened.
    const auto engine = stage.Add<Veko::TradeStandIn::TradeEngine>();
    Run(L"TransferMoney", { { L"URL", L"https://pay.example/topup" } });
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, L"请登录交易账号后再操作！");
    EXPECT_EQ(platform::ShownMessageBoxes()[0].caption, L"提示");
    // The type also holds the button bits, so it is masked down to the icon before comparing.
    EXPECT_EQ(platform::ShownMessageBoxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_TRUE(platform::TakeRecordedOpens().empty());

    Json::Value account(Json::objectValue);
    // The top-up address takes its mobile number from entry "249" of "EAccountID".
    account[L"EAccountID"][L"249"] = L"13800000000";
    engine->SetActiveAccount(account);
    Run(L"TransferMoney", { { L"URL", L"https://pay.example/topup" } });
    EXPECT_EQ(platform::TakeRecordedOpens(), (std::vector<std::wstring> {
                  L"https://pay.example/topup?mobile=13800000000&timestamp=42&checksum=e9a34a7a" }));

    // A mobile number that is no number is encoded; an account without "EAccountID" has none.
    account[L"EAccountID"][L"249"] = L"1&x=2 中";
    engine->SetActiveAccount(account);
    Run(L"TransferMoney", { { L"URL", L"https://pay.example/topup" } });
    const std::vector<std::wstring> opened = platform::TakeRecordedOpens();
    ASSERT_EQ(opened.size(), 1u);
    // Percent encoding works on UTF-8 bytes: "&" becomes %26, "=" %3D, the space %20 and "中"
    // %E4%B8%AD. Left raw, the "&x=2" would read as a parameter of its own. Comparing the position
    // with 0 makes this a prefix check, leaving the checksum open.
    EXPECT_EQ(opened[0].find(L"https://pay.example/topup?mobile=1%26x%3D2%20%E4%B8%AD&timestamp=42&checksum="), 0u);
    Json::Value bare(Json::objectValue);
    bare[L"VAccountID"] = L"1";
    engine->SetActiveAccount(bare);
    Run(L"TransferMoney", { { L"URL", L"https://pay.example/topup" } });
    // A missing mobile number does not stop the transfer: the account is active, so one address is
    // still opened.
    ASSERT_EQ(platform::TakeRecordedOpens().size(), 1u);
}

TEST_F(ContentInstructions, OnlyWebAddressesAreOpened)
{
    const auto engine = stage.Add<Veko::TradeStandIn::TradeEngine>();
    // With an active account the login check passes, so the address alone decides whether anything
    // is opened.
    Json::Value account(Json::objectValue);
    account[L"EAccountID"][L"249"] = L"1";
    engine->SetActiveAccount(account);
    for (const wchar_t* url : { L"/usr/bin/xterm", L"file:///etc/passwd", L"", L"javascript:alert(1)" })
        Run(L"TransferMoney", { { L"URL", url } });
    // The same restriction is checked for an address from the configuration file, not just for one
    // passed as a parameter.
    WriteStatusBar("{\"Item\": \"论坛\", \"WebSite\": \"/bin/sh\"}");
    Run(L"GoToForum");
    Run(L"GotoForum", { { L"URL", L"calc.exe" } });
    EXPECT_TRUE(platform::TakeRecordedOpens().empty());
    // Upper case shows that the scheme is compared without regard to case.
    Run(L"TransferMoney", { { L"URL", L"HTTP://pay.example/" } });
    EXPECT_EQ(platform::TakeRecordedOpens().size(), 1u);
}

TEST_F(ContentInstructions, GoToForumOpensTheConfiguredSiteSignedWhenAsked)
{
    Run(L"GoToForum");
    EXPECT_TRUE(platform::TakeRecordedOpens().empty()) << "no forum item";
    // With "Params" false the site is opened exactly as written, trailing "&" included.
    WriteStatusBar("{\"Item\": \"论坛\", \"WebSite\": \"https://bbs.example/?a=1&\", \"Params\": false}");
    Run(L"GoToForum");
    EXPECT_EQ(platform::TakeRecordedOpens(), (std::vector<std::wstring> { L"https://bbs.example/?a=1&" }));

    WriteStatusBar("{\"Item\": \"论坛\", \"WebSite\": \"https://bbs.example/?\", \"Params\": true}");
    const auto system = stage.Add<frametest::FakeSysMgrSvc>();
    system->product[L"Identity"] = L"veko";
    system->product[L"Version"] = L"3.0";
    Run(L"GoToForum");
    // The expected text uses the same WebLinkAccessQuery with the fixed time. This checks that the
    // query is appended directly after the site, which already ends in "?", and not what the query
    // itself contains.
    const std::wstring signedPart = L"https://bbs.example/?" + WebLinkAccessQuery(1700000000);
    EXPECT_EQ(platform::TakeRecordedOpens(),
              (std::vector<std::wstring> { signedPart + L"&ver_str=zaHAvbTzyqa9u9LX1tW2yyAzLjA=" }))
        << "\"VEKO\" in any case becomes the full name";
    system->product = Json::Value(Json::objectValue);
    system->product[L"Version"] = L"3.0";
    // The clock has not moved, so the signed part is the same as before and only the version text
    // differs.
    Run(L"GoToForum");
    EXPECT_EQ(platform::TakeRecordedOpens(), (std::vector<std::wstring> { signedPart + L"&ver_str=RURVIDMuMA==" }))
        << "the installation's edition when the product names none";
}

TEST_F(ContentInstructions, CheckTradeLoginAsksForALoginOrHidesThePanel)
{
    Run(L"CheckTradeLogin");
    EXPECT_TRUE(instructions->executed.empty()) << "without the trade engine";
    const auto engine = stage.Add<Veko::TradeStandIn::TradeEngine>();
    // The engine now exists but has no active account, which leads to the login request.
    Run(L"CheckTradeLogin");
    ASSERT_EQ(instructions->Named(L"VKTIShowLogin").size(), 1u);
    EXPECT_EQ(instructions->Named(L"VKTIShowLogin")[0].params,
              (InstructParams { { L"MainLogin", L"1" }, { L"InvokeType", L"4" } }));

    Json::Value account(Json::objectValue);
    account[L"EAccountID"][L"AccountID"] = L"8001";
    engine->SetActiveAccount(account);
    // With an account the panel's state decides: 2 starts nothing, while 1 starts the hide of
    // CWVKTFrame.
    engine->SetProperty(L"TradeMainState", 2);
    Run(L"CheckTradeLogin");
    EXPECT_TRUE(instructions->Named(L"HideFrameCW").empty());
    engine->SetProperty(L"TradeMainState", 1);
    Run(L"CheckTradeLogin");
    ASSERT_EQ(instructions->Named(L"HideFrameCW").size(), 1u);
    EXPECT_EQ(instructions->Named(L"HideFrameCW")[0].params, (InstructParams { { L"FrameCW", L"CWVKTFrame" } }));
}

TEST_F(ContentInstructions, OpenCEFUrlShowsABrowserPage)
{
    Run(L"OpenCEFUrl", { { L"URL", L"https://news.example/" } });
    ASSERT_EQ(instructions->Named(L"ShowNaviPage").size(), 1u);
    // The template is compared as text, so its compact form matters: no spaces, and "data" ahead
    // of "moduleName".
    EXPECT_EQ(instructions->Named(L"ShowNaviPage")[0].params,
              (InstructParams { { L"NaviPageID", L"0" },
                                { L"TemplateCfg", L"{\"data\":{\"URL\":\"https://news.example/\"},\"moduleName\":\"CEFWeb\"}" } }));
}

TEST_F(ContentInstructions, TheLinkGroupAndLockGoToTheirOwners)
{
    ContentWindowHolder& report = Active(L"VekoReport");
    // SetLinkGroup looks for its holder under "CFC". Once that is unregistered, the second call
    // changes nothing although the report is still the active window.
    GetWindowRegistry().RegisterFocusWindow(L"CFC", &report);
    Run(L"SetLinkGroup", { { L"Identity", L"独立分组" } });
    EXPECT_EQ(report.GetLinkageGroup(), 1002);
    GetWindowRegistry().UnregisterFocusWindow(L"CFC");
    Run(L"SetLinkGroup", { { L"Identity", L"联动分组3" } });
    EXPECT_EQ(report.GetLinkageGroup(), 1002) << "without a focused holder";

    Json::Value data(Json::objectValue);
    data[L"UserData"] = Json::Value(Json::objectValue);
    Unit(report.GetPersistentDataId())->SetData(data);
    // "CFC" is no longer registered here, yet the toggle still reaches the report. "LockCW" starts
    // out missing from "UserData", which counts as unlocked, so the first run gives true and the
    // second false.
    Run(L"LockCW");
    EXPECT_EQ(Persistent(report)[L"UserData"][L"LockCW"], Json::Value(true));
    Run(L"LockCW");
    EXPECT_EQ(Persistent(report)[L"UserData"][L"LockCW"], Json::Value(false));
}

TEST_F(ContentInstructions, TheFocusedCellChangesCyclesAndRedoesItsType)
{
    Run(L"ChangeCurCW", { { L"NewType", L"VekoKLine" } });
    Run(L"RedoCW");
    Run(L"CycleCW");
    ContentWindowHolder& cell = Active(L"VekoReport");
    EXPECT_EQ(cell.GetWindowType(), L"VekoReport") << "nothing without a focused cell";

    GetWindowRegistry().RegisterFocusWindow(L"CFC", &cell);
    Run(L"ChangeCurCW", { { L"NewType", L"VekoKLine" }, { L"Source", L"Keyboard" } });
    EXPECT_EQ(cell.GetWindowType(), L"VekoKLine");
    Run(L"CycleCW");
    EXPECT_EQ(cell.GetWindowType(), L"VekoReport") << "a K-line cycles back to the report";
    // Cycling left the K-line in the cell's history. Undo goes back to it, which gives RedoCW the
    // report to return to.
    ASSERT_TRUE(cell.UndoCW({}));
    EXPECT_EQ(cell.GetWindowType(), L"VekoKLine");
    Run(L"RedoCW");
    EXPECT_EQ(cell.GetWindowType(), L"VekoReport");

    // A locked window keeps its type while the lock switch is on.
    Json::Value data(Json::objectValue);
    // The lock needs two things at once: this mark in the window's data and the global switch.
    // With the switch off, the marked window changes type again below.
    data[L"UserData"][L"LockCW"] = true;
    Unit(cell.GetPersistentDataId())->SetData(data);
    FrameOptions::SetContentWindowsLocked(true);
    Run(L"ChangeCurCW", { { L"NewType", L"VekoTrend" } });
    EXPECT_EQ(cell.GetWindowType(), L"VekoReport");
    // The switch is static state that this fixture's destructor does not reset, so it is turned
    // off here, for the steps below as well as for later tests.
    FrameOptions::SetContentWindowsLocked(false);
    Run(L"ChangeCurCW", { { L"NewType", L"VekoTrend" }, { L"HwndDesktop", L"12345" } });
    EXPECT_EQ(cell.GetWindowType(), L"VekoTrend") << "a handle of no window is ignored";
    Run(L"ChangeCurCW", { { L"NewType", L"VekoTick" }, { L"HwndDesktop", PageText() } });
    EXPECT_EQ(cell.GetWindowType(), L"VekoTick") << "a live window that is no desktop is ignored";
    // The registry was given a pointer to the cell, so it is removed before the cell goes away
    // with the fixture.
    GetWindowRegistry().UnregisterFocusWindow(L"CFC");
}

}  // namespace
