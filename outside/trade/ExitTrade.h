// The instruction "ExitTrade": leaving trading. Parameters without "NoConform" true (null, as
// the screen lock's "退出" sends them) ask "确定要退出交易吗？" first and leave only on Yes, so an
// unattended run stays; {"NoConform": true} leaves at once. What leaving does is the leaver's
// (the component: every account logged out, no active account, 58007057, the trade cells
// hidden); it sends and cancels no order.
//
// Threads: the instruction service runs instructions on the UI thread; the leaver is swapped
// under a lock, as the component sets it at start and drops it at stop.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include "sdk/component/InstructProviderI.h"

namespace Veko::TradeStandIn {

inline constexpr const wchar_t* ExitTradeInstruct = L"ExitTrade";

class ExitTradeProvider : public Interface::InstructProviderI {
public:
    using Leaver = std::function<void()>;
    void SetLeaver(Leaver leaver);

    std::shared_ptr<Interface::InstructRecords> GetInstructs(const Interface::InstructParams& options) override;
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override;
    Json::Value Execute(const std::wstring& name, const Interface::InstructParams& params,
                        const Interface::InstructParams& extra) override;

    // How often trading was left (asked and declined runs do not count).
    int Exits() const { return m_exits; }

private:
    void Run(bool ask);

    std::atomic<int> m_exits { 0 };
    std::mutex m_leaverLock;
    Leaver m_leaver;
};

}  // namespace Veko::TradeStandIn
