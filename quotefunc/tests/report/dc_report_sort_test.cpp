// The report's sorting: local and server-side sorts and the answer that re-sorts the rows,
// bringing an instrument's row into view, the ageing of highlights and the refresh tick.
#include <algorithm>
#include <thread>

#include "boards/ColumnValues.h"
#include "support/DCReportStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace dcreportsorttest {

using zrfunc::CDCReport;
using zrfunctest::Handle;
namespace hl = platform::headless;

class DCReportSort : public zrfunctest::DCReportStage {
protected:
    explicit DCReportSort(int instruments = 40) : DCReportStage(instruments)
    {
        report->fastTimer = Json::Value(L"flash");
        report->slowTimer = Json::Value(L"slow");
        report->idleTimer = Json::Value(L"refresh");
    }

    // The quote subscription's text, on a worker as the centre delivers it.
    void DeliverText(const std::wstring& text)
    {
        std::thread worker([&] { report->GetSubscriber()->OnHPMsg(Veko::MsgQuoteText, const_cast<std::wstring*>(&text), {}); });
        worker.join();
    }
    int SortAnswersPosted() const
    {
        int count = 0;
        for (const auto& got : window->received)
            if (got.message == 11027 && !got.words.empty() && got.words[0] == 4) ++count;
        return count;
    }
    static Json::Value Tick(const wchar_t* id)
    {
        Json::Value body(Json::objectValue);
        body[L"TimerID"] = id;
        return body;
    }
    std::vector<int> Descending(int count) const
    {
        std::vector<int> order;
        for (int i = count - 1; i >= 0; --i) order.push_back(i);
        return order;
    }
    std::vector<int> Ascending(int count) const
    {
        std::vector<int> order;
        for (int i = 0; i < count; ++i) order.push_back(i);
        return order;
    }
};

TEST_F(DCReportSort, ColumnsTwentyFourAndSixtyOneSortLocallyTheBlockOrderReloadsAndStillAsks)
{
    ShowBlock(L"B40", 40);
    UseColumns({ { 0, 4 }, { 1, 8 }, { 2, 8 }, { 29, 8 }, { 24, 8 }, { 61, 8 } });

    for (const auto& [column, position] : { std::pair { 24, 4 }, { 61, 5 } }) {
        report->ApplySort(1, column);
        EXPECT_EQ(report->sortColumnId, column);
        EXPECT_EQ(report->sortUp, 1);
        EXPECT_EQ(report->columnLayout.sortPosition, position) << column;
        EXPECT_EQ(report->columnLayout.sortAscending, 1) << column;
    }
    EXPECT_TRUE(subscriptions->queries.empty());

    // The block's own order comes back, and the server is still asked.
    std::reverse(report->rowOrder.begin(), report->rowOrder.end());
    report->ApplySort(0, 1);
    EXPECT_EQ(ShownCodes(), CodesOf(Ascending(40)));
    ASSERT_EQ(subscriptions->queries.size(), 1u);
    EXPECT_EQ(subscriptions->queries[0].blockId, L"B40");
    EXPECT_EQ(subscriptions->queries[0].fields, zrfunc::GetColumnFieldKeys(1));
    EXPECT_EQ(report->PendingSortKey(), L"SORT-1");

    // Any other column only asks; one the layout lacks asks as well.
    std::reverse(report->rowOrder.begin(), report->rowOrder.end());
    report->ApplySort(0, 29);
    EXPECT_EQ(ShownCodes(), CodesOf(Descending(40)));
    ASSERT_EQ(subscriptions->queries.size(), 2u);
    EXPECT_EQ(subscriptions->queries[1].fields, zrfunc::GetColumnFieldKeys(29));
    report->ApplySort(0, 99);
    EXPECT_EQ(subscriptions->queries.size(), 3u);
    EXPECT_EQ(report->PendingSortKey(), L"SORT-3");

    // Without a current block there is nothing to ask about.
    report->activeMarketTab = -1;
    report->ApplySort(0, 29);
    EXPECT_EQ(subscriptions->queries.size(), 3u);

    // A local column the layout lacks leaves the rows as they are.
    report->activeMarketTab = 0;
    UseColumns({ { 0, 4 }, { 1, 8 } });
    report->ApplySort(1, 24);
    EXPECT_EQ(ShownCodes(), CodesOf(Descending(40)));
    EXPECT_EQ(subscriptions->queries.size(), 3u);

    // Without the subscription service the query is skipped and the last key stays.
    columns.stage.registry->UnregisterAPI(subscriptions);
    report->ApplySort(1, 29);
    EXPECT_EQ(report->sortColumnId, 29);
    EXPECT_EQ(report->PendingSortKey(), L"SORT-3");
    columns.stage.registry->RegisterAPI(subscriptions);
}

