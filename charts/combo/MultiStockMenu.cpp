// The multi-stock window's context menu and what its rows do: the chart under the mouse may
// take the menu whole; otherwise the window adds zoom and page items, the grid and quote-level
// submenus, the panels' switch and the favourites items. The stock of the selected cell, the
// custom-block instructions and the information panels' switch live here too.
#include <iterator>

#include "charts/combo/MulComboUI.h"
#include "charts/combo/WMultiStockCombo.h"
#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "platform/afx/afxwin.h"
#include "platform/winmenu.h"
#include "platform/winuser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/json/writer.h"
#include "sdk/quote/Block.h"
#include "sdk/util/JsonGetters.h"

namespace zrgraph {

namespace {

using MultiMenuRows = Veko::Interface::ContentWindowI::MenuRows;

// The same block id as the Delete key uses in MultiStockInput.cpp; the two have to agree, or key
// and menu would change different blocks.
constexpr wchar_t MultiMenuFavourites[] = L"CUSTOM_BLOCK_ID_3";
constexpr int MultiMenuAlertEvent = 217;
constexpr std::uint32_t MultiMenuOptionsChangedMsg = 10000704;
// Quote levels 1 to 3.
constexpr const wchar_t* MultiMenuQuoteLevels[] = { L"一档行情", L"五档行情", L"十档行情" };
// The rows of the charts' own items that come back here to be passed on.
constexpr const wchar_t* MultiMenuChartRows[] = { L"DeleteDrawLine", L"DeleteAllDrawLines", L"DrawLineProperty", L"区间放大",
                                                  L"区间统计",       L"ModifyFuncLine",     L"DeleteFuncLine",   L"DeleteAllFuncLines" };

// A row without an Identity gives an empty string, so callers need no test of their own.
std::wstring MultiMenuIdentity(const Veko::Interface::ContentWindowI::TextMap& row)
{
    const auto found = row.find(L"Identity");
    return found == row.end() ? std::wstring() : found->second;
}

// Right and bottom edges are outside, so adjoining cells never both match: with cells from 0 to
// 100 and from 100 to 200, x = 100 belongs to the second alone.
bool MultiMenuContains(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// An item with its row: the id is the first id plus the row's index, the data the index.
void MultiMenuItem(HMENU menu, std::int32_t firstId, MultiMenuRows& rows, const std::wstring& text,
                   const std::wstring& identity, bool checked)
{
    // Read before the row is pushed, so that id, item data and row agree: with 12 rows and a first
    // id of 1000, the item gets id 1012 and data 12. Adding an item without its row would give the
    // next one the same id.
    const auto index = static_cast<UINT>(rows.size());
    MENUITEMINFOW info {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_STRING | MIIM_FTYPE;
    info.fType = MFT_STRING;
    info.fState = checked ? MFS_CHECKED : MFS_ENABLED;
    info.wID = static_cast<UINT>(firstId) + index;
    info.dwItemData = index;
    // The cast is needed because the structure also serves to read text back; InsertMenuItemW only
    // reads it and the menu keeps its own copy.
    info.dwTypeData = const_cast<LPWSTR>(text.c_str());
    ::InsertMenuItemW(menu, static_cast<UINT>(-1), TRUE, &info);
    rows.push_back({ { L"Identity", identity } });
}

// With MF_POPUP the id argument carries the submenu's handle, so no command id leads to the row
// pushed here. The row still takes an index, and later items follow on from it. Once attached, the
// popup is destroyed together with its parent menu.
void MultiMenuPopup(HMENU menu, HMENU popup, MultiMenuRows& rows, const wchar_t* text)
{
    ::AppendMenuW(menu, MF_POPUP | MF_STRING, static_cast<UINT_PTR>(popup.value), text);
    rows.push_back({ { L"Identity", text } });
}

// A separator unless the menu is empty or ends with a plain separator.
void MultiMenuSeparatorAfterItems(HMENU menu)
{
    const int count = ::GetMenuItemCount(menu);
    // Covers the -1 that GetMenuItemCount returns on failure as well as an empty menu.
    if (count <= 0) return;
    MENUITEMINFOW last {};
    last.cbSize = sizeof(last);
    last.fMask = MIIM_FTYPE | MIIM_SUBMENU;
    if (!::GetMenuItemInfoW(menu, static_cast<UINT>(count - 1), TRUE, &last)) return;
    if (!(last.fType & MFT_SEPARATOR) || last.hSubMenu) ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
}

// FastWriter ends its text with a line break, which is cut off so that the instruction parameters
// hold the bare JSON.
std::wstring MultiMenuCompact(const Json::Value& value)
{
    Json::FastWriter writer;
    std::wstring text = writer.write(value);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    return text;
}

Veko::Utility::Handle<Veko::Interface::InstructSvcI> MultiMenuInstructs()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
}

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> MultiMenuQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

}  // namespace

// Makes the cell under the mouse the active one, offers the menu to its chart, and adds the
// window's own items only if the chart returns nothing. The returned rows include those passed in,
// since an item's id is the first id plus its index in the whole list. If no cell is hit, the cell
// that was active before is used.
std::shared_ptr<CWMultiStockCombo::MenuRows> CWMultiStockCombo::BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t x,
                                                                          std::int32_t y, const MenuRows& rows)
{
    // Makes this module's MFC state current until the function returns, so that resource and
    // window lookups do not go by the caller's module.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The mouse position comes in screen coordinates and is converted for comparison with the
    // cells' rectangles. The chart's BuildMenu further down still gets the original x and y.
    POINT point { x, y };
    ::ScreenToClient(m_pUI ? m_pUI->m_parent : HWND(), &point);
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const CellWindows& cell = m_cells[i];
        Veko::Utility::Handle<Veko::Interface::ContentWindowI> hit;
        // The panel is tested before the chart, so it wins where the two rectangles overlap.
        if (cell.info && MultiMenuContains(cell.info->GetRect(), point)) hit = cell.info;
        else if (cell.chart && MultiMenuContains(cell.chart->GetRect(), point)) hit = cell.chart;
        if (!hit) continue;
        if (m_pUI) {
            // Converted to the base type before the cast to WPARAM: the integer carries no type,
            // and the address of a base may differ from that of the whole object. SendMessageW
            // returns only after the message is handled, so the activation is over before the menu
            // is built.
            const CMsgCustomer* customer = m_pUI;
            ::SendMessageW(GetWndMsgAgent()->GetCustomerWnd(), MulComboActivateCellMsg, reinterpret_cast<WPARAM>(customer),
                           static_cast<LPARAM>(hit->GetHandle().value));
        }
        // Has to be set before GetActiveChart below, which picks the chart by this index.
        m_activeCell = static_cast<int>(i);
        break;
    }

