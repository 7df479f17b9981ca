/*
 * Carries an order through its attempts: sends it, cancels it when its timer fires, and sends the
 * untraded rest at a new price until it is filled, refused, stopped or out of re-prices. Requests,
 * timers, account answers and pushes come in separately, find their re-order id in m_records and
 * act on its stored state: 1 ordering, 2 cancelling for a re-price, 3 cancelling for good, 5
 * finished. Request numbers stored on sending lead answers back to the id. Finish ends an id and
 * posts its result. m_answerLock guards insert answers, cancel answers and pushes.
 */
#include "smartorder/reorder/ReorderAlgoImpl.h"

#include <cwchar>
#include <utility>
#include <vector>

#include "platform/crt.h"
#include "platform/format.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/component/ServiceGetter.h"
#include "smartorder/JsonRead.h"
#include "smartorder/StgyOrderProxy.h"
#include "smartorder/StgyQuoteProxy.h"
#include "smartorder/TimerSet.h"
#include "smartorder/reorder/ChasePricing.h"
#include "smartorder/reorder/PositionStopOrder.h"
#include "smartorder/reorder/ReorderItemList.h"

namespace Veko::AutoOrder {

namespace {

constexpr const wchar_t* InsertAnswer = L"6021";
constexpr const wchar_t* CancelAnswer = L"6022";
constexpr const wchar_t* OrderPush = L"56005";
constexpr const wchar_t* QueryAnswer = L"6019";

// Codes passed to Finish, which looks up their text in m_texts when the caller has none. Bare
// numbers such as 17 to 20 in the methods below belong to the same range, so a new code must avoid
// those too.
constexpr std::int32_t NoOrderIdToCancel = 2;
constexpr std::int32_t StoppedBeforeSending = 26;
constexpr std::int32_t InsertRefused = 25;
constexpr std::int32_t QueryNotSent = 29;
constexpr std::int32_t QueriedStillUnknown = 30;
constexpr std::int32_t QueriedOffTheMarket = 31;
constexpr std::int32_t PriceTooFar = 32;
constexpr std::int32_t CannotPrice = 1009;
constexpr std::int32_t OrderFailed = 1010;
constexpr std::int32_t InsertAnswerRefused = 1100;

const Json::Value& Rows(const Json::Value& payload) { return At(payload, { L"RawContent" }); }

// A row that is not there comes back as one shared null, so the reference stays valid for a short
// or malformed payload. In insert answers and pushes row 0 is the header and row 1 the order.
const Json::Value& Row(const Json::Value& payload, Json::ArrayIndex index)
{
    static const Json::Value none;
    const Json::Value& rows = Rows(payload);
    return rows.isArray() && index < rows.size() ? rows[index] : none;
}

// Whether the text is a whole negative number; a text that holds no number is not.
bool IsNegativeInteger(const std::wstring& text)
{
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.c_str(), &end, 10);
    // The end pointer tells "-5" from "-5x", which both parse as -5; for an empty text it stays at
    // the start.
    return end != text.c_str() && *end == L'\0' && value < 0;
}

// An empty status is not working either, so an order without a known status takes the branches for
// ended orders.
bool Working(const std::wstring& status) { return status == L"0" || status == L"1" || status == L"2"; }

std::wstring CachedStatus(const std::wstring& orderId, const Json::Value& account)
{
    return FieldText(FindOrder(orderId, account), L"156");
}

}  // namespace

// Members are initialised in the order the class declares them, so m_records must be declared
// ahead of m_notices, which is built on *m_records.
ReorderAlgoImpl::ReorderAlgoImpl(ReorderOwnerI* owner)
    : m_owner(owner), m_orderProxy(std::make_unique<StgyOrderProxy>()), m_records(std::make_unique<ReorderItemList>()),
      m_notices(std::make_unique<ReorderNotices>(*m_records))
{
    m_orderProxy->Init();
    LoadResultTexts(ResultTextsPath(), m_texts);
}

ReorderAlgoImpl::~ReorderAlgoImpl()
{
    // The notices go first because they refer to the records.
    m_notices.reset();
    m_orderProxy.reset();
    m_records.reset();
}

// Null without an owner or when the owner has no proxy; BuildOrderRequest and SubscribeOrderQuote
// both test for it.
StgyQuoteProxy* ReorderAlgoImpl::Quotes() const { return m_owner ? m_owner->GetQuoteProxy() : nullptr; }

TimerSet* ReorderAlgoImpl::Timers() const { return m_owner ? m_owner->GetTimerSet() : nullptr; }

// Remembers that the account has an insert whose answer is still out. While that holds, HandlePush
// parks pushes with unknown order numbers instead of dropping them.
void ReorderAlgoImpl::AwaitInsert(const Json::Value& account, const std::wstring& id)
{
    std::lock_guard lock(m_awaitingLock);
    m_awaiting[account].insert(id);
}

