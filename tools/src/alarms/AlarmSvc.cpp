/*
 * Holds the user's condition orders as the server last reported them, in a list of current orders
 * and one of deleted orders. Requests go out to the server and the lists change only when its
 * replies and pushes come back through the On... methods, apart from the clearing at login and
 * logout. One recursive lock guards both lists, and a change is followed by a message telling
 * listeners to read again.
 */
#include "tools/alarms/AlarmSvc.h"

#include <string_view>

#include "platform/crt.h"
#include "sdk/component/AlarmMgrI.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/core/Lock.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/JsonMerge.h"
#include "sdk/util/TextSplit.h"
#include "tools/alarms/AlarmRecord.h"
#include "tools/alarms/ConditionOrderRequests.h"

namespace zrtools {

namespace {

using Guard = Veko::Utility::LockT<Veko::Utility::RecMutex>;
namespace Interface = Veko::Interface;

// The member without copying it; null when absent or when the value is no object.
const Json::Value* MemberOf(const Json::Value& value, std::wstring_view name)
{
    return value.isObject() ? value.find(name.data(), name.data() + name.size()) : nullptr;
}

void PostOrdersChanged() { PostJsonMsg(Interface::MsgConditionOrdersChanged, Json::Value()); }

// "STATUS,NUMBER" as its two parts; false for an empty text or fewer than two parts.
bool SplitStatusPair(const std::wstring& text, std::wstring& status, int& number)
{
    if (text.empty()) return false;
    std::vector<std::wstring> parts;
    SplitText(text, L",", parts);
    // "X,12" gives the status "X" and the number 12; parts after the second are ignored, and a
    // second part that is no number gives 0.
    if (parts.size() < 2) return false;
    status = parts[0];
    number = _wtoi(parts[1].c_str());
    return true;
}

}  // namespace

// The pointer goes into the vector, so it holds only until the next Append, Remove or Clear.
Json::Value* AlarmSvc::RecordList::Find(int number)
{
    const auto found = m_index.find(number);
    return found == m_index.end() ? nullptr : &m_records[found->second];
}

// Replaces the record with the same number in place, so its position and the index stay valid; an
// unknown number goes to the end.
void AlarmSvc::RecordList::Merge(Json::Value record)
{
    if (Json::Value* held = Find(ConditionIdOf(record))) {
        *held = std::move(record);
        return;
    }
    Append(std::move(record));
}

void AlarmSvc::RecordList::Append(Json::Value record)
{
    m_made = true;
    // The index takes the position before the record is pushed, when the size is still the new
    // record's place. `emplace` leaves an entry that exists alone, so for a repeated number Find
    // keeps giving the earlier record.
    m_index.emplace(ConditionIdOf(record), m_records.size());
    m_records.push_back(std::move(record));
}

void AlarmSvc::RecordList::Remove(int number)
{
    const auto found = m_index.find(number);
    if (found == m_index.end()) return;
    m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(found->second));
    // Erasing shifts the later records down, so their stored positions are stale. With 5, 7, 9 at
    // places 0, 1, 2, removing 7 moves 9 to place 1.
    Reindex();
}

void AlarmSvc::RecordList::Clear()
{
    // A list that never held a record stays null.
    m_records.clear();
    // `m_made` is left as it is: a list that has held records gives an empty array afterwards, not
    // null.
    m_index.clear();
}

void AlarmSvc::RecordList::Reindex()
{
    m_index.clear();
    for (std::size_t i = 0; i < m_records.size(); ++i) m_index.emplace(ConditionIdOf(m_records[i]), i);
}

// Gives copies, so callers may use the result after the lock is released. Without a filter, null
// means that no record was ever added, and an empty array that all are gone. With a filter, null
// means that nothing matched.
Json::Value AlarmSvc::RecordList::ToJson(const Json::Value& filter) const
{
    if (filter.isNull()) {
        if (!m_made) return {};
        Json::Value all(Json::arrayValue);
        for (const Json::Value& record : m_records) all.append(record);
        return all;
    }
    Json::Value matching;
    for (const Json::Value& record : m_records)
        if (JsonMatches(filter, record)) matching.append(record);
    return matching;
}

