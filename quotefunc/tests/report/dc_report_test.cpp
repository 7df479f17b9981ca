// The report's display object over the real quote data of the process: rows built from a
// block, the visible page subscribed, quote updates and the linkage of the active row.
#include <algorithm>

#include "TradeStandIn.h"
#include "controls/CustomGrid.h"
#include "frame/pages/DlgDesktop.h"
#include "sdk/data/JsonDataUnit.h"
#include "dialogs/DlgTipMsg.h"
#include "platform/afx/afxctrls.h"
#include "report/DCReport.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "support/ColumnStage.h"
#include "support/ZRFuncStage.h"
#include "subscribe/QuoteSubscribeSvc.h"
#include "sdk/json/reader.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace dcreporttest {

using zrfunc::CDCReport;
using zrfunctest::Handle;
namespace hl = platform::headless;

// Only Now is filled in. The fixture gives instrument i the value 100 + i, so a price in a row
// tells which instrument it came from, and 0 means that no quote has been copied in.
Veko::DynItemData QuoteAt(int now)
{
    Veko::DynItemData quote {};
    quote.Now = now;
    return quote;
}

class DCReportTest : public testing::Test {
protected:
    // The order matters: quote data and services are registered and the window has its type and
    // saved-state unit before the report is built, and the desktop window exists before its handle
    // is passed as the report's parent.
    DCReportTest()
    {
        frame.CreateEx(0, AfxDefaultWndClass(), L"frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 640, 520, HWND(),
                       HMENU());
        // The market groups are kept outside a single report, so whatever an earlier test in the
        // same process left there is dropped before this report is constructed.
        CDCReport::ResetMarketGroupsForTesting();
        columns.quotes.AddMarket(1, L"m1");
        // Instrument i is market 1, code C(100 + i), price 100 + i: i = 5 gives C105 at 105. The
        // expected values in the tests are worked out from this rule.
        for (int i = 0; i < 40; ++i) columns.quotes.AddInstrument(1, Code(i), QuoteAt(100 + i));
        columns.stage.registry->RegisterAPI(activities);
        columns.stage.registry->RegisterAPI(uiFrame);
        columns.stage.registry->RegisterAPI(subscriptions);
        window->SetType(L"ReportChart");
        window->Attach();
        // The report's state is later read back from this unit, so it starts as an empty JSON
        // object.
        window->SetPersistentDataID(SaveJsonDataUnit(Json::Value(Json::objectValue)));
        desktop = std::make_unique<CDlgDesktop>();
        EXPECT_TRUE(desktop->CreateAsChild(&frame));
        desktop->MoveWindow(0, 0, 620, 500);
        report = std::make_unique<CDCReport>(Handle<Veko::Interface::ContentWindowI>(window.get()), desktop->GetSafeHwnd(), true);
        report->Create();
        report->Move(0, 0, 600, 470);
        // Messages queued while the windows were created and sized are handled here, so they
        // cannot run in the middle of a test.
        hl::PumpUntilIdle();
    }
    // The report goes first, while its window, parent page and services still exist. The services
    // are then unregistered in the reverse order of registration, and the frame is destroyed after
    // the desktop page that is its child.
    ~DCReportTest() override
    {
        report->Teardown();
        report.reset();
        window->Detach();
        desktop.reset();
        columns.stage.registry->UnregisterAPI(subscriptions);
        columns.stage.registry->UnregisterAPI(uiFrame);
        columns.stage.registry->UnregisterAPI(activities);
        // This limit is a global that a test may have raised; it goes back to 0 so the next test
        // starts from the default.
        zrfunc::MaxLinkageGroups = 0;
        CDCReport::ResetMarketGroupsForTesting();
        frame.DestroyWindow();
        hl::PumpUntilIdle();
    }

    static std::wstring Code(int i) { return L"C" + std::to_wstring(100 + i); }

