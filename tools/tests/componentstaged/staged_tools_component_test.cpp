// ZRSvc and the staged ZRTools, started by the kernel's container in an installation of the
// test's own: the component's types, instructions and services in the platform's own services,
// its exports, and the unloading that withdraws its providers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

#include "platform/winuser.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LogUISvcI.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ZRToolsI.h"
#include "veko_staged_component.h"

namespace staged_tools_component_test {

using Veko::Utility::Handle;

// Loads the staged ZRTools into an installation of its own for each test and checks what other
// components can reach of it by service name and API registry. The installation comes first in
// both tests, because the service lookups need a running container. One test writes to the trade
// log and waits on a listener for the notice. The other takes its service handles, unloads the
// component and uses the same handles again to see what has gone and what remains.
class HeadlessScreen : public testing::Environment {
public:
    void SetUp() override { setenv("VEKO_HEADLESS", "1", 1); }
};
// The initialiser runs before main and hands the environment to gtest, which owns and deletes it.
// Its SetUp runs ahead of the first test, so the variable is set before an installation starts.
const auto* const g_headlessScreen = testing::AddGlobalTestEnvironment(new HeadlessScreen);

// Counts the trade log's notices.
class LogListener : public Veko::Kernel::MsgHandler {
public:
    // The count changes under the lock that WaitFor's predicate reads it with, so a notice landing
    // between the check and the sleep is not lost.
    void OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&) override
    {
        if (msgId != Veko::Interface::MsgTradeLogAdded) return;
        std::lock_guard lock(m_lock);
        ++m_count;
        m_arrived.notify_all();
    }
    // Returns the count reached even when the ten seconds run out, so the caller must compare it.
    // It returns at once if enough notices have already come.
    int WaitFor(int count)
    {
        std::unique_lock lock(m_lock);
        m_arrived.wait_for(lock, std::chrono::seconds(10), [&] { return m_count >= count; });
        return m_count;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    int m_count { 0 };
};

TEST(StagedToolsComponent, TheTradeLogTakesLinesAndTellsTheCentre)
{
    vekotest::StagedComponentInstallation installation("ZRTools");
    const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogUISvcI, L"LogUISvc">();
    ASSERT_TRUE(log) << "the interface across the library's edge";
    const Handle<LogListener> listener(new LogListener);
    // Subscribing before the first AddLog keeps its notice from going by unheard.
    listener->AddMsg(Veko::Interface::MsgTradeLogAdded);
    log->AddLog(0, L"成交", L"");
    // A line with empty text must add no entry: the log still counts one below.
    log->AddLog(0, L"", L"");
    EXPECT_EQ(listener->WaitFor(1), 1);
    ASSERT_EQ(log->GetLogCount(), 1);
    std::wstring time, text;
    ASSERT_TRUE(log->GetLog(0, time, text));
    EXPECT_EQ(text, L"成交");
    // 10 characters of date, 1 space and 12 of time make 23.
    EXPECT_EQ(time.size(), 23u) << "stamped yyyy-MM-dd hh:mm:ss.mmm";
    listener->RemoveAllMsgs();
}

TEST(StagedToolsComponent, TheLoadedComponentServesUntilItIsUnloaded)
{
    vekotest::StagedComponentInstallation installation("ZRTools");
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    ASSERT_TRUE(windows);
    std::set<std::wstring> types = vekotest::ListedWindowTypes(*windows);
    for (const wchar_t* type : { L"LogUI", L"LogUI6", L"Web", L"WebNews", L"Search", L"CEFWeb", L"CEFWebNews" })
        EXPECT_TRUE(types.count(type)) << type;

    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(instructions);
    for (const wchar_t* name : { L"AlertSwitch", L"ScreenCapture", L"DragAndModifyAlarmOrder" })
        EXPECT_TRUE(instructions->HasInstruct(name)) << name;

    const auto registry = GetAPIMgr();
    ASSERT_TRUE(registry);
    const auto tools = registry->GetAPI(L"Veko.Platform.Service.ZRTools", 1);
    ASSERT_TRUE(tools);
    EXPECT_EQ(tools->GetProperties()[L"Text"], L"报价牌");
    EXPECT_TRUE(Handle<Veko::Interface::ZRToolsI>::DynamicCast(tools)) << "the interface across the library's edge";
    EXPECT_TRUE(registry->GetAPI(L"Veko.Platform.Service.SearchUIInterface", 1));
    EXPECT_TRUE(::FindWindowW(L"UserGuideWnd", L"UserGuide_MSG_Wnd")) << "the instruction provider's window";
    EXPECT_TRUE(vekotest::ExportsTakeANullComponent("ZRTools"));

    ASSERT_TRUE(installation.Container().UnloadComponent(L"ZRTools"));
    // The set is a snapshot, so the types have to be listed afresh after the unload.
    types = vekotest::ListedWindowTypes(*windows);
    EXPECT_FALSE(types.count(L"LogUI"));
    // The reload stands between the unload and the question, so that HasInstruct answers from the
    // providers that are left.
    instructions->ReloadInstructs({});
    EXPECT_FALSE(instructions->HasInstruct(L"AlertSwitch"));
    EXPECT_FALSE(::FindWindowW(L"UserGuideWnd", L"UserGuide_MSG_Wnd"));
    EXPECT_TRUE(registry->GetAPI(L"Veko.Platform.Service.ZRTools", 1)) << "its own service stays until the container goes";
}

}  // namespace staged_tools_component_test
