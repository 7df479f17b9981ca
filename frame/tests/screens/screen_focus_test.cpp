// The frame service's focused content window of screen "0" (mode 1), through the real frame
// service, frame registry, screen window, page desktop and holders.
#include "ScreenFixture.h"

#include "frame/component/ZRFrameInterface.h"
#include "frame/pages/ContentWindowHolder.h"

namespace screentest {
namespace {

TEST_F(ScreenTest, ModeOneAnswersTheFocusedWindowOfScreenZero)
{
    Handle<Veko::Service::ZRFrameInterface> service(new Veko::Service::ZRFrameInterface);
    EXPECT_FALSE(service->GetFocusContentWindow(1));

    WriteUserPage(1001, PageFile(Split(2, Leaf(Window(L"VekoReport")), Leaf(Window(L"VekoTrend"), 1))));
    CDlgFrameChild& other = OpenScreen(L"1001");
    GetFrameRegistry().RegisterScreenWindow(L"1001", other.GetSafeHwnd());
    EXPECT_FALSE(service->GetFocusContentWindow(1));

    // Screen "0" is the main screen; its page "0" stays empty until a page is shown on it.
    CDlgFrameChild& main = OpenScreen(L"0");
    EXPECT_TRUE(main.IsMainScreen());
    EXPECT_TRUE(main.GetDesktop()->setsCurrentGroup);
    GetFrameRegistry().RegisterScreenWindow(L"0", main.GetSafeHwnd());
    EXPECT_FALSE(service->GetFocusContentWindow(1));

    Json::Value element(Json::objectValue);
    element[L"NaviPageID"] = L"1001";
    main.GetDesktop()->ShowNaviPage(element);
    hl::PumpUntilIdle();
    ContentWindowHolder* focused = main.GetDesktop()->GetFocusedHolder();
    ASSERT_TRUE(focused);
    EXPECT_EQ(WindowName(focused), "VekoTrend#2");
    EXPECT_EQ(service->GetFocusContentWindow(1).get(), focused->GetWindow().get());

    // Once the window is gone, so is the answer.
    for (auto& owned : screens)
        if (owned.get() == &main) owned.release();
    GetFrameRegistry().CloseScreenWindow(L"0");
    EXPECT_FALSE(service->GetFocusContentWindow(1));
    for (auto& owned : screens)
        if (owned.get() == &other) owned.release();
    GetFrameRegistry().CloseScreenWindow(L"1001");
}

}  // namespace
}  // namespace screentest
