// The K-line window's context menu: the frame hands the menu it will show and the vector of
// item attributes; the chart fills in the trade-line, drawing, value-axis, indicator, interval,
// strategy or main menu and later acts on the chosen item's attributes alone.
#include <algorithm>
#include <cwchar>

#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/element/ChartTables.h"
#include "charts/kline/KGraph.h"
#include "charts/kline/KLineGraphLayer.h"
#include "charts/kline/KLineMenuBuilders.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "sdk/component/AlarmSvcI.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "platform/format.h"
#include "platform/windlg.h"
#include "platform/winmenu.h"
#include "platform/winuser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ShortcutSvcI.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"
#include "sdk/quote/Block.h"
#include "sdk/util/ItemData.h"

namespace {

using KLineContextAttrs = std::vector<MenuAttributes>;

// A missing key reads as empty text, so callers can't tell it from a key stored with an empty
// value. The lookup goes through find and adds nothing to the record.
std::wstring KLineContextValue(const MenuAttributes& attrs, const wchar_t* key)
{
    const auto found = attrs.find(key);
    return found == attrs.end() ? std::wstring() : found->second;
}

std::wstring KLineContextCompact(const Json::Value& value)
{
    Json::FastWriter writer;
    // FastWriter ends its output with a line feed. The loop below strips it, so the text can sit
    // in a menu attribute or an instruction parameter as one line.
    std::wstring text = writer.write(value);
    while (!text.empty() && text.back() == L'\n') text.pop_back();
    return text;
}

// Empty, malformed or throwing input ends as a null value. Callers need no error path:
// KLineContextText and KLineContextInt test isObject first and then give empty text or the
// fallback.
Json::Value KLineContextParse(const std::wstring& text)
{
    Json::Value parsed;
    Json::Reader reader;
    try {
        if (text.empty() || !reader.parse(text, parsed, false)) return Json::Value();
    } catch (...) {
        return Json::Value();
    }
    return parsed;
}

// Integers are turned into text, so a Type stored as 3 or as "3" compares equal to L"3" in the
// callers. An absent key, a flag or a nested value gives empty text.
std::wstring KLineContextText(const Json::Value& object, const wchar_t* key)
{
    if (!object.isObject()) return {};
    const Json::Value& value = object[key];
    if (value.isString()) return value.asString();
    if (value.isInt64()) return std::to_wstring(value.asInt64());
    return {};
}

long long KLineContextInt(const Json::Value& object, const wchar_t* key, long long fallback)
{
    if (!object.isObject()) return fallback;
    const Json::Value& value = object[key];
    if (value.isInt64()) return value.asInt64();
    // The fraction is cut off towards zero: 2.9 becomes 2 and -2.9 becomes -2.
    if (value.isDouble()) return static_cast<long long>(value.asDouble());
    if (value.isString()) {
        const std::wstring text = value.asString();
        wchar_t* end = nullptr;
        const long long parsed = std::wcstoll(text.c_str(), &end, 10);
        // The whole text has to be a number. "12" leaves end on the terminator and gives 12; "12x"
        // leaves it on the x, and empty text leaves it at the start, so both give the fallback.
        if (end && end != text.c_str() && *end == 0) return parsed;
    }
    return fallback;
}

// Removes the menu items but not their records in attrs. The numbering of later items therefore
// goes on after the records that are already there.
void KLineContextClear(HMENU menu)
{
    // Runs from the last position down, because deleting an item moves those behind it up by one.
    // A failed count of -1 starts the loop at -2, so nothing is deleted.
    for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
}

// Adds a record that has no menu item behind it. It takes up one identifier all the same, so the
// builders here add it after their last item.
void KLineContextMarker(KLineContextAttrs& attrs) { attrs.push_back({ { L"Identity", L"NoDefaultMenu" } }); }

// One item; its command identifier, for a check mark.
UINT KLineContextAdd(HMENU menu, KLineContextAttrs& attrs, UINT firstId, const std::wstring& text,
                     const std::wstring& identity, MenuAttributes extra = {})
{
    // The identifier is firstId plus the index of the new record: with firstId 1000 and three
    // records present it is 1003. It has to be worked out before the append, since adding the
    // record changes the size.
    const UINT id = firstId + static_cast<UINT>(attrs.size());
    // An Identity passed in extra is overwritten. The parameter is a copy, so one attribute set
    // can be handed to several items, as the trade-line menu does with its Data.
    extra[L"Identity"] = identity;
    AppendMenuAttributeItem(menu, nullptr, attrs, static_cast<int>(firstId), text, extra);
    return id;
}

void KLineContextCheck(HMENU menu, UINT id, bool on)
{
    // Sets the mark but does not clear one, which is enough for freshly added items. The search by
    // command also reaches items in submenus.
    if (on) CheckMenuItem(menu, id, MF_BYCOMMAND | MF_CHECKED);
}

// A separator gets no record, so it leaves the numbering of the items after it unchanged.
void KLineContextSeparator(HMENU menu) { AppendMenuW(menu, MF_SEPARATOR, 0, nullptr); }

bool KLineContextEndsWithSeparator(HMENU menu)
{
    const int count = GetMenuItemCount(menu);
    if (count <= 0) return false;
    const UINT state = GetMenuState(menu, static_cast<UINT>(count - 1), MF_BYPOSITION);
    // For an item that opens a submenu, GetMenuState puts the number of subitems in the high byte.
    // A submenu of eight items gives 0x800, the same bit as MF_SEPARATOR, so MF_POPUP has to be
    // ruled out. The failure value -1 has every bit set and is excluded first.
    return state != static_cast<UINT>(-1) && (state & MF_SEPARATOR) && !(state & MF_POPUP);
}

void KLineContextCount(int event)
{
    if (const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
        behaviour->CountEvent(event);
}

// False means that the instruction service is missing. True says that the instruction was handed
// over, not that it succeeded.
bool KLineContextExecute(const std::wstring& name, const Veko::Interface::InstructParams& params)
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return false;
    instructions->Execute(name, params, Veko::Interface::InstructParams());
    return true;
}

bool KLineContextExecuteJson(const std::wstring& name, const Json::Value& params)
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return false;
    // ExecuteJson needs somewhere to write its answer; it is dropped here. Code that needs the
    // answer has to call the service itself, as the deletion of a single order does.
    Json::Value answer;
    instructions->ExecuteJson(name, params, answer);
    return true;
}

