// The report's context menus: the column-title menu, the data-row menu and the dispatcher of
// their commands (the tab area's menu is built with the block menus).
#include "controls/CustomGrid.h"
#include "platform/winmenu.h"
#include "report/DCReport.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/MsgCenterI.h"
#include "sdk/quote/Block.h"
#include "shell/QuoteMenuHead.h"
#include "shell/QuoteOptions.h"
#include "shell/ShellServices.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
constexpr std::uint32_t DCReportMenusPositionsRefreshMsg = 10000567;

void DCReportMenusSeparator(HMENU menu) { ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr); }

// Whole ids are compared, so another block whose id merely begins like one of these does not
// count.
bool DCReportMenusIsArbitrage(const std::wstring& id)
{
    return id == L"SYSBLK_跨品种套利" || id == L"CUSTOM_BLOCK_DEF_ARBI" || id == L"SYSBLK_原油跨品种套利" ||
        id == L"SYSBLK_原油跨市场套利";
}

}  // namespace

// Uses the click position kept in clickedRow and clickedCol: row 0 is the title row, and other
// rows get the data-row menu. The choice of area stays in menuArea, which OnMenuCommand reads
// later to decide which commands it accepts.
std::shared_ptr<MenuRows> CDCReport::BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t, std::int32_t,
                                               const MenuRows& rows)
{
    // A tab's right-click asks for the tab area's menu once; the next one is the grid's again.
    menuArea = tabMenuPending == 1 ? 1 : 0;
    tabMenuPending = 0;
    if (menuArea == 1) return BuildTabMenu(nullptr, menu, firstId, menuTab, rows);
    // No menu, no rows: the caller adds none.
    if (!menu) return {};
    // The caller's rows are const, so the new entries are added to a copy that starts with them.
    // The builders below fill this copy and the Windows menu together.
    auto result = std::make_shared<MenuRows>(rows);
    if (clickedRow != 0) BuildRowMenu(result, menu, firstId, clickedRow, clickedCol);
    else BuildTitleMenu(result, menu, firstId);
    return result;
}

// The identity given with each entry is what OnMenuCommand compares. Changing one here without
// changing it there leaves the entry without effect.
void CDCReport::BuildTitleMenu(const std::shared_ptr<MenuRows>& result, HMENU menu, int firstId)
{
    MenuRow row;
    MENUITEMINFOW item {};
    BuildQuoteMenuHead(activeStock, menu, static_cast<UINT>(firstId), row, item, result);
    CloseQuoteMenuHead(menu);
    AddQuoteMenuRow(*result, menu, firstId, L"关闭此栏目", L"关闭此栏目");
    AddQuoteMenuRow(*result, menu, firstId, L"编辑表头栏目", L"编辑表头栏目");
}

// What is offered depends on the click position, the shown block and the active market tab. The
// column editor at the end is added in every case.
void CDCReport::BuildRowMenu(const std::shared_ptr<MenuRows>& result, HMENU menu, int firstId, int row, int col)
{
    MenuRow headRow;
    MENUITEMINFOW item {};
    BuildQuoteMenuHead(activeStock, menu, static_cast<UINT>(firstId), headRow, item, result);
    CloseQuoteMenuHead(menu);
    MenuRows& rows = *result;

    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    // Clicks outside the grid's cells get no stock or block commands. In a grid of 10 rows, row 9
    // passes and row 10 does not.
    const bool inCells = grid && row >= 0 && col >= 0 && row < grid->GetRows() && col < grid->GetCols();
    if (inCells && quotes) {
        // OnMenuCommand searches customBlockIds for a chosen block, so the list is brought up to
        // date while the menu is built.
        RefreshCustomBlockIds();
        if (ShowAddAlarmMenu)
            AddQuoteMenuRow(rows, menu, firstId, L"加入预警", L"加入预警", MIIM_ID | MIIM_DATA | MIIM_STRING | MIIM_FTYPE);
        // The shown text carries the shortcut, so a separate identity is passed and the dispatcher
        // does not depend on the label.
        AddQuoteMenuRow(rows, menu, firstId, QuoteMenuShortcutText(L"加入自选", L"Alt+Z"), L"AddToSelfStock",
                         MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_FTYPE);
        AddQuoteMenuRow(rows, menu, firstId, QuoteMenuShortcutText(L"加入板块", L"Ctrl+Z"), L"AddToSelfBlock",
                         MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_FTYPE);
        DCReportMenusSeparator(menu);
        for (const wchar_t* text : { L"添加板块", L"关闭此板块", L"板块管理" })
            AddQuoteMenuRow(rows, menu, firstId, text, text);
        if (const auto block = GetActiveBlock()) {
            DCReportMenusSeparator(menu);
            // Custom blocks offer deletion, except the position block, which offers a refresh
            // instead. Blocks of other kinds keep their stocks and offer hiding, which can be
            // undone from the same menu.
            if (block->GetProperty(L"板块分类") == L"自定义板块") {
                if (block->GetIdentity() == L"CUSTOM_BLOCK_DEF_POSITION")
                    AddQuoteMenuRow(rows, menu, firstId, L"刷新", L"持仓_刷新");
                else
                    AddQuoteMenuRow(rows, menu, firstId, L"删除", L"删除");
            } else {
                // Only the wording differs: both texts lead to HideSelectedRows, which tests the
                // same block id to decide whether whole varieties go.
                const wchar_t* hide = activeBlockId == L"Special_1000" ? L"隐藏品种" : L"隐藏合约";
                for (const wchar_t* text : { hide, L"取消隐藏", L"隐藏品种管理" })
                    AddQuoteMenuRow(rows, menu, firstId, text, text);
            }
        }
        DCReportMenusSeparator(menu);
    }
    // The index is checked against the list before use, and the entry itself may be empty. Without
    // an active market tab this part is skipped.
    if (activeMarketTab >= 0 && activeMarketTab < static_cast<int>(marketBlocks.size()) &&
        marketBlocks[activeMarketTab] && DCReportMenusIsArbitrage(marketBlocks[activeMarketTab]->GetIdentity())) {
        AddQuoteMenuRow(rows, menu, firstId, L"品种管理", L"品种管理");
        DCReportMenusSeparator(menu);
    }
    AddQuoteMenuRow(rows, menu, firstId, L"编辑表头栏目", L"编辑表头栏目");
    DCReportMenusSeparator(menu);
}

