// The report's block tabs over the real quote data of the process and the real grid and tab
// strip: tabs of the three sheet types added, selected, moved and closed, sub-tabs and group
// menus, and the tab of a block or an instrument found.
#include "support/RecordingServices.h"
#include "controls/CustomGrid.h"
#include "controls/CustomTab.h"
#include "frame/pages/DlgDesktop.h"
#include "platform/winmenu.h"
#include "report/DCReport.h"
#include "shell/QuoteOptions.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/Block.h"
#include "subscribe/QuoteSubscribeSvc.h"
#include "support/ColumnStage.h"
#include "support/ZRFuncStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace dcreporttabstest {

using zrfunc::CDCReport;
using zrfunctest::Handle;
namespace hl = platform::headless;

const Veko::STKPTR NoStock(-1, L"", -1, -1);

class DCReportTabsTest : public testing::Test {
protected:
    DCReportTabsTest()
    {
        frame.CreateEx(0, AfxDefaultWndClass(), L"frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 640, 520, HWND(),
                       HMENU());
        CDCReport::ResetMarketGroupsForTesting();
        columns.quotes.AddMarket(1, L"m1");
        for (int i = 0; i < 20; ++i) columns.quotes.AddInstrument(1, Code(i), Veko::DynItemData {});
        columns.stage.registry->RegisterAPI(activities);
        columns.stage.registry->RegisterAPI(uiFrame);
        columns.stage.registry->RegisterAPI(subscriptions);
        columns.stage.registry->RegisterAPI(behaviour);
        window->SetType(L"ReportChart");
        window->Attach();
        window->SetPersistentDataID(SaveJsonDataUnit(Json::Value(Json::objectValue)));
        desktop = std::make_unique<CDlgDesktop>();
        EXPECT_TRUE(desktop->CreateAsChild(&frame));
        desktop->MoveWindow(0, 0, 620, 500);
        zrfunc::LastTabType = 1;  // the option's default
        report = std::make_unique<CDCReport>(Handle<Veko::Interface::ContentWindowI>(window.get()), desktop->GetSafeHwnd(), true);
        report->Create();
        report->Move(0, 0, 600, 470);
        // Blocks B0 to B4 hold the instruments 0 to 4, one each.
        for (int i = 0; i < 5; ++i) MakeBlock(L"B" + std::to_wstring(i), L"板块" + std::to_wstring(i), { i });
        hl::PumpUntilIdle();
        platform::ClearMenuChoices();
    }
    ~DCReportTabsTest() override
    {
        platform::ClearMenuChoices();
        report->Teardown();
        report.reset();
        zrfunc::LastTabType = 0;
        window->Detach();
        desktop.reset();
        columns.stage.registry->UnregisterAPI(behaviour);
        columns.stage.registry->UnregisterAPI(subscriptions);
        columns.stage.registry->UnregisterAPI(uiFrame);
        columns.stage.registry->UnregisterAPI(activities);
        CDCReport::ResetMarketGroupsForTesting();
        frame.DestroyWindow();
        hl::PumpUntilIdle();
    }

    static std::wstring Code(int i) { return L"C" + std::to_wstring(100 + i); }

