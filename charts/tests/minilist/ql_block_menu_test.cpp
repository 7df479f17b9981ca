// The selector's block menu: its description from the market tree and the custom blocks, the
// owner-drawn popup it opens at the cursor, and the choices that reach the list.
#include <gtest/gtest.h>

#include "charts/component/GraphMenuKeyboard.h"
#include "charts/menu/MenuKeyboard.h"
#include "charts/menu/MenuWnd.h"
#include "menu/MenuShared.h"
#include "minilist_world.h"
#include "platform/gdiplus.h"
#include "sdk/util/JsonConvert.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace ql_block_menu_test {

using namespace minilist_world;
using Veko::STKPTR;
using Event = std::map<std::wstring, std::wstring>;
namespace hl = platform::headless;

// Fixture for the block menu. SetUp fills the shared world with quotes, blocks and a market tree,
// and OpenMenu then goes the user's way: paint, put the cursor on the triangle, click, drain the
// message queue. The tests read the popup and afterwards the list's source, so a choice is checked
// from the mouse click to the loaded instruments.
class QLBlockMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        // TheWorld() outlives a single test, so blocks, categories and the market walk left by the
        // previous one have to go first.
        quotes().Reset();
        TheWorld().stage.options->tree = Json::Value(Json::objectValue);
        // The colour has to be in place before LoadMenuTheme reads it; the theme test changes this
        // same colour later and counts on a known start value.
        TheWorld().stage.Color(L"Wnd自绘菜单背景色1", RGB(250, 250, 250));
        LoadMenuTheme(true);
        wrap.SetOwner(&owner);
        owner.target->wrap = &wrap;
        wrap.Attach(page.hwnd);
        for (int i = 0; i < 3; ++i) {
            const STKPTR stock(2000, L"rb270" + std::to_wstring(i));
            quotes().Instrument(stock, L"螺纹" + std::to_wstring(i));
            stocks.push_back(stock);
        }
        // The blocks hold different instruments, B1 all three and B2 just the first, so a look at
        // the list's stocks tells which block was loaded last.
        quotes().AddBlock(L"B1", L"黑色", stocks);
        quotes().AddBlock(L"B2", L"有色", { stocks[0] });
        quotes().AddBlock(L"B3", L"铜期权", { stocks[1] });
        quotes().AddBlock(L"CUSTOM_BLOCK_ID_3", L"我的自选", { stocks[2] });
        quotes().AddBlock(L"CUSTOM_BLOCK_RECENT_VIEW", L"最近浏览", { stocks[1] });
        quotes().AddBlock(L"CUSTOM_Special_1", L"特别", {});
        quotes().AddBlock(L"CUSTOM_BLOCK_ID_4", L"空板块", {});
        // The order here is the order in which the custom entries get their ids. The empty
        // "Special" block gets no entry and no id, while the empty plain block after it gets both.
        quotes().categories[L"自定义板块"] = { L"CUSTOM_BLOCK_ID_3", L"CUSTOM_BLOCK_RECENT_VIEW", L"CUSTOM_Special_1",
                                             L"CUSTOM_BLOCK_ID_4" };
        // Two branches with a splitter between them, one made of a "--" leaf.
        quotes().marketWalk = {
            Event { { L"Function", L"OnBranchNode" }, { L"JsonData", L"{\"Name\": \"期货\"}" } },
            Event { { L"Function", L"OnDownLevel" } },
            Event { { L"Function", L"OnLeafNode" }, { L"JsonData", L"{\"Name\": \"黑色\", \"BlockID\": \"B1\"}" } },
            Event { { L"Function", L"OnLeafNode" }, { L"JsonData", L"{\"Name\": \"有色\", \"BlockID\": \"B2\"}" } },
            Event { { L"Function", L"OnUpLevel" } },
            Event { { L"Function", L"OnLeafNode" }, { L"JsonData", L"{\"Name\": \"--\"}" } },
            Event { { L"Function", L"OnBranchNode" }, { L"JsonData", L"{\"Name\": \"期权\"}" } },
            Event { { L"Function", L"OnDownLevel" } },
            Event { { L"Function", L"OnLeafNode" }, { L"JsonData", L"{\"Name\": \"铜期权\", \"BlockID\": \"B3\"}" } },
            Event { { L"Function", L"OnUpLevel" } },
        };
        // Init without a persistent window gives the ordinary selector with a block item and sets
        // the id counter to 20000, so the first menu entry built in a test is 20001.
        selector().Init(nullptr);
        // The default skin's triangle is not part of this world's theme.
        selector().m_strip.m_items[static_cast<std::size_t>(selector().FindItem(L"block"))]->picture = &triangle;
    }
    void TearDown() override
    {
        // The active menu is global to CMenuWnd. A test that ends early may leave it open, so it
        // is closed and its messages are run while the list it reports to is still attached.
        CMenuWnd::CloseActiveMenu();
        hl::PumpUntilIdle();
        wrap.OnDestroyElement();
    }

    static MiniQuotes& quotes() { return *TheWorld().quotes; }
    CMiniQuotationList& list() { return wrap.List(); }
    CQLSelector& selector() { return wrap.List().m_selector; }
    const SelectorStripItem& BlockItem()
    {
        return *selector().m_strip.m_items.at(static_cast<std::size_t>(selector().FindItem(L"block")));
    }

    // Lays the list out, paints it and clicks the block item's triangle with the cursor there.
    void OpenMenu()
    {
        // Layout and painting come first: the item's rectangle and pictureLeft, read below, are
        // filled in by them.
        wrap.SetPos(0, 0, 240, 300);
        wrap.Paint(HDC(), nullptr);
        const SelectorStripItem& block = BlockItem();
        ASSERT_GT(block.pictureLeft, block.rect.left);
        // The picture is 7 pixels wide, so an offset of 3 is its middle column. The point is in
        // list coordinates; it becomes a host point for the click and a screen point for the
        // cursor.
        POINT at { block.pictureLeft + 3, (block.rect.top + block.rect.bottom) / 2 };
        list().PointToHost(&at);
        POINT screen = at;
        ClientToScreen(page.hwnd, &screen);
        // The popup opens at the cursor and not at the coordinates passed to OnLButtonDown, so the
        // cursor has to be there before the click.
        hl::MouseMove(screen.x, screen.y);
        wrap.OnLButtonDown(0, at);
        hl::PumpUntilIdle();
        // A failed ASSERT leaves this helper and not the calling test, which carries on with
        // whatever menu there is.
        ASSERT_EQ(CMenuWnd::GetActiveMenu(), &selector().Popup());
    }
    // Item rectangles are in the menu window's client coordinates, the mouse functions take screen
    // coordinates. An index past the last item throws from at().
    static POINT ItemPoint(const CMenuWnd& menu, size_t i)
    {
        const RECT& r = menu.GetItems().at(i).rect;
        POINT pt { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
        ClientToScreen(menu.GetSafeHwnd(), &pt);
        return pt;
    }
    static void Click(POINT pt)
    {
        // The move is processed on its own first, so the menu has seen the cursor over the item
        // before the button goes down.
        hl::MouseMove(pt.x, pt.y);
        hl::PumpUntilIdle();
        hl::MouseDown(pt.x, pt.y);
        hl::MouseUp(pt.x, pt.y);
        hl::PumpUntilIdle();
    }
    // "caption@id" per item, "-" for a separator.
    static std::vector<std::wstring> Describe(const CMenuWnd& menu)
    {
        // Separators keep their id in the text too, so an expected "-@0" also proves that the
        // separator was given none.
        std::vector<std::wstring> items;
        for (const CMenuWnd::Item& item : menu.GetItems())
            items.push_back(item.flags & MenuItemSeparator ? L"-@" + std::to_wstring(item.id)
                                                           : std::wstring(item.text) + L"@" + std::to_wstring(item.id));
        return items;
    }
    int Find(const CMenuWnd& menu, const std::wstring& caption)
    {
        const auto& items = menu.GetItems();
        for (size_t i = 0; i < items.size(); ++i)
            if (caption == items[i].text) return static_cast<int>(i);
        // Records the failure and falls back to the first item, so that the caller still has an
        // index to use.
        ADD_FAILURE() << "no item " << std::string(caption.begin(), caption.end());
        return 0;
    }

    World& world = TheWorld();
    // Declared before wrap, which is constructed with page.hwnd; members are initialised in the
    // order of their declaration.
    PageWindow page { 240, 300 };
    RecordingOwner owner;
    CMiniQuotationListWrap wrap { page.hwnd };
    std::vector<STKPTR> stocks;
    Gdiplus::Bitmap triangle { 7, 5 };
};

