// The main frame window: where it is placed at start, the restore position it keeps, its hit
// test, the start-up work after its first show and what it saves for the next start.
#include "FrameFixture.h"

#include "frame/options/FrameOptions.h"
#include "frame/theme/TransparentImage.h"

namespace {

using frametest::MainFrameTest;
using frametest::ThreeCells;
namespace hl = platform::headless;

using MainFrameWindow = MainFrameTest;

// Starts the frame from a layout file and an options tree, then checks its rectangle, hit codes,
// executed instructions and the options it writes back. Options, monitors and layout are set
// before MakeFrame because the frame takes them up while it is created and first shown. Later
// steps move the window or send it input, and pump until idle before they look where posted work
// could still be pending. Where a test needs a second start, it resets the frame and makes another
// from the changed input.
TEST_F(MainFrameWindow, InitWinSizeOnTheMonitorPlacesTheFrameElseItCoversTheWorkArea)
{
    struct Case {
        const wchar_t* size;
        RECT expected;
    };
    // Sizes are stored as left, top, width and height but compared as edges: 100 + 800 gives 900
    // and 50 + 600 gives 650. Wrongly typed members, or a string in place of the object, end in
    // the same fallback as a rectangle off the screen.
    const Case cases[] = {
        { L"{\"Left\": 100, \"Top\": 50, \"Width\": 800, \"Height\": 600}", { 100, 50, 900, 650 } },
        // Left and width become the screen width: the rectangle lies beside the monitor.
        { L"{\"Left\": 2000, \"Top\": 10, \"Width\": 3000, \"Height\": 500}", WorkArea },
        { L"{\"Left\": \"x\", \"Top\": [], \"Width\": null, \"Height\": \"tall\"}", WorkArea },
        { L"\"garbage\"", WorkArea },
    };
    for (const Case& c : cases) {
        WriteLayout(ThreeCells(), c.size);
        MakeFrame();
        EXPECT_EQ(WindowRect(), c.expected) << platform::WideToUtf8(c.size);
        // The frame must be gone before the next case writes its layout and starts afresh.
        frame.reset();
    }
}

TEST_F(MainFrameWindow, WithTwoMonitorsARectangleOffEveryWorkAreaGoesToTheNearestOne)
{
    const RECT right { 1920, 0, 3840, 1080 };
    const RECT rightWork { 1920, 0, 3840, 1050 };
    hl::SetMonitors({ { Monitor, WorkArea }, { right, rightWork } });
    // Rebuilding makes the records and refreshing fills in their areas, so both run, in this
    // order, before the frame is placed.
    RebuildMonitorList();
    RefreshWorkAreas();
    WriteLayout(ThreeCells(), L"{\"Left\": 2000, \"Top\": 100, \"Width\": 800, \"Height\": 600}");
    MakeFrame();
    EXPECT_EQ(WindowRect(), (RECT { 2000, 100, 2800, 700 }));
    frame.reset();

    WriteLayout(ThreeCells(), L"{\"Left\": 9000, \"Top\": 9000, \"Width\": 800, \"Height\": 600}");
    MakeFrame();
    const RECT placed = WindowRect();
    // Either work area is accepted. What counts is that the frame fills one completely instead of
    // keeping its stored 800 by 600.
    EXPECT_TRUE(placed == WorkArea || placed == rightWork) << placed.left;
}

TEST_F(MainFrameWindow, ARestorePositionLowerThanFiftyIsClearedAtStart)
{
    // Top 0 and bottom 40 make it 40 high, under the limit of fifty, so both the rectangle and the
    // option text end up empty.
    options->SetQuoteOption(L"框架.布局.还原位置", L"0,0,800,40");
    WriteLayout(ThreeCells());
    MakeFrame(false);
    EXPECT_EQ(frame->GetRestoreRect(), (RECT {}));
    EXPECT_EQ(FrameOptions::Values().restorePosition, L"");

    RECT r {};
    // The valid counterpart is 800 by 600: it parses to the same four edges and the text passed in
    // stays as it was.
    std::wstring kept = L"10,20,810,620";
    r = CDlgFrame::ParseRestoreRect(kept);
    EXPECT_EQ(r, (RECT { 10, 20, 810, 620 }));
    EXPECT_EQ(kept, L"10,20,810,620");
}

TEST_F(MainFrameWindow, ResizeBordersAnswerTheirHitCodesUnlessTheFrameIsNotResizable)
{
    WriteLayout(ThreeCells(), L"{\"Left\": 100, \"Top\": 100, \"Width\": 800, \"Height\": 600}");
    MakeFrame();
    struct Case {
        int x, y;
        LRESULT code;
    };
    // The frame spans 100 to 900 across and 100 to 700 down with the far edges excluded, so 899
    // and 699 are its last pixels. Three corners are probed one pixel inwards both ways, which
    // shows that a corner is more than a single pixel.
    const Case cases[] = {
        { 500, 100, HTTOP },         { 100, 400, HTLEFT },       { 899, 400, HTRIGHT },
        { 500, 699, HTBOTTOM },      { 100, 100, HTTOPLEFT },    { 898, 101, HTTOPRIGHT },
        { 101, 698, HTBOTTOMLEFT },  { 898, 698, HTBOTTOMRIGHT }, { 500, 400, HTCLIENT },
    };
    const HWND window = frame->GetSafeHwnd();
    for (const Case& c : cases)
        EXPECT_EQ(::SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.code) << c.x << "," << c.y;
    frame.reset();

    // The switch is kept outside the frame, so it is changed between two frames and put back at
    // the end for the tests that follow.
    SetJPathBool(FrameResizableAddress, false);
    MakeFrame();
    EXPECT_FALSE(frame->IsResizable());
    // The stored size is not taken either.
    EXPECT_EQ(WindowRect(), WorkArea);
    for (const Case& c : cases)
        EXPECT_EQ(::SendMessageW(frame->GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), HTCLIENT);
    SetJPathBool(FrameResizableAddress, true);
}

TEST_F(MainFrameWindow, DoubleClickOnTheEdgeDoesNotMaximise)
{
    WriteLayout(ThreeCells(), L"{\"Left\": 100, \"Top\": 100, \"Width\": 800, \"Height\": 600}");
    MakeFrame();
    // This point is on the top edge, which answers HTTOP on a frame of the same size in the hit
    // test above.
    hl::DoubleClick(500, 100);
    hl::PumpUntilIdle();
    EXPECT_FALSE(frame->IsZoomed());
    EXPECT_EQ(WindowRect(), (RECT { 100, 100, 900, 700 }));
}

TEST_F(MainFrameWindow, MaximisingCoversTheMonitorListsWorkAreaAndRestoringReturns)
{
    WriteLayout(ThreeCells(), L"{\"Left\": 100, \"Top\": 100, \"Width\": 800, \"Height\": 600}");
    MakeFrame();
    frame->MoveWindow(150, 120, 800, 600);
    hl::PumpUntilIdle();
    // The restore position follows a plain move: 150 + 800 gives 950 and 120 + 600 gives 720.
    EXPECT_EQ(frame->GetRestoreRect(), (RECT { 150, 120, 950, 720 }));
    frame->ShowWindow(SW_MAXIMIZE);
    hl::PumpUntilIdle();
    EXPECT_EQ(WindowRect(), WorkArea);
    EXPECT_TRUE(FrameOptions::Values().frameMaximised);
    // The layout is the work area of 1920 by 1040 drawn in by one pixel on each side, which leaves
    // room for the frame's border.
    EXPECT_EQ(frame->GetLayoutRect(), (RECT { 1, 1, 1919, 1039 }));

    frame->ShowWindow(SW_RESTORE);
    hl::PumpUntilIdle();
    // Restoring goes back to the moved position, not to the 100,100 of the layout file.
    EXPECT_EQ(WindowRect(), (RECT { 150, 120, 950, 720 }));
    EXPECT_FALSE(FrameOptions::Values().frameMaximised);
}

TEST_F(MainFrameWindow, TheMaximisedOptionShowsTheFrameMaximisedAtItsFirstShow)
{
    options->SetQuoteOption(L"框架.布局.最大化状态", true);
    WriteLayout(ThreeCells(), L"{\"Left\": 100, \"Top\": 100, \"Width\": 800, \"Height\": 600}");
    MakeFrame();
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_EQ(WindowRect(), WorkArea);
    EXPECT_FALSE(frame->IsFirstShowPending());
}

TEST_F(MainFrameWindow, StartUpWorkRunsTheTipReopensScreensAndLogsTheCloudInQuietly)
{
    Json::Value list(Json::arrayValue);
    auto entry = [](bool show, const wchar_t* page, const wchar_t* name) {
        Json::Value e(Json::objectValue);
        e[L"Show"] = show;
        e[L"PageID"] = page;
        e[L"Name"] = name;
        e[L"Rect"] = L"1,2,3,4";
        e[L"Ext"][L"A"] = 1;
        return e;
    };
    // Of the three entries only the first is both marked as shown and has a page, so a single
    // ShowChildFrame is expected.
    list.append(entry(true, L"2001", L"one"));
    list.append(entry(true, L"", L"no page"));
    list.append(entry(false, L"2002", L"closed"));
    options->tree[L"子窗口"][L"子窗口列表"] = list;
    const auto cloud = install.Root() / "user/CloudCfg/CloudAccount.json";
    std::filesystem::create_directories(cloud.parent_path());
    // LastLoginBrokerID names the member that holds the account's flags, here "b1".
    std::ofstream(cloud) << R"({"LastLoginBrokerID": "b1", "b1": {"AutoLogin": true, "RememberAccountPwd": true}})";
    WriteLayout(ThreeCells());
    MakeFrame();

    std::vector<std::wstring> names;
    for (const auto& call : instructions->executed) names.push_back(call.name);
    // The order is checked as well as the names, and the indexes used below rely on it.
    ASSERT_EQ(names, (std::vector<std::wstring> { L"TipDlg", L"ShowChildFrame", L"Cloud" }));
    const auto& child = instructions->executed[1].params;
    EXPECT_EQ(child.at(L"NaviPageID"), L"2001");
    EXPECT_EQ(child.at(L"Name"), L"one");
    EXPECT_EQ(child.at(L"Rect"), L"1,2,3,4");
    // Ext is an object in the list but travels as compact JSON text, since instruction parameters
    // are strings.
    EXPECT_EQ(child.at(L"Ext"), L"{\"A\":1}");
    EXPECT_EQ(instructions->executed[2].params.at(L"Silent"), L"1");
    EXPECT_EQ(Posts(MsgFrameInitialised), 1);
    EXPECT_EQ(Posts(MsgFrameStartupDone), 1);
}

TEST_F(MainFrameWindow, WithoutTheOptionOrWhenLoggedInNothingIsReopenedOrLoggedIn)
{
    // The entry below would qualify for reopening, so this option alone holds it back.
    options->SetQuoteOption(L"系统.屏幕.自动打开上次退出时未关闭的子窗口", false);
    Json::Value e(Json::objectValue);
    e[L"Show"] = true;
    e[L"PageID"] = L"2001";
    options->tree[L"子窗口"][L"子窗口列表"].append(e);
    const auto cloud = install.Root() / "user/CloudCfg/CloudAccount.json";
    std::filesystem::create_directories(cloud.parent_path());
    std::ofstream(cloud) << R"({"LastLoginBrokerID": "b1", "b1": {"AutoLogin": true, "RememberAccountPwd": true}})";
    // The account file would allow an automatic login; this flag stops it. It outlives the frame
    // and is therefore cleared right after the start.
    SetJPathBool(L"jpath://KRLT/Veko/Global/ZRCloud", true);
    WriteLayout(ThreeCells());
    MakeFrame();
    SetJPathBool(L"jpath://KRLT/Veko/Global/ZRCloud", false);
    ASSERT_EQ(instructions->executed.size(), 1u);
    EXPECT_EQ(instructions->executed[0].name, L"TipDlg");
}

TEST_F(MainFrameWindow, SavingThePlacementWritesTheRestorePositionIntoTheOptions)
{
    WriteLayout(ThreeCells(), L"{\"Left\": 100, \"Top\": 100, \"Width\": 800, \"Height\": 600}");
    MakeFrame();
    frame->MoveWindow(120, 130, 700, 500);
    hl::PumpUntilIdle();
    frame->SaveFramePlacement();
    // The text holds edges, not a size: 120 + 700 gives 820 and 130 + 500 gives 630.
    EXPECT_EQ(options->tree[L"行情配置"][L"框架.布局.还原位置"], Json::Value(L"120,130,820,630"));
    // This fixture adds no trade engine, yet the floating flag is still written, as false.
    EXPECT_EQ(options->tree[L"行情配置"][L"框架.布局.F12浮出"], Json::Value(false));
}

TEST_F(MainFrameWindow, TheWindowIsTitledWithTheProductOrOurName)
{
    WriteLayout(ThreeCells());
    MakeFrame(false);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(std::wstring(title.GetString()), L"Veko");
    // With no other screen chosen, the frame carries the identifier of the first record in the
    // monitor list.
    EXPECT_EQ(frame->GetScreenName(), GetFirstMonitor().identifier);
    EXPECT_TRUE(::IsWindow(frame->GetCollapseButton()->GetSafeHwnd()));
    EXPECT_TRUE(frame->GetSplitter() != nullptr);
}

TEST_F(MainFrameWindow, EscapeAndEnterNeverEndTheFrame)
{
    WriteLayout(ThreeCells());
    MakeFrame();
    // In a stock MFC dialog these keys lead to OnCancel and OnOK, which close it. The frame takes
    // the focus first so that the keys reach it.
    frame->SetFocus();
    hl::PressKey(VK_ESCAPE);
    hl::PressKey(VK_RETURN);
    hl::PumpUntilIdle();
    EXPECT_TRUE(::IsWindow(frame->GetSafeHwnd()));
    EXPECT_TRUE(frame->IsWindowVisible());
}

}  // namespace
