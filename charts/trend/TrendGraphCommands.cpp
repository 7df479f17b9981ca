// The time-sharing chart's context commands: indicators, drawing lines, the indicator manager,
// the coordinate modes and the trade-function lines.
#include <cstdlib>

#include "charts/layers/IndexInfo.h"
#include "sdk/component/AlarmSvcI.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/GraphContext.h"
#include "charts/trendindex/GraphIndex.h"
#include "charts/trendindex/GraphIndex2.h"
#include "charts/trendindex/SubIndexGraph.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/json/reader.h"

namespace trend_graph_commands_detail {

// Both texts are keys inside the 行情配置 object that StoreQuoteOption writes; a changed text starts a
// new entry and leaves the saved one behind.
inline constexpr const wchar_t* CentreOption = L"内容窗口.走势.以昨收/昨结作为中线";
inline constexpr const wchar_t* ReverseOption = L"内容窗口.走势.坐标反转";

// Looked up afresh on each call and possibly empty, so callers test the handle before using it.
Veko::Utility::Handle<Veko::Interface::InstructSvcI> Instructions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
}

void Execute(const wchar_t* name)
{
    if (const auto instructions = Instructions())
        instructions->Execute(name, Veko::Interface::InstructParams(), Veko::Interface::InstructParams());
}

// Whatever the instruction writes into `extra` is dropped on return; callers get no result and no
// sign that the service was absent.
void ExecuteJson(const wchar_t* name, const Json::Value& params)
{
    if (const auto instructions = Instructions()) {
        Json::Value extra;
        instructions->ExecuteJson(name, params, extra);
    }
}

// The quote section's key set to `value` and the tree written back.
void StoreQuoteOption(const wchar_t* key, bool value)
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return;
    // SetOptions is handed a whole tree, so the current one is read first and a single key changed
    // in it; the other sections and keys go back as they were read.
    Json::Value all = options->GetOptions();
    // A string key can only be set on an object (or null) value in JsonCpp, so any other kind of
    // root or section is replaced by an empty object first.
    if (!all.isObject()) all = Json::Value(Json::objectValue);
    if (!all[L"行情配置"].isObject()) all[L"行情配置"] = Json::Value(Json::objectValue);
    all[L"行情配置"][key] = value;
    options->SetOptions(all);
}

// Accepts a member sent either as text or as a number: 3 and "3" both give "3", so the callers'
// comparisons need one form only. An absent member or another kind gives empty text. `data` must
// be an object.
std::wstring Text(const Json::Value& data, const wchar_t* name)
{
    const Json::Value& value = data[name];
    if (value.isString()) return value.asString();
    if (value.isInt64()) return std::to_wstring(value.asInt64());
    return {};
}

// An integer member as decimal text; -1 when absent or not a number.
std::wstring Number(const Json::Value& data, const wchar_t* name)
{
    const Json::Value& value = data[name];
    if (value.isInt64()) return std::to_wstring(value.asInt64());
    if (value.isString()) {
        const std::wstring text = value.asString();
        wchar_t* end = nullptr;
        const long long number = std::wcstoll(text.c_str(), &end, 10);
        // The whole text must be a number: "007" gives "7", while "12a" stops at the a and gives
        // "-1". The empty test is needed because wcstoll leaves `end` on the terminator of an
        // empty text, which would otherwise pass as 0.
        if (!text.empty() && end && *end == 0) return std::to_wstring(number);
    }
    return L"-1";
}

// Modal over the host window; Cancel and Esc both count as a refusal.
bool Confirmed(HWND host, const wchar_t* question)
{
    return MessageBoxW(host, question, L"警告", MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
}

}  // namespace trend_graph_commands_detail

// Tries the command in a fixed order: indicator change, the main graph's overlay, then the chart's
// own identities. True means the command was taken here.
bool CTrendGraph::OnMenuCommand(const std::map<std::wstring, std::wstring>& command)
{
    namespace detail = trend_graph_commands_detail;
    // A missing key reads as empty text, which matches none of the identities below.
    const auto member = [&command](const wchar_t* key) {
        const auto found = command.find(key);
        return found == command.end() ? std::wstring() : found->second;
    };
    const std::wstring identity = member(L"Identity");
    // There is no return here: the same identity is still offered to the overlay, which by then
    // may already carry the new indicator.
    if (member(L"Type") == L"指标") ChangeIndicator(identity);
    CGraphIndex2* overlay = m_mainGraph ? m_mainGraph->m_indicator.get() : nullptr;
    // An overlay with an indicator gets the identity before the chart does, so a name it handles
    // never reaches the branches below.
    if (overlay && !overlay->m_indicatorName.empty() && overlay->OnMenuCommand(identity)) return true;

    if (identity == L"DeleteDrawLine" || identity == L"DeleteAllDrawLines" || identity == L"DrawLineProperty") {
        detail::Execute(identity == L"DeleteDrawLine"       ? L"DeleteLine2"
                        : identity == L"DeleteAllDrawLines" ? L"DeleteAllLine"
                                                            : L"DrawLineProperty2");
        Invalidate();
        return true;
    }
    if (identity == L"IndexManage") {
        CalcInterface::PopupManageDlg();
        // Runs after PopupManageDlg returns, so the reload follows whatever was changed in the
        // manager.
        if (const auto instructions = detail::Instructions()) instructions->ReloadInstructs(Veko::Interface::InstructParams());
        return true;
    }
    if (identity == L"NormalCoordinate" || identity == L"FullCoordinate") {
        const bool centred = identity == L"NormalCoordinate";
        // Choosing the mode already in force writes no option and lays nothing out.
        if (m_centreOnRef == centred) return false;
        SetCentreOnRef(centred);
        return true;
    }
    if (identity == L"ReverseCoordinate") {
        // The flag is kept as 0 or 1 and flipped before it is stored, so the saved option is the
        // new state.
        m_coordinate->m_reversed = m_coordinate->m_reversed ? 0 : 1;
        detail::StoreQuoteOption(detail::ReverseOption, m_coordinate->m_reversed != 0);
        m_redrawFlags = 2;
        Invalidate();
        return true;
    }
    if (identity == L"ModifyFuncLine" || identity == L"DeleteFuncLine" || identity == L"DeleteAllFuncLines")
        return RunFuncLineCommand(identity, member(L"Data"));
    return false;
}

