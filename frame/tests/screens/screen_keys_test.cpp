// The screen's key and mouse routing, first taker wins: the search box, the toolbar (with its
// hover re-armed outside it), the K-line cells for the arrows on a page that routes them, the
// desktop, the focused content window, the shortcut keys. What none takes goes to the dialog's
// own handling, which keeps the key messages of its window.
#include "ScreenFixture.h"

#include "frame/pages/ContentWindowHolder.h"
#include "sdk/component/SearchUII.h"

namespace screentest {
namespace {

using frametest::TestToolbar;

class RecordingSearch : public Veko::Kernel::ServiceInterface, public Veko::Interface::SearchUII {
public:
    RecordingSearch() : ServiceInterface(L"Veko.Platform.Service.SearchUIInterface", 1) {}
    std::vector<std::pair<HWND, UINT>> asked;
    int taken { 0 };
    int OnKeyMessage(HWND window, MSG* msg, POINT*, void*, Veko::Interface::SearchAnswerFn) override
    {
        asked.emplace_back(window, msg->message);
        return taken;
    }
    void CloseSearch() override {}
};

class KeyRecordingShortcuts : public frametest::RecordingShortcutSvc {
public:
    std::vector<std::pair<std::uint32_t, std::uint32_t>> keys;
    bool handles { false };
    bool HandleKey(std::uint32_t key, std::uint32_t modifiers) override
    {
        keys.emplace_back(key, modifiers);
        return handles;
    }
};

class ScreenKeys : public ScreenTest {
protected:
    // A page of two K-line cells and a report, the second K-line cell focused.
    CDlgFrameChild& KLineScreen(int linkageState)
    {
        const std::wstring layout = Split(2, Leaf(Window(L"VekoKLine")),
                                          Split(1, Leaf(Window(L"VekoKLine"), 1), Leaf(Window(L"VekoReport"))));
        WriteUserPage(1001, L"{\"LayoutCfg\": {\"Layout\": " + layout + L", \"LinkageState\": " +
                                std::to_wstring(linkageState) + L"}}");
        return OpenScreen(L"1001");
    }
    // The windows that got PreTranslateMessage since the journal was cleared, in order.
    std::vector<std::string> PreTranslated()
    {
        std::vector<std::string> names;
        for (const auto& call : kit.GetCalls())
            if (call.operation == L"PreTranslateMessage") names.push_back(platform::WideToUtf8(call.window));
        return names;
    }
    BOOL Route(CDlgFrameChild& screen, UINT message, WPARAM key, HWND target = HWND())
    {
        MSG msg { target ? target : screen.GetSafeHwnd(), message, key, 0, 0, {} };
        return screen.PreTranslateMessage(&msg);
    }