    Handle<Veko::Block> MakeBlock(const std::wstring& id, const std::wstring& name, const std::vector<int>& indexes)
    {
        std::vector<Veko::STKPTR> stocks;
        for (const int i : indexes) stocks.emplace_back(1, Code(i));
        auto block = columns.quotes.service->GetOrCreateBlock(id);
        block->SetName(name);
        block->SetStocks(stocks);
        return block;
    }
    CCustomTab* Tab() { return report->grid->GetTab(); }
    std::vector<std::wstring> TabNames()
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < Tab()->GetTabSheetCount(); ++i) {
            std::wstring name;
            Tab()->GetTabSheetName(i, name);
            names.push_back(name);
        }
        return names;
    }
    std::vector<std::wstring> SubTabNames()
    {
        std::vector<std::wstring> names;
        for (const auto& sheet : Tab()->m_SubTabSheets) names.push_back(sheet.name);
        return names;
    }
    std::vector<std::wstring> MarketIds()
    {
        std::vector<std::wstring> ids;
        for (const auto& block : report->marketBlocks) ids.push_back(block->GetIdentity());
        return ids;
    }
    std::wstring ActiveBlockIdentity()
    {
        const auto block = report->GetActiveBlock();
        return block ? block->GetIdentity() : L"(none)";
    }
    // Five type-1 tabs B0 to B4, the given one active.
    void OpenFiveMarketTabs(int active)
    {
        report->ClearTabs();
        for (int i = 0; i < 5; ++i) report->OpenMarketTab(L"B" + std::to_wstring(i), L"");
        ASSERT_TRUE(report->LocateStock(NoStock, L"B" + std::to_wstring(active)));
    }
    void UseSheetType(int type)
    {
        report->ClearTabs();
        report->sheetType = type;
        Tab()->SetSheetType(type);
    }
    // Custom tabs of sheet types 2 and 3 as the saved state builds them.
    void SetCustomTabs(const std::vector<std::pair<std::wstring, std::wstring>>& tabs)
    {
        report->customTabs = Json::Value(Json::arrayValue);
        for (const auto& [id, name] : tabs) {
            Json::Value entry(Json::objectValue);
            entry[L"BlockID"] = id;
            entry[L"BlockName"] = name;
            report->customTabs.append(entry);
            report->grid->TabCtrlAddTabSheet(name, id);
        }
    }
    // The market group "国内期货": the all-block, a second block and one the quote data lacks.
    void MakeGroup()
    {
        MakeBlock(L"ALL_CN", L"国内全部", { 0, 1, 2 });
        MakeBlock(L"CFFEX", L"中金", { 7, 8 });
        report->groupBlocks[L"国内期货"] = { L"ALL_CN", L"GONE", L"CFFEX" };
    }
    // A notification of the tab strip as the grid receives it.
    void SendTabNotify(UINT code, std::int32_t first, std::int32_t second)
    {
        CCustomTab::NMSheetMoved record {};
        record.hdr.hwndFrom = Tab()->GetSafeHwnd();
        record.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(Tab()->GetSafeHwnd()));
        record.hdr.code = code;
        record.source = first;
        record.drop = second;
        ::SendMessageW(report->grid->GetSafeHwnd(), WM_NOTIFY, record.hdr.idFrom, reinterpret_cast<LPARAM>(&record));
    }
    POINT SheetCentre(int index)
    {
        const RECT box = Tab()->GetTabSheetRect(index);
        return POINT { (box.left + box.right) / 2, (box.top + box.bottom) / 2 };
    }

    zrfunctest::ColumnStage columns;
    CWnd frame;
    std::unique_ptr<CDlgDesktop> desktop;
    Handle<frametest::RecordingActivityMgr> activities { new frametest::RecordingActivityMgr };
    Handle<frametest::FakeUIFrame> uiFrame { new frametest::FakeUIFrame };
    Handle<Veko::QuoteSubscribeSvc> subscriptions { new Veko::QuoteSubscribeSvc };
    Handle<frametest::RecordingUserBehavior> behaviour { new frametest::RecordingUserBehavior };
    Handle<zrfunctest::RecordingContentWindow> window { new zrfunctest::RecordingContentWindow };
    std::unique_ptr<CDCReport> report;
};