// Ids follow the walk, with a branch numbered before its children: 期货 20001, 黑色 20002, 有色 20003,
// 期权 20004, 铜期权 20005, then the custom caption 20006 and its blocks from 20007. The first
// separator comes from the "--" leaf, the second divides the market tree from the custom blocks.
TEST_F(QLBlockMenuTest, TheMenuHoldsTheTreeASeparatorAndTheCustomBlocksWithIdsInWalkOrder)
{
    list().SetSource(L"B1");
    OpenMenu();
    const CMenuWnd& menu = selector().Popup();
    // 最近浏览 took an id before it was left out; separators took none.
    EXPECT_EQ(Describe(menu), (std::vector<std::wstring> { L"期货@20001", L"-@0", L"期权@20004", L"-@0", L"自定义板块@20006" }));
    // The sub-menu pointer is null for an item without one, so it is asserted before it is
    // dereferenced.
    ASSERT_TRUE(menu.GetItems()[0].subMenu);
    EXPECT_EQ(Describe(*menu.GetItems()[0].subMenu), (std::vector<std::wstring> { L"黑色@20002", L"有色@20003" }));
    EXPECT_EQ(Describe(*menu.GetItems()[2].subMenu), std::vector<std::wstring> { L"铜期权@20005" });
    ASSERT_TRUE(menu.GetItems()[4].subMenu);
    EXPECT_EQ(Describe(*menu.GetItems()[4].subMenu), (std::vector<std::wstring> { L"我的自选@20007", L"空板块@20009" }));
    // The block left out of the popup still has its id bound, which explains the gap between 20007
    // and 20009.
    EXPECT_EQ(selector().MenuBlockId(20008), L"CUSTOM_BLOCK_RECENT_VIEW");
    EXPECT_EQ(selector().MenuBlockId(20006), L"") << "the custom caption binds no block";
    for (const CMenuWnd::Item& item : menu.GetItems()) EXPECT_FALSE(item.flags & MenuItemDisabled);
    EXPECT_EQ(menu.GetOwner(), page.hwnd);
    // Opened at the cursor.
    POINT cursor;
    GetCursorPos(&cursor);
    RECT placed;
    GetWindowRect(menu.GetSafeHwnd(), &placed);
    EXPECT_EQ(placed.left, cursor.x - 1) << "the menu's own overlap of its anchor";
    EXPECT_EQ(placed.top, cursor.y);
}

