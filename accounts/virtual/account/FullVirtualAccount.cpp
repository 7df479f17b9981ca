/*
 * Routes a virtual account's orders to its broker accounts and books what comes back in the local
 * store. A sent order is filed as a pre-order under its request number; the insert answer, or a
 * push that carries the number, turns it into an order under the broker's order id, and order and
 * trade pushes then update it. What comes too early waits in m_early (answers) or m_parked
 * (pushes). A lost link puts the waiting pre-orders in doubt until a later order book settles
 * them. The recursive data lock guards the store and these side tables, and many helpers rely on
 * the caller holding it.
 */
#include "virtual/account/FullVirtualAccount.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <utility>
#include <vector>

#include "common/AccountMessages.h"
#include "common/KeptMember.h"
#include "common/TradePlanID.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"
#include "virtual/account/VirtualAccountMessages.h"
#include "virtual/localdata/LocalDataServices.h"
#include "virtual/localdata/StepFields.h"

namespace Veko::Account {

namespace {

inline constexpr int FullVAInsertFunction = 6021;
inline constexpr int FullVACancelFunction = 6022;
inline constexpr int FullVAOrderPush = 56005;
inline constexpr int FullVATradePush = 56006;
inline constexpr int FullVAOrderQuery = 6019;
inline constexpr int FullVATradeQuery = 6013;
inline constexpr int FullVAPositionQuery = 6014;
inline constexpr int FullVALinkError = 57003;
// A pre-order whose answer a lost link may have taken with it.
inline constexpr const wchar_t* FullVAInDoubt = L"InDoubt";
// What the smart-order executors wait on: an order's state changed, it ended without a full
// fill, and a request the broker refused.
inline constexpr std::uint32_t FullVAOrderChangedMsg = 58007130;
inline constexpr std::uint32_t FullVAOrderCanceledMsg = 58007135;
inline constexpr std::uint32_t FullVARequestFailedMsg = 58007136;

bool FullVAHas(const Json::Value& object, const wchar_t* key) { return object.isObject() && object.isMember(key); }

// Gives a pointer into the object instead of a copy, so it is good only while that object stands
// unchanged. Null means a missing key or a value that is no object.
const Json::Value* FullVAFind(const Json::Value& object, const wchar_t* key)
{
    return object.isObject() ? object.find(key, key + std::wcslen(key)) : nullptr;
}

// The integer of a member held as text; `fallback` for any other kind.
int FullVATextInt(const Json::Value& record, const wchar_t* field, int fallback)
{
    const Json::Value* value = FullVAFind(record, field);
    // A member held as a JSON integer gives the fallback too. Callers pick the fallback for its
    // meaning: 0 for field "1" lets a missing code count as success, and -1 for field "5" stands
    // for no request number.
    if (!value || !value->isString()) return fallback;
    return StepInt(record, field);
}

bool FullVABoolOption(const Json::Value& options, const wchar_t* key, bool fallback)
{
    const Json::Value value = MemberOf(options, key);
    // A value of another kind counts as absent: "EnablePersistent" given as the integer 0 still
    // yields the default true.
    return value.isBool() ? value.asBool() : fallback;
}

int FullVAIntOption(const Json::Value& options, const wchar_t* key, int fallback)
{
    const Json::Value value = MemberOf(options, key);
    return value.isInt() ? value.asInt() : fallback;
}

Json::Value FullVAWithoutDirection(Json::Value key)
{
    // The key was taken by value, so the caller's stays whole. Without "112" a buy and a sell of
    // the same net position compare as equal.
    if (key.isObject()) key.removeMember(L"112");
    return key;
}

bool FullVANetFlag(const Json::Value& entityAccountId, const Json::Value& rawOrder)
{
    const auto account = FindEntityAccountOf(entityAccountId);
    if (!account) return false;
    Json::Value parameters(Json::objectValue);
    parameters[L"Contract"] = rawOrder;
    const Json::Value answer = account->GetData(Json::Value(L"NetPositionFlag"), parameters);
    // No account, or an answer other than the boolean true, means not net, and the order is then
    // handled by its open or close flag.
    return answer.isBool() && answer.asBool();
}

// Codes outside these five pass through unchanged, so the stored "OrderStatus" is either one of
// the two words or the broker's own code.
std::wstring FullVAStatusText(const std::wstring& text)
{
    if (text == L"3") return L"AllTraded";
    if (text == L"4" || text == L"5" || text == L"E" || text == L"e") return L"Canceled";
    return text;
}

}  // namespace

FullVirtualAccount::FullVirtualAccount()
{
    std::lock_guard guard(DataLock());
    Store().SetPersistent(true);
}

FullVirtualAccount::~FullVirtualAccount() = default;

// Only stops listening. The store and the waiting pushes and answers stay as they are, which lets
// Refresh use Close and Open(false) as a pause.
void FullVirtualAccount::Close() { RemoveMsg(EAccountRawAnswerMsg); }

void FullVirtualAccount::Open(bool load)
{
    if (load) {
        std::lock_guard guard(DataLock());
        LoadData(Json::Value());
        // Waiting pushes and early answers belong to request numbers of the session that ended, so
        // they are emptied in the same locked step that retires the loaded orders.
        Store().RetireOrders();
        m_parked.clear();
        m_early.clear();
    }
    // Listening starts after the load, so no raw answer is booked before the stored data and the
    // emptied tables are in place.
    AddMsg(EAccountRawAnswerMsg);
}

void FullVirtualAccount::SetOptions(const Json::Value& options)
{
    {
        std::lock_guard guard(DataLock());
        // Each call decides anew: options without "EnablePersistent" turn persistence on, even if
        // an earlier record had turned it off.
        Store().SetPersistent(FullVABoolOption(options, L"EnablePersistent", true));
    }
    BaseVirtualAccount::SetOptions(options);
}

void FullVirtualAccount::SaveData(const Json::Value&)
{
    std::lock_guard guard(DataLock());
    Store().Save();
}

void FullVirtualAccount::LoadData(const Json::Value&)
{
    std::lock_guard guard(DataLock());
    Store().Load();
}

// ---- queries

FullVirtualAccount::RecordSet FullVirtualAccount::GetOrders(const Json::Value& filter)
{
    RecordSet orders;
    {
        std::lock_guard guard(DataLock());
        // A filter that names both ids is answered by the position detail alone; its plan id is
        // then not looked at.
        if (FullVAHas(filter, L"PositionDetailID"))
            orders = Store().GetOrdersByPositionDetail(filter[L"PositionDetailID"]);
        else if (FullVAHas(filter, L"TradePlanID"))
            orders = Store().GetOrdersByTradePlan(filter[L"TradePlanID"]);
        else
            orders = Store().GetAllOrders();
    }
    // These two keys narrow the copy taken above, so the data lock is no longer needed. A filter
    // that names both keeps the orders that match both.
    for (const wchar_t* key : { L"ForeignKey", L"EntityAccountID" }) {
        if (!FullVAHas(filter, key)) continue;
        const Json::Value wanted = filter[key];
        for (auto order = orders.begin(); order != orders.end();)
            order = MemberOf(*order, key) == wanted ? std::next(order) : orders.erase(order);
    }
    return orders;
}

FullVirtualAccount::RecordSet FullVirtualAccount::GetPositionDetails(const Json::Value& filter)
{
    RecordSet details;
    {
        std::lock_guard guard(DataLock());
        details = FullVAHas(filter, L"TradePlanID") ? Store().GetPlanDetails(filter[L"TradePlanID"])
                                                    : Store().GetAllPositionDetails();
    }
    if (!FullVAHas(filter, L"EntityAccountID")) return details;
    const Json::Value wanted = filter[L"EntityAccountID"];
    for (auto detail = details.begin(); detail != details.end();)
        detail = MemberOf(*detail, L"EntityAccountID") == wanted ? std::next(detail) : details.erase(detail);
    return details;
}

Json::Value FullVirtualAccount::GetData(const Json::Value& type, const Json::Value& parameter)
{
    if (type == Json::Value(L"Fund")) return GetFund(parameter);
    if (type == Json::Value(L"TradeDetail")) return GetTradeDetails(parameter);
    return {};
}

Json::Value FullVirtualAccount::GetPositionDetail(const Json::Value& positionDetailId, const Json::Value& filter)
{
    Json::Value detail;
    {
        std::lock_guard guard(DataLock());
        detail = Store().GetPositionDetail(positionDetailId);
    }
    // A detail of another broker account than the one asked for is answered as null, the same as
    // no detail.
    if (FullVAHas(filter, L"EntityAccountID") && MemberOf(detail, L"EntityAccountID") != filter[L"EntityAccountID"])
        return {};
    return detail;
}

Json::Value FullVirtualAccount::GetOrder(const Json::Value& entityAccountId, const Json::Value& orderId,
                                         const Json::Value&)
{
    std::lock_guard guard(DataLock());
    return Store().GetOrder(entityAccountId, orderId);
}

Json::Value FullVirtualAccount::GetTradePlanID(const Json::Value& query)
{
    std::lock_guard guard(DataLock());
    return Store().GetTradePlanIDOf(query);
}

Json::Value FullVirtualAccount::GetTradePlans(const Json::Value&)
{
    RecordSet plans;
    {
        std::lock_guard guard(DataLock());
        plans = Store().GetTradePlans();
    }
    // With no plans the answer is null and not an empty array, so a caller has to test for it
    // before treating the result as a list.
    if (plans.empty()) return {};
    Json::Value list(Json::arrayValue);
    for (const Json::Value& plan : plans) list.append(plan);
    return list;
}

Json::Value FullVirtualAccount::GetTradePlan(const Json::Value& tradePlanId, const Json::Value&)
{
    std::lock_guard guard(DataLock());
    return Store().GetTradePlan(tradePlanId);
}

// ---- trade plans and details

void FullVirtualAccount::WriteLine(const wchar_t* middle, const Json::Value& objectId)
{
    WriteLineOf(GetAccountID(), middle, objectId);
}

// The middle text closes the account's bracket and opens the next one. Account A, the middle used
// by SetTradePlan and plan P give 虚拟账号[A] 设置交易计划[P].
void FullVirtualAccount::WriteLineOf(const Json::Value& accountId, const wchar_t* middle, const Json::Value& objectId)
{
    Interface::LogLineParts parts;
    parts.Add(L"虚拟账号[").Add(accountId).Add(middle).Add(objectId).Add(L"]");
    WriteVAccountLineParts(40, std::move(parts));
}

void FullVirtualAccount::SetTradePlan(const Json::Value& tradePlanId, const Json::Value& plan)
{
    {
        std::lock_guard guard(DataLock());
        Store().SetTradePlan(tradePlanId, plan);
    }
    WriteLine(L"] 设置交易计划[", tradePlanId);
}

void FullVirtualAccount::DeleteTradePlan(const Json::Value& tradePlanId, const Json::Value& options)
{
    // One hold covers both removals, so no other thread finds the plan gone while the details that
    // were to go with it are still there. Without "DeletePositionDetail" set to true the details
    // stay in the store.
    std::lock_guard guard(DataLock());
    Store().TradePlans.erase(tradePlanId);
    WriteLine(L"] 删除交易计划[", tradePlanId);
    if (FullVABoolOption(options, L"DeletePositionDetail", false)) Store().DeleteTradePlanDetails(tradePlanId);
}

Json::Value& FullVirtualAccount::LockTradePlan(const Json::Value& tradePlanId, const Json::Value& unused)
{
    // Written before the base takes the data lock, as UnlockTradePlan writes its line after the
    // base call, so this pair's logging does not lengthen the hold. The reference returned points
    // into guarded data and must not be used after the matching unlock.
    WriteLine(L"] 锁定交易计划[", tradePlanId);
    return BaseVirtualAccount::LockTradePlan(tradePlanId, unused);
}

void FullVirtualAccount::UnlockTradePlan(const Json::Value& tradePlanId, const Json::Value& unused)
{
    BaseVirtualAccount::UnlockTradePlan(tradePlanId, unused);
    WriteLine(L"] 解锁交易计划[", tradePlanId);
}

Json::Value& FullVirtualAccount::LockPositionDetail(const Json::Value& positionDetailId, const Json::Value& unused)
{
    return BaseVirtualAccount::LockPositionDetail(positionDetailId, unused);
}

void FullVirtualAccount::UnlockPositionDetail(const Json::Value& positionDetailId, const Json::Value& unused)
{
    BaseVirtualAccount::UnlockPositionDetail(positionDetailId, unused);
}

Json::Value FullVirtualAccount::AddPositionDetail(const Json::Value& detail, const Json::Value& options)
{
    // One look-up of the broker account serves the attachment check and the position key.
    return AddPositionDetailFor(FindEntityAccountOf(MemberIn(detail, L"EntityAccountID")), detail, options);
}

Json::Value FullVirtualAccount::AddPositionDetailFor(const Utility::Handle<Interface::EntityAccountI>& account,
                                                     const Json::Value& detail, const Json::Value& options)
{
    const Json::Value& entityAccountId = MemberIn(detail, L"EntityAccountID");
    // The attachment check is on unless "EAccountFilter" is the boolean false. A refused detail is
    // answered with null and leaves neither a record nor a log line.
    if (FullVABoolOption(options, L"EAccountFilter", true) && !IsEntityAccountAttached(account)) return {};
    const Json::Value& volume = MemberIn(detail, L"VolumeOriginal");
    // The detail's two messages and its line name the account: its id is asked for once.
    const Json::Value accountId = GetAccountID();
    Json::Value created;
    {
        std::lock_guard guard(DataLock());
        // "VolumeOriginal" counts only as a JSON integer; any other kind creates the detail with 0
        // lots. This differs from a raw order, whose volume in field "130" is read from text.
        created = Store().AddPositionDetail(account, accountId, MemberIn(detail, L"TradePlanID"), entityAccountId,
                                            volume.isInt() ? volume.asInt() : 0, MemberIn(detail, L"PositionKey"),
                                            MemberIn(detail, L"UserData"));
    }
    WriteLineOf(accountId, L"] 添加持仓明细[", created);
    return created;
}

Json::Value FullVirtualAccount::DeletePositionDetail(const Json::Value& query)
{
    const Json::Value positionDetailId = MemberOf(query, L"PositionDetailID");
    if (positionDetailId.isNull()) return Json::Value(false);
    // Written before the deletion is tried, so the line records the request; the outcome is the
    // store's answer returned below.
    WriteLine(L"] 删除持仓明细[", positionDetailId);
    std::lock_guard guard(DataLock());
    return Json::Value(Store().DeletePositionDetail(positionDetailId));
}

Json::Value FullVirtualAccount::ModifyPositionDetail(const Json::Value& detail, const Json::Value& options)
{
    const Json::Value positionDetailId = MemberOf(detail, L"PositionDetailID");
    if (positionDetailId.isNull()) return Json::Value(false);
    // The broker account is read from the record passed in and not from the stored detail, so with
    // the filter on a partial record has to carry "EntityAccountID" as well.
    if (FullVABoolOption(options, L"EAccountFilter", true) &&
        !IsEntityAccountAttached(MemberOf(detail, L"EntityAccountID")))
        return Json::Value(false);
    WriteLine(L"] 修改持仓明细[", positionDetailId);
    std::lock_guard guard(DataLock());
    return Json::Value(Store().SetPosition(positionDetailId, detail));
}

bool FullVirtualAccount::MovePositionDetail(const Json::Value& positionDetailId, const Json::Value& tradePlanId,
                                            const Json::Value&)
{
    std::lock_guard guard(DataLock());
    return Store().MovePositionDetail(positionDetailId, tradePlanId);
}

void FullVirtualAccount::Refresh(const Json::Value&)
{
    {
        std::lock_guard guard(DataLock());
        // The order matters: listening stops, the orders are retired and the waiting tables
        // emptied, and only then is the store saved, so the saved state is the retired one.
        // Open(false) resumes listening without loading again. The lock is held throughout, so a
        // handler on another thread cannot book into a half-refreshed store.
        Close();
        Store().RetireOrders();
        m_parked.clear();
        m_early.clear();
        Store().Save();
        Open(false);
    }
    // The message is built and posted after the lock is released, so a receiver that calls back
    // does not meet this thread's hold.
    Json::Value body(Json::objectValue);
    body[L"AccountID"] = GetAccountID();
    body[L"Comment"] = L"";
    PostJsonMsgMove(VAccountRefreshedMsg, std::move(body), this);
}

// ---- order routing

Json::Value FullVirtualAccount::Invoke(const std::wstring& function, const Json::Value& parameters,
                                       const Json::Value& extra)
{
    // Every smart order's filing, right after its send: before the copies the others read.
    if (function == L"BeginFollowOrder") return BeginFollowOrder(parameters);
    const Json::Value entityAccountId = MemberOf(parameters, L"EntityAccountID");
    const Json::Value rawOrder = MemberOf(parameters, L"RawOrder");
    const Json::Value positionDetailId = MemberOf(parameters, L"PositionDetailID");
    if (function == L"CreatePositionDetail") {
        std::lock_guard guard(DataLock());
        return Store().AddPositionDetail(MemberOf(parameters, L"TradePlanID"), entityAccountId,
                                         FullVATextInt(rawOrder, L"130", 0), rawOrder, rawOrder);
    }
    if (function == L"InsertOrder") return InsertOrder(parameters);
    if (function == L"PreEstablishPosition") {
        // The position must be named by its detail id; without one nothing is marked and the
        // caller gets false.
        if (positionDetailId.isNull()) return Json::Value(false);
        std::lock_guard guard(DataLock());
        Store().PreEstablish(positionDetailId, MemberOf(parameters, L"ForeignKey"));
        return Json::Value(true);
    }
    if (function == L"AskValidPosition") {
        std::lock_guard guard(DataLock());
        return Json::Value(
            Store().GetValidVolume(positionDetailId, FullVABoolOption(parameters, L"IgnoreFrozen", false)));
    }
    if (function == L"FreezePosition") {
        std::lock_guard guard(DataLock());
        // A "Volume" that is missing or no integer asks for 0 lots, here and in the unfreeze
        // below. Both work on the same "VolumeFrozen" counter of the detail, so a caller has to
        // release as many lots as it froze.
        return Json::Value(
            Store().FreezeVolume(positionDetailId, L"VolumeFrozen", FullVAIntOption(parameters, L"Volume", 0)));
    }
    if (function == L"UnfreezePosition") {
        std::lock_guard guard(DataLock());
        return Json::Value(
            Store().UnfreezeVolume(positionDetailId, L"VolumeFrozen", FullVAIntOption(parameters, L"Volume", 0)));
    }
    if (function == L"InitEAccountData") {
        // Here the parameters are the broker account's id itself and not a record with an
        // "EntityAccountID" member.
        if (!IsEntityAccountAttached(parameters)) return Json::Value(false);
        std::lock_guard guard(DataLock());
        Store().ClearPreOrders(parameters);
        // Parked pushes wait for pre-orders, which were just cleared. An early answer has to go as
        // well, or a later BeginFollowOrder with the same request number would claim it.
        DropParked(parameters);
        m_early.erase(parameters);
        return Json::Value(true);
    }
    if (function == L"GetPositionDetailByKey") {
        std::lock_guard guard(DataLock());
        return Store().FindDetailByKey(MemberOf(parameters, L"TradePlanID"), MemberOf(parameters, L"PositionKey"));
    }
    return BaseVirtualAccount::Invoke(function, parameters, extra);
}

Json::Value FullVirtualAccount::InsertOrder(const Json::Value& parameters)
{
    const Json::Value entityAccountId = MemberOf(parameters, L"EntityAccountID");
    const Json::Value rawOrder = MemberOf(parameters, L"RawOrder");
    Json::Value tradePlanId = MemberOf(parameters, L"TradePlanID");
    Json::Value positionDetailId = MemberOf(parameters, L"PositionDetailID");
    const bool merge = FullVABoolOption(parameters, L"MergePositionDetail", true);
    // Plan and detail are settled before the send because the pre-order filed below must name
    // them. This may create both; a detail that does not fit the order stops the call before
    // anything is sent.
    if (!ResolveOrderPosition(entityAccountId, rawOrder, tradePlanId, positionDetailId, merge)) return {};
    const auto account = FindEntityAccountOf(entityAccountId);
    if (!account) return {};

    Json::Value request(Json::arrayValue);
    // The request has the layout of the broker's answers: a head at index 0, empty here, and the
    // record at index 1.
    request.append(Json::Value());
    request.append(rawOrder);
    // Held across the request: an answer or push that overtakes it waits for the pre-order.
    std::lock_guard guard(DataLock());
    Json::Value answer = account->Request(Json::Value(FullVAInsertFunction), request, Json::Value());
    // Request returns an object at once, with the request number in "5" and the code in "1". The
    // broker's own answer comes later through OnVekoNotify and is matched to the pre-order by that
    // number.
    const Json::Value requestNo = MemberOf(answer, L"5");
    // A send that failed carries a request number all the same: no answer will ever close it.
    if (answer.isObject() && requestNo.isString() && FullVATextInt(answer, L"1", 0) >= 0)
        Store().AddPreOrder(entityAccountId, Json::Value(FullVATextInt(answer, L"5", -1)), rawOrder, tradePlanId,
                            positionDetailId, MemberOf(parameters, L"ForeignKey"));
    return answer;
}

// The sender sent the order before this call, so its answer and pushes may have come already:
// a kept answer is applied now, and what the pushes booked is read back from the broker
// account's own books.
Json::Value FullVirtualAccount::BeginFollowOrder(const Json::Value& parameters)
{
    // Read in place, the caller's record standing unchanged: the pre-order makes its own copies.
    const Json::Value& entityAccountId = MemberIn(parameters, L"EntityAccountID");
    const Json::Value& requestNo = MemberIn(parameters, L"RequestNo");
    if (requestNo.isNull()) return Json::Value(false);
    std::lock_guard guard(DataLock());
    // Filed before the kept answer is claimed, since both accepting and rejecting work on a
    // pre-order that exists under this number.
    Store().AddPreOrder(entityAccountId, requestNo, MemberIn(parameters, L"RawOrder"),
                        MemberIn(parameters, L"TradePlanID"), MemberIn(parameters, L"PositionDetailID"),
                        MemberIn(parameters, L"ForeignKey"));
    EarlyAnswer early;
    // With no kept answer the pre-order simply waits for HandleInsertAnswer or for a push that
    // carries its number. A request number that is no integer is filed too, but no kept answer can
    // be matched to it.
    if (!requestNo.isInt() || !ClaimEarlyAnswer(entityAccountId, requestNo.asInt(), early)) return Json::Value(true);
    if (early.code < 0) {
        Store().RejectPreOrder(entityAccountId, requestNo);
        DropParkedWithoutPreOrders(entityAccountId);
        PostRequestFailed(entityAccountId, requestNo.asInt());
    } else if (AcceptAndReplay(entityAccountId, requestNo.asInt(), early.orderId)) {
        // Pushes that came while no pre-order was waiting were dropped and not parked, so
        // accepting the order is not enough: its state and trades are read back as well.
        CatchUpFromBroker(entityAccountId, early.orderId);
    }
    // This pre-order may have been the last unsettled one that a kept order book was waiting for.
    ResolveKeptDoubts(entityAccountId);
    return Json::Value(true);
}

// Settles the plan and the position detail an order belongs to, through the two ids passed by
// reference. False comes back only when the stored detail named by the caller does not fit the
// order. True may still leave the detail id null, as for a close outside any plan.
bool FullVirtualAccount::ResolveOrderPosition(const Json::Value& entityAccountId, const Json::Value& rawOrder,
                                              Json::Value& tradePlanId, Json::Value& positionDetailId, bool merge)
{
    // Asked before this method takes the data lock. The answer chooses between two rule sets: a
    // net order finds its detail whatever its side, the others go by their open or close flag.
    const bool net = FullVANetFlag(entityAccountId, rawOrder);
    std::lock_guard guard(DataLock());
    LocalAccount& data = Store();
    // A detail given without a plan brings its own plan along, so the order is not taken for one
    // outside any plan.
    if (tradePlanId.isNull() && !positionDetailId.isNull()) tradePlanId = data.GetDetailTradePlanID(positionDetailId);
    const int volume = FullVATextInt(rawOrder, L"130", 0);
    const Json::Value given = data.GetPositionDetail(positionDetailId);
    const bool hasDetail = !positionDetailId.isNull() && data.PositionDetails.count(positionDetailId) != 0;
    const auto warn = [&](const wchar_t* middle) {
        WriteVAccountLine(30, L"虚拟账号[" + GetAccountID().toFastString() + L"] 计划[" + tradePlanId.toFastString() +
                                  middle + positionDetailId.toFastString() + L"]但持仓参数不匹配");
    };

    if (net) {
        // A net order without a plan starts a plan and a detail of its own, whatever its offset
        // says.
        if (tradePlanId.isNull()) {
            tradePlanId = NewTradePlanID();
            positionDetailId = data.AddPositionDetail(tradePlanId, entityAccountId, volume, rawOrder, rawOrder);
            return true;
        }
        if (hasDetail) {
            // The side is left out of the comparison, because a buy and a sell both move the same
            // net position. The other parts of the key still have to agree.
            if (FullVAWithoutDirection(LocalAccount::MakePositionKey(entityAccountId, rawOrder)) !=
                FullVAWithoutDirection(MemberOf(given, L"PositionKey"))) {
                warn(L"]净仓交易，指定持仓明细[");
                return false;
            }
            return true;
        }
        positionDetailId = Json::Value();
        // The offset is changed in a copy that serves the position keys; the order as sent is
        // still what goes into the new detail's last argument.
        Json::Value order = rawOrder;
        if (!order.isObject()) order = Json::Value(Json::objectValue);
        // The detail is sought under offset "1" first, then under "0" if merging is allowed, and a
        // new one is made under "0" if nothing was found. With merging off an existing "0" detail
        // is passed over, so the order gets a new one.
        order[L"117"] = L"1";
        positionDetailId = data.FindDetailByKey(tradePlanId, LocalAccount::MakePositionKey(entityAccountId, order));
        if (positionDetailId.isNull() && merge) {
            order[L"117"] = L"0";
            positionDetailId = data.FindDetailByKey(tradePlanId, LocalAccount::MakePositionKey(entityAccountId, order));
        }
        if (positionDetailId.isNull()) {
            order[L"117"] = L"0";
            positionDetailId = data.AddPositionDetail(tradePlanId, entityAccountId, volume, order, rawOrder);
        }
        return true;
    }

    const Json::Value flag = MemberOf(rawOrder, L"117");
    // "0" opens, "1" and "2" close. An order with another flag passes through without a detail
    // being sought or created, and keeps one only if the caller named a stored detail that fits.
    const bool opening = flag == Json::Value(L"0");
    const bool closing = flag == Json::Value(L"1") || flag == Json::Value(L"2");
    if (tradePlanId.isNull()) {
        // Outside any plan only an opening order gets a new plan and detail. A close leaves the
        // plan id null and is sent as it is.
        if (opening) {
            tradePlanId = NewTradePlanID();
            positionDetailId = data.AddPositionDetail(tradePlanId, entityAccountId, volume, rawOrder, rawOrder);
        }
        return true;
    }
    if (hasDetail) {
        // Unlike the net case the whole key has to agree, the side included.
        if (MemberOf(given, L"PositionKey") != LocalAccount::MakePositionKey(entityAccountId, rawOrder)) {
            warn(L"]开平仓，指定持仓明细[");
            return false;
        }
        return true;
    }
    // An id that names no stored detail is given up, and the detail is sought by the order's own
    // key instead.
    positionDetailId = Json::Value();
    if (opening) {
        if (merge)
            positionDetailId =
                data.FindDetailByKey(tradePlanId, LocalAccount::MakePositionKey(entityAccountId, rawOrder));
        if (positionDetailId.isNull())
            positionDetailId = data.AddPositionDetail(tradePlanId, entityAccountId, volume, rawOrder, rawOrder);
    } else if (closing) {
        // A close never creates a detail: if none fits, a warning is written and the order still
        // goes out, with a null detail id.
        positionDetailId = data.FindDetailByKey(tradePlanId, LocalAccount::MakePositionKey(entityAccountId, rawOrder));
        if (positionDetailId.isNull())
            WriteVAccountLine(30, L"虚拟账号[" + GetAccountID().toFastString() + L"] 计划[" +
                                      tradePlanId.toFastString() + L"]平仓，不存在对应持仓，按非计划平仓处理");
    }
    return true;
}

// ---- broker answers and pushes

void FullVirtualAccount::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    if (msgId == EAccountRawAnswerMsg) HandleRawAnswer(payload);
}

