// Loading, laying out and saving a page: the page file, then the cache, then nothing; the
// root's rectangle, the focused cell, the default entries, the saved entries, and bad pages.
#include "DesktopFixture.h"
#include "frame/common/CMsg.h"

namespace desktoptest {
namespace {

// VekoReport on the left, and on the right VekoKLine over VekoTrend: 2 splits side by side, 1 one
// above the other. VekoKLine alone is passed 1, the mark of the focused cell. Its data holds
// UserData but no System, so a save can be seen to keep the one and add the other.
std::wstring ThreeLeaves()
{
    return Split(2, Leaf(Window(L"VekoReport"), 0),
                 Split(1, Leaf(Window(L"VekoKLine", L"{\"X\": 2, \"UserData\": 7}"), 1), Leaf(Window(L"VekoTrend"), 0)));
}

TEST_F(DesktopTest, UserPageOfThreeLeavesLoadsFocusesAndSaves)
{
    WriteUserPage(1001, PageFile(ThreeLeaves()));
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 1001);

    LayoutNode* root = desktop.GetRoot();
    ASSERT_TRUE(root);
    // The 800 × 600 client gives 800 - 3 + 1 = 798 and 600 - 3 + 1 = 598. Starting at 1, the root
    // ends at 799 and 599, one pixel short of the far edges.
    EXPECT_EQ(root->x, 1);
    EXPECT_EQ(root->y, 1);
    // 797 × 597, each cell one pixel wider where it does not reach the client's edge.
    EXPECT_EQ(root->width, 798);
    EXPECT_EQ(root->height, 598);
    const auto leaves = Leaves(root);
    ASSERT_EQ(leaves.size(), 3u);
    ContentWindowHolder* focused = GetWindowRegistry().FindFocusWindow(L"CFC");
    ASSERT_TRUE(focused);
    // Leaves come in tree order, first child before second, so index 1 is VekoKLine, the leaf the
    // page file marks as focused.
    EXPECT_EQ(focused->GetNode(), leaves[1]);
    EXPECT_EQ(desktop.GetFocusedHolder(), focused);
    EXPECT_EQ(WindowName(focused), "VekoKLine#1");

    desktop.SavePage(1001, desktop.GetRoot());
    const Json::Value saved = ReadUserPage(1001);
    const Json::Value& layout = saved[L"LayoutCfg"][L"Layout"];
    EXPECT_EQ(saved[L"LayoutCfg"][L"LinkageState"], Json::Value(3));
    EXPECT_EQ(saved[L"LayoutCfg"][L"SequenceLinkageTimerFlag"], Json::Value(true));
    const Json::Value& first = layout[L"WinChild1"][L"WinInfo"][L"contentWins"];
    ASSERT_TRUE(first.isArray());
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0u][L"moduleName"], Json::Value(L"VekoReport"));
    EXPECT_EQ(first[0u][L"data"][L"System"], Json::Value(false));
    // A const Json::Value answers null for a missing member as well as for a stored null, so
    // isNull alone would prove little; isMember shows that the save wrote the key.
    EXPECT_TRUE(first[0u][L"data"].isMember(L"UserData"));
    EXPECT_TRUE(first[0u][L"data"][L"UserData"].isNull());
    // A split stores its halves as WinChild1 and WinChild2, a leaf its windows in WinInfo.
    // VekoKLine is the first half of the root's second half, hence this path.
    const Json::Value& kline = layout[L"WinChild2"][L"WinChild1"][L"WinInfo"][L"contentWins"];
    ASSERT_EQ(kline.size(), 1u);
    EXPECT_EQ(kline[0u][L"data"][L"UserData"], Json::Value(7));
    EXPECT_EQ(kline[0u][L"data"][L"System"], Json::Value(false));
}

TEST_F(DesktopTest, WithoutAFileTheCacheLoadsAndWithNeitherOnlyTheBackgroundPaints)
{
    // The cache is keyed by the page's file name, sub_ plus the page id. Page 1002 has an entry
    // and no user file; page 1003 below has neither.
    GetLayoutCfgStore().pageCache[L"sub_1002.json"] = Parse(PageFile(Leaf(Window(L"VekoReport"), 1, L"1")));
    CDlgDesktop& cached = MakeDesktop(300, 200);
    Load(cached, 1002);
    ASSERT_TRUE(cached.GetRoot());
    EXPECT_EQ(WindowName(cached.FindHolder(cached.GetRoot())), "VekoReport#1");

    ResetFrameThemeForTesting();
    CDlgDesktop& empty = MakeDesktop(300, 200, 400, 0);
    Load(empty, 1003);
    EXPECT_FALSE(empty.GetRoot());
    const platform::PixelBuffer picture = hl::CaptureWindow(empty.GetSafeHwnd());
    // Comparing with the first pixel asks for one uniform colour without tying the test to a
    // theme's value.
    for (const std::uint32_t pixel : picture.pixels) ASSERT_EQ(pixel, picture.pixels[0]);
}

