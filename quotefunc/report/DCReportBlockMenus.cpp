// The report's block menus: the tab area's menu, the block classification pop-up behind the
// tab strip's add button and its commands, and the block shown for an instrument that another
// window asks the report to show.
#include "controls/CustomGrid.h"
#include "controls/CustomTab.h"
#include "platform/winmenu.h"
#include "report/DCReport.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/Block.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> DCReportBlockMenusQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

// Plain items: state, id, string and type.
constexpr UINT DCReportBlockMenusItemMask = MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_FTYPE;
// Cross-period blocks are listed from here on; no command range reaches them.
constexpr UINT DCReportBlockMenusCrossPeriodFirst = 50000;
// Categories longer than this are split into columns.
constexpr std::size_t DCReportBlockMenusColumnLimit = 30;

void DCReportBlockMenusInsert(HMENU menu, const std::wstring& text, UINT id, UINT type, HMENU sub)
{
    MENUITEMINFOW info {};
    info.fMask = DCReportBlockMenusItemMask | (sub ? MIIM_SUBMENU : 0);
    info.fType = type;
    info.fState = 0;
    info.wID = id;
    info.hSubMenu = sub;
    std::wstring buffer = text;
    info.dwTypeData = buffer.data();
    info.cch = static_cast<UINT>(buffer.size());
    ::InsertMenuItemW(menu, static_cast<UINT>(::GetMenuItemCount(menu)), TRUE, &info);
}

// The smallest k with k * k >= 5 * count.
std::size_t DCReportBlockMenusColumnLength(std::size_t count)
{
    std::size_t k = 1;
    while (k * k < 5 * count) ++k;
    return k;
}

}  // namespace

// ---- The tab area's menu ----

std::shared_ptr<CDCReport::MenuRows> CDCReport::BuildTabMenu(std::shared_ptr<MenuRows> result, HMENU menu,
                                                             int firstId, int tab, const MenuRows& rows)
{
    if (!result) result = std::make_shared<MenuRows>();
    *result = rows;
    if (!menu) return result;
    while (::GetMenuItemCount(menu) > 0) ::DeleteMenu(menu, 0, MF_BYPOSITION);
    if (tab >= 0) {
        for (const wchar_t* text : { L"添加板块", L"关闭此板块", L"板块管理" }) {
            const UINT id = static_cast<UINT>(firstId + static_cast<int>(result->size()));
            result->push_back({ { L"Identity", text } });
            ::AppendMenuW(menu, MF_STRING, id, text);
        }
    }
    // Tells the menu's owner to add none of its default items.
    result->push_back({ { L"Identity", L"NoDefaultMenu" } });
    return result;
}

// ---- The block classification pop-up ----

void CDCReport::RefreshCustomBlockIds()
{
    if (const auto quotes = DCReportBlockMenusQuotes()) customBlockIds = quotes->GetCustomBlockIds();
}

int CDCReport::LastTreeNodeId(int start, const std::vector<ReportMarketNode>& nodes)
{
    const std::vector<ReportMarketNode>* level = &nodes;
    int id = start;
    while (!level->empty()) {
        id = level->back().id;
        level = &level->back().children;
    }
    return id;
}

int CDCReport::AddMenuTreeItems(HMENU menu, const std::vector<ReportMarketNode>& nodes, int firstId)
{
    for (const auto& node : nodes) {
        if (!node.children.empty()) {
            HMENU sub = ::CreatePopupMenu();
            if (!sub) continue;
            AddMenuTreeItems(sub, node.children, firstId);
            DCReportBlockMenusInsert(menu, node.name, static_cast<UINT>(firstId + node.id), 0, sub);
        } else if (node.name == L"--") {
            DCReportBlockMenusInsert(menu, L"", 0, MFT_SEPARATOR, nullptr);
        } else {
            DCReportBlockMenusInsert(menu, node.name, static_cast<UINT>(firstId + node.id), 0, nullptr);
        }
    }
    return static_cast<int>(nodes.size());
}

