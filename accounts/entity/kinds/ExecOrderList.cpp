#include "entity/kinds/ExecOrderList.h"

#include "entity/kinds/FuturesKeys.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UniversalServiceI.h"

namespace Veko::Account {

void ExecOrderList::StoreExecOrders(const Json::Value& answer)
{
    Matrix::CAutoLock guard(execOrderLock);
    execOrders = answer;
    RebuildExecOrderIndex();
}

void ExecOrderList::IndexElement(std::int32_t index, const Json::Value& element)
{
    const std::wstring number = KindMemberText(element, L"65", L"");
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
    if (!execOrders.isArray() || execOrders.empty()) {
        execOrders = Json::Value(Json::arrayValue);
        execOrders.append(Json::Value());
    }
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
    std::int64_t sum = 0;
    for (const std::int32_t index : found->second) {
        if (index <= 0 || Json::ArrayIndex(index) >= execOrders.size()) continue;
        const Json::Value& e = execOrders[Json::ArrayIndex(index)];
        if (!e.isObject() || e.get(L"156", Json::Value()) != Json::Value(L"1")) continue;
        const Json::Value kind = e.get(L"261", Json::Value());
        if (kind != Json::Value(L"1") && kind != Json::Value(L"2")) continue;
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
    return matches.empty() ? Json::Value() : matches;
}

}  // namespace Veko::Account
