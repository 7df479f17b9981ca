// The report's sorting, row location, highlight ageing and periodic refresh.
#include <algorithm>

#include "boards/ColumnValues.h"
#include "controls/CustomGrid.h"
#include "report/DCReport.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/quote/Block.h"
#include "shell/WindowPosts.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
constexpr int DCReportSortFlashWrap = 65000;
// A highlight older than this many flash ticks has expired.
constexpr int DCReportSortFlashTicks = 7;
constexpr UINT DCReportSortQuoteMsg = 11027;
constexpr std::int32_t DCReportSortAnswerKind = 4;

bool DCReportSortSameStock(const Veko::STKPTR& a, const Veko::STKPTR& b)
{
    return a.MarketID == b.MarketID && Veko::CompareStockCode(a.VKCode, b.VKCode) == 0;
}

}  // namespace

// ---- Sorting ----

bool CDCReport::SortComesFromServer(int columnId)
{
    // Both are ranked from the rows' own data.
    return columnId != 24 && columnId != 61;
}

void CDCReport::ApplySort(int direction, int columnId)
{
    sortColumnId = columnId;
    sortUp = direction;
    const auto block = GetActiveBlock();

    if (!SortComesFromServer(columnId)) {
        columnLayout.SortRowsAtPosition(columnLayout.FindColumn(columnId), rows, rowOrder, direction != 0);
        if (GridReady()) grid->Invalidate();
        return;
    }
    if (columnId >= 0 && columnId <= 2) ReloadShownBlock();

    const auto subscriptions =
        Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
    if (!subscriptions || !block) return;
    SetPendingSortKey(
        subscriptions->QueryStocksInfo(block->GetIdentity(), GetColumnFieldKeys(columnId), Json::Value(Json::objectValue)));
}

// The shown block again, in its own order.
void CDCReport::ReloadShownBlock()
{
    const std::wstring blockId = activeBlockId;
    ShowBlockRows(blockId);
}

std::wstring CDCReport::PendingSortKey() const
{
    std::lock_guard guard(sortKeyLock);
    return pendingSortKey;
}

void CDCReport::SetPendingSortKey(const std::wstring& key)
{
    std::lock_guard guard(sortKeyLock);
    pendingSortKey = key;
    sortAnswered = false;
}

bool CDCReport::AnswerPendingSort(const std::wstring& text)
{
    std::lock_guard guard(sortKeyLock);
    // A refused query leaves no key; no text answers it.
    if (pendingSortKey.empty() || text != pendingSortKey) return false;
    sortAnswered = true;
    return true;
}

// On a worker: the answer of the server-side sort goes to the window as kind 4.
void CDCReport::OnText(const std::wstring* text, const Json::Value&)
{
    if (!text || !parentWnd) return;
    if (!AnswerPendingSort(*text)) return;
    PostContentWindowMsgEx(parentWnd, DCReportSortQuoteMsg, DCReportSortAnswerKind, 0, 0, ownerHandle);
}

// ---- Row location ----

bool CDCReport::SelectStockRow(const Veko::STKPTR& stock)
{
    if (!GridReady()) return true;
    const int fixed = grid->GetFixedRows();
    const int begin = grid->GetBeginRow();
    const int shown = grid->GetShowRows();
    const int total = grid->GetRows();
    int found = -1;
    for (int display = 0; display < static_cast<int>(rowOrder.size()); ++display) {
        const QuoteItem* row = DisplayRow(display);
        if (row && DCReportSortSameStock(row->key, stock)) {
            found = display;
            break;
        }
    }
    if (found < 0) {
        grid->SetBeginRow(fixed);
        grid->SetActiveCell(fixed, 0);
        return true;
    }
    const int gridRow = found + fixed;
    int next = begin;
    if (shown >= 0 && gridRow > begin + shown) {
        next = gridRow - shown / 2;
        // The list ends at the bottom of the grid rather than scrolling past it.
        if (total >= fixed && next - fixed + shown >= total - fixed) next = total - shown + fixed;
    } else if (gridRow < begin) {
        next = gridRow;
    }
    if (next != begin) grid->SetBeginRow(next);
    grid->SetActiveCell(gridRow, 0);
    return true;
}

// ---- Highlights and timers ----

int CDCReport::IsRowFlashing(QuoteItem& row)
{
    long long age = static_cast<long long>(updateStamp) - row.display.updateStamp;
    if (updateStamp < row.display.updateStamp) age += DCReportSortFlashWrap;
    if (age <= DCReportSortFlashTicks) return 1;
    row.flashBits = 0;
    return 0;
}

void CDCReport::OnTimer(const Json::Value& body)
{
    const Json::Value id = body.isObject() ? body.get(L"TimerID", Json::Value()) : Json::Value();
    // A report without the time service keeps null ids; a payload without one names no timer.
    if (id.isNull()) return;
    if (id == fastTimer) {
        if (++updateStamp >= DCReportSortFlashWrap) updateStamp = 0;
        if (!GridReady()) return;
        const int shown = grid->GetShowRows();
        if (shown <= 0) return;
        const int fixed = grid->GetFixedRows();
        const int first = std::max(0, grid->GetBeginRow() - fixed);
        const int end = std::min(first + shown, static_cast<int>(rowOrder.size()));
        for (int display = first; display < end; ++display) {
            QuoteItem* row = DisplayRow(display);
            if (row && row->flashBits != 0 && !IsRowFlashing(*row)) grid->ReDrawRow(display + fixed);
        }
        return;
    }
    if (id == slowTimer) return;
    if (id == idleTimer) {
        if (!GridReady() || !grid->IsWindowVisible()) return;
        // The block's own order needs no refresh; -1 (no column) still counts as sorted.
        if (sortColumnId == 0 || sortColumnId == 1 || sortColumnId == 2) return;
        columnLayout.SortRowsAtPosition(columnLayout.FindColumn(sortColumnId), rows, rowOrder, sortUp != 0);
        grid->Invalidate();
        const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
        if (frame && (frame->GetLinkageState(parentWnd) & 0x20) && frame->GetSequenceLinkageTimerFlag(parentWnd))
            StartLinkage();
    }
}

void CDCReport::StartLinkage() { AnnounceActiveRow(true); }

}  // namespace zrfunc
