// The time-sharing window's context menu and its commands: the rows of a trade line, of the
// drawings, of an indicator or the chart's own (history days, blocks, alarms, overlays,
// coordinates, indicators, view combinations), the quote level and the date dialog.
#include <algorithm>
#include <iterator>

#include "charts/common/QuoteLevelChoice.h"
#include "charts/component/ChartHelpers.h"
#include "charts/element/ChartTables.h"
#include "charts/kline/KLineMenuBuilders.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/ChartDrawUtils.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "charts/trend/CWTrendChart.h"
#include "charts/trend/DlgSelectDate.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/GraphContext.h"
#include "charts/trendindex/GraphIndex.h"
#include "charts/trendindex/GraphIndex2.h"
#include "charts/trendindex/SubIndexGraph.h"
#include "platform/afx/afxwin.h"
#include "platform/winmenu.h"
#include "platform/winuser.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ShortcutSvcI.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/json/writer.h"
#include "sdk/quote/Block.h"

namespace trend_graph_menu_detail {

using Rows = CWTrend::MenuRows;
using Row = CWTrend::TextMap;

// Limits the visible text alone; AddItem stores the row with its full values.
constexpr std::size_t CaptionLimit = 255;

// The day count of a history entry: its place less the separators before it, plus one
// ("选择日期" is 11, never shown as a count); 0 for none.
int HistoryDayCount(const std::wstring& caption)
{
    int separators = 0;
    for (int i = 0; i < 13; ++i) {
        // Separators are skipped before the comparison, so a caption of "-" yields 0. An entry at
        // index 6 with one separator before it stands for 6 - 1 + 1 = 6 days.
        if (std::wstring(RecentDayItems[i]) == L"-") {
            ++separators;
            continue;
        }
        if (caption == RecentDayItems[i]) return i - separators + 1;
    }
    return 0;
}

// A missing key reads as an empty string and is not added to the row, so callers can compare the
// result directly.
std::wstring Member(const Row& row, const wchar_t* key)
{
    const auto found = row.find(key);
    return found == row.end() ? std::wstring() : found->second;
}

// Appends an item for the row at the end of `menu`: id first id + the row's index, the index
// as item data for plain items.
void AddItem(HMENU menu, Rows& rows, int firstId, const std::wstring& caption, Row row, HMENU popup = HMENU(),
             bool checked = false, bool withData = true)
{
    // A local copy, since dwTypeData takes a writable pointer. It has to live until
    // InsertMenuItemW returns.
    std::wstring text = caption.substr(0, std::min(caption.size(), CaptionLimit));
    MENUITEMINFOW info {};
    info.cbSize = sizeof info;
    // Windows reads just the fields named in fMask, so dwItemData may be filled below even for
    // items that carry no data.
    info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_ID | MIIM_STATE | (withData && !popup ? MIIM_DATA : 0u) |
                 (popup ? MIIM_SUBMENU : 0u);
    info.fType = MFT_STRING;
    info.fState = checked ? MFS_CHECKED : 0;
    // Taken before the row is pushed, which ties id and row together: with firstId 1000 and five
    // rows present, the item gets 1005 and its row lands at index 5. Pushing first would shift
    // every later lookup by one.
    info.wID = static_cast<UINT>(firstId + static_cast<int>(rows.size()));
    info.dwItemData = rows.size();
    info.dwTypeData = text.data();
    info.cch = static_cast<UINT>(text.size());
    info.hSubMenu = popup;
    InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
    rows.push_back(std::move(row));
}

// A separator gets neither id nor row, so it does not disturb the numbering of the items. A
// negative position appends.
void AddSeparator(HMENU menu, int position = -1)
{
    MENUITEMINFOW info {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    info.fType = MFT_SEPARATOR;
    InsertMenuItemW(menu, position < 0 ? static_cast<UINT>(GetMenuItemCount(menu)) : static_cast<UINT>(position), TRUE,
                    &info);
}

Row Identity(const std::wstring& identity) { return { { L"Identity", identity } }; }

std::wstring JsonText(const Json::Value& value)
{
    // FastWriter ends its output with a line break, which is stripped so that the text can be used
    // as a row value.
    std::wstring text = Json::FastWriter().write(value);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    return text;
}

// Accepts a field stored as text or as an integer, so 4 and "4" compare alike. Other kinds, and a
// missing field, give an empty string.
std::wstring LineText(const Json::Value& line, const wchar_t* name)
{
    const Json::Value& value = line[name];
    if (value.isString()) return value.asString();
    if (value.isInt64()) return std::to_wstring(value.asInt64());
    return {};
}

Veko::Utility::Handle<Veko::Interface::InstructSvcI> Instructions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
}

// Without the behaviour service the event simply goes uncounted.
void Count(int event)
{
    if (const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
        behaviour->CountEvent(event);
}

// A sub-chart pane's indicator at the element point, else the main layer's over the price
// area; -1 for none.
int IndicatorAt(CTrendGraph& chart, POINT point)
{
    // Panes are tried before the main layer. Those without an indicator name are passed over, so a
    // click on them can still end in -1.
    if (chart.m_subIndex)
        for (std::size_t i = 0; i < chart.m_subIndex->m_panes.size(); ++i) {
            const CGraphIndex* pane = chart.m_subIndex->m_panes[i].get();
            if (pane && !pane->m_indicatorName.empty() && PtInRect(&pane->m_wholeRect, point)) return static_cast<int>(i);
        }
    const CGraphIndex2* main = chart.m_mainGraph ? chart.m_mainGraph->m_indicator.get() : nullptr;
    if (main && !main->m_indicatorName.empty()) {
        RECT area = chart.MainPriceArea();
        // The price area is moved by the element's origin because `point` is already local to the
        // element.
        if (const RECT* own = chart.GetRect()) OffsetRect(&area, -own->left, -own->top);
        if (PtInRect(&area, point)) return CWTrend::MenuMainIndicator;
    }
    return -1;
}

}  // namespace trend_graph_menu_detail

// Fills `menu` for the screen point x, y and returns the rows its ids refer to, an id being
// firstId plus the row's index. The first match wins: trade line, drawing mode, indicator, then
// the chart's own menu. An empty pointer means that the chart added nothing.
std::shared_ptr<CWTrend::MenuRows> CWTrend::BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t x, std::int32_t y,
                                                      const MenuRows& hostRows)
{
    namespace detail = trend_graph_menu_detail;
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_chart || !m_hostRecord || !menu) return {};
    CTrendGraph& chart = *m_chart;
    // Starting from the host's rows makes the chart's ids continue after the host's. The copy
    // leaves the caller's list unchanged.
    auto rows = std::make_shared<MenuRows>(hostRows);

    // The floating window that follows the cross-hair goes while the menu is up.
    chart.DropQueryTracking();
    POINT point { x, y };
    if (m_hostRecord->hwnd) ScreenToClient(m_hostRecord->hwnd, &point);
    // The point is turned from screen to client and then to element coordinates, the form
    // IndicatorAt expects.
    chart.PointToLocal(&point);

    // A trade or condition line under the point.
    if (TradeLineMgrI* lines = chart.m_mainGraph ? chart.m_mainGraph->m_tradeLines : nullptr) {
        Json::Value line;
        // Converted separately because the line manager is given client coordinates, without the
        // element-local step applied to `point`.
        POINT host { x, y };
        if (m_hostRecord->hwnd) ScreenToClient(m_hostRecord->hwnd, &host);
        if (lines->OnMenuCommand(host, line) && line.isObject()) {
            // The host's items go, but their rows stay in `rows`. The new items therefore still
            // get ids after the host's, and id minus firstId remains the index.
            DeleteAllMenuItems(menu);
            const Json::Value& data = line[L"Data"];
            // Text data is passed as it is and an object as JSON; if Data is neither, the whole
            // line is written out so that the command still knows which line it is for.
            const std::wstring dataText = data.isString()   ? data.asString()
                                          : data.isObject() ? detail::JsonText(data)
                                                            : detail::JsonText(line);
            const bool cloud = static_cast<bool>(
                Veko::Kernel::GetNamedService<Veko::Interface::CloudServiceI, L"CloudService">());
            // Changing a line and deleting all lines need the cloud service and a type other than
            // 4. Otherwise deleting this one line is the sole choice.
            const bool full = cloud && detail::LineText(line, L"Type") != L"4";
            const auto add = [&](const wchar_t* caption, const wchar_t* identity) {
                detail::AddItem(menu, *rows, firstId, caption, { { L"Identity", identity }, { L"Data", dataText } });
            };
            if (full) add(L"修改", L"ModifyFuncLine");
            add(L"删除", L"DeleteFuncLine");
            if (full) add(L"删除全部", L"DeleteAllFuncLines");
            // A row without a menu item: a marker for whoever reads the list. It goes last, so it
            // does not shift the ids of the items above.
            rows->push_back(detail::Identity(L"NoDefaultMenu"));
            if (CTradeLineI* selected = lines->GetCurrentLineEntry()) selected->SetFlag(1);
            return rows;
        }
    }
    // The drawing modes.
    if (chart.m_cursorMode == 0 || chart.m_cursorMode == 1) {
        DeleteAllMenuItems(menu);
        detail::AddItem(menu, *rows, firstId, L"删除画线", detail::Identity(L"DeleteDrawLine"));
        detail::AddItem(menu, *rows, firstId, L"删除全部画线", detail::Identity(L"DeleteAllDrawLines"));
        detail::AddItem(menu, *rows, firstId, L"画线属性", detail::Identity(L"DrawLineProperty"));
        rows->push_back(detail::Identity(L"NoDefaultMenu"));
        return rows;
    }
    // In a multi-chart container the menu ends here. The trade line and drawing menus above still
    // work there because they are tested earlier.
    if (chart.m_multiKind != 0) return {};

    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    // Kept in a member because OnMenuCommand runs later and recognises a block's row by finding
    // its identity in this list.
    m_customBlockIds = quotes ? quotes->GetCustomBlockIds() : std::vector<std::wstring>();
    // Also kept for OnMenuCommand, which looks up the pane or main indicator from it once an item
    // has been chosen.
    m_menuIndicator = detail::IndicatorAt(chart, point);
    if (m_menuIndicator != -1) {
        // A click on the main layer's indicator clears the pane selection; a click on a pane
        // selects that pane.
        chart.SetSelectedPane(m_menuIndicator >= 0 ? m_menuIndicator : -1);
        DeleteAllMenuItems(menu);
        // Here the caption doubles as the identity. OnMenuCommand compares against the same four
        // texts, so a changed caption needs the same change there.
        for (const wchar_t* caption : { L"用法介绍", L"删除指标", L"指标参数", L"修改公式" })
            detail::AddItem(menu, *rows, firstId, caption, detail::Identity(caption));
        rows->push_back(detail::Identity(L"NoDefaultMenu"));
        return rows;
    }

    // The chart's own rows after the host's items.
    if (zrgraph::CanOptionEnquiry(chart.m_stock)) {
        // Filled by hand because AddItem can only append and this item goes to the top, with a
        // separator under it. Its id still comes from the row count, so position and id are
        // independent.
        MENUITEMINFOW info {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_ID | MIIM_DATA;
        info.fType = MFT_STRING;
        std::wstring caption = L"期权询价";
        info.wID = static_cast<UINT>(firstId + static_cast<int>(rows->size()));
        info.dwItemData = rows->size();
        info.dwTypeData = caption.data();
        info.cch = static_cast<UINT>(caption.size());
        InsertMenuItemW(menu, 0, TRUE, &info);
        detail::AddSeparator(menu, 1);
        rows->push_back(detail::Identity(L"期权询价"));
    }
    detail::AddSeparator(menu);

    // The submenu is filled before its parent item is added, so the entries have lower ids than
    // the parent. Once attached, it is destroyed together with `menu`.
    const HMENU history = CreatePopupMenu();
    for (const wchar_t* entry : RecentDayItems) {
        if (std::wstring(entry) == L"-") {
            detail::AddSeparator(history);
            continue;
        }
        const int days = detail::HistoryDayCount(entry);
        // No count is checked in history mode. The date entry yields 11 and is ruled out by the
        // limit of 10, and an m_trendDays of 0, set after a date was picked, matches no entry.
        const bool checked = !chart.m_historyMode && days <= 10 && m_trendDays == days;
        detail::AddItem(history, *rows, firstId, entry, detail::Identity(entry), HMENU(), checked);
    }
    detail::AddItem(menu, *rows, firstId, L"历史回忆", detail::Identity(L"历史回忆"), history);

    const auto shortcuts = Veko::Kernel::GetNamedService<Veko::Interface::ShortcutSvcI, L"ShortcutSvc">();
    const auto caption = [&shortcuts](const wchar_t* name, const wchar_t* key) {
        // Without the shortcut service the default key is shown, for example "选择品种", two tabs and
        // "Alt+C".
        return shortcuts ? shortcuts->FormatMenuText(name, key, L"\t\t") : std::wstring(name) + L"\t\t" + key;
    };
    // Passes the stock and the active block as text, so the receiver of the row need not ask the
    // chart. The last argument leaves out the item data for this row and the two below.
    detail::AddItem(menu, *rows, firstId, caption(L"选择品种", L"Alt+C"),
                    { { L"Identity", L"SelectContract" }, { L"Stock", chart.m_stock.ToText() }, { L"Block", chart.m_activeBlock } },
                    HMENU(), false, false);
    detail::AddItem(menu, *rows, firstId, caption(L"加入自选", L"Alt+Z"), detail::Identity(L"AddToSelfStock"), HMENU(),
                    false, false);
    detail::AddItem(menu, *rows, firstId, caption(L"加入板块", L"Ctrl+Z"), detail::Identity(L"AddToSelfBlock"), HMENU(),
                    false, false);
    detail::AddItem(menu, *rows, firstId, L"加入预警", detail::Identity(L"加入预警"));
    detail::AddItem(menu, *rows, firstId, L"画线预警", detail::Identity(L"画线预警"), HMENU(), chart.m_drawLineAlarm);
    detail::AddItem(menu, *rows, firstId, L"画线下单", detail::Identity(L"画线下单"));
    detail::AddSeparator(menu);

    // Empty when there is no coordinate graph, which is why the test for a non-empty list further
    // down is enough before m_coordinate is used again.
    const std::vector<Veko::STKPTR> overlays = chart.m_coordinate ? chart.m_coordinate->m_model.overlays
                                                                  : std::vector<Veko::STKPTR>();
    MENUITEMINFOW item {};
    MenuAttributes attr;
    // Copies, because the builders take pointers to them. `menu` and `firstId` keep their values
    // for the AddItem calls in between.
    int baseId = firstId;
    HMENU parent = menu;
    BuildTrendOverlayStockMenu(&parent, &item, *rows, &baseId, attr, overlays);
    // Emptied between builders so that attributes left by one do not reach the next.
    attr.clear();
    BuildTrendCoordinateMenu(menu, &item, *rows, firstId, attr, chart.IsCoordinateReversed(), chart.m_centreOnRef);
    if (!overlays.empty()) {
        // The two coordinate kinds exclude each other, so one flag decides both check marks.
        const bool relative = chart.m_coordinate->m_model.relativeOverlay != 0;
        const HMENU kinds = CreatePopupMenu();
        detail::AddItem(kinds, *rows, firstId, L"相对坐标", detail::Identity(L"相对坐标"), HMENU(), relative);
        detail::AddItem(kinds, *rows, firstId, L"绝对坐标", detail::Identity(L"绝对坐标"), HMENU(), !relative);
        detail::AddItem(menu, *rows, firstId, L"叠加坐标", detail::Identity(L"叠加坐标"), kinds);
    }
    attr.clear();
    BuildTechIndexMenu(&parent, &item, *rows, &baseId, attr, 1);
    detail::AddItem(menu, *rows, firstId, L"指标管理", detail::Identity(L"IndexManage"));
    detail::AddSeparator(menu);

    const HMENU views = CreatePopupMenu();
    const int current = chart.GetViewCount();
    // Layout i stands for i + 1 views: the third name is checked when the chart shows three.
    // OnMenuCommand posts the same i + 1 when the row is chosen.
    for (int i = 0; i < 6; ++i)
        detail::AddItem(views, *rows, firstId, ViewLayoutNames[i],
                        { { L"Instruct", L"ChangeView" }, { L"Identity", ViewLayoutNames[i] } }, HMENU(), current == i + 1);
    detail::AddItem(menu, *rows, firstId, L"视图组合", detail::Identity(L"视图组合"), views);
    return rows;
}

