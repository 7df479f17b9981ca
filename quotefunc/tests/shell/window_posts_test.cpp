// Posts to a content window through the page desktop that hosts it: the hand-off keeps the
// window alive until the desktop ran its OnMsg, and a post that cannot go leaves nothing.
#include "shell/WindowPosts.h"
#include "support/ZRFuncStage.h"

namespace windowpoststest {

using zrfunctest::Handle;
using zrfunctest::RecordingContentWindow;
namespace hl = platform::headless;

// Each test starts with the window attached, because a post for a window without its own handle is
// refused.
class WindowPosts : public zrfunctest::ZRFuncStage {
protected:
    WindowPosts() { window->Attach(); }
    // A test that has already detached the window comes here too, so Detach runs twice on the same
    // window.
    ~WindowPosts() override { window->Detach(); }

    Handle<RecordingContentWindow> window { new RecordingContentWindow };
    // A second handle to the same object, built from window, so it must stay declared after it.
    Handle<Veko::Interface::ContentWindowI> asContent { window.get() };
};

TEST_F(WindowPosts, ExPostDeliversItsThreeWordsOnceAndLetsTheWindowGo)
{
    CDlgDesktop& page = MakeDesktop();
    // The counts are compared with this reading, not with fixed numbers, since the fixture's own
    // handles already hold references.
    const auto before = window->GetRef();
    ASSERT_TRUE(zrfunc::PostContentWindowMsgEx(page.GetSafeHwnd(), 11026, 7, -8, 9, asContent));
    EXPECT_EQ(window->GetRef(), before + 1) << "the queued hand-off holds the window";
    hl::PumpUntilIdle();
    ASSERT_EQ(window->received.size(), 1u);
    EXPECT_EQ(window->received[0].message, 11026u);
    EXPECT_EQ(window->received[0].words, (std::vector<std::int32_t> { 7, -8, 9 }));
    EXPECT_EQ(window->GetRef(), before);
}

TEST_F(WindowPosts, PlainPostHandsOnItsLParam)
{
    CDlgDesktop& page = MakeDesktop();
    // The post carries just the address of this block, so the words must still be there when the
    // pump runs the message.
    auto* words = static_cast<std::int32_t*>(std::malloc(3 * sizeof(std::int32_t)));
    words[0] = 1;
    words[1] = 2;
    words[2] = 3;
    ASSERT_TRUE(zrfunc::PostContentWindowMsg(page.GetSafeHwnd(), 11027, 99, reinterpret_cast<LPARAM>(words), asContent));
    hl::PumpUntilIdle();
    ASSERT_EQ(window->received.size(), 1u);
    EXPECT_EQ(window->received[0].message, 11027u);
    EXPECT_EQ(window->received[0].words, (std::vector<std::int32_t> { 1, 2, 3 }));
}

TEST_F(WindowPosts, NothingGoesToANullOrDeadWindowOrForAWindowWithoutItsHandle)
{
    CWnd gone;
    gone.CreateEx(0, AfxDefaultWndClass(), L"gone", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU());
    // The handle is read before DestroyWindow, as the CWnd loses it then; read later it would only
    // repeat the null case.
    const HWND stale = gone.GetSafeHwnd();
    gone.DestroyWindow();
    hl::PumpUntilIdle();
    CDlgDesktop& page = MakeDesktop();
    const auto before = window->GetRef();

    EXPECT_FALSE(zrfunc::PostContentWindowMsgEx(HWND(), 11026, 1, 2, 3, asContent));
    EXPECT_FALSE(zrfunc::PostContentWindowMsg(HWND(), 11026, 0, 0, asContent));
    EXPECT_FALSE(zrfunc::PostContentWindowMsgEx(stale, 11026, 1, 2, 3, asContent));
    EXPECT_FALSE(zrfunc::PostContentWindowMsg(stale, 11026, 0, 0, asContent));
    EXPECT_FALSE(zrfunc::PostContentWindowMsgEx(page.GetSafeHwnd(), 11026, 1, 2, 3, {}));
    EXPECT_EQ(window->GetRef(), before) << "no hand-off stays behind";

    // With the handle gone the live page no longer helps. The count is read afresh because
    // detaching may itself change it.
    window->Detach();
    const auto detached = window->GetRef();
    EXPECT_FALSE(zrfunc::PostContentWindowMsgEx(page.GetSafeHwnd(), 11026, 1, 2, 3, asContent));
    EXPECT_FALSE(zrfunc::PostContentWindowMsg(page.GetSafeHwnd(), 11026, 0, 0, asContent));
    EXPECT_EQ(window->GetRef(), detached);
    // A post that returned false but was queued all the same would be delivered here.
    hl::PumpUntilIdle();
    EXPECT_TRUE(window->received.empty());
}

}  // namespace windowpoststest

namespace windowpoststest {

TEST_F(WindowPosts, HandOffsQueuedWhenThePageGoesAreFreed)
{
    CDlgDesktop& page = MakeDesktop();
    const auto before = window->GetRef();
    // No pump runs before the page is destroyed, so all four posts, three of this kind and one
    // plain, still wait: before + 4.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(zrfunc::PostContentWindowMsgEx(page.GetSafeHwnd(), 11027, i, 0, 0, asContent));
    ASSERT_TRUE(zrfunc::PostContentWindowMsg(page.GetSafeHwnd(), 11028, 0, 0, asContent));
    EXPECT_EQ(window->GetRef(), before + 4);
    page.DestroyWindow();
    EXPECT_EQ(window->GetRef(), before) << "the purged hand-offs let the window go";
    // Pumping after the destruction shows that the purged posts are not delivered late either.
    hl::PumpUntilIdle();
    EXPECT_TRUE(window->received.empty());
}

}  // namespace windowpoststest
