// The news pages against `vksim info` as a program on 127.0.0.1, made by the component's
// provider on a page desktop, with the frame kit's recording instruction service and manual
// timers, the staged template and logo: the flash tab's timed rows and its refresh, the tab
// click, the article in the one pop-up, the information page's halves, and the answers that
// must leave or empty a list.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "NewsStage.h"
#include "ShellStage.h"
#include "news/DCNewsInfo.h"
#include "news/DCNewsTab.h"
#include "news/NewsService.h"
#include "news/OpenedNews.h"
#include "news/WNewsInfo.h"
#include "news/WNewsTab.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/web.h"
#include "sdk/data/JsonDataUnit.h"
#include "shell/ZRFuncApp.h"
#include "shell/ZRFuncCW.h"
#include "support/InfoSimulator.h"

namespace newspagestest {

using namespace newstest;
using namespace std::chrono_literals;
using zrfunctest::InfoSimulator;
using zrfunctest::PumpUntil;

// A file that does not exist gives an empty string, so a test may poll for text in a page that has
// not been written yet.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The record that stands for one tab of the tab page, and that the information page takes directly
// as its data.
Json::Value Category(const wchar_t* name, const wchar_t* type)
{
    Json::Value record(Json::objectValue);
    record[L"infoTypeName"] = name;
    record[L"infoTypeId"] = type;
    record[L"brokerId"] = L"0";
    return record;
}

// A parent that answers 30002 with `maximised` and records what it is told.
class PageProbe : public CWnd {
public:
    // Set by the test before the page asks; it is what the probe writes back for 30002.
    bool maximised { false };
    std::vector<std::pair<UINT, std::wstring>> told;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == 30002 || message == 30001) {
            // The text behind wParam is copied at once, since the pointer belongs to the sender. A
            // null pointer is recorded as empty text.
            told.emplace_back(message, wParam ? reinterpret_cast<const wchar_t*>(wParam) : L"");
            // lParam is the address of the sender's bool, so the answer goes back through it and
            // not through the result, which is 0 for both messages.
            if (message == 30002 && lParam) *reinterpret_cast<bool*>(lParam) = maximised;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The members are built in the order declared and destroyed in reverse: folder and simulator come
// first and go last, the windows the other way round. The services are on the stage before a test
// makes its first page.
class NewsPages : public NewsStage {
protected:
    NewsPages()
        : folder(std::string("newspages_") + testing::UnitTest::GetInstance()->current_test_info()->name()),
          simulator(folder.Path())
    {
        // Sets a value of the whole process, so the destructor puts it back to empty for the tests
        // that follow.
        platform::SetProgramFolderForTesting(QUOTEFUNC_STAGE_BIN);
        // Article pages are written to this folder, which is why the tests read them below the
        // scratch folder.
        users->dataFolder = (folder.Path() / "user").wstring();
        std::filesystem::create_directories(folder.Path() / "user");
        // Opened news is shared by all lists and not held by a page, so marks left by one test
        // would change the colours and checks of the next. It is cleared on both sides.
        z::ForgetOpenedNewsForTesting();
    }
    ~NewsPages() override
    {
        // Each window is told to prepare for its end before its reference is dropped. The messages
        // left over are then pumped while the services and the simulator still exist.
        for (auto& window : windows) window->PreDestroy({});
        windows.clear();
        hl::PumpUntilIdle();
        platform::SetProgramFolderForTesting(L"");
        z::ForgetOpenedNewsForTesting();
    }
    void SetUp() override
    {
        ASSERT_TRUE(simulator.Ready()) << "vksim info wrote no NewsService.json";
        // Address and token are in place before a test makes its first page, so its requests go to
        // this simulator.
        app.newsAddress = simulator.Address();
        app.newsToken = simulator.Token();
        MakeDesktop();
    }

    // Window handles travel between the parts as decimal text of a 32-bit number; the
    // SendWndToScreen check further down compares with the same form.
    std::wstring PageText() const { return std::to_wstring(static_cast<std::uint32_t>(desktop->GetSafeHwnd())); }

    // A window of the type through the provider, its persistent data `data` when not null.
    Handle<Veko::Interface::ContentWindowI> Make(const wchar_t* type, const Json::Value& data, bool withPage = true)
    {
        Veko::Interface::ContentWindowParams params;
        if (withPage) params[L"PageHwnd"] = PageText();
        if (!data.isNull()) {
            // The number of windows kept so far makes the name unique: the first page reads
            // NewsData0, the second NewsData1.
            const std::wstring id = L"NewsData" + std::to_wstring(windows.size());
            // The parameters carry only the name of the data, so the data must be registered
            // before the provider makes the window that looks it up.
            stage.kit.container->RegisterService(id, Handle<Veko::Utility::Shared>(new Veko::Utility::JsonDataUnit(data)));
            params[L"PersistentDataID"] = id;
        }
        auto window = provider->CreateContentWindow(type, params);
        // A null result is returned but not kept, so the destructor's loop can call each entry
        // without a check.
        if (window) windows.push_back(window);
        return window;
    }
    // Returns the tab's display, or null if no window of the right type was made. The pointer
    // belongs to the window in `windows` and is valid only as long as that is kept.
    z::CDCNewsTab* MakeTab(const Json::Value& tabs, bool withPage = true)
    {
        Json::Value data(Json::objectValue);
        data[L"NewsTabData"] = tabs;
        const auto window = Make(L"NewsTab", data, withPage);
        auto* tab = window ? dynamic_cast<z::CWNewsTab*>(window.get()) : nullptr;
        if (!tab) return nullptr;
        window->SetParent(desktop->GetSafeHwnd());
        // The tests' numbers rest on this size: a 300-pixel page leaves 280 for the list below the
        // header.
        window->Move(0, 0, 400, 300);
        window->Show(true);
        return tab->Display();
    }
    // Finds requests by the func pair of their query. The log's order is kept, so back() is the
    // latest request of that function.
    std::vector<Json::Value> Logged(const wchar_t* function) const
    {
        std::vector<Json::Value> found;
        for (const Json::Value& request : simulator.Requests())
            for (const Json::Value& pair : request[L"query"])
                if (pair[0u].asString() == L"func" && pair[1u].asString() == function) found.push_back(request);
        return found;
    }
    // The logged JSON body of a request.
    static Json::Value Body(const Json::Value& request)
    {
        return ParseJsonText(platform::Utf8ToWide(InfoSimulator::LoggedBytes(request[L"text"])));
    }
    // A click at a point of a window's client area, in screen coordinates.
    static void ClickIn(HWND hwnd, int x, int y)
    {
        POINT point { x, y };
        ::ClientToScreen(hwnd, &point);
        hl::Click(point.x, point.y);
        // Pumping here means the list has handled the click before the caller checks its
        // selection.
        hl::PumpUntilIdle();
    }
    // Builds the message without sending it; the test hands it to PreTranslateMessage itself. The
    // position stands only in pt, in screen coordinates, and lParam stays 0.
    MSG MouseAt(UINT message, int x, int y) const
    {
        MSG msg {};
        msg.hwnd = desktop->GetSafeHwnd();
        msg.message = message;
        msg.pt = POINT { x, y };
        ::ClientToScreen(desktop->GetSafeHwnd(), &msg.pt);
        return msg;
    }

    frametest::ScratchFolder folder;
    InfoSimulator simulator;
    z::CZRFuncApp app;
    Handle<frametest::FakeUserMgrSvc> users { stage.Add<frametest::FakeUserMgrSvc>() };
    Handle<frametest::ManualTimeSvc> times { stage.Add<frametest::ManualTimeSvc>() };
    Handle<frametest::RecordingInstructSvc> instructions { stage.Add<frametest::RecordingInstructSvc>() };
    Handle<z::ZRFuncCW> provider { new z::ZRFuncCW };
    std::vector<Handle<Veko::Interface::ContentWindowI>> windows;
};

// Follows one page through its first fill, a timer refresh and a change of tab. The number of
// logged list requests after each step shows which events ask the service and which do not.
TEST_F(NewsPages, TheFlashTabListsTimedRowsRefreshesOnItsTimerAndATabClickEndsTheTimer)
{
    Json::Value tabs(Json::arrayValue);
    tabs.append(Category(L"快讯", L"024"));
    tabs.append(Category(L"要闻", L"001"));
    z::CDCNewsTab* page = MakeTab(tabs);
    ASSERT_TRUE(page && page->ListReady());
    // Rows are 22 pixels high on this page; the information page's list uses 26, and the click
    // positions in the tests depend on it.
    EXPECT_EQ(page->listBox.GetItemHeight(0), 22);
    EXPECT_EQ(page->header.names, (std::vector<std::wstring> { L"快讯", L"要闻" }));
    EXPECT_EQ(page->header.dataTexts[0], Category(L"快讯", L"024").toFastString());
    ASSERT_TRUE(PumpUntil([&] { return page->listBox.GetCount() == 40; })) << page->listBox.GetCount();
    // A row of the flash kind starts with a time such as 09:30:00 and a blank before its title.
    const std::wregex timed(LR"(\d\d:\d\d:\d\d .+)");
    for (int row = 0; row < 40; ++row) EXPECT_TRUE(std::regex_match(page->listBox.TitleOf(row), timed)) << row;
    EXPECT_EQ(page->listBox.GetCurSel(), 0);
    const auto lists = Logged(L"getInfoList");
    // One tab is listed at the start, not both.
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(Body(lists[0]), z::NewsListParam(L"0", L"024"));
    EXPECT_TRUE(Logged(L"getInfoDetail").empty()) << "selecting row 0 by the fill asks for no article";

    ASSERT_EQ(times->timers.size(), 1u);
    const frametest::ManualTimer& timer = times->timers.begin()->second;
    // Due time and period are the same, so the first refresh comes a full period after the list
    // was first asked for.
    EXPECT_EQ(timer.options[L"DueTime"].asInt(), 60000);
    EXPECT_EQ(timer.options[L"Period"].asInt(), 60000);
    EXPECT_TRUE(timer.armed);

    // Another timer's tick lists nothing; the page's own lists again.
    ASSERT_TRUE(simulator.Tell("news add 024 铜价上涨"));
    // A timer put in by hand that the page never made. Its tick must be told apart from T1 by its
    // id.
    times->timers[L"T9"] = { Json::Value(Json::objectValue), true, false };
    ASSERT_TRUE(times->Fire(L"T9"));
    // A fired tick waits in the stage's normal queue until it is delivered, so without this call
    // the page would never see it.
    stage.kit.normal->Deliver();
    hl::PumpUntilIdle();
    ASSERT_TRUE(times->Fire(L"T1"));
    stage.kit.normal->Deliver();
    ASSERT_TRUE(PumpUntil([&] { return page->listBox.TitleOf(0).ends_with(L" 铜价上涨"); })) << page->listBox.TitleOf(0);
    EXPECT_TRUE(std::regex_match(page->listBox.TitleOf(0), timed));
    EXPECT_EQ(page->listBox.GetCount(), 41);
    // One request from the first fill and one from T1. A tick of T9 taken for the page's own would
    // have made three.
    EXPECT_EQ(Logged(L"getInfoList").size(), 2u);

    // The click on the second tab, as the page window's messages reach the window.
    Veko::Interface::ContentWindowI& window = *windows.back();
    ASSERT_GE(page->header.tabRects.size(), 2u);
    const RECT second = page->header.tabRects[1];
    MSG up = MouseAt(WM_LBUTTONUP, (second.left + second.right) / 2, (second.top + second.bottom) / 2);
    // FALSE lets the message go on to its window although the page has already acted on it.
    EXPECT_EQ(window.PreTranslateMessage(&up), FALSE);
    EXPECT_EQ(page->header.selectedIndex, 1);
    // The second tab is not of the flash kind, so its list is not refreshed and the timer is
    // deleted.
    EXPECT_TRUE(times->timers[L"T1"].deleted);
    EXPECT_FALSE(page->flashType);
    ASSERT_TRUE(PumpUntil([&] { return page->listBox.GetCount() == 20; }));
    EXPECT_FALSE(std::regex_match(page->listBox.TitleOf(0), timed)) << "other kinds show the title alone";
    EXPECT_EQ(Body(Logged(L"getInfoList").back())[L"infoTypeId"], Json::Value(L"001"));
}

// trackMouse says whether the next move still has to ask for a leave notice. It starts true, turns
// false with the first move and becomes true again when the mouse leaves, so a visit asks once.
TEST_F(NewsPages, AHoveredTabIsLitUntilTheMouseLeavesWhichIsAskedForOncePerVisit)
{
    Json::Value tabs(Json::arrayValue);
    tabs.append(Category(L"快讯", L"024"));
    tabs.append(Category(L"要闻", L"001"));
    z::CDCNewsTab* page = MakeTab(tabs);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->trackMouse) << "set with the tabs";
    Veko::Interface::ContentWindowI& window = *windows.back();
    ASSERT_GE(page->header.tabRects.size(), 2u);
    const RECT second = page->header.tabRects[1];
    // Halfway down the header, which is 20 pixels high.
    MSG move = MouseAt(WM_MOUSEMOVE, (second.left + second.right) / 2, 10);
    EXPECT_EQ(window.PreTranslateMessage(&move), FALSE);
    EXPECT_EQ(page->header.hoverIndex, 1);
    EXPECT_FALSE(page->trackMouse) << "the leave notice is asked for";
    MSG leave = MouseAt(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(window.PreTranslateMessage(&leave), FALSE);
    // -1 stands for no tab under the mouse.
    EXPECT_EQ(page->header.hoverIndex, -1);
    EXPECT_TRUE(page->trackMouse);
}

TEST_F(NewsPages, ASelectedRowFetchesOneArticleIntoThePopUpWhichMovesToScreenOneOnce)
{
    Json::Value tabs(Json::arrayValue);
    tabs.append(Category(L"要闻", L"001"));
    z::CDCNewsTab* page = MakeTab(tabs);
    ASSERT_TRUE(page && page->ListReady());
    ASSERT_TRUE(PumpUntil([&] { return page->listBox.GetCount() == 20; }));
    const std::wstring title = page->listBox.TitleOf(3);
    // A row's item data is its news id, the key under which the news is marked as opened.
    const auto id = static_cast<std::int64_t>(page->listBox.GetItemData(3));
    EXPECT_FALSE(z::IsNewsOpened(id));

    // With rows of 22 pixels, row 3 covers 66 to 87, and 3 * 22 + 10 = 76 lies inside it.
    ClickIn(page->listBox.GetSafeHwnd(), 20, 3 * 22 + 10);
    EXPECT_EQ(page->listBox.GetCurSel(), 3);
    EXPECT_TRUE(z::IsNewsOpened(id)) << "the row takes the opened colour";
    // The pop-up is made with the first article, so the pointer is null until the answer has
    // arrived and has to be checked before the window.
    ASSERT_TRUE(PumpUntil([&] { return page->pop && page->pop->IsWindowVisible(); }));
    auto details = Logged(L"getInfoDetail");
    ASSERT_EQ(details.size(), 1u);
    // The click's row number also indexes page->rows, so list and records must stay in the same
    // order.
    EXPECT_EQ(Body(details[0])[L"infoId"], page->rows[3][L"infoId"]);
    EXPECT_EQ(Body(details[0])[L"brokerId"], Json::Value(L"0"));
    const HWND pop = page->pop->GetSafeHwnd();
    const auto moved = instructions->Named(L"SendWndToScreen");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].params.at(L"Hwnd"), std::to_wstring(static_cast<std::uint32_t>(pop)));
    EXPECT_EQ(moved[0].params.at(L"ScreenNo"), L"1");