    // A block of the quote data holding the instruments of the given indexes.
    void MakeBlock(const std::wstring& id, const std::vector<int>& indexes)
    {
        std::vector<Veko::STKPTR> stocks;
        for (const int i : indexes) stocks.emplace_back(1, Code(i));
        // The list is stored as given, with its order and its duplicates, and several tests depend
        // on both.
        columns.quotes.service->GetOrCreateBlock(id)->SetStocks(stocks);
    }
    static std::vector<int> Range(int count)
    {
        std::vector<int> indexes(count);
        for (int i = 0; i < count; ++i) indexes[i] = i;
        return indexes;
    }
    // Codes in display order. rowOrder holds, for each shown row, an index into rows, so rows
    // itself may be in another order.
    std::vector<std::wstring> ShownCodes()
    {
        std::vector<std::wstring> codes;
        for (const int index : report->rowOrder) codes.push_back(report->rows[index].key.VKCode);
        return codes;
    }
    // The result is a set: order is lost and an instrument subscribed for two rows appears once.
    // It reads the report's own subscriber, not the subscription service.
    std::set<std::wstring> Subscribed()
    {
        std::set<std::wstring> codes;
        for (const auto& stock : report->GetSubscriber()->GetStocks()) codes.insert(stock.VKCode);
        return codes;
    }
    // Covers the display rows from first up to but not including end, counted from 0. There is no
    // bounds check, so end must not be greater than the number of rows.
    std::set<std::wstring> CodesOfRows(int first, int end)
    {
        std::set<std::wstring> codes;
        for (int i = first; i < end; ++i) codes.insert(report->rows[report->rowOrder[i]].key.VKCode);
        return codes;
    }
    // The quote callback's hand-over of an instrument's text.
    void PushQuote(const std::wstring& text)
    {
        std::int32_t number = 0;
        {
            // The text is handed over through the pool and only its number reaches the report. The
            // number is read while the posting is alive, and the inner scope ends the posting
            // before the report looks the number up.
            CPostPool<std::wstring>::Posting posting(report->TextPool(), text);
            number = posting.Number();
        }
        report->OnStockQuote(number);
    }
    // Keeps the recorded calls whose operation is DoActivity and returns copies, so clearing the
    // recorder afterwards does not change a result already taken.
    std::vector<frametest::ActivityCall> Linkages()
    {
        std::vector<frametest::ActivityCall> calls;
        for (const auto& call : activities->calls)
            if (call.operation == "DoActivity") calls.push_back(call);
        return calls;
    }

    // Members are destroyed in reverse order, so the quote data and registry in this first member
    // outlive the frame, the handles and the report.
    zrfunctest::ColumnStage columns;
    CWnd frame;
    std::unique_ptr<CDlgDesktop> desktop;
    Handle<frametest::RecordingActivityMgr> activities { new frametest::RecordingActivityMgr };
    Handle<frametest::FakeUIFrame> uiFrame { new frametest::FakeUIFrame };
    Handle<Veko::QuoteSubscribeSvc> subscriptions { new Veko::QuoteSubscribeSvc };
    Handle<zrfunctest::RecordingContentWindow> window { new zrfunctest::RecordingContentWindow };
    std::unique_ptr<CDCReport> report;
};

TEST_F(DCReportTest, RecentViewShowsNewestFirstAndAnEmptyBlockOnlyTheHeader)
{
    MakeBlock(L"CUSTOM_BLOCK_RECENT_VIEW", { 0, 1, 2 });
    report->ShowBlockRows(L"CUSTOM_BLOCK_RECENT_VIEW");
    // The block lists 0, 1, 2 and the rows come out as 2, 1, 0: for this block id the last entry
    // is taken as the newest.
    EXPECT_EQ(ShownCodes(), (std::vector<std::wstring> { Code(2), Code(1), Code(0) }));
    // Three data rows plus the header row.
    EXPECT_EQ(report->grid->GetRows(), 4);
    EXPECT_EQ(report->activeBlockId, L"CUSTOM_BLOCK_RECENT_VIEW");
    // The first data row is active, and its instrument's data is there.
    int row = 0, col = 0;
    report->grid->GetActiveCell(row, col);
    EXPECT_EQ(row, 1);
    // Display row 0 is C102, so its price is 102. This goes through rowOrder and does not assume
    // where the row is stored.
    EXPECT_EQ(report->rows[report->rowOrder[0]].quote.Now, 102);

    MakeBlock(L"EMPTY", {});
    report->ShowBlockRows(L"EMPTY");
    EXPECT_TRUE(report->rows.empty());
    EXPECT_EQ(report->grid->GetRows(), 1);
    // Showing the rows above has already caused announcements; they are cleared so that only the
    // forced call below counts. Even when forced, a report without rows has nothing to announce.
    activities->calls.clear();
    report->AnnounceActiveRow(true);
    EXPECT_TRUE(Linkages().empty());

    // A block gone between the tab and the load gives no rows.
    report->ShowBlockRows(L"NO_SUCH_BLOCK");
    EXPECT_TRUE(report->rows.empty());
    EXPECT_EQ(report->grid->GetRows(), 1);
}

