// Custom-block membership from the report: adding the selected rows to a custom block, taking
// rows out of the custom block shown, and hiding instruments from a report block.
#include <algorithm>
#include <set>
#include <utility>

#include "controls/CustomGrid.h"
#include "dialogs/DlgHideContractMgr.h"
#include "report/DCReport.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/json/writer.h"
#include "sdk/kernel/MsgCenterI.h"
#include "sdk/quote/Block.h"
#include "shell/HiddenContractStore.h"
#include "shell/ShellServices.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
constexpr std::uint32_t DCReportMembershipBlockChangedMsg = 10000804;
const wchar_t DCReportMembershipOwnBlock[] = L"CUSTOM_BLOCK_ID_3";
const wchar_t DCReportMembershipCustomPrefix[] = L"CUSTOM_BLOCK_";

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> DCReportMembershipQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

}  // namespace

// The parameters travel as text, so the colour goes out as the decimal string 16777215. Without
// the instruction service or the main frame the tip is dropped silently, and the action it reports
// is not affected.
void CDCReport::ShowFlushTip(const wchar_t* content)
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    if (!instructions || !frame) return;
    const auto handle = static_cast<std::uint32_t>(frame->GetMainWnd());
    instructions->Execute(L"FlushMSGBox",
                          { { L"颜色", std::to_wstring(0xFFFFFF) },
                            { L"内容", content },
                            { L"标题", L"提示" },
                            { L"窗口句柄", std::to_wstring(handle) } },
                          {});
}

// An id that does not contain the custom prefix is replaced by CUSTOM_BLOCK_ID_3, so a system
// block such as SYSBLK_x is never written to here. The tip, the save and the change message follow
// only if at least one stock was really added.
void CDCReport::AddStocksToCustomBlock(const std::vector<Veko::STKPTR>& stocks, const std::wstring& blockId)
{
    const std::wstring id =
        blockId.find(DCReportMembershipCustomPrefix) == std::wstring::npos ? DCReportMembershipOwnBlock : blockId;
    const auto quotes = DCReportMembershipQuotes();
    if (!quotes) return;
    bool changed = false;
    for (const auto& stock : stocks) {
        // The caller's list is const, so ResolveStock gets a copy to work on. The resolved copy is
        // also what the block is tested for and given.
        Veko::STKPTR key = stock;
        if (!quotes->ResolveStock(key)) continue;
        // The lookup comes after the resolve step, so a missing block is created only once there
        // is a stock to put in it. A list in which nothing resolves creates no block.
        auto block = quotes->FindBlock(id);
        if (!block) {
            block = quotes->GetOrCreateBlock(id);
            if (!block) continue;
            block->SetProperty(L"Title", L"自定义板块");
            block->SetProperty(L"板块分类", L"自定义板块");
            block->SetProperty(L"Name", L"我的版块");
        }
        // A stock already in the block leaves changed as it is. Adding only duplicates therefore
        // ends without tip, save or message.
        if (block->Contains(key)) continue;
        block->AddStock(key);
        changed = true;
    }
    if (!changed) return;
    ShowFlushTip(L"加入自选成功");
    quotes->SaveCustomBlocks();
    if (const auto centre = ::GetNormalMsgCenter()) {
        Json::Value payload(Json::objectValue);
        payload[L"BlockID"] = id;
        // OnVekoNotify looks only for the presence of this member, so a report that receives the
        // message posts notice 7 with data 1 although the value is false.
        payload[L"RefreshActiveStock"] = false;
        centre->Send(DCReportMembershipBlockChangedMsg, payload, nullptr);
    }
}

int CDCReport::SelectedRowCount() const
{
    if (!grid) return 0;
    std::set<int> selected;
    grid->GetSelectRow(selected);
    return static_cast<int>(selected.size());
}