TEST_F(DesktopTest, DefaultEntriesCarryUserDataExceptOnSystemPages)
{
    struct Case {
        // Of these ids 5 alone gets null data; -1, 0 and 1001 get an object, so neither a
        // non-positive id nor a user page counts as a system page.
        int naviPageId;
        bool nullData;
    } const cases[] = { { 5, true }, { -1, false }, { 0, false }, { 1001, false } };
    for (const Case& c : cases) {
        const Json::Value entry = DefaultContentEntry(c.naviPageId);
        EXPECT_EQ(entry[L"active"], Json::Value(true));
        EXPECT_EQ(entry[L"moduleName"], Json::Value(L""));
        EXPECT_EQ(entry[L"data"].isNull(), c.nullData) << c.naviPageId;
        if (!c.nullData) {
            EXPECT_EQ(entry[L"data"][L"System"], Json::Value(false));
            EXPECT_TRUE(entry[L"data"].isMember(L"UserData"));
        }
    }
}

TEST_F(DesktopTest, TheExtraContentWindowJoinsTheRootOnlyOfANavigationPage)
{
    const Json::Value extra = Parse(L"{\"moduleName\": \"VekoTrend\", \"data\": {}}");
    // The leaf's window list is empty, so a name found in the root comes from the extra entry.
    // Both loads read this cached page: had the first written the extra entry back to it, the
    // second would show VekoTrend too.
    GetLayoutCfgStore().pageCache[L"sub_1004.json"] = Parse(PageFile(Leaf(L"[]", 1, L"1")));
    CDlgDesktop& navi = MakeDesktop(300, 200);
    Load(navi, 1004, true, extra);
    EXPECT_EQ(WindowName(navi.FindHolder(navi.GetRoot())), "VekoTrend#1");
    CDlgDesktop& plain = MakeDesktop(300, 200, 400, 0);
    Load(plain, 1004, false, extra);
    EXPECT_EQ(WindowName(plain.FindHolder(plain.GetRoot())), "(none)");
}

TEST_F(DesktopTest, StagedSystemPageOneIsABlockTreeBesideAnEmptyCell)
{
    // The staged installation's own "UICfg".
    platform::SetProgramFolderForTesting((std::filesystem::path(STAGED_UICFG_DIR).parent_path().parent_path() / "bin").wstring());
    kit.SetScript(L"ZRBlockTree", {});
    CDlgDesktop& desktop = MakeDesktop();
    // Set before Load because an empty cell's default entry depends on this id: 1 is a system
    // page, which gives the null data checked for leaves[1] below.
    desktop.naviPageId = 1;
    Load(desktop, 1);
    const auto leaves = Leaves(desktop.GetRoot());
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_EQ(WindowName(desktop.FindHolder(leaves[0])), "ZRBlockTree#1");
    // The empty cell still has a holder, which is dereferenced here; it is the holder's window
    // that is null.
    EXPECT_EQ(desktop.FindHolder(leaves[1])->GetWindow().get(), nullptr);
    EXPECT_LT(leaves[0]->width, leaves[1]->width);
    EXPECT_EQ(GetWindowRegistry().FindFocusWindow(L"CFC"), desktop.FindHolder(leaves[0]));
    // System pages keep null data in their default entries.
    EXPECT_TRUE(leaves[1]->contentWins[0u][L"data"].isNull());

    // A new page from the staged template is one focused empty cell.
    GetLayoutCfgStore().AddPageFromTemplate(1050);
    CDlgDesktop& fresh = MakeDesktop(300, 200, 0, 620);
    Load(fresh, 1050, false);
    ASSERT_TRUE(fresh.GetRoot());
    EXPECT_TRUE(fresh.GetRoot()->IsLeaf());
    EXPECT_TRUE(fresh.GetRoot()->state & NodeFocused);
    EXPECT_EQ(GetWindowRegistry().FindFocusWindow(L"CFC"), fresh.FindHolder(fresh.GetRoot()));
    // Points the program folder back to the fixture's own installation, since the staged one was
    // set through a free function and not on an object that dies with this test.
    platform::SetProgramFolderForTesting((install.Root() / "bin").wstring());
}

