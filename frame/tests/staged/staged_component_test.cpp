// The staged frame component loaded by the kernel's container beside the staged ZRSvc, as the
// host loads it: its services, its providers in the platform's content-window and instruction
// services, its status answers on the real normal centre, and its unloading.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

#include "StagedInstallation.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"

namespace {

using Veko::Utility::Handle;

// Waits for the answers to the navigation-bar query.
class AnswerListener : public Veko::Kernel::MsgHandler {
public:
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&) override
    {
        if (msgId != 10000507) return;
        std::lock_guard lock(m_lock);
        m_answers.push_back(payload);
        m_arrived.notify_all();
    }
    // The answers once `count` have come, or what came in time.
    std::vector<Json::Value> WaitFor(std::size_t count)
    {
        std::unique_lock lock(m_lock);
        m_arrived.wait_for(lock, std::chrono::seconds(10), [&] { return m_answers.size() >= count; });
        return m_answers;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<Json::Value> m_answers;
};

TEST(StagedComponent, TheLoadedFramePublishesItsServicesUntilItIsUnloaded)
{
    frametest::StagedInstallation installation("frame_component_staged", {}, "FrameComponentList.xml");
    const auto registry = GetAPIMgr();
    ASSERT_TRUE(registry);
    for (const wchar_t* name : { L"Veko.Platform.Service.UIFrame.1", L"Veko.Platform.Service.ActivityMgrSvc.1",
                                 L"Veko.Platform.Service.DesktopActiveWndSvc.1" })
        EXPECT_TRUE(registry->GetAPI(name)) << name;
    const auto frame = Handle<Veko::Interface::UIFrameI>::DynamicCast(registry->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    ASSERT_TRUE(frame);
    // No main window runs before the host asks for it.
    EXPECT_FALSE(frame->GetMainWnd());

    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    ASSERT_TRUE(windows);
    std::set<std::wstring> types;
    if (const auto listed = windows->GetWindowTypes())
        for (const auto& record : *listed) types.insert(record.at(L"Type"));
    for (const wchar_t* type : { L"ZRTitleBar", L"ZRToolBar", L"ZRNavigationBar", L"ZRDesktop", L"ZRStatusBar", L"ZRBlockTree" })
        EXPECT_TRUE(types.count(type)) << type;

    // The frame's own windows come out of the platform's service: the block tree and the
    // status bar (the page desktop needs the main window, whose frame leaves a desktop it
    // cannot place to its caller). Without a main window the block tree's child dialog has no
    // parent to be made under.
    {
        Veko::Interface::ContentWindowParams params;
        const auto tree = windows->CreateContentWindow(L"ZRBlockTree", params);
        ASSERT_TRUE(tree);
        EXPECT_FALSE(tree->GetHandle());
        const auto bar = windows->CreateContentWindow(L"ZRStatusBar", params);
        EXPECT_TRUE(bar);
        if (bar) bar->PreDestroy({});
        tree->PreDestroy({});
        // The title bar's wrapper comes out the same way; its bar has no window to be made in.
        const auto title = windows->CreateContentWindow(L"ZRTitleBar", params);
        ASSERT_TRUE(title);
        EXPECT_EQ(title->GetType(), L"ZRTitleBar");
        EXPECT_FALSE(title->GetHandle());
        title->PreDestroy({});
    }
    // The loaded library's toolbars: with no main window either, their child dialog has no window.
    for (const wchar_t* type : { L"ZRToolBar", L"ZRToolBarVertical" }) {
        Veko::Interface::ContentWindowParams params;
        const auto bar = windows->CreateContentWindow(type, params);
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->GetType(), type);
        EXPECT_FALSE(bar->GetHandle());
        bar->Show(true);
        bar->PreDestroy({});
    }

    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(instructions);
    for (const wchar_t* name : { L"Exit", L"GoToForum", L"GotoForum", L"TestLoadVmap4Clnt", L"ShowToTop" })
        EXPECT_TRUE(instructions->HasInstruct(name)) << name;
    const auto provider = instructions->GetInstructProvider(L"ShowToTop");
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider->GetInstructs({})->size(), 81u);

    const Handle<AnswerListener> listener(new AnswerListener());
    listener->AddMsg(10000507);
    PostJsonMsg(10000506, Json::Value());
    ASSERT_EQ(listener->WaitFor(1).size(), 1u);

    ASSERT_TRUE(installation.Container().UnloadComponent(L"ZRFrame"));
    for (const wchar_t* name : { L"Veko.Platform.Service.UIFrame.1", L"Veko.Platform.Service.ActivityMgrSvc.1",
                                 L"Veko.Platform.Service.DesktopActiveWndSvc.1" })
        EXPECT_FALSE(registry->GetAPI(name)) << name;
    // Unregistered without an update: the names go with the service's next reload.
    instructions->ReloadInstructs({});
    EXPECT_FALSE(instructions->HasInstruct(L"ShowToTop"));
    types.clear();
    if (const auto listed = windows->GetWindowTypes())
        for (const auto& record : *listed) types.insert(record.at(L"Type"));
    EXPECT_FALSE(types.count(L"ZRDesktop"));

    // The status ids stay registered: a late query is still answered.
    PostJsonMsg(10000506, Json::Value());
    const auto answers = listener->WaitFor(2);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1][L"State"].asString(), L"Open");
    listener->RemoveAllMsgs();
}

}  // namespace
