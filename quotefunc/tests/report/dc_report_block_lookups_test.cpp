// The report's tab rebuilds, tab and block lookups, custom-block changes and the switch to a
// block by parameters, over the real quote data and the real grid and tab strip.
#include "support/DCReportBlockStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace dcreportblocklookupstest {

using zrfunc::CDCReport;
using zrfunctest::Handle;
using zrfunctest::ReportNoStock;
using DCReportBlockLookupsTest = zrfunctest::DCReportBlockStage;

// Drives a report and its tab strip through tab look-ups, rebuilds, block changes and a switch by
// parameters. Entry and Entries build the tab list the report keeps as JSON, an empty short name
// leaving its key out, and TabNames reads the strip back for comparison. The sheet type decides
// which list counts: type 1 uses the opened market tabs, types 2 and 3 use customTabs and
// groupBlocks. Report and strip each hold a sheet type, so tests set both, or set one to see the
// other follow. Tests that unregister the quote service register it again before they end.
Json::Value Entry(const std::wstring& id, const std::wstring& name, const std::wstring& shortName = L"")
{
    Json::Value entry(Json::objectValue);
    entry[L"BlockID"] = id;
    entry[L"BlockName"] = name;
    if (!shortName.empty()) entry[L"BlockShortName"] = shortName;
    return entry;
}

// Starts from an array value, so a call without entries still gives a list and not a null.
Json::Value Entries(const std::vector<Json::Value>& entries)
{
    Json::Value list(Json::arrayValue);
    for (const auto& entry : entries) list.append(entry);
    return list;
}

// Asks the strip and not the report's list, so a test can notice when the two no longer agree.
std::vector<std::wstring> TabNames(CCustomTab* tab)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < tab->GetTabSheetCount(); ++i) {
        std::wstring name;
        tab->GetTabSheetName(i, name);
        names.push_back(name);
    }
    return names;
}

TEST_F(DCReportBlockLookupsTest, TabIndexesAreFoundByIdWithTheNameOrShortName)
{
    report->customTabs = Entries({ Entry(L"B1", L"一"), Entry(L"B2", L"二", L"贰"), Entry(L"B2", L"又二") });
    struct Case {
        std::wstring id;
        std::wstring name;
        bool found;
        int index;
    };
    // Id and name must both match. B2 occurs twice: 贰 is the short name of entry 1 and 又二 the name
    // of entry 2, so the search has to go on past an entry whose id fits but whose names do not.
    // -7 can be no tab's index, so finding it again proves that a failed search writes nothing.
    for (const Case& c : { Case { L"B1", L"一", true, 0 }, Case { L"B2", L"贰", true, 1 }, Case { L"B2", L"又二", true, 2 },
                           Case { L"B2", L"一", false, -7 }, Case { L"B1", L"", false, -7 }, Case { L"", L"一", false, -7 },
                           Case { L"B9", L"一", false, -7 } }) {
        int index = -7;
        EXPECT_EQ(report->FindTabIndex(index, c.id, c.name), c.found) << c.id << L"/" << c.name;
        EXPECT_EQ(index, c.index) << c.id << L"/" << c.name;
    }
    // A list of the wrong shape finds nothing.
    report->customTabs = Json::Value(L"坏");
    int index = -7;
    EXPECT_FALSE(report->FindTabIndex(index, L"B1", L"一"));
}

TEST_F(DCReportBlockLookupsTest, AddingABlockTabOnlyAddsANameNotShownYet)
{
    MakeBlock(L"B1", L"一", { 1 });
    MakeBlock(L"B2", L"二", { 2 });
    report->sheetType = 2;
    Tab()->SetSheetType(2);
    report->customTabs = Entries({ Entry(L"B1", L"一") });
    // The strip is filled by hand to match the one entry in the list, so both start with the same
    // tab at index 0.
    report->grid->TabCtrlAddTabSheet(L"一", L"一");

    int index = -7;
    // True means that a tab was added. Only the id is passed, so the title 二 must come from the
    // block, and strip and list both grow by one.
    EXPECT_TRUE(report->AddBlockTab(index, L"B2"));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(TabNames(Tab()), (std::vector<std::wstring> { L"一", L"二" }));
    ASSERT_EQ(report->customTabs.size(), 2u);
    EXPECT_EQ(report->customTabs[1][L"BlockID"].asString(), L"B2");
    EXPECT_EQ(report->customTabs[1][L"BlockName"].asString(), L"二");
    // A name already shown gives its tab; an unknown block leaves the index.
    index = -7;
    // False alone does not mean that the index is unset: here it is the tab that already shows the
    // name.
    EXPECT_FALSE(report->AddBlockTab(index, L"B1"));
    EXPECT_EQ(index, 0);
    index = -7;
    EXPECT_FALSE(report->AddBlockTab(index, L"NO_SUCH"));
    EXPECT_EQ(index, -7);
    // Without the quote data nothing is added.
    columns.stage.registry->UnregisterAPI(columns.quotes.service);
    MakeBlock(L"B3", L"三", { 3 });
    EXPECT_FALSE(report->AddBlockTab(index, L"B3"));
    EXPECT_EQ(index, -7);
    // The same service object goes back into the registry; the counts below show that the refused
    // calls changed neither list nor strip.
    columns.stage.registry->RegisterAPI(columns.quotes.service);
    EXPECT_EQ(report->customTabs.size(), 2u);
    EXPECT_EQ(Tab()->GetTabSheetCount(), 2);
}

