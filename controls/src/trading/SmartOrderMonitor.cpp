// The smart orders a window sent and the re-orders the trade engine reports for them. A re-order
// that ends in failure is reported to the engine after the lock is left; when the engine does
// not take it, its error text is shown.
#include <string_view>
#include <utility>

#include "controls/OrderUniformControl.h"
#include "controls/VKUIFunctions.h"
#include "platform/afx/afxwnd.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/util/JsonGetters.h"

namespace {

constexpr int NewReorderState = 1;
constexpr int NewReorderSubState = 2;
constexpr int FailedSubState = 4;
constexpr int EndedSubState = 3;

// The member as int; -1 when missing or not integral.
int MonitorInt(const Json::Value& notice, const wchar_t* key)
{
    const Json::Value& value = notice.isObject() ? notice[key] : Json::Value::null;
    return value.isInt() ? value.asInt() : -1;
}

bool IsReorderOver(int state, int subState)
{
    return (state == 1 && subState == FailedSubState) || (state == 4 && (subState == FailedSubState || subState == EndedSubState));
}

}  // namespace

void COrderUniformControl::AddSmartOrderToMonitor(const Json::Value& answer)
{
    std::lock_guard<std::recursive_mutex> guard(m_lockSmartOrders);
    const Json::Value& list = answer.isObject() ? answer[L"AccountIdList"] : Json::Value::null;
    if (!list.isArray() && !list.isObject()) return;
    for (const Json::Value& element : list) {
        // Read in place: every send's answer comes here, beside the smart order's own thread.
        constexpr std::wstring_view key = L"SmartOrderId";
        const Json::Value* text = element.isObject() ? element.find(key.data(), key.data() + key.size()) : nullptr;
        std::wstring id = text && text->isString() ? text->asString() : std::wstring();
        if (id.empty()) continue;
        Json::Value entry(Json::objectValue);
        entry[L"AccountId"] = element[L"AccountId"];
        entry[L"ReorderItems"] = Json::Value();
        if (!m_jsonPlacingReplacement.isNull()) entry[L"Replacement"] = m_jsonPlacingReplacement;
        m_mapSmartOrders.insert_or_assign(std::move(id), std::move(entry));
    }
}

long COrderUniformControl::OnStgyReorderNotify(HWND window, const Json::Value&, const Json::Value& notice)
{
    const std::wstring none;
    const std::wstring smartOrderId = JsonGetWString(notice, L"SmartOrderId", none);
    const std::wstring reorderId = JsonGetWString(notice, L"ReorderId", none);
    const int state = MonitorInt(notice, L"State");
    const int subState = MonitorInt(notice, L"SubState");

    bool failed = false;
    Json::Value failedAccount, failedOrder, replacement;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lockSmartOrders);
        const auto found = m_mapSmartOrders.find(smartOrderId);
        if (found == m_mapSmartOrders.end()) return -1;
        Json::Value& entry = found->second;
        Json::Value& items = entry[L"ReorderItems"];
        if (state == NewReorderState && subState == NewReorderSubState) {
            bool known = false;
            if (!reorderId.empty() && items.isArray())
                for (const Json::Value& item : items) known = known || JsonGetWString(item, L"ReorderId", none) == reorderId;
            if (!known) {
                if (!items.isArray()) items = Json::Value(Json::arrayValue);
                Json::Value item(Json::objectValue);
                item[L"ReorderId"] = reorderId;
                item[L"Order"] = notice.isObject() ? notice[L"Order"] : Json::Value();
                items.append(std::move(item));
            }
        } else if (IsReorderOver(state, subState) && !reorderId.empty() && items.isArray()) {
            Json::Value kept(Json::arrayValue);
            Json::Value removed;
            bool matched = false;
            for (const Json::Value& item : items) {
                if (!matched && JsonGetWString(item, L"ReorderId", none) == reorderId) {
                    matched = true;
                    removed = item;
                    continue;
                }
                kept.append(item);
            }
            if (matched) {
                if (subState == FailedSubState) {
                    failed = true;
                    failedAccount = entry[L"AccountId"];
                    failedOrder = removed[L"Order"];
                    replacement = entry[L"Replacement"];
                }
                if (kept.empty()) m_mapSmartOrders.erase(found);
                else items = std::move(kept);
            }
        }
    }
    if (!failed) return -1;
    const Json::Value& error = notice[L"ErrorMsg"];
    CWnd* parent = ::IsWindow(window) ? CWnd::FromHandle(window) : nullptr;
    if (!replacement.isNull()) {
        // The old order of this modification is cancelled already: the refusal leaves the user
        // with no order, which the engine's own report would not say.
        WriteOrderLog(L"：改单失败，新委托被拒绝", replacement);
        const std::wstring text = L"改单失败：原委托已撤单，新委托被拒绝（" + (error.isString() ? error.asString() : none) +
                                  L"），当前没有委托在途，请核对委托后重新下单。\n" + OrderSummaryText(replacement);
        VKUI_MsgBox(parent, text.c_str(), L"提示", 0, ErrorStyle);
        return -1;
    }
    // Without the engine a failure cannot be reported: NullHandleException.
    const auto engine = Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">();
    if (engine->ReportReorderFailure(failedAccount, failedOrder, notice, window.value)) return -1;
    VKUI_MsgBox(parent, (error.isString() ? error.asString() : none).c_str(), L"提示", 0, ErrorStyle);
    return -1;
}
