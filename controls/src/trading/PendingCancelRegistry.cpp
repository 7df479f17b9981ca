// The pending-cancel registry: groups of cancel requests still outstanding, each under the order
// to place once they are all done (or a marker that places nothing). Answers and order pushes
// remove their items; an error answer is shown once per text however many controllers see it.
//
// Two rules keep a waiting order from going wrong: a push of a working order whose cancel is
// still pending ("1", "2") waits like "6", and a modification's replacement is placed with at
// most what its cancelled orders left untraded.
#include <algorithm>
#include <utility>
#include <vector>

#include "controls/OrderUniformControl.h"
#include "controls/VKUIFunctions.h"
#include "platform/afx/afxwnd.h"
#include "platform/crt.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"

namespace {

std::wstring RegistryText(const Json::Value& record, const wchar_t* key, const wchar_t* fallback = L"")
{
    return JsonGetWString(record, key, fallback);
}

// A whole number of lots of a record's text (or integral) member; 0 when it holds none.
long long RegistryLots(const Json::Value& record, const wchar_t* key)
{
    const Json::Value& value = record.isObject() && record.isMember(key) ? record[key] : Json::Value::null;
    if (value.isIntegral()) return value.asInt64();
    return value.isString() ? _wtoi64(value.asString().c_str()) : 0;
}

// Statuses of an order whose cancel is through: cancelled after a partial fill, cancelled.
bool IsCancelledStatus(const std::wstring& status) { return status == L"4" || status == L"5"; }
// Statuses of an order still working whose cancel may come yet: unknown, working partly, working.
bool IsStillWorkingStatus(const std::wstring& status)
{
    return status == L"6" || status == L"1" || status == L"2";
}

struct WaitingPlacement {
    int orderKind;
    Json::Value order;
    Json::Value account;
    bool replacement;  // a modification's: its old orders are gone already
};

}  // namespace

std::wstring COrderUniformControl::OrderSummaryText(const Json::Value& order)
{
    return RegistryText(order, L"63") + L" " + (RegistryText(order, L"112") == L"1" ? L"卖 " : L"买 ") +
           RegistryText(order, L"129") + L" " + RegistryText(order, L"130") + L"手";
}

void COrderUniformControl::AddCancelItems(const Json::Value& items, const Json::Value& key, int orderKind)
{
    RegisterCancelItems(items, key, orderKind, false);
}

void COrderUniformControl::IndexCancelItem(const Json::Value* key, const Json::Value& item, bool add)
{
    const std::pair<std::map<std::wstring, std::vector<const Json::Value*>>*, std::wstring> indexes[] = {
        { &m_mapCancelKeysByOrder, RegistryText(item, L"65") },
        { &m_mapCancelKeysByRequest, RegistryText(item, L"5") },
    };
    for (const auto& index : indexes) {
        std::vector<const Json::Value*>& keys = (*index.first)[index.second];
        if (add) {
            keys.push_back(key);
        } else {
            const auto found = std::find(keys.begin(), keys.end(), key);
            if (found != keys.end()) keys.erase(found);
        }
        if (keys.empty()) index.first->erase(index.second);
    }
}

void COrderUniformControl::ClearCancelRegistry()
{
    std::vector<Json::Value> dropped;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lockCancel);
        for (const auto& [key, limit] : m_mapCancelLimits)
            if (limit.boundByUntraded && key.isObject() && !key.isMember(L"Identity")) dropped.push_back(key);
        ForgetCancelRegistry();
    }
    if (dropped.empty()) return;
    // A modification whose cancel was never confirmed by a push: after a new login the old
    // order's state is the refreshed book's, so its replacement is not placed, and the user is told.
    std::wstring text = L"改单未完成：撤单结果未确认，以下新委托未下单，请核对委托后重新下单。";
    for (const Json::Value& order : dropped) {
        WriteOrderLog(L"：改单未完成，未下单", order);
        text += L"\n" + OrderSummaryText(order);
    }
    VKUI_MsgBox(nullptr, text.c_str(), L"提示", 0, ErrorStyle);
}