// A grid row reaches its stock in two steps: less the fixed rows it is a display position, and
// rowOrder turns that into an index of rows. With one fixed row, grid row 3 is display 2 and the
// stock is rows[rowOrder[2]]. Selected header rows and stale positions are skipped.
std::vector<Veko::STKPTR> CDCReport::SelectedStocks() const
{
    std::vector<Veko::STKPTR> stocks;
    if (!grid) return stocks;
    std::set<int> selected;
    grid->GetSelectRow(selected);
    const int fixed = grid->GetFixedRows();
    for (const int gridRow : selected) {
        const int display = gridRow - fixed;
        if (display < 0 || display >= static_cast<int>(rowOrder.size())) continue;
        const int index = rowOrder[display];
        if (index >= 0 && index < static_cast<int>(rows.size())) stocks.push_back(rows[index].key);
    }
    return stocks;
}

void CDCReport::AddSelectionToBlock(const std::wstring& blockId, bool ownStocks)
{
    const auto quotes = DCReportMembershipQuotes();
    if (!quotes) return;
    Veko::Utility::Handle<Veko::Block> block;
    // The user's own block is created on demand and given its titles again on each call. Other
    // blocks must already exist.
    if (ownStocks) {
        block = quotes->GetOrCreateBlock(blockId);
        if (block) {
            block->SetCustomTitle();
            block->SetProperty(L"板块分类", L"自定义板块");
            block->SetName(L"我的自选");
        }
    } else {
        // The block may have gone since the menu was built.
        block = quotes->FindBlock(blockId);
    }
    if (!block) return;
    // Only the identity is handed on. AddStocksToCustomBlock looks the block up again and applies
    // its prefix rule to that id.
    AddStocksToCustomBlock(SelectedStocks(), block->GetIdentity());
}

void CDCReport::AddSelectionToChosenBlock()
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return;
    Json::Value list(Json::arrayValue);
    for (const auto& stock : SelectedStocks()) list.append(stock.ToJson());
    Json::FastWriter writer;
    // FastWriter ends its text with a line feed, which is cut off before the list becomes an
    // instruction parameter.
    std::wstring text = writer.write(list);
    while (!text.empty() && text.back() == L'\n') text.pop_back();
    instructions->Execute(L"AddToSelfBlock", { { L"Stocks", text } }, {});
}

// Keeps rows and rowOrder in step, since rowOrder holds indexes into rows. The caller must pass a
// valid display position. With rowOrder {2, 0, 1}, erasing display 1 removes rows[0]; the
// remaining {2, 1} then drop to {1, 0}. The key is copied first because the erase destroys the row
// it lives in.
Veko::STKPTR CDCReport::EraseDisplayRow(int display)
{
    const int index = rowOrder[display];
    Veko::STKPTR key = rows[index].key;
    rows.erase(rows.begin() + index);
    rowOrder.erase(rowOrder.begin() + display);
    for (int& entry : rowOrder)
        if (entry > index) --entry;
    return key;
}

void CDCReport::DeleteActiveRow()
{
    if (!grid || activeBlockId.find(DCReportMembershipCustomPrefix) == std::wstring::npos) return;
    // Read before the deletion, because the test further down asks whether the active row was the
    // last one of the old grid.
    const int rowCount = grid->GetRows();
    int activeRow = -1;
    int activeCol = -1;
    grid->GetActiveCell(activeRow, activeCol);
    const int display = activeRow - 1;
    if (activeRow < 1 || display >= static_cast<int>(rowOrder.size())) return;
    const auto quotes = DCReportMembershipQuotes();
    const auto block = quotes ? quotes->FindBlock(activeBlockId) : Veko::Utility::Handle<Veko::Block>();
    if (!block) return;
    // The block is found before this point, so a block that is gone leaves the report's rows
    // untouched.
    const Veko::STKPTR key = EraseDisplayRow(display);
    grid->DeleteRows(1, -1);
    SubscribeVisibleRows(false, false);
    block->RemoveStock(key);
    quotes->SaveCustomBlocks();
    // With 5 grid rows, active row 4 was the last and no longer exists, so row 3 becomes active. A
    // row higher up keeps its number and now shows the stock that followed.
    if (activeRow >= rowCount - 1) grid->SetActiveCell(activeRow - 1, activeCol);
    grid->Redraw(1);
    ShowFlushTip(L"从板块中删除成功");
    if (grid->GetSafeHwnd()) ::SetFocus(grid->GetSafeHwnd());
}

