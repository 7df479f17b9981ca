// The smart-order engine on the plug-in's stage with the chase engine played by the test: what the
// engine posts is caught on the normal centre, its messages to itself are handed back by Pump, a
// child's end is told with End, and the scripted virtual account keeps the position-detail calls.
// The timers' messages reach no strategy instance: a test fires a timer itself.
#pragma once

#include <string>
#include <vector>

#include "EngineStage.h"
#include "sdk/util/JsonConvert.h"
#include "smartorder/JsonRead.h"
#include "smartorder/StrategyMsgProxy.h"
#include "smartorder/TimerSet.h"
#include "smartorder/reorder/ReorderAlgorithmI.h"
#include "smartorder/reorder/ReorderNotices.h"
#include "smartorder/smartorder/ComboOrderItemList.h"
#include "smartorder/smartorder/SmartOrderAlgoImpl.h"
#include "smartorder/smartorder/SmartOrderItemList.h"
#include "virtual/account/FullVirtualAccount.h"

namespace smartordertest {

using namespace Veko::AutoOrder;

// Drives the smart-order engine by direct calls on the test's thread and reads back what it
// posted. A test hands in an order or a combination; the readers built on Posted run Pump first,
// so the engine's messages to itself are delivered before anything is picked out. The child
// requests found that way go back into Placed, Result or End to play their outcome, and the next
// read carries the engine on. Reads return the whole catch since the test began, not just what is
// new.
class SmartEngineStage : public testing::Test {
protected:
    // The members are built before this body runs, so the engine already exists when the
    // virtual-account manager is registered; a look-up made during its construction would not find
    // it.
    SmartEngineStage() { GetAPIMgr()->RegisterAPI(vaccounts); }
    ~SmartEngineStage() override
    {
        caught->RemoveAllMsgs();
        GetAPIMgr()->UnregisterAPI(vaccounts);
    }

    // A limit buy of `volume` AG2406 to open, one child unless `split` (FixSplit and the rest of
    // SplitOrder) says otherwise.
    Json::Value Item(const std::wstring& id, int volume, const wchar_t* split = nullptr)
    {
        Json::Value item(Json::objectValue);
        item[L"Id"] = id;
        item[L"VAccountInfo"][L"VAccountID"] = vaccountId;
        item[L"Order"] = LimitBuy(accountId, volume);
        item[L"Reorder"][L"TimeOut"] = 3000;
        item[L"Reorder"][L"RepeatTotal"] = 4;
        if (split) {
            item[L"SplitOrderEnable"] = true;
            item[L"SplitOrder"] = ParseJsonText(split);
        }
        return item;
    }
    void Hand(const Json::Value& item, int action = 2)
    {
        Json::Value payload(Json::objectValue);
        payload[L"SmartOrderItem"] = item;
        payload[L"Action"] = action;
        engine.OnSmartOrderItem(payload);
    }
    // A combination of the members, in order.
    void HandCombo(const std::wstring& id, int parallelism, int timeSpan, const std::vector<Json::Value>& members,
                   int action = 2)
    {
        Json::Value payload(Json::objectValue);
        Json::Value& combo = payload[L"ComboOrderItem"];
        combo[L"Id"] = id;
        combo[L"VAccountInfo"][L"VAccountID"] = vaccountId;
        combo[L"VAccountInfo"][L"TradePlanID"] = L"P-combo";
        combo[L"Parallelism"] = parallelism;
        combo[L"TimeSpan"] = timeSpan;
        // Set to an empty array up front, so a combination without members still carries its id
        // list; SmartOrderList, made by the first append, is then absent.
        combo[L"SmartOrderIdList"] = Json::Value(Json::arrayValue);
        for (const Json::Value& member : members) {
            combo[L"SmartOrderIdList"].append(member[L"Id"]);
            payload[L"SmartOrderList"].append(member);
        }
        payload[L"Action"] = action;
        engine.OnComboOrderItem(payload);
    }