// Three openings in a row on one list: a custom block chosen from a sub-menu, a close without a
// choice, and a system block chosen from a sub-menu. The state left by one is the starting point
// of the next.
TEST_F(QLBlockMenuTest, AChoiceSwitchesTheListAndAClickOutsideSelectsNothing)
{
    list().SetSource(L"B1");
    OpenMenu();
    CMenuWnd& menu = selector().Popup();
    const int custom = Find(menu, L"自定义板块");
    // Resting the cursor on the entry opens its sub-menu once the queue has run.
    hl::MouseMove(ItemPoint(menu, static_cast<size_t>(custom)).x, ItemPoint(menu, static_cast<size_t>(custom)).y);
    hl::PumpUntilIdle();
    CMenuWnd* sub = menu.GetItems()[static_cast<size_t>(custom)].subMenu;
    // The sub-menu has to be on screen before ItemPoint can turn its item rectangles into screen
    // points.
    ASSERT_TRUE(sub && IsWindowVisible(sub->GetSafeHwnd()));
    Click(ItemPoint(*sub, static_cast<size_t>(Find(*sub, L"我的自选"))));
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), nullptr) << "a choice closes the menu";
    EXPECT_EQ(list().SourceId(), L"CUSTOM_BLOCK_ID_3");
    // The current key follows the kind of block loaded: a custom block makes the custom item
    // current, although the choice came from the block item's menu.
    EXPECT_EQ(selector().CurrentKey(), L"custom");
    EXPECT_EQ(list().Stocks(), std::vector<STKPTR> { stocks[2] });

    // Closed without a choice, nothing is selected: not the pending block B1 either.
    OpenMenu();
    // Opening the menu may have left messages in the record. Cleared here, the record shows just
    // what the close without a choice sends.
    owner.target->messages.clear();
    // The screen point (250, 340) must lie clear of the popup, which opened at the triangle in the
    // strip.
    Click({ 50 + 200, 50 + 290 });
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), nullptr);
    EXPECT_TRUE(owner.target->messages.empty());
    EXPECT_EQ(list().SourceId(), L"CUSTOM_BLOCK_ID_3");
    // Choosing the custom block did not touch the pending block, so a click on the block caption
    // would still go back to B1.
    EXPECT_EQ(selector().m_pendingBlockId, L"B1");

    // A system block in a sub-menu.
    OpenMenu();
    hl::MouseMove(ItemPoint(selector().Popup(), 0).x, ItemPoint(selector().Popup(), 0).y);
    hl::PumpUntilIdle();
    CMenuWnd* futures = selector().Popup().GetItems()[0].subMenu;
    ASSERT_TRUE(futures);
    // Index 1 in the 期货 sub-menu is 有色, bound to B2, which the block item then takes as its
    // caption.
    Click(ItemPoint(*futures, 1));
    EXPECT_EQ(list().SourceId(), L"B2");
    EXPECT_EQ(selector().BlockCaption(), L"有色");
}