    const std::string shown = ReadFile(folder.Path() / "user" / "NewsDetailPop.html");
    EXPECT_NE(shown.find(platform::WideToUtf8(title)), std::string::npos) << "the page holds the title";
    const std::wstring logo = z::NewsLogoPath();
    EXPECT_TRUE(std::filesystem::is_regular_file(platform::ToFileSystemPath(logo))) << platform::WideToUtf8(logo);
    EXPECT_NE(shown.find(platform::WideToUtf8(logo)), std::string::npos) << "the logo's path replaces ./logo.png";
    // No placeholder of the template may be left in the finished page.
    EXPECT_EQ(shown.find("%title%"), std::string::npos);

    // Closed, as the user would, so that it does not cover the list (the close goes through a
    // posted 取消, and the frame's own windows stay above it), and the frame active again.
    page->pop->SendMessage(WM_CLOSE);
    ASSERT_TRUE(PumpUntil([&] { return !page->pop->IsWindowVisible(); }));
    ::SetActiveWindow(frame.GetSafeHwnd());
    ClickIn(page->listBox.GetSafeHwnd(), 20, 5 * 22 + 10);
    ASSERT_TRUE(PumpUntil([&] { return Logged(L"getInfoDetail").size() == 2; }));
    // The same file is written again for each article, so the test waits for the new title and not
    // for the file to exist.
    ASSERT_TRUE(PumpUntil([&] {
        return ReadFile(folder.Path() / "user" / "NewsDetailPop.html").find(platform::WideToUtf8(page->listBox.TitleOf(5))) !=
               std::string::npos;
    }));
    EXPECT_EQ(page->pop->GetSafeHwnd(), pop) << "later articles reuse the pop-up";
    EXPECT_TRUE(page->pop->IsWindowVisible());
    // Still the one instruction from the first article: a later article does not move the pop-up
    // again, so it stays where the user put it.
    EXPECT_EQ(instructions->Named(L"SendWndToScreen").size(), 1u);
}

