// The desktop backend starts only with a display, and the message loop keeps working on it.
#include <cstdlib>
#include <thread>

#include "platform/desktop.h"
#include "window_fixture.h"

namespace {

using namespace wintest;
namespace hl = platform::headless;

using DesktopTest = WindowTest;

TEST_F(DesktopTest, StartsOnlyWithADisplayAndPumpsWhileWaiting)
{
    if (!std::getenv("DISPLAY") || std::getenv("VEKO_HEADLESS")) {
        // Without a display, or with VEKO_HEADLESS set, a refused start must also leave the
        // headless backend in force.
        EXPECT_FALSE(platform::desktop::Start());
        EXPECT_TRUE(hl::IsHeadless());
        GTEST_SKIP() << "no display";
    }
    if (!platform::desktop::Start()) GTEST_SKIP() << "the display refused GTK";
    EXPECT_FALSE(hl::IsHeadless());
    HWND w = Make(WS_POPUP | WS_VISIBLE, 10, 10, 100, 80);
    // The message comes from a second thread after 50 ms, so the loop normally has to wait for it.
    // The filter on the one message number keeps the shown window's other messages from ending the
    // wait.
    std::thread late([w] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        PostMessageW(w, WM_USER + 90, 0, 0);
    });
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, HWND(), WM_USER + 90, WM_USER + 90));
    EXPECT_EQ(msg.hwnd, w);
    late.join();
    platform::desktop::Stop();
    EXPECT_TRUE(hl::IsHeadless());
}

}  // namespace