void COrderUniformControl::ForgetCancelRegistry()
{
    std::lock_guard<std::recursive_mutex> guard(m_lockCancel);
    m_mapCancelItems.clear();
    m_mapCancelOrderKind.clear();
    m_mapCancelLimits.clear();
    m_mapCancelKeysByOrder.clear();
    m_mapCancelKeysByRequest.clear();
    m_vecEmptyCancelKeys.clear();
}

bool COrderUniformControl::IsCancelPending(const std::wstring& orderNo)
{
    std::lock_guard<std::recursive_mutex> guard(m_lockCancel);
    return !orderNo.empty() && m_mapCancelKeysByOrder.count(orderNo) > 0;
}

void COrderUniformControl::RegisterCancelItems(const Json::Value& items, const Json::Value& key, int orderKind,
                                               bool boundByUntraded)
{
    const Json::Value list = items.isArray() ? items : Json::Value(Json::arrayValue);
    std::lock_guard<std::recursive_mutex> guard(m_lockCancel);
    // An order is outstanding only under its latest registration; a group left empty (or
    // registered empty) ends without placing its order.
    const auto eraseIfEmpty = [this](const Json::Value& group) {
        const auto entry = m_mapCancelItems.find(group);
        if (entry == m_mapCancelItems.end() || entry->second.size() > 0) return;
        m_mapCancelLimits.erase(group);
        m_mapCancelItems.erase(entry);
    };
    for (const Json::Value& item : list) {
        const std::wstring orderNo = RegistryText(item, L"65");
        const auto indexed = m_mapCancelKeysByOrder.find(orderNo);
        std::vector<const Json::Value*> holders =
            indexed == m_mapCancelKeysByOrder.end() ? std::vector<const Json::Value*>() : indexed->second;
        std::sort(holders.begin(), holders.end());
        holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
        for (const Json::Value* holder : holders) {
            const auto entry = m_mapCancelItems.find(*holder);
            if (entry == m_mapCancelItems.end()) continue;
            Json::Value& entryItems = entry->second;
            for (Json::ArrayIndex i = 0; i < entryItems.size();) {
                if (RegistryText(entryItems[i], L"65") != orderNo) {
                    ++i;
                    continue;
                }
                IndexCancelItem(holder, entryItems[i], false);
                entryItems.removeIndex(i, nullptr);
            }
            eraseIfEmpty(Json::Value(*holder));
        }
        for (const Json::Value& empty : m_vecEmptyCancelKeys) eraseIfEmpty(empty);
        m_vecEmptyCancelKeys.clear();
    }
    auto found = m_mapCancelItems.find(key);
    if (found == m_mapCancelItems.end()) {
        found = m_mapCancelItems.emplace(key, list).first;
        m_mapCancelOrderKind.emplace(key, orderKind);
        m_mapCancelLimits[key] = CancelGroupLimit { m_jsonAccount, boundByUntraded, 0 };
        if (list.size() == 0) m_vecEmptyCancelKeys.push_back(key);
    } else {
        for (const Json::Value& item : list) found->second.append(item);
    }
    for (const Json::Value& item : list) IndexCancelItem(&found->first, item, true);
}

