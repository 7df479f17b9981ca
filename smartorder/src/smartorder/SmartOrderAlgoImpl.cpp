/*
 * Cuts smart orders into child orders and launches the members of combinations one after another
 * or side by side. An arriving order is stored, then RunSmartOrder draws one cut per call from the
 * rule kept in m_rules and posts it as a reorder request; a timer, a continue message or the end
 * of the previous child brings the next call. Child reports return through OnReorderState, update
 * the record and may lead to FinishSmartOrder, whose SettleMember moves the combination on.
 * Message handlers hold m_turn for their whole run and call methods that lock it again, so it must
 * be a lock its owner can retake.
 */
#include "smartorder/smartorder/SmartOrderAlgoImpl.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "sdk/component/MsgCenterAccess.h"
#include "sdk/util/ModuleInfo.h"
#include "smartorder/JsonRead.h"
#include "smartorder/StgyOrderProxy.h"
#include "smartorder/TimerSet.h"
#include "smartorder/reorder/ReorderAlgorithmI.h"
#include "smartorder/reorder/ReorderNotices.h"
#include "smartorder/smartorder/ComboOrderItemList.h"
#include "smartorder/smartorder/ScopeDbLock.h"
#include "smartorder/smartorder/SmartOrderItemList.h"
#include "smartorder/smartorder/SplitOrderAlgorithms.h"