TEST_F(DCReportTabsTest, MarketTabsAreAddedOnceAndLocatedByBlock)
{
    ASSERT_EQ(report->sheetType, 1);
    // The grid made its tab strip window.
    ASSERT_TRUE(Tab() && ::IsWindow(Tab()->GetSafeHwnd()));
    EXPECT_EQ(report->OpenMarketTab(L"B1", L""), L"B1");
    EXPECT_EQ(report->OpenMarketTab(L"B0", L"别名"), L"B0");
    EXPECT_EQ(report->OpenMarketTab(L"B1", L""), L"B1");
    EXPECT_EQ(report->OpenMarketTab(L"NO_SUCH", L""), L"NO_SUCH");
    EXPECT_EQ(MarketIds(), (std::vector<std::wstring> { L"B1", L"B0" }));
    // Type 1 titles a tab with its block's name, whatever name is given.
    EXPECT_EQ(TabNames(), (std::vector<std::wstring> { L"板块1", L"板块0" }));
    // Opening activates nothing.
    EXPECT_EQ(report->activeMarketTab, -1);

    EXPECT_TRUE(report->LocateStock(NoStock, L"B0"));
    EXPECT_EQ(report->activeMarketTab, 1);
    EXPECT_EQ(Tab()->GetActiveTabSheet(), 1);
    EXPECT_EQ(report->activeBlockId, L"B0");
    EXPECT_EQ(ActiveBlockIdentity(), L"B0");
    ASSERT_EQ(report->rows.size(), 1u);
    EXPECT_EQ(report->rows[0].key.VKCode, Code(0));
    // The selection notification was recorded, and the sheet type as property 256.
    EXPECT_EQ(report->lastTabClick[0], 1);
    EXPECT_EQ(report->lastTabClick[1], 1);
    EXPECT_EQ(behaviour->properties[256], L"1");
    EXPECT_EQ(report->tabSelectNotify, 1);

    // An unknown block falls back to the first tab; an empty id changes nothing.
    EXPECT_FALSE(report->LocateStock(NoStock, L"NO_SUCH"));
    EXPECT_EQ(report->activeBlockId, L"B1");
    EXPECT_FALSE(report->LocateStock(NoStock, L""));
    EXPECT_EQ(report->activeMarketTab, 0);
    report->ClearTabs();
    EXPECT_FALSE(report->LocateStock(NoStock, L"B1"));
}

TEST_F(DCReportTabsTest, ClosingMarketTabsKeepsAnActiveNeighbour)
{
    struct Case {
        int active;
        int closed;
        int nowActive;
        const wchar_t* shown;
    };
    const Case cases[] = {
        { 2, 2, 2, L"B3" },  // the closed tab's right neighbour takes its place
        { 4, 4, 3, L"B3" },  // the last one: its left neighbour
        { 3, 0, 2, L"B3" },  // left of the active one: the same block stays active
        { 1, 3, 1, L"B1" },  // right of it: nothing else changes
    };
    for (const auto& c : cases) {
        OpenFiveMarketTabs(c.active);
        report->menuTab = c.closed == c.active ? -1 : c.closed;
        report->CloseActiveTab();
        EXPECT_EQ(report->activeMarketTab, c.nowActive) << c.closed;
        EXPECT_EQ(Tab()->GetActiveTabSheet(), c.nowActive) << c.closed;
        EXPECT_EQ(report->activeBlockId, c.shown) << c.closed;
        EXPECT_EQ(ActiveBlockIdentity(), c.shown) << c.closed;
        EXPECT_EQ(report->marketBlocks.size(), 4u);
        EXPECT_EQ(Tab()->GetTabSheetCount(), 4);
        EXPECT_EQ(report->menuTab, -1);
    }

    // Outside the tabs nothing changes; the last tab closed leaves none active.
    OpenFiveMarketTabs(0);
    report->CloseMarketTab(-1);
    report->CloseMarketTab(5);
    EXPECT_EQ(report->marketBlocks.size(), 5u);
    for (int i = 0; i < 5; ++i) report->CloseMarketTab(0);
    EXPECT_TRUE(report->marketBlocks.empty());
    EXPECT_EQ(report->activeMarketTab, -1);
    EXPECT_EQ(Tab()->GetTabSheetCount(), 0);
    EXPECT_EQ(ActiveBlockIdentity(), L"(none)");
}