void FullVirtualAccount::AttachEntityAccount(Utility::Handle<Interface::EntityAccountI> account)
{
    BaseVirtualAccount::AttachEntityAccount(account);
    if (!account) return;
    const Json::Value id = account->GetAccountID();
    std::lock_guard guard(DataLock());
    // Without the mark HandleBookAnswer compares the next order book of this account with the
    // stored orders again, as it does after a lost link.
    m_checkedBooks.erase(id);
}

void FullVirtualAccount::AttachEntityAccount(const Json::Value& id)
{
    BaseVirtualAccount::AttachEntityAccount(id);
    std::lock_guard guard(DataLock());
    m_checkedBooks.erase(id);
}

void FullVirtualAccount::HandleRawAnswer(const Json::Value& body)
{
    // Read in place: an answer may hold a whole book.
    const Json::Value* account = FullVAFind(body, L"AccountID");
    // Answers of broker accounts that are not bound here end at this point, before any lock is
    // taken on the data.
    if (!account || !IsEntityAccountAttached(*account)) return;
    const Json::Value& entityAccountId = *account;
    const Json::Value* content = FullVAFind(body, L"RawContent");
    if (!content || !content->isArray() || content->size() == 0) return;
    const Json::Value& answer = *content;
    const Json::Value& head = answer[0u];
    // An answer may be a head alone. The record then refers to the head so that the reference is
    // valid, and the push cases test the size before they use it.
    const Json::Value& record = answer.size() > 1 ? answer[1u] : head;
    const int function = FullVATextInt(head, L"3", -1);
    switch (function) {
    case FullVAInsertFunction: HandleInsertAnswer(entityAccountId, answer); break;
    case FullVACancelFunction:
        HandleCancelAnswer(entityAccountId, answer, FullVAFind(body, L"CancelOrderID") ? *FullVAFind(body, L"CancelOrderID") : Json::Value());
        break;
    case FullVAOrderPush:
    case FullVATradePush:
        if (answer.size() > 1) HandlePush(entityAccountId, head, record, function);
        break;
    case FullVAOrderQuery: HandleBookAnswer(entityAccountId, answer, FullVAOrderPush); break;
    case FullVATradeQuery: HandleBookAnswer(entityAccountId, answer, FullVATradePush); break;
    case FullVALinkError:
        {
            std::lock_guard guard(DataLock());
            // The broker's book may have gone back while the link was down, so the next order book
            // has to be checked again before its records are merged.
            m_checkedBooks.erase(entityAccountId);
        }
        MarkPreOrdersInDoubt(entityAccountId);
        break;
    case FullVAPositionQuery:
        // A failed position query says nothing about what the broker holds, so it starts no
        // reconciliation.
        if (FullVATextInt(head, L"1", 0) >= 0) {
            std::lock_guard guard(DataLock());
            Store().ReconcileWithBroker(entityAccountId);
        }
        break;
    default: break;
    }
}

