// The instructions when services are missing, and the crash on request. Each case runs in a
// child process of its own (gtest's thread-safe death tests start the program again), whose
// fresh installation no getter of this program has looked into yet: a service withdrawn there
// is missing for every lookup that follows.
#include <signal.h>
#include <stdlib.h>

#include <cstdio>
#include <thread>

#include "InstructFixture.h"
#include "kernel/CrashReport.h"
#include "manage/behaviour/UserBehaviorSvc.h"
#include "manage/instruct/UpdateMgrInstruct.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/windlg.h"

namespace failure_instruct_test {

using namespace managetest;

const char* const CrashRootVariable = "MANAGE_INSTRUCT_CRASH_ROOT";

// Ends the child: its installation goes first, as the program's end would take it.
[[noreturn]] void EndChild(int code)
{
    std::error_code ignored;
    fs::remove_all(ManageInstallation::Get().Root(), ignored);
    std::fflush(nullptr);
    std::_Exit(code);
}

void Require(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "failed: %s\n", what);
    EndChild(1);
}

// Every instruction of both providers, and the time-zone request, with `names` withdrawn from
// the registry first (and no updater in the program folder). Exits 0 when nothing crashed and what the missing services leave out is
// left out; the active window is a report that records what it is sent.
void RunWithout(const std::vector<std::wstring>& names)
{
    auto& container = ManageInstallation::Get().Container();
    container.LoadComponent(L"ZRData");
    const auto registry = GetAPIMgr();
    Require(static_cast<bool>(registry), "a registry");
    registry->RegisterAPI(Handle<Veko::Service::UserBehaviorSvc>(new Veko::Service::UserBehaviorSvc()));
    const Handle<RecordingWindow> report(new RecordingWindow(L"VekoReport"));
    if (const auto windows = Handle<Veko::Interface::ContentWindowSvcI>::DynamicCast(
            registry->GetAPI(L"Veko.Platform.Service.ContentWindowSvc", 1)))
        windows->SetActiveWindow(Handle<Veko::Interface::ContentWindowI>(report), {});
    bool withoutWindows = false;
    for (const std::wstring& name : names) {
        const auto service = registry->GetAPI(L"Veko.Platform.Service." + name, 1);
        Require(static_cast<bool>(service), "the service to withdraw is there");
        registry->UnregisterAPI(service);
        withoutWindows = withoutWindows || name == L"ContentWindowSvc";
    }

    platform::headless::SetUnattended(true);
    platform::RecordDocumentOpens(true);
    const Handle<zrmanage::CommonInstructProvider> common(new zrmanage::CommonInstructProvider());
    const Handle<zrmanage::UpdateMgrInstruct> update(new zrmanage::UpdateMgrInstruct());
    update->ArmCheckTimer();
    const std::pair<std::wstring, InstructParams> runs[] = {
        { L"Beep", { { L"Fequency", L"5000" }, { L"Duration", L"1" } } },
        { L"CallEXE", { { L"Command", L"/tmp" } } },
        { L"ChangeStock", { { L"ForceCW", L"Default" }, { L"Stock", L"(2000,rb2705)" } } },
        { L"NextStock", {} },
        { L"PrevStock", {} },
        { L"ChangeTimeZone", { { L"TimeZone", L"9" } } },
        { L"ZoomIn", {} },
        { L"ZoomOut", {} },
        { L"RefreshData", {} },
        { L"ClearData", {} },
        { L"BeginTimeRecord", {} },
        { L"EndTimeRecord", {} },
        { L"SaveTimeRecord", {} },
        { L"NoSuchInstruction", {} },
    };
    for (const auto& [name, params] : runs) common->Execute(name, params, {});
    for (const wchar_t* name : { L"CheckUpdate", L"EnableAutoCheckUpdate", L"DisableAutoCheckUpdate", L"SetAutoCheckUpdateTask" })
        update->Execute(name, { { L"Mode", L"Timing" }, { L"Interval", L"30" } }, {});
    update->ReloadOptions();
    update->OnTimer(update->HeldTimerId());
    update->IsAutoCheckEnabled();
    update->DisarmCheckTimer();
    PostJsonMsg(Veko::Interface::MsgTimeZoneRequest, Json::Value());

    // The report pages and refreshes, and takes the instrument once it became a chart; without
    // the content-window service it hears of nothing.
    Require(withoutWindows == report->commands.empty(), "the report's commands follow the content-window service");
    EndChild(0);
}

TEST(InstructionsWithoutServices, DoLessAndNeverCrash)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<std::vector<std::wstring>> cases = {
        {},
        { L"ContentWindowSvc" },
        { L"InstructSvc" },
        { L"GlobalOptionSvc" },
        { L"Log" },
        { L"TimeSvc" },
        { L"UserBehavior" },
        { L"BaseQuoteDataSvc" },
        { L"ContentWindowSvc", L"InstructSvc", L"GlobalOptionSvc", L"Log", L"TimeSvc", L"UserBehavior", L"BaseQuoteDataSvc" },
    };
    for (const auto& names : cases) {
        std::string what;
        for (const std::wstring& name : names) what += platform::WideToUtf8(name) + " ";
        EXPECT_EXIT(RunWithout(names), testing::ExitedWithCode(0), "") << "without " << what;
    }
}

// The child's side: the program's crash handling installed, and "MakeCrash" run as a key or a
// menu runs it, with nothing on the way that catches what the instruction raises.
void CrashThroughTheInstructionService()
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    const Handle<zrmanage::CommonInstructProvider> common(new zrmanage::CommonInstructProvider());
    instructions->RegisterProvider(Handle<Veko::Interface::InstructProviderI>(common), { { L"AutoUpdate", L"true" } });
    const fs::path reportRoot = std::getenv(CrashRootVariable);
    std::error_code ignored;
    fs::remove_all(ManageInstallation::Get().Root(), ignored);
    platform::SetProgramFolderForTesting(Wide(reportRoot / "bin"));
    Veko::Kernel::InstallCrashHandlers();
    std::thread([&] { instructions->Execute(L"MakeCrash", {}, {}); }).join();
}

TEST(MakeCrash, EndsTheProgramThroughItsCrashHandlingWithAReport)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this body again in an installation of its own process: the folder for the
    // report is this process's, handed down.
    const char* const given = std::getenv(CrashRootVariable);
    const fs::path root = given ? fs::path(given) : fs::temp_directory_path() / ("manage_crash_" + std::to_string(::getpid()));
    if (!given) {
        fs::remove_all(root);
        fs::create_directories(root / "bin");
        fs::create_directories(root / "Dump");
        setenv(CrashRootVariable, root.c_str(), 1);
    }
    EXPECT_EXIT(CrashThroughTheInstructionService(), testing::KilledBySignal(SIGABRT), "");
    unsetenv(CrashRootVariable);
    std::vector<fs::path> reports;
    if (fs::exists(root / "Dump"))
        for (const auto& entry : fs::directory_iterator(root / "Dump")) reports.push_back(entry.path());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].extension(), ".dmp");
    std::ifstream in(reports[0]);
    const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(report.find("NullHandleException"), std::string::npos) << report.substr(0, 600);
    EXPECT_NE(report.find("SIGABRT"), std::string::npos) << report.substr(0, 600);
    fs::remove_all(root);
}

}  // namespace failure_instruct_test
