#include "virtual/ordersets/OrderSetRegistry.h"

#include <utility>

namespace Veko::Account {

using Utility::Handle;

std::mutex OrderSetRegistry::s_lock;
Handle<StopPositionSet> OrderSetRegistry::s_stopPositions;
Handle<ConditionOrderSet> OrderSetRegistry::s_conditionOrders;

void OrderSetRegistry::CreateLocked()
{
    if (!s_stopPositions) s_stopPositions = Handle<StopPositionSet>(new StopPositionSet);
    if (!s_conditionOrders) s_conditionOrders = Handle<ConditionOrderSet>(new ConditionOrderSet);
}

void OrderSetRegistry::Create()
{
    std::lock_guard guard(s_lock);
    CreateLocked();
}

void OrderSetRegistry::Destroy()
{
    Handle<StopPositionSet> stopPositions;
    Handle<ConditionOrderSet> conditionOrders;
    {
        std::lock_guard guard(s_lock);
        stopPositions = std::exchange(s_stopPositions, {});
        conditionOrders = std::exchange(s_conditionOrders, {});
    }
    // Released outside the lock: a set's database handle goes with it.
}

bool OrderSetRegistry::Exists()
{
    std::lock_guard guard(s_lock);
    return s_stopPositions || s_conditionOrders;
}

Handle<StopPositionSet> OrderSetRegistry::StopPositions()
{
    std::lock_guard guard(s_lock);
    CreateLocked();
    return s_stopPositions;
}

Handle<ConditionOrderSet> OrderSetRegistry::ConditionOrders()
{
    std::lock_guard guard(s_lock);
    CreateLocked();
    return s_conditionOrders;
}

}  // namespace Veko::Account
