// The function tree: its tabs, pages and function list, the runner's variant, the close button,
// the state query, keys offered to the shortcut service, and the variety, indicator and news
// trees with what choosing in them runs.
#include "NavBarFixture.h"

#include "frame/bars/CWNavigationBar.h"
#include "frame/bars/DlgFunctionTree.h"
#include "frame/common/CalcIndexAdaptor.h"
#include "frame/panels/DrawButton.h"
#include "platform/commctrl_treeview.h"
#include "platform/image.h"
#include "sdk/kernel/JPath.h"
#include "sdk/window/ContentWindow.h"
#include "support/BlockDataFake.h"
#include "window_bar_geometry.h"

namespace navbartest {
namespace {

using frametest::BlockDataFake;

// Each function entry takes another way through the runner: a block change, a template given as an
// object, and a template given by the name of the top-level member T. The news part has a type
// with an empty childList, a type with a sub-type, and a group without obj.
const wchar_t* const TreeCfg =
    L"{\"Menus\": [{\"Name\": \"功能\", \"Menu\": ["
    L"{\"Name\": \"铜板块\", \"Call\": \"ChangeBlock\", \"Param\": {\"BlockID\": \"B_CU\"}},"
    L"{\"Name\": \"页面\", \"Call\": \"ShowNaviPage\", \"Param\": {\"NaviPageID\": 3, \"TemplateCfg\": {\"m\": 1}}},"
    L"{\"Name\": \"模板\", \"Call\": \"ShowNaviPage\", \"Param\": {\"TemplateCfg\": \"T\", \"PageID\": 5}}]},"
    L"{\"Name\": \"品种\"}, {\"Name\": \"指标\"}, {\"Name\": \"资讯\"}],"
    L"\"NewsGroupItems\": [{\"obj\": {\"infoTypeName\": \"财经\", \"childList\": ["
    L"{\"infoTypeName\": \"要闻\", \"id\": 1, \"childList\": []},"
    L"{\"infoTypeName\": \"期货\", \"id\": 2, \"childList\": [{\"infoTypeName\": \"铜\", \"id\": 3}]}]}},"
    L"{\"noobj\": 1}],"
    L"\"T\": {\"moduleName\": \"X\"}}";

// Stands in for the shortcut service: it notes the keys it is offered and answers with takes,
// where true means the key is used up and must go no further.
class KeyTakingShortcuts : public frametest::RecordingShortcutSvc {
public:
    bool HandleKey(std::uint32_t key, std::uint32_t modifiers) override
    {
        offered.emplace_back(key, modifiers);
        return takes;
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> offered;
    bool takes { true };
};

// Panel, quote data and engine are set up by the tests as they need them. What the trees are
// filled from has to be in place before Open, because the panel is filled while it is created.
class FunctionTree : public NavBarTest {
protected:
    FunctionTree()
    {
        // The two tab colours must differ, or an active tab could not be told from the others. The
        // base class has already loaded the theme by now, so it is reset and loaded again to pick
        // them up.
        panel.SetColour(L"栏目页签选中色", L"0x905020");
        panel.SetColour(L"弹窗背景颜色", L"0xF0F0F0");
        ResetFrameThemeForTesting();
        LoadFrameTheme();
        SetCalcEngine(nullptr);
    }
    // Runs before the base destructor, so the panel is gone before the host window that is its
    // parent is destroyed. The handle is tested because some tests destroy the panel themselves.
    ~FunctionTree() override
    {
        if (tree && tree->m_hWnd) tree->DestroyWindow();
        tree.reset();
        SetCalcEngine(nullptr);
    }
    // Call this before Open. The data holds one example of each thing the variety tree treats in
    // its own way: a custom id without a block, a section without stocks, a splitter, and 套利 nodes
    // with and without children.
    void WithBlocks()
    {
        data = panel.stage.Add<BlockDataFake>();
        // The last number is the block's stock count. R1 with 0 is dropped from 地域板块, and as it is
        // the only member of 行业 that whole section disappears.
        data->AddBlock(L"B_ALL", L"所有品种", 3);
        data->AddBlock(L"B_CU", L"铜", 2);
        data->AddBlock(L"B_MINE", L"我的自选", 2);
        data->AddBlock(L"R2", L"华南", 4);
        data->AddBlock(L"R1", L"华东", 0);
        // GONE names no added block, so the custom root shows 我的自选 alone.
        data->customIds = { L"B_MINE", L"GONE" };
        data->columns[L"地域"] = { L"R1", L"R2" };
        data->columns[L"行业"] = { L"R1" };
        data->marketTree = {
            { L"期货", L"", { { L"所有品种", L"B_ALL" }, { L"铜", L"B_CU" } } },
            { L"沪铜", L"B_CU" },
            { L"Splitter", L"" },
            { L"套利", L"", { { L"铜", L"B_CU" } } },
            { L"期现套利", L"ARB2" },
        };
    }
    // Writes the file first, since the panel reads it on creation. A test that opens more than
    // once destroys the old window before calling again, because the new dialog object replaces
    // the old one here.
    CDlgFunctionTree& Open(const std::wstring& cfg = TreeCfg)
    {
        WriteCfg("NavigationBarCfg.json", cfg);
        tree = std::make_unique<CDlgFunctionTree>();
        EXPECT_TRUE(tree->Create(CWnd::FromHandle(host)));
        tree->MoveWindow(0, 0, 300, 400);
        tree->ShowWindow(SW_SHOW);
        hl::PumpUntilIdle();
        return *tree;
    }
    // Hands over the instructions run since the last call and forgets them, so consecutive checks
    // don't see one another's runs. Calling it without using the result discards what a setup step
    // ran.
    std::vector<frametest::ExecutedInstruction> Runs()
    {
        auto runs = instructions->executed;
        instructions->executed.clear();
        return runs;
    }
    // One level of the tree: the roots without a parent, otherwise the direct children of the
    // parent.
    static std::vector<std::wstring> Texts(CTreeCtrl& t, HTREEITEM parent = HTREEITEM())
    {
        std::vector<std::wstring> texts;
        for (HTREEITEM item = parent ? t.GetChildItem(parent) : t.GetRootItem(); item; item = t.GetNextSiblingItem(item))
            texts.push_back(t.GetItemText(item).str());
        return texts;
    }
    // Gives the first match on one level, or null. 铜 stands under both 期货 and 套利, so the parent
    // decides which one is found; a parent that was itself not found means the roots are searched.
    static HTREEITEM Find(CTreeCtrl& t, const std::wstring& text, HTREEITEM parent = HTREEITEM())
    {
        for (HTREEITEM item = parent ? t.GetChildItem(parent) : t.GetRootItem(); item; item = t.GetNextSiblingItem(item))
            if (t.GetItemText(item).str() == text) return item;
        return HTREEITEM();
    }
    // Checks that the normal and the selected image agree, so that one number can stand for both
    // in the tests.
    static int Image(CTreeCtrl& t, HTREEITEM item)
    {
        int image = -1, selected = -1;
        t.GetItemImage(item, image, selected);
        EXPECT_EQ(image, selected);
        return image;
    }
    // Pumps afterwards so that whatever the selection sets off has happened before the caller
    // looks at Runs. A null item ends this helper with a failure, but not the test that called it.
    void Select(CTreeCtrl& t, HTREEITEM item)
    {
        ASSERT_TRUE(item);
        t.SelectItem(item);
        hl::PumpUntilIdle();
    }
    // TRUE asks for the rectangle of the text alone, so the click lands on the label and not on
    // the fold sign. The rectangle is in client coordinates and the click takes screen ones, hence
    // the conversion.
    void ClickItem(CTreeCtrl& t, HTREEITEM item)
    {
        ASSERT_TRUE(item);
        RECT rect;
        t.GetItemRect(item, &rect, TRUE);
        POINT at { (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 };
        ::ClientToScreen(t.m_hWnd, &at);
        hl::Click(at.x, at.y);
        hl::PumpUntilIdle();
    }
    // Sends what a pressed button sends its parent. Tabs are numbered from 20010, so 20011 is the
    // variety tab, 20012 the indicators and 20013 the news.
    void Command(UINT id)
    {
        tree->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        hl::PumpUntilIdle();
    }
    // IsWindowVisible also asks the parents, so this is true only while the panel and the host are
    // shown as well.
    bool Visible(CWnd& w) { return ::IsWindowVisible(w.m_hWnd) != FALSE; }

    std::unique_ptr<CDlgFunctionTree> tree;
    Handle<BlockDataFake> data;
};

TEST_F(FunctionTree, FourEqualTabsWithTheFirstActiveAndTheFunctionListShown)
{
    Open();
    ASSERT_EQ(tree->Tabs().size(), 4u);
    std::vector<int> widths;
    for (const auto& tab : tree->Tabs()) {
        RECT r;
        tab->GetWindowRect(&r);
        widths.push_back(r.right - r.left);
        EXPECT_TRUE(Visible(*tab));
    }
    // Compares with four copies of the first width, so one odd tab fails the test and prints all
    // the widths.
    EXPECT_EQ(widths, std::vector<int>(4, widths[0]));
    EXPECT_GT(widths[0], 0);
    EXPECT_EQ(tree->Tabs()[0]->fillColor, GetFrameColor(FrameColor::ColumnTabSelected));
    EXPECT_EQ(tree->Tabs()[1]->fillColor, GetFrameColor(FrameColor::PopupBackground));
    EXPECT_NE(tree->Tabs()[0]->fillColor, tree->Tabs()[1]->fillColor);
    EXPECT_EQ(tree->Tabs()[0]->GetDlgCtrlID(), 20010);
    EXPECT_TRUE(Visible(tree->List()));
    EXPECT_FALSE(Visible(tree->VarietyTree()));
    EXPECT_FALSE(Visible(tree->IndicatorTree()));
    EXPECT_FALSE(Visible(tree->NewsTree()));

    // The third tab: both the page and the highlight have to move, so the old tab's colour is
    // checked as well as the new one's.
    Command(20012);
    EXPECT_TRUE(Visible(tree->IndicatorTree()));
    EXPECT_FALSE(Visible(tree->List()));
    EXPECT_EQ(tree->Tabs()[2]->fillColor, GetFrameColor(FrameColor::ColumnTabSelected));
    EXPECT_EQ(tree->Tabs()[0]->fillColor, GetFrameColor(FrameColor::PopupBackground));
}

TEST_F(FunctionTree, ATwelfthTabIsDrawnButInert)
{
    // Eleven names, t0 to t10, that belong to no page, and then 资讯 as the twelfth, which would
    // name the news page if its button did anything.
    std::wstring menus;
    for (int i = 0; i < 11; ++i) menus += L"{\"Name\": \"t" + std::to_wstring(i) + L"\"},";
    Open(L"{\"Menus\": [" + menus + L"{\"Name\": \"资讯\"}]}");
    ASSERT_EQ(tree->Tabs().size(), 12u);
    EXPECT_TRUE(Visible(*tree->Tabs()[11]));
    EXPECT_TRUE(Visible(tree->NewsTree())) << "a first tab that names no page leaves every page shown";
    // Hidden by hand first, so that a working twelfth button would show in the next check. Its
    // number is 20010 + 11 = 20021.
    tree->NewsTree().ShowWindow(SW_HIDE);
    Command(20021);
    EXPECT_FALSE(Visible(tree->NewsTree()));
    EXPECT_EQ(tree->Tabs()[0]->fillColor, GetFrameColor(FrameColor::ColumnTabSelected)) << "nothing changed";
}

TEST_F(FunctionTree, WithoutTabsOnlyTheVarietyTreeShows)
{
    // No Menus at all, Menus of the wrong type, an empty list, and a file whose root is no object:
    // all four have to end in the same state.
    for (const wchar_t* cfg : { L"{}", L"{\"Menus\": 3}", L"{\"Menus\": []}", L"[1]" }) {
        Open(cfg);
        EXPECT_TRUE(tree->Tabs().empty());
        EXPECT_TRUE(Visible(tree->VarietyTree())) << Utf8(cfg);
        EXPECT_FALSE(Visible(tree->List()));
        EXPECT_FALSE(Visible(tree->NewsTree()));
        tree->DestroyWindow();
    }
}

TEST_F(FunctionTree, FunctionsRunThroughTheTreesVariantOfTheRunner)
{
    Open();
    ASSERT_EQ(tree->List().GetCount(), 3);
    // SetCurSel sends no notice when called from code, so the notice a user's click would cause is
    // sent by hand. An empty instruction is returned when nothing ran, so the checks that follow
    // fail instead of reading past the end.
    auto choose = [&](int row) {
        tree->List().SetCurSel(row);
        tree->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgFunctionTree::IdList, LBN_SELCHANGE),
                          static_cast<LPARAM>(tree->List().m_hWnd.value));
        hl::PumpUntilIdle();
        auto runs = Runs();
        EXPECT_EQ(runs.size(), 1u);
        return runs.empty() ? frametest::ExecutedInstruction {} : runs[0];
    };
    // A block change is turned into page 0 with a template built around it: the entry itself
    // becomes the single element of Blocks, and its BlockID is repeated as ActiveBlock and as a
    // parameter.
    auto run = choose(0);
    EXPECT_EQ(run.name, L"ShowNaviPage");
    EXPECT_EQ(run.params,
              (Veko::Interface::InstructParams {
                  { L"BlockID", L"B_CU" },
                  { L"NaviPageID", L"0" },
                  { L"TemplateCfg", L"{\"data\":{\"ActiveBlock\":\"B_CU\",\"Blocks\":[{\"Call\":\"ChangeBlock\",\"Name\":"
                                    L"\"铜板块\",\"Param\":{\"BlockID\":\"B_CU\"}}]},\"moduleName\":\"VekoReport\"}" } }));
    // The number 3 arrives as text and the template object as compact JSON, because instruction
    // parameters are texts.
    run = choose(1);
    EXPECT_EQ(run.params, (Veko::Interface::InstructParams { { L"NaviPageID", L"3" }, { L"TemplateCfg", L"{\"m\":1}" } }))
        << "the entry's own template object";
    // T is looked up at the top level of the file and replaced by the object found there. The tree
    // does this for an entry with a PageID too, whereas the navigation bar passes the name on for
    // such an entry.
    run = choose(2);
    EXPECT_EQ(run.params, (Veko::Interface::InstructParams { { L"PageID", L"5" }, { L"TemplateCfg", L"{\"moduleName\":\"X\"}" } }));
    EXPECT_TRUE(behaviour->events.empty()) << "the tree counts no events";
}

TEST_F(FunctionTree, TheCloseButtonHidesThePanelOnlyWithTheInstructionService)
{
    Open();
    // With the service present three things happen together: the hide instruction runs, the status
    // in the data tree becomes 16, and the state Close is posted.
    Command(CDlgFunctionTree::IdClose);
    auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, L"HideFrameCW");
    EXPECT_EQ(runs[0].params, (Veko::Interface::InstructParams { { L"FrameCW", L"NavFunction" } }));
    EXPECT_EQ(GetJPathInt(L"jpath://KRLT/Veko/System/Global/ShowNavFunctionStatus", 0), 16);
    const auto posted = Posted(CDlgFunctionTree::MsgNavFunctionState);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0][L"State"], Json::Value(L"Close"));

    // Status and message log are put back first, so that what the second press leaves behind can
    // be told from the first. Without the service neither the status nor the message may change.
    SetJPathInt(L"jpath://KRLT/Veko/System/Global/ShowNavFunctionStatus", 0);
    panel.stage.kit.normal->log.clear();
    panel.stage.Remove(instructions);
    Command(CDlgFunctionTree::IdClose);
    EXPECT_EQ(GetJPathInt(L"jpath://KRLT/Veko/System/Global/ShowNavFunctionStatus", 0), 0);
    EXPECT_TRUE(Posted(CDlgFunctionTree::MsgNavFunctionState).empty());
}