// A header click on an ordinary column: the answer sorts the rows shown, the selection stays.
TEST_F(DCReportSort, TheAnswerOfASortQueryReSortsTheShownRowsAndOnlyANewBlockIsReselected)
{
    ShowBlock(L"B40", 40);
    UseColumns({ { 0, 4 }, { 1, 8 }, { 29, 8 } });
    report->grid->SetActiveCell(6, 0);
    activities->calls.clear();

    report->ApplySort(0, 29);
    ASSERT_EQ(report->PendingSortKey(), L"SORT-1");
    DeliverText(L"SORT-0");
    DeliverText(L"");
    hl::PumpUntilIdle();
    EXPECT_EQ(SortAnswersPosted(), 0);
    DeliverText(L"SORT-1");
    hl::PumpUntilIdle();
    EXPECT_EQ(SortAnswersPosted(), 1);

    // What the content window does with kind 4.
    for (auto& row : report->rows) row.quote = Veko::DynItemData {};
    report->OnRowsLoaded();
    EXPECT_EQ(ShownCodes(), CodesOf(Descending(40)));
    EXPECT_EQ(report->rows[0].quote.Volume, 1000);
    EXPECT_EQ(ActiveRow(), 6);
    EXPECT_TRUE(Linkages().empty());

    // Once handled, the answer does not sort again.
    std::reverse(report->rowOrder.begin(), report->rowOrder.end());
    report->OnRowsLoaded();
    EXPECT_EQ(ShownCodes(), CodesOf(Ascending(40)));

    // After a block change the first row is selected and announced.
    report->ApplySort(1, 29);
    std::reverse(report->rowOrder.begin(), report->rowOrder.end());
    DeliverText(L"SORT-2");
    report->loadingRows = 1;
    report->OnRowsLoaded();
    EXPECT_EQ(report->loadingRows, 0);
    EXPECT_EQ(ShownCodes(), CodesOf(Ascending(40)));
    EXPECT_EQ(ActiveRow(), 1);
    ASSERT_FALSE(Linkages().empty());
    EXPECT_EQ(Linkages().back().record[L"ActivityParam"][L"Stock"].asString(), Veko::STKPTR(1, Code(0)).ToText());

    // A stock remembered by the tab change is selected in the new order, not the first row.
    report->ApplySort(0, 29);
    DeliverText(L"SORT-3");
    report->loadingRows = 1;
    report->restoreStock = Veko::STKPTR(1, Code(25));
    report->OnRowsLoaded();
    EXPECT_EQ(ShownCodes(), CodesOf(Descending(40)));
    EXPECT_EQ(ActiveRow(), 15);
    EXPECT_EQ(report->restoreStock.MarketID, -1);
    EXPECT_EQ(Linkages().back().record[L"ActivityParam"][L"Stock"].asString(), Veko::STKPTR(1, Code(25)).ToText());
}

TEST_F(DCReportSort, ARefusedQueryLeavesNoKeyThatAnEmptyTextCouldAnswer)
{
    ShowBlock(L"B40", 40);
    report->SetPendingSortKey(L"");
    DeliverText(L"");
    EXPECT_FALSE(report->AnswerPendingSort(L""));
    hl::PumpUntilIdle();
    EXPECT_EQ(SortAnswersPosted(), 0);
}

class DCReportRows500 : public DCReportSort {
protected:
    DCReportRows500() : DCReportSort(500) {}
};