void ReorderAlgoImpl::InsertAnswered(const Json::Value& account, const std::wstring& id)
{
    std::lock_guard lock(m_awaitingLock);
    const auto found = m_awaiting.find(account);
    if (found == m_awaiting.end()) return;
    found->second.erase(id);
    // InsertPending merely looks for the account's key, so an empty set must not stay behind.
    if (found->second.empty()) m_awaiting.erase(found);
}

bool ReorderAlgoImpl::InsertPending(const Json::Value& account)
{
    std::lock_guard lock(m_awaitingLock);
    return m_awaiting.count(account) > 0;
}

// Arms another pricing try, or returns false when the tries are used up or no timers exist; the
// caller then has to finish the order.
bool ReorderAlgoImpl::WaitForPricing(const std::wstring& id, bool first)
{
    if (!Timers()) return false;
    bool started = false;
    {
        std::lock_guard lock(m_pricingLock);
        // An existing entry is left as it is, so the count runs down over successive calls and the
        // first flag keeps its value. With 3 tries, three calls arm a timer and the fourth returns
        // false.
        const auto [at, added] = m_pricingWaits.try_emplace(id, PricingWait { PricingTries, first });
        if (at->second.triesLeft <= 0) return false;
        --at->second.triesLeft;
        started = added;
    }
    if (started) LogText(1, L"合约或行情未就绪，稍后再定价,ID:" + id);
    // Called after m_pricingLock is released, so the timer and record calls do not run under it.
    ArmTimer(id, PricingRetryMs);
    return true;
}

// Leaves first untouched when the id is not waiting.
bool ReorderAlgoImpl::PricingWaitOf(const std::wstring& id, bool& first)
{
    std::lock_guard lock(m_pricingLock);
    const auto found = m_pricingWaits.find(id);
    if (found == m_pricingWaits.end()) return false;
    first = found->second.first;
    return true;
}

void ReorderAlgoImpl::EndPricingWait(const std::wstring& id)
{
    std::lock_guard lock(m_pricingLock);
    m_pricingWaits.erase(id);
}

// Entry points

std::int32_t ReorderAlgoImpl::OnReorderRequest(const Json::Value& payload)
{
    if (!m_records || payload.isNull()) return 0;
    AddTraceNode(12);
    const std::wstring id = ReadText(At(payload, { L"ReorderId" }));
    // The record has to be stored before the send, since SendChaseOrder reads everything back from
    // it by id.
    m_records->PutRecord(id, payload);
    LogAccountLine(At(payload, { L"Order", L"EAccountId" }), FormatAddLine(payload),
                   CompactText(At(payload, { L"Status" })));
    AddTraceNode(13);
    // The result is ignored on purpose of the flow: a market that is still unknown leads to the
    // pricing wait in SendChaseOrder, and BuildOrderRequest subscribes again when it needs a
    // quote.
    SubscribeOrderQuote(payload);
    AddTraceNode(14);
    SendChaseOrder(id, true);
    AddTraceNode(26);
    return 0;
}

std::int32_t ReorderAlgoImpl::OnTradeActionCancel(const Json::Value& payload)
{
    if (!m_records || payload.isNull()) return 0;
    const std::wstring id = ReadText(At(payload, { L"ReorderId" }));
    m_records->PutRecord(id, payload);
    // False selects the finish codes of an ordinary end rather than those of a stop.
    FinalCancel(id, false);
    return 0;
}

std::int32_t ReorderAlgoImpl::OnTimer(const Json::Value& payload)
{
    // Records without a timer carry an empty id: a message without one names none of them.
    const std::wstring timerId = ReadText(At(payload, { L"TimerID" }));
    if (timerId.empty()) return 0;
    const std::wstring id = m_records->FindReorderIdByTimerId(timerId);
    // A timer may still fire after its order has finished or been stopped; it must not send or
    // cancel anything then.
    if (id.empty() || m_records->GetState(id) == 5 || m_records->IsKillReorder(id)) return 0;
    // A try of an order still waiting for its contract or quote: not a re-price.
    if (bool first = false; PricingWaitOf(id, first)) {
        SendChaseOrder(id, first);
        return 0;
    }
    // The re-price is counted before it is tried. With a total of 2, the first two timers run
    // ChaseStep and a third one cancels for good if that is enabled. Pricing retries return above
    // and use up none of these.
    if (m_records->GetRepeatDone(id) < m_records->GetRepeatTotal(id)) {
        m_records->IncreaseRepeatDone(id);
        ChaseStep(id);
    } else if (m_records->IsCancelOrderEnabled(id)) {
        FinalCancel(id, false);
    }
    return 0;
}