TEST_F(FunctionTree, ThemeChangesSetTheTreeColoursAgain)
{
    Open();
    // The panel takes its colours from the loaded theme, so the theme is loaded again before the
    // message is sent; the message alone would set the old colours once more.
    panel.SetColour(L"功能树背景色", L"0x123456");
    ResetFrameThemeForTesting();
    LoadFrameTheme();
    EXPECT_EQ(tree->SendMessage(21000, 0, 0), 1);
    EXPECT_EQ(tree->NewsTree().GetBkColor(), GetFrameColor(FrameColor::FunctionTreeBackground));
    EXPECT_EQ(tree->VarietyTree().GetBkColor(), GetFrameColor(FrameColor::FunctionTreeBackground));
}

TEST_F(FunctionTree, TheNavigationBarStateIsCloseUntilItIsSetToZero)
{
    Open();
    // The first query comes while the path has never been set and is answered with Close. The
    // explicit 0 written next gives Open, so unset and 0 are different states here.
    Deliver(CDlgFunctionTree::MsgNaviBarStateQuery, Json::Value());
    SetJPathInt(L"jpath://KRLT/Veko/System/Global/NavigationBarShowStatus", 0);
    Deliver(CDlgFunctionTree::MsgNaviBarStateQuery, Json::Value());
    std::vector<std::wstring> states;
    for (const Json::Value& body : Posted(CDlgFunctionTree::MsgNaviBarState)) states.push_back(body[L"State"].asString());
    EXPECT_EQ(states, (std::vector<std::wstring> { L"Close", L"Open" }));
}