TEST_F(DCReportBlockLookupsTest, TheTabBlockOfAnInstrumentHonoursTheCategoryOnlyForTraditionalTabs)
{
    MakeBlock(L"CUSTOM_BLOCK_1", L"自选", { 5 }, L"自定义板块");
    MakeBlock(L"SYSBLK_A", L"甲", { 5, 6 });
    // This block gets no market tab, so instrument 7 is not found until a group names the block.
    MakeBlock(L"SYSBLK_G", L"组员", { 7 });
    report->OpenMarketTab(L"CUSTOM_BLOCK_1", L"");
    report->OpenMarketTab(L"SYSBLK_A", L"");
    // Instrument 5 is in both blocks; without a category the tab opened first wins.
    EXPECT_EQ(report->FindTabBlockOfStock(Stock(5), L""), L"CUSTOM_BLOCK_1");
    // The category passes over the first tab although its block holds the instrument. It also
    // shows that MakeBlock puts a block into 系统板块 when no category is given.
    EXPECT_EQ(report->FindTabBlockOfStock(Stock(5), L"系统板块"), L"SYSBLK_A");
    EXPECT_EQ(report->FindTabBlockOfStock(Stock(5), L"自定义板块"), L"CUSTOM_BLOCK_1");
    // Instrument 6 is only in SYSBLK_A, whose category is the other one, so the result is empty.
    EXPECT_EQ(report->FindTabBlockOfStock(Stock(6), L"自定义板块"), L"");
    EXPECT_EQ(report->FindTabBlockOfStock(Stock(7), L""), L"");

    // Types 2 and 3: entries by id, then the blocks of the group an entry names.
    for (const int type : { 2, 3 }) {
        report->sheetType = type;
        // An entry with an empty id stands for a group, and its name is the key into groupBlocks.
        report->customTabs = Entries({ Entry(L"CUSTOM_BLOCK_1", L"自选"), Entry(L"", L"组") });
        // GONE is no existing block and must be passed over for the next one to be reached.
        report->groupBlocks[L"组"] = { L"GONE", L"SYSBLK_G" };
        // The category asked for is not the found block's: types 2 and 3 ignore it.
        EXPECT_EQ(report->FindTabBlockOfStock(Stock(5), L"系统板块"), L"CUSTOM_BLOCK_1") << type;
        EXPECT_EQ(report->FindTabBlockOfStock(Stock(7), L"自定义板块"), L"SYSBLK_G") << type;
        // SYSBLK_A still has its market tab, but neither an entry nor a group names it, so its
        // instrument is not found.
        EXPECT_EQ(report->FindTabBlockOfStock(Stock(6), L""), L"") << type;
    }
    // Without the quote data the look-ups find nothing.
    columns.stage.registry->UnregisterAPI(columns.quotes.service);
    EXPECT_EQ(report->FindTabBlockOfStock(Stock(5), L""), L"");
    columns.stage.registry->RegisterAPI(columns.quotes.service);
}