    // A copy to add to, as the caller's rows are const.
    auto working = std::make_shared<MenuRows>(rows);
    if (const auto chart = GetActiveChart()) {
        if (auto own = chart->BuildMenu(menu, firstId, x, y, *working)) return own;
    }
    if (!menu) return working;
    // The grid submenu is made first: without it the window adds nothing.
    HMENU views = m_pUI ? ::CreatePopupMenu() : HMENU();
    if (m_pUI && !views) return working;

    if (CanOptionEnquiry(m_activeStock)) {
        // The separator goes in first and the item then pushes it down to position 1, so the item
        // ends up on top. Its id still comes from the row count, not from its place in the menu.
        const auto index = static_cast<UINT>(working->size());
        ::InsertMenuW(menu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        ::InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, static_cast<UINT_PTR>(firstId) + index, L"期权询价");
        working->push_back({ { L"Identity", L"期权询价" } });
    }
    MultiMenuSeparatorAfterItems(menu);
    MultiMenuItem(menu, firstId, *working, L"放大图形", L"ZoomIn", false);
    MultiMenuItem(menu, firstId, *working, L"缩小图形", L"ZoomOut", false);
    // Despite its name this row is the page-up item, as its caption says, and not a jump to the
    // end of the list.
    MultiMenuItem(menu, firstId, *working, L"上翻页面", L"ToLastPage", false);
    MultiMenuItem(menu, firstId, *working, L"下翻页面", L"ToNextPage", false);

    if (views) {
        // The layout's name serves as caption and identity alike, and OnMenuCommand finds the
        // layout again by that name. The current layout is checked.
        for (const ViewLayoutEntry& entry : m_pUI->GetViewList())
            MultiMenuItem(views, firstId, *working, entry.name, entry.name, entry.code == m_layoutCode);
        MultiMenuPopup(menu, views, *working, L"切换视图");
    }

