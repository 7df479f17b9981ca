/*
 * Holds a virtual account's orders, position details and trade plans in memory and announces
 * changes on the message centre. Details live in PositionDetails, with two indexes beside it: plan
 * to detail ids, and detail id to plan. Questions by plan are answered from the indexes, so moving
 * a detail has to update the record and both of them. Messages about a detail or plan go out after
 * the store has changed. No lock is taken here, so callers have to keep their calls from
 * overlapping.
 */
#include "virtual/localdata/LocalAccount.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cwchar>
#include <string_view>

#include "common/RecordBlank.h"
#include "common/TradePlanID.h"
#include "platform/sysinfo.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/json/value_hash.h"
#include "sdk/util/JsonGetters.h"
#include "virtual/localdata/LocalDataServices.h"
#include "virtual/localdata/StepFields.h"
#include "virtual/localdata/VAccountMessages.h"

namespace Veko::Account {

namespace {

// Collects the orders whose member equals the value, reading the member in place and copying only
// records that match. A missing member counts as null: asking for a null plan returns orders
// without "TradePlanID" as well as those where it is null. Equal records end up in the set once.
void OrderFilterSet(const LocalAccount::KVMgr& orders, const wchar_t* member, const Json::Value& value,
                    LocalAccount::RecordSet& out)
{
    const std::size_t length = std::wcslen(member);
    for (const auto& [entity, inner] : orders.Data()) {
        for (const auto& [orderId, record] : inner) {
            const Json::Value* found = record.isObject() ? record.find(member, member + length) : nullptr;
            if (found ? *found == value : value.isNull()) out.insert(record);
        }
    }
}

// A new detail's members, and the detail-added message's.
const RecordBlank& DetailBlank()
{
    static const RecordBlank blank { L"EntityAccountID", L"TradePlanID", L"PositionDetailID", L"PositionKey",
                                     L"VolumeOriginal", L"VolumeFrozen", L"VolumeFrozenByOrder", L"VolumeCalculated",
                                     L"Volume", L"OpenCost", L"UserData", L"CreatedAt" };
    return blank;
}

// A fresh GUID's text, made as the bytes a value keeps: no wide text is made and converted.
Json::Value NewDetailID()
{
    char text[platform::UuidTextLength];
    platform::UuidAscii(platform::NewUuid(), text);
    // The length is passed along, so the buffer needs no terminating zero.
    return Json::Value::fromUtf8(std::string_view(text, sizeof text));
}

const RecordBlank& DetailAddedBlank()
{
    static const RecordBlank blank { L"AccountID", L"TradePlanID", L"EntityAccountID", L"PositionDetailID" };
    return blank;
}

}  // namespace

// ---- messages

Json::Value LocalAccount::OwnerAccountID() const { return m_owner ? m_owner->GetAccountID() : Json::Value(); }

void LocalAccount::Post(std::uint32_t msgId, Json::Value&& body) const { PostJsonMsgMove(msgId, std::move(body)); }

void LocalAccount::OnDataChangedOf(const Json::Value& ownerId)
{
    // Posted at every change.
    static const RecordBlank blank { L"AccountID" };
    Json::Value body[] = { ownerId };
    Post(VAccountDataChangedMsg, blank.Make(body));
}

// Plan and broker account are read from the stored record, so this has to run after the change is
// stored. For an unknown id both are null in the message.
void LocalAccount::PostDetailChanged(const Json::Value& positionDetailId) const
{
    const Json::Value* detail = FindDetail(positionDetailId);
    PostDetailChangedOf(positionDetailId, detail ? MemberOf(*detail, L"TradePlanID") : Json::Value(),
                        detail ? MemberOf(*detail, L"EntityAccountID") : Json::Value());
}

void LocalAccount::PostDetailChangedOf(const Json::Value& positionDetailId, const Json::Value& tradePlanId,
                                       const Json::Value& entityAccountId) const
{
    Json::Value body(Json::objectValue);
    body[L"AccountID"] = OwnerAccountID();
    body[L"TradePlanID"] = tradePlanId;
    body[L"EntityAccountID"] = entityAccountId;
    body[L"PositionDetailID"] = positionDetailId;
    Post(VAccountPositionDetailChangedMsg, std::move(body));
}

void LocalAccount::PostDetailDeleted(const Json::Value& positionDetailId) const
{
    Json::Value body(Json::objectValue);
    body[L"AccountID"] = OwnerAccountID();
    // Carries no plan: by the time this is posted the record and its index entries are gone, so a
    // receiver cannot ask for them either.
    body[L"PositionDetailID"] = positionDetailId;
    Post(VAccountPositionDetailDeletedMsg, std::move(body));
}

// ---- orders

Json::Value LocalAccount::GetOrder(const Json::Value& entityAccountId, const Json::Value& orderId) const
{
    return Orders.Get(entityAccountId, orderId);
}

LocalAccount::RecordSet LocalAccount::GetAllOrders() const { return Orders.GetAll(); }

// The same records as filtering GetAllOrders, without building the whole set first.
LocalAccount::RecordSet LocalAccount::GetOrdersByTradePlan(const Json::Value& tradePlanId) const
{
    RecordSet out;
    OrderFilterSet(Orders, L"TradePlanID", tradePlanId, out);
    return out;
}

LocalAccount::RecordSet LocalAccount::GetOrdersByPositionDetail(const Json::Value& positionDetailId) const
{
    RecordSet out;
    OrderFilterSet(Orders, L"PositionDetailID", positionDetailId, out);
    return out;
}

Json::Value LocalAccount::GetTradePlanIDOf(const Json::Value& query) const
{
    if (!query.isObject()) return {};
    // A query that names an order is decided by that order alone. If the order is unknown, a
    // "PositionDetailID" in the same query is not tried.
    if (query.isMember(L"EntityAccountID") && query.isMember(L"OrderID"))
        return MemberOf(Orders.Get(query[L"EntityAccountID"], query[L"OrderID"]), L"TradePlanID");
    if (query.isMember(L"PositionDetailID")) return GetDetailTradePlanID(query[L"PositionDetailID"]);
    return {};
}

// Answers -1, which makes ForEach erase the order, when the order's trade date is before its
// broker account's current one. With order date 5 and account date 6 the order goes; with 6 and 6
// it stays.
int LocalAccount::RetireOrderOperator::Operate(const Json::Value&, const Json::Value& order)
{
    const int orderDate = JsonGetInt(order, L"TradeDate", 0);
    const auto account = FindEntityAccountOf(MemberOf(order, L"EntityAccountID"));
    // Without the broker account there is no date to compare with, so the order is kept.
    if (!account) return 0;
    const int accountDate = JsonGetInt(account->GetStatus(), L"TradeDate", 0);
    // An account date of 0 means none is known yet and retires nothing. An order without a date
    // reads as 0 and goes as soon as the account has a positive one.
    return accountDate != 0 && orderDate < accountDate ? -1 : 0;
}

void LocalAccount::RetireOrders()
{
    const Utility::Handle<KVMgr::BaseDataOperator> retire(new RetireOrderOperator);
    Orders.ForEach(retire);
    // Reported even when no order was erased.
    OnDataChanged();
}

// ---- position details

Json::Value* LocalAccount::FindDetail(const Json::Value& positionDetailId)
{
    // Goes through Edit, not find, because callers of this overload write to the record. The const
    // overload below is the one for reading.
    return PositionDetails.Edit(positionDetailId);
}

const Json::Value* LocalAccount::FindDetail(const Json::Value& positionDetailId) const
{
    const auto found = PositionDetails.find(positionDetailId);
    return found == PositionDetails.end() ? nullptr : &found->second;
}

// Starts from the hash of the whole id and mixes in the hash of its "Identity" text where there is
// one. Any other id keeps the first hash alone.
std::size_t LocalAccount::PlanIdHash::operator()(const Json::Value& planId) const
{
    // Equal ids have equal members, and an "Identity" text is the same text in both.
    constexpr std::wstring_view name = L"Identity";
    const Json::Value* identity = planId.isObject() ? planId.find(name.data(), name.data() + name.size()) : nullptr;
    const std::uint64_t kindAndSize = Json::hashOf(planId);
    if (!identity || !identity->isString()) return static_cast<std::size_t>(kindAndSize);
    return static_cast<std::size_t>(kindAndSize ^ Json::hashOf(*identity));
}

// Moves the id from the old plan's set (an emptied set stays) into the new plan's.
void LocalAccount::IndexDetail(const Json::Value& positionDetailId, const Json::Value& oldPlan,
                               const Json::Value& newPlan)
{
    // With an unchanged plan nothing is touched, which relies on the detail being indexed already.
    if (oldPlan == newPlan) return;
    const auto old = PlanDetailIndex.find(oldPlan);
    if (old != PlanDetailIndex.end()) old->second.erase(positionDetailId);
    PlanDetailIndex[newPlan].insert(positionDetailId);
    DetailPlanIndex[positionDetailId] = newPlan;
}

// Looks up the broker account and the owner's id itself; the overload below takes both from a
// caller that has them at hand. Either returns null and stores nothing when the plan id is not
// valid.
Json::Value LocalAccount::AddPositionDetail(const Json::Value& tradePlanId, const Json::Value& entityAccountId,
                                            int volume, const Json::Value& order, const Json::Value& userData)
{
    if (!IsValidTradePlanID(tradePlanId)) return {};
    return AddPositionDetailOf(FindEntityAccountOf(entityAccountId), OwnerAccountID(), tradePlanId, entityAccountId,
                               volume, order, userData);
}

Json::Value LocalAccount::AddPositionDetail(const EntityAccountHandle& account, const Json::Value& ownerId,
                                            const Json::Value& tradePlanId, const Json::Value& entityAccountId,
                                            int volume, const Json::Value& order, const Json::Value& userData)
{
    if (!IsValidTradePlanID(tradePlanId)) return {};
    return AddPositionDetailOf(account, ownerId, tradePlanId, entityAccountId, volume, order, userData);
}

// Does not check the plan id, so it may only be reached through the two overloads above. Stores
// the detail, enters it in both indexes, then posts the general change and the detail-added
// message, and returns the new id.
Json::Value LocalAccount::AddPositionDetailOf(const EntityAccountHandle& account, Json::Value ownerId,
                                              const Json::Value& tradePlanId, const Json::Value& entityAccountId,
                                              int volume, const Json::Value& order, const Json::Value& userData)
{
    Json::Value id = NewDetailID();
    Json::Value positionKey = MakePositionKey(account, order);
    // Closes that name no detail take the oldest lots first.
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // Keeps creation times strictly rising, even for two details in one millisecond or after the
    // clock was set back. If the last was 1000 and the clock says 1000 or 990, the new one gets
    // 1001.
    m_lastCreated = std::max(now, m_lastCreated + 1);
    {
        // The detail is made whole where it is kept, from copies taken there (of the broker
        // account's key too): one record is built, and none only to be copied. Its indexes and
        // its id are kept; the message is not.
        const Json::KeptBlocks kept;
        // The values stand in the order of the names in DetailBlank, so both lists have to change
        // together. A volume of 5 gives "VolumeOriginal" 5, while the other four volumes and the
        // cost start at zero.
        Json::Value values[] = { entityAccountId, tradePlanId, id, static_cast<const Json::Value&>(positionKey),
                                 volume, 0, 0, 0, 0, 0.0, userData, static_cast<Json::Int64>(m_lastCreated) };
        PositionDetails[id] = DetailBlank().Make(values);
        PlanDetailIndex[tradePlanId].insert(id);
        DetailPlanIndex[id] = tradePlanId;
    }
    OnDataChangedOf(ownerId);

    Json::Value body[] = { std::move(ownerId), tradePlanId, entityAccountId, id };
    Post(VAccountPositionDetailAddedMsg, DetailAddedBlank().Make(body));
    return id;
}

// Brings numbers in a record from outside to the kinds AddPositionDetailOf stores: a real cost, a
// 64-bit creation time and int volumes. Members that are missing are not added.
void LocalAccount::KeepDetailKinds(Json::Value& detail)
{
    if (!detail.isObject()) return;
    const auto member = [&detail](const wchar_t* name) -> Json::Value* {
        return detail.isMember(name) ? &detail[name] : nullptr;
    };
    // Integers of up to 53 bits are exact in a real.
    constexpr Json::Int64 ExactInReal = Json::Int64(1) << 53;
    // A larger integer stays an integer: 2^53 + 1 would come back from a real as 2^53.
    if (Json::Value* cost = member(L"OpenCost");
        cost && !cost->isDouble() && cost->isInt64() && std::llabs(cost->asInt64()) <= ExactInReal)
        *cost = static_cast<double>(cost->asInt64());
    if (Json::Value* created = member(L"CreatedAt"); created && created->isInt64()) *created = created->asInt64();
    // Whole numbers only, of any kind: a volume with a fraction is kept as it came.
    for (const wchar_t* name : { L"VolumeOriginal", L"VolumeFrozen", L"VolumeFrozenByOrder", L"VolumeCalculated", L"Volume" })
        if (Json::Value* volume = member(name); volume && volume->isInt()) *volume = volume->asInt();
}

// Stores the record whole: members of the old record that the new one lacks are lost. A record
// that is not an object or has no "TradePlanID" is refused with a log line and changes nothing.
bool LocalAccount::SetPosition(const Json::Value& positionDetailId, const Json::Value& record)
{
    if (!record.isObject() || !record.isMember(L"TradePlanID")) {
        WriteVAccountLine(20, L"虚拟账号[" + OwnerAccountID().toFastString() + L"] SetPosition[" +
                                  positionDetailId.toFastString() + L"] NoTradePlan");
        return false;
    }
    if (Json::Value* stored = FindDetail(positionDetailId); !stored) {
        const Json::KeptBlocks kept;
        Json::Value& added = PositionDetails[positionDetailId];
        added = record;
        KeepDetailKinds(added);
    } else {
        // Copied before the record is overwritten, since stored points at that same record and
        // IndexDetail needs the old plan to take the id out of its set.
        const Json::Value oldPlan = MemberOf(*stored, L"TradePlanID");
        const Json::KeptBlocks kept;
        *stored = record;
        KeepDetailKinds(*stored);
        IndexDetail(positionDetailId, oldPlan, record[L"TradePlanID"]);
    }
    OnDataChanged();
    PostDetailChanged(positionDetailId);
    return true;
}

// Changes only the plan of a stored detail. The new plan id is not checked here, and an unknown
// detail returns false without a message.
bool LocalAccount::MovePositionDetail(const Json::Value& positionDetailId, const Json::Value& tradePlanId)
{
    Json::Value* stored = FindDetail(positionDetailId);
    if (!stored) return false;
    // A copy, because the assignment below replaces the member it is read from.
    const Json::Value oldPlan = MemberOf(*stored, L"TradePlanID");
    {
        const Json::KeptBlocks kept;
        (*stored)[L"TradePlanID"] = tradePlanId;
        IndexDetail(positionDetailId, oldPlan, tradePlanId);
    }
    OnDataChanged();
    PostDetailChanged(positionDetailId);
    return true;
}

bool LocalAccount::DeletePositionDetail(const Json::Value& positionDetailId)
{
    const auto found = PositionDetails.find(positionDetailId);
    if (found == PositionDetails.end()) return false;
    PositionDetails.erase(found);
    // The record is already erased, so the plan is found through the index from detail to plan.
    const auto plan = DetailPlanIndex.find(positionDetailId);
    if (plan != DetailPlanIndex.end()) {
        const auto set = PlanDetailIndex.find(plan->second);
        if (set != PlanDetailIndex.end()) {
            set->second.erase(positionDetailId);
            // Deleting drops a plan's emptied set, while moving the last detail away leaves an
            // empty one behind.
            if (set->second.empty()) PlanDetailIndex.erase(set);
        }
        DetailPlanIndex.erase(plan);
    }
    OnDataChanged();
    PostDetailDeleted(positionDetailId);
    return true;
}

// Returns true for any plan that has an index entry, including one whose set was emptied by moves.
// In that case nothing is deleted, but the change is still reported.
bool LocalAccount::DeleteTradePlanDetails(const Json::Value& tradePlanId)
{
    const auto found = PlanDetailIndex.find(tradePlanId);
    if (found == PlanDetailIndex.end()) return false;
    // The ids are moved out first because the next line destroys the set they were in.
    const IdSet ids = std::move(found->second);
    PlanDetailIndex.erase(found);
    for (const Json::Value& id : ids) {
        PositionDetails.erase(id);
        DetailPlanIndex.erase(id);
        PostDetailDeleted(id);
    }
    // Once for the whole plan, after one deleted message for each detail.
    OnDataChanged();
    return true;
}

// Only announces a change; nothing stored is altered and the id is not checked.
void LocalAccount::TouchPositionDetail(const Json::Value& positionDetailId)
{
    OnDataChanged();
    PostDetailChanged(positionDetailId);
}

Json::Value LocalAccount::GetPositionDetail(const Json::Value& positionDetailId) const
{
    const Json::Value* detail = FindDetail(positionDetailId);
    return detail ? *detail : Json::Value();
}

LocalAccount::RecordSet LocalAccount::GetAllPositionDetails() const
{
    RecordSet all;
    // A set of records, not of ids.
    for (const auto& [id, record] : PositionDetails) all.insert(record);
    return all;
}

LocalAccount::RecordSet LocalAccount::GetPlanDetails(const Json::Value& tradePlanId) const
{
    RecordSet records;
    // An indexed id without a stored record would add a null to the result.
    for (const Json::Value& id : GetPlanDetailIDs(tradePlanId)) records.insert(GetPositionDetail(id));
    return records;
}

LocalAccount::IdSet LocalAccount::GetPlanDetailIDs(const Json::Value& tradePlanId) const
{
    const auto found = PlanDetailIndex.find(tradePlanId);
    // Returns a copy, so a caller may delete or move details while walking it. An unknown plan and
    // an emptied one both give an empty set.
    return found == PlanDetailIndex.end() ? IdSet() : found->second;
}

Json::Value LocalAccount::GetDetailTradePlanID(const Json::Value& positionDetailId) const
{
    const auto found = DetailPlanIndex.find(positionDetailId);
    return found == DetailPlanIndex.end() ? Json::Value() : found->second;
}

// Returns the first match in the order of the plan's id set; further details with the same key are
// not reported. Null means that no detail matched.
Json::Value LocalAccount::FindDetailByKey(const Json::Value& tradePlanId, const Json::Value& positionKey) const
{
    const auto found = PlanDetailIndex.find(tradePlanId);
    if (found == PlanDetailIndex.end()) return {};
    for (const Json::Value& id : found->second)
        if (const Json::Value* detail = FindDetail(id); detail ? MemberEquals(*detail, L"PositionKey", positionKey) : positionKey.isNull())
            return id;
    return {};
}

Json::Value LocalAccount::GetRecordPositionKey(const Json::Value& record) { return MemberOf(record, L"PositionKey"); }

Json::Value LocalAccount::MakePositionKey(const Json::Value& entityAccountId, const Json::Value& order)
{
    return MakePositionKey(FindEntityAccountOf(entityAccountId), order);
}

Json::Value LocalAccount::MakePositionKey(const EntityAccountHandle& account, const Json::Value& order)
{
    // Without a broker account there is no key, and a detail made then is stored with a null
    // "PositionKey".
    if (!account) return {};
    static const Json::Value type(L"GetPositionKey");
    Json::Value key = account->GetData(type, order);
    static constexpr std::wstring_view dropped = L"742";
    // Taken out so that two keys which differ only in this member compare equal in
    // FindDetailByKey.
    if (key.isObject()) key.removeMember(dropped.data(), dropped.data() + dropped.size(), nullptr);
    return key;
}

// Gives 1 when the detail's key holds the given direction, -1 when it holds anything else and 0
// when there is no such detail, so 0 must not be read as a mismatch.
int LocalAccount::CompareDirection(const Json::Value& positionDetailId, const Json::Value& direction) const
{
    const Json::Value* detail = FindDetail(positionDetailId);
    if (!detail) return 0;
    return MemberOf(GetRecordPositionKey(*detail), L"112") == direction ? 1 : -1;
}

// ---- trade plans

void LocalAccount::SetTradePlan(const Json::Value& tradePlanId, const Json::Value& plan)
{
    {
        const Json::KeptBlocks kept;
        // A plan that is not an object is replaced by an empty one, so the stored record then
        // holds nothing but its id.
        Json::Value record = plan.isObject() ? plan : Json::Value(Json::objectValue);
        // Set after the copy, so the id passed in wins over one inside the plan and the record
        // agrees with its key.
        record[L"TradePlanID"] = tradePlanId;
        TradePlans[tradePlanId] = std::move(record);
    }
    OnDataChanged();
    Json::Value body(Json::objectValue);
    body[L"AccountID"] = OwnerAccountID();
    body[L"TradePlanID"] = tradePlanId;
    Post(VAccountTradePlanChangedMsg, std::move(body));
}

Json::Value LocalAccount::GetTradePlan(const Json::Value& tradePlanId) const
{
    const auto found = TradePlans.find(tradePlanId);
    return found == TradePlans.end() ? Json::Value() : found->second;
}

LocalAccount::RecordSet LocalAccount::GetTradePlans() const
{
    RecordSet all;
    for (const auto& [id, record] : TradePlans) all.insert(record);
    return all;
}

}  // namespace Veko::Account