// Needs m_coordinate. The model's flag has to be set before UpdateScales, and the panes are laid
// out after the scales are updated.
void CTrendGraph::SetCentreOnRef(bool centred)
{
    m_centreOnRef = centred;
    trend_graph_commands_detail::StoreQuoteOption(trend_graph_commands_detail::CentreOption, centred);
    m_coordinate->m_model.centredScale = centred ? 1 : 0;
    m_coordinate->UpdateScales(true);
    LayoutPanes();
    Invalidate();
}

// Acts on one trade-function line described by the JSON in `dataText`. Type "3" is an alarm and
// "2" a stop-loss/take-profit order; otherwise the texts speak of a condition order, or of a
// drawn-line order when SubType is "a".
bool CTrendGraph::RunFuncLineCommand(const std::wstring& identity, const std::wstring& dataText)
{
    namespace detail = trend_graph_commands_detail;
    TradeLineMgrI* const lines = m_mainGraph ? m_mainGraph->m_tradeLines : nullptr;
    const auto cloud = Veko::Kernel::GetNamedService<Veko::Interface::CloudServiceI, L"CloudService">();
    // Without the cloud service the selection goes after the removal.
    const bool dropFirst = !(identity == L"DeleteFuncLine" && !cloud);
    // Runs before the data is checked, so the selection goes even when the data turns out empty or
    // malformed. DeleteFuncLine without the cloud service skips it and calls SelectLine in its own
    // branch.
    if (lines && dropFirst) lines->SelectLine();
    if (dataText.empty()) return true;
    Json::Value data;
    if (!Json::Reader().parse(dataText, data) || !data.isObject()) return true;
    const std::wstring type = detail::Text(data, L"Type");
    const std::wstring subType = detail::Text(data, L"SubType");
    const std::wstring condition = detail::Number(data, L"ConditionID");
    const std::wstring bind = detail::Number(data, L"BindID");
    const HWND host = GetHostWindow();

    if (identity == L"ModifyFuncLine") {
        if (type == L"3") {
            Json::Value inner(Json::objectValue);
            // The alarm instruction gets its id as a JSON number, so the text is turned back.
            // Number() has already normalised it, and an absent id arrives as -1.
            inner[L"ConditionID"] = static_cast<Json::Int64>(std::wcstoll(condition.c_str(), nullptr, 10));
            Veko::Interface::InstructParams params { { L"Data", inner.toStyledString() } };
            if (const auto instructions = detail::Instructions())
                instructions->Execute(L"DragAndModifyAlarmOrder", params, Veko::Interface::InstructParams());
        } else if (type == L"2" || type == L"1") {
            // Here both ids travel as decimal text, unlike the alarm's numeric id above.
            Json::Value params(Json::objectValue);
            params[L"BindID"] = bind;
            params[L"ConditionID"] = condition;
            if (type == L"2") {
                detail::ExecuteJson(L"ModifyProfitLossConditionOrder", params);
            } else {
                // Type "1" alone carries WorkMode, and its SubType picks the instruction: "a" goes
                // to ModifyDrawLineConditionOrder, anything else to PopConditionOrderParamPanel.
                params[L"WorkMode"] = 1;
                detail::ExecuteJson(subType == L"a" ? L"ModifyDrawLineConditionOrder" : L"PopConditionOrderParamPanel",
                                    params);
            }
        }
        return true;
    }

    if (identity == L"DeleteFuncLine") {
        // The line itself is the trade-line manager's; nothing is there to delete without it.
        if (!cloud || type == L"4") {
            if (lines && !cloud) lines->SelectLine();
            return true;
        }
        // Type is tested before SubType, so an alarm is asked about as an alarm whatever its
        // SubType.
        const wchar_t* question = type == L"3"       ? L"确定要删除该预警单？"
                                  : subType == L"a" ? L"确定要删除该画线单？"
                                                    : L"确定要删除该条件单？";
        if (!detail::Confirmed(host, question)) return true;
        // Alarms are deleted by condition id alone; the account and binding lookups below are for
        // the other orders.
        if (type == L"3") {
            if (const auto alarms = Veko::Kernel::GetNamedService<Veko::Interface::AlarmSvcI, L"AlarmSvc">())
                alarms->DeleteConditionOrder(condition, 0);
            return true;
        }
        const auto engine = Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">();
        if (!detail::Instructions() || !engine) return true;
        const Json::Value account = engine->GetActiveAccount();
        Json::Value request(Json::objectValue);
        // An account that is not an object gives a null EAccountID in the request.
        request[L"EAccountID"] = account.isObject() ? account[L"EAccountID"] : Json::Value();
        Json::Value params(Json::objectValue);
        params[L"ConditionID"] = condition;
        // The binding comes from the active account, not from the line's own BindID, which only
        // the modify branch uses. `cloud` is set here because the branch above returned without
        // it.
        params[L"BindID"] = cloud->GetBindingIDOfAccount(request);
        detail::ExecuteJson(L"DeleteConditionOrder", params);
        return true;
    }

    // Every line of that kind of the contract.
    if (!detail::Instructions()) return true;
    if (type == L"3") {
        if (!detail::Confirmed(host, L"确定要删除该合约全部预警单？")) return false;
        if (const auto alarms = Veko::Kernel::GetNamedService<Veko::Interface::AlarmSvcI, L"AlarmSvc">()) {
            Json::Value params(Json::objectValue);
            // The contract is the chart's own m_stock; from the line's data only Type matters for
            // a delete-all.
            params[L"ActiveStock"] = m_stock.ToJson();
            alarms->DeleteConditionOrdersOfStock(params);
        }
        return true;
    }
    if (!detail::Confirmed(host, type == L"2" ? L"确定要删除该合约全部止损止盈单？" : L"确定要删除该合约全部条件单？"))
        return true;
    Json::Value params(Json::objectValue);
    params[L"Type"] = type;
    params[L"ActiveStock"] = m_stock.ToJson();
    detail::ExecuteJson(L"DeleteAllConditionOrder", params);
    return true;
}

