// StrategyMgrSvc: "Veko.Platform.Service.StrategyMgrSvr", version 1, {"Text": "策略管理"}.
// It holds nothing: every operation goes to the process's StrategyManager, made when there
// is none. OnStart starts that manager, OnStop shuts it down and lets it go.
//
// Threads: any thread; the manager serialises what needs it.
#pragma once

#include <map>
#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/component/StrategyMgrSvcI.h"

namespace Veko::Strategy {

class StrategyMgrSvc : public Kernel::ServiceInterface, public Interface::StrategyMgrSvcI {
public:
    StrategyMgrSvc();

    std::wstring CreateInstance(const std::wstring& strategyName, const Json::Value& parameters) override;
    void StartInstance(const std::wstring& stgyId, const Json::Value& parameter) override;
    void StopInstance(const std::wstring& stgyId, const Json::Value& parameter) override;
    void RemoveInstance(const std::wstring& stgyId) override;
    StrategyListI* GetStrategyList() override;
    GuiStrategyProxyI* GetInstance(const std::wstring& stgyId) override;

    std::map<std::wstring, std::wstring> MakeProperties() override;
    void OnStart() override;
    void OnStop() override;
};

}  // namespace Veko::Strategy