TEST_F(DCReportTest, LoadedRowsTakeTheirQuotesAndTheFirstRowIsAnnounced)
{
    MakeBlock(L"B40", Range(40));
    report->ShowBlockRows(L"B40");
    // The grid is scrolled away from the top on purpose, so that the return to row 1 checked later
    // is the work of OnRowsLoaded.
    report->grid->SetBeginRow(10);
    // Loading already filled the prices in; they are wiped to show whether the next call fills
    // them again.
    for (auto& row : report->rows) row.quote = Veko::DynItemData {};
    // Only while rows are loading.
    report->OnRowsLoaded();
    EXPECT_EQ(report->rows[39].quote.Now, 0);

    // The loading state is set by hand. The same call that did nothing a moment ago now fills the
    // quotes, goes back to the top, announces the first row and clears the state.
    report->loadingRows = 1;
    activities->calls.clear();
    report->OnRowsLoaded();
    EXPECT_EQ(report->loadingRows, 0);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(report->rows[i].quote.Now, 100 + i) << i;
    EXPECT_EQ(ShownCodes()[0], Code(0));
    EXPECT_EQ(report->grid->GetBeginRow(), 1);
    int row = 0, col = 0;
    report->grid->GetActiveCell(row, col);
    EXPECT_EQ(row, 1);
    ASSERT_FALSE(Linkages().empty());
    // The last announcement is the one compared, so earlier ones made during the same load do not
    // matter.
    EXPECT_EQ(Linkages().back().record[L"ActivityParam"][L"Stock"].asString(), Veko::STKPTR(1, Code(0)).ToText());
    EXPECT_EQ(Subscribed(), CodesOfRows(0, report->grid->GetShowRows()));
}

TEST_F(DCReportTest, AQuoteUpdatesOnlyRowsOnThePageOrJustBelow)
{
    MakeBlock(L"B40", Range(40));
    report->ShowBlockRows(L"B40");
    const int page = report->grid->GetShowRows();
    ASSERT_GT(page, 3);
    // Guarantees that rows page and page + 1 both exist, since both are used as indexes below.
    ASSERT_LT(page + 2, 40);
    for (auto& row : report->rows) row.quote = Veko::DynItemData {};
    // An arbitrary stamp that differs from the default. A row touched by a quote must take over
    // the report's current stamp.
    report->updateStamp = 7;

    // The code differs only in letter case from the row's.
    std::wstring lower = Code(1);
    std::transform(lower.begin(), lower.end(), lower.begin(), ::towlower);
    PushQuote(L"(1," + lower + L")");
    EXPECT_EQ(report->rows[1].quote.Now, 101);
    EXPECT_EQ(report->rows[1].display.updateStamp, 7);

    // Display rows 0 to page - 1 are visible, so row page is the first one below. It is still
    // updated, while row page + 1 keeps its 0. With a page of 20, rows 0 to 20 take quotes and row
    // 21 does not.
    PushQuote(Veko::STKPTR(1, Code(page)).ToText());
    EXPECT_EQ(report->rows[page].quote.Now, 100 + page);
    PushQuote(Veko::STKPTR(1, Code(page + 1)).ToText());
    EXPECT_EQ(report->rows[page + 1].quote.Now, 0);

    // A number that was never handed out, or one already taken, brings nothing.
    report->OnStockQuote(12345);
    report->OnStockQuote(-1);
}

TEST_F(DCReportTest, InThePositionBlockEveryMatchingRowIsUpdated)
{
    // The same instrument twice gives two rows with the same key, which is what separates updating
    // the first match from updating every match.
    MakeBlock(L"PAIRS", { 3, 3 });
    for (const auto& [block, updatedBoth] : { std::pair { L"PAIRS", false }, { L"CUSTOM_BLOCK_DEF_POSITION", true } }) {
        report->ShowBlockRows(L"PAIRS");
        ASSERT_EQ(report->rows.size(), 2u);
        for (auto& row : report->rows) row.quote = Veko::DynItemData {};
        // The id is changed only after the rows are loaded, so both passes work on identical rows
        // and differ in nothing but the active block.
        report->activeBlockId = block;
        PushQuote(Veko::STKPTR(1, Code(3)).ToText());
        EXPECT_EQ(report->rows[0].quote.Now, 103) << block;
        // With an ordinary block the search ends at the first matching row and the second keeps 0;
        // with the position block both rows get 103.
        EXPECT_EQ(report->rows[1].quote.Now, updatedBoth ? 103 : 0) << block;
    }
}

