// ThisComponent: ZRCom's component object. Start brings up the connection manager, the
// decoder and the templates, then registers the quote session manager, the notice session and
// the instruction provider; Stop takes them down in its own order; Uninitialize destroys the
// process-wide parts. It answers two messages of the normal centre: the time service's timer
// tick (the connection manager's heartbeat) and the query of the quote login state.
//
// Threads: Initialize, Start, Stop and Uninitialize run on the container's thread; the messages
// arrive on the normal centre's workers.
#pragma once

#include <cstdint>

#include "quotecom/component/component_parts.h"
#include "sdk/component/Component.h"
#include "sdk/component/InstructProviderI.h"

namespace Veko::QuoteCom {

// Asks whether the quote session is logged in; any JSON body.
inline constexpr std::uint32_t MsgQueryQuoteLogin = 10000102;
// The answer: {"State": "Login" or "Logout", "Data": the query's body unless it was null}.
inline constexpr std::uint32_t MsgQuoteLoginState = 10000103;

class ThisComponent : public Veko::Kernel::Component {
public:
    explicit ThisComponent(Veko::Utility::Handle<Veko::Interface::ContainerI> container);
    ThisComponent(Veko::Utility::Handle<Veko::Interface::ContainerI> container, ComponentParts parts);

    // Publishes the library's version under "jpath://KRLT/Veko/System/Components/ZRCom/Version".
    bool Initialize() override;
    bool Uninitialize() override;
    bool Start() override;
    bool Stop() override;

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

private:
    void AnswerLoginQuery(const Json::Value& query);

    ComponentParts m_parts;
    Veko::Utility::Handle<Veko::Interface::InstructProviderI> m_provider;
};

}  // namespace Veko::QuoteCom
