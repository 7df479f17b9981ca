// The report's block menus over the real quote data of the process, the real user market walk
// and the real grid and tab strip: the tab area's menu, the block classification pop-up with
// its command ranges and column breaks, and the block shown for an instrument.
#include "support/DCReportBlockStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace dcreportblockmenustest {

using zrfunc::CDCReport;
using zrfunctest::Handle;
using DCReportBlockMenusTest = zrfunctest::DCReportBlockStage;

TEST_F(DCReportBlockMenusTest, TheTabMenuListsTheTabItemsOnlyForAClickedTab)
{
    const CDCReport::MenuRows incoming { { { L"Identity", L"外来" } } };
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, 7, L"旧");
    auto rows = report->BuildTabMenu(nullptr, menu, 100, 2, incoming);
    ASSERT_EQ(rows->size(), 5u);
    const std::vector<std::wstring> identities { L"外来", L"添加板块", L"关闭此板块", L"板块管理", L"NoDefaultMenu" };
    for (std::size_t i = 0; i < identities.size(); ++i) EXPECT_EQ((*rows)[i].at(L"Identity"), identities[i]) << i;
    // The old item went; each new one has the first id plus its row's position.
    ASSERT_EQ(::GetMenuItemCount(menu), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(::GetMenuItemID(menu, i), static_cast<UINT>(101 + i)) << i;
        wchar_t text[32] {};
        ::GetMenuStringW(menu, i, text, 32, MF_BYPOSITION);
        EXPECT_EQ(std::wstring(text), identities[i + 1]) << i;
    }

    // No clicked tab: no items, the rows end with the suppression of the default items.
    rows = report->BuildTabMenu(std::make_shared<CDCReport::MenuRows>(), menu, 100, -1, incoming);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[1].at(L"Identity"), L"NoDefaultMenu");
    EXPECT_EQ((*rows)[1].size(), 1u);
    EXPECT_EQ(::GetMenuItemCount(menu), 0);
    // Without a menu the rows are the copy alone.
    rows = report->BuildTabMenu(nullptr, nullptr, 100, 3, incoming);
    EXPECT_EQ(*rows, incoming);
    ::DestroyMenu(menu);
}

