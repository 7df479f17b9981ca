// Keeps the trade answers and pushes that pass the controllers' filter (the first one's: they
// all share it); the test thread hands them to every controller, as the panels' own message
// handling does on the user-interface thread.
#pragma once

#include <mutex>
#include <utility>
#include <vector>

#include "platform/wintypes.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/json/value.h"

namespace stagedtrade {

template <class Controller>
class ControllerAnswerTap : public Veko::Kernel::MsgHandler {
public:
    explicit ControllerAnswerTap(std::vector<Controller*> controls) : m_controls(std::move(controls)) { AddMsg(58007020); }
    void OnVekoNotify(std::uint32_t id, const Json::Value& payload, const Json::Value&) override
    {
        std::lock_guard guard(m_lock);
        if (m_controls.empty() || !m_controls[0]->StepFuncIdFilter(static_cast<long>(id), payload)) return;
        m_kept.push_back(payload);
    }
    void Detach()
    {
        RemoveAllMsgs();
        std::lock_guard guard(m_lock);
        m_controls.clear();
    }
    // Hands what came to every controller; the number of payloads.
    std::size_t Dispatch()
    {
        std::vector<Json::Value> kept;
        std::vector<Controller*> controls;
        {
            std::lock_guard guard(m_lock);
            kept = std::exchange(m_kept, {});
            controls = m_controls;
        }
        for (const Json::Value& payload : kept) {
            const Json::Value& raw = payload[L"RawContent"];
            for (Controller* control : controls)
                control->OnStepDataReturn(HWND(), raw[0u], raw.size() > 1 ? raw[1u] : Json::Value());
        }
        return kept.size();
    }

private:
    std::vector<Controller*> m_controls;
    std::mutex m_lock;
    std::vector<Json::Value> m_kept;
};

}  // namespace stagedtrade
