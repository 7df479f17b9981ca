// ThisComponent: the quote-function component. Start fills the library's caches (quote
// options, theme values, the notifier, the column configuration), registers the column and
// report contract services with the API registry and the content-window and instruction
// providers with their services. Stop saves and drops the hidden-contract store and withdraws
// the two providers; the services stay registered until the container goes.
//
// Threads: Start, Stop and the destructor on the host's main (user-interface) thread, where
// the notifier's hidden window has to live.
#pragma once

#include <cstdint>

#include "sdk/component/Component.h"
#include "sdk/core/Handle.h"

namespace zrfunc {

class ZRFuncCW;
class ZRFuncInstruct;

class ThisComponent : public Veko::Kernel::Component {
public:
    explicit ThisComponent(Veko::Utility::Handle<Veko::Interface::ContainerI> container);
    ~ThisComponent() override;

    bool Start() override;
    bool Stop() override;

    // The component registers for no message itself: the notifier does.
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    ZRFuncCW* ContentWindowProvider() const { return m_contentWindowProvider.get(); }
    ZRFuncInstruct* InstructProvider() const { return m_instructProvider.get(); }

private:
    Veko::Utility::Handle<ZRFuncCW> m_contentWindowProvider;
    Veko::Utility::Handle<ZRFuncInstruct> m_instructProvider;
};

}  // namespace zrfunc