    // Hands the engine's messages to itself back until it posts none, and answers what it posted.
    std::vector<managetest::MessageLog::Message> Pump()
    {
        // One message is handed back per pass and the catch is read afresh, because OnContinue may
        // post more. With request, continue, state caught, the first pass hands over index 1 and
        // sets m_seen to 2; the second finds no continue from there and ends with m_seen at 3.
        for (;;) {
            const auto all = caught->Settled();
            bool handed = false;
            for (std::size_t i = m_seen; i < all.size(); ++i)
                if (all[i].id == SmartOrderContinueMsg) {
                    // Moved past the message before the engine is called, so that the next pass
                    // does not hand the same one over twice.
                    m_seen = i + 1;
                    engine.OnContinue(all[i].payload);
                    handed = true;
                    break;
                }
            if (!handed) {
                m_seen = all.size();
                return all;
            }
        }
    }
    std::vector<Json::Value> Posted(std::uint32_t id)
    {
        // Asking is not passive: the Pump below can move the engine forward, so even a read for
        // one id may change its state and add messages of other ids.
        std::vector<Json::Value> found;
        for (const auto& message : Pump())
            if (message.id == id) found.push_back(message.payload);
        return found;
    }
    std::vector<Json::Value> Requests() { return Posted(ReorderRequestMsg); }
    std::vector<Json::Value> Requests(const std::wstring& smartId)
    {
        std::vector<Json::Value> found;
        for (const Json::Value& request : Requests())
            if (request[L"SmartOrderId"] == Json::Value(smartId)) found.push_back(request);
        return found;
    }
    std::vector<int> Volumes(const std::wstring& smartId)
    {
        std::vector<int> volumes;
        for (const Json::Value& request : Requests(smartId)) volumes.push_back(ReadInt(At(request, { L"Order", L"Volume" })));
        return volumes;
    }
    std::vector<Json::Value> States(const std::wstring& smartId)
    {
        std::vector<Json::Value> found;
        for (const Json::Value& state : Posted(SmartOrderStateMsg))
            if (state[L"Id"] == Json::Value(smartId)) found.push_back(state);
        return found;
    }
    // The chase engine's end of the child: its last order sent (6), then its result (5).
    void End(const Json::Value& request, int traded, int code, const std::wstring& text = L"")
    {
        Placed(request);
        Result(request, traded, code, text);
    }
    void Placed(const Json::Value& request)
    {
        Json::Value state(Json::objectValue);
        // Both ids are copied from the caught request, so the state names the very child the
        // engine asked for. Nothing is pumped here; what the engine posts in reply is handled at
        // the next read.
        state[L"SmartOrderId"] = request[L"SmartOrderId"];
        state[L"ReorderId"] = request[L"ReorderId"];
        state[L"State"] = 6;
        engine.OnReorderState(state);
    }
    void Result(const Json::Value& request, int traded, int code, const std::wstring& text = L"")
    {
        Json::Value state(Json::objectValue);
        state[L"SmartOrderId"] = request[L"SmartOrderId"];
        state[L"ReorderId"] = request[L"ReorderId"];
        state[L"State"] = 5;
        state[L"VolumeTraded"] = traded;
        state[L"ResultCode"] = code;
        state[L"ResultMsg"] = text;
        engine.OnReorderState(state);
    }
    void FireSplitTimer(const std::wstring& smartId)
    {
        Json::Value fired(Json::objectValue);
        // The id is looked up at the moment of firing, so the engine must already have recorded a
        // split timer for this order.
        fired[L"TimerID"] = engine.SmartOrders().GetSplitOrderTimerId(smartId);
        engine.OnTimer(fired);
    }
    void Cancel(int type, const std::wstring& id, bool cancelOrder)
    {
        Json::Value cancel(Json::objectValue);
        cancel[L"Type"] = type;
        cancel[L"Id"] = id;
        cancel[L"CancelOrder"] = cancelOrder;
        engine.OnCancel(cancel);
    }
    // Reads the engine's own record without pumping; continue messages still waiting are not
    // reflected until Pump or one of the readers has run.
    int State(const std::wstring& smartId) { return engine.SmartOrders().GetSmartOrderState(smartId); }

    PlugInStage stage { "smartorder_smart_engine" };
    const Json::Value accountId { Veko::Account::NewEAccountID() };
    Handle<ScriptedAccount> account_ { stage.File(accountId, 1401) };
    const Json::Value vaccountId { L"VA-smart" };
    Handle<ScriptedVAccount> vaccount { new ScriptedVAccount };
    Handle<OneVAccount> vaccounts { new OneVAccount(vaccountId, vaccount) };
    TestOwner owner;
    // Keeps a pointer to the owner, which is declared earlier and so outlives the engine.
    SmartOrderAlgoImpl engine { &owner };
    // Pump depends on SmartOrderContinueMsg being in this list: without it the engine's messages
    // to itself would not be handed back.
    Handle<managetest::MessageLog> caught { new managetest::MessageLog(
        { ReorderRequestMsg, ReorderCancelMsg, SmartOrderContinueMsg, SmartOrderStateMsg, ComboOrderStateMsg,
          SmartOrderReportMsg }) };

private:
    std::size_t m_seen { 0 };
};

}  // namespace smartordertest
