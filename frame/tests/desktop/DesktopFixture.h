// What the desktop tests share: the holder tests' fixture (platform services, the shared kit's
// recording services, the test window library), an installation root of its own with the
// user's data folder, and page desktops of chosen client sizes as children of a frame window
// on the headless screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FrameFakes.h"
#include "frame/main/LayoutTree.h"
#include "frame/main/WindowRegistry.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/pages/DesktopPopOuts.h"
#include "frame/pages/DlgDesktop.h"
#include "frame/pages/LayoutCfgStore.h"
#include "frame/pages/PageFiles.h"
#include "pages/HolderFixture.h"
#include "platform/headless.h"
#include "sdk/files/JsonFile.h"

namespace desktoptest {

using frametest::Handle;
using holdertest::CallsOf;
using holdertest::Parse;
using holdertest::Text;
namespace hl = platform::headless;

// One leaf of a page file: {"WinInfo": {...}} with a state, a percent and its contentWins.
inline std::wstring Leaf(const std::wstring& contentWins, unsigned state = 0, const std::wstring& percent = L"0.5",
                         const std::wstring& more = L"")
{
    return L"{\"WinInfo\": {\"mode\": 1, \"percent\": " + percent + L", \"state\": " + std::to_wstring(state) +
           L", \"contentWins\": " + contentWins + more + L"}}";
}
inline std::wstring Split(int mode, const std::wstring& first, const std::wstring& second,
                          const std::wstring& percent = L"1")
{
    return L"{\"WinInfo\": {\"mode\": " + std::to_wstring(mode) + L", \"percent\": " + percent +
           L", \"state\": 0, \"contentWins\": null}, \"WinChild1\": " + first + L", \"WinChild2\": " + second + L"}";
}
inline std::wstring Window(const std::wstring& type, const std::wstring& data = L"{\"X\": 1}")
{
    return L"[{\"active\": true, \"moduleName\": \"" + type + L"\", \"caption\": \"\", \"data\": " + data + L"}]";
}
inline std::wstring PageFile(const std::wstring& layout)
{
    return L"{\"_comment\": \"\", \"LayoutCfg\": {\"Layout\": " + layout +
           L", \"LinkageState\": 3, \"SequenceLinkageTimerFlag\": true}}";
}

// On the holder tests' stage; the program folder and the user's data folder lie in an
// installation root of the test's own.
class DesktopTest : private platform::headless::HeldClock, public holdertest::HolderTest {
protected:
    DesktopTest()
    {
        GetLayoutCfgStore().pageCache.clear();
        users->dataFolder = (install.Root() / "user").wstring();
        // The pointer is the process's: an earlier test may have left it over a cell, which then
        // becomes the target of commands meant for the focused one. Each test starts off the frame.
        hl::MouseMove(PointerAtRest.x, PointerAtRest.y);
        hl::PumpUntilIdle();
        frame.CreateEx(0, AfxDefaultWndClass(), L"frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000, 800, HWND(),
                       HMENU());
        hl::PumpUntilIdle();
    }
    ~DesktopTest() override
    {
        desktops.clear();
        frame.DestroyWindow();
        hl::PumpUntilIdle();
        GetWindowRegistry().UnregisterFocusWindow(L"CFC");
        GetWindowRegistry().RegisterNamedWindow(L"CD", HWND());
        GetWindowRegistry().RegisterNamedWindow(L"CMD", HWND());
        GetLayoutCfgStore().pageCache.clear();
    }

    static constexpr POINT PointerAtRest { 1100, 900 };  // right of and below the 1000 x 800 frame

    void WriteUserPage(int pageId, const std::wstring& content) { WriteFile("user/UICfg/" + Name(pageId), content); }
    void WriteFile(const std::string& relative, const std::wstring& content)
    {
        const auto path = install.Root() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << platform::WideToUtf8(content);
    }
    Json::Value ReadUserPage(int pageId)
    {
        return Veko::Utility::ReadJsonFile((install.Root() / "user/UICfg" / Name(pageId)).wstring(), {});
    }
    static std::string Name(int pageId) { return "sub_" + std::to_string(pageId) + ".json"; }

    // A desktop of that client size; `prepare` runs before its window is made.
    CDlgDesktop& MakeDesktop(int width = 800, int height = 600, int x = 0, int y = 0)
    {
        desktops.push_back(std::make_unique<CDlgDesktop>());
        CDlgDesktop& desktop = *desktops.back();
        EXPECT_TRUE(desktop.CreateAsChild(&frame));
        desktop.MoveWindow(x, y, width, height);
        hl::PumpUntilIdle();
        return desktop;
    }
    // Loads the page as a navigation page (from its file, then the cache).
    void Load(CDlgDesktop& desktop, int pageId, bool navi = true, const Json::Value& extra = Json::Value())
    {
        PageRecord record;
        record.PageID = pageId;
        record.kind = navi ? L"NaviPage" : L"";
        record.ExtraSpec = extra;
        desktop.SetPageRecord(record);
        desktop.SendMessage(DesktopLoadPage);
        hl::PumpUntilIdle();
    }
    static std::vector<LayoutNode*> Leaves(LayoutNode* node)
    {
        std::vector<LayoutNode*> leaves;
        if (!node) return leaves;
        if (node->IsLeaf()) return { node };
        for (LayoutNode* child : { node->first.get(), node->second.get() }) {
            const auto more = Leaves(child);
            leaves.insert(leaves.end(), more.begin(), more.end());
        }
        return leaves;
    }
    std::string WindowName(ContentWindowHolder* holder)
    {
        auto* recorded = holder ? frametest::TestWindowsLibrary::Recorded(holder->GetWindow()) : nullptr;
        return recorded ? platform::WideToUtf8(recorded->GetName()) : std::string("(none)");
    }
    static LPARAM Of(ContentWindowHolder* holder) { return reinterpret_cast<LPARAM>(holder); }

    frametest::InstallRoot install { "frame_desktop" };
    CWnd frame;
    std::vector<std::unique_ptr<CDlgDesktop>> desktops;
};

}  // namespace desktoptest
