// "ShowDrawLineOrderPanel", which the charts' 画线下单 runs: the stand-in hands it to the chart
// component's "DrawOrder", which opens the draw-line order dialog over the chart window the
// request names ("HwndDesktop") for the contract of the active chart. The provider keeps no
// state and runs on the caller's thread (the charts' user-interface thread).
#pragma once

#include <functional>

#include "sdk/component/InstructProviderI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/core/Handle.h"

namespace Veko::TradeStandIn {

inline constexpr const wchar_t* ShowDrawLineOrderPanelInstruct = L"ShowDrawLineOrderPanel";
inline constexpr const wchar_t* DrawOrderInstruct = L"DrawOrder";

class DrawLinePanelProvider : public Interface::InstructProviderI {
public:
    using Instructions = std::function<Utility::Handle<Interface::InstructSvcI>()>;
    // Without a getter, the platform's instruction service, looked up at each run: the provider
    // is held by that service and must not hold it back.
    explicit DrawLinePanelProvider(Instructions instructions = {});

    std::shared_ptr<Interface::InstructRecords> GetInstructs(const Interface::InstructParams& options) override;
    // The menus' request as a JSON object of texts (a number is taken as its decimal text).
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override;
    Json::Value Execute(const std::wstring& name, const Interface::InstructParams& params,
                        const Interface::InstructParams& extra) override;

private:
    Instructions m_instructions;
};

// The provider registered with the platform's instruction service for as long as this lives
// (or until it is assigned an empty one). Container's thread.
class DrawLinePanelRegistration {
public:
    DrawLinePanelRegistration() = default;
    // Registers a new provider when the instruction service exists; empty otherwise.
    static DrawLinePanelRegistration Register();

    DrawLinePanelRegistration(DrawLinePanelRegistration&& other) noexcept;
    DrawLinePanelRegistration& operator=(DrawLinePanelRegistration&& other) noexcept;
    DrawLinePanelRegistration(const DrawLinePanelRegistration&) = delete;
    DrawLinePanelRegistration& operator=(const DrawLinePanelRegistration&) = delete;
    ~DrawLinePanelRegistration();

    bool Registered() const { return static_cast<bool>(m_provider); }

private:
    void Unregister();

    Utility::Handle<Interface::InstructSvcI> m_instructions;
    Utility::Handle<DrawLinePanelProvider> m_provider;
};

}  // namespace Veko::TradeStandIn