TEST_F(FunctionTree, KeysTheShortcutServiceTakesNeverReachTheTree)
{
    // Kept in a handle so that the keys offered can still be read after the service is taken off
    // the stage further down.
    auto shortcuts = panel.stage.Add<KeyTakingShortcuts>();
    WithBlocks();
    Open();
    Command(20011);
    CTreeCtrl& varieties = tree->VarietyTree();
    // Gives the arrow keys a known starting point. Selecting the first root runs its block, which
    // is of no interest here, so the run is thrown away.
    Select(varieties, varieties.GetRootItem());
    Runs();
    // What the message loop does with a key for the tree: the panel's pre-translation first.
    auto press = [&](UINT key) {
        MSG msg {};
        msg.hwnd = varieties.m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        // A key that was taken is not dispatched, just as in a real message loop. This is what
        // keeps the selection in place in the first step.
        if (tree->PreTranslateMessage(&msg)) return true;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
        hl::PumpUntilIdle();
        return false;
    };
    EXPECT_TRUE(press(VK_DOWN));
    ASSERT_EQ(shortcuts->offered.size(), 1u);
    // The second number holds the modifiers, 0 because none is held down.
    EXPECT_EQ(shortcuts->offered[0], (std::pair<std::uint32_t, std::uint32_t>(VK_DOWN, 0)));
    EXPECT_EQ(varieties.GetSelectedItem(), varieties.GetRootItem());

    // The same key again, now declined: it is still offered, which makes two, and then moves the
    // selection.
    shortcuts->takes = false;
    press(VK_DOWN);
    hl::PumpUntilIdle();
    const HTREEITEM moved = varieties.GetSelectedItem();
    EXPECT_NE(moved, varieties.GetRootItem()) << "a key the service leaves reaches the tree";
    EXPECT_EQ(shortcuts->offered.size(), 2u);

    // The count staying at 2 shows that the removed service is no longer asked, although the
    // object itself is still alive.
    panel.stage.Remove(shortcuts);
    press(VK_UP);
    hl::PumpUntilIdle();
    EXPECT_EQ(varieties.GetSelectedItem(), varieties.GetRootItem()) << "without the service keys take the normal path";
    EXPECT_EQ(shortcuts->offered.size(), 2u);
}