namespace Veko::AutoOrder {

namespace {

constexpr int SmartOrderLogTag = 2003;
constexpr int ComboOrderLogTag = 2005;

// States of a smart order. RunSmartOrder sends nothing for Aborted or Finished, and
// OnReorderPlaced moves an order to AllPlaced only from Started or Sending.
constexpr std::int32_t Started = 1;
constexpr std::int32_t Sending = 2;
constexpr std::int32_t Aborted = 3;
constexpr std::int32_t AllPlaced = 4;
constexpr std::int32_t Finished = 5;

// States of a combination. LaunchNextSmartOrder goes on only from ComboStored or ComboRunning.
constexpr std::int32_t ComboStored = 1;
constexpr std::int32_t ComboRunning = 2;
constexpr std::int32_t ComboAborted = 3;
constexpr std::int32_t ComboFinished = 4;

// These must agree with the plain numbers in ComboOrderItemList, which writes and seeks 1 for
// waiting and counts 5 as settled.
constexpr std::int32_t MemberWaiting = 1;
constexpr std::int32_t MemberLaunched = 2;
constexpr std::int32_t MemberFinished = 5;

// Codes of a child that end its smart order, unless the market was merely not trading.
constexpr std::int32_t FirstFatalCode = 1000;
// Both ends belong to the range: 1000 and 1100 abort the order, 999 and 1101 do not.
constexpr std::int32_t LastFatalCode = 1100;

void LogSmartOrderLine(const Json::Value& eAccountId, const std::wstring& text)
{
    LogTaggedLine(GetAccountLogId(eAccountId), SmartOrderLogTag, text, std::wstring());
}

void LogComboLine(const std::wstring& text, const Json::Value& extra)
{
    LogTaggedLine(PlugInLogId, ComboOrderLogTag, text, CompactText(extra));
}

// The members of a combination's list: array elements or object members, objects only.
std::vector<Json::Value> MembersOf(const Json::Value& list)
{
    std::vector<Json::Value> members;
    if (list.isArray()) {
        for (Json::ArrayIndex i = 0; i < list.size(); ++i)
            if (list[i].isObject()) members.push_back(list[i]);
    } else if (list.isObject()) {
        for (const std::wstring& name : list.getMemberNames())
            if (list[name].isObject()) members.push_back(list[name]);
    }
    return members;
}

// Keeps the list's order and drops elements that read as empty text. Anything but an array gives
// no ids.
std::vector<std::wstring> IdsOf(const Json::Value& list)
{
    std::vector<std::wstring> ids;
    for (Json::ArrayIndex i = 0; list.isArray() && i < list.size(); ++i) {
        const std::wstring id = ReadText(list[i]);
        if (!id.empty()) ids.push_back(id);
    }
    return ids;
}

struct SplitSetup {
    SplitKind kind { SplitKind::NoSplit };
    Json::Value parameters;
};

// The rule a smart order of `volume` is cut by and its parameters; none for a split mode that
// names no rule.
std::optional<SplitSetup> SplitSetupOf(SmartOrderItemList& list, const std::wstring& id, std::int32_t volume,
                                       const std::wstring& offsetFlag)
{
    // With splitting switched off the stored mode is ignored and counts as 0.
    const std::int32_t mode = list.GetSplitOrderEnable(id) ? list.GetSplitMode(id) : 0;
    SplitSetup setup;
    // This offset flag is tested before the mode and overrides it: the kind is TodayFirst for any
    // mode, and the mode is only handed on as a parameter. An unknown mode is therefore not turned
    // away on this path.
    if (offsetFlag == L"6") {
        setup.kind = SplitKind::TodayFirst;
        setup.parameters = list.GetSplitParams(id, mode);
        std::int32_t today = 0, yesterday = 0;
        bool todayFirst = true;
        list.GetPositionSplit(id, today, yesterday, todayFirst);
        setup.parameters[L"Mode"] = mode;
        setup.parameters[L"TodayPos"] = today;
        setup.parameters[L"YesterdayPos"] = yesterday;
        setup.parameters[L"TodayFirst"] = todayFirst;
    } else if (mode == 0) {
        setup.parameters = Json::Value(Json::objectValue);
    } else if (mode == 1 || mode == 2) {
        setup.kind = mode == 1 ? SplitKind::Fixed : SplitKind::Random;
        setup.parameters = list.GetSplitParams(id, mode);
    } else {
        // RefusalOf reports this as a bad Mode, so the order ends before a rule is made.
        return std::nullopt;
    }
    // Written last, so the order's own volume replaces any VolumeTotal among the stored
    // parameters.
    setup.parameters[L"VolumeTotal"] = volume;
    return setup;
}

std::shared_ptr<SplitOrderAlgorithmI> MakeRule(const SplitSetup& setup)
{
    switch (setup.kind) {
    case SplitKind::NoSplit: return std::make_shared<SplitOrderAlgNoSplit>(setup.parameters);
    case SplitKind::Fixed: return std::make_shared<SplitOrderAlgoFixed>(setup.parameters);
    case SplitKind::Random: return std::make_shared<SplitOrderAlgoRandom>(setup.parameters);
    case SplitKind::TodayFirst: return std::make_shared<SplitOrderAlgoTodayFirst>(setup.parameters);
    }
    // Reached only by a value outside the cases above. RunSmartOrder sends nothing without a rule.
    return {};
}

}  // namespace

// Looks for any of these phrases anywhere in a result text, so words around them do not matter.
// OnReorderEnded uses it to excuse a fatal code that came only from the market's state, provided
// the order allows that.
bool IsTradingStateText(const std::wstring& text)
{
    static constexpr std::array<const wchar_t*, 8> States { L"未处于开盘状态", L"不是交易时间", L"交易状态是",
                                                            L"闭市",           L"暂停",         L"禁止",
                                                            L"交易所数据没有同步", L"不在交易状态" };
    return std::any_of(States.begin(), States.end(),
                       [&](const wchar_t* state) { return text.find(state) != std::wstring::npos; });
}

// The owner is kept as a plain pointer and asked for the timer set at each restart, so it must
// outlive this object. It may be null, in which case no timers are made.
SmartOrderAlgoImpl::SmartOrderAlgoImpl(SmartOrderOwnerI* owner)
    : m_owner(owner), m_smartOrders(std::make_unique<SmartOrderItemList>()),
      m_comboOrders(std::make_unique<ComboOrderItemList>())
{
    m_smartOrderDb.Open(SmartOrderListName);
}

// Defined here, where both list classes are complete types, as unique_ptr needs in order to delete
// them.
SmartOrderAlgoImpl::~SmartOrderAlgoImpl() = default;

// ---- arrival

std::int32_t SmartOrderAlgoImpl::OnComboOrderItem(const Json::Value& payload)
{
    std::lock_guard turn(m_turn);
    const Json::Value& item = At(payload, { L"ComboOrderItem" });
    const std::wstring id = ReadText(At(item, { L"Id" }));
    if (!item.isObject() || id.empty()) {
        LogText(1, L"组合委托没有ID，忽略。");
        return 0;
    }
    LogComboLine(L"新增|" + id, item);
    // Action 1 only stores, 2 stores and launches, 3 launches what an earlier message stored. Both
    // launches rebuild the status list, so they begin again at the first member.
    switch (ReadInt(At(payload, { L"Action" }))) {
    case 1: AddComboOrder(payload); break;
    case 2:
        AddComboOrder(payload);
        LaunchNextSmartOrder(id, true);
        break;
    case 3: LaunchNextSmartOrder(id, true); break;
    default: break;
    }
    return 0;
}

// Stores the members as separate smart orders and then the combination itself. Launching goes by
// the combination's SmartOrderIdList, so a member sent along but not named there is stored and not
// started from here.
void SmartOrderAlgoImpl::AddComboOrder(const Json::Value& payload)
{
    Json::Value combo = At(payload, { L"ComboOrderItem" });
    const std::wstring comboId = ReadText(At(combo, { L"Id" }));
    const Json::Value& info = At(combo, { L"VAccountInfo" });
    for (Json::Value member : MembersOf(At(payload, { L"SmartOrderList" }))) {
        const std::wstring id = ReadText(At(member, { L"Id" }));
        if (id.empty()) continue;
        // The combination's account and trade plan replace whatever the member brought, so all
        // members book to the same place.
        Write(member, { L"VAccountInfo", L"VAccountID" }) = At(info, { L"VAccountID" });
        Write(member, { L"VAccountInfo", L"TradePlanID" }) = At(info, { L"TradePlanID" });
        // The link back to the combination. SettleMember and the abort in OnReorderEnded find it
        // through this field.
        member[L"ComboOrderId"] = comboId;
        Write(member, { L"Status", L"SmartOrderState" }) = Started;
        Write(member, { L"Status", L"ReorderList" }) = Json::Value(Json::arrayValue);
        LogSmartOrderLine(At(member, { L"Order", L"EAccountId" }), FormatAddedLine(member));
        m_smartOrders->Put(id, member);
    }
    Write(combo, { L"Status", L"State" }) = ComboStored;
    // Left empty here; the first launch fills it from SmartOrderIdList.
    Write(combo, { L"Status", L"SmartOrderStatusList" }) = Json::Value(Json::arrayValue);
    m_comboOrders->Put(comboId, combo);
}

// Launches one waiting member per call. With Parallelism 2 the call also arranges the next launch;
// with 1 that waits for SettleMember. Returns 1 if the combination has been aborted or finished,
// and 0 otherwise, even when no member was waiting.
std::int32_t SmartOrderAlgoImpl::LaunchNextSmartOrder(const std::wstring& comboId, bool rebuild)
{
    std::lock_guard turn(m_turn);
    if (rebuild) {
        // A rebuilt list starts over: appending to an older one would launch finished members
        // a second time.
        Json::Value record = m_comboOrders->Get(comboId);
        Write(record, { L"Status", L"SmartOrderStatusList" }) = Json::Value(Json::arrayValue);
        m_comboOrders->Put(comboId, record);
        for (const std::wstring& id : IdsOf(m_comboOrders->GetSmartOrderIdList(comboId)))
            m_comboOrders->AddSmartOrderStatus(comboId, id);
    }
    // Rebuilding empties the member list but keeps the combination's own state, so an aborted
    // combination stays stopped.
    const std::int32_t state = m_comboOrders->GetState(comboId);
    if (state != ComboStored && state != ComboRunning) {
        LogText(1, L"组合委托已中止或已结束，ID：" + comboId);
        return 1;
    }
    const std::wstring memberId = m_comboOrders->GetWaitingSmartOrderId(comboId);
    if (memberId.empty()) return 0;
    // Marked before the run, because a refused member is settled inside RunSmartOrder. Marking it
    // afterwards would put a finished member back to launched, and a nested launch could pick the
    // same member again.
    m_comboOrders->SetSmartOrderStatus(comboId, memberId, MemberLaunched, 0);
    m_comboOrders->SetState(comboId, ComboRunning);
    RunSmartOrder(memberId, true);
    if (m_comboOrders->GetParallelism(comboId) == 2) {
        const std::int32_t timeSpan = m_comboOrders->GetTimeSpan(comboId);
        // Each nested call uses up one waiting member, so the chain ends. Three members with
        // TimeSpan 0 are launched within this one call; with a positive span a timer brings each
        // next one.
        if (timeSpan <= 0) LaunchNextSmartOrder(comboId, false);
        else StartComboTimer(comboId, timeSpan);
    }
    return 0;
}

std::int32_t SmartOrderAlgoImpl::OnSmartOrderItem(const Json::Value& payload)
{
    std::lock_guard turn(m_turn);
    AddTraceNode(5);
    const Json::Value& item = At(payload, { L"SmartOrderItem" });
    const std::wstring id = ReadText(At(item, { L"Id" }));
    if (!item.isObject() || id.empty()) {
        LogText(1, L"智能委托没有ID，忽略。");
        return 0;
    }
    LogSmartOrderLine(At(item, { L"Order", L"EAccountId" }), FormatAddedLine(item));
    // Action 1 stores and checks, 2 stores and runs, 3 runs the record already stored under this
    // id.
    const std::int32_t action = ReadInt(At(payload, { L"Action" }));
    if (action == 1 || action == 2) {
        Json::Value record = item;
        // Children of an earlier order with the same id are dropped, so they do not count towards
        // this one's completion.
        Write(record, { L"Status", L"ReorderList" }) = Json::Value(Json::arrayValue);
        m_smartOrders->Put(id, record);
    }
    if (action == 1) {
        // Refused now, so that the account side never waits on an order that cannot run.
        if (const std::wstring parameter = RefusalOf(id); !parameter.empty()) Refuse(id, parameter);
    } else if (action == 2) {
        AddTraceNode(6);
        RunSmartOrder(id, true);
    } else if (action == 3) {
        RunSmartOrder(id, true);
    }
    return 0;
}

// Gives the name of the first parameter that prevents a run, or empty text if there is none. It is
// used at arrival and again at each first run, since combination members and orders started by
// action 3 reach RunSmartOrder without the arrival check. The setup made here serves only the
// check; CreateSplitRule makes its own.
std::wstring SmartOrderAlgoImpl::RefusalOf(const std::wstring& id)
{
    if (!m_smartOrders->GetOrder(id).isObject()) return L"Order";
    const std::int32_t volume = m_smartOrders->GetOrderVolume(id);
    if (volume < 1) return L"Volume";
    const std::wstring offsetFlag = ReadText(At(m_smartOrders->GetOrder(id), { L"OffsetFlag" }));
    const auto setup = SplitSetupOf(*m_smartOrders, id, volume, offsetFlag);
    if (!setup) return L"Mode";
    return UnsoundSplitParameter(setup->kind, setup->parameters);
}

// Ends an order that cannot run without going through FinishSmartOrder, so no position is
// pre-established. The account side gets a Finished report with the parameter's name, and a
// combination is told as well, or it would go on waiting for this member.
void SmartOrderAlgoImpl::Refuse(const std::wstring& id, const std::wstring& parameter)
{
    // A rule from an earlier run under the same id would otherwise still be found by a late timer.
    m_rules.Erase(id);
    // A negative volume is raised to zero: -5 is stored and reported as total 0 and remaining 0,
    // while 10 gives 10 and 10.
    const std::int32_t volume = std::max(m_smartOrders->GetOrderVolume(id), 0);
    m_smartOrders->SetVolumes(id, volume, volume);
    m_smartOrders->SetSmartOrderState(id, Finished);
    const std::wstring text = L"智能委托参数无效，不下单：" + parameter;
    LogText(1, text + L"，ID：" + id);
    PostSmartOrderState(id, Finished, SmartOrderRefused, text);
    SettleMember(id);
}

// ---- running

std::int32_t SmartOrderAlgoImpl::RunSmartOrder(const std::wstring& id, bool first)
{
    std::lock_guard turn(m_turn);
    if (first) {
        if (const std::wstring parameter = RefusalOf(id); !parameter.empty()) {
            Refuse(id, parameter);
            return 1;
        }
        const std::int32_t volume = m_smartOrders->GetOrderVolume(id);
        m_smartOrders->SetVolumes(id, volume, volume);
        // Lets an order that was aborted or finished earlier run again, since the state check
        // below would otherwise stop it.
        m_smartOrders->SetSmartOrderState(id, Started);
        const std::wstring offsetFlag = ReadText(At(m_smartOrders->GetOrder(id), { L"OffsetFlag" }));
        AddTraceNode(7);
        // FinishSmartOrder pre-establishes the position for the same flag and needs the detail id
        // stored here.
        if (offsetFlag == L"0") PreparePositionDetail(id, volume);
        AddTraceNode(8);
        CreateSplitRule(id, volume, offsetFlag);
    }
    AddTraceNode(9);
    // A timer or continue message may arrive after an abort; this check keeps it from sending
    // another child.
    const std::int32_t state = m_smartOrders->GetSmartOrderState(id);
    if (state == Aborted || state == Finished) {
        LogText(1, L"智能委托已中止或已结束，ID：" + id);
        return 1;
    }
    const auto rule = m_rules.Get(id);
    // IsSplitDone erases a rule once it is used up, so a late call for a fully cut order ends
    // here.
    if (!rule) return 0;
    const Json::Value out = rule->NextSplit();
    const std::int32_t timeSpan = ReadInt(At(out, { L"TimeSpan" }));
    const std::int32_t volume = ReadInt(At(out, { L"Volume" }));
    // Stored before the volume is tested, so the record follows the rule even when this step cuts
    // nothing.
    m_smartOrders->SetVolumeRemain(id, ReadInt(At(out, { L"VolumeRemain" })));
    if (volume < 1) {
        // A close with no position left cuts nothing: no child of nothing goes out, and the
        // order ends once its sent children have.
        if (IsSplitDone(id) && IsSmartOrderComplete(id)) FinishSmartOrder(id);
        return 0;
    }
    const std::wstring reorderId = CreateGuidString();
    AddTraceNode(10);
    // A rule that gives no TodayFlag yields -1, which leaves the order's own offset flag in place.
    SendChildOrder(id, reorderId, volume, ReadInt(At(out, { L"TodayFlag" }), -1));
    AddTraceNode(11);
    // With Parallelism 2 the next cut does not wait for this child to end. In the sequential case
    // OnReorderEnded asks for it.
    if (!IsSplitDone(id) && m_smartOrders->GetParallelism(id) == 2) {
        if (timeSpan < 1) {
            // The next cut comes by a posted message rather than a nested call, so a long split
            // does not build up calls. IsFirst is false to keep the volumes and the rule as they
            // stand.
            Json::Value next(Json::objectValue);
            next[L"Id"] = id;
            next[L"IsFirst"] = false;
            PostJsonMsgMove(SmartOrderContinueMsg, std::move(next));
        } else {
            StartSplitTimer(id, timeSpan);
        }
    }
    return 0;
}

// Finds or creates the position detail that an order under a trade plan books to. Without a plan,
// or when a detail is already named, nothing changes.
void SmartOrderAlgoImpl::PreparePositionDetail(const std::wstring& id, std::int32_t volume)
{
    const Json::Value info = m_smartOrders->GetVAccountInfo(id);
    const Json::Value& tradePlanId = At(info, { L"TradePlanID" });
    if (tradePlanId.isNull() || !At(info, { L"PositionDetailID" }).isNull()) return;
    const Json::Value& vAccountId = At(info, { L"VAccountID" });
    const auto vaccount = vAccountId.isNull() ? Utility::Handle<Interface::VirtualAccountI>() : GetVirtualAccount(vAccountId);
    const Json::Value order = m_smartOrders->GetOrder(id);
    const auto account = GetEntityAccount(At(order, { L"EAccountId" }));
    // The id on the order itself serves when the entity account cannot be found.
    const Json::Value accountId = account ? account->GetAccountID() : At(order, { L"EAccountId" });

    const Json::Value& extra = At(order, { L"ExtRawData" });
    // The order's extra raw fields are the base, and the values set below replace any of the same
    // key.
    Json::Value raw = extra.isObject() ? extra : Json::Value(Json::objectValue);
    raw[L"117"] = At(order, { L"OffsetFlag" });
    raw[L"130"] = std::to_wstring(volume);
    raw[L"112"] = At(order, { L"Direction" });
    raw[L"54"] = At(order, { L"Contract", L"ExchangeCode" });
    raw[L"63"] = At(order, { L"Contract", L"ContractCode" });
    Json::Value request(Json::objectValue);
    request[L"EntityAccountID"] = accountId;
    request[L"RawOrder"] = raw;
    request[L"TradePlanID"] = tradePlanId;

    Json::Value detailId;
    // Merging is on unless the record says otherwise. It needs both accounts: the entity account
    // builds the key and the virtual account looks up a detail under it.
    if (ReadBool(At(info, { L"MergePositionDetail" }), true) && vaccount && account) {
        // The key is the order's own (contract and direction), as the virtual account keys its
        // details; the request around it would key every order alike.
        Json::Value key = account->Invoke(Json::Value(L"GetPositionKey"), raw, Json::Value());
        if (key.isObject()) key.removeMember(L"742");
        request[L"PositionKey"] = key;
        detailId = vaccount->Invoke(L"GetPositionDetailByKey", request, Json::Value());
    }
    // Covers merging switched off, no entity account, and a lookup that found nothing. Without a
    // virtual account the id stays null, and FinishSmartOrder then skips its position step.
    if (vaccount && detailId.isNull()) detailId = vaccount->Invoke(L"CreatePositionDetail", request, Json::Value());
    m_smartOrders->SetPositionDetailID(id, detailId);
}

void SmartOrderAlgoImpl::CreateSplitRule(const std::wstring& id, std::int32_t volume, const std::wstring& offsetFlag)
{
    const auto setup = SplitSetupOf(*m_smartOrders, id, volume, offsetFlag);
    if (!setup) {
        // Removes a rule left from an earlier run, which RunSmartOrder would otherwise go on
        // cutting from.
        m_rules.Erase(id);
        return;
    }
    m_rules.Set(id, MakeRule(*setup));
}

std::int32_t SmartOrderAlgoImpl::SendChildOrder(const std::wstring& id, const std::wstring& reorderId, std::int32_t volume,
                                                std::int32_t todayFlag)
{
    // The child must be on record before its request goes out, because reports for a child that is
    // not listed are ignored.
    m_smartOrders->AddReorder(id, reorderId, volume, L"");
    m_smartOrders->SetSmartOrderState(id, Sending);
    Json::Value request = m_smartOrders->BuildReorderRequest(id, reorderId, volume);
    if (request.isNull()) return -1;
    // Changes this child's request only, not the stored order. A flag of 3 becomes the text "3";
    // zero and -1 change nothing.
    if (todayFlag > 0) Write(request, { L"Order", L"OffsetFlag" }) = std::to_wstring(todayFlag);
    PostJsonMsgMove(ReorderRequestMsg, std::move(request));
    return 0;
}

// ---- timers

void SmartOrderAlgoImpl::StartSplitTimer(const std::wstring& id, std::int32_t timeSpan)
{
    bool made = false;
    const std::wstring timerId = RestartTimer(m_smartOrders->GetSplitOrderTimerId(id), timeSpan, made);
    // Without a timer set the stored id is left alone instead of being overwritten with empty
    // text.
    if (made) m_smartOrders->SetSplitOrderTimerId(id, timerId);
}

void SmartOrderAlgoImpl::StartComboTimer(const std::wstring& comboId, std::int32_t timeSpan)
{
    bool made = false;
    const std::wstring timerId = RestartTimer(m_comboOrders->GetNextSmartOrderTimerId(comboId), timeSpan, made);
    // OnTimer finds the combination again by this id, so a new timer has to be stored to have any
    // effect.
    if (made) m_comboOrders->SetNextSmartOrderTimerId(comboId, timerId);
}

std::int32_t SmartOrderAlgoImpl::OnTimer(const Json::Value& payload)
{
    std::lock_guard turn(m_turn);
    const std::wstring timerId = ReadText(At(payload, { L"TimerID" }));
    // Every record without a timer holds the empty id.
    if (timerId.empty()) return 0;
    // Smart orders are searched before combinations, and a timer id known to neither is ignored.
    // Both calls pass false, since a timer continues something already started.
    if (const std::wstring id = m_smartOrders->FindByTimerId(timerId); !id.empty()) {
        RunSmartOrder(id, false);
        return 0;
    }
    if (const std::wstring comboId = m_comboOrders->FindByTimerId(timerId); !comboId.empty())
        LaunchNextSmartOrder(comboId, false);
    return 0;
}

std::int32_t SmartOrderAlgoImpl::OnContinue(const Json::Value& payload)
{
    std::lock_guard turn(m_turn);
    const std::wstring id = ReadText(At(payload, { L"Id" }));
    if (id.empty()) return 0;
    RunSmartOrder(id, ReadBool(At(payload, { L"IsFirst" })));
    return 0;
}

// ---- children's ends

std::int32_t SmartOrderAlgoImpl::OnReorderState(const Json::Value& payload)
{
    std::lock_guard turn(m_turn);
    const std::wstring id = ReadText(At(payload, { L"SmartOrderId" }));
    const std::wstring reorderId = ReadText(At(payload, { L"ReorderId" }));
    if (id.empty() || reorderId.empty()) return 0;
    const std::int32_t state = ReadInt(At(payload, { L"State" }));
    // Only two child states matter here: 5 for ended and 6 for placed. Others are dropped.
    if (state == 5) return OnReorderEnded(id, reorderId, payload);
    if (state == 6) OnReorderPlaced(id, reorderId);
    return 0;
}

// Asking has a side effect: a rule that is done is erased. The answer stays the same afterwards,
// because a missing rule also counts as done, and so does an order that was never run.
bool SmartOrderAlgoImpl::IsSplitDone(const std::wstring& id)
{
    const auto rule = m_rules.Get(id);
    if (!rule) return true;
    const bool done = rule->IsDone();
    if (done) m_rules.Erase(id);
    return done;
}

bool SmartOrderAlgoImpl::IsSmartOrderComplete(const std::wstring& id)
{
    // OnReorderEnded already holds this lock for the same id when it calls here, so ScopeDbLock
    // must be able to nest on one thread.
    ScopeDbLock held(m_smartOrderDb, id);
    return IsSplitDone(id) && m_smartOrders->AllReordersEnded(id);
}

void SmartOrderAlgoImpl::OnReorderPlaced(const std::wstring& id, const std::wstring& reorderId)
{
    // A child this order never sent (another engine's, or one of a replaced order) is no part of it.
    if (m_smartOrders->FindReorder(id, reorderId).isNull()) return;
    m_smartOrders->MarkReorderPlaced(id, reorderId);
    // AllPlaced needs both halves: nothing left to cut and every child placed. While cuts remain,
    // the children placed so far say nothing about the whole order.
    if (!IsSplitDone(id) || !m_smartOrders->AllReordersPlaced(id)) return;
    // The child's end may have been handed over first: a finished or aborted order stays so.
    const std::int32_t state = m_smartOrders->GetSmartOrderState(id);
    if (state != Started && state != Sending) return;
    m_smartOrders->SetSmartOrderState(id, AllPlaced);
    LogSmartOrderLine(m_smartOrders->GetEAccountId(id), L"已下完单|" + id);
    // Announces the state alone, without the volumes and result that StateBody would add.
    Json::Value body(Json::objectValue);
    body[L"Id"] = id;
    body[L"State"] = AllPlaced;
    body[L"VAccountInfo"] = m_smartOrders->GetVAccountInfo(id);
    PostJsonMsgMove(SmartOrderStateMsg, std::move(body));
}

// Books a child's result and decides what follows: the next cut, the end of the order, or its
// abort. The first end of a child moves the order on; later ones only correct figures.
std::int32_t SmartOrderAlgoImpl::OnReorderEnded(const std::wstring& id, const std::wstring& reorderId,
                                                const Json::Value& payload)
{
    // Held over the whole decision, so that the figures and the step based on them belong
    // together.
    ScopeDbLock held(m_smartOrderDb, id);
    const Json::Value summary = m_smartOrders->FindReorder(id, reorderId);
    if (summary.isNull()) {
        LogText(1, L"智能委托没有这个追单，忽略，ID：" + id + L"，追单：" + reorderId);
        return 0;
    }
    // The summary was fetched before this result is written, so it tells whether the child had
    // already ended before this message.
    const bool endedBefore = ReadInt(At(summary, { L"ReorderState" })) == 3;
    const std::int32_t traded = ReadInt(At(payload, { L"VolumeTraded" }));
    const std::int32_t code = ReadInt(At(payload, { L"ResultCode" }));
    const std::wstring text = ReadText(At(payload, { L"ResultMsg" }));
    // Written before any report below, as StateBody reads the traded volume from the record.
    m_smartOrders->SetReorderResult(id, reorderId, traded, code, text);
    if (endedBefore) {
        // A later result of an ended child (fills after a stop) corrects the figures only: the
        // order moved on at its first end, and moving on again would send a child twice.
        if (m_smartOrders->GetSmartOrderState(id) == Finished) {
            std::int32_t finalCode = 0;
            std::wstring finalText;
            m_smartOrders->GetFinalResult(id, finalCode, finalText);
            PostSmartOrderState(id, Finished, finalCode, finalText);
        } else {
            PostSmartOrderState(id, Sending, code, text);
        }
        return 0;
    }
    // The end of each child is reported as Sending, the last one included. The order's own end
    // follows as a separate Finished report.
    PostSmartOrderState(id, Sending, code, text);
    // Code 0 is excused by the range. Code 1050 is fatal, unless the order ignores such errors and
    // the text names a trading state.
    const bool excused = (m_smartOrders->GetIgnoreFetalInSuspendTime(id) && IsTradingStateText(text)) ||
                         code < FirstFatalCode || code > LastFatalCode;
    if (excused) {
        if (IsSplitDone(id)) {
            if (IsSmartOrderComplete(id)) FinishSmartOrder(id);
        } else if (m_smartOrders->GetParallelism(id) == 1) {
            RunSmartOrder(id, false);
        }
        return 0;
    }
    // Another child has already brought the order down, so its siblings are not stopped a second
    // time.
    if (m_smartOrders->GetSmartOrderState(id) == Aborted) return 0;
    m_smartOrders->SetSmartOrderState(id, Aborted);
    Abort(1, id, false);
    // Set before the order can finish. SettleMember then finds the combination settled and closes
    // it instead of launching the next member. Other members already running are not stopped here.
    if (const std::wstring comboId = m_smartOrders->GetComboOrderId(id); !comboId.empty())
        m_comboOrders->SetState(comboId, ComboAborted);
    if (IsSmartOrderComplete(id)) FinishSmartOrder(id);
    return 0;
}

std::int32_t SmartOrderAlgoImpl::FinishSmartOrder(const std::wstring& id)
{
    // Several paths lead here, and the position step, the report and the settling must happen once
    // per run.
    if (m_smartOrders->GetSmartOrderState(id) == Finished) return 0;
    m_smartOrders->SetSmartOrderState(id, Finished);
    const Json::Value info = m_smartOrders->GetVAccountInfo(id);
    const Json::Value& detailId = At(info, { L"PositionDetailID" });
    // Only an opening order (flag 0) under a trade plan with a known detail hands its position
    // over. The smart order's id goes along as the foreign key.
    if (ReadText(At(m_smartOrders->GetOrder(id), { L"OffsetFlag" })) == L"0" && !At(info, { L"TradePlanID" }).isNull() &&
        !detailId.isNull()) {
        if (const auto vaccount = GetVirtualAccount(At(info, { L"VAccountID" }))) {
            Json::Value request(Json::objectValue);
            request[L"PositionDetailID"] = detailId;
            request[L"ForeignKey"] = id;
            vaccount->Invoke(L"PreEstablishPosition", request, Json::Value());
        }
    }
    std::int32_t code = 0;
    std::wstring text;
    m_smartOrders->GetFinalResult(id, code, text);
    PostSmartOrderState(id, Finished, code, text);
    // Comes last because it may launch the next member, whose own messages should follow this
    // order's Finished report.
    SettleMember(id);
    return 0;
}

void SmartOrderAlgoImpl::SettleMember(const std::wstring& id)
{
    const std::wstring comboId = m_smartOrders->GetComboOrderId(id);
    if (comboId.empty()) return;
    // The member is recorded as finished with result 1 whether it traded, was refused or was
    // aborted.
    m_comboOrders->SetSmartOrderStatus(comboId, id, MemberFinished, 1);
    // An aborted combination counts as settled, so the first member to finish after the abort
    // closes it.
    if (m_comboOrders->IsSettled(comboId)) {
        FinishComboOrder(comboId);
        return;
    }
    // In a parallel combination, launching goes on by itself and does not depend on how members
    // end.
    if (m_comboOrders->GetParallelism(comboId) != 1) return;
    // A sequential combination stops after a member that did not trade in full.
    if (m_smartOrders->IsFullyTraded(id)) LaunchNextSmartOrder(comboId, false);
    else FinishComboOrder(comboId);
}

void SmartOrderAlgoImpl::FinishComboOrder(const std::wstring& comboId)
{
    // An aborted combination settles with every member that finishes after it: it ends once.
    if (m_comboOrders->GetState(comboId) == ComboFinished) return;
    // Besides guarding against a second end, this state makes LaunchNextSmartOrder turn away a
    // timer that fires later.
    m_comboOrders->SetState(comboId, ComboFinished);
    Json::Value body(Json::objectValue);
    body[L"VAccountInfo"] = m_comboOrders->GetVAccountInfo(comboId);
    body[L"ComboOrderId"] = comboId;
    body[L"State"] = ComboFinished;
    PostJsonMsgMove(ComboOrderStateMsg, std::move(body));
    LogComboLine(L"完成|" + comboId, m_comboOrders->GetStatus(comboId));
}

// ---- cancel, query, reports

std::int32_t SmartOrderAlgoImpl::OnCancel(const Json::Value& payload)
{
    std::lock_guard turn(m_turn);
    const std::wstring id = ReadText(At(payload, { L"Id" }));
    if (id.empty()) return 0;
    return Abort(ReadInt(At(payload, { L"Type" })), id, ReadBool(At(payload, { L"CancelOrder" })));
}

// Type 1 stops one smart order and type 2 a combination with its members; other types do nothing.
// It takes no lock itself, so callers must hold m_turn.
std::int32_t SmartOrderAlgoImpl::Abort(std::int32_t type, const std::wstring& id, bool cancelOrder)
{
    if (type == 1) {
        LogText(0, L"中止智能单执行，ID：" + id);
        m_smartOrders->SetSmartOrderState(id, Aborted);
        Json::Value running(Json::arrayValue);
        const Json::Value list = m_smartOrders->GetReorderList(id);
        for (Json::ArrayIndex i = 0; list.isArray() && i < list.size(); ++i)
            if (ReadInt(At(list[i], { L"ReorderState" })) == 2) running.append(ReadText(At(list[i], { L"ReorderId" })));
        // With no child running there is nothing to cancel, and no message goes out. Only children
        // in state 2 are listed.
        if (running.empty()) return 0;
        Json::Value body(Json::objectValue);
        body[L"ReorderIdList"] = std::move(running);
        body[L"CancelOrder"] = cancelOrder;
        PostJsonMsgMove(ReorderCancelMsg, std::move(body));
    } else if (type == 2) {
        LogText(0, L"中止组合智能单执行，ID：" + id);
        // This state is what holds back members not yet launched. Their own Aborted mark would
        // not, as a first run sets them to Started again.
        m_comboOrders->SetState(id, ComboAborted);
        for (const std::wstring& member : IdsOf(m_comboOrders->GetSmartOrderIdList(id))) Abort(1, member, cancelOrder);
    }
    return 0;
}

std::int32_t SmartOrderAlgoImpl::OnQuery(const Json::Value& payload)
{
    std::lock_guard turn(m_turn);
    const std::wstring id = ReadText(At(payload, { L"Id" }));
    if (!id.empty()) Report(ReadInt(At(payload, { L"Type" })), id);
    return 0;
}

std::int32_t SmartOrderAlgoImpl::OnPositionWaiting(const Json::Value& payload)
{
    // Read as the account side sends it; the engine waits on nothing.
    (void)At(payload, { L"ForeignKey" });
    (void)ReadInt(At(payload, { L"Volume" }));
    return 0;
}

// Answers a query from the stored record without changing it. A combination is answered by one
// report per member and none for itself.
void SmartOrderAlgoImpl::Report(std::int32_t type, const std::wstring& id)
{
    if (type == 2) {
        for (const std::wstring& member : IdsOf(m_comboOrders->GetSmartOrderIdList(id))) Report(1, member);
        return;
    }
    if (type != 1) return;
    std::int32_t code = 0;
    std::wstring text;
    m_smartOrders->GetFinalResult(id, code, text);
    PostJsonMsgMove(SmartOrderReportMsg, StateBody(id, m_smartOrders->GetSmartOrderState(id), code, text));
}

// Takes the state to announce from the caller, as it may differ from the stored one: a child's end
// is announced as Sending even for an aborted order. Only a Finished report is also logged.
void SmartOrderAlgoImpl::PostSmartOrderState(const std::wstring& id, std::int32_t state, std::int32_t code,
                                             const std::wstring& text)
{
    PostJsonMsgMove(SmartOrderStateMsg, StateBody(id, state, code, text));
    if (state == Finished) LogSmartOrderLine(m_smartOrders->GetEAccountId(id), m_smartOrders->FormatFinishedLine(id, code, text));
}

}  // namespace Veko::AutoOrder

