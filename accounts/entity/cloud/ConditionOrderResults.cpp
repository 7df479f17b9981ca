// A broker account applies the cloud's answers to its own condition-order requests and the
// cloud's status pushes to its local tables, and says so with 58007026.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/AccountMessages.h"
#include "entity/BaseEntityAccount.h"
#include "entity/cloud/CloudAccess.h"
#include "entity/cloud/ConditionRecords.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/util/TextSplit.h"
#include "virtual/localdata/StepFields.h"

namespace Veko::Account {

namespace {

// These answer kinds must equal the kinds that CloudOperations gives the requests, as they are
// compared with the "MsgId" of a result. Kinds 16 and 17 have no branch here, so their answers
// change no table.
constexpr int ListAnswer = 23;
constexpr int OrderAnswer = 24;
constexpr int DeleteAnswer = 18;
constexpr int StartAnswer = 19;
constexpr int StopAnswer = 20;
constexpr int StopPriceAnswer = 36;
// Must equal the "size=20" that QueryConditionOrders sends, because the next page number is worked
// out from it.
constexpr std::int32_t PageSize = 20;
constexpr int PushOfOrderType1 = 4;
constexpr int PushOfOrderType2 = 6;
constexpr const wchar_t* DeletedStatus = L"26";
constexpr const wchar_t* StopReachedStatus = L"24";

bool Succeeded(const Json::Value& body) { return CloudOrders::TextOf(body, L"code") == L"0"; }

// Only JSON numbers count: a price sent as the text "3500" reads as 0.0.
double NumberOf(const Json::Value& record, const wchar_t* name)
{
    const Json::Value& value = MemberOf(record, name);
    return value.isDouble() || value.isIntegral() ? value.asDouble() : 0.0;
}

}  // namespace

// Locks are taken in the order conditionOrderLock, movingStopLock, cloudRequestLock, the last two
// also inside PollMovingStops and AddHttpRequest. Taking them the other way round elsewhere could
// deadlock.
void BaseEntityAccount::ApplyConditionOrderResult(std::int32_t kind, const std::wstring& content)
{
    const Json::Value body = CloudOrders::ParseWholeJson(content);
    const Json::Value accountId = GetAccountID();

    if (kind == ListAnswer) {
        const Json::Value& result = MemberOf(body, L"result");
        const Json::Value& list = MemberOf(result, L"list");
        // A missing or non-integer total reads as 0, which ends the paging below after this page.
        const std::int64_t total = MemberOf(result, L"total").isInt64() ? MemberOf(result, L"total").asInt64() : 0;
        const std::wstring binding = CloudOrders::BindingOfAccount(accountId);
        if (binding.empty()) return;
        Matrix::CAutoLock guard(conditionOrderLock);
        std::wstring lastType;
        bool taken = false, added = false;
        if (list.isArray()) {
            for (const Json::Value& element : list) {
                // The list may hold orders of other bindings; only those of this account enter its
                // tables.
                if (CloudOrders::BindingOf(element) != binding) continue;
                CloudOrders::ConvertedOrder order = CloudOrders::ConvertServerRecord(element, true);
                conditionOrderRecords[order.id] = std::move(order.raw);
                lastType = CloudOrders::TextOf(element, L"type");
                // Asked before the next line moves order.local into the table.
                const bool moving = CloudOrders::HasMovingStop(order.local);
                // StoreOrder stands left of the ||, so it still runs for every order after one has
                // set `added`.
                added = CloudOrders::StoreOrder(conditionOrders, order.id, std::move(order.local)) || added;
                taken = true;
                if (moving) {
                    Matrix::CAutoLock movingStopGuard(movingStopLock);
                    movingStopIds.insert(order.id);
                }
            }
        }
        // Counts the held orders of the type just received. With a total of 45, 20 held orders ask
        // for page 20 / 20 + 1 = 2 and 40 for page 3; at 45 the paging ends and the stop poll
        // starts.
        std::int64_t count = 0;
        for (const Json::Value& held : conditionOrders)
            if (CloudOrders::TextOf(held, L"Type") == lastType) ++count;
        // A page that took nothing new cannot tell the next one: asking again could go on for good.
        if (count >= total || !taken || !added)
            PollMovingStops();
        else
            QueryConditionOrders(lastType, -1, static_cast<std::int32_t>(count / PageSize + 1), 0);
        PostAccountMsg(EAccountConditionOrdersMsg, accountId);
        return;
    }

    if (kind == OrderAnswer) {
        // A refused request leaves the tables as they are and is not announced.
        if (!Succeeded(body)) return;
        const Json::Value& serverOrder = MemberOf(body, L"order");
        const std::wstring binding = CloudOrders::BindingOfAccount(accountId);
        if (binding.empty() || CloudOrders::BindingOf(serverOrder) != binding) return;
        // -1 stands for an order without an identifier: nothing is stored, though the message
        // still goes out.
        if (CloudOrders::IntOf(serverOrder, L"id", -1) != -1) {
            Matrix::CAutoLock guard(conditionOrderLock);
            CloudOrders::ConvertedOrder order = CloudOrders::ConvertServerRecord(serverOrder, false);
            conditionOrderRecords[order.id] = std::move(order.raw);
            // Both questions are put to order.local before StoreOrder takes its contents.
            const bool typeTwo = CloudOrders::TextOf(order.local, L"Type") == L"2";
            const bool moving = CloudOrders::HasMovingStop(order.local);
            CloudOrders::StoreOrder(conditionOrders, order.id, std::move(order.local));
            if (typeTwo) {
                {
                    // An order changed to a fixed stop leaves the poll.
                    Matrix::CAutoLock movingStopGuard(movingStopLock);
                    if (moving)
                        movingStopIds.insert(order.id);
                    else
                        movingStopIds.erase(order.id);
                }
                // Called for a fixed stop as well, since taking out the last identifier must also
                // end the timer.
                PollMovingStops();
            }
        }
        PostAccountMsg(EAccountConditionOrdersMsg, accountId);
        return;
    }

    if (kind == DeleteAnswer || kind == StartAnswer || kind == StopAnswer) {
        if (!Succeeded(body)) return;
        const std::wstring binding = CloudOrders::BindingOfAccount(accountId);
        if (!binding.empty() && CloudOrders::TextOf(body, L"bindID") == binding) {
            const auto id = CloudOrders::ParseConditionId(CloudOrders::TextOf(body, L"conditionID"));
            if (id) {
                Matrix::CAutoLock guard(conditionOrderLock);
                // A negative index means the order is not held. A deletion still clears its
                // identifier and raw record, while a start or stop then changes nothing.
                const int index = CloudOrders::FindOrderIndex(conditionOrders, *id);
                if (kind == DeleteAnswer) {
                    {
                        Matrix::CAutoLock movingStopGuard(movingStopLock);
                        movingStopIds.erase(*id);
                    }
                    conditionOrderRecords.erase(*id);
                    if (index >= 0) {
                        Json::Value removed;
                        // The element is handed out through `removed`, and later ones move down,
                        // so the index no longer names this order afterwards.
                        conditionOrders.removeIndex(static_cast<Json::ArrayIndex>(index), &removed);
                        removed[L"Status"] = DeletedStatus;
                        deletedConditionOrders.append(std::move(removed));
                    }
                } else if (index >= 0) {
                    conditionOrders[static_cast<Json::ArrayIndex>(index)][L"Status"] = CloudOrders::TextOf(body, L"status");
                }
            }
            PollMovingStops();
        }
        PostAccountMsg(EAccountConditionOrdersMsg, accountId);
        return;
    }

    if (kind == StopPriceAnswer) {
        const Json::Value& prices = MemberOf(body, L"tempInfo");
        if (!prices.isArray()) return;
        // One message covers the whole batch, and none is sent when no price moved; the poll
        // brings such an answer about every ten seconds.
        bool changed = false;
        Matrix::CAutoLock guard(conditionOrderLock);
        for (const Json::Value& price : prices) {
            // "cache" is a JSON document held as text inside the answer, so it has to be parsed a
            // second time.
            const Json::Value cache = CloudOrders::ParseWholeJson(CloudOrders::TextOf(price, L"cache"));
            const auto id = CloudOrders::ParseConditionId(CloudOrders::TextOf(cache, L"Id"));
            if (!id) continue;
            const double current = NumberOf(cache, L"CurrStopLossPrice");
            for (Json::Value& order : conditionOrders) {
                if (CloudOrders::IntOf(order, L"ConditionID", -1) != *id) continue;
                Json::Value* stop = CloudOrders::PositionStopOf(order);
                // An order changed to another kind of stop while the query was under way keeps its
                // own price.
                if (!CloudOrders::IsFollowingStop(stop)) continue;
                // A price that differs by less than PriceEpsilon counts as unchanged, so rounding
                // noise sends no message.
                if (std::fabs(NumberOf(*stop, L"StopLossPrice") - current) < CloudOrders::PriceEpsilon) continue;
                (*stop)[L"StopLossPrice"] = current;
                const auto record = conditionOrderRecords.find(*id);
                // The raw copy gets the same price, as GetConditionOrders can hand out either
                // form.
                if (record != conditionOrderRecords.end() && record->second.isObject())
                    if (Json::Value* rawStop = CloudOrders::PositionStopOf(record->second[L"Condition"]))
                        (*rawStop)[L"StopLossPrice"] = current;
                changed = true;
            }
        }
        if (changed) PostAccountMsg(EAccountConditionOrdersMsg, GetAccountID());
    }
}

// "par" is a comma-separated list with the status first and the condition identifier second. For
// example, "26,517" followed by the other items, with a matching binding, moves a held order 517
// to the deleted ones.
void BaseEntityAccount::ApplyConditionOrderPush(const Json::Value& payload)
{
    const auto messageType = CloudOrders::ParseConditionId(CloudOrders::TextOf(payload, L"msg_type"));
    if (!messageType || (*messageType != PushOfOrderType1 && *messageType != PushOfOrderType2)) return;
    const std::wstring par = CloudOrders::TextOf(payload, L"par");
    std::vector<std::wstring> items;
    if (par.empty() || !SplitText(par, L",", items) || items.size() < 2) return;
    const std::wstring& status = items[0];
    const auto pushBinding = CloudOrders::PushBinding(items);
    if (!pushBinding || pushBinding->empty()) return;
    // An unreadable identifier becomes -1: no order is looked up or queried for it, but the
    // message for a reached stop can still be sent.
    const std::int32_t id = CloudOrders::ParseConditionId(items[1]).value_or(-1);

    const auto cloud = CloudOrders::CloudService();
    if (!cloud || !cloud->IsLoggedIn()) return;
    const Json::Value accountId = GetAccountID();
    const std::wstring binding = CloudOrders::BindingOfAccount(accountId);
    // A push for another binding is dropped before any table is touched.
    if (binding.empty() || *pushBinding != binding) return;

    Matrix::CAutoLock guard(conditionOrderLock);
    const int index = id == -1 ? -1 : CloudOrders::FindOrderIndex(conditionOrders, id);
    // An order not held here changes no table and sends no message at this point; the query at the
    // end can bring it in.
    if (index >= 0) {
        const auto at = static_cast<Json::ArrayIndex>(index);
        if (status == DeletedStatus) {
            {
                Matrix::CAutoLock movingStopGuard(movingStopLock);
                movingStopIds.erase(id);
            }
            Json::Value removed;
            conditionOrders.removeIndex(at, &removed);
            removed[L"Status"] = DeletedStatus;
            deletedConditionOrders.append(std::move(removed));
            conditionOrderRecords.erase(id);
        } else {
            conditionOrders[at][L"Status"] = status;
            const auto record = conditionOrderRecords.find(id);
            if (record != conditionOrderRecords.end() && record->second.isObject()) record->second[L"status"] = status;
        }
        PostAccountMsg(EAccountConditionOrdersMsg, accountId);
    }
    // Runs after the table change, so a deletion that emptied the set of moving stops ends the
    // timer now.
    PollMovingStops();
    if (status == StopReachedStatus) {
        if (*messageType == PushOfOrderType2) {
            Json::Value reached(Json::objectValue);
            // The stop kind is the eleventh item; a shorter push counts as "1".
            reached[L"StopLossProfitType"] = items.size() >= 11 ? items[10] : std::wstring(L"1");
            PostAccountMsg(StopLossProfitMsg, std::move(reached));
        }
    } else if (status != DeletedStatus && id != -1) {
        // The push gives only a status, so the full order is asked for and stored when its answer
        // comes back as OrderAnswer. Deleted orders and reached stops are not asked for.
        AddHttpRequest(L"QueryConditionOrder", Json::Value(),
                       std::to_wstring(id) + (*messageType == PushOfOrderType1 ? L"?type=1" : L"?type=2"),
                       Json::Value(), 0);
    }
}

}  // namespace Veko::Account