TEST_F(FunctionTree, TheVarietyTreeListsTheMarketTreeCustomBlocksAndSections)
{
    WithBlocks();
    Open();
    CTreeCtrl& t = tree->VarietyTree();
    EXPECT_EQ(Texts(t), (std::vector<std::wstring> { L"期货", L"沪铜", L"套利", L"自定义板块", L"地域板块" }))
        << "a childless 套利 node is hidden, one with children shown; a section without stocks is left out";
    EXPECT_EQ(Texts(t, Find(t, L"自定义板块")), (std::vector<std::wstring> { L"我的自选" }));
    EXPECT_EQ(Texts(t, Find(t, L"地域板块")), (std::vector<std::wstring> { L"华南" }));
    // The image depends on level and children: 期货 has children and gets the folder, 沪铜 is a top
    // entry without any, and 铜 is a block inside a group.
    EXPECT_EQ(Image(t, Find(t, L"期货")), CDlgFunctionTree::FoldedGroup);
    EXPECT_EQ(Image(t, Find(t, L"沪铜")), CDlgFunctionTree::TopEntry);
    EXPECT_EQ(Image(t, Find(t, L"铜", Find(t, L"期货"))), CDlgFunctionTree::BlockImage);

    // 期货 runs B_ALL, the block of its 所有品种 child, while 套利, whose single child is 铜, runs nothing.
    // The roots of the custom and section blocks are mere headings.
    const struct {
        HTREEITEM item;
        const wchar_t* block;  // null: nothing runs
    } cases[] = {
        { Find(t, L"期货"), L"B_ALL" },
        { Find(t, L"沪铜"), L"B_CU" },
        { Find(t, L"我的自选", Find(t, L"自定义板块")), L"B_MINE" },
        { Find(t, L"自定义板块"), nullptr },
        { Find(t, L"地域板块"), nullptr },
        { Find(t, L"套利"), nullptr },
        { Find(t, L"华南", Find(t, L"地域板块")), L"R2" },
    };
    // Runs is not emptied before the loop, so the first case also proves that opening the panel
    // ran nothing. Neighbouring cases differ, so each step is a real change of selection.
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(t.GetItemText(c.item).str()));
        Select(t, c.item);
        const auto runs = Runs();
        if (!c.block) {
            EXPECT_TRUE(runs.empty());
            continue;
        }
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].name, L"ShowNaviPage");
        EXPECT_EQ(runs[0].params.at(L"BlockID"), c.block);
        EXPECT_EQ(runs[0].params.at(L"NaviPageID"), L"0");
    }
    // Selecting the item that is already selected is no change, so no instruction may follow.
    Select(t, t.GetSelectedItem());
    EXPECT_TRUE(Runs().empty()) << "choosing the selected item again";
}