TEST_F(NewsPages, ListAnswersThatFailLeaveTheListAndAWrongTokensAnswerEmptiesIt)
{
    Json::Value tabs(Json::arrayValue);
    tabs.append(Category(L"期货", L"002"));
    z::CDCNewsTab* page = MakeTab(tabs);
    ASSERT_TRUE(page);
    ASSERT_TRUE(PumpUntil([&] { return page->listBox.GetCount() == 20; }));
    // Counts list and article requests together, starting with the list asked for when the page
    // was made. Each round adds two, so it ends at 9.
    std::size_t asked = 1;
    for (const char* fault : { "news garbage", "news empty", "news close", "news status 500" }) {
        SCOPED_TRACE(fault);
        ASSERT_TRUE(simulator.Tell(fault));
        page->RequestList();
        ++asked;
        // The faulty list request must have reached the simulator before the article is asked for;
        // otherwise the fault could fall on the article.
        ASSERT_EQ(simulator.WaitForRequests(asked).size(), asked);
        // An answer that follows marks the end of the faulty one's handling.
        page->RequestDetail();
        ++asked;
        // Answers arrive in the order of the requests, so once the pop-up exists the list's faulty
        // answer has been dealt with. A wait on the row count alone would prove nothing, as it is
        // 20 before and after.
        ASSERT_TRUE(PumpUntil([&] { return page->pop != nullptr; }));
        // Dropped so that the next round's wait is for a new pop-up and not for this one.
        page->pop.reset();
        EXPECT_EQ(page->listBox.GetCount(), 20);
    }

    ASSERT_TRUE(simulator.Tell("news bad-id"));
    page->RequestList();
    // The list had 20 rows already, so the count alone would be true at once. The id of 0 in the
    // first row shows that the new answer was taken in.
    ASSERT_TRUE(PumpUntil([&] { return page->listBox.GetCount() == 20 && page->listBox.GetItemData(0) == 0; }));

    ASSERT_TRUE(simulator.Tell("news many 5000"));
    page->RequestList();
    ASSERT_TRUE(PumpUntil([&] { return page->listBox.GetCount() == 5000; }, 60s));
    EXPECT_EQ(page->rows.size(), 5000u);

    // Only the list's address gets the wrong token. Its answer is one the page can read but holds
    // no rows, so the list is emptied, unlike after the faults above.
    page->addresses.list = z::MakeNewsAddresses(simulator.Address(), L"wrong").list;
    page->RequestList();
    ASSERT_TRUE(PumpUntil([&] { return page->listBox.GetCount() == 0; }));
    EXPECT_TRUE(page->rows.empty());
}