AlarmSvc::AlarmSvc() : ServiceInterface(L"Veko.Platform.Service.AlarmSvc", 1) {}

std::map<std::wstring, std::wstring> AlarmSvc::MakeProperties() { return { { L"Text", L"预警" } }; }

void AlarmSvc::DeleteConditionOrdersOfStock(const Json::Value& params)
{
    Veko::STKPTR stock;
    stock.FromJson(JsonGetValue(params, L"ActiveStock", Json::Value()));
    Guard guard(m_lock);
    // The deletions leave the list as it is until the server confirms them.
    std::vector<int> numbers;
    for (const Json::Value& record : m_current.ToJson(Json::Value())) {
        Veko::STKPTR held;
        held.FromJson(JsonGetValue(record, L"Stock", Json::Value()));
        if (held == stock) numbers.push_back(JsonGetInt(record, L"ConditionID", 0));
    }
    // DeleteConditionOrder takes the same lock again, which works only because the mutex is
    // recursive.
    for (const int number : numbers) DeleteConditionOrder(std::to_wstring(number), 0);
}

// Sends the request only for a number in the current list; the record leaves the list when the
// answer reaches OnStatusReply. `window` is a window handle passed as a number.
void AlarmSvc::DeleteConditionOrder(const std::wstring& conditionId, int window)
{
    if (conditionId.empty()) return;
    Guard guard(m_lock);
    const int number = _wtoi(conditionId.c_str());
    if (!m_current.Find(number)) return;
    SendDeleteConditionOrder(number, HWND(static_cast<std::uint32_t>(window)));
}

void AlarmSvc::ClearConditionOrders()
{
    Guard guard(m_lock);
    m_current.Clear();
    m_deleted.Clear();
    PostOrdersChanged();
}

Json::Value AlarmSvc::GetConditionOrders(const Json::Value& filter, bool deleted)
{
    Guard guard(m_lock);
    return (deleted ? m_deleted : m_current).ToJson(filter);
}

Json::Value AlarmSvc::Reserved4() { return {}; }

void AlarmSvc::Reserved5() {}

void AlarmSvc::Reserved6() {}

// False when the number is not held, which spares the callers a change message. A deleted status
// drops the record without keeping it in the deleted list; OnStatusReply is the method that keeps
// one.
bool AlarmSvc::ApplyStatus(int number, const std::wstring& status)
{
    Json::Value* held = m_current.Find(number);
    if (!held) return false;
    if (status == StatusDeleted)
        m_current.Remove(number);
    else
        (*held)[L"Status"] = status;
    return true;
}

void AlarmSvc::UpdateStatus(const Json::Value& params)
{
    Guard guard(m_lock);
    std::wstring status;
    int number = 0;
    // The member "p" carries the pair in the "STATUS,NUMBER" form.
    if (!SplitStatusPair(JsonGetWString(params, L"p", L""), status, number)) return;
    if (!Veko::Kernel::GetNamedService<Interface::CloudServiceI, L"CloudService">()) return;
    if (ApplyStatus(number, status)) PostOrdersChanged();
}

// Merges one page of the full list. Records already held are updated and none is dropped, so pages
// can arrive one after another. No change message is posted here; CloudRouting posts it after each
// page.
void AlarmSvc::OnQueryReply(const Json::Value& reply)
{
    Guard guard(m_lock);
    const Json::Value* result = MemberOf(reply, L"result");
    const Json::Value* list = result ? MemberOf(*result, L"list") : nullptr;
    if (!list || !list->isArray()) return;
    for (const Json::Value& entry : *list) m_current.Merge(AlarmRecordFromEntry(entry));
}

void AlarmSvc::OnOrderReply(const Json::Value& reply)
{
    Guard guard(m_lock);
    const Json::Value order = JsonGetValue(reply, L"order", Json::Value());
    Json::Value record;
    if (!order.isNull()) {
        record = AlarmRecordFromEntry(order);
        // Copied in, not moved, because the fired message below sends the same record.
        m_current.Merge(record);
    }
    PostOrdersChanged();
    if (IsFiredStatus(JsonGetWString(record, L"Status", L""))) PostJsonMsgMove(Interface::MsgAlarmTriggered, std::move(record));
}