TEST_F(DesktopTest, BadPagesFallBackAndNeverTurnRectanglesOver)
{
    // Not JSON: the cache answers.
    WriteUserPage(1005, L"{\"LayoutCfg\": [1, 2");
    GetLayoutCfgStore().pageCache[L"sub_1005.json"] = Parse(PageFile(Leaf(Window(L"VekoReport"), 1, L"1")));
    CDlgDesktop& broken = MakeDesktop(300, 200);
    Load(broken, 1005);
    EXPECT_EQ(WindowName(broken.FindHolder(broken.GetRoot())), "VekoReport#1");

    // An object contentWins makes no holder; offsets beyond the cell give no negative cell.
    WriteUserPage(1006, PageFile(Split(2, Leaf(L"{\"moduleName\": \"VekoReport\"}", 0),
                                       Leaf(Window(L"VekoTrend"), 1, L"0.5", L", \"h_offset\": 500, \"w_offset\": 900"))));
    CDlgDesktop& odd = MakeDesktop(300, 200, 400, 0);
    Load(odd, 1006);
    const auto leaves = Leaves(odd.GetRoot());
    ASSERT_EQ(leaves.size(), 2u);
    // contentWins has to be an array. With an object the leaf stays in the tree, so two leaves are
    // counted, but FindHolder answers null for it.
    EXPECT_FALSE(odd.FindHolder(leaves[0]));
    ContentWindowHolder* offset = odd.FindHolder(leaves[1]);
    ASSERT_TRUE(offset);
    const RECT cell = offset->GetCellRect();
    // In a 300 × 200 desktop the offsets 900 and 500 exceed the whole client, so applying them
    // unchecked could put right before left or bottom before top. An empty rectangle passes.
    EXPECT_GE(cell.right, cell.left);
    EXPECT_GE(cell.bottom, cell.top);

    // A desktop under 3 pixels: the root gets no negative size.
    CDlgDesktop& tiny = MakeDesktop(2, 2, 0, 400);
    WriteUserPage(1007, PageFile(Leaf(Window(L"VekoReport"), 1, L"1")));
    Load(tiny, 1007);
    ASSERT_TRUE(tiny.GetRoot());
    // Where 800 gives 797, a client of 2 gives 2 - 3 = -1, so the size has to be held at zero or
    // above.
    EXPECT_GE(tiny.GetRoot()->width, 0);
    EXPECT_GE(tiny.GetRoot()->height, 0);
}

TEST_F(DesktopTest, SavePageWithoutAUserFolderWritesNothing)
{
    GetLayoutCfgStore().pageCache[L"sub_1008.json"] = Parse(PageFile(Leaf(Window(L"VekoReport"), 1, L"1")));
    CDlgDesktop& desktop = MakeDesktop(300, 200);
    Load(desktop, 1008);
    // Emptied after Load, so that the page loads normally and the save alone runs without a
    // folder.
    users->dataFolder.clear();
    desktop.SavePage(1008, desktop.GetRoot());
    EXPECT_FALSE(std::filesystem::exists(install.Root() / "user/UICfg/sub_1008.json"));
}

}  // namespace
}  // namespace desktoptest

namespace desktoptest {
namespace {

TEST_F(DesktopTest, NonJsonPageWithoutCacheLeavesOnlyTheBackground)
{
    // Unlike page 1005, this one has no cache entry behind its unreadable file, so the load ends
    // without a root.
    WriteUserPage(1009, L"\xFF\xFE not json");
    CDlgDesktop& desktop = MakeDesktop(300, 200);
    Load(desktop, 1009);
    EXPECT_FALSE(desktop.GetRoot());
}

TEST_F(DesktopTest, DestructionSavesAUserPageWhenAutosaveIsOn)
{
    options->SetQuoteOption(L"框架.页面.自动保存页面配置", true);
    GetLayoutCfgStore().pageCache[L"sub_1010.json"] = Parse(PageFile(Leaf(Window(L"VekoReport"), 1, L"1")));
    // Page 10 has the same content as 1010 and is destroyed under the same autosave option, yet
    // must leave no file in the user folder.
    GetLayoutCfgStore().pageCache[L"sub_10.json"] = Parse(PageFile(Leaf(Window(L"VekoReport"), 1, L"1")));
    CDlgDesktop& user = MakeDesktop(300, 200);
    Load(user, 1010);
    CDlgDesktop& system = MakeDesktop(300, 200, 400, 0);
    Load(system, 10, false);
    user.DestroyWindow();
    system.DestroyWindow();
    hl::PumpUntilIdle();
    const Json::Value saved = ReadUserPage(1010);
    // A root that is a leaf has its WinInfo directly in Layout, with no WinChild level between.
    EXPECT_EQ(saved[L"LayoutCfg"][L"Layout"][L"WinInfo"][L"contentWins"][0u][L"moduleName"], Json::Value(L"VekoReport"));
    EXPECT_FALSE(std::filesystem::exists(install.Root() / "user/UICfg/sub_10.json"));
    // The cache follows the file.
    EXPECT_EQ(Text(GetLayoutCfgStore().GetPageCfg(1010)[L"LayoutCfg"]), Text(saved[L"LayoutCfg"]));
}

TEST_F(DesktopTest, ThemeChangeReloadsTheButtonsOfCellsThatAreIn)
{
    WriteUserPage(1001, PageFile(Leaf(Window(L"VekoReport"), 1, L"1")));
    CDlgDesktop& desktop = MakeDesktop(300, 200);
    Load(desktop, 1001);
    ContentWindowHolder* holder = desktop.FindHolder(desktop.GetRoot());
    // The picture enters the theme after the page has loaded, so the null below shows that the
    // holder still has the images it looked up earlier; the refresh message makes it look again.
    holdertest::AddPicture(*theme, L"切分窗口资源", L"最大化", 20, 20);
    EXPECT_EQ(holder->GetButtonImages().at(0), nullptr);
    desktop.SendMessage(ThemeRefreshMsg);
    EXPECT_NE(holder->GetButtonImages().at(0), nullptr);
}

}  // namespace
}  // namespace desktoptest