TEST_F(NewsPages, WithoutAPageWindowOrTabsNothingIsMadeOrAsked)
{
    // Without PageHwnd the display still exists, but its list window is not made, and the page
    // must bear calls such as Move in that state.
    z::CDCNewsTab* bare = MakeTab(Json::Value(Json::arrayValue), false);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->ListReady());
    windows.back()->Move(0, 0, 300, 200);
    EXPECT_EQ(windows.back()->GetRect().right, 0) << "Move does nothing without the list";

    z::CDCNewsTab* empty = MakeTab(Json::Value(Json::arrayValue));
    ASSERT_TRUE(empty && empty->ListReady());
    EXPECT_TRUE(empty->header.names.empty());
    EXPECT_FALSE(empty->trackMouse);
    Json::Value one(Json::arrayValue);
    one.append(Category(L"要闻", L"001"));
    z::CDCNewsTab* listed = MakeTab(one);
    ASSERT_TRUE(PumpUntil([&] { return listed->listBox.GetCount() == 20; }));
    // Three pages were made and one request was logged, so neither the page without a list nor the
    // one without tabs asked.
    EXPECT_EQ(simulator.Requests().size(), 1u) << "only the page with a tab asked";
    EXPECT_EQ(windows.back()->GetRect().bottom, 300);
    RECT list;
    ::GetWindowRect(listed->listBox.GetSafeHwnd(), &list);
    EXPECT_EQ(list.bottom - list.top, 280) << "below the 20-pixel header";
}