    Handle<RecordingSearch> search { stage.Add<RecordingSearch>() };
    Handle<KeyRecordingShortcuts> shortcuts { stage.Add<KeyRecordingShortcuts>() };
};

TEST_F(ScreenKeys, TheSearchBoxTakesFirstThenTheToolbar)
{
    CDlgFrameChild& screen = KLineScreen(0);
    kit.ClearCalls();
    search->taken = 1;
    EXPECT_TRUE(Route(screen, WM_KEYDOWN, 'A'));
    EXPECT_EQ(search->asked, (std::vector<std::pair<HWND, UINT>> { { screen.GetSafeHwnd(), WM_KEYDOWN } }));
    EXPECT_TRUE(TestToolbar::preTranslated.empty());

    search->taken = 0;
    TestToolbar::consumes = WM_KEYDOWN;
    EXPECT_TRUE(Route(screen, WM_KEYDOWN, 'A'));
    EXPECT_EQ(TestToolbar::preTranslated, std::vector<UINT> { WM_KEYDOWN });
    EXPECT_TRUE(PreTranslated().empty());
    EXPECT_TRUE(shortcuts->keys.empty());
}

TEST_F(ScreenKeys, APointerOutsideTheToolbarReArmsItsHover)
{
    CDlgFrameChild& screen = KLineScreen(0);
    RECT bar {};
    screen.GetToolbar()->GetWindowRect(&bar);
    MSG inside { screen.GetSafeHwnd(), WM_MOUSEMOVE, 0, 0, 0, { bar.left + 5, bar.top + 5 } };
    screen.PreTranslateMessage(&inside);
    EXPECT_EQ(TestToolbar::mouseLeaves, 0);
    MSG outside { screen.GetSafeHwnd(), WM_MOUSEMOVE, 0, 0, 0, { bar.left + 5, bar.bottom + 40 } };
    screen.PreTranslateMessage(&outside);
    EXPECT_EQ(TestToolbar::mouseLeaves, 1);

    // A leave goes straight to the dialog: no cell, no shortcut sees it.
    kit.ClearCalls();
    MSG leave { screen.GetSafeHwnd(), WM_MOUSELEAVE, 0, 0, 0, {} };
    EXPECT_FALSE(screen.PreTranslateMessage(&leave));
    EXPECT_TRUE(PreTranslated().empty());
}

TEST_F(ScreenKeys, ArrowsGoToEveryKLineCellOnlyOnAPageThatRoutesThem)
{
    CDlgFrameChild& routing = KLineScreen(8 | 2);
    kit.ClearCalls();
    for (const UINT message : { WM_KEYDOWN, WM_KEYUP }) EXPECT_TRUE(Route(routing, message, VK_DOWN));
    EXPECT_EQ(PreTranslated(), (std::vector<std::string> { "VekoKLine#1", "VekoKLine#2", "VekoKLine#1", "VekoKLine#2" }));
    EXPECT_TRUE(shortcuts->keys.empty());
    // Other keys are not routed so.
    kit.ClearCalls();
    Route(routing, WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(PreTranslated(), std::vector<std::string> { "VekoKLine#2" });
    routing.DestroyWindow();

    // Without bit 3 the arrow reaches the focused K-line window's own handling, then the
    // shortcut keys.
    CDlgFrameChild& plain = KLineScreen(2);
    kit.ClearCalls();
    shortcuts->keys.clear();
    Route(plain, WM_KEYDOWN, VK_UP);
    EXPECT_EQ(PreTranslated(), std::vector<std::string> { "VekoKLine#4" });
    EXPECT_EQ(shortcuts->keys, (std::vector<std::pair<std::uint32_t, std::uint32_t>> { { VK_UP, 0 } }));

    // A focused window that takes the key ends the walk there.
    frametest::WindowScript takes;
    takes.preTranslateAnswer = 1;
    kit.SetScript(L"VekoKLine", takes);
    plain.DestroyWindow();
    CDlgFrameChild& taking = KLineScreen(2);
    shortcuts->keys.clear();
    EXPECT_TRUE(Route(taking, WM_KEYDOWN, VK_UP));
    EXPECT_TRUE(shortcuts->keys.empty());
}

TEST_F(ScreenKeys, ShortcutKeysGetKeyDownsWithTheModifiers)
{
    CDlgFrameChild& screen = KLineScreen(0);
    Route(screen, WM_KEYUP, 'Q');
    EXPECT_TRUE(shortcuts->keys.empty());
    hl::KeyDown(VK_CONTROL);
    hl::KeyDown(VK_SHIFT);
    hl::PumpUntilIdle();
    Route(screen, WM_KEYDOWN, 'Q');
    hl::KeyUp(VK_SHIFT);
    hl::KeyUp(VK_CONTROL);
    hl::PumpUntilIdle();
    Route(screen, WM_SYSKEYDOWN, VK_F5);
    shortcuts->handles = true;
    EXPECT_TRUE(Route(screen, WM_KEYDOWN, VK_F6));
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> keys { { 'Q', 2 | 4 }, { VK_F5, 0 }, { VK_F6, 0 } };
    EXPECT_EQ(shortcuts->keys, keys);
}

// Every queued message through the application's pre-translation, as the framework's loop does.
void PumpThroughFramework()
{
    MSG msg;
    for (int guard = 0; guard < 1000 && ::PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE); ++guard) {
        if (AfxPreTranslateMessage(&msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

TEST_F(ScreenKeys, KeysTypedInAScreenReachItThroughTheFrameworksLoop)
{
    CDlgFrameChild& screen = KLineScreen(0);
    ::SetFocus(screen.GetDesktop()->GetSafeHwnd());
    hl::PumpUntilIdle();
    shortcuts->keys.clear();
    hl::PressKey(VK_F7);
    PumpThroughFramework();
    EXPECT_EQ(shortcuts->keys, (std::vector<std::pair<std::uint32_t, std::uint32_t>> { { VK_F7, 0 } }));
    EXPECT_EQ(search->asked.size(), 2u);  // the key's press and release

    // Enter and Escape, which no one else takes, leave the screen as it is.
    for (const int key : { VK_RETURN, VK_ESCAPE }) {
        hl::PressKey(key);
        PumpThroughFramework();
        EXPECT_TRUE(::IsWindowVisible(screen.GetSafeHwnd())) << key;
    }
}

}  // namespace
}  // namespace screentest