void CWTrend::SetQuoteLevel(int level)
{
    m_quoteLevel = level;
    PublishQuoteLevel(level);
}

// Runs the command of a chosen row by testing its texts from top to bottom. It returns 1 for a
// handled row and 0 for an unknown one. The order matters where a text would also satisfy a later
// test.
int CWTrend::OnMenuCommand(TextMap row, std::int32_t)
{
    namespace detail = trend_graph_menu_detail;
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_chart || !m_hostRecord) return 0;
    CTrendGraph& chart = *m_chart;
    // A row lacking one of these keys yields an empty string, which matches none of the names
    // written out below.
    const std::wstring identity = detail::Member(row, L"Identity");
    const std::wstring type = detail::Member(row, L"Type");
    const std::wstring instruct = detail::Member(row, L"Instruct");

    // 1. The chart's own rows.
    static const wchar_t* const chartRows[] = { L"DeleteDrawLine",   L"DeleteAllDrawLines", L"DrawLineProperty",
                                                L"NormalCoordinate", L"FullCoordinate",     L"ReverseCoordinate",
                                                L"IndexManage",      L"ModifyFuncLine",     L"DeleteFuncLine",
                                                L"DeleteAllFuncLines" };
    // Indicator rows are known by their type whatever their identity, and go to the chart together
    // with the fixed names.
    if (type == L"指标" ||
        std::any_of(std::begin(chartRows), std::end(chartRows), [&](const wchar_t* name) { return identity == name; })) {
        chart.OnMenuCommand(row);
        return 1;
    }
    // 2 to 4: overlays, views, the quote level.
    if (instruct == L"AddCommodity") {
        chart.PostMsg(10021, 0, 0);
        return 1;
    }
    if (instruct == L"ChangeView")
        for (int i = 0; i < 6; ++i)
            if (identity == ViewLayoutNames[i]) {
                // Posts the number of views, counted from 1. A name that matches no layout is not
                // an error: the row falls through to the later tests.
                chart.PostMsg(NewViewCountMsg, static_cast<WPARAM>(i + 1), 0);
                return 1;
            }
    for (int i = 0; i < 3; ++i)
        if (identity == QuoteLevelNames[i]) {
            SetQuoteLevel(i + 1);
            return 1;
        }
    // 5 to 8: blocks.
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto instructions = detail::Instructions();
    Veko::Utility::Handle<Veko::Block> block;
    // Fetches or creates the user's own list and writes its titles again each time. The stock is
    // added further down, by the step shared with the custom blocks.
    if (identity == L"AddToSelfStock" && quotes) {
        block = quotes->GetOrCreateBlock(L"CUSTOM_BLOCK_ID_3");
        if (block) {
            block->SetProperty(L"Title", L"自定义板块");
            block->SetProperty(L"板块分类", L"自定义板块");
            block->SetProperty(L"Name", L"我的自选");
        }
    }
    if (identity == L"AddToSelfBlock" && instructions) {
        // The instruction takes a list, so the single stock is wrapped in an array.
        Json::Value stocks(Json::arrayValue);
        stocks.append(chart.m_stock.ToJson());
        instructions->Execute(L"AddToSelfBlock", { { L"Stocks", detail::JsonText(stocks) } }, {});
        return 1;
    }
    // Only identities collected by the last BuildMenu are looked up, so unrelated texts are not
    // sent to FindBlock. A block set above is not replaced.
    if (!block && quotes && std::find(m_customBlockIds.begin(), m_customBlockIds.end(), identity) != m_customBlockIds.end())
        block = quotes->FindBlock(identity);
    // Both ways of finding a block end here. With no block, or without the instruction service,
    // the row goes on to the remaining tests.
    if (block && instructions) {
        instructions->Execute(L"InsertCustomStock",
                              { { L"Stock", detail::JsonText(chart.m_stock.ToJson()) }, { L"BlockID", block->GetProperty(L"Identity") } },
                              {});
        return 1;
    }
    // 9.
    if (identity == L"期权询价") {
        zrgraph::ShowOptionEnquiry(chart.m_stock);
        return 1;
    }
    if (identity == L"加入预警") {
        detail::Count(217);
        Json::Value data(Json::objectValue);
        data[L"Stock"] = chart.m_stock.ToJson();
        if (instructions) instructions->Execute(L"AddAlert", { { L"Data", detail::JsonText(data) } }, {});
        return 1;
    }
    if (identity == L"画线预警") {
        detail::Count(227);
        chart.SendMsg(1031, 0, 0);
        return 1;
    }
    if (identity == L"画线下单") {
        detail::Count(228);
        if (instructions) instructions->Execute(L"ShowDrawLineOrderPanel", { { L"HwndDesktop", m_pageHwndText } }, {});
        return 1;
    }
    CGraphIndex* pane = nullptr;
    // The index was stored when the menu was built and panes may have gone since, so it is checked
    // against the present list. Both pointers stay null if the click was on no indicator.
    if (m_menuIndicator >= 0 && chart.m_subIndex &&
        m_menuIndicator < static_cast<int>(chart.m_subIndex->m_panes.size()))
        pane = chart.m_subIndex->m_panes[static_cast<std::size_t>(m_menuIndicator)].get();
    CGraphIndex2* main = m_menuIndicator == MenuMainIndicator && chart.m_mainGraph ? chart.m_mainGraph->m_indicator.get()
                                                                                     : nullptr;
    if (identity == L"删除指标") {
        // Declining the question still counts as handled.
        if (MessageBoxW(m_hostRecord->hwnd, L"确定要删除该副图吗？", L"提示", MB_OKCANCEL) != IDOK) return 1;
        if (pane && pane->GetContext()) pane->GetContext()->DeleteSubGraph();
        else if (main) main->OnMenuCommand(identity);
        // Forgets the target, so that a later indicator command does not act on whichever pane has
        // moved into this index.
        m_menuIndicator = -1;
        return 1;
    }
    // 10.
    if (identity == L"指标管理") {
        CalcInterface::PopupManageDlg();
        // Instructions are reloaded after the manager has run. This row then returns 0, unlike
        // most of the handled ones.
        if (instructions) instructions->ReloadInstructs({});
        return 0;
    }
    // 11.
    if (identity == L"修改公式" || identity == L"用法介绍" || identity == L"指标参数") {
        // A pane is served through its context and the main layer directly. With neither, the
        // command itself is skipped, though the steps below still run.
        if (pane && pane->GetContext()) pane->GetContext()->OnIndicatorCommand(identity);
        else if (main) main->OnMenuCommand(identity);
        // Leaves before the layout and repaint that follow a change of formula or parameters.
        if (identity == L"用法介绍") return 1;
        // A changed formula is calculated once more for the layers that read the first pass.
        if (identity == L"修改公式")
            if (CDataLib* lib = chart.GetSubIndexDataLib()) lib->RecalcAll();
        chart.LayoutPanes();
        chart.Invalidate();
        return 1;
    }
    if (identity == L"选择叠加品种") {
        chart.PostMsg(10021, 0, 0);
        return 1;
    }
    if (identity == L"清空叠加品种") {
        chart.PostMsg(10046, 0, 0);
        return 1;
    }
    if (type == L"已叠加的品种") {
        Veko::STKPTR stock;
        stock.FromText(detail::Member(row, L"STK"));
        // A negative MarketID means that the text gave no usable stock, and nothing is removed.
        // The row counts as handled either way.
        if (stock.MarketID >= 0) chart.RemoveOverlayStock(stock);
        return 1;
    }
    if (identity == L"相对坐标" || identity == L"绝对坐标") {
        // One comparison serves both rows: true for 相对坐标, false for 绝对坐标.
        chart.SetRelativeOverlays(identity == L"相对坐标");
        return 1;
    }
    // Must come before the day count below. HistoryDayCount gives 11 for this entry, which would
    // be clamped and shown as 10 days.
    if (identity == L"选择日期") {
        OpenDateDialog();
        return 1;
    }
    // 12.
    const int days = detail::HistoryDayCount(identity);
    // Any text not found among the history entries ends here as unknown.
    if (days < 1) return 0;
    m_trendDays = std::clamp(days, 1, 10);
    chart.SetDayCount(m_trendDays);
    return 1;
}