TEST_F(DCReportTabsTest, MovingAMarketTabReordersTheBlocksAndTheActiveOneFollows)
{
    OpenFiveMarketTabs(1);
    const std::vector<std::wstring> start { L"B0", L"B1", L"B2", L"B3", L"B4" };
    // Onto its own right neighbour's position, itself, or outside: nothing.
    for (const auto& [from, to] : { std::pair { 1, 2 }, { 1, 1 }, { -1, 2 }, { 5, 0 }, { 0, 6 } }) {
        SendTabNotify(CCustomTab::CTN_SHEETMOVED, from, to);
        EXPECT_EQ(MarketIds(), start) << from << " " << to;
    }
    // The grid relays the tab strip's move (3014).
    SendTabNotify(CCustomTab::CTN_SHEETMOVED, 0, 3);
    EXPECT_EQ(MarketIds(), (std::vector<std::wstring> { L"B1", L"B2", L"B0", L"B3", L"B4" }));
    EXPECT_EQ(ActiveBlockIdentity(), L"B1");
    report->OnTabMoved(3, 0);
    EXPECT_EQ(MarketIds(), (std::vector<std::wstring> { L"B3", L"B1", L"B2", L"B0", L"B4" }));
    report->OnTabMoved(0, 5);
    EXPECT_EQ(MarketIds(), (std::vector<std::wstring> { L"B1", L"B2", L"B0", L"B4", L"B3" }));
    EXPECT_EQ(ActiveBlockIdentity(), L"B1");
    // Only the first sheet type keeps blocks per tab.
    report->sheetType = 2;
    report->OnTabMoved(0, 3);
    EXPECT_EQ(MarketIds(), (std::vector<std::wstring> { L"B1", L"B2", L"B0", L"B4", L"B3" }));
}

TEST_F(DCReportTabsTest, ClickingATabShowsItsBlockAndResetsTheSortOnceAStateIsApplied)
{
    OpenFiveMarketTabs(0);
    hl::PumpUntilIdle();
    report->stateApplied = 1;
    report->sortColumnId = 7;
    report->sortUp = 1;
    const POINT centre = SheetCentre(3);
    hl::Click(centre.x, centre.y);
    hl::PumpUntilIdle();
    EXPECT_EQ(report->activeMarketTab, 3);
    EXPECT_EQ(report->activeBlockId, L"B3");
    EXPECT_EQ(report->lastTabClick[0], 3);
    EXPECT_EQ(report->sortColumnId, 0);
    EXPECT_EQ(report->sortUp, 0);

    // A sheet type outside 1 to 3 selects nothing.
    report->SelectTab(1, 0, 0);
    report->SelectTab(1, 4, 0);
    EXPECT_EQ(report->activeMarketTab, 3);
    EXPECT_EQ(report->activeBlockId, L"B3");
}

TEST_F(DCReportTabsTest, ARightClickMarksTheTabAndAsksThePageToActivateTheReport)
{
    OpenFiveMarketTabs(0);
    hl::PumpUntilIdle();
    const POINT centre = SheetCentre(2);
    hl::MessageRecorder recorder;
    hl::Click(centre.x, centre.y, 1);
    hl::PumpUntilIdle();
    EXPECT_EQ(report->tabMenuPending, 1);
    EXPECT_EQ(report->menuTab, 2);
    const auto delivered = recorder.MessagesFor({ desktop->GetSafeHwnd() });
    EXPECT_NE(std::find(delivered.begin(), delivered.end(), zrfunc::ReportActivateMsg), delivered.end());
    // Only marked: the active tab stays.
    EXPECT_EQ(report->activeMarketTab, 0);
    // The menu's close entry then takes the clicked tab, not the active one.
    report->CloseActiveTab();
    EXPECT_EQ(MarketIds(), (std::vector<std::wstring> { L"B0", L"B1", L"B3", L"B4" }));
    EXPECT_EQ(report->activeBlockId, L"B0");

    // The add button opens the block classification pop-up; dismissed, it changes nothing.
    platform::ScriptMenuChoices({ platform::MenuDismissed });
    SendTabNotify(CCustomTab::CTN_ADDSHEET, 10, 10);
    EXPECT_EQ(platform::ShownMenus().size(), 1u);
    EXPECT_EQ(MarketIds(), (std::vector<std::wstring> { L"B0", L"B1", L"B3", L"B4" }));
    EXPECT_EQ(report->activeBlockId, L"B0");
}

