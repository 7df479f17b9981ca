// StrategyMsgProxy: one message proxy of the message-proxy manager whose messages go to the
// strategy platform's message delegate, carrying the strategy's user data {"StrategyID",
// "Comment"} by which the platform routes them to the instance. Made and released on the
// platform's calling thread; GetMsgProxy may be read from any thread.
#pragma once

#include "sdk/component/MsgProxyI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::AutoOrder {

class StrategyMsgProxy {
public:
    explicit StrategyMsgProxy(const Json::Value& userData);
    virtual ~StrategyMsgProxy();
    StrategyMsgProxy(const StrategyMsgProxy&) = delete;
    StrategyMsgProxy& operator=(const StrategyMsgProxy&) = delete;

    // False without the message-proxy manager or when it makes no proxy; the delegate is
    // bound when the container holds it.
    bool Init();
    Utility::Handle<Interface::MsgProxyI> GetMsgProxy() const { return m_proxy; }

private:
    void Uninit();

    Json::Value m_userData;
    Utility::Handle<Interface::MsgProxyI> m_proxy;
};

}  // namespace Veko::AutoOrder