void FullVirtualAccount::HandleInsertAnswer(const Json::Value& entityAccountId, const Json::Value& answer)
{
    const Json::Value& head = answer[0u];
    const int code = FullVATextInt(head, L"1", 0);
    const int requestNo = FullVATextInt(head, L"5", -1);
    if (code < 0) {
        {
            std::lock_guard guard(DataLock());
            // Without a pre-order the refusal has overtaken BeginFollowOrder, and it is kept for
            // that call to claim. It may also be for an order this account never sent, in which
            // case nobody claims it.
            if (Store().PreOrders.Has(entityAccountId, Json::Value(requestNo))) {
                Store().RejectPreOrder(entityAccountId, Json::Value(requestNo));
                DropParkedWithoutPreOrders(entityAccountId);
                ResolveKeptDoubts(entityAccountId);
            } else {
                RememberEarlyAnswer(entityAccountId, requestNo, code, Json::Value());
            }
        }
        // Posted after the lock is released, whether or not the pre-order was known. For a refusal
        // that was kept, BeginFollowOrder posts again when it claims it, so a receiver can get the
        // same request number twice.
        PostRequestFailed(entityAccountId, requestNo, StepText(head, L"2"));
        return;
    }
    if (answer.size() < 2) return;
    const Json::Value orderId = MemberOf(answer[1u], L"65");
    std::lock_guard guard(DataLock());
    // Accepting fails when no pre-order stands under the number, and the order id is then kept for
    // a follower. Both steps run under one hold, so BeginFollowOrder cannot file the pre-order in
    // between and miss the answer.
    if (!AcceptAndReplay(entityAccountId, requestNo, orderId)) RememberEarlyAnswer(entityAccountId, requestNo, code, orderId);
    ResolveKeptDoubts(entityAccountId);
}