void CDCReport::DeleteSelectedRows()
{
    if (!grid || activeBlockId.find(DCReportMembershipCustomPrefix) == std::wstring::npos) return;
    std::set<int> selected;
    grid->GetSelectRow(selected);
    RemoveRows(selected, grid->GetFixedRows());
    ShowFlushTip(L"从板块中删除成功");
}

// Hidden instruments go to the store under the block's id, and their rows are taken out here
// without a reload. In Special_1000 hiding one contract also takes out the shown rows with the
// same market and product code.
void CDCReport::HideSelectedRows()
{
    if (!grid) return;
    std::set<int> selected;
    grid->GetSelectRow(selected);
    if (selected.empty()) return;
    const int fixed = grid->GetFixedRows();
    const bool varieties = activeBlockId == L"Special_1000";
    const auto quotes = DCReportMembershipQuotes();
    const auto store = GetHiddenContractStore();
    std::set<std::pair<int, std::wstring>> hiddenVarieties;
    // Display positions are collected first and erased later, because an erase shifts the
    // positions after it. The set also drops positions found by both passes.
    std::set<int> taken;
    for (const int gridRow : selected) {
        const int display = gridRow - fixed;
        if (display < 0 || display >= static_cast<int>(rowOrder.size())) continue;
        taken.insert(display);
        const QuoteItem& row = rows[rowOrder[display]];
        if (store) store->Hide(activeBlockId, row.key);
        if (varieties && quotes) hiddenVarieties.insert({ row.item.MarketID, GetProductCode(quotes, row.key) });
    }
    if (!hiddenVarieties.empty()) {
        for (int display = 0; display < static_cast<int>(rowOrder.size()); ++display) {
            const QuoteItem& row = rows[rowOrder[display]];
            if (hiddenVarieties.count({ row.item.MarketID, GetProductCode(quotes, row.key) })) taken.insert(display);
        }
    }
    // Erasing from the highest position down keeps the lower ones valid. For {1, 3}, display 3
    // goes first and display 1 still means the same row.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) EraseDisplayRow(*it);
    const int removed = static_cast<int>(taken.size());
    if (removed > 0) grid->DeleteRows(removed, -1);
    grid->Redraw(1);
    const int rowCount = grid->GetRows();
    // After several rows are gone the old selection no longer matches the rows, so it is cancelled
    // and the first data row becomes active.
    if (removed > 1) {
        grid->CancelMultiRowSelect();
        if (rowCount > 1) grid->SetActiveCell(1, 0);
    } else {
        const int r = selected.empty() ? fixed : *selected.begin();
        if (r < rowCount - 1) grid->SetActiveCell(r, 0);
        else if (rowCount > 1) grid->SetActiveCell(r - 1, 0);
    }
    SubscribeVisibleRows(false, false);
    if (grid->GetSafeHwnd())
        AnnounceReportGrid(static_cast<int>(grid->GetSafeHwnd()));
}

void CDCReport::UnhideRows()
{
    // Clears the hidden entries of the shown block only. The reload then builds its rows again.
    if (const auto store = GetHiddenContractStore()) store->Unhide(activeBlockId);
    sortColumnId = 0;
    ReloadShownBlock();
    if (grid && grid->GetSafeHwnd())
        AnnounceReportGrid(static_cast<int>(grid->GetSafeHwnd()));
}

void CDCReport::ManageHiddenContracts()
{
    CDlgHideContractMgr dialog;
    // A cancelled dialog, or one closed without a change, causes no reload.
    if (dialog.DoModal() == IDOK && dialog.IsModified()) ReloadShownBlock();
}

}  // namespace zrfunc