TEST_F(NewsPages, TabsComeOnlyFromRecordsOfAnArrayOrObject)
{
    // b is set before a, but the tabs come out by member name, so the flash category of a is
    // first.
    Json::Value object(Json::objectValue);
    object[L"b"] = Category(L"要闻", L"001");
    object[L"a"] = Category(L"快讯", L"024");
    Json::Value mixed(Json::arrayValue);
    // The number and the text are skipped. The empty object at the end is a record and gives a tab
    // with an empty name, so two of the four entries remain.
    mixed.append(Json::Value(3));
    mixed.append(Category(L"期货", L"002"));
    mixed.append(Json::Value(L"x"));
    mixed.append(Json::Value(Json::objectValue));
    struct Case {
        Json::Value tabs;
        std::vector<std::wstring> names;
    };
    const Case cases[] = { { object, { L"快讯", L"要闻" } },
                           { mixed, { L"期货", L"" } },
                           { Json::Value(L"[1]"), {} },
                           { Json::Value(7), {} },
                           { Json::Value(), {} } };
    for (const Case& c : cases) {
        Json::Value data(Json::objectValue);
        data[L"NewsTabData"] = c.tabs;
        std::vector<std::wstring> names;
        for (const auto& tab : z::CWNewsTab::TabsOf(data)) names.push_back(tab.first);
        EXPECT_EQ(names, c.names) << c.tabs.toFastString();
    }
}

