// The report's header sorting with the sort state it saves for tab changes, the re-sort
// commands, and the column layout of the shown block applied to the grid.
#include "controls/CustomTab.h"
#include "dialogs/DlgColManager.h"
#include "sdk/data/JsonDataUnit.h"
#include "support/DCReportStage.h"
#include "support/ModalScript.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace reportlayouttest {

using zrfunctest::Handle;
namespace hl = platform::headless;

// A report with block B20 on show and a store for the sort state. The column positions 0 to 4 are
// ids 0, 1, 29, 24 and 61; a click names the position, while sortColumnId and the saved state hold
// the id.
class ReportLayout : public zrfunctest::DCReportStage {
protected:
    ReportLayout()
    {
        // The window gets an empty JSON object as its transient data, the place where the report
        // saves its sort state and where Transient and SetTransient read and write.
        window->SetTransientDataID(SaveJsonDataUnit(Json::Value(Json::objectValue)));
        ShowBlock(L"B20", 20);
        UseColumns({ { 0, 4 }, { 1, 8 }, { 29, 8 }, { 24, 8 }, { 61, 8 } });
    }

    Json::Value Transient() const
    {
        const auto unit = window->GetTransientDataUnit(0);
        if (!unit) return {};
        // The value is copied while the unit is locked, so a test can read it after the unlock and
        // compare it with a later state.
        const Json::Value copy = *unit->Lock();
        unit->Unlock();
        return copy;
    }
    void SetTransient(const Json::Value& value)
    {
        // Replaces the whole value, so a caller that wants to keep the other entries starts from
        // Transient(), as SetUndo does. The unit must exist.
        const auto unit = window->GetTransientDataUnit(0);
        *unit->Lock() = value;
        unit->Unlock();
    }
    // The arguments are button, kind, row and column; zeros for the first three stand for a left
    // single click on the header row.
    void ClickHeader(int col) { report->OnHeaderClick(0, 0, 0, col); }
};

TEST_F(ReportLayout, ClickingAHeaderSortsAndSavesTheDirectionAClickOnAnotherKeeps)
{
    ClickHeader(2);  // 成交量, a new column: the direction stays descending
    EXPECT_EQ(report->sortColumnId, 29);
    EXPECT_EQ(report->sortUp, 0);
    ASSERT_EQ(subscriptions->queries.size(), 1u);
    EXPECT_EQ(Transient()[L"ClickSortColID"].asInt(), 29);
    EXPECT_FALSE(Transient()[L"ClickSortUp"].asBool());

    // A second click on the column already sorted turns the direction.
    ClickHeader(2);
    EXPECT_EQ(report->sortUp, 1);
    EXPECT_TRUE(Transient()[L"ClickSortUp"].asBool());
    ClickHeader(2);
    EXPECT_EQ(report->sortUp, 0);
    EXPECT_FALSE(Transient()[L"ClickSortUp"].asBool());
    ClickHeader(2);

    ClickHeader(3);  // 快速涨跌%: kept ascending, sorted here
    EXPECT_EQ(report->sortColumnId, 24);
    EXPECT_EQ(report->sortUp, 1);
    EXPECT_EQ(report->columnLayout.sortPosition, 3);
    EXPECT_EQ(Transient()[L"ClickSortColID"].asInt(), 24);
    EXPECT_TRUE(Transient()[L"ClickSortUp"].asBool());
    // The four clicks on 成交量 each asked the server. The one on 快速涨跌% added no query, as that
    // column is sorted in the report itself.
    EXPECT_EQ(subscriptions->queries.size(), 4u);
}

TEST_F(ReportLayout, OnlyALeftSingleClickOnTheHeaderSorts)
{
    struct Case {
        int button;
        int kind;
        int row;
    };
    // The first three cases each change one argument of the accepted click, so each condition is
    // tested by itself. The clicked cell is still recorded for all of them.
    for (const Case c : { Case { 1, 0, 0 }, Case { 0, 1, 0 }, Case { 0, 0, 3 }, Case { 2, 0, 0 } }) {
        report->OnHeaderClick(c.button, c.kind, c.row, 2);
        EXPECT_EQ(report->clickedRow, c.row);
        EXPECT_EQ(report->clickedCol, 2);
    }
    // A column outside the layout names no column.
    ClickHeader(40);
    // Both the sort column and the saved state are untouched: position 40 is past the five columns
    // and must not be stored as an id.
    EXPECT_EQ(report->sortColumnId, 0);
    EXPECT_TRUE(subscriptions->queries.empty());
    EXPECT_FALSE(Transient().isMember(L"ClickSortColID"));
}