// The answer to deleting all orders: code "0" empties the current list, and the deleted list stays
// as it was.
void AlarmSvc::OnCodeReply(const Json::Value& reply)
{
    Guard guard(m_lock);
    if (JsonGetWString(reply, L"code", L"") != L"0") return;
    m_current.Clear();
    PostOrdersChanged();
}

// The answer to deleting one order. Any code but "0", a missing number or an order no longer held
// leaves both lists alone.
void AlarmSvc::OnStatusReply(const Json::Value& reply)
{
    Guard guard(m_lock);
    const std::wstring number = JsonGetWString(reply, L"conditionID", L"");
    if (JsonGetWString(reply, L"code", L"") != L"0" || number.empty()) return;
    const int id = _wtoi(number.c_str());
    Json::Value* held = m_current.Find(id);
    if (!held) return;
    (*held)[L"Status"] = StatusDeleted;
    // The copy must be made before Remove, which erases the record `held` points to.
    m_deleted.Append(*held);
    m_current.Remove(id);
    PostOrdersChanged();
}

void AlarmSvc::OnStatusChanged(const Json::Value& reply)
{
    Guard guard(m_lock);
    const int number = _wtoi(JsonGetWString(reply, L"conditionID", L"").c_str());
    if (ApplyStatus(number, JsonGetWString(reply, L"status", L""))) PostOrdersChanged();
}

// A push changes a held order directly and asks the server for what it cannot tell. While the
// alarm switch is off, pushes are dropped before the lists are touched.
void AlarmSvc::OnPushMessage(const Json::Value& push)
{
    const auto alarms = Veko::Kernel::GetNamedService<Interface::AlarmMgrI, L"AlarmMgr">();
    if (!alarms || !alarms->IsAlarmOn()) return;
    Guard guard(m_lock);
    if (_wtoi(JsonGetWString(push, L"msg_type", L"").c_str()) != 5) return;
    std::wstring status;
    int number = 0;
    if (!SplitStatusPair(JsonGetWString(push, L"par", L""), status, number)) return;

    Json::Value* held = m_current.Find(number);
    if (!held) {
        // A running order that is not held yet is fetched from the server; its answer comes in
        // through OnOrderReply, which adds it. Other statuses of unknown orders are ignored.
        if (status == StatusRunning) SendQueryConditionOrder(number, L"3", 0);
        return;
    }
    if (status == StatusDeleted) {
        // `held` points to an erased record from here on and must not be used below.
        m_current.Remove(number);
    } else {
        (*held)[L"Status"] = status;
        Json::Value note(Json::objectValue);
        note[L"text"] = JsonGetWString(push, L"content", L"");
        (*held)[L"Note"] = note.toFastString();
    }
    const std::wstring messageId = JsonGetWString(push, L"msg_id", L"");
    // Records how far the private messages were taken in; reached only for pushes about an order
    // that was held.
    if (!messageId.empty()) {
        const auto cloud = Veko::Kernel::GetNamedService<Interface::CloudServiceI, L"CloudService">();
        if (cloud && cloud->IsLoggedIn()) cloud->SetLastPrivateMsgID(cloud->GetCloudConfig(), cloud->GetLoginUser(), messageId);
    }
    // A fired order is queried again instead of announced: OnOrderReply then posts the change and
    // the trigger message with the full record from the server.
    if (IsFiredStatus(status))
        SendQueryConditionOrder(number, L"3", 0);
    else
        PostOrdersChanged();
}

// Gives the number without copying the records, as GetConditionOrders would.
std::size_t AlarmSvc::CurrentCount()
{
    Guard guard(m_lock);
    return m_current.Size();
}

Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI> MakeAlarmSvc()
{
    return Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(new AlarmSvc());
}

}  // namespace zrtools
