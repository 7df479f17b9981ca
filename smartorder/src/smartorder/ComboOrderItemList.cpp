/*
 * Keeps one JSON record per combination in m_table and gives access to parts of it by path.
 * Getters read from a record value fetched by id, while the setters edit inside m_table.Change.
 * The list under Status drives launching: AddSmartOrderStatus appends members as waiting,
 * GetWaitingSmartOrderId picks the next one, SetSmartOrderStatus moves it on, and IsSettled tells
 * when no member is left to wait for.
 */
#include "smartorder/smartorder/ComboOrderItemList.h"

#include "smartorder/JsonRead.h"

namespace Veko::AutoOrder {

namespace {

Json::Value& StatusList(Json::Value& record)
{
    Json::Value& list = Write(record, { L"Status", L"SmartOrderStatusList" });
    // Anything but an array is dropped for an empty one, so callers can append to the result or
    // loop over it.
    if (!list.isArray()) list = Json::Value(Json::arrayValue);
    return list;
}

}  // namespace

Json::Value ComboOrderItemList::Get(const std::wstring& id) { return m_table.Get(id); }

void ComboOrderItemList::Put(const std::wstring& id, const Json::Value& record) { m_table.Put(id, record); }

Json::Value ComboOrderItemList::GetVAccountInfo(const std::wstring& id) { return At(Get(id), { L"VAccountInfo" }); }

Json::Value ComboOrderItemList::GetSmartOrderIdList(const std::wstring& id) { return At(Get(id), { L"SmartOrderIdList" }); }

Json::Value ComboOrderItemList::GetStatus(const std::wstring& id) { return At(Get(id), { L"Status" }); }

Json::Value ComboOrderItemList::GetSmartOrderStatusList(const std::wstring& id)
{
    return At(Get(id), { L"Status", L"SmartOrderStatusList" });
}

std::int32_t ComboOrderItemList::GetParallelism(const std::wstring& id) { return ReadInt(At(Get(id), { L"Parallelism" })); }

std::int32_t ComboOrderItemList::GetTimeSpan(const std::wstring& id) { return ReadInt(At(Get(id), { L"TimeSpan" })); }

std::int32_t ComboOrderItemList::GetState(const std::wstring& id) { return ReadInt(At(Get(id), { L"Status", L"State" })); }

void ComboOrderItemList::SetState(const std::wstring& id, std::int32_t state)
{
    m_table.Change(id, [&](Json::Value& record) { Write(record, { L"Status", L"State" }) = state; });
}

void ComboOrderItemList::AppendSmartOrderStatus(const std::wstring& id, const Json::Value& element)
{
    m_table.Change(id, [&](Json::Value& record) { StatusList(record).append(element); });
}

void ComboOrderItemList::AddSmartOrderStatus(const std::wstring& id, const std::wstring& smartId)
{
    Json::Value element(Json::objectValue);
    element[L"Id"] = smartId;
    // 1 is the value GetWaitingSmartOrderId looks for, so a new entry can be launched at once.
    element[L"State"] = 1;
    element[L"Result"] = 0;
    AppendSmartOrderStatus(id, element);
}

void ComboOrderItemList::SetSmartOrderStatus(const std::wstring& id, const std::wstring& smartId, std::int32_t state,
                                             std::int32_t result)
{
    m_table.Change(id, [&](Json::Value& record) {
        // The first entry with this id is replaced whole, losing any other fields it had. A
        // duplicate further down stays as it was, and an unknown id changes no entry.
        for (Json::Value& element : StatusList(record)) {
            if (ReadText(At(element, { L"Id" })) != smartId) continue;
            element = Json::Value(Json::objectValue);
            element[L"Id"] = smartId;
            element[L"State"] = state;
            element[L"Result"] = result;
            return;
        }
    });
}

std::wstring ComboOrderItemList::GetWaitingSmartOrderId(const std::wstring& id)
{
    const Json::Value list = GetSmartOrderStatusList(id);
    // List order is launch order. The result is empty when no entry is waiting or there is no
    // list.
    for (Json::ArrayIndex i = 0; list.isArray() && i < list.size(); ++i)
        if (ReadInt(At(list[i], { L"State" })) == 1) return ReadText(At(list[i], { L"Id" }));
    return {};
}

std::wstring ComboOrderItemList::GetNextSmartOrderTimerId(const std::wstring& id)
{
    return ReadText(At(Get(id), { L"Status", L"NextSmartOrderTimerId" }));
}

void ComboOrderItemList::SetNextSmartOrderTimerId(const std::wstring& id, const std::wstring& timerId)
{
    m_table.Change(id, [&](Json::Value& record) { Write(record, { L"Status", L"NextSmartOrderTimerId" }) = timerId; });
}

std::size_t ComboOrderItemList::GetAllIds(std::vector<std::wstring>& ids)
{
    ids = m_table.Ids();
    return ids.size();
}

// Fetches the records one by one until a timer id matches. Callers must turn away an empty timerId
// first, as it would match a record that has no timer.
std::wstring ComboOrderItemList::FindByTimerId(const std::wstring& timerId)
{
    for (const std::wstring& id : m_table.Ids())
        if (GetNextSmartOrderTimerId(id) == timerId) return id;
    return {};
}

// State 3 or 4 of the combination settles it whatever its members do. Otherwise each member must
// be at 3 or 5: members at 5 and 2 give false, 5 and 5 give true, and an empty or missing list
// gives true.
bool ComboOrderItemList::IsSettled(const std::wstring& id)
{
    const Json::Value record = Get(id);
    const std::int32_t state = ReadInt(At(record, { L"Status", L"State" }));
    if (state == 3 || state == 4) return true;
    const Json::Value& list = At(record, { L"Status", L"SmartOrderStatusList" });
    for (Json::ArrayIndex i = 0; list.isArray() && i < list.size(); ++i) {
        const std::int32_t member = ReadInt(At(list[i], { L"State" }));
        if (member != 3 && member != 5) return false;
    }
    return true;
}

}  // namespace Veko::AutoOrder