TEST_F(DCReportTabsTest, AddingABlockOpensTheAnsweredBlockAsATab)
{
    Handle<frametest::RecordingInstructSvc> instructions { new frametest::RecordingInstructSvc };
    // Without the instruction service nothing happens.
    report->AddBlockTab();
    EXPECT_TRUE(report->marketBlocks.empty());
    columns.stage.registry->RegisterAPI(instructions);

    report->AddBlockTab();  // "AddBlock" answers null
    ASSERT_EQ(instructions->Named(L"AddBlock").size(), 1u);
    EXPECT_TRUE(instructions->Named(L"AddBlock")[0].params.empty());
    EXPECT_TRUE(report->marketBlocks.empty());
    instructions->answers[L"AddBlock"] = Json::Value(Json::objectValue);
    instructions->answers[L"AddBlock"][L"BlockID"] = L"NO_SUCH";
    report->AddBlockTab();
    EXPECT_TRUE(report->marketBlocks.empty());
    EXPECT_EQ(Tab()->GetTabSheetCount(), 0);

    report->OpenMarketTab(L"B0", L"");
    report->LocateStock(NoStock, L"B0");
    instructions->answers[L"AddBlock"][L"BlockID"] = L"B2";
    instructions->answers[L"AddBlock"][L"BlockName"] = L"新板块";
    report->AddBlockTab();
    EXPECT_EQ(MarketIds(), (std::vector<std::wstring> { L"B0", L"B2" }));
    EXPECT_EQ(TabNames(), (std::vector<std::wstring> { L"板块0", L"板块2" }));
    EXPECT_EQ(report->activeMarketTab, 1);
    EXPECT_EQ(report->activeBlockId, L"B2");

    // Types 2 and 3 make a custom tab, named after the block, and show it.
    for (const int type : { 2, 3 }) {
        UseSheetType(type);
        report->customTabs = Json::Value();
        SetCustomTabs({ { L"B0", L"板块0" } });
        report->AddBlockTab();
        ASSERT_EQ(report->customTabs.size(), 2u) << type;
        EXPECT_EQ(report->customTabs[1][L"BlockID"].asString(), L"B2");
        EXPECT_EQ(report->customTabs[1][L"BlockName"].asString(), L"板块2");
        EXPECT_EQ(TabNames(), (std::vector<std::wstring> { L"板块0", L"板块2" }));
        EXPECT_EQ(Tab()->GetActiveTabSheet(), 1);
        EXPECT_EQ(report->activeBlockId, L"B2") << type;
        EXPECT_EQ(ActiveBlockIdentity(), L"B2") << type;
        EXPECT_EQ(report->activeBlockIdMain, L"B2");
        // Again: the tab is there already and is only activated.
        report->LocateStock(NoStock, L"B0");
        report->AddBlockTab();
        EXPECT_EQ(report->customTabs.size(), 2u);
        EXPECT_EQ(report->activeBlockId, L"B2");
    }
    columns.stage.registry->UnregisterAPI(instructions);
}