int CDCReport::BuildBlockClassMenu(HMENU menu)
{
    const auto quotes = DCReportBlockMenusQuotes();
    if (!quotes || !menu) return 1;
    systemBlockIds = quotes->FindBlocks({ { L"板块分类", L"系统板块" } });
    RefreshCustomBlockIds();
    const int customCount = static_cast<int>(customBlockIds.size());
    regionBlockIds = quotes->FindBlocks({ { L"栏目抬头", L"地域" } });
    industryBlockIds = quotes->FindBlocks({ { L"栏目抬头", L"行业" } });
    themeBlockIds = quotes->FindBlocks({ { L"栏目抬头", L"主题" } });

    // A fresh walk: node ids count from 0 again, as the command ranges assume.
    if (!marketTree) marketTree = Veko::Utility::Handle<MarketTree>(new MarketTree);
    marketTree->Clear();
    marketTree->nextId = 0;
    quotes->SetUserMarketListener(Veko::Utility::Handle<Veko::Utility::Shared>(marketTree.get()));
    systemBlockTree = marketTree->roots;

    if (!systemBlockTree.empty()) {
        if (HMENU sub = ::CreatePopupMenu()) {
            AddMenuTreeItems(sub, systemBlockTree, customCount + 11);
            DCReportBlockMenusInsert(menu, L"系统板块", 2, 0, sub);
        }
    }
    if (customCount > 0) {
        if (HMENU sub = ::CreatePopupMenu()) {
            for (int i = 0; i < customCount; ++i)
                if (const auto block = quotes->FindBlock(customBlockIds[i]))
                    DCReportBlockMenusInsert(sub, block->GetName(), static_cast<UINT>(11 + i), 0, nullptr);
            UINT next = DCReportBlockMenusCrossPeriodFirst;
            for (const auto& id : quotes->FindBlocks({ { L"板块分类", L"跨期自选板块" } }))
                if (const auto block = quotes->FindBlock(id))
                    DCReportBlockMenusInsert(sub, block->GetName(), next++, 0, nullptr);
            DCReportBlockMenusInsert(menu, L"自定义板块", 3, 0, sub);
        }
    }

    const int last = LastTreeNodeId(0, systemBlockTree);
    const int regions = static_cast<int>(regionBlockIds.size());
    const int industries = static_cast<int>(industryBlockIds.size());
    auto category = [&](const std::vector<std::wstring>& ids, int base, const wchar_t* title, UINT id) {
        const std::size_t column =
            ids.size() > DCReportBlockMenusColumnLimit ? DCReportBlockMenusColumnLength(ids.size()) : 0;
        HMENU sub = nullptr;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const auto block = quotes->FindBlock(ids[i]);
            if (!block || block->GetStocks().empty()) continue;
            if (!sub && !(sub = ::CreatePopupMenu())) return;
            const UINT type = column && i > 0 && i % column == 0 ? MF_MENUBARBREAK : 0;
            DCReportBlockMenusInsert(sub, block->GetName(), static_cast<UINT>(base + static_cast<int>(i)), type,
                                     nullptr);
        }
        if (sub) DCReportBlockMenusInsert(menu, title, id, 0, sub);
    };
    category(regionBlockIds, last + customCount + 12, L"地域板块", 4);
    category(industryBlockIds, last + customCount + regions + 12, L"行业板块", 5);
    category(themeBlockIds, last + customCount + regions + industries + 12, L"主题板块", 6);
    return 1;
}

void CDCReport::OnTabAddButton(int x, int y)
{
    HMENU menu = ::CreatePopupMenu();
    if (!menu) return;
    BuildBlockClassMenu(menu);
    // An empty pop-up would show nothing to choose.
    int chosen = 0;
    if (::GetMenuItemCount(menu) > 0)
        chosen = static_cast<int>(
            ::TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL, x, y, parentWnd, nullptr));
    ::DestroyMenu(menu);
    // A cancelled menu passes -1, which no range holds.
    if (chosen != 1) OnBlockClassCommand(chosen - 1);
}