TEST_F(DCReportBlockLookupsTest, RebuildingTheTabsFollowsTheStripsSheetType)
{
    MakeBlock(L"B1", L"一", { 1 });
    MakeBlock(L"B2", L"二", { 2 });
    MakeBlock(L"B3", L"三", { 3 });
    report->OpenMarketTab(L"B1", L"");
    report->OpenMarketTab(L"B2", L"");
    // With nothing asked for, the first tab becomes active, although B2 was opened last.
    report->RebuildTabs(L"", L"", L"");
    EXPECT_EQ(TabNames(Tab()), (std::vector<std::wstring> { L"一", L"二" }));
    EXPECT_EQ(report->activeBlockId, L"B1");
    // Must read 1 once a rebuild is over, whatever the sheet type.
    EXPECT_EQ(report->tabSelectNotify, 1);

    // Type 2: one tab per named entry; the main entry (by id or name, the last match) is active.
    Tab()->SetSheetType(2);
    // B9 has no name, so it stays in the list but gets no tab.
    report->customTabs = Entries({ Entry(L"B1", L"一"), Entry(L"B2", L"二"), Entry(L"B3", L"三"), Entry(L"B9", L"") });
    // B2 matches entry 1 by id and 三 matches entry 2 by name; the later match wins, so tab 2 is
    // active.
    report->RebuildTabs(L"B3", L"B2", L"三");
    // Only the strip's type was set above; the report takes it over during the rebuild.
    EXPECT_EQ(report->sheetType, 2);
    EXPECT_EQ(TabNames(Tab()), (std::vector<std::wstring> { L"一", L"二", L"三" }));
    EXPECT_EQ(Tab()->GetActiveTabSheet(), 2);
    EXPECT_EQ(report->activeBlockId, L"B3");
    EXPECT_EQ(report->tabSelectNotify, 1);
    // No main id: tab 0.
    report->RebuildTabs(L"", L"", L"");
    // B3 was active before. Empty arguments do not keep it but lead back to the first tab.
    EXPECT_EQ(Tab()->GetActiveTabSheet(), 0);
    EXPECT_EQ(report->activeBlockId, L"B1");

    // A list of the wrong shape gives no tabs.
    report->customTabs = Json::Value(42);
    report->OnTabStripMessage(CCustomTab::CTN_TYPECHANGED, 0, 0);
    EXPECT_EQ(Tab()->GetTabSheetCount(), 0);
    // The strip's own type change (3048) reaches the report and rebuilds for the new type.
    Tab()->ChangeTabType(1);
    EXPECT_EQ(report->sheetType, 1);
    // The market tabs opened at the start outlived the changes of type, and the unusable
    // customTabs does not matter for type 1.
    EXPECT_EQ(TabNames(Tab()), (std::vector<std::wstring> { L"一", L"二" }));
}

TEST_F(DCReportBlockLookupsTest, RebuiltLayeredTabsOpenTheActiveBlockOrAddItsTab)
{
    MakeBlock(L"B1", L"一", { 1 });
    MakeBlock(L"B2", L"二", { 2 });
    MakeBlock(L"B4", L"四", { 4 });
    Tab()->SetSheetType(3);
    report->customTabs = Entries({ Entry(L"B1", L"一"), Entry(L"", L"组") });
    report->groupBlocks[L"组"] = { L"B2" };
    // The active block is found in the group of the second tab.
    report->RebuildTabs(L"B2", L"", L"组");
    EXPECT_EQ(report->sheetType, 3);
    // B2 gets no tab of its own here: the group's tab stands for it, while activeBlockId names the
    // block itself.
    EXPECT_EQ(TabNames(Tab()), (std::vector<std::wstring> { L"一", L"组" }));
    EXPECT_EQ(Tab()->GetActiveTabSheet(), 1);
    EXPECT_EQ(report->activeBlockId, L"B2");
    // A block no tab shows gets a tab of its own, with its sub-tab 0.
    report->RebuildTabs(L"B4", L"", L"");
    EXPECT_EQ(TabNames(Tab()), (std::vector<std::wstring> { L"一", L"组", L"四" }));
    EXPECT_EQ(Tab()->GetActiveTabSheet(), 2);
    EXPECT_EQ(Tab()->GetActiveTabSheet2(), 0);
    EXPECT_EQ(report->activeBlockId, L"B4");
    // The list grows together with the strip, so tab 2 and entry 2 both stand for B4.
    ASSERT_EQ(report->customTabs.size(), 3u);
    EXPECT_EQ(report->customTabs[2][L"BlockID"].asString(), L"B4");
    EXPECT_EQ(report->tabSelectNotify, 1);
}

