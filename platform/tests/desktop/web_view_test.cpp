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

namespace desktoptest {
namespace {

namespace web = platform::web;

// A browser's events as they came, in words, and what its owner answers.
struct Recorder {
    std::vector<std::wstring> events;
    std::optional<std::vector<web::MenuItem>> menu;

    web::BrowserEvents Events()
    {
        web::BrowserEvents e;
        e.created = [this] { events.push_back(L"created"); };
        e.loadStarted = [this](bool main, const std::wstring& url) { events.push_back((main ? L"load " : L"sub ") + url); };
        e.addressChanged = [this](const std::wstring& url) { events.push_back(L"address " + url); };
        e.newWindow = [this](const std::wstring& url, web::NewWindowKind kind) {
            events.push_back(L"window " + std::to_wstring(static_cast<int>(kind)) + L" " + url);
            return true;
        };
        e.contextMenu = [this](const web::ContextInfo& c) {
            events.push_back(L"menu " + std::to_wstring(c.typeFlags) + L" " + c.linkUrl);
            return menu;
        };
        e.key = [this](UINT message, WPARAM wParam, LPARAM, bool editable) {
            if (message == WM_KEYDOWN) events.push_back(L"key " + std::to_wstring(wParam) + (editable ? L" field" : L" page"));
        };
        return e;
    }
    bool Saw(const std::wstring& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
    bool SawPrefix(const std::wstring& prefix) const
    {
        return std::any_of(events.begin(), events.end(), [&](const std::wstring& e) { return e.rfind(prefix, 0) == 0; });
    }
};

class BrowserDesktop : public WebViewDesktop {
protected:
    std::wstring FileUrl(const std::wstring& path) { return L"file://" + path; }
    POINT OnScreen(HWND view, int x, int y)
    {
        POINT p { x, y };
        ClientToScreen(view, &p);
        return p;
    }
};

constexpr char kBrowserPage[] =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
    "<body style=\"margin:0;background:#ffffff\">"
    "<a id=\"blank\" href=\"other.html\" target=\"_blank\" style=\"position:absolute;left:10px;top:10px;"
    "font-size:30px\">新窗口</a>"
    "<button id=\"open\" onclick=\"window.open('other.html')\" style=\"position:absolute;left:10px;top:80px;"
    "width:120px;height:40px\">open</button>"
    "<input id=\"field\" type=\"text\" style=\"position:absolute;left:10px;top:150px;width:200px;height:30px\">"
    "<p id=\"p\" style=\"position:absolute;left:10px;top:220px\">原文</p>"
    "<script>document.getElementById('p').textContent = (window.started ? '开头' : '') + '脚本';</script>"
    "</body></html>";

TEST_F(BrowserDesktop, ABrowserRunsScriptsAndTellsItsOwnerOfLoadsWindowsMenusAndKeys)
{
    HWND top = MakeTop(WS_POPUP | WS_VISIBLE, 100, 100, 500, 400);
    HWND view = MakeView(top, 0, 0, 500, 400);
    ASSERT_TRUE(view);
    Recorder recorder;
    ASSERT_TRUE(web::OpenBrowser(view, recorder.Events()));
    EXPECT_TRUE(recorder.Saw(L"created"));
    Page("other.html", "<html><body>另一页</body></html>");
    const std::wstring url = FileUrl(Page("page.html", kBrowserPage));
    // The start script runs before the page's own, in the main frame of the listed origins.
    web::SetStartScript(view, L"window.started = true;", { L"file://" });
    ASSERT_TRUE(web::LoadUrl(view, url));
    ASSERT_TRUE(WaitPlaced(view));
    EXPECT_EQ(web::TextOf(view), L"新窗口open开头脚本");
    EXPECT_TRUE(recorder.Saw(L"load " + url));
    EXPECT_TRUE(PumpUntil([&] { return recorder.Saw(L"address " + url); }));

    // A user's click on a link with a target of its own, and window.open.
    ASSERT_TRUE(m_x.Click(OnScreen(view, 30, 25)));
    EXPECT_TRUE(PumpUntil([&] { return recorder.SawPrefix(L"window 0 file://"); })) << "a foreground tab";
    ASSERT_TRUE(m_x.Click(OnScreen(view, 60, 100)));
    EXPECT_TRUE(PumpUntil([&] { return recorder.SawPrefix(L"window 2 file://"); })) << "a pop-up";

    // Keys: in the field the page's focus takes text, on the page it does not. The page tells
    // where its focus went after the click, from its own process: the key goes once it did.
    ASSERT_TRUE(m_x.Click(OnScreen(view, 60, 165)));
    ASSERT_TRUE(PumpUntil([&] { return web::EditableFocus(view); })) << "the click left the field without the focus";
    m_x.Type("r");
    EXPECT_TRUE(PumpUntil([&] { return recorder.Saw(L"key 82 field"); }));
    ASSERT_TRUE(m_x.Click(OnScreen(view, 400, 350)));
    ASSERT_TRUE(PumpUntil([&] { return !web::EditableFocus(view); })) << "the field kept the focus";
    m_x.Type("b");
    EXPECT_TRUE(PumpUntil([&] { return recorder.Saw(L"key 66 page"); }));

    // A right click on the link asks the owner, whose menu replaces WebKit's.
    recorder.menu = std::vector<web::MenuItem> { { 1, L"打开链接(&T)", true } };
    ASSERT_TRUE(m_x.Click(OnScreen(view, 30, 25), 3));
    EXPECT_TRUE(PumpUntil([&] { return recorder.SawPrefix(L"menu 4 file://"); }));
    m_x.Tap(0xff1b);  // Escape
    PumpUntil([] { return false; }, 300);
}

}  // namespace
}  // namespace desktoptest
