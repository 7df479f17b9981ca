// ThisComponent: the frame component. Start publishes the frame's services (the user-interface
// frame, the activity manager and the active desktop window store), registers the frame's
// content-window and instruction providers, starts the monitor watch and opens the frame's log;
// Stop takes all of it down again. It answers the frame's status queries on the normal centre
// (the ids stay registered after Stop, so a late query is still answered).
//
// Threads: Start and Stop on the host's main thread; OnVekoNotify on the centre's workers (it
// only reads the shared tree and the option cache, and posts); the main frame pointer is read
// by the monitor-watch thread too, hence atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/wintypes.h"
#include "sdk/component/Component.h"
#include "sdk/core/Handle.h"

class CWnd;

namespace Veko::Interface {
class ActiveWndSvcI;
class ContentWindowProviderI;
class InstructProviderI;
}  // namespace Veko::Interface

namespace Veko::Service {
class CActivityMgrSvc;
}

namespace zrframe {

// The status-query ids, registered in this order; each is answered under its id plus one.
inline constexpr std::uint32_t StatusQueryIds[] = { 10000516, 10000510, 10000512, 10000506, 10000508,
                                                    10000514, 10000602, 10000520, 10000522 };

class ThisComponent : public Veko::Kernel::Component {
public:
    explicit ThisComponent(Veko::Utility::Handle<Veko::Interface::ContainerI> container);
    ~ThisComponent() override;

    // The library's component object, or null while there is none.
    static ThisComponent* Instance();

    bool Start() override;
    bool Stop() override;

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    // Set by the main loop while the main frame runs; null at all other times.
    CWnd* GetMainFrame() const { return m_mainFrame.load(std::memory_order_acquire); }
    // Its window, or null; any thread (the pointer is read and cleared under one lock, and
    // cleared before the dialog object goes).
    HWND GetMainFrameWindow();
    void SetMainFrame(CWnd* frame);

private:
    std::mutex m_mainFrameLock;
    std::atomic<CWnd*> m_mainFrame { nullptr };
    Veko::Utility::Handle<Veko::Interface::ContentWindowProviderI> m_contentWindowProvider;
    Veko::Utility::Handle<Veko::Interface::InstructProviderI> m_instructProvider;
    Veko::Utility::Handle<Veko::Service::CActivityMgrSvc> m_activityMgr;
    Veko::Utility::Handle<Veko::Interface::ActiveWndSvcI> m_activeWndSvc;
};

// The answer to a status query: false when nothing is to be posted (an unknown id, or 10000522
// with neither chart setting on); else `body` is {"State": ...} or null.
bool AnswerStatusQuery(std::uint32_t queryId, Json::Value& body);

}  // namespace zrframe
