// The browser client over a headless web view: its page script, new windows, menu, keys,
// addresses and download slots, with the view's events raised as WebKit raises them.
#include <filesystem>

#include "BrowserStage.h"
#include "platform/afx/afxwin.h"
#include "sdk/util/JsonConvert.h"
#include "tools/browser/BrowserTexts.h"
#include "tools/dialogs/DlgProgressBar.h"

namespace browsertest {
namespace {

using zrtools::BuildBizInfoScript;
using zrtools::CEFWebClient;

// The whole script a page is expected to get. The literal goes in unchanged and results are
// compared as full strings, so even a changed space in the wording fails the cases.
std::wstring Script(const std::wstring& literal)
{
    return L"let tmp = " + literal + L"; localStorage.setItem(\"bizInfo\", JSON.stringify(tmp));";
}

TEST(BizInfoScript, EveryMemberIsAStringLiteralAndOnlyOneCodeGetsIt)
{
    struct Case {
        const wchar_t* info;
        const wchar_t* code;
        std::wstring expected;
    };
    // 1,048,576 characters, to show that a long value arrives whole.
    const std::wstring big(1 << 20, L'x');
    // Scalars become strings: 2 gives "2", true gives "true" and null gives "". A value that is
    // not an object still yields a script with an empty object, but a null value yields no script
    // at all, and neither does any code here other than 199001.
    const Case cases[] = {
        { LR"({"a":"1","b":2})", L"199001", Script(LR"({"a":"1","b":"2"})") },
        { LR"({"p":"C:\\dir","q":"say \"hi\""})", L"199001", Script(LR"({"p":"C:\\dir","q":"say \"hi\""})") },
        // In the value's own member order.
        { LR"({"t":true,"名称":"中文","n":null})", L"199001", Script(LR"({"名称":"中文","n":"","t":"true"})") },
        { LR"({"line":"a\nb</script>"})", L"199001", Script(LR"({"line":"a\nb</script>"})") },
        // Nested values travel as their compact JSON text, escaped once more.
        { LR"({"o":{"k":[1,"v"]}})", L"199001", Script(LR"({"o":"{\"k\":[1,\"v\"]}"})") },
        { L"5", L"199001", Script(L"{}") },
        { LR"("text")", L"199001", Script(L"{}") },
        { LR"([1,2])", L"199001", Script(L"{}") },
        { LR"({"a":"1"})", L"199002", L"" },
        { LR"({"a":"1"})", L"", L"" },
        { L"null", L"199001", L"" },
    };
    for (const Case& c : cases) EXPECT_EQ(BuildBizInfoScript(ParseJsonText(c.info), c.code), c.expected) << c.info;

    // Built directly as a value, so this case does not depend on the JSON parser.
    Json::Value huge(Json::objectValue);
    huge[L"big"] = big;
    EXPECT_EQ(BuildBizInfoScript(huge, L"199001"), Script(L"{\"big\":\"" + big + L"\"}"));
}

TEST(DownloadProgress, KilobytesUpToAThousandThenMegabytesWithTwoDigits)
{
    // Speed is divided by 1000 and cut to whole Kb; above 1000 Kb it is shown as Mb. Sizes are cut
    // to whole millions of bytes.
    struct Case {
        long long speed, received, total;
        const wchar_t* text;
    };
    // The first two rows are the two sides of the switch: 1000 Kb stays in Kb, 1001 Kb reads 1.00
    // Mb. Digits are cut, not rounded: 12345 Kb reads 12.34 and 1234 Kb reads 1.23. Likewise
    // 2500000 received bytes read 2 MB, and 999999 read 0 MB.
    const Case cases[] = {
        { 1000 * 1000, 0, 0, L"Speed:1000 Kb   0 MB/ 0 MB" },
        { 1001 * 1000, 0, 0, L"Speed:1.00 Mb   0 MB/ 0 MB" },
        { 1234 * 1000 + 999, 2500000, 3000000, L"Speed:1.23 Mb   2 MB/ 3 MB" },
        { 999, 999999, 0, L"Speed:0 Kb   0 MB/ 0 MB" },  // an unknown total reads 0 MB
        { 12345 * 1000, 0, 50000000, L"Speed:12.34 Mb   0 MB/ 50 MB" },
    };
    for (const Case& c : cases) EXPECT_EQ(zrtools::DownloadProgressText(c.speed, c.received, c.total), c.text);
}

TEST(ImageSave, NamesComeFromTheSourceAddress)
{
    struct Case {
        const wchar_t* source;
        const wchar_t* file;
        const wchar_t* extension;
        const wchar_t* filter;
    };
    // The file name is what follows the last slash, and the extension what follows the last dot in
    // that name. The dot in the folder a.b does not count, so pic has no dot and serves whole as
    // its own extension. An address ending in a slash leaves all three texts empty.
    const Case cases[] = {
        { L"http://h/img/logo.png", L"logo.png", L"*.png", L"PNG文件 (*.png)|*.png|All Files (*.*)|*.*||" },
        { L"http://h/a.b/pic", L"pic", L"*.pic", L"PIC文件 (*.pic)|*.pic|All Files (*.*)|*.*||" },
        { L"http://h/dir/", L"", L"", L"" },
    };
    for (const Case& c : cases) {
        const zrtools::ImageSaveNames names = zrtools::ImageSaveNamesOf(c.source);
        EXPECT_EQ(names.fileName, c.file);
        EXPECT_EQ(names.defaultExtension, c.extension);
        EXPECT_EQ(names.filter, c.filter);
    }
}

class BrowserClient : public BrowserStage {};

TEST_F(BrowserClient, TheMainFrameOfAListedOriginGetsTheBusinessInformationAtEveryLoad)
{
    // An origin is scheme, host and port together, so the same host on port 9999 below is another
    // origin.
    root.Write("Cfg/Tools.json", R"({"BizInfoOrigins": ["http://127.0.0.1:8123"]})");
    const auto cloud = Add<FakeZRCloud>();
    cloud->info = ParseJsonText(LR"({"a":"1","b":2})");
    // The code is stored as a number; the loop further down shows that the same digits as a text
    // do not count.
    container->SetStoredJPath(OrgCodePath, Json::Value(199001));
    Handle<CEFWebClient> client;
    HWND view = MakeBrowser(client);

    // The part after the bar is the origin as the settings list it, even for the load whose
    // address is written in capitals.
    const std::wstring expected = Script(LR"({"a":"1","b":"2"})") + L"|http://127.0.0.1:8123";
    // Four loads make three calls. The entry with nothing on either side of the bar is an empty
    // script with no origins, which replaces the one set before so that it does not stay for the
    // next page.
    web::testing::RaiseLoadStarted(view, true, L"http://127.0.0.1:8123/web/bizinfo.html");
    web::testing::RaiseLoadStarted(view, false, L"http://127.0.0.1:8123/web/frame.html");
    web::testing::RaiseLoadStarted(view, true, L"http://127.0.0.1:9999/web/index.html");
    web::testing::RaiseLoadStarted(view, true, L"HTTP://127.0.0.1:8123/other.html");
    EXPECT_EQ(StartScripts(view), (std::vector<std::wstring> { expected, L"|", expected }))
        << "a sub-frame sets nothing, another origin clears the script, an origin's case does not count";

    // A code kept as a text, another code, no information or no service: no script.
    for (const Json::Value& code : { Json::Value(L"199001"), Json::Value(199002) }) {
        // The client already exists here, so a changed code has to be picked up at the next load.
        container->SetStoredJPath(OrgCodePath, code);
        web::testing::ClearCalls(view);
        web::testing::RaiseLoadStarted(view, true, L"http://127.0.0.1:8123/web/bizinfo.html");
        EXPECT_EQ(StartScripts(view), (std::vector<std::wstring> { L"|" })) << code.toStyledString();
    }
    container->SetStoredJPath(OrgCodePath, Json::Value(199001));
    // A null value, for which BuildBizInfoScript gives an empty text.
    cloud->info = Json::Value();
    web::testing::ClearCalls(view);
    web::testing::RaiseLoadStarted(view, true, L"http://127.0.0.1:8123/web/bizinfo.html");
    // The second load runs with the service itself gone. Calls are not cleared in between, so the
    // check below expects one empty script for each of the two loads.
    Remove(cloud);
    web::testing::RaiseLoadStarted(view, true, L"http://127.0.0.1:8123/web/bizinfo.html");
    EXPECT_EQ(StartScripts(view), (std::vector<std::wstring> { L"|", L"|" }));
}

TEST_F(BrowserClient, WithoutListedOriginsNoPageGetsTheInformation)
{
    // Service, information and code are all in order here and no Tools.json is written, so the
    // missing origin list alone accounts for the empty script.
    const auto cloud = Add<FakeZRCloud>();
    cloud->info = ParseJsonText(LR"({"a":"1"})");
    container->SetStoredJPath(OrgCodePath, Json::Value(199001));
    Handle<CEFWebClient> client;
    HWND view = MakeBrowser(client);
    web::testing::RaiseLoadStarted(view, true, L"http://127.0.0.1:8123/web/bizinfo.html");
    EXPECT_EQ(StartScripts(view), (std::vector<std::wstring> { L"|" }));
}

TEST_F(BrowserClient, NewWindowsOpenOutsideLoadInPlaceOrAreLeftToTheBrowserByKind)
{
    Handle<CEFWebClient> client;
    HWND view = MakeBrowser(client);
    // A null in opened or loaded means that nothing at all may have been opened or loaded.
    struct Case {
        web::NewWindowKind kind;
        const wchar_t* url;
        bool handled;
        const wchar_t* opened;  // by the desktop's opener
        const wchar_t* loaded;  // in the same view
    };
    // Only a foreground tab goes to the desktop's opener, and only for http and https. The other
    // two schemes are reported as handled yet lead nowhere, so the browser does not act on them
    // either. Background tabs, popups and windows load in the same view, and kind Other is left
    // unhandled.
    const Case cases[] = {
        { web::NewWindowKind::ForegroundTab, L"http://127.0.0.1:1/web/other.html", true, L"http://127.0.0.1:1/web/other.html", nullptr },
        { web::NewWindowKind::ForegroundTab, L"https://127.0.0.1:1/x", true, L"https://127.0.0.1:1/x", nullptr },
        { web::NewWindowKind::ForegroundTab, L"veko-test:x", true, nullptr, nullptr },
        { web::NewWindowKind::ForegroundTab, L"file:///etc/passwd", true, nullptr, nullptr },
        { web::NewWindowKind::BackgroundTab, L"http://127.0.0.1:1/b", true, nullptr, L"http://127.0.0.1:1/b" },
        { web::NewWindowKind::Popup, L"http://127.0.0.1:1/p", true, nullptr, L"http://127.0.0.1:1/p" },
        { web::NewWindowKind::Window, L"http://127.0.0.1:1/w", true, nullptr, L"http://127.0.0.1:1/w" },
        { web::NewWindowKind::Other, L"http://127.0.0.1:1/o", false, nullptr, nullptr },
    };
    for (const Case& c : cases) {
        // Each case compares complete lists, so the calls of the case before have to go first.
        web::testing::ClearCalls(view);
        EXPECT_EQ(web::testing::RaiseNewWindow(view, c.url, c.kind), c.handled) << c.url;
        const auto opened = platform::TakeRecordedOpens();
        EXPECT_EQ(opened, c.opened ? std::vector<std::wstring> { c.opened } : std::vector<std::wstring> {}) << c.url;
        const auto calls = web::testing::CallsOf(view);
        EXPECT_EQ(calls, c.loaded ? std::vector<std::wstring> { std::wstring(L"LoadUrl ") + c.loaded } : std::vector<std::wstring> {})
            << c.url;
    }
}

// A context with flags alone: no link, no source address and no media kind.
web::ContextInfo Under(unsigned flags, unsigned edit = 0)
{
    web::ContextInfo context;
    context.typeFlags = flags;
    context.editFlags = edit;
    return context;
}

// Flattens a menu to lines that can be compared in one go. Command 0 is a separator and becomes a
// dash; a disabled item gets a mark after its number, so command 112 when disabled reads "112
// (off) ..." and when enabled "112 ...".
std::vector<std::wstring> Texts(const std::vector<web::MenuItem>& items)
{
    std::vector<std::wstring> texts;
    for (const web::MenuItem& item : items)
        texts.push_back(item.command == 0 ? L"—" : std::to_wstring(item.command) + (item.enabled ? L" " : L" (off) ") + item.text);
    return texts;
}

TEST_F(BrowserClient, TheMenuFollowsWhatLiesUnderThePointer)
{
    Handle<CEFWebClient> client;
    HWND view = MakeBrowser(client);
    using V = std::vector<std::wstring>;
    // The selection flag is what adds the copy item at the end of the link menu.
    web::ContextInfo link { web::ContextLink | web::ContextSelection, 0, L"http://127.0.0.1:1/web/other.html", L"", web::MediaKind::None };
    EXPECT_EQ(Texts(*web::testing::RaiseContextMenu(view, link)),
              (V { L"1 打开链接(&T)", L"—", L"2 复制链接地址(&E)", L"113 复制(&C)" }));
    link.typeFlags = web::ContextLink;
    // Without a selection three entries remain: open, separator and copy address.
    EXPECT_EQ(web::testing::RaiseContextMenu(view, link)->size(), 3u);

    // An image in a link is the image's menu; its address item copies the link.
    const web::ContextInfo image { web::ContextLink | web::ContextMedia, 0, L"http://127.0.0.1:1/web/other.html",
                                   L"http://127.0.0.1:1/web/logo.png", web::MediaKind::Image };
    EXPECT_EQ(Texts(*web::testing::RaiseContextMenu(view, { web::ContextMedia, 0, image.linkUrl, image.sourceUrl, web::MediaKind::Image })),
              (V { L"4 图片另存为(&V)", L"113 复制图片(&Y)", L"2 复制图片地址(&O)" }));
    EXPECT_TRUE(web::testing::RaiseCommand(view, 2, image));
    EXPECT_EQ(platform::ClipboardText(), L"http://127.0.0.1:1/web/other.html");
    EXPECT_FALSE(web::testing::RaiseContextMenu(view, { web::ContextMedia, 0, L"", L"http://h/v.mp4", web::MediaKind::Video }))
        << "a video keeps the browser's own menu";

    // Only paste and select all are allowed here. The other commands stay in the menu, switched
    // off, so the items keep their places whatever the field permits.
    const auto edit = *web::testing::RaiseContextMenu(view, Under(web::ContextEditable, web::EditCanPaste | web::EditCanSelectAll));
    EXPECT_EQ(Texts(edit), (V { L"110 (off) 撤销(&U)    \tCtrl+Z", L"111 (off) 重做(&R)    \tCtrl+Shift+Z", L"—",
                               L"112 (off) 剪切(&T)    \tCtrl+X", L"113 (off) 复制(&C)    \tCtrl+C",
                               L"114 粘贴(&P)    \tCtrl+V", L"115 (off) 删除(&D)    \tDel", L"—",
                               L"116 全选(&A)    \tCtrl+A" }));
    // Outside a field a selection gives a single item, with its shortcut in the text; the copy
    // item in the link menu has none.
    EXPECT_EQ(Texts(*web::testing::RaiseContextMenu(view, Under(web::ContextSelection))), (V { L"113 复制(&C)    \tCtrl+C" }));

    // The two values are back and forward: with false and true, item 100 is off and item 101 is
    // on.
    web::testing::SetHistory(view, false, true);
    EXPECT_EQ(Texts(*web::testing::RaiseContextMenu(view, Under(web::ContextPage))),
              (V { L"100 (off) 返回(&B)", L"101 前进(&F)", L"103 重新加载(&R)    \tCtrl+R", L"—", L"131 打印(&P)    \tCtrl+P", L"—",
                   L"132 (off) 查看网页源代码(&V)    \tCtrl+U" }));
    web::testing::SetHistory(view, true, false);
    // The first item is the back command, now enabled. A frame gets it just as the page does.
    EXPECT_TRUE(web::testing::RaiseContextMenu(view, Under(web::ContextFrame))->front().enabled);
    EXPECT_FALSE(web::testing::RaiseContextMenu(view, {}).has_value()) << "nothing known under the pointer";

    // Command 1 opens the link in the view; the browser's own commands are the browser's.
    web::testing::ClearCalls(view);
    // The result tells whether the client dealt with the command itself. For the reload and the
    // paste it says no, and the view then carries them out, which is why they still appear among
    // its calls below.
    EXPECT_TRUE(web::testing::RaiseCommand(view, 1, link));
    EXPECT_FALSE(web::testing::RaiseCommand(view, web::CommandReloadNoCache, link));
    EXPECT_FALSE(web::testing::RaiseCommand(view, web::CommandPaste, link));
    EXPECT_EQ(web::testing::CallsOf(view), (V { L"LoadUrl http://127.0.0.1:1/web/other.html", L"Reload", L"Editing 114" }));
}

TEST_F(BrowserClient, KeysOutsideTextFieldsReachTheViewsParentAndAddressesFollowTheMainBrowser)
{
    Handle<CEFWebClient> client;
    HWND view = MakeBrowser(client);
    std::vector<std::pair<UINT, WPARAM>> posted;
    // Collects the key messages that reach the parent window. The lambda holds a reference to the
    // local list, so the spy has to be removed before the test ends.
    const int spy = platform::headless::AddMessageSpy([&](const platform::headless::SpyRecord& r) {
        if (r.hwnd == m_parent.GetSafeHwnd() && (r.message == WM_KEYDOWN || r.message == WM_KEYUP)) posted.emplace_back(r.message, r.wParam);
    });
    // The last argument says whether the key was typed in an editable field: R was, F5 was not.
    web::testing::RaiseKey(view, WM_KEYDOWN, 'R', 0x00130001, true);
    web::testing::RaiseKey(view, WM_KEYDOWN, VK_F5, 0x003F0001, false);
    web::testing::RaiseKey(view, WM_KEYUP, VK_F5, LPARAM(0xC03F0001), false);
    // The forwarded keys have to be delivered before the list is read and the spy taken off.
    platform::headless::PumpUntilIdle();
    platform::headless::RemoveMessageSpy(spy);
    // Only message and key code are compared, so both the press and the release must arrive, in
    // that order.
    EXPECT_EQ(posted, (std::vector<std::pair<UINT, WPARAM>> { { WM_KEYDOWN, VK_F5 }, { WM_KEYUP, VK_F5 } }))
        << "a key typed into a field stays with the page";

    // The first view attached becomes the client's main browser.
    EXPECT_EQ(client->GetBrowser(), view);
    web::testing::RaiseAddressChanged(view, L"http://127.0.0.1:1/web/other.html");
    EXPECT_EQ(client->CurrentAddress(), L"http://127.0.0.1:1/web/other.html");
    // A second browser of the same client is not its main one.
    HWND second = CreateWindowExW(0, web::WebViewClass, L"", WS_CHILD, 0, 0, 10, 10, m_parent.GetSafeHwnd(), HMENU(9100),
                                  HINSTANCE(), nullptr);
    // Attaching a further view succeeds, but it neither replaces the main one nor, as the next
    // event shows, changes the current address.
    ASSERT_TRUE(client->Attach(second));
    EXPECT_EQ(client->GetBrowser(), view);
    web::testing::RaiseAddressChanged(second, L"http://127.0.0.1:1/elsewhere");
    EXPECT_EQ(client->CurrentAddress(), L"http://127.0.0.1:1/web/other.html");
    // A page title becomes the window text of the view, where the host can read it.
    web::testing::RaiseTitleChanged(view, L"标题");
    wchar_t title[16] {};
    ::GetWindowTextW(view, title, 16);
    EXPECT_STREQ(title, L"标题");
    ::DestroyWindow(view);
    // The client outlives the view through its handle, so it must not go on returning a destroyed
    // window.
    EXPECT_FALSE(client->GetBrowser()) << "the browser goes with its window";
}

TEST_F(BrowserClient, ThirtyDownloadsRunAtOnceAndAFreedSlotIsTakenAgain)
{
    Handle<CEFWebClient> client;
    HWND view = MakeBrowser(client);
    // Fills every slot. The check stops the test at the first refusal, because the counts below
    // rely on all 30 being taken.
    for (int id = 1; id <= CEFWebClient::MaxDownloads; ++id)
        ASSERT_TRUE(web::testing::RaiseDownloadStarted(view, id, L"big.bin")) << id;
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    // The refusal shows a message box, so its answer has to be ready before the download is
    // raised.
    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_FALSE(web::testing::RaiseDownloadStarted(view, 31, L"more.bin"));
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"提示");
    EXPECT_EQ(boxes[0].text, L"超过最大下载数！");
    // The refused download took no slot and pushed none of the running ones out.
    EXPECT_EQ(client->RunningDownloads(), 30);

    // A finished download frees its slot, and its window goes.
    const HWND first = client->ProgressOf(1)->GetSafeHwnd();
    // The values are id, received, total, speed, finished and cancelled. The window handle was
    // taken beforehand because the client no longer has a progress window for id 1 after this.
    web::testing::RaiseDownloadUpdated(view, { 1, 3000000, 3000000, 0, true, false });
    EXPECT_FALSE(client->ProgressOf(1));
    EXPECT_FALSE(::IsWindow(first));
    // The new download has id 32, not 1: a slot is tied to whichever id takes it, not to a fixed
    // number.
    EXPECT_TRUE(web::testing::RaiseDownloadStarted(view, 32, L"again.bin"));
    ASSERT_TRUE(client->ProgressOf(32));
    EXPECT_EQ(client->RunningDownloads(), 30);
    // An update of a download without a slot changes nothing.
    web::testing::RaiseDownloadUpdated(view, { 31, 0, 0, 0, false, false });
    // Id 31 was the refused one, so its late update finds no slot and must not create one.
    EXPECT_EQ(client->RunningDownloads(), 30);
}

TEST_F(BrowserClient, ADownloadShowsItsProgressAndClosingItsWindowCancelsIt)
{
    Handle<CEFWebClient> client;
    HWND view = MakeBrowser(client);
    ASSERT_TRUE(web::testing::RaiseDownloadStarted(view, 7, L"big.bin"));
    zrtools::CDlgProgressBar* progress = client->ProgressOf(7);
    ASSERT_TRUE(progress);
    // The window already exists and is filled in at the start of the download; only showing it
    // waits.
    EXPECT_FALSE(progress->IsWindowVisible()) << "hidden until the first update";
    CString name;
    progress->GetDlgItemText(zrtools::CDlgProgressBar::FileNameId, name);
    EXPECT_EQ(std::wstring(name), L"big.bin");
    // The pause button is there but switched off.
    EXPECT_FALSE(progress->GetDlgItem(zrtools::CDlgProgressBar::PauseId)->IsWindowEnabled());

    // 1500000 of 3000000 bytes at 500000 per second: cut to whole units that is 500 Kb, 1 MB and 3
    // MB.
    web::testing::RaiseDownloadUpdated(view, { 7, 1500000, 3000000, 500000, false, false });
    EXPECT_TRUE(progress->IsWindowVisible());
    CString speed;
    progress->GetDlgItemText(zrtools::CDlgProgressBar::SpeedId, speed);
    EXPECT_EQ(std::wstring(speed), L"Speed:500 Kb   1 MB/ 3 MB");
    int low = -1, high = -1;
    progress->m_progress.GetRange(low, high);
    // The bar counts in whole megabytes as the text does, so its range ends at 3 and 1500000 bytes
    // put it at 1.
    EXPECT_EQ(high, 3);
    EXPECT_EQ(progress->m_progress.GetPos(), 1);

    // Closing the window asks for the cancel at the next update, once; the slot frees when the
    // browser reports it cancelled.
    progress->SendMessage(WM_COMMAND, IDCANCEL, 0);
    // Cleared after the window was closed, so a cancel sent at that moment would be lost here and
    // the check would fail; the one expected has to come from an update.
    web::testing::ClearCalls(view);
    web::testing::RaiseDownloadUpdated(view, { 7, 2000000, 3000000, 500000, false, false });
    // A second update before the browser confirms, to show that the cancel is not sent again.
    web::testing::RaiseDownloadUpdated(view, { 7, 2000000, 3000000, 0, false, false });
    EXPECT_EQ(web::testing::CallsOf(view), (std::vector<std::wstring> { L"CancelDownload 7" }));
    // The text is still that of the update before closing, although 2000000 bytes have been
    // reported since.
    progress->GetDlgItemText(zrtools::CDlgProgressBar::SpeedId, speed);
    EXPECT_EQ(std::wstring(speed), L"Speed:500 Kb   1 MB/ 3 MB") << "a held download shows no progress";
    // The last value marks the download as cancelled; up to this report it keeps its slot.
    web::testing::RaiseDownloadUpdated(view, { 7, 2000000, 3000000, 0, false, true });
    EXPECT_FALSE(client->ProgressOf(7));
}

}  // namespace
}  // namespace browsertest
