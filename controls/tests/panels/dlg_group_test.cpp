// The dialog group over a headless screen: layouts parsed into the panel tree and written back,
// each leaf reported once, layout texts it must refuse (and the tree still whole), positions
// held in range, the window-to-group map and the view groups (from several threads too), the
// panel host's messages, the cursor hook through a leaf window, the records of the add-ins, and
// a golden of two leaves with their border lines.
#include <thread>

#include "controls/VkDlgGroup.h"
#include "panels_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace dlg_group_test {

using namespace paneltest;

namespace {

// One call of ParsePanelsResultProcess: its arguments after the config, in the same order,
// followed by the container number the panel had at that moment.
struct Report {
    long param;
    int first;
    CVkPanel* panel;
    int second;
    CString function;
    int group;
    long extra;
    void* data1;
    void* data2;
    int number;
};

// Stands in for a derived dialog: it overrides the callback made for the parsed leaves and records
// the calls. The using declarations make the inherited bookkeeping public, so tests can compare it
// directly.
class GroupProbe : public CVkDlgGroup {
public:
    using CVkDlgGroup::m_mapWndGroup;
    using CVkDlgGroup::m_nMaxGroup;
    using CVkDlgGroup::m_nMaxModuleNo;
    using CVkDlgGroup::m_viewGroups;

    GroupProbe() : CVkDlgGroup(0, nullptr) {}
    ~GroupProbe() override
    {
        // The window is destroyed while this object is still whole. The check is needed because a
        // test may already have destroyed it.
        if (m_hWnd) DestroyWindow();
    }
    void Open(int width, int height)
    {
        CreateIndirect(&HostTemplate(), nullptr);
        SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_SHOWWINDOW);
        hl::PumpUntilIdle();
    }
    // Parses onto the root panel with the module text given.
    int Parse(const std::wstring& structure, const std::wstring& modules)
    {
        // The 42 and the addresses of data1 and data2 are passed through unchanged, and the
        // reports are compared against them.
        return ParsePanels(config, CString(), CString(structure.c_str()), CString(modules.c_str()), GetPanel(), 42, &data1,
                           &data2);
    }
    long ParsePanelsResultProcess(const Json::Value& given, long param, int first, CVkPanel* panel, int second,
                                  const CString& function, int group, long extra, void* d1, void* d2) override
    {
        // Compares addresses, so the callback must be given the caller's own config object and not
        // a copy.
        EXPECT_EQ(&given, &config);
        // The number is copied now, so a later check of it doesn't depend on what the panel holds
        // by then.
        reports.push_back({ param, first, panel, second, function, group, extra, d1, d2, panel->GetContainerNo() });
        if (makeWindows) {
            // The window gets the next free identifier, 100, 101 and so on, and is handed to the
            // panel within the callback, so the panel has it before parsing returns. The vector
            // keeps ownership; the panel gets a bare pointer.
            windows.push_back(Leaf(*this, static_cast<UINT>(100 + windows.size())));
            panel->SetDlgBusiness(windows.back().get());
        }
        return 1;
    }

    Json::Value config { Json::objectValue };
    int data1 { 0 }, data2 { 0 };
    // Read inside the callback, so it must be set before Parse() is called.
    bool makeWindows { false };
    std::vector<Report> reports;
    std::vector<std::unique_ptr<CStatic>> windows;
};

class DlgGroupTest : public testing::Test {
protected:
    DlgGroupTest() { group.Open(400, 300); }

    // Declared before the group, so it is set up first and outlives the group's window.
    CursorTheme theme;
    GroupProbe group;
};

// Two entries, each ended by "~". The numbers, text and group in C1 differ from the defaults on
// purpose, so a parser that passed them on would be noticed in the reports.
const wchar_t TwoModules[] = L"C1=3,4,K线,2~C2=0,0,,1~";

}  // namespace