TEST_F(DCReportTest, OnlyTheVisiblePageIsSubscribedAndAOneRowScrollSwapsOneInstrument)
{
    MakeBlock(L"B40", Range(40));
    report->ShowBlockRows(L"B40");
    const int page = report->grid->GetShowRows();
    ASSERT_GT(page, 3);
    EXPECT_EQ(Subscribed(), CodesOfRows(0, page));

    // Down by one: the row that left at the top goes, the first visible row stays.
    report->grid->SetBeginRow(2);
    EXPECT_EQ(report->grid->GetShowRows(), page);
    // Grid row 2 is display row 1, so the visible rows are 1 to page. With a page of 20, row 0 is
    // dropped and row 20 is added.
    EXPECT_EQ(Subscribed(), CodesOfRows(1, page + 1));

    // Up by one: the row that left at the bottom goes.
    report->grid->SetBeginRow(1);
    EXPECT_EQ(Subscribed(), CodesOfRows(0, page));

    // A page down renews the whole set.
    report->grid->SetBeginRow(1 + page);
    // The page now starts at display row page. The end is cut to 40 because two pages may be more
    // than the block holds.
    EXPECT_EQ(Subscribed(), CodesOfRows(page, std::min(2 * page, 40)));

    // The subscription service sees the same page.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(subscriptions->IsStockSubscribed(Veko::STKPTR(1, Code(i))), i >= page && i < 2 * page) << i;
}

TEST_F(DCReportTest, DuplicateInstrumentsStaySubscribedWhileOneIsShown)
{
    // Entries 0, 1 and 24 are the same instrument. The neighbours at the top are the case under
    // test, and the last one is a match that is out of view.
    MakeBlock(L"DUP", { 5, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 5 });
    // Short enough that the last row, the second 5, is off the first page.
    report->Move(0, 0, 600, 200);
    report->ShowBlockRows(L"DUP");
    const int page = report->grid->GetShowRows();
    // After the scroll the visible rows are 1 to page, so a page below 24 keeps entry 24 hidden
    // and leaves entry 1 as the only shown copy.
    ASSERT_LT(page, 24);
    // Row 0 leaves the page and would be unsubscribed by a plain one-row swap. Its instrument must
    // stay, because display row 1 still shows it.
    report->grid->SetBeginRow(2);
    EXPECT_TRUE(Subscribed().count(Code(5)));
}