TEST_F(DCReportBlockMenusTest, ClassificationCommandIdsFollowTheCustomCountAndTheLastTreeNode)
{
    LoadTwentyNodeTree();
    for (int i = 0; i < 3; ++i)
        MakeBlock(L"CUSTOM_BLOCK_" + std::to_wstring(i), L"自选" + std::to_wstring(i), { 30 + i }, L"自定义板块");
    MakeBlock(L"REGION_0", L"华东", { 40 }, L"系统板块", L"地域");
    MakeBlock(L"REGION_1", L"华南", {}, L"系统板块", L"地域");
    MakeBlock(L"REGION_2", L"华北", { 42 }, L"系统板块", L"地域");
    MakeBlock(L"CROSS_0", L"跨期一", { 43 }, L"跨期自选板块");

    const auto shown = PressAddButton(platform::MenuDismissed);
    ASSERT_EQ(report->customBlockIds.size(), 3u);
    ASSERT_EQ(report->regionBlockIds.size(), 3u);
    EXPECT_EQ(CDCReport::LastTreeNodeId(-5, report->systemBlockTree), 20);
    EXPECT_EQ(CDCReport::LastTreeNodeId(-5, {}), -5);
    ASSERT_EQ(shown.items.size(), 3u);
    EXPECT_EQ(shown.items[0].text, L"系统板块");
    EXPECT_EQ(shown.items[0].id, 2u);
    EXPECT_EQ(shown.items[1].text, L"自定义板块");
    EXPECT_EQ(shown.items[1].id, 3u);
    EXPECT_EQ(shown.items[2].text, L"地域板块");
    EXPECT_EQ(shown.items[2].id, 4u);

    // The tree: two branches around a separator; node 20 (T20) is 20 + 3 + 11.
    const auto& tree = shown.items[0].children;
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree[0].children.size(), 10u);
    EXPECT_EQ(tree[1].type & MFT_SEPARATOR, static_cast<UINT>(MFT_SEPARATOR));
    ASSERT_EQ(tree[2].children.size(), 8u);
    EXPECT_EQ(tree[2].children.back().id, 34u);
    EXPECT_EQ(tree[2].children.back().text, L"T20");
    EXPECT_EQ(tree[0].children.front().id, 15u);
    // Custom blocks from 11, the cross-period ones from 50000.
    const auto& custom = shown.items[1].children;
    ASSERT_EQ(custom.size(), 4u);
    for (UINT i = 0; i < 3; ++i) EXPECT_EQ(custom[i].id, 11 + i);
    EXPECT_EQ(custom[3].id, 50000u);
    EXPECT_EQ(custom[3].text, L"跨期一");
    // Region blocks from 20 + 3 + 12; the empty one gets no item but keeps its place.
    std::map<std::wstring, UINT> regionIds;
    for (const auto& item : shown.items[2].children) regionIds[item.text] = item.id;
    const auto& regions = report->regionBlockIds;
    const auto place = [&](const wchar_t* id) {
        return static_cast<UINT>(std::find(regions.begin(), regions.end(), id) - regions.begin());
    };
    EXPECT_EQ(regionIds.size(), 2u);
    EXPECT_EQ(regionIds[L"华东"], 35u + place(L"REGION_0"));
    EXPECT_EQ(regionIds[L"华北"], 35u + place(L"REGION_2"));

    // Choosing maps back: tree node 20, region index 0, custom index 0.
    EXPECT_EQ(PressAddButton(34).chosen, 34u);
    EXPECT_EQ(report->activeBlockId, L"T20");
    EXPECT_EQ(MarketIds(), (std::vector<std::wstring> { L"T20" }));
    report->OnBlockClassCommand(35 - 1);
    EXPECT_EQ(report->activeBlockId, regions[0]);
    PressAddButton(regionIds[L"华北"]);
    EXPECT_EQ(report->activeBlockId, L"REGION_2");
    PressAddButton(11);
    EXPECT_EQ(report->activeBlockId, report->customBlockIds[0]);
    const auto tabs = MarketIds();
    // Dismissed, the cross-period entries, a branch's own id and values outside every range
    // change nothing.
    for (const UINT choice : { 0u, 1u, 50000u, 2u })
        PressAddButton(choice);
    // 37 is the first value past the three region blocks; no industry or theme follows.
    for (const int value : { -1, 0, 9, 37, 100000 }) report->OnBlockClassCommand(value);
    // The branch node 12 (B) names no block.
    report->OnBlockClassCommand(3 + 10 + 12);
    EXPECT_EQ(MarketIds(), tabs);
    EXPECT_EQ(report->activeBlockId, report->customBlockIds[0]);
}

TEST_F(DCReportBlockMenusTest, LongCategoriesBreakIntoColumnsAndEmptyOnesAreLeftOut)
{
    LoadTwentyNodeTree();
    struct Case {
        int count;
        std::vector<int> breaks;
    };
    for (const Case& c : { Case { 45, { 15, 30 } }, Case { 30, {} }, Case { 31, { 13, 26 } } }) {
        // The previous case's blocks leave the category.
        for (const auto& id : columns.quotes.service->FindBlocks({ { L"栏目抬头", L"地域" } }))
            columns.quotes.service->FindBlock(id)->SetTitle(L"旧");
        for (int i = 0; i < c.count; ++i) {
            wchar_t id[16];
            swprintf(id, 16, L"REGION_%02d", i);
            MakeBlock(id, id, { i }, L"系统板块", L"地域");
        }
        // An industry whose only block is empty gets nothing.
        MakeBlock(L"INDUSTRY_EMPTY", L"空行业", {}, L"系统板块", L"行业");
        const auto shown = PressAddButton(platform::MenuDismissed);
        const auto* region = Category(shown, L"地域板块");
        ASSERT_NE(region, nullptr) << c.count;
        EXPECT_EQ(Category(shown, L"行业板块"), nullptr);
        ASSERT_EQ(region->children.size(), static_cast<std::size_t>(c.count));
        std::vector<int> breaks;
        for (int i = 0; i < c.count; ++i) {
            const auto& item = region->children[i];
            // The listed order decides the index: the item's command id gives it back.
            const int index = static_cast<int>(item.id) - (20 + 0 + 12);
            if (item.type & MF_MENUBARBREAK) breaks.push_back(index);
        }
        EXPECT_EQ(breaks, c.breaks) << c.count;
    }
}

