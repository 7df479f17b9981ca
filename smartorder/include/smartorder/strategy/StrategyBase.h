// StrategyBase: what the plug-in's two strategies share: the platform's instance, the message
// proxy and timer set that live between OnInitialize and OnDestroy, the subscription of the
// strategy's message numbers while it runs, and the one running instance of each strategy in
// the process (a second one would act on every message again, doubling the orders).
//
// Threads: the life-cycle calls come from the platform's own calls; OnMsg from its workers, one
// at a time per instance, never during OnDestroy. The running-instance table has its own lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/component/StrategyI.h"

namespace Veko::AutoOrder {

class StrategyMsgProxy;
class TimerSet;

class StrategyBase : public Strategy::StrategyI {
public:
    ~StrategyBase() override;

    void SetStrategyInst(Strategy::StrategyInstI* instance) override { m_inst = instance; }
    Strategy::StrategyInstI* GetStrategyInst() override { return m_inst; }
    // The instance id the platform routes messages by; empty before SetStrategyInst.
    std::wstring stgyId() const;
    std::int32_t OnStop(const Json::Value& param) override;

protected:
    // `comment` names the strategy in its proxy's user data and in the running-instance table;
    // `numbers` are subscribed in this order, `stopOrder` removed in that one.
    StrategyBase(std::wstring comment, std::vector<std::uint32_t> numbers, std::vector<std::uint32_t> stopOrder,
                 std::int32_t withoutProxy);

    // The message proxy, made and initialised; null when it could not be made.
    bool MakeMsgProxy();
    bool MakeTimers();
    void DropTimers();
    void DropMsgProxy();
    std::int32_t Start();
    // The Log service's record of a delivered message.
    void NoteMessage(const wchar_t* who, long type) const;

    StrategyMsgProxy* MsgProxy() const { return m_msgProxy.get(); }
    TimerSet* Timers() const { return m_timers.get(); }

private:
    void LeaveRunning();

    Strategy::StrategyInstI* m_inst { nullptr };
    std::wstring m_comment;
    std::vector<std::uint32_t> m_numbers;
    std::vector<std::uint32_t> m_stopOrder;
    std::int32_t m_withoutProxy { 0 };
    std::unique_ptr<StrategyMsgProxy> m_msgProxy;
    std::unique_ptr<TimerSet> m_timers;
};

}  // namespace Veko::AutoOrder
