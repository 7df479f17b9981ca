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
    // An empty path is accepted and recorded like any other, so the list below has two entries in
    // the order of the calls.
    EXPECT_TRUE(platform::web::Navigate(view, L""));
    EXPECT_EQ(platform::web::NavigationsOf(view), (std::vector<std::wstring> { L"/tmp/页面/NewsDetailPop.html", L"" }));
    // Headless there is no page to read and no native window, so these answer with an empty string
    // and 0.
    EXPECT_EQ(platform::web::TextOf(view, 100), L"");
    EXPECT_EQ(platform::web::NativeWindowOf(view), 0u);

    // The picture is of the parent, so the view's screen rectangle is mapped into the parent's
    // client area before a pixel is looked up.
    const platform::PixelBuffer pixels = hl::CaptureWindow(m_parent);
    RECT r;
    GetWindowRect(view, &r);
    MapWindowPoints(HWND(), m_parent, reinterpret_cast<POINT*>(&r), 2);
    // The middle of the 200 by 100 view. The mask leaves only the three colour bytes, so the top
    // byte of the pixel does not matter.
    EXPECT_EQ(pixels.at(r.left + 100, r.top + 50) & 0xFFFFFF, 0xFFFFFFu);

    // Anything else is no web view; a destroyed one keeps nothing.
    HWND edit = Make(L"Edit", 0, 1);
    EXPECT_FALSE(platform::web::Navigate(edit, L"/tmp/x.html"));
    EXPECT_TRUE(platform::web::NavigationsOf(edit).empty());
    // The handle keeps its value after this, so the calls below check that a dead view is refused
    // and that its recorded paths are gone.
    DestroyWindow(view);
    EXPECT_FALSE(platform::web::Navigate(view, L"/tmp/x.html"));
    EXPECT_TRUE(platform::web::NavigationsOf(view).empty());
}

}  // namespace ctltest

namespace ctltest {

namespace web = platform::web;

TEST_F(ControlTest, BrowserHeadlessRecordsItsCallsAndRaisesItsEventsToTheOwner)
{
    HWND view = Make(web::WebViewClass, 0, 2010, 10, 10, 200, 100);
    ASSERT_TRUE(view);
    int created = 0;
    // Collects the load and window events in the order they arrive, with a prefix for the kind,
    // and is compared as a whole near the end.
    std::vector<std::wstring> seen;
    web::BrowserEvents events;
    events.created = [&] { ++created; };
    events.loadStarted = [&](bool main, const std::wstring& url) { seen.push_back((main ? L"main " : L"sub ") + url); };
    // Records the address before it answers, so a refused window appears in `seen` as well. The
    // answer is true for each kind except Other, which is why the popup is accepted and the second
    // window is not.
    events.newWindow = [&](const std::wstring& url, web::NewWindowKind kind) {
        seen.push_back(L"window " + url);
        return kind != web::NewWindowKind::Other;
    };
    // The owner handles command 1 itself and leaves the others to the browser.
    events.command = [&](int command, const web::ContextInfo&) { return command == 1; };
    ASSERT_TRUE(web::OpenBrowser(view, events));
    EXPECT_EQ(created, 1) << "the browser tells it exists before OpenBrowser returns";
    EXPECT_FALSE(web::OpenBrowser(view, events)) << "once only";
    EXPECT_TRUE(web::IsBrowser(view));

    EXPECT_TRUE(web::LoadUrl(view, L"http://127.0.0.1:1/web/index.html"));
    // Refused calls leave no trace: this address is missing from the list of calls below.
    EXPECT_FALSE(web::LoadUrl(view, L"javascript:alert(1)")) << "only page addresses are loaded";
    // The script comes with the origins it is meant for; the record joins both with a bar.
    web::SetStartScript(view, L"let a = 1;", { L"http://127.0.0.1:1" });
    web::EditingCommand(view, web::CommandCopy);
    web::EditingCommand(view, web::CommandPrint);  // no editing command
    web::CancelDownload(view, 7);
    web::testing::RaiseLoadStarted(view, false, L"http://x/frame.html");
    EXPECT_TRUE(web::testing::RaiseNewWindow(view, L"http://x/a", web::NewWindowKind::Popup));
    EXPECT_FALSE(web::testing::RaiseNewWindow(view, L"http://x/b", web::NewWindowKind::Other));
    // A browser command its owner leaves runs as the browser would run it.
    EXPECT_TRUE(web::testing::RaiseCommand(view, 1, {}));
    // The handler answers false for CommandBack, so the browser carries it out, which shows as
    // GoBack at the end of the recorded calls.
    EXPECT_FALSE(web::testing::RaiseCommand(view, web::CommandBack, {}));
    EXPECT_FALSE(web::testing::RaiseContextMenu(view, {}).has_value()) << "no menu handler keeps the browser's";
    // The whole list is compared, so it also proves what is absent: the refused address, the print
    // command and the command that the owner handled. Raised events are not calls and appear only
    // in `seen`.
    EXPECT_EQ(web::testing::CallsOf(view),
              (std::vector<std::wstring> { L"LoadUrl http://127.0.0.1:1/web/index.html",
                                           L"StartScript let a = 1;|http://127.0.0.1:1", L"Editing 113",
                                           L"CancelDownload 7", L"GoBack" }));
    EXPECT_EQ(seen, (std::vector<std::wstring> { L"sub http://x/frame.html", L"window http://x/a", L"window http://x/b" }));

    EXPECT_FALSE(web::CanGoBack(view));
    // Sets the history by hand, back possible and forward not, since headless no page is visited
    // that could build one.
    web::testing::SetHistory(view, true, false);
    web::testing::SetEditableFocus(view, true);
    EXPECT_TRUE(web::CanGoBack(view));
    EXPECT_FALSE(web::CanGoForward(view));
    EXPECT_TRUE(web::EditableFocus(view));

    // A locked view that shows a page stays locked; anything else is no browser.
    HWND locked = Make(web::WebViewClass, 0, 2011, 10, 10, 200, 100);
    // Navigate has to come first: showing a path this way is what locks the view, and OpenBrowser
    // then refuses it. LoadUrl fails too, as it needs an open browser.
    web::Navigate(locked, L"/tmp/x.html");
    EXPECT_FALSE(web::OpenBrowser(locked, events));
    EXPECT_FALSE(web::LoadUrl(locked, L"http://127.0.0.1:1/"));
    EXPECT_FALSE(web::OpenBrowser(Make(L"Edit", 0, 1), events));
}

}  // namespace ctltest

namespace ctltest {

// What counts is the part after the last slash or backslash, so `..\..\x.exe` gives x.exe. If
// nothing usable remains, as for an empty name, `..` or `a/`, the name is `download`. The line
// break inside a name is dropped, while Chinese characters are kept.
TEST(WebDownloadName, AServersNameNeverLeavesTheChosenFolder)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        { L"big.bin", L"big.bin" },     { L"../../x", L"x" },         { L"..\\..\\x.exe", L"x.exe" },
        { L"", L"download" },           { L"..", L"download" },       { L"a/", L"download" },
        { L"/etc/passwd", L"passwd" },  { L"报告\n.pdf", L"报告.pdf" }, { L"数据.csv", L"数据.csv" },
    };
    // The given name is printed on failure, since one line checks all the cases.
    for (const auto& [given, name] : cases) EXPECT_EQ(platform::web::DownloadFileName(given), name) << given;
}

}  // namespace ctltest
