#include "tools/alarms/AlarmRecord.h"

#include <cmath>
#include <ctime>
#include <string_view>

#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonGetters.h"

namespace zrtools {

namespace {

// 9999-12-31 23:59:59 UTC; a local time zone may still push it over, which the year check sees.
constexpr std::int64_t LastSecondOfYear9999 = 253402300799;

// A text member as a value of its own, "" when absent or of another kind; copied as a value, not
// through a wide text.
Json::Value TextMember(const Json::Value& entry, std::wstring_view name)
{
    const Json::Value* found = entry.isObject() ? entry.find(name.data(), name.data() + name.size()) : nullptr;
    return found && found->isString() ? *found : Json::Value(L"");
}

}  // namespace

std::wstring FormatAlarmTime(std::int64_t milliseconds)
{
    if (milliseconds < 0) return L"";
    const std::int64_t seconds = milliseconds / 1000;
    if (seconds > LastSecondOfYear9999 + 24 * 3600) return L"";
    const std::time_t when = static_cast<std::time_t>(seconds);
    std::tm local {};
    if (!localtime_r(&when, &local) || local.tm_year + 1900 > 9999) return L"";
    // "%Y-%m-%d %H:%M:%S" by hand: wcsftime costs more than the rest of a record.
    std::wstring text(19, L'0');
    const auto put = [&text](std::size_t at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10) text[at + static_cast<std::size_t>(i)] = static_cast<wchar_t>(L'0' + value % 10);
    };
    put(0, local.tm_year + 1900, 4);
    text[4] = L'-';
    put(5, local.tm_mon + 1, 2);
    text[7] = L'-';
    put(8, local.tm_mday, 2);
    text[10] = L' ';
    put(11, local.tm_hour, 2);
    text[13] = L':';
    put(14, local.tm_min, 2);
    text[16] = L':';
    put(17, local.tm_sec, 2);
    return text;
}

std::wstring FormatAlarmTimeMember(const Json::Value& entry, const wchar_t* name)
{
    const Json::Value value = JsonGetValue(entry, name, Json::Value());
    if (value.isInt64()) return FormatAlarmTime(value.asInt64());
    // Whole numbers beyond 64 bits name no time; anything else counts as 0.
    if (value.isIntegral() || (value.isDouble() && std::fabs(value.asDouble()) >= 9223372036854775808.0)) return L"";
    return FormatAlarmTime(0);
}

Json::Value AlarmRecordFromEntry(const Json::Value& entry)
{
    Json::Value record = ParseJsonText(JsonGetWString(entry, L"conditionValue", L""));
    if (!record.isObject()) record = Json::Value(Json::objectValue);
    record[L"ConditionID"] = JsonGetInt(entry, L"id", -1);
    record[L"Status"] = TextMember(entry, L"status");
    record[L"Source"] = TextMember(entry, L"source");
    record[L"Type"] = TextMember(entry, L"type");
    record[L"SubType"] = TextMember(entry, L"subType");
    record[L"CreateTime"] = FormatAlarmTimeMember(entry, L"createTime");
    record[L"UpdateTime"] = FormatAlarmTimeMember(entry, L"updateTime");
    record[L"Flag"] = TextMember(entry, L"cFlag");
    record[L"Note"] = TextMember(entry, L"note");
    return record;
}

int ConditionIdOf(const Json::Value& record) { return JsonGetInt(record, L"ConditionID", -1); }

Veko::STKPTR AlarmStockOf(const Json::Value& record)
{
    const Json::Value stock = JsonGetValue(record, L"Stock", Json::Value());
    return Veko::STKPTR(JsonGetInt(stock, L"MarketID", 0), JsonGetWString(stock, L"VKCode", L""));
}

}  // namespace zrtools
