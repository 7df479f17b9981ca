// This program's kernel container, for every test in it.
#include "StrategyTestKit.h"

namespace strategytest {

namespace {

const testing::Environment* const kernel = testing::AddGlobalTestEnvironment(new KernelEnvironment());

}  // namespace

}  // namespace strategytest