TEST_F(ReportLayout, AClickThroughTheGridSorts)
{
    // The rectangle is in the grid's client coordinates and Click takes screen coordinates. This
    // is the way through the grid's own mouse handling, which ClickHeader skips.
    const CRect header = report->grid->GetCellRect(0, 2);
    POINT at { (header.left + header.right) / 2, (header.top + header.bottom) / 2 };
    ::ClientToScreen(report->grid->GetSafeHwnd(), &at);
    hl::Click(at.x, at.y);
    hl::PumpUntilIdle();
    EXPECT_EQ(report->sortColumnId, 29);
    EXPECT_EQ(Transient()[L"ClickSortColID"].asInt(), 29);
}

TEST_F(ReportLayout, WhileRowsLoadAClickTurnsTheDirectionButNeitherSortsNorSaves)
{
    ClickHeader(3);
    const Json::Value before = Transient();
    // Set after the first click, so there is a finished sort on column 24 for the later clicks to
    // leave alone. The same header then turns the direction from 0 to 1, while another header does
    // not even change the column.
    report->loadingRows = 1;
    ClickHeader(3);
    EXPECT_EQ(report->sortUp, 1);
    ClickHeader(4);
    EXPECT_EQ(report->sortColumnId, 24);
    EXPECT_EQ(report->columnLayout.sortPosition, 3);
    EXPECT_EQ(Transient(), before);
}

// Two tabs whose blocks share one column layout; a tab change is a click on the strip.
class ReportTabChange : public ReportLayout {
protected:
    ReportTabChange()
    {
        columns.UseConfig(R"({"DefaultColCfg": [{"TitleID": "期货", "FixCols": 1, "Columns": [
            {"ColumnID": 0, "Width": 4}, {"ColumnID": 1, "Width": 8}, {"ColumnID": 29, "Width": 8},
            {"ColumnID": 24, "Width": 8}, {"ColumnID": 61, "Width": 8}]}]})");
        std::vector<Veko::STKPTR> later;
        // B21 holds instruments 10 to 29 and B20 holds 0 to 19. The tests activate 12, 15 and 18,
        // which are in both, so the row can be found again after the change of tab.
        for (int i = 10; i < 30; ++i) later.emplace_back(1, Code(i));
        columns.quotes.service->GetOrCreateBlock(L"B21")->SetStocks(later);
        for (const wchar_t* id : { L"B20", L"B21" }) {
            const auto block = columns.quotes.service->FindBlock(id);
            block->SetTitle(L"期货");
            block->SetName(id);
        }
        // The tabs opened by the stage go first, so that index 0 is B20 and index 1 is B21.
        report->ClearTabs();
        // One tab per block.
        report->sheetType = 1;
        report->grid->GetTab()->SetSheetType(1);
        report->OpenMarketTab(L"B20", L"");
        report->OpenMarketTab(L"B21", L"");
        // The fixture ends on B20, so that choosing tab 1 is a real change.
        report->LocateStock(Veko::STKPTR(-1, L"", -1, -1), L"B20");
        hl::PumpUntilIdle();
    }
    void ChooseTab(int index)
    {
        // This rectangle is used as it is, already in screen coordinates, unlike the cell
        // rectangles of the grid. The check on its right edge catches a tab that is not on show
        // before the click goes elsewhere.
        const RECT box = report->grid->GetTab()->GetTabSheetRect(index);
        EXPECT_GE(box.right, 0) << "tab " << index << " shows";
        POINT at { (box.left + box.right) / 2, (box.top + box.bottom) / 2 };
        hl::Click(at.x, at.y);
        hl::PumpUntilIdle();
    }
    void SetUndo(int column, const Json::Value& up)
    {
        // Reads the state, changes the undo pair and writes it back, so the saved click entries
        // survive. A null direction removes its key, which is the case of an entry without a
        // direction.
        Json::Value state = Transient();
        state[L"UndoSortColID"] = column;
        if (up.isNull()) state.removeMember(L"UndoSortUp");
        else state[L"UndoSortUp"] = up;
        SetTransient(state);
    }
    // Makes the instrument's row the active one, as a click on it does.
    void Activate(int instrument)
    {
        report->SelectStockRow(Veko::STKPTR(1, Code(instrument)));
        report->AnnounceActiveRow(false);
    }
    // Grid row 0 is the header, so grid row 1 is the first entry of rowOrder. One of the data rows
    // has to be active.
    std::wstring ActiveCode() const { return report->rows[report->rowOrder[ActiveRow() - 1]].key.VKCode; }
};