void CDCReport::OnBlockClassCommand(int value)
{
    if (systemBlockTree.empty() || value <= 9) return;
    const int customs = static_cast<int>(customBlockIds.size());
    const int last = LastTreeNodeId(0, systemBlockTree);
    const int regions = static_cast<int>(regionBlockIds.size());
    const int industries = static_cast<int>(industryBlockIds.size());
    const int themes = static_cast<int>(themeBlockIds.size());
    std::wstring id;
    if (value < customs + 10) {
        id = customBlockIds[value - 10];
    } else if (value <= customs + last + 10) {
        if (const ReportMarketNode* node = FindReportMarketNode(value - (customs + 10), systemBlockTree))
            id = node->blockId;
    } else if (int at = value - (customs + last + 11); at < regions) {
        id = regionBlockIds[at];
    } else if ((at -= regions) < industries) {
        id = industryBlockIds[at];
    } else if ((at -= industries) < themes) {
        id = themeBlockIds[at];
    }
    if (id.empty()) return;
    if (sheetType == 1)
        SwitchToBlock(OpenMarketTab(id, L""), Veko::STKPTR(-1, L"", -1, -1));
    else
        OpenCustomTab(id, true, true);
}

// ---- The block of an instrument ----

std::wstring CDCReport::ShowStockBlock(const std::wstring& blockId, const Veko::STKPTR& stock)
{
    const auto quotes = DCReportBlockMenusQuotes();
    const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    if (!quotes || !advance) return {};
    auto open = [this](const std::wstring& id, bool exact) {
        return sheetType == 1 ? OpenMarketTab(id, L"") : OpenCustomTab(id, exact, false);
    };
    const Veko::STKPTR none(-1, L"", -1, -1);
    Veko::STKPTR target = none;
    std::wstring result;
    const auto block = blockId.empty() ? Veko::Utility::Handle<Veko::Block>() : quotes->FindBlock(blockId);
    if (block) {
        if (block->Contains(stock)) {
            target = stock;
            result = open(blockId, false);
        } else if (stock.MarketID < 0) {
            result = open(blockId, false);
        } else if (const std::wstring name = advance->GetStockBlockName(stock, true); !name.empty()) {
            target = stock;
            result = open(name, false);
        } else {
            result = open(blockId, false);
        }
    } else {
        target = stock;
        result = FindTabBlockOfStock(stock, L"系统板块");
        // The positions block stays while it holds the instrument.
        if (activeBlockId == L"CUSTOM_BLOCK_DEF_POSITION") {
            Veko::Utility::Handle<Veko::Block> shown;
            if (sheetType == 1)
                shown = GetActiveBlock();
            else if (!subBlocks.empty() && subBlocks[0] && subBlocks[0]->GetIdentity() == activeBlockId)
                shown = subBlocks[0];
            if (shown && shown->Contains(stock)) result = activeBlockId;
        }
        if (result.empty()) result = FindTabBlockOfStock(stock, L"自定义板块");
        if (result.empty()) {
            const auto special = quotes->FindBlock(L"Special_1000");
            if (special && special->Contains(stock)) {
                result = open(L"Special_1000", true);
            } else if (const std::wstring name = advance->GetStockBlockName(stock, true); !name.empty()) {
                result = open(name, false);
            }
        }
        if (result.empty()) {
            if (const std::wstring name = advance->GetStockBlockName(stock, true); !name.empty()) {
                result = open(name, false);
            } else {
                // The service may move the key it is given; the target stays.
                Veko::STKPTR key = stock;
                advance->GetStockBlockValue(key, result, true, -1);
            }
        }
    }
    if (result.empty()) return result;
    restoreStock = target;
    stockSwitchFlag = 0;
    SwitchToBlock(result, target);
    stockSwitchFlag = 1;
    return result;
}

}  // namespace zrfunc