TEST_F(NewsPages, UpdateStateShowsTheListOnlyWhenActiveAndUndoTellsAMaximisedPageToBeNormal)
{
    z::CDCNewsTab* page = MakeTab(Json::Value(Json::arrayValue));
    ASSERT_TRUE(page && page->ListReady());
    Veko::Interface::ContentWindowI& window = *windows.back();
    for (const auto& [state, visible] : std::vector<std::pair<std::wstring, bool>> {
             { L"Inactive", false }, { L"Active", true }, { L"active", false }, { L"Active", true } }) {
        window.DoCommand(L"UpdateState", { { L"State", state } });
        EXPECT_EQ(page->listBox.IsWindowVisible() != FALSE, visible) << platform::WideToUtf8(state);
    }

    // Takes the desktop's place as parent to record what the page sends upwards.
    PageProbe parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxDefaultWndClass(), L"page", WS_CHILD, 0, 0, 10, 10, frame.GetSafeHwnd(), HMENU()));
    window.SetParent(parent.GetSafeHwnd());
    Veko::Interface::ContentWindowI::TextMap none;
    // The result is false in both cases. With `maximised` false the page asks with 30002 and stops
    // there; with true it follows with 30001 and \"Normal\".
    EXPECT_FALSE(window.UndoWindow(none));
    EXPECT_EQ(parent.told, (std::vector<std::pair<UINT, std::wstring>> { { 30002, L"MAX" } }));
    parent.maximised = true;
    parent.told.clear();
    EXPECT_FALSE(window.UndoWindow(none));
    EXPECT_EQ(parent.told, (std::vector<std::pair<UINT, std::wstring>> { { 30002, L"MAX" }, { 30001, L"Normal" } }));
    // Destroying a parent destroys its child windows too, so the page goes back to the desktop
    // before the probe ends.
    window.SetParent(desktop->GetSafeHwnd());
    parent.DestroyWindow();
}

