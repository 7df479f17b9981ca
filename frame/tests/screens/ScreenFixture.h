// What the screen tests share: the desktop tests' stage (platform services, recording services,
// the test window library, an installation root with the user's data folder) with the desktop
// fixture's frame window as the main frame of a fake frame service, the test toolbar's maker
// installed, and screens made as the screen instructions make them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desktop/DesktopFixture.h"
#include "frame/main/FrameRegistry.h"
#include "frame/screens/DlgFrameChild.h"
#include "sdk/kernel/JPath.h"
#include "support/TestToolbar.h"

namespace screentest {

using desktoptest::CallsOf;
using desktoptest::Handle;
using desktoptest::Leaf;
using desktoptest::PageFile;
using desktoptest::Split;
using desktoptest::Window;
namespace hl = platform::headless;

inline constexpr const wchar_t* ToolbarTypeAddress = L"jpath://KRLT/Veko/System/Global/CurrentToolbarType";
inline constexpr const wchar_t* HorizontalStatusAddress = L"jpath://KRLT/Veko/Global/ShowToolBarStatus";
inline constexpr const wchar_t* VerticalStatusAddress = L"jpath://KRLT/Veko/System/Global/ShowVerticalToolbarStatus";

inline RECT ClientRectIn(HWND window, HWND parent)
{
    RECT rect {};
    ::GetWindowRect(window, &rect);
    POINT corners[2] { { rect.left, rect.top }, { rect.right, rect.bottom } };
    ::ScreenToClient(parent, &corners[0]);
    ::ScreenToClient(parent, &corners[1]);
    return { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
}

class ScreenTest : public desktoptest::DesktopTest {
protected:
    ScreenTest()
    {
        frame.SetWindowText(L"汀澜");
        uiFrame->mainWnd = frame.GetSafeHwnd();
        SetJPathString(ToolbarTypeAddress, L"Horizontal");
        SetJPathInt(HorizontalStatusAddress, 0);
    }
    ~ScreenTest() override
    {
        for (auto& screen : screens)
            if (screen && ::IsWindow(screen->GetSafeHwnd())) screen->DestroyWindow();
        screens.clear();
        hl::PumpUntilIdle();
        GetFrameRegistry().ClearActiveScreen();
    }

    // A recorded screen as the show instruction opens it: open parameters, window, title.
    CDlgFrameChild& OpenScreen(const std::wstring& pageId, const std::wstring& name = L"屏一",
                               const Json::Value& ext = Json::Value())
    {
        Json::Value params(Json::objectValue);
        params[L"NaviPageID"] = pageId;
        params[L"Name"] = name;
        params[L"Rect"] = L"";
        params[L"Ext"] = ext;
        return Make(params, 0, name);
    }
    // A screen the add instruction has just made.
    CDlgFrameChild& AddScreen(int pageId, const std::wstring& name = L"新屏")
    {
        return Make(Json::Value(), pageId, name);
    }
    CDlgFrameChild& Make(const Json::Value& params, int newPageId, const std::wstring& name)
    {
        screens.push_back(std::make_unique<CDlgFrameChild>());
        CDlgFrameChild& screen = *screens.back();
        if (newPageId != 0) screen.SetNewPageId(newPageId);
        else screen.SetOpenParams(params);
        screen.SetMainScreen(screen.GetScreenPageIdText() == L"0");
        EXPECT_TRUE(screen.CreateScreen());
        screen.SetScreenTitle(name);
        screen.MoveWindow(100, 100, 640, 480);
        screen.ShowWindow(SW_SHOW);
        hl::PumpUntilIdle();
        return screen;
    }
    static std::wstring Title(const CWnd& window)
    {
        CString text;
        window.GetWindowText(text);
        return text.GetString();
    }
    bool UserPageExists(int pageId) const
    {
        return std::filesystem::exists(install.Root() / "user/UICfg" / Name(pageId));
    }

    Handle<frametest::FakeUIFrame> uiFrame { stage.Add<frametest::FakeUIFrame>() };
    frametest::TestToolbarScope toolbarMaker;
    std::vector<std::unique_ptr<CDlgFrameChild>> screens;
};

}  // namespace screentest