// Here the service composes the whole menu text. Without it the given key is shown after two tabs,
// in the same layout.
std::wstring KLineContextShortcut(const wchar_t* name, const wchar_t* key)
{
    if (const auto shortcuts = Veko::Kernel::GetNamedService<Veko::Interface::ShortcutSvcI, L"ShortcutSvc">())
        return shortcuts->FormatMenuText(name, key, L"\t\t");
    return std::wstring(name) + L"\t\t" + key;
}

// Unlike KLineContextShortcut, this asks for the key alone and keeps the default if the service
// has no text for the name. So L"前复权" still shows Ctrl+V when no key is found.
std::wstring KLineContextKeyText(const wchar_t* name, const wchar_t* key)
{
    std::wstring text;
    if (const auto shortcuts = Veko::Kernel::GetNamedService<Veko::Interface::ShortcutSvcI, L"ShortcutSvc">())
        text = shortcuts->GetShortcutText(name);
    return std::wstring(name) + L"\t\t" + (text.empty() ? std::wstring(key) : text);
}

// The data type of a display name of the cycle table, or empty.
std::wstring KLineContextCycleOf(const std::wstring& name)
{
    // The first entry with the name wins. The empty result for an unknown name is what lets
    // OnContextMenuCommand go on to its other branches.
    for (const CycleNamePair& pair : CycleShortNames)
        if (name == pair.name) return pair.cycle;
    return {};
}

// Tests that the service is present, and says nothing about a connection or a login.
bool KLineContextCloud()
{
    return static_cast<bool>(Veko::Kernel::GetNamedService<Veko::Interface::CloudServiceI, L"CloudService">());
}

Json::Value KLineContextMapToJson(const std::map<std::wstring, std::wstring>& item)
{
    Json::Value out(Json::objectValue);
    for (const auto& [key, value] : item) out[key] = value;
    return out;
}

}  // namespace