// Field 3 of the first row names the function and picks the handler. A payload without rows gives
// -1; an unknown function is ignored with 0.
std::int32_t ReorderAlgoImpl::OnAccountResponse(const Json::Value& payload)
{
    const Json::Value& rows = Rows(payload);
    if (payload.isNull() || !rows.isArray() || rows.empty()) return -1;
    const std::wstring function = FieldText(rows[0u], L"3");
    if (function == InsertAnswer) OnInsertAnswer(payload);
    else if (function == CancelAnswer) OnCancelAnswer(payload);
    else if (function == OrderPush) OnOrderPush(payload);
    else if (function == QueryAnswer) OnQueryAnswer(payload);
    return 0;
}

std::int32_t ReorderAlgoImpl::OnReorderCancel(const Json::Value& payload)
{
    const Json::Value& list = At(payload, { L"ReorderIdList" });
    if (!list.isArray()) return 0;
    const bool cancel = ReadBool(At(payload, { L"CancelOrder" }));
    for (const Json::Value& element : list) {
        const std::wstring id = ReadText(element);
        // Both flags come before StopReorder, which reads the cancel flag at once. The kill flag
        // stays set, so later timers are ignored and later pushes are handled as those of a
        // stopped order.
        m_records->SetKillReorder(id, true);
        m_records->SetKillReorderCancel(id, cancel);
        StopReorder(id);
    }
    return 0;
}

std::int32_t ReorderAlgoImpl::OnAccountConnectError(const Json::Value& payload)
{
    // Other connection errors leave the running orders alone.
    if (_wtoi(ReadText(At(payload, { L"ErrorCode" })).c_str()) != -3) return 0;
    const Json::Value account = At(payload, { L"AccountID" });
    std::set<std::wstring> requestNos, ids;
    m_records->CollectPendingRequests(account, requestNos, ids);
    for (const std::wstring& requestNo : requestNos) m_records->RemoveRequest(account, requestNo);
    for (const std::wstring& id : ids) {
        InsertAnswered(account, id);
        // No cancel is tried here: with the flag cleared StopReorder refreshes the figures and
        // finishes the id directly.
        m_records->SetKillReorderCancel(id, false);
        StopReorder(id);
    }
    return 0;
}

// Sending