    if (IsQuoteLevelApplicable()) {
        if (HMENU levels = ::CreatePopupMenu()) {
            if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">()) {
                if (const auto reference = options->GetOptionDataRef()) {
                    // Refers into the data that reference gives access to, so it is used only
                    // while reference is in scope.
                    const Json::Value& root = *reference->GetValue();
                    const Json::Value quote = root.isObject() ? JsonGetValue(root, L"行情配置", Json::Value()) : Json::Value();
                    // Read afresh for each menu. A missing entry gives 0, which checks none of the
                    // three levels; 2 checks the second, where j is 1. When the options cannot be
                    // reached, the former level stays.
                    m_quoteLevel = JsonGetInt(quote, L"行情档位", 0);
                }
            }
            for (int j = 0; j < static_cast<int>(std::size(MultiMenuQuoteLevels)); ++j)
                MultiMenuItem(levels, firstId, *working, MultiMenuQuoteLevels[j], MultiMenuQuoteLevels[j], m_quoteLevel == j + 1);
            // An unattached popup has no parent to destroy it, so that is done here. Its three
            // rows stay in the list all the same: if they took indices 20 to 22, the next item
            // gets 23 and still matches its row.
            if (m_viewType != L"MultiCycle") MultiMenuPopup(menu, levels, *working, L"行情档位");
            else ::DestroyMenu(levels);
        }
    }

    // Left out in the multi-cycle view, where ToggleInfoWindow would return without doing
    // anything.
    if (!MultiCycleView()) MultiMenuItem(menu, firstId, *working, L"信息窗口 \t\tCtrl+L", L"显隐信息窗口", m_showInfo);
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    RefreshCustomBlockIds();
    MultiMenuItem(menu, firstId, *working, L"加入自选\t\tAlt+Z", L"AddToSelfStock", false);
    MultiMenuItem(menu, firstId, *working, L"加入板块\t\tCtrl+Z", L"AddToSelfBlock", false);
    MultiMenuItem(menu, firstId, *working, L"板块管理", L"板块管理", false);
    return working;
}

// Finds the action by the row's Identity, the first match winning, so a layout whose name equals
// another identity is taken as the layout. A result of 0 does not mean that nothing was done: the
// alert and the removal from the favourites return it too, as does an unknown row.
int CWMultiStockCombo::OnMenuCommand(TextMap row, std::int32_t value)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const std::wstring identity = MultiMenuIdentity(row);
    if (m_pUI) {
        for (const ViewLayoutEntry& entry : m_pUI->GetViewList()) {
            if (entry.name != identity) continue;
            ChangeViewLayout(entry.code);
            return 1;
        }
    }
    // These rows belong to the active chart and are passed on unchanged with their value. Without
    // an active chart they still count as handled.
    for (const wchar_t* chartRow : MultiMenuChartRows) {
        if (identity != chartRow) continue;
        if (const auto chart = GetActiveChart()) {
            chart->OnMenuCommand(row, value);
            chart->Redraw();
        }
        return 1;
    }
    if (identity == L"ZoomIn" || identity == L"ZoomOut" || identity == L"ToNextPage" || identity == L"ToLastPage") {
        Json::Value command(Json::objectValue);
        // The identity doubles as the function name, so these four rows have to be spelled as Do
        // expects them.
        command[L"Function"] = identity;
        Do(command);
        return 1;
    }
    if (identity == L"期权询价") {
        ShowOptionEnquiry(m_activeStock);
        return 1;
    }
    if (identity == L"显隐信息窗口") {
        ToggleInfoWindow();
        return 1;
    }
    if (identity == L"板块管理") {
        if (const auto instructs = MultiMenuInstructs()) instructs->Execute(L"SelfBlockMgr", { { L"DefaultBlock", MultiMenuFavourites } }, {});
        return 1;
    }
    if (identity == L"加入预警") {
        const Veko::STKPTR stock = GetSelectedStock();
        if (const auto instructs = MultiMenuInstructs()) {
            // Counting the event is optional: without that service the alert is still added.
            if (const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
                behaviour->CountEvent(MultiMenuAlertEvent);
            // AddAlert gets an object with the stock under Stock, written as text, while
            // AddToSelfBlock further down gets an array of stocks.
            Json::Value body(Json::objectValue);
            body[L"Stock"] = stock.ToJson();
            instructs->Execute(L"AddAlert", { { L"Data", MultiMenuCompact(body) } }, {});
        }
        return 0;
    }
    if (identity == L"从板块中删除") {
        RemoveCustomStock(GetSelectedStock(), MultiMenuFavourites);
        return 0;
    }
    if (identity == L"AddToSelfStock") {
        const auto quotes = MultiMenuQuotes();
        // The block is created when it does not exist yet. The properties below are written either
        // way, so an existing block has them set again each time.
        const auto block = quotes ? quotes->GetOrCreateBlock(MultiMenuFavourites) : Veko::Interface::BaseQuoteDataSvcI::BlockHandle();
        if (!block) return 0;
        block->SetProperty(L"Title", L"自定义板块");
        block->SetProperty(L"板块分类", L"自定义板块");
        block->SetProperty(L"Name", L"我的自选");
        InsertCustomStock(GetSelectedStock(), block->GetIdentity());
        return 1;
    }
    if (identity == L"AddToSelfBlock") {
        if (const auto instructs = MultiMenuInstructs()) {
            Json::Value stocks(Json::arrayValue);
            stocks.append(GetSelectedStock().ToJson());
            instructs->Execute(L"AddToSelfBlock", { { L"Stocks", MultiMenuCompact(stocks) } }, {});
        }
        return 1;
    }
    // Here the identity is the id of a custom block. The block is looked up again because it may
    // be gone by the time the row is chosen; the result is then 0.
    for (const std::wstring& blockId : m_customBlockIds) {
        if (identity != blockId) continue;
        const auto quotes = MultiMenuQuotes();
        const auto block = quotes ? quotes->FindBlock(blockId) : Veko::Interface::BaseQuoteDataSvcI::BlockHandle();
        if (!block) return 0;
        InsertCustomStock(GetSelectedStock(), block->GetIdentity());
        return 1;
    }
    for (int j = 0; j < static_cast<int>(std::size(MultiMenuQuoteLevels)); ++j) {
        if (identity != MultiMenuQuoteLevels[j]) continue;
        // Levels count from 1 and the array from 0, so the third caption sets level 3.
        SetQuoteLevel(j + 1);
        return 1;
    }
    return 0;
}

