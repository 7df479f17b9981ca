/*
 * Defines the plug-in's two strategies, one that runs smart orders and one that runs the re-orders
 * made from them, together with their factories. Each strategy owns an engine and passes it every
 * message it handles, chosen by message number. The shared life cycle comes from StrategyBase:
 * OnInitialize makes the proxies and timers, OnStart registers for messages, and OnDestroy drops
 * the helpers again. The engine is made in the constructor and lasts as long as the strategy
 * object.
 */
#include "smartorder/strategy/AutoOrderStgy.h"

#include "sdk/component/TimeServiceI.h"
#include "smartorder/StgyQuoteProxy.h"
#include "smartorder/StrategyMsgProxy.h"
#include "smartorder/TimerSet.h"
#include "smartorder/reorder/ReorderAlgoImpl.h"
#include "smartorder/smartorder/SmartOrderAlgoImpl.h"

namespace Veko::AutoOrder {

// The first list is registered on start and the second is the sequence for removal on stop. The
// last argument is what starting or stopping returns when there is no message proxy: -1 here, 0
// for StgyReorder.
AutoOrderStgy::AutoOrderStgy()
    : StrategyBase(L"AutoOrderStgy",
                   { SmartOrderCancelMsg, SmartOrderContinueMsg, ReorderStateMsg, ComboOrderItemMsg, SmartOrderItemMsg,
                     VAccountEstablishWaitingMsg },
                   { ComboOrderItemMsg, SmartOrderItemMsg, SmartOrderCancelMsg, ReorderStateMsg,
                     VAccountEstablishWaitingMsg, SmartOrderContinueMsg },
                   -1),
      m_engine(std::make_unique<SmartOrderAlgoImpl>(this))
{
}

// Defaulted here because the engine's header is included above, and deleting through a unique_ptr
// needs the complete type.
AutoOrderStgy::~AutoOrderStgy() = default;

std::int32_t AutoOrderStgy::OnInitialize(const Json::Value&)
{
    // The proxy comes first, since the timer set is built on a pointer to it. Both results are
    // stored before they are combined, so the second step runs even if the first fails.
    const bool proxy = MakeMsgProxy();
    const bool timers = MakeTimers();
    return proxy && timers ? 0 : -1;
}

std::int32_t AutoOrderStgy::OnDestroy(const Json::Value&)
{
    // Reverse of the set-up: the timers hold a pointer to the proxy and must go before it.
    DropTimers();
    DropMsgProxy();
    return 0;
}

std::int32_t AutoOrderStgy::OnStart(const Json::Value&) { return Start(); }

// Returns 0 for each message once an engine exists, whether or not it was handled; what the
// engine's methods return is not passed on. Numbers without a case are logged and dropped.
std::int32_t AutoOrderStgy::OnMsg(const Strategy::TMsgParam& message)
{
    if (!m_engine) return -1;
    NoteMessage(L"AutoOrderStgy", message.type);
    const Json::Value& data = message.data;
    switch (static_cast<std::uint32_t>(message.type)) {
    case Interface::MsgTimerFired: m_engine->OnTimer(data); break;
    case ComboOrderItemMsg: m_engine->OnComboOrderItem(data); break;
    case SmartOrderItemMsg: m_engine->OnSmartOrderItem(data); break;
    case ReorderStateMsg: m_engine->OnReorderState(data); break;
    case SmartOrderCancelMsg: m_engine->OnCancel(data); break;
    case SmartOrderQueryMsg: m_engine->OnQuery(data); break;
    case VAccountEstablishWaitingMsg: m_engine->OnPositionWaiting(data); break;
    case SmartOrderContinueMsg: m_engine->OnContinue(data); break;
    default: break;
    }
    return 0;
}

StgyReorder::StgyReorder()
    : StrategyBase(L"StgyReorder",
                   { EAccountResponseMsg, ReorderCancelMsg, ReorderRequestMsg, EAccountConnectErrorMsg, TradeActionCancelMsg },
                   { EAccountResponseMsg, ReorderCancelMsg, ReorderRequestMsg, EAccountConnectErrorMsg, TradeActionCancelMsg },
                   0),
      m_engine(std::make_unique<ReorderAlgoImpl>(this))
{
}

StgyReorder::~StgyReorder() = default;

std::int32_t StgyReorder::OnInitialize(const Json::Value&)
{
    const bool proxy = MakeMsgProxy();
    // The quote proxy keeps working through the message proxy, so it is made after it and, in
    // OnDestroy, released before it.
    m_quoteProxy = std::make_unique<StgyQuoteProxy>(MsgProxy());
    m_quoteProxy->Init();
    const bool timers = MakeTimers();
    return proxy && m_quoteProxy && timers ? 0 : -1;
}

std::int32_t StgyReorder::OnDestroy(const Json::Value&)
{
    DropTimers();
    m_quoteProxy.reset();
    DropMsgProxy();
    return 0;
}

std::int32_t StgyReorder::OnStart(const Json::Value&) { return Start(); }

std::int32_t StgyReorder::OnMsg(const Strategy::TMsgParam& message)
{
    if (!m_engine) return -1;
    NoteMessage(L"StgyReorder", message.type);
    const Json::Value& data = message.data;
    switch (static_cast<std::uint32_t>(message.type)) {
    case Interface::MsgTimerFired: m_engine->OnTimer(data); break;
    case EAccountResponseMsg: m_engine->OnAccountResponse(data); break;
    case ReorderCancelMsg: m_engine->OnReorderCancel(data); break;
    case EAccountConnectErrorMsg: m_engine->OnAccountConnectError(data); break;
    case ReorderRequestMsg: m_engine->OnReorderRequest(data); break;
    case TradeActionCancelMsg: m_engine->OnTradeActionCancel(data); break;
    default: break;
    }
    return 0;
}

// Ignores the settings and makes a new object on each call. A second one can exist, but
// StrategyBase::Start refuses to run it beside the first.
std::shared_ptr<Strategy::StrategyI> AutoOrderStgyFactory::Create(const Json::Value&)
{
    return std::make_shared<AutoOrderStgy>();
}

std::shared_ptr<Strategy::StrategyI> StgyReorderFactory::Create(const Json::Value&)
{
    return std::make_shared<StgyReorder>();
}

}  // namespace Veko::AutoOrder