TEST_F(DlgGroupTest, ALayoutBecomesTheTreeAndEachLeafIsReportedOnceWithGroupOne)
{
    ASSERT_EQ(group.Parse(L"7:0.50,(C1),(C2)", TwoModules), 1);
    CVkPanel* root = group.GetPanel();
    EXPECT_EQ(root->GetType(), 7);
    EXPECT_DOUBLE_EQ(root->GetPos(), 0.5);
    // Half of the 400 pixel client goes to the first panel, over the full height of 300.
    EXPECT_EQ(RectOf(root->GetPanel1()), (RECT { 0, 0, 200, 300 }));
    ASSERT_EQ(group.reports.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const Report& r = group.reports[static_cast<size_t>(i)];
        EXPECT_EQ(r.number, i + 1);
        EXPECT_EQ(r.panel, i == 0 ? root->GetPanel1() : root->GetPanel2());
        EXPECT_EQ(r.param, 42);
        // The entry's own numbers, text and group are not read back.
        EXPECT_EQ(r.first, 0);
        EXPECT_EQ(r.second, 0);
        EXPECT_EQ(r.function, L"");
        EXPECT_EQ(r.group, 1);
        EXPECT_EQ(r.extra, 1);
        EXPECT_EQ(r.data1, &group.data1);
        EXPECT_EQ(r.data2, &group.data2);
        EXPECT_EQ(r.panel->GetContainerType(), 0);
        EXPECT_EQ(r.panel->GetGroupIDStr(), L"1");
    }
    // The highest container number met, here that of C2.
    EXPECT_EQ(group.m_nMaxModuleNo, 2);

    CString structure, modules;
    EXPECT_EQ(group.Panel2Str(structure, modules), 0);
    EXPECT_EQ(structure, L"7:0.50,(C1),(C2)");
    // The text written back carries the default values for both entries, not the 3, 4 and group 2
    // that were read.
    EXPECT_EQ(modules, L"C1=0,0,-,1~C2=0,0,-,1~");
    group.reports.clear();
    ASSERT_EQ(group.Parse(structure.GetString(), modules.GetString()), 1);
    ASSERT_EQ(group.reports.size(), 2u) << "read back, each leaf once more";
    EXPECT_EQ(group.reports[1].number, 2);
}

TEST_F(DlgGroupTest, NestedSplitsDirectLeavesAndSpacesReadBackAsWritten)
{
    // Each case gives the text parsed, the text expected from Panel2Str and the number of leaves
    // reported. Positions come back with two decimals, direct leaves gain brackets and "c2"
    // becomes "C2". An omitted second part is written as "()", and such an empty place isn't
    // counted, so the third case reports two leaves.
    const struct {
        const wchar_t* text;
        const wchar_t* written;
        size_t leaves;
    } cases[] = {
        { L"11:0.30,(7:0.50,(C1),(C2)),(C3)", L"11:0.30,(7:0.50,(C1),(C2)),(C3)", 3 },
        { L"7:0.5, C1,  c2", L"7:0.50,(C1),(C2)", 2 },
        { L"39:120,(C1),(11:0.25,(),(C3))", L"39:120.00,(C1),(11:0.25,(),(C3))", 2 },
        { L"7:0.5,(C1)", L"7:0.50,(C1),()", 1 },
        { L"", L"", 0 },
        { L"C2", L"C2", 1 },
    };
    const std::wstring modules = L"C1=~C2=~C3=~";
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        group.reports.clear();
        ASSERT_EQ(group.Parse(c.text, modules), 1);
        EXPECT_TRUE(IsWhole(group.GetPanel()));
        EXPECT_EQ(group.reports.size(), c.leaves);
        CString structure, written;
        group.Panel2Str(structure, written);
        EXPECT_EQ(structure, c.written);
    }
}

