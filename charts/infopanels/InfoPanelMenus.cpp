// The info-panel windows' context menus: the shared menu routines of the family and the item
// information window's items, their commands and the quote level.
#include <cwchar>

#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/infopanels/CWItemInfo.h"
#include "charts/infopanels/ItemInfoGraph.h"
#include "charts/layers/ChartDrawUtils.h"
#include "controls/CustomTab.h"
#include "platform/afx/afxwin.h"
#include "platform/winmenu.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ShortcutSvcI.h"

namespace {

// Counts characters without the closing zero, so the buffers are one longer and longer captions
// are compared by their first 255 characters.
constexpr int InfoPanelMenuTextLimit = 255;
constexpr std::uint32_t InfoPanelQuoteLevelChanged = 10000866;

// Reads the caption of the item at a position, not of an id. Separators and failed reads both come
// back as an empty string, which RemoveEmptyMenuItems relies on.
std::wstring InfoPanelMenuText(HMENU menu, int position)
{
    wchar_t text[InfoPanelMenuTextLimit + 1] {};
    const int length = GetMenuStringW(menu, static_cast<UINT>(position), text, InfoPanelMenuTextLimit + 1, MF_BYPOSITION);
    return std::wstring(text, static_cast<std::size_t>(std::max(0, std::min(length, InfoPanelMenuTextLimit))));
}

// A row without the entry gives an empty string. That equals none of the captions OnMenuCommand
// tests, so such a row ends there with 0.
std::wstring InfoPanelMenuIdentity(const Veko::Interface::ContentWindowI::TextMap& row)
{
    const auto found = row.find(L"Identity");
    return found == row.end() ? std::wstring() : found->second;
}

}  // namespace

// The index is the level minus one, and the caption is also the row's identity:
// AppendQuoteLevelMenu ticks entry i for level i + 1 and OnMenuCommand turns it back the same way.
// Reordering the names would change the level each caption sets.
const wchar_t* const CWInfoPanelBase::QuoteLevelNames[3] = { L"一档行情", L"五档行情", L"十档行情" };

// Removes every item whose caption equals the text in full, including any shortcut part, so
// duplicates go as well.
void CWInfoPanelBase::RemoveMenuItemsByText(const std::wstring& text, HMENU menu)
{
    if (!menu) return;
    // Runs from the last item to the first because a deletion moves the later items down by one,
    // and a forward walk would skip the next item. A failed count of -1 starts the loop at -2, so
    // nothing is touched.
    for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i)
        if (InfoPanelMenuText(menu, i) == text) DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
}

// Separators carry no caption, so this takes them out too. PruneChartMenu uses it so that no
// dividers stay behind between removed entries.
void CWInfoPanelBase::RemoveEmptyMenuItems(HMENU menu)
{
    if (!menu) return;
    for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i)
        if (InfoPanelMenuText(menu, i).empty()) DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
}

// A null text makes a separator, which gets no row and no id and so does not shift the numbering
// of the captions. A negative position appends.
void CWInfoPanelBase::InsertMenuRow(HMENU menu, int position, const wchar_t* text, std::int32_t firstId, MenuRows& rows,
                                    HMENU submenu, bool checked)
{
    MENUITEMINFOW info {};
    info.cbSize = sizeof(info);
    // The submenu bit is set only when a popup is given; a plain item leaves that field out of the
    // call.
    info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_DATA | MIIM_ID | MIIM_STATE | (submenu ? MIIM_SUBMENU : 0u);
    info.fType = text ? MFT_STRING : MFT_SEPARATOR;
    info.fState = checked ? MFS_CHECKED : 0;
    std::wstring caption = text ? text : L"";
    info.dwTypeData = caption.data();
    info.cch = static_cast<UINT>(caption.size());
    info.hSubMenu = submenu;
    // The size is read before the row is added. With 3 rows present and a first id of 1000, the
    // new item gets id 1003 and data 3, and its row lands at index 3.
    if (text) {
        // A row's index is the item's data, its id the first id plus the index.
        info.wID = static_cast<UINT>(firstId + static_cast<std::int32_t>(rows.size()));
        info.dwItemData = static_cast<ULONG_PTR>(rows.size());
        rows.push_back({ { L"Identity", text } });
    }
    const UINT at = position < 0 ? static_cast<UINT>(GetMenuItemCount(menu)) : static_cast<UINT>(position);
    InsertMenuItemW(menu, at, TRUE, &info);
}