TEST_F(DCReportBlockLookupsTest, TheStripAsksWhetherANameGroupsBlocks)
{
    report->groupBlocks[L"组"] = { L"X" };
    report->groupBlocks[L"空"] = {};
    struct Case {
        std::wstring name;
        int flag;
    };
    for (const Case& c : { Case { L"组", 1 }, Case { L"空", 5 }, Case { L"无", 5 } }) {
        // 5 is neither yes nor no. The report writes 1 for a group that has blocks and leaves the
        // value alone for an empty group or an unknown name, so the asker has to set its default
        // first.
        int flag = 5;
        // The message carries two borrowed pointers, the name and the place for the answer; both
        // stay valid because the call returns before the round ends.
        report->OnTabStripMessage(CCustomTab::CTN_HASSUBTAB, reinterpret_cast<WPARAM>(c.name.c_str()),
                                  reinterpret_cast<LPARAM>(&flag));
        EXPECT_EQ(flag, c.flag) << c.name;
    }
    // Null records are ignored.
    report->OnTabStripMessage(CCustomTab::CTN_HASSUBTAB, 0, 0);
}

TEST_F(DCReportBlockLookupsTest, DeletedCustomBlocksLoseTheirTabsAndTheFirstTabIsShownAgain)
{
    MakeBlock(L"CUSTOM_BLOCK_ID_3", L"我的自选", { 1 }, L"自定义板块");
    MakeBlock(L"SYSBLK_X", L"系统", { 2, 3, 4 });
    MakeBlock(L"CUSTOM_BLOCK_7", L"七", { 7 }, L"自定义板块");
    for (const auto* id : { L"CUSTOM_BLOCK_ID_3", L"SYSBLK_X", L"CUSTOM_BLOCK_7" }) report->OpenMarketTab(id, L"");
    // The last tab is active, so the block removed next is the one being shown.
    ASSERT_TRUE(report->SwitchToBlock(L"CUSTOM_BLOCK_7", ReportNoStock));
    // The block goes first and the report is told afterwards, so it has to find out by itself
    // which of its tabs lost their block.
    columns.quotes.service->RemoveBlock(L"CUSTOM_BLOCK_7");
    report->OnCustomBlocksChanged(0);
    EXPECT_EQ(MarketIds(), (std::vector<std::wstring> { L"CUSTOM_BLOCK_ID_3", L"SYSBLK_X" }));
    EXPECT_EQ(TabNames(Tab()), (std::vector<std::wstring> { L"我的自选", L"系统" }));
    // With its own block gone, the report falls back to the first remaining tab.
    EXPECT_EQ(report->activeBlockId, L"CUSTOM_BLOCK_ID_3");
    EXPECT_EQ(report->activeMarketTab, 0);

    // A renamed custom block retitles its tab; the report showing another block keeps its rows.
    ASSERT_TRUE(report->SwitchToBlock(L"SYSBLK_X", Stock(3)));
    ASSERT_EQ(ActiveRowCode(), Code(3));
    // The id stays the same and only the name changes, which is why the tab is found again and
    // gets a new title.
    columns.quotes.service->FindBlock(L"CUSTOM_BLOCK_ID_3")->SetName(L"自选新名");
    report->OnCustomBlocksChanged(0);
    EXPECT_EQ(TabNames(Tab()), (std::vector<std::wstring> { L"自选新名", L"系统" }));
    EXPECT_EQ(report->activeBlockId, L"SYSBLK_X");
    EXPECT_EQ(ActiveRowCode(), Code(3));
    EXPECT_EQ(report->activeMarketTab, 1);
}