TEST_F(ReportTabChange, WithoutAnUndoEntryTheSortStaysAndTheClickedColumnIsCleared)
{
    ClickHeader(2);
    ASSERT_EQ(report->sortColumnId, 29);
    // Counted before the change, so the checks below show that a tab change without an undo entry
    // asks the server nothing.
    const std::size_t asked = subscriptions->queries.size();
    ChooseTab(1);
    ASSERT_EQ(report->activeBlockId, L"B21");
    EXPECT_EQ(Transient()[L"ClickSortColID"].asInt(), -1);
    EXPECT_EQ(report->sortColumnId, 29);
    EXPECT_EQ(subscriptions->queries.size(), asked);

    // A negative undo entry counts as none.
    SetUndo(-1, Json::Value());
    Json::Value state = Transient();
    // The first change has already set this to -1. It gets a real id again, or the next check
    // would pass without the report doing anything.
    state[L"ClickSortColID"] = 29;
    SetTransient(state);
    ChooseTab(0);
    EXPECT_EQ(Transient()[L"ClickSortColID"].asInt(), -1);
    EXPECT_EQ(subscriptions->queries.size(), asked);
}

// The undo pair is taken and consumed; the instrument active before the change is the active
// row of the new tab's sorted rows.
TEST_F(ReportTabChange, TheUndoSortIsAppliedWithTheRememberedStockActive)
{
    Activate(15);
    // Column 24 is sorted in the report, so the active row can be checked right after the change,
    // without an answer from the server.
    SetUndo(24, true);
    ChooseTab(1);
    ASSERT_EQ(report->activeBlockId, L"B21");
    EXPECT_EQ(report->sortColumnId, 24);
    EXPECT_EQ(report->sortUp, 1);
    EXPECT_EQ(report->columnLayout.sortPosition, 3);
    // -1 marks the entry as used, so the next change of tab does not apply it again.
    EXPECT_EQ(Transient()[L"UndoSortColID"].asInt(), -1);
    EXPECT_EQ(ActiveCode(), Code(15));

    // A column the server ranks: the stock is selected once the answer has reordered the rows.
    Activate(18);
    SetUndo(29, false);
    ChooseTab(0);
    ASSERT_EQ(report->activeBlockId, L"B20");
    EXPECT_EQ(report->sortColumnId, 29);
    EXPECT_EQ(report->sortUp, 0);
    // The test plays the server's part: the answer gives the new order, and OnRowsLoaded then lets
    // the report find the remembered stock in it. Descending order puts 19, the last of B20, in
    // front.
    ASSERT_TRUE(report->AnswerPendingSort(report->PendingSortKey()));
    report->OnRowsLoaded();
    EXPECT_EQ(ShownCodes().front(), Code(19)) << "the rows are in the ranked order";
    EXPECT_EQ(ActiveCode(), Code(18));
}

TEST_F(ReportTabChange, WhileRowsLoadTheUndoSortWaitsAndSoDoesTheStock)
{
    ClickHeader(3);
    Activate(12);
    // Without "UndoSortUp" the direction is descending.
    SetUndo(61, Json::Value());
    // Unlike a header click during loading, the undo entry is still taken over: the column becomes
    // 61, but the sort position stays at 3 from the earlier click, and the stock is kept in
    // restoreStock for later.
    report->loadingRows = 1;
    ChooseTab(1);
    EXPECT_EQ(report->sortColumnId, 61);
    EXPECT_EQ(report->sortUp, 0);
    EXPECT_EQ(report->columnLayout.sortPosition, 3) << "nothing sorted";
    EXPECT_EQ(report->restoreStock.VKCode, Code(12));
}