// The tests run from the most specific target to the main menu, and the first match decides. The
// result is false only when m_wndType is not 0 and neither the drawing menu nor the interval menu
// applies. The array attrs may already hold records, and new identifiers continue after them.
bool CKLineWindowSingleGraph::BuildContextMenu(HMENU menu, UINT firstId, std::vector<MenuAttributes>& attrs)
{
    // Comes before the null test, so the cross cursor is hidden even when there is no menu to
    // fill.
    if (m_crossCursor.m_enabled) m_crossCursor.Show(false);
    if (!menu) return true;
    const POINT point = GetCursorLocalPoint();

    if (m_tradeLines) {
        Json::Value hit;
        if (m_tradeLines->OnMenuCommand(point, hit) && hit.isObject()) {
            KLineContextClear(menu);
            const std::wstring type = KLineContextText(hit, L"Type");
            // The whole hit record travels with the item as JSON text, and RunTradeLineCommand
            // parses it back. The command thus acts on the line that was hit when the menu was
            // built, wherever the mouse is by then.
            const MenuAttributes data { { L"Data", KLineContextCompact(hit) } };
            const bool cloud = KLineContextCloud();
            // Changing a line and deleting all lines need the cloud service, and neither is
            // offered for type 4. What remains in those cases is the single deletion.
            if (cloud && type != L"4") KLineContextAdd(menu, attrs, firstId, L"修改", L"ModifyFuncLine", data);
            KLineContextAdd(menu, attrs, firstId, L"删除", L"DeleteFuncLine", data);
            if (cloud && type != L"4") KLineContextAdd(menu, attrs, firstId, L"删除全部", L"DeleteAllFuncLines", data);
            KLineContextMarker(attrs);
            if (!m_tradeLines->GetCurrentLineId().empty()) m_tradeLines->SelectLine();
            return true;
        }
    }

    const bool leftDrag = GetUIPropertyMgr()->settings.leftDrag;
    // A window of another type gets the drawing or the interval menu at most. The value-axis,
    // indicator and main menus below are for type 0.
    if (m_wndType != 0) {
        if (m_cursorKind == 0) return BuildDrawingContextMenu(menu, firstId, attrs);
        if (leftDrag && m_markingInterval) return BuildIntervalContextMenu(menu, firstId, attrs);
        return false;
    }

    // The drawing tools' items at the point, of the first graph whose pane holds it.
    for (std::size_t i = 0; i < m_panes.size() && i < m_graphs.size(); ++i) {
        // Pane i belongs to graph i, which is why the loop stops at the shorter of the two arrays.
        if (!PtInRect(&m_panes[i].rect, point)) continue;
        if (auto* layer = dynamic_cast<CKGraph*>(m_graphs[i])) {
            std::vector<Json::Value> items;
            // The layer works with JSON records. It is given copies of the existing ones so that
            // its list starts at the same length as attrs and its identifiers match the indexes
            // here.
            for (std::size_t k = 0; k < attrs.size(); ++k) items.push_back(KLineContextMapToJson(attrs[k]));
            const std::size_t before = items.size();
            layer->BuildContextMenu(menu, firstId, items);
            // Only the records behind the old length are new. The earlier ones are already in
            // attrs and must not be added twice.
            for (std::size_t k = before; k < items.size(); ++k) {
                MenuAttributes added;
                for (const auto& key : items[k].getMemberNames())
                    if (items[k][key].isString()) added[key] = items[k][key].asString();
                // The record is pushed even if none of its members was a string. Leaving it out
                // would shift the index of each record after it.
                attrs.push_back(added);
            }
        }
        // The search ends at the first pane that holds the point, even if its graph is not a
        // CKGraph and added nothing.
        break;
    }

    // Set on each call so that the column ends with the first graph. A right-click beside a lower
    // graph therefore falls outside it; with no first graph it reaches down to the client edge.
    m_valueAxisColumn.bottom = !m_graphs.empty() && m_graphs[0] ? m_graphs[0]->GetRect().bottom : m_rcClient.bottom;
    if (PtInRect(&m_valueAxisColumn, point)) {
        // Items the layer has just added are dropped, but their records stay. If it added two to
        // an empty attrs, the first item here gets firstId + 2.
        KLineContextClear(menu);
        KLineContextCheck(menu, KLineContextAdd(menu, attrs, firstId, L"普通坐标系", L"普通坐标系"), m_coordSystem == 1);
        KLineContextCheck(menu, KLineContextAdd(menu, attrs, firstId, L"对数坐标系", L"对数坐标系"), m_coordSystem == 2);
        KLineContextSeparator(menu);
        // The order is the numbering of m_coordType, from 1 to 5: L"等比坐标" at index 3 is type 4.
        // OnContextMenuCommand maps the same texts to the same numbers, so both places have to
        // change together.
        const wchar_t* const types[] = { L"数值坐标", L"百分比坐标", L"等分坐标", L"等比坐标", L"黄金分割坐标" };
        for (int i = 0; i < 5; ++i)
            KLineContextCheck(menu, KLineContextAdd(menu, attrs, firstId, types[i], types[i]), m_coordType == i + 1);
        return true;
    }
    if (m_cursorKind == 0) return BuildDrawingContextMenu(menu, firstId, attrs);
    // A strategy's line is also a selected line: its own menu comes first.
    if (m_selection.indicator > 0xFFFF && HasSelectedIndex()) {
        KLineContextClear(menu);
        // OnContextMenuCommand has no branch that names these texts. Unless an earlier lookup
        // takes them, they reach ExecuteStrategyCommand at its end.
        for (const wchar_t* text : { L"启动", L"停止", L"删除", L"运行详情", L"修改参数", L"策略管理平台" })
            KLineContextAdd(menu, attrs, firstId, text, text);
        return true;
    }
    if (HasSelectedIndex()) {
        KLineContextClear(menu);
        for (const wchar_t* text : { L"用法介绍", L"删除指标", L"指标参数", L"修改公式" })
            KLineContextAdd(menu, attrs, firstId, text, text);
        KLineContextMarker(attrs);
        return true;
    }
    if (leftDrag && m_markingInterval) return BuildIntervalContextMenu(menu, firstId, attrs);
    // The menu is not cleared on this path, so items that were already there, including those of
    // the graph layer, stay above the main ones.
    BuildMainContextMenu(menu, firstId, attrs);
    return true;
}

bool CKLineWindowSingleGraph::BuildDrawingContextMenu(HMENU menu, UINT firstId, std::vector<MenuAttributes>& attrs)
{
    KLineContextClear(menu);
    KLineContextAdd(menu, attrs, firstId, L"删除画线", L"DeleteDrawLine");
    KLineContextAdd(menu, attrs, firstId, L"删除全部画线", L"DeleteAllDrawLines");
    KLineContextAdd(menu, attrs, firstId, L"画线属性", L"DrawLineProperty");
    KLineContextMarker(attrs);
    return true;
}