TEST_F(DCReportBlockLookupsTest, CustomEntriesOfOtherSheetTypesTakeTheNewNames)
{
    MakeBlock(L"CUSTOM_BLOCK_1", L"新一", { 1, 2 }, L"自定义板块");
    MakeBlock(L"SYSBLK_X", L"系统新", { 3 });
    report->sheetType = 2;
    Tab()->SetSheetType(2);
    // The names differ from the blocks' own on purpose, so each one that is taken over can be
    // seen.
    report->customTabs =
        Entries({ Entry(L"CUSTOM_BLOCK_1", L"旧一"), Entry(L"SYSBLK_X", L"系统旧"), Entry(L"CUSTOM_BLOCK_GONE", L"旧名") });
    // The tabs are added in the order of the entries, so tab and entry numbers agree.
    for (const auto* name : { L"旧一", L"系统旧", L"旧名" }) report->grid->TabCtrlAddTabSheet(name, name);
    report->OnCustomBlocksChanged(0);
    // Only custom entries change, and a block that is gone keeps its old name.
    EXPECT_EQ(TabNames(Tab()), (std::vector<std::wstring> { L"新一", L"系统旧", L"旧名" }));
    EXPECT_EQ(report->customTabs[0][L"BlockName"].asString(), L"新一");
    EXPECT_EQ(report->customTabs[2][L"BlockName"].asString(), L"旧名");

    // The shown custom block is opened again with its new content.
    report->LocateStock(ReportNoStock, L"CUSTOM_BLOCK_1");
    ASSERT_EQ(report->rows.size(), 2u);
    // The block now has three instruments where the report loaded two; the row count shows that
    // the change made it read the block again.
    columns.quotes.service->FindBlock(L"CUSTOM_BLOCK_1")->SetStocks({ Stock(1), Stock(2), Stock(9) });
    report->OnCustomBlocksChanged(1);
    EXPECT_EQ(report->rows.size(), 3u);

    // A list of the wrong shape: no tabs change and nothing breaks.
    report->customTabs = Json::Value(L"坏");
    report->OnCustomBlocksChanged(0);
    EXPECT_EQ(Tab()->GetTabSheetCount(), 3);
}

TEST_F(DCReportBlockLookupsTest, ChangeBlockOpensTheBlockSortsAndRecordsIt)
{
    MakeBlock(L"SYSBLK_SHFE_ALL", L"上期所", { 1, 2, 3 });
    MakeBlock(L"SYSBLK_OTHER", L"其他", { 4 });
    const auto unit = window->GetPersistentDataUnit(0);
    ASSERT_TRUE(unit);
    // Unlock belongs to a lock that succeeded, so it is inside the condition. Three of the keys
    // must be gone after the switch; Other must survive it.
    if (Json::Value* data = unit->Lock()) {
        (*data)[L"ActiveStock"] = L"1:C101";
        (*data)[L"ActiveBlockIDMain"] = L"M";
        (*data)[L"ActiveBlockNameMain"] = L"N";
        (*data)[L"Other"] = 1;
        unit->Unlock();
    }
    // Created before the switch, so that the message sent during it is recorded.
    platform::headless::MessageRecorder recorder;
    Json::Value params(Json::objectValue);
    params[L"Function"] = L"ChangeBlock";
    params[L"BlockID"] = L"SYSBLK_SHFE_ALL";
    // This flag makes the direction and the column count; without it both are ignored, as the
    // second call shows.
    params[L"Sort"] = true;
    params[L"SortDirection"] = 1;
    params[L"SortCol"] = 21;
    report->ChangeBlock(params);
    EXPECT_EQ(report->activeBlockId, L"SYSBLK_SHFE_ALL");
    EXPECT_EQ(MarketIds(), (std::vector<std::wstring> { L"SYSBLK_SHFE_ALL" }));
    EXPECT_EQ(report->sortColumnId, 21);
    EXPECT_EQ(report->sortUp, 1);
    if (Json::Value* data = unit->Lock()) {
        EXPECT_EQ((*data)[L"ActiveBlock"].asString(), L"SYSBLK_SHFE_ALL");
        EXPECT_FALSE(data->isMember(L"ActiveStock"));
        EXPECT_FALSE(data->isMember(L"ActiveBlockIDMain"));
        EXPECT_FALSE(data->isMember(L"ActiveBlockNameMain"));
        EXPECT_TRUE(data->isMember(L"Other"));
        unit->Unlock();
    }
    // Posted messages are delivered only when pumped, so this comes before the recorder is read.
    platform::headless::PumpUntilIdle();
    const auto delivered = recorder.MessagesFor({ desktop->GetSafeHwnd() });
    // Looks only for the presence of the message, as the desktop window may receive others too.
    EXPECT_NE(std::find(delivered.begin(), delivered.end(), zrfunc::ReportActivateMsg), delivered.end());

    // Without "Sort" the sort stays.
    params.removeMember(L"Sort");
    params[L"BlockID"] = L"SYSBLK_OTHER";
    params[L"SortCol"] = 5;
    // SortCol is now 5 and SortDirection is still in the parameters, yet column 21 stays: the
    // block changes and the sort does not.
    report->ChangeBlockFromParams(params);
    EXPECT_EQ(report->activeBlockId, L"SYSBLK_OTHER");
    EXPECT_EQ(report->sortColumnId, 21);
    EXPECT_EQ(report->sortUp, 1);
}

}  // namespace dcreportblocklookupstest