TEST_F(DCReportTabsTest, CustomTabsAreFoundByIdOrByTheirGroupAndClosedWithARefill)
{
    MakeGroup();
    UseSheetType(2);
    SetCustomTabs({ { L"", L"国内期货" }, { L"B1", L"板块1" } });
    // Found by its group: activated only when asked.
    report->activeMarketTab = 1;
    EXPECT_EQ(report->OpenCustomTab(L"CFFEX", false, false), L"CFFEX");
    EXPECT_EQ(report->customTabs.size(), 2u);
    EXPECT_EQ(report->OpenCustomTab(L"CFFEX", false, true), L"CFFEX");
    EXPECT_EQ(report->customTabs.size(), 2u);
    EXPECT_EQ(Tab()->GetActiveTabSheet(), 0);
    // Exact: the group does not count, so the block gets a tab of its own.
    EXPECT_EQ(report->OpenCustomTab(L"CFFEX", true, true), L"CFFEX");
    ASSERT_EQ(report->customTabs.size(), 3u);
    EXPECT_EQ(TabNames(), (std::vector<std::wstring> { L"国内期货", L"板块1", L"中金" }));
    EXPECT_EQ(report->activeBlockId, L"CFFEX");
    // An unknown block is returned unchanged and gets no tab.
    EXPECT_EQ(report->OpenCustomTab(L"NO_SUCH", true, true), L"NO_SUCH");
    EXPECT_EQ(report->customTabs.size(), 3u);

    // Closing the active last tab refills the strip and activates the new last one.
    report->CloseCustomTab(2);
    EXPECT_EQ(TabNames(), (std::vector<std::wstring> { L"国内期货", L"板块1" }));
    EXPECT_EQ(report->customTabs.size(), 2u);
    EXPECT_EQ(Tab()->GetActiveTabSheet(), 1);
    EXPECT_EQ(report->activeBlockId, L"B1");
    report->CloseCustomTab(7);
    report->CloseCustomTab(-1);
    EXPECT_EQ(report->customTabs.size(), 2u);
    report->menuTab = 1;
    report->CloseActiveTab();
    EXPECT_EQ(TabNames(), (std::vector<std::wstring> { L"国内期货" }));
}

TEST_F(DCReportTabsTest, TheGroupMenuListsTheKnownBlocksAndRemembersTheChoice)
{
    MakeGroup();
    UseSheetType(2);
    SetCustomTabs({ { L"", L"国内期货" }, { L"B1", L"板块1" } });
    report->activeBlockId = L"CFFEX";
    // The drop-down mark of the tab (third value 1) opens the menu.
    platform::ScriptMenuChoices({ 1 });
    report->OnTabSelected(0, 2, 1);
    auto menus = platform::ShownMenus();
    ASSERT_EQ(menus.size(), 1u);
    ASSERT_EQ(menus[0].items.size(), 2u);
    EXPECT_EQ(menus[0].items[0].text, L"所有品种");
    EXPECT_EQ(menus[0].items[1].text, L"中金");
    EXPECT_EQ(menus[0].items[0].state & MFS_CHECKED, 0u);
    EXPECT_NE(menus[0].items[1].state & MFS_CHECKED, 0u);
    EXPECT_EQ(report->activeSubIndex, 0);
    EXPECT_EQ(report->groupSubIndex[L"国内期货"].asInt(), 0);
    EXPECT_EQ(report->activeBlockId, L"ALL_CN");
    EXPECT_EQ(report->activeBlockIdMain, L"ALL_CN");
    EXPECT_EQ(report->activeBlockNameMain, L"国内期货");
    EXPECT_EQ(ActiveBlockIdentity(), L"ALL_CN");
    EXPECT_EQ(report->rows.size(), 3u);

    platform::ClearMenuChoices();
    platform::ScriptMenuChoices({ 2 });
    report->OnTabSelected(0, 2, 1);
    EXPECT_EQ(report->activeSubIndex, 1);
    EXPECT_EQ(report->groupSubIndex[L"国内期货"].asInt(), 1);
    EXPECT_EQ(ActiveBlockIdentity(), L"CFFEX");
    // A cancelled menu changes nothing.
    platform::ClearMenuChoices();
    platform::ScriptMenuChoices({ platform::MenuDismissed });
    report->OnTabSelected(0, 2, 1);
    EXPECT_EQ(report->activeSubIndex, 1);
    EXPECT_EQ(report->activeBlockId, L"CFFEX");

    // Another tab and back: the tab itself shows the block last chosen in the group.
    report->OnTabSelected(1, 2, 0);
    EXPECT_EQ(report->activeBlockId, L"B1");
    EXPECT_EQ(ActiveBlockIdentity(), L"B1");
    report->OnTabSelected(0, 2, 0);
    EXPECT_EQ(report->activeSubIndex, 1);
    EXPECT_EQ(report->activeBlockId, L"CFFEX");
    EXPECT_EQ(ActiveBlockIdentity(), L"CFFEX");
}