// Ids are handed out from a counter that a rebuild does not set back. The first build uses 20001
// to 20009 and the second 20010 to 20019, so an id from an earlier menu can never come to mean
// another block.
TEST_F(QLBlockMenuTest, ChangedCustomBlocksRebuildTheMenuWithNewIdsAndOldIdsStayValid)
{
    list().SetSource(L"B1");
    OpenMenu();
    CMenuWnd::CloseActiveMenu();
    hl::PumpUntilIdle();
    // The counter holds the last id given out, not the next free one.
    EXPECT_EQ(selector().m_nextMenuId, 20009);
    // Shown again unchanged: the same ids.
    OpenMenu();
    EXPECT_EQ(selector().Popup().GetItems()[0].id, 20001);
    CMenuWnd::CloseActiveMenu();

    quotes().AddBlock(L"CUSTOM_BLOCK_ID_5", L"新板块", { stocks[1] });
    quotes().categories[L"自定义板块"].push_back(L"CUSTOM_BLOCK_ID_5");
    // The notification just marks the menu dirty. The description is built anew when the menu is
    // next opened, which clears the flag again.
    wrap.OnVekoNotify(10000804, Json::Value(), Json::Value());
    hl::PumpUntilIdle();
    EXPECT_TRUE(selector().m_blockMenuDirty);
    OpenMenu();
    EXPECT_FALSE(selector().m_blockMenuDirty);
    const CMenuWnd& menu = selector().Popup();
    EXPECT_EQ(menu.GetItems()[0].id, 20010);
    // The second build counts on from 20009: the tree takes 20010 to 20014, the caption 20015,
    // 我的自选 20016, 最近浏览 20017 without being shown, 空板块 20018 and the new block 20019.
    EXPECT_EQ(Describe(*menu.GetItems()[4].subMenu),
              (std::vector<std::wstring> { L"我的自选@20016", L"空板块@20018", L"新板块@20019" }));
    CMenuWnd::CloseActiveMenu();
    hl::PumpUntilIdle();

    // An id of the first build still selects its block.
    wrap.OnMsg(QLMsg::ChooseBlock, nullptr, 20003, 0);
    // 20003 was 有色 in the first build. The rebuild added its bindings to the old ones instead of
    // replacing them.
    EXPECT_EQ(list().SourceId(), L"B2");
    // An id no block has empties the source and keeps the instruments.
    wrap.OnMsg(QLMsg::ChooseBlock, nullptr, 20015, 0);
    // 20015 is the custom caption of the second build, which binds no block. The one instrument
    // still listed is the one loaded from B2 just before.
    EXPECT_EQ(list().SourceId(), L"");
    EXPECT_EQ(list().Stocks(), std::vector<STKPTR> { stocks[0] });
}

// The menu must open even when there is no service to ask for a tree or for blocks.
TEST_F(QLBlockMenuTest, WithoutTheQuoteServiceTheMenuIsTheSeparatorAndTheCustomCaption)
{
    list().SetSource(L"B1");
    // Taken out after SetSource, which needs the block, and before the first opening, which builds
    // the menu.
    TheWorld().stage.stage.registry->UnregisterAPI(TheWorld().quotes);
    OpenMenu();
    EXPECT_EQ(selector().GetDefaultBlock(), (std::pair<std::wstring, std::wstring>()));
    // The registry belongs to the shared world, so the service goes back as soon as the menu has
    // been built. The check above is an EXPECT, so its failure cannot skip this line.
    TheWorld().stage.stage.registry->RegisterAPI(TheWorld().quotes);
    // No tree entry has used an id, so the caption gets the first one, and without custom blocks
    // it has no sub-menu.
    EXPECT_EQ(Describe(selector().Popup()), (std::vector<std::wstring> { L"-@0", L"自定义板块@20001" }));
    EXPECT_FALSE(selector().Popup().GetItems()[1].subMenu);
}