TEST_F(DlgGroupTest, LeavesWithoutAnEntryStayAsTheyWere)
{
    // C9 has no entry and stays empty, which isn't an error. The C12 entry serves neither leaf, as
    // the whole number has to match and not just its first digit.
    ASSERT_EQ(group.Parse(L"7:0.5,(C1),(C9)", L"C1=0,0,,1~C12=0,0,,1"), 1);
    ASSERT_EQ(group.reports.size(), 1u);
    EXPECT_EQ(group.GetPanel()->GetPanel2()->GetType(), CVkPanel::KindEmpty);
    group.reports.clear();
    EXPECT_EQ(group.Parse(L"7:0.5,(C1),(C2)", L""), 1) << "no module text, no leaves";
    EXPECT_TRUE(group.reports.empty());

    // Reading one leaf by hand walks the entries, the last one without its "~" too.
    CVkPanel panel(&group, nullptr);
    // Container 12 is found although its entry has a small "c" and is the last one, with no "~" to
    // end it.
    EXPECT_EQ(group.ReadContainerModules(group.config, CString(), CString(L"C1=~c12=0"), 12, &panel, 5, nullptr, nullptr), 1);
    EXPECT_EQ(panel.GetType(), CVkPanel::KindLeaf);
    EXPECT_EQ(panel.GetContainerNo(), 12);
    CVkPanel other(&group, nullptr);
    // Asking for 2 must not match the end of "C12". The panel stays empty and the answer is still
    // 1, so a caller can't take 1 to mean that the leaf was found.
    EXPECT_EQ(group.ReadContainerModules(group.config, CString(), CString(L"C1=~C12=~"), 2, &other, 5, nullptr, nullptr), 1);
    EXPECT_EQ(other.GetType(), CVkPanel::KindEmpty);
    // A null panel is accepted and also answers 1.
    EXPECT_EQ(group.ReadContainerModules(group.config, CString(), CString(L"C1=~"), 1, nullptr, 5, nullptr, nullptr), 1);
}

TEST_F(DlgGroupTest, MalformedLayoutsAnswerZeroAndLeaveAWholeTree)
{
    // Each pass wraps the text so far in one more split. 65 levels are refused and 64 are still
    // accepted, which pins the nesting limit from both sides.
    std::wstring deep = L"C1";
    for (int i = 0; i < 65; ++i) deep = L"7:0.5,(" + deep + L"),(C2)";
    std::wstring allowed = L"C1";
    for (int i = 0; i < 64; ++i) allowed = L"7:0.5,(" + allowed + L"),(C2)";
    // A million opening brackets must be refused without using up the stack.
    const std::wstring opens(1 << 20, L'(');
    // The digits run on from "C2", giving a container number far too large for an integer.
    const std::wstring longNumber = L"7:0.5,(C1),(C2" + std::wstring(1 << 20, L'0') + L")";
    // Text after a complete layout is ignored, so this one answers 1.
    const std::wstring trailing = L"7:0.5,(C1),(C2)" + std::wstring(1 << 20, L'x');
    const struct {
        std::wstring text;
        int answer;
    } cases[] = {
        { L"C0", 0 },
        { L"c0", 0 },
        { L"C", 0 },
        { L"C-3", 0 },
        { L"Cx", 0 },
        { L"C99999999999", 0 },
        { L"7:0.5", 0 },
        { L"7", 0 },
        { L"7:0.5,(C1", 0 },
        { L"7:0.5,(C1),(C2", 0 },
        { L"7:0.5,((C1),(C2)", 0 },
        { L"x:0.5,(C1),(C2)", 0 },
        { L"7:abc,(C1),(C2)", 0 },
        { L"7:,(C1),(C2)", 0 },
        { L"7:nan,(C1),(C2)", 0 },
        { L"7:inf,(C1),(C2)", 0 },
        { L"7:-inf,(C1),(C2)", 0 },
        { L"7:1e999,(C1),(C2)", 0 },
        { L"99999999999:0.5,(C1),(C2)", 0 },
        { L"7:0.5,X,(C2)", 0 },
        { L"7:0.5,(C1),X", 0 },
        { L"7:0.5,(C0),(C2)", 0 },
        { L"1:0,(C1),(C2)", 0 },
        { L"3:0.5,(C1),(C2)", 0 },
        { L"55:0.5,(C1),(C2)", 0 },
        { opens, 0 },
        { L"7:0.5," + opens, 0 },
        { deep, 0 },
        { allowed, 1 },
        { longNumber, 0 },
        { trailing, 1 },
    };
    std::wstring modules = L"C1=~C2=~";
    for (const auto& c : cases) {
        // The trace is cut to 40 characters, since some of the texts are over a megabyte long.
        SCOPED_TRACE(testing::PrintToString(c.text.substr(0, 40)));
        EXPECT_EQ(group.Parse(c.text, modules), c.answer);
        // The group is reused for all cases, so a refused layout must leave a tree the next Parse
        // can start from.
        EXPECT_TRUE(IsWhole(group.GetPanel()));
    }
    // A module text of a megabyte is read once, however many leaves ask.
    std::wstring many = L"C1";
    // Each pass doubles the leaves, so twelve passes give 2^12 = 4096 of them, all named C1. The
    // single entry stands behind a megabyte of empty ones, so scanning the text anew for each leaf
    // would take billions of steps.
    for (int i = 0; i < 12; ++i) many = L"7:0.5,(" + many + L"),(" + many + L")";
    modules = std::wstring(1 << 20, L'~') + L"C1=~";
    group.reports.clear();
    EXPECT_EQ(group.Parse(many, modules), 1);
    EXPECT_EQ(group.reports.size(), 4096u);
}

