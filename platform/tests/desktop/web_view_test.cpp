// The web view control on the desktop backend: a WebKitGTK view over the control's client
// area that shows a local page, follows the control's moves, hides and destruction, runs none
// of the page's scripts and leaves the page for no other; without the web library the
// control cannot be made.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "desktop_fixture.h"
#include "platform/web.h"

namespace desktoptest {
namespace {

class WebViewDesktop : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        if (IsSkipped()) return;
        std::string pattern = (std::filesystem::temp_directory_path() / "veko_web_XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        m_folder = pattern;
    }
    void TearDown() override
    {
        DesktopTest::TearDown();
        platform::web::UseLibraryForTesting("");
        std::error_code ignored;
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
    }

    std::wstring Page(const std::string& name, const std::string& html)
    {
        std::ofstream(m_folder / name, std::ios::binary) << html;
        return (m_folder / name).wstring();
    }
    HWND MakeView(HWND parent, int x, int y, int cx, int cy)
    {
        return CreateWindowExW(0, platform::web::WebViewClass, L"", WS_CHILD | WS_VISIBLE, x, y, cx, cy, parent, HMENU(2009),
                               HINSTANCE(), nullptr);
    }
    static RECT ClientOnScreen(HWND hwnd)
    {
        RECT r;
        GetClientRect(hwnd, &r);
        MapWindowPoints(hwnd, HWND(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // Waits until the view's X window is viewable at the control's client rectangle.
    bool WaitPlaced(HWND view)
    {
        return PumpUntil([&] { return m_x.Geometry(platform::web::NativeWindowOf(view)) == ClientOnScreen(view); });
    }

    std::filesystem::path m_folder;
};

constexpr char kHeadingPage[] =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
    "<body style=\"margin:0;background:#204080;color:#ffffff\"><h1>铜价上涨</h1></body></html>";

TEST_F(WebViewDesktop, ALocalPageShowsOverTheControlAndFollowsItsMovesAndHides)
{
    HWND top = MakeTop(WS_POPUP | WS_VISIBLE, 100, 100, 500, 400);
    HWND view = MakeView(top, 20, 30, 300, 200);
    ASSERT_TRUE(view);
    ASSERT_TRUE(platform::web::Navigate(view, Page("heading.html", kHeadingPage)));
    ASSERT_TRUE(WaitPlaced(view));
    EXPECT_EQ(platform::web::TextOf(view), L"铜价上涨");
    // The page's own blue, drawn by the web view, fills the control's area on the screen.
    const RECT area = ClientOnScreen(view);
    const RECT corner { area.right - 40, area.bottom - 40, area.right - 10, area.bottom - 10 };
    EXPECT_TRUE(PumpUntil([&] {
        const auto pixels = m_x.Pixels(corner);
        return !pixels.empty() && std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p == 0x204080; });
    })) << "the page's background is not on the screen";

    MoveWindow(view, 60, 10, 200, 150, TRUE);
    EXPECT_TRUE(WaitPlaced(view)) << "the view follows the control";
    MoveWindow(top, 300, 200, 500, 400, TRUE);
    EXPECT_TRUE(WaitPlaced(view)) << "and its top-level window";
    const unsigned long xid = platform::web::NativeWindowOf(view);
    ShowWindow(view, SW_HIDE);
    EXPECT_TRUE(PumpUntil([&] { return !m_x.Viewable(xid); })) << "a hidden control hides its view";
    ShowWindow(view, SW_SHOW);
    EXPECT_TRUE(WaitPlaced(view));
    ShowWindow(top, SW_HIDE);
    EXPECT_TRUE(PumpUntil([&] { return !m_x.Viewable(xid); }));
    ShowWindow(top, SW_SHOW);
    EXPECT_TRUE(WaitPlaced(view));
    DestroyWindow(view);
    EXPECT_TRUE(PumpUntil([&] { return !m_x.Viewable(xid); })) << "a destroyed control takes its view along";
}

TEST_F(WebViewDesktop, ThePageRunsNoScriptAndCannotLeaveForAnother)
{
    HWND top = MakeTop(WS_POPUP | WS_VISIBLE, 100, 100, 400, 300);
    HWND view = MakeView(top, 0, 0, 400, 300);
    ASSERT_TRUE(view);
    const std::wstring other = Page("other.html", "<html><head><meta charset=\"utf-8\"></head><body>另一页</body></html>");
    const std::string otherUri = "file://" + platform::WideToUtf8(other);
    platform::web::Navigate(view, Page("script.html", "<html><head><meta charset=\"utf-8\"></head><body><p id=\"p\">原文</p>"
                                                      "<script>document.getElementById('p').textContent='脚本';</script>"
                                                      "</body></html>"));
    EXPECT_EQ(platform::web::TextOf(view), L"原文");
    platform::web::Navigate(view, Page("refresh.html", "<html><head><meta charset=\"utf-8\"><meta http-equiv=\"refresh\" content=\"0;url=" + otherUri +
                                                           "\"></head><body>留下</body></html>"));
    EXPECT_EQ(platform::web::TextOf(view), L"留下");
    // Long enough for the refresh to have been tried.
    PumpUntil([] { return false; }, 500);
    EXPECT_EQ(platform::web::TextOf(view), L"留下");
    // Only what the program asks for is shown.
    platform::web::Navigate(view, other);
    EXPECT_EQ(platform::web::TextOf(view), L"另一页");
    platform::web::Navigate(view, L"");
    EXPECT_EQ(platform::web::TextOf(view), L"");
}

TEST_F(WebViewDesktop, WithoutTheWebLibraryTheControlCannotBeMade)
{
    HWND top = MakeTop(WS_POPUP | WS_VISIBLE, 100, 100, 400, 300);
    platform::web::UseLibraryForTesting("/nonexistent/libplatform_web.so");
    EXPECT_FALSE(MakeView(top, 0, 0, 100, 100));
    platform::web::UseLibraryForTesting("");
    HWND view = MakeView(top, 0, 0, 100, 100);
    EXPECT_TRUE(view);
}

}  // namespace
}  // namespace desktoptest
