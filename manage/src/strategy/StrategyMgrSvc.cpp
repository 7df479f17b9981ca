#include "manage/strategy/StrategyMgrSvc.h"

#include "manage/strategy/StrategyManager.h"

namespace Veko::Strategy {

StrategyMgrSvc::StrategyMgrSvc() : ServiceInterface(Interface::StrategyMgrSvcName, 1) {}

std::wstring StrategyMgrSvc::CreateInstance(const std::wstring& strategyName, const Json::Value& parameters)
{
    return StrategyManager::Instance()->CreateInstance(strategyName, parameters);
}

void StrategyMgrSvc::StartInstance(const std::wstring& stgyId, const Json::Value& parameter)
{
    StrategyManager::Instance()->StartInstance(stgyId, parameter);
}

void StrategyMgrSvc::StopInstance(const std::wstring& stgyId, const Json::Value& parameter)
{
    StrategyManager::Instance()->StopInstance(stgyId, parameter);
}

void StrategyMgrSvc::RemoveInstance(const std::wstring& stgyId) { StrategyManager::Instance()->RemoveInstance(stgyId); }

StrategyListI* StrategyMgrSvc::GetStrategyList() { return &StrategyManager::Instance()->GetStrategyList(); }

GuiStrategyProxyI* StrategyMgrSvc::GetInstance(const std::wstring& stgyId)
{
    return StrategyManager::Instance()->GetInstanceProxy(stgyId);
}

std::map<std::wstring, std::wstring> StrategyMgrSvc::MakeProperties() { return { { L"Text", L"策略管理" } }; }

void StrategyMgrSvc::OnStart() { StrategyManager::Instance()->InitStrategyManager(); }

void StrategyMgrSvc::OnStop() { ReleaseStrategyManager(); }

}  // namespace Veko::Strategy