void FullVirtualAccount::PostRequestFailed(const Json::Value& entityAccountId, int requestNo, const std::wstring& text)
{
    Json::Value body(Json::objectValue);
    body[L"AccountID"] = GetAccountID();
    body[L"EntityAccountID"] = entityAccountId;
    body[L"RequestNo"] = requestNo;
    // The broker's reason, for the panel that shows the refusal.
    if (!text.empty()) body[L"ErrorMsg"] = text;
    PostJsonMsgMove(FullVARequestFailedMsg, std::move(body));
}

void FullVirtualAccount::HandleCancelAnswer(const Json::Value& entityAccountId, const Json::Value& answer,
                                            const Json::Value& orderId)
{
    // A successful cancel is followed by its order push, which is what wakes the executor.
    const Json::Value& head = answer[0u];
    // The sign of the code decides: zero and above is a success, and so is a missing code.
    if (FullVATextInt(head, L"1", 0) >= 0) return;
    PostRequestFailed(entityAccountId, FullVATextInt(head, L"5", -1), StepText(head, L"2"));
    // A working order the broker no longer holds (its book went back) can only end here: no
    // push of it will ever come. Whether the broker holds it is its book's word, asked now.
    {
        std::lock_guard guard(DataLock());
        // The pointer leads into the store and is used only while the lock is held. An order that
        // is unknown or already ended needs no further check against the book.
        const Json::Value* order = orderId.isString() ? Store().Orders.Find(entityAccountId, orderId) : nullptr;
        if (!order || !order->isObject() || JsonGetBool(*order, L"OrderEnded", false)) return;
        // The id waits here for the next successful order book, which EndOrdersTheBookLacks
        // compares it with.
        m_refusedCancels[entityAccountId].insert(orderId);
    }
    // Asked with the lock released again. The book comes back as a raw answer of its own and goes
    // through HandleBookAnswer.
    if (const auto account = FindEntityAccountOf(entityAccountId))
        account->RefreshData(Json::Value(L"Order"), Json::Value(), Json::Value());
}