// Lets the user pick a day and loads the chart for it, moved back where needed to a workday not
// after the latest trading day.
void CWTrend::OpenDateDialog()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_chart) return;
    zrgraph::CDlgSelectDate dialog(m_hostRecord && m_hostRecord->hwnd ? CWnd::FromHandle(m_hostRecord->hwnd) : nullptr);
    // m_chart is tested again because a modal dialog runs its own message loop, during which the
    // chart can go away.
    if (dialog.DoModal() != IDOK || !m_chart) return;
    // 0 stands for no fixed day count, so the history menu shows no entry as checked after a date
    // was picked.
    m_trendDays = 0;
    const SYSTEMTIME& chosen = dialog.ChosenDate();
    Veko::Utility::VirDate day(chosen.wYear, chosen.wMonth, chosen.wDay);
    const Veko::Utility::VirDate trading(m_chart->m_latestDate.Year, m_chart->m_latestDate.Month, m_chart->m_latestDate.Day);
    // A later choice is pulled back to the latest trading day; if that day is not known, no limit
    // applies. Both values are built from year, month and day alone, so the time of day cannot
    // affect the comparison.
    if (trading.IsValid(true) && day > trading) day = trading;
    const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
    if (!time) return;
    // Done after the limit, so that the final day is a workday in both cases. A Saturday, for
    // instance, becomes the Friday before it if that is a workday.
    if (!time->IsWorkday(m_chart->m_stock, day)) day = time->PrevWorkday(m_chart->m_stock, day);
    day.ClearTime();
    // Stops when the calendar has no workday to offer, and the chart keeps its present day.
    if (!day.IsValid(true) || day.Year < 1) return;
    m_chart->ChangeStock(m_chart->m_stock, day);
}
