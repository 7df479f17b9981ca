// ThisComponent: the tools component. Start registers its six normal-centre messages, records
// the browser's data folders, registers the instruction provider, the services (ZRTools, the
// alarm manager and service, the keyboard wizard, the trade log), the content-window provider,
// and starts the trade-notification collector; Stop takes all of that down again. The services
// other than the content-window provider's need the content-window service: without it only
// the instruction provider and the collector are there.
//
// Its handler answers the alarm-switch query, passes option changes on to the user-guide
// window and hands the cloud messages to the alarm side.
//
// Threads: Start, Stop and the destructor on the container's thread, which is the user-interface
// thread. OnVekoNotify on the normal centre's workers: it only posts, and reads the user-guide
// window's handle under m_guideLock, which Start and Stop write under it.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/wintypes.h"
#include "sdk/component/Component.h"
#include "sdk/core/Handle.h"

namespace Veko::Interface {
class ServiceInterfaceI;
}

namespace zrtools {

class SearchUIInterface;
class ZRToolsCW;
class ZRToolsInstruct;

// The messages Start registers, in that order.
inline constexpr std::uint32_t ToolsMessageIds[] = { 58007042, 58007041, 58007103, 58007118, 10000702, 10000704 };

class ThisComponent : public Veko::Kernel::Component {
public:
    explicit ThisComponent(Veko::Utility::Handle<Veko::Interface::ContainerI> container);
    ~ThisComponent() override;

    bool Start() override;
    bool Stop() override;

    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    // MsgAlarmSwitch with the state ({"State": "Open" | "Close"}), not delivered back here.
    void SendAlarmStateMsg(Json::Value& state);
    // MsgConditionOrdersChanged with a null body, to every handler.
    void PostConditionOrdersChanged();

    ZRToolsInstruct* InstructProvider() const { return m_instructProvider.get(); }
    ZRToolsCW* ContentWindowProvider() const { return m_contentWindowProvider.get(); }

private:
    // The cloud's login, logout, answers and pushes, for the alarm side; `m_cloudPage` is its
    // page counter of the condition-order list.
    void OnCloudMessage(std::uint32_t msgId, const Json::Value& payload);
    void RegisterServices();
    void UnregisterServices();

    Veko::Utility::Handle<ZRToolsInstruct> m_instructProvider;
    Veko::Utility::Handle<ZRToolsCW> m_contentWindowProvider;
    Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI> m_logService;
    Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI> m_alarmService;
    Veko::Utility::Handle<SearchUIInterface> m_search;
    std::mutex m_guideLock;
    HWND m_guideWindow {};
    std::atomic<int> m_cloudPage { 0 };
};

}  // namespace zrtools