void FullVirtualAccount::EndOrdersTheBookLacks(const Json::Value& entityAccountId, const Json::Value& answer)
{
    const auto refused = m_refusedCancels.find(entityAccountId);
    if (refused == m_refusedCancels.end()) return;
    std::set<Json::Value> listed;
    for (Json::ArrayIndex i = 1; i < answer.size(); ++i) listed.insert(MemberOf(answer[i], L"65"));
    // The set is taken out before the loop, so one book decides each refused cancel. Example:
    // cancels of "7" and "9" were refused and the book lists "7"; "7" stays as it is, while "9" is
    // ended in the store and announced.
    const std::set<Json::Value> orders = std::move(refused->second);
    m_refusedCancels.erase(refused);
    for (const Json::Value& orderId : orders) {
        if (listed.count(orderId) || !Store().EndLostOrder(entityAccountId, orderId)) continue;
        Json::Value body(Json::objectValue);
        body[L"AccountID"] = GetAccountID();
        body[L"EntityAccountID"] = entityAccountId;
        body[L"OrderID"] = orderId;
        body[L"CancelReason"] = L"e";
        // The first post gets a copy because the second moves the body away.
        PostJsonMsgMove(FullVAOrderCanceledMsg, Json::Value(body));
        PostJsonMsgMove(FullVAOrderChangedMsg, std::move(body));
    }
}