// The three choices are numbered before their parent: starting from 5 rows they take 5 to 7 and
// the parent takes 8. A level outside 1 to 3 ticks none of them.
void CWInfoPanelBase::AppendQuoteLevelMenu(HMENU menu, int level, std::int32_t firstId, MenuRows& rows)
{
    const HMENU popup = CreatePopupMenu();
    if (!popup) return;
    for (int i = 0; i < 3; ++i) InsertMenuRow(popup, -1, QuoteLevelNames[i], firstId, rows, HMENU(), level == i + 1);
    // Once inserted as a submenu the popup belongs to the menu and is destroyed with it, so it is
    // not destroyed here.
    InsertMenuRow(menu, -1, L"行情档位", firstId, rows, popup);
}

// Without a host window the screen coordinates come back unchanged.
POINT CWInfoPanelBase::ScreenToHost(std::int32_t x, std::int32_t y) const
{
    POINT point { x, y };
    if (host.hwnd) ScreenToClient(host.hwnd, &point);
    return point;
}

// Cuts the received chart menu down by caption, since the ids of its items are not known here. A
// caption that is absent is passed over.
void CWItemInfo::PruneChartMenu(HMENU menu)
{
    RemoveEmptyMenuItems(menu);
    static const std::pair<const wchar_t*, const wchar_t*> keyed[] = {
        { L"加入自选", L"Alt+Z" }, { L"加入板块", L"Ctrl+Z" }, { L"商品叠加", L"Ctrl+O" }, { L"指标管理", L"Ctrl+F" }
    };
    const auto shortcuts = Veko::Kernel::GetNamedService<Veko::Interface::ShortcutSvcI, L"ShortcutSvc">();
    // These captions show their shortcut, so the full text has to be rebuilt to match, such as
    // "加入自选", two tabs and "Alt+Z". With the shortcut service the text comes from its formatting,
    // otherwise from the default key listed here.
    for (const auto& [name, key] : keyed) {
        const std::wstring text = shortcuts ? shortcuts->FormatMenuText(name, key, L"\t\t")
                                            : std::wstring(name) + L"\t\t" + key;
        RemoveMenuItemsByText(text, menu);
    }
    for (const wchar_t* name : { L"加入预警", L"鼠标拖动", L"区间统计", L"主图形态", L"坐标反转", L"技术分析", L"变换周期",
                                 L"除权状态", L"视图组合", L"历史回忆" })
        RemoveMenuItemsByText(name, menu);
}

// The level menu is offered only for an instrument whose record has ten ask and bid levels. A
// missing panel, instrument, service or record each answers no.
bool CWItemInfo::SupportsQuoteLevel()
{
    if (!panel || panel->stock.MarketID < 0) return false;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return false;
    const auto record = quotes->GetItemData(panel->stock);
    return record && record->AskBidCount == 10;
}