TEST_F(DCReportTest, TheActiveRowIsSavedAndLinkedWithItsFollowers)
{
    MakeBlock(L"B30", Range(30));
    report->ShowBlockRows(L"B30");
    // This bit in the frame's linkage state makes the announcement carry FollowStocks; with the
    // state at 0 the member is absent, as checked further down.
    uiFrame->linkageState = 0x20;
    zrfunc::MaxLinkageGroups = 0;
    report->grid->SetActiveCell(5, 0);  // display row 4: 25 rows after it
    // Setting the active cell announces by itself, so the record is cleared to leave exactly one
    // call from the line below.
    activities->calls.clear();
    report->AnnounceActiveRow(false);
    const auto calls = Linkages();
    ASSERT_EQ(calls.size(), 1u);
    const Json::Value& activity = calls[0].record;
    EXPECT_EQ(activity[L"Function"].asString(), L"Linkage");
    EXPECT_EQ(activity[L"Type"].asString(), L"Stock");
    const Json::Value& parameter = activity[L"ActivityParam"];
    EXPECT_EQ(parameter[L"Stock"].asString(), Veko::STKPTR(1, Code(4)).ToText());
    EXPECT_EQ(parameter[L"Block"].asString(), L"B30");
    EXPECT_EQ(parameter[L"SourceType"].asString(), L"ReportChart");
    EXPECT_TRUE(parameter[L"InChildFrame"].asBool());
    // With the limit at 0 the list holds 20 entries. It starts with the active row itself, so it
    // runs from display row 4 to row 23 and stops there although rows 24 to 29 exist.
    ASSERT_EQ(parameter[L"FollowStocks"].size(), 20u);
    EXPECT_EQ(parameter[L"FollowStocks"][0].asString(), Veko::STKPTR(1, Code(4)).ToText());
    EXPECT_EQ(parameter[L"FollowStocks"][19].asString(), Veko::STKPTR(1, Code(23)).ToText());
    EXPECT_TRUE(calls[0].window.get() == window.get());
    // The state the page saves with the report.
    const Json::Value saved = window->GetPersistentDataUnit(0)->GetData();
    EXPECT_EQ(saved[L"ActiveStock"].asString(), Veko::STKPTR(1, Code(4)).ToText());
    EXPECT_EQ(saved[L"ActiveBlock"].asString(), L"B30");
    EXPECT_TRUE(saved.isMember(L"ActiveBlockIDMain"));
    EXPECT_TRUE(saved.isMember(L"ActiveBlockNameMain"));

    // Once a state is applied the same instrument is not announced again, unless forced.
    report->stateApplied = 1;
    activities->calls.clear();
    report->AnnounceActiveRow(false);
    EXPECT_TRUE(Linkages().empty());
    report->AnnounceActiveRow(true);
    EXPECT_EQ(Linkages().size(), 1u);

    // Without the linkage bit, and near the end the list stops at the last row.
    // (A new active cell is announced by the grid's notification.)
    uiFrame->linkageState = 0;
    activities->calls.clear();
    // Grid row 6 is another instrument, so it is announced although stateApplied is still 1.
    report->grid->SetActiveCell(6, 0);
    ASSERT_EQ(Linkages().size(), 1u);
    EXPECT_FALSE(Linkages()[0].record[L"ActivityParam"].isMember(L"FollowStocks"));
    uiFrame->linkageState = 0x20;
    zrfunc::MaxLinkageGroups = 50;
    activities->calls.clear();
    report->grid->SetActiveCell(28, 0);
    ASSERT_EQ(Linkages().size(), 1u);
    // Grid row 28 is display row 27, which leaves rows 27, 28 and 29 of 30. The list ends with the
    // rows, well under the limit of 50.
    EXPECT_EQ(Linkages()[0].record[L"ActivityParam"][L"FollowStocks"].size(), 3u);
}

TEST_F(DCReportTest, DraggingARowOfTheSelfChosenBlockReordersIt)
{
    MakeBlock(L"CUSTOM_BLOCK_ID_3", { 0, 1, 2, 3 });
    // Looks the block up and reads its list anew at each call, so it shows what the last move
    // stored.
    auto stocks = [&] {
        std::vector<std::wstring> codes;
        for (const auto& stock : columns.quotes.service->FindBlock(L"CUSTOM_BLOCK_ID_3")->GetStocks())
            codes.push_back(stock.VKCode);
        return codes;
    };
    // Both arguments are row numbers counted from 1, and the second is the place the row has after
    // the move: row 1 of 0, 1, 2, 3 moved to 3 gives 1, 2, 0, 3.
    report->MoveBlockRow(1, 3);
    EXPECT_EQ(stocks(), (std::vector<std::wstring> { Code(1), Code(2), Code(0), Code(3) }));
    report->MoveBlockRow(4, 2);
    EXPECT_EQ(stocks(), (std::vector<std::wstring> { Code(1), Code(3), Code(2), Code(0) }));
    // Dropping on row 0, the header, puts the instrument first.
    report->MoveBlockRow(3, 0);
    EXPECT_EQ(stocks(), (std::vector<std::wstring> { Code(2), Code(1), Code(3), Code(0) }));

    // Past the last row, the same row, or while a sort column is set: nothing.
    const auto before = stocks();
    // The block has four rows, so 5 is out of range both as target and as source.
    report->MoveBlockRow(2, 5);
    report->MoveBlockRow(5, 1);
    report->MoveBlockRow(2, 2);
    // While a sort column is set the shown order is not the block's own, so a move that would
    // otherwise be valid must leave the block alone.
    report->sortColumnId = 4;
    report->MoveBlockRow(1, 2);
    EXPECT_EQ(stocks(), before);
}

TEST_F(DCReportTest, DeletingSelectedRowsRemovesTheirInstrumentsFromTheBlock)
{
    MakeBlock(L"CUSTOM_BLOCK_ID_3", { 0, 1, 2, 3 });
    report->ShowBlockRows(L"CUSTOM_BLOCK_ID_3");
    // Row numbers count from 1, so 1 and 3 are instruments 0 and 2. Number 9 has no row and is
    // skipped without stopping the others.
    report->RemoveRows({ 1, 3, 9 }, 1);
    std::vector<std::wstring> codes;
    for (const auto& stock : columns.quotes.service->FindBlock(L"CUSTOM_BLOCK_ID_3")->GetStocks())
        codes.push_back(stock.VKCode);
    EXPECT_EQ(codes, (std::vector<std::wstring> { Code(1), Code(3) }));
}