void ReorderAlgoImpl::SendChaseOrder(const std::wstring& id, bool first)
{
    if (!m_records || !m_orderProxy) return;
    if (m_records->IsKillReorder(id)) {
        RefreshAttempt(id, true);
        Finish(id, StoppedBeforeSending, std::wstring());
        return;
    }
    AddTraceNode(15);
    const Json::Value record = m_records->GetRecord(id);
    const Json::Value& order = At(record, { L"Order" });
    const Json::Value& eAccountId = At(order, { L"EAccountId" });
    const Json::Value& vAccountInfo = At(record, { L"VAccountInfo" });
    // BuildOrderRequest takes a null chase as the sign of a first attempt.
    const Json::Value chase = first ? Json::Value() : At(record, { L"Reorder" });
    AddTraceNode(16);
    // A chase sends what is left: 10 lots with 4 traded leave 6. The first attempt passes 0, which
    // BuildOrderRequest does not read because it takes the order's own volume.
    const int remaining = first ? 0 : ReadInt(At(order, { L"Volume" })) - VolumeTradedOf(record);

    Json::Value request;
    const STKPTR stock = GetStockKey(eAccountId, At(order, { L"Contract" }));
    // A chase whose settings are no object is still priced as a chase, with the defaults.
    const Json::Value& settings = first || chase.isObject() ? chase : Json::Value(Json::objectValue);
    const int built = BuildOrderRequest(stock, request, order, settings, remaining, Quotes());
    if (built < 0) {
        // An account still loading its code tables, or a quote not come yet, is no fault of the
        // order: it is tried again for a while rather than failing the smart order behind it.
        const bool notReady = stock.MarketID < 0 || built == NoQuotedPrice;
        // The retry comes back through OnTimer with the same first flag. Other failures, such as
        // an unsound volume or price, would not improve by waiting and finish the order now.
        if (notReady && WaitForPricing(id, first)) return;
        // The waiting time is named in the text only where waiting was possible; otherwise the
        // text stays empty and Finish takes the standard one for the code.
        const std::wstring text =
            notReady && Timers()
                ? platform::FormatW(L"合约未就绪或取不到行情价格，等了%d秒仍不能定价，不下单：%s.%s",
                                    PricingTries * PricingRetryMs / 1000,
                                    ReadText(At(order, { L"Contract", L"ExchangeCode" })).c_str(),
                                    ReadText(At(order, { L"Contract", L"ContractCode" })).c_str())
                : std::wstring();
        Finish(id, CannotPrice, text);
        LogText(1, L"下单参数有问题或取不到正确的下单价格,ID:" + id);
        return;
    }
    // From here on a timer means a re-price again. Were the entry left in place, OnTimer would
    // send the order once more instead of running ChaseStep.
    EndPricingWait(id);
    // Set by the first attempt alone, as the fixed point from which ChasePriceTooFar measures
    // every later price.
    if (first) m_records->SetFirstPrice(id, _wtof(ReadText(At(request, { L"129" }), L"0").c_str()));
    AddTraceNode(17);
    if (!first && ChasePriceTooFar(id, record, request)) {
        Finish(id, PriceTooFar, std::wstring());
        return;
    }

    Json::Value parameters(Json::objectValue);
    parameters[L"RawOrder"] = request;
    parameters[L"EntityAccountID"] = eAccountId;
    parameters[L"TradePlanID"] = At(vAccountInfo, { L"TradePlanID" });
    parameters[L"PositionDetailID"] = At(vAccountInfo, { L"PositionDetailID" });
    parameters[L"MergePositionDetail"] = ReadBool(At(vAccountInfo, { L"MergePositionDetail" }), true);
    parameters[L"ForeignKey"] = At(record, { L"SmartOrderId" });
    const Json::Value& vAccountId = At(vAccountInfo, { L"VAccountID" });
    const auto vaccount = GetVirtualAccount(vAccountId);
    if (!vaccount) {
        LogText(2, L"找不到虚拟账号:" + CompactText(vAccountId) + L" ID:" + id);
        return;
    }
    m_notices->NotifyState(id, std::wstring(), 1, 1, 0, std::wstring(), std::wstring(), request);
    AddTraceNode(18);
    auto field = [&](const wchar_t* name) { return FieldText(request, name); };
    LogAccountLine(eAccountId,
                   platform::FormatW(L"追单下单|%s|%s|%s|%s|%s|%s|%s|%s|%s", id.c_str(), field(L"54").c_str(),
                                     field(L"63").c_str(), field(L"130").c_str(), field(L"112").c_str(),
                                     field(L"117").c_str(), field(L"119").c_str(), field(L"40").c_str(),
                                     field(L"129").c_str()),
                   CompactText(request));
    AddTraceNode(19);
    const Json::Value answer = vaccount->Invoke(L"InsertOrder", parameters, Json::Value());
    AddTraceNode(24);
    // An answer without a code reads as -100 and so counts as refused.
    const int code = _wtoi(FieldText(answer, L"1", L"-100").c_str());
    const std::wstring requestNo = FieldText(answer, L"5");
    // A good code is not enough: without a request number the later answer could not be traced
    // back to this id.
    if (code >= 0 && !requestNo.empty()) {
        m_notices->NotifyState(id, std::wstring(), 1, 2, 0, std::wstring(), requestNo, request);
        m_records->SetState(id, 1);
        // Registered before the request number, by which the answer finds the id. In the reverse
        // order an early answer could clear the entry before it exists, and the account would go
        // on counting as pending.
        AwaitInsert(eAccountId, id);
        m_records->AddRequestNo(id, requestNo, true);
    } else {
        Finish(id, InsertRefused, FieldText(answer, L"2", L"下单失败"));
    }
    AddTraceNode(25);
}

// Answers and pushes

void ReorderAlgoImpl::OnInsertAnswer(const Json::Value& payload)
{
    // A unique_lock, because the loop at the end has to let go of it in between.
    std::unique_lock lock(m_answerLock);
    const Json::Value& header = Row(payload, 0);
    const Json::Value& account = At(payload, { L"AccountID" });
    // The number is taken out of the records, and an answer whose number is not known there
    // belongs to no running re-order and is dropped.
    const std::wstring id = m_records->TakeReorderIdByRequestNo(FieldText(header, L"5"), account);
    if (id.empty()) return;
    InsertAnswered(account, id);
    // A missing code reads as 100 and so passes as accepted.
    if (IsNegativeInteger(FieldText(header, L"1", L"100"))) {
        Finish(id, InsertAnswerRefused, FieldText(header, L"2"));
        return;
    }
    const std::wstring orderId = FieldText(Row(payload, 1), L"65");
    if (orderId.empty()) return;
    m_records->SetOrderId(id, orderId);
    // The order number must be known before the parked pushes are replayed, since HandlePush finds
    // the id through it.
    m_records->AddOrder(account, orderId, id);
    m_notices->NotifyState(id, orderId, 1, 3, 0, std::wstring(), std::wstring(), Json::Value());
    OnOrderAccepted(id);
    for (const Json::Value& push : m_parked.Take(account, orderId, ParkedPushes::Clock::now())) {
        // OnOrderPush takes the same lock itself. Take has already removed the pushes from
        // m_parked, so the loop runs over its own list while other answers may come in.
        lock.unlock();
        OnOrderPush(push);
        lock.lock();
    }
}

void ReorderAlgoImpl::OnOrderPush(const Json::Value& payload)
{
    std::lock_guard lock(m_answerLock);
    HandlePush(payload);
}