namespace Veko::AutoOrder {

// VolumeRemain is the figure the split rule last gave, not total minus traded. It follows the
// cutting, while VolumeTraded follows the children's results, so the two need not add up to the
// total.
Json::Value SmartOrderAlgoImpl::StateBody(const std::wstring& id, std::int32_t state, std::int32_t code,
                                          const std::wstring& text)
{
    std::int32_t total = 0, remain = 0;
    m_smartOrders->GetVolumes(id, total, remain);
    Json::Value body(Json::objectValue);
    body[L"Id"] = id;
    body[L"State"] = state;
    body[L"VAccountInfo"] = m_smartOrders->GetVAccountInfo(id);
    body[L"VolumeTotal"] = total;
    body[L"VolumeRemain"] = remain;
    body[L"VolumeTraded"] = m_smartOrders->GetVolumeTraded(id);
    body[L"ResultCode"] = code;
    body[L"ResultMsg"] = text;
    return body;
}

// Replaces one timer by another. `made` tells the caller whether the returned id is to be stored;
// it stays false when there is no timer set.
std::wstring SmartOrderAlgoImpl::RestartTimer(const std::wstring& old, std::int32_t timeSpan, bool& made)
{
    made = false;
    TimerSet* timers = m_owner ? m_owner->GetTimerSet() : nullptr;
    if (!timers) {
        LogText(1, L"找不到TimerSet.");
        return {};
    }
    // Removed first, so an order or combination has no older timer running that could trigger an
    // extra step.
    if (!old.empty()) timers->RemoveTimer(old);
    Json::Value params(Json::objectValue);
    params[L"DueTime"] = timeSpan;
    // No period is set, because each further step starts a timer of its own with the span that
    // applies then.
    params[L"Period"] = 0;
    made = true;
    return timers->AddTimer(params);
}

}  // namespace Veko::AutoOrder