// Both pages are made under one theme and then told of another. The lists hold the colours in
// fields of their own, so a reloaded theme reaches them through the notice.
TEST_F(NewsPages, AThemeChangeNoticeGivesBothListsTheNewColours)
{
    Colour(L"文字颜色", RGB(1, 2, 3));
    Colour(L"自选股名称颜色", RGB(4, 5, 6));
    ReloadTheme();
    z::CDCNewsTab* page = MakeTab(Json::Value(Json::arrayValue));
    ASSERT_TRUE(page);
    const auto info = Make(L"NewsInfo", Category(L"要闻", L"001"));
    ASSERT_TRUE(info);
    z::CDCNewsInfo& display = *dynamic_cast<z::CWNewsInfo*>(info.get())->Display();
    EXPECT_EQ(page->listBox.textColour, RGB(1, 2, 3));
    EXPECT_EQ(display.listBox.openedTextColour, RGB(4, 5, 6));

    Colour(L"文字颜色", RGB(7, 8, 9));
    Colour(L"自选股名称颜色", RGB(10, 11, 12));
    ReloadTheme();
    // The notice is an array of 32-bit numbers handed over by address in lParam; it has to live
    // until OnMsg returns.
    const std::int32_t notice[3] { 4, 0, 0 };
    for (const auto& window : windows) EXPECT_EQ(window->OnMsg(11026, 0, reinterpret_cast<LPARAM>(notice)), 1);
    for (z::CNewsInfoListBox* list : { &page->listBox, &display.listBox }) {
        EXPECT_EQ(list->textColour, RGB(7, 8, 9));
        // The selected row's text takes the same theme colour as the plain text.
        EXPECT_EQ(list->selectedTextColour, RGB(7, 8, 9));
        EXPECT_EQ(list->openedTextColour, RGB(10, 11, 12));
    }
}

