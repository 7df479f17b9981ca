/*
 * Holds the exercise orders in one JSON array and answers lookups by order number and by position
 * key through two maps of array places. A full answer replaces the array and rebuilds both maps; a
 * push overwrites the record at its known place or appends a new one, so places already handed out
 * stay valid until the next full answer. Place 0 is never an order, which lets 0 mean "not found".
 */
#include "entity/kinds/ExecOrderList.h"

#include <string_view>

#include "entity/kinds/FuturesKeys.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UniversalServiceI.h"

namespace Veko::Account {

namespace {

// The view points into the key's own text, so it must not outlive the key. A key without a text
// "63" gives an empty view and sorts before those that have one.
std::wstring_view ExecKeyCode(const Json::Value& key)
{
    const wchar_t *begin = nullptr, *end = nullptr;
    if (!key.isObject() || !key[L"63"].getString(&begin, &end)) return {};
    return { begin, std::size_t(end - begin) };
}

}  // namespace

bool ExecOrderList::KeyOrder::operator()(const Json::Value& a, const Json::Value& b) const
{
    const std::wstring_view x = ExecKeyCode(a), y = ExecKeyCode(b);
    if (x != y) return x < y;
    // Keys can share a contract code and differ elsewhere, say in "112"; without this second
    // comparison the map would treat them as one and mix their orders.
    return a < b;
}

void ExecOrderList::StoreExecOrders(const Json::Value& answer)
{
    Matrix::CAutoLock guard(execOrderLock);
    execOrders = answer;
    // Takes execOrderLock again while it is held here, so the lock must let one thread enter
    // twice.
    RebuildExecOrderIndex();
}

void ExecOrderList::IndexElement(std::int32_t index, const Json::Value& element)
{
    const std::wstring number = KindMemberText(element, L"65", L"");
    // A number that occurs twice points to its later place.
    if (!number.empty()) execOrderIndexByNumber[number] = index;
    const Json::Value key = m_keyOf(element);
    if (!key.isNull()) execOrderIndexByKey[key].push_back(index);
}

void ExecOrderList::RebuildExecOrderIndex()
{
    Matrix::CAutoLock guard(execOrderLock);
    execOrderIndexByNumber.clear();
    execOrderIndexByKey.clear();
    if (!execOrders.isArray() && !execOrders.isObject()) return;
    const auto universal = Kernel::GetNamedService<Interface::UniversalServiceI, L"UniversalService">();
    std::int32_t i = 0;
    for (const Json::Value& element : execOrders) {
        if (universal && universal->GetFlag()) return;
        // The header is not indexed but still counted, so i remains the element's place in the
        // array.
        if (i > 0) IndexElement(i, element);
        ++i;
    }
}

bool ExecOrderList::UpsertExecOrder(const Json::Value& push)
{
    if (!push.isArray() || push.size() < 2) return false;
    const Json::Value& record = push[1u];
    const std::wstring number = KindMemberText(record, L"65", L"");
    if (number.empty()) return false;
    Matrix::CAutoLock guard(execOrderLock);
    if (const auto known = execOrderIndexByNumber.find(number); known != execOrderIndexByNumber.end()) {
        execOrders[Json::ArrayIndex(known->second)] = record;
        return true;
    }
    // The null element holds the header's place, so the first pushed order lands at 1. At place 0
    // it would look unknown to ExecOrderIndexOf and be passed over by PendingVolumeOf.
    if (!execOrders.isArray() || execOrders.empty()) {
        execOrders = Json::Value(Json::arrayValue);
        execOrders.append(Json::Value());
    }
    // The size before the append is the new record's place: with only the header present, 1.
    const auto index = std::int32_t(execOrders.size());
    execOrders.append(record);
    execOrderIndexByNumber[number] = index;
    execOrderIndexByKey[m_keyOf(record)].push_back(index);
    return true;
}

bool ExecOrderList::HasExecOrder(const std::wstring& number)
{
    Matrix::CAutoLock guard(execOrderLock);
    return execOrderIndexByNumber.count(number) > 0;
}

std::int32_t ExecOrderList::ExecOrderIndexOf(const std::wstring& number)
{
    Matrix::CAutoLock guard(execOrderLock);
    const auto found = execOrderIndexByNumber.find(number);
    return found == execOrderIndexByNumber.end() ? 0 : found->second;
}

std::int64_t ExecOrderList::PendingVolumeOf(const Json::Value& key)
{
    Matrix::CAutoLock guard(execOrderLock);
    const auto found = execOrderIndexByKey.find(key);
    if (found == execOrderIndexByKey.end() || !execOrders.isArray()) return 0;
    static const Json::Value pending(L"1"), firstKind(L"1"), secondKind(L"2");
    std::int64_t sum = 0;
    for (const std::int32_t index : found->second) {
        if (index <= 0 || Json::ArrayIndex(index) >= execOrders.size()) continue;
        const Json::Value& e = execOrders[Json::ArrayIndex(index)];
        // Status is read from the record at sum time, not from the index, so a push that changes
        // "156" counts at once. The comparison is with text: a numeric 1 does not match.
        if (!e.isObject() || e[L"156"] != pending) continue;
        const Json::Value& kind = e[L"261"];
        if (kind != firstKind && kind != secondKind) continue;
        // Two matching orders of 2 and 3 under one key give 5.
        sum += KindLeadingInt(e, L"130");
    }
    return sum;
}

Json::Value ExecOrderList::GetExecOrders(const Json::Value& filter)
{
    Matrix::CAutoLock guard(execOrderLock);
    if (!filter.isObject()) return execOrders;
    Json::Value matches(Json::arrayValue);
    if (execOrders.isArray())
        for (const Json::Value& element : execOrders)
            if (RecordMatchesMembers(element, filter)) matches.append(element);
    // Null rather than an empty array, so no match and no list look the same to the caller.
    return matches.empty() ? Json::Value() : matches;
}

}  // namespace Veko::Account