TEST_F(DCReportRows500, AnInstrumentsRowComesIntoViewWithoutScrollingPastTheEnd)
{
    ShowBlock(L"B500", 500);
    for (int height = 200; height < 800 && report->grid->GetShowRows() != 30; ++height) report->Move(0, 0, 600, height);
    ASSERT_EQ(report->grid->GetShowRows(), 30);
    ASSERT_EQ(report->grid->GetRows(), 501);
    ASSERT_EQ(report->grid->GetFixedRows(), 1);

    struct Case {
        std::wstring code;
        int beginBefore;
        int begin;
        int active;
    };
    std::wstring lower = Code(489);
    std::transform(lower.begin(), lower.end(), lower.begin(), ::towlower);
    const Case cases[] = {
        { Code(199), 1, 185, 200 },
        { Code(489), 1, 472, 490 },
        { lower, 1, 472, 490 },
        // Inside the page nothing scrolls; above it the row becomes the first shown.
        { Code(10), 1, 1, 11 },
        { Code(10), 100, 11, 11 },
        { L"NOPE", 100, 1, 1 },
    };
    for (const Case& c : cases) {
        report->grid->SetBeginRow(c.beginBefore);
        EXPECT_TRUE(report->SelectStockRow(Veko::STKPTR(1, c.code)));
        EXPECT_EQ(report->grid->GetBeginRow(), c.begin) << c.code;
        int row = 0, col = -1;
        report->grid->GetActiveCell(row, col);
        EXPECT_EQ(row, c.active) << c.code;
        EXPECT_EQ(col, 0) << c.code;
    }

    // A stock to restore is selected when its block's rows are set up.
    report->restoreStock = Veko::STKPTR(1, Code(300));
    report->ShowBlockRows(L"B500");
    EXPECT_EQ(ActiveRow(), 301);
    EXPECT_EQ(report->restoreStock.MarketID, -1);
}

TEST_F(DCReportSort, HighlightsAgeModuloSixtyFiveThousand)
{
    struct Case {
        int stamp;
        int counter;
        int flashing;
    };
    const Case cases[] = {
        { 64998, 4, 1 },  // age 6 across the wrap
        { 64998, 6, 0 },  // age 8
        { 64998, 5, 1 },  // age 7, the last tick
        { 100, 100, 1 },
        { 100, 108, 0 },
    };
    for (const Case& c : cases) {
        zrfunc::QuoteItem row;
        row.flashBits = 5;
        row.display.updateStamp = c.stamp;
        report->updateStamp = c.counter;
        EXPECT_EQ(report->IsRowFlashing(row), c.flashing) << c.stamp << " at " << c.counter;
        EXPECT_EQ(row.flashBits, c.flashing ? 5 : 0) << c.stamp << " at " << c.counter;
    }

    report->updateStamp = 64999;
    report->OnTimer(Tick(L"flash"));
    EXPECT_EQ(report->updateStamp, 0);
}

// The rows the grid draws, as its owner-draw callback sees them.
void DCReportSortRecordRow(void* user, CCustomGrid*, HDC, int row, int, int, int, int, int)
{
    static_cast<std::set<int>*>(user)->insert(row);
}

TEST_F(DCReportSort, AFlashTickRedrawsOnlyTheShownRowsWhoseHighlightItCleared)
{
    ShowBlock(L"B40", 40);
    UseColumns({ { 0, 4 }, { 1, 8 } });
    report->grid->SetBeginRow(3);
    const int shown = report->grid->GetShowRows();
    ASSERT_GT(shown, 6);
    report->updateStamp = 20;
    for (auto& row : report->rows) {
        row.flashBits = 0;
        row.display.updateStamp = 20;
    }
    // Display rows 2 and 4 are shown and expire with the tick; 3 is shown and still young;
    // 5 is shown but not highlighted; 0 above and the first below the page expire unseen.
    for (const int display : { 2, 3, 4, 0, 2 + shown }) report->rows[report->rowOrder[display]].flashBits = 1;
    for (const int display : { 2, 4, 5, 0, 2 + shown }) report->rows[report->rowOrder[display]].display.updateStamp = 13;

    std::set<int> drawn;
    report->grid->SetDrawCellCallbackFun(&drawn, &DCReportSortRecordRow);
    report->OnTimer(Tick(L"flash"));
    report->grid->SetDrawCellCallbackFun(nullptr, nullptr);
    EXPECT_EQ(report->updateStamp, 21);
    EXPECT_EQ(drawn, (std::set<int> { 3, 5 }));
    EXPECT_EQ(report->rows[report->rowOrder[2]].flashBits, 0);
    EXPECT_EQ(report->rows[report->rowOrder[4]].flashBits, 0);
    EXPECT_EQ(report->rows[report->rowOrder[3]].flashBits, 1);
    EXPECT_EQ(report->rows[report->rowOrder[0]].flashBits, 1);
    EXPECT_EQ(report->rows[report->rowOrder[2 + shown]].flashBits, 1);
}