// Building this menu can change the window's state: an interval that is too narrow ends the
// marking and leaves the menu without items. The result is true either way.
bool CKLineWindowSingleGraph::BuildIntervalContextMenu(HMENU menu, UINT firstId, std::vector<MenuAttributes>& attrs)
{
    KLineContextClear(menu);
    if (IsIntervalWide()) {
        KLineContextAdd(menu, attrs, firstId, L"区间放大", L"区间放大");
        KLineContextAdd(menu, attrs, firstId, L"区间统计", L"区间统计");
    } else {
        // Too narrow to act on: the marking is dropped.
        ClipCursor(nullptr);
        // The cursor clip, the marking and both button flags are released together, so that no
        // half-finished drag is left behind.
        m_markingInterval = false;
        m_leftDown = false;
        m_rightDown = false;
        Invalidate();
    }
    KLineContextMarker(attrs);
    return true;
}

void CKLineWindowSingleGraph::BuildMainContextMenu(HMENU menu, UINT firstId, std::vector<MenuAttributes>& attrs)
{
    // The submenu is filled before its title is appended, so the records of its items come before
    // the record of the title. If the popup cannot be created, the title is left out as well.
    const auto submenu = [&](const std::wstring& title, auto fill) {
        HMENU sub = CreatePopupMenu();
        if (!sub) return;
        fill(sub);
        AppendMenuAttributeItem(menu, nullptr, attrs, static_cast<int>(firstId), title, { { L"Identity", title } }, sub);
    };
    if (zrgraph::CanOptionEnquiry(m_dataKey.Stock)) {
        MENUITEMINFOW separator;
        separator.cbSize = sizeof(separator);
        separator.fMask = MIIM_FTYPE;
        separator.fType = MFT_SEPARATOR;
        // Both inserts go to position 0, so the separator has to come first: the item then pushes
        // it down to position 1.
        InsertMenuItemW(menu, 0, TRUE, &separator);
        std::wstring text = L"期权询价";
        MENUITEMINFOW item;
        item.cbSize = sizeof(item);
        item.fMask = MIIM_STRING | MIIM_ID | MIIM_DATA | MIIM_FTYPE | MIIM_STATE;
        item.fType = MFT_STRING;
        item.fState = 0;
        // The identifier follows the record index, not the position. With four records present the
        // item gets firstId + 4 although it stands at the top. The record is pushed after this, so
        // that the size still equals its index.
        item.wID = firstId + static_cast<UINT>(attrs.size());
        item.dwItemData = attrs.size();
        item.dwTypeData = text.data();
        item.cch = static_cast<UINT>(text.size());
        InsertMenuItemW(menu, 0, TRUE, &item);
        attrs.push_back({ { L"Identity", L"期权询价" } });
    }
    RefreshCustomBlockIds();
    // Parts the new items from those above. If the enquiry item was inserted into an empty menu,
    // the menu already ends with a separator and a second one is not added.
    if (GetMenuItemCount(menu) > 0 && !KLineContextEndsWithSeparator(menu)) KLineContextSeparator(menu);

    // The identity is kept apart from the text here, because the text carries a key that can vary
    // while the command is matched by the identity.
    KLineContextAdd(menu, attrs, firstId, KLineContextShortcut(L"选择品种", L"Alt+C"), L"SelectContract");
    KLineContextAdd(menu, attrs, firstId, KLineContextShortcut(L"加入自选", L"Alt+Z"), L"AddToSelfStock");
    KLineContextAdd(menu, attrs, firstId, KLineContextShortcut(L"加入板块", L"Ctrl+Z"), L"AddToSelfBlock");
    for (const wchar_t* text : { L"加入预警", L"画线预警", L"画线下单" }) KLineContextAdd(menu, attrs, firstId, text, text);
    KLineContextSeparator(menu);
    for (const wchar_t* text : { L"区间统计", L"画线工具" }) KLineContextAdd(menu, attrs, firstId, text, text);

    int base = static_cast<int>(firstId);
    HMENU parent = menu;
    MENUITEMINFOW item;
    MenuAttributes attr;
    // Overlaid contracts and main patterns belong to the first graph, so their menus appear only
    // when graph 0 is the hot one.
    if (m_hotGraph == 0) {
        BuildOverlayStockMenu(*this, &parent, &item, attrs, &base, attr);
        // The same attr object goes from one builder to the next. Clearing it keeps keys set by
        // one builder out of the records of another.
        attr.clear();
        BuildMainPatternMenu(*this, &parent, &item, attrs, &base, attr);
        attr.clear();
    }
    BuildOverlayIndexMenu(&parent, &item, attrs, &base, attr, m_hotGraph);

    submenu(L"坐标反转", [&](HMENU sub) {
        KLineContextCheck(sub, KLineContextAdd(sub, attrs, firstId, L"启 用 \t\tCtrl+R", L"启用坐标反转"), IsReverseCoord());
        // Display text and identity differ on purpose in this submenu: the command handler
        // compares the identity, L"反转副图坐标", and not the shorter text shown.
        KLineContextCheck(sub, KLineContextAdd(sub, attrs, firstId, L"反转副图", L"反转副图坐标"), IsReverseSub());
    });
    // The choice between relative and absolute coordinates is offered only while a contract is
    // overlaid.
    if (GetOverlayStockCount() != 0)
        submenu(L"叠加坐标", [&](HMENU sub) {
            KLineContextCheck(sub, KLineContextAdd(sub, attrs, firstId, L"相对坐标", L"相对坐标"), IsRelativeCoord() != 0);
            KLineContextCheck(sub, KLineContextAdd(sub, attrs, firstId, L"绝对坐标", L"绝对坐标"), IsRelativeCoord() == 0);
        });
    attr.clear();
    BuildTechIndexMenu(&parent, &item, attrs, &base, attr, 0);
    KLineContextAdd(menu, attrs, firstId, KLineContextShortcut(L"指标管理", L"Ctrl+F"), L"IndexManage");
    KLineContextSeparator(menu);

    submenu(L"变换周期", [&](HMENU sub) {
        std::wstring checked;
        // A cycle of free length is first looked up by its display name: KLine_AnyMin with the
        // parameter 5 gives L"5分".
        if (m_cycle == L"KLine_AnyMin") checked = m_cycleParam + L"分";
        else if (m_cycle == L"KLine_AnySecond") checked = m_cycleParam + L"秒";
        bool done = false;
        std::vector<std::pair<UINT, std::wstring>> items;
        for (const CycleNamePair& pair : CycleShortNames) {
            const std::wstring name = pair.name;
            // The bare unit names are in the table but are not offered as choices.
            if (name == L"秒" || name == L"分" || name == L"天") continue;
            items.emplace_back(KLineContextAdd(sub, attrs, firstId, name, name), name);
        }
        if (!checked.empty())
            for (const auto& [id, name] : items)
                if (name == checked) {
                    KLineContextCheck(sub, id, true);
                    done = true;
                    break;
                }
        // Without a match by name, the first item whose data type equals the current cycle is
        // marked. Both searches stop at their first hit, so at most one of these items is checked.
        if (!done)
            for (const auto& [id, name] : items)
                if (KLineContextCycleOf(name) == m_cycle) {
                    KLineContextCheck(sub, id, true);
                    break;
                }
        // Separate objects keep the custom cycle builder from touching the item and attr that the
        // enclosing function shares among its own builders.
        MENUITEMINFOW cycleItem;
        MenuAttributes cycleAttr;
        BuildCustomCycleMenu(cycleAttr, &cycleItem, static_cast<int>(firstId), attrs, sub);
    });
    submenu(L"除权状态", [&](HMENU sub) {
        // The values 0, 1 and 2 stand for none, forward and backward adjustment.
        // OnContextMenuCommand passes the same numbers to SetExcludeRight.
        const int mode = GetExcludeRight();
        KLineContextCheck(sub, KLineContextAdd(sub, attrs, firstId, L"不除权", L"NoXdXr"), mode == 0);
        KLineContextSeparator(sub);
        KLineContextCheck(sub, KLineContextAdd(sub, attrs, firstId, KLineContextKeyText(L"前复权", L"Ctrl+V"), L"XdFormer"),
                          mode == 1);
        KLineContextCheck(sub, KLineContextAdd(sub, attrs, firstId, KLineContextKeyText(L"后复权", L"Ctrl+B"), L"XdLater"),
                          mode == 2);
    });
    submenu(L"视图组合", [&](HMENU sub) {
        // Index i stands for i + 1 views: the third name is checked when m_viewCount is 3. The
        // command handler searches the same array and adds 1 in the same way.
        for (int i = 0; i < 6; ++i)
            KLineContextCheck(sub, KLineContextAdd(sub, attrs, firstId, ViewLayoutNames[i], ViewLayoutNames[i]),
                              m_viewCount == i + 1);
    });
}

