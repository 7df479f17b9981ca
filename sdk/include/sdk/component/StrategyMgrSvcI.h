// The strategy manager service of the strategy platform, "Veko.Platform.Service.StrategyMgrSvr":
// the chart component creates, starts, stops and removes chart strategy instances through it
// and reaches each instance's GUI strategy proxy. The catalogue and the proxies stay owned by
// the manager and the instances. The slot order is shared by every library: never reorder.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/component/GuiStrategyProxyI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Strategy {
class StrategyListI;
}

namespace Veko::Interface {

inline constexpr const wchar_t* StrategyMgrSvcName = L"Veko.Platform.Service.StrategyMgrSvr";

// Posted on the normal centre with {"StgyId": the instance's identifier}.
inline constexpr std::uint32_t MsgStrategyAdded = 58007168;
inline constexpr std::uint32_t MsgStrategyStarted = 58007169;
inline constexpr std::uint32_t MsgStrategyStopped = 58007170;
inline constexpr std::uint32_t MsgStrategyRemoved = 58007171;
// The instance wrote new running information.
inline constexpr std::uint32_t MsgStrategyRunningInfo = 10000314;
// A chart strategy handled a message: the chart may draw its outputs again.
inline constexpr std::uint32_t MsgGuiStrategyHandled = 10000315;

class StrategyMgrSvcI : public virtual ServiceInterfaceI {
public:
    // The parameter "StgyInstOldId" restores a saved instance; empty when nothing was created.
    virtual std::wstring CreateInstance(const std::wstring& strategyName, const Json::Value& parameters) = 0;
    virtual void StartInstance(const std::wstring& stgyId, const Json::Value& parameter) = 0;
    virtual void StopInstance(const std::wstring& stgyId, const Json::Value& parameter) = 0;
    virtual void RemoveInstance(const std::wstring& stgyId) = 0;
    virtual Strategy::StrategyListI* GetStrategyList() = 0;
    // Null when no instance has the identifier.
    virtual Strategy::GuiStrategyProxyI* GetInstance(const std::wstring& stgyId) = 0;
};

}  // namespace Veko::Interface
