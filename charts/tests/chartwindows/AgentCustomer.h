// A combined window's stand-in as the message agent's customer: the agent hands it only the
// messages whose wParam is its address, so what it records went out with its "WindowMgr".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "charts/component/WndMsgAgent.h"
#include "charts/kline/KLineMessages.h"

namespace chartwindowstest {

class AgentCustomer : public CMsgCustomer {
public:
    AgentCustomer() { GetWndMsgAgent()->AddReceiver(this); }
    ~AgentCustomer() { GetWndMsgAgent()->RemoveReceiver(this); }
    AgentCustomer(const AgentCustomer&) = delete;
    AgentCustomer& operator=(const AgentCustomer&) = delete;

    void OnAgentMsg(UINT message, LPARAM lParam) override
    {
        got.push_back(message);
        // The linkage record lives only for the send.
        if (message == KLineCrosshairLinkMsg && lParam)
            senders.push_back(reinterpret_cast<const KLineCrosshairLink*>(lParam)->sender);
    }
    std::wstring WindowMgr() const
    {
        const CMsgCustomer* customer = this;
        return std::to_wstring(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(customer)));
    }

    std::vector<UINT> got;
    std::vector<std::int32_t> senders;
};

}  // namespace chartwindowstest