TEST_F(DCReportSort, TheRefreshTickSortsOnlyAShownSortedReportAndThenStepsTheLinkage)
{
    ShowBlock(L"B40", 40);
    UseColumns({ { 0, 4 }, { 1, 8 }, { 29, 8 } });
    for (int i = 0; i < 40; ++i) report->rows[i].quote.Volume = 1000 + i;

    struct Case {
        const char* what;
        bool shown;
        int column;
        int linkage;
        bool sequence;
        bool sorted;
        bool stepped;
    };
    const Case cases[] = {
        { "hidden", false, 29, 0x20, true, false, false },
        { "sequence column", true, 0, 0x20, true, false, false },
        { "name column", true, 1, 0x20, true, false, false },
        { "code column", true, 2, 0x20, true, false, false },
        { "no sort column", true, -1, 0x20, true, false, true },
        { "sorted, no sequence flag", true, 29, 0x20, false, true, false },
        { "sorted, no linkage bit", true, 29, 0x10, true, true, false },
        { "sorted and stepping", true, 29, 0x21, true, true, true },
    };
    for (const Case& c : cases) {
        std::sort(report->rowOrder.begin(), report->rowOrder.end());
        report->grid->ShowWindow(c.shown ? SW_SHOW : SW_HIDE);
        report->sortColumnId = c.column;
        report->sortUp = 0;
        uiFrame->linkageState = c.linkage;
        uiFrame->sequenceFlag = c.sequence;
        activities->calls.clear();
        report->OnTimer(Tick(L"refresh"));
        EXPECT_EQ(ShownCodes(), CodesOf(c.sorted ? Descending(40) : Ascending(40))) << c.what;
        EXPECT_EQ(Linkages().size(), c.stepped ? 1u : 0u) << c.what;
    }
    report->grid->ShowWindow(SW_SHOW);
}

TEST_F(DCReportSort, TicksOfOtherTimersOrWithoutAnIdChangeNothing)
{
    ShowBlock(L"B40", 40);
    UseColumns({ { 0, 4 }, { 29, 8 } });
    for (int i = 0; i < 40; ++i) report->rows[i].quote.Volume = 1000 + i;
    report->sortColumnId = 29;
    uiFrame->linkageState = 0x20;
    uiFrame->sequenceFlag = true;
    report->updateStamp = 9;
    activities->calls.clear();

    Json::Value numbered(Json::objectValue);
    numbered[L"TimerID"] = 7;
    Json::Value nullId(Json::objectValue);
    nullId[L"TimerID"] = Json::Value();
    for (const Json::Value& body : { Tick(L"slow"), Tick(L"other"), Json::Value(Json::objectValue), numbered, nullId,
                                     Json::Value(L"refresh"), Json::Value() }) {
        report->OnTimer(body);
        EXPECT_EQ(report->updateStamp, 9) << body.toFastString();
        EXPECT_EQ(ShownCodes(), CodesOf(Ascending(40))) << body.toFastString();
    }
    EXPECT_TRUE(Linkages().empty());

    // Without the time service the report's ids are null, and a null id names none of them.
    report->fastTimer = report->slowTimer = report->idleTimer = Json::Value();
    report->OnTimer(nullId);
    EXPECT_EQ(report->updateStamp, 9);
}

}  // namespace dcreportsorttest