TEST_F(FunctionTree, WithAnEmptyMarketTreeNothingRunsAndCustomBlocksAreRebuiltOnChange)
{
    WithBlocks();
    data->marketTree.clear();
    Open();
    CTreeCtrl& t = tree->VarietyTree();
    EXPECT_EQ(Texts(t), (std::vector<std::wstring> { L"自定义板块" }));
    // The same custom block runs in the test before this one; the empty market tree is the only
    // difference.
    Select(t, Find(t, L"我的自选", Find(t, L"自定义板块")));
    EXPECT_TRUE(Runs().empty());

    // Changing the ids does nothing to the tree by itself. The panel reads them again when the
    // message arrives, and 铜 then appears because B_CU is a known block.
    data->customIds = { L"B_MINE", L"B_CU" };
    Deliver(CDlgFunctionTree::MsgCustomBlocksChanged, Json::Value());
    EXPECT_EQ(Texts(t, Find(t, L"自定义板块")), (std::vector<std::wstring> { L"我的自选", L"铜" }));
    EXPECT_TRUE(Runs().empty()) << "the rebuild selects nothing that runs";
}

TEST_F(FunctionTree, WithoutTheQuoteDataServiceOnlyTheCustomRootShows)
{
    Open();
    EXPECT_EQ(Texts(tree->VarietyTree()), (std::vector<std::wstring> { L"自定义板块" }));
}