// Place 1 goes to a sub-pane, 2 and 4 to the main graph's overlay. A name with no usable record
// skips both but still reaches the refresh at the end, whereas a known indicator of another place
// leaves without it.
void CTrendGraph::ChangeIndicator(const std::wstring& name)
{
    const IndexInfoRecord* info = QueryIndexInfo(name);
    if (info && info->id != 0 && info->info.lineCount > 0) {
        const int kind = info->info.place;
        if (kind == 1) {
            CGraphIndex* pane = nullptr;
            if (m_subIndex && !m_subIndex->m_panes.empty()) {
                const int count = static_cast<int>(m_subIndex->m_panes.size());
                // A selection outside the list falls back to the first pane: with 2 panes, both -1
                // and 5 give pane 0.
                pane = m_subIndex->m_panes[static_cast<std::size_t>(m_selectedPane >= 0 && m_selectedPane < count ? m_selectedPane : 0)]
                           .get();
            }
            if (pane) {
                // The name must be in place before RebuildIndicators runs.
                pane->m_indicatorName = name;
                RebuildIndicators();
            }
        } else if (kind == 2 || kind == 4) {
            if (m_mainGraph && m_mainGraph->m_indicator) m_mainGraph->m_indicator->SetIndicator(name);
        } else {
            return;
        }
    }
    if (m_mainGraph && m_mainGraph->m_indicator && !m_mainGraph->m_indicator->m_indicatorName.empty())
        m_mainGraph->m_indicator->SetIndicator(m_mainGraph->m_indicator->m_indicatorName);
    LayoutPanes();
    Invalidate();
}

// Leaves `name` untouched when no sub-pane is hit and the overlay has no indicator, so the
// caller's initial value stands.
void CTrendGraph::IndicatorNameUnderCursor(std::wstring& name)
{
    POINT mouse {};
    GetCursorPos(&mouse);
    if (m_host && m_host->hwnd) ScreenToClient(m_host->hwnd, &mouse);
    // Pane rectangles are measured from the chart's corner: client x 120 with m_rect.left 100
    // becomes 20.
    mouse.x -= m_rect.left;
    mouse.y -= m_rect.top;
    if (m_subIndex) {
        for (const auto& pane : m_subIndex->m_panes) {
            if (pane && PtInRect(&pane->m_wholeRect, mouse)) {
                name = pane->m_indicatorName;
                return;
            }
        }
    }
    CGraphIndex2* overlay = m_mainGraph ? m_mainGraph->m_indicator.get() : nullptr;
    // The overlay is not tested against a rectangle; its name is the answer anywhere outside the
    // sub-panes.
    if (overlay && !overlay->m_indicatorName.empty()) name = overlay->m_indicatorName;
}
