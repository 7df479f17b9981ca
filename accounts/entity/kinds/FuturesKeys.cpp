/*
 * Builds the keys that tell one position from another, and compares them. The exchange in "54"
 * picks the futures key's shape, and the matching function applies the same exchange tests, so a
 * member added to one side must be added to the other. The exercise-order sources are records
 * reduced to the members a key is made from, with the direction "112" fixed. Calls share nothing
 * but constant values made on first use.
 */
#include "entity/kinds/FuturesKeys.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "common/AsciiUpper.h"
#include "common/RecordBlank.h"
#include "entity/positions/PositionRecord.h"
#include "sdk/json/json_helpers.h"

namespace Veko::Account {

namespace {

// A missing member and an explicit null come out alike, so two keys that both lack a member agree
// on it.
Json::Value KindMemberOrNull(const Json::Value& record, const wchar_t* name)
{
    return record.isObject() && record.isMember(name) ? record[name] : Json::Value();
}

// The exchanges' texts are made once: the checks run for every position key.
bool IsTodaySplitExchange(const Json::Value& exchange)
{
    // The comparison is exact: "shfe" in lower case is not recognised.
    static const Json::Value shfe(L"SHFE"), ine(L"INE");
    return exchange == shfe || exchange == ine;
}

bool IsSpeculationFlagExchange(const Json::Value& exchange)
{
    static const Json::Value dce(L"DCE"), czce(L"CZCE"), cffex(L"CFFEX");
    return exchange == dce || exchange == czce || exchange == cffex;
}

// "119" when it is a text that is not empty, else "1"; copied as the record holds it.
Json::Value SpeculationFlagOf(const Json::Value& record)
{
    static const Json::Value speculation(L"1"), empty(L"");
    const Json::Value* flag = JsonFindMember(record, L"119");
    return flag && flag->isString() && *flag != empty ? *flag : speculation;
}

}  // namespace

// An empty text counts as present and is returned as it is; a number is not converted but gives
// the fallback.
std::wstring KindMemberText(const Json::Value& record, const wchar_t* name, const wchar_t* fallback)
{
    if (record.isObject() && record.isMember(name) && record[name].isString()) return record[name].asString();
    return fallback;
}

std::int64_t KindLeadingInt(const Json::Value& record, const wchar_t* name)
{
    // Leaves room for one more digit: a value at the limit, 922337203685477571, times 10 plus 9 is
    // still below INT64_MAX. The few numbers between that and INT64_MAX saturate too.
    constexpr std::int64_t limit = INT64_MAX / 10 - 9;
    std::int64_t value = 0;
    if (!record.isObject()) return 0;
    const wchar_t *begin = nullptr, *end = nullptr;
    if (!record[name].getString(&begin, &end)) return 0;
    for (const wchar_t c : std::wstring_view(begin, std::size_t(end - begin))) {
        // Stops at the first other character: "300.00" gives 300, "12a5" gives 12 and "-5" gives
        // 0.
        if (c < L'0' || c > L'9') break;
        if (value > limit) return INT64_MAX;
        value = value * 10 + (c - L'0');
    }
    return value;
}

Json::Value FuturesPositionKey(const Json::Value& record)
{
    if (!record.isObject()) return {};
    // Every position detail of an order asks it: the key is made whole in one of its three
    // shapes (values as MakePositionKey's, then "119", then "742").
    static const RecordBlank common { L"54", L"63", L"112" };
    // The value arrays below follow the order of these names; change both together.
    static const RecordBlank flagged { L"54", L"63", L"112", L"119" };
    static const RecordBlank split { L"54", L"63", L"112", L"119", L"742" };
    PositionKeyValues base = PositionKeyValuesOf(record);
    // Refers into base.values, which the branches below move from. Each branch returns, so the
    // exchange is tested only while it is still intact.
    const Json::Value& exchange = base.values[0];
    if (IsTodaySplitExchange(exchange)) {
        static const Json::Value opens(L"0"), closes(L"1"), closesToday(L"2");
        Json::Value values[5] = { std::move(base.values[0]), std::move(base.values[1]), std::move(base.values[2]),
                                  SpeculationFlagOf(record), Json::Value() };
        // At "SHFE", "117" of "0" or "2" gives "742" "2", and "1" gives "742" "1". The record's
        // own "742" is not read when "117" is present.
        if (const Json::Value* openClose = JsonFindMember(record, L"117")) {
            if (*openClose == opens || *openClose == closesToday) {
                values[4] = L"2";
            } else if (*openClose == closes) {
                values[4] = L"1";
            } else {
                // An unknown "117" gives a key without "742"; the unset fifth value has no name in
                // this shape.
                return flagged.Make(values);
            }
        } else {
            // Without "117" the record's own "742" is taken over; if that is missing too, the key
            // still has the member, as null.
            values[4] = KindMemberOrNull(record, L"742");
        }
        return split.Make(values);
    }
    if (IsSpeculationFlagExchange(exchange)) {
        Json::Value values[4] = { std::move(base.values[0]), std::move(base.values[1]), std::move(base.values[2]),
                                  SpeculationFlagOf(record) };
        return flagged.Make(values);
    }
    return common.Make(base.values);
}

bool FuturesPositionKeysMatch(const Json::Value& a, const Json::Value& b)
{
    if (!PositionKeysMatch(a, b)) return false;
    const Json::Value& exchange = a[L"54"];
    const bool sameFlag = KindMemberOrNull(a, L"119") == KindMemberOrNull(b, L"119");
    // Two "SHFE" keys alike but for "742" "1" and "2" stay apart, and a key without "742" does not
    // match one that has it.
    if (IsTodaySplitExchange(exchange)) return sameFlag && KindMemberOrNull(a, L"742") == KindMemberOrNull(b, L"742");
    if (IsSpeculationFlagExchange(exchange)) return sameFlag;
    return false;
}

Json::Value FuturesExecOrderKeySource(const Json::Value& record)
{
    if (!record.isObject()) return {};
    Json::Value source(Json::objectValue);
    source[L"54"] = KindMemberText(record, L"54", L"");
    source[L"63"] = KindMemberOrNull(record, L"63");
    // Set whatever direction the record itself holds.
    source[L"112"] = L"1";
    source[L"119"] = KindMemberText(record, L"119", L"1");
    // Passed to FuturesPositionKey at "SHFE", this default of "1" selects the older position,
    // "742" "1".
    source[L"117"] = KindMemberText(record, L"117", L"1");
    return source;
}

Json::Value StockOptionsPositionKey(const Json::Value& record)
{
    if (!record.isObject()) return {};
    Json::Value key = MakePositionKey(record);
    // The member is written even when the record has none, as null.
    key[L"125"] = KindMemberOrNull(record, L"125");
    return key;
}

bool StockOptionsPositionKeysMatch(const Json::Value& a, const Json::Value& b)
{
    // Two keys without "125" match, but one without it does not match one holding "0".
    return PositionKeysMatch(a, b) && KindMemberOrNull(a, L"125") == KindMemberOrNull(b, L"125");
}

Json::Value StockOptionsExecOrderKeySource(const Json::Value& record)
{
    if (!record.isObject()) return {};
    Json::Value source(Json::objectValue);
    source[L"54"] = KindMemberOrNull(record, L"54");
    source[L"63"] = KindMemberOrNull(record, L"63");
    source[L"112"] = L"0";
    source[L"119"] = KindMemberText(record, L"119", L"1");
    return source;
}

bool RecordMatchesMembers(const Json::Value& record, const Json::Value& filter)
{
    // A filter that is no object matches nothing, whereas an empty object matches every record.
    if (!filter.isObject()) return false;
    for (const std::wstring& name : filter.getMemberNames()) {
        if (name == L"54" || name == L"63") {
            // So "au2704C580" in a record matches "AU2704C580" in the filter. A missing code reads
            // as an empty text on either side.
            const std::wstring mine = AsciiUpper(KindMemberText(record, name.c_str(), L""));
            if (mine != AsciiUpper(KindMemberText(filter, name.c_str(), L""))) return false;
        } else if (KindMemberOrNull(record, name.c_str()) != filter[name]) {
            return false;
        }
    }
    return true;
}

}  // namespace Veko::Account
