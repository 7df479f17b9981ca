// The ladder's context menus and their commands: a heading's menu (the column tools) and a
// cell's menu (own stocks, blocks and the alert), each under the common contract items, and the
// additions of the clicked side's contract to a block.
#include "options/tquote/DlgTReport.h"

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/quote/Block.h"
#include "shell/JsonText.h"
#include "shell/QuoteMenuHead.h"
#include "shell/QuoteOptions.h"
#include "shell/ShellServices.h"

namespace zrfunc {
namespace {

constexpr std::int32_t TQuoteAlertEvent = 217;
constexpr wchar_t TQuoteOwnStocksBlock[] = L"CUSTOM_BLOCK_ID_3";

// The handle may come back empty, so callers test it before use.
Veko::Utility::Handle<Veko::Interface::InstructSvcI> TQuoteInstructions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
}

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> TQuoteQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

// Without the instruction service nothing is sent and the caller isn't told, so a menu command
// that ends here still counts as handled.
void TQuoteInstruct(const wchar_t* name, const Veko::Interface::InstructParams& params)
{
    if (const auto instructions = TQuoteInstructions()) instructions->Execute(name, params, {});
}

}  // namespace

// Copies the given rows, puts the common contract items on top, then adds rows by what was
// clicked: grid row 0 is the heading and gets the column tools, other rows get the stock commands.
// The second text of each added row is the identity that OnMenuCommand compares, so the two must
// change together.
std::shared_ptr<CDlgTReport::MenuRows> CDlgTReport::BuildMenu(HMENU menu, int firstId, const MenuRows& rows)
{
    // No menu, no rows: the page keeps its own.
    if (!menu) return {};
    auto result = std::make_shared<MenuRows>(rows);
    MenuRow headRow;
    MENUITEMINFOW item {};
    BuildQuoteMenuHead(activeContract, menu, static_cast<UINT>(firstId), headRow, item, result);
    CloseQuoteMenuHead(menu);
    if (clickedRow == 0) {
        AddQuoteMenuRow(*result, menu, firstId, L"自动调整栏宽", L"自动调整栏宽");
        // Closing and filtering apply to a layout column, which only the call and put grids show;
        // the strike grid gets the other two rows.
        if (clickedGrid == TQuoteCallGrid || clickedGrid == TQuotePutGrid) {
            AddQuoteMenuRow(*result, menu, firstId, L"关闭此栏目", L"关闭此栏目");
            AddQuoteMenuRow(*result, menu, firstId, L"过滤条件", L"过滤条件");
        }
        AddQuoteMenuRow(*result, menu, firstId, L"编辑表头栏目", L"编辑表头栏目");
        return result;
    }
    const auto quotes = TQuoteQuotes();
    // The click is measured against the call grid whichever grid was hit. Outside its cells, or
    // without the quote service, only the heading editor row is added.
    const bool inCells = callGrid.GetSafeHwnd() && clickedRow >= 0 && clickedRow < callGrid.GetRows() &&
        clickedColumn >= 0 && clickedColumn < callGrid.GetCols();
    if (inCells && quotes) {
        // Kept in the dialog because OnMenuCommand matches the chosen identity against these ids,
        // as they stood when the menu was built.
        customBlockIds = quotes->GetCustomBlockIds();
        AddQuoteMenuRow(*result, menu, firstId, QuoteMenuShortcutText(L"加入自选", L"Alt+Z"), L"AddToSelfStock");
        AddQuoteMenuRow(*result, menu, firstId, QuoteMenuShortcutText(L"加入板块", L"Ctrl+Z"), L"AddToSelfBlock");
        if (ShowAddAlarmMenu) AddQuoteMenuRow(*result, menu, firstId, L"加入预警", L"加入预警");
    }
    AddQuoteMenuRow(*result, menu, firstId, L"编辑表头栏目", L"编辑表头栏目");
    return result;
}