// Covers the two halves of menu building apart: BuildBlockMenu expands the description in place,
// and AddMenuItemFromDesc turns single entries into popup items.
TEST_F(QLBlockMenuTest, NestedDescriptionsExpandAndEntriesTakeTheirKeys)
{
    Json::Value description(Json::objectValue);
    Json::Value nested(Json::objectValue);
    nested[L"Name"] = L"板块";
    // This call name marks the entry whose "Menu" the selector fills in with the block menu.
    nested[L"Call"] = L"CreateBlockMenu";
    description[L"Menu"].append(nested);
    selector().BuildBlockMenu(description);
    const Json::Value& expanded = description[L"Menu"][0][L"Menu"];
    ASSERT_TRUE(expanded.isArray());
    // The five entries are 期货, the "--" separator, 期权, the separator before the custom part and
    // the custom caption. The size is asserted before the entries are indexed.
    ASSERT_EQ(expanded.size(), 5u);
    EXPECT_EQ(expanded[0][L"Name"].asString(), L"期货");
    EXPECT_EQ(expanded[2][L"Name"].asString(), L"期权");
    EXPECT_EQ(expanded[3][L"Name"].asString(), L"Splitter");
    EXPECT_EQ(expanded[4][L"Name"].asString(), L"自定义板块");

    // Entries by hand: the keys the popup takes, and descriptions of the wrong shapes.
    const Json::Value entries = ParseJsonText(LR"([
        {"Name": "按状态", "id": "30001", "HotKeyDesc": "Ctrl+B", "Image": "画线",
         "TextInfo": {"TextState": "2", "DefinedTextDesc": [{"DefinedState": "1", "DefinedDesc": "一"},
                                                           {"DefinedState": "2", "DefinedDesc": "二"}]}},
        {"Name": "无对应", "id": "30002", "TextInfo": {"TextState": "9", "DefinedTextDesc": [{"DefinedState": "1", "DefinedDesc": "一"}]}},
        {"Name": "无状态", "id": "30003", "TextInfo": {"TextState": "", "DefinedTextDesc": [{"DefinedState": "", "DefinedDesc": "空"}]}},
        {"Name": "选中", "id": "30004", "CheckInfo": {"CheckState": "on", "DefinedCheckState": "on"}},
        {"Name": "未选中", "id": "30005", "CheckInfo": {"CheckState": "", "DefinedCheckState": "", "StateKey": "K"}},
        {"Name": "分隔", "Type": "Splitter", "id": "30006"},
        {"Name": "坏编号", "id": "abc", "Menu": [{"Name": "丢失", "id": "30007"}]},
        {"Name": "坏子菜单", "id": "30008", "Menu": "not an array"},
        {"Name": "有子菜单", "id": "30009", "Menu": [{"Name": "里面", "id": "30010", "Menu": [{"Name": "最里面", "id": "30011"}]}]},
        "not an object"
    ])");
    // Guards against a slip in the literal above, which would otherwise leave nothing to loop
    // over.
    ASSERT_TRUE(entries.isArray());
    // A parent id of 0 puts the entry at the top level. The popup is still empty here, because
    // BuildBlockMenu worked on the JSON alone.
    for (const Json::Value& entry : entries) selector().AddMenuItemFromDesc(0, entry);
    const auto& items = selector().Popup().GetItems();
    // Ten entries give nine items, as the bare string is skipped. 30001 has state "2" and takes
    // the caption defined for it, 二. State "9" has no definition and an empty state matches
    // nothing, not even an empty definition, so 30002 and 30003 keep their names. The separator
    // loses its id 30006, and "abc" becomes 0.
    EXPECT_EQ(Describe(selector().Popup()),
              (std::vector<std::wstring> { L"二@30001", L"无对应@30002", L"无状态@30003", L"选中@30004", L"未选中@30005",
                                           L"-@0", L"坏编号@0", L"坏子菜单@30008", L"有子菜单@30009" }));
    EXPECT_STREQ(items[0].shortcut, L"Ctrl+B");
    EXPECT_STREQ(items[0].iconName, L"画线");
    // A check mark needs a state equal to the defined one and not empty: "on" against "on" checks
    // the item, two empty texts do not.
    EXPECT_EQ(items[3].checkState, 1);
    EXPECT_EQ(items[4].checkState, 0);
    EXPECT_FALSE(items[6].hasSubMenu) << "an entry without an id can hold no sub-entries";
    EXPECT_FALSE(items[7].hasSubMenu);
    ASSERT_TRUE(items[8].subMenu);
    const CMenuWnd* inner = items[8].subMenu;
    EXPECT_EQ(Describe(*inner), std::vector<std::wstring> { L"里面@30010" });
    // Sub-menus nest to further levels: 30011 sits under 30010, which sits under 30009.
    ASSERT_TRUE(inner->GetItems()[0].subMenu);
    EXPECT_EQ(Describe(*inner->GetItems()[0].subMenu), std::vector<std::wstring> { L"最里面@30011" });
}