// For type 7 the position is a share and is held between 0 and 1. Types 23 and 39 accept larger
// numbers: 1e300 is cut to 0x3FFFFFFF, and -7 becomes 0. A plus sign and leading spaces are
// accepted.
TEST_F(DlgGroupTest, ReadPositionsAreHeldInRange)
{
    const struct {
        const wchar_t* text;
        double position;
    } cases[] = {
        { L"7:5,(C1),(C2)", 1.0 },
        { L"7:-0.5,(C1),(C2)", 0.0 },
        { L"7:+0.75,(C1),(C2)", 0.75 },
        { L"23:1e300,(C1),(C2)", 0x3FFFFFFF },
        { L"39:-7,(C1),(C2)", 0.0 },
        { L" 7: 0.25,(C1),(C2)", 0.25 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        ASSERT_EQ(group.Parse(c.text, L"C1=~C2=~"), 1);
        EXPECT_DOUBLE_EQ(group.GetPanel()->GetPos(), c.position);
    }
}

TEST_F(DlgGroupTest, WindowsKeepTheirFirstGroupAndUnknownOnesAreInGroupOne)
{
    auto a = Leaf(group, 1), b = Leaf(group, 2);
    EXPECT_EQ(group.GetGroupID(a->m_hWnd), 1);
    tagView view;
    EXPECT_EQ(view.pView, nullptr);
    EXPECT_EQ(view.byData[255], 0);
    view.pView = a.get();
    // Groups 11 and -1 lie just outside the range, so neither the map nor any view list may
    // change.
    group.AddGroupInfo(11, view);
    group.AddGroupInfo(-1, view);
    EXPECT_TRUE(group.m_mapWndGroup.empty()) << "groups 0 to 10 only";
    for (const CViewGroup& views : group.m_viewGroups) EXPECT_TRUE(views.Views().empty());
    group.AddGroupInfo(3, view);
    // The window already has group 3, so the map keeps it, but the view is still added to group 7
    // and the highest group rises to 7.
    group.AddGroupInfo(7, view);
    EXPECT_EQ(group.GetGroupID(a->m_hWnd), 3);
    EXPECT_EQ(group.m_viewGroups[7].Views().size(), 1u) << "the view is recorded in both groups";
    EXPECT_EQ(group.m_nMaxGroup, 7);
    // Unlike AddGroupInfo, SetGroupID replaces an existing group.
    group.SetGroupID(a->m_hWnd, 9);
    EXPECT_EQ(group.GetGroupID(a->m_hWnd), 9);
    // 0 is a group of its own and must not be confused with the answer 1 given for an unknown
    // window.
    group.SetGroupID(b->m_hWnd, 0);
    EXPECT_EQ(group.GetGroupID(b->m_hWnd), 0);
    group.DelGroupID(a->m_hWnd);
    EXPECT_EQ(group.GetGroupID(a->m_hWnd), 1);
    tagView none;
    group.AddGroupInfo(2, none);
    EXPECT_EQ(group.GetGroupID(HWND()), 2) << "a view without a window enters as handle 0";
    group.ResetGroupInfo(3);
    EXPECT_TRUE(group.m_viewGroups[3].Views().empty());
    EXPECT_EQ(group.m_viewGroups[7].Views().size(), 1u);
    // A group out of range is ignored here as well.
    group.ResetGroupInfo(11);
    group.ResetAllGroupInfo();
    for (const CViewGroup& views : group.m_viewGroups) EXPECT_TRUE(views.Views().empty());
    EXPECT_EQ(group.GetGroupID(b->m_hWnd), 0) << "resetting views leaves the map";
}

TEST_F(DlgGroupTest, GroupIdentifiersMayChangeOnOtherThreads)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            for (std::uint32_t i = 1; i <= 500; ++i) {
                // The handles are made up and name no window. Each thread has its own range, 1 to
                // 500 for the first and 3001 to 3500 for the last, so no other thread can change
                // the group checked next.
                const HWND window(static_cast<std::uint32_t>(t * 1000 + i));
                group.SetGroupID(window, t);
                EXPECT_EQ(group.GetGroupID(window), t);
                tagView view;
                // The view has no window, so all four threads enter the same handle 0 in the map
                // while adding to their own group's list.
                group.AddGroupInfo(t, view);
                if (i % 2) group.DelGroupID(window);
            }
        });
    // The counts below read the members directly, so all threads must have finished first.
    for (std::thread& thread : threads) thread.join();
    // Each thread deletes its 250 odd handles and leaves 250 even ones. With the shared entry for
    // handle 0 that makes 1001.
    EXPECT_EQ(group.m_mapWndGroup.size(), 4u * 250u + 1u);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(group.m_viewGroups[t].Views().size(), 500u);
}