// Works on the clickedRow, clickedColumn and clickedGrid that BuildMenu used. True means the
// command was taken, not that it changed anything; false leaves it unhandled.
bool CDlgTReport::OnMenuCommand(const std::map<std::wstring, std::wstring>& row)
{
    const auto found = row.find(L"Identity");
    // A row without an identity gives empty text, which matches no command below and ends in
    // false.
    const std::wstring identity = found == row.end() ? std::wstring() : found->second;
    if (identity == L"期权询价") {
        ExecuteOptionEnquiry(activeContract);
        return true;
    }
    // These four commands differ only in the view type they send, so one loop serves them, for
    // headings and cells alike.
    for (const auto& [command, type] : { std::pair { L"基本资料", L"VekoBasicInfo" }, std::pair { L"品种同列", L"MultiVekoTrend" },
                                         std::pair { L"周期同列", L"MultiCycle" }, std::pair { L"热点排名", L"HotSortWindow" } }) {
        if (identity == command) {
            TQuoteInstruct(L"ChangeCurCW", { { L"NewType", type } });
            return true;
        }
    }
    if (clickedRow != 0) {
        if (identity == L"编辑表头栏目") {
            RunColumnManager();
            return true;
        }
        if (identity == L"加入预警") {
            // Counting the use is optional: the alert is still sent when the behaviour service is
            // absent.
            if (const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
                behaviour->CountEvent(TQuoteAlertEvent);
            Json::Value data(Json::objectValue);
            data[L"Stock"] = activeContract.ToJson();
            TQuoteInstruct(L"AddAlert", { { L"Data", CompactJsonText(data) } });
            return true;
        }
        if (identity == L"AddToSelfStock") {
            const auto quotes = TQuoteQuotes();
            // The block is created here if needed, because AddClickedToBlock only looks a block up
            // and fails when it finds none. Its title, class and name are written on each use.
            const auto block = quotes ? quotes->GetOrCreateBlock(TQuoteOwnStocksBlock) : nullptr;
            if (!block) return false;
            block->SetProperty(L"Title", L"自定义板块");
            block->SetProperty(L"板块分类", L"自定义板块");
            block->SetProperty(L"Name", L"我的自选");
            return AddClickedToBlock(TQuoteOwnStocksBlock);
        }
        if (identity == L"AddToSelfBlock") return AddClickedToChosenBlock();
        // An empty id is skipped, or a command without an identity would match it.
        for (const std::wstring& id : customBlockIds)
            if (!id.empty() && identity == id) return AddClickedToBlock(id);
        return false;
    }
    if (identity == L"自动调整栏宽") {
        FitColumns();
        return true;
    }
    if (identity == L"关闭此栏目") {
        if (clickedColumn >= 0 && clickedColumn < static_cast<int>(columnLayout.entries.size())) {
            // One layout describes both sides, so removing the entry must be followed by deleting
            // the same column in the call and the put grid. A grid without a window, or with too
            // few columns, is passed over.
            columnLayout.RemoveColumn(clickedColumn);
            for (CCustomGrid* grid : { &callGrid, &putGrid }) {
                if (!grid->GetSafeHwnd() || clickedColumn >= grid->GetCols()) continue;
                grid->DeleteCols(1, clickedColumn);
                grid->Redraw(FALSE);
            }
        }
        return true;
    }
    if (identity == L"编辑表头栏目") {
        RunColumnManager();
        return true;
    }
    return false;
}

// Builds the grid columns anew and then lays the dialog out, in that order because the layout has
// to work with the new columns.
void CDlgTReport::FitColumns()
{
    BuildGridColumns();
    LayOut();
}

// False only when the quote service or the block is missing. A click that names no contract
// returns true with nothing added.
bool CDlgTReport::AddClickedToBlock(const std::wstring& blockId)
{
    const auto quotes = TQuoteQuotes();
    const auto block = quotes ? quotes->FindBlock(blockId) : nullptr;
    if (!block) return false;
    const auto instructions = TQuoteInstructions();
    // A strike cell belongs to both a call and a put, so it names no single contract to add.
    if (!instructions || clickedGrid == TQuoteStrikeGrid) return true;
    // Data rows follow the fixed ones: with one fixed row, grid row 3 is display row 2. One is
    // assumed while the call grid has no window.
    const int fixed = callGrid.GetSafeHwnd() ? callGrid.GetFixedRows() : 1;
    const OptionTQuoteRow* strike = RowAt(clickedRow - 1);
    const OptionTQuoteRow* data = RowAt(clickedRow - fixed);
    const bool call = clickedGrid == TQuoteCallGrid;
    if (!strike || !data || !(call ? strike->hasCall : strike->hasPut)) return true;
    const Veko::STKPTR& key = call ? data->call.row.key : data->put.row.key;
    instructions->Execute(L"InsertCustomStock",
                          { { L"Stock", CompactJsonText(key.ToJson()) }, { L"BlockID", block->GetIdentity() } }, {});
    return true;
}

// Sends the contract without a block id, unlike AddClickedToBlock, so the receiver of the
// instruction settles the block. A click in the strike grid is taken as the call side here.
bool CDlgTReport::AddClickedToChosenBlock()
{
    const auto instructions = TQuoteInstructions();
    if (!instructions) return true;
    const bool put = clickedGrid == TQuotePutGrid;
    const OptionTQuoteRow* strike = RowAt(clickedRow - 1);
    const bool hasHalf = strike && clickedGrid != TQuoteStrikeGrid && (put ? strike->hasPut : strike->hasCall);
    const int lead = hasHalf && callGrid.GetSafeHwnd() ? callGrid.GetFixedRows() : 1;
    const OptionTQuoteRow* row = RowAt(clickedRow - lead);
    if (!row) return false;
    const Veko::STKPTR& key = put ? row->put.row.key : row->call.row.key;
    // A negative market marks a key that names no contract, such as a half of the row that was
    // never filled.
    if (key.MarketID < 0) return false;
    // This instruction takes a list, so even a single contract goes in an array.
    Json::Value stocks(Json::arrayValue);
    stocks.append(key.ToJson());
    instructions->Execute(L"AddToSelfBlock", { { L"Stocks", CompactJsonText(stocks) } }, {});
    return true;
}

}  // namespace zrfunc