TEST_F(FunctionTree, TheIndicatorTreeListsTheEnginesVisibleTechnicalIndicatorsByGroup)
{
    auto engine = std::make_shared<CalcRecordTable>();
    // Groups and records are tied by their first two numbers, kind and group, so MA with 1, 0 goes
    // under 均线 and EMA with 1, 1 under B.
    engine->AddGroup(1, 0, "\xBE\xF9\xCF\xDF");  // 均线
    engine->AddGroup(1, 1, "B");
    engine->AddRecord({ 1, 0, "MA", "\xBE\xF9\xCF\xDF", 0, 0 });
    // Flags 16 and 4 each hide a record on their own. The null record after them must be stepped
    // over without ending the walk, since EMA comes later and is expected in the tree.
    engine->AddRecord({ 1, 0, "HID", "hidden", 0, 16 });
    engine->AddRecord({ 1, 0, "HID4", "hidden", 0, 4 });
    engine->AddNullRecord();
    engine->AddRecord({ 2, 0, "K2", "other kind", 0, 0 });
    // 300 characters are more than the description field holds, so the label is cut at one less
    // than the distance between the two offsets used below.
    engine->AddRecord({ 1, 1, "EMA", std::string(300, 'x'), 0, 0 });
    // Set before Open, because the indicator tree is filled when the panel is created.
    SetCalcEngine(engine);
    Open();
    CTreeCtrl& t = tree->IndicatorTree();
    EXPECT_EQ(Texts(t), (std::vector<std::wstring> { L"均线", L"B" }));
    EXPECT_EQ(Texts(t, Find(t, L"均线")), (std::vector<std::wstring> { L"均线(MA)" }));
    ASSERT_EQ(Texts(t, Find(t, L"B")).size(), 1u);
    // The description field ends where the next field starts; the label keeps all of it.
    EXPECT_EQ(Texts(t, Find(t, L"B"))[0], std::wstring(calcindex::OverlayOffset - calcindex::DescOffset - 1, L'x') + L"(EMA)");

    Select(t, Find(t, L"均线"));
    EXPECT_TRUE(Runs().empty()) << "a group root";
    Select(t, Find(t, L"均线(MA)", Find(t, L"均线")));
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, L"ChangeTechIndex");
    // Identity is the record's short name, not the label 均线(MA) that was chosen.
    EXPECT_EQ(runs[0].params,
              (Veko::Interface::InstructParams { { L"Identity", L"MA" }, { L"InstructFrom", L"SearchResult" } }));
}

TEST_F(FunctionTree, WithoutAnEngineTheIndicatorTreeIsEmpty)
{
    // The fixture's constructor has already set the engine to null, so nothing more is needed
    // here.
    Open();
    EXPECT_EQ(tree->IndicatorTree().GetCount(), 0u);
}

TEST_F(FunctionTree, NewsTypesWithoutSubTypesOpenTheNewsPage)
{
    Open();
    // The clicks below are real mouse clicks, so the news page has to be on screen first.
    Command(20013);
    CTreeCtrl& t = tree->NewsTree();
    EXPECT_EQ(Texts(t), (std::vector<std::wstring> { L"财经", L"" })) << "a group without \"obj\" has an empty root";
    const HTREEITEM finance = Find(t, L"财经");
    EXPECT_EQ(Texts(t, finance), (std::vector<std::wstring> { L"要闻", L"期货" }));
    EXPECT_EQ(Texts(t, Find(t, L"期货", finance)), (std::vector<std::wstring> { L"铜" }));
    EXPECT_EQ(Image(t, Find(t, L"要闻", finance)), CDlgFunctionTree::LeafImage);
    EXPECT_EQ(Image(t, Find(t, L"期货", finance)), CDlgFunctionTree::FoldedGroup);

    // An empty childList counts as having no sub-types, so this type opens the page. NewsListData
    // carries the whole entry as text with its keys in sorted order, which is why childList comes
    // before infoTypeName.
    ClickItem(t, Find(t, L"要闻", finance));
    auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, L"ShowNaviPage");
    EXPECT_EQ(runs[0].params, (Veko::Interface::InstructParams {
                                  { L"NaviPageID", L"0" },
                                  { L"TemplateCfg", L"{\"moduleName\":\"NewsInfo\"}" },
                                  { L"NewsListData", L"{\"childList\":[],\"id\":1,\"infoTypeName\":\"要闻\"}" } }));
    ClickItem(t, Find(t, L"期货", finance));
    EXPECT_TRUE(Runs().empty()) << "a type with sub-types only folds";
    ClickItem(t, finance);
    EXPECT_TRUE(Runs().empty()) << "a group root";
    ClickItem(t, Find(t, L"铜", Find(t, L"期货", finance)));
    EXPECT_EQ(Runs().size(), 1u) << "a sub-type opens its page";
}

