// The staged chart component loaded by the kernel's container beside the staged ZRSvc: its
// providers in the platform's content-window and instruction services (the provider's inner-type
// check calling back into the service that asks it), an instruction reaching a window of this
// program through its "Function" interface, the trade notices relayed on the real normal centre,
// and its unloading.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include "GraphInstallation.h"
#include "kernel/Container.h"
#include "platform/paths.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/window/ContentWindow.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_graph_component_test {

using Veko::Utility::Handle;
namespace fs = std::filesystem;

using graphstaged::GraphInstallation;

// Counts the relayed trade-state changes.
class StateListener : public Veko::Kernel::MsgHandler {
public:
    void OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&) override
    {
        if (msgId != 10000874) return;
        std::lock_guard lock(m_lock);
        ++m_count;
        m_arrived.notify_all();
    }
    // The count once it reached `count`, or what came within the wait.
    int WaitFor(int count, std::chrono::milliseconds wait = std::chrono::seconds(10))
    {
        std::unique_lock lock(m_lock);
        m_arrived.wait_for(lock, wait, [&] { return m_count >= count; });
        return m_count;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    int m_count { 0 };
};

class FunctionWindow : public Veko::Kernel::ContentWindow, public Veko::Interface::Do2I {
public:
    Json::Value Do(const Json::Value& input) override
    {
        commands.push_back(input);
        return {};
    }
    std::vector<Json::Value> commands;
};

TEST(StagedGraphComponent, TheLoadedChartComponentServesUntilItIsUnloaded)
{
    GraphInstallation installation;
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    ASSERT_TRUE(windows);
    std::set<std::wstring> types = vekotest::ListedWindowTypes(*windows);
    for (const wchar_t* type : { L"TickWindow", L"KLineChart", L"VekoKLine", L"MiniQuotatioList" })
        EXPECT_TRUE(types.count(type)) << type;
    // The inner-type check asks the service for its list while the service asks the provider.
    Veko::Interface::ContentWindowParams params;
    EXPECT_FALSE(windows->CreateContentWindow(L"VekoReport", params)) << "ZRFunc's types are not there";

    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(instructions);
    for (const wchar_t* name : { L"KLineZoomIn", L"QueryIndex", L"SelfCycle", L"DrawLine", L"BigDeal" })
        EXPECT_TRUE(instructions->HasInstruct(name)) << name;

    // The library's provider finds the "Function" interface of this program's window.
    const Handle<FunctionWindow> active(new FunctionWindow);
    active->SetType(L"VekoKLine");
    windows->SetActiveWindow(Handle<Veko::Interface::ContentWindowI>(active), {});
    instructions->Execute(L"LinkPage", {}, {});
    ASSERT_EQ(active->commands.size(), 1u);
    EXPECT_EQ(active->commands[0][L"Function"].asString(), L"LinkPage");
    windows->SetActiveWindow({}, {});

    const Handle<StateListener> listener(new StateListener);
    listener->AddMsg(10000874);
    PostJsonMsg(58007001, Json::Value());
    EXPECT_EQ(listener->WaitFor(1), 1);

    ASSERT_TRUE(installation.Container().UnloadComponent(L"ZRGraph"));
    types = vekotest::ListedWindowTypes(*windows);
    EXPECT_FALSE(types.count(L"KLineChart"));
    instructions->ReloadInstructs({});
    EXPECT_FALSE(instructions->HasInstruct(L"KLineZoomIn"));
    PostJsonMsg(58007001, Json::Value());
    EXPECT_EQ(listener->WaitFor(2, std::chrono::milliseconds(300)), 1) << "nothing relays after the stop";
    listener->RemoveAllMsgs();
}

}  // namespace staged_graph_component_test