// Expects m_answerLock to be held by the caller.
void ReorderAlgoImpl::HandlePush(const Json::Value& payload)
{
    const std::wstring orderId = FieldText(Row(payload, 1), L"65");
    const Json::Value& account = At(payload, { L"AccountID" });
    const std::wstring id = m_records->FindReorderIdByOrderId(orderId, account);
    // A push can overtake the insert answer that carries its order number. It is parked while the
    // account has an insert pending, and OnInsertAnswer replays it.
    if (id.empty()) {
        if (!orderId.empty())
            m_parked.Park(account, orderId, payload, InsertPending(account), ParkedPushes::Clock::now());
        return;
    }
    m_notices->NotifyState(id, orderId, 5, 0, 0, std::wstring(), std::wstring(), payload);
    // One copy of the record for both reads: pushes come at the trading's pace.
    const Json::Value record = m_records->GetRecord(id);
    const std::int32_t state = ReadInt(At(record, { L"Status", L"State" }));
    // State 3 comes before the kill flag because a stop with cancel sets both. Going to
    // StopReorder again would send a second cancel while the first is still out.
    if (state == 3) OnPushAfterFinalCancel(id);
    else if (ReadBool(At(record, { L"KillReorder" }))) StopReorder(id);
    else if (state == 1) {
        if (m_owner) OnPushWhileOrdering(id);
    } else if (state == 2) OnPushAfterChaseCancel(id);
}

void ReorderAlgoImpl::OnCancelAnswer(const Json::Value& payload)
{
    std::lock_guard lock(m_answerLock);
    const Json::Value& header = Row(payload, 0);
    const std::wstring id = m_records->TakeReorderIdByRequestNo(FieldText(header, L"5"), At(payload, { L"AccountID" }));
    if (id.empty()) return;
    // An accepted cancel needs nothing here: the push that shows the order ended moves things on.
    // A missing code counts as accepted.
    if (_wtoi(FieldText(header, L"1", L"0").c_str()) >= 0) return;
    // Refused: where the order stands is asked of the broker.
    const std::wstring queryNo = FieldText(QueryLastOrder(id), L"5");
    // The query's answer comes back through OnQueryAnswer, which decides how to go on. Without a
    // request number no answer could be matched, so the order ends now.
    if (!queryNo.empty()) m_records->AddRequestNo(id, queryNo, false);
    else Finish(id, QueryNotSent, std::wstring());
    m_notices->NotifyState(id, m_records->GetOrderId(id), 2, 3, 0, std::wstring(), std::wstring(), Json::Value());
}

void ReorderAlgoImpl::OnQueryAnswer(const Json::Value& payload)
{
    const std::wstring id =
        m_records->TakeReorderIdByRequestNo(FieldText(Row(payload, 0), L"5"), At(payload, { L"AccountID" }));
    if (id.empty()) return;
    const std::wstring orderId = m_records->GetOrderId(id);
    for (const Json::Value& row : Rows(payload))
        if (FieldText(row, L"65", L"-1") == orderId) OnOrderStatus(id, FieldText(row, L"156", L"-1"));
}

// Timers and cancels

void ReorderAlgoImpl::OnOrderAccepted(const std::wstring& id)
{
    const bool repricesLeft = m_records->GetRepeatDone(id) < m_records->GetRepeatTotal(id);
    const bool finalCancel = m_records->IsCancelOrderEnabled(id);
    // With 1 of 2 re-prices done the re-order time applies; with 2 of 2 it is the cancel time if a
    // final cancel is enabled, and otherwise 0, which arms nothing.
    const std::int32_t wait = repricesLeft ? m_records->GetReorderTimeOut(id)
                              : finalCancel ? m_records->GetCancelOrderTimeOut(id)
                                            : 0;
    if (wait > 0) ArmTimer(id, wait);
    if (repricesLeft) return;
    m_notices->NotifyState(id, std::wstring(), 3, 0, 0, std::wstring(), std::wstring(), Json::Value());
    m_records->SetReorderDone(id);
    // With a final cancel still to come this notice is left to Finish, which posts it once the
    // chase is marked done.
    if (!finalCancel) m_notices->PostChaseEnded(id);
}

void ReorderAlgoImpl::ArmTimer(const std::wstring& id, std::int32_t wait)
{
    TimerSet* timers = Timers();
    if (!m_records || !timers) return;
    const std::wstring old = m_records->GetTimerId(id);
    // An id keeps one timer at most. Since OnTimer finds the id by the stored timer id, a replaced
    // timer must not go on running.
    if (!old.empty()) timers->RemoveTimer(old);
    Json::Value params(Json::objectValue);
    params[L"DueTime"] = wait;
    params[L"Period"] = 0;
    m_records->SetTimerId(id, timers->AddTimer(params));
}