TEST_F(DCReportTabsTest, SubTabsComeFromTheMarketGroupOrTheBlocksChildren)
{
    MakeGroup();
    MakeBlock(L"K1", L"子一", { 10 });
    MakeBlock(L"K2", L"子二", { 11, 12 });
    MakeBlock(L"PARENT", L"父块", { 10, 11, 12 })->SetChildBlockIds({ L"K1", L"NOPE", L"K2" });
    UseSheetType(3);
    SetCustomTabs({ { L"", L"国内期货" }, { L"PARENT", L"父块" } });

    report->LocateStock(NoStock, L"ALL_CN");
    EXPECT_EQ(Tab()->GetActiveTabSheet(), 0);
    EXPECT_EQ(SubTabNames(), (std::vector<std::wstring> { L"所有品种", L"中金" }));
    EXPECT_EQ(report->activeBlockId, L"ALL_CN");
    EXPECT_EQ(ActiveBlockIdentity(), L"ALL_CN");

    report->LocateStock(NoStock, L"PARENT");
    EXPECT_EQ(SubTabNames(), (std::vector<std::wstring> { L"子一", L"子二" }));
    EXPECT_EQ(report->activeBlockId, L"K1");
    EXPECT_EQ(ActiveBlockIdentity(), L"K1");
    EXPECT_EQ(report->activeBlockIdMain, L"PARENT");
    // The children became a group of their own.
    EXPECT_EQ(report->groupBlocks[L"父块"], (std::vector<std::wstring> { L"K1", L"K2" }));
    EXPECT_EQ(report->groupTitles[L"父块"], (std::vector<std::wstring> { L"子一", L"子二" }));
    EXPECT_EQ(report->blockGroup[L"K2"], L"父块");

    // The tab strip reports a chosen sub-tab as tab -1.
    Tab()->SetActiveTabSheet2(1);
    EXPECT_EQ(report->activeBlockId, L"K2");
    EXPECT_EQ(ActiveBlockIdentity(), L"K2");
    EXPECT_EQ(report->activeMarketTab, 1);
    // A sub index outside the sub-blocks shows nothing new.
    report->BuildSubTabs(-1, 5, L"");
    EXPECT_EQ(report->activeBlockId, L"K2");

    // Built again later, the group's titles are its blocks' names.
    report->BuildSubTabs(1, 0, L"");
    EXPECT_EQ(SubTabNames(), (std::vector<std::wstring> { L"子一", L"子二" }));
    EXPECT_EQ(report->activeBlockId, L"K1");
}

TEST_F(DCReportTabsTest, AnInstrumentIsLocatedInTheGroupBlockThatHoldsIt)
{
    MakeGroup();
    for (const int type : { 2, 3 }) {
        UseSheetType(type);
        SetCustomTabs({ { L"B1", L"板块1" }, { L"", L"国内期货" } });
        report->LocateStock(NoStock, L"B1");
        ASSERT_EQ(report->activeBlockId, L"B1") << type;

        // Instrument 8 is held by the group's second known block.
        EXPECT_TRUE(report->LocateStock(Veko::STKPTR(1, Code(8)), L"CFFEX")) << type;
        EXPECT_EQ(Tab()->GetActiveTabSheet(), 1) << type;
        EXPECT_EQ(report->activeBlockId, L"CFFEX") << type;
        EXPECT_EQ(ActiveBlockIdentity(), L"CFFEX") << type;
        if (type == 3) {
            EXPECT_EQ(Tab()->GetActiveTabSheet2(), 1);
        }

        // A block that lacks the instrument, or one no tab shows, is not located.
        report->LocateStock(NoStock, L"B1");
        EXPECT_FALSE(report->LocateStock(Veko::STKPTR(1, Code(9)), L"CFFEX")) << type;
        EXPECT_FALSE(report->LocateStock(Veko::STKPTR(1, Code(1)), L"B4")) << type;
        EXPECT_TRUE(report->LocateStock(Veko::STKPTR(1, Code(1)), L"B1")) << type;
        EXPECT_FALSE(report->LocateStock(Veko::STKPTR(1, Code(2)), L"B1")) << type;
        EXPECT_EQ(report->activeBlockId, L"B1") << type;
        report->groupSubIndex = Json::Value();
    }
}