void FullVirtualAccount::HandlePush(const Json::Value& entityAccountId, const Json::Value& head,
                                    const Json::Value& record, int function)
{
    const Json::Value orderId = MemberOf(record, L"65");
    std::lock_guard guard(DataLock());
    // Runs before the gone-book test because it may file the order itself. The kept doubts are
    // looked at even if the push is not taken, since a pre-order may have been settled on the way.
    const bool take = TakeOrPark(entityAccountId, head, function, orderId, record);
    ResolveKeptDoubts(entityAccountId);
    if (!take || Store().IsOfGoneBook(entityAccountId, orderId)) return;
    if (function == FullVAOrderPush)
        ApplyOrderPush(entityAccountId, orderId, record);
    else
        ApplyTradePush(entityAccountId, orderId, record);
}

void FullVirtualAccount::ApplyOrderPush(const Json::Value& entityAccountId, const Json::Value& orderId,
                                        const Json::Value& record)
{
    LocalAccount& data = Store();
    // A record with a failed status does not update the order. A final one also finishes it, after
    // the update, so the last figures are booked before the order is closed.
    if (LocalAccount::IsNotFailedStatus(record)) data.UpdateOrder(entityAccountId, orderId, record);
    if (LocalAccount::IsFinalStatus(record)) data.FinishOrder(entityAccountId, orderId, StepText(record, L"156"));
    // Looked up only now, since the two bookings above may have changed the stored record. An
    // order unknown to the store ends the call without a message.
    Json::Value* order = data.Orders.Find(entityAccountId, orderId);
    if (!order || !order->isObject()) return;
    // The centre hands pushes on in no fixed order: a working status that comes after the final
    // one is stale and must not show the order working again.
    if (!LocalAccount::IsFinalStatus(record) && JsonGetBool(*order, L"OrderEnded", false)) return;
    const Json::Value* code = FullVAFind(record, L"156");
    const std::wstring status = code && code->isString() ? code->asString() : std::wstring();
    KeepMember(*order, L"VolumeTotal", FullVATextInt(record, L"130", 0));
    KeepMember(*order, L"OrderStatus", FullVAStatusText(status));

    Json::Value body(Json::objectValue);
    body[L"AccountID"] = GetAccountID();
    body[L"EntityAccountID"] = entityAccountId;
    body[L"OrderID"] = orderId;
    // Status "E" gives reason "e" and both messages, "4" and "5" give both with an empty reason,
    // and "3" gives only the change message.
    body[L"CancelReason"] = status == L"E" ? L"e" : L"";
    // Posting only queues the body; receivers re-read the order, the centre keeps no order.
    if (status == L"4" || status == L"5" || status == L"E") PostJsonMsgMove(FullVAOrderCanceledMsg, Json::Value(body));
    PostJsonMsgMove(FullVAOrderChangedMsg, std::move(body));
}

// The broker account asks for its whole order and trade books after every login: what changed
// while the link was down comes only this way. Records of this account's orders are booked as
// pushes would be (both bookings skip what they already have); the query's request number is
// no insertion's.
void FullVirtualAccount::HandleBookAnswer(const Json::Value& entityAccountId, const Json::Value& answer, int pushed)
{
    std::lock_guard guard(DataLock());
    // Tells whether a record of an unknown order is worth keeping: with no pre-order waiting, no
    // answer could ever claim it.
    const bool waiting = HasPreOrders(entityAccountId);
    // The first order book after a login tells whether the broker's book went back; then its
    // records are of another book and are merged into no held order of the same id.
    bool wentBack = false;
    if (pushed == FullVAOrderPush && FullVATextInt(answer[0u], L"1", 0) >= 0 && !m_checkedBooks.count(entityAccountId)) {
        std::set<Json::Value> ids;
        for (Json::ArrayIndex i = 1; i < answer.size(); ++i)
            if (const Json::Value id = MemberOf(answer[i], L"65"); !id.isNull()) ids.insert(id);
        // The check also gets the ids accepted while this account's book was unchecked, which are
        // orders of the current connection and not left over from before. The mark set next keeps
        // later books from being checked until the account is attached again or its link is lost.
        wentBack = Store().CheckBrokerBook(entityAccountId, ids, m_acceptedUnchecked[entityAccountId]);
        m_checkedBooks.insert(entityAccountId);
        m_acceptedUnchecked.erase(entityAccountId);
    }
    for (Json::ArrayIndex i = 1; i < answer.size(); ++i) {
        const Json::Value& record = answer[i];
        const Json::Value orderId = MemberOf(record, L"65");
        if (orderId.isNull()) continue;
        if ((wentBack && Store().Orders.Has(entityAccountId, orderId)) || Store().IsOfGoneBook(entityAccountId, orderId)) continue;
        if (!Store().Orders.Has(entityAccountId, orderId)) {
            // It may be an order whose answer is still on its way: the book's word on it is kept
            // for that answer, as a push would be.
            if (waiting) ParkBookRecord(entityAccountId, pushed, orderId, record);
            continue;
        }
        if (pushed == FullVAOrderPush)
            ApplyOrderPush(entityAccountId, orderId, record);
        else
            ApplyTradePush(entityAccountId, orderId, record);
    }
    // Runs after the records are merged and only for a successful order book: a failed query lists
    // nothing and would make every order with a refused cancel look lost.
    if (pushed == FullVAOrderPush && FullVATextInt(answer[0u], L"1", 0) >= 0) EndOrdersTheBookLacks(entityAccountId, answer);
    // An order book of the session after a lost link settles what the link took with it: the
    // account is linked again. A book answered before the link was lost (the centre hands posts
    // on in no fixed order) comes while it is not, and would not hold the orders taken last.
    if (pushed != FullVAOrderPush || FullVATextInt(answer[0u], L"1", 0) < 0 || !m_doubtfulLinks.count(entityAccountId))
        return;
    const auto account = FindEntityAccountOf(entityAccountId);
    if (!account || StepText(account->GetStatus(), L"ConnectStatus") != L"OK") return;
    // An order the book lists and the store does not know might belong to a pre-order sent after
    // the loss, whose answer is still due. Matching now could give it to the wrong request, so the
    // book is kept until those are answered. A newer book replaces the kept one.
    if (HasFreshPreOrders(entityAccountId)) {
        m_doubtBooks[entityAccountId] = answer;
        return;
    }
    m_doubtfulLinks.erase(entityAccountId);
    m_doubtBooks.erase(entityAccountId);
    ResolvePreOrdersInDoubt(entityAccountId, answer);
}