// One re-price: a working order is first cancelled, an ended one finishes the id or is followed by
// the next attempt.
void ReorderAlgoImpl::ChaseStep(const std::wstring& id)
{
    if (m_records->IsKillReorder(id)) {
        StopReorder(id);
        return;
    }
    const std::wstring orderId = m_records->GetOrderId(id);
    if (orderId.empty()) {
        Finish(id, NoOrderIdToCancel, L"撤单时，委托ID为空");
        return;
    }
    const Json::Value row = FindOrder(orderId, m_records->GetEAccountId(id));
    const std::wstring status = FieldText(row, L"156");
    if (Working(status)) {
        m_notices->NotifyState(id, orderId, 2, 1, 0, std::wstring(), std::wstring(), Json::Value());
        const Json::Value answer = CancelLastOrder(id);
        const std::wstring requestNo = FieldText(answer, L"5");
        if (ReadBool(At(answer, { L"Status" })) && !requestNo.empty()) {
            m_notices->NotifyState(id, orderId, 2, 2, 0, std::wstring(), requestNo, Json::Value());
            // The new order is not sent here. State 2 makes the next pushes go to
            // OnPushAfterChaseCancel, which sends it once the old order has ended, so the two are
            // not on the market together.
            m_records->SetState(id, 2);
            m_records->AddRequestNo(id, requestNo, false);
        } else {
            RefreshAttempt(id, false);
            // A negative answer code becomes a finish code above 1000: -5 gives 1005, and a
            // missing code, read as -100, gives 1100.
            Finish(id, 1000 - _wtoi(FieldText(answer, L"1", L"-100").c_str()), std::wstring());
        }
    } else if (status == L"3" || status == L"6") {
        RefreshAttempt(id, false);
        // Status "3" is a complete fill and ends with 17, the code OnPushWhileOrdering also treats
        // as filled; "6" ends with 20.
        Finish(id, status == L"3" ? 17 : 20, std::wstring());
    } else if (status == L"e") {
        RefreshAttempt(id, false);
        Finish(id, OrderFailed, FieldText(row, L"157"));
    } else if (status == L"4" || status == L"5") {
        // The order has already left the market, so there is nothing to cancel and the next
        // attempt goes out at once.
        SendChaseOrder(id, false);
    }
}

// Cancels the order without sending another. The stop flag tells a stop by request from the
// ordinary end after the last re-price and picks the finish codes accordingly.
void ReorderAlgoImpl::FinalCancel(const std::wstring& id, bool stop)
{
    const std::wstring orderId = m_records->GetOrderId(id);
    const std::wstring status = CachedStatus(orderId, m_records->GetEAccountId(id));
    if (!Working(status)) {
        struct Ended {
            const wchar_t* status;
            std::int32_t normal;
            std::int32_t stopped;
        };
        // Finish codes by order status, for an ordinary end and for a stop: an order found at
        // status "4" ends with 18, or with 6 when it was stopped.
        static constexpr Ended ends[] = { { L"3", 17, 5 }, { L"4", 18, 6 }, { L"5", 19, 7 }, { L"6", 20, 8 },
                                          { L"e", 1010, 10 } };
        RefreshAttempt(id, stop);
        for (const Ended& end : ends)
            if (status == end.status) Finish(id, stop ? end.stopped : end.normal, std::wstring());
        return;
    }
    m_notices->NotifyState(id, orderId, 2, 1, 0, std::wstring(), std::wstring(), Json::Value());
    const Json::Value answer = CancelLastOrder(id);
    const std::wstring requestNo = FieldText(answer, L"5");
    if (ReadBool(At(answer, { L"Status" })) && !requestNo.empty()) {
        // State 3 sends the following pushes to OnPushAfterFinalCancel, which finishes the id once
        // the order has ended.
        m_records->SetState(id, 3);
        m_records->AddRequestNo(id, requestNo, false);
        return;
    }
    RefreshAttempt(id, stop);
    Finish(id, 1000 - _wtoi(FieldText(answer, L"1", L"-100").c_str()), std::wstring());
}

// Stops and completion

void ReorderAlgoImpl::StopReorder(const std::wstring& id)
{
    if (m_records->IsKillReorderCancel(id)) {
        FinalCancel(id, true);
        return;
    }
    RefreshAttempt(id, true);
    // Read after the refresh, which has just stored the attempt's result.
    Finish(id, m_records->GetFinishState(id), std::wstring());
}

// Asks for the last attempt's current figures and stores them in the record. Callers run it before
// Finish or before reading the finish state, so that the posted result carries the latest volumes.
ReorderAlgoImpl::Refreshed ReorderAlgoImpl::RefreshAttempt(const std::wstring& id, bool stop)
{
    const Json::Value record = m_records->GetRecord(id);
    const std::wstring orderId = ReadText(At(LastAttemptOf(record), { L"OrderId" }));
    const AttemptState attempt = QueryAttempt(At(record, { L"Order", L"EAccountId" }), orderId, stop);
    // Runs on every refresh with one of these codes; AddPositionStopOrder itself sees to it that
    // the stop is placed once.
    if (!orderId.empty() && attempt.code >= 14 && attempt.code <= 17) AddPositionStopOrder(id);
    m_records->SetAttemptResult(id, attempt.traded, attempt.total, attempt.code);
    return { attempt.text, attempt.ended };
}