TEST_F(DCReportBlockMenusTest, WithoutTheQuoteDataTheClassificationPopUpIsEmpty)
{
    LoadTwentyNodeTree();
    MakeBlock(L"REGION_0", L"华东", { 40 }, L"系统板块", L"地域");
    columns.stage.registry->UnregisterAPI(columns.quotes.service);
    HMENU menu = ::CreatePopupMenu();
    EXPECT_EQ(report->BuildBlockClassMenu(menu), 1);
    EXPECT_EQ(::GetMenuItemCount(menu), 0);
    ::DestroyMenu(menu);
    platform::ScriptMenuChoices({ 34 });
    report->OnTabAddButton(10, 10);
    EXPECT_TRUE(platform::ShownMenus().empty());
    EXPECT_TRUE(report->marketBlocks.empty());
    columns.stage.registry->RegisterAPI(columns.quotes.service);
}

TEST_F(DCReportBlockMenusTest, AChangeStockShowsTheInstrumentInTheBestBlock)
{
    MakeBlock(L"SYSBLK_MANY", L"多", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    MakeBlock(L"SYSBLK_OTHER", L"其他", { 12 });
    MakeBlock(L"Special_1000", L"主力", { 14 });
    MakeBlock(L"SYSBLK_SPECIAL_HOME", L"主力家", { 14 });
    auto changeStock = [&](const std::wstring& block, int stock) {
        Json::Value command(Json::objectValue);
        command[L"Stock"] = Stock(stock).ToText();
        command[L"Block"] = block;
        report->OnPostedCommand(zrfunc::ReportCmdChangeStock, 0, new Json::Value(command), 0);
    };

    // Held by the given block: it opens with the instrument selected.
    changeStock(L"SYSBLK_MANY", 7);
    EXPECT_EQ(report->activeBlockId, L"SYSBLK_MANY");
    EXPECT_EQ(ActiveRowCode(), Code(7));
    EXPECT_EQ(report->stockSwitchFlag, 1);
    // Not held by the given block: the block that holds it.
    changeStock(L"SYSBLK_MANY", 12);
    EXPECT_EQ(report->activeBlockId, L"SYSBLK_OTHER");
    EXPECT_EQ(ActiveRowCode(), Code(12));
    // The given block does not exist: the tab block that holds it.
    changeStock(L"NO_SUCH", 3);
    EXPECT_EQ(report->activeBlockId, L"SYSBLK_MANY");
    EXPECT_EQ(ActiveRowCode(), Code(3));
    // In no tab block: the main contracts' block when it holds the instrument.
    changeStock(L"NO_SUCH", 14);
    EXPECT_EQ(report->activeBlockId, L"Special_1000");
    // Otherwise the system block the service names.
    MakeBlock(L"SYSBLK_LONE", L"单", { 20 });
    changeStock(L"NO_SUCH", 20);
    EXPECT_EQ(report->activeBlockId, L"SYSBLK_LONE");
    EXPECT_EQ(MarketIds(), (std::vector<std::wstring> { L"SYSBLK_MANY", L"SYSBLK_OTHER", L"Special_1000", L"SYSBLK_LONE" }));
    // The active stock itself changes nothing.
    report->activeStock = Stock(20);
    changeStock(L"SYSBLK_MANY", 20);
    EXPECT_EQ(report->activeBlockId, L"SYSBLK_LONE");
}

TEST_F(DCReportBlockMenusTest, OnCustomTabsTheInstrumentsBlockIsFoundOrGetsATab)
{
    MakeBlock(L"SYSBLK_ONE", L"一", { 20 });
    MakeBlock(L"SYSBLK_MANY", L"多", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    MakeBlock(L"SYSBLK_NEW", L"新", { 30, 31, 32 });
    report->sheetType = 2;
    Tab()->SetSheetType(2);
    report->customTabs = Json::Value(Json::arrayValue);
    for (const auto& [id, name] : { std::pair { L"SYSBLK_ONE", L"一" }, std::pair { L"SYSBLK_MANY", L"多" } }) {
        Json::Value entry(Json::objectValue);
        entry[L"BlockID"] = id;
        entry[L"BlockName"] = name;
        report->customTabs.append(entry);
        report->grid->TabCtrlAddTabSheet(name, id);
    }
    EXPECT_EQ(report->ShowStockBlock(L"SYSBLK_MANY", Stock(6)), L"SYSBLK_MANY");
    EXPECT_EQ(Tab()->GetActiveTabSheet(), 1);
    EXPECT_EQ(report->activeBlockId, L"SYSBLK_MANY");
    EXPECT_EQ(ActiveRowCode(), Code(6));
    // A block no entry shows gets its tab.
    EXPECT_EQ(report->ShowStockBlock(L"SYSBLK_NEW", Stock(31)), L"SYSBLK_NEW");
    EXPECT_EQ(report->customTabs.size(), 3u);
    EXPECT_EQ(Tab()->GetActiveTabSheet(), 2);
    EXPECT_EQ(report->activeBlockId, L"SYSBLK_NEW");
    EXPECT_EQ(ActiveRowCode(), Code(31));
}

TEST_F(DCReportBlockMenusTest, ThePositionsBlockStaysWhileItHoldsTheInstrument)
{
    MakeBlock(L"SYSBLK_X", L"系统", { 3 });
    MakeBlock(L"CUSTOM_BLOCK_DEF_POSITION", L"持仓", { 3 }, L"自定义板块");
    report->OpenMarketTab(L"SYSBLK_X", L"");
    report->OpenMarketTab(L"CUSTOM_BLOCK_DEF_POSITION", L"");
    ASSERT_TRUE(report->SwitchToBlock(L"CUSTOM_BLOCK_DEF_POSITION", zrfunctest::ReportNoStock));
    EXPECT_EQ(report->ShowStockBlock(L"NO_SUCH", Stock(3)), L"CUSTOM_BLOCK_DEF_POSITION");
    EXPECT_EQ(report->activeBlockId, L"CUSTOM_BLOCK_DEF_POSITION");
    // Once it no longer holds it, the system tab block that does is shown.
    columns.quotes.service->FindBlock(L"CUSTOM_BLOCK_DEF_POSITION")->SetStocks({});
    EXPECT_EQ(report->ShowStockBlock(L"NO_SUCH", Stock(3)), L"SYSBLK_X");
    EXPECT_EQ(report->activeBlockId, L"SYSBLK_X");
}

TEST_F(DCReportBlockMenusTest, WithoutTheAdvancedDataServiceNoBlockIsShownForAnInstrument)
{
    MakeBlock(L"SYSBLK_MANY", L"多", { 0, 1, 2 });
    columns.stage.registry->UnregisterAPI(columns.advance);
    EXPECT_EQ(report->ShowStockBlock(L"SYSBLK_MANY", Stock(1)), L"");
    EXPECT_TRUE(report->marketBlocks.empty());
    EXPECT_EQ(report->activeBlockId, L"");
    columns.stage.registry->RegisterAPI(columns.advance);
    // A text naming no block and an instrument in none: the service's fallback, no tab.
    // (for an unknown key it names the system block of the first instrument).
    EXPECT_EQ(report->ShowStockBlock(L"NO_SUCH", Veko::STKPTR(1, L"ZZZ")), L"SYSBLK_MANY");
    EXPECT_TRUE(report->marketBlocks.empty());
}

}  // namespace dcreportblockmenustest