// The result is a pair of block id and caption. The market tree is walked anew for a call, so
// changes to marketWalk show at once without another Init.
TEST_F(QLBlockMenuTest, TheDefaultBlockIsTheFirstNodesOrItsFirstChilds)
{
    // 期货 is a branch without a block of its own, so the id comes from its first child 黑色 while the
    // caption stays that of the branch.
    EXPECT_EQ(selector().GetDefaultBlock(), (std::pair<std::wstring, std::wstring>(L"B1", L"期货")));
    // A leaf in front has its own block, so both the id and the caption are now its own.
    quotes().marketWalk.insert(quotes().marketWalk.begin(),
                               Event { { L"Function", L"OnLeafNode" }, { L"JsonData", L"{\"Name\": \"铜\", \"BlockID\": \"B2\"}" } });
    EXPECT_EQ(selector().GetDefaultBlock(), (std::pair<std::wstring, std::wstring>(L"B2", L"铜")));
    quotes().marketWalk.clear();
    EXPECT_EQ(selector().GetDefaultBlock(), (std::pair<std::wstring, std::wstring>()));

    // A list that starts on the custom block gives its empty block item the default block, which
    // a click on the caption then selects.
    quotes().marketWalk = { Event { { L"Function", L"OnLeafNode" }, { L"JsonData", L"{\"Name\": \"铜\", \"BlockID\": \"B2\"}" } } };
    list().SetSource(L"CUSTOM_BLOCK_ID_3");
    EXPECT_EQ(selector().CurrentKey(), L"custom");
    EXPECT_EQ(selector().BlockCaption(), L"铜");
    EXPECT_EQ(selector().m_pendingBlockId, L"B2");
    // Id 0 stands for the pending block instead of a menu entry, here the default B2.
    wrap.OnMsg(QLMsg::ChooseBlock, nullptr, 0, 0);
    EXPECT_EQ(list().SourceId(), L"B2");
}

// The popup is already on screen when the theme changes, so reloading the colours is not enough:
// its window has to be painted again as well.
TEST_F(QLBlockMenuTest, AThemeChangeReloadsTheMenuThemeAndRepaintsAShownMenu)
{
    list().SetSource(L"B1");
    OpenMenu();
    const HWND popup = selector().Popup().GetSafeHwnd();
    int paints = 0;
    // Adds 1 for a WM_PAINT sent to the popup and 0 for other messages or windows, so a repaint of
    // the host alone does not pass the test.
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& record) { paints += record.hwnd == popup && record.message == WM_PAINT; });
    // The new colour goes in before the notification, which is what makes the menu theme be read
    // again.
    TheWorld().stage.Color(L"Wnd自绘菜单背景色1", RGB(1, 2, 3));
    wrap.OnVekoNotify(10000705, Json::Value(), Json::Value());
    hl::PumpUntilIdle();
    // The spy refers to the local counter, so it is removed before that goes out of scope.
    hl::RemoveMessageSpy(spy);
    EXPECT_EQ(GetMenuTheme().background, RGB(1, 2, 3));
    EXPECT_GT(paints, 0);
    TheWorld().stage.Color(L"Wnd自绘菜单背景色1", RGB(250, 250, 250));
}

TEST_F(QLBlockMenuTest, EscapeClosesTheMenuWithoutAChoice)
{
    // As the library's application object installs it.
    InstallGraphMenuKeyboard();
    // B1 becomes the pending block and the custom block the current one. If Escape selected the
    // pending block, the source would change to B1 and the last check would show it.
    list().SetSource(L"B1");
    list().SetSource(L"CUSTOM_BLOCK_ID_3");
    OpenMenu();
    owner.target->messages.clear();
    hl::PressKey(VK_ESCAPE);
    hl::PumpUntilIdle();
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), nullptr);
    EXPECT_TRUE(owner.target->messages.empty());
    EXPECT_EQ(list().SourceId(), L"CUSTOM_BLOCK_ID_3");
    // The keyboard policy is global, so it is reset for the tests that follow.
    SetMenuKeyboardPolicy({});
}

}  // namespace ql_block_menu_test