// Places the stop-loss and take-profit order for the position this order opened. Each early return
// leaves the added mark unset, so a later refresh can try again, for instance once the cloud login
// is there.
void ReorderAlgoImpl::AddPositionStopOrder(const std::wstring& id)
{
    if (m_records->IsStopLossProfitAdded(id)) return;
    const auto cloud = Kernel::GetNamedService<Interface::CloudServiceI, L"CloudService">();
    if (!cloud || !cloud->IsLoggedIn()) return;
    const Json::Value record = m_records->GetRecord(id);
    if (!record.isObject()) return;
    const Json::Value& order = At(record, { L"Order" });
    const Json::Value& eAccountId = At(order, { L"EAccountId" });
    const auto account = GetEntityAccount(eAccountId);
    if (!account || !order.isObject() || !At(order, { L"ExtRawData" }).isObject()) return;
    if (!ReadBool(At(record, { L"PositionStopEnable" })) || !At(record, { L"PositionStop" }).isObject()) return;
    const std::wstring bindId = cloud->GetBindingIDOfAccount(eAccountId);
    if (bindId.empty()) return;

    PositionStopContext context;
    const STKPTR stock = GetStockKey(eAccountId, At(order, { L"Contract" }));
    const auto quotes = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    // Without a market the trade date stays empty and PositionStopDocument leaves it out.
    if (const auto market = quotes && stock.MarketID >= 0 ? quotes->GetMarketData(stock.MarketID) : nullptr)
        context.tradeDate = platform::FormatW(L"%4d-%02d-%02d", market->TradeDate.Year, market->TradeDate.Month,
                                              market->TradeDate.Day);
    context.createTime = ConditionCreateTime(std::chrono::system_clock::now());
    context.customerId = cloud->GetCloudBrokerID();
    // The context gets its own copy of the account id, so the two fields added below do not reach
    // the record.
    context.accountId = eAccountId.isObject() ? eAccountId : Json::Value(Json::objectValue);
    context.accountId[L"879"] = ReadText(At(account->GetOption(L""), { L"SeatGroup" }));
    context.accountId[L"895"] = context.customerId;
    context.userAccountId = ReadText(At(cloud->GetLoginUser(), { L"userId" }));
    if (const auto engine = Kernel::GetNamedService<Interface::VKTEngineI, L"VKTEngine">()) {
        engine->GetVersion(context.version);
        Json::Value rows;
        if (engine->QueryTradeAccount(eAccountId, At(order, { L"Contract" }), rows) && rows.isArray() && !rows.empty())
            context.tradeAccount = rows[0u];
    }
    // The preset condition refers to the last attempt, the one whose refresh led here.
    context.orderId = ReadText(At(LastAttemptOf(record), { L"OrderId" }));
    const Json::Value document = PositionStopDocument(record, context);
    // Marked only once the request is queued: a refused one leaves the position unprotected, and
    // the next refresh tries again.
    if (account->AddHttpRequest(L"AddConditionOrder", PositionStopRequest(document, bindId), L"", Json::Value(), 0).empty()) {
        LogText(2, L"止损止盈单未能发出，下次刷新再试，ID：" + id);
        return;
    }
    m_records->SetStopLossProfitAdded(id);
    if (const auto behaviour = Kernel::GetNamedService<Interface::UserBehaviorSvcI, L"UserBehavior">()) behaviour->CountEvent(514);
}

// Decides how to go on after a refused cancel, from the status the query brought back.
void ReorderAlgoImpl::OnOrderStatus(const std::wstring& id, const std::wstring& status)
{
    RefreshAttempt(id, false);
    const std::int32_t state = m_records->GetState(id);
    if (status == L"3") {
        Finish(id, 17, std::wstring());
    } else if (status == L"4" || status == L"5") {
        // The order ended although the cancel was refused. While re-pricing, and if such ends are
        // to be ignored, the chase goes on with the rest; otherwise it ends here.
        if (m_records->IsIgnoreAccidentCancel(id) && state == 2) SendChaseOrder(id, false);
        else Finish(id, QueriedOffTheMarket, std::wstring());
    } else if (Working(status) && (state == 2 || state == 3)) {
        // The cancel was refused and the order works on: ending here would leave it untracked
        // and lose its later fills. A stop that wanted it cancelled ends as a stop without
        // cancel, so later pushes still refresh its figures; otherwise the re-order follows the
        // order again, its next timer cancelling it.
        if (m_records->IsKillReorder(id)) {
            // Cleared first, or StopReorder would go to FinalCancel and send yet another cancel.
            m_records->SetKillReorderCancel(id, false);
            StopReorder(id);
            return;
        }
        // Back to ordering with a fresh timer. The count of re-prices done is not set back, so the
        // refused cancel has used one up.
        m_records->SetState(id, 1);
        OnOrderAccepted(id);
    } else {
        Finish(id, QueriedStillUnknown, std::wstring());
    }
}

