// What a user does with the rows of a ranking list: selection and linkage, the chart of a row,
// point-price orders through the trade add-ins, and the own-stock, block and alert additions.
#include <algorithm>

#include "boards/TradeAddinRequests.h"
#include "platform/afx/afxwin.h"
#include "platform/winmenu.h"
#include "rankings/HotSortList.h"
#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/Block.h"
#include "sdk/quote/MarketCategory.h"
#include "sdk/window/ContentWindowI.h"
#include "shell/QuoteOptions.h"

namespace zrfunc {

namespace {

namespace Interface = Veko::Interface;
using Veko::Kernel::GetNamedService;

// The names stay specific to this file: the library compiles in batches.
constexpr const wchar_t* HotActionsOwnBlock = L"CUSTOM_BLOCK_ID_3";

// The result may be null, so the callers test it before they execute an instruction.
Veko::Utility::Handle<Interface::InstructSvcI> HotActionsInstructions()
{
    return GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
}

// One row of the context menu. The order of the array is the order on screen, and each id needs
// its case in OnCommand, or choosing the row does nothing in this class.
struct HotActionsMenuItem {
    UINT id;
    const wchar_t* text;
};
constexpr HotActionsMenuItem HotActionsMenuItems[] = {
    { HotListAddToOwnStocks, L"加入自选" },
    { HotListAddToBlock, L"加入板块" },
    { HotListAddToAlerts, L"加入预警" },
    { HotListRefresh, L"刷新" },
};

// Valid only for the list view's click notifications: their header is the first member of an
// NMITEMACTIVATE, which makes the cast possible.
const NMITEMACTIVATE& HotActionsHit(const NMHDR* header) { return *reinterpret_cast<const NMITEMACTIVATE*>(header); }

}  // namespace

// Walks the selected rows from the top; -1 starts the search before row 0, and a negative result
// ends it. Rows without an entry are left out, so the result can be shorter than the selection.
// The pointers are borrowed, not copies.
std::vector<const HotRankEntry*> CHotSortList::SelectedEntries() const
{
    std::vector<const HotRankEntry*> entries;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        if (const HotRankEntry* entry = EntryOfRow(row)) entries.push_back(entry);
    return entries;
}

// Makes this list the page's one selection owner and tells the rest of the program which
// instrument is current. The list becomes the owner even when there is no entry at the selection
// mark; only the linkage is left out then.
void CHotSortList::SelectHotRow()
{
    if (host) {
        for (CHotSortList* other : host->HotLists()) {
            if (other == this || !other->selectionOwner) continue;
            // The flag is cleared even for a list without a window; only the repaint needs one.
            other->selectionOwner = false;
            if (other->GetSafeHwnd()) other->Invalidate(FALSE);
        }
    }
    if (const HotRankEntry* entry = EntryOfRow(GetSelectionMark()); entry && host) {
        host->SetCurrentStock(entry->Stock);
        if (const auto activities = GetNamedService<Interface::ActivityMgrSvcI, L"ActivityMgrSvc">()) {
            Json::Value param(Json::objectValue);
            param[L"Stock"] = entry->Stock.ToText();
            param[L"Block"] = L"";
            param[L"InChildFrame"] = false;
            Json::Value activity(Json::objectValue);
            activity[L"ActivityParam"] = param;
            activity[L"Function"] = L"Linkage";
            activity[L"Type"] = L"Stock";
            activities->DoActivity(activity, host->ActionWindow());
        }
    }
    selectionOwner = true;
}

// Opens the chart of a row. A compact list first has its parent maximize it, and this happens
// before the row is checked, so a double click beside the rows still maximizes.
void CHotSortList::OpenHotRowInstrument(int row, int column)
{
    bool maximized = false;
    if (compact) {
        CWnd* parent = GetParent();
        if (!parent) return;
        static const wchar_t maximize[] = L"MAX";
        parent->SendMessage(HotListMaximizeMsg, reinterpret_cast<WPARAM>(maximize), 0);
        maximized = true;
    }
    // Looked up only after the SendMessage above has returned, because the parent's handler runs
    // inside that call and a pointer taken earlier might not outlive it.
    const HotRankEntry* entry = row >= 0 && column >= 0 ? EntryOfRow(row) : nullptr;
    if (!entry) return;
    if (host && host->ActionWindow()) {
        if (const auto persistent = host->ActionPersistentUnit()) {
            if (Json::Value* data = persistent->Lock()) {
                // Members can be set only in an object, so a unit that holds anything else starts
                // again from an empty one.
                if (!data->isObject()) *data = Json::Value(Json::objectValue);
                (*data)[L"ActiveStock"] = entry->Stock.ToText();
            }
            persistent->Unlock();
        }
        if (const auto transient = host->ActionTransientUnit()) {
            // Replaced, not appended to: repeated double clicks would grow it without end.
            Json::Value list(Json::arrayValue);
            // The whole shown list goes along in its order, not just the clicked row. It is built
            // before Lock, which keeps the locked stretch short.
            for (const HotRankEntry& shown : shownEntries) list.append(shown.Stock.ToJson());
            if (Json::Value* data = transient->Lock()) {
                if (!data->isObject()) *data = Json::Value(Json::objectValue);
                (*data)[L"StockList"] = std::move(list);
            }
            transient->Unlock();
        }
    }
    // Without the instruction service there is nothing to open the chart with.
    const auto instructions = HotActionsInstructions();
    if (!instructions) return;
    Interface::InstructParams params { { L"NewType", L"VekoTrend" } };
    if (maximized) params[L"EnableSimple"] = L"false";
    // Later, from the frame's queue: the change ends this page, whose list is still handling
    // the double click.
    instructions->Execute(L"ChangeCurCW", params, { { L"CallLater", L"true" } });
}

// Starts an order for the row at the selection mark with the price text that was clicked.
void CHotSortList::PointPriceOrder(const std::wstring& priceText)
{
    if (!EnablePointOrder) return;
    const HotRankEntry* entry = EntryOfRow(GetSelectionMark());
    if (!entry) return;
    // A copy, since the callback below may run after the entry is gone.
    const Veko::STKPTR stock = entry->Stock;
    // A false result ends this call, and the order can then be opened only by the callback. The
    // callback holds a weak reference to pointOrderLife: once the list is destroyed the reference
    // has expired, and `this` is not touched.
    if (!PointOrderPassesTheGates(this, stock, [life = std::weak_ptr<int>(pointOrderLife), this, stock, priceText] {
            if (!life.expired()) OpenPointOrder(stock, priceText);
        }))
        return;
    OpenPointOrder(stock, priceText);
}

// Opens the order in the add-in that serves the instrument's market category. Earlier windows of
// other add-ins get a request first: with windows 100 of "A" and 200 of "B" and an order for "B",
// only 100 gets one.
void CHotSortList::OpenPointOrder(const Veko::STKPTR& stock, const std::wstring& priceText)
{
    const std::wstring category = Veko::GetMarketCategoryName(stock);
    const std::wstring addin = GetTradeAddinName(category);
    // Copied first: a request may come back into this list.
    const std::map<std::int32_t, std::wstring> opened = addinWindows;
    for (const auto& [window, name] : opened)
        if (name != addin) RequestTradeAddin(window, AddinIdOfName(name), name);
    const int functionId = GetTradeAddinId(category);
    // Zero stands for no order window: the category has no add-in name or no function number, or
    // the request itself returned 0.
    lastAddinWindow = addin.empty() || functionId == 0
                          ? 0
                          : RequestAddinOrder(GetSafeHwnd(), functionId, stock, addin, priceText);
    // A window is remembered once, under the add-in that first returned it, so repeated orders in
    // the same window do not add to the map.
    if (lastAddinWindow != 0 && !addinWindows.count(lastAddinWindow)) addinWindows[lastAddinWindow] = addin;
}

// Adds every selected row to the own-stock block with one instruction per instrument. The block is
// fetched or created and given its names first; without it the insertions are still tried.
void CHotSortList::AddRowsToOwnStocks()
{
    const auto quotes = GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return;
    if (const auto block = quotes->GetOrCreateBlock(HotActionsOwnBlock)) {
        block->SetProperty(L"Title", L"自定义板块");
        block->SetProperty(L"板块分类", L"自定义板块");
        block->SetProperty(L"Name", L"我的自选");
    }
    const auto instructions = HotActionsInstructions();
    if (!instructions) return;
    for (const HotRankEntry* entry : SelectedEntries())
        instructions->Execute(L"InsertCustomStock",
                              { { L"Stock", entry->Stock.ToJson().toFastString() }, { L"BlockID", HotActionsOwnBlock } }, {});
}

// Unlike the own-stock addition, this passes all selected instruments in a single instruction.
void CHotSortList::AddRowsToBlock()
{
    const auto instructions = HotActionsInstructions();
    if (!instructions) return;
    Json::Value stocks(Json::arrayValue);
    for (const HotRankEntry* entry : SelectedEntries()) stocks.append(entry->Stock.ToJson());
    instructions->Execute(L"AddToSelfBlock", { { L"Stocks", stocks.toFastString() } }, {});
}

// Takes only the row at the selection mark, however many rows are selected.
void CHotSortList::AddRowToAlerts()
{
    const HotRankEntry* entry = EntryOfRow(GetSelectionMark());
    if (!entry) return;
    const auto instructions = HotActionsInstructions();
    if (!instructions) return;
    Json::Value data(Json::objectValue);
    data[L"Stock"] = entry->Stock.ToJson();
    instructions->Execute(L"AddAlert", { { L"Data", data.toFastString() } }, {});
}

// ---- Notifications and commands ----

void CHotSortList::OnClickRow(NMHDR* header, LRESULT* result)
{
    *result = 0;
    // The row becomes current before a possible order, so the linked windows are told of the
    // instrument first.
    SelectHotRow();
    const NMITEMACTIVATE& hit = HotActionsHit(header);
    // Only a click on the price column (1) of a row whose price is hot starts an order. The price
    // is the cell's text, exactly as the user sees it.
    if (hit.iSubItem == 1 && IsPriceHot(hit.iItem))
        PointPriceOrder(std::wstring(GetItemText(hit.iItem, 1).GetString()));
}

void CHotSortList::OnDoubleClickRow(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const NMITEMACTIVATE& hit = HotActionsHit(header);
    OpenHotRowInstrument(hit.iItem, hit.iSubItem);
}

void CHotSortList::OnRightClickRow(NMHDR* header, LRESULT* result)
{
    *result = 0;
    // Selecting comes first, so that the page already follows this row when the menu appears.
    SelectHotRow();
    // The notification gives the point in client coordinates, while the menu needs screen
    // coordinates.
    CPoint point(HotActionsHit(header).ptAction);
    ClientToScreen(&point);
    ShowListMenu(point);
}

void CHotSortList::ShowListMenu(const CPoint& screenPoint)
{
    const HMENU menu = ::CreatePopupMenu();
    if (!menu) return;
    for (const HotActionsMenuItem& item : HotActionsMenuItems) ::AppendMenuW(menu, MF_STRING, item.id, item.text);
    // With TPM_RETURNCMD the chosen id comes back as the result instead of a WM_COMMAND message; 0
    // means that the menu was dismissed.
    const UINT chosen = static_cast<UINT>(
        ::TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, GetSafeHwnd(), nullptr));
    ::DestroyMenu(menu);
    // The menu runs a message loop of its own, in which the list's window may be destroyed, hence
    // the second look at the handle. The choice then takes the same way as any other command,
    // through OnCommand.
    if (chosen != 0 && GetSafeHwnd()) SendMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

// Every command, handled here or not, is also passed to the base class, whose result is returned.
BOOL CHotSortList::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case HotListAddToOwnStocks: AddRowsToOwnStocks(); break;
    case HotListAddToBlock: AddRowsToBlock(); break;
    case HotListAddToAlerts: AddRowToAlerts(); break;
    case HotListRefresh:
        if (host) host->RefreshAllRankings();
        break;
    default: break;
    }
    return CStyleListCtrl::OnCommand(wParam, lParam);
}

}  // namespace zrfunc