bool COrderUniformControl::UpdateCancelItems(HWND window, const Json::Value&, const Json::Value& header,
                                             const Json::Value& body, bool byRequest)
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_lockCancel);
        if (m_mapCancelItems.empty()) return false;
    }
    const std::wstring requestNo = RegistryText(header, L"5", L"-1");
    const std::wstring orderNo = RegistryText(body, L"65");
    const int code = _wtoi(RegistryText(header, L"1", L"0").c_str());
    const std::wstring status = RegistryText(body, L"156");

    bool found = false;
    bool place = true;
    if (code < 0) {
        bool known = false;
        {
            std::lock_guard<std::recursive_mutex> guard(m_lockCancel);
            known = m_mapCancelKeysByRequest.count(requestNo) > 0;
        }
        if (!known) return false;
        found = true;
        place = false;
        const std::wstring text = RegistryText(header, L"2");
        if (m_sPopupMsg.insert(text).second) {
            // The box's loop may hand this controller a login (6011) meanwhile: the walk below
            // then finds the registry empty.
            VKUI_MsgBox(::IsWindow(window) ? CWnd::FromHandle(window) : nullptr, text.c_str(), L"提示", 0, ErrorStyle);
            m_sPopupMsg.erase(text);
        }
    } else if (!byRequest) {
        if (IsCancelledStatus(status)) found = true;
        else if (!IsStillWorkingStatus(status)) {
            found = true;
            place = false;
        }
    }
    if (!found) return false;

    std::vector<WaitingPlacement> waiting;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lockCancel);
        // The groups that hold the number, in key order, as a walk of every group would meet them.
        const auto& index = byRequest ? m_mapCancelKeysByRequest : m_mapCancelKeysByOrder;
        const auto indexed = index.find(byRequest ? requestNo : orderNo);
        std::vector<const Json::Value*> holders =
            indexed == index.end() ? std::vector<const Json::Value*>() : indexed->second;
        std::sort(holders.begin(), holders.end());
        holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
        std::sort(holders.begin(), holders.end(), [](const Json::Value* a, const Json::Value* b) { return *a < *b; });
        for (const Json::Value* holder : holders) {
            const auto entry = m_mapCancelItems.find(*holder);
            if (entry == m_mapCancelItems.end() || entry->second.size() == 0) continue;
            Json::Value& items = entry->second;
            bool removed = false;
            for (Json::ArrayIndex i = 0; i < items.size() && !removed; ++i) {
                const bool matches = byRequest ? RegistryText(items[i], L"5") == requestNo
                                               : RegistryText(items[i], L"65") == orderNo;
                if (!matches) continue;
                IndexCancelItem(holder, items[i], false);
                items.removeIndex(i, nullptr);
                removed = true;
            }
            if (!removed) continue;
            CancelGroupLimit& limit = m_mapCancelLimits[entry->first];
            if (!byRequest && code >= 0 && IsCancelledStatus(status))
                limit.untraded += std::max(0LL, RegistryLots(body, L"130") - RegistryLots(body, L"113"));
            if (items.size() > 0) continue;
            const Json::Value key = entry->first;
            const auto kind = m_mapCancelOrderKind.find(key);
            const int orderKind = kind == m_mapCancelOrderKind.end() ? 0 : kind->second;
            if (kind != m_mapCancelOrderKind.end()) m_mapCancelOrderKind.erase(kind);
            const bool marker = key.isObject() && key.isMember(L"Identity");
            if (!marker && place && !key.isNull() && !byRequest) {
                Json::Value order = key;
                const long long volume = RegistryLots(key, L"130");
                const long long bounded = limit.boundByUntraded ? std::min(volume, limit.untraded) : volume;
                // A replacement whose old orders traded in full has nothing left to place.
                if (!limit.boundByUntraded || bounded >= 1) {
                    if (bounded != volume) order[L"130"] = FormatText(L"%d", static_cast<int>(bounded));
                    waiting.push_back({ orderKind, std::move(order), limit.account, limit.boundByUntraded });
                }
            }
            m_mapCancelLimits.erase(key);
            m_mapCancelItems.erase(entry);
        }
    }
    for (const WaitingPlacement& placement : waiting) {
        // A waiting order goes only to the account it was registered for.
        if (AccountLeftSince(placement.account, m_nTradeExits, placement.order)) continue;
        if (placement.replacement) m_jsonPlacingReplacement = placement.order;
        const bool sent = InsertOrderWithConformProcess(placement.order, HWND(), placement.orderKind, false, false, false);
        m_jsonPlacingReplacement = Json::Value();
        if (sent || !placement.replacement) continue;
        // The old order is cancelled and its replacement did not go out (the link went meanwhile):
        // the user must know that nothing works for them now.
        WriteOrderLog(L"：改单失败，未下单", placement.order);
        const std::wstring text = L"改单失败：原委托已撤单，新委托未能发出，当前没有委托在途，请核对委托后重新下单。\n" +
                                  OrderSummaryText(placement.order);
        VKUI_MsgBox(::IsWindow(window) ? CWnd::FromHandle(window) : nullptr, text.c_str(), L"提示", 0, ErrorStyle);
    }
    return false;
}