// Returns the received rows followed by those of the added items, so new ids go on after the
// received ones. The result is empty when there is no menu or no visible panel.
std::shared_ptr<CWItemInfo::MenuRows> CWItemInfo::BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t x, std::int32_t y,
                                                             const MenuRows& received)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!panel || !panel->IsVisible() || !menu) return {};
    auto rows = std::make_shared<MenuRows>(received);
    const POINT point = ScreenToHost(x, y);
    // The middle area is stretched or cut to end where the list starts.
    RECT below = panel->belowLevelsArea;
    below.bottom = panel->listTop;
    // The areas are tested in turn and the first hit wins. Over the list the whole received menu
    // is dropped; over the other two it is only pruned.
    if (PtInRect(&panel->listArea, point)) {
        menuOverPanel = true;
        DeleteAllMenuItems(menu);
        if (panel->bottomTab == L"笔") InsertMenuRow(menu, -1, L"查看全部", firstId, *rows);
    } else if (PtInRect(&below, point)) {
        menuOverPanel = true;
        PruneChartMenu(menu);
    } else if (PtInRect(&panel->levelsArea, point)) {
        menuOverPanel = true;
        PruneChartMenu(menu);
        // Both go in at position 0, so the one inserted last ends on top: the caption first, then
        // the separator below it.
        if (zrgraph::CanOptionEnquiry(stock)) {
            InsertMenuRow(menu, 0, nullptr, firstId, *rows);
            InsertMenuRow(menu, 0, L"期权询价", firstId, *rows);
        }
        if (SupportsQuoteLevel()) {
            // The level is read again from the shared settings so that the tick matches a change
            // made elsewhere. Without the property manager the window's last level is used.
            if (CUIPropertyMgr* properties = GetUIPropertyMgr()) quoteLevel = properties->settings.quoteLevel;
            AppendQuoteLevelMenu(menu, quoteLevel, firstId, *rows);
        }
    }
    InsertMenuRow(menu, -1, L"参数设置", firstId, *rows);
    return rows;
}

// Spreads a new level to this window, to the receivers of the message, to the shared settings and
// to the stored options. The message carries the level in its body and goes out before the
// settings and options hold it.
int CWItemInfo::SetQuoteLevel(int level)
{
    quoteLevel = level;
    Json::Value body(Json::objectValue);
    body[L"QuoteLevel"] = level;
    PostJsonMsg(InfoPanelQuoteLevelChanged, body);
    if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">()) {
        if (CUIPropertyMgr* properties = GetUIPropertyMgr()) properties->settings.quoteLevel = level;
        // The whole tree is read, changed in one entry and written back, so the other options
        // survive. Nodes that are no objects are replaced first, as the nested entry needs an
        // object to sit in.
        Json::Value tree = options->GetOptions();
        if (!tree.isObject()) tree = Json::Value(Json::objectValue);
        if (!tree[L"行情配置"].isObject()) tree[L"行情配置"] = Json::Value(Json::objectValue);
        tree[L"行情配置"][L"行情档位"] = level;
        options->SetOptions(tree);
    }
    return 1;
}

// Commands are told apart by the row's caption, not by the item id. The result is 1 for a level
// change and for an opened settings dialog, otherwise 0.
int CWItemInfo::OnMenuCommand(TextMap row, std::int32_t)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const std::wstring identity = InfoPanelMenuIdentity(row);
    for (int i = 0; i < 3; ++i)
        if (identity == QuoteLevelNames[i]) return SetQuoteLevel(i + 1);
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (identity == L"分时成交明细" || identity == L"分价表") {
        if (panel && panel->tab && panel->tab->GetSafeHwnd()) {
            // The two calls number the price table differently: 1 for the panel, 2 for the tab
            // control.
            const bool trades = identity == L"分时成交明细";
            panel->SelectBottomTab(trades ? 0 : 1);
            panel->tab->SetActiveTabSheet(trades ? 0 : 2, CCustomTab::ActiveKeepSub);
        }
        return 0;
    }
    if (identity == L"查看全部") {
        if (instructions) instructions->Execute(L"ChangeCurCW", { { L"NewType", L"VekoTransactionDetail" } }, {});
        return 0;
    }
    if (identity == L"参数设置") {
        // The dialog opens only after a menu was built over one of the panel's areas. The flag is
        // used up by opening it.
        if (!menuOverPanel || !instructions) return 0;
        instructions->Execute(L"PopupSettingDlg", { { L"MainTab", L"1" }, { L"SubTab", L"4" } }, {});
        menuOverPanel = false;
        return 1;
    }
    return 0;
}
