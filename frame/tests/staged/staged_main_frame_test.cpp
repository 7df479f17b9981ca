// The staged frame component runs the real main frame through its frame service, as the host
// does after the login: the frame is the main window with the installation's layout (the page
// desktop and the block tree made by the frame's own provider), and the close command with
// lParam 1 ends the main loop, leaving the user's layout file behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "StagedInstallation.h"
#include "platform/headless.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/files/JsonFile.h"

namespace {

using Veko::Utility::Handle;

struct SeenInTheLoop {
    HWND frame;
    int cells { 0 };
    bool visible { false };
    int ticks { 0 };
};

SeenInTheLoop g_seen;
Handle<Veko::Interface::UIFrameI> g_service;

void CloseOnceShown(HWND, UINT, UINT_PTR id, DWORD)
{
    const HWND frame = g_service ? g_service->GetMainWnd() : HWND();
    if (!frame || ++g_seen.ticks < 3) {
        if (g_seen.ticks > 200) ::KillTimer(HWND(), id);
        return;
    }
    ::KillTimer(HWND(), id);
    g_seen.frame = frame;
    g_seen.visible = ::IsWindowVisible(frame);
    for (HWND child = ::GetWindow(frame, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) ++g_seen.cells;
    ::PostMessageW(frame, WM_SYSCOMMAND, SC_CLOSE, 1);
}

TEST(StagedMainFrame, TheFrameServiceRunsTheMainFrameUntilItIsClosed)
{
    frametest::StagedInstallation installation("frame_main_staged", {}, "FrameComponentList.xml");
    const auto registry = GetAPIMgr();
    ASSERT_TRUE(registry);
    g_service = Handle<Veko::Interface::UIFrameI>::DynamicCast(registry->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    ASSERT_TRUE(g_service);
    const auto users = Veko::Kernel::GetNamedService<Veko::Interface::UserMgrSvcI, L"UserMgrSvc">();
    ASSERT_TRUE(users);
    const std::filesystem::path saved =
        std::filesystem::path(users->GetUserDataPathFor(users->GetUserInfo())) / "UICfg" / "layoutcfg.json";
    std::filesystem::remove(saved);

    // Nobody answers here: the loop must not end by itself.
    const bool unattended = platform::headless::IsUnattended();
    platform::headless::SetUnattended(false);
    g_seen = {};
    ::SetTimer(HWND(), 0, 20, &CloseOnceShown);
    g_service->RunMainFrame({});
    platform::headless::SetUnattended(unattended);

    EXPECT_TRUE(g_seen.frame);
    EXPECT_TRUE(g_seen.visible);
    // The splitter, the desktop and the block tree at least; the bars have no windows yet.
    EXPECT_GE(g_seen.cells, 3);
    EXPECT_FALSE(::IsWindow(g_seen.frame));
    EXPECT_FALSE(g_service->GetMainWnd());
    const Json::Value layout = Veko::Utility::ReadJsonFile(saved.wstring(), {});
    EXPECT_TRUE(layout[L"LayoutCfg"][L"Layout"].isObject());
    EXPECT_TRUE(layout[L"LayoutCfg"][L"InitWinSize"].isObject());
    g_service = {};
}

}  // namespace