TEST_F(FunctionTree, FoldingTheSelectedGroupSwapsItsImageAndOthersKeepTheirs)
{
    WithBlocks();
    Open();
    Command(20011);
    CTreeCtrl& t = tree->VarietyTree();
    const HTREEITEM futures = Find(t, L"期货");
    const HTREEITEM custom = Find(t, L"自定义板块");
    // The tree tells of a fold or unfold the user made.
    auto toggle = [&](HTREEITEM item, UINT code) {
        t.Expand(item, code);
        // Expand called from code sends no TVN_ITEMEXPANDED, so the notice is filled in and sent
        // to the panel by hand. The action tells it whether the item was opened or closed.
        NMTREEVIEW change {};
        change.hdr.hwndFrom = t.m_hWnd;
        change.hdr.idFrom = CDlgFunctionTree::IdVarietyTree;
        change.hdr.code = TVN_ITEMEXPANDED;
        change.action = code;
        change.itemNew.hItem = item;
        tree->SendMessage(WM_NOTIFY, CDlgFunctionTree::IdVarietyTree, reinterpret_cast<LPARAM>(&change));
        hl::PumpUntilIdle();
    };
    // Selected first, because the panel swaps the image of the selected item only; the last step
    // unfolds 自定义板块 while 期货 is still selected, and neither image changes.
    Select(t, futures);
    toggle(futures, TVE_EXPAND);
    EXPECT_EQ(Image(t, futures), CDlgFunctionTree::UnfoldedGroup);
    toggle(futures, TVE_COLLAPSE);
    EXPECT_EQ(Image(t, futures), CDlgFunctionTree::FoldedGroup);

    toggle(custom, TVE_EXPAND);
    EXPECT_EQ(Image(t, custom), CDlgFunctionTree::FoldedGroup) << "not the selected item";
    EXPECT_EQ(Image(t, futures), CDlgFunctionTree::FoldedGroup);
}

TEST_F(FunctionTree, BadNewsGroupsAndDeepNestingGiveATreeWithoutCrashing)
{
    std::wstring deep = L"{\"infoTypeName\": \"deep\"}";
    // Wraps the innermost entry 200 times, deep enough to try the filling of the tree yet still
    // within what the reader accepts.
    for (int i = 0; i < 200; ++i) deep = L"{\"infoTypeName\": \"n\", \"childList\": [" + deep + L"]}";
    Open(L"{\"Menus\": {\"a\": {\"Name\": \"资讯\"}}, \"NewsGroupItems\": [5, \"x\", {\"obj\": 3}, "
         L"{\"obj\": {\"infoTypeName\": 4, \"childList\": [" + deep + L", 7]}}]}");
    CTreeCtrl& t = tree->NewsTree();
    // Every element of the list gives a root, usable or not: 5, x, the obj that is a number, and
    // the real group make four. The last one's name is the number 4 and not a text, so its label
    // is blank.
    EXPECT_EQ(Texts(t).size(), 4u);
    EXPECT_EQ(Texts(t).back(), L"");
    EXPECT_TRUE(Visible(t)) << "\"Menus\" as an object";

    // Nesting beyond the reader's limit makes the file unreadable: no tabs, no news.
    std::wstring tooDeep(1500, L'[');
    tooDeep += std::wstring(1500, L']');
    // The old window has to go before Open makes the second panel.
    tree->DestroyWindow();
    WriteCfg("NavigationBarCfg.json", L"{\"NewsGroupItems\": " + tooDeep + L"}");
    Open(L"{\"NewsGroupItems\": " + tooDeep + L"}");
    EXPECT_EQ(tree->NewsTree().GetCount(), 0u);
}

