// The web view control headless: it is made without WebKit, paints its client area white and
// keeps every path it was asked to show; reading its text needs a desktop.
#include "controls_fixture.h"
#include "platform/web.h"

namespace ctltest {

TEST_F(ControlTest, WebViewHeadlessRecordsItsNavigationsAndPaintsWhite)
{
    HWND view = Make(platform::web::WebViewClass, 0, 2009, 10, 10, 200, 100);
    ASSERT_TRUE(view) << "headless, no web library is needed";
    EXPECT_TRUE(platform::web::NavigationsOf(view).empty());
    EXPECT_TRUE(platform::web::Navigate(view, L"/tmp/页面/NewsDetailPop.html"));
    EXPECT_TRUE(platform::web::Navigate(view, L""));
    EXPECT_EQ(platform::web::NavigationsOf(view), (std::vector<std::wstring> { L"/tmp/页面/NewsDetailPop.html", L"" }));
    EXPECT_EQ(platform::web::TextOf(view, 100), L"");
    EXPECT_EQ(platform::web::NativeWindowOf(view), 0u);

    const platform::PixelBuffer pixels = hl::CaptureWindow(m_parent);
    RECT r;
    GetWindowRect(view, &r);
    MapWindowPoints(HWND(), m_parent, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(pixels.at(r.left + 100, r.top + 50) & 0xFFFFFF, 0xFFFFFFu);

    // Anything else is no web view; a destroyed one keeps nothing.
    HWND edit = Make(L"Edit", 0, 1);
    EXPECT_FALSE(platform::web::Navigate(edit, L"/tmp/x.html"));
    EXPECT_TRUE(platform::web::NavigationsOf(edit).empty());
    DestroyWindow(view);
    EXPECT_FALSE(platform::web::Navigate(view, L"/tmp/x.html"));
    EXPECT_TRUE(platform::web::NavigationsOf(view).empty());
}

}  // namespace ctltest
