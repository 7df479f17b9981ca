// The tick chart's context menu and its commands: the trade line under the pointer, the
// contract's blocks and alarms, the view combination and the quote level.
#include <string>
#include <tuple>

#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "sdk/component/AlarmSvcI.h"
#include "charts/tick/TickGraph.h"
#include "TickGraphDetail.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "platform/format.h"
#include "platform/winuser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ShortcutSvcI.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/json/reader.h"
#include "sdk/quote/Block.h"
#include "sdk/util/JsonGetters.h"

namespace {

// The position in each list is the value minus one: 二图组合 at index 1 is combination 2. The same
// text is both caption and Identity, so changing it here also changes what OnMenuCommand matches.
const wchar_t* const TickMenuViewNames[] = { L"一图组合", L"二图组合" };
const wchar_t* const TickMenuLevelNames[] = { L"一档行情", L"五档行情", L"十档行情" };

// The id is baseId plus the number of records so far, so id minus baseId is the record's index in
// items. With baseId 1000 and three records the next command gets 1003. Submenus must share the
// same items, or their ids would collide with the main menu's.
UINT TickMenuAdd(HMENU menu, UINT baseId, std::vector<Json::Value>& items, const std::wstring& caption,
                 const std::wstring& identity, UINT flags = 0)
{
    const UINT id = baseId + static_cast<UINT>(items.size());
    AppendMenuW(menu, MF_STRING | flags, id, caption.c_str());
    Json::Value item(Json::objectValue);
    item[L"Identity"] = identity;
    // One record for each id keeps the next id free. Separators and submenu headings take no
    // record and so do not shift the count.
    items.push_back(item);
    return id;
}

// The line's own record; "Data" may come as its JSON text.
Json::Value TickMenuLineData(const Json::Value& item)
{
    const Json::Value& data = item[L"Data"];
    if (data.isObject()) return data;
    if (!data.isString()) return Json::Value();
    Json::Value parsed;
    Json::Reader reader;
    if (!reader.parse(data.asString(), parsed) || !parsed.isObject()) return Json::Value();
    return parsed;
}

// Text and whole numbers both come back as text, so a Type of 4 and one of "4" compare alike. A
// field that is absent or of another kind gives an empty string, which matches none of the type
// tests.
std::wstring TickMenuText(const Json::Value& data, const wchar_t* name)
{
    const Json::Value& value = data[name];
    if (value.isString()) return value.asString();
    if (value.isInt64()) return std::to_wstring(value.asInt64());
    return std::wstring();
}

// Without the behaviour service the event is dropped and the command goes on.
void TickMenuCount(int event)
{
    if (const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
        behaviour->CountEvent(event);
}

}  // namespace

// Fills the menu in one of two ways: a trade line under the pointer replaces whatever the menu
// held with the line's own commands, otherwise the chart's commands are appended. OnMenuCommand
// later gets one of the records built here.
void CTickGraph::BuildMenu(HMENU menu, UINT baseId, std::vector<Json::Value>& items)
{
    // The cross is put away first, and the cursor layer is drawn again for a point outside the
    // element, so no cross or price label stays on the host while the menu is open.
    m_crossFirst = m_crossSecond = 0;
    if (m_cross.m_enabled && m_cross.m_shown) m_cross.Show(false);
    SetCrossMode(false);
    DrawCursor(-1, -1, nullptr, false);

    if (m_tradeLines) {
        // The last mouse position the chart noted, in the element's coordinates, not where the
        // pointer is now.
        const POINT pointer { m_lastMouseX, m_lastMouseY };
        Json::Value line;
        // The manager answers the line under the point with its record.
        if (m_tradeLines->OnMenuCommand(pointer, line) && line.isObject()) {
            while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
            // Records go together with the entries deleted above, so the first line command starts
            // again at baseId.
            items.clear();
            // A line of type 4 belongs to the chart alone: it can be deleted, but has no order to
            // modify and no group to delete.
            const bool chartOnly = TickMenuText(line, L"Type") == L"4";
            const auto add = [&](const wchar_t* caption, const wchar_t* identity) {
                TickMenuAdd(menu, baseId, items, caption, identity);
                // TickMenuAdd has just pushed this record, so back() is the right one. The line
                // travels in it, and RunLineCommand needs no second hit test.
                items.back()[L"Data"] = line;
            };
            if (!chartOnly) add(L"修改", L"ModifyFuncLine");
            add(L"删除", L"DeleteFuncLine");
            if (!chartOnly) add(L"删除全部", L"DeleteAllFuncLines");
            // This record has no menu entry, so no id leads to it. It comes last in order not to
            // shift the ids of the commands.
            Json::Value none(Json::objectValue);
            none[L"Identity"] = L"NoDefaultMenu";
            items.push_back(none);
            return;
        }
    }

    if (zrgraph::CanOptionEnquiry(m_contract)) {
        TickMenuAdd(menu, baseId, items, L"期权询价", L"期权询价");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    }
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const auto shortcuts = Veko::Kernel::GetNamedService<Veko::Interface::ShortcutSvcI, L"ShortcutSvc">();
    for (const auto& [name, key, identity] : { std::tuple { L"选择品种", L"Alt+C", L"SelectContract" },
                                               std::tuple { L"加入自选", L"Alt+Z", L"AddToSelfStock" },
                                               std::tuple { L"加入板块", L"Ctrl+Z", L"AddToSelfBlock" } }) {
        // Without the shortcut service the caption is put together here, with two tabs before the
        // key.
        const std::wstring caption =
            shortcuts ? shortcuts->FormatMenuText(name, key, L"\t\t") : std::wstring(name) + L"\t\t" + key;
        TickMenuAdd(menu, baseId, items, caption, identity);
    }
    // Caption and identity are the same text, so these captions must stay equal to the ones
    // OnMenuCommand compares.
    for (const wchar_t* caption : { L"加入预警", L"画线预警", L"画线下单" }) TickMenuAdd(menu, baseId, items, caption, caption);

    // The submenu goes on counting in the same items. Once appended with MF_POPUP it is destroyed
    // with its parent, so it needs no DestroyMenu of its own.
    HMENU views = CreatePopupMenu();
    for (int i = 0; i < 2; ++i)
        TickMenuAdd(views, baseId, items, TickMenuViewNames[i], TickMenuViewNames[i],
                    m_viewCombination == i + 1 ? MF_CHECKED : 0);
    AppendMenuW(menu, MF_POPUP, static_cast<UINT_PTR>(views.value), L"视图组合");
    // The levels are offered for information kind 10 alone. A current level of 2 checks 五档行情,
    // which stands at index 1.
    if (m_infoKind == 10) {
        const int current = tick_graph_detail::QuoteInt(tick_graph_detail::QuoteConfig(), L"行情档位", m_quoteLevel);
        HMENU levels = CreatePopupMenu();
        for (int i = 0; i < 3; ++i)
            TickMenuAdd(levels, baseId, items, TickMenuLevelNames[i], TickMenuLevelNames[i],
                        current == i + 1 ? MF_CHECKED : 0);
        AppendMenuW(menu, MF_POPUP, static_cast<UINT_PTR>(levels.value), L"行情档位");
    }
}

// Type picks the route: 3 is an alarm, 2 a stop or profit order, 1 a condition order, 4 a line of
// the chart alone. An identity that is neither modify nor delete falls through to deleting all.
// The result is true even when the user cancels, since the command was still dealt with.
bool CTickGraph::RunLineCommand(const std::wstring& identity, const Json::Value& data)
{
    const std::wstring type = TickMenuText(data, L"Type");
    const std::wstring subType = TickMenuText(data, L"SubType");
    const std::wstring condition = TickMenuText(data, L"ConditionID");
    const std::wstring bind = TickMenuText(data, L"BindID");
    const HWND host = m_host ? m_host->hwnd : HWND();
    if (identity == L"ModifyFuncLine") {
        if (m_tradeLines) m_tradeLines->SelectLine();
        Json::Value params(Json::objectValue);
        if (type == L"3") {
            // The alarm instruction takes the id as a number, the others as text: "1207" becomes
            // 1207, and text without leading digits becomes 0.
            params[L"Data"][L"ConditionID"] = static_cast<Json::Int64>(std::wcstoll(condition.c_str(), nullptr, 10));
            tick_graph_detail::RunInstruction(L"DragAndModifyAlarmOrder", params);
        } else if (type == L"2") {
            params[L"BindID"] = bind;
            params[L"ConditionID"] = condition;
            tick_graph_detail::RunInstruction(L"ModifyProfitLossConditionOrder", params);
        } else if (type == L"1") {
            params[L"WorkMode"] = 1;
            params[L"BindID"] = bind;
            params[L"ConditionID"] = condition;
            // SubType "a" marks an order made by drawing a line, which has its own modify
            // instruction; other type 1 lines open the parameter panel.
            tick_graph_detail::RunInstruction(subType == L"a" ? L"ModifyDrawLineConditionOrder" : L"PopConditionOrderParamPanel",
                                              params);
        }
        return true;
    }
    if (identity == L"DeleteFuncLine") {
        // A line of the chart alone goes with the chart's next rebuild.
        if (type == L"4") return true;
        const wchar_t* question = type == L"3" ? L"确定要删除该预警单？"
                                  : subType == L"a" ? L"确定要删除该画线单"
                                                    : L"确定要删除该条件单";
        if (MessageBoxW(host, question, L"警告", MB_OKCANCEL) != IDOK) return true;
        if (type == L"3") {
            // Alarms are deleted through their service, while the other orders go out as an
            // instruction further down.
            if (const auto alarms = Veko::Kernel::GetNamedService<Veko::Interface::AlarmSvcI, L"AlarmSvc">())
                alarms->DeleteConditionOrder(condition, 0);
            return true;
        }
        Json::Value params(Json::objectValue);
        params[L"ConditionID"] = condition;
        params[L"BindID"] = bind;
        if (const auto engine = Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">()) {
            const Json::Value account = engine->GetActiveAccount();
            // The account is added just when the engine answers with an object; otherwise the
            // instruction goes out without EAccountID.
            if (account.isObject()) params[L"EAccountID"] = account[L"EAccountID"];
        }
        tick_graph_detail::RunInstruction(L"DeleteConditionOrder", params);
        // Written once the instruction has been issued, without looking at its outcome, so the
        // entry records the request. Condition 15 with bind 7 gives 条件单线删除|15|7.
        if (const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">()) {
            const bool stop = type == L"2";
            const std::wstring text = platform::FormatW(stop ? L"止损止盈线删除|%s|%s" : L"条件单线删除|%s|%s",
                                                        condition.c_str(), bind.c_str());
            log->WriteToSystemLog(stop ? 2501 : 2506, text, std::wstring(), L"ZRGraph");
        }
        return true;
    }
    // Every line of the contract of that type.
    const wchar_t* question = type == L"3"   ? L"确定要删除该合约全部预警单？"
                              : type == L"2" ? L"确定要删除该合约全部止损止盈单？"
                                             : L"确定要删除该合约全部条件单？";
    if (MessageBoxW(host, question, L"警告", MB_OKCANCEL) != IDOK) return true;
    if (type == L"3") {
        if (const auto alarms = Veko::Kernel::GetNamedService<Veko::Interface::AlarmSvcI, L"AlarmSvc">()) {
            Json::Value params(Json::objectValue);
            // The whole contract is passed, not the line's id, because the deletion covers all its
            // alarms.
            params[L"ActiveStock"] = m_contract.ToJson();
            alarms->DeleteConditionOrdersOfStock(params);
        }
        return true;
    }
    Json::Value params(Json::objectValue);
    params[L"Type"] = type;
    params[L"ActiveStock"] = m_contract.ToJson();
    tick_graph_detail::RunInstruction(L"DeleteAllConditionOrder", params);
    return true;
}

// Dispatches on the Identity BuildMenu stored. False means the command was not handled here, as
// with SelectContract and NoDefaultMenu, which match no branch.
bool CTickGraph::OnMenuCommand(const Json::Value& item)
{
    if (!item.isObject() || !item[L"Identity"].isString()) return false;
    const std::wstring identity = item[L"Identity"].asString();
    if (identity == L"ModifyFuncLine" || identity == L"DeleteFuncLine" || identity == L"DeleteAllFuncLines")
        return RunLineCommand(identity, TickMenuLineData(item));
    if (identity == L"期权询价") {
        zrgraph::ShowOptionEnquiry(m_contract);
        return true;
    }
    if (identity == L"AddToSelfStock") {
        // The block is fetched or created and given its category before the insert instruction
        // names it. Without the quote service the instruction still runs.
        if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">())
            if (auto block = quotes->GetOrCreateBlock(L"CUSTOM_BLOCK_ID_3")) block->SetProperty(L"板块分类", L"自定义板块");
        Json::Value params(Json::objectValue);
        params[L"Stock"] = m_contract.ToJson();
        params[L"BlockID"] = L"CUSTOM_BLOCK_ID_3";
        tick_graph_detail::RunInstruction(L"InsertCustomStock", params);
        return true;
    }
    if (identity == L"AddToSelfBlock") {
        Json::Value params(Json::objectValue);
        // Appending to the absent member turns it into an array, so this instruction gets a list
        // of one contract where InsertCustomStock gets a single object.
        params[L"Stocks"].append(m_contract.ToJson());
        tick_graph_detail::RunInstruction(L"AddToSelfBlock", params);
        return true;
    }
    if (identity == L"加入预警") {
        TickMenuCount(217);
        Json::Value params(Json::objectValue);
        params[L"Data"][L"Stock"] = m_contract.ToJson();
        tick_graph_detail::RunInstruction(L"AddAlert", params);
        return true;
    }
    if (identity == L"画线预警") {
        TickMenuCount(227);
        StartAlarmLine();
        return true;
    }
    if (identity == L"画线下单") {
        TickMenuCount(228);
        Json::Value params(Json::objectValue);
        const HWND host = m_host ? m_host->hwnd : HWND();
        // The window handle travels as decimal text of its 32-bit value.
        params[L"HwndDesktop"] = platform::FormatW(L"%u", static_cast<unsigned>(static_cast<std::uint32_t>(host)));
        tick_graph_detail::RunInstruction(L"ShowDrawLineOrderPanel", params);
        return true;
    }
    // The index found turns back into the value BuildMenu checked: the second name sets
    // combination 2.
    for (int i = 0; i < 2; ++i)
        if (identity == TickMenuViewNames[i]) {
            SetViewCombination(i + 1);
            return true;
        }
    for (int i = 0; i < 3; ++i)
        if (identity == TickMenuLevelNames[i]) {
            SetQuoteLevel(i + 1);
            return true;
        }
    return false;
}
