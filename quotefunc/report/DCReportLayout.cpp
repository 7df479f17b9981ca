// The report's header sorting, the sort state saved for tab changes and the column layout of
// the shown block applied to the grid.
#include "controls/CustomGrid.h"
#include "dialogs/DlgColManager.h"
#include "platform/afx/afxctrls.h"
#include "report/DCReport.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/Block.h"
#include "sdk/window/ContentWindowI.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
const wchar_t ReportLayoutClickColumn[] = L"ClickSortColID";
const wchar_t ReportLayoutClickUp[] = L"ClickSortUp";
const wchar_t ReportLayoutUndoColumn[] = L"UndoSortColID";
const wchar_t ReportLayoutUndoUp[] = L"UndoSortUp";

Json::Value& ReportLayoutObject(Json::Value* data)
{
    if (!data->isObject()) *data = Json::Value(Json::objectValue);
    return *data;
}

}  // namespace

// ---- Header clicks ----

void CDCReport::OnHeaderClick(int button, int clickKind, int row, int col)
{
    if (daysCombo && daysCombo->GetSafeHwnd()) daysCombo->ShowWindow(SW_HIDE);
    clickedRow = row;
    clickedCol = col;
    if (button != 0 || clickKind != 0 || row != 0) return;
    const int columnId = columnLayout.GetColumnID(col);
    if (columnId < 0) return;
    if (columnId == sortColumnId) sortUp = sortUp ? 0 : 1;
    // The rows of a new block sort when they are all there.
    if (loadingRows) return;
    ApplySort(sortUp, columnId);
    if (!ownerHandle) return;
    const auto unit = ownerHandle->GetTransientDataUnit(0);
    if (!unit) return;
    if (Json::Value* data = unit->Lock()) {
        Json::Value& state = ReportLayoutObject(data);
        state[ReportLayoutClickColumn] = sortColumnId;
        state[ReportLayoutClickUp] = sortUp == 1;
        unit->Unlock();
    }
}

void CDCReport::RestoreSortOnTabChange(const Veko::STKPTR& tabStock)
{
    if (!ownerHandle) return;
    const auto unit = ownerHandle->GetTransientDataUnit(0);
    if (unit) {
        if (Json::Value* data = unit->Lock()) {
            Json::Value& state = ReportLayoutObject(data);
            const Json::Value undo = state.get(ReportLayoutUndoColumn, Json::Value());
            if (!undo.isInt() || undo.asInt() < 0) {
                state[ReportLayoutClickColumn] = -1;
            } else {
                sortColumnId = undo.asInt();
                const Json::Value up = state.get(ReportLayoutUndoUp, Json::Value());
                sortUp = up.isBool() && up.asBool() ? 1 : 0;
                state[ReportLayoutUndoColumn] = -1;
                if (!loadingRows) ApplySort(sortUp, sortColumnId);
                restoreStock = tabStock;
                // While rows load the restored stock waits for them.
                if (!loadingRows) SetupGridRows();
                // The server's ranking reorders the rows when it comes: the stock is selected again then.
                if (!loadingRows && SortComesFromServer(sortColumnId)) restoreStock = tabStock;
            }
            unit->Unlock();
        }
    }
    AnnounceActiveRow(false);
}

void CDCReport::Resort()
{
    const int columnId = columnLayout.GetColumnID(columnLayout.sortPosition);
    ApplySort(sortUp, columnId);
    if (GridReady()) grid->Redraw(1);
}

// ---- Column layouts ----

void CDCReport::ApplyColumnLayout(bool redraw)
{
    const auto block = GetActiveBlock();
    if (!GridReady() || !block) return;
    columnLayout.titleId = block->GetProperty(L"Title");
    columnLayout.Load();
    const int count = static_cast<int>(columnLayout.entries.size());
    grid->SetCols(count, 1);
    grid->SetFixedCols(columnLayout.GetFixCols(columnLayout.titleId));
    for (int i = 0; i < count; ++i)
        grid->SetColWidth(i, static_cast<int>(unitWidth * static_cast<double>(columnLayout.GetColumnWidth(i))));
    paintedCells.clear();
    grid->GetScrollBarParam(0);
    grid->SetBeginCol(grid->GetFixedCols());
    if (redraw) grid->Redraw(1);
}

void CDCReport::PopupColumnManager()
{
    CDlgColManager dialog;
    dialog.SetColumnSet(&columnLayout);
    if (dialog.DoModal() == IDOK) ApplyColumnLayout(true);
}

}  // namespace zrfunc