// Goes by the frame marked active, not by m_activeCell. A cell without a stock has no entry in
// m_shownStocks: with four cells and two stocks, selecting the last cell yields a default STKPTR.
Veko::STKPTR CWMultiStockCombo::GetSelectedStock() const
{
    for (size_t i = 0; i < m_cellFrames.size() && i < m_shownStocks.size(); ++i)
        if (m_cellFrames[i] && m_cellFrames[i]->m_active) return m_shownStocks[i];
    return {};
}

void CWMultiStockCombo::InsertCustomStock(const Veko::STKPTR& stock, const std::wstring& blockId)
{
    // A negative market id means no stock, and then no instruction is sent.
    if (stock.MarketID < 0) return;
    if (const auto instructs = MultiMenuInstructs())
        instructs->Execute(L"InsertCustomStock", { { L"Stock", MultiMenuCompact(stock.ToJson()) }, { L"BlockID", blockId } }, {});
}

void CWMultiStockCombo::RemoveCustomStock(const Veko::STKPTR& stock, const std::wstring& blockId)
{
    if (stock.MarketID < 0) return;
    if (const auto instructs = MultiMenuInstructs())
        instructs->Execute(L"RemoveCustomStock", { { L"Stock", MultiMenuCompact(stock.ToJson()) }, { L"BlockID", blockId } }, {});
}

// Flips the panels' switch, stores it in the options and then applies it to the cells. Both early
// returns come before the flip, so a refused call changes nothing. Without the options service the
// switch still works but is not stored.
void CWMultiStockCombo::ToggleInfoWindow()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (MultiCycleView()) return;
    // Beyond four cells the panels need the 4K screen.
    if (m_cellCount > 4 && !GetUIPropertyMgr()->settings.screen4K) return;
    m_showInfo = !m_showInfo;
    if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">()) {
        // The whole tree is read, changed and set again, so the other options survive. A root or
        // section that is not an object is replaced by an empty one before the key is written.
        Json::Value tree = options->GetOptions();
        if (!tree.isObject()) tree = Json::Value(Json::objectValue);
        Json::Value& quote = tree[L"行情配置"];
        if (!quote.isObject()) quote = Json::Value(Json::objectValue);
        quote[L"内容窗口.多股同列显示信息窗口"] = m_showInfo;
        options->SetOptions(tree);
        // Posted after SetOptions, so that a receiver reading the options finds the new value.
        PostJsonMsg(MultiMenuOptionsChangedMsg, Json::Value());
    }
    SetInfoWindowsActive(m_showInfo);
    RecalcLayout();
}

// Applies the state to the cells that show a stock: n stops at the shorter of the two lists, so
// the panels of empty cells are left as they are.
void CWMultiStockCombo::SetInfoWindowsActive(bool active)
{
    // Set before the loop, because the charts are handed the address of this flag and may read the
    // new value through it at once.
    m_showInfo = active;
    const size_t n = std::min(m_cells.size(), m_shownStocks.size());
    for (size_t i = 0; i < n; ++i) {
        // Copied, so the handles used in this round do not depend on m_cells staying unchanged
        // during the calls.
        const CellWindows cell = m_cells[i];
        if (cell.info) {
            cell.info->Show(active);
            // Sent only when the panel is being shown, and ahead of the state change; UpdateState
            // goes out both ways.
            if (active) cell.info->DoCommand(L"NewParam", {});
            cell.info->DoCommand(L"UpdateState", { { L"State", active ? L"Active" : L"Silent" } });
        }
        // The charts keep the address they are given: the window's own flag, never this call's.
        if (cell.chart) cell.chart->OnMsg(MultiStockShowInfoAddressMsg, reinterpret_cast<WPARAM>(&m_showInfo), 0);
    }
}

}  // namespace zrgraph