TEST_F(DCReportTest, TheHongKongPromptComesOnceWhenTheLoginAreaLacksTheRight)
{
    MakeBlock(L"M_HKYSP_1", { 0, 1 });
    struct Case {
        const char* config;
        int noPrompt;
        bool shown;
    };
    // The prompt needs the entry to be present and 0, and the no-prompt option to be off. A
    // configuration without the entry does not count as 0.
    const Case cases[] = {
        { R"({"Quote": {"799": 0}})", 0, true },
        { R"({"Quote": {"799": 0}})", 1, false },
        { R"({"Quote": {"799": 1}})", 0, false },
        { R"({})", 0, false },
    };
    for (const auto& c : cases) {
        Json::Value document;
        Json::Reader().parseUtf8(c.config, document);
        Handle<Veko::TradeStandIn::TradeConfig> config { new Veko::TradeStandIn::TradeConfig(document) };
        columns.stage.registry->RegisterAPI(config);
        zrfunc::HKDerivativesNoPrompt = c.noPrompt;
        // Drops the dialog of the previous case, so that a dialog found afterwards was made by
        // this load.
        report->hkTipDlg.reset();
        report->ShowBlockRows(L"M_HKYSP_1");
        EXPECT_EQ(report->hkTipDlg && report->hkTipDlg->IsWindowVisible(), c.shown) << c.config;
        // The rows are loaded whether or not the prompt appears.
        EXPECT_EQ(report->rows.size(), 2u);
        if (c.shown) {
            EXPECT_EQ(report->hkTipDlg->m_strText, zrfunc::HKDerivativesPromptText);
            // Hidden by the user, shown again by the next visit: the same dialog.
            auto* first = report->hkTipDlg.get();
            first->ShowWindow(SW_HIDE);
            report->ShowBlockRows(L"M_HKYSP_1");
            EXPECT_EQ(report->hkTipDlg.get(), first);
            EXPECT_TRUE(first->IsWindowVisible());
            report->hkTipDlg->DestroyWindow();
        }
        // Removed before the next case registers its own, so each load sees just one
        // configuration.
        columns.stage.registry->UnregisterAPI(config);
    }
    zrfunc::HKDerivativesNoPrompt = 0;
}

TEST_F(DCReportTest, MarketGroupsComeFromOneWalkOfTheUserMarket)
{
    // Builds one leaf whose menu name and block name differ: the block name has 块 added. The
    // difference shows which of the two a group is named after.
    auto leaf = [](const std::wstring& identity, const std::wstring& menuName) {
        return L"<Node Category=\"Leaf\"><MenuName>" + menuName + L"</MenuName><Block Identity=\"" + identity +
               L"\" Title=\"T\"><Name>" + menuName + L"块</Name></Block><Rules><Rule Category=\"Market\" MarketID=\"1\"/>"
               L"</Rules></Node>";
    };
    frametest::ScratchFolder folder { "zrfunc_report_groups" };
    ASSERT_TRUE(columns.quotes.LoadUserMarket(folder, L"<Node Category=\"Branch\"><MenuName>国内期货</MenuName><Nodes>" +
                                                          leaf(L"ALL_CN", L"所有品种") + leaf(L"CFFEX", L"中金") +
                                                          L"</Nodes></Node>"
                                                          L"<Node Category=\"Branch\"><MenuName>外盘</MenuName><Nodes>" +
                                                          leaf(L"CME", L"芝商") + L"</Nodes></Node>"));
    // The fixture's report walked an empty tree; the next report walks again.
    EXPECT_TRUE(report->groupBlocks.empty());
    // Create is not called on this report: the groups are already filled by construction.
    CDCReport second(Handle<Veko::Interface::ContentWindowI>(window.get()), frame.GetSafeHwnd(), false);
    // The branch with the leaf 所有品种 is filed under that leaf's block name and not under its own
    // menu name 国内期货. The branch without such a leaf keeps its menu name, 外盘.
    EXPECT_EQ(second.groupBlocks[L"所有品种块"], (std::vector<std::wstring> { L"ALL_CN", L"CFFEX" }));
    EXPECT_EQ(second.groupBlocks[L"外盘"], (std::vector<std::wstring> { L"CME" }));
    // blockGroup is the reverse of groupBlocks, from a block's identity to the name of its group.
    EXPECT_EQ(second.blockGroup[L"CFFEX"], L"所有品种块");
    EXPECT_EQ(second.blockGroup[L"CME"], L"外盘");
    // This report is a local with its own constructor and destructor, so it is torn down here
    // while the window and frame are still alive.
    second.Teardown();
}