void ReorderAlgoImpl::OnPushWhileOrdering(const std::wstring& id)
{
    const Refreshed attempt = RefreshAttempt(id, false);
    // Pushes for partial fills just update the figures.
    if (!attempt.ended) return;
    const std::int32_t code = m_records->GetFinishState(id);
    // An attempt that ended otherwise than filled is left to the running timer while a
    // re-price or the final cancel remains.
    if (code != 17 && m_records->IsIgnoreAccidentCancel(id) &&
        (m_records->GetRepeatDone(id) < m_records->GetRepeatTotal(id) || m_records->IsCancelOrderEnabled(id)))
        return;
    // The order is over, so its timer must not fire again; the stored id is cleared with it.
    if (TimerSet* timers = Timers()) timers->RemoveTimer(m_records->GetTimerId(id));
    m_records->SetTimerId(id, std::wstring());
    // A failed order passes on its own message, while the other codes use the standard text.
    Finish(id, code, code == OrderFailed ? attempt.text : std::wstring());
}

void ReorderAlgoImpl::OnPushAfterChaseCancel(const std::wstring& id)
{
    // A fill may still come in while the cancel is under way; nothing is sent until the old order
    // has ended.
    if (!RefreshAttempt(id, false).ended) return;
    const std::int32_t code = m_records->GetFinishState(id);
    const std::int32_t volume = m_records->GetOrderVolume(id);
    const std::int32_t traded = m_records->GetVolumeTraded(id);
    // The order can fill completely before the cancel reaches it. With 10 of 10 traded the id
    // finishes; with 4 of 10 the next attempt is for 6.
    if (volume == traded) {
        Finish(id, code, std::wstring());
        return;
    }
    // Must come before the send, which works out the remaining volume from the record.
    m_records->UpdateVolumeTraded(id);
    if (volume - traded > 0) SendChaseOrder(id, false);
}

void ReorderAlgoImpl::OnPushAfterFinalCancel(const std::wstring& id)
{
    if (RefreshAttempt(id, false).ended) Finish(id, m_records->GetFinishState(id), std::wstring());
}

// The common end of an id. It can run again for one already finished, when a push reaches an order
// stopped without cancel, and then posts the newer figures.
void ReorderAlgoImpl::Finish(const std::wstring& id, std::int32_t code, const std::wstring& text)
{
    // A pricing wait left behind would outlive the order it belongs to.
    EndPricingWait(id);
    if (m_records->IsReorderDone(id)) m_notices->PostChaseEnded(id);
    m_records->UpdateVolumeTraded(id);
    m_records->SetFinishState(id, code);
    m_records->SetFinishMsg(id, text.empty() ? m_texts.Get(code) : text);
    // From now on OnTimer ignores this id.
    m_records->SetState(id, 5);
    const Json::Value eAccountId = m_records->GetEAccountId(id);
    // Some ends come without an insert answer, such as a lost connection. The account must not go
    // on counting as pending for them, or pushes would be parked for nobody.
    InsertAnswered(eAccountId, id);
    LogAccountLine(eAccountId, m_records->FormatFinishLine(id), CompactText(m_records->GetStatus(id)));
    // Last, because the notices work on the same records and the code, message and state have to
    // be in place.
    m_notices->PostResult(id);
}

Json::Value ReorderAlgoImpl::QueryLastOrder(const std::wstring& id)
{
    if (!m_records || !m_orderProxy) return Json::Value(L"");
    if (m_records->GetRecord(id).isNull()) return Json::Value();
    return QueryOrder(m_records->GetOrderId(id), m_records->GetEAccountId(id));
}

// Without records or a proxy the result is null, which the callers treat as a refused cancel.
Json::Value ReorderAlgoImpl::CancelLastOrder(const std::wstring& id)
{
    if (!m_records || !m_orderProxy) return Json::Value();
    return CancelOrder(m_records->GetOrderId(id), m_records->GetEAccountId(id));
}

// Early subscription, so that a quote may be there by the time the order is priced. Returns -1
// while the market is unknown or without a quote proxy.
std::int32_t ReorderAlgoImpl::SubscribeOrderQuote(const Json::Value& record)
{
    const Json::Value& order = At(record, { L"Order" });
    StgyQuoteProxy* quotes = Quotes();
    if (!quotes) return -1;
    const STKPTR stock = GetStockKey(At(order, { L"EAccountId" }), At(order, { L"Contract" }));
    if (stock.MarketID < 0) return -1;
    quotes->Subscribe(stock);
    return 0;
}

}  // namespace Veko::AutoOrder