// True if a pre-order without the doubt mark is waiting, that is, one filed after the last lost
// link was handled. The caller holds the data lock.
bool FullVirtualAccount::HasFreshPreOrders(const Json::Value& entityAccountId)
{
    const auto found = Store().PreOrders.Data().find(entityAccountId);
    if (found == Store().PreOrders.Data().end()) return false;
    for (const auto& [requestNo, record] : found->second)
        if (!JsonGetBool(record, FullVAInDoubt, false)) return true;
    return false;
}

void FullVirtualAccount::ResolveKeptDoubts(const Json::Value& entityAccountId)
{
    const auto kept = m_doubtBooks.find(entityAccountId);
    if (kept == m_doubtBooks.end() || HasFreshPreOrders(entityAccountId)) return;
    // The book is moved out before its entry is erased, because the iterator is gone after that.
    // The link's mark goes with it, so later books do not start the same settlement again.
    const Json::Value book = std::move(kept->second);
    m_doubtBooks.erase(kept);
    m_doubtfulLinks.erase(entityAccountId);
    ResolvePreOrdersInDoubt(entityAccountId, book);
}



void FullVirtualAccount::MarkPreOrdersInDoubt(const Json::Value& entityAccountId)
{
    std::lock_guard guard(DataLock());
    const auto found = Store().PreOrders.Data().find(entityAccountId);
    // With nothing waiting there is nothing in doubt, and the next order book needs no matching.
    if (found == Store().PreOrders.Data().end() || found->second.empty()) return;
    // The pre-orders present at this moment are all marked; those filed later carry no mark and so
    // count as fresh.
    for (auto& [requestNo, record] : Store().PreOrders.EditInner(entityAccountId))
        if (record.isObject()) record[FullVAInDoubt] = true;
    m_doubtfulLinks.insert(entityAccountId);
    // A book read before this loss holds nothing of what the loss took.
    m_doubtBooks.erase(entityAccountId);
}

// A broker order the pre-order may have become: the contract, the side, the offset and the
// lots as sent, and the limit price unless it went at the market.
bool FullVirtualAccount::PreOrderMatches(const Json::Value& preOrder, const Json::Value& record)
{
    const Json::Value sent = MemberOf(preOrder, L"OrderData");
    // The texts are compared without regard to ASCII letter case, so "a" and "A" in a field do not
    // keep an order from matching.
    for (const wchar_t* field : { L"63", L"112", L"117" })
        if (ToUpperAscii(StepText(sent, field)) != ToUpperAscii(StepText(record, field))) return false;
    if (StepInt(sent, L"130") != StepInt(record, L"130")) return false;
    const std::wstring kind = StepText(sent, L"40");
    if (kind == L"1" || kind == L"3" || kind == L"G") return true;
    const double price = StepReal(sent, L"129");
    // The tolerance grows with the price: at 5000 it is 0.000005, while for prices below 1 it
    // stays at 0.000000001.
    return std::fabs(price - StepReal(record, L"129")) <= 1e-9 * std::max(1.0, std::fabs(price));
}

// After a lost link the order book is the truth: a pre-order in doubt that the book holds, as an
// order no other record names, becomes that order (oldest pre-order, lowest order number); one
// the book does not hold never reached the broker and is dropped.
void FullVirtualAccount::ResolvePreOrdersInDoubt(const Json::Value& entityAccountId, const Json::Value& answer)
{
    std::vector<std::pair<int, Json::Value>> doubtful;
    // The pre-orders are copied out because the loop below accepts or rejects them and so changes
    // the table being read here.
    for (const auto& [requestNo, record] : Store().PreOrders.Inner(entityAccountId))
        if (JsonGetBool(record, FullVAInDoubt, false) && requestNo.isInt()) doubtful.emplace_back(requestNo.asInt(), record);
    if (doubtful.empty()) return;
    std::vector<std::pair<long long, Json::ArrayIndex>> unknown;
    for (Json::ArrayIndex i = 1; i < answer.size(); ++i) {
        const Json::Value orderId = MemberOf(answer[i], L"65");
        // An order the store already has belongs to another request and cannot be what a doubtful
        // one became.
        if (!orderId.isString() || Store().Orders.Has(entityAccountId, orderId)) continue;
        // Sorted by number and not by text: "9" has to come before "10". The index leads back to
        // the record in the book.
        unknown.emplace_back(std::wcstoll(orderId.asString().c_str(), nullptr, 10), i);
    }
    std::sort(unknown.begin(), unknown.end());
    // Compares the request numbers alone, so the records beside them play no part in the order.
    std::sort(doubtful.begin(), doubtful.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& doubt : doubtful) {
        const auto& [requestNo, preOrder] = doubt;
        // Both lists are sorted, so the first match is the lowest order number left. Example:
        // equal pre-orders 11 and 12 and unknown orders 105 and 98 give 11 the order 98, and 12
        // the order 105.
        auto match = std::find_if(unknown.begin(), unknown.end(),
                                  [&](const auto& entry) { return PreOrderMatches(doubt.second, answer[entry.second]); });
        if (match == unknown.end()) {
            Store().RejectPreOrder(entityAccountId, Json::Value(requestNo));
            WriteVAccountLine(30, L"虚拟账号[" + GetAccountID().toFastString() + L"] 请求[" + std::to_wstring(requestNo) +
                                      L"] 断线后柜台无此委托，已撤销");
            PostRequestFailed(entityAccountId, requestNo);
            continue;
        }
        const Json::Value& record = answer[match->second];
        const Json::Value orderId = MemberOf(record, L"65");
        // Taken off the list so that the next equal pre-order cannot become the same order. The
        // record and its id were read first, because the erase ends the use of match.
        unknown.erase(match);
        WriteVAccountLine(30, L"虚拟账号[" + GetAccountID().toFastString() + L"] 请求[" + std::to_wstring(requestNo) +
                                  L"] 断线后按柜台委托[" + orderId.toFastString() + L"]接续");
        // Filing comes first, as the bookings below need the order in the store. The book's record
        // then sets its state, and the read-back adds the trades, which an order book does not
        // carry.
        if (!AcceptAndReplay(entityAccountId, requestNo, orderId)) continue;
        ApplyOrderPush(entityAccountId, orderId, record);
        CatchUpFromBroker(entityAccountId, orderId);
    }
    DropParkedWithoutPreOrders(entityAccountId);
}

void FullVirtualAccount::ApplyTradePush(const Json::Value& entityAccountId, const Json::Value& orderId,
                                        const Json::Value& record)
{
    Store().AddTrade(entityAccountId, orderId, record);
}

