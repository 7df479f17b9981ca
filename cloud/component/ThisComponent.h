// ThisComponent: the cloud component ZRCloud. Start registers the cloud service and runs its
// start hook, registers the cloud instructions and the provider of the pushed messages' window,
// and subscribes to the frame's start (10000565), the cloud login (58007041), the trade logins
// (58007055) and the cloud answers (58007103) on the normal centre and to the sessions' status
// (40001) on the high-performance one; Stop undoes it in the same order.
//
// Between them the component is driven by messages: at the frame's start the push session logs
// in and a remembered user logs in again by its refresh token; every cloud login logs the push
// session in and registers at the cloud trade service, whose answer brings the server's key and
// then the user's bindings, matched with each logged-in trade account (one query each, filed
// under its request's uuid until its answer comes).
//
// Threads: the life-cycle calls on the container's thread; the handlers on the centres' workers
// (posted), the sender's thread (sent) or the session's (40001), several at once. m_lock guards
// the login user, the two addresses, the token login's uuid and the pending binding queries. A
// handler never throws: an exception leaving it would end the process.
#pragma once

#include <map>
#include <string>

#include "sdk/component/Component.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"

namespace Veko::Service {
class CloudService;
}

namespace zrcloud {

class InstructProvider;
class MsgPumpProvider;

inline constexpr std::uint32_t FrameStartedMsg = 10000565;
inline constexpr std::uint32_t TradeLoggedInMsg = 58007055;

class ThisComponent : public Veko::Kernel::Component {
public:
    explicit ThisComponent(Veko::Utility::Handle<Veko::Interface::ContainerI> container);
    ~ThisComponent() override;

    bool Start() override;
    bool Stop() override;

    // Logs the push session "MsgSession" in with the cloud configuration and the (last) user;
    // false when there is no configuration, no cloud service or no session manager.
    bool StartPushSession();

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;

    // What the component mirrors of the cloud user (null when nobody is known).
    Json::Value LoginUser();
    std::size_t PendingBindingQueries();

private:
    void OnFrameStarted();
    void OnCloudLoggedIn();
    void OnTradeLoggedIn(const Json::Value& payload);
    void OnHttpResult(const Json::Value& payload);
    // Whether the uuid is that of the token login this component sent; it is then forgotten.
    bool TakeTokenLogin(const std::wstring& uuid);
    void OnTokenLogin(const Json::Value& content);
    void OnRegistered(const Json::Value& content);
    void OnBindings(const Json::Value& content);
    void OnAccountBindings(const std::wstring& uuid, const Json::Value& content);
    void OnSessionStatus(const Json::Value& sessionId, int newStatus);
    // One "QueryBoundAccounts" of the trade account of `key`, filed under its uuid.
    void QueryAccountBindings(const Json::Value& key);

    Veko::Utility::Handle<Veko::Service::CloudService> m_service;
    Veko::Utility::Handle<InstructProvider> m_instructions;
    Veko::Utility::Handle<MsgPumpProvider> m_pumpProvider;

    Veko::Utility::RecMutex m_lock;
    Json::Value m_loginUser;
    std::wstring m_tradeUrl;
    std::wstring m_certUrl;
    std::map<std::wstring, Json::Value> m_pendingQueries;
    std::wstring m_tokenLogin;  // the uuid of the token login on its way, empty when none
};

}  // namespace zrcloud
