#include "entity/cloud/ConditionRecords.h"

#include <cmath>
#include <ctime>
#include <limits>

#include "entity/books/BookRecords.h"
#include "sdk/json/exceptions.h"
#include "sdk/json/reader.h"

namespace Veko::Account::CloudOrders {

namespace {

std::int64_t Int64Of(const Json::Value& record, const wchar_t* name)
{
    if (!record.isObject() || !record.isMember(name)) return 0;
    const Json::Value& value = record[name];
    return value.isInt64() ? value.asInt64() : 0;
}

}  // namespace

Json::Value ParseWholeJson(const std::wstring& text)
{
    Json::Value root;
    try {
        Json::Reader reader;
        if (!reader.parse(text, root, false)) return {};
    } catch (const Json::Exception&) {
        return {};
    }
    return root;
}

std::wstring TextOf(const Json::Value& record, const wchar_t* name) { return FieldText(record, name); }

std::int32_t IntOf(const Json::Value& record, const wchar_t* name, std::int32_t fallback)
{
    if (!record.isObject() || !record.isMember(name)) return fallback;
    const Json::Value& value = record[name];
    return value.isInt() ? value.asInt() : fallback;
}

std::optional<std::int32_t> ParseConditionId(const std::wstring& text)
{
    std::size_t at = text.starts_with(L'-') ? 1 : 0;
    if (at == text.size() || text.size() - at > 10) return std::nullopt;
    std::int64_t value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < L'0' || text[at] > L'9') return std::nullopt;
        value = value * 10 + (text[at] - L'0');
    }
    if (text.starts_with(L'-')) value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::wstring LocalTimeText(std::int64_t seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local {};
    if (!::localtime_r(&time, &local)) return {};
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::wstring(text, text + length);
}

std::wstring BindingOf(const Json::Value& serverRecord)
{
    if (!serverRecord.isObject() || !serverRecord.isMember(L"bindId")) return {};
    const Json::Value& value = serverRecord[L"bindId"];
    return value.isInt64() ? std::to_wstring(value.asInt64()) : std::wstring();
}

ConvertedOrder ConvertServerRecord(const Json::Value& serverRecord, bool withFlag)
{
    ConvertedOrder order;
    const Json::Value conditions = ParseWholeJson(TextOf(serverRecord, L"conditionValue"));
    order.id = IntOf(serverRecord, L"id", -1);
    order.raw = serverRecord.isObject() ? serverRecord : Json::Value(Json::objectValue);
    order.raw.removeMember(L"conditionValue");
    order.raw[L"Condition"] = conditions;
    // Conditions that are no object still give a record the views can read.
    order.local = conditions.isObject() ? conditions : Json::Value(Json::objectValue);
    Json::Value& local = order.local;
    local[L"ConditionID"] = order.id;
    local[L"Status"] = TextOf(serverRecord, L"status");
    local[L"Source"] = TextOf(serverRecord, L"source");
    local[L"Type"] = TextOf(serverRecord, L"type");
    local[L"SubType"] = TextOf(serverRecord, L"subType");
    local[L"CreateTime"] = LocalTimeText(Int64Of(serverRecord, L"createTime") / 1000);
    local[L"UpdateTime"] = LocalTimeText(Int64Of(serverRecord, L"updateTime") / 1000);
    if (withFlag) local[L"Flag"] = TextOf(serverRecord, L"cFlag");
    local[L"Note"] = TextOf(serverRecord, L"note");
    return order;
}

Json::Value* PositionStopOf(Json::Value& conditions)
{
    if (!conditions.isObject() || !conditions.isMember(L"ConditionList")) return nullptr;
    Json::Value& list = conditions[L"ConditionList"];
    if (!list.isArray() || list.empty() || !list[0u].isObject() || !list[0u].isMember(L"PositionStop")) return nullptr;
    Json::Value& stop = list[0u][L"PositionStop"];
    return stop.isObject() ? &stop : nullptr;
}

const Json::Value* PositionStopOf(const Json::Value& conditions)
{
    return PositionStopOf(const_cast<Json::Value&>(conditions));
}

bool IsFollowingStop(const Json::Value* positionStop)
{
    if (!positionStop) return false;
    const Json::Value absolute = positionStop->get(L"AbsoluteStopLoss", Json::Value(false));
    const Json::Value flow = positionStop->get(L"FlowPrice", Json::Value(0.0));
    return absolute.isBool() && absolute.asBool() && (flow.isDouble() || flow.isIntegral()) && std::fabs(flow.asDouble()) >= PriceEpsilon;
}

bool HasMovingStop(const Json::Value& local)
{
    return TextOf(local, L"Type") == L"2" && IsFollowingStop(PositionStopOf(local));
}

int FindOrderIndex(const Json::Value& orders, std::int32_t id)
{
    if (!orders.isArray()) return -1;
    for (Json::ArrayIndex i = 0; i < orders.size(); ++i)
        if (IntOf(orders[i], L"ConditionID", -1) == id) return static_cast<int>(i);
    return -1;
}

bool StoreOrder(Json::Value& orders, std::int32_t id, Json::Value local)
{
    if (!orders.isArray()) orders = Json::Value(Json::arrayValue);
    const int index = FindOrderIndex(orders, id);
    if (index >= 0) {
        orders[static_cast<Json::ArrayIndex>(index)] = std::move(local);
        return false;
    }
    orders.append(std::move(local));
    return true;
}

std::optional<std::wstring> PushBinding(const std::vector<std::wstring>& items)
{
    if (items.empty()) return std::nullopt;
    const std::wstring& status = items[0];
    const auto at = [&](std::size_t index) { return index < items.size() ? items[index] : std::wstring(); };
    if (status == L"22") return items.back();
    if (status == L"23" || status == L"26") return at(2);
    if (status == L"24" || status == L"25") return at(9);
    if (status == L"27" || status == L"29") return at(3);
    return std::nullopt;
}

}  // namespace Veko::Account::CloudOrders
