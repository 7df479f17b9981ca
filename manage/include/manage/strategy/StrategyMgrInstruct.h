// StrategyMgrInstruct: the strategy platform's seven instructions ("StrategyMgr",
// "StartStrategy", "StopStrategy", "RemoveStrategy", "StrategyParam", "StrategyDetail",
// "LoadStrategy"), each forwarded to the process's strategy manager with the parameters
// "StgyId", "PointX" and "PointY". Names compare exactly; every result is null; the JSON form
// does nothing.
//
// Threads: the instruction service's thread, the UI thread (the instructions open windows).
#pragma once

#include <memory>
#include <string>

#include "sdk/component/InstructProviderI.h"

namespace Veko::Strategy {

class StrategyMgrInstruct : public Interface::InstructProviderI {
public:
    std::shared_ptr<Interface::InstructRecords> GetInstructs(const Interface::InstructParams& options) override;
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override;
    Json::Value Execute(const std::wstring& name, const Interface::InstructParams& params,
                        const Interface::InstructParams& extra) override;
};

}  // namespace Veko::Strategy
