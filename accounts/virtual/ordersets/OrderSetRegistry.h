// OrderSetRegistry: the process-wide stop-position and condition-order sets. The component's
// Start creates them, its Stop deletes them, and a command that finds them missing creates them
// again. Commands run on any thread while the component stops, so the sets are handed out as
// counted handles under one mutex: a set in use outlives Destroy until its last handle goes.
#pragma once

#include <mutex>

#include "sdk/core/Handle.h"
#include "virtual/ordersets/OrderSets.h"

namespace Veko::Account {

class OrderSetRegistry {
public:
    // Creates the sets that are missing (stop positions first).
    static void Create();
    // Drops the registry's handles.
    static void Destroy();
    static bool Exists();
    // Created when missing.
    static Utility::Handle<StopPositionSet> StopPositions();
    static Utility::Handle<ConditionOrderSet> ConditionOrders();

private:
    static void CreateLocked();

    static std::mutex s_lock;
    static Utility::Handle<StopPositionSet> s_stopPositions;
    static Utility::Handle<ConditionOrderSet> s_conditionOrders;
};

}  // namespace Veko::Account
