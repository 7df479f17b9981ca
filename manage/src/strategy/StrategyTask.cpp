#include "manage/strategy/StrategyTask.h"

#include "manage/strategy/StrategyInst.h"
#include "manage/strategy/StrategyManager.h"

namespace Veko::Strategy {

void Task::Run()
{
    std::shared_ptr<StrategyInst> instance;
    if (const auto manager = StrategyManager::Peek()) instance = manager->FindInstance(StgyId);
    if (instance) instance->HandleMessage(Message);
}

}  // namespace Veko::Strategy
