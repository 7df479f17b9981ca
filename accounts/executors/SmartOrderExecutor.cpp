#include "executors/SmartOrderExecutor.h"

#include <charconv>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "common/RecordBlank.h"
#include "executors/SmartOrderPrice.h"
#include "platform/clock.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/value_text.h"
#include "virtual/account/BaseVirtualAccount.h"
#include "virtual/localdata/StepFields.h"
#include "virtual/storage/HeldSaveWakes.h"

namespace Veko::Account {

namespace {

// Refusals of other requests kept for the thread to find, beyond which the oldest go.
constexpr std::size_t SmartOrderRefusalsKept = 256;

int SmartOrderInt(const Json::Value& record, const wchar_t* member, int fallback)
{
    const Json::Value value = MemberOf(record, member);
    return value.isInt() ? value.asInt() : fallback;
}

bool SmartOrderFlag(const Json::Value& record, const wchar_t* member)
{
    const Json::Value value = MemberOf(record, member);
    return value.isBool() && value.asBool();
}

// The executor lock for a scope.
class SmartOrderLock {
public:
    explicit SmartOrderLock(TradeActionExecutor& executor) : m_executor(executor) { m_executor.Lock(); }
    ~SmartOrderLock() { m_executor.Unlock(); }
    SmartOrderLock(const SmartOrderLock&) = delete;
    SmartOrderLock& operator=(const SmartOrderLock&) = delete;

private:
    TradeActionExecutor& m_executor;
};

// A number's shortest decimal text. Its characters are ASCII, so the value takes them as they are,
// with no wide string made and encoded again.
template <class Number>
Json::Value SmartOrderDecimal(Number number)
{
    char text[64];
    const auto written = std::to_chars(text, text + sizeof(text), number);
    return Json::Value::fromUtf8(std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
}

// The broker's wire carries texts only and drops any other member of a record, so the price and
// volumes the executor holds as numbers go as their decimal texts.
Json::Value SmartOrderWireRecord(const Json::Value& request)
{
    if (!request.isObject()) return request;
    Json::Value wire = request;
    // Rewritten where they stand in the copy: no member is looked up again by its name.
    for (Json::Value& value : wire) {
        if (value.isBool() || !(value.isIntegral() || value.isDouble())) continue;
        if (value.isIntegral() && !value.isDouble())
            value = value.isInt64() ? SmartOrderDecimal(value.asInt64()) : SmartOrderDecimal(value.asUInt64());
        else
            value = SmartOrderDecimal(value.asDouble());
    }
    return wire;
}

Json::Value SmartOrderPair(Json::Value second)
{
    Json::Value pair(Json::arrayValue);
    pair.append(Json::Value());
    pair.append(std::move(second));
    return pair;
}

}  // namespace

SmartOrderExecutor::SmartOrderExecutor(Json::Value accountId, Json::Value record)
    // The shared base is built here alone: the middle class's arguments would only be copies.
    : TradeActionExecutor(std::move(accountId), std::move(record)), ThreadActionExecutor(Json::Value(), Json::Value())
{
}

SmartOrderExecutor::~SmartOrderExecutor() = default;

void SmartOrderExecutor::OnBeforeExit(const std::wstring& status, std::int32_t exitCode, const Json::Value& option)
{
    RemoveAllMsgs();
    Unsubscribe();
    ThreadActionExecutor::OnBeforeExit(status, exitCode, option);
}

void SmartOrderExecutor::RegisterOrderMessages()
{
    AddMsgs({ SmartOrderChangedMsg, SmartOrderExtendDataMsg, SmartOrderVAcceptedMsg, SmartOrderCanceledMsg,
              SmartOrderAnsweredMsg });
}

void SmartOrderExecutor::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    OnOrderMessage(msgId, payload);
}

Json::Value SmartOrderExecutor::ReloadData() { return GetActionRecordData(); }

void SmartOrderExecutor::StoreData(const wchar_t* member, const Json::Value& value)
{
    SmartOrderLock guard(*this);
    Json::Value& record = ActionRecord();
    if (!record.isObject() && !record.isNull()) return;
    Json::Value& data = record[L"ActionData"];
    if (!data.isObject() && !data.isNull()) return;
    data[member] = value;
}

bool SmartOrderExecutor::IsOwnAccountMessage(const Json::Value& payload)
{
    // Request numbers and order ids are only unique on one broker account, and two virtual
    // accounts may follow the same broker account.
    if (payload.isObject() && payload.isMember(L"AccountID") && payload[L"AccountID"] != GetAccountID()) return false;
    if (payload.isObject() && payload.isMember(L"EntityAccountID") &&
        payload[L"EntityAccountID"] != MemberOf(ReloadData(), L"EntityAccountID"))
        return false;
    return true;
}

bool SmartOrderExecutor::ApplyOrderRecord(const Json::Value& entityAccountId, const Json::Value& orderId,
                                          const Json::Value& cancelReason)
{
    const auto account = GetVirtualAccount();
    if (!account) return false;
    const Json::Value order = account->GetOrder(entityAccountId, orderId, Json::Value());
    if (!order.isObject() || MemberOf(order, L"OrderID") != orderId) return false;
    const std::int64_t remaining =
        std::int64_t(SmartOrderInt(order, L"VolumeTotal", 0)) - SmartOrderInt(order, L"VolumeTraded", 0);
    {
        SmartOrderLock guard(*this);
        const auto before = m_follow.tradedBefore.find(orderId);
        if (before == m_follow.tradedBefore.end()) return false;
        // What the action traded before this order, plus what this order traded: an order that
        // asked for less than the rest (an "additional" volume) then counts only its own fills.
        const std::int64_t traded = before->second + SmartOrderInt(order, L"VolumeTraded", 0);
        const Json::Value data = GetActionRecordData();
        if (traded >= SmartOrderInt(data, L"VolumeTraded", 0)) {
            StoreData(L"VolumeTraded", Json::Value(static_cast<Json::Int64>(traded)));
            if (order.isMember(L"OrderStatus")) StoreData(L"OrderStatus", order[L"OrderStatus"]);
            if (!cancelReason.isNull()) StoreData(L"CancelReason", cancelReason);
        }
    }
    return remaining < 1;
}

void SmartOrderExecutor::OnOrderMessage(std::uint32_t msgId, const Json::Value& payload)
{
    if (!IsOwnAccountMessage(payload)) return;
    switch (msgId) {
    case SmartOrderChangedMsg:
    case SmartOrderCanceledMsg: {
        const Json::Value orderId = MemberOf(payload, L"OrderID");
        if (orderId.isNull() || orderId != MemberOf(ReloadData(), L"OrderID")) return;
        const Json::Value reason = MemberOf(payload, L"CancelReason");
        if (ApplyOrderRecord(MemberOf(payload, L"EntityAccountID"), orderId, reason)) {
            WakeUp();
            return;
        }
        if (msgId == SmartOrderChangedMsg) return;
        {
            SmartOrderLock guard(*this);
            StoreData(L"OrderID", orderId);
            StoreData(L"OrderStatus", Json::Value(L"Canceled"));
            StoreData(L"CancelReason", reason);
        }
        WakeUp();
        return;
    }
    case SmartOrderExtendDataMsg: {
        if (!payload.isObject() || !payload.isMember(L"OrderExtendData")) return;
        const Json::Value orderId = MemberOf(payload, L"OrderID");
        SmartOrderLock guard(*this);
        if (orderId != MemberOf(GetActionRecordData(), L"OrderID")) return;
        StoreData(L"OrderExtendData", payload[L"OrderExtendData"]);
        return;
    }
    case SmartOrderVAcceptedMsg: OnOrderAccepted(payload); return;
    case SmartOrderAnsweredMsg: OnRequestAnswered(payload); return;
    default: return;
    }
}

void SmartOrderExecutor::OnOrderAccepted(const Json::Value& payload)
{
    const std::int32_t requestNo = SmartOrderInt(payload, L"RequestNo", 0);
    if (requestNo != m_requestNo) return;
    const Json::Value orderId = MemberOf(payload, L"OrderID");
    Json::Value copy;
    {
        SmartOrderLock guard(*this);
        if (m_follow.acceptedRequest == requestNo) return;
        m_follow.acceptedRequest = requestNo;
        m_follow.tradedBefore.emplace(orderId, m_follow.nextTradedBefore);
        StoreData(L"OrderID", orderId);
        StoreData(L"OrderStatus", Json::Value(L"Accepted"));
        copy = GetActionRecordData();
    }
    PostJsonMsgMove(SmartOrderAcceptedMsg, std::move(copy));
    WakeUp();
}

void SmartOrderExecutor::OnRequestAnswered(const Json::Value& payload)
{
    const std::int32_t requestNo = SmartOrderInt(payload, L"RequestNo", 0);
    {
        // The answer may come before the thread stored the number of the request it sent.
        SmartOrderLock guard(*this);
        auto& refused = m_follow.refusedRequests;
        refused.insert(requestNo);
        m_follow.refusalRequest = requestNo;
        m_follow.refusalText = StepText(payload, L"ErrorMsg");
        if (refused.size() > SmartOrderRefusalsKept) refused.erase(refused.begin());
    }
    if (requestNo == m_requestNo) WakeUp();
}

int SmartOrderExecutor::GetOrderState()
{
    const Json::Value data = ReloadData();
    const Json::Value volume = MemberOf(data, L"Volume");
    const Json::Value traded = MemberOf(data, L"VolumeTraded");
    if (volume.isInt() && traded.isInt() && volume.asInt() == traded.asInt()) return AllTraded;
    const std::wstring status = StepText(data, L"OrderStatus");
    if (status == L"AllTraded") return AllTraded;
    if (status == L"Canceled") return StepText(data, L"CancelReason") == L"e" ? Refused : Canceled;
    return Working;
}

Json::Value SmartOrderExecutor::SendCancelRequest(const Utility::Handle<Interface::EntityAccountI>& account,
                                                  const Json::Value& orderId)
{
    Json::Value answer(Json::objectValue);
    answer[L"1"] = L"-1";
    if (!account) return answer;
    Json::Value filter(Json::objectValue);
    filter[L"65"] = orderId;
    const Json::Value orders = account->GetOrders(filter, Json::Value());
    if (orders.isNull()) return answer;
    // A cancel of no order record would only be refused by the broker.
    if (!orders.isArray() || orders.size() == 0 || !orders[0u].isObject()) return answer;
    return account->CancelOrder(SmartOrderPair(orders[0u]), Json::Value());
}

void SmartOrderExecutor::ExitUnlessRunning()
{
    if (!IsActionRunning()) Exit(L"Abort", -3, Json::Value());
}

void SmartOrderExecutor::ExitOnEndedOrder(bool cancelSent)
{
    switch (GetOrderState()) {
    case AllTraded:
        NotifyReorder(4, 3, std::wstring(), Json::Value());
        Exit(L"OK", -5, Json::Value());
        return;
    case Canceled:
        if (!cancelSent) Exit(L"Cancel", -5, Json::Value());
        return;
    case Refused:
        NotifyReorder(4, 4, L"委托被拒绝", Json::Value());
        Exit(L"Refused", -5, Json::Value());
        return;
    default:
        if (cancelSent) Exit(L"Unknown", -5, Json::Value());
        return;
    }
}

int SmartOrderExecutor::PlaceOrder(Interface::EntityAccountI& account, const Json::Value& request,
                                   const Json::Value& tradePlanId, const Json::Value& positionDetailId,
                                   Utility::Handle<BaseVirtualAccount> virtualAccount)
{
    if (!virtualAccount) virtualAccount = GetVirtualAccount();
    // An order that nobody follows is never placed.
    if (!virtualAccount) Exit(L"Error", -2, Json::Value());
    // The answer, and the acceptance it brings, must not overtake the registration of the
    // order: the account's data lock keeps its answer handler out until it is done.
    Interface::LockedAccountData held(*virtualAccount);
    {
        SmartOrderLock guard(*this);
        m_follow.acceptedRequest = -1;
        m_follow.nextTradedBefore = SmartOrderInt(MemberIn(ActionRecord(), L"ActionData"), L"VolumeTraded", 0);
    }
    // The wire record is built into the pair the broker takes, and read there afterwards.
    const Json::Value pair = SmartOrderPair(SmartOrderWireRecord(request));
    const Json::Value& wire = pair[1u];
    const Json::Value answer = account.InsertOrder(pair, Json::Value());
    const int code = StepInt(answer, L"1");
    if (code < 0) return code;
    m_requestNo = StepInt(answer, L"5");
    {
        // No refusal of this insertion can have come yet (its answer waits for the lock held
        // here); one kept under the same number is of an earlier request.
        SmartOrderLock guard(*this);
        m_follow.refusedRequests.erase(m_requestNo);
    }
    const Json::Value data = ReloadData();
    Json::Value follow(Json::objectValue);
    follow[L"EntityAccountID"] = MemberOf(data, L"EntityAccountID");
    follow[L"RequestNo"] = m_requestNo.load();
    follow[L"RawOrder"] = wire;
    follow[L"TradePlanID"] = tradePlanId;
    follow[L"PositionDetailID"] = positionDetailId;
    virtualAccount->Invoke(L"BeginFollowOrder", follow, Json::Value());
    return code;
}

void SmartOrderExecutor::WaitForAcceptance()
{
    for (;;) {
        {
            SmartOrderLock guard(*this);
            const std::int32_t request = m_requestNo;
            if (m_follow.acceptedRequest == request || m_follow.refusedRequests.count(request)) return;
        }
        Wait(INFINITE);
        ExitUnlessRunning();
    }
}

void SmartOrderExecutor::WaitForTimeout(int timeout)
{
    // An order that ended before the wait began (its signal may have ended the wait for the
    // acceptance) ends it at once; early wakes for what does not end the order wait out the rest.
    const DWORD start = GetTickCount();
    for (;;) {
        const Json::Value data = ReloadData();
        ApplyOrderRecord(MemberOf(data, L"EntityAccountID"), MemberOf(data, L"OrderID"), Json::Value());
        if (GetOrderState() != Working) return;
        const DWORD passed = GetTickCount() - start;
        if (passed >= static_cast<DWORD>(timeout)) return;
        const bool woken = Wait(static_cast<unsigned int>(timeout) - passed);
        ExitUnlessRunning();
        if (!woken) return;
    }
}

void SmartOrderExecutor::WaitForCancelResult(std::int32_t cancelRequest)
{
    for (;;) {
        const Json::Value data = ReloadData();
        ApplyOrderRecord(MemberOf(data, L"EntityAccountID"), MemberOf(data, L"OrderID"), Json::Value());
        if (GetOrderState() != Working) return;
        {
            SmartOrderLock guard(*this);
            if (m_follow.refusedRequests.count(cancelRequest)) return;
        }
        Wait(INFINITE);
        ExitUnlessRunning();
    }
}

void SmartOrderExecutor::RunAction()
{
    // What each step changes in the store is saved, but the saver is woken once the step's order
    // has gone (or the step ended without one): its wake and its copy under the data lock would
    // otherwise run beside the road to the broker.
    std::optional<HeldSaveWakes> heldSaves(std::in_place);
    RegisterOrderMessages();
    SetActionStatus(L"Starting", Json::Value());
    Subscribe();

    const auto manager = Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    if (!manager) Exit(L"Error", -1, Json::Value());
    // One copy of the action's data; the step reads it in place.
    Json::Value tradePlanId, data;
    {
        SmartOrderLock guard(*this);
        const Json::Value& record = ActionRecord();
        tradePlanId = MemberOf(record, L"TradePlanID");
        data = MemberOf(record, L"ActionData");
    }
    Json::Value entityAccountId = MemberOf(data, L"EntityAccountID");
    const auto account = manager->GetEntityAccount(entityAccountId);
    if (!account) Exit(L"Error", -2, Json::Value());
    SetActionStatus(L"Init", Json::Value());

    const Json::Value& extRaw = MemberIn(data, L"ExtRawData");
    Json::Value request = extRaw.isObject() ? extRaw : Json::Value(Json::objectValue);
    const Json::Value& contract = MemberIn(data, L"Contract");
    request[L"54"] = MemberOf(contract, L"ExchangeCode");
    request[L"63"] = MemberOf(contract, L"ContractCode");
    request[L"112"] = MemberOf(data, L"Direction");
    request[L"117"] = MemberOf(data, L"OffsetFlag");
    if (ChoosePrice(data, request, this) < 0) Exit(L"Error", -7, Json::Value());
    request[L"130"] = MemberOf(data, L"Volume");
    const Json::Value& additional = MemberIn(data, L"additional");
    if (additional.isObject())
        for (auto it = additional.begin(); it != additional.end(); ++it) request[it.name()] = *it;

    Json::Value positionDetailId;
    // Held for the first order only: a chase, much later, asks for the account again.
    auto virtualAccount = GetVirtualAccount();
    if (!virtualAccount) Exit(L"Error", -2, Json::Value());
    static const Json::Value opens(L"0");
    if (request[L"117"] == opens) {
        // Made whole from its names. The plan id and the request are lent to it for the call,
        // which only reads them, and taken back after it; the broker account's id is needed no
        // more, and the account found by it goes with it.
        static const RecordBlank blank { L"TradePlanID", L"EntityAccountID", L"VolumeOriginal", L"PositionKey" };
        Json::Value values[] = { std::move(tradePlanId), std::move(entityAccountId), MemberOf(data, L"Volume"),
                                 std::move(request) };
        Json::Value detail = blank.Make(values);
        positionDetailId = virtualAccount->AddPositionDetailFor(account, detail, Json::Value());
        tradePlanId = std::move(detail[L"TradePlanID"]);
        request = std::move(detail[L"PositionKey"]);
        StoreData(L"PositionDetailID", positionDetailId);
    } else {
        positionDetailId = MemberOf(data, L"PositionDetailID");
    }

    // Read from this copy of the data once the first order has gone: nothing before it needs the
    // strategy, and no one changes it.
    Json::Value strategy;
    bool byStrategy = false;
    int timeout = 0;
    bool chase = false;
    do {
        if (!heldSaves) heldSaves.emplace();
        ExitUnlessRunning();
        SetActionStatus(L"OrderInserting", request);
        // Announced before the order goes: the panel must know the re-order when its end comes.
        if (!chase) NotifyReorder(1, 2, std::wstring(), request);
        const int placed = PlaceOrder(*account, request, tradePlanId, positionDetailId, std::move(virtualAccount));
        heldSaves.reset();
        if (placed < 0) {
            NotifyReorder(4, 4, L"委托未能发出", Json::Value());
            Exit(L"Error", -4, Json::Value());
        }
        if (!chase) {
            strategy = MemberOf(data, L"OrderStrategy");
            byStrategy = StepText(strategy, L"StrategyType") == L"OrderStrategy";
            timeout = SmartOrderInt(strategy, L"Timeout", 0);
        }
        WaitForAcceptance();
        data = ReloadData();
        bool accepted = false;
        {
            SmartOrderLock guard(*this);
            accepted = m_follow.acceptedRequest == m_requestNo;
        }
        // A refused chase order leaves the last order's id in the data; it is no answer to this one.
        const Json::Value orderId = MemberOf(data, L"OrderID");
        if (!accepted || orderId.isNull()) {
            NotifyReorder(4, 4, RefusalText(L"委托被拒绝"), Json::Value());
            Exit(L"Rejected", -4, Json::Value());
        }
        SetActionStatus(L"OrderInserted", orderId);
        if (chase) {
            Json::Value body(Json::objectValue);
            body[L"AccountID"] = GetAccountID();
            body[L"TradePlanID"] = tradePlanId;
            body[L"TradeActionID"] = GetActionID();
            body[L"NewOrderID"] = orderId;
            PostJsonMsgMove(SmartOrderReorderedMsg, std::move(body));
            chase = false;
        }
        if (!byStrategy || timeout < 1) break;

        WaitForTimeout(timeout);
        data = ReloadData();
        ExitUnlessRunning();
        ExitOnEndedOrder(false);
        const int traded = SmartOrderInt(data, L"VolumeTraded", 0);
        const int counter = ++m_chaseCounter;
        chase = counter < SmartOrderInt(strategy, L"CounterLimit", 0) ||
                traded <= SmartOrderInt(strategy, L"MinTradedVolume", 0);
        if (SmartOrderFlag(strategy, L"AutoCancelBeforeExit") || chase) {
            Json::Value info(Json::objectValue);
            info[L"TimeOut"] = timeout;
            info[L"OrderID"] = orderId;
            SetActionStatus(L"OrderCanceling", info);
            const Json::Value answer = SendCancelRequest(account, orderId);
            if (StepInt(answer, L"1") < 0) Exit(L"Error", -4, Json::Value());
            const std::int32_t cancelRequest = StepInt(answer, L"5");
            m_requestNo = cancelRequest;
            WaitForCancelResult(cancelRequest);
            ExitUnlessRunning();
            ExitOnEndedOrder(true);
            SetActionStatus(L"OrderCanceled", info);
        }
        // Without a new order the same request would go again and trade twice.
        if (!chase || !SmartOrderFlag(strategy, L"EnableReorder")) break;

        data = ReloadData();
        const Json::Value volume = MemberOf(data, L"Volume");
        if (!volume.isInt()) break;
        // The fills booked up to the broker's cancel, not those seen at the time-out: what
        // traded in between must not be placed again.
        const std::int64_t rest = std::int64_t(volume.asInt()) - SmartOrderInt(data, L"VolumeTraded", 0);
        if (rest < 1) break;
        SetActionStatus(L"ReOrdering", Json::Value());
        request[L"130"] = static_cast<Json::Int64>(rest);
        Json::Value passData = data;
        passData[L"PriceType"] = L"LimitPrice";
        const std::wstring reorderType = StepText(strategy, L"ReorderPriceType");
        if (!reorderType.empty()) passData[L"LimitPriceType"] = reorderType;
        passData[L"PriceOffset"] = SmartOrderInt(strategy, L"ReorderPriceOffset", 0);
        if (ChoosePrice(passData, request, this) < 0) Exit(L"Error", -7, Json::Value());
    } while (chase);
    NotifyReorder(4, 3, std::wstring(), Json::Value());
    Exit(L"Stop", 0, Json::Value());
}

void SmartOrderExecutor::NotifyReorder(int state, int subState, const std::wstring& error, const Json::Value& order)
{
    // The panels know the action by the identity its insertion answered with.
    Json::Value id;
    {
        SmartOrderLock guard(*this);
        id = MemberOf(MemberIn(ActionRecord(), L"ActionID"), L"Identity");
    }
    Json::HeldText text;
    if (!Json::ViewString(id, text) || text.length == 0) return;
    // Members in their key order: each one lands at the end.
    Json::Value notice(Json::objectValue);
    if (!error.empty()) notice[L"ErrorMsg"] = error;
    if (!order.isNull()) notice[L"Order"] = order;
    notice[L"ReorderId"] = id;
    notice[L"SmartOrderId"] = std::move(id);
    notice[L"State"] = state;
    notice[L"SubState"] = subState;
    PostJsonMsgMove(SmartOrderNoticeMsg, std::move(notice));
}

std::wstring SmartOrderExecutor::RefusalText(const wchar_t* fallback)
{
    SmartOrderLock guard(*this);
    if (m_follow.refusalRequest != m_requestNo || m_follow.refusalText.empty()) return fallback;
    return m_follow.refusalText;
}

TradeActionMgr::ExecutorHandle MakeSmartOrderExecutor(Json::Value&& accountId, Json::Value&& record)
{
    return TradeActionMgr::ExecutorHandle(new SmartOrderExecutor(std::move(accountId), std::move(record)));
}

}  // namespace Veko::Account