TEST_F(ReportLayout, ResortTakesTheLayoutsSortPosition)
{
    // Resort goes from the position to the id: position 4 is id 61. The direction comes from
    // sortUp and is copied into the layout.
    report->columnLayout.sortPosition = 4;
    report->sortUp = 1;
    report->OnPostedCommand(zrfunc::ReportCmdResortUp, 0, nullptr, 0);
    EXPECT_EQ(report->sortColumnId, 61);
    EXPECT_EQ(report->columnLayout.sortAscending, 1);
    report->sortUp = 0;
    report->OnPostedCommand(zrfunc::ReportCmdResortDown, 0, nullptr, 0);
    EXPECT_EQ(report->columnLayout.sortAscending, 0);
    // Outside the columns: column -1.
    report->columnLayout.sortPosition = 9;
    // Position 9 is past the five columns, so no id belongs to it.
    report->Resort();
    EXPECT_EQ(report->sortColumnId, -1);
}

class ReportColumnLayouts : public ReportLayout {
protected:
    ReportColumnLayouts()
    {
        columns.UseConfig(R"({"DefaultColCfg": [{"TitleID": "期货", "FixCols": 2, "Columns": [
            {"ColumnID": 0, "Width": 4}, {"ColumnID": 1, "Width": 8.5}, {"ColumnID": 2, "Width": 6},
            {"ColumnID": 4, "Width": 7.25}, {"ColumnID": 29, "Width": 9}]}]})");
        // Pins the pixels per unit of width, so the expected widths do not depend on the font in
        // use.
        report->unitWidth = 10;
    }
    int ColWidth(int col) const { return report->grid->GetCellRect(1, col).Width(); }
};

TEST_F(ReportColumnLayouts, TheBlocksTitleNamesTheLayoutWithItsColumnsFixedColumnsAndWidths)
{
    columns.quotes.service->FindBlock(L"B20")->SetTitle(L"期货");
    report->ApplyColumnLayout(true);
    EXPECT_EQ(report->columnLayout.titleId, L"期货");
    ASSERT_EQ(report->grid->GetCols(), 5);
    EXPECT_EQ(report->grid->GetFixedCols(), 2);
    EXPECT_EQ(report->grid->GetBeginCol(), 2);
    // Width times 10: 8.5 gives 85, and 7.25 gives 72.5, which becomes 72 pixels.
    const int widths[] = { 40, 85, 60, 72, 90 };
    for (int col = 0; col < 5; ++col) EXPECT_EQ(ColWidth(col), widths[col]) << col;
    hl::PumpUntilIdle();
}

TEST_F(ReportColumnLayouts, ATitleThatNamesNoLayoutLeavesNoColumnsAndPaintsWithoutThem)
{
    columns.quotes.service->FindBlock(L"B20")->SetTitle(L"无此布局");
    report->ApplyColumnLayout(true);
    EXPECT_EQ(report->grid->GetCols(), 0);
    EXPECT_TRUE(report->columnLayout.entries.empty());
    // The pump lets the grid paint while it has no columns at all.
    hl::PumpUntilIdle();

    // Without a current block nothing changes.
    report->activeMarketTab = -1;
    // One column is put in place first, so the count of 1 below shows that the call left the
    // layout as it was.
    UseColumns({ { 0, 4 } });
    report->ApplyColumnLayout(true);
    EXPECT_EQ(report->grid->GetCols(), 1);
}

// The current block is the active tab's, also when the rows last shown are another block's:
// its "Title" names the layout, and a sort asks the server about it.
TEST_F(ReportColumnLayouts, TheLayoutAndTheSortQueryFollowTheActiveTabsBlock)
{
    const auto tabBlock = columns.quotes.service->GetOrCreateBlock(L"B30");
    tabBlock->SetStocks({ Veko::STKPTR(1, Code(0)) });
    tabBlock->SetTitle(L"期货");
    // The tabs are set directly, without showing a block, so the active tab is B30 while the rows
    // on show are still B20's. That is the state in which the two could be confused.
    report->marketBlocks = { columns.quotes.service->FindBlock(L"B20"), tabBlock };
    report->activeMarketTab = 1;
    ASSERT_EQ(report->activeBlockId, L"B20");

    report->ApplyColumnLayout(true);
    EXPECT_EQ(report->columnLayout.titleId, L"期货");
    EXPECT_EQ(report->grid->GetCols(), 5);
    report->ApplySort(0, 29);
    ASSERT_EQ(subscriptions->queries.size(), 1u);
    EXPECT_EQ(subscriptions->queries[0].blockId, L"B30");

    report->activeMarketTab = 0;
    report->ApplyColumnLayout(true);
    EXPECT_EQ(report->columnLayout.titleId, L"");
    report->ApplySort(0, 29);
    ASSERT_EQ(subscriptions->queries.size(), 2u);
    EXPECT_EQ(subscriptions->queries[1].blockId, L"B20");
    hl::PumpUntilIdle();
}

