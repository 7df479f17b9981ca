// The main frame and the current page desktop: arrow keys across a page's K-line cells, the
// focused cell's turn, and activation giving the main page's focused cell the focus again.
#include "FrameFixture.h"

#include "desktop/DesktopFixture.h"
#include "frame/main/WindowRegistry.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace main_frame_page_keys_test {

namespace {

using desktoptest::Leaf;
using desktoptest::Split;
using desktoptest::Window;
using holdertest::CallsOf;
namespace hl = platform::headless;

// Offers messages to a real main frame and counts which K-line cells of a loaded page desktop are
// asked about them. Each test makes the frame first, because LoadPage creates the desktop as its
// child, and LoadPage then registers the desktop as "CD". The test kit records every call from
// set-up onwards, so the key tests clear the record just before the message they measure.
class MainFramePageKeys : public frametest::MainFrameTest {
protected:
    MainFramePageKeys()
    {
        // With the answer 1 a K-line window claims what it is offered, so a TRUE from Offer means
        // the claim came back through the frame.
        frametest::WindowScript takes;
        takes.preTranslateAnswer = 1;
        kit.SetScript(L"VekoKLine", takes);
        WriteLayout(frametest::ThreeCells(), L"{\"Left\": 100, \"Top\": 50, \"Width\": 1000, \"Height\": 700}");
    }
    ~MainFramePageKeys() override
    {
        // The desktop goes before the registry names are cleared, and all of it before the base
        // fixture lets go of its own members.
        desktop.reset();
        GetWindowRegistry().UnregisterFocusWindow(L"CFC");
        GetWindowRegistry().RegisterNamedWindow(L"CD", HWND());
        GetWindowRegistry().RegisterNamedWindow(L"CMD", HWND());
        GetLayoutCfgStore().pageCache.clear();
    }

    // Two K-line cells, the first focused, beside a report, with this linkage state.
    CDlgDesktop& LoadPage(int linkageState)
    {
        const std::wstring layout = Split(2, Split(1, Leaf(Window(L"VekoKLine"), 1), Leaf(Window(L"VekoKLine")), L"0.5"),
                                          Leaf(Window(L"VekoReport")), L"0.5");
        // The number in the file name is the PageID given to the record further down; the two must
        // stay equal.
        const auto path = install.Root() / "user/UICfg/sub_1001.json";
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so the file is closed at the end of this statement, before
        // the page is loaded.
        std::ofstream(path, std::ios::binary) << platform::WideToUtf8(
            L"{\"LayoutCfg\": {\"Layout\": " + layout + L", \"LinkageState\": " + std::to_wstring(linkageState) + L"}}");
        // The tests write page 1001 with different linkage states, so an earlier cached copy must
        // not stand in for this file.
        GetLayoutCfgStore().pageCache.clear();
        desktop = std::make_unique<CDlgDesktop>();
        EXPECT_TRUE(desktop->CreateAsChild(frame.get()));
        desktop->MoveWindow(0, 0, 800, 600);
        PageRecord record;
        record.PageID = 1001;
        record.kind = L"NaviPage";
        desktop->SetPageRecord(record);
        desktop->SendMessage(DesktopLoadPage);
        hl::PumpUntilIdle();
        GetWindowRegistry().RegisterNamedWindow(L"CD", desktop->GetSafeHwnd());
        return *desktop;
    }
    // Calls the frame directly, without the message queue. The target window is the base fixture's
    // page, not the desktop from LoadPage.
    BOOL Offer(UINT message, WPARAM wParam)
    {
        MSG msg {};
        msg.hwnd = page.GetSafeHwnd();
        msg.message = message;
        msg.wParam = wParam;
        return frame->PreTranslateMessage(&msg);
    }
    std::size_t KLineOffers()
    {
        std::size_t count = 0;
        // Comparing at position 0 is a prefix test, so names that only begin with VekoKLine count
        // too.
        for (const auto& call : CallsOf(kit.GetCalls(), L"PreTranslateMessage"))
            if (call.window.rfind(L"VekoKLine", 0) == 0) ++count;
        return count;
    }

    std::unique_ptr<CDlgDesktop> desktop;
};

TEST_F(MainFramePageKeys, ArrowsGoToEveryKLineCellWhenThePageLinksThem)
{
    MakeFrame();
    // The state is 0xB here and 0x3 in the other tests, so bit 0x8 alone makes the difference. Up
    // reaches both cells although the first one already claims it.
    CDlgDesktop& page = LoadPage(0x8 | 0x3);
    ASSERT_NE(page.GetFocusedHolder(), nullptr);
    ASSERT_EQ(page.GetFocusedHolder()->GetWindowType(), L"VekoKLine");
    kit.ClearCalls();
    EXPECT_TRUE(Offer(WM_KEYDOWN, VK_UP));
    EXPECT_EQ(KLineOffers(), 2u);
    kit.ClearCalls();
    EXPECT_TRUE(Offer(WM_KEYDOWN, VK_LEFT));
    EXPECT_EQ(KLineOffers(), 1u) << "other keys go to the focused cell alone";
}

TEST_F(MainFramePageKeys, WithoutTheLinkageBitOnlyTheFocusedCellSeesTheArrow)
{
    MakeFrame();
    LoadPage(0x3);
    kit.ClearCalls();
    EXPECT_TRUE(Offer(WM_KEYDOWN, VK_DOWN));
    EXPECT_EQ(KLineOffers(), 1u);
}

TEST_F(MainFramePageKeys, ActivationGivesTheMainPagesFocusedCellTheFocus)
{
    MakeFrame();
    CDlgDesktop& page = LoadPage(0x3);
    GetWindowRegistry().RegisterNamedWindow(L"CMD", page.GetSafeHwnd());
    // With the entry removed and still null after the deactivation, the holder found at the end
    // can only come from the activation.
    GetWindowRegistry().UnregisterFocusWindow(L"CFC");
    frame->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(GetWindowRegistry().FindFocusWindow(L"CFC"), nullptr);
    frame->SendMessage(WM_ACTIVATE, WA_CLICKACTIVE, 0);
    EXPECT_EQ(GetWindowRegistry().FindFocusWindow(L"CFC"), page.GetFocusedHolder());
}

}  // namespace

}  // namespace main_frame_page_keys_test
