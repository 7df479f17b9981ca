#include "manage/strategy/StrategyMgrInstruct.h"

#include "manage/instruct/InstructRecordTable.h"
#include "manage/strategy/StrategyManager.h"
#include "platform/afx/afxres.h"
#include "sdk/util/MapText.h"

namespace Veko::Strategy {

namespace {

constexpr zrmanage::InstructRecordText StrategyRecords[] = {
    { L"StrategyMgr", L"策略管理", true, L"显示策略管理窗口。" },
    { L"StartStrategy", L"启动策略", true, L"启动策略运行实例。" },
    { L"StopStrategy", L"停止策略", true, L"停止策略运行实例。" },
    { L"RemoveStrategy", L"删除策略", true, L"删除策略运行实例。" },
    { L"StrategyParam", L"修改策略参数", true, L"显示修改策略参数。" },
    { L"StrategyDetail", L"策略运行详情", true, L"显示策略运行详情窗口。" },
    { L"LoadStrategy", L"加载策略", true, L"加载策略。" },
};

}  // namespace

std::shared_ptr<Interface::InstructRecords> StrategyMgrInstruct::GetInstructs(const Interface::InstructParams&)
{
    return zrmanage::MakeInstructRecords(StrategyRecords);
}

void StrategyMgrInstruct::ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&) {}

Json::Value StrategyMgrInstruct::Execute(const std::wstring& name, const Interface::InstructParams& params,
                                         const Interface::InstructParams&)
{
    // The dialogs take their templates from this library.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const std::wstring stgyId = GetMapText(params, L"StgyId");
    Json::Value point(Json::objectValue);
    point[L"PointX"] = GetMapText(params, L"PointX");
    point[L"PointY"] = GetMapText(params, L"PointY");
    const auto manager = StrategyManager::Instance();
    if (name == L"StrategyMgr") manager->ShowManagerWindow();
    else if (name == L"StartStrategy") manager->StartInstance(stgyId, point);
    else if (name == L"StopStrategy") manager->StopInstance(stgyId, point);
    else if (name == L"RemoveStrategy") manager->RemoveInstance(stgyId);
    else if (name == L"StrategyParam") manager->ShowParamDialog(stgyId);
    else if (name == L"StrategyDetail") manager->ToggleDetailWindow(stgyId, point);
    else if (name == L"LoadStrategy") manager->CreateInstance(stgyId, point);
    return Json::Value();
}

}  // namespace Veko::Strategy