// Commands are matched by the row's Identity text, and a row without one returns 0. The first
// group works from both menu areas; the tests after the menuArea check belong to the grid's own
// menu.
int CDCReport::OnMenuCommand(const std::map<std::wstring, std::wstring>& row, std::int32_t)
{
    const auto found = row.find(L"Identity");
    const std::wstring identity = found == row.end() ? std::wstring() : found->second;
    if (identity.empty()) return 0;
    const auto instruct = [](const wchar_t* name, Veko::Interface::InstructParams params) {
        if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
            instructions->Execute(name, params, {});
    };
    if (identity == L"期权询价") {
        ExecuteOptionEnquiry(activeStock);
        return 1;
    }
    // Each pair joins a menu text to a window type for one shared instruction. Choosing 周期同列 runs
    // ChangeCurCW with NewType set to MultiCycle.
    for (const auto& [command, type] : { std::pair { L"基本资料", L"VekoBasicInfo" }, std::pair { L"周期同列", L"MultiCycle" },
                                          std::pair { L"热点排名", L"HotSortWindow" } }) {
        if (identity == command) {
            instruct(L"ChangeCurCW", { { L"NewType", type } });
            return 1;
        }
    }
    if (identity == L"品种同列") {
        OpenMultiStockTrend();
        return 1;
    }
    if (identity == L"添加板块") {
        AddBlockTab();
        return 1;
    }
    if (identity == L"关闭此板块") {
        CloseActiveTab();
        return 1;
    }
    if (identity == L"板块管理") {
        instruct(L"SelfBlockMgr", {});
        return 1;
    }
    // Set by BuildMenu. From the tab area's menu no column or row command gets past this line, so
    // a leftover selection cannot be deleted or hidden from there.
    if (menuArea != 0) return 0;
    if (identity == L"自动调整栏宽") {
        AutoFitColumnWidths();
        return 1;
    }
    if (identity == L"关闭此栏目") {
        // Layout and grid share column numbers, so both lose the same index. The layout is saved
        // even if there is no grid, and a column outside the entries changes nothing.
        if (clickedCol >= 0 && clickedCol < static_cast<int>(columnLayout.entries.size())) {
            columnLayout.RemoveColumn(clickedCol);
            columnLayout.Save();
            if (grid) {
                grid->DeleteCols(1, clickedCol);
                grid->Redraw(1);
            }
        }
        return 1;
    }
    if (identity == L"过滤条件") return 0;
    if (identity == L"编辑表头栏目") {
        PopupColumnManager();
        return 1;
    }
    if (identity == L"持仓_刷新") {
        // The refresh is asked for through the message centre and is not run here. Without a
        // handler to name as sender nothing is posted, yet the command still counts as handled.
        if (m_msgHandler)
            if (const auto centre = ::GetNormalMsgCenter())
                centre->Post(DCReportMenusPositionsRefreshMsg, Json::Value(Json::objectValue), m_msgHandler.get());
        return 1;
    }
    if (identity == L"删除") {
        DeleteSelectedRows();
        return 1;
    }
    if (identity == L"隐藏品种" || identity == L"隐藏合约") {
        HideSelectedRows();
        return 0;
    }
    if (identity == L"取消隐藏") {
        UnhideRows();
        return 0;
    }
    if (identity == L"隐藏品种管理") {
        ManageHiddenContracts();
        return 0;
    }
    if (identity == L"品种管理") {
        instruct(L"VStockMgrUISet", {});
        return 0;
    }
    if (identity == L"加入预警") return AddAlert() ? 1 : 0;
    if (identity == L"AddToSelfStock") {
        // The true flag lets AddSelectionToBlock create this block if it is absent. The custom ids
        // at the end pass false, so a block that has gone is not made again.
        AddSelectionToBlock(L"CUSTOM_BLOCK_ID_3", true);
        return 0;
    }
    if (identity == L"AddToSelfBlock") {
        AddSelectionToChosenBlock();
        return 1;
    }
    if (identity == L"BatchOperation") {
        BatchOperation();
        return 1;
    }
    // These identities are data and not fixed texts, so they are tried last, after the named
    // commands.
    for (const auto& id : customBlockIds) {
        if (identity == id) {
            AddSelectionToBlock(id, false);
            return 0;
        }
    }
    return 0;
}

}  // namespace zrfunc
