// The report's header sorting with the sort state it saves for tab changes, the re-sort
// commands, and the column layout of the shown block applied to the grid.
#include "dialogs/DlgColManager.h"
#include "sdk/data/JsonDataUnit.h"
#include "support/DCReportStage.h"
#include "support/ModalScript.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace reportlayouttest {

using zrfunctest::Handle;
namespace hl = platform::headless;

class ReportLayout : public zrfunctest::DCReportStage {
protected:
    ReportLayout()
    {
        window->SetTransientDataID(SaveJsonDataUnit(Json::Value(Json::objectValue)));
        ShowBlock(L"B20", 20);
        UseColumns({ { 0, 4 }, { 1, 8 }, { 29, 8 }, { 24, 8 }, { 61, 8 } });
    }

    Json::Value Transient() const
    {
        const auto unit = window->GetTransientDataUnit(0);
        if (!unit) return {};
        const Json::Value copy = *unit->Lock();
        unit->Unlock();
        return copy;
    }
    void SetTransient(const Json::Value& value)
    {
        const auto unit = window->GetTransientDataUnit(0);
        *unit->Lock() = value;
        unit->Unlock();
    }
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
    EXPECT_EQ(subscriptions->queries.size(), 4u);
}

TEST_F(ReportLayout, OnlyALeftSingleClickOnTheHeaderSorts)
{
    struct Case {
        int button;
        int kind;
        int row;
    };
    for (const Case c : { Case { 1, 0, 0 }, Case { 0, 1, 0 }, Case { 0, 0, 3 }, Case { 2, 0, 0 } }) {
        report->OnHeaderClick(c.button, c.kind, c.row, 2);
        EXPECT_EQ(report->clickedRow, c.row);
        EXPECT_EQ(report->clickedCol, 2);
    }
    // A column outside the layout names no column.
    ClickHeader(40);
    EXPECT_EQ(report->sortColumnId, 0);
    EXPECT_TRUE(subscriptions->queries.empty());
    EXPECT_FALSE(Transient().isMember(L"ClickSortColID"));
}

TEST_F(ReportLayout, AClickThroughTheGridSorts)
{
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
    report->loadingRows = 1;
    ClickHeader(3);
    EXPECT_EQ(report->sortUp, 1);
    ClickHeader(4);
    EXPECT_EQ(report->sortColumnId, 24);
    EXPECT_EQ(report->columnLayout.sortPosition, 3);
    EXPECT_EQ(Transient(), before);
}

TEST_F(ReportLayout, ATabChangeRestoresTheUndoSortOrClearsTheClickedColumn)
{
    ClickHeader(2);
    const std::size_t asked = subscriptions->queries.size();
    report->RestoreSortOnTabChange(Veko::STKPTR(1, Code(15)));
    EXPECT_EQ(Transient()[L"ClickSortColID"].asInt(), -1);
    EXPECT_EQ(report->sortColumnId, 29);
    EXPECT_EQ(subscriptions->queries.size(), asked);

    // A negative undo entry counts as none.
    Json::Value state = Transient();
    state[L"UndoSortColID"] = -1;
    state[L"ClickSortColID"] = 29;
    SetTransient(state);
    report->RestoreSortOnTabChange(Veko::STKPTR(1, Code(15)));
    EXPECT_EQ(Transient()[L"ClickSortColID"].asInt(), -1);

    // The undo pair is taken and consumed; the remembered stock becomes the active row.
    state = Transient();
    state[L"UndoSortColID"] = 24;
    state[L"UndoSortUp"] = true;
    SetTransient(state);
    report->RestoreSortOnTabChange(Veko::STKPTR(1, Code(15)));
    EXPECT_EQ(report->sortColumnId, 24);
    EXPECT_EQ(report->sortUp, 1);
    EXPECT_EQ(report->columnLayout.sortPosition, 3);
    EXPECT_EQ(Transient()[L"UndoSortColID"].asInt(), -1);
    EXPECT_EQ(report->rows[report->rowOrder[ActiveRow() - 1]].key.VKCode, Code(15));

    // While rows load: the direction without "UndoSortUp" is descending, nothing sorts, the stock waits.
    state = Transient();
    state[L"UndoSortColID"] = 61;
    state.removeMember(L"UndoSortUp");
    SetTransient(state);
    report->loadingRows = 1;
    report->RestoreSortOnTabChange(Veko::STKPTR(1, Code(7)));
    EXPECT_EQ(report->sortColumnId, 61);
    EXPECT_EQ(report->sortUp, 0);
    EXPECT_EQ(report->columnLayout.sortPosition, 3);
    EXPECT_EQ(report->restoreStock.VKCode, Code(7));
}

TEST_F(ReportLayout, ResortTakesTheLayoutsSortPosition)
{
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
    hl::PumpUntilIdle();

    // Without a current block nothing changes.
    report->activeMarketTab = -1;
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

    HWND dialog {};
    const auto item = [&dialog](int id) { return ::GetDlgItem(dialog, id); };
    // A real click on a line of a list box.
    const auto clickLine = [&](int list, int index) {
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
    const auto isManager = [&dialog](HWND window) {
        wchar_t caption[32] {};
        ::GetWindowTextW(window, caption, 32);
        if (std::wstring(caption) != L"编辑表头栏目") return false;
        dialog = window;
        return true;
    };
    std::size_t shownBefore = 0;
    hl::SetUnattended(false);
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
    const int widths[] = { 40, 80, 60, 70 };
    for (int col = 0; col < 4; ++col) {
        EXPECT_EQ(report->columnLayout.GetColumnID(col), (std::vector<int> { 0, 1, 2, 4 })[col]);
        EXPECT_EQ(ColWidth(col), widths[col]) << col;
    }
    hl::PumpUntilIdle();
}

}  // namespace reportlayouttest