// "确定" in the column manager over the report's layout: the edited columns reach the grid at
// once, with the widths of the layout, and the layout of the kind is saved.
TEST_F(ReportColumnLayouts, TheColumnManagersOkAppliesTheEditedLayoutToTheGrid)
{
    columns.UseConfig(R"({"VekoReportTitleID": [{"期货": "期货报价"}], "DefaultColCfg": [{"TitleID": "期货", "FixCols": 2,
        "Columns": [{"ColumnID": 0, "Width": 4}, {"ColumnID": 1, "Width": 8}, {"ColumnID": 2, "Width": 6},
            {"ColumnID": 4, "Width": 7}, {"ColumnID": 29, "Width": 9}]}]})");
    columns.quotes.service->FindBlock(L"B20")->SetTitle(L"期货");
    report->ApplyColumnLayout(false);
    ASSERT_EQ(report->grid->GetCols(), 5);

    // Filled by isManager once the dialog is up. The lambdas below hold it by reference, so they
    // can be made before there is a dialog and look up its controls only when they run.
    HWND dialog {};
    const auto item = [&dialog](int id) { return ::GetDlgItem(dialog, id); };
    // A real click on a line of a list box.
    const auto clickLine = [&](int list, int index) {
        // The list and the index are copied, because the step runs long after clickLine has
        // returned and its parameters are gone. clickButton does the same with its id.
        return [&, list, index] {
            RECT r {};
            ::SendMessageW(item(list), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
            POINT p { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
            ::ClientToScreen(item(list), &p);
            hl::Click(p.x, p.y);
            return true;
        };
    };
    const auto clickButton = [&](int id) {
        return [&, id] {
            const POINT p = logintest::CentreOf(item(id));
            hl::Click(p.x, p.y);
            return true;
        };
    };
    // Recognises the dialog by its exact caption and, as a side effect, stores the handle the
    // steps need. Other windows are turned down.
    const auto isManager = [&dialog](HWND window) {
        wchar_t caption[32] {};
        ::GetWindowTextW(window, caption, 32);
        if (std::wstring(caption) != L"编辑表头栏目") return false;
        dialog = window;
        return true;
    };
    std::size_t shownBefore = 0;
    hl::SetUnattended(false);
    // The script is set up before the dialog opens, as PopupColumnManager returns only when the
    // modal dialog has ended. The steps run in this order while it is open.
    const int spy = logintest::PlayModalScript(isManager, {
        logintest::WaitFor([&] { return dialog && ::IsWindowVisible(dialog); }),
        logintest::Do([&] { shownBefore = static_cast<std::size_t>(::SendMessageW(item(zrfunc::CDlgColManager::IdShown), LB_GETCOUNT, 0, 0)); }),
        // The last column, 成交量, leaves; the first is chosen, so the width edit holds its 4.
        clickLine(zrfunc::CDlgColManager::IdShown, 4),
        clickButton(zrfunc::CDlgColManager::IdRemove),
        clickLine(zrfunc::CDlgColManager::IdShown, 0),
        clickButton(IDOK),
    }, std::chrono::seconds(30));
    report->PopupColumnManager();
    hl::RemoveMessageSpy(spy);
    hl::SetUnattended(true);

    EXPECT_EQ(shownBefore, 5u);
    ASSERT_EQ(report->columnLayout.entries.size(), 4u);
    ASSERT_EQ(report->grid->GetCols(), 4);
    EXPECT_EQ(report->grid->GetFixedCols(), 2);
    // Widths 4, 8, 6 and 7 at 10 pixels a unit. The first column keeps its 40, which shows that OK
    // with that column chosen in the width edit did not alter it.
    const int widths[] = { 40, 80, 60, 70 };
    for (int col = 0; col < 4; ++col) {
        EXPECT_EQ(report->columnLayout.GetColumnID(col), (std::vector<int> { 0, 1, 2, 4 })[col]);
        EXPECT_EQ(ColWidth(col), widths[col]) << col;
    }
    hl::PumpUntilIdle();
}

}  // namespace reportlayouttest