TEST_F(DCReportTest, HistoryDayItems)
{
    struct Case {
        const wchar_t* text;
        bool ok;
        std::vector<std::wstring> items;
    };
    // The default list, expected when the file could not be read or when Days is missing or empty.
    const std::vector<std::wstring> nine { L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9" };
    // An entry without a usable whole number still takes a place in the list, as 1, and negative
    // numbers are kept. A Days value that is a number, or an object with content, gives an empty
    // list and not the defaults. When ok is false the defaults are used even though the document
    // holds a valid list.
    const Case cases[] = {
        { LR"({"Days": [{"Day": 5}, {"Day": 10}]})", true, { L"5", L"10" } },
        { LR"({"Days": [{"Day": "x"}, {}, 3]})", true, { L"1", L"1", L"1" } },
        // Numbers past the signed 64-bit range are no day counts either.
        { LR"({"Days": [{"Day": 18446744073709551615}, {"Day": 1e19}, {"Day": -3}]})", true, { L"1", L"1", L"-3" } },
        { LR"({"Days": []})", true, nine },
        { LR"({"Days": {}})", true, nine },
        { LR"({"Other": 1})", true, nine },
        { LR"({"Days": 7})", true, {} },
        { LR"({"Days": {"Day": 5}})", true, {} },
        { LR"("garbage")", true, nine },
        { LR"({"Days": [{"Day": 5}]})", false, nine },
    };
    for (const auto& c : cases) {
        Json::Value file;
        Json::Reader().parse(c.text, file);
        EXPECT_EQ(CDCReport::HistoryDayItems(file, c.ok), c.items) << platform::WideToUtf8(c.text);
    }
    // Without a file the combo holds the nine defaults, the first selected, hidden.
    ASSERT_TRUE(report->daysCombo && report->daysCombo->GetSafeHwnd());
    EXPECT_EQ(report->daysCombo->GetCount(), 9);
    EXPECT_EQ(report->daysCombo->GetCurSel(), 0);
    EXPECT_FALSE(report->daysCombo->IsWindowVisible());

    // A pick in the combo's list reaches the report as command 1036.
    MSG queued {};
    ::SendMessageW(report->daysCombo->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(1000, LBN_SELCHANGE), 0);
    // The pick is turned into a posted message, so it is looked for in the queue. PM_NOREMOVE
    // leaves it there for the pump below to deliver.
    EXPECT_TRUE(::PeekMessageW(&queued, report->CommandWindow(), zrfunc::ReportCmdDaysChosen,
                               zrfunc::ReportCmdDaysChosen, PM_NOREMOVE));
    ::SendMessageW(report->daysCombo->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(1001, LBN_SELCHANGE), 0);
    hl::PumpUntilIdle();
    EXPECT_FALSE(::PeekMessageW(&queued, report->CommandWindow(), zrfunc::ReportCmdDaysChosen,
                                zrfunc::ReportCmdDaysChosen, PM_NOREMOVE));
}

TEST_F(DCReportTest, CommandsPostedToTheReportRunAndAQueuedChangeOfStockIsFreedAtTeardown)
{
    MakeBlock(L"B40", Range(40));
    report->ShowBlockRows(L"B40");
    ::PostMessageW(report->CommandWindow(), zrfunc::ReportCmdDaysFlag, 0, 0);
    hl::PumpUntilIdle();
    EXPECT_TRUE(report->daysFlag);
    // Allocated on the heap because only its address travels in the message; once posted, it
    // belongs to the report and the test must not delete it.
    auto* change = new Json::Value(Json::objectValue);
    (*change)[L"Stock"] = L"(1,C105)";
    ASSERT_TRUE(::PostMessageW(report->CommandWindow(), zrfunc::ReportCmdChangeStock, reinterpret_cast<WPARAM>(change), 0));
    // Freed by the purge (the leak checker watches); teardown again is harmless.
    report->Teardown();
    report->Teardown();
    // After teardown the grid pointer is null. The resize, load and forced announcement that
    // follow must return without using it.
    EXPECT_EQ(report->grid, nullptr);
    activities->calls.clear();
    report->Move(0, 0, 300, 200);
    report->ShowBlockRows(L"B40");
    report->AnnounceActiveRow(true);
    EXPECT_TRUE(Linkages().empty());
}

TEST_F(DCReportTest, MovesCommandsAndKeys)
{
    MakeBlock(L"B40", Range(40));
    report->ShowBlockRows(L"B40");
    // The same positive rectangle again changes nothing; a zero width is always applied.
    const auto revision = report->GetSubscriber()->Revision();
    report->Move(0, 0, 600, 470);
    EXPECT_EQ(report->GetSubscriber()->Revision(), revision);
    report->Move(0, 0, 0, 470);
    const auto zeroWidth = report->GetSubscriber()->Revision();
    EXPECT_NE(zeroWidth, revision);
    report->Move(0, 0, 0, 470);
    EXPECT_NE(report->GetSubscriber()->Revision(), zeroWidth);
    // Restores the normal size, since the mouse and key checks below need a usable grid.
    report->Move(0, 0, 600, 470);

    // A click asks the page to make the report's window active (11028); a window the page
    // holds no cell of leaves the page itself focused.
    ::SetFocus(report->grid->GetSafeHwnd());
    MSG click { report->grid->GetSafeHwnd(), WM_LBUTTONUP, 0, 0, 0, {} };
    // False means that the click is not consumed and still goes to the grid; the request to the
    // page is posted on the side.
    EXPECT_FALSE(report->PreTranslateMessage(&click));
    MSG queued {};
    EXPECT_TRUE(::PeekMessageW(&queued, desktop->GetSafeHwnd(), DesktopFocusWindowMsg, DesktopFocusWindowMsg, PM_NOREMOVE));
    // Delivers the request that the peek left in the queue; only then does the focus move from the
    // grid to the page.
    hl::PumpUntilIdle();
    EXPECT_EQ(::GetFocus(), desktop->GetSafeHwnd());

    // Escape never reaches the grid; the arrows do.
    MSG escape { report->grid->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {} };
    EXPECT_FALSE(report->PreTranslateMessage(&escape));
    int row = 0, col = 0;
    report->grid->GetActiveCell(row, col);
    MSG down { report->grid->GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0, 0, {} };
    // True means that the key has been dealt with. The active row has already moved when the call
    // returns, with no pumping in between.
    EXPECT_TRUE(report->PreTranslateMessage(&down));
    int after = 0;
    report->grid->GetActiveCell(after, col);
    EXPECT_EQ(after, row + 1);

    // 2019 for the active instrument leaves everything; 2023 past the end is ignored.
    report->AnnounceActiveRow(true);
    activities->calls.clear();
    // Handed to the report with the command, as with a queued one, so the test does not delete it.
    auto* change = new Json::Value(Json::objectValue);
    (*change)[L"Stock"] = report->activeStock.ToText();
    (*change)[L"Block"] = L"B40";
    EXPECT_EQ(report->OnPostedCommand(zrfunc::ReportCmdChangeStock, 0, change, 0), 0);
    EXPECT_TRUE(Linkages().empty());
    EXPECT_EQ(report->activeBlockId, L"B40");
    // 2020 takes the theme's colours again.
    const auto previous = zrfunc::QuoteTheme.selectedRowBackground;
    zrfunc::QuoteTheme.selectedRowBackground = RGB(1, 2, 3);
    report->OnPostedCommand(zrfunc::ReportCmdThemeChanged, 0, nullptr, 0);
    EXPECT_EQ(report->grid->GetActiveRowBKColor(), RGB(1, 2, 3));
    zrfunc::QuoteTheme.selectedRowBackground = previous;

    // Nothing is compared after these three calls; with 40 rows loaded they only have to return
    // for 0, 40 and a negative number.
    report->OnPostedCommand(zrfunc::ReportCmdRedrawRow, 0, nullptr, 0);
    report->OnPostedCommand(zrfunc::ReportCmdRedrawRow, 40, nullptr, 0);
    report->OnPostedCommand(zrfunc::ReportCmdRedrawRow, -3, nullptr, 0);
}

}  // namespace dcreporttest