// Works through the branches in order, and the first match ends the call. A result of 1 means
// handled here; unknown identities are passed to the strategy command and give 0.
int CKLineWindowSingleGraph::OnContextMenuCommand(const std::map<std::wstring, std::wstring>& item, int passOn)
{
    const std::wstring identity = KLineContextValue(item, L"Identity");
    const std::wstring type = KLineContextValue(item, L"Type");
    // Type is tested before the fixed identities, because for these entries the identity is the
    // name of an indicator or strategy and could be any text.
    if (type == L"指标" || type == L"策略") {
        ApplyIndex(false, -1, identity);
        return 1;
    }
    if (type == L"叠加指标") {
        AddOverlayIndex(identity);
        return 1;
    }
    if (type == L"SelfCycleList") {
        const Json::Value data = KLineContextParse(KLineContextValue(item, L"Data"));
        // The interval may be stored as a number or as text; KLineContextText turns both 5 and "5"
        // into "5".
        KLineContextExecute(L"ChangeCycle",
                            { { L"Cycle", KLineContextText(data, L"Cycle") }, { L"Interval", KLineContextText(data, L"Interval") } });
        return 1;
    }
    if (identity == L"清空叠加指标") {
        ClearOverlayIndexes();
        return 1;
    }
    if (type == L"已叠加的品种") {
        const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        // Without the quote service the loop does not start and nothing is removed. The refresh
        // after it runs in either case.
        for (auto it = m_overlayStocks.begin(); quotes && it != m_overlayStocks.end(); ++it) {
            const auto data = quotes->GetItemData(*it);
            if (data && data->BRCode == identity) {
                // Erasing invalidates the iterator, so the loop has to be left at once. One
                // overlay is removed per command.
                m_overlayStocks.erase(it);
                break;
            }
        }
        ResubscribeData();
        ResetView();
        UpdateIndexRequests();
        Render(0);
        return 1;
    }
    // The graph layers' own items (the drawing tools run their instructions).
    const Json::Value asJson = KLineContextMapToJson(item);
    // The layers are asked before the fixed identities below, so a nonzero answer from one of them
    // takes the command away from those branches.
    for (KLineGraphLayerI* graph : m_graphs)
        if (auto* layer = dynamic_cast<CKGraph*>(graph))
            if (layer->OnMenuCommand(asJson, passOn) != 0) return 1;
    if (identity == L"期权询价") {
        zrgraph::ShowOptionEnquiry(m_dataKey.Stock);
        return 1;
    }
    if (identity == L"选择叠加品种" || identity == L"变更商品") {
        PostMsg(10021, 0, 0);
        return 1;
    }
    if (identity == L"清空叠加品种") {
        PostMsg(10046, 0, 0);
        return 1;
    }
    for (int i = 0; i < 6; ++i)
        if (identity == ViewLayoutNames[i]) {
            SetViewCount(i + 1, 0);
            return 1;
        }
    for (int i = 0; i < 3; ++i)
        if (identity == QuoteLevelNames[i]) {
            SetQuoteLevel(i + 1, 0);
            return 1;
        }
    // The items of the cycle submenu carry their display name as identity. An identity that is not
    // in the table gives empty text and falls through to the next test.
    if (const std::wstring cycle = KLineContextCycleOf(identity); !cycle.empty()) {
        KLineContextExecute(L"ChangeCycle", { { L"Cycle", cycle } });
        return 1;
    }
    // The comma operator drops the result of the call, so the command counts as handled whatever
    // the call returns. The next four lines work the same way.
    if (identity == L"删除指标") return DeleteIndex(0, 0), 1;
    if (identity == L"指标管理") return ManageIndexes(0, 0), 1;
    if (identity == L"修改公式") return EditFormula(0, 0), 1;
    if (identity == L"用法介绍") return ShowIndexHelp(0, 0), 1;
    if (identity == L"指标参数") return EditIndexParam(0, 0), 1;
    if (identity == L"区间放大") {
        ZoomToInterval();
        return 1;
    }
    if (identity == L"区间统计") {
        // Two menus use this identity. From the interval menu a marking is in progress and its
        // statistics are shown; from the main menu there is normally none, and a message is posted
        // instead.
        if (IsMarkingInterval()) ShowMarkedIntervalStatistics();
        else PostMsg(10034, 0, 0);
        return 1;
    }
    static const wchar_t* const coordinates[] = { L"普通坐标系", L"对数坐标系", L"数值坐标", L"百分比坐标",
                                                  L"对数坐标",   L"等比坐标",   L"等分坐标", L"黄金分割坐标" };
    if (std::find(std::begin(coordinates), std::end(coordinates), identity) != std::end(coordinates)) {
        // At most one of the two numbers is nonzero: L"对数坐标系" gives 2 and 0, L"等比坐标" gives 0 and
        // 4. ChangeCoordSystem leaves a setting alone when its number is 0.
        const int system = identity == L"普通坐标系" ? 1 : identity == L"对数坐标系" ? 2 : 0;
        const int coordType = identity == L"数值坐标"       ? 1
                              : identity == L"百分比坐标"   ? 2
                              : identity == L"等分坐标"     ? 3
                              : identity == L"等比坐标"     ? 4
                              : identity == L"黄金分割坐标" ? 5
                                                            : 0;
        KLineContextCount(232);
        ChangeCoordSystem(static_cast<WPARAM>(system), static_cast<LPARAM>(coordType));
        return 1;
    }
    if (identity == L"NoXdXr" || identity == L"XdFormer" || identity == L"XdLater") {
        SetExcludeRight(identity == L"NoXdXr" ? 0 : identity == L"XdFormer" ? 1 : 2, 0);
        return 1;
    }
    if (identity == L"启用坐标反转" || identity == L"反转副图坐标") {
        // Mode 0 flips the main reversal and also ends that of the sub-graphs when it goes off.
        // Mode 1 flips the sub-graphs and, if the main reversal is off, first asks whether to turn
        // it on.
        ReverseCoord(identity == L"启用坐标反转" ? 0 : 1, 0);
        KLineContextCount(233);
        return 1;
    }
    if (identity == L"相对坐标" || identity == L"绝对坐标") {
        SetRelativeCoord(identity == L"相对坐标" ? 0 : 1, 0);
        return 1;
    }
    const Json::Value stock = m_dataKey.Stock.ToJson();
    if (identity == L"加入预警") {
        KLineContextCount(217);
        Json::Value data(Json::objectValue);
        data[L"Stock"] = stock;
        KLineContextExecute(L"AddAlert", { { L"Data", KLineContextCompact(data) } });
        return 1;
    }
    if (identity == L"画线预警") {
        KLineContextCount(227);
        StartAlarmLinePlacement();
        return 1;
    }
    if (identity == L"画线下单") {
        KLineContextCount(228);
        // The handle is sent as decimal text; a window without a host sends "0".
        const HWND host = m_host ? m_host->hwnd : HWND();
        KLineContextExecute(L"ShowDrawLineOrderPanel",
                            { { L"HwndDesktop", std::to_wstring(static_cast<std::uint32_t>(host)) } });
        return 1;
    }
    if (identity == L"画线工具") {
        KLineContextCount(226);
        KLineContextExecute(L"LineKit", {});
        return 1;
    }
    if (identity == L"鼠标拖动") {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        ToggleDragMode(0, 0);
        return 1;
    }
    // Shared by the self-selected list and the custom blocks. With no block the command goes to
    // the strategies and the result is 0; otherwise the contract is inserted under the given block
    // ID.
    const auto insertInto = [&](const Veko::Interface::BaseQuoteDataSvcI::BlockHandle& block, const std::wstring& blockId) {
        if (!block) {
            ExecuteStrategyCommand(KLineContextMapToJson(item));
            return 0;
        }
        KLineContextExecute(L"InsertCustomStock", { { L"Stock", KLineContextCompact(stock) }, { L"BlockID", blockId } });
        return 1;
    };
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (identity == L"AddToSelfStock") {
        // Creates the block if need be, whereas the custom blocks further down are only looked up.
        // The properties are written on each call, also for a block that already existed.
        Veko::Interface::BaseQuoteDataSvcI::BlockHandle block = quotes ? quotes->GetOrCreateBlock(L"CUSTOM_BLOCK_ID_3") : nullptr;
        if (block) {
            block->SetProperty(L"Title", L"自定义板块");
            block->SetProperty(L"板块分类", L"自定义板块");
            block->SetProperty(L"Name", L"我的自选");
        }
        return insertInto(block, L"CUSTOM_BLOCK_ID_3");
    }
    if (identity == L"AddToSelfBlock") {
        // This instruction takes an array, so the single contract is wrapped in one.
        Json::Value stocks(Json::arrayValue);
        stocks.append(stock);
        KLineContextExecute(L"AddToSelfBlock", { { L"Stocks", KLineContextCompact(stocks) } });
        return 1;
    }
    if (identity == L"DeleteDrawLine" || identity == L"DeleteAllDrawLines" || identity == L"DrawLineProperty") {
        // The menu identities are not the instruction names. They are mapped here, and the
        // instructions get no parameters.
        KLineContextExecute(identity == L"DeleteDrawLine"       ? L"DeleteLine2"
                            : identity == L"DeleteAllDrawLines" ? L"DeleteAllLine"
                                                                : L"DrawLineProperty2",
                            {});
        return 1;
    }
    if (identity == L"ModifyFuncLine" || identity == L"DeleteFuncLine" || identity == L"DeleteAllFuncLines")
        return RunTradeLineCommand(identity, KLineContextValue(item, L"Data"));
    // Comes after the fixed names, so a block ID equal to one of those would be taken by the
    // earlier branch.
    if (std::find(m_customBlockIds.begin(), m_customBlockIds.end(), identity) != m_customBlockIds.end())
        return insertInto(quotes ? quotes->FindBlock(identity) : nullptr, identity);
    ExecuteStrategyCommand(KLineContextMapToJson(item));
    return 0;
}