TEST_F(DlgGroupTest, TheGroupIsAPanelHostThatFollowsItsClientAndHooksTheCursor)
{
    EXPECT_EQ(group.SendMessage(CVkPanel::IsPanelWndMsg), 1);
    EXPECT_TRUE(CVkPanel::IsCursorHooked());
    group.makeWindows = true;
    ASSERT_EQ(group.Parse(L"7:0.5,(C1),(C2)", L"C1=~C2=~"), 1);
    ASSERT_EQ(group.windows.size(), 2u);
    group.SetWindowPos(nullptr, 0, 0, 600, 320, SWP_NOMOVE | SWP_NOZORDER);
    hl::PumpUntilIdle();
    EXPECT_EQ(RectOf(group.GetPanel()), (RECT { 0, 0, 600, 320 }));
    // The split at 0.5 follows the new width, so the second leaf's window now starts at 300.
    EXPECT_EQ(WindowIn(group, *group.windows[1]), (RECT { 300, 0, 600, 320 }));

    // The band lies over the leaf windows: the hook hands their WM_SETCURSOR to the group.
    ::SetCursor(HCURSOR());
    // One pixel left of the border at 300, so the point is inside the first leaf's window and also
    // on the splitter.
    POINT band { 299, 100 };
    ::ClientToScreen(group, &band);
    hl::MouseMove(band.x, band.y);
    hl::PumpUntilIdle();
    ::SetCursor(HCURSOR());
    // The root panel is asked directly first, to learn which cursor it sets for the splitter. The
    // cursor is then cleared again, so finding the same one after the leaf's WM_SETCURSOR shows
    // that the hook passed it on.
    ASSERT_TRUE(group.GetPanel()->OnSetCursor(0, HTCLIENT));
    const HCURSOR split = ::GetCursor();
    ASSERT_TRUE(split);
    ::SetCursor(HCURSOR());
    ::SendMessageW(*group.windows[0], WM_SETCURSOR, static_cast<WPARAM>(group.windows[0]->m_hWnd.value),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), split);
    EXPECT_EQ(group.SendMessage(CVkPanel::SetPanelCursorMsg, 0, HTCLIENT), 1);

    // A derived dialog passes its messages on, and the splitter drags.
    MSG down = Mouse(*group.windows[0], WM_LBUTTONDOWN, 299, 100);
    // The press is addressed to the leaf, the move and the release to the group. The first leaf
    // lies at the group's origin, so the coordinates agree, and the border ends at 400.
    MSG move = Mouse(group, WM_MOUSEMOVE, 400, 100);
    MSG up = Mouse(group, WM_LBUTTONUP, 400, 100);
    EXPECT_TRUE(group.GetPanel()->PreTranslateMessage(&down));
    EXPECT_TRUE(group.GetPanel()->PreTranslateMessage(&move));
    EXPECT_TRUE(group.GetPanel()->PreTranslateMessage(&up));
    EXPECT_EQ(WindowIn(group, *group.windows[0]).right, 400);

    group.DestroyWindow();
    EXPECT_EQ(group.GetPanel(), nullptr) << "the tree goes with the window";
    EXPECT_FALSE(CVkPanel::IsCursorHooked());
    // With the tree gone there is no panel to set a cursor, so the answer changes from 1 to 0.
    EXPECT_EQ(group.SendMessage(CVkPanel::SetPanelCursorMsg), 0);
}