// Turns the pre-order into an order and books the pushes that waited for its id, in the order they
// came. With an order push for A, a trade for B and a trade for A parked, accepting A books its
// two, and B stays only while another pre-order waits. The caller holds the data lock.
bool FullVirtualAccount::AcceptAndReplay(const Json::Value& entityAccountId, int requestNo, const Json::Value& orderId)
{
    // False means that nothing was filed and no push was touched; callers then keep the answer or
    // park the push.
    if (!Store().AcceptOrder(entityAccountId, requestNo, orderId)) return false;
    // Remembered until the first successful order book, which needs to know which orders were
    // taken on this connection.
    if (!m_checkedBooks.count(entityAccountId)) m_acceptedUnchecked[entityAccountId].insert(orderId);
    const auto parked = m_parked.find(entityAccountId);
    if (parked == m_parked.end()) return true;
    // The matching pushes are moved out first, so the queue is no longer being walked or changed
    // while they are booked.
    std::deque<ParkedPush> waiting;
    for (auto push = parked->second.begin(); push != parked->second.end();) {
        if (push->orderId == orderId) {
            waiting.push_back(std::move(*push));
            push = parked->second.erase(push);
        } else {
            ++push;
        }
    }
    if (parked->second.empty()) m_parked.erase(parked);
    for (const ParkedPush& push : waiting) {
        if (push.function == FullVAOrderPush)
            ApplyOrderPush(entityAccountId, push.orderId, push.record);
        else
            ApplyTradePush(entityAccountId, push.orderId, push.record);
    }
    DropParkedWithoutPreOrders(entityAccountId);
    return true;
}

// With no pre-order left no answer can file an order id any more: what is parked belongs to
// orders this account never sent.
void FullVirtualAccount::DropParkedWithoutPreOrders(const Json::Value& entityAccountId)
{
    if (!HasPreOrders(entityAccountId)) m_parked.erase(entityAccountId);
}

void FullVirtualAccount::RememberEarlyAnswer(const Json::Value& entityAccountId, int requestNo, int code,
                                             const Json::Value& orderId)
{
    // Without a request number no follower could ever claim the answer.
    if (requestNo == -1) return;
    auto& kept = m_early[entityAccountId];
    // The first answer for a number stands. An insert answer and a push with the same number may
    // both come early, and the later one adds nothing a follower needs.
    if (kept.count(requestNo)) return;
    if (kept.size() >= MaxEarlyAnswers) kept.erase(kept.begin());
    kept[requestNo] = { code, orderId };
}

bool FullVirtualAccount::ClaimEarlyAnswer(const Json::Value& entityAccountId, int requestNo, EarlyAnswer& claimed)
{
    const auto found = m_early.find(entityAccountId);
    if (found == m_early.end()) return false;
    const auto answer = found->second.find(requestNo);
    if (answer == found->second.end()) return false;
    // Moved out and erased, so an answer is claimed once, and the account's entry goes with its
    // last answer.
    claimed = std::move(answer->second);
    found->second.erase(answer);
    if (found->second.empty()) m_early.erase(found);
    return true;
}

// The broker account books a push before it passes it on, so its order and trade books hold
// whatever came for the order before it was followed; both bookings skip what they already have.
void FullVirtualAccount::CatchUpFromBroker(const Json::Value& entityAccountId, const Json::Value& orderId)
{
    const auto account = FindEntityAccountOf(entityAccountId);
    // A null order id would match records that have no id at all, so it ends here.
    if (!account || orderId.isNull()) return;
    Json::Value filter(Json::objectValue);
    filter[L"65"] = orderId;
    const Json::Value orders = account->GetOrders(filter, Json::Value());
    // The trades are asked for without a filter, so the loop below has to pick out this order's
    // own. Orders are booked before trades.
    const Json::Value trades = account->GetTradeDetails(Json::Value(), Json::Value());
    for (const Json::Value* book : { &orders, &trades }) {
        if (!book->isArray()) continue;
        for (const Json::Value& record : *book) {
            if (MemberOf(record, L"65") != orderId) continue;
            if (book == &orders)
                ApplyOrderPush(entityAccountId, orderId, record);
            else
                ApplyTradePush(entityAccountId, orderId, record);
        }
    }
}

bool FullVirtualAccount::HasPreOrders(const Json::Value& entityAccountId)
{
    const auto& all = Store().PreOrders.Data();
    const auto found = all.find(entityAccountId);
    return found != all.end() && !found->second.empty();
}

// Whether the push is for an order of this account now, filing it first when the push carries
// its request number. Otherwise the push is kept for the answer while pre-orders wait (its
// number also for a follower), else it is dropped.
bool FullVirtualAccount::TakeOrPark(const Json::Value& entityAccountId, const Json::Value& head, int function,
                                    const Json::Value& orderId, const Json::Value& record)
{
    const int requestNo = FullVATextInt(head, L"5", -1);
    // A push that carries its request number can file the order before the insert answer comes.
    // That answer then finds no pre-order and is kept as an early one.
    if (requestNo != -1 && AcceptAndReplay(entityAccountId, requestNo, orderId)) return true;
    // A push without an order id is not parked, since no accepted order could ever call it up; it
    // is passed on to the booking instead.
    if (orderId.isNull() || Store().Orders.Has(entityAccountId, orderId)) return true;
    // Kept with code 0, so a follower takes it for a success. A push with number 5 for order "77"
    // lets a later BeginFollowOrder for request 5 accept "77" and read the rest from the broker
    // account's books.
    if (requestNo != -1) RememberEarlyAnswer(entityAccountId, requestNo, 0, orderId);
    if (!HasPreOrders(entityAccountId)) return false;
    auto& queue = m_parked[entityAccountId];
    // At the limit the oldest push gives way to the new one, with a warning that names its order.
    if (queue.size() >= MaxParkedPushes) {
        WriteVAccountLine(30, L"虚拟账号[" + GetAccountID().toFastString() + L"] 丢弃待定回报[" +
                                  queue.front().orderId.toFastString() + L"]");
        queue.pop_front();
    }
    queue.push_back({ function, orderId, record });
    return false;
}

// Drops the queue whether or not pre-orders are waiting, unlike DropParkedWithoutPreOrders.
void FullVirtualAccount::DropParked(const Json::Value& entityAccountId) { m_parked.erase(entityAccountId); }

// A book holds the same records again each time: an order's newer record replaces the one kept,
// a trade already kept is kept once.
void FullVirtualAccount::ParkBookRecord(const Json::Value& entityAccountId, int function, const Json::Value& orderId,
                                        const Json::Value& record)
{
    auto& queue = m_parked[entityAccountId];
    for (ParkedPush& parked : queue) {
        if (parked.function != function || parked.orderId != orderId) continue;
        if (function == FullVAOrderPush) {
            parked.record = record;
            return;
        }
        // Trades are compared as whole records, so a second fill of the same order is kept beside
        // the first, and only an identical one is skipped.
        if (parked.record == record) return;
    }
    if (queue.size() >= MaxParkedPushes) queue.pop_front();
    queue.push_back({ function, orderId, record });
}

std::size_t FullVirtualAccount::ParkedPushCount(const Json::Value& entityAccountId)
{
    std::lock_guard guard(DataLock());
    // Looked up with find so that asking for a count leaves no empty queue behind.
    const auto found = m_parked.find(entityAccountId);
    return found == m_parked.end() ? 0 : found->second.size();
}

std::size_t FullVirtualAccount::EarlyAnswerCount(const Json::Value& entityAccountId)
{
    std::lock_guard guard(DataLock());
    // As with the parked pushes, an account without kept answers gives 0 and gets no entry.
    const auto found = m_early.find(entityAccountId);
    return found == m_early.end() ? 0 : found->second.size();
}

}  // namespace Veko::Account