TEST_F(NewsPages, TheInformationPageListsItsCategoryAndShowsTheSelectedArticleBelow)
{
    const auto window = Make(L"NewsInfo", Category(L"要闻", L"001"));
    ASSERT_TRUE(window);
    auto* info = dynamic_cast<z::CWNewsInfo*>(window.get());
    ASSERT_TRUE(info && info->Display());
    z::CDCNewsInfo& display = *info->Display();
    ASSERT_TRUE(display.ListReady());
    ASSERT_TRUE(display.web.GetSafeHwnd());
    window->SetParent(desktop->GetSafeHwnd());
    // An odd height shows the rounding: 301 / 2 gives the list 150 pixels, one pixel stays free,
    // and the web view starts at 151 with 149 pixels. It ends one pixel short of the page at the
    // right and the bottom, hence 399.
    window->Move(0, 0, 400, 301);
    RECT list, web;
    ::GetWindowRect(display.listBox.GetSafeHwnd(), &list);
    ::GetWindowRect(display.web.GetSafeHwnd(), &web);
    EXPECT_EQ(list.bottom - list.top, 150);
    EXPECT_EQ(web.top - list.top, 151);
    EXPECT_EQ(web.bottom - web.top, 149);
    EXPECT_EQ(web.right - web.left, 399);
    EXPECT_TRUE(simulator.Requests().empty()) << "the list waits for the page's NewParam";

    // Only this command makes the page ask for its list; making, placing and sizing it did not.
    window->DoCommand(L"NewParam", {});
    ASSERT_TRUE(PumpUntil([&] { return display.listBox.GetCount() == 20; }));
    const auto lists = Logged(L"getInfoList");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(Body(lists[0]), z::NewsListParam(L"0", L"001"));

    const std::wstring title = display.listBox.TitleOf(2);
    // Rows are 26 pixels high here, so row 2 covers 52 to 77 and the click at 62 hits it.
    ClickIn(display.listBox.GetSafeHwnd(), 20, 2 * 26 + 10);
    const std::filesystem::path page = folder.Path() / "user" / "newsdetail.html";
    ASSERT_TRUE(PumpUntil([&] { return !platform::web::NavigationsOf(display.web.GetSafeHwnd()).empty(); }));
    // Exactly one navigation, to a file of its own name, so this page and the pop-up do not
    // overwrite each other's article.
    EXPECT_EQ(platform::web::NavigationsOf(display.web.GetSafeHwnd()), (std::vector<std::wstring> { page.wstring() }));
    EXPECT_NE(ReadFile(page).find(platform::WideToUtf8(title)), std::string::npos);
    EXPECT_EQ(Logged(L"getInfoDetail").size(), 1u);
}

TEST(NewsSettings, TheComponentReadsTheServicesAddressAndTokenOrLeavesThemEmpty)
{
    frametest::ScratchFolder folder("newssettings");
    const auto bin = folder.Path() / "bin";
    std::filesystem::create_directories(bin);
    // The settings are read from Cfg beside the program folder and not inside it: the program is
    // in bin, and the file is written next to bin.
    platform::SetProgramFolderForTesting(bin.wstring());
    z::CZRFuncApp app;
    // Old values show that a missing file clears both fields and does not just leave them alone.
    app.newsAddress = L"stale";
    app.newsToken = L"stale";
    z::LoadNewsServiceSettings(app);
    EXPECT_EQ(app.newsAddress, L"");
    EXPECT_EQ(app.newsToken, L"");
    // The literal is split after \\xa4 because a hex escape takes in every hex digit that follows,
    // and a, b and c are hex digits.
    folder.Write("Cfg/NewsService.json", "{\"Address\": \"http://127.0.0.1:9/news\", \"Token\": \"\xe4\xbb\xa4" "abc\"}");
    z::LoadNewsServiceSettings(app);
    EXPECT_EQ(app.newsAddress, L"http://127.0.0.1:9/news");
    EXPECT_EQ(app.newsToken, L"令abc");
    // A number is not taken as an address, so the field becomes empty and the address read before
    // does not survive.
    folder.Write("Cfg/NewsService.json", "{\"Address\": 5}");
    z::LoadNewsServiceSettings(app);
    EXPECT_EQ(app.newsAddress, L"");
    platform::SetProgramFolderForTesting(L"");
}

}  // namespace newspagestest
