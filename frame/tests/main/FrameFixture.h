// What the main frame's tests share: the holder tests' stage (platform services, the shared
// kit's recording services, the test window library, which makes the bar cells), the frame's
// own provider in front of it for the desktop and block-tree cells, an installation root with
// the user's data folder, one headless monitor, and main frames made from a layout file there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "RectPrint.h"
#include "frame/component/ZRFrameCW.h"
#include "frame/main/DlgFrame.h"
#include "frame/main/FrameRegistry.h"
#include "frame/main/MonitorList.h"
#include "frame/pages/LayoutCfgStore.h"
#include "pages/HolderFixture.h"
#include "platform/codec.h"
#include "platform/sync.h"
#include "sdk/files/JsonFile.h"
#include "sdk/kernel/JPath.h"

namespace frametest {

namespace hl = platform::headless;

// A frame cell of the layout file.
inline std::wstring Cell(const std::wstring& module, const std::wstring& more = L"", const std::wstring& percent = L"0.5")
{
    return L"{\"WinInfo\": {\"mode\": 1, \"percent\": " + percent + L", \"moduleName\": \"" + module + L"\"" + more +
           L"}}";
}
inline std::wstring Split(int mode, const std::wstring& first, const std::wstring& second,
                          const std::wstring& percent = L"1")
{
    return L"{\"WinInfo\": {\"mode\": " + std::to_wstring(mode) + L", \"percent\": " + percent +
           L"}, \"WinChild1\": " + first + L", \"WinChild2\": " + second + L"}";
}
// A title bar of 30 pixels over a report beside a status bar cell.
inline std::wstring ThreeCells()
{
    return Split(1, Cell(L"ZRTitleBar", L", \"fixHeight\": 30"),
                 Split(2, Cell(L"VekoReport", L", \"minWidth\": 200"), Cell(L"ZRStatusBar")));
}

// Runs its tick on its timer until the tick answers true.
class TimerHand : public CWnd {
public:
    std::function<bool()> tick;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && tick && tick()) {
            KillTimer(1);
            tick = nullptr;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class MainFrameTest : public holdertest::HolderTest {
protected:
    static constexpr RECT Monitor { 0, 0, 1920, 1080 };
    static constexpr RECT WorkArea { 0, 0, 1920, 1040 };

    MainFrameTest()
    {
        users->dataFolder = (install.Root() / "user").wstring();
        hl::SetMonitors({ { Monitor, WorkArea } });
        RebuildMonitorList();
        RefreshWorkAreas();
        RegisterFrameWindowMakers();
        windows->providers.insert(windows->providers.begin(),
                                  Handle<Veko::Interface::ContentWindowProviderI>(new ZRFrameCW()));
        DestroyLayoutCfgStore();
        // Shown at its place unless a test asks for the maximised start.
        options->SetQuoteOption(L"框架.布局.最大化状态", false);
        hand.CreateEx(0, AfxDefaultWndClass(), L"hand", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU());
    }
    ~MainFrameTest() override
    {
        frame.reset();
        hand.DestroyWindow();
        hl::PumpUntilIdle();
        DestroyLayoutCfgStore();
        DestroyFrameRegistry();
        hl::SetMonitors({});
        RebuildMonitorList();
    }

    // The user's layout file: {"LayoutCfg": {"Layout": layout, "InitWinSize": size}}; either may be empty.
    void WriteLayout(const std::wstring& layout, const std::wstring& initWinSize = L"")
    {
        std::wstring cfg;
        if (!layout.empty()) cfg += L"\"Layout\": " + layout;
        if (!initWinSize.empty()) cfg += std::wstring(cfg.empty() ? L"" : L", ") + L"\"InitWinSize\": " + initWinSize;
        const auto path = install.Root() / "user/UICfg/layoutcfg.json";
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << platform::WideToUtf8(L"{\"LayoutCfg\": {" + cfg + L"}}");
        DestroyLayoutCfgStore();
    }
    Json::Value ReadSavedLayout()
    {
        return Veko::Utility::ReadJsonFile((install.Root() / "user/UICfg/layoutcfg.json").wstring(), {});
    }

    // Made and initialised; shown (the first show) unless asked not to.
    CDlgFrame& MakeFrame(bool show = true)
    {
        frame = std::make_unique<CDlgFrame>();
        EXPECT_TRUE(frame->CreateFrameWindow());
        if (show) frame->ShowWindow(SW_SHOW);
        hl::PumpUntilIdle();
        return *frame;
    }
    // Pumps as the frame's modal loop does: every message offered to the pre-translation first.
    static void Pump()
    {
        MSG msg;
        for (int n = 0; n < 100000 && ::PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE); ++n) {
            if (AfxPreTranslateMessage(&msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    // A press at `from`, then, once the platform's size loop holds the mouse (or after half a
    // second without it), the drag to `to` and the release. Input goes where the capture says
    // when it is injected, and a timer comes after the input that starts the loop.
    void DragWithSizeLoop(POINT from, POINT to)
    {
        int ticks = 0;
        hand.tick = [&] {
            if (::GetCapture() != frame->GetSafeHwnd() && ++ticks < 50) return false;
            hl::MouseMove(to.x, to.y);
            hl::MouseUp(to.x, to.y);
            return true;
        };
        hl::MouseDown(from.x, from.y);
        hand.SetTimer(1, 10, nullptr);
        while (hand.tick) {
            Pump();
            ::Sleep(5);
        }
        Pump();
    }
    // How many times the message was posted on the normal centre.
    int Posts(std::uint32_t msgId) const
    {
        int count = 0;
        for (const auto& message : stage.kit.normal->log)
            if (message.operation == "Post" && message.msgId == msgId) ++count;
        return count;
    }
    RECT WindowRect() const
    {
        RECT r {};
        ::GetWindowRect(frame->GetSafeHwnd(), &r);
        return r;
    }
    static LayoutNode* LeafOf(LayoutNode* node, const std::wstring& module)
    {
        if (!node) return nullptr;
        if (node->IsLeaf()) return node->moduleName == module ? node : nullptr;
        if (LayoutNode* found = LeafOf(node->first.get(), module)) return found;
        return LeafOf(node->second.get(), module);
    }

    InstallRoot install { "frame_main" };
    std::unique_ptr<CDlgFrame> frame;
    TimerHand hand;
};

}  // namespace frametest
