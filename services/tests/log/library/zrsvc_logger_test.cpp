#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "LogTestSupport.h"
#include "kernel/Container.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/LoggerMgrI.h"

using namespace logtest;
using Veko::Utility::Handle;

namespace {

using LogOutFn = void (*)(int, int, int, const wchar_t*, const wchar_t*, const wchar_t*);
using GetLogLevelFn = int (*)(int);

class StagedProgram : public testing::Test {
protected:
    StagedProgram()
    {
        setenv("XDG_DATA_HOME", (m_home.Path() / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_home.Path() / "config").c_str(), 1);
        platform::SetProgramFolderForTesting(vekotest::Widen(VEKO_TEST_PROGRAM_FOLDER));
    }
    ~StagedProgram() override { platform::SetProgramFolderForTesting(L""); }

    ScratchFolder m_home;
    ScratchFolder m_logs;
};

}  // namespace

// The host loads ZRSvc by path before the container exists and logs through its manager; the
// container later loads the file its list names. Both reach one library, so one manager: the
// log service sees the host's logger 1000.
TEST_F(StagedProgram, EarlyLoadAndContainerShareOneLoggerManager)
{
    const std::wstring early = platform::JoinPath(platform::GetProgramFolder(), L"\\Components\\ZRSvc.dll");
    const HMODULE library = LoadLibraryW(early.c_str());
    ASSERT_TRUE(library);
    const auto getManager = reinterpret_cast<GetLoggerMgrFn>(GetProcAddress(library, "GetLoggerMgr"));
    ASSERT_NE(getManager, nullptr);
    Veko::Interface::LoggerMgrI* manager = getManager();
    ASSERT_EQ(manager, getManager());

    Json::Value configuration = Config(m_logs);
    configuration[L"Level"] = 10;
    ASSERT_EQ(manager->CreateLogger(configuration), 1000);
    manager->Write(1000, 10, 1, L"VekoApp", L"进程启动>>>>>>>>", L"");

    // The same file under another spelling is the same loaded library.
    void* again = dlopen((fs::path(ZRSVC_LIB).parent_path() / ".." / "Components" / "libZRSvc.so").c_str(),
                         RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(again, nullptr) << dlerror();
    EXPECT_EQ(reinterpret_cast<GetLoggerMgrFn>(dlsym(again, "GetLoggerMgr"))(), manager);
    EXPECT_EQ(reinterpret_cast<GetLogLevelFn>(dlsym(again, "GetLogLevel"))(1000), 10);
    for (const char* name : { "CreateLogger", "LogOut", "CloseLogger", "GetLogID" })
        EXPECT_NE(dlsym(again, name), nullptr) << name;
    dlclose(again);

    Json::Value containerConfiguration;
    containerConfiguration[L"ComponentListFile"] = L"LogTestList.xml";
    Handle<Veko::Kernel::Container> container(new Veko::Kernel::Container(containerConfiguration));
    container->Start();
    const auto service = Handle<Veko::Interface::LogServiceI>::DynamicCast(container->GetService(L"Veko.Platform.Service.Log.1"));
    ASSERT_TRUE(service);
    EXPECT_EQ(service->GetLogLevel(1000), 10);
    service->WriteToSystemLog(5, L"from a component", L"", L"Comp");
    // A line given as parts, its record made by this program's copy of the kit and moved into
    // the library's logger.
    Json::Value request(Json::objectValue);
    request[L"63"] = L"rb2705";
    Veko::Interface::LogLineParts parts;
    parts.Add(L"闪电下单").Add(std::wstring(L"：撤单")).Extra().Add(std::move(request)).OneLineExtra();
    service->WriteLogParts(1000, 10, 14, L"下单入口", std::move(parts));
    service->StartOrderTrace();
    service->AddOrderTraceNode(10, 0, 0);
    container->Stop();
    container = {};
    // Stop ended the trace before the service left: later nodes are not collected.
    service->AddOrderTraceNode(10, 0, 1);
    service->SaveOrderTrace(m_logs.Wide().c_str());
    const auto trace = ReadLines(m_logs.Path() / "Data_10.csv");
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back().rfind(L"(0)", 0), 0u);
    EXPECT_EQ(trace.back().find(L"(1)"), std::wstring::npos);

    manager->CloseLogger(1000);
    const auto lines = ReadLines(m_logs.Path() / ("VekoApp_" + std::to_string(TodayDate()) + ".log"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(L" VekoApp L10 T1 [ 进程启动>>>>>>>>"), std::wstring::npos);
    EXPECT_NE(lines[1].find(L" Comp L0 T5 [ from a component"), std::wstring::npos);
    EXPECT_NE(lines[2].find(L" 下单入口 L10 T14 [ 闪电下单：撤单"), std::wstring::npos);
    FreeLibrary(library);
}