TEST_F(DlgGroupTest, TheAddInsRecordsCopyWhole)
{
    CViewUnitMenuItem item;
    EXPECT_EQ(item.m_nID, -1);
    EXPECT_EQ(item.m_byFlag, 1);
    EXPECT_EQ(item.m_wValue, 0);
    // An index this far into the array shows up a copy that takes only the beginning.
    item.m_byData[1087] = 9;
    CViewUnitMenuItem child;
    child.m_nID = 5;
    child.m_children.resize(2);
    item.m_children.push_back(child);
    CViewUnitMenuItem copy(item);
    // Clearing the original's children must leave the copy's alone, down to the two grandchildren.
    item.m_children.clear();
    ASSERT_EQ(copy.m_children.size(), 1u);
    EXPECT_EQ(copy.m_children[0].m_nID, 5);
    EXPECT_EQ(copy.m_children[0].m_children.size(), 2u);
    EXPECT_EQ(copy.m_byData[1087], 9);

    CViewGroup views;
    tagView view;
    view.nValue1 = 4;
    view.byData[0] = 7;
    views.InsertVct(view);
    // Changed after the insert: the group keeps its own copy of the view, so 4 is expected below.
    // The Reset() likewise must not reach the copied group.
    view.nValue1 = 5;
    CViewGroup copied = views;
    views.Reset();
    ASSERT_EQ(copied.Views().size(), 1u);
    EXPECT_EQ(copied.Views()[0].nValue1, 4);
    EXPECT_EQ(copied.Views()[0].byData[0], 7);
    EXPECT_TRUE(views.Views().empty());
}

TEST_F(DlgGroupTest, GoldenOfTwoLeavesAndTheirBorderLines)
{
    ASSERT_EQ(group.Parse(L"7:0.40,(C1),(C2)", L"C1=~C2=~"), 1);
    group.GetPanel()->SetBorderColor(RGB(200, 60, 60));
    // Resized after parsing, so the picture shows the layout redone for the new client: 160 x 0.40
    // puts the border at 64. makeWindows is off, so no leaf windows cover the panels.
    group.SetWindowPos(nullptr, 0, 0, 160, 100, SWP_NOMOVE | SWP_NOZORDER);
    group.Invalidate(TRUE);
    ctltest::ExpectGoldenIn(PANELS_GOLDEN_DIR, group, "dlg_group_leaves");
}

}  // namespace dlg_group_test
