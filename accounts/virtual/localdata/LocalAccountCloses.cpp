// Closes booked over the details of a broker account, closes that wait for an opening fill, and
// the details held against the broker's own positions.
//
// A close that names no detail (the order panels, the ladder, the trade lines, reverse and lock
// send theirs in a plan of their own), or that runs past its own detail and plan, takes its lots
// from the broker account's other details of the same position key: lots that no other working
// close holds first, the oldest detail ("CreatedAt") first. When even that finds nothing, the
// opening fills of the key may simply not have been booked yet (the centre hands pushes on in no
// fixed order): the order keeps "VolumeUnbooked" and the request numbers of the opening orders
// it waits for ("CloseWaitsFor"), and the first of them to fill gives it its lots. A close that
// waits for nothing is reported, and the next position answer brings the details down to what
// the broker holds.
#include <algorithm>
#include <climits>
#include <vector>

#include "common/AccountLog.h"
#include "sdk/util/JsonGetters.h"
#include "virtual/localdata/LocalAccount.h"
#include "virtual/localdata/LocalDataServices.h"
#include "virtual/localdata/StepFields.h"

namespace Veko::Account {

namespace {

constexpr const wchar_t* UnbookedMember = L"VolumeUnbooked";
constexpr const wchar_t* WaitsForMember = L"CloseWaitsFor";

std::int64_t CreatedAtOf(const Json::Value& detail)
{
    const Json::Value* created = detail.isObject() ? detail.find(L"CreatedAt", L"CreatedAt" + 9) : nullptr;
    return created && created->isIntegral() ? created->asInt64() : 0;
}

bool ListHas(const Json::Value& list, const Json::Value& value)
{
    if (!list.isArray()) return false;
    for (const Json::Value& each : list)
        if (each == value) return true;
    return false;
}

// Lines of a close the details could not take: the system log and the account's trade log.
void ReportClose(const Json::Value& owner, const Json::Value& orderId, const std::wstring& what)
{
    const std::wstring text = L"虚拟账号[" + owner.toFastString() + L"] 平仓[" + orderId.toFastString() + L"] " + what;
    WriteVAccountLine(30, text);
    WriteDetailLine(30, text, std::wstring(), VAccountLogCategory);
}

// A broker position record of the detail key: every member of the key that the record carries
// is equal, and it names a contract (a broker that leaves a member out still counts its lots).
bool BrokerPositionOfKey(const Json::Value& position, const Json::Value& key)
{
    if (!position.isObject() || !position.isMember(L"63") || !key.isObject()) return false;
    for (auto member = key.begin(); member != key.end(); ++member)
        if (position.isMember(member.name()) && position[member.name()] != *member) return false;
    return true;
}

}  // namespace

int LocalAccount::ReduceAccountVolume(const Json::Value& entityAccountId, const Json::Value& positionKey, int volume)
{
    if (volume <= 0 || positionKey.isNull()) return std::max(volume, 0);
    std::vector<std::pair<std::int64_t, Json::Value>> oldest;
    for (const auto& [id, detail] : PositionDetails)
        if (MemberEquals(detail, L"EntityAccountID", entityAccountId) && MemberEquals(detail, L"PositionKey", positionKey) &&
            JsonGetInt(detail, L"Volume", 0) > 0)
            oldest.emplace_back(CreatedAtOf(detail), id);
    std::sort(oldest.begin(), oldest.end());

    // Free lots first: what a working close holds frozen stays for that close.
    for (const auto& [created, id] : oldest) {
        const Json::Value* detail = ReadDetail(id);
        if (!detail || volume <= 0) break;
        const int frozen = JsonGetInt(*detail, L"VolumeFrozenByOrder", 0);
        const int take = std::min(volume, std::max(JsonGetInt(*detail, L"Volume", 0) - frozen, 0));
        if (take <= 0) continue;
        ReduceVolume(id, take);
        volume -= take;
        if (Json::Value* left = FindDetail(id))
            (*left)[L"VolumeFrozenByOrder"] = std::min(frozen, JsonGetInt(*left, L"Volume", 0));
    }
    for (const auto& [created, id] : oldest) {
        if (volume <= 0) break;
        const Json::Value* detail = ReadDetail(id);
        if (!detail) continue;
        const int take = std::min(volume, JsonGetInt(*detail, L"Volume", 0));
        if (take <= 0) continue;
        ReduceVolume(id, take);
        volume -= take;
    }
    return volume;
}

void LocalAccount::KeepUnbookedClose(const Json::Value& entityAccountId, const Json::Value& orderId, int volume)
{
    Json::Value* order = Orders.Find(entityAccountId, orderId);
    if (!order || !order->isObject() || volume <= 0) return;
    const Json::Value key = MemberOf(*order, L"PositionKey");
    Json::Value waits(Json::arrayValue);
    const auto addWaited = [&](const Json::Value& record) {
        const Json::Value* found = record.isObject() ? record.find(L"OrderData", L"OrderData" + 9) : nullptr;
        const Json::Value& data = found ? *found : Json::Value::null;
        if (!IsOpening(data) || !MemberEquals(record, L"PositionKey", key) || JsonGetBool(record, L"OrderEnded", false))
            return;
        if (StepInt(data, L"130") > 0 && JsonGetInt(record, L"VolumeTraded", 0) >= StepInt(data, L"130")) return;
        const Json::Value requestNo = MemberOf(record, L"RequestNo");
        if (!requestNo.isNull() && !ListHas(waits, requestNo)) waits.append(requestNo);
    };
    for (const auto* book : { &PreOrders.Data(), &Orders.Data() }) {
        const auto found = book->find(entityAccountId);
        if (found == book->end()) continue;
        for (const auto& [number, record] : found->second) addWaited(record);
    }
    if (waits.empty()) {
        ReportClose(OwnerAccountID(), orderId,
                    L"成交" + std::to_wstring(volume) + L"手无对应持仓明细，待与柜台持仓核对");
        return;
    }
    {
        const Json::KeptBlocks kept;
        (*order)[UnbookedMember] = static_cast<int>(std::min<std::int64_t>(
            static_cast<std::int64_t>(JsonGetInt(*order, UnbookedMember, 0)) + volume, INT_MAX));
        (*order)[WaitsForMember] = waits;
    }
    OnDataChanged();
    ReportClose(OwnerAccountID(), orderId, L"成交" + std::to_wstring(volume) + L"手待开仓成交后扣减");
}

void LocalAccount::BookWaitingCloses(const Json::Value& entityAccountId, const Json::Value& requestNo,
                                     const Json::Value& positionKey)
{
    if (requestNo.isNull()) return;
    const auto found = Orders.Data().find(entityAccountId);
    if (found == Orders.Data().end()) return;
    std::vector<Json::Value> waiting;
    for (const auto& [orderId, record] : found->second)
        if (JsonGetInt(record, UnbookedMember, 0) > 0 && MemberEquals(record, L"PositionKey", positionKey) &&
            ListHas(MemberOf(record, WaitsForMember), requestNo))
            waiting.push_back(orderId);
    for (const Json::Value& orderId : waiting) {
        const int rest = ReduceAccountVolume(entityAccountId, positionKey,
                                             JsonGetInt(Orders.Get(entityAccountId, orderId), UnbookedMember, 0));
        Json::Value* order = Orders.Find(entityAccountId, orderId);
        if (!order) continue;
        if (rest > 0) {
            (*order)[UnbookedMember] = rest;
        } else {
            order->removeMember(UnbookedMember);
            order->removeMember(WaitsForMember);
        }
        OnDataChanged();
    }
}

void LocalAccount::SettleWaitingCloses(const Json::Value& entityAccountId, const Json::Value& requestNo)
{
    if (requestNo.isNull()) return;
    std::vector<Json::Value> waiting;
    for (const auto& [orderId, record] : Orders.Inner(entityAccountId))
        if (JsonGetInt(record, UnbookedMember, 0) > 0 && ListHas(MemberOf(record, WaitsForMember), requestNo))
            waiting.push_back(orderId);
    for (const Json::Value& orderId : waiting) {
        Json::Value& record = *Orders.Find(entityAccountId, orderId);
        Json::Value left(Json::arrayValue);
        for (const Json::Value& each : record[WaitsForMember])
            if (each != requestNo) left.append(each);
        if (!left.empty()) {
            const Json::KeptBlocks kept;
            record[WaitsForMember] = left;
            continue;
        }
        ReportClose(OwnerAccountID(), orderId,
                    L"成交" + std::to_wstring(JsonGetInt(record, UnbookedMember, 0)) +
                        L"手无对应持仓明细，待与柜台持仓核对");
        record.removeMember(UnbookedMember);
        record.removeMember(WaitsForMember);
        OnDataChanged();
    }
}

bool LocalAccount::HasWorkingOrdersOn(const Json::Value& entityAccountId, const Json::Value& positionKey) const
{
    // A pre-order has no order id yet, so nothing says what its fills will be: it holds every key.
    const auto pre = PreOrders.Data().find(entityAccountId);
    if (pre != PreOrders.Data().end() && !pre->second.empty()) return true;
    const auto orders = Orders.Data().find(entityAccountId);
    if (orders == Orders.Data().end()) return false;
    for (const auto& [orderId, record] : orders->second)
        if (MemberEquals(record, L"PositionKey", positionKey) && !JsonGetBool(record, L"OrderEnded", false)) return true;
    return false;
}

int LocalAccount::ReconcileWithBroker(const Json::Value& entityAccountId)
{
    const auto account = FindEntityAccountOf(entityAccountId);
    if (!account) return 0;
    std::vector<Json::Value> keys;
    for (const auto& [id, detail] : PositionDetails) {
        const Json::Value* key = detail.isObject() ? detail.find(L"PositionKey", L"PositionKey" + 11) : nullptr;
        if (!MemberEquals(detail, L"EntityAccountID", entityAccountId) || !key || !key->isObject()) continue;
        if (std::find(keys.begin(), keys.end(), *key) == keys.end()) keys.push_back(*key);
    }
    if (keys.empty()) return 0;
    Json::Value only(Json::objectValue);
    only[L"OnlyPosData"] = true;
    Json::Value positions = account->GetPositions(only);
    if (!positions.isArray()) positions = Json::Value(Json::arrayValue);
    int taken = 0;
    for (const Json::Value& key : keys) {
        if (HasWorkingOrdersOn(entityAccountId, key)) continue;
        std::int64_t held = 0;
        for (const auto& [id, detail] : PositionDetails)
            if (MemberEquals(detail, L"EntityAccountID", entityAccountId) && MemberEquals(detail, L"PositionKey", key))
                held += std::max(JsonGetInt(detail, L"Volume", 0), 0);
        std::int64_t broker = 0;
        for (const Json::Value& position : positions)
            if (BrokerPositionOfKey(position, key)) broker += std::max(StepInt(position, L"135"), 0);
        std::vector<Json::Value> unbooked;
        for (const auto& [orderId, record] : Orders.Inner(entityAccountId))
            if (MemberEquals(record, L"PositionKey", key) && record.isObject() && record.isMember(UnbookedMember))
                unbooked.push_back(orderId);
        for (const Json::Value& orderId : unbooked) {
            Json::Value& record = *Orders.Find(entityAccountId, orderId);
            record.removeMember(UnbookedMember);
            record.removeMember(WaitsForMember);
        }
        if (held <= broker) continue;
        const int excess = static_cast<int>(std::min<std::int64_t>(held - broker, INT_MAX));
        const int left = ReduceAccountVolume(entityAccountId, key, excess);
        taken += excess - left;
        const std::wstring text = L"虚拟账号[" + OwnerAccountID().toFastString() + L"] 持仓明细" + key.toFastString() +
                                  L"共" + std::to_wstring(held) + L"手，柜台持仓" + std::to_wstring(broker) +
                                  L"手，已按柜台持仓扣减" + std::to_wstring(excess - left) + L"手";
        WriteVAccountLine(30, text);
        WriteDetailLine(30, text, std::wstring(), VAccountLogCategory);
    }
    if (taken > 0) OnDataChanged();
    return taken;
}

}  // namespace Veko::Account