TEST_F(DCReportTabsTest, CustomTabsOfTheWrongShapeChangeNothing)
{
    UseSheetType(2);
    // An object's members count as the tabs.
    report->customTabs = Json::Value(Json::objectValue);
    report->customTabs[L"0"][L"BlockID"] = L"B3";
    report->customTabs[L"0"][L"BlockName"] = L"板块3";
    report->grid->TabCtrlAddTabSheet(L"板块3", L"B3");
    EXPECT_TRUE(report->LocateStock(NoStock, L"B3"));
    EXPECT_EQ(report->activeBlockId, L"B3");
    EXPECT_EQ(ActiveBlockIdentity(), L"B3");

    for (const Json::Value& shape : { Json::Value(L"B1"), Json::Value(3) }) {
        report->customTabs = shape;
        EXPECT_EQ(report->OpenCustomTab(L"B1", true, true), L"B1");
        EXPECT_FALSE(report->LocateStock(NoStock, L"B1"));
        report->CloseCustomTab(0);
        report->SelectTab(0, 2, 0);
        EXPECT_EQ(report->customTabs, shape);
        EXPECT_EQ(TabNames(), (std::vector<std::wstring> { L"板块3" }));
        EXPECT_EQ(ActiveBlockIdentity(), L"B3");
    }
}

TEST_F(DCReportTabsTest, TabsOutsideTheStripChangeNothing)
{
    OpenFiveMarketTabs(2);
    for (const int tab : { -1, 5, 40 }) report->SelectTab(tab, 1, 0);
    EXPECT_EQ(report->activeMarketTab, 2);
    EXPECT_EQ(report->activeBlockId, L"B2");

    MakeGroup();
    MakeBlock(L"PARENT", L"父块", { 3 })->SetChildBlockIds({ L"B4" });
    for (const int type : { 2, 3 }) {
        UseSheetType(type);
        SetCustomTabs({ { L"B1", L"板块1" }, { L"", L"国内期货" } });
        report->LocateStock(NoStock, L"B1");
        const auto groups = report->groupBlocks;
        const auto subBlocks = report->subBlocks;
        report->SelectTab(2, type, 0);
        report->SelectTab(-1, 2, 0);
        report->BuildSubTabs(2, 0, L"PARENT");
        report->ShowGroupMenu(2);
        report->ShowGroupMenu(-1);
        EXPECT_TRUE(platform::ShownMenus().empty()) << type;
        EXPECT_EQ(report->groupBlocks, groups) << type;
        EXPECT_EQ(report->subBlocks, subBlocks) << type;
        EXPECT_EQ(report->activeMarketTab, 0) << type;
        EXPECT_EQ(report->activeBlockId, L"B1") << type;
    }
}

TEST_F(DCReportTabsTest, ClearingTabsEmptiesTheGridAndTheTabBlocks)
{
    OpenFiveMarketTabs(2);
    report->groupTitles[L"父块"] = { L"子一" };
    ASSERT_GT(report->grid->GetRows(), 0);
    report->ClearTabs();
    EXPECT_EQ(Tab()->GetTabSheetCount(), 0);
    EXPECT_EQ(report->grid->GetRows(), 0);
    EXPECT_EQ(report->grid->GetCols(), 0);
    EXPECT_TRUE(report->marketBlocks.empty());
    EXPECT_TRUE(report->groupTitles.empty());
    EXPECT_EQ(report->activeMarketTab, -1);
    EXPECT_EQ(ActiveBlockIdentity(), L"(none)");
}

}  // namespace dcreporttabstest