// Type selects the path: 3 is an alert, 2 a stop-loss or take-profit order, 1 a condition order,
// with SubType "a" for one made by a drawn line. Type 4 is removed by the line manager alone.
int CKLineWindowSingleGraph::RunTradeLineCommand(const std::wstring& identity, const std::wstring& dataText)
{
    if (dataText.empty()) return 1;
    const Json::Value hit = KLineContextParse(dataText);
    const std::wstring type = KLineContextText(hit, L"Type");
    // The object test guards the lookup in hit. If the record is not usable, order is an empty
    // object, so SubType reads as empty and both IDs as -1.
    const Json::Value order = hit.isObject() && hit[L"Data"].isObject() ? hit[L"Data"] : Json::Value(Json::objectValue);
    const std::wstring subType = KLineContextText(order, L"SubType");
    const long long bindId = KLineContextInt(order, L"BindID", -1);
    const long long conditionId = KLineContextInt(order, L"ConditionID", -1);
    const std::wstring bindText = std::to_wstring(bindId);
    const std::wstring conditionText = std::to_wstring(conditionId);
    const HWND owner = m_host ? m_host->hwnd : HWND();
    const auto cloud = Veko::Kernel::GetNamedService<Veko::Interface::CloudServiceI, L"CloudService">();
    const auto alarms = Veko::Kernel::GetNamedService<Veko::Interface::AlarmSvcI, L"AlarmSvc">();

    if (identity == L"ModifyFuncLine") {
        if (m_tradeLines) m_tradeLines->SelectLine();
        if (type == L"3") {
            Json::Value data(Json::objectValue);
            // The alert instruction gets the ID as a number, while the condition order
            // instructions below get their IDs as text.
            data[L"ConditionID"] = static_cast<Json::Int64>(conditionId);
            KLineContextExecute(L"DragAndModifyAlarmOrder", { { L"Data", KLineContextCompact(data) } });
        } else if (type == L"2") {
            Json::Value params(Json::objectValue);
            params[L"BindID"] = bindText;
            params[L"ConditionID"] = conditionText;
            KLineContextExecuteJson(L"ModifyProfitLossConditionOrder", params);
        } else if (type == L"1") {
            Json::Value params(Json::objectValue);
            params[L"BindID"] = bindText;
            params[L"ConditionID"] = conditionText;
            params[L"WorkMode"] = 1;
            KLineContextExecuteJson(subType == L"a" ? L"ModifyDrawLineConditionOrder" : L"PopConditionOrderParamPanel", params);
        }
        return 1;
    }
    if (identity == L"DeleteFuncLine") {
        if (!cloud) {
            // Without the cloud the line is the chart's alone: the manager deletes the one
            // that the hit record names.
            if (m_tradeLines) {
                m_tradeLines->BuildContextMenu(KLineContextText(hit, L"ID"));
                m_tradeLines->SelectLine();
            }
            return 1;
        }
        if (m_tradeLines) m_tradeLines->SelectLine();
        if (type == L"4") {
            // A type 4 line goes without a question and without an instruction. Its ID is read
            // from the hit record itself, not from the nested Data that holds the order IDs.
            if (m_tradeLines) m_tradeLines->BuildContextMenu(KLineContextText(hit, L"ID"));
            return 1;
        }
        const wchar_t* question = type == L"3"        ? L"确定要删除该预警单？"
                                  : subType == L"a" ? L"确定要删除该画线单"
                                                    : L"确定要删除该条件单";
        // Any answer but OK keeps the order.
        if (MessageBoxW(owner, question, L"警告", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return 1;
        if (type == L"3") {
            if (alarms) alarms->DeleteConditionOrder(conditionText, 0);
            return 1;
        }
        const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
        const auto engine = Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">();
        // Both services are required before the account is read or the instruction is run, so a
        // missing one leaves everything as it was.
        if (!instructions || !engine) return 1;
        const Json::Value account = engine->GetActiveAccount();
        Json::Value accountId = account.isObject() ? account[L"EAccountID"] : Json::Value();
        // The binding comes from the active account, not from the BindID of the hit record that
        // the modify branch uses.
        const std::wstring binding = cloud->GetBindingIDOfAccount(accountId);
        Json::Value params(Json::objectValue);
        params[L"ConditionID"] = conditionText;
        params[L"BindID"] = binding;
        Json::Value answer;
        instructions->ExecuteJson(L"DeleteConditionOrder", params, answer);
        if (const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">()) {
            const bool stop = type == L"2";
            // Formatted without a fixed buffer: both texts come from outside.
            const std::wstring text = std::wstring(stop ? L"止损止盈线删除|" : L"条件单线删除|") + binding + L"|" + conditionText;
            log->WriteToSystemLog(stop ? 2501 : 2506, text, std::wstring(), L"ZRGraph");
        }
        return 1;
    }
    // DeleteAllFuncLines.
    if (m_tradeLines) m_tradeLines->SelectLine();
    // Tested before the questions, so the user is not asked to confirm something that could not be
    // carried out.
    if (!Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">()) return 1;
    if (type == L"3") {
        if (MessageBoxW(owner, L"确定要删除该合约全部预警单？", L"警告", MB_OKCANCEL) != IDOK) return 0;
        // With the alarm service the alerts of the contract are deleted there and the call ends.
        // Without it the code goes on to the general instruction below, which then gets Type "3".
        if (alarms) {
            Json::Value params(Json::objectValue);
            params[L"ActiveStock"] = m_dataKey.Stock.ToJson();
            alarms->DeleteConditionOrdersOfStock(params);
            return 1;
        }
    } else {
        const wchar_t* question = type == L"2" ? L"确定要删除该合约全部止损止盈单？" : L"确定要删除该合约全部条件单？";
        if (MessageBoxW(owner, question, L"警告", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return 1;
    }
    Json::Value params(Json::objectValue);
    // The type tells the instruction which kind of order to delete, and ActiveStock names the
    // contract of this window. The IDs of the line that was hit play no part.
    params[L"Type"] = type;
    params[L"ActiveStock"] = m_dataKey.Stock.ToJson();
    KLineContextExecuteJson(L"DeleteAllConditionOrder", params);
    return 1;
}