TEST_F(FunctionTree, TheTreeImagesComeFromTheThemesStripWithWhiteAsMask)
{
    platform::PixelBuffer strip;
    strip.width = 100;
    strip.height = 20;
    strip.pixels.assign(100 * 20, 0xFFFFFFFFu);
    // One coloured pixel in the middle of each 20 pixel square. For the third square x is 40,
    // which gives index 10 * 100 + 50 = 1050, row 10 and column 50.
    for (int x = 0; x < 100; x += 20) strip.pixels[10 * 100 + x + 10] = 0xFF204060u;
    const auto folder = panel.root.Root() / "skin";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(platform::SaveImageFile(strip, platform::ImageFormat::Png, (folder / "tree.png").string()));
    // The folder and the strip's name are set before Open, as the panel builds its image list on
    // creation.
    panel.theme->skinPath = folder.wstring() + L"/";
    panel.theme->skins[L"导航栏"][L"导航栏树图标"] = L"tree.png";
    Open();
    // 100 pixels of width at 20 each make 5 images. Both trees checked below must point at this
    // one list and not at copies.
    EXPECT_EQ(tree->TreeImages().GetImageCount(), 5);
    EXPECT_EQ(tree->VarietyTree().GetImageList(TVSIL_NORMAL), &tree->TreeImages());
    EXPECT_EQ(tree->NewsTree().GetImageList(TVSIL_NORMAL), &tree->TreeImages());
}

TEST_F(FunctionTree, TheShippedConfigurationFillsTheBarAndTheTree)
{
    // The path comes from the build. The text is read in binary so that it arrives unchanged, and
    // an empty result means the file was not found or could not be read.
    std::ifstream shipped(NAVBAR_SHIPPED_CFG, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    Open(platform::Utf8ToWide(text));
    EXPECT_EQ(tree->Tabs().size(), 4u);
    EXPECT_EQ(tree->List().GetCount(), 2);
    EXPECT_EQ(Texts(tree->NewsTree()), (std::vector<std::wstring> { L"资讯中心" }));
    // A template name that leads nowhere is passed on as the text null, so the check below fails
    // if the entry and its template drift apart in the shipped file.
    tree->List().SetCurSel(1);
    tree->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgFunctionTree::IdList, LBN_SELCHANGE),
                      static_cast<LPARAM>(tree->List().m_hWnd.value));
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NE(runs[0].params.at(L"TemplateCfg"), L"null") << "the template the entry names is shipped";
}

TEST_F(FunctionTree, TheContentWindowMakesThePanel)
{
    WriteCfg("NavigationBarCfg.json", TreeCfg);
    CWnd frame;
    // Lends the host to a CWnd so that the application has a main window while the panel is made.
    frame.Attach(host);
    app.m_pMainWnd = &frame;
    Handle<Veko::Kernel::ContentWindow> window(MakeFunctionTypeWindow({}));
    ASSERT_TRUE(window);
    // Looks up the object registered for the handle, so the cast works on the real dialog and not
    // on a temporary wrapper.
    auto* dialog = dynamic_cast<CDlgFunctionTree*>(CWnd::FromHandlePermanent(window->GetHandle()));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Tabs().size(), 4u);
    // The window is closed and released while its parent is still set. Detach comes last, so that
    // frame does not destroy the host on leaving the test; the fixture destroys it itself.
    window->PreDestroy({});
    window = {};
    app.m_pMainWnd = nullptr;
    frame.Detach();
}

// A variety tree longer than the panel scrolls by dragging its bar's thumb.
TEST_F(FunctionTree, DraggingTheThumbScrollsTheVarietyTree)
{
    data = panel.stage.Add<BlockDataFake>();
    data->AddBlock(L"B_CU", L"铜", 2);
    // 120 top entries, far more than fit into 400 pixels of height, so the tree must show its bar.
    for (int i = 0; i < 120; ++i) data->marketTree.emplace_back(L"品种" + std::to_wstring(i), L"B_CU");
    Open();
    Command(20011);
    CTreeCtrl& t = tree->VarietyTree();
    ASSERT_TRUE(Visible(t));
    ASSERT_TRUE(t.GetStyle() & WS_VSCROLL);
    const windowbar::BarParts bar = windowbar::PartsOf(t.m_hWnd, SB_VERT);
    // Works out from the bar's own measures where a thumb taken at position 0 and moved 60 pixels
    // should end. It must be above 0, or the drag would prove nothing.
    const int wanted = windowbar::DraggedPos(bar, 0, 60);
    ASSERT_GT(wanted, 0);
    const POINT from = bar.ThumbCentre();
    hl::MouseDown(from.x, from.y);
    hl::MouseMove(from.x, from.y + 60);
    hl::MouseUp(from.x, from.y + 60);
    hl::PumpUntilIdle();
    EXPECT_EQ(::GetScrollPos(t.m_hWnd, SB_VERT), wanted);
    // The position counts rows: at position n the first visible row is 品种n, which works because
    // all the entries are roots without children.
    EXPECT_EQ(t.GetItemText(t.GetFirstVisibleItem()).str(), L"品种" + std::to_wstring(wanted));
    EXPECT_TRUE(Runs().empty()) << "scrolling chooses nothing";
}

}  // namespace
}  // namespace navbartest
